#pragma once

class BackendDouble;

// GET "/sales/dashboard-stats/": the day's figures computed from the
// collections the double serves ("/products/", "/customers/", "/sales/");
// a collection it does not serve counts as empty.
void installDashboardRoutes(BackendDouble &backend);
