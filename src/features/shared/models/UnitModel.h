#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// A unit of measure.
struct UnitModel
{
    QString id;
    QString name;
    QString symbol;
    std::optional<QString> description;
    bool isActive = true;

    // Also requires "created_at" and "updated_at" as ISO 8601 text (kept by
    // neither); throws FormatException otherwise.
    static UnitModel fromJson(const Json &json);
    Json toJson() const;

    // "Kilogram (kg)"
    QString displayName() const;
};
