#pragma once

#include <QString>

// One movement of cash in the drawer's day. kind: "sale", "expense", or a
// cash-book entry's type in lower case ("in", "out", ...).
struct CashDrawerRow
{
    QString description;
    double amount = 0.0;
    QString time; // "h:mm a", or empty
    QString kind;

    bool operator==(const CashDrawerRow &) const = default;
};
