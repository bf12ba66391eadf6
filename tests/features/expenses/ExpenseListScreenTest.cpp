/*
 * Drives the expense list screen against the fixture's backend double, which records each GET on
 * "/expenses/", so most checks compare the recorded query strings as well as the widgets. The
 * helpers in the anonymous namespace read rows back out of the screen's lazy list, and
 * runZeroTimers pumps the event loop so searches with a zero wait get their check. Tests that
 * change AppDurations leave the restore to the fixture, and tests that install a ManualClock put
 * the real clock back with Clock::setInstance(nullptr). The shell test starts its own backend
 * double and harness instead of using the fixture.
 */
#include "ExpenseFixture.h"

#include "app/shell/ShellFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "features/expenses/screens/ExpenseCard.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "support/FakeDatePicker.h"
#include "support/ShownToolTip.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using expense_detail::ExpenseCard;
using testing::await;

namespace {

// The suffix that every searched or filtered load ends with; the opening load sends an empty query
// instead.
const QString ordered = QStringLiteral("ordering=-incurred_on");

// Gathers the titles of the rows that are ExpenseCards, in list order, so the checks compare what
// is actually rendered.
QStringList cardTitles(ExpenseListScreen *screen)
{
    QStringList titles;
    for (int i = 0; i < screen->list()->itemCount(); ++i) {
        // qobject_cast gives null for a row of any other type, and that row is skipped instead of
        // dereferenced.
        if (auto *card = qobject_cast<ExpenseCard *>(screen->list()->rowAt(i)))
            titles << card->titleText();
    }
    return titles;
}

ExpenseCard *cardAt(ExpenseListScreen *screen, int index)
{
    // Null when the row is not a card; callers first wait until cardTitles matches, so a card is
    // there before they use it.
    return qobject_cast<ExpenseCard *>(screen->list()->rowAt(index));
}

// Lets the zero-length search checks of the test fire.
void runZeroTimers()
{
    // A second pass handles events posted while the first ran, such as a load that a zero-length
    // timer started.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// The expense list screen against the backend double: the first load, the
// search as the user types, the filter panel, refresh, the rows' settle
// buttons and the floating "Add Expense".
class ExpenseListScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two seeded rows come back in the order the double stores them, Water before Rent, which
    // shows that the first load sends no ordering.
    void openingSendsOneRequestWithoutOrdering()
    {
        ExpenseFixture f;
        f.seed({{"title", "Water"}, {"incurred_on", "2024-03-04"}});
        f.seed({{"title", "Rent"}, {"incurred_on", "2024-03-05"}});
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_COMPARE(screen->listView(), QStringLiteral("rows"));
        // One element holding an empty string means exactly one GET, and that GET had no query at
        // all.
        QCOMPARE(f.listQueries(), QStringList{QString()});
        QCOMPARE(cardTitles(screen), (QStringList{"Water", "Rent"}));
        QCOMPARE(screen->searchField()->placeholderText(), QStringLiteral("Search expenses..."));
        QVERIFY(!screen->filterPanel()->isVisible());
    }

    // With a 30 ms wait, "a" and then "ab" are typed at once, so only "ab" should load: the
    // opening load plus one search makes two queries.
    void searchLoadsOnlyATextLeftAloneForTheWait()
    {
        ExpenseFixture f;
        AppDurations::current().expenseSearchWait = std::chrono::milliseconds(30);
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_VERIFY(!f.list().state().isLoading);
        screen->searchField()->setText(QStringLiteral("a"));
        screen->searchField()->setText(QStringLiteral("ab"));
        QTRY_COMPARE(f.listQueries().size(), 2);
        QCOMPARE(f.listQueries().last(), "search=ab&" + ordered);
        QTRY_VERIFY(!f.list().state().isLoading);
        QCOMPARE(f.listQueries().size(), 2); // the check of "a" found the text changed
    }

    // A zero wait makes every keystroke's check run on the next event-loop pass.
    void aSearchTypedDuringALoadReachesTheList()
    {
        ExpenseFixture f;
        AppDurations::current().expenseSearchWait = std::chrono::milliseconds(0);
        f.seed({{"title", "abacus"}});
        f.seed({{"title", "axe"}});
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_VERIFY(!f.list().state().isLoading);
        // Holds back the next GET, so the search for "a" is still loading when "ab" is typed.
        f.fx.backend.scriptOnce("GET", "/expenses/", BackendReply::route().held());
        screen->searchField()->setText(QStringLiteral("a"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        screen->searchField()->setText(QStringLiteral("ab"));
        runZeroTimers(); // the check of "ab" finds the load of "a" running
        f.fx.backend.releaseHeldRequests();
        // After the release, the search for "ab" is still sent, so text typed during a load is not
        // lost.
        QTRY_COMPARE(f.listQueries(), (QStringList{QString(), "search=a&" + ordered, "search=ab&" + ordered}));
        QTRY_VERIFY(!f.list().state().isLoading);
        // Only "abacus" contains "ab"; "axe" drops out.
        QCOMPARE(cardTitles(screen), QStringList{"abacus"});
    }

    void theClearButtonLoadsAtOnceWithoutSearch()
    {
        ExpenseFixture f;
        AppDurations::current().expenseSearchWait = std::chrono::milliseconds(0);
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_VERIFY(!f.list().state().isLoading);
        screen->searchField()->setText(QStringLiteral("rent"));
        QTRY_COMPARE(f.listQueries().size(), 2);
        QTRY_VERIFY(!f.list().state().isLoading);
        // The clear action is looked up by its object name and must be visible while the field has
        // text.
        auto *clear = screen->searchField()->findChild<QAction *>(QStringLiteral("clearSearch"));
        QVERIFY(clear && clear->isVisible());
        clear->trigger();
        // Triggering it clears the search filter at once, before any timer runs.
        QCOMPARE(f.list().state().filters->search, std::nullopt);
        QTRY_COMPARE(f.listQueries().size(), 3);
        QCOMPARE(f.listQueries().last(), ordered);
        // Once pending timers have run, the count must stay at three: the clear loaded once, and
        // no delayed search check adds another load.
        runZeroTimers();
        QTRY_VERIFY(!f.list().state().isLoading);
        QCOMPARE(f.listQueries().size(), 3);
    }

    void filterControlsLoadWithOrderingAndRefreshRepeatsIt()
    {
        ExpenseFixture f;
        // The fake records each range request in askedRanges and answers from rangeAnswers.
        FakeDatePicker picker;
        // Pins "now" to 20 March 2024, which becomes the last date the picker may offer.
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 20), QTime(10, 0))));
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_VERIFY(!f.list().state().isLoading);
        screen->filterToggle()->click();
        QVERIFY(screen->filterPanel()->isVisible());
        // Four entries: "All Categories" plus the fixture's three categories.
        QTRY_COMPARE(screen->categoryDropdown()->count(), 4);
        QCOMPARE(screen->categoryDropdown()->itemText(0), QStringLiteral("All Categories"));

        // Index 2 is the second category, because index 0 is "All Categories"; its id is
        // categoryIds[1].
        screen->categoryDropdown()->setCurrentIndex(2);
        QTRY_VERIFY(!f.list().state().isLoading);
        screen->paymentMethodDropdown()->setCurrentIndex(screen->paymentMethodDropdown()->findText("Mobile Money"));
        QTRY_VERIFY(!f.list().state().isLoading);
        QCOMPARE(screen->dateRangeButton()->text(), QStringLiteral("Select Date Range"));
        picker.rangeAnswers = {DatePicker::Range{QDate(2024, 3, 5), QDate(2024, 3, 5)}};
        screen->dateRangeButton()->click();
        // A one-day range is labelled with the same day at both ends.
        QTRY_COMPARE(screen->dateRangeButton()->text(), QStringLiteral("Mar 5 - Mar 5"));
        QTRY_VERIFY(!f.list().state().isLoading);
        // The first request offers 1 Jan 2020 up to the pinned today, with no preselected range.
        QCOMPARE(picker.askedRanges.value(0).firstDate, QDate(2020, 1, 1));
        QCOMPARE(picker.askedRanges.value(0).lastDate, QDate(2024, 3, 20));
        QVERIFY(!picker.askedRanges.value(0).initialRange);
        const QString category = "category_id=" + f.categoryIds[1];
        const QString day = QStringLiteral("incurred_on__gte=2024-03-05&incurred_on__lte=2024-03-05");
        // Keys come in a fixed order: category, payment method, date bounds, ordering. For a
        // one-day range both bounds are the same day.
        QCOMPARE(f.listQueries().last(), category + "&payment_method=Mobile Money&" + day + "&" + ordered);

        // The picker opens on the current range.
        screen->dateRangeButton()->click();
        QTRY_COMPARE(picker.askedRanges.size(), 2);
        QCOMPARE(picker.askedRanges.value(1).initialRange, (DatePicker::Range{QDate(2024, 3, 5), QDate(2024, 3, 5)}));

        screen->categoryDropdown()->setCurrentIndex(0);    // "All Categories"
        QTRY_VERIFY(!f.list().state().isLoading);
        screen->paymentMethodDropdown()->setCurrentIndex(0); // "All Methods"
        QTRY_VERIFY(!f.list().state().isLoading);
        // With both dropdowns back on their "All" entries, only the date bounds and the ordering
        // remain.
        QCOMPARE(f.listQueries().last(), day + "&" + ordered);

        const int before = f.listQueries().size();
        // Refresh repeats the last query unchanged instead of resetting the filters.
        screen->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        QTRY_COMPARE(f.listQueries().size(), before + 1);
        QCOMPARE(f.listQueries().last(), day + "&" + ordered);

        screen->filterToggle()->click(); // hiding keeps the filters
        QVERIFY(!screen->filterPanel()->isVisible());
        QTRY_VERIFY(!f.list().state().isLoading);
        screen->filterToggle()->click();
        // Clear all drops every filter and resets the date button label.
        screen->clearAllButton()->click();
        QTRY_COMPARE(f.listQueries().last(), ordered);
        QCOMPARE(screen->dateRangeButton()->text(), QStringLiteral("Select Date Range"));
        // Puts the real clock back so later tests do not see the pinned time.
        Clock::setInstance(nullptr);
    }

    // listView() names what the list area shows: "error", "empty" or "rows".
    void whatTheListAreaShows()
    {
        ExpenseFixture f;
        // Only the first GET fails, and its detail text becomes the message in the error view.
        f.fx.backend.scriptOnce("GET", "/expenses/", BackendReply::detail(400, "Bad filter."));
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_COMPARE(screen->listView(), QStringLiteral("error"));
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Bad filter."));

        // Retry goes to the normal route, and with nothing seeded the list is empty.
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->listView(), QStringLiteral("empty"));

        f.seed({{"title", "Rent"}});
        // Awaiting the refresh lets the checks below run without polling.
        await(screen->pullToRefresh()->refresh());
        QCOMPARE(screen->listView(), QStringLiteral("rows"));

        // A failed reload keeps the rows and shows no error view.
        f.fx.backend.scriptOnce("GET", "/expenses/", BackendReply::html(500, "<html></html>"));
        await(screen->pullToRefresh()->refresh());
        // A 500 with an HTML body gives the generic status text in the state, not the page
        // content.
        QCOMPARE(f.list().state().error, std::optional<QString>(QStringLiteral("Request failed with status: 500")));
        QCOMPARE(screen->listView(), QStringLiteral("rows"));
        QCOMPARE(cardTitles(screen), QStringList{"Rent"});
    }

    void markPaidSettlesTheRow()
    {
        ExpenseFixture f;
        // An amount of "42000.00" is shown as "UGX 42,000": no decimals, with a thousands
        // separator.
        f.seed({{"title", "Water"}, {"amount", "42000.00"}});
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_COMPARE(cardTitles(screen), QStringList{"Water"});
        ExpenseCard *card = cardAt(screen, 0);
        QCOMPARE(card->statusText(), QStringLiteral("Unpaid"));
        QCOMPARE(card->statusButton()->text(), QStringLiteral("Mark Paid"));
        // An expense with no category is labelled "Uncategorized".
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("expenseCategory"))->text(), QStringLiteral("Uncategorized"));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("expenseAmount"))->text(), QStringLiteral("UGX 42,000"));
        card->statusButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Expense marked as paid"));
        // A success snack keeps the default background.
        QCOMPARE(f.snackColor(), SnackBar::defaultBackground);
        // The card is fetched again through cardAt, so the check holds whether the row widget is
        // reused or replaced.
        QCOMPARE(cardAt(screen, 0)->statusText(), QStringLiteral("Paid"));
    }

    void aTitleThatLooksLikeMarkupShowsAsWrittenInItsToolTip()
    {
        ExpenseFixture f;
        f.seed({{"title", "<h1>Rent</h1>"}});
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_COMPARE(cardTitles(screen), QStringList{"<h1>Rent</h1>"});
        const auto *title = cardAt(screen, 0)->findChild<QLabel *>(QStringLiteral("expenseTitle"));
        // The tooltip shows the markup as literal text instead of rendering it.
        QCOMPARE(testing::shownToolTip(title), QStringLiteral("<h1>Rent</h1>"));
    }

    void markUnpaidIsRefusedAndTheRowStaysPaid()
    {
        ExpenseFixture f;
        f.seed({{"title", "Rent"}, {"is_paid", true}});
        auto *screen = f.show<ExpenseListScreen>();
        QTRY_COMPARE(cardTitles(screen), QStringList{"Rent"});
        // The request count before the click; since it is unchanged afterwards, the refusal
        // happens in the client.
        const int requests = f.fx.backend.requests().size();
        QCOMPARE(cardAt(screen, 0)->statusButton()->text(), QStringLiteral("Mark Unpaid"));
        cardAt(screen, 0)->statusButton()->click();
        // The snack puts "Error: " in front of the refusal text.
        QTRY_COMPARE(f.snackText(), QStringLiteral("Error: Unsupported operation: A paid expense cannot be reopened. "
                                                   "Void it and create a corrected entry."));
        QCOMPARE(f.fx.backend.requests().size(), requests);
        QCOMPARE(cardAt(screen, 0)->statusText(), QStringLiteral("Paid"));
    }

    void addExpenseShowsInsideTheShell()
    {
        // The shell harness has its own container, so this test starts a separate double with auth
        // off and points the harness's API client at it.
        BackendDouble backend;
        QVERIFY(backend.start());
        backend.setAuthRequired(false);
        installExpenseRoutes(backend);
        ShellHarness harness;
        harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
        // Opens the app as "admin" directly at the expenses route inside the shell.
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/more/expenses"));
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        auto *screen = router.rootWidget()->findChild<ExpenseListScreen *>();
        QVERIFY(screen);
        auto *scaffold = screen->findChild<AdaptiveScaffold *>();
        // Inside the shell the scaffold reports that it is embedded, and the add button still
        // appears.
        QVERIFY(scaffold->isInsideShell());
        QTRY_VERIFY(screen->addButton()->isVisible());
        QCOMPARE(screen->addButton()->text(), QStringLiteral("Add Expense"));
        screen->addButton()->click();
        // The button navigates to the add route below the list route.
        QTRY_COMPARE(router.location(), QStringLiteral("/more/expenses/add"));
        // Waits for the list load to finish so no request is still running when the harness and
        // backend are torn down.
        QTRY_VERIFY(!harness.container.read(expenseListProvider).state().isLoading);
    }
};

// Registers the test class with the test runner.
TESOKA_TEST(ExpenseListScreenTest);
#include "ExpenseListScreenTest.moc"
