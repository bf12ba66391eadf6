/*
 * Drives the add-expense form alone through ExpenseFixture or inside ExpenseShell's router. It
 * checks field errors, the JSON body of each POST to /expenses/, the snack bar and where
 * navigation lands. Each data row runs its whole slot on a fresh fixture. The retry tests compare
 * the Idempotency-Key header of two recorded POSTs. The offline tests set up the per-shop database
 * and the offline queue before saving, so a refused connection leaves a pending request.
 */
#include "ExpenseFixture.h"
#include "ExpenseShell.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/expenses/screens/AddExpenseScreen.h"
#include "features/expenses/screens/ExpenseCard.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "support/FakeConnectivity.h"
#include "support/FakeDatePicker.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Snack text expected when a save is kept for later; both offline tests compare it exactly, so it
// must match the app's wording.
const QString keptText =
    QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns.");

// Sets the inputs' text only; no check runs until a save button is clicked.
void fill(AddExpenseScreen *screen, const QString &title, const QString &amount)
{
    screen->titleInput()->setText(title);
    screen->amountInput()->setText(amount);
}

// Body of the latest POST to /expenses/, or an empty Json when none was recorded, so a missing
// request fails the comparisons instead of reading an empty optional.
Json lastPost(ExpenseFixture &f)
{
    const auto post = f.fx.backend.lastRequest("POST", "/expenses/");
    return post ? post->json() : Json();
}

} // namespace

// The add-expense form: its checks, the body it sends, going back after a
// success, and an expense entered once when the reply is lost or the
// network is down.
class AddExpenseScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One test installs a ManualClock; clearing the instance after every test keeps its fixed time
    // out of the others.
    void cleanup() { Clock::setInstance(nullptr); }

    // An empty error column means no error, which the checks reach by comparing through
    // value_or(QString()) on an absent optional.
    void checksRunOnlyOnSaving_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("titleError");
        QTest::addColumn<QString>("amountError");
        const QString none;
        QTest::newRow("zero") << "Rent" << "0" << none << "Please enter a valid amount";
        QTest::newRow("negative") << "Rent" << "-5" << none << "Please enter a valid amount";
        QTest::newRow("thousands separator") << "Rent" << "1,500" << none << "Please enter a valid amount";
        // A whitespace-only amount gets the missing-amount message, not the invalid-amount one, so
        // blank input is told apart from a bad number.
        QTest::newRow("blank amount") << "Rent" << "   " << none << "Please enter amount";
        QTest::newRow("blank title") << "   " << "10" << "Please enter a title" << none;
    }
    void checksRunOnlyOnSaving()
    {
        QFETCH(QString, title);
        QFETCH(QString, amount);
        QFETCH(QString, titleError);
        QFETCH(QString, amountError);
        ExpenseFixture f;
        auto *screen = f.show<AddExpenseScreen>();
        fill(screen, title, amount);
        // Before saving, even an invalid amount shows no error.
        QCOMPARE(screen->amountInput()->errorText(), std::nullopt);
        screen->saveButton()->click();
        QCOMPARE(screen->titleInput()->errorText().value_or(QString()), titleError);
        QCOMPARE(screen->amountInput()->errorText().value_or(QString()), amountError);
        // A failed check sends nothing to the backend.
        QCOMPARE(f.fx.backend.requestCount("POST", "/expenses/"), 0);
    }

    // Any step but "pick" clicks the paid switch, so "on" and "off" both just toggle it; "pick"
    // opens the date field, which the fake picker answers. The last row turns the switch off after
    // picking, so the picked date must not be sent.
    void sendsTheTrimmedTitleAndThePaymentDateOnlyWhenPaid_data()
    {
        QTest::addColumn<QString>("switching"); // the switch's presses, "" none
        QTest::addColumn<QString>("paymentDate"); // "" not sent
        QTest::newRow("unpaid") << "" << "";
        QTest::newRow("paid, no date chosen") << "on" << "2024-03-09";
        QTest::newRow("paid, date chosen") << "on,pick" << "2024-03-02";
        QTest::newRow("on, date chosen, then off") << "on,pick,off" << "";
    }
    void sendsTheTrimmedTitleAndThePaymentDateOnlyWhenPaid()
    {
        QFETCH(QString, switching);
        QFETCH(QString, paymentDate);
        // A fixed clock makes today known: incurred_on and, when no date is picked, payment_date
        // both take this clock's date.
        Clock::setInstance(std::make_shared<ManualClock>(QDateTime(QDate(2024, 3, 9), QTime(20, 15))));
        ExpenseFixture f;
        FakeDatePicker picker;
        picker.answers = {QDate(2024, 3, 2)};
        auto *screen = f.show<AddExpenseScreen>();
        // The surrounding spaces must be trimmed from the title, and the amount must be sent as a
        // JSON number rather than the typed string.
        fill(screen, QStringLiteral("  Water bill "), QStringLiteral(" 42000.5 "));
        for (const QString &step : switching.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("pick")) {
                screen->paymentDateField()->click();
                // Polled, as the picked date may reach the field after the click returns.
                QTRY_COMPARE(screen->paymentDateField()->text(), QStringLiteral("Mar 2, 2024"));
            } else {
                screen->paidSwitch()->click();
            }
        }
        // The date field is shown exactly when the switch is on, and the subtitle follows the same
        // state.
        QCOMPARE(screen->paymentDateField()->isVisibleTo(screen), screen->paidSwitch()->isChecked());
        QCOMPARE(screen->paidSubtitle()->text(),
                 screen->paidSwitch()->isChecked() ? QStringLiteral("Expense is paid") : QStringLiteral("Expense is unpaid"));
        screen->tickButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/expenses/"), 1);
        const Json body = lastPost(f);
        QCOMPARE(body["title"], Json("Water bill"));
        QCOMPARE(body["amount"], Json(42000.5));
        QCOMPARE(body["incurred_on"], Json("2024-03-09"));
        QCOMPARE(body["payment_method"], Json("Cash"));
        QCOMPARE(body["is_paid"], Json(screen->paidSwitch()->isChecked()));
        QCOMPARE(body.contains("payment_date"), !paymentDate.isEmpty());
        if (!paymentDate.isEmpty())
            QCOMPARE(body["payment_date"], Json(paymentDate.toStdString()));
        // With no category chosen, category_id is left out of the body rather than sent empty;
        // with its dropdown untouched, payment_method is Cash.
        QVERIFY(!body.contains("category_id"));
        QTRY_COMPARE(f.snackText(), QStringLiteral("Expense added successfully"));
    }

    // Categories load after the form opens, so the field is polled until it becomes a dropdown.
    // Its first item is the "No category" entry, so choices below are made by text, not by index.
    void aChosenCategoryIsSent()
    {
        ExpenseFixture f;
        auto *screen = f.show<AddExpenseScreen>();
        QTRY_COMPARE(screen->categoryState(), QStringLiteral("dropdown"));
        QCOMPARE(screen->categoryDropdown()->itemText(0), QStringLiteral("No category"));
        screen->categoryDropdown()->setCurrentIndex(screen->categoryDropdown()->findText("Transport"));
        screen->paymentMethodDropdown()->setCurrentIndex(screen->paymentMethodDropdown()->findText("Bank Transfer"));
        fill(screen, QStringLiteral("Fuel"), QStringLiteral("90000"));
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/expenses/"), 1);
        // Transport is the fixture's third category, so its id is categoryIds[2], sent as a
        // string.
        QCOMPARE(lastPost(f)["category_id"], Json(f.categoryIds[2].toStdString()));
        QCOMPARE(lastPost(f)["payment_method"], Json("Bank Transfer"));
    }

    // With the backend's categories emptied before the form opens, the field settles to "none" and
    // no category_id is sent.
    void withoutCategoriesTheFieldIsAbsent()
    {
        ExpenseFixture f;
        f.fx.backend.collection(QStringLiteral("/expense-categories/")).clear();
        auto *screen = f.show<AddExpenseScreen>();
        QTRY_COMPARE(screen->categoryState(), QStringLiteral("none"));
        fill(screen, QStringLiteral("Fuel"), QStringLiteral("90000"));
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/expenses/"), 1);
        QVERIFY(!lastPost(f).contains("category_id"));
    }

    // The list loads first and the form is pushed on top. A successful save pops back to the list
    // path, where the list provider holds the new expense and the first card shows its title.
    void aSuccessLandsBackOnTheListShowingTheNewExpense()
    {
        ExpenseShell shell;
        AppRouter &router = shell.open(QStringLiteral("/more/expenses"));
        auto &list = shell.harness.container.read(expenseListProvider);
        QTRY_VERIFY(!list.state().isLoading);
        router.pushNamed(QStringLiteral("add-expense"));
        auto *form = router.rootWidget()->findChild<AddExpenseScreen *>();
        QVERIFY(form);
        fill(form, QStringLiteral("Generator fuel"), QStringLiteral("90000"));
        form->saveButton()->click();
        QTRY_COMPARE(router.location(), QStringLiteral("/more/expenses"));
        auto *screen = router.rootWidget()->findChild<ExpenseListScreen *>();
        QTRY_COMPARE(list.state().expenses.size(), 1);
        // The first row may be built after the provider updates, so it is polled before the cast
        // to ExpenseCard.
        QTRY_VERIFY(screen->list()->rowAt(0));
        QCOMPARE(static_cast<expense_detail::ExpenseCard *>(screen->list()->rowAt(0))->titleText(),
                 QStringLiteral("Generator fuel"));
    }

    // The client gives up at 150 ms while the reply comes after 400 ms, so the first save reports
    // a timeout although the backend applied it. The second save repeats the same Idempotency-Key,
    // and the backend still holds one expense after two POSTs.
    void aLostReplyIsSentAgainUnderTheSameKey()
    {
        ExpenseFixture f;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        auto *screen = f.show<AddExpenseScreen>();
        fill(screen, QStringLiteral("Rent"), QStringLiteral("800000"));
        f.fx.backend.scriptOnce("POST", "/expenses/", BackendReply::route().after(400));
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Connection timeout"));
        // The second click waits until the form has left its saving state after the timeout.
        QTRY_VERIFY(!screen->isSaving());
        QTRY_COMPARE(f.expenses->size(), 1); // the backend applied it after all
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Expense added successfully"));
        const auto posts = f.fx.backend.requests("POST", "/expenses/");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(f.expenses->size(), 1);
    }

    // A 400 reply with a detail message shows that message in the snack, and the form keeps its
    // values. The next save sends a different Idempotency-Key.
    void aRefusalTakesAFreshKey()
    {
        ExpenseFixture f;
        auto *screen = f.show<AddExpenseScreen>();
        fill(screen, QStringLiteral("Rent"), QStringLiteral("800000"));
        f.fx.backend.scriptOnce("POST", "/expenses/", BackendReply::detail(400, "Title is required."));
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Title is required."));
        QTRY_VERIFY(!screen->isSaving());
        QCOMPARE(screen->titleInput()->text(), QStringLiteral("Rent")); // the form keeps its values
        screen->saveButton()->click();
        QTRY_COMPARE(f.fx.backend.requestCount("POST", "/expenses/"), 2);
        const auto posts = f.fx.backend.requests("POST", "/expenses/");
        QVERIFY(posts[0].header("Idempotency-Key") != posts[1].header("Idempotency-Key"));
    }

    // With the database and offline queue set up and the shop stored, a save against a refusing
    // backend is queued. The router goes back to the list, and the snack shows the kept text on
    // the warning color.
    void aKeptSaveGoesBackWithTheKeptText()
    {
        ExpenseShell shell;
        DatabaseHelper::instance().initializeForShop(QStringLiteral("s-1"));
        OfflineQueueService::instance().initialize();
        SecureStorageService credentials(shell.harness.storage);
        ShopModel shop;
        shop.id = QStringLiteral("s-1");
        testing::await(credentials.saveShopData(shop)); // stored at sign-in: the requests name the shop
        AppRouter &router = shell.open(QStringLiteral("/more/expenses"));
        QTRY_VERIFY(!shell.harness.container.read(expenseListProvider).state().isLoading);
        router.pushNamed(QStringLiteral("add-expense"));
        auto *form = router.rootWidget()->findChild<AddExpenseScreen *>();
        fill(form, QStringLiteral("Rent"), QStringLiteral("800000"));
        shell.backend.refuse();
        form->saveButton()->click();
        QTRY_COMPARE(router.location(), QStringLiteral("/more/expenses"));
        SnackBar *bar = SnackBar::current(router.rootWidget());
        QVERIFY(bar);
        QCOMPARE(bar->text(), keptText);
        QCOMPARE(bar->background(), AppTheme::warningColor);
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
    }

    // The connectivity double reports no network and the backend refuses, so the save is kept. The
    // backend then resumes, and one sync pass replays the queue with a zero pause between replayed
    // requests.
    void aKeptSaveIsEnteredOnceWhenTheNetworkReturns()
    {
        ExpenseFixture f;
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store;
        ScopedFakeConnectivity connectivity{{"none"}};
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        auto *screen = f.show<AddExpenseScreen>();
        fill(screen, QStringLiteral("Rent"), QStringLiteral("800000"));
        f.fx.backend.refuse();
        screen->saveButton()->click();
        QTRY_COMPARE(f.snackText(), keptText);
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QTRY_VERIFY(!screen->isSaving());

        QVERIFY(f.fx.backend.resume());
        OfflineSyncService &sync = OfflineSyncService::instance();
        // Given the fixture's client and storage, the service runs one pass to completion and is
        // disposed before the counts are read.
        sync.initialize(f.fx.client(), f.fx.secureStorage());
        QCoro::waitFor(sync.syncOfflineQueue());
        sync.dispose();
        QCOMPARE(f.expenses->size(), 1);
        // Only one POST is recorded in all, the replay's, so the expense was entered once and the
        // queue emptied.
        QCOMPARE(f.fx.backend.requestCount("POST", "/expenses/"), 1);
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
    }
};

TESOKA_TEST(AddExpenseScreenTest);
#include "AddExpenseScreenTest.moc"
