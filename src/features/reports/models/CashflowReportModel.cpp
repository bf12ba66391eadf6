/*
 * Reads the cash-flow report. Summary totals are read strictly, the inflow and outflow sections by
 * their own fromJson, and "daily_flow" in one of two forms. An array of day objects is read as
 * sent. An object of movement groups is summed per day: DailyFlowAccumulators keeps each day once,
 * in first-seen order, with a hash from date text to list index. The days are then sorted by date
 * text and turned into DailyCashflow rows with net as inflow minus outflow. A "daily_flow" of any
 * other shape yields no days.
 */
#include "features/reports/models/CashflowReportModel.h"

#include "features/reports/models/ReportFields.h"

#include <QHash>

#include <algorithm>

namespace reports {

namespace {

// The running sums of one day of the grouped form.
struct DailyFlowAccumulator
{
    QString date;
    double inflow = 0.0;
    double outflow = 0.0;
};

// Day keys in first-seen order, with their sums.
class DailyFlowAccumulators
{
public:
    DailyFlowAccumulator &at(const QString &date)
    {
        // A date already seen returns its existing sums, so repeated dates across rows and groups
        // add into one day.
        const auto found = m_index.constFind(date);
        if (found != m_index.constEnd())
            return m_days[*found];
        // The index is recorded before the append, and it equals the new element's position. The
        // returned reference is used before the next call, since an append can move the list's
        // elements.
        m_index.insert(date, m_days.size());
        m_days.append({date});
        return m_days.last();
    }

    QList<DailyFlowAccumulator> &days() { return m_days; }

private:
    QList<DailyFlowAccumulator> m_days;
    QHash<QString, qsizetype> m_index;
};

void mergeEntries(DailyFlowAccumulators &days, const Json &group, bool isInflow)
{
    if (!group.is_array())
        return;
    for (const Json &row : group) {
        if (!row.is_object())
            continue;
        // The first present key among these five gives the day; a row with none of them is
        // skipped.
        const Json &day = ReportFields::firstPresent(
            row, {"payment_date__date", "paid_at__date", "created_at__date", "incurred_on", "date"});
        if (day.is_null())
            continue;
        DailyFlowAccumulator &sums = days.at(json::displayText(day));
        // Sales rows add only their "inflow" and outflow groups only their "outflow", so a sales
        // row's "outflow" is ignored.
        if (isInflow)
            sums.inflow += ReportFields::lenientNumber(row, "inflow");
        else
            sums.outflow += ReportFields::lenientNumber(row, "outflow");
    }
}

QList<DailyCashflow> groupedDailyFlow(const Json &groups)
{
    DailyFlowAccumulators days;
    mergeEntries(days, json::member(groups, "sales"), true);
    // All four outflow groups are summed, so "purchases" and "supplier_orders" both count when
    // both are sent.
    for (const char *outflow : {"expenses", "purchases", "refunds", "supplier_orders"})
        mergeEntries(days, json::member(groups, outflow), false);
    auto &sorted = days.days();
    // Code unit order: "yyyy-MM-dd" keys fall in date order.
    std::sort(sorted.begin(), sorted.end(), [](const DailyFlowAccumulator &a, const DailyFlowAccumulator &b) {
        return QString::compare(a.date, b.date, Qt::CaseSensitive) < 0;
    });
    QList<DailyCashflow> flow;
    flow.reserve(sorted.size());
    for (const DailyFlowAccumulator &sums : sorted) {
        // For example, 100 in and 30 out gives a net of 70. dateOrNow turns the key text into the
        // row's date.
        flow.append({ReportFields::dateOrNow(sums.date), sums.inflow, sums.outflow,
                     sums.inflow - sums.outflow});
    }
    return flow;
}

} // namespace

CashflowReportModel CashflowReportModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    CashflowReportModel report;
    // A missing summary reads through objectOrEmpty instead of throwing.
    const Json &summary = objectOrEmpty(json, "summary");
    report.totalInflow = strictDecimal(summary, "total_inflow");
    report.totalOutflow = strictDecimal(summary, "total_outflow");
    report.netCashFlow = strictDecimal(summary, "net_cash_flow");
    report.inflows = CashflowInflows::fromJson(objectOrEmpty(json, "inflows"));
    report.outflows = CashflowOutflows::fromJson(objectOrEmpty(json, "outflows"));
    report.dailyFlow = _parseDailyFlow(json::member(json, "daily_flow"));
    return report;
}

QList<DailyCashflow> CashflowReportModel::_parseDailyFlow(const Json &value)
{
    // Any value that is neither an array nor an object, including a missing one, gives an empty
    // list.
    if (value.is_array())
        return ReportFields::listOfValue<DailyCashflow>(value, "daily_flow");
    if (value.is_object())
        return groupedDailyFlow(value);
    return {};
}

} // namespace reports
