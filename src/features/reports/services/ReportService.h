#pragma once

#include "core/services/ApiRequest.h"
#include "core/utils/Json.h"
#include "features/reports/models/CashflowReportModel.h"
#include "features/reports/models/CashflowTimelineModel.h"
#include "features/reports/models/DailySummaryModel.h"
#include "features/reports/models/ExpenseReportModel.h"
#include "features/reports/models/FinancialReportModel.h"
#include "features/reports/models/InventoryReportModel.h"
#include "features/reports/models/ProductPerformanceModel.h"
#include "features/reports/models/ProfitBreakdownModel.h"
#include "features/reports/models/SalesBreakdownModel.h"
#include "features/reports/models/SalesReportModel.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class ApiClient;
class TransportFailure;

// The read-only client of the ten business reports under "/reports/". Each
// call sends one GET and reads the 200 reply's object into its record. A
// failed request fails with a ReportFailure carrying _handleError's message,
// another success status with "Exception: " and the report's own message; a
// reply that is not an object, or that its reader rejects, with the
// FormatException.
class ReportService
{
public:
    using Text = std::optional<QString>;

    explicit ReportService(ApiClient &client) : m_client(client) {}

    QCoro::Task<reports::SalesReportModel> getSalesReport(Text startDate, Text endDate, Text period);
    QCoro::Task<reports::SalesBreakdownModel> getSalesBreakdownReport(Text startDate, Text endDate, Text period);
    QCoro::Task<reports::ProfitBreakdownModel> getProfitBreakdownReport(Text startDate, Text endDate, Text period);
    QCoro::Task<reports::ProductPerformanceModel> getProductPerformanceReport(Text startDate, Text endDate);
    QCoro::Task<reports::DailySummaryModel> getDailySummaryReport(QString date);
    QCoro::Task<reports::FinancialReportModel> getProfitLossReport(Text startDate, Text endDate);
    QCoro::Task<reports::ExpenseReportModel> getExpensesReport(Text startDate, Text endDate);
    QCoro::Task<reports::CashflowReportModel> getCashflowReport(Text startDate, Text endDate, Text period);
    QCoro::Task<reports::CashflowTimelineModel> getCashflowTimelineReport(QString startDate, QString endDate, Text type);
    QCoro::Task<reports::InventoryReportModel> getInventoryReport();

    // The message of a failed request: by its kind without a reply, else the
    // reply's "detail" or "error" text, else "Server error: " and the status.
    static QString _handleError(const TransportFailure &failure);

private:
    using Query = QList<QPair<QString, Text>>;

    // GETs path with the query's filled values, in order; gives the reply.
    QCoro::Task<ApiResponse> _fetch(QString path, Query query, QString failureMessage);
    template<class Record>
    QCoro::Task<Record> _read(QString path, Query query, QString failureMessage);

    ApiClient &m_client;
};
