/*
 * Reads the purchase fields that both the purchase and its lines use: ids and names that may
 * arrive flat or inside an embedded record, and amounts that may arrive as numbers or text. Each
 * reader takes the object and a key and tolerates the key being absent.
 */
#include "features/purchases/models/PurchaseFields.h"

#include "core/utils/DecimalConverter.h"
#include "features/shared/models/RecordReader.h"

namespace PurchaseFields {

std::optional<QString> idText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::displayText(value);
}

std::optional<QString> relatedId(const Json &object, const char *idKey, const char *objectKey)
{
    // The flat id wins. For {"supplier_id": "a", "supplier": {"id": 5}} the result is "a".
    if (auto id = idText(object, idKey))
        return id;
    const Json &related = json::member(object, objectKey);
    // An embedded record names its id; its whole text would be no id at all.
    if (related.is_object())
        return idText(related, "id");
    // A plain value under the object key is taken as the id. For example, {"supplier": 5} gives
    // "5".
    return idText(object, objectKey);
}

std::optional<QString> relatedName(const Json &object, const char *nameKey, const char *objectKey)
{
    if (auto name = RecordReader::optionalString(object, nameKey))
        return name;
    const Json &related = json::member(object, objectKey);
    // A plain value under the object key gives no name, because only an embedded record is
    // searched for "name".
    if (related.is_object())
        return RecordReader::optionalString(related, "name");
    return std::nullopt;
}

double amount(const Json &object, const char *key)
{
    return DecimalConverter::fromJson(json::member(object, key));
}

} // namespace PurchaseFields
