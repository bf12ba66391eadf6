#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Json.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/shared/providers/CashflowProviders.h"
#include "support/Await.h"
#include "support/CashflowRoutes.h"
#include "support/SignedInBackend.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in backend double serving the cash book with the income
// categories "Float" and "Deposit" and the expense category "Banking", and
// the app's cash-book providers pointed at it.
class CashflowFixture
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
        window.reset();
        fx.backend.releaseHeldRequests();
        if (!QTest::qWaitFor([this] { return idle(); }, 10000))
            qWarning("CashflowFixture: requests still running at the end of the test");
    }

    CashflowService &service() { return fx.container.read(cashflowServiceProvider); }
    CashflowNotifier &notifier() { return fx.container.read(cashflowNotifierProvider); }

    // An entry of the given members over a cash entry of today, money in.
    Json seed(const Json &members) { return addCashflow(fx.backend, members); }

    // Each GET "/cashflow/" query as "key=value&...".
    QStringList listQueries() const
    {
        QStringList queries;
        for (const auto &request : fx.backend.requests("GET", "/cashflow/")) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            queries << items.join(QLatin1Char('&'));
        }
        return queries;
    }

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
    template<class Dialog>
    Dialog *openDialog() const
    {
        const QList<ModalOverlay *> open = ModalOverlay::openOverlays(window.get());
        return open.isEmpty() ? nullptr : qobject_cast<Dialog *>(open.last());
    }

    ScopedDurations durations;
    SignedInBackend fx;
    CollectionStore *entries = nullptr;
    QString floatId;
    QString depositId;
    QString bankingId;
    std::unique_ptr<QWidget> window;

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
