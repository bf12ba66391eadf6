#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// A product category.
struct CategoryModel
{
    QString id;
    QString name;
    std::optional<QString> description;
    bool isActive = true;

    // Also requires "created_at" and "updated_at" as ISO 8601 text (kept by
    // neither); throws FormatException otherwise.
    static CategoryModel fromJson(const Json &json);
    Json toJson() const;
};
