/*
 * Orders collection on the backend double: installOrderRoutes creates a text-id store at
 * "/orders/" once, routing GET to list it with the last stored first under "results" and POST to
 * place(). place() turns the request's items into stored lines with per-line ids and money as
 * two-decimal text, refuses a missing, empty or bad item list with 400, sums line totals into
 * subtotal and total, and stores the order over defaults() with a numbered order_number. addOrder
 * seeds an order directly through the same install, so tests may call it before or after the
 * routes exist.
 */
#include "OrderRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

namespace {

const QString path = QStringLiteral("/orders/");

std::string nowText()
{
    // UTC ISO text with milliseconds, read from Clock so a test clock controls created_at and
    // updated_at.
    return json::toStd(Clock::now().toUTC().toString(Qt::ISODateWithMs));
}

std::string money(double amount)
{
    // For example 12.5 becomes "12.50".
    return QString::number(amount, 'f', 2).toStdString();
}

std::string orderNumber(const CollectionStore &store)
{
    // Numbered from the size before adding: with 4 orders stored the next is "ORD-00005"; the
    // width is a minimum, so past 99999 the number just grows.
    return QStringLiteral("ORD-%1").arg(store.size() + 1, 5, 10, QLatin1Char('0')).toStdString();
}

Json defaults()
{
    return Json{{"order_number", ""},
                {"shop_name", "Tesoka Demo Shop"},
                {"region_name", "Central"},
                {"status", "pending"},
                {"status_display", "Pending"},
                {"subtotal", "0.00"},
                {"total", "0.00"},
                {"notes", ""},
                {"contact_name", nullptr},
                {"contact_phone", nullptr},
                {"delivery_address", nullptr},
                {"payment_reference", nullptr},
                {"payment_method", nullptr},
                {"items", Json::array()},
                {"created_at", nowText()},
                {"updated_at", nowText()},
                {"confirmed_at", nullptr},
                {"paid_at", nullptr},
                {"dispatched_at", nullptr},
                {"delivered_at", nullptr}};
}

double amountOf(const Json &value)
{
    // Numbers and numeric text are both accepted; any other value, or text that does not parse,
    // counts as 0.
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double number = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? number : 0.0;
}

// The request's lines as the server keeps them: ids, money as text.
std::optional<Json> storedLines(const Json &items, const QString &orderId)
{
    if (!items.is_array() || items.empty())
        return std::nullopt;
    Json lines = Json::array();
    int index = 0;
    for (const Json &item : items) {
        const Json &quantity = json::member(item, "quantity");
        // A quantity such as 2.0, "2" or 0 fails here, and any one bad line refuses the whole
        // order.
        if (!quantity.is_number_integer() || quantity.get<qint64>() < 1)
            return std::nullopt;
        const double unitPrice = amountOf(json::member(item, "unit_price"));
        // Line ids extend the order id: order "7" gets lines "7-1", "7-2" and so on.
        lines.push_back(Json{{"id", json::toStd(orderId + QStringLiteral("-%1").arg(++index))},
                             {"product", nullptr},
                             {"product_name", json::member(item, "product_name")},
                             {"product_sku", nullptr},
                             {"quantity", quantity},
                             {"unit_price", money(unitPrice)},
                             {"total_price", money(unitPrice * double(quantity.get<qint64>()))}});
    }
    return lines;
}

BackendReply place(CollectionStore &store, const RouteContext &context)
{
    const Json body = context.body();
    // Needed before the lines exist, since each line id is derived from it.
    const QString id = store.nextId();
    const std::optional<Json> lines = storedLines(json::member(body, "items"), id);
    if (!lines)
        return BackendReply::detail(400, QStringLiteral("An order needs at least one line with a quantity above 0."));
    double total = 0.0;
    // Summed from the two-decimal line texts, so the order total matches the line totals as shown.
    for (const Json &line : *lines)
        total += amountOf(line["total_price"]);
    Json order = defaults();
    // Only these four members of the request override the defaults; status, shop, region and
    // timestamps stay as defaults give them.
    for (const char *key : {"notes", "contact_name", "contact_phone", "delivery_address"}) {
        if (body.contains(key))
            order[key] = body[key];
    }
    order["items"] = *lines;
    order["subtotal"] = money(total);
    order["total"] = money(total);
    // Set before store.add, so the count does not yet include this order.
    order["order_number"] = orderNumber(store);
    return BackendReply::json(201, store.add(order));
}

} // namespace

CollectionStore &installOrderRoutes(BackendDouble &backend)
{
    // A second call returns the existing store without routing the path again.
    if (backend.hasCollection(path))
        return backend.collection(path);
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    CollectionStore *orders = &store;
    backend.route(QStringLiteral("GET"), path, [orders](const RouteContext &context) {
        Json results = Json::array(); // newest first
        const std::vector<Json> found = orders->select(context.request);
        // select's matches are walked in reverse, so the last stored order comes first.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            results.push_back(*it);
        return BackendReply::json(200, Json{{"results", results}});
    });
    backend.route(QStringLiteral("POST"), path,
                  [orders](const RouteContext &context) { return place(*orders, context); });
    return store;
}

Json addOrder(BackendDouble &backend, const Json &members)
{
    CollectionStore &store = installOrderRoutes(backend);
    // Unlike place(), the given members override everything, order_number, items and totals
    // included, with no checks.
    Json order = defaults();
    order["order_number"] = orderNumber(store);
    for (const auto &[key, value] : members.items())
        order[key] = value;
    return store.add(order);
}
