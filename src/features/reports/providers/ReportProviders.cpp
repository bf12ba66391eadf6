/*
 * Wires the report client and every report value into the provider container.
 * reportServiceProvider builds one ReportService over the API client. Each family made by
 * reportFamily builds one AsyncNotifier per key, and that notifier's fetch calls one ReportService
 * method with fields taken from the key. The inventory report needs no key and is a plain provider
 * built the same way. Every report value here is registered in the ShopData scope.
 */
#include "features/reports/providers/ReportProviders.h"

#include "core/services/ApiClientProvider.h"

using namespace reports;

namespace {

// Short name for the notifier type that every report provider holds.
template<class T>
using Value = AsyncNotifier<T>;

// A family of report values: each key's value calls the client with the key.
template<class T, class Key, class Call>
ProviderFamily<Value<T>, Key> reportFamily(const char *name, Call call)
{
    // Each key gets its own notifier. The factory reads the service from the same container at the
    // moment the notifier is created.
    return ProviderFamily<Value<T>, Key>(
        name,
        [call](ProviderContainer &container, const Key &key) {
            ReportService &service = container.read(reportServiceProvider);
            // The fetch captures the service by reference and the key and call by copy, so it
            // relies on the container's ReportService living as long as the notifier.
            return std::make_unique<Value<T>>([&service, key, call] { return call(service, key); });
        },
        ProviderScope::ShopData);
}

} // namespace

// The report client is built over whatever apiClientProvider gives in this container.
const Provider<ReportService> reportServiceProvider("reportServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<ReportService>(container.read(apiClientProvider));
});

const ProviderFamily<Value<SalesReportModel>, ReportFilters> salesReportProvider =
    reportFamily<SalesReportModel, ReportFilters>("salesReportProvider", [](ReportService &s, const ReportFilters &k) {
        // All three key fields go to the request, so "today" with no dates is sent as a period
        // word alone.
        return s.getSalesReport(k.startDate, k.endDate, k.period);
    });

const ProviderFamily<Value<SalesBreakdownModel>, ReportFilters> salesBreakdownReportProvider =
    reportFamily<SalesBreakdownModel, ReportFilters>("salesBreakdownReportProvider",
                                                     [](ReportService &s, const ReportFilters &k) {
                                                         return s.getSalesBreakdownReport(k.startDate, k.endDate, k.period);
                                                     });

const ProviderFamily<Value<ProfitBreakdownModel>, ReportFilters> profitBreakdownReportProvider =
    reportFamily<ProfitBreakdownModel, ReportFilters>("profitBreakdownReportProvider",
                                                      [](ReportService &s, const ReportFilters &k) {
                                                          return s.getProfitBreakdownReport(k.startDate, k.endDate, k.period);
                                                      });

// Only the dates are sent, so two keys that differ only in period hold separate values fetched
// with the same request.
const ProviderFamily<Value<ProductPerformanceModel>, ReportFilters> productPerformanceReportProvider =
    reportFamily<ProductPerformanceModel, ReportFilters>("productPerformanceReportProvider",
                                                         [](ReportService &s, const ReportFilters &k) {
                                                             return s.getProductPerformanceReport(k.startDate, k.endDate);
                                                         });

// As for product performance, the period is not sent.
const ProviderFamily<Value<FinancialReportModel>, ReportFilters> profitLossReportProvider =
    reportFamily<FinancialReportModel, ReportFilters>("profitLossReportProvider",
                                                      [](ReportService &s, const ReportFilters &k) {
                                                          return s.getProfitLossReport(k.startDate, k.endDate);
                                                      });

const ProviderFamily<Value<ExpenseReportModel>, ReportFilters> expensesReportProvider =
    reportFamily<ExpenseReportModel, ReportFilters>("expensesReportProvider",
                                                    [](ReportService &s, const ReportFilters &k) {
                                                        return s.getExpensesReport(k.startDate, k.endDate);
                                                    });

const ProviderFamily<Value<CashflowReportModel>, ReportFilters> cashflowReportProvider =
    reportFamily<CashflowReportModel, ReportFilters>("cashflowReportProvider",
                                                     [](ReportService &s, const ReportFilters &k) {
                                                         return s.getCashflowReport(k.startDate, k.endDate, k.period);
                                                     });

// Keyed by DailySummaryFilters, and only its date reaches the request.
const ProviderFamily<Value<DailySummaryModel>, DailySummaryFilters> dailySummaryReportProvider =
    reportFamily<DailySummaryModel, DailySummaryFilters>("dailySummaryReportProvider",
                                                         [](ReportService &s, const DailySummaryFilters &k) {
                                                             return s.getDailySummaryReport(k.date);
                                                         });

// Keyed by dates plus type, the same three values CashflowReportScreen::_openTimeline puts in its
// route.
const ProviderFamily<Value<CashflowTimelineModel>, CashflowTimelineFilters> cashflowTimelineReportProvider =
    reportFamily<CashflowTimelineModel, CashflowTimelineFilters>(
        "cashflowTimelineReportProvider", [](ReportService &s, const CashflowTimelineFilters &k) {
            return s.getCashflowTimelineReport(k.startDate, k.endDate, k.type);
        });

// Has no key, so the container holds a single inventory value rather than one per filter.
const Provider<Value<InventoryReportModel>> inventoryReportProvider(
    "inventoryReportProvider",
    [](ProviderContainer &container) {
        ReportService &service = container.read(reportServiceProvider);
        return std::make_unique<Value<InventoryReportModel>>([&service] { return service.getInventoryReport(); });
    },
    ProviderScope::ShopData);
