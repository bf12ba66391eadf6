#pragma once

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "support/Await.h"
#include "support/ExpenseRoutes.h"
#include "support/ScreenFixture.h"

#include <QStringList>
#include <QTest>

// A signed-in backend double serving the expense book with three
// categories, and the app's expense providers pointed at it. Durations are
// restored when it goes.
class ExpenseFixture : public ScreenFixture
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
        settle("ExpenseFixture: requests still running at the end of the test", [this] { return idle(); });
    }

    ExpenseService &service() { return fx.container.read(expenseServiceProvider); }
    ExpenseListNotifier &list() { return fx.container.read(expenseListProvider); }

    // An expense of the given members over an unpaid cash one of today.
    Json seed(const Json &members) { return addExpense(fx.backend, members); }

    // Each GET "/expenses/" query as "key=value&...".
    QStringList listQueries() const { return queriesOf(QStringLiteral("/expenses/")); }

    QStringList listedTitles()
    {
        QStringList titles;
        for (const auto &expense : list().state().expenses)
            titles << expense.title;
        return titles;
    }

    CollectionStore *expenses = nullptr;
    QStringList categoryIds;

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
