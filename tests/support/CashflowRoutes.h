#pragma once

#include "core/utils/Json.h"

#include <QDate>
#include <QString>

class BackendDouble;
class CollectionStore;

// The cash book of the backend double:
// - "/cashflow/": GET answers a bare array of the entries of the request's
//   "X-Shop-ID" (or of no shop), filtered by "start_date" and "end_date"
//   (inclusive days of "transaction_date"); POST
//   stores the body as sent, with an id, "category_id" null when it carries
//   none, and the times, answering 201 with the stored entry;
// - GET "/cashflow/opening-balance/" with "date" answers {"opening_balance"}
//   with the decimal text set for that day, "0.00" for any other.
CollectionStore &installCashflowRoutes(BackendDouble &backend);

// A stored entry of the members given.
Json addCashflow(BackendDouble &backend, const Json &members);
// The opening balance answered for the day, as decimal text ("50000.00").
void setOpeningBalance(BackendDouble &backend, const QDate &day, const QString &amount);
