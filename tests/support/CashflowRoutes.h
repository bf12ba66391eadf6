#pragma once

#include "core/utils/Json.h"

#include <QDate>
#include <QString>

class BackendDouble;
class CollectionStore;

// The cash book of the backend double (text ids), kept per "X-Shop-ID" (an
// item stored without a shop shows to every shop):
// - "/cashflow/": GET answers a bare array of the entries not voided,
//   filtered by "type", "is_reconciled" ("true"/"false"), "start_date" and
//   "end_date" (inclusive days of "transaction_date"), each with
//   "category_name" joined in from its category (null without one); POST
//   answers 201 with the stored entry, or 400 {"detail": ...} without a
//   numeric "amount"; POST ":id/void/" {"reason"} voids it (400 without a
//   reason), so it leaves the lists;
// - GET "/cashflow/opening-balance/" with "date" answers {"opening_balance"}
//   with the decimal text set for that day, "0.00" for any other;
// - "/cashflow-categories/": GET (filtered by "type"), POST, PUT ":id/" and
//   DELETE ":id/" (204); "name" and "type" are required.
CollectionStore &installCashflowRoutes(BackendDouble &backend);

// A stored entry: the members given over a cash entry of today, money in,
// without category or shop.
Json addCashflow(BackendDouble &backend, const Json &members);
// A stored category of that type ("income" or "expense"), active, without shop
// unless members say otherwise.
Json addCashflowCategory(BackendDouble &backend, const QString &name, const QString &type,
                         const Json &members = Json::object());
// The opening balance answered for the day, as decimal text ("50000.00").
void setOpeningBalance(BackendDouble &backend, const QDate &day, const QString &amount);
