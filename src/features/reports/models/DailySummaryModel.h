#pragma once

#include "core/utils/Json.h"

#include <QList>
#include <QString>

#include <utility>

namespace reports {

// The figures of one day, with the sales per payment method for the cash count.
struct DailySummaryModel
{
    // Payment method to value, in the order of the reply.
    using DoubleMap = QList<std::pair<QString, double>>;
    using IntMap = QList<std::pair<QString, qint64>>;

    QString date;
    double totalSales = 0.0;
    qint64 totalTransactions = 0;
    double avgTransaction = 0.0;
    double grossProfit = 0.0;
    double profitMargin = 0.0; // percent
    double expectedCash = 0.0;
    DoubleMap paymentMethods;
    IntMap paymentCounts;

    static DailySummaryModel fromJson(const Json &json);
    // An object's members read as lenient numbers; anything else gives an empty map.
    static DoubleMap _parseDoubleMap(const Json &value);
    // An object's members, numbers truncated toward zero (null gives 0); any
    // other member, or a number outside the 64-bit range, rejects the reply.
    static IntMap _parseIntMap(const Json &value, const char *key);
};

} // namespace reports
