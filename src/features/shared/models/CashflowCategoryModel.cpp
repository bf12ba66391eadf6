/*
 * Converts a cash-book category between its JSON record and the struct, and gives its type label.
 * toJson writes back only the kept fields, so "shop" and both timestamps are lost on a round trip.
 */
#include "features/shared/models/CashflowCategoryModel.h"

#include "features/shared/models/RecordReader.h"

using namespace RecordReader;

CashflowCategoryModel CashflowCategoryModel::fromJson(const Json &json)
{
    const Json &object = requireObject(json);
    CashflowCategoryModel model;
    model.id = requireString(object, "id");
    model.name = requireString(object, "name");
    model.type = requireString(object, "type");
    model.description = optionalString(object, "description");
    // A record without "is_active" counts as active.
    model.isActive = boolOr(object, "is_active", true);
    // Checked, not kept.
    optionalString(object, "shop");
    requireDate(object, "created_at");
    requireDate(object, "updated_at");
    return model;
}

Json CashflowCategoryModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["name"] = json::toStd(name);
    json["type"] = json::toStd(type);
    // A missing description is written as JSON null, so the key is always present.
    json["description"] = description ? Json(json::toStd(*description)) : Json();
    json["is_active"] = isActive;
    return json;
}

QString CashflowCategoryModel::typeDisplay() const
{
    return isIncome() ? QStringLiteral("Income") : QStringLiteral("Expense");
}
