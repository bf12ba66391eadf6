/*
 * Drives the customer list screen through a fixture that seeds a backend double, opens screens
 * through a router host and exposes the list provider. The tests cover several areas: reuse of a
 * running load, a search on each keystroke, dropping of stale answers, pull-to-refresh, and paging
 * by 50 with the active-only filter. They also cover the error and empty views, card figures and
 * colours, the credit button, badge and dialog, and navigation to the detail and add pages. Each
 * test gets a fresh fixture from init, destroyed in cleanup, so no backend data or provider state
 * crosses tests. Held and scripted replies freeze or fail chosen requests so the screen can be
 * inspected mid-flight.
 */
#include "CustomerScreenFixture.h"

#include "core/state/AsyncNotifier.h"
#include "core/theme/AppColors.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/PullToRefresh.h"
#include "support/TestRunner.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Theme colours the data rows expect for the credit figures and usage percentages.
const QColor red = AppColors::error;
const QColor green = AppColors::success;
const QColor grey = AppColors::systemGray;
const QColor amber = AppColors::amber600;

QLabel *label(QWidget *parent, const char *name)
{
    return parent->findChild<QLabel *>(QString::fromLatin1(name));
}

QColor colorOf(QLabel *text)
{
    // Reads the text colour from the label's palette, which is where the cards set it.
    return text->palette().color(QPalette::WindowText);
}

// Shown when no hidden ancestor up to the card hides it.
bool shownIn(QWidget *widget, QWidget *card)
{
    // A missing widget counts as not shown, so an absent label reads the same as a hidden one.
    return widget && widget->isVisibleTo(card);
}

void scrollToEnd(CustomersScreen *screen)
{
    // Moving the scroll bar to its maximum is what asks the list for the next page.
    QScrollBar *bar = screen->list()->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace

class CustomersScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CustomerScreenFixture> m_fixture;
    // Valid only between init and cleanup, while the fixture exists.
    CustomerScreenFixture &f() { return *m_fixture; }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<CustomerScreenFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void openingWhileTheListLoadsStartsNoSecondLoad()
    {
        f().seed(3);
        // Holds the reply to the list load started below, so that load is still running when the
        // screen opens.
        f().backend().scriptOnce("GET", "/customers/", BackendReply::route().held());
        auto running = f().list().loadCustomers();
        QTRY_COMPARE(f().backend().heldRequestCount(), 1);

        CustomersScreen *screen = f().openList();
        QVERIFY(screen);
        QTRY_COMPARE(screen->currentContent()->isVisible(), true);
        QCoreApplication::processEvents(); // the scheduled load
        // The load the screen schedules on opening joins the running one instead of sending a
        // second request.
        QCOMPARE(f().listRequests(), 1);

        f().backend().releaseHeldRequests();
        testing::await(std::move(running));
        QTRY_COMPARE(CustomerScreenFixture::cardNames(screen),
                     QStringList({"Customer 1", "Customer 2", "Customer 3"}));
        // Still one request after the held reply lands.
        QCOMPARE(f().listRequests(), 1);
    }

    void typingSearchesOnEveryKeystrokeAndEmptyingReloads()
    {
        // The two seeds give "Okafor 1", "Okafor 2", "Omondi 1" and "Omondi 2"; "o" matches all
        // four and "ok" only the Okafors.
        f().seed(2, QStringLiteral("Okafor "));
        f().seed(2, QStringLiteral("Omondi "));
        CustomersScreen *screen = f().openLoadedList();

        QTest::keyClicks(screen->searchInput()->lineEdit(), QStringLiteral("ok"));
        QTRY_COMPARE(CustomerScreenFixture::cardNames(screen), QStringList({"Okafor 1", "Okafor 2"}));
        QStringList queries;
        for (const RecordedRequest &request : f().listRequestLog())
            queries << CustomerScreenFixture::queryOf(request);
        // The opening load asks page 1 with 50 rows. Each keystroke then sends its own search with
        // page_size=20 and no page number.
        QCOMPARE(queries, QStringList({"page=1&page_size=50", "search=o&page_size=20", "search=ok&page_size=20"}));
        // Search results show no progress row, so no further page is offered.
        QVERIFY(!CustomerScreenFixture::hasProgressRow(screen));

        // Clearing empties the rows at once and shows something other than the list until page 1
        // comes back.
        CustomerScreenFixture::press(screen->searchInput()->suffixButton());
        QCOMPARE(screen->searchInput()->text(), QString());
        QVERIFY(f().list().state().customers.isEmpty());
        QVERIFY(screen->currentContent() != screen->list());
        QTRY_COMPARE(CustomerScreenFixture::cardNames(screen).size(), 4);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
        // Four requests: the opening load, "o", "ok", and the reload after clearing.
        QCOMPARE(f().listRequests(), 4);
    }

    void aLateAnswerToAnOlderSearchDoesNotReplaceTheRows()
    {
        f().seed(1, QStringLiteral("Okafor "));
        f().seed(1, QStringLiteral("Omondi "));
        CustomersScreen *screen = f().openLoadedList();

        // Holds the answer to the "o" search only; the "ok" search that follows is answered
        // normally.
        f().backend().scriptOnce("GET", "/customers/", BackendReply::route().held());
        QTest::keyClicks(screen->searchInput()->lineEdit(), QStringLiteral("o"));
        QTRY_COMPARE(f().backend().heldRequestCount(), 1);
        QTest::keyClicks(screen->searchInput()->lineEdit(), QStringLiteral("k"));
        QTRY_VERIFY(!f().list().state().isLoading);
        QCOMPARE(CustomerScreenFixture::cardNames(screen), QStringList({"Okafor 1"}));

        // The answer for "o" (both customers) arrives last and is dropped.
        f().backend().releaseHeldRequests();
        QTRY_COMPARE(f().backend().heldRequestCount(), 0);
        // The held reply was released above. This extra request through the same client has to
        // finish first, so by then the late "o" answer has had its chance to arrive.
        testing::await(f().signedIn.client().get(QStringLiteral("/customers/"))); // one more round trip
        QCOMPARE(CustomerScreenFixture::cardNames(screen), QStringList({"Okafor 1"}));
        QCOMPARE(screen->searchInput()->text(), QStringLiteral("ok"));
    }

    void pullingDownEmptiesTheListAndLoadsPageOne()
    {
        f().seed(3);
        CustomersScreen *screen = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 3);

        // Refreshing clears the rows synchronously, before the request is awaited.
        auto refresh = screen->pullToRefresh()->refresh();
        QVERIFY(f().list().state().customers.isEmpty());
        QVERIFY(screen->currentContent() != screen->list());
        testing::await(std::move(refresh));
        // The opening load plus the refresh, both for page 1.
        QCOMPARE(f().listRequests(), 2);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 3);
    }

    void scrollingToTheEndAsksTheNextPageOnlyAfterAFullPage_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("more");
        QTest::newRow("49 customers") << 49 << false;
        QTest::newRow("50 customers") << 50 << true;
    }
    void scrollingToTheEndAsksTheNextPageOnlyAfterAFullPage()
    {
        QFETCH(int, stored);
        QFETCH(bool, more);
        f().seed(stored);
        CustomersScreen *screen = f().openLoadedList();
        QCOMPARE(screen->currentContent(), screen->list());

        scrollToEnd(screen);
        QTRY_VERIFY(!f().list().state().isLoading);
        QCOMPARE(CustomerScreenFixture::hasProgressRow(screen), more);
        // With 50 rows, scrolling asks for page 2 and the progress row stays. With 49, nothing
        // more is asked.
        QCOMPARE(f().listRequests(), more ? 2 : 1);
        if (more)
            QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50"));
    }

    // A page appended to the shown rows adds only its own cards: the cards in
    // view stay, and the list holder keeps the rows it held where they were.
    // A search replaces the rows and shows them all anew.
    void anAppendedPageAddsOnlyItsOwnRows()
    {
        // 120 customers give a first page of 50 and, after scrolling, 100 rows.
        f().seed(120);
        CustomersScreen *screen = f().openLoadedList();
        // Address of the first row model, compared after the append to show the existing rows were
        // kept in place rather than rebuilt.
        const CustomerModel *heldRow = &f().list().state().customers.first();
        // Records each itemsChanged emission. Its first argument is where the change starts.
        QSignalSpy shown(screen->list(), &LazyListView::itemsChanged);

        scrollToEnd(screen);
        // The last card of page one, which must be the same widget after the append.
        QWidget *lastCard = screen->list()->rowAt(49);
        QVERIFY(lastCard);
        QTRY_COMPARE(f().list().state().customers.size(), 100);
        QCOMPARE(&f().list().state().customers.first(), heldRow);
        QVERIFY(!shown.isEmpty());
        // Every change starts at row 50, so none of the first page's cards were rebuilt.
        for (const QVariantList &change : shown)
            QCOMPARE(change.first().toInt(), 50);
        QCOMPARE(shown.last(), (QVariantList{50, 101})); // 50 cards and the progress row
        QCOMPARE(screen->list()->rowAt(49), lastCard);

        shown.clear();
        QTest::keyClicks(screen->searchInput()->lineEdit(), QStringLiteral("Customer 7"));
        QTRY_VERIFY(!f().list().state().isLoading && f().list().state().customers.size() < 100);
        // A search replaces the rows, so its change starts at row 0.
        QCOMPARE(shown.last().first().toInt(), 0);
    }

    void theActiveOnlyFilterHoldsWhilePaging()
    {
        // 60 active and 5 inactive customers; the first page without the filter holds 50 of the
        // 65.
        f().seed(60, QStringLiteral("Active "));
        f().seed(5, QStringLiteral("Gone "), Json{{"is_active", false}});
        CustomersScreen *screen = f().openLoadedList();
        QCOMPARE(screen->filterButton()->toolTip(), QStringLiteral("Show Active Only"));

        CustomerScreenFixture::press(screen->filterButton());
        QVERIFY(screen->activeOnly());
        QCOMPARE(screen->filterButton()->toolTip(), QStringLiteral("Show All"));
        QTRY_VERIFY(!f().list().state().isLoading);
        // Turning the filter on reloads page 1 with is_active=true.
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50&is_active=true"));

        scrollToEnd(screen);
        // Page 2 of the filtered list brings the last 10 active customers, and the filter stays in
        // the query.
        QTRY_COMPARE(f().list().state().customers.size(), 60);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50&is_active=true"));
        for (const CustomerModel &customer : f().list().state().customers)
            QVERIFY2(customer.isActive, qPrintable(customer.name));

        CustomerScreenFixture::press(screen->filterButton());
        QCOMPARE(screen->filterButton()->toolTip(), QStringLiteral("Show Active Only"));
        QTRY_VERIFY(!f().list().state().isLoading);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
        // Turning it off goes back to an unfiltered page 1 of 50.
        QCOMPARE(f().list().state().customers.size(), 50);
    }

    void aFailedFirstLoadShowsTheErrorAndRetryLoadsPageOne()
    {
        f().seed(2);
        // The credit list asks first; it answers before the list's request meets the script.
        testing::await(f().container().read(customersWithCreditProvider).future());
        // The failure is scripted only after the credit list has settled, so it lands on the
        // list's own request.
        f().backend().scriptOnce("GET", "/customers/", BackendReply::json(500, {{"detail", "boom"}}));
        CustomersScreen *screen = f().openList();
        QTRY_COMPARE(screen->currentContent(), static_cast<QWidget *>(screen->errorView()));
        QCOMPARE(screen->errorView()->title(), QStringLiteral("Error Loading Customers"));
        // The message joins a fixed prefix with the text shown for a server error.
        QCOMPARE(screen->errorView()->message(),
                 QStringLiteral("Failed to load customers: Server error. Please try again later."));

        CustomerScreenFixture::press(screen->errorView()->retryButton());
        // Retry sets the loading state synchronously, before any reply.
        QVERIFY(f().list().state().isLoading);
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 2);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
    }

    void anEmptyBookSaysHowToStart()
    {
        // Nothing is seeded, so the first page is empty.
        CustomersScreen *screen = f().openLoadedList();
        QTRY_COMPARE(screen->currentContent(), static_cast<QWidget *>(screen->emptyView()));
        QCOMPARE(screen->emptyView()->title(), QStringLiteral("No Customers Found"));
        QCOMPARE(screen->emptyView()->message(), QStringLiteral("Add your first customer to get started"));

        QTest::keyClicks(screen->searchInput()->lineEdit(), QStringLiteral("zz"));
        QTRY_VERIFY(!f().list().state().isLoading);
        QCOMPARE(screen->currentContent(), static_cast<QWidget *>(screen->emptyView()));
        // An empty search result keeps the empty view but changes its advice.
        QCOMPARE(screen->emptyView()->message(), QStringLiteral("Try a different search term"));
    }

    void cardsShowCreditFiguresAndDiscount_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<bool>("figures");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QColor>("usedColor");
        QTest::addColumn<QColor>("availableColor");
        QTest::addColumn<QString>("discount"); // empty: no chip
        QTest::newRow("over the limit")
            << R"({"credit_limit": 1000, "current_credit": 1200})" << true << "-UGX 200" << red << red << "";
        QTest::newRow("within the limit")
            << R"({"credit_limit": 1000, "current_credit": 200})" << true << "UGX 800" << grey << green << "";
        // A zero limit hides both figures even though 900 is owed.
        QTest::newRow("no limit") << R"({"credit_limit": 0, "current_credit": 900})" << false << "" << QColor()
                                  << QColor() << "";
        QTest::newRow("discount 12.5") << R"({"discount_percentage": 12.5})" << false << "" << QColor() << QColor()
                                       << "12.5% Discount";
        // A discount sent as the string "10.00" is still shown with one decimal place.
        QTest::newRow("discount 10") << R"({"discount_percentage": "10.00"})" << false << "" << QColor() << QColor()
                                     << "10.0% Discount";
    }
    void cardsShowCreditFiguresAndDiscount()
    {
        QFETCH(QString, members);
        QFETCH(bool, figures);
        QFETCH(QString, available);
        QFETCH(QColor, usedColor);
        QFETCH(QColor, availableColor);
        QFETCH(QString, discount);
        // Each row's members are parsed as one customer, and only the name is added.
        Json customer = Json::parse(members.toStdString());
        customer["name"] = "Ann";
        f().add(customer);
        CustomersScreen *screen = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 1);
        QWidget *card = CustomerScreenFixture::cards(screen).first();

        // The used and available figures are shown or hidden together.
        QCOMPARE(shownIn(label(card, "usedValue"), card), figures);
        QCOMPARE(shownIn(label(card, "availableValue"), card), figures);
        if (figures) {
            QCOMPARE(label(card, "availableValue")->text(), available);
            QCOMPARE(colorOf(label(card, "usedValue")), usedColor);
            QCOMPARE(colorOf(label(card, "availableValue")), availableColor);
        }
        QCOMPARE(shownIn(label(card, "discountChipText"), card), !discount.isEmpty());
        if (!discount.isEmpty())
            QCOMPARE(label(card, "discountChipText")->text(), discount);
    }

    void cardsShowNameCompanyContactAndState()
    {
        // The lower-case name checks that the avatar letter is upper-cased.
        f().add(Json{{"name", "beatrice"}, {"company_name", "Bea Ltd"}, {"phone", "0700111222"},
                     {"email", "bea@example.com"}, {"is_active", false}});
        f().add(Json{{"name", ""}, {"company_name", ""}});
        CustomersScreen *screen = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 2);
        QWidget *first = CustomerScreenFixture::cards(screen).at(0);
        QWidget *second = CustomerScreenFixture::cards(screen).at(1);

        QCOMPARE(first->findChild<QWidget *>(QStringLiteral("avatar"))->property("letter").toString(),
                 QStringLiteral("B"));
        QCOMPARE(label(first, "companyName")->text(), QStringLiteral("Bea Ltd"));
        // Phone and email are joined by a bullet.
        QCOMPARE(label(first, "contactInfo")->text(), QStringLiteral("0700111222 • bea@example.com"));
        QVERIFY(shownIn(first->findChild<QWidget *>(QStringLiteral("inactiveChip")), first));

        QCOMPARE(second->findChild<QWidget *>(QStringLiteral("avatar"))->property("letter").toString(),
                 QStringLiteral("?"));
        QVERIFY(shownIn(label(second, "companyName"), second)); // an empty company name still has its line
        // With neither phone nor email, the contact line is hidden.
        QVERIFY(!shownIn(label(second, "contactInfo"), second));
        // A customer without is_active reads as active, so no inactive chip shows.
        QVERIFY(!shownIn(second->findChild<QWidget *>(QStringLiteral("inactiveChip")), second));
    }

    void theCreditButtonShowsOnlyWhileSomeoneOwes_data()
    {
        QTest::addColumn<int>("owing");
        QTest::addColumn<bool>("fails");
        QTest::newRow("two owe") << 2 << false;
        QTest::newRow("nobody owes") << 0 << false;
        QTest::newRow("the credit list failed") << 2 << true;
    }
    void theCreditButtonShowsOnlyWhileSomeoneOwes()
    {
        QFETCH(int, owing);
        QFETCH(bool, fails);
        // With owing at 0, only the single clear customer is seeded.
        f().seed(owing, QStringLiteral("Owes "), Json{{"current_credit", 500}});
        f().seed(1, QStringLiteral("Clear "));
        // Fails the credit list's first request, which is sent when the provider is read below.
        if (fails)
            f().backend().scriptOnce("GET", "/customers/", BackendReply::json(500, {{"detail", "boom"}}));
        auto &withCredit = f().container().read(customersWithCreditProvider);
        // Waits for the credit list to settle, succeed or fail, before the screen opens.
        QTRY_VERIFY(!withCredit.value().isLoading());
        CustomersScreen *screen = f().openLoadedList();
        // A failed credit list hides the button just like nobody owing.
        QCOMPARE(screen->creditButton()->isVisibleTo(screen), owing > 0 && !fails);
        if (screen->creditButton()->isVisibleTo(screen)) {
            QCOMPARE(screen->creditButton()->toolTip(), QStringLiteral("Customers with Credit"));
            QCOMPARE(screen->creditBadgeText(), QString::number(owing));
        }
    }

    // A debt taken on elsewhere (the till) shows after the page's refresh.
    void aRefreshAsksWhoOwesAgain()
    {
        f().seed(1, QStringLiteral("Owes "), Json{{"current_credit", 500}});
        // Kept so this customer can be given a debt behind the screen's back.
        const QString clear = f().add(Json{{"name", "Clear"}});
        CustomersScreen *screen = f().openLoadedList();
        auto &withCredit = f().container().read(customersWithCreditProvider);
        QTRY_VERIFY(!withCredit.value().isLoading());
        QCOMPARE(screen->creditBadgeText(), QStringLiteral("1"));

        f().customers().update(clear, Json{{"current_credit", "2000.00"}}, true);
        testing::await(screen->pullToRefresh()->refresh());
        QTRY_VERIFY(!withCredit.value().isLoading());
        // The refresh asked the credit list again, and now both customers owe.
        QCOMPARE(screen->creditBadgeText(), QStringLiteral("2"));
    }

    // The page kept by the shell asks again, when shown, for what failed to
    // load; what loaded is not asked again.
    void shownAgainAsksAgainForWhatFailed_data()
    {
        QTest::addColumn<bool>("listFails");
        QTest::addColumn<bool>("creditFails");
        QTest::newRow("the list failed") << true << false;
        QTest::newRow("who owes failed") << false << true;
        QTest::newRow("nothing failed") << false << false;
    }

    void shownAgainAsksAgainForWhatFailed()
    {
        QFETCH(bool, listFails);
        QFETCH(bool, creditFails);
        // Two customers owe, so the badge reads "2" once both loads have succeeded.
        f().seed(2, QStringLiteral("Owes "), Json{{"current_credit", 500}});
        auto &withCredit = f().container().read(customersWithCreditProvider);
        // Scripted before the credit list settles, so the 500 answers the credit request.
        if (creditFails)
            f().backend().scriptOnce("GET", "/customers/", BackendReply::json(500, {{"detail", "boom"}}));
        QTRY_VERIFY(!withCredit.value().isLoading());
        if (listFails)
            f().backend().scriptOnce("GET", "/customers/", BackendReply::json(503, {{"detail", "down"}}));
        CustomersScreen *screen = f().openLoadedList();
        QTRY_VERIFY(!f().list().state().isLoading);
        QCOMPARE(bool(f().list().state().error), listFails);
        // Requests so far, the baseline for what showing the screen again costs.
        const int asked = f().backend().requestCount("GET", "/customers/");

        // Hiding and showing the screen again counts as being shown again.
        screen->hide();
        screen->show();
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 2);
        QTRY_VERIFY(screen->creditButton()->isVisibleTo(screen));
        QCOMPARE(screen->creditBadgeText(), QStringLiteral("2"));
        // Exactly one extra request for each part that failed, and none when nothing failed.
        QCOMPARE(f().backend().requestCount("GET", "/customers/"), asked + int(listFails) + int(creditFails));
    }

    void theCreditDialogShowsUsageAndOpensACustomer()
    {
        const QString over = f().add(Json{{"name", "Over"}, {"credit_limit", 1000}, {"current_credit", 1200}});
        f().add(Json{{"name", "Unlimited"}, {"credit_limit", 0}, {"current_credit", 300}});
        f().add(Json{{"name", "Within"}, {"credit_limit", 1000}, {"current_credit", 255}});
        CustomersScreen *screen = f().openLoadedList();
        QTRY_VERIFY(screen->creditButton()->isVisibleTo(screen));
        QCOMPARE(screen->creditBadgeText(), QStringLiteral("3"));

        CustomerScreenFixture::press(screen->creditButton());
        auto *dialog = qobject_cast<AppDialog *>(ModalOverlay::openOverlays(&f().window).value(0));
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Customers with Credit"));
        const QList<QWidget *> rows = dialog->findChildren<QWidget *>(QStringLiteral("creditRow"));
        QCOMPARE(rows.size(), 3);
        QStringList usage;
        QList<QColor> colours;
        QStringList lines;
        for (QWidget *row : rows) {
            usage << label(row, "creditUsage")->text();
            colours << colorOf(label(row, "creditUsage"));
            lines << label(row, "creditLine")->text();
        }
        // Usage is used over limit: 1200/1000 gives 120%, and 255/1000 gives 25.5%, shown as 26%.
        // A zero limit shows 0% rather than a ratio.
        QCOMPARE(usage, QStringList({"120%", "0%", "26%"}));
        // Only the customer over the limit is red; the rest are amber.
        QCOMPARE(colours, QList<QColor>({red, amber, amber}));
        // Amounts carry thousands separators.
        QCOMPARE(lines.first(), QStringLiteral("Credit: UGX 1,200 / UGX 1,000"));

        // The rows are in the order the customers were added, so the first is "Over".
        QTest::mouseClick(rows.first(), Qt::LeftButton);
        QTRY_VERIFY(ModalOverlay::openOverlays(&f().window).isEmpty());
        // Tapping a row closes the dialog and opens that customer's detail.
        QCOMPARE(f().host->location(), QStringLiteral("/customers/detail/") + over);
    }

    void tappingACardOpensTheCustomer()
    {
        const QString id = f().add(Json{{"name", "Ann"}});
        CustomersScreen *screen = f().openLoadedList();
        QTRY_COMPARE(CustomerScreenFixture::cards(screen).size(), 1);
        QTest::mouseClick(CustomerScreenFixture::cards(screen).first(), Qt::LeftButton);
        QCOMPARE(f().host->location(), QStringLiteral("/customers/detail/") + id);
        // Popping back returns to the list, so its add button can be pressed.
        f().host->pop();
        CustomerScreenFixture::press(screen->addButton());
        QCOMPARE(f().host->location(), QStringLiteral("/customers/add"));
    }
};

TESOKA_TEST(CustomersScreenTest);
#include "CustomersScreenTest.moc"
