#include "SaleRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <QHash>

#include <algorithm>

#include <memory>

namespace {

const QString path = QStringLiteral("/sales/");
const QString productsPath = QStringLiteral("/products/");

struct SaleCounters
{
    qint64 invoiceNumber = 1;
    qint64 lineId = 1;
    QHash<QString, QString> saleByRequestId; // client_request_id -> sale id
};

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

std::optional<Json> productOf(BackendDouble &backend, const Json &line)
{
    if (!backend.hasCollection(productsPath))
        return std::nullopt;
    return backend.collection(productsPath).get(json::displayText(json::member(line, "product_id")));
}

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
    Json changes = Json::array();
    for (const Json &line : items) {
        const auto product = productOf(backend, line);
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

Json storedLine(SaleCounters &counters, const Json &line)
{
    const double subtotal = amountOf(json::member(line, "subtotal"));
    const double discountAmount = amountOf(json::member(line, "discount_amount"));
    return Json{{"id", counters.lineId++},
                {"product_id", json::toStd(json::displayText(line["product_id"]))},
                {"product_name", json::member(line, "product_name")},
                {"product_sku", json::member(line, "product_sku")},
                {"quantity", line["quantity"]},
                {"unit_price", money(amountOf(json::member(line, "unit_price")))},
                {"discount", money(amountOf(json::member(line, "discount")))},
                {"discount_amount", money(discountAmount)},
                {"subtotal", money(subtotal)},
                {"total", money(subtotal - discountAmount)}};
}

void lowerStock(BackendDouble &backend, const Json &line)
{
    const auto product = productOf(backend, line);
    if (!product)
        return;
    const qint64 stock = json::member(*product, "quantity").is_number_integer()
                             ? json::member(*product, "quantity").get<qint64>()
                             : 0;
    backend.collection(productsPath)
        .update(json::displayText(line["product_id"]), Json{{"quantity", stock - line["quantity"].get<qint64>()}},
                true);
}

Json saleFrom(SaleCounters &counters, const Json &body, const std::optional<Json> &user)
{
    double lineDiscounts = 0;
    Json lines = Json::array();
    for (const Json &line : body["items"]) {
        lineDiscounts += amountOf(json::member(line, "discount_amount"));
        lines.push_back(storedLine(counters, line));
    }
    const double total = amountOf(json::member(body, "total"));
    const double paid = amountOf(json::member(body, "amount_paid"));
    const std::string method = json::stringOr(body, "payment_method", "CASH").toLower().toStdString();
    return Json{{"invoice_number", QStringLiteral("INV-%1").arg(counters.invoiceNumber++, 4, 10, QLatin1Char('0'))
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
                {"sale_date", json::toStd(Clock::now().toUTC().toString(Qt::ISODateWithMs))},
                {"shop_id", user ? json::member(*user, "shop_id") : Json("")},
                {"created_by_id", user ? Json(json::toStd(json::displayText(json::member(*user, "id")))) : Json()},
                {"customer_id", json::member(body, "customer_id")},
                {"customer_name", json::member(body, "customer_name")},
                {"customer_phone", json::member(body, "customer_phone")},
                {"notes", json::member(body, "notes")},
                {"is_void", false},
                {"voided_at", nullptr},
                {"void_reason", nullptr}};
}

BackendReply create(BackendDouble &backend, CollectionStore &store, SaleCounters &counters,
                    const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::json(400, {{"non_field_errors", {"Invalid data. Expected a dictionary."}}});
    const QString requestId = json::stringOr(body, "client_request_id");
    if (!requestId.isEmpty() && counters.saleByRequestId.contains(requestId))
        return BackendReply::json(200, *store.get(counters.saleByRequestId.value(requestId)));
    if (auto invalid = checkLines(json::member(body, "items")))
        return *invalid;
    if (auto refusal = priceChanges(backend, body["items"]))
        return *refusal;

    const Json stored = store.add(saleFrom(counters, body, context.user));
    for (const Json &line : body["items"])
        lowerStock(backend, line);
    if (!requestId.isEmpty())
        counters.saleByRequestId.insert(requestId, json::displayText(stored["id"]));
    return BackendReply::json(201, stored);
}

} // namespace

CollectionStore &installSaleRoutes(BackendDouble &backend)
{
    CollectionStore &store = backend.addCollection(path, CollectionStore::IdKind::Text);
    store.setTimestamps(true);
    store.setSearchFields({QStringLiteral("invoice_number"), QStringLiteral("customer_name")});
    CollectionStore *sales = &store;
    BackendDouble *server = &backend;
    auto counters = std::make_shared<SaleCounters>();
    backend.route(QStringLiteral("POST"), path, [server, sales, counters](const RouteContext &context) {
        return create(*server, *sales, *counters, context);
    });
    return store;
}
