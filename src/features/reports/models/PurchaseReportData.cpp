/*
 * Collects a purchase report's objects with their summed totals, and provides the readers a
 * purchase card applies to each object. fromReply keeps each purchase unchanged and adds its total
 * through totalOf, so the sum and the card read amounts by the same rule. Each reader has its own
 * fallback: a fixed text, 0, an empty list or nullopt.
 */
#include "features/reports/models/PurchaseReportData.h"

#include "core/utils/DecimalConverter.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"

PurchaseReportData PurchaseReportData::fromReply(const Json &body)
{
    const Json *list = nullptr;
    // contains is true for a "results" that is null, so a null here is not a list and throws.
    if (body.is_object() && body.contains("results")) {
        list = &body["results"];
        if (!list->is_array())
            throw FormatException(QStringLiteral("Purchases: \"results\" is not a list"));
    } else if (body.is_array()) {
        list = &body;
    }
    PurchaseReportData data;
    // A body that is neither a list nor an object with "results" gives no purchases and a total of
    // 0.
    if (!list)
        return data;
    data.results.reserve(list->size());
    for (const Json &purchase : *list) {
        if (!purchase.is_object())
            throw FormatException(QStringLiteral("Purchases: a purchase is not an object"));
        data.total += purchase_report::totalOf(purchase);
        data.results.push_back(purchase);
    }
    return data;
}

namespace purchase_report {

namespace {

// Text as sent, a number as its text; anything else absent.
std::optional<QString> textOf(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_string())
        return json::toQString(value.get<std::string>());
    if (value.is_number())
        return json::displayText(value);
    return std::nullopt;
}

} // namespace

QString numberOf(const Json &purchase)
{
    // An invoice number sent as text or as a number wins. Only an absent, null or other-typed one
    // falls through to "purchase_number".
    if (const auto invoice = textOf(purchase, "invoice_number"))
        return *invoice;
    return textOf(purchase, "purchase_number").value_or(QStringLiteral("N/A"));
}

QString supplierOf(const Json &purchase)
{
    return textOf(purchase, "supplier_name").value_or(QStringLiteral("Unknown Supplier"));
}

QString statusOf(const Json &purchase)
{
    return textOf(purchase, "payment_status").value_or(QStringLiteral("pending"));
}

double totalOf(const Json &purchase)
{
    return DecimalConverter::fromJson(json::member(purchase, "total"));
}

std::optional<QDateTime> dateOf(const Json &purchase)
{
    const Json &date = json::member(purchase, "purchase_date");
    // A date that is not text and text that does not parse both give nullopt.
    return date.is_string() ? IsoDateTime::tryParse(json::toQString(date.get<std::string>())) : std::nullopt;
}

std::vector<Json> itemsOf(const Json &purchase)
{
    const Json &items = json::member(purchase, "items");
    // Returns copies of the item objects.
    return items.is_array() ? items.get<std::vector<Json>>() : std::vector<Json>{};
}

QString itemNameOf(const Json &item)
{
    return textOf(item, "product_name").value_or(QStringLiteral("Unknown Product"));
}

double quantityOf(const Json &item)
{
    return DecimalConverter::fromJson(json::member(item, "quantity"));
}

double unitPriceOf(const Json &item)
{
    return DecimalConverter::fromJson(json::member(item, "unit_price"));
}

} // namespace purchase_report
