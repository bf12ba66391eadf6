#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/SaleItemModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The printable receipt of one sale, from the backend or built from the local
// store for a sale not yet synced. Its JSON keys are the field names.
struct ReceiptModel
{
    QString receiptNumber;
    QDateTime saleDate;
    QString shopName;
    QString shopAddress;
    std::optional<QString> shopPhone;
    std::optional<QString> shopEmail;
    QString cashierName;
    QList<SaleItemModel> items;
    double subtotal = 0.0;
    double totalDiscount = 0.0;
    double taxAmount = 0.0;
    double total = 0.0;
    PaymentMethod paymentMethod = PaymentMethod::cash;
    double amountPaid = 0.0;
    double change = 0.0;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> notes;
    std::optional<QString> footerMessage;

    // Strict where the lenient sale is not: the amounts must be JSON numbers
    // (numeric text fails), the item list present. Throws FormatException.
    static ReceiptModel fromJson(const Json &json);
    // The payment method in its receipt form, the sale date as ISO 8601 text.
    Json toJson() const;

    friend bool operator==(const ReceiptModel &a, const ReceiptModel &b);

private:
    // None, and any text naming no method in any case, give cash.
    static PaymentMethod _parsePaymentMethod(const Json &value);
};

size_t qHash(const ReceiptModel &receipt, size_t seed = 0);
