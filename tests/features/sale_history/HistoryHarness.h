#pragma once

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/LazyListView.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/returns/screens/SaleReturnsScreen.h"
#include "features/sale/screens/SalesHistoryScreen.h"
#include "support/AppHarness.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/ReturnRoutes.h"
#include "support/SaleRoutes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

// A backend double recording sales, signed in as one member of staff of a
// shop, with the clock on 15 March 2026 at 14:00, and a window whose router
// shows the sales history at "/sale/history" and the returns list at
// "/more/returns" (the other pages are labels).
class HistoryHarness : public AppHarness
{
public:
    HistoryHarness()
    {
        installSaleRoutes(backend);
        installReturnRoutes(backend);
        waitForStartUp();
    }

    ~HistoryHarness()
    {
        router.reset();
        settle([this] { return !container.exists(saleListProvider) || !sales().state().isLoading; });
    }

    SaleListNotifier &sales() { return container.read(saleListProvider); }

    // Signs in online as a new member of staff of a new (or the named) shop;
    // gives the user's record.
    Json signIn(const QString &role, const QString &shopUsername = QStringLiteral("corner"),
                const QString &username = QStringLiteral("ann"))
    {
        auto shop = backend.auth().shopByUsername(shopUsername);
        if (!shop)
            shop = backend.auth().addShop(shopUsername, {{"name", "Corner Shop"}});
        const Json user = backend.auth().addUser(json::stringOr(*shop, "id"), username, password, role,
                                                 {{"first_name", "Ann"}, {"last_name", "Lee"}});
        testing::await(auth().login(shopUsername, username, password));
        if (!auth().state().user())
            qFatal("signing in failed: %s", qPrintable(auth().state().errorMessage().value_or(QString())));
        backend.clearRequests();
        return user;
    }

    // A past sale of the user with the given lines (quantities of one product).
    Json addSale(const Json &user, const QList<int> &quantities, int hoursAgo = 1, double paidShare = 1.0)
    {
        Json lines = Json::array();
        double total = 0;
        for (int quantity : quantities) {
            lines.push_back({{"product_id", "p1"}, {"product_name", "Rice"}, {"quantity", quantity},
                             {"unit_price", 100.0}, {"subtotal", 100.0 * quantity}});
            total += 100.0 * quantity;
        }
        const Json body{{"items", lines},          {"subtotal", total},
                        {"total", total},          {"payment_method", "CASH"},
                        {"amount_paid", total * paidShare}};
        return ::addSale(backend, body, user, store.clock().currentDateTime().addSecs(-3600LL * hoursAgo));
    }

    // Shows the history, as the till's "History" button opens it, and waits
    // for its first load to be sent.
    SalesHistoryScreen *open()
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/home");
        const auto label = [](const RouterState &state) -> QWidget * {
            auto *page = new QLabel(state.location);
            page->setObjectName(state.name);
            return page;
        };
        config.routes = {
            Route{.path = "/home", .name = "home", .builder = label},
            Route{.path = "/sale",
                  .name = "sale",
                  .builder = label,
                  .routes = {Route{.path = "history",
                                   .name = "sale-history",
                                   .builder = [this](const RouterState &) { return new SalesHistoryScreen(container); }}}},
            Route{.path = "/receipt/:id", .name = "receipt", .builder = label},
            Route{.path = "/more/returns",
                  .name = "returns",
                  .builder = [this](const RouterState &) { return new SaleReturnsScreen(container); }},
        };
        router = std::make_unique<AppRouter>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window->resize(1024, 720);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        const int before = saleLoads();
        router->go(QStringLiteral("/sale"));
        router->push(QStringLiteral("/sale/history"));
        auto *screen = qobject_cast<SalesHistoryScreen *>(router->currentPage());
        if (!screen || !QTest::qWaitFor([&] { return saleLoads() > before; }))
            qWarning("the history did not load");
        return screen;
    }

    int saleLoads() const { return backend.requestCount("GET", "/sales/"); }
    RecordedRequest lastLoad() const { return *backend.lastRequest("GET", "/sales/"); }

    // Waits for the load the action starts to end; gives its request.
    template<class Action>
    std::optional<RecordedRequest> loadAfter(Action action)
    {
        const int before = saleLoads();
        action();
        if (!QTest::qWaitFor([&] { return saleLoads() > before && !sales().state().isLoading; }))
            return std::nullopt;
        return lastLoad();
    }

    // A pull past the list's top: three wheel notches up.
    static void pull(LazyListView *list)
    {
        QWidget *viewport = list->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        for (int notch = 0; notch < 3; ++notch) {
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        }
    }

    static QStringList texts(const QList<QWidget *> &rows, const QString &objectName)
    {
        QStringList found;
        for (QWidget *row : rows) {
            if (auto *label = row->findChild<QLabel *>(objectName))
                found << label->text();
        }
        return found;
    }

    std::unique_ptr<AppRouter> router;
};
