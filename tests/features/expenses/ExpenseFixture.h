#pragma once

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Json.h"
#include "core/widgets/SnackBar.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "support/Await.h"
#include "support/ExpenseRoutes.h"
#include "support/SignedInBackend.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in backend double serving the expense book with three
// categories, and the app's expense providers pointed at it. Durations are
// restored when it goes.
class ExpenseFixture
{
public:
    ExpenseFixture()
    {
        expenses = &installExpenseRoutes(fx.backend);
        for (const char *name : {"Rent", "Utilities", "Transport"})
            categoryIds << json::stringOr(addExpenseCategory(fx.backend, QString::fromUtf8(name)), "id");
    }
    // Lets running requests settle before the client goes.
    ~ExpenseFixture()
    {
        window.reset();
        fx.backend.releaseHeldRequests();
        if (!QTest::qWaitFor([this] { return idle(); }, 10000))
            qWarning("ExpenseFixture: requests still running at the end of the test");
    }

    ExpenseService &service() { return fx.container.read(expenseServiceProvider); }
    ExpenseListNotifier &list() { return fx.container.read(expenseListProvider); }

    // An expense of the given members over an unpaid cash one of today.
    Json seed(const Json &members) { return addExpense(fx.backend, members); }

    // Each GET "/expenses/" query as "key=value&...".
    QStringList listQueries() const
    {
        QStringList queries;
        for (const auto &request : fx.backend.requests("GET", "/expenses/")) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            queries << items.join(QLatin1Char('&'));
        }
        return queries;
    }

    QStringList listedTitles()
    {
        QStringList titles;
        for (const auto &expense : list().state().expenses)
            titles << expense.title;
        return titles;
    }

    // A screen shown in a 1280 x 720 window, under a router whose stack is
    // the expense list (and the screen itself when it is another one).
    template<class Screen>
    Screen *show()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new Screen(fx.container, window.get());
        layout->addWidget(screen);
        window->resize(1280, 720);
        window->show();
        return screen;
    }

    QString snackText() const
    {
        SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
        return bar ? bar->text() : QString();
    }
    QColor snackColor() const
    {
        SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
        return bar ? bar->background() : QColor();
    }

    ScopedDurations durations;
    SignedInBackend fx;
    CollectionStore *expenses = nullptr;
    QStringList categoryIds;
    std::unique_ptr<QWidget> window;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        if (c.exists(expenseListProvider) && c.read(expenseListProvider).state().isLoading)
            return false;
        if (c.exists(expenseCategoriesProvider) && c.read(expenseCategoriesProvider).value().isLoading())
            return false;
        return true;
    }
};
