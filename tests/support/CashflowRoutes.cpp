/*
 * Adds a cash-flow ledger at "/cashflow/" and categories at "/cashflow-categories/" to the backend
 * double. Both are text-id CollectionStores whose list, create and update routes are replaced by
 * handlers that scope by the "X-Shop-ID" header, answer bare JSON arrays and join category names
 * into entries. Opening balances live in a QObject child of the backend, found by object name, so
 * they persist between calls. Installing twice is harmless because each installer checks
 * hasCollection first. The seeding helpers install the routes before writing, so a test may call
 * them in any order.
 */
#include "CashflowRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <QDate>

#include <map>

namespace {

const QString path = QStringLiteral("/cashflow/");
const QString categoriesPath = QStringLiteral("/cashflow-categories/");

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
        // The lookup covers direct children only. The first call creates the object with the
        // backend as parent, so it is deleted along with the backend.
        return book ? *static_cast<OpeningBalances *>(book) : *new OpeningBalances(backend);
    }

    // Amounts are kept as text and answered exactly as set.
    std::map<QString, QString> byDay; // "yyyy-MM-dd" -> decimal text
};

std::string today()
{
    // The date comes from Clock::now(), so entries created without a date take the clock's current
    // day.
    return json::toStd(Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")));
}

Json defaults()
{
    return Json{{"transaction_date", today()},
                {"type", "in"},
                {"category_id", nullptr},
                {"amount", "0.00"},
                {"payment_method", "cash"},
                {"reference_number", nullptr},
                {"description", nullptr},
                {"notes", nullptr},
                {"is_reconciled", false},
                {"reconciled_date", nullptr},
                {"created_by_id", nullptr},
                {"shop_id", nullptr},
                {"is_void", false},
                {"void_reason", nullptr}};
}

Json over(Json base, const Json &members)
{
    // Only top-level members are replaced, so a nested object in members replaces the base's whole
    // value.
    for (const auto &[key, value] : members.items())
        base[key] = value;
    return base;
}

std::optional<double> numberOf(const Json &value)
{
    // Accepts a JSON number or numeric text: "12.5" gives 12.5, while null, a boolean, "" or "abc"
    // gives nullopt.
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

bool ofShop(const Json &item, const char *key, const QString &shop)
{
    const Json &owner = json::member(item, key);
    // An item whose owner is null or missing is visible to every shop. Without the header, shop is
    // empty, so an owned item shows only if its owner's text is empty.
    return owner.is_null() || json::displayText(owner) == shop;
}

QString shopOf(const RouteContext &context)
{
    return QString::fromUtf8(context.request.header("X-Shop-ID"));
}

BackendReply bareArray(const std::vector<Json> &items)
{
    Json array = Json::array();
    for (const Json &item : items)
        array.push_back(item);
    return BackendReply::json(200, array);
}

// "yyyy-MM-dd" texts compare as dates.
CollectionStore::QueryFilter dateBound(bool lower)
{
    return [lower](const Json &item, const QString &value) {
        // Only the first ten characters, the day, are compared, so a time part is ignored.
        // Fixed-width zero-padded text makes string order match date order, and both bounds are
        // inclusive.
        const QString day = json::stringOr(item, "transaction_date").left(10);
        return lower ? day >= value : day <= value;
    };
}

CollectionStore &categories(BackendDouble &backend)
{
    if (backend.hasCollection(categoriesPath))
        return backend.collection(categoriesPath);
    // addCollection installs the generic routes; the GET, POST, PUT and DELETE below replace
    // theirs through the newest-wins rule, while PATCH and item GET stay generic.
    CollectionStore &store = backend.addCollection(categoriesPath, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setRequiredFields({QStringLiteral("name"), QStringLiteral("type")});
    store.setOnSave([](Json &item) {
        // Missing fields are filled on save, so a stored category always has is_active (true by
        // default) and description (null by default).
        if (!item.contains("is_active"))
            item["is_active"] = true;
        if (!item.contains("description"))
            item["description"] = nullptr;
    });
    CollectionStore *kept = &store;
    backend.route(QStringLiteral("GET"), categoriesPath, [kept](const RouteContext &context) {
        std::vector<Json> items = kept->select(context.request);
        std::erase_if(items, [shop = shopOf(context)](const Json &item) { return !ofShop(item, "shop", shop); });
        return bareArray(items);
    });
    backend.route(QStringLiteral("POST"), categoriesPath, [kept](const RouteContext &context) {
        Json body = context.body();
        // Without the header the category gets no "shop" field and so stays visible to every shop.
        if (body.is_object() && !shopOf(context).isEmpty())
            body["shop"] = json::toStd(shopOf(context));
        return kept->create(body);
    });
    backend.route(QStringLiteral("PUT"), categoriesPath + QStringLiteral(":id/"), [kept](const RouteContext &context) {
        Json body = context.body();
        const auto stored = kept->get(context.param("id"));
        // The stored shop overrides any "shop" the client sends, so a PUT cannot move a category
        // between shops.
        if (body.is_object() && stored)
            body["shop"] = json::member(*stored, "shop");
        return kept->update(context.param("id"), body, false);
    });
    backend.route(QStringLiteral("DELETE"), categoriesPath + QStringLiteral(":id/"),
                  [kept](const RouteContext &context) { return kept->destroy(context.param("id")); });
    return store;
}

// The entry as the backend answers it: its category's name joined in.
Json withCategoryName(BackendDouble &backend, Json entry)
{
    Json name;
    const Json &categoryId = json::member(entry, "category_id");
    // category_name is null when the entry has no category id or the category is not found.
    // Comparing by display text lets numeric and text ids both match.
    if (!categoryId.is_null()) {
        if (const auto category = categories(backend).get(json::displayText(categoryId)))
            name = json::member(*category, "name");
    }
    entry["category_name"] = name;
    return entry;
}

BackendReply create(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::detail(400, QStringLiteral("Invalid data."));
    const auto amount = numberOf(json::member(body, "amount"));
    if (!amount)
        return BackendReply::detail(400, QStringLiteral("A valid amount is required."));
    Json entry = defaults();
    // Only these keys are copied, and only when present and non-null, so a client cannot set
    // shop_id, created_by_id, is_void or void_reason.
    for (const char *key : {"title", "transaction_date", "type", "category_id", "payment_method", "reference_number",
                            "description", "notes", "is_reconciled", "reconciled_date"}) {
        if (!json::isNullOrMissing(body, key))
            entry[key] = body[key];
    }
    // The amount is normalised to two decimals: 12.5 or "12.5" becomes "12.50".
    entry["amount"] = json::toStd(QString::number(*amount, 'f', 2));
    if (!shopOf(context).isEmpty())
        entry["shop_id"] = json::toStd(shopOf(context));
    if (context.user)
        entry["created_by_id"] = json::toStd(json::displayText(json::member(*context.user, "id")));
    return BackendReply::json(201, withCategoryName(backend, store.add(entry)));
}

BackendReply voidEntry(CollectionStore &store, const RouteContext &context)
{
    const auto entry = store.get(context.param("id"));
    // A missing entry, an already voided one and another shop's entry all get 404, so voiding
    // twice answers 404 the second time.
    if (!entry || (*entry)["is_void"] == Json(true) || !ofShop(*entry, "shop_id", shopOf(context)))
        return BackendReply::notFound();
    // The reason is trimmed, so one made only of spaces counts as missing and gets 400.
    const QString reason = json::stringOr(context.body(), "reason").trimmed();
    if (reason.isEmpty())
        return BackendReply::detail(400, QStringLiteral("A reason is required to void a transaction."));
    store.update(context.param("id"), Json{{"is_void", true}, {"void_reason", json::toStd(reason)}}, true);
    return BackendReply::json(200, Json{{"detail", "Transaction voided."}});
}

} // namespace

CollectionStore &installCashflowRoutes(BackendDouble &backend)
{
    // Categories are installed first so they exist even when the ledger was already installed.
    categories(backend);
    if (backend.hasCollection(path))
        return backend.collection(path);
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    // The start_date and end_date query parameters are both inclusive day bounds on
    // transaction_date.
    store.setQueryFilter(QStringLiteral("start_date"), dateBound(true));
    store.setQueryFilter(QStringLiteral("end_date"), dateBound(false));
    BackendDouble *server = &backend;
    CollectionStore *entries = &store;
    backend.route(QStringLiteral("GET"), path, [server, entries](const RouteContext &context) {
        std::vector<Json> kept = entries->select(context.request);
        std::erase_if(kept, [shop = shopOf(context)](const Json &item) {
            // Voided entries are never listed, though voidEntry keeps them in the store.
            return item["is_void"] == Json(true) || !ofShop(item, "shop_id", shop);
        });
        for (Json &entry : kept)
            entry = withCategoryName(*server, std::move(entry));
        return bareArray(kept);
    });
    backend.route(QStringLiteral("POST"), path, [server, entries](const RouteContext &context) {
        return create(*server, *entries, context);
    });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/void/"),
                  [entries](const RouteContext &context) { return voidEntry(*entries, context); });
    OpeningBalances *balances = &OpeningBalances::of(backend);
    backend.route(QStringLiteral("GET"), path + QStringLiteral("opening-balance/"), [balances](const RouteContext &context) {
        // A missing date parameter or a day never set both answer "0.00".
        const QString day = context.request.queryValue(QStringLiteral("date")).value_or(QString());
        const auto found = balances->byDay.find(day);
        const QString amount = found == balances->byDay.end() ? QStringLiteral("0.00") : found->second;
        return BackendReply::json(200, Json{{"opening_balance", json::toStd(amount)}});
    });
    return store;
}

Json addCashflow(BackendDouble &backend, const Json &members)
{
    CollectionStore &store = installCashflowRoutes(backend);
    // Seeding skips create's checks: members go over the defaults verbatim, so the amount is not
    // normalised and no shop or creator is stamped unless given.
    return withCategoryName(backend, store.add(over(defaults(), members)));
}

Json addCashflowCategory(BackendDouble &backend, const QString &name, const QString &type, const Json &members)
{
    installCashflowRoutes(backend);
    // With shop null by default, the category is visible to every shop.
    Json category{{"name", json::toStd(name)}, {"type", json::toStd(type)}, {"description", nullptr},
                  {"is_active", true}, {"shop", nullptr}};
    return categories(backend).add(over(category, members));
}

void setOpeningBalance(BackendDouble &backend, const QDate &day, const QString &amount)
{
    installCashflowRoutes(backend);
    // The day is stored as "yyyy-MM-dd" text, the form the GET route looks up.
    OpeningBalances::of(backend).byDay[day.toString(QStringLiteral("yyyy-MM-dd"))] = amount;
}
