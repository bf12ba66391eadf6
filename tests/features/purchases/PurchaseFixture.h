/*
 * Sets up a signed-in backend double with supplier, purchase and product collections, seeded with
 * one supplier and two products. It also provides helpers for the purchase tests: building a
 * create body, seeding purchases, reading stock and describing list requests. The CollectionStore
 * pointers point into stores owned by the backend inside net, so they stay valid only as long as
 * the fixture does. failureText turns an awaited task's exception into its user message, and
 * invoicesOf lists invoice numbers with "-" for purchases that have none.
 */
#pragma once

#include "core/state/PagedList.h"
#include "core/utils/ErrorMessages.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "support/Await.h"
#include "support/PurchaseRoutes.h"
#include "support/SignedInBackend.h"
#include "support/SupplierRoutes.h"

#include <QStringList>

// A signed-in backend double serving suppliers, purchases and products, and
// the app's providers pointed at it.
struct PurchaseFixture
{
    PurchaseFixture()
    {
        installSupplierRoutes(net.backend);
        purchases = &installPurchaseRoutes(net.backend);
        // Products use text ids, so they can be "p1" and "p2".
        products = &net.backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        supplier = addSupplier(net.backend, Json{{"name", "Acme Wholesale"}});
        // p1 holds 10 in stock and p2 holds 0; stockOf reads these quantities back after receipts.
        products->add(Json{{"id", "p1"}, {"name", "Rice 1kg"}, {"quantity", 10}});
        products->add(Json{{"id", "p2"}, {"name", "Bar Soap"}, {"quantity", 0}});
    }

    PurchaseService &service() { return net.container.read(purchaseServiceProvider); }
    PurchaseListNotifier &list() { return net.container.read(purchaseListProvider); }

    QString supplierId() const { return json::displayText(supplier["id"]); }

    // The body the new purchase dialog sends for these lines ({product, quantity, price}).
    Json purchaseBody(const Json &lines, const char *status = "pending") const
    {
        // Each line is [product_id, quantity, unit_price], and its total is quantity × price; for
        // example ["p1", 2, 1500.0] gives 3000.0. The "paid" status sets paid_amount to the sum
        // and balance to 0. Any other status pays 0 and leaves the whole sum as balance. The
        // invoice number and date are fixed.
        Json items = Json::array();
        double sum = 0;
        for (const Json &line : lines) {
            const double total = line[1].get<double>() * line[2].get<double>();
            sum += total;
            items.push_back(Json{{"product_id", line[0]}, {"quantity", line[1]}, {"unit_price", line[2]},
                                 {"total_price", total}});
        }
        const bool paid = std::string(status) == "paid";
        return Json{{"supplier_id", json::toStd(supplierId())},
                    {"invoice_number", "INV-100"},
                    {"purchase_date", "2025-03-05"},
                    {"subtotal", sum},
                    {"total", sum},
                    {"total_amount", sum},
                    {"payment_status", status},
                    {"payment_method", "cash"},
                    {"paid_amount", paid ? Json(sum) : Json(0)},
                    {"balance", paid ? Json(0) : Json(sum)},
                    {"notes", nullptr},
                    {"items", items}};
    }

    // Seeds count purchases numbered from first, in the store's order.
    void seed(int count, int first = 1, const Json &members = Json::object())
    {
        // Copies members into each purchase, then overwrites its invoice number with INV-i. For
        // example, seed(25, 4) gives INV-4 to INV-28.
        for (int i = first; i < first + count; ++i) {
            Json purchase = members;
            purchase["invoice_number"] = QStringLiteral("INV-%1").arg(i).toStdString();
            addPurchase(net.backend, purchase);
        }
    }

    qint64 stockOf(const QString &productId) const
    {
        // get's result is dereferenced unchecked, so the product id must exist in the store.
        return (*products->get(productId))["quantity"].get<qint64>();
    }

    // The query of a recorded request, as "key=value&...".
    static QString queryOf(const RecordedRequest &request)
    {
        QStringList items;
        // Pairs are joined in request.query's own order without encoding. Tests compare the result
        // with strings such as "page=1&page_size=20".
        for (const auto &[key, value] : request.query)
            items << key + QLatin1Char('=') + value;
        return items.join(QLatin1Char('&'));
    }

    QString lastListQuery() const
    {
        const auto request = net.backend.lastRequest(QStringLiteral("GET"), QStringLiteral("/purchases/"));
        // Gives "(none)" when no list request has been recorded, so comparisons still show a
        // readable value.
        return request ? queryOf(*request) : QStringLiteral("(none)");
    }

    SignedInBackend net;
    CollectionStore *purchases = nullptr;
    CollectionStore *products = nullptr;
    Json supplier;
};

// The user text of the task's failure, or "(no failure)".
template<class T>
QString failureText(QCoro::Task<T> task)
{
    // Only std::exception failures are caught; any other thrown type propagates out of the helper.
    try {
        testing::await(std::move(task));
    } catch (const std::exception &e) {
        return getErrorMessage(e);
    }
    return QStringLiteral("(no failure)");
}

inline QStringList invoicesOf(const QList<PurchaseModel> &purchases)
{
    QStringList invoices;
    for (const auto &purchase : purchases)
        invoices << purchase.invoiceNumber.value_or(QStringLiteral("-"));
    return invoices;
}

inline QStringList invoicesOf(const PagedList<PurchaseModel> &purchases)
{
    return invoicesOf(purchases.toList());
}
