// Shows the expense list with its filter panel open, the add-expense form,
// the detail of a paid expense and the categories against the demo expenses
// and saves each as a 1280 x 720 PNG
// (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_expenses <output folder>
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/AddExpenseScreen.h"
#include "features/expenses/screens/ExpenseCategoriesScreen.h"
#include "features/expenses/screens/ExpenseDetailScreen.h"
#include "features/expenses/screens/ExpenseListScreen.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace {

bool grab(QWidget *screen, const QString &path, const std::function<bool()> &ready,
          const std::function<void()> &prepare = {})
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitFor(ready, 10000)) {
        std::fprintf(stderr, "%s: the screen did not load\n", qPrintable(path));
        return false;
    }
    if (prepare)
        prepare();
    QTest::qWait(300); // let the list and the panel settle
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    AppResources::init();
    AppTheme::apply(app);
    const QDir output(QString::fromLocal8Bit(argv[1]));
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
    bool saved = grab(listScreen, output.filePath(QStringLiteral("expense-list.png")), loaded,
                      [listScreen] { listScreen->filterToggle()->click(); });
    auto *form = new AddExpenseScreen(fx.container);
    saved = grab(form, output.filePath(QStringLiteral("add-expense.png")), loaded,
                 [form] {
                     form->titleInput()->setText(QStringLiteral("Generator fuel"));
                     form->amountInput()->setText(QStringLiteral("90000"));
                     form->paidSwitch()->click();
                 })
            && saved;

    std::optional<expenses::Expense> paid;
    for (const expenses::Expense &expense : list.state().expenses) {
        if (expense.isPaid && !paid)
            paid = expense;
    }
    if (paid) {
        auto *detail = new ExpenseDetailScreen(paid->id, fx.container);
        saved = grab(detail, output.filePath(QStringLiteral("expense-detail.png")),
                     [detail] { return detail->view() == QLatin1String("expense"); })
                && saved;
    } else {
        std::fprintf(stderr, "no paid demo expense\n");
        saved = false;
    }
    auto *categoriesScreen = new ExpenseCategoriesScreen(fx.container);
    saved = grab(categoriesScreen, output.filePath(QStringLiteral("expense-categories.png")),
                 [categoriesScreen] { return !categoriesScreen->isLoading() && !categoriesScreen->categories().isEmpty(); })
            && saved;
    return saved ? 0 : 1;
}
