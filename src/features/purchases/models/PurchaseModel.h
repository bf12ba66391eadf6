#pragma once

#include "core/utils/Json.h"
#include "features/purchases/models/PurchaseItemModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One purchase from a supplier as the backend sends it. Payment statuses
// are "pending", "partial" and "paid"; payment methods "cash",
// "mobile_money", "bank_transfer" and "card".
struct PurchaseModel
{
    QString id;
    std::optional<QString> invoiceNumber;
    QString purchaseNumber;
    QDateTime purchaseDate;
    std::optional<QDateTime> expectedDeliveryDate;
    double subtotal = 0.0;
    double taxAmount = 0.0;
    double discountAmount = 0.0;
    double total = 0.0; // what the screens show
    double totalAmount = 0.0;
    std::optional<QString> dueDate; // kept as sent
    bool isVoid = false;
    double paidAmount = 0.0;
    double balance = 0.0;
    QString paymentStatus = QStringLiteral("pending");
    QString paymentMethod = QStringLiteral("cash");
    QString deliveryStatus = QStringLiteral("pending");
    bool isReceived = false;
    std::optional<QString> notes;
    std::optional<QString> supplierId;
    std::optional<QString> supplierName;
    QList<PurchaseItemModel> items;

    // Throws FormatException when a member has the wrong kind or a date that
    // must parse does not. A missing "purchase_date" reads as the present moment.
    static PurchaseModel fromJson(const Json &json);
    // The writable members in their fixed order; dates as "yyyy-MM-dd".
    Json toJson() const;
};
