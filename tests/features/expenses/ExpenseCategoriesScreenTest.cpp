/*
 * Exercises ExpenseCategoriesScreen against the fixture's backend double and, for navigation, the
 * full shell. The helpers read the screen's category names, trigger a row-menu entry on the
 * visible card whose name label matches, and take the topmost open dialog. Tests check the request
 * each action sends and the reloads that follow, both the screen's own and that of the shared
 * expenseCategoriesProvider. They also cover the route that opens the screen, and how deleting the
 * category the expense list filters on resets that filter.
 */
#include "ExpenseFixture.h"
#include "ExpenseShell.h"

#include "core/utils/ErrorMessages.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "features/expenses/screens/ExpenseCategoriesScreen.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

using backoffice_detail::RowMenuButton;

namespace {

const QString categoriesPath = QStringLiteral("/expense-categories/");

// Reads the screen's loaded data, not the card labels.
QStringList names(ExpenseCategoriesScreen *screen)
{
    QStringList shown;
    for (const Json &category : screen->categories())
        shown << json::stringOr(category, "name");
    return shown;
}

// Runs a row menu's entry on the card of the named category.
void chooseOnCard(ExpenseCategoriesScreen *screen, const QString &name, const QString &entry)
{
    // Only a visible card counts, so a matching card that is not shown is passed over. Each card
    // is expected to carry a RowMenuButton offering the entry.
    for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("categoryCard"))) {
        auto *label = card->findChild<QLabel *>(QStringLiteral("categoryName"));
        if (label && label->text() == name && card->isVisible()) {
            card->findChild<RowMenuButton *>()->entry(entry)->trigger();
            return;
        }
    }
    // Reached only when no visible card has the name; the message names it.
    QFAIL(qPrintable("no card " + name));
}

// The last open overlay is taken as the topmost; the result is null when none is open or it is not
// an AppDialog.
AppDialog *openDialog(QWidget *context)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOverlays(context);
    return open.isEmpty() ? nullptr : qobject_cast<AppDialog *>(open.last());
}

// Waits up to 5 s for loading to end; on timeout it only warns and the test goes on.
ExpenseCategoriesScreen *showLoaded(ExpenseFixture &f)
{
    auto *screen = f.show<ExpenseCategoriesScreen>();
    if (!QTest::qWaitFor([screen] { return !screen->isLoading(); }, 5000))
        qWarning("the screen is still loading");
    return screen;
}

} // namespace

// The expense categories screen against the backend double: delete at once,
// the add and edit dialog with the backend's refusals, the reloads after a
// change, and how the screen is reached.
class ExpenseCategoriesScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Delete asks nothing: the request goes out at once, the card disappears, and the shared
    // provider reloads down to two categories.
    void deleteSendsAtOnceAndReloadsBothLists()
    {
        ExpenseFixture f;
        // Read before the screen opens and awaited until it has a value, so the later check sees a
        // reload rather than the first load.
        ExpenseCategoriesNotifier &shared = f.fx.container.read(expenseCategoriesProvider);
        QTRY_VERIFY(shared.value().hasValue());
        auto *screen = showLoaded(f);
        QCOMPARE(names(screen), (QStringList{"Rent", "Utilities", "Transport"}));
        chooseOnCard(screen, QStringLiteral("Utilities"), QStringLiteral("Delete"));
        QVERIFY(!openDialog(screen)); // no question asked
        QTRY_COMPARE(names(screen), (QStringList{"Rent", "Transport"}));
        // Utilities is the fixture's second category, categoryIds[1].
        QCOMPARE(f.fx.backend.requests("DELETE", categoriesPath + f.categoryIds[1] + "/").size(), 1);
        QTRY_VERIFY(shared.value().hasValue());
        QCOMPARE(shared.value().value().size(), 2);
    }

    // Add with empty fields still posts empty strings with is_active true. The backend's refusal
    // appears in the snack, the dialog stays open, and the list keeps its three categories.
    void addWithEmptyFieldsShowsTheRefusalAndStays()
    {
        ExpenseFixture f;
        auto *screen = showLoaded(f);
        screen->addButton()->click();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Add Category"));
        dialog->action(QStringLiteral("Add"))->click();
        QTRY_COMPARE(f.fx.backend.requests("POST", categoriesPath).size(), 1);
        QCOMPARE(f.fx.backend.requests("POST", categoriesPath)[0].json(),
                 (Json{{"name", ""}, {"description", ""}, {"is_active", true}}));
        QTRY_VERIFY(f.snackText().contains(QStringLiteral("This field may not be blank.")));
        QVERIFY(!dialog->isFinished());
        QCOMPARE(names(screen).size(), 3);
    }

    void addReloadsTheCategoryDropdowns()
    {
        ExpenseFixture f;
        ExpenseCategoriesNotifier &shared = f.fx.container.read(expenseCategoriesProvider);
        QTRY_VERIFY(!shared.value().isLoading());
        bool sawLoading = false;
        // Connected before the add, so any pass of the shared provider through loading is
        // recorded; sawLoading shows it was reloaded rather than left as it was.
        QObject::connect(&shared, &ProviderHolder::changed, [&] { sawLoading |= shared.value().isLoading(); });
        auto *screen = showLoaded(f);
        screen->addButton()->click();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        dialog->findChild<CustomInput *>(QStringLiteral("nameInput"))->setText(QStringLiteral(" Fuel "));
        dialog->action(QStringLiteral("Add"))->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Category added"));
        // The name is sent untrimmed.
        QCOMPARE(f.fx.backend.requests("POST", categoriesPath)[0].json(),
                 (Json{{"name", " Fuel "}, {"description", ""}, {"is_active", true}}));
        QTRY_COMPARE(names(screen).size(), 4);
        QTRY_VERIFY(!shared.value().isLoading());
        QVERIFY(sawLoading);
        QCOMPARE(shared.value().value().size(), 4);
        // The new category comes last in the reloaded list, still untrimmed.
        QCOMPARE(shared.value().value().last().name, QStringLiteral(" Fuel "));
    }

    // Both values of the flag are covered, so a dialog sending a fixed is_active fails one of the
    // rows.
    void updateKeepsTheActiveFlag_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }
    void updateKeepsTheActiveFlag()
    {
        QFETCH(bool, active);
        ExpenseFixture f;
        // Added straight to the backend; the returned record's id builds the PUT path.
        const Json fuel = f.fx.backend.collection(categoriesPath)
                              .add(Json{{"name", "Fuel"}, {"description", "Generator"}, {"is_active", active}});
        auto *screen = showLoaded(f);
        chooseOnCard(screen, QStringLiteral("Fuel"), QStringLiteral("Edit"));
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit Category"));
        dialog->action(QStringLiteral("Update"))->click();
        QTRY_COMPARE(f.snackText(), QStringLiteral("Category updated"));
        const auto puts = f.fx.backend.requests("PUT", categoriesPath + json::stringOr(fuel, "id") + "/");
        QCOMPARE(puts.size(), 1);
        // An unchanged edit sends the loaded values back, is_active included.
        QCOMPARE(puts[0].json(), (Json{{"name", "Fuel"}, {"description", "Generator"}, {"is_active", active}}));
    }

    // Every later categories GET gets a 500 HTML page. The reload after the delete fails with a
    // snack, and the screen keeps its last loaded list, with Rent still in it.
    void aFailedReloadKeepsTheCategoriesShown()
    {
        ExpenseFixture f;
        auto *screen = showLoaded(f);
        f.fx.backend.scriptAlways("GET", categoriesPath, BackendReply::html(500, "<html></html>"));
        chooseOnCard(screen, QStringLiteral("Rent"), QStringLiteral("Delete"));
        QTRY_VERIFY(!f.snackText().isEmpty());
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(names(screen), (QStringList{"Rent", "Utilities", "Transport"}));
    }

    // The list's categories button, found by object name, pushes the categories route.
    void theListsActionOpensTheScreen()
    {
        ExpenseShell shell;
        AppRouter &router = shell.open(QStringLiteral("/more/expenses"));
        auto *list = router.rootWidget()->findChild<ExpenseListScreen *>();
        QVERIFY(list);
        auto *action = list->findChild<QToolButton *>(QStringLiteral("categoriesButton"));
        QCOMPARE(action->toolTip(), QStringLiteral("Expense Categories"));
        action->click();
        QTRY_COMPARE(router.location(), QStringLiteral("/more/expenses/categories"));
        auto *screen = router.rootWidget()->findChild<ExpenseCategoriesScreen *>();
        QVERIFY(screen);
        QTRY_VERIFY(screen->addButton()->isVisible()); // inside the shell
        QTRY_VERIFY(!screen->isLoading());
    }

    // The filter is set to a category that is then deleted. Back on the list, the dropdown drops
    // it, falls back to "All Categories", and the list reloads once without category_id.
    void aDeletedCategoryLeavesTheListsFilter()
    {
        ExpenseShell shell;
        AppRouter &router = shell.open(QStringLiteral("/more/expenses"));
        auto *list = router.rootWidget()->findChild<ExpenseListScreen *>();
        QVERIFY(list);
        list->filterToggle()->click();
        QTRY_COMPARE(list->categoryDropdown()->count(), 1); // the double starts without categories
        // Added straight to the backend, so the list sees it only after its refresh button is
        // clicked.
        const QString fuelId = json::stringOr(addExpenseCategory(shell.backend, QStringLiteral("Fuel")), "id");
        list->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        QTRY_COMPARE(list->categoryDropdown()->count(), 2);
        // Index 1 is the new category after the "All Categories" entry; the next list GET carries
        // its id.
        list->categoryDropdown()->setCurrentIndex(1);
        QTRY_COMPARE(shell.backend.lastRequest("GET", "/expenses/")->queryValue("category_id"),
                     std::optional<QString>(fuelId));

        list->findChild<QToolButton *>(QStringLiteral("categoriesButton"))->click();
        QTRY_COMPARE(router.location(), QStringLiteral("/more/expenses/categories"));
        auto *screen = router.rootWidget()->findChild<ExpenseCategoriesScreen *>();
        QTRY_VERIFY(!screen->isLoading());
        // Counted before the delete, so the checks below prove exactly one reload.
        const int loadsBefore = shell.backend.requestCount("GET", "/expenses/");
        chooseOnCard(screen, QStringLiteral("Fuel"), QStringLiteral("Delete"));
        QTRY_COMPARE(names(screen), QStringList{});
        router.pop();
        QTRY_COMPARE(router.location(), QStringLiteral("/more/expenses"));

        QTRY_COMPARE(list->categoryDropdown()->count(), 1);
        QCOMPARE(list->categoryDropdown()->currentText(), QStringLiteral("All Categories"));
        QTRY_COMPARE(shell.backend.requestCount("GET", "/expenses/"), loadsBefore + 1);
        QCOMPARE(shell.backend.lastRequest("GET", "/expenses/")->queryValue("category_id"), std::nullopt);
        QTRY_VERIFY(!shell.harness.container.read(expenseListProvider).state().isLoading);
        // Checked again once loading ends, so a second reload would show here.
        QCOMPARE(shell.backend.requestCount("GET", "/expenses/"), loadsBefore + 1); // reloaded once
    }

    // Opened under the salesCashier role on the categories path, the router sends it to /home.
    void aCashierWithoutExpensesLandsHome()
    {
        ExpenseShell shell;
        AppRouter &router =
            shell.harness.open(QStringLiteral("salesCashier"), QStringLiteral("/more/expenses/categories"));
        QTRY_COMPARE(router.location(), QStringLiteral("/home"));
    }
};

TESOKA_TEST(ExpenseCategoriesScreenTest);
#include "ExpenseCategoriesScreenTest.moc"
