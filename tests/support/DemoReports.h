#pragma once

class BackendDouble;

// Report answers for the demo: the sales and profit breakdowns are computed
// from the double's "/sales/" (the range of the query, local days) and
// "/products/" (cost prices); the other reports hold plausible figures of the
// current month by Clock, and "/reports/stock/" is computed from the
// catalogue. Installs installReportRoutes.
void seedDemoReports(BackendDouble &backend);
