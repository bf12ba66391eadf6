/*
 * Reads one destination product record, failing only when the value is not an object; the other
 * members go through the lenient TransferFields readers.
 */
#include "features/stock_transfers/models/TransferDestination.h"

#include "core/utils/Exceptions.h"
#include "features/stock_transfers/models/TransferFields.h"

TransferDestination TransferDestination::fromJson(const Json &json)
{
    if (!json.is_object())
        throw FormatException(QStringLiteral("Expected a destination object"));
    TransferDestination destination;
    destination.id = json::textForm(json::member(json, "id")); // a missing id reads "null"
    destination.name = TransferFields::text(json, "name");
    destination.shopName = TransferFields::text(json, "shop_name");
    // A quantity that is not whole-number text reads 0.
    destination.quantity = TransferFields::wholeNumber(json, "quantity");
    return destination;
}
