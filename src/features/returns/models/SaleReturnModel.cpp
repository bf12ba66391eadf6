/*
 * Maps a sale return between backend JSON and SaleReturnModel. fromJson accepts either of two key
 * spellings for several members via either. It fills defaults for missing members: refund method
 * "cash" and dates set to now. It parses the nested lines with SaleReturnItemModel::fromJson.
 * toJson writes the shape used to create a return: sale id, date, reason, refund details, notes
 * and lines.
 */
#include "features/returns/models/SaleReturnModel.h"

#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/returns/models/ReturnFields.h"
#include "features/shared/models/RecordReader.h"

using namespace ReturnFields;

namespace {

// "sale_id", else "sale": an id, or the sale itself (its "id", or the whole
// object as compact JSON when it has none).
QString saleIdOf(const Json &object)
{
    const Json &sale = either(object, "sale_id", "sale");
    // A nested sale object yields its id. For example, {"sale": {"id": 7}} gives "7", and so does
    // {"sale_id": 7}.
    if (sale.is_object() && !json::isNullOrMissing(sale, "id"))
        return text(sale["id"]);
    return text(sale);
}

std::optional<QDateTime> optionalDate(const Json &object, const char *key)
{
    // When present, approved_at must be text. Unlike dateOrNow, a null or missing value leaves the
    // approval date empty instead of setting it to now.
    const auto value = strictString(object, key);
    return value ? std::optional<QDateTime>(IsoDateTime::parse(*value)) : std::nullopt;
}

std::optional<QList<SaleReturnItemModel>> itemsOf(const Json &object)
{
    const Json &items = json::member(object, "items");
    if (items.is_null())
        return std::nullopt;
    if (!items.is_array())
        throw FormatException(QStringLiteral("Expected a list for \"items\""));
    QList<SaleReturnItemModel> lines;
    // A line that is not an object throws from SaleReturnItemModel::fromJson and aborts the whole
    // record.
    lines.reserve(qsizetype(items.size()));
    for (const Json &item : items)
        lines.append(SaleReturnItemModel::fromJson(item));
    return lines;
}

Json optionalJson(const std::optional<QString> &value)
{
    return value ? Json(json::toStd(*value)) : Json();
}

} // namespace

SaleReturnModel SaleReturnModel::fromJson(const Json &json)
{
    const Json &object = RecordReader::requireObject(json);
    SaleReturnModel record;
    record.id = text(json::member(object, "id"));
    record.saleId = saleIdOf(object);
    record.saleInvoice = optionalText(either(object, "sale_invoice", "sale_invoice_number"));
    record.returnNumber = text(json::member(object, "return_number"));
    record.returnDate = dateOrNow(json::member(object, "return_date"));
    record.reason = text(either(object, "reason", "return_reason"));
    record.subtotal = amount(json::member(object, "subtotal"));
    record.taxAmount = amount(json::member(object, "tax_amount"));
    record.total = amount(either(object, "total", "total_amount"));
    record.refundAmount = amount(json::member(object, "refund_amount"));
    // A missing refund method defaults to "cash", the first entry of the refund choices.
    record.refundMethod = optionalText(json::member(object, "refund_method")).value_or(QStringLiteral("cash"));
    record.refundReference = strictString(object, "refund_reference");
    // Errors are reported under "is_restocked" whichever of the two keys was actually read.
    record.isRestocked = strictBool(either(object, "is_restocked", "is_stock_restored"), "is_restocked");
    record.notes = strictString(object, "notes");
    record.approvedBy = optionalText(either(object, "approved_by_id", "approved_by"));
    record.approvedAt = optionalDate(object, "approved_at");
    record.shopId = optionalText(either(object, "shop_id", "shop"));
    record.createdAt = dateOrNow(json::member(object, "created_at"));
    record.updatedAt = dateOrNow(json::member(object, "updated_at"));
    record.items = itemsOf(object);
    return record;
}

Json SaleReturnModel::toJson() const
{
    Json json = Json::object();
    json["sale_id"] = json::toStd(saleId);
    // Only the calendar date of returnDate is sent, as yyyy-MM-dd; its time of day is dropped.
    json["return_date"] = json::toStd(returnDate.date().toString(QStringLiteral("yyyy-MM-dd")));
    json["reason"] = json::toStd(reason);
    json["refund_method"] = json::toStd(refundMethod);
    json["refund_reference"] = optionalJson(refundReference);
    json["notes"] = optionalJson(notes);
    // Without lines, the "items" key is left out entirely rather than sent as null or as an empty
    // list.
    if (items) {
        Json lines = Json::array();
        for (const SaleReturnItemModel &item : *items)
            lines.push_back(item.toJson());
        json["items"] = lines;
    }
    return json;
}
