/*
 * Converts a product category between its backend JSON record and CategoryModel. toJson writes
 * only the four kept fields, so the timestamps fromJson checks are not sent back.
 */
#include "features/shared/models/CategoryModel.h"

#include "features/shared/models/RecordReader.h"

using namespace RecordReader;

CategoryModel CategoryModel::fromJson(const Json &json)
{
    requireObject(json);
    CategoryModel category;
    category.id = requireString(json, "id");
    category.name = requireString(json, "name");
    category.description = optionalString(json, "description");
    category.isActive = boolOr(json, "is_active", true);
    requireDate(json, "created_at");
    requireDate(json, "updated_at");
    return category;
}

Json CategoryModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["name"] = json::toStd(name);
    // A missing description is written as JSON null, which keeps the key present.
    json["description"] = description ? Json(json::toStd(*description)) : Json(nullptr);
    json["is_active"] = isActive;
    return json;
}
