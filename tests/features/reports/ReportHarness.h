/*
 * Shared fixture for the report screen tests. It installs a manual clock as the global Clock and
 * installs report, expense and purchase routes on a signed-in backend. On the first open it builds
 * a router and a shown window, and every open goes to "/home" before pushing the requested
 * location. The request helpers count and read recorded GETs by path. The destructor resets the
 * router and window, then releases any held requests and clears the global clock.
 */
#pragma once

#include "core/routing/AppRouter.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/widgets/LazyListView.h"
#include "features/reports/screens/CashflowReportScreen.h"
#include "features/reports/screens/CashflowTimelineScreen.h"
#include "features/reports/screens/DailySummaryScreen.h"
#include "features/reports/screens/ExpensesBreakdownScreen.h"
#include "features/reports/screens/FinancialReportScreen.h"
#include "features/reports/screens/InventoryReportScreen.h"
#include "features/reports/screens/ProductPerformanceScreen.h"
#include "features/reports/screens/ProfitBreakdownScreen.h"
#include "features/reports/screens/PurchaseReportScreen.h"
#include "features/reports/screens/SalesBreakdownScreen.h"
#include "features/reports/screens/SalesReportScreen.h"
#include "support/Await.h"
#include "support/ExpenseRoutes.h"
#include "support/FakeDatePicker.h"
#include "support/PurchaseRoutes.h"
#include "support/ReportRoutes.h"
#include "support/SignedInBackend.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A signed-in backend double serving the reports, the clock on a given
// moment (15 March 2026, 10:00 by default), a scripted date picker and a
// window whose router shows the report screens under "/more/reports" (the
// receipt and other pages are labels named after their route).
class ReportHarness
{
public:
    // Routes are installed in the constructor, so tests can override them with scripted replies
    // before the first screen opens.
    explicit ReportHarness(const QDateTime &now = QDateTime(QDate(2026, 3, 15), QTime(10, 0)))
        : clock(std::make_shared<ManualClock>(now))
    {
        Clock::setInstance(clock);
        installReportRoutes(fx.backend);
        installExpenseRoutes(fx.backend);
        installPurchaseRoutes(fx.backend);
    }

    ~ReportHarness()
    {
        // The router goes first, then the window, and held requests are released only after both
        // are gone.
        router.reset();
        window.reset();
        fx.backend.releaseHeldRequests();
        Clock::setInstance(nullptr);
    }

    // Copying is disabled because the destructor clears the global Clock and tears down a single
    // router and window.
    ReportHarness(const ReportHarness &) = delete;
    ReportHarness &operator=(const ReportHarness &) = delete;

    // Shows the location (pushed over "/home"); gives the page.
    QWidget *open(const QString &location)
    {
        // The router and window are built on the first open only, so a test that never opens a
        // screen creates no window.
        if (!router)
            _buildRouter();
        // Going to "/home" first puts the requested location on top of the home page on every
        // open.
        router->go(QStringLiteral("/home"));
        router->push(location);
        return router->currentPage();
    }

    template<class Screen>
    Screen *openScreen(const QString &location)
    {
        // qobject_cast gives null when the current page is not that screen type, for example an
        // unknown route shown as a label.
        return qobject_cast<Screen *>(open(location));
    }

    // The rows of a lazy list, each scrolled into view to be built.
    static QList<QWidget *> rowsOf(LazyListView *list)
    {
        QList<QWidget *> rows;
        // Rows are collected in item order, so index i in the result is row i of the list.
        for (int i = 0; i < list->itemCount(); ++i) {
            list->scrollToRow(i);
            rows << list->rowAt(i);
        }
        return rows;
    }

    int requestCount(const char *path) const { return fx.backend.requestCount("GET", path); }
    RecordedRequest lastRequest(const char *path) const { return *fx.backend.lastRequest("GET", path); }
    QList<QPair<QString, QString>> lastQuery(const char *path) const { return lastRequest(path).query; }

    // Waits until the path has had `count` requests and the screen shows their answer.
    bool settled(const char *path, int count, QWidget *body)
    {
        // count is a minimum, so extra requests still count as settled. The body must contain a
        // "reportProgress" child, which is dereferenced unchecked.
        return QTest::qWaitFor([&] { return requestCount(path) >= count && !body->findChild<QWidget *>("reportProgress")->isVisible(); });
    }

    std::shared_ptr<ManualClock> clock;
    ScopedDurations durations;
    FakeDatePicker picker;
    SignedInBackend fx;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;

private:
    void _buildRouter()
    {
        // Placeholder pages are labels showing the location and named after the route, for example
        // "home" or "receipt".
        const auto label = [](const RouterState &state) -> QWidget * {
            auto *page = new QLabel(state.location);
            page->setObjectName(state.name);
            return page;
        };
        ProviderContainer &container = fx.container;
        // The lambda captures the container by reference; fx outlives the router, which is reset
        // first in the destructor.
        const auto breakdown = [&container](const RouterState &state, bool sales) -> QWidget * {
            // A missing period defaults to "today", while missing start and end dates are passed
            // on as empty optionals.
            auto period = state.queryParameter(QStringLiteral("period")).value_or(QStringLiteral("today"));
            auto start = state.queryParameter(QStringLiteral("startDate"));
            auto end = state.queryParameter(QStringLiteral("endDate"));
            if (sales)
                return new SalesBreakdownScreen(period, start, end, container);
            return new ProfitBreakdownScreen(period, start, end, container);
        };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/home");
        // Child paths are relative, so "financial" under "/more/reports" serves
        // "/more/reports/financial".
        config.routes = {
            Route{.path = "/home", .name = "home", .builder = label},
            Route{.path = "/more/reports",
                  .name = "reports",
                  .builder = label,
                  .routes = {Route{.path = "sales",
                                   .name = "sales-report",
                                   .builder = [&container](const RouterState &) { return new SalesReportScreen(container); }},
                             Route{.path = "financial",
                                   .name = "financial-report",
                                   .builder = [&container](const RouterState &) { return new FinancialReportScreen(container); }},
                             Route{.path = "daily-summary",
                                   .name = "daily-summary",
                                   .builder = [&container](const RouterState &) { return new DailySummaryScreen(container); }},
                             Route{.path = "sales-breakdown",
                                   .name = "sales-breakdown",
                                   .builder = [breakdown](const RouterState &s) { return breakdown(s, true); }},
                             Route{.path = "profit-breakdown",
                                   .name = "profit-breakdown",
                                   .builder = [breakdown](const RouterState &s) { return breakdown(s, false); }},
                             Route{.path = "cashflow",
                                   .name = "cashflow-report",
                                   .builder = [&container](const RouterState &) { return new CashflowReportScreen(container); }},
                             Route{.path = "cashflow-timeline",
                                   .name = "cashflow-timeline",
                                   .builder =
                                       [&container](const RouterState &s) {
                                           // Missing query parameters reach the screen as empty
                                           // optionals, not empty strings.
                                           return new CashflowTimelineScreen(container, s.queryParameter("startDate"),
                                                                             s.queryParameter("endDate"),
                                                                             s.queryParameter("type"));
                                       }},
                             Route{.path = "product-performance",
                                   .name = "product-performance",
                                   .builder = [&container](const RouterState &) { return new ProductPerformanceScreen(container); }},
                             Route{.path = "purchases",
                                   .name = "purchase-report",
                                   .builder = [&container](const RouterState &) { return new PurchaseReportScreen(container); }},
                             Route{.path = "inventory",
                                   .name = "inventory-report",
                                   .builder = [&container](const RouterState &) { return new InventoryReportScreen(container); }},
                             Route{.path = "expenses-breakdown",
                                   .name = "expenses-breakdown",
                                   .builder =
                                       [&container](const RouterState &s) {
                                           // As above, absent startDate, endDate or category stay
                                           // empty optionals.
                                           return new ExpensesBreakdownScreen(container, s.queryParameter("startDate"),
                                                                              s.queryParameter("endDate"),
                                                                              s.queryParameter("category"));
                                       }}}},
            Route{.path = "/receipt/:id", .name = "receipt", .builder = label},
        };
        router = std::make_unique<AppRouter>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        // With no margins, the router's root widget fills the whole window.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window->resize(1024, 720);
        window->show();
        // A window that fails to be exposed only logs a warning; the test continues.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
    }
};
