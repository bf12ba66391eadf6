#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// One supplier of the shop's supplier book. The balance is what the server
// reports the shop owes the supplier.
struct SupplierModel
{
    QString id;
    QString name;
    std::optional<QString> company;
    QString phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> notes;
    std::optional<QString> description;
    bool isActive = true;
    double balance = 0.0;
    std::optional<QString> shopId;

    // Every member but "is_active" takes any value's text form; "is_active"
    // must be a boolean or null (else FormatException), the balance reads
    // leniently.
    static SupplierModel fromJson(const Json &json);
    // The eleven members in declaration order; an absent field is written as null.
    Json toJson() const;
};
