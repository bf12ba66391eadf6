/*
 * Simulates the backend's purchase endpoints on top of a CollectionStore registered at
 * "/purchases/". Creation validates the body, builds a record from defaults, gives lines ids from
 * a shared Counters and works out the amounts with settleAmounts. Receiving, payment and voiding
 * each fetch the stored purchase through writable, change a copy and write it back with update.
 * Creation, payment and voiding then recompute the supplier's balance in "/suppliers/" from all
 * stored purchases. Products and suppliers are looked up only when those collections exist, so the
 * routes also work without them.
 */
#include "PurchaseRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <variant>

namespace {

const QString path = QStringLiteral("/purchases/");
const QString suppliersPath = QStringLiteral("/suppliers/");
const QString productsPath = QStringLiteral("/products/");

// One instance is shared by the create route through a shared_ptr, so numbers keep rising across
// requests for one install; lineId counts across all purchases, not per purchase.
struct Counters
{
    qint64 purchaseNumber = 1;
    qint64 lineId = 1;
};

// Accepts JSON numbers and numeric text such as "12.50"; anything else, including null and
// unparsable text, is nullopt.
std::optional<double> numberOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Missing or unreadable amounts count as 0.
double amountOf(const Json &value)
{
    return numberOf(value).value_or(0.0);
}

// Always two decimals as text: 12.5 becomes "12.50".
std::string money(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

// Only integral JSON numbers count; 2.5 and "2" are refused, which is what keeps quantities whole.
std::optional<qint64> wholeNumber(const Json &value)
{
    if (value.is_number_integer() || value.is_number_unsigned())
        return value.get<qint64>();
    return std::nullopt;
}

std::string today()
{
    return json::toStd(Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")));
}

// Field errors take the backend's shape, the message in a one-element list: {"items": ["..."]}.
BackendReply fieldError(const char *field, const char *message)
{
    return BackendReply::json(400, Json{{field, {message}}});
}

// A pending purchase with no lines, every member of the backend's record.
Json defaults()
{
    return Json{{"purchase_number", ""},
                {"invoice_number", nullptr},
                {"supplier_id", nullptr},
                {"supplier_name", nullptr},
                {"purchase_date", today()},
                {"expected_delivery_date", nullptr},
                {"actual_delivery_date", nullptr},
                {"subtotal", "0.00"},
                {"tax_amount", "0.00"},
                {"discount_amount", "0.00"},
                {"total", "0.00"},
                {"total_amount", "0.00"},
                {"due_date", nullptr},
                {"paid_amount", "0.00"},
                {"balance", "0.00"},
                {"payment_status", "pending"},
                {"payment_method", "cash"},
                {"delivery_status", "pending"},
                {"is_received", false},
                {"is_void", false},
                {"void_reason", nullptr},
                {"notes", nullptr},
                {"shop_id", nullptr},
                {"created_by_id", nullptr},
                {"items", Json::array()}};
}

// Shallow: each top-level member of members replaces base's; a members value that is not an object
// leaves base as it is.
Json over(Json base, const Json &members)
{
    if (members.is_object()) {
        for (const auto &[key, value] : members.items())
            base[key] = value;
    }
    return base;
}

std::string paymentStatus(double paid, double total)
{
    // Paid 100 against a total of 100 is "paid", 40 is "partial" and 0 is "pending"; nothing paid
    // on a zero total stays "pending".
    if (paid > 0 && paid >= total)
        return "paid";
    return paid > 0 ? "partial" : "pending";
}

// The amounts the server works out from the lines and the payments.
void settleAmounts(Json &purchase, double paid)
{
    // Two lines of "30.00" and "20.00" with tax "5" and discount "2" give subtotal 50.00 and total
    // 53.00; then paying 20 leaves balance 33.00, "partial".
    double subtotal = 0;
    for (const Json &line : purchase["items"])
        subtotal += amountOf(line["total_price"]);
    const double tax = amountOf(purchase["tax_amount"]);
    const double discount = amountOf(purchase["discount_amount"]);
    const double total = subtotal + tax - discount;
    // Writing tax and discount back turns whatever number or text the body gave into two-decimal
    // text.
    purchase["tax_amount"] = money(tax);
    purchase["discount_amount"] = money(discount);
    purchase["subtotal"] = money(subtotal);
    purchase["total"] = money(total);
    purchase["total_amount"] = money(total);
    purchase["paid_amount"] = money(paid);
    purchase["balance"] = money(total - paid);
    purchase["payment_status"] = paymentStatus(paid, total);
}

std::optional<Json> lookup(BackendDouble &backend, const QString &collection, const Json &id)
{
    // Null ids and absent collections both read as not found; the id is matched by its display
    // text.
    if (id.is_null() || !backend.hasCollection(collection))
        return std::nullopt;
    return backend.collection(collection).get(json::displayText(id));
}

// Recomputes what is owed from scratch rather than adjusting by a difference, so repeated calls
// give the same result; nothing happens for a null id, a missing supplier collection or a supplier
// that is not stored.
void updateSupplierBalance(BackendDouble &backend, const CollectionStore &purchases, const Json &supplierId)
{
    if (supplierId.is_null() || !backend.hasCollection(suppliersPath))
        return;
    const QString id = json::displayText(supplierId);
    CollectionStore &suppliers = backend.collection(suppliersPath);
    if (!suppliers.get(id))
        return;
    double owed = 0;
    // Void purchases are left out; the balances of the rest are summed as stored, so a seeded
    // purchase with no lines and nothing paid adds 0.
    for (const Json &purchase : purchases.items()) {
        if (json::displayText(purchase["supplier_id"]) == id && purchase["is_void"] != Json(true))
            owed += amountOf(purchase["balance"]);
    }
    // Straight into the store: the supplier routes keep writes off the balance.
    suppliers.update(id, Json{{"balance", money(owed)}}, true);
}

// nullopt means the lines are acceptable; the first bad line ends the check with one message that
// covers every kind of fault.
std::optional<BackendReply> checkLines(const Json &items)
{
    if (!items.is_array() || items.empty())
        return fieldError("items", "At least one item is required.");
    for (const Json &item : items) {
        const auto quantity = wholeNumber(json::member(item, "quantity"));
        if (json::isNullOrMissing(item, "product_id") || !quantity || *quantity < 1
            || !numberOf(json::member(item, "unit_price")))
            return fieldError("items",
                              "Each item needs a product_id, a whole quantity of at least 1 and a unit_price.");
    }
    return std::nullopt;
}

Json storedLine(BackendDouble &backend, Counters &counters, const Json &item)
{
    // checkLines has run first, so quantity is known to be an integral number here.
    const qint64 quantity = item["quantity"].get<qint64>();
    const double unitPrice = amountOf(item["unit_price"]);
    // When "/products/" holds the product, its stored name is used in place of the "product_name"
    // given in the item.
    const auto product = lookup(backend, productsPath, item["product_id"]);
    return Json{{"id", std::to_string(counters.lineId++)},
                {"product_id", json::toStd(json::displayText(item["product_id"]))},
                {"product_name", product ? json::member(*product, "name") : json::member(item, "product_name")},
                {"quantity", quantity},
                {"unit_price", money(unitPrice)},
                {"total_price", money(unitPrice * double(quantity))},
                {"discount", money(amountOf(json::member(item, "discount")))},
                {"received_quantity", 0}};
}

BackendReply create(BackendDouble &backend, CollectionStore &store, Counters &counters, const Json &body)
{
    // The order of the checks decides which error a bad body gets: not an object, then a missing
    // supplier, then an unknown supplier, then the lines.
    if (!body.is_object())
        return BackendReply::json(400, {{"non_field_errors", {"Invalid data. Expected a dictionary."}}});
    if (json::isNullOrMissing(body, "supplier_id"))
        return fieldError("supplier_id", "This field is required.");
    const auto supplier = lookup(backend, suppliersPath, body["supplier_id"]);
    // Without a "/suppliers/" collection any supplier id is accepted and supplier_name stays null.
    if (!supplier && backend.hasCollection(suppliersPath))
        return fieldError("supplier_id", "Invalid pk - object does not exist.");
    if (auto invalid = checkLines(json::member(body, "items")))
        return *invalid;

    Json purchase = defaults();
    // Only these keys are copied from the body; computed members such as the totals, statuses and
    // numbers never come from it.
    for (const char *key : {"invoice_number", "purchase_date", "expected_delivery_date", "due_date", "payment_method",
                            "notes", "tax_amount", "discount_amount"}) {
        if (!json::isNullOrMissing(body, key))
            purchase[key] = body[key];
    }
    // Numbered after the purchases already stored (seeded ones included).
    counters.purchaseNumber = std::max(counters.purchaseNumber, qint64(store.items().size()) + 1);
    // With three seeded purchases the next number is 4, written "PO-00004": five digits,
    // zero-padded.
    purchase["purchase_number"] = QStringLiteral("PO-%1").arg(counters.purchaseNumber++, 5, 10, QLatin1Char('0')).toStdString();
    purchase["supplier_id"] = json::toStd(json::displayText(body["supplier_id"]));
    purchase["supplier_name"] = supplier ? json::member(*supplier, "name") : Json();
    for (const Json &item : body["items"])
        purchase["items"].push_back(storedLine(backend, counters, item));
    // A "paid_amount" in the body becomes the opening payment.
    settleAmounts(purchase, amountOf(json::member(body, "paid_amount")));
    const Json stored = store.add(purchase);
    // Run after add so the new purchase's balance is part of the supplier's sum.
    updateSupplierBalance(backend, store, stored["supplier_id"]);
    return BackendReply::json(201, stored);
}

// The stored purchase of a write route, or the answer refusing the write.
std::variant<Json, BackendReply> writable(CollectionStore &store, const QString &id, const char *refusal)
{
    const auto purchase = store.get(id);
    // An unknown id is a 404, and the void check comes before any look at the body, so a void
    // purchase is refused whatever the body holds.
    if (!purchase)
        return BackendReply::notFound();
    if ((*purchase)["is_void"] == Json(true))
        return BackendReply::detail(400, QString::fromUtf8(refusal));
    return *purchase;
}

// Received quantities by line id, or the answer refusing the receipt.
std::variant<std::map<std::string, qint64>, BackendReply> receivedByLine(const Json &purchase, const Json &entries)
{
    if (!entries.is_array() || entries.empty())
        return fieldError("items", "At least one item is required.");
    std::map<std::string, qint64> received;
    for (const Json &entry : entries) {
        const auto quantity = wholeNumber(json::member(entry, "quantity"));
        const auto cost = numberOf(json::member(entry, "unit_cost"));
        if (!quantity || *quantity < 1 || !cost || *cost < 0)
            return fieldError("items", "Each item needs a whole quantity of at least 1 and a unit_cost of 0 or more.");
        // Entries for the same line are summed before the outstanding check: two entries of 3
        // against a line of 5 are refused together.
        received[json::toStd(json::displayText(json::member(entry, "purchase_item_id")))] += *quantity;
    }
    const Json &lines = json::member(purchase, "items");
    // Every line is checked before anything changes, so a refused receipt leaves both the purchase
    // and the product stock as they were.
    for (const auto &[lineId, quantity] : received) {
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const Json &l) { return json::displayText(l["id"]).toStdString() == lineId; });
        if (line == lines.end())
            return BackendReply::detail(400, QStringLiteral("Unknown purchase item: %1").arg(json::toQString(lineId)));
        // Outstanding is quantity minus received_quantity: a line of 10 with 4 already received
        // takes at most 6.
        if (quantity > (*line)["quantity"].get<qint64>() - (*line)["received_quantity"].get<qint64>())
            return BackendReply::detail(400, QStringLiteral("Received quantity exceeds the outstanding quantity."));
    }
    return received;
}

void raiseStock(BackendDouble &backend, const Json &productId, qint64 quantity)
{
    const auto product = lookup(backend, productsPath, productId);
    // Stock rises only for products stored in "/products/"; a missing or non-integral stock
    // quantity starts from 0.
    if (!product)
        return;
    const qint64 stock = wholeNumber(json::member(*product, "quantity")).value_or(0);
    backend.collection(productsPath).update(json::displayText(productId), Json{{"quantity", stock + quantity}}, true);
}

BackendReply receive(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    auto found = writable(store, context.param("id"), "Cannot receive stock for a voided purchase.");
    if (auto *refusal = std::get_if<BackendReply>(&found))
        return *refusal;
    Json purchase = std::get<Json>(found);
    auto checked = receivedByLine(purchase, json::member(context.body(), "items"));
    if (auto *refusal = std::get_if<BackendReply>(&checked))
        return *refusal;
    const auto &received = std::get<std::map<std::string, qint64>>(checked);
    // complete runs over every line, including lines not in this receipt, so it is true only once
    // each line's received_quantity equals its quantity.
    bool complete = true;
    for (Json &line : purchase["items"]) {
        const auto it = received.find(json::displayText(line["id"]).toStdString());
        if (it != received.end()) {
            line["received_quantity"] = line["received_quantity"].get<qint64>() + it->second;
            raiseStock(backend, line["product_id"], it->second);
        }
        complete = complete && line["received_quantity"] == line["quantity"];
    }
    purchase["delivery_status"] = complete ? "received" : "partial";
    purchase["is_received"] = complete;
    if (complete)
        purchase["actual_delivery_date"] = today();
    return store.update(context.param("id"), purchase, false);
}

BackendReply recordPayment(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    auto found = writable(store, context.param("id"), "Cannot record a payment on a voided purchase.");
    if (auto *refusal = std::get_if<BackendReply>(&found))
        return *refusal;
    Json purchase = std::get<Json>(found);
    const Json body = context.body();
    const auto amount = numberOf(json::member(body, "amount"));
    // Zero, negative and non-numeric amounts are refused.
    if (!amount || *amount <= 0)
        return fieldError("amount", "Ensure this value is greater than 0.");
    static const QStringList methods{"cash", "mobile_money", "bank_transfer", "card"};
    if (!methods.contains(json::stringOr(body, "payment_method")))
        return fieldError("payment_method", "Select a valid choice.");
    // The small tolerance lets a payment equal to the balance through: a balance of "33.00"
    // accepts 33.
    if (*amount > amountOf(purchase["balance"]) + 1e-9)
        return BackendReply::detail(400, QStringLiteral("Payment exceeds the outstanding balance."));
    purchase["payment_method"] = body["payment_method"];
    // settleAmounts recomputes from the lines, so the new balance is the total minus everything
    // paid so far.
    settleAmounts(purchase, amountOf(purchase["paid_amount"]) + *amount);
    const BackendReply reply = store.update(context.param("id"), purchase, false);
    // Run after the write so the supplier's sum sees the new balance.
    updateSupplierBalance(backend, store, purchase["supplier_id"]);
    return reply;
}

BackendReply voidPurchase(BackendDouble &backend, CollectionStore &store, const RouteContext &context)
{
    auto found = writable(store, context.param("id"), "Purchase is already voided.");
    if (auto *refusal = std::get_if<BackendReply>(&found))
        return *refusal;
    Json purchase = std::get<Json>(found);
    // A reason of only whitespace counts as empty.
    const QString reason = json::stringOr(context.body(), "void_reason").trimmed();
    if (reason.isEmpty())
        return fieldError("void_reason", "This field is required.");
    purchase["is_void"] = true;
    purchase["void_reason"] = json::toStd(reason);
    const BackendReply reply = store.update(context.param("id"), purchase, false);
    // The now void purchase drops out of the supplier's sum.
    updateSupplierBalance(backend, store, purchase["supplier_id"]);
    return reply;
}

} // namespace

CollectionStore &installPurchaseRoutes(BackendDouble &backend)
{
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setSearchFields({QStringLiteral("invoice_number"), QStringLiteral("purchase_number"),
                           QStringLiteral("supplier_name")});
    // Date bounds compare the date part of "purchase_date".
    for (const bool lower : {true, false}) {
        store.setQueryFilter(lower ? QStringLiteral("purchase_date__gte") : QStringLiteral("purchase_date__lte"),
                             [lower](const Json &item, const QString &value) {
                                 const QString day = json::stringOr(item, "purchase_date").left(10);
                                 // Text comparison, which orders the same as dates for yyyy-MM-dd
                                 // values.
                                 return lower ? day >= value : day <= value;
                             });
    }
    // The routes capture pointers, not copies, so each request works on the live store and
    // backend.
    CollectionStore *purchases = &store;
    BackendDouble *server = &backend;
    auto counters = std::make_shared<Counters>();
    backend.route(QStringLiteral("POST"), path, [server, purchases, counters](const RouteContext &context) {
        return create(*server, *purchases, *counters, context.body());
    });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/receive/"),
                  [server, purchases](const RouteContext &context) { return receive(*server, *purchases, context); });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/record-payment/"),
                  [server, purchases](const RouteContext &context) {
                      return recordPayment(*server, *purchases, context);
                  });
    backend.route(QStringLiteral("POST"), path + QStringLiteral(":id/void/"),
                  [server, purchases](const RouteContext &context) {
                      return voidPurchase(*server, *purchases, context);
                  });
    return store;
}

Json addPurchase(BackendDouble &backend, const Json &members)
{
    // Installs the routes on first use, so seeding needs no prior install; the record skips
    // create's checks and numbering, so "purchase_number" stays empty unless given and no supplier
    // balance changes.
    CollectionStore &store = backend.hasCollection(path) ? backend.collection(path) : installPurchaseRoutes(backend);
    return store.add(over(defaults(), members));
}

void settleSupplierBalances(BackendDouble &backend)
{
    if (!backend.hasCollection(path))
        return;
    const CollectionStore &purchases = backend.collection(path);
    // settled holds the supplier ids already done, so each supplier is recomputed once however
    // many purchases it has.
    QStringList settled;
    for (const Json &purchase : purchases.items()) {
        const Json &supplierId = json::member(purchase, "supplier_id");
        if (supplierId.is_null() || settled.contains(json::displayText(supplierId)))
            continue;
        settled << json::displayText(supplierId);
        updateSupplierBalance(backend, purchases, supplierId);
    }
}
