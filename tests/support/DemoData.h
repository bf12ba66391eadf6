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
// installBackOfficeRoutes, records sales at "/sales/" (installSaleRoutes), a few
// expense categories and a dozen expenses, paid and unpaid, at "/expense-categories/"
// and "/expenses/", the cash book's categories and a week of entries at
// "/cashflow-categories/" and "/cashflow/", today's cash drawer
// (addDemoCashDrawerDay), and a manager and two cashiers (one
// deactivated) at "/accounts/" (installStaffRoutes), each with a month of
// attendance (addDemoAttendance), two returns of the demo sales at
// "/returns/", stock transfers of every kind and status at
// "/stock-transfers/", stock orders in every status at "/orders/", and the
// ten reports (seedDemoReports).
DemoSignIn seedDemoData(BackendDouble &backend);

// Serves "/accounts/" and adds a manager ("sarah") and two cashiers ("peter";
// "grace", deactivated) to the shop, each with the password "staff123".
void addDemoStaff(BackendDouble &backend, const QString &shopId);

// The demo's past sales, made by these two users (records of BackendAuth),
// over the last two weeks, each with its customer's id when "/customers/"
// holds the customer (Okello Traders: three credit sales, one of five lines,
// and a cash sale). installSaleRoutes must have run.
void addDemoSales(BackendDouble &backend, const Json &admin, const Json &cashier);

// Today's cash drawer of the user's shop: an opening balance, a cash sale paid
// with change and a card sale by the user, a cash-book entry in and one out,
// and a cash and a mobile-money expense.
void addDemoCashDrawerDay(BackendDouble &backend, const Json &user);

// A product and a customer whose ids hold a "/" ("IMP/2026/01",
// "CUS/2026/014"), as some backends number their records; the demo backend
// serves them so that such records can be tried in the app.
void addDemoSlashedIds(BackendDouble &backend);
