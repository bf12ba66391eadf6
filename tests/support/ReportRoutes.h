#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <functional>

class BackendDouble;
struct RecordedRequest;

// The ten reports of the backend double, GET only, signed in:
// "/reports/sales/", "/reports/sales_breakdown/", "/reports/profit_breakdown/",
// "/reports/product_performance/", "/reports/daily_summary/",
// "/reports/profit_loss/", "/reports/expenses/", "/reports/cashflow/",
// "/reports/cashflow_timeline/" and "/reports/stock/". Each answers 200 with
// the object stored for its path ({} when none), or with what a stored
// function makes of the request; scripts give other statuses and raw bodies.
// With nothing stored, "/reports/stock/" is computed from "/products/" (low
// stock: quantity at or below "low_stock_alert") and "/stock-movements/".
void installReportRoutes(BackendDouble &backend);

using ReportAnswer = std::function<Json(const RecordedRequest &request)>;

// Stores the answer of a report path ("/reports/sales/"); installReportRoutes
// must have run.
void setReport(BackendDouble &backend, const QString &path, Json reply);
void setReport(BackendDouble &backend, const QString &path, ReportAnswer answer);
