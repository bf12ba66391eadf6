/*
 * Checks the cash drawer screen end to end against the backend double. It covers the requests a
 * day's load sends, the figures and rows it shows, and a best-effort opening balance. It also
 * covers date picking with stale loads, the entry dialog's checks and posts, idempotent retries,
 * offline queueing, reloads driven by ShopDataChanges, and scroll clearance of the floating
 * buttons. Each slot builds its own CashDrawerFixture, seeds records, opens the screen, acts, and
 * waits with settle() or QTRY before checking, since loads and posts reply asynchronously.
 */
#include "CashDrawerFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "features/shared/providers/CashflowProviders.h"
#include "features/shared/providers/ShopDataChanges.h"
#include "support/FakeConnectivity.h"
#include "support/FloatingCover.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QSignalSpy>
#include <QToolButton>

namespace {

const QColor green = AppColors::systemGreen;
const QColor red = AppColors::systemRed;

// The snack expected when an entry could not be sent and was queued instead.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// A day that opened with 50,000 and took a cash sale of 10,000: 60,000 in the drawer.
void seedDay(CashDrawerFixture &f)
{
    const QDate today = CashDrawerFixture::today();
    setOpeningBalance(f.backend(), today, QStringLiteral("50000.00"));
    f.addDaySale(today, {{"payment_method", "cash"}, {"total", 10000.0}, {"amount_paid", 10000.0}});
}

// Cash In of 15,000 for today, added from the cash book.
void addFromTheCashBook(CashDrawerFixture &f)
{
    // Uses the same fields the screen posts for its own Money In, title and description alike, so
    // both paths give the same row and a closing of 60,000 + 15,000 = 75,000.
    const Json entry{{"title", "Float"},
                     {"description", "Float"},
                     {"amount", 15000.0},
                     {"type", "in"},
                     {"transaction_date", CashDrawerFixture::dayText(CashDrawerFixture::today())},
                     {"payment_method", "cash"}};
    // Created through the cash book's provider rather than the screen, so the screen can learn of
    // it only through ShopDataChanges.
    const auto created = testing::await(f.signedIn.container.read(cashflowNotifierProvider).createCashflow(entry));
    QVERIFY(created);
}

int drawerLoads(CashDrawerFixture &f)
{
    // Each load asks for the opening balance once, so counting these requests counts loads.
    return f.backend().requestCount("GET", "/cashflow/opening-balance/");
}

} // namespace

class CashDrawerScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // One load sends these four GETs in this order, with the same day at both ends of each range
    // and page_size=1000 on sales and expenses.
    void theFourRequestsGoInOrder()
    {
        CashDrawerFixture f;
        f.open();
        const QString d = day(CashDrawerFixture::today());
        QCOMPARE(f.readLog(), (QStringList{"/cashflow/opening-balance/?date=" + d,
                                           "/cashflow/?start_date=" + d + "&end_date=" + d,
                                           "/sales/?start_date=" + d + "&end_date=" + d + "&page_size=1000",
                                           "/expenses/?start_date=" + d + "&end_date=" + d + "&page_size=1000"}));
        // The day label is in US English whatever the system locale.
        QCOMPARE(f.screen->dayText(),
                 QLocale(QLocale::English, QLocale::UnitedStates)
                     .toString(CashDrawerFixture::today(), QStringLiteral("dddd, MMMM dd, yyyy")));
    }

    // Traced: the opening balance is 50,000. Money in is 12,000: the 10,000 cash sale plus the
    // 2,000 deposit. The card sale, the cash sale paid 0 and yesterday's sale add nothing. Money
    // out is 3,000 for Fuel, and the mobile money Airtime is dropped. Net 9,000 shows green, and
    // closing is 59,000.
    void theDaysCashAddsUp()
    {
        CashDrawerFixture f;
        const QDate today = CashDrawerFixture::today();
        setOpeningBalance(f.backend(), today, QStringLiteral("50000.00"));
        f.addDaySale(today, {{"payment_method", "cash"}, {"total", 10000.0}, {"amount_paid", 10000.0}});
        f.addDaySale(today, {{"payment_method", "card"}, {"total", 5000.0}, {"amount_paid", 5000.0}});
        f.addDaySale(today, {{"payment_method", "cash"}, {"total", 5000.0}, {"amount_paid", 0.0}});
        f.addDaySale(today.addDays(-1), {{"payment_method", "cash"}, {"total", 700.0}, {"amount_paid", 700.0}});
        f.addDayCashflow(today, {{"type", "in"}, {"amount", "2000.00"}, {"title", "Deposit"}, {"payment_method", "bank"}});
        f.addDayExpense(today, {{"title", "Fuel"}, {"amount", "3000.00"}, {"payment_method", "Cash"}});
        f.addDayExpense(today, {{"title", "Airtime"}, {"amount", "1000.00"}, {"payment_method", "Mobile Money"}});
        f.open();
        QCOMPARE(f.figure("openingBalance"), QStringLiteral("UGX 50,000"));
        QCOMPARE(f.figure("moneyIn"), QStringLiteral("UGX 12,000"));
        QCOMPARE(f.figure("moneyOut"), QStringLiteral("UGX 3,000"));
        QCOMPARE(f.figure("netChange"), QStringLiteral("UGX 9,000"));
        QCOMPARE(f.figureColor("netChange"), green);
        QCOMPARE(f.figure("closingBalance"), QStringLiteral("UGX 59,000"));
        // The cash sale paid 0 gives no row, so there are three rows.
        QCOMPARE(f.shownRows().size(), 3);
        QVERIFY(f.shownRows().first().startsWith(QStringLiteral("Sale INV-")));
        QVERIFY(f.shownRows().first().contains(QStringLiteral("|+UGX 10,000|")));
        // Cashflows are seeded with a bare date, so they show as midnight.
        QCOMPARE(f.shownRows().at(1), QStringLiteral("Deposit|+UGX 2,000|12:00 AM"));
        QCOMPARE(f.shownRows().at(2), QStringLiteral("Fuel|-UGX 3,000|12:00 AM"));
    }

    // The sale with change gives 9,500, the split without cash 0, and the split with cash 600:
    // 10,100 in all, in two rows. Amount texts are sorted because row order is not what is tested
    // here.
    void onlyTheCashKeptIsCounted()
    {
        CashDrawerFixture f;
        const QDate today = CashDrawerFixture::today();
        f.addDaySale(today, {{"payment_method", "CASH"}, {"total", 9500.0}, {"amount_paid", 10000.0}});
        f.addDaySale(today, {{"payment_method", "CASH"}, {"total", 1000.0}, {"amount_paid", 1000.0},
                             {"payments", {{{"payment_method", "CARD"}, {"amount", 500.0}},
                                           {{"payment_method", "MOBILE_MONEY"}, {"amount", 500.0}}}}});
        f.addDaySale(today, {{"payment_method", "CASH"}, {"total", 1000.0}, {"amount_paid", 1000.0},
                             {"payments", {{{"payment_method", "CASH"}, {"amount", 600.0}},
                                           {{"payment_method", "CARD"}, {"amount", 400.0}}}}});
        f.open();
        QStringList amounts;
        for (const QString &row : f.shownRows())
            amounts << row.section(QLatin1Char('|'), 1, 1);
        amounts.sort();
        QCOMPARE(amounts, (QStringList{"+UGX 600", "+UGX 9,500"}));
        QCOMPARE(f.figure("moneyIn"), QStringLiteral("UGX 10,100"));
    }

    // Opening 1,000 with one 4,000 out and a 0 in gives net −4,000 in red and closing −3,000.
    // Expected texts come from Formatters::currency, so the negative form is not fixed here.
    void moreOutThanInIsRed()
    {
        CashDrawerFixture f;
        const QDate today = CashDrawerFixture::today();
        setOpeningBalance(f.backend(), today, QStringLiteral("1000.00"));
        f.addDayCashflow(today, {{"type", "OUT"}, {"amount", "4000.00"}, {"title", "Float to the bank"}});
        f.addDayCashflow(today, {{"amount", "0.00"}});
        f.open();
        QCOMPARE(f.figure("netChange"), Formatters::currency(-4000));
        QCOMPARE(f.figureColor("netChange"), red);
        QCOMPARE(f.figure("closingBalance"), Formatters::currency(-3000));
        // The empty entry still shows as Cash In, and in rows come first.
        QCOMPARE(f.shownRows(), (QStringList{"Cash In|+UGX 0|12:00 AM", "Float to the bank|-UGX 4,000|12:00 AM"}));
    }

    // Opening balance text is read leniently. A 404 or a reply that is not an object gives 0 with
    // no snack, and the rest of the day still loads.
    void theOpeningBalanceIsBestEffort_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<double>("opening");
        QTest::newRow("decimal text") << BackendReply::json(200, {{"opening_balance", "1500.5"}}) << 1500.5;
        QTest::newRow("not found") << BackendReply::detail(404, "Not found.") << 0.0;
        QTest::newRow("not an object") << BackendReply::raw(200, "[1]") << 0.0;
    }
    void theOpeningBalanceIsBestEffort()
    {
        QFETCH(BackendReply, reply);
        QFETCH(double, opening);
        CashDrawerFixture f;
        f.addDayCashflow(CashDrawerFixture::today(), {{"type", "in"}, {"amount", "2000.00"}});
        // Only the next opening-balance request gets this reply.
        f.backend().scriptOnce("GET", "/cashflow/opening-balance/", reply);
        f.open();
        QCOMPARE(f.screen->openingBalance(), opening);
        QCOMPARE(f.figure("moneyIn"), QStringLiteral("UGX 2,000"));
        QCOMPARE(f.snackText(), QString());
    }

    // After a good load, picking yesterday with a sales reply that is a bare array fails that
    // load. An error snack shows, and the rows already on screen stay.
    void aWrongReplyKeepsTheRowsShown()
    {
        CashDrawerFixture f;
        f.addDayCashflow(CashDrawerFixture::today(), {{"type", "in"}, {"amount", "2000.00"}, {"title", "Deposit"}});
        f.open();
        f.backend().scriptOnce("GET", "/sales/", BackendReply::raw(200, "[]"));
        f.picker.answers = {CashDrawerFixture::today().addDays(-1)};
        f.screen->dateButton()->click();
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Error loading cash drawer: ")));
        // The snack can appear before the load ends; settle() waits for it.
        f.settle();
        QCOMPARE(f.snackColor(), AppTheme::errorColor);
        QCOMPARE(f.shownRows(), QStringList{"Deposit|+UGX 2,000|12:00 AM"});
    }

    // Picks today, today again, then cancels. Only the first pick reloads, so there are two loads
    // in all. Every pick opens the picker at today, bounded from 2020-01-01 to today.
    void pickingTheDayShownReloadsOnceThenNoMore()
    {
        CashDrawerFixture f;
        f.open();
        const QDate today = CashDrawerFixture::today();
        f.picker.answers = {today, today, std::nullopt};
        for (int i = 0; i < 3; ++i) {
            f.screen->dateButton()->click();
            f.settle();
        }
        QCOMPARE(f.backend().requestCount("GET", "/cashflow/opening-balance/"), 2);
        QCOMPARE(f.picker.asked.size(), 3);
        QCOMPARE(f.picker.asked.first().initialDate, today);
        QCOMPARE(f.picker.asked.first().firstDate, QDate(2020, 1, 1));
        QCOMPARE(f.picker.asked.first().lastDate, today);
    }

    // Day A's opening-balance reply is held while day B loads to its end. A's load then finishes,
    // as its expenses request shows, yet the screen keeps B's balance, rows and day.
    void onlyTheLatestDayIsShown()
    {
        CashDrawerFixture f;
        const QDate dayA = CashDrawerFixture::today().addDays(-2);
        const QDate dayB = CashDrawerFixture::today().addDays(-1);
        setOpeningBalance(f.backend(), dayA, QStringLiteral("111.00"));
        setOpeningBalance(f.backend(), dayB, QStringLiteral("222.00"));
        f.addDayCashflow(dayA, {{"type", "in"}, {"amount", "1000.00"}, {"title", "Day A"}});
        f.addDayCashflow(dayB, {{"type", "in"}, {"amount", "2000.00"}, {"title", "Day B"}});
        f.open();
        f.backend().scriptOnce("GET", "/cashflow/opening-balance/", BackendReply::route().held());
        f.picker.answers = {dayA, dayB};
        f.screen->dateButton()->click();
        // Waits until A's request is really held before picking B.
        QTRY_COMPARE(f.backend().heldRequestCount(), 1);
        f.screen->dateButton()->click();
        QTRY_COMPARE(f.backend().requestCount("GET", "/expenses/"), 2); // day B's load has ended
        f.backend().releaseHeldRequests();
        f.settle();
        QCOMPARE(f.backend().requestCount("GET", "/expenses/"), 3); // day A's load ran to its end
        QCOMPARE(f.screen->openingBalance(), 222.0);
        QCOMPARE(f.shownRows(), QStringList{"Day B|+UGX 2,000|12:00 AM"});
        QCOMPARE(f.screen->selectedDay().date(), dayB);
    }

    // Empty fields are Required. An amount must parse, be finite, be positive and be small enough,
    // and 10,000,000,000,000 is already too large. 1e17 in hundredths is 1e19, past the 64-bit
    // maximum of about 9.22e18. −1e17 gives Invalid amount rather than Must be positive.
    void theEntryDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("descriptionError");
        QTest::addColumn<QString>("amountError");
        QTest::newRow("empty") << "" << "" << "Required" << "Required";
        QTest::newRow("letters") << "Float" << "12x" << "" << "Invalid amount";
        QTest::newRow("zero") << "Float" << "0" << "" << "Must be positive";
        QTest::newRow("negative") << "Float" << "-5" << "" << "Must be positive";
        QTest::newRow("the money limit") << "Float" << "10000000000000" << "" << "Invalid amount";
        QTest::newRow("past 64 bits in hundredths") << "Float" << "100000000000000000" << "" << "Invalid amount";
        QTest::newRow("exponent past the limit") << "Float" << "1e17" << "" << "Invalid amount";
        QTest::newRow("negative past the limit") << "Float" << "-1e17" << "" << "Invalid amount";
        QTest::newRow("not a number") << "Float" << "nan" << "" << "Invalid amount";
        QTest::newRow("infinity") << "Float" << "inf" << "" << "Invalid amount";
    }
    void theEntryDialogChecksItsFields()
    {
        QFETCH(QString, description);
        QFETCH(QString, amount);
        QFETCH(QString, descriptionError);
        QFETCH(QString, amountError);
        CashDrawerFixture f;
        f.open();
        f.add(true, description, amount);
        AppDialog *dialog = f.dialog();
        // A rejected entry keeps the dialog open and posts nothing.
        QVERIFY(dialog && !dialog->isFinished());
        QCOMPARE(dialog->findChild<CustomInput *>(QStringLiteral("descriptionInput"))->errorText().value_or(QString()),
                 descriptionError);
        QCOMPARE(dialog->findChild<CustomInput *>(QStringLiteral("amountInput"))->errorText().value_or(QString()),
                 amountError);
        QCOMPARE(f.backend().requestCount("POST", "/cashflow/"), 0);
    }

    void anEntryIsPostedForTheDayShown_data()
    {
        QTest::addColumn<bool>("moneyIn");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QColor>("snackColor");
        QTest::newRow("money in") << true << "in" << "Money In added successfully" << AppTheme::successColor;
        // Money Out's success snack uses the error color.
        QTest::newRow("money out") << false << "out" << "Money Out added successfully" << AppTheme::errorColor;
    }
    void anEntryIsPostedForTheDayShown()
    {
        QFETCH(bool, moneyIn);
        QFETCH(QString, type);
        QFETCH(QString, snack);
        QFETCH(QColor, snackColor);
        CashDrawerFixture f;
        f.open();
        const QDate past = CashDrawerFixture::today().addDays(-3);
        // The post must carry the day picked three days back, not today.
        f.picker.answers = {past};
        f.screen->dateButton()->click();
        f.settle();
        // Blank-looking but non-empty text passes the description check and is posted as typed.
        f.add(moneyIn, QStringLiteral("   "), QStringLiteral("2500.50"));
        QTRY_COMPARE(f.snackText(), snack);
        QCOMPARE(f.snackColor(), snackColor);
        f.settle();
        const auto post = f.backend().lastRequest("POST", "/cashflow/");
        QVERIFY(post);
        // Compared with this dump byte for byte, so key order and number form count. "2500.50"
        // goes out as 2500.5, title repeats the description, and payment_method is cash.
        const Json expected{{"title", "   "},
                            {"description", "   "},
                            {"amount", 2500.5},
                            {"type", type.toStdString()},
                            {"transaction_date", CashDrawerFixture::dayText(past)},
                            {"payment_method", "cash"}};
        QCOMPARE(QString::fromUtf8(post->body), QString::fromStdString(expected.dump()));
        // The three loads are the opening one, the pick, and the reload after the post.
        QCOMPARE(f.backend().requestCount("GET", "/cashflow/opening-balance/"), 3); // the day loaded again
        // 2,500.5 shows rounded to UGX 2,501.
        QCOMPARE(f.shownRows(), QStringList{QStringLiteral("   |") + (moneyIn ? "+" : "-") + "UGX 2,501|12:00 AM"});
        const Json stored = f.backend().collection(QStringLiteral("/cashflow/")).items().back();
        // The posted body has no category_id, yet the stored record holds that key as null.
        QVERIFY(stored.contains("category_id") && stored["category_id"].is_null());
    }

    void aRefusedEntryShowsTheError()
    {
        CashDrawerFixture f;
        f.open();
        f.backend().scriptOnce("POST", "/cashflow/", BackendReply::detail(400, "Nope."));
        f.add(true, QStringLiteral("Float"), QStringLiteral("100"));
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Error: ")));
        QCOMPARE(f.snackColor(), AppTheme::errorColor);
    }

    // The first post is held past a 500 ms receive timeout, so the client reports an error though
    // the backend applied it. The retry reuses its Idempotency-Key, so the backend keeps one
    // record. After that success, a new entry gives a second record.
    void theSameEntryAfterALostReplyIsPostedOnce()
    {
        ScopedDurations durations;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(500);
        CashDrawerFixture f;
        f.open();
        // Applied by the backend; its answer comes after the client gave up.
        f.backend().scriptOnce("POST", "/cashflow/", BackendReply::route().held());
        f.add(true, QStringLiteral("Float"), QStringLiteral("100"));
        QTRY_VERIFY(f.snackText().startsWith(QStringLiteral("Error: ")));
        f.add(true, QStringLiteral("Float"), QStringLiteral("100"));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Money In added successfully"));
        f.settle();
        const auto posts = f.backend().requests("POST", "/cashflow/");
        QCOMPARE(posts.size(), 2);
        QVERIFY(!posts[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
        QCOMPARE(f.backend().collection(QStringLiteral("/cashflow/")).size(), 1);

        f.add(true, QStringLiteral("Float"), QStringLiteral("100")); // after a success: a new entry
        QTRY_COMPARE(f.backend().collection(QStringLiteral("/cashflow/")).size(), 2);
        f.settle();
    }

    // With no connectivity, a shop database and offline queue ready, and the backend refused, a
    // Money Out is queued. The result is a warning-colored snack, one pending request and no
    // reload, and resume() must then return true.
    void aKeptEntryIsADeferredSuccess()
    {
        CashDrawerFixture f;
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f.signedIn.shopId());
        OfflineQueueService::instance().initialize();
        f.open();
        f.backend().refuse();
        f.add(false, QStringLiteral("Petty cash"), QStringLiteral("300"));
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
        QCOMPARE(f.screen->runningLoads(), 0); // the day is not loaded again
        QVERIFY(f.backend().resume());
    }

    // An entry from the cash book or from the screen reloads once: at once when the drawer is
    // shown, or on showing when it was hidden. Showing again with nothing changed loads nothing.
    // After a failed first load, showing again loads once more, and the closing balance is 60,000.
    void theDrawerFollowsTheCashBook_data()
    {
        QTest::addColumn<bool>("firstLoadFails");
        QTest::addColumn<bool>("hidden"); // another page over the drawer meanwhile
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<QString>("closing");
        QTest::newRow("cash book entry while hidden") << false << true << "cash book" << 1 << "UGX 75,000";
        QTest::newRow("cash book entry while shown") << false << false << "cash book" << 1 << "UGX 75,000";
        QTest::newRow("its own Money In") << false << false << "money in" << 1 << "UGX 75,000";
        QTest::newRow("shown again, nothing changed") << false << true << "none" << 0 << "UGX 60,000";
        QTest::newRow("shown again after a failed load") << true << true << "none" << 1 << "UGX 60,000";
    }
    void theDrawerFollowsTheCashBook()
    {
        QFETCH(bool, firstLoadFails);
        QFETCH(bool, hidden);
        QFETCH(QString, entry);
        QFETCH(int, reloads);
        QFETCH(QString, closing);
        CashDrawerFixture f;
        seedDay(f);
        if (firstLoadFails)
            f.backend().scriptOnce("GET", "/sales/", BackendReply::detail(500, "Database down"));
        f.open();
        const int loads = drawerLoads(f);
        QSignalSpy told(&f.signedIn.container.read(shopDataChangesProvider), &ShopDataChanges::changed);
        if (hidden)
            f.screen->hide();

        if (entry == QLatin1String("cash book"))
            addFromTheCashBook(f);
        else if (entry == QLatin1String("money in"))
            f.add(true, QStringLiteral("Float"), QStringLiteral("15000"));
        if (entry != QLatin1String("none"))
            QTRY_COMPARE(told.count(), 1);
        f.settle();
        if (hidden) {
            QCOMPARE(drawerLoads(f), loads); // nothing asked while hidden
            f.screen->show();
            f.settle();
        }
        QCOMPARE(drawerLoads(f), loads + reloads);
        QCOMPARE(f.figure("closingBalance"), closing);
    }

    // At a real line's pace: the change of its own entry comes while the
    // reload it started is still out, and is left to that reload.
    void itsOwnEntryToldDuringItsReloadLoadsOnce()
    {
        CashDrawerFixture f;
        seedDay(f);
        f.open();
        // The reload's opening balance answers 300 ms late, so the change signal from the post
        // arrives while that reload still runs.
        f.backend().scriptOnce("GET", "/cashflow/opening-balance/", BackendReply::route().after(300));
        int loadsWhenTold = -1;
        QObject::connect(&f.signedIn.container.read(shopDataChangesProvider), &ShopDataChanges::changed, f.screen,
                         [&f, &loadsWhenTold] { loadsWhenTold = f.screen->runningLoads(); });
        f.add(true, QStringLiteral("Float"), QStringLiteral("15000"));
        QTRY_VERIFY(loadsWhenTold >= 0);
        // Exactly that one reload was running when the change was told.
        QCOMPARE(loadsWhenTold, 1);
        f.settle();
        // The opening load plus that reload: the change started no third load.
        QCOMPARE(drawerLoads(f), 2);
        QCOMPARE(f.figure("closingBalance"), QStringLiteral("UGX 75,000"));
    }

    // The page as the shell leaves it in each window (less the sidebar and top bar).
    void theLastFiguresScrollClearOfTheMoneyButtons_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::newRow("in the shell at 1024 x 600") << QSize(784, 536);
        QTest::newRow("in the shell at 1280 x 720") << QSize(1040, 656);
    }

    // Two rows each way make the list long enough to scroll. At each page size, the last two
    // figures must scroll clear of the floating buttons that hold Money In.
    void theLastFiguresScrollClearOfTheMoneyButtons()
    {
        QFETCH(QSize, page);
        CashDrawerFixture f;
        const QDate today = CashDrawerFixture::today();
        setOpeningBalance(f.backend(), today, QStringLiteral("250000.00"));
        f.addDaySale(today, {{"payment_method", "cash"}, {"total", 9500.0}, {"amount_paid", 9500.0}});
        f.addDayCashflow(today, {{"type", "in"}, {"amount", "100000.00"}, {"title", "Float"}, {"payment_method", "cash"}});
        f.addDayCashflow(today, {{"type", "out"}, {"amount", "8000.00"}, {"title", "Cleaning"}, {"payment_method", "cash"}});
        f.addDayExpense(today, {{"title", "Boda boda"}, {"amount", "6000.00"}, {"payment_method", "Cash"}});
        f.window.resize(page);
        f.open();
        // Confirms the seeding gave two rows each way before anything is measured.
        QCOMPARE(f.screen->day().moneyIn.size(), 2);
        QCOMPARE(f.screen->day().moneyOut.size(), 2);

        QWidget *floating = f.screen->findChild<AdaptiveScaffold *>()->floatingActionButton();
        QVERIFY(floating->isAncestorOf(f.screen->moneyInButton()));
        // Each figure must get an empty text from atEnd, retried until the layout settles.
        for (const QString &figure : {QStringLiteral("netChange"), QStringLiteral("closingBalance")})
            QTRY_COMPARE(floating_cover::atEnd(f.screen->list(), figure, floating), QString());
    }
};

TESOKA_TEST(CashDrawerScreenTest);
#include "CashDrawerScreenTest.moc"
