#pragma once

#include "features/sale/models/PaymentMethod.h"

#include <QString>

#include <optional>

// One payment of a split payment, as the checkout collects it.
struct PaymentSplit
{
    PaymentMethod method = PaymentMethod::cash;
    double amount = 0.0;
    std::optional<QString> reference; // a card's last digits, a transfer's id
    std::optional<QString> notes;
};
