/*
 * Converts a shop record between JSON and ShopModel and gives it equality, hashing and text forms.
 * fromJson and toJson use the same snake_case keys. Optional text and times go through
 * RecordFields, and the two coordinates go through DecimalConverter. operator== and qHash cover
 * the same fields, with times compared and hashed by instant and zone kind through sameDateTime
 * and hashOf. fullAddress and toString are for display and debugging.
 */
#include "core/models/ShopModel.h"

#include "core/models/RecordFields.h"
#include "core/utils/DecimalConverter.h"

#include <QHash>
#include <QStringList>

using namespace RecordFields;

namespace {
// The record name used in every FormatException message and mixed into the hash.
constexpr const char *kRecord = "ShopModel";
} // namespace

ShopModel ShopModel::fromJson(const Json &json)
{
    ShopModel s;
    // id, name and code are required and throw when missing or not text; the other text and time
    // fields read null as absent.
    s.id = requiredString(json, "id", kRecord);
    s.name = requiredString(json, "name", kRecord);
    s.code = requiredString(json, "code", kRecord);
    s.description = optionalString(json, "description", kRecord);
    s.phone = optionalString(json, "phone", kRecord);
    s.email = optionalString(json, "email", kRecord);
    s.address = optionalString(json, "address", kRecord);
    s.city = optionalString(json, "city", kRecord);
    s.country = optionalString(json, "country", kRecord);
    s.businessType = optionalString(json, "business_type", kRecord);
    s.taxNumber = optionalString(json, "tax_number", kRecord);
    s.registrationNumber = optionalString(json, "registration_number", kRecord);
    s.currency = optionalString(json, "currency", kRecord);
    s.taxRate = optionalString(json, "tax_rate", kRecord);
    s.latitude = DecimalConverter::fromJson(json::member(json, "latitude"));
    s.longitude = DecimalConverter::fromJson(json::member(json, "longitude"));
    // The JSON key region maps to regionId, and the name comes from region_name.
    s.regionId = optionalString(json, "region", kRecord);
    s.regionName = optionalString(json, "region_name", kRecord);
    s.locationUpdatedAt = optionalDateTime(json, "location_updated_at", kRecord);
    // The defaults differ: a missing or null is_active means active, while a missing
    // location_update_requested means not requested.
    s.locationUpdateRequested = boolOr(json, "location_update_requested", false, kRecord);
    s.isActive = boolOr(json, "is_active", true, kRecord);
    s.createdAt = optionalDateTime(json, "created_at", kRecord);
    s.updatedAt = optionalDateTime(json, "updated_at", kRecord);
    return s;
}

Json ShopModel::toJson() const
{
    Json j = Json::object();
    j["id"] = json::toStd(id);
    j["name"] = json::toStd(name);
    j["code"] = json::toStd(code);
    j["description"] = RecordFields::toJson(description);
    j["phone"] = RecordFields::toJson(phone);
    j["email"] = RecordFields::toJson(email);
    j["address"] = RecordFields::toJson(address);
    j["city"] = RecordFields::toJson(city);
    j["country"] = RecordFields::toJson(country);
    j["business_type"] = RecordFields::toJson(businessType);
    j["tax_number"] = RecordFields::toJson(taxNumber);
    j["registration_number"] = RecordFields::toJson(registrationNumber);
    j["currency"] = RecordFields::toJson(currency);
    j["tax_rate"] = RecordFields::toJson(taxRate);
    // Coordinates go through DecimalConverter in both directions, not through RecordFields.
    j["latitude"] = DecimalConverter::toJson(latitude);
    j["longitude"] = DecimalConverter::toJson(longitude);
    // Written back under region, the same key fromJson reads, so toJson output can be read again
    // by fromJson.
    j["region"] = RecordFields::toJson(regionId);
    j["region_name"] = RecordFields::toJson(regionName);
    j["location_updated_at"] = RecordFields::toJson(locationUpdatedAt);
    j["location_update_requested"] = locationUpdateRequested;
    j["is_active"] = isActive;
    j["created_at"] = RecordFields::toJson(createdAt);
    j["updated_at"] = RecordFields::toJson(updatedAt);
    return j;
}

QString ShopModel::fullAddress() const
{
    QStringList parts;
    // Pointers avoid copying the three optionals. Absent and empty parts are both skipped: an
    // empty address, city "Riverside" and no country give "Riverside".
    for (const auto *part : {&address, &city, &country}) {
        if (*part && !(*part)->isEmpty())
            parts << **part;
    }
    return parts.join(QStringLiteral(", "));
}

QString ShopModel::toString() const
{
    // Lists every field in declaration order; absent optionals print as null through debugText.
    const QStringList fields{
        QStringLiteral("id: ") + id,
        QStringLiteral("name: ") + name,
        QStringLiteral("code: ") + code,
        QStringLiteral("description: ") + debugText(description),
        QStringLiteral("phone: ") + debugText(phone),
        QStringLiteral("email: ") + debugText(email),
        QStringLiteral("address: ") + debugText(address),
        QStringLiteral("city: ") + debugText(city),
        QStringLiteral("country: ") + debugText(country),
        QStringLiteral("businessType: ") + debugText(businessType),
        QStringLiteral("taxNumber: ") + debugText(taxNumber),
        QStringLiteral("registrationNumber: ") + debugText(registrationNumber),
        QStringLiteral("currency: ") + debugText(currency),
        QStringLiteral("taxRate: ") + debugText(taxRate),
        QStringLiteral("latitude: ") + debugText(latitude),
        QStringLiteral("longitude: ") + debugText(longitude),
        QStringLiteral("regionId: ") + debugText(regionId),
        QStringLiteral("regionName: ") + debugText(regionName),
        QStringLiteral("locationUpdatedAt: ") + debugText(locationUpdatedAt),
        QStringLiteral("locationUpdateRequested: ") + debugText(locationUpdateRequested),
        QStringLiteral("isActive: ") + debugText(isActive),
        QStringLiteral("createdAt: ") + debugText(createdAt),
        QStringLiteral("updatedAt: ") + debugText(updatedAt),
    };
    return QStringLiteral("ShopModel(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool operator==(const ShopModel &a, const ShopModel &b)
{
    // Text fields use optional ==, under which two absent values are equal. The three times use
    // sameDateTime, so a UTC value and a local value of the same instant differ.
    return a.id == b.id && a.name == b.name && a.code == b.code && a.description == b.description
        && a.phone == b.phone && a.email == b.email && a.address == b.address && a.city == b.city
        && a.country == b.country && a.businessType == b.businessType && a.taxNumber == b.taxNumber
        && a.registrationNumber == b.registrationNumber && a.currency == b.currency && a.taxRate == b.taxRate
        && a.latitude == b.latitude && a.longitude == b.longitude && a.regionId == b.regionId
        && a.regionName == b.regionName && sameDateTime(a.locationUpdatedAt, b.locationUpdatedAt)
        && a.locationUpdateRequested == b.locationUpdateRequested && a.isActive == b.isActive
        && sameDateTime(a.createdAt, b.createdAt) && sameDateTime(a.updatedAt, b.updatedAt);
}

size_t qHash(const ShopModel &s, size_t seed)
{
    // Only fields that operator== compares may be hashed, so that equal models get equal hashes.
    seed = qHashMulti(seed, QLatin1String(kRecord), s.id, s.name, s.code);
    for (const auto *text : {&s.description, &s.phone, &s.email, &s.address, &s.city, &s.country,
                             &s.businessType, &s.taxNumber, &s.registrationNumber, &s.currency, &s.taxRate})
        seed = hashOf(*text, seed);
    seed = qHashMulti(seed, s.latitude, s.longitude);
    // The nested calls hash regionId before regionName, because the inner call runs first.
    seed = hashOf(s.regionName, hashOf(s.regionId, seed));
    seed = hashOf(s.locationUpdatedAt, seed);
    seed = qHashMulti(seed, s.locationUpdateRequested, s.isActive);
    // Likewise, createdAt is hashed before updatedAt.
    seed = hashOf(s.updatedAt, hashOf(s.createdAt, seed));
    return seed;
}
