#pragma once

#include "core/utils/ErrorMessages.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "support/Await.h"
#include "support/SignedInBackend.h"
#include "support/SupplierRoutes.h"

#include <QStringList>

// A signed-in backend double serving the supplier book, and the app's
// providers pointed at it.
struct SupplierFixture
{
    SupplierFixture() { suppliers = &installSupplierRoutes(net.backend); }

    SupplierService &service() { return net.container.read(supplierServiceProvider); }
    SupplierListNotifier &list() { return net.container.read(supplierListProvider); }

    // Suppliers named "Supplier 1"... with the given members.
    void seed(int count, const Json &members = Json::object())
    {
        for (int i = 1; i <= count; ++i) {
            Json supplier = members;
            supplier["name"] = QStringLiteral("Supplier %1").arg(suppliers->size() + 1).toStdString();
            suppliers->add(supplier);
        }
    }

    // The query of the last GET "/suppliers/", as "key=value&...".
    QString lastListQuery() const
    {
        const auto request = net.backend.lastRequest(QStringLiteral("GET"), QStringLiteral("/suppliers/"));
        return request ? queryText(*request) : QStringLiteral("(none)");
    }

    // Every list query received, in arrival order (requests sent together
    // may arrive in any order).
    QStringList listQueries() const
    {
        QStringList queries;
        for (const RecordedRequest &request : net.backend.requests(QStringLiteral("GET"), QStringLiteral("/suppliers/")))
            queries << queryText(request);
        return queries;
    }

    static QString queryText(const RecordedRequest &request)
    {
        QStringList items;
        for (const auto &[key, value] : request.query)
            items << key + QLatin1Char('=') + value;
        return items.join(QLatin1Char('&'));
    }

    SignedInBackend net;
    CollectionStore *suppliers = nullptr;
};

// The user text of the task's failure, or "(no failure)".
template<class T>
QString failureText(QCoro::Task<T> task)
{
    try {
        testing::await(std::move(task));
    } catch (const std::exception &e) {
        return getErrorMessage(e);
    }
    return QStringLiteral("(no failure)");
}

inline QStringList namesOf(const QList<SupplierModel> &suppliers)
{
    QStringList names;
    for (const auto &supplier : suppliers)
        names << supplier.name;
    return names;
}
