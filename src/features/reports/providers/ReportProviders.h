#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/reports/models/CashflowTimelineFilters.h"
#include "features/reports/models/DailySummaryFilters.h"
#include "features/reports/models/ReportFilters.h"
#include "features/reports/services/ReportService.h"

// The one report client, over the shared backend client.
extern const Provider<ReportService> reportServiceProvider;

// The cached reports, one value per key, fetched when first watched and again
// only when invalidated; the old value stays readable meanwhile. A key of a
// period word and no dates is cached for the local day it was fetched on.
// All of them are the signed-in shop's data: a sign-out drops them.
extern const ProviderFamily<AsyncNotifier<reports::SalesReportModel>, ReportFilters> salesReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::SalesBreakdownModel>, ReportFilters> salesBreakdownReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::ProfitBreakdownModel>, ReportFilters> profitBreakdownReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::ProductPerformanceModel>, ReportFilters>
    productPerformanceReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::FinancialReportModel>, ReportFilters> profitLossReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::ExpenseReportModel>, ReportFilters> expensesReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::CashflowReportModel>, ReportFilters> cashflowReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::DailySummaryModel>, DailySummaryFilters> dailySummaryReportProvider;
extern const ProviderFamily<AsyncNotifier<reports::CashflowTimelineModel>, CashflowTimelineFilters>
    cashflowTimelineReportProvider;
extern const Provider<AsyncNotifier<reports::InventoryReportModel>> inventoryReportProvider;
