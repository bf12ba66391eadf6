/*
 * Turns a supplier purchase from backend JSON into a PurchaseModel and back. fromJson reads every
 * member through the shared readers. It gives absent texts fixed defaults and reads the embedded
 * lines through PurchaseItemModel. Last, it checks the kinds of members the model does not keep.
 * toJson writes the writable members, with absent optionals as JSON null and dates cut to the day.
 */
#include "features/purchases/models/PurchaseModel.h"

#include "core/utils/Clock.h"
#include "core/utils/IsoDateTime.h"
#include "features/purchases/models/PurchaseFields.h"
#include "features/shared/models/RecordReader.h"

using namespace PurchaseFields;
using namespace RecordReader;

namespace {

// An absent or null text gives the fallback; a member of the wrong kind still throws inside
// optionalString.
QString textOr(const Json &json, const char *key, const QString &fallback)
{
    return optionalString(json, key).value_or(fallback);
}

std::optional<QDateTime> lenientDateOrNull(const Json &json, const char *key)
{
    const auto text = optionalString(json, key);
    // The expected delivery date is lenient: text that does not parse becomes no date instead of
    // an error, unlike purchase_date.
    return text ? IsoDateTime::tryParse(*text) : std::nullopt;
}

// Members the record drops must still have their kinds.
void checkDroppedMembers(const Json &json)
{
    // These reads run only for their checks, so "void_reason": 3 fails the whole record even
    // though the value is dropped.
    optionalString(json, "void_reason");
    optionalString(json, "actual_delivery_date");
    // A timestamp present as text must parse in full; IsoDateTime::parse is used for its check,
    // not its result.
    for (const char *key : {"created_at", "updated_at"}) {
        if (const auto text = optionalString(json, key))
            IsoDateTime::parse(*text);
    }
}

QList<PurchaseItemModel> readItems(const Json &json)
{
    const Json &items = json::member(json, "items");
    QList<PurchaseItemModel> lines;
    // An absent or non-array "items" gives no lines. An element that is not an object still throws
    // in PurchaseItemModel::fromJson.
    if (!items.is_array())
        return lines;
    lines.reserve(qsizetype(items.size()));
    for (const Json &item : items)
        lines.append(PurchaseItemModel::fromJson(item));
    return lines;
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(json::toStd(*text)) : Json(nullptr);
}

Json dayOf(const QDateTime &time)
{
    // Only the calendar date in the time's own zone is kept. A purchase at 2024-03-05 23:30 is
    // written as "2024-03-05".
    return json::toStd(time.date().toString(QStringLiteral("yyyy-MM-dd")));
}

} // namespace

PurchaseModel PurchaseModel::fromJson(const Json &json)
{
    requireObject(json);
    PurchaseModel purchase;
    // A record with no id reads as the empty id instead of failing.
    purchase.id = idText(json, "id").value_or(QString());
    purchase.invoiceNumber = optionalString(json, "invoice_number");
    purchase.purchaseNumber = textOr(json, "purchase_number", QString());
    const auto purchaseDate = optionalString(json, "purchase_date");
    // The purchase date is strict when present and falls back to the present moment when absent.
    purchase.purchaseDate = purchaseDate ? IsoDateTime::parse(*purchaseDate) : Clock::now();
    purchase.expectedDeliveryDate = lenientDateOrNull(json, "expected_delivery_date");
    purchase.subtotal = amount(json, "subtotal");
    purchase.taxAmount = amount(json, "tax_amount");
    purchase.discountAmount = amount(json, "discount_amount");
    purchase.total = amount(json, "total");
    purchase.totalAmount = amount(json, "total_amount");
    purchase.dueDate = optionalString(json, "due_date");
    purchase.isVoid = boolOr(json, "is_void", false);
    purchase.paidAmount = amount(json, "paid_amount");
    purchase.balance = amount(json, "balance");
    // These three texts default to "pending", "cash" and "pending" when the backend omits them or
    // sends null.
    purchase.paymentStatus = textOr(json, "payment_status", QStringLiteral("pending"));
    purchase.paymentMethod = textOr(json, "payment_method", QStringLiteral("cash"));
    purchase.deliveryStatus = textOr(json, "delivery_status", QStringLiteral("pending"));
    purchase.isReceived = boolOr(json, "is_received", false);
    purchase.notes = optionalString(json, "notes");
    purchase.supplierId = relatedId(json, "supplier_id", "supplier");
    purchase.supplierName = relatedName(json, "supplier_name", "supplier");
    purchase.items = readItems(json);
    // The check runs after every kept member has been read, so a wrong kind among the kept members
    // is reported first.
    checkDroppedMembers(json);
    return purchase;
}

Json PurchaseModel::toJson() const
{
    Json json = Json::object();
    // isVoid, balance and the id are not written; the body carries only the members listed here.
    json["invoice_number"] = textOrNull(invoiceNumber);
    json["purchase_date"] = dayOf(purchaseDate);
    json["expected_delivery_date"] = expectedDeliveryDate ? dayOf(*expectedDeliveryDate) : Json(nullptr);
    json["subtotal"] = subtotal;
    json["tax_amount"] = taxAmount;
    json["discount_amount"] = discountAmount;
    json["total"] = total;
    json["total_amount"] = totalAmount;
    json["due_date"] = textOrNull(dueDate);
    json["paid_amount"] = paidAmount;
    json["payment_status"] = json::toStd(paymentStatus);
    json["payment_method"] = json::toStd(paymentMethod);
    json["delivery_status"] = json::toStd(deliveryStatus);
    json["is_received"] = isReceived;
    json["notes"] = textOrNull(notes);
    json["supplier_id"] = textOrNull(supplierId);
    Json lines = Json::array();
    for (const PurchaseItemModel &item : items)
        lines.push_back(item.toJson());
    json["items"] = std::move(lines);
    return json;
}
