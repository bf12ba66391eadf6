#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/SaleModel.h"

#include <QList>
#include <QString>

#include <optional>

// The checkout's choices and the outcome of its last sale.
struct CurrentSaleState
{
    std::optional<PaymentMethod> selectedPaymentMethod;
    std::optional<double> amountPaid; // the amount received
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    std::optional<QString> notes;
    bool isProcessing = false; // a sale is being recorded
    std::optional<QString> errorMessage;
    std::optional<SaleModel> completedSale; // the last sale recorded
    bool wasOffline = false; // the last sale was stored offline
    QList<Json> priceChanges; // as PriceChangedException carries them

    struct Changes
    {
        std::optional<PaymentMethod> selectedPaymentMethod = std::nullopt;
        std::optional<double> amountPaid = std::nullopt;
        std::optional<QString> customerId = std::nullopt;
        std::optional<QString> customerName = std::nullopt;
        std::optional<QString> customerPhone = std::nullopt;
        std::optional<QString> notes = std::nullopt;
        std::optional<bool> isProcessing = std::nullopt;
        std::optional<QString> errorMessage = std::nullopt;
        std::optional<SaleModel> completedSale = std::nullopt;
        std::optional<bool> wasOffline = std::nullopt;
        std::optional<QList<Json>> priceChanges = std::nullopt;
    };
    // Given values replace fields and the others stay, except errorMessage:
    // a copy made without one has none.
    CurrentSaleState copyWith(Changes changes) const;

    // The change to give back: 0 while no amount is entered, never below 0.
    double getChange(double total) const;
};
