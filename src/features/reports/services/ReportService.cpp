/*
 * Turns each report call into one GET under "/reports/" and turns its reply into a typed record.
 * Every public getter passes a path, a query and a failure message to _read. _read awaits _fetch,
 * then parses the body through readRecordsAsync, using readReport as the reader. _fetch leaves
 * empty query values out and turns transport failures into ReportFailure::requestFailed with
 * _handleError's text. Any status other than 200 becomes unexpectedStatus with the report's own
 * message. Shape errors come out as FormatException, from readReport or from the record's reader.
 */
#include "features/reports/services/ReportService.h"

#include "core/services/ApiClient.h"
#include "core/utils/Exceptions.h"
#include "features/reports/services/ReportFailure.h"

using namespace reports;

namespace {

// A "detail" or "error" member's text; a member of another type makes the
// reply unreadable.
std::optional<QString> messageMember(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    // A missing or null member counts as absent, so _handleError falls through to the next key or
    // to the status text.
    if (value.is_null())
        return std::nullopt;
    // A non-text member makes _handleError itself throw FormatException instead of returning a
    // message. That exception then leaves _fetch in place of a ReportFailure.
    if (!value.is_string())
        throw FormatException(QStringLiteral("Expected text for \"%1\"").arg(QLatin1String(key)));
    return json::toQString(value.get<std::string>());
}

template<class Record>
Record readReport(const Json &body)
{
    // An array or scalar body is rejected before the record's own reader runs.
    if (!body.is_object())
        throw FormatException(QStringLiteral("Expected a JSON object for the report"));
    return Record::fromJson(body);
}

} // namespace

QString ReportService::_handleError(const TransportFailure &failure)
{
    const auto &reply = failure.reply();
    // No reply, or a reply without a status code, means the server never answered. The message
    // then depends only on the failure kind.
    if (!reply || !reply->statusCode) {
        switch (failure.kind()) {
        case TransportFailureKind::ConnectionTimeout:
        case TransportFailureKind::ReceiveTimeout:
            return QStringLiteral("Connection timeout. Please check your internet connection.");
        case TransportFailureKind::ConnectionError:
            return QStringLiteral("No internet connection. Please check your network.");
        default:
            return QStringLiteral("An unexpected error occurred");
        }
    }
    // The server's wording wins, and "detail" is tried before "error". If the body is not an
    // object, both are skipped: for example, a 503 with such a body gives "Server error: 503".
    if (reply->body.is_object()) {
        if (auto detail = messageMember(reply->body, "detail"))
            return *detail;
        if (auto error = messageMember(reply->body, "error"))
            return *error;
    }
    return QStringLiteral("Server error: ") + QString::number(*reply->statusCode);
}

QCoro::Task<ApiResponse> ReportService::_fetch(QString path, Query query, QString failureMessage)
{
    // Only present, non-empty values are sent, in the query's order. For example, start_date set,
    // end_date none and period "" sends start_date alone.
    QList<QPair<QString, QString>> sent;
    for (const auto &[key, value] : query) {
        if (value && !value->isEmpty())
            sent.append({key, *value});
    }
    ApiResponse response;
    // Only TransportFailure is mapped here; any other exception from the client passes through
    // unchanged.
    try {
        response = co_await m_client.get(path, sent);
    } catch (const TransportFailure &failure) {
        throw ReportFailure::requestFailed(_handleError(failure));
    }
    // Any other status, even another 2xx such as 204, fails with the report's fixed message rather
    // than the server's text.
    if (response.statusCode != 200)
        throw ReportFailure::unexpectedStatus(failureMessage);
    co_return response;
}

template<class Record>
QCoro::Task<Record> ReportService::_read(QString path, Query query, QString failureMessage)
{
    ApiResponse response = co_await _fetch(path, query, failureMessage);
    // The reply is moved into the reader. A parse error surfaces when this awaited task resumes,
    // not inside _fetch.
    co_return co_await readRecordsAsync(std::move(response), &readReport<Record>);
}

QCoro::Task<SalesReportModel> ReportService::getSalesReport(Text startDate, Text endDate, Text period)
{
    // The getters differ only in path, query keys and failure message. The sales, breakdown and
    // cashflow reports also send "period".
    return _read<SalesReportModel>(QStringLiteral("/reports/sales/"),
                                   {{"start_date", startDate}, {"end_date", endDate}, {"period", period}},
                                   QStringLiteral("Failed to load sales report"));
}

QCoro::Task<SalesBreakdownModel> ReportService::getSalesBreakdownReport(Text startDate, Text endDate, Text period)
{
    return _read<SalesBreakdownModel>(QStringLiteral("/reports/sales_breakdown/"),
                                      {{"start_date", startDate}, {"end_date", endDate}, {"period", period}},
                                      QStringLiteral("Failed to load sales breakdown report"));
}

QCoro::Task<ProfitBreakdownModel> ReportService::getProfitBreakdownReport(Text startDate, Text endDate, Text period)
{
    return _read<ProfitBreakdownModel>(QStringLiteral("/reports/profit_breakdown/"),
                                       {{"start_date", startDate}, {"end_date", endDate}, {"period", period}},
                                       QStringLiteral("Failed to load profit breakdown report"));
}

QCoro::Task<ProductPerformanceModel> ReportService::getProductPerformanceReport(Text startDate, Text endDate)
{
    return _read<ProductPerformanceModel>(QStringLiteral("/reports/product_performance/"),
                                          {{"start_date", startDate}, {"end_date", endDate}},
                                          QStringLiteral("Failed to load product performance report"));
}

QCoro::Task<DailySummaryModel> ReportService::getDailySummaryReport(QString date)
{
    // The date is always present in the query, but _fetch still leaves it out if it is empty.
    return _read<DailySummaryModel>(QStringLiteral("/reports/daily_summary/"), {{"date", date}},
                                    QStringLiteral("Failed to load daily summary report"));
}

QCoro::Task<FinancialReportModel> ReportService::getProfitLossReport(Text startDate, Text endDate)
{
    return _read<FinancialReportModel>(QStringLiteral("/reports/profit_loss/"),
                                       {{"start_date", startDate}, {"end_date", endDate}},
                                       QStringLiteral("Failed to load profit & loss report"));
}

QCoro::Task<ExpenseReportModel> ReportService::getExpensesReport(Text startDate, Text endDate)
{
    return _read<ExpenseReportModel>(QStringLiteral("/reports/expenses/"),
                                     {{"start_date", startDate}, {"end_date", endDate}},
                                     QStringLiteral("Failed to load expenses report"));
}

QCoro::Task<CashflowReportModel> ReportService::getCashflowReport(Text startDate, Text endDate, Text period)
{
    return _read<CashflowReportModel>(QStringLiteral("/reports/cashflow/"),
                                      {{"start_date", startDate}, {"end_date", endDate}, {"period", period}},
                                      QStringLiteral("Failed to load cashflow report"));
}

// Start and end are plain strings here, yet empty ones are still omitted by _fetch; only "type" is
// optional.
QCoro::Task<CashflowTimelineModel> ReportService::getCashflowTimelineReport(QString startDate, QString endDate,
                                                                           Text type)
{
    return _read<CashflowTimelineModel>(QStringLiteral("/reports/cashflow_timeline/"),
                                        {{"start_date", startDate}, {"end_date", endDate}, {"type", type}},
                                        QStringLiteral("Failed to load cashflow timeline report"));
}

QCoro::Task<InventoryReportModel> ReportService::getInventoryReport()
{
    // The stock report is requested with no query at all.
    return _read<InventoryReportModel>(QStringLiteral("/reports/stock/"), {},
                                       QStringLiteral("Failed to load inventory report"));
}
