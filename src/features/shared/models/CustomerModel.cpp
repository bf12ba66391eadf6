/*
 * Converts customer records between backend JSON and CustomerModel and derives small views of a
 * customer. fromJson reads money fields through DecimalConverter. Beside each timestamp it keeps
 * what extraMicroseconds reads, and toJson hands that value back to IsoDateTime::format. toString,
 * hasCreditAvailable and contactInfo read only fields that fromJson filled.
 */
#include "features/shared/models/CustomerModel.h"

#include "core/utils/DecimalConverter.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

#include <QStringList>

using namespace RecordReader;

namespace {

Json text(const std::optional<QString> &value)
{
    return value ? Json(json::toStd(*value)) : Json(nullptr);
}

double amount(const Json &object, const char *key)
{
    return DecimalConverter::fromJson(json::member(object, key));
}

} // namespace

CustomerModel CustomerModel::fromJson(const Json &json)
{
    requireObject(json);
    CustomerModel customer;
    customer.id = requireString(json, "id");
    customer.name = requireString(json, "name");
    customer.email = optionalString(json, "email");
    customer.phone = optionalString(json, "phone");
    customer.address = optionalString(json, "address");
    customer.companyName = optionalString(json, "company_name");
    customer.taxNumber = optionalString(json, "tax_number");
    customer.creditLimit = amount(json, "credit_limit");
    customer.currentCredit = amount(json, "current_credit");
    customer.discountPercentage = amount(json, "discount_percentage");
    customer.isActive = boolOr(json, "is_active", true);
    customer.notes = optionalString(json, "notes");
    customer.shopId = optionalString(json, "shop_id");
    customer.createdAt = requireDate(json, "created_at");
    customer.updatedAt = requireDate(json, "updated_at");
    customer.createdAtMicroseconds = extraMicroseconds(json, "created_at");
    customer.updatedAtMicroseconds = extraMicroseconds(json, "updated_at");
    customer.createdById = optionalString(json, "created_by_id");
    return customer;
}

Json CustomerModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["name"] = json::toStd(name);
    json["email"] = text(email);
    json["phone"] = text(phone);
    json["address"] = text(address);
    json["company_name"] = text(companyName);
    json["tax_number"] = text(taxNumber);
    json["credit_limit"] = creditLimit;
    json["current_credit"] = currentCredit;
    json["discount_percentage"] = discountPercentage;
    json["is_active"] = isActive;
    json["notes"] = text(notes);
    json["shop_id"] = text(shopId);
    json["created_at"] = json::toStd(IsoDateTime::format(createdAt, createdAtMicroseconds));
    json["updated_at"] = json::toStd(IsoDateTime::format(updatedAt, updatedAtMicroseconds));
    json["created_by_id"] = text(createdById);
    return json;
}

QString CustomerModel::toString() const
{
    // Both values are filled by one arg call, so a "%1" inside id is not substituted again by
    // name.
    return QStringLiteral("CustomerModel(id: %1, name: %2)").arg(id, name);
}

bool CustomerModel::hasCreditAvailable() const
{
    // A zero limit counts as unlimited: the customer has credit whatever currentCredit holds.
    if (creditLimit == 0)
        return true;
    // Otherwise the headroom must be positive. A limit of 500 with 450 used leaves 50, which gives
    // true. With 500 used it leaves 0, which gives false.
    return creditLimit - currentCredit > 0;
}

QString CustomerModel::contactInfo() const
{
    QStringList parts;
    // Empty strings are skipped like absent ones, so a customer with neither gives an empty
    // string.
    if (phone && !phone->isEmpty())
        parts << *phone;
    if (email && !email->isEmpty())
        parts << *email;
    // With both present, the result is the phone, a bullet, then the email.
    return parts.join(QStringLiteral(" • "));
}
