#pragma once

#include "core/utils/Json.h"
#include "features/returns/models/SaleReturnItemModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A sale return as the backend lists it: lines of an earlier sale taken back
// and refunded. The backend works out every amount.
struct SaleReturnModel
{
    QString id;
    QString saleId;
    std::optional<QString> saleInvoice;
    QString returnNumber;
    QDateTime returnDate;
    QString reason;
    double subtotal = 0.0;
    double taxAmount = 0.0;
    double total = 0.0;
    double refundAmount = 0.0;
    QString refundMethod;
    std::optional<QString> refundReference;
    std::optional<bool> isRestocked;
    std::optional<QString> notes;
    std::optional<QString> approvedBy;
    std::optional<QDateTime> approvedAt;
    std::optional<QString> shopId;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QList<SaleReturnItemModel>> items;

    // Amounts read leniently (0 when unreadable); a member of the wrong kind
    // (a flag that is not a boolean, notes that are not text, "items" that
    // are not an array of objects) or a date that is not ISO 8601 throws
    // FormatException. Missing dates are the clock's now.
    static SaleReturnModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const SaleReturnModel &, const SaleReturnModel &) = default;
};
