/*
 * Tests the cash-book categories screen, shown alone from CashflowFixture, whose backend starts
 * with Float and Deposit as income and Banking as expense. Cards are found by category name, and
 * their row menu actions are triggered directly. Dialogs are read back through the fixture. Each
 * test waits until the body leaves "loading", then checks the tab contents, the JSON sent by add
 * and update, the delete confirmation, and what the screen shows after a failed or kept write.
 */
#include "CashflowFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/cashflow/screens/CashflowCategoriesScreen.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>

using backoffice_detail::RowMenuButton;

namespace {

// Collection path for categories. Item paths append the id and a trailing slash.
const QString categoriesPath = QStringLiteral("/cashflow-categories/");

CashflowCategoriesScreen *showLoaded(CashflowFixture &f)
{
    auto *screen = f.show<CashflowCategoriesScreen>();
    // Same bounded wait as the form tests, but on the body view. A timeout only warns.
    if (!QTest::qWaitFor([screen] { return screen->bodyView() != QLatin1String("loading"); }, 5000))
        qWarning("the screen is still loading");
    return screen;
}

void choose(CashflowCategoriesScreen *screen, const QString &name, const QString &entry)
{
    QWidget *card = screen->cardOf(name);
    QVERIFY2(card, qPrintable("no card " + name));
    // Triggers the row menu action with the given label directly, without opening the menu.
    card->findChild<RowMenuButton *>()->entry(entry)->trigger();
}

AppDialog *addDialog(CashflowFixture &f, CashflowCategoriesScreen *screen)
{
    // Clicks the add button, then returns the AppDialog the fixture reports as open.
    screen->addButton()->click();
    return f.openDialog<AppDialog>();
}

} // namespace

// The cash-book categories screen: the tabs by exact type, the cards, the
// add, edit and delete dialogs, and failed or kept writes.
class CashflowCategoriesScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachTypeHasItsTab()
    {
        CashflowFixture f;
        // An "other" type category fits no tab and gets no card. An inactive expense category
        // still appears, with a badge, its description and an Edit entry.
        addCashflowCategory(f.fx.backend, QStringLiteral("Odd"), QStringLiteral("other"));
        addCashflowCategory(f.fx.backend, QStringLiteral("Retired"), QStringLiteral("expense"),
                            {{"is_active", false}, {"description", "No longer used"}});
        auto *screen = showLoaded(f);
        QCOMPARE(screen->tabBar()->tabText(0), QStringLiteral("Income"));
        QCOMPARE(screen->namesOnTab(0), (QStringList{"Float", "Deposit"}));
        QCOMPARE(screen->namesOnTab(1), (QStringList{"Banking", "Retired"}));
        QVERIFY(!screen->cardOf(QStringLiteral("Odd")));
        QWidget *retired = screen->cardOf(QStringLiteral("Retired"));
        QVERIFY(retired->findChild<QLabel *>("inactiveBadge"));
        QVERIFY(retired->findChild<RowMenuButton *>()->entry("Edit"));
        QCOMPARE(retired->findChild<QLabel *>("categoryDescription")->text(), QStringLiteral("No longer used"));
        QVERIFY(!screen->cardOf(QStringLiteral("Float"))->findChild<QLabel *>("inactiveBadge"));
        // Income cards carry the in arrow and expense cards the out arrow.
        QVERIFY(screen->cardOf(QStringLiteral("Float"))->findChild<QLabel *>("arrowIn"));
        QVERIFY(retired->findChild<QLabel *>("arrowOut"));
    }

    void addingTrimsAndProposesIncome()
    {
        CashflowFixture f;
        auto *screen = showLoaded(f);
        screen->tabBar()->setCurrentIndex(1);
        AppDialog *dialog = addDialog(f, screen);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Add Category"));
        // Even with the Expense tab selected, the dialog proposes Income and an active switch that
        // is on.
        QCOMPARE(dialog->findChild<QComboBox *>("typeDropdown")->currentText(), QStringLiteral("Income"));
        QVERIFY(dialog->findChild<ToggleSwitch *>("activeSwitch")->isChecked());
        auto *name = dialog->findChild<CustomInput *>("nameInput");
        // A name of only spaces is refused before any request is made, and the dialog stays open.
        name->setText(QStringLiteral("   "));
        dialog->action("Add")->click();
        QCOMPARE(f.snackText(), QStringLiteral("Please enter category name"));
        QVERIFY(!dialog->isFinished());
        QCOMPARE(f.fx.backend.requestCount("POST", categoriesPath), 0);

        name->setText(QStringLiteral("  Rent  "));
        // The name is trimmed to "Rent", index 1 of the type list sends "expense", and a blank
        // description goes out as null. The dumped body is compared with its keys in order.
        dialog->findChild<QComboBox *>("typeDropdown")->setCurrentIndex(1);
        dialog->findChild<CustomInput *>("descriptionInput")->setText(QStringLiteral("   "));
        dialog->action("Add")->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Category created"));
        QCOMPARE(json::dump(f.fx.backend.lastRequest("POST", categoriesPath)->json()),
                 QByteArray(R"({"name":"Rent","type":"expense","description":null,"is_active":true})"));
        // The new card lands on the Expense tab after Banking.
        QTRY_COMPARE(screen->namesOnTab(1), (QStringList{"Banking", "Rent"}));
    }

    void editingFillsTheDialogAndUpdates()
    {
        CashflowFixture f;
        auto *screen = showLoaded(f);
        choose(screen, QStringLiteral("Banking"), QStringLiteral("Edit"));
        AppDialog *dialog = f.openDialog<AppDialog>();
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit Category"));
        QCOMPARE(dialog->findChild<CustomInput *>("nameInput")->text(), QStringLiteral("Banking"));
        QCOMPARE(dialog->findChild<QComboBox *>("typeDropdown")->currentText(), QStringLiteral("Expense"));
        // The description is sent trimmed, as "Takings". Clicking the switch turns the active flag
        // off, so the PUT carries is_active false and the card gains the badge.
        dialog->findChild<CustomInput *>("descriptionInput")->setText(QStringLiteral(" Takings "));
        dialog->findChild<ToggleSwitch *>("activeSwitch")->click();
        dialog->action("Update")->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Category updated"));
        QCOMPARE(f.fx.backend.lastRequest("PUT", categoriesPath + f.bankingId + "/")->json(),
                 (Json{{"name", "Banking"}, {"type", "expense"}, {"description", "Takings"}, {"is_active", false}}));
        QTRY_VERIFY(screen->cardOf(QStringLiteral("Banking"))->findChild<QLabel *>("inactiveBadge"));
    }

    void aFailedUpdateClosesAndShowsTheErrorUntilRetry()
    {
        CashflowFixture f;
        auto *screen = showLoaded(f);
        // A one-time 500 on Float's item path. The dialog must close, no snack bar appears, and
        // the error view shows the nested failure message.
        f.fx.backend.scriptOnce("PUT", categoriesPath + f.floatId + "/", BackendReply::raw(500, ""));
        choose(screen, QStringLiteral("Float"), QStringLiteral("Edit"));
        AppDialog *dialog = f.openDialog<AppDialog>();
        dialog->action("Update")->click();
        QTRY_COMPARE(screen->bodyView(), QStringLiteral("error"));
        QTRY_VERIFY(!f.openDialog<AppDialog>());
        QCOMPARE(screen->errorView()->message(),
                 QStringLiteral("Error: Exception: Failed to update cashflow category: Server error. Please try again later."));
        QVERIFY(f.snackText().isEmpty());
        // Retry must replace the notifier in the container. Comparing addresses proves a fresh
        // instance, which then loads the tabs again.
        CashflowCategoryNotifier *old = &f.fx.container.read(cashflowCategoryNotifierProvider);
        screen->errorView()->retryButton()->click();
        QVERIFY(&f.fx.container.read(cashflowCategoryNotifierProvider) != old);
        QTRY_COMPARE(screen->bodyView(), QStringLiteral("tabs"));
    }

    void deletingAsksFirst()
    {
        CashflowFixture f;
        auto *screen = showLoaded(f);
        choose(screen, QStringLiteral("Deposit"), QStringLiteral("Delete"));
        AppDialog *confirm = f.openDialog<AppDialog>();
        QCOMPARE(confirm->titleLabel()->text(), QStringLiteral("Delete Category"));
        // Cancel, and then a dismissal with noAnswer, must each close the confirmation without
        // sending a DELETE.
        confirm->action("Cancel")->click();
        QTRY_VERIFY(!f.openDialog<AppDialog>());
        choose(screen, QStringLiteral("Deposit"), QStringLiteral("Delete"));
        QTRY_VERIFY(f.openDialog<AppDialog>());
        f.openDialog<AppDialog>()->done(ModalOverlay::noAnswer); // dismissed
        QTRY_VERIFY(!f.openDialog<AppDialog>());
        QCOMPARE(f.fx.backend.requestCount("DELETE", categoriesPath + f.depositId + "/"), 0);

        choose(screen, QStringLiteral("Deposit"), QStringLiteral("Delete"));
        QTRY_VERIFY(f.openDialog<AppDialog>());
        // Only the Delete action sends the request, after which Deposit leaves the Income tab.
        f.openDialog<AppDialog>()->action("Delete")->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Category deleted"));
        QCOMPARE(f.fx.backend.requestCount("DELETE", categoriesPath + f.depositId + "/"), 1);
        QTRY_COMPARE(screen->namesOnTab(0), QStringList{"Float"});
    }

    void aKeptAddClosesAndKeepsTheTabs()
    {
        CashflowFixture f;
        ScopedStore store;
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        auto *screen = showLoaded(f);
        // With the store and queue ready and the backend refusing, the add is kept. The warning
        // snack bar appears, the dialog closes, and the tabs stay as they were, so Loan, which
        // would default to Income, is not shown.
        f.fx.backend.refuse();
        AppDialog *dialog = addDialog(f, screen);
        dialog->findChild<CustomInput *>("nameInput")->setText(QStringLiteral("Loan"));
        dialog->action("Add")->click();
        QTRY_COMPARE(f.snackText(),
                     QStringLiteral("No internet connection. Your change was saved and will be sent when the connection returns."));
        QCOMPARE(f.snackColor(), AppTheme::warningColor);
        QTRY_VERIFY(!f.openDialog<AppDialog>());
        QCOMPARE(screen->bodyView(), QStringLiteral("tabs"));
        QCOMPARE(screen->namesOnTab(0), (QStringList{"Float", "Deposit"}));
    }
};

TESOKA_TEST(CashflowCategoriesScreenTest);
#include "CashflowCategoriesScreenTest.moc"
