/*
 * Serves sales for the backend double. POST validates the lines, refuses stale prices with 409,
 * stores the sale built by saleFrom, lowers product stock and adds any unpaid balance to the
 * customer's credit. GET lists the shop's sales filtered, sorted and paged, and a receipt route
 * reshapes one sale in camel case. A repeated client_request_id answers the first stored sale with
 * 200 and changes nothing. addSale seeds sales with a chosen date and skips every check and side
 * effect.
 */
#include "SaleRoutes.h"

#include "BackendDouble.h"
#include "Paging.h"

#include "core/utils/Clock.h"
#include "core/utils/IsoDateTime.h"

#include <algorithm>

namespace {

const QString path = QStringLiteral("/sales/");
const QString productsPath = QStringLiteral("/products/");
const QString customersPath = QStringLiteral("/customers/");

// The stored sale of a "client_request_id", none when there is none yet.
std::optional<Json> saleOfRequest(const CollectionStore &store, const QString &requestId)
{
    // Scans every stored sale and returns the first with this id; create never calls it with an
    // empty id.
    for (const Json &sale : store.items()) {
        if (json::stringOr(sale, "client_request_id") == requestId)
            return sale;
    }
    return std::nullopt;
}

// Line ids run on across all sales.
qint64 nextLineId(const CollectionStore &store)
{
    // With sales of 2 and 1 lines stored, the next line id is 4, and a new sale's lines take
    // consecutive ids from there.
    qint64 count = 0;
    for (const Json &sale : store.items())
        count += qint64(json::member(sale, "items").size());
    return count + 1;
}

// Numbers pass through; decimal text is parsed, and anything else, or unparsable text, counts as
// 0.
double amountOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    return value.is_string() ? json::toQString(value.get<std::string>()).toDouble() : 0.0;
}

std::string money(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

// Empty when there is no products collection or the product is unknown, so priceChanges and
// lowerStock skip that line.
std::optional<Json> productOf(BackendDouble &backend, const Json &line)
{
    if (!backend.hasCollection(productsPath))
        return std::nullopt;
    return backend.collection(productsPath).get(json::displayText(json::member(line, "product_id")));
}

// One bad line refuses the whole sale. product_id must be present and not null, and quantity must
// be a JSON integer of at least 1.
std::optional<BackendReply> checkLines(const Json &items)
{
    const auto invalid = [] {
        return BackendReply::json(400, Json{{"items", {"Each item needs a product_id and a whole quantity of at "
                                                       "least 1."}}});
    };
    if (!items.is_array() || items.empty())
        return BackendReply::json(400, Json{{"items", {"At least one item is required."}}});
    for (const Json &item : items) {
        const Json &quantity = json::member(item, "quantity");
        if (json::isNullOrMissing(item, "product_id") || !quantity.is_number_integer() || quantity.get<qint64>() < 1)
            return invalid();
    }
    return std::nullopt;
}

// 409 listing every line whose price is not its product's price now.
std::optional<BackendReply> priceChanges(BackendDouble &backend, const Json &items)
{
    // Prices compare in whole cents: a selling price of "9.99" and a shown 9.989 both round to
    // 999, so no change is reported, while 9.98 would be.
    Json changes = Json::array();
    for (const Json &line : items) {
        const auto product = productOf(backend, line);
        // Lines of unknown products are never reported as changed.
        if (!product)
            continue;
        const double current = amountOf(json::member(*product, "selling_price"));
        const double shown = amountOf(json::member(line, "unit_price"));
        if (qRound64(current * 100) != qRound64(shown * 100))
            changes.push_back(Json{{"product_id", json::toStd(json::displayText(line["product_id"]))},
                                   {"product_name", json::member(*product, "name")},
                                   {"displayed_unit_price", money(shown)},
                                   {"current_unit_price", money(current)}});
    }
    if (changes.empty())
        return std::nullopt;
    return BackendReply::json(409, Json{{"message", "Prices have changed for some items."},
                                        {"price_changes", changes}});
}

Json storedLine(qint64 id, const Json &line)
{
    // The line total is subtotal minus discount_amount: a subtotal of 20 with a discount of 2.5
    // gives a total_price of "17.50". The unit price is taken from the request line, not the
    // product.
    const double subtotal = amountOf(json::member(line, "subtotal"));
    const double discountAmount = amountOf(json::member(line, "discount_amount"));
    return Json{{"id", id},
                {"product_id", json::toStd(json::displayText(line["product_id"]))},
                {"product_name", json::member(line, "product_name")},
                {"product_sku", json::member(line, "product_sku")},
                {"quantity", line["quantity"]},
                {"unit_price", money(amountOf(json::member(line, "unit_price")))},
                {"discount", money(amountOf(json::member(line, "discount")))},
                {"discount_amount", money(discountAmount)},
                {"subtotal", money(subtotal)},
                {"total_price", money(subtotal - discountAmount)}};
}

void lowerStock(BackendDouble &backend, const Json &line)
{
    const auto product = productOf(backend, line);
    if (!product)
        return;
    // A stock that is not an integer counts as 0, and nothing here refuses a sale for lack of
    // stock, so stock can go below zero.
    const qint64 stock = json::member(*product, "quantity").is_number_integer()
                             ? json::member(*product, "quantity").get<qint64>()
                             : 0;
    backend.collection(productsPath)
        .update(json::displayText(line["product_id"]), Json{{"quantity", stock - line["quantity"].get<qint64>()}},
                true);
}

// What a sale leaves unpaid is added to its customer's debt.
void addToCustomerCredit(BackendDouble &backend, const Json &sale)
{
    // A balance of 30 on a customer with a current_credit of "100.00" gives "130.00". Sales
    // without a customer, fully paid sales and unknown customers change nothing.
    const QString customerId = json::displayText(json::member(sale, "customer_id"));
    const double unpaid = amountOf(json::member(sale, "balance"));
    if (customerId.isEmpty() || unpaid <= 0 || !backend.hasCollection(customersPath))
        return;
    CollectionStore &customers = backend.collection(customersPath);
    const auto customer = customers.get(customerId);
    if (!customer)
        return;
    const double owed = amountOf(json::member(*customer, "current_credit")) + unpaid;
    customers.update(customerId, Json{{"current_credit", money(owed)}}, true);
}

// Takes subtotal, total and amount_paid from the body as sent, without recomputing them from the
// lines. The stored discount_amount is the line discounts plus total_discount.
Json saleFrom(const CollectionStore &store, const Json &body, const std::optional<Json> &user,
              const QDateTime &saleDate)
{
    double lineDiscounts = 0;
    Json lines = Json::array();
    // The ids are taken before the sale is stored, so they follow the lines of the sales already
    // present.
    qint64 lineId = nextLineId(store);
    for (const Json &line : body["items"]) {
        lineDiscounts += amountOf(json::member(line, "discount_amount"));
        lines.push_back(storedLine(lineId++, line));
    }
    // Paying 0 against a total of 50 gives "pending", 20 gives "partial" with a balance of
    // "30.00", and 50 or more gives "paid". A total of 0 always counts as paid.
    const double total = amountOf(json::member(body, "total"));
    const double paid = amountOf(json::member(body, "amount_paid"));
    // The method defaults to CASH and is stored in lower case, so the receipt compares it with
    // "credit".
    const std::string method = json::stringOr(body, "payment_method", "CASH").toLower().toStdString();
    // Invoice numbers follow the store's size: with three sales stored, the next one is
    // "INV-0004".
    return Json{{"invoice_number", QStringLiteral("INV-%1").arg(store.size() + 1, 4, 10, QLatin1Char('0'))
                                       .toStdString()},
                {"client_request_id", json::member(body, "client_request_id")},
                {"items", lines},
                {"subtotal", money(amountOf(json::member(body, "subtotal")))},
                {"discount_amount", money(lineDiscounts + amountOf(json::member(body, "total_discount")))},
                {"tax_amount", "0.00"},
                {"total", money(total)},
                {"payment_status", paid >= total ? "paid" : (paid > 0 ? "partial" : "pending")},
                {"payment_method", method},
                {"paid_amount", money(paid)},
                {"balance", money(std::max(0.0, total - paid))},
                {"payments", json::member(body, "payments").is_null() ? Json::array() : body["payments"]},
                {"sale_date", json::toStd(saleDate.toUTC().toString(Qt::ISODateWithMs))},
                {"shop_id", user ? json::member(*user, "shop_id") : Json("")},
                {"created_by_id", user ? Json(json::toStd(json::displayText(json::member(*user, "id")))) : Json()},
                {"customer_id", json::member(body, "customer_id")},
                {"customer_name", json::member(body, "customer_name")},
                // The sale record reads the phone under this name.
                {"customerPhone", json::member(body, "customer_phone")},
                {"notes", json::member(body, "notes")},
                {"is_void", false},
                {"voided_at", nullptr},
                {"void_reason", nullptr}};
}

// The client_request_id replay comes before validation, so a retried request answers 200 with the
// stored sale even when its lines would now fail. The price check comes before storing, so a 400
// or 409 leaves stock and credit unchanged.
BackendReply create(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::json(400, {{"non_field_errors", {"Invalid data. Expected a dictionary."}}});
    const QString requestId = json::stringOr(body, "client_request_id");
    if (const auto first = requestId.isEmpty() ? std::nullopt : saleOfRequest(store, requestId))
        return BackendReply::json(200, *first);
    if (auto invalid = checkLines(json::member(body, "items")))
        return *invalid;
    if (auto refusal = priceChanges(backend, body["items"]))
        return *refusal;

    // Stock is lowered from the request lines, and credit is raised from the stored balance.
    const Json stored = store.add(saleFrom(store, body, context.user, Clock::now()));
    for (const Json &line : body["items"])
        lowerStock(backend, line);
    addToCustomerCredit(backend, stored);
    return BackendReply::json(201, stored);
}

// The local calendar date of the sale, the day its date filters compare.
QDate saleDay(const Json &sale)
{
    // sale_date is stored in UTC and converted to local time, so near midnight a sale can fall on
    // a different local day than its UTC date. An unparsable date gives an invalid QDate.
    const auto time = IsoDateTime::tryParse(json::stringOr(sale, "sale_date"));
    return time ? time->toLocalTime().date() : QDate();
}

CollectionStore::QueryFilter dayFilter(bool onOrAfter)
{
    // Both bounds are inclusive days, so a start_date and an end_date on the same day keep that
    // day's sales. An unparsable bound or sale date drops the sale.
    return [onOrAfter](const Json &sale, const QString &value) {
        const QDate bound = QDate::fromString(value, Qt::ISODate);
        const QDate day = saleDay(sale);
        if (!bound.isValid() || !day.isValid())
            return false;
        return onOrAfter ? day >= bound : day <= bound;
    };
}

// The signed-in user's shop, none when the route is served without a user.
std::optional<QString> shopOf(const std::optional<Json> &user)
{
    if (!user)
        return std::nullopt;
    return json::displayText(json::member(*user, "shop_id"));
}

bool inShop(const Json &sale, const std::optional<QString> &shopId)
{
    return !shopId || json::displayText(json::member(sale, "shop_id")) == *shopId;
}

// The user's shop's sales the query keeps, newest first.
BackendReply listSales(const CollectionStore &store, const RouteContext &context)
{
    // The store's query filters apply first, then the shop, then a stable sort and paging with the
    // store's page size.
    std::vector<Json> found;
    const std::optional<QString> shopId = shopOf(context.user);
    for (const Json &sale : store.select(context.request)) {
        if (inShop(sale, shopId))
            found.push_back(sale);
    }
    std::stable_sort(found.begin(), found.end(), [](const Json &a, const Json &b) {
        // saleFrom writes every sale_date in one UTC ISO format, so for those sales text order is
        // time order.
        return json::stringOr(a, "sale_date") > json::stringOr(b, "sale_date");
    });
    return paging::page(found, context.request, store.pageSize());
}

QString joined(const QStringList &parts)
{
    // Skips empty parts: an address and a country without a city give "address, country".
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present << part;
    }
    return present.join(QStringLiteral(", "));
}

Json receiptLine(const Json &line)
{
    // Receipt amounts are numbers rather than two-decimal texts, and product_sku appears as
    // product_code.
    return Json{{"id", json::member(line, "id")},
                {"product_id", json::member(line, "product_id")},
                {"product_name", json::member(line, "product_name")},
                {"quantity", json::member(line, "quantity")},
                {"unit_price", amountOf(json::member(line, "unit_price"))},
                {"subtotal", amountOf(json::member(line, "subtotal"))},
                {"discount", amountOf(json::member(line, "discount"))},
                {"discount_amount", amountOf(json::member(line, "discount_amount"))},
                {"total_price", amountOf(json::member(line, "total_price"))},
                {"product_code", json::member(line, "product_sku")}};
}

// The receipt of a sale in the app's camel case: the shop's name and address
// and the full name of the user who recorded it.
Json receiptOf(BackendAuth &auth, const Json &sale)
{
    Json lines = Json::array();
    for (const Json &line : json::member(sale, "items"))
        lines.push_back(receiptLine(line));
    const auto shop = auth.shop(json::displayText(json::member(sale, "shop_id")));
    const auto cashier = auth.userById(json::displayText(json::member(sale, "created_by_id")));
    // An unknown cashier gives an empty name rather than an error.
    const QString cashierName = cashier ? (json::stringOr(*cashier, "first_name") + QLatin1Char(' ')
                                           + json::stringOr(*cashier, "last_name")).trimmed()
                                        : QString();
    const double total = amountOf(json::member(sale, "total"));
    // Change is the amount paid minus the total, never negative, and 0 for credit sales: 60 paid
    // on a total of 50 gives 10.
    const double paid = amountOf(json::member(sale, "paid_amount"));
    const std::string method = json::stringOr(sale, "payment_method", "cash").toStdString();
    // With an unknown shop, the phone and email are null and the name and address are empty.
    const Json none;
    return Json{{"receiptNumber", json::member(sale, "invoice_number")},
                {"saleDate", json::member(sale, "sale_date")},
                {"shopName", shop ? json::member(*shop, "name") : Json("")},
                {"shopAddress", shop ? json::toStd(joined({json::stringOr(*shop, "address"), json::stringOr(*shop, "city"),
                                                           json::stringOr(*shop, "country")}))
                                     : std::string()},
                {"shopPhone", shop ? json::member(*shop, "phone") : none},
                {"shopEmail", shop ? json::member(*shop, "email") : none},
                {"cashierName", json::toStd(cashierName)},
                {"items", lines},
                {"subtotal", amountOf(json::member(sale, "subtotal"))},
                {"totalDiscount", amountOf(json::member(sale, "discount_amount"))},
                {"taxAmount", amountOf(json::member(sale, "tax_amount"))},
                {"total", total},
                {"paymentMethod", method},
                {"amountPaid", paid},
                {"change", method == "credit" ? 0.0 : std::max(0.0, paid - total)},
                {"customerName", json::member(sale, "customer_name")},
                {"customerPhone", json::member(sale, "customerPhone")},
                {"notes", json::member(sale, "notes")},
                {"footerMessage", "Thank you for your business!"}};
}

BackendReply readReceipt(BackendAuth &auth, const CollectionStore &store, const RouteContext &context)
{
    const auto sale = store.get(context.param(QStringLiteral("id")));
    // Another shop's sale answers the same 404 body as a missing one.
    if (!sale || !inShop(*sale, shopOf(context.user)))
        return BackendReply::json(404, Json{{"detail", "Not found."}});
    return BackendReply::json(200, receiptOf(auth, *sale));
}

} // namespace

CollectionStore &installSaleRoutes(BackendDouble &backend)
{
    // Unlike installReturnRoutes, this does not check for an existing collection, so callers
    // install it once; installReturnRoutes calls it only when "/sales/" is missing.
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    // Search covers invoice_number, and the start_date and end_date filters compare local sale
    // days.
    store.setSearchFields({QStringLiteral("invoice_number")});
    store.setQueryFilter(QStringLiteral("start_date"), dayFilter(true));
    store.setQueryFilter(QStringLiteral("end_date"), dayFilter(false));
    CollectionStore *sales = &store;
    BackendDouble *server = &backend;
    backend.route(QStringLiteral("POST"), path, [server, sales](const RouteContext &context) {
        return create(*server, *sales, context);
    });
    backend.route(QStringLiteral("GET"), path, [sales](const RouteContext &context) { return listSales(*sales, context); });
    // The receipt reads shops and users from the backend's auth when each request arrives, not at
    // install time.
    backend.route(QStringLiteral("GET"), path + QStringLiteral(":id/receipt/"), [server, sales](const RouteContext &context) {
        return readReceipt(server->auth(), *sales, context);
    });
    return store;
}

// Stores a sale dated saleDate without validation, price checks, stock changes or credit; the
// sales collection must already exist.
Json addSale(BackendDouble &backend, const Json &body, const Json &user, const QDateTime &saleDate)
{
    CollectionStore &store = backend.collection(path);
    return store.add(saleFrom(store, body, user, saleDate));
}
