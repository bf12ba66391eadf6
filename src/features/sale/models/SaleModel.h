#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/SaleItemModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A sale as the backend returns it. An immutable value: a change is a new record.
struct SaleModel
{
    QString id;
    QString receiptNumber;
    QList<SaleItemModel> items;
    double subtotal = 0.0;
    double totalDiscount = 0.0;
    double taxAmount = 0.0;
    double total = 0.0;
    QString paymentStatusStr = QStringLiteral("paid");
    QString paymentMethodStr = QStringLiteral("cash");
    double amountPaid = 0.0;
    double balance = 0.0;
    QDateTime saleDate;
    QString shopId;
    std::optional<QString> userId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> notes;
    bool isVoided = false;
    std::optional<QDateTime> voidedAt;
    std::optional<QString> voidReason;
    std::optional<QDateTime> createdAt;

    // Money reads leniently; ids, the invoice number and the sale date are
    // required. Throws FormatException on a missing required member, a
    // wrongly typed one or a malformed date.
    static SaleModel fromJson(const Json &json);
    // The same keys in the same order; dates as ISO 8601 text.
    Json toJson() const;

    // "Voided", else "Paid" once the amount paid reaches the total, else
    // "Partial" or "Unpaid"; the backend's payment status is not consulted.
    QString paymentStatus() const;
    // The payment method as people read it.
    QString paymentMethodDisplay() const;

    friend bool operator==(const SaleModel &a, const SaleModel &b);
};

size_t qHash(const SaleModel &sale, size_t seed = 0);
