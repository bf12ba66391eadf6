/*
 * Serves sale returns for the backend double. POST checks the body against a stored sale, builds
 * the return with returnOf, stores it and puts the returned quantities back on product stock. GET
 * lists or reads returns, limited to the signed-in user's shop. addReturn reuses returnOf without
 * checks or restocking to seed past returns with a chosen created_at. The handlers hold raw
 * pointers to the backend and the returns store, so both must outlive the routes.
 */
#include "ReturnRoutes.h"

#include "BackendDouble.h"
#include "SaleRoutes.h"

#include "core/utils/Clock.h"

#include <algorithm>

namespace {

const QString path = QStringLiteral("/returns/");
const QString salesPath = QStringLiteral("/sales/");
const QString productsPath = QStringLiteral("/products/");

// Amounts may arrive as numbers or as decimal text ("12.50"); anything else, or text that does not
// parse as a number, counts as 0.
double amountOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    return value.is_string() ? json::toQString(value.get<std::string>()).toDouble() : 0.0;
}

// Formats with two decimals, so 7.5 becomes "7.50"; every stored amount is kept as such a text.
std::string money(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

// Without a signed-in user there is no shop, and inShop then lets every record through.
std::optional<QString> shopOf(const std::optional<Json> &user)
{
    if (!user)
        return std::nullopt;
    return json::displayText(json::member(*user, "shop_id"));
}

bool inShop(const Json &record, const std::optional<QString> &shopId)
{
    return !shopId || json::displayText(json::member(record, "shop_id")) == *shopId;
}

// Ids are compared as display text, so a sale_item_id of 3 and one of "3" find the same line. The
// result is empty when the sale has no such line.
std::optional<Json> lineOf(const Json &sale, const Json &saleItemId)
{
    for (const Json &line : json::member(sale, "items")) {
        if (json::displayText(json::member(line, "id")) == json::displayText(saleItemId))
            return line;
    }
    return std::nullopt;
}

// What the customer paid for one of the line.
double paidEach(const Json &line)
{
    const Json &quantity = json::member(line, "quantity");
    const double sold = quantity.is_number() ? quantity.get<double>() : 0.0;
    // Dividing the line total spreads any discount over the units: a total_price of "18.00" for
    // quantity 3 gives 6 each. A line with no positive quantity falls back to unit_price.
    return sold > 0 ? amountOf(json::member(line, "total_price")) / sold : amountOf(json::member(line, "unit_price"));
}

// Returns the 400 reply for the first failing rule, or nothing when every item passes. The sale's
// line must exist before its quantity can be compared with the quantity sold.
std::optional<BackendReply> checkItems(const Json &sale, const Json &items)
{
    const auto refuse = [](const char *message) { return BackendReply::json(400, Json{{"items", {message}}}); };
    if (!items.is_array() || items.empty())
        return refuse("At least one item is required.");
    for (const Json &item : items) {
        const auto line = lineOf(sale, json::member(item, "sale_item_id"));
        if (!line)
            return refuse("Each item must be a line of the sale.");
        const Json &quantity = json::member(item, "quantity");
        const Json &sold = json::member(*line, "quantity");
        // Only JSON integers pass, so 1.0 or "2" is refused, as are 0 and negative quantities.
        if (!quantity.is_number_integer() || quantity.get<qint64>() < 1)
            return refuse("Each item needs a whole quantity of at least 1.");
        // A sale line without a numeric quantity puts no upper bound on the returned quantity.
        if (sold.is_number() && quantity.get<qint64>() > sold.get<double>())
            return refuse("Cannot return more than the quantity sold.");
    }
    return std::nullopt;
}

// Joins first and last name, and falls back to the username when both are empty.
QString userName(const Json &user)
{
    const QString name =
        (json::stringOr(user, "first_name") + QLatin1Char(' ') + json::stringOr(user, "last_name")).trimmed();
    return name.isEmpty() ? json::stringOr(user, "username") : name;
}

// Builds the return record without storing it, numbering its items from firstLineId upward. Every
// item's sale_item_id must name a line of the sale, because the line is dereferenced unchecked;
// create makes sure of this through checkItems.
Json returnOf(const CollectionStore &store, const Json &sale, const Json &request, const std::optional<Json> &user,
              qint64 firstLineId)
{
    double total = 0;
    Json items = Json::array();
    qint64 lineId = firstLineId;
    for (const Json &item : request["items"]) {
        const Json line = *lineOf(sale, item["sale_item_id"]);
        const double each = paidEach(line);
        // A price of 6 each and a quantity of 2 give an amount of 12, used as the item's total and
        // refund and added to the return total.
        const double amount = each * item["quantity"].get<double>();
        total += amount;
        items.push_back(Json{{"id", lineId++},
                             {"sale_item_id", json::member(line, "id")},
                             {"product_id", json::member(line, "product_id")},
                             {"product_name", json::member(line, "product_name")},
                             {"quantity", item["quantity"]},
                             {"quantity_returned", item["quantity"]},
                             {"unit_price", money(each)},
                             {"total_price", money(amount)},
                             {"refund_amount", money(amount)}});
    }
    // A missing or null reason becomes "other" and is stored under both reason and return_reason.
    const Json reason = json::member(request, "reason").is_null() ? Json("other") : request["reason"];
    // Without a return_date the return is dated today by Clock, as an ISO date.
    const Json date = json::member(request, "return_date").is_null()
                          ? Json(json::toStd(Clock::now().date().toString(Qt::ISODate)))
                          : request["return_date"];
    // Numbers follow the store's size: with two returns stored, the next one is "RET-0003",
    // zero-padded to four digits.
    return Json{{"return_number", json::toStd(QStringLiteral("RET-%1").arg(store.size() + 1, 4, 10, QLatin1Char('0')))},
                {"sale_id", json::member(sale, "id")},
                {"sale_invoice", json::member(sale, "invoice_number")},
                {"sale", {{"id", json::member(sale, "id")}, {"invoice_number", json::member(sale, "invoice_number")}}},
                {"return_date", date},
                {"status", "completed"},
                {"reason", reason},
                {"return_reason", reason},
                {"refund_method", json::member(request, "refund_method").is_null() ? Json("cash") : request["refund_method"]},
                {"refund_reference", nullptr},
                {"notes", json::member(request, "notes")},
                {"subtotal", money(total)},
                {"tax_amount", "0.00"},
                {"total_amount", money(total)},
                {"refund_amount", money(total)},
                {"processed_by", user ? Json(json::toStd(userName(*user))) : Json()},
                {"shop_id", json::member(sale, "shop_id")},
                {"items", items}};
}

// Returned goods go back on the shelf.
void restock(BackendDouble &backend, const Json &record)
{
    // Without a products collection, returns are still stored but no stock changes.
    if (!backend.hasCollection(productsPath))
        return;
    CollectionStore &products = backend.collection(productsPath);
    for (const Json &item : json::member(record, "items")) {
        const QString productId = json::displayText(json::member(item, "product_id"));
        // Items whose product id is empty, or not in the products store, are skipped.
        const auto product = productId.isEmpty() ? std::nullopt : products.get(productId);
        if (!product)
            continue;
        const Json &stock = json::member(*product, "quantity");
        // A stock that is not an integer counts as 0, so the new stock is just the returned
        // quantity.
        const qint64 shelved = stock.is_number_integer() ? stock.get<qint64>() : 0;
        products.update(productId, Json{{"quantity", shelved + item["quantity"].get<qint64>()}}, true);
    }
}

// Item ids run on across all stored returns: with returns of 2 and 3 items, the next item id is 6.
qint64 nextLineId(const CollectionStore &store)
{
    qint64 count = 0;
    for (const Json &record : store.items())
        count += qint64(json::member(record, "items").size());
    return count + 1;
}

// The steps run in order: shape of the body, sale in the user's shop, items, and only then storing
// and restocking. Any refusal leaves both the store and the products untouched.
BackendReply create(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::json(400, {{"non_field_errors", {"Invalid data. Expected a dictionary."}}});
    const auto sale = backend.collection(salesPath).get(json::displayText(json::member(body, "sale_id")));
    // Another shop's sale gets the same 400 as an unknown one.
    if (!sale || !inShop(*sale, shopOf(context.user)))
        return BackendReply::json(400, Json{{"sale_id", {"Sale not found."}}});
    if (auto refusal = checkItems(*sale, json::member(body, "items")))
        return *refusal;
    // nextLineId runs before add, so the new return's own items are not yet counted.
    const Json stored = store.add(returnOf(store, *sale, body, context.user, nextLineId(store)));
    // Restocks from the stored record, whose items carry product_id and the returned quantity.
    restock(backend, stored);
    return BackendReply::json(201, stored);
}

// Unpaged, newest first by created_at text. Equal timestamps fall back to the higher id first, so
// returns created in the same instant keep a fixed order.
BackendReply listReturns(const CollectionStore &store, const RouteContext &context)
{
    std::vector<Json> found;
    const std::optional<QString> shopId = shopOf(context.user);
    for (const Json &record : store.items()) {
        if (inShop(record, shopId))
            found.push_back(record);
    }
    std::stable_sort(found.begin(), found.end(), [](const Json &a, const Json &b) {
        const QString first = json::stringOr(a, "created_at");
        const QString second = json::stringOr(b, "created_at");
        if (first != second)
            return first > second;
        // get<qint64> relies on the integer ids of the Integer store created by
        // installReturnRoutes.
        return a["id"].get<qint64>() > b["id"].get<qint64>();
    });
    Json array = Json::array();
    for (const Json &record : found)
        array.push_back(record);
    return BackendReply::json(200, array);
}

BackendReply readReturn(const CollectionStore &store, const RouteContext &context)
{
    // Another shop's return answers the same 404 as a missing one.
    const auto record = store.get(context.param(QStringLiteral("id")));
    if (!record || !inShop(*record, shopOf(context.user)))
        return BackendReply::notFound();
    return BackendReply::json(200, *record);
}

} // namespace

// A second call returns the existing store without adding its routes again. The sales routes are
// installed first when absent, because create and addReturn read the sales collection.
CollectionStore &installReturnRoutes(BackendDouble &backend)
{
    if (!backend.hasCollection(salesPath))
        installSaleRoutes(backend);
    if (backend.hasCollection(path))
        return backend.collection(path);
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Integer);
    store.setTimestamps(true);
    BackendDouble *server = &backend;
    CollectionStore *returns = &store;
    backend.route(QStringLiteral("GET"), path, [returns](const RouteContext &context) { return listReturns(*returns, context); });
    backend.route(QStringLiteral("POST"), path, [server, returns](const RouteContext &context) {
        return create(*server, *returns, context);
    });
    backend.route(QStringLiteral("GET"), path + QStringLiteral(":id/"),
                  [returns](const RouteContext &context) { return readReturn(*returns, context); });
    return store;
}

Json addReturn(BackendDouble &backend, const Json &request, const Json &user, const QDateTime &createdAt)
{
    CollectionStore &store = backend.collection(path);
    const auto sale = backend.collection(salesPath).get(json::displayText(json::member(request, "sale_id")));
    // An unknown sale stops the process through qFatal instead of seeding a return without a sale.
    if (!sale)
        qFatal("addReturn: no sale %s", qPrintable(json::displayText(json::member(request, "sale_id"))));
    Json record = returnOf(store, *sale, request, user, nextLineId(store));
    // created_at is written in UTC with milliseconds, the text that listReturns sorts on.
    record["created_at"] = json::toStd(createdAt.toUTC().toString(Qt::ISODateWithMs));
    return store.add(record);
}
