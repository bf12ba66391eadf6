/*
 * Drives the cash-book list screen against the backend double of CashflowFixture: each test seeds
 * entries, shows the screen, waits for the notifier to stop loading, then reads the screen through
 * its accessors (body view, summary band, tab bar, cards, dialogs). Backend traffic is checked
 * through listQueries, so the order and count of recorded GET "/cashflow/" queries is itself what
 * several tests assert, and most steps that start a load are followed by a QTRY wait before the
 * next check. The helpers in the anonymous namespace pull texts and colours out of cards and the
 * summary band. The last routing tests build a CashflowShell instead of the fixture and follow the
 * router's location.
 */
#include "CashflowFixture.h"
#include "CashflowShell.h"
#include "features/more/screens/CashDrawerScreen.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/theme/AppTheme.h"
#include "core/utils/Clock.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/cashflow/screens/CashflowCard.h"
#include "features/cashflow/screens/CashflowListScreen.h"
#include "features/cashflow/screens/CashflowSummaryBand.h"
#include "support/FakeDatePicker.h"
#include "support/ScopedStore.h"
#include "support/ShownToolTip.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using cashflow_detail::CashflowCard;
using testing::await;

namespace {

// The snack text expected when a void is refused by the backend and queued offline;
// aKeptVoidKeepsTheList compares it exactly.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// Colour checks compare only the WindowText role of the label's palette.
QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// qobject_cast yields null when the row at that index is not a CashflowCard; cardTitles skips such
// rows, while the other callers dereference the result directly.
CashflowCard *cardAt(CashflowListScreen *screen, int index)
{
    return qobject_cast<CashflowCard *>(screen->list()->rowAt(index));
}

// Rows that are not cards add nothing, so the list returned can be shorter than itemCount.
QStringList cardTitles(CashflowListScreen *screen)
{
    QStringList titles;
    for (int i = 0; i < screen->list()->itemCount(); ++i)
        if (CashflowCard *card = cardAt(screen, i))
            titles << card->titleLabel()->text();
    return titles;
}

// Order is cash in, cash out, net, the same order as the "expected" column of the summary test.
QStringList figures(CashflowListScreen *screen)
{
    const auto *band = screen->summary();
    return {band->cashInLabel()->text(), band->cashOutLabel()->text(), band->netLabel()->text()};
}

// Waits up to 5000 ms for the notifier to leave loading; a timeout only warns, so the test's own
// assertions report the failure.
CashflowListScreen *showLoaded(CashflowFixture &f)
{
    auto *screen = f.show<CashflowListScreen>();
    if (!QTest::qWaitFor([&f] { return !f.notifier().state().isLoading(); }, 5000))
        qWarning("the screen is still loading");
    return screen;
}

// Presses four pixels in from the top-left corner so the click lands inside the widget.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

} // namespace

// The cash-book list against the backend double: the tabs and their loads,
// the totals of the rows shown, the cards, the filter dialog, voiding, and
// the error view with "Retry".
class CashflowListScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each "rows" string is split at the space into a type and an amount; "expected" holds cash
    // in, cash out and net. For "net up", in 5000 and out 2000 + 1000 = 3000 give net 2000; a type
    // of "other" is summed with cash out, so 500 in and 500 out give a net of 0, which still
    // counts as green.
    void theSummaryCoversTheRowsShown_data()
    {
        QTest::addColumn<QStringList>("rows"); // "type amount"
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("netGreen");
        QTest::newRow("net up") << QStringList{"in 5000", "out 2000", "out 1000"}
                                << QStringList{"UGX 5,000", "UGX 3,000", "UGX 2,000"} << true;
        QTest::newRow("net down") << QStringList{"in 1000", "out 3000"}
                                  << QStringList{"UGX 1,000", "UGX 3,000", "-UGX 2,000"} << false;
        QTest::newRow("another type counts out") << QStringList{"in 500", "other 500"}
                                                 << QStringList{"UGX 500", "UGX 500", "UGX 0"} << true;
    }
    // Each row seeds one entry with its type and amount as text; the cash-in label must read as
    // success and cash-out as error whatever the figures, and only the net colour follows the
    // sign.
    void theSummaryCoversTheRowsShown()
    {
        QFETCH(QStringList, rows);
        QFETCH(bool, netGreen);
        CashflowFixture f;
        for (const QString &row : rows) {
            const QStringList parts = row.split(' ');
            f.seed({{"type", parts[0].toStdString()}, {"amount", parts[1].toStdString()}});
        }
        auto *screen = showLoaded(f);
        QCOMPARE(screen->bodyView(), QStringLiteral("rows"));
        QTEST(figures(screen), "expected");
        QCOMPARE(textColor(screen->summary()->netLabel()), netGreen ? AppColors::success : AppColors::error);
        QCOMPARE(textColor(screen->summary()->cashInLabel()), AppColors::success);
        QCOMPARE(textColor(screen->summary()->cashOutLabel()), AppColors::error);
    }

    // Seeds one entry of each type so every tab's load is told apart by what it shows.
    void eachTabStartsOneLoadWithItsType()
    {
        CashflowFixture f;
        f.seed({{"type", "in"}, {"amount", "5000"}});
        f.seed({{"type", "out"}, {"amount", "2000"}});
        f.seed({{"type", "other"}, {"amount", "700"}});
        auto *screen = showLoaded(f);
        // One GET with an empty query: showing the screen makes exactly one load.
        QCOMPARE(f.listQueries(), QStringList{QString()}); // the holder's own first load only
        const QStringList tabs{screen->tabBar()->tabText(0), screen->tabBar()->tabText(1), screen->tabBar()->tabText(2)};
        QCOMPARE(tabs, (QStringList{"All", "Cash In", "Cash Out"}));

        screen->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(!f.notifier().state().isLoading());
        // Under "Cash In" only the 5000 entry is shown: in 5000, out 0, net 5000.
        QCOMPARE(figures(screen), (QStringList{"UGX 5,000", "UGX 0", "UGX 5,000"}));
        screen->tabBar()->setCurrentIndex(2);
        QTRY_VERIFY(!f.notifier().state().isLoading());
        // Each tab change adds one load, in order, carrying its type; the All tab carries no type.
        QCOMPARE(f.listQueries(), (QStringList{QString(), "type=in", "type=out"}));
        screen->tabBar()->setCurrentIndex(0);
        // Going back to All makes a fourth load, again with an empty query; QTRY waits because the
        // load is started asynchronously.
        QTRY_COMPARE(f.listQueries().size(), 4);
        QCOMPARE(f.listQueries().last(), QString());
        QTRY_VERIFY(!f.notifier().state().isLoading());
        // The card at index 2 is expected to be the "other" entry, drawn with an "out" arrow and
        // the error colour.
        CashflowCard *other = cardAt(screen, 2);
        QCOMPARE(other->arrow()->property("direction").toString(), QStringLiteral("out"));
        QCOMPARE(textColor(other->amountLabel()), AppColors::error);
    }

    // The first entry fills category, description, reconciled flag, a known method code and a
    // date; the second has no category, no description and the unlisted method code "voucher".
    void cardsShowTheirEntry()
    {
        CashflowFixture f;
        f.seed({{"category_id", f.floatId.toStdString()}, {"description", "Morning float"}, {"is_reconciled", true},
                {"payment_method", "mobile"}, {"transaction_date", "2025-03-05"}});
        f.seed({{"type", "out"}, {"payment_method", "voucher"}});
        auto *screen = showLoaded(f);
        // The title is the category name, or "Uncategorized" when the entry has none.
        QCOMPARE(cardTitles(screen), (QStringList{"Float", "Uncategorized"}));
        CashflowCard *first = cardAt(screen, 0);
        // The day is formatted "MMM dd, yyyy"; a known method code is shown by its label.
        QCOMPARE(first->findChild<QLabel *>("cashflowDay")->text(), QStringLiteral("Mar 05, 2025"));
        QCOMPARE(first->findChild<QLabel *>("cashflowMethod")->text(), QStringLiteral("Mobile Money"));
        QVERIFY(first->descriptionLabel()->isVisible());
        QVERIFY(first->reconciledBadge()->isVisible());
        CashflowCard *second = cardAt(screen, 1);
        QVERIFY(!second->descriptionLabel()->isVisible());
        QVERIFY(!second->reconciledBadge()->isVisible());
        // An unlisted method code is shown as it is stored.
        QCOMPARE(second->findChild<QLabel *>("cashflowMethod")->text(), QStringLiteral("voucher"));

        // Clicking a card's title shows a snack explaining that posted entries cannot be edited.
        click(second->titleLabel());
        QCOMPARE(f.snackText(),
                 QStringLiteral("Posted transactions are immutable. Void it and create a corrected entry if needed."));
    }

    // The tooltip must show markup characters literally rather than rendering them.
    void aDescriptionThatLooksLikeMarkupShowsAsWrittenInItsToolTip()
    {
        CashflowFixture f;
        f.seed({{"description", "<h1>Float</h1> & change"}});
        auto *screen = showLoaded(f);
        QCOMPARE(cardTitles(screen).size(), 1);
        QCOMPARE(testing::shownToolTip(cardAt(screen, 0)->descriptionLabel()), QStringLiteral("<h1>Float</h1> & change"));
    }

    // Starts on the "Cash Out" tab so the type part of each query shows which tab a load came
    // from.
    void theFilterDialogAppliesClearsOrKeeps()
    {
        CashflowFixture f;
        FakeDatePicker picker;
        auto *screen = showLoaded(f);
        screen->tabBar()->setCurrentIndex(2);
        QTRY_VERIFY(!f.notifier().state().isLoading());

        screen->filterButton()->click();
        auto *dialog = f.openDialog<AppDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Filter Cashflows"));
        dialog->findChild<ToggleSwitch *>("reconciledSwitch")->click();
        dialog->action("Apply")->click();
        // Applying with the reconciled switch on adds is_reconciled=true after the type.
        QTRY_COMPARE(f.listQueries().last(), QStringLiteral("type=out&is_reconciled=true"));
        QTRY_VERIFY(!f.notifier().state().isLoading());

        // Switched off and dismissed: kept without loading, sent by the next tab change.
        screen->filterButton()->click();
        dialog = f.openDialog<AppDialog>();
        dialog->findChild<ToggleSwitch *>("reconciledSwitch")->click();
        dialog->done(ModalOverlay::noAnswer);
        // Snapshot of the load count; the dismissed dialog must not add to it.
        const int loads = f.listQueries().size();
        // One pass of the event loop gives any queued load a chance to start before the count is
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(f.listQueries().size(), loads);
        screen->tabBar()->setCurrentIndex(1);
        // The switch turned off in the dismissed dialog is kept: the next tab change sends no
        // is_reconciled.
        QTRY_COMPARE(f.listQueries().last(), QStringLiteral("type=in"));
        QTRY_VERIFY(!f.notifier().state().isLoading());

        screen->filterButton()->click();
        dialog = f.openDialog<AppDialog>();
        dialog->findChild<ToggleSwitch *>("reconciledSwitch")->click();
        dialog->action("Clear")->click();
        // loads + 2 counts the tab change to "Cash In" and the load from Clear; Clear drops the
        // reconciled filter even though the switch was turned on first.
        QTRY_COMPARE(f.listQueries().size(), loads + 2);
        QCOMPARE(f.listQueries().last(), QStringLiteral("type=in"));
    }

    // The fake picker returns its queued answers in order and records each request's initial,
    // first and last date in asked.
    void theDatePicksFollowEachOther()
    {
        CashflowFixture f;
        FakeDatePicker picker;
        auto *screen = showLoaded(f);
        const QDate today = Clock::now().date();
        screen->filterButton()->click();
        auto *dialog = f.openDialog<AppDialog>();
        QWidget *start = dialog->findChild<QWidget *>("startDateRow");
        QWidget *end = dialog->findChild<QWidget *>("endDateRow");
        QCOMPARE(start->findChild<QLabel *>("value")->text(), QStringLiteral("Not set"));

        // Start is picked as three days ago, then end as five days ago.
        picker.answers = {today.addDays(-3), today.addDays(-5)};
        click(start);
        QTRY_COMPARE(start->findChild<QLabel *>("value")->text(),
                     QLocale(QLocale::English).toString(today.addDays(-3), "MMM dd, yyyy"));
        // The first start pick opens on today, bounded from 2020-01-01 to today.
        QCOMPARE(picker.asked[0].initialDate, today);
        QCOMPARE(picker.asked[0].firstDate, QDate(2020, 1, 1));
        QCOMPARE(picker.asked[0].lastDate, today);
        click(end);
        QTRY_COMPARE(picker.asked.size(), 2);
        // The end picker's earliest date follows the chosen start, while it still opens on today.
        QCOMPARE(picker.asked[1].firstDate, today.addDays(-3));
        QCOMPARE(picker.asked[1].initialDate, today);
        // The end row no longer reads "Not set" once the second answer is taken.
        QTRY_VERIFY(end->findChild<QLabel *>("value")->text() != QStringLiteral("Not set"));

        // A start moved after the end: the end picker opens on the start.
        picker.answers = {today.addDays(-1)};
        // Start moves to yesterday, later than the end already chosen.
        click(start);
        QTRY_COMPARE(picker.asked.size(), 3);
        click(end);
        QTRY_COMPARE(picker.asked.size(), 4);
        // With the end before the new start, the end picker both begins and opens on the start.
        QCOMPARE(picker.asked[3].firstDate, today.addDays(-1));
        QCOMPARE(picker.asked[3].initialDate, today.addDays(-1));

        // The query still carries an end of five days ago, so the fourth pick left the end
        // unchanged; dates go out as ISO in the order start then end, with no type on the All tab.
        dialog->action("Apply")->click();
        QTRY_COMPARE(f.listQueries().last(),
                     QStringLiteral("start_date=%1&end_date=%2")
                         .arg(today.addDays(-1).toString(Qt::ISODate), today.addDays(-5).toString(Qt::ISODate)));
    }

    // Two "in" entries and one "out" entry; the second "in" is the one voided.
    void voidingPostsTheTrimmedReasonAndShowsAllEntries()
    {
        CashflowFixture f;
        f.seed({{"type", "in"}, {"description", "keep"}});
        const QString id = json::stringOr(f.seed({{"type", "in"}, {"description", "wrong"}}), "id");
        f.seed({{"type", "out"}, {"description", "other"}});
        auto *screen = showLoaded(f);
        screen->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(!f.notifier().state().isLoading());
        QCOMPARE(f.listed(), (QStringList{"keep", "wrong"}));

        cardAt(screen, 1)->voidButton()->click();
        auto *dialog = f.openDialog<AppDialog>();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Void Transaction"));
        auto *reason = dialog->findChild<CustomInput *>("reasonInput");
        // QTRY because focus reaches the reason editor only after the dialog is shown.
        QTRY_VERIFY(reason->editor()->hasFocus());
        reason->setText(QStringLiteral("   "));
        // A reason of only spaces leaves the dialog open and sends nothing.
        dialog->action("Void")->click(); // blank: nothing
        QVERIFY(!dialog->isFinished());
        reason->setText(QStringLiteral("  Entered twice "));
        dialog->action("Void")->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Transaction voided"));
        // The posted body holds only the reason, trimmed of its leading and trailing spaces.
        QCOMPARE(f.fx.backend.lastRequest("POST", "/cashflow/" + id + "/void/")->json(),
                 (Json{{"reason", "Entered twice"}}));
        // After the void the list reloads without the type filter, showing all remaining entries
        // while the tab still reads "Cash In".
        QCOMPARE(f.listed(), (QStringList{"keep", "other"})); // unfiltered, under "Cash In"
        QCOMPARE(screen->tabBar()->currentIndex(), 1);
    }

    void cancellingTheVoidSendsNothing()
    {
        CashflowFixture f;
        f.seed({{"description", "keep"}});
        auto *screen = showLoaded(f);
        cardAt(screen, 0)->voidButton()->click();
        auto *dialog = f.openDialog<AppDialog>();
        dialog->findChild<CustomInput *>("reasonInput")->setText(QStringLiteral("why"));
        dialog->action("Cancel")->click();
        QTRY_VERIFY(!f.openDialog<AppDialog>());
        // Subtracting the list loads from all requests leaves zero, so cancelling posted no void.
        QCOMPARE(f.fx.backend.requests().size() - f.fx.backend.requests("GET", "/cashflow/").size(), 0);
    }

    void aKeptVoidKeepsTheList()
    {
        // The scoped store, the shop database and the offline queue are set up so a refused
        // request can be stored for later.
        CashflowFixture f;
        ScopedStore store;
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        f.seed({{"description", "keep"}});
        auto *screen = showLoaded(f);
        // Refusing only after the first load makes the void the request that fails.
        f.fx.backend.refuse();
        cardAt(screen, 0)->voidButton()->click();
        auto *dialog = f.openDialog<AppDialog>();
        dialog->findChild<CustomInput *>("reasonInput")->setText(QStringLiteral("why"));
        dialog->action("Void")->click();
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QCOMPARE(screen->bodyView(), QStringLiteral("rows"));
        // The refused void ends up as exactly one pending request.
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
    }

    void aFailedLoadShowsTheErrorUntilRetry()
    {
        CashflowFixture f;
        f.seed({{"description", "back"}});
        // Only the first GET fails, with status 400 and detail "Bad filter".
        f.fx.backend.scriptOnce("GET", "/cashflow/", BackendReply::detail(400, QStringLiteral("Bad filter")));
        auto *screen = showLoaded(f);
        QCOMPARE(screen->bodyView(), QStringLiteral("error"));
        // The message nests the exception texts around the backend's detail.
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Error: Exception: Failed to fetch cashflows: Bad filter"));
        // The notifier's address is kept to check that Retry replaces it.
        CashflowNotifier *first = &f.notifier();
        // The scripted failure is used up, so this tab change loads normally.
        screen->tabBar()->setCurrentIndex(2);
        QTRY_VERIFY(!f.notifier().state().isLoading());
        // An empty 500 reply fails the next load, taken by the "Cash In" tab.
        f.fx.backend.scriptOnce("GET", "/cashflow/", BackendReply::raw(500, ""));
        screen->tabBar()->setCurrentIndex(1);
        QTRY_COMPARE(screen->bodyView(), QStringLiteral("error"));

        screen->errorView()->retryButton()->click();
        // Retry swaps in a new notifier instance instead of reloading the old one.
        QVERIFY(&f.notifier() != first);
        QTRY_COMPARE(screen->bodyView(), QStringLiteral("rows"));
        // The new notifier loads without a type, listing all entries though "Cash In" is still
        // selected.
        QCOMPARE(f.listQueries().last(), QString()); // all entries
        QCOMPARE(f.listed(), QStringList{"back"});
    }

    void theEmptyBookSaysSo()
    {
        CashflowFixture f;
        auto *screen = showLoaded(f);
        QCOMPARE(screen->bodyView(), QStringLiteral("empty"));
    }

    // Opening an edit path with an id lands on the list's own location.
    void theRouteTableServesTheList()
    {
        CashflowShell shell;
        AppRouter &router = shell.open(QStringLiteral("/more/cashflow/edit/7"));
        QCOMPARE(router.location(), QStringLiteral("/more/cashflow"));
        auto *screen = router.rootWidget()->findChild<CashflowListScreen *>();
        QVERIFY(screen);
        QVERIFY(screen->addButton()->isVisible()); // inside the shell too
        screen->addButton()->click();
        QCOMPARE(router.location(), QStringLiteral("/more/cashflow/add"));
        // Popping the add screen returns to "/more/cashflow" before the categories button is
        // tried.
        router.pop();
        screen->categoriesButton()->click();
        QCOMPARE(router.location(), QStringLiteral("/more/cashflow/categories"));
    }

    void theDrawersCashBookActionOpensTheList()
    {
        CashflowShell shell;
        AppRouter &router = shell.open(QStringLiteral("/more/cashdrawer"));
        auto *drawer = router.rootWidget()->findChild<CashDrawerScreen *>();
        QVERIFY(drawer);
        QCOMPARE(drawer->cashBookButton()->toolTip(), QStringLiteral("Cash Book"));
        drawer->cashBookButton()->click();
        QCOMPARE(router.location(), QStringLiteral("/more/cashflow"));
        // QTRY because the list screen may be built after the location has changed.
        QTRY_VERIFY(router.rootWidget()->findChild<CashflowListScreen *>());
    }

    void aDrawerEntryIsListedUncategorizedUnderCashIn()
    {
        // Posts through the client, bypassing seed, with the members the cash drawer sends and no
        // category_id.
        CashflowFixture f;
        // The body the cash drawer posts: no category.
        await(f.fx.client().post(QStringLiteral("/cashflow/"),
                                 Json{{"title", "Change"}, {"description", "Change"}, {"amount", 20000.0}, {"type", "in"},
                                      {"transaction_date", "2025-03-05"}, {"payment_method", "cash"}}));
        auto *screen = showLoaded(f);
        screen->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(!f.notifier().state().isLoading());
        QCOMPARE(cardTitles(screen), QStringList{"Uncategorized"});
        // The 20000 entry shows as "UGX 20,000" cash in under the "Cash In" tab.
        QCOMPARE(figures(screen).first(), QStringLiteral("UGX 20,000"));
    }
};

TESOKA_TEST(CashflowListScreenTest);
#include "CashflowListScreenTest.moc"
