// Shows the expense list with its filter panel open and the add-expense form
// against the demo expenses and saves each as a 1280 x 720 PNG
// (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_expenses <output folder>
#include "core/widgets/CustomInput.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/AddExpenseScreen.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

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
    for (const Json &expense : std::vector<Json>(expenses.items()))
        expenses.update(json::displayText(expense["id"]), Json{{"shop_id", json::toStd(fx.shopId())}}, true);

    auto &list = fx.container.read(expenseListProvider);
    auto &categories = fx.container.read(expenseCategoriesProvider);
    const auto loaded = [&] {
        return !list.state().isLoading && !list.state().expenses.isEmpty() && !categories.value().isLoading();
    };
    auto *listScreen = new ExpenseListScreen(fx.container);
    bool saved = ScreenGrab::grab(listScreen, output.filePath(QStringLiteral("expense-list.png")), loaded,
                                  {.prepare = [listScreen] { listScreen->filterToggle()->click(); }});
    auto *form = new AddExpenseScreen(fx.container);
    saved = ScreenGrab::grab(form, output.filePath(QStringLiteral("add-expense.png")), loaded,
                             {.prepare = [form] {
                                 form->titleInput()->setText(QStringLiteral("Generator fuel"));
                                 form->amountInput()->setText(QStringLiteral("90000"));
                                 form->paidSwitch()->click();
                             }})
            && saved;
    return saved ? 0 : 1;
}
