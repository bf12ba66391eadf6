#pragma once

#include "core/utils/Json.h"

#include <QString>

class BackendDouble;

// What a newcomer types on the sign-in screen of the demo backend.
struct DemoSignIn
{
    QString shopUsername;
    QString adminUsername;
    QString adminPassword;
    QString cashierUsername;
    QString cashierPassword;
};

// Seeds one shop with an admin and a cashier, and serves a few categories,
// units and products at "/categories/", "/units/" and "/products/", with the
// product uploads of installCatalogueRoutes, the day's figures of
// installDashboardRoutes, and a few stock movements with the lists of
// installBackOfficeRoutes, records sales at "/sales/" (installSaleRoutes), and a few
// expense categories and a dozen expenses, paid and unpaid, at "/expense-categories/"
// and "/expenses/", and the ten reports (seedDemoReports).
DemoSignIn seedDemoData(BackendDouble &backend);

// The demo's past sales, made by these two users (records of BackendAuth),
// over the last two weeks, two of them today. installSaleRoutes must have run.
void addDemoSales(BackendDouble &backend, const Json &admin, const Json &cashier);
