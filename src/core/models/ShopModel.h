#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The shop a user signed into. Immutable value; a moved shop is a new record.
class ShopModel
{
public:
    QString id;
    QString name;
    QString code;
    std::optional<QString> description;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> businessType;
    std::optional<QString> taxNumber;
    std::optional<QString> registrationNumber;
    std::optional<QString> currency;
    std::optional<QString> taxRate;
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<QString> regionId;
    std::optional<QString> regionName;
    std::optional<QDateTime> locationUpdatedAt;
    bool locationUpdateRequested = false;
    bool isActive = true;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // Throws FormatException when a member has the wrong type or a required
    // one ("id", "name", "code") is missing.
    static ShopModel fromJson(const Json &json);
    Json toJson() const;

    // Address, city and country, the empty ones left out, joined by ", ".
    QString fullAddress() const;

    QString toString() const;

    friend bool operator==(const ShopModel &a, const ShopModel &b);
};

size_t qHash(const ShopModel &shop, size_t seed = 0);
