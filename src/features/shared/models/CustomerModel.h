#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A customer of the shop. Two customers are equal when their ids are.
struct CustomerModel
{
    QString id;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> companyName;
    std::optional<QString> taxNumber;
    double creditLimit = 0.0; // 0: no limit
    double currentCredit = 0.0; // what the customer owes
    double discountPercentage = 0.0; // 10 means ten per cent
    bool isActive = true;
    std::optional<QString> notes;
    std::optional<QString> shopId;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Beyond the two times' milliseconds, 0 to 999.
    int createdAtMicroseconds = 0;
    int updatedAtMicroseconds = 0;
    std::optional<QString> createdById;

    // Amounts are read leniently (unreadable or missing give 0); any other
    // missing required member or wrong kind throws FormatException.
    static CustomerModel fromJson(const Json &json);
    // All 16 keys in their fixed order.
    Json toJson() const;

    bool operator==(const CustomerModel &other) const { return id == other.id; }

    // "CustomerModel(id: c1, name: Jane)".
    QString toString() const;

    // Without a limit always; else while the limit exceeds what is owed.
    bool hasCreditAvailable() const;
    // The phone and the e-mail that are present, joined by " • ".
    QString contactInfo() const;
};
