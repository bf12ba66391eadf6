/*
 * Converts a stock transfer between its server JSON and the StockTransfer struct. fromJson reads
 * through the lenient TransferFields readers, so absent members become empty text, zero or
 * nullopt, and unknown type or status text falls back to the enum's default. toJson writes only
 * the fields a create body carries.
 */
#include "features/stock_transfers/models/StockTransfer.h"

#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "features/stock_transfers/models/TransferFields.h"

using namespace TransferFields;

StockTransfer StockTransfer::fromJson(const Json &json)
{
    if (!json.is_object())
        throw FormatException(QStringLiteral("Expected a transfer object"));
    StockTransfer transfer;
    transfer.id = text(json, "id");
    // product_id wins when it is present and not null; otherwise the "product" member is used, so
    // {"product": 17} gives "17".
    transfer.productId = optText(json, "product_id").value_or(text(json, "product"));
    transfer.productName = text(json, "product_name");
    transfer.productSku = optText(json, "product_sku");
    transfer.destinationProduct = optText(json, "destination_product");
    transfer.destinationProductName = optText(json, "destination_product_name");
    transfer.destinationShopName = optText(json, "destination_shop_name");
    transfer.quantity = wholeNumber(json, "quantity");
    // A missing or null type keeps the default internal, and unknown text also maps to internal
    // through fromValue.
    if (const auto type = optText(json, "transfer_type"))
        transfer.transferType = TransferTypes::fromValue(*type);
    transfer.fromLocation = text(json, "from_location");
    transfer.toLocation = text(json, "to_location");
    transfer.reason = text(json, "reason");
    if (const auto status = optText(json, "status"))
        transfer.status = TransferStatuses::fromValue(*status);
    // The date falls back from transfer_date to created_at to the current clock time, so
    // transferDate is always set; a present date that is not text throws FormatException.
    if (!json::isNullOrMissing(json, "transfer_date"))
        transfer.transferDate = dateTime(json::member(json, "transfer_date"));
    else if (!json::isNullOrMissing(json, "created_at"))
        transfer.transferDate = dateTime(json::member(json, "created_at"));
    else
        transfer.transferDate = Clock::now();
    if (!json::isNullOrMissing(json, "completed_date"))
        transfer.completedDate = dateTime(json::member(json, "completed_date"));
    transfer.referenceNumber = text(json, "reference_number");
    transfer.notes = optText(json, "notes");
    return transfer;
}

Json StockTransfer::toJson() const
{
    // Id, names, status, dates and reference number are not written.
    Json body = Json::object();
    body["product"] = json::toStd(productId);
    if (destinationProduct)
        body["destination_product"] = json::toStd(*destinationProduct);
    body["quantity"] = quantity;
    body["transfer_type"] = json::toStd(TransferTypes::value(transferType));
    body["from_location"] = json::toStd(fromLocation);
    body["to_location"] = json::toStd(toLocation);
    body["reason"] = json::toStd(reason);
    body["notes"] = notes ? Json(json::toStd(*notes)) : Json(nullptr);
    return body;
}
