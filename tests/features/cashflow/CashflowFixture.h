#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "features/shared/providers/CashflowProviders.h"
#include "support/Await.h"
#include "support/CashflowRoutes.h"
#include "support/ScreenFixture.h"

#include <QStringList>
#include <QTest>

// A signed-in backend double serving the cash book with the income
// categories "Float" and "Deposit" and the expense category "Banking", and
// the app's cash-book providers pointed at it.
class CashflowFixture : public ScreenFixture
{
public:
    CashflowFixture()
    {
        entries = &installCashflowRoutes(fx.backend);
        floatId = json::stringOr(addCashflowCategory(fx.backend, QStringLiteral("Float"), QStringLiteral("income")), "id");
        depositId =
            json::stringOr(addCashflowCategory(fx.backend, QStringLiteral("Deposit"), QStringLiteral("income")), "id");
        bankingId =
            json::stringOr(addCashflowCategory(fx.backend, QStringLiteral("Banking"), QStringLiteral("expense")), "id");
    }
    // Lets running requests settle before the client goes.
    ~CashflowFixture()
    {
        settle("CashflowFixture: requests still running at the end of the test", [this] { return idle(); });
    }

    CashflowService &service() { return fx.container.read(cashflowServiceProvider); }
    CashflowNotifier &notifier() { return fx.container.read(cashflowNotifierProvider); }

    // An entry of the given members over a cash entry of today, money in.
    Json seed(const Json &members) { return addCashflow(fx.backend, members); }

    // Each GET "/cashflow/" query as "key=value&...".
    QStringList listQueries() const { return queriesOf(QStringLiteral("/cashflow/")); }

    // The descriptions of the entries the holder lists.
    QStringList listed()
    {
        QStringList shown;
        const auto &state = notifier().state();
        if (state.hasValue())
            for (const auto &entry : state.value())
                shown << entry.description.value_or(QStringLiteral("-"));
        return shown;
    }

    CollectionStore *entries = nullptr;
    QString floatId;
    QString depositId;
    QString bankingId;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        if (c.exists(cashflowNotifierProvider) && c.read(cashflowNotifierProvider).state().isLoading())
            return false;
        if (c.exists(cashflowCategoryNotifierProvider) && c.read(cashflowCategoryNotifierProvider).state().isLoading())
            return false;
        for (const auto *list : {&incomeCategoriesProvider, &cashflowExpenseCategoriesProvider})
            if (c.exists(*list) && c.read(*list).value().isLoading())
                return false;
        return true;
    }
};
