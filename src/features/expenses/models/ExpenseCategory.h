#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace expenses {

// A category of the expense book (not the profit-and-loss report's line of
// the same name).
struct ExpenseCategory
{
    QString id;
    QString name;
    std::optional<QString> description;
    bool isActive = true;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> createdById;

    // A missing required member or a member of another JSON type throws
    // FormatException; a missing "is_active" reads as active.
    static ExpenseCategory fromJson(const Json &json);

    bool operator==(const ExpenseCategory &other) const { return id == other.id; }
};

} // namespace expenses
