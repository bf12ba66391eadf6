/*
 * Tests the cash drawer's day model from parsed replies. Three lenient helpers in cash_drawer are
 * checked row by row through QTest data slots: reading an amount, showing a time, and taking the
 * cash share of a sale. CashDrawerDay::read is then fed a cash book list plus sales and expenses
 * pages, and its in and out rows, totals and closing balance are compared. Missing lists must give
 * empty rows, while replies of the wrong shape must throw FormatException. Every data row holds
 * JSON text that is parsed before the helper sees it.
 */
#include "features/more/models/CashDrawerDay.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QTest>

// The day's rows as the drawer reads them from the three replies.
class CashDrawerDayTest : public QObject
{
    Q_OBJECT

    static Json parsed(const char *text) { return Json::parse(text); }

private slots:
    // Numbers and numeric text give their value; letters, null, a flag or a list are expected to
    // give 0 instead of failing.
    void amountsReadLeniently_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("amount");
        QTest::newRow("number") << "2500" << 2500.0;
        QTest::newRow("real") << "2500.75" << 2500.75;
        QTest::newRow("decimal text") << "\"1500.5\"" << 1500.5;
        QTest::newRow("letters") << "\"abc\"" << 0.0;
        QTest::newRow("null") << "null" << 0.0;
        QTest::newRow("a flag") << "true" << 0.0;
        QTest::newRow("a list") << "[5]" << 0.0;
        QTest::newRow("negative text") << "\"-300\"" << -300.0;
    }
    void amountsReadLeniently()
    {
        QFETCH(QString, value);
        QFETCH(double, amount);
        QCOMPARE(cash_drawer::parseDouble(Json::parse(value.toStdString())), amount);
    }

    // Zoned times show in UTC on a 12-hour clock, so 09:05 at +03:00 becomes 6:05 AM. Unzoned
    // times show as written and a bare date as midnight. A value that is not text, or text that is
    // not a date, gives an empty string.
    void timesShowTheirOwnClock_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTC") << "\"2025-03-05T14:30:00Z\"" << "2:30 PM";
        QTest::newRow("offset, in UTC") << "\"2025-03-05T09:05:00+03:00\"" << "6:05 AM";
        QTest::newRow("no zone, as written") << "\"2025-03-05T09:05:00\"" << "9:05 AM";
        QTest::newRow("fraction") << "\"2025-03-05T23:59:59.123456Z\"" << "11:59 PM";
        QTest::newRow("bare date") << "\"2025-03-05\"" << "12:00 AM";
        QTest::newRow("not a date") << "\"yesterday\"" << "";
        QTest::newRow("a number") << "1741185000" << "";
        QTest::newRow("null") << "null" << "";
    }
    void timesShowTheirOwnClock()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(cash_drawer::formatTime(Json::parse(value.toStdString())), shown);
    }

    // The method compares without case, and a missing one counts as cash. Paid is capped at a
    // positive total, and a null paid falls back to the total. A non-empty payments list overrides
    // the top-level method, and only its cash parts count, still capped.
    void onlyCashCountsAsCash_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<double>("cash");
        QTest::newRow("paid amount") << R"({"payment_method": "cash", "paid_amount": "10000.00", "total": "10000.00"})" << 10000.0;
        QTest::newRow("upper case") << R"({"payment_method": "CASH", "paid_amount": 700, "total": 700})" << 700.0;
        QTest::newRow("no method") << R"({"paid_amount": 700, "total": 700})" << 700.0;
        QTest::newRow("mixed") << R"({"payment_method": "MIXED", "paid_amount": 700, "total": 700})" << 0.0;
        QTest::newRow("credit") << R"({"payment_method": "credit", "paid_amount": 700, "total": 700})" << 0.0;
        // A paid amount of zero stays 0; only null falls back to the total, as the next row's
        // 5,000 shows.
        QTest::newRow("paid 0, total above") << R"({"payment_method": "cash", "paid_amount": 0, "total": 5000})" << 0.0;
        QTest::newRow("no paid amount") << R"({"payment_method": "cash", "paid_amount": null, "total": 5000})" << 5000.0;
        // The 500 change left the drawer, so 9,500 counts.
        QTest::newRow("change given back") << R"({"payment_method": "cash", "paid_amount": 10000, "total": 9500})" << 9500.0;
        QTest::newRow("no total, no cap") << R"({"payment_method": "cash", "paid_amount": 800, "total": 0})" << 800.0;
        QTest::newRow("split without cash")
            << R"({"payment_method": "CASH", "paid_amount": 1000, "total": 1000,
                  "payments": [{"payment_method": "CARD", "amount": 500}, {"payment_method": "MOBILE_MONEY", "amount": 500}]})"
            << 0.0;
        QTest::newRow("split with cash")
            << R"({"payment_method": "CASH", "paid_amount": 1000, "total": 1000,
                  "payments": [{"payment_method": "CASH", "amount": 600}, {"payment_method": "CARD", "amount": 400}]})"
            << 600.0;
        // The 1,500 cash part, given as text, is capped at the 1,000 total.
        QTest::newRow("split cash over the total")
            << R"({"payment_method": "CASH", "paid_amount": 1500, "total": 1000,
                  "payments": [{"payment_method": "cash", "amount": "1500"}]})"
            << 1000.0;
        QTest::newRow("empty payments") << R"({"payment_method": "cash", "paid_amount": 300, "total": 300, "payments": []})"
                                        << 300.0;
    }
    void onlyCashCountsAsCash()
    {
        QFETCH(QString, sale);
        QFETCH(double, cash);
        QCOMPARE(cash_drawer::cashOfSale(Json::parse(sale.toStdString())), cash);
    }

    void theRowsFollowTheReplies()
    {
        // Type compares without case. A missing type goes in as "Cash In", and an unknown one goes
        // out as "Cash Out" while keeping its own kind. Description wins over title, and a zero
        // amount still gives a row.
        const Json cashflows = parsed(R"([
            {"type": "in", "amount": "2000", "title": "Deposit", "payment_method": "bank", "transaction_date": "2025-03-05T10:00:00"},
            {"type": "OUT", "amount": 500, "description": "Petty cash", "title": "ignored"},
            {"amount": 0, "created_at": "2025-03-05T08:15:00Z"},
            {"type": "other", "amount": 100}
        ])");
        // Only cash sales give rows. Without an invoice number the label is "Sale #" plus the id's
        // first eight characters, and without created_at the time is empty.
        const Json sales = parsed(R"({"results": [
            {"id": "0123456789abcdef0123456789abcdef0123", "payment_method": "cash", "paid_amount": 300, "total": 300},
            {"id": "x1", "invoice_number": 42, "payment_method": "card", "paid_amount": 900, "total": 900},
            {"id": "x2", "invoice_number": "INV-0007", "paid_amount": 50, "total": 50, "created_at": "2025-03-05T09:00:00Z"}
        ]})");
        // Only cash expenses count, with a missing method counting as cash. The zero Refund gives
        // no row, unlike a zero cash book entry.
        const Json expenses = parsed(R"({"results": [
            {"title": "Fuel", "amount": "3000", "payment_method": "Cash", "incurred_on": "2025-03-05"},
            {"description": "Airtime", "amount": 1000, "payment_method": "Mobile Money"},
            {"amount": 250},
            {"title": "Refund", "amount": 0}
        ]})");
        const CashDrawerDay day = CashDrawerDay::read(cashflows, sales, expenses);
        // Sales come before cash book entries, each in reply order; out rows likewise put cash
        // book entries before expenses.
        const QList<CashDrawerRow> in{{"Sale #01234567", 300, "", "sale"},
                                      {"Sale INV-0007", 50, "9:00 AM", "sale"},
                                      {"Deposit", 2000, "10:00 AM", "in"},
                                      {"Cash In", 0, "8:15 AM", "in"}};
        const QList<CashDrawerRow> out{{"Petty cash", 500, "", "out"},
                                       {"Cash Out", 100, "", "other"},
                                       {"Fuel", 3000, "12:00 AM", "expense"},
                                       {"Expense", 250, "", "expense"}};
        QCOMPARE(day.moneyIn, in);
        QCOMPARE(day.moneyOut, out);
        QCOMPARE(day.moneyInTotal(), 2350.0);
        QCOMPARE(day.moneyOutTotal(), 3850.0);
        // 1,000 + 2,350 − 3,850 = −500: opening plus in minus out, with a negative result kept.
        QCOMPARE(day.closingBalance(1000), -500.0);
    }

    void missingListsGiveNoRows()
    {
        // The cash book may also come as an object with results; null or absent results give no
        // rows, not an error.
        const CashDrawerDay day = CashDrawerDay::read(parsed(R"({"results": null})"), parsed("{}"), parsed("{}"));
        QVERIFY(day.moneyIn.isEmpty());
        QVERIFY(day.moneyOut.isEmpty());
    }

    // Each row breaks one reply: sales must be an object, results a list, the cash book not text,
    // and every listed entry an object.
    void repliesOfTheWrongFormFail_data()
    {
        QTest::addColumn<QString>("cashflows");
        QTest::addColumn<QString>("sales");
        QTest::addColumn<QString>("expenses");
        QTest::newRow("sales as a bare array") << "[]" << "[]" << "[]";
        QTest::newRow("cash book as text") << "\"oops\"" << "{}" << "[]";
        QTest::newRow("results not a list") << "{\"results\": 5}" << "{}" << "[]";
        QTest::newRow("a row that is no object") << "[]" << "{\"results\": [7]}" << "[]";
        QTest::newRow("an expense that is no object") << "[]" << "{}" << "[null]";
    }
    void repliesOfTheWrongFormFail()
    {
        QFETCH(QString, cashflows);
        QFETCH(QString, sales);
        QFETCH(QString, expenses);
        QVERIFY_THROWS_EXCEPTION(FormatException,
                                 CashDrawerDay::read(Json::parse(cashflows.toStdString()), Json::parse(sales.toStdString()),
                                                     Json::parse(expenses.toStdString())));
    }
};

TESOKA_TEST(CashDrawerDayTest);
#include "CashDrawerDayTest.moc"
