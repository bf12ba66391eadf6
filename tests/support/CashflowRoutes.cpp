#include "CashflowRoutes.h"

#include "BackendDouble.h"

#include <map>

namespace {

const QString path = QStringLiteral("/cashflow/");

// The opening balance of each day, kept by the backend as its child.
class OpeningBalances : public QObject
{
public:
    explicit OpeningBalances(BackendDouble &backend) : QObject(&backend)
    {
        setObjectName(QStringLiteral("cashflowOpeningBalances"));
    }
    static OpeningBalances &of(BackendDouble &backend)
    {
        auto *book = backend.findChild<QObject *>(QStringLiteral("cashflowOpeningBalances"), Qt::FindDirectChildrenOnly);
        return book ? *static_cast<OpeningBalances *>(book) : *new OpeningBalances(backend);
    }

    std::map<QString, QString> byDay; // "yyyy-MM-dd" -> decimal text
};

// "yyyy-MM-dd" texts compare as dates.
CollectionStore::QueryFilter dayBound(bool lower)
{
    return [lower](const Json &item, const QString &value) {
        const QString day = json::stringOr(item, "transaction_date").left(10);
        return lower ? day >= value : day <= value;
    };
}

BackendReply list(const CollectionStore &store, const RouteContext &context)
{
    const QString shop = QString::fromUtf8(context.request.header("X-Shop-ID"));
    Json array = Json::array();
    for (const Json &item : store.select(context.request)) {
        const Json &owner = json::member(item, "shop_id");
        if (owner.is_null() || json::displayText(owner) == shop)
            array.push_back(item);
    }
    return BackendReply::json(200, array);
}

BackendReply create(CollectionStore &store, const RouteContext &context)
{
    Json entry = context.body();
    if (!entry.is_object())
        return BackendReply::json(400, Json{{"detail", "Expected an object."}});
    if (!entry.contains("category_id"))
        entry["category_id"] = nullptr;
    return BackendReply::json(201, store.add(entry));
}

} // namespace

CollectionStore &installCashflowRoutes(BackendDouble &backend)
{
    if (backend.hasCollection(path))
        return backend.collection(path);
    CollectionStore &store = backend.addCollection(path);
    store.setTimestamps(true);
    store.setQueryFilter(QStringLiteral("start_date"), dayBound(true));
    store.setQueryFilter(QStringLiteral("end_date"), dayBound(false));
    CollectionStore *entries = &store;
    backend.route(QStringLiteral("GET"), path, [entries](const RouteContext &context) { return list(*entries, context); });
    backend.route(QStringLiteral("POST"), path, [entries](const RouteContext &context) { return create(*entries, context); });
    OpeningBalances *balances = &OpeningBalances::of(backend);
    backend.route(QStringLiteral("GET"), path + QStringLiteral("opening-balance/"), [balances](const RouteContext &context) {
        const QString day = context.request.queryValue(QStringLiteral("date")).value_or(QString());
        const auto found = balances->byDay.find(day);
        const QString amount = found == balances->byDay.end() ? QStringLiteral("0.00") : found->second;
        return BackendReply::json(200, Json{{"opening_balance", json::toStd(amount)}});
    });
    return store;
}

Json addCashflow(BackendDouble &backend, const Json &members)
{
    Json entry = members;
    if (!entry.contains("category_id"))
        entry["category_id"] = nullptr;
    return installCashflowRoutes(backend).add(entry);
}

void setOpeningBalance(BackendDouble &backend, const QDate &day, const QString &amount)
{
    installCashflowRoutes(backend);
    OpeningBalances::of(backend).byDay[day.toString(QStringLiteral("yyyy-MM-dd"))] = amount;
}
