/*
 * Reads one day's summary object into DailySummaryModel. The scalar figures go through the
 * ReportFields rules, and the two per-payment-method maps go through _parseDoubleMap and
 * _parseIntMap. Only "date", "total_transactions" and "payment_counts" can reject the reply; the
 * amount readers fall back to 0.
 */
#include "features/reports/models/DailySummaryModel.h"

#include "features/reports/models/ReportFields.h"

#include <cmath>
#include <limits>

namespace reports {

DailySummaryModel DailySummaryModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    DailySummaryModel summary;
    summary.date = textOr(json, "date");
    summary.totalSales = lenientNumber(json, "total_sales");
    summary.totalTransactions = ReportFields::count(json, "total_transactions");
    summary.avgTransaction = lenientNumber(json, "avg_transaction");
    summary.grossProfit = lenientNumber(json, "gross_profit");
    summary.profitMargin = lenientNumber(json, "profit_margin");
    lenientNumber(json, "cogs");
    summary.expectedCash = lenientNumber(json, "expected_cash");
    summary.paymentMethods = _parseDoubleMap(json::member(json, "payment_methods"));
    // The key only names the member in the FormatException message when a count is rejected.
    summary.paymentCounts = _parseIntMap(json::member(json, "payment_counts"), "payment_counts");
    return summary;
}

DailySummaryModel::DoubleMap DailySummaryModel::_parseDoubleMap(const Json &value)
{
    DoubleMap map;
    if (!value.is_object())
        return map;
    for (const auto &[key, member] : value.items())
        map.append({json::toQString(key), ReportFields::lenientNumber(member)});
    return map;
}

DailySummaryModel::IntMap DailySummaryModel::_parseIntMap(const Json &value, const char *key)
{
    IntMap map;
    if (!value.is_object())
        return map;
    // 2^63: the first whole number past the signed 64-bit range.
    constexpr double limit = 9223372036854775808.0;
    for (const auto &[method, member] : value.items()) {
        qint64 number = 0;
        if (member.is_number_unsigned()) {
            const auto whole = member.get<std::uint64_t>();
            if (whole > std::uint64_t(std::numeric_limits<qint64>::max()))
                ReportFields::reject(key, "whole numbers in the 64-bit range");
            number = qint64(whole);
        } else if (member.is_number_integer()) {
            number = member.get<qint64>();
        } else if (member.is_number()) {
            // A fractional count is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN and the
            // infinities fail the range test below and reject.
            const double truncated = std::trunc(member.get<double>());
            // The range is [-2^63, 2^63). -2^63 is exactly the smallest qint64, while 2^63 would
            // overflow, so only the upper bound is exclusive.
            if (!(truncated >= -limit && truncated < limit))
                ReportFields::reject(key, "whole numbers in the 64-bit range");
            number = qint64(truncated);
        } else if (!member.is_null()) {
            ReportFields::reject(key, "numbers");
        }
        map.append({json::toQString(method), number});
    }
    return map;
}

} // namespace reports
