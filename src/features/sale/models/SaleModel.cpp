/*
 * Reads a sale and its lines from backend JSON, writes them back with the same keys, and derives
 * the payment status and method labels shown to people. fromJson fills each line through
 * SaleItemModel::fromJson, so one malformed line makes the whole sale fail. Equality and hashing
 * cover every member, with the date members going through RecordFields helpers rather than plain
 * QDateTime operators.
 */
#include "features/sale/models/SaleModel.h"

#include "core/models/RecordFields.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/SaleFields.h"
#include "features/shared/models/RecordReader.h"

#include <QHash>

using namespace RecordReader;
using namespace SaleFields;

namespace {

QList<SaleItemModel> readItems(const Json &json)
{
    // An absent or null "items" yields a sale with no lines; any other kind that is not a list
    // throws.
    const Json &items = json::member(json, "items");
    if (items.is_null())
        return {};
    if (!items.is_array())
        throw FormatException(QStringLiteral("Expected a list for \"items\""));
    QList<SaleItemModel> lines;
    lines.reserve(qsizetype(items.size()));
    // Any line may throw FormatException, which aborts reading the whole sale.
    for (const Json &line : items)
        lines.append(SaleItemModel::fromJson(line));
    return lines;
}

Json dateOrNull(const std::optional<QDateTime> &time)
{
    // Absent dates are written as JSON null, which optionalDate reads back as nullopt.
    return time ? Json(json::toStd(IsoDateTime::format(*time))) : Json(nullptr);
}

} // namespace

SaleModel SaleModel::fromJson(const Json &json)
{
    requireObject(json);
    SaleModel sale;
    sale.id = requireString(json, "id");
    sale.receiptNumber = requireString(json, "invoice_number");
    sale.items = readItems(json);
    sale.subtotal = _parseDouble(json::member(json, "subtotal"));
    sale.totalDiscount = _parseDouble(json::member(json, "discount_amount"));
    sale.taxAmount = _parseDouble(json::member(json, "tax_amount"));
    sale.total = _parseDouble(json::member(json, "total"));
    // A missing payment status or method falls back to "paid" or "cash", the same defaults the
    // struct declares.
    sale.paymentStatusStr = optionalString(json, "payment_status").value_or(QStringLiteral("paid"));
    sale.paymentMethodStr = optionalString(json, "payment_method").value_or(QStringLiteral("cash"));
    sale.amountPaid = _parseDouble(json::member(json, "paid_amount"));
    sale.balance = _parseDouble(json::member(json, "balance"));
    sale.saleDate = requireDate(json, "sale_date");
    sale.shopId = requireString(json, "shop_id");
    sale.userId = optionalString(json, "created_by_id");
    sale.customerName = optionalString(json, "customer_name");
    // The phone is read and written under the key "customerPhone", unlike the snake_case keys
    // around it; toJson must keep using the same key.
    sale.customerPhone = optionalString(json, "customerPhone");
    sale.notes = optionalString(json, "notes");
    // A missing "is_void" means the sale is not voided.
    sale.isVoided = boolOr(json, "is_void", false);
    sale.voidedAt = optionalDate(json, "voided_at");
    sale.voidReason = optionalString(json, "void_reason");
    sale.createdAt = optionalDate(json, "created_at");
    return sale;
}

Json SaleModel::toJson() const
{
    Json lines = Json::array();
    for (const SaleItemModel &item : items)
        lines.push_back(item.toJson());

    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["invoice_number"] = json::toStd(receiptNumber);
    json["items"] = std::move(lines);
    json["subtotal"] = subtotal;
    json["discount_amount"] = totalDiscount;
    json["tax_amount"] = taxAmount;
    json["total"] = total;
    json["payment_status"] = json::toStd(paymentStatusStr);
    json["payment_method"] = json::toStd(paymentMethodStr);
    json["paid_amount"] = amountPaid;
    json["balance"] = balance;
    json["sale_date"] = json::toStd(IsoDateTime::format(saleDate));
    json["shop_id"] = json::toStd(shopId);
    json["created_by_id"] = RecordFields::toJson(userId);
    json["customer_name"] = RecordFields::toJson(customerName);
    json["customerPhone"] = RecordFields::toJson(customerPhone);
    json["notes"] = RecordFields::toJson(notes);
    json["is_void"] = isVoided;
    json["voided_at"] = dateOrNull(voidedAt);
    json["void_reason"] = RecordFields::toJson(voidReason);
    json["created_at"] = dateOrNull(createdAt);
    return json;
}

QString SaleModel::paymentStatus() const
{
    if (isVoided)
        return QStringLiteral("Voided");
    // Voiding wins over the amounts. Example: with a total of 100, paying 100 gives Paid, 40 gives
    // Partial and 0 gives Unpaid; a total of 0 with nothing paid counts as Paid.
    if (amountPaid >= total)
        return QStringLiteral("Paid");
    if (amountPaid > 0)
        return QStringLiteral("Partial");
    return QStringLiteral("Unpaid");
}

QString SaleModel::paymentMethodDisplay() const
{
    // Matching is case-insensitive, so "CARD" finds the card method.
    const QString method = paymentMethodStr.toLower();
    // "mixed" is not among them: it is shown as sent.
    for (const PaymentMethod known : {PaymentMethod::cash, PaymentMethod::card, PaymentMethod::mobile,
                                      PaymentMethod::transfer, PaymentMethod::credit}) {
        if (method == known.name())
            return known.displayName();
    }
    if (paymentMethodStr.isEmpty())
        return PaymentMethod(PaymentMethod::cash).displayName();
    // Unknown methods are shown with only their first letter raised, so "mixed" becomes "Mixed".
    return paymentMethodStr.front().toUpper() + paymentMethodStr.mid(1);
}

bool operator==(const SaleModel &a, const SaleModel &b)
{
    using RecordFields::sameDateTime;
    // Dates compare through RecordFields::sameDateTime instead of QDateTime's own operator; every
    // other member compares directly.
    return a.id == b.id && a.receiptNumber == b.receiptNumber && a.items == b.items && a.subtotal == b.subtotal
        && a.totalDiscount == b.totalDiscount && a.taxAmount == b.taxAmount && a.total == b.total
        && a.paymentStatusStr == b.paymentStatusStr && a.paymentMethodStr == b.paymentMethodStr
        && a.amountPaid == b.amountPaid && a.balance == b.balance && sameDateTime(a.saleDate, b.saleDate)
        && a.shopId == b.shopId && a.userId == b.userId && a.customerName == b.customerName
        && a.customerPhone == b.customerPhone && a.notes == b.notes && a.isVoided == b.isVoided
        && sameDateTime(a.voidedAt, b.voidedAt) && a.voidReason == b.voidReason
        && sameDateTime(a.createdAt, b.createdAt);
}

size_t qHash(const SaleModel &s, size_t seed)
{
    using RecordFields::hashOf;
    seed = qHashMulti(seed, s.id, s.receiptNumber);
    // Lines are hashed in order, so the same lines in another order hash differently, just as they
    // compare unequal.
    seed = qHashRange(s.items.cbegin(), s.items.cend(), seed);
    seed = qHashMulti(seed, s.subtotal, s.totalDiscount, s.taxAmount, s.total, s.paymentStatusStr,
                      s.paymentMethodStr, s.amountPaid, s.balance);
    // The sale date is wrapped in an optional only to reuse the optional-date overload of hashOf.
    seed = hashOf(std::optional(s.saleDate), seed);
    seed = qHash(s.shopId, seed);
    for (const auto *text : {&s.userId, &s.customerName, &s.customerPhone, &s.notes})
        seed = hashOf(*text, seed);
    seed = qHashMulti(seed, s.isVoided);
    // The void time and then the void reason are folded in after isVoided; this order must stay
    // fixed for hashes to stay stable.
    seed = hashOf(s.voidReason, hashOf(s.voidedAt, seed));
    return hashOf(s.createdAt, seed);
}
