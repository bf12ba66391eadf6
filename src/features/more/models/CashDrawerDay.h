#pragma once

#include "core/utils/Json.h"
#include "features/more/models/CashDrawerRow.h"

#include <QList>

// The cash movements of one day, read from the replies of "/cashflow/",
// "/sales/" and "/expenses/": money in holds the cash sales and then the
// cash-book money in, money out the cash-book money out and then the cash
// expenses, each in reply order.
struct CashDrawerDay
{
    QList<CashDrawerRow> moneyIn;
    QList<CashDrawerRow> moneyOut;

    // Throws FormatException for a reply or a row of the wrong form (a bare
    // array from "/sales/", a row that is not an object).
    static CashDrawerDay read(const Json &cashflows, const Json &sales, const Json &expenses);

    double moneyInTotal() const;
    double moneyOutTotal() const;
    double netChange() const { return moneyInTotal() - moneyOutTotal(); }
    double closingBalance(double openingBalance) const { return openingBalance + netChange(); }
};

namespace cash_drawer {

// The lenient amount reader: a number, or text holding a decimal; anything
// else (missing, null, other text, other values) is 0.
double parseDouble(const Json &value);

// An ISO 8601 date or timestamp as "h:mm a" ("2:05 PM"): a stamp with a zone
// shows its UTC clock time, one without as written, a bare date midnight.
// Anything else, text or not, gives "".
QString formatTime(const Json &value);

// The cash a sale brought into the drawer, 0 when it counts nothing: sales
// paid by another method add nothing; the amount received never counts past
// the sale's total (change goes back to the customer), and a sale that lists
// its payments counts only the cash ones.
double cashOfSale(const Json &sale);

} // namespace cash_drawer
