#pragma once

#include "core/utils/Json.h"

#include <QString>

// One line of a stock order. The reader is strict: a member of the wrong
// JSON type fails the read (FormatException); money alone is lenient.
struct OrderItemModel
{
    QString id;
    QString productName;
    qint64 quantity = 0;
    double unitPrice = 0.0;
    double totalPrice = 0.0;

    static OrderItemModel fromJson(const Json &json);

    bool operator==(const OrderItemModel &) const = default;
};
