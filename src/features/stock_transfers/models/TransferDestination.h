#pragma once

#include "core/utils/Json.h"

#include <QString>

// A product record of another branch that can receive a shop-to-shop
// transfer of a given source product.
struct TransferDestination
{
    QString id;
    QString name;
    QString shopName;
    qint64 quantity = 0; // the stock that branch holds

    static TransferDestination fromJson(const Json &json);

    bool operator==(const TransferDestination &) const = default;
};
