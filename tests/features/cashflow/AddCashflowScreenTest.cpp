/*
 * Drives the add-cash-entry screen against a scripted backend and checks what the user sees and
 * what gets posted. Most cases show the screen alone through CashflowFixture and wait until its
 * category block stops loading. The navigation cases instead open routes in a CashflowShell, so
 * the list screen and its notifier can be watched before and after the form. Requests are checked
 * after the save button is clicked, by their count and by the last POST body sent to the cashflow
 * path. Some cases install a manual clock, which the per-test cleanup clears, so the dates in the
 * date field and in the body are fixed.
 */
#include "CashflowFixture.h"
#include "CashflowShell.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppTheme.h"
#include "core/utils/Clock.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/cashflow/screens/AddCashflowScreen.h"
#include "features/cashflow/screens/CashflowCategoriesScreen.h"
#include "features/cashflow/screens/CashflowListScreen.h"
#include "support/FakeConnectivity.h"
#include "support/FakeDatePicker.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Exact snack bar text for a save that is kept for later sending instead of reaching the backend.
// The offline case also checks that it uses the warning colour.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");
// The same text is expected after a 500 reply, a timed-out reply and a 400 refusal with its own
// detail. So the form never shows the backend's message for a failed create.
const QString badState = QStringLiteral("Bad state: The transaction could not be created. Please try again.");

AddCashflowScreen *showReady(CashflowFixture &f)
{
    auto *screen = f.show<AddCashflowScreen>();
    // Waits up to five seconds for the category block to leave "loading". On timeout it only warns
    // and still returns the screen, so the assertions that follow report the failure.
    if (!QTest::qWaitFor([screen] { return screen->categoryState() != QLatin1String("loading"); }, 5000))
        qWarning("the screen is still loading");
    return screen;
}

// Chooses the named category in the drop-down.
void choose(AddCashflowScreen *screen, const QString &name)
{
    // findText gives -1 when no item matches. QVERIFY2 then fails the test and returns from this
    // helper before the index is set.
    const int index = screen->categoryDropdown()->findText(name);
    QVERIFY2(index >= 0, qPrintable("no category " + name));
    screen->categoryDropdown()->setCurrentIndex(index);
}

Json lastPost(CashflowFixture &f)
{
    // Takes the most recent POST to the cashflow path, or a default-constructed Json when none was
    // made.
    const auto post = f.fx.backend.lastRequest("POST", "/cashflow/");
    return post ? post->json() : Json();
}

} // namespace

// The cash entry form: its checks, the body it sends, the category block by
// type, going back after a success, and an entry recorded once when the
// reply is lost or the network is down.
class AddCashflowScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function. It puts the clock instance back to null so a ManualClock
    // installed by one test cannot leak into the next.
    void cleanup() { Clock::setInstance(nullptr); }

    // Each row pairs a typed amount with the field error it must produce. The large rows probe the
    // upper bound: 10000000000000 is already rejected; 100000000000000000 times 100 is 1e19, which
    // is past the signed 64-bit maximum of about 9.22e18; 1e17 is the same size written with an
    // exponent. nan and inf must not pass as numbers either.
    void theAmountIsChecked_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please enter amount";
        QTest::newRow("letters") << "12abc" << "Please enter a valid number";
        QTest::newRow("zero") << "0" << "Amount must be greater than 0";
        QTest::newRow("negative") << "-5" << "Amount must be greater than 0";
        QTest::newRow("the money limit") << "10000000000000" << "Please enter a valid number";
        QTest::newRow("past 64 bits in hundredths") << "100000000000000000" << "Please enter a valid number";
        QTest::newRow("exponent past the limit") << "1e17" << "Please enter a valid number";
        QTest::newRow("not a number") << "nan" << "Please enter a valid number";
        QTest::newRow("infinity") << "inf" << "Please enter a valid number";
    }
    void theAmountIsChecked()
    {
        QFETCH(QString, amount);
        CashflowFixture f;
        auto *screen = showReady(f);
        // A valid category is chosen first, so the amount is the only field that can fail.
        choose(screen, QStringLiteral("Float"));
        screen->amountInput()->setText(amount);
        screen->saveButton()->click();
        // errorText is empty when no error is shown, and an empty string matches no row's message.
        QTEST(screen->amountInput()->errorText().value_or(QString()), "message");
        // A field error alone is not enough: the general snack bar must also appear, and no POST
        // may be sent.
        QCOMPARE(f.snackText(), QStringLiteral("Please fill all required fields"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/cashflow/"), 0);
    }

    void sendsTheBodyInOrder()
    {
        CashflowFixture f;
        // Sets the current time to 2025-03-05 14:30. The body's transaction_date must carry only
        // the date part, "2025-03-05".
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(14, 30))));
        auto *screen = showReady(f);
        choose(screen, QStringLiteral("Deposit"));
        screen->amountInput()->setText(QStringLiteral("2500.75"));
        // A reference of only spaces must go out as null. The description's surrounding spaces
        // must be trimmed to "Till float".
        screen->referenceInput()->setText(QStringLiteral("   "));
        screen->descriptionInput()->setText(QStringLiteral("  Till float  "));
        // Index 2 of the payment method list is expected to send "mobile".
        screen->paymentMethodDropdown()->setCurrentIndex(2);
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/cashflow/"), 1);
        // Deposit is an income category, so type is "in". Notes and reference are null, and
        // is_reconciled is false with no reconciled_date key.
        const Json expected{{"transaction_date", "2025-03-05"}, {"type", "in"}, {"category_id", f.depositId.toStdString()},
                            {"amount", 2500.75}, {"payment_method", "mobile"}, {"reference_number", nullptr},
                            {"description", "Till float"}, {"notes", nullptr}, {"is_reconciled", false}};
        QCOMPARE(json::dump(lastPost(f)), json::dump(expected)); // keys in this order
    }

    void aReconciledEntryCarriesToday()
    {
        CashflowFixture f;
        FakeDatePicker picker;
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 5), QTime(9, 0))));
        auto *screen = showReady(f);
        // The date field starts on the clock's date, shown as "Mar 05, 2025".
        QCOMPARE(screen->dateField()->text(), QStringLiteral("Mar 05, 2025"));
        picker.answers = {QDate(2025, 3, 1)};
        screen->dateField()->click();
        QTRY_COMPARE(screen->dateField()->text(), QStringLiteral("Mar 01, 2025"));
        // The picker is opened with today as both the initial and the last allowed date, and
        // 2020-01-01 as the first. The scripted answer of March 1 then replaces the field.
        QCOMPARE(picker.asked[0].initialDate, QDate(2025, 3, 5));
        QCOMPARE(picker.asked[0].firstDate, QDate(2020, 1, 1));
        QCOMPARE(picker.asked[0].lastDate, QDate(2025, 3, 5));
        choose(screen, QStringLiteral("Float"));
        screen->amountInput()->setText(QStringLiteral("100"));
        screen->reconciledSwitch()->click();
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/cashflow/"), 1);
        // The body keeps the picked date, 2025-03-01, while reconciled_date comes from the clock,
        // 2025-03-05.
        QCOMPARE(lastPost(f)["transaction_date"], Json("2025-03-01"));
        QCOMPARE(lastPost(f)["is_reconciled"], Json(true));
        QCOMPARE(lastPost(f)["reconciled_date"], Json("2025-03-05"));
    }

    void switchingTypeClearsTheCategoryAndOffersTheOtherList()
    {
        CashflowFixture f;
        auto *screen = showReady(f);
        QCOMPARE(screen->categoryState(), QStringLiteral("dropdown"));
        // The "in" list holds the two income categories. After Cash Out it is rebuilt with only
        // the expense category Banking, and nothing is selected.
        QCOMPARE(screen->categoryDropdown()->count(), 2);
        choose(screen, QStringLiteral("Float"));
        screen->cashOutButton()->click();
        QTRY_COMPARE(screen->categoryState(), QStringLiteral("dropdown"));
        QCOMPARE(screen->categoryDropdown()->itemText(0), QStringLiteral("Banking"));
        QCOMPARE(screen->categoryDropdown()->count(), 1);
        QCOMPARE(screen->categoryDropdown()->currentIndex(), -1);
        screen->amountInput()->setText(QStringLiteral("10"));
        // With the category cleared by the type switch, saving fails on the category. Both the
        // inline label and the snack bar report it, and no POST is sent.
        screen->saveButton()->click();
        QCOMPARE(screen->categoryError()->text(), QStringLiteral("Please select a category"));
        QVERIFY(screen->categoryError()->isVisible());
        QCOMPARE(f.snackText(), QStringLiteral("Please fill all required fields"));
        QCOMPARE(f.fx.backend.requestCount("POST", "/cashflow/"), 0);
    }

    void withoutCategoriesOnlyTheSnackBarSpeaks()
    {
        CashflowFixture f;
        // Emptying the category collection puts the block in the "none" state. In that state the
        // inline category label stays hidden and only the snack bar speaks.
        f.fx.backend.collection("/cashflow-categories/").clear();
        auto *screen = showReady(f);
        QCOMPARE(screen->categoryState(), QStringLiteral("none"));
        screen->amountInput()->setText(QStringLiteral("10"));
        screen->saveButton()->click();
        QCOMPARE(f.snackText(), QStringLiteral("Please fill all required fields"));
        QVERIFY(!screen->categoryError()->isVisible());

        // A one-time 400 is set on the next category fetch, which the type switch triggers. The
        // block moves to "error", with the backend's detail appended to the failure text.
        f.fx.backend.scriptOnce("GET", "/cashflow-categories/", BackendReply::detail(400, "No access"));
        screen->cashOutButton()->click();
        QTRY_COMPARE(screen->categoryState(), QStringLiteral("error"));
        QCOMPARE(screen->categoryFailure()->text(), QStringLiteral("Failed to fetch cashflow categories: No access"));
    }

    void aSavedEntryGoesBackToTheUnfilteredList()
    {
        CashflowShell shell;
        addCashflowCategory(shell.backend, QStringLiteral("Float"), QStringLiteral("income"));
        // One "out" entry already exists, so two entries after the save means the new one is
        // listed beside it.
        addCashflow(shell.backend, {{"type", "out"}, {"description", "old"}});
        AppRouter &router = shell.open(QStringLiteral("/more/cashflow"));
        auto *list = router.rootWidget()->findChild<CashflowListScreen *>();
        CashflowNotifier &holder = shell.harness.container.read(cashflowNotifierProvider);
        QTRY_VERIFY(!holder.state().isLoading());
        // The third tab is selected before adding, so the check after the save shows whether the
        // list came back unfiltered.
        list->tabBar()->setCurrentIndex(2);
        QTRY_VERIFY(!holder.state().isLoading());
        list->addButton()->click();
        auto *form = router.rootWidget()->findChild<AddCashflowScreen *>();
        QTRY_COMPARE(form->categoryState(), QStringLiteral("dropdown"));
        form->amountInput()->setText(QStringLiteral("50000"));
        form->descriptionInput()->setText(QStringLiteral("new"));
        form->categoryDropdown()->setCurrentIndex(0);
        form->saveButton()->click();
        // Returning to the list route is what marks the save as done. The snack bar is then looked
        // up from the root widget.
        QTRY_COMPARE(router.location(), QStringLiteral("/more/cashflow"));
        SnackBar *bar = SnackBar::current(router.rootWidget());
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("Transaction created"));
        QTRY_VERIFY(!holder.state().isLoading());
        QCOMPARE(holder.state().value().size(), 2); // unfiltered, under "Cash Out"
    }

    void aServerFailureKeepsTheFormAndTheListShowsIt()
    {
        CashflowShell shell;
        addCashflowCategory(shell.backend, QStringLiteral("Float"), QStringLiteral("income"));
        AppRouter &router = shell.open(QStringLiteral("/more/cashflow"));
        auto *list = router.rootWidget()->findChild<CashflowListScreen *>();
        QTRY_VERIFY(!shell.harness.container.read(cashflowNotifierProvider).state().isLoading());
        list->addButton()->click();
        auto *form = router.rootWidget()->findChild<AddCashflowScreen *>();
        QTRY_COMPARE(form->categoryState(), QStringLiteral("dropdown"));
        form->categoryDropdown()->setCurrentIndex(0);
        form->amountInput()->setText(QStringLiteral("100"));
        // A one-time 500 with an empty body on the create request.
        shell.backend.scriptOnce("POST", "/cashflow/", BackendReply::raw(500, ""));
        form->saveButton()->click();
        QTRY_VERIFY(SnackBar::current(router.rootWidget()));
        QTRY_COMPARE(SnackBar::current(router.rootWidget())->text(), badState);
        // Waits for isSaving to drop, so the route and the kept amount are checked only after the
        // failed request has finished.
        QTRY_VERIFY(!form->isSaving());
        QCOMPARE(router.location(), QStringLiteral("/more/cashflow/add"));
        QCOMPARE(form->amountInput()->text(), QStringLiteral("100"));
        // Going back to the list must show its error view for the failed create.
        router.pop();
        QCOMPARE(list->bodyView(), QStringLiteral("error"));
    }

    void aLostReplyIsSentAgainUnderTheSameKey()
    {
        CashflowFixture f;
        // A 150 ms receive timeout against a reply delayed by 400 ms. The client gives up first
        // while the backend still records the entry.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        auto *screen = showReady(f);
        choose(screen, QStringLiteral("Float"));
        screen->amountInput()->setText(QStringLiteral("100"));
        f.fx.backend.scriptOnce("POST", "/cashflow/", BackendReply::route().after(400));
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), badState);
        QTRY_VERIFY(!screen->isSaving());
        QTRY_COMPARE(f.entries->size(), 1); // the backend applied it after all
        // The second save must reuse the lost request's Idempotency-Key. The success text and the
        // entry count staying at 1 show the entry was not recorded twice.
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Transaction created"));
        const auto posts = f.fx.backend.requests("POST", "/cashflow/");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(f.entries->size(), 1);
    }

    void aRefusalTakesAFreshKey()
    {
        CashflowFixture f;
        auto *screen = showReady(f);
        choose(screen, QStringLiteral("Float"));
        screen->amountInput()->setText(QStringLiteral("100"));
        // A 400 with a detail is a definite refusal. Unlike the timed-out case above, the retry
        // must carry a new key.
        f.fx.backend.scriptOnce("POST", "/cashflow/", BackendReply::detail(400, "Closed day."));
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), badState);
        QTRY_VERIFY(!screen->isSaving());
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/cashflow/"), 2);
        const auto posts = f.fx.backend.requests("POST", "/cashflow/");
        QVERIFY(posts[0].header("Idempotency-Key") != posts[1].header("Idempotency-Key"));
    }

    void aKeptSaveClosesTheFormAndIsRecordedOnce()
    {
        CashflowFixture f;
        // A zero replay pause lets the queued request be sent at once during sync.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        // The store, an offline connectivity report and the shop database are set up before the
        // form opens, so the failed save can be queued.
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        QTRY_VERIFY(f.notifier().state().hasValue()); // the list the form returns to
        auto *screen = showReady(f);
        choose(screen, QStringLiteral("Float"));
        screen->amountInput()->setText(QStringLiteral("100"));
        // With the backend refusing, the save cannot reach it. The form reports the kept save in
        // the warning colour, stops saving, and leaves the list notifier without an error.
        f.fx.backend.refuse();
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QTRY_VERIFY(!screen->isSaving());
        QVERIFY(!f.notifier().state().hasError()); // no error view follows

        // resume must succeed before the sync run replays the queue. One entry and one counted
        // POST afterwards show the save was sent once, by the sync only.
        QVERIFY(f.fx.backend.resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        sync.initialize(f.fx.client(), f.fx.secureStorage());
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        QCOMPARE(f.entries->size(), 1);
        QCOMPARE(f.fx.backend.requestCount("POST", "/cashflow/"), 1);
    }

    void categoriesAddedFromTheFormReachIt()
    {
        CashflowShell shell;
        // The form opens directly with no categories, so its block waits in "none" until a
        // category is added.
        AppRouter &router = shell.open(QStringLiteral("/more/cashflow/add"));
        auto *form = router.rootWidget()->findChild<AddCashflowScreen *>();
        QTRY_COMPARE(form->categoryState(), QStringLiteral("none"));
        form->addCategoriesButton()->click();
        QCOMPARE(router.location(), QStringLiteral("/more/cashflow/categories"));
        auto *categories = router.rootWidget()->findChild<CashflowCategoriesScreen *>();
        QTRY_COMPARE(categories->bodyView(), QStringLiteral("tabs"));
        categories->addButton()->click();
        // The add dialog is the last overlay opened over the categories screen.
        auto *dialog = qobject_cast<AppDialog *>(ModalOverlay::openOverlays(categories).last());
        dialog->findChild<CustomInput *>("nameInput")->setText(QStringLiteral("Float"));
        dialog->action("Add")->click();
        QTRY_COMPARE(categories->namesOnTab(0), QStringList{"Float"});
        // Popping back makes the form reload its categories and offer the new Float. Saving it
        // records exactly one entry.
        router.pop();
        QTRY_COMPARE(form->categoryState(), QStringLiteral("dropdown"));
        QCOMPARE(form->categoryDropdown()->itemText(0), QStringLiteral("Float"));
        form->categoryDropdown()->setCurrentIndex(0);
        form->amountInput()->setText(QStringLiteral("20000"));
        form->saveButton()->click();
        QTRY_COMPARE(router.location(), QStringLiteral("/more/cashflow"));
        QCOMPARE(shell.entries->size(), 1);
    }
};

TESOKA_TEST(AddCashflowScreenTest);
#include "AddCashflowScreenTest.moc"
