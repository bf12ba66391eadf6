/*
 * Reads, writes, compares and hashes a sale receipt. Reading is strict: the shop, cashier, date,
 * items and every amount but tax are required, and a wrong type throws FormatException, while
 * contact details, customer fields, notes and footer are optional. Writing sets every key and puts
 * the payment method in its lower-case receipt form, which the lenient method reader accepts back.
 * Equality and hashing cover all nineteen fields.
 */
#include "features/sale/models/ReceiptModel.h"

#include "core/models/RecordFields.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/sale/models/SaleFields.h"
#include "features/shared/models/RecordReader.h"

#include <QHash>

using namespace RecordReader;
using namespace SaleFields;

namespace {

QList<SaleItemModel> requireItems(const Json &json)
{
    const Json &items = json::member(json, "items");
    // A missing or null items member throws here, as does any other non-list; each line is then
    // read by the sale-line reader, and a failing line fails the whole receipt.
    if (!items.is_array())
        throw FormatException(QStringLiteral("Expected a list for \"items\""));
    QList<SaleItemModel> lines;
    lines.reserve(qsizetype(items.size()));
    for (const Json &line : items)
        lines.append(SaleItemModel::fromJson(line));
    return lines;
}

} // namespace

ReceiptModel ReceiptModel::fromJson(const Json &json)
{
    requireObject(json);
    ReceiptModel receipt;
    receipt.receiptNumber = requireString(json, "receiptNumber");
    receipt.saleDate = requireDate(json, "saleDate");
    receipt.shopName = requireString(json, "shopName");
    receipt.shopAddress = requireString(json, "shopAddress");
    receipt.shopPhone = optionalString(json, "shopPhone");
    receipt.shopEmail = optionalString(json, "shopEmail");
    receipt.cashierName = requireString(json, "cashierName");
    receipt.items = requireItems(json);
    receipt.subtotal = requireNumber(json, "subtotal");
    receipt.totalDiscount = requireNumber(json, "totalDiscount");
    // The only amount that may be absent or null; it then reads 0.
    receipt.taxAmount = numberOr(json, "taxAmount", 0.0);
    receipt.total = requireNumber(json, "total");
    // The method never fails the read: a null or unknown value becomes cash.
    receipt.paymentMethod = _parsePaymentMethod(json::member(json, "paymentMethod"));
    receipt.amountPaid = requireNumber(json, "amountPaid");
    receipt.change = requireNumber(json, "change");
    receipt.customerName = optionalString(json, "customerName");
    receipt.customerPhone = optionalString(json, "customerPhone");
    receipt.notes = optionalString(json, "notes");
    receipt.footerMessage = optionalString(json, "footerMessage");
    return receipt;
}

Json ReceiptModel::toJson() const
{
    Json lines = Json::array();
    for (const SaleItemModel &item : items)
        lines.push_back(item.toJson());

    Json json = Json::object();
    json["receiptNumber"] = json::toStd(receiptNumber);
    json["saleDate"] = json::toStd(IsoDateTime::format(saleDate));
    json["shopName"] = json::toStd(shopName);
    json["shopAddress"] = json::toStd(shopAddress);
    json["shopPhone"] = RecordFields::toJson(shopPhone);
    json["shopEmail"] = RecordFields::toJson(shopEmail);
    json["cashierName"] = json::toStd(cashierName);
    json["items"] = std::move(lines);
    json["subtotal"] = subtotal;
    json["totalDiscount"] = totalDiscount;
    json["taxAmount"] = taxAmount;
    json["total"] = total;
    // The lower-case name, for example "mixed", not the wire value "MIXED".
    json["paymentMethod"] = json::toStd(paymentMethod.name());
    json["amountPaid"] = amountPaid;
    json["change"] = change;
    json["customerName"] = RecordFields::toJson(customerName);
    json["customerPhone"] = RecordFields::toJson(customerPhone);
    json["notes"] = RecordFields::toJson(notes);
    json["footerMessage"] = RecordFields::toJson(footerMessage);
    return json;
}

PaymentMethod ReceiptModel::_parsePaymentMethod(const Json &value)
{
    if (value.is_null())
        return PaymentMethod::cash;
    // Compared in lower case against each receipt form, so "CARD", "Card" and "card" all give
    // card.
    const QString text = json::textForm(value).toLower();
    for (const PaymentMethod::Value method : PaymentMethod::values()) {
        if (PaymentMethod(method).name() == text)
            return method;
    }
    return PaymentMethod::cash;
}

bool operator==(const ReceiptModel &a, const ReceiptModel &b)
{
    // The sale dates are compared through RecordFields::sameDateTime instead of QDateTime's own
    // equality; every other field is compared by value.
    return a.receiptNumber == b.receiptNumber && RecordFields::sameDateTime(a.saleDate, b.saleDate)
        && a.shopName == b.shopName && a.shopAddress == b.shopAddress && a.shopPhone == b.shopPhone
        && a.shopEmail == b.shopEmail && a.cashierName == b.cashierName && a.items == b.items
        && a.subtotal == b.subtotal && a.totalDiscount == b.totalDiscount && a.taxAmount == b.taxAmount
        && a.total == b.total && a.paymentMethod == b.paymentMethod && a.amountPaid == b.amountPaid
        && a.change == b.change && a.customerName == b.customerName && a.customerPhone == b.customerPhone
        && a.notes == b.notes && a.footerMessage == b.footerMessage;
}

size_t qHash(const ReceiptModel &r, size_t seed)
{
    using RecordFields::hashOf;
    // Folds in the same nineteen fields that operator== compares, in a fixed order; the payment
    // method enters as its enum number and the optional texts through RecordFields::hashOf.
    seed = qHashMulti(seed, r.receiptNumber);
    seed = hashOf(std::optional(r.saleDate), seed);
    seed = qHashMulti(seed, r.shopName, r.shopAddress);
    seed = hashOf(r.shopEmail, hashOf(r.shopPhone, seed));
    seed = qHash(r.cashierName, seed);
    seed = qHashRange(r.items.cbegin(), r.items.cend(), seed);
    seed = qHashMulti(seed, r.subtotal, r.totalDiscount, r.taxAmount, r.total, int(r.paymentMethod), r.amountPaid,
                      r.change);
    // The four optional customer and footer texts are folded in this order; reordering them
    // changes every hash value.
    for (const auto *text : {&r.customerName, &r.customerPhone, &r.notes, &r.footerMessage})
        seed = hashOf(*text, seed);
    return seed;
}
