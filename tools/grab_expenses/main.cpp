// Shows the expense list with its filter panel open, the add-expense form,
// the detail of a paid expense and the categories against the demo expenses
// and saves each as a 1280 x 720 PNG
// (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_expenses <output folder>
#include "core/widgets/CustomInput.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/AddExpenseScreen.h"
#include "features/expenses/screens/ExpenseCategoriesScreen.h"
#include "features/expenses/screens/ExpenseDetailScreen.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <functional>


int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);
    // The demo expenses belong to the demo shop; show them to the test shop.
    CollectionStore &expenses = fx.backend.collection(QStringLiteral("/expenses/"));
    // The loop iterates a copy of the items and rewrites each shop_id to the signed-in shop, so
    // the providers' requests find them.
    for (const Json &expense : std::vector<Json>(expenses.items()))
        expenses.update(json::displayText(expense["id"]), Json{{"shop_id", json::toStd(fx.shopId())}}, true);

    auto &list = fx.container.read(expenseListProvider);
    auto &categories = fx.container.read(expenseCategoriesProvider);
    // The form grab reuses this predicate, so it also waits until the list and the categories have
    // loaded.
    const auto loaded = [&] {
        return !list.state().isLoading && !list.state().expenses.isEmpty() && !categories.value().isLoading();
    };
    auto *listScreen = new ExpenseListScreen(fx.container);
    // prepare opens the filter panel after loading, so the grab shows it open.
    bool saved = ScreenGrab::grab(listScreen, output.filePath(QStringLiteral("expense-list.png")), loaded,
                                  {.prepare = [listScreen] { listScreen->filterToggle()->click(); }});
    auto *form = new AddExpenseScreen(fx.container);
    saved = ScreenGrab::grab(form, output.filePath(QStringLiteral("add-expense.png")), loaded,
                             {.prepare = [form] {
                                 form->titleInput()->setText(QStringLiteral("Generator fuel"));
                                 form->amountInput()->setText(QStringLiteral("90000"));
                                 // Clicking the switch turns the expense to paid before the grab.
                                 form->paidSwitch()->click();
                             }})
            && saved;

    std::optional<expenses::Expense> paid;
    // This reads the provider's state as the earlier grabs left it loaded, and keeps only the
    // first paid expense it meets.
    for (const expenses::Expense &expense : list.state().expenses) {
        if (expense.isPaid && !paid)
            paid = expense;
    }
    if (paid) {
        auto *detail = new ExpenseDetailScreen(paid->id, fx.container);
        saved = ScreenGrab::grab(detail, output.filePath(QStringLiteral("expense-detail.png")),
                     [detail] { return detail->view() == QLatin1String("expense"); })
                && saved;
    } else {
        // Without a paid expense the detail is skipped and the run fails, but the categories are
        // still grabbed.
        std::fprintf(stderr, "no paid demo expense\n");
        saved = false;
    }
    auto *categoriesScreen = new ExpenseCategoriesScreen(fx.container);
    // The screen must have finished loading and have at least one category.
    saved = ScreenGrab::grab(categoriesScreen, output.filePath(QStringLiteral("expense-categories.png")),
                 [categoriesScreen] { return !categoriesScreen->isLoading() && !categoriesScreen->categories().isEmpty(); })
            && saved;
    // Exit code 0 only when every grab above was saved.
    return saved ? 0 : 1;
}
