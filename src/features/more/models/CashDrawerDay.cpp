/*
 * Builds one day's cash-drawer view from three backend replies. Cash sales and cash-book entries
 * of type "in" become money in; other cash-book entries and cash expenses become money out. read
 * runs the readers in a fixed order (sales, cash flows, expenses), so that order decides the order
 * of the lists. Each reader walks its rows through rowsOf and objectRow, which throw
 * FormatException for a wrongly shaped reply or row. Amounts go through the lenient parseDouble
 * and times through formatTime, so bad values become 0 or empty text rather than failures. The
 * totals are plain sums over the two lists.
 */
#include "features/more/models/CashDrawerDay.h"

#include "core/utils/DecimalText.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace cash_drawer {

double parseDouble(const Json &value)
{
    // A JSON number is read directly. Text goes through readDecimalText, and a parse failure or an
    // infinite or NaN result counts as 0.
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::optional<double> number = readDecimalText(QString::fromStdString(value.get<std::string>()));
        return number && std::isfinite(*number) ? *number : 0.0;
    }
    return 0.0;
}

QString formatTime(const Json &value)
{
    if (!value.is_string())
        return QString();
    // Only the clock time of the parsed value is used and the date is dropped. A parse failure
    // gives empty text.
    const std::optional<QDateTime> time = IsoDateTime::tryParse(QString::fromStdString(value.get<std::string>()));
    if (!time)
        return QString();
    // A zoned stamp reads in UTC, one without a zone as written: either way its own clock time.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(time->time(), QStringLiteral("h:mm AP"));
}

bool isCash(const Json &method)
{
    // No method counts as cash.
    return method.is_null() || json::textForm(method).toLower() == QLatin1String("cash");
}

double cashOfSale(const Json &sale)
{
    // The sale-level method is checked first: a card sale gives 0 even if its payments list has
    // cash in it.
    if (!isCash(json::member(sale, "payment_method")))
        return 0.0;
    const Json &paid = json::member(sale, "paid_amount");
    // A null paid_amount falls back to the total. For example, paid 60 on a total of 50 counts as
    // 50 after the cap below.
    double cash = parseDouble(paid.is_null() ? json::member(sale, "total") : paid);
    const Json &payments = json::member(sale, "payments");
    // A non-empty payments array replaces the paid amount. With [{cash, 30}, {card, 20}] the cash
    // is 30, and a payment with a missing or null method is skipped here, unlike a sale with no
    // method.
    if (payments.is_array() && !payments.empty()) {
        cash = 0.0;
        for (const Json &payment : payments) {
            if (payment.is_object() && !json::member(payment, "payment_method").is_null()
                && isCash(json::member(payment, "payment_method")))
                cash += parseDouble(json::member(payment, "amount"));
        }
    }
    const double total = parseDouble(json::member(sale, "total"));
    // The cap applies only when the total is positive; a missing total (0) leaves the cash
    // uncapped.
    return total > 0 ? std::min(cash, total) : cash;
}

} // namespace cash_drawer

using namespace cash_drawer;

namespace {

// A JSON array, the member "results" of an object (none when missing or
// null), or a failure.
const Json &rowsOf(const Json &reply, bool bareArrayAllowed, const char *what)
{
    // Static, so a reference to it can be returned.
    static const Json none = Json::array();
    // "/sales/" passes false, so a bare array from it throws.
    if (bareArrayAllowed && reply.is_array())
        return reply;
    if (!reply.is_object())
        throw FormatException(QStringLiteral("Unexpected reply from ") + QLatin1String(what));
    const Json &results = json::member(reply, "results");
    if (results.is_null())
        return none;
    if (!results.is_array())
        throw FormatException(QStringLiteral("Unexpected \"results\" from ") + QLatin1String(what));
    return results;
}

const Json &objectRow(const Json &row, const char *what)
{
    if (!row.is_object())
        throw FormatException(QStringLiteral("Unexpected row from ") + QLatin1String(what));
    return row;
}

// The first of the members that is present and not null, as text.
std::optional<QString> firstText(const Json &row, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(row, key);
        if (!value.is_null())
            return json::textForm(value);
    }
    return std::nullopt;
}

// The fallback member is used only when the main one is missing or null, not when it fails to
// parse.
QString timeOf(const Json &row, const char *key, const char *fallback)
{
    const Json &value = json::member(row, key);
    return formatTime(value.is_null() ? json::member(row, fallback) : value);
}

void readSales(const Json &reply, QList<CashDrawerRow> &moneyIn)
{
    for (const Json &item : rowsOf(reply, false, "/sales/")) {
        const Json &sale = objectRow(item, "/sales/");
        const double cash = cashOfSale(sale);
        // Sales that bring in no cash (non-cash, or a zero or negative amount) are left out.
        if (cash <= 0)
            continue;
        const Json &invoice = json::member(sale, "invoice_number");
        // Without an invoice number the label is "Sale #" followed by the first 8 characters of
        // the id's text.
        const QString description = invoice.is_null()
                                        ? QStringLiteral("Sale #") + json::textForm(json::member(sale, "id")).left(8)
                                        : QStringLiteral("Sale ") + json::textForm(invoice);
        moneyIn.append({description, cash, formatTime(json::member(sale, "created_at")), QStringLiteral("sale")});
    }
}

void readCashflows(const Json &reply, QList<CashDrawerRow> &moneyIn, QList<CashDrawerRow> &moneyOut)
{
    for (const Json &item : rowsOf(reply, true, "/cashflow/")) {
        const Json &entry = objectRow(item, "/cashflow/");
        const Json &type = json::member(entry, "type");
        // A missing type counts as "in". Every other type ("out" or anything else) goes to money
        // out, and its lower-cased text is kept as the row's kind. Unlike the other readers,
        // amounts here are not filtered for zero or sign.
        const QString kind = type.is_null() ? QStringLiteral("in") : json::textForm(type).toLower();
        const bool in = kind == QLatin1String("in");
        const QString description = firstText(entry, {"description", "title"})
                                        .value_or(in ? QStringLiteral("Cash In") : QStringLiteral("Cash Out"));
        CashDrawerRow row{description, parseDouble(json::member(entry, "amount")),
                          timeOf(entry, "transaction_date", "created_at"), kind};
        (in ? moneyIn : moneyOut).append(row);
    }
}

void readExpenses(const Json &reply, QList<CashDrawerRow> &moneyOut)
{
    for (const Json &item : rowsOf(reply, true, "/expenses/")) {
        const Json &expense = objectRow(item, "/expenses/");
        // A missing payment method counts as cash, the same as for sales.
        if (!isCash(json::member(expense, "payment_method")))
            continue;
        const double amount = parseDouble(json::member(expense, "amount"));
        if (amount <= 0)
            continue;
        moneyOut.append({firstText(expense, {"title", "description"}).value_or(QStringLiteral("Expense")), amount,
                         timeOf(expense, "incurred_on", "created_at"), QStringLiteral("expense")});
    }
}

double sumOf(const QList<CashDrawerRow> &rows)
{
    double sum = 0.0;
    for (const CashDrawerRow &row : rows)
        sum += row.amount;
    return sum;
}

} // namespace

CashDrawerDay CashDrawerDay::read(const Json &cashflows, const Json &sales, const Json &expenses)
{
    CashDrawerDay day;
    readSales(sales, day.moneyIn);
    readCashflows(cashflows, day.moneyIn, day.moneyOut);
    readExpenses(expenses, day.moneyOut);
    return day;
}

double CashDrawerDay::moneyInTotal() const
{
    return sumOf(moneyIn);
}

double CashDrawerDay::moneyOutTotal() const
{
    return sumOf(moneyOut);
}
