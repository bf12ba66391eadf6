#pragma once

#include "core/utils/Json.h"

// What the cash-flow report screen shows of a "/reports/cashflow/" reply,
// read by the screen's own rules (stricter than CashflowReportModel's).
struct CashflowReportFigures
{
    // One line of money in or out: its total and number of movements.
    struct FlowLine
    {
        double total = 0.0;
        qint64 count = 0;

        bool operator==(const FlowLine &) const = default;
    };

    double totalInflow = 0.0;
    double totalOutflow = 0.0;
    double netCashFlow = 0.0;
    FlowLine sales;
    FlowLine customerPayments;
    FlowLine expenses;
    FlowLine purchases; // "supplier_orders", else "purchases"; never both

    // An absent or null part or line reads as zeros; a part or line that is
    // not an object, a total whose text is not a decimal or a count that is
    // not a JSON integer throws FormatException.
    static CashflowReportFigures fromJson(const Json &json);

    bool isPositive() const { return netCashFlow >= 0; }

    bool operator==(const CashflowReportFigures &) const = default;
};
