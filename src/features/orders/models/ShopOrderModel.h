#pragma once

#include "core/utils/Json.h"
#include "features/orders/models/OrderItemModel.h"
#include "features/orders/models/StatusInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One stock order placed with the supplying service. The reader is strict:
// a required member missing, a member of the wrong JSON type (the members it
// checks and drops included) or a date-time that is not ISO 8601 fails the
// whole read (FormatException). Money is lenient: numeric text reads, the
// rest is 0. createdAt stays as parsed: a zoned time in UTC.
struct ShopOrderModel
{
    QString id;
    QString orderNumber;
    QString status;
    double subtotal = 0.0;
    double total = 0.0;
    std::optional<QString> notes;
    std::optional<QString> contactName;
    std::optional<QString> contactPhone;
    std::optional<QString> deliveryAddress;
    QList<OrderItemModel> items;
    QDateTime createdAt;

    static ShopOrderModel fromJson(const Json &json);

    StatusInfo statusInfo() const { return StatusInfo::forStatus(status); }

    bool operator==(const ShopOrderModel &) const = default;
};
