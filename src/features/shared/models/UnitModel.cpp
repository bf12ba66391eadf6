/*
 * Converts a unit of measure to and from its JSON record and formats its display name.
 */
#include "features/shared/models/UnitModel.h"

#include "features/shared/models/RecordReader.h"

using namespace RecordReader;

UnitModel UnitModel::fromJson(const Json &json)
{
    requireObject(json);
    UnitModel unit;
    unit.id = requireString(json, "id");
    unit.name = requireString(json, "name");
    unit.symbol = requireString(json, "symbol");
    unit.description = optionalString(json, "description");
    unit.isActive = boolOr(json, "is_active", true);
    // Both dates are parsed only to reject a record without valid ones. The results are discarded,
    // and toJson writes neither.
    requireDate(json, "created_at");
    requireDate(json, "updated_at");
    return unit;
}

Json UnitModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["name"] = json::toStd(name);
    json["symbol"] = json::toStd(symbol);
    json["description"] = description ? Json(json::toStd(*description)) : Json(nullptr);
    json["is_active"] = isActive;
    return json;
}

QString UnitModel::displayName() const
{
    // Name and symbol are joined as given, even when either is empty.
    return name + QStringLiteral(" (") + symbol + QLatin1Char(')');
}
