#pragma once

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppIcons.h"
#include "features/home/screens/DashboardParts.h"
#include "features/home/screens/PremiumDesktopDashboard.h"
#include "features/sale/providers/SaleProviders.h"
#include "routes/AppRoutes.h"
#include "support/AppHarness.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/DashboardRoutes.h"
#include "support/SaleRoutes.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A backend double with sales and the day's figures, and the app's own route
// table in a window: signing in lands on the dashboard as it does in the app.
// The clock stands on 15 March 2026 at 14:00 unless a test moves it.
class DashboardHarness : public AppHarness
{
public:
    DashboardHarness()
    {
        AppIcons::setStrict(true);
        installSaleRoutes(backend);
        installDashboardRoutes(backend);
        waitForStartUp();
    }

    ~DashboardHarness()
    {
        settle([this] {
            return !container.exists(saleListProvider)
                   || (!sales().state().isLoading && !container.read(dashboardStatsProvider).state().isLoading);
        });
    }

    SaleListNotifier &sales() { return container.read(saleListProvider); }
    DashboardStatsNotifier &stats() { return container.read(dashboardStatsProvider); }
    AppRouter &router() { return container.read(routerProvider); }

    static QString shopUsernameOf(const QString &shopName) { return shopName.toLower().remove(QLatin1Char(' ')); }

    // A member of staff of the shop (made when new); tweak adds fields.
    Json addStaff(const QString &role, const QString &shopName = QStringLiteral("Corner Shop"),
                  const QString &username = QStringLiteral("ann"), const Json &fields = Json::object())
    {
        const QString shopUsername = shopUsernameOf(shopName);
        auto shop = backend.auth().shopByUsername(shopUsername);
        if (!shop)
            shop = backend.auth().addShop(shopUsername, {{"name", json::toStd(shopName)}});
        Json extra{{"first_name", "Ann"}, {"last_name", "Lee"}};
        extra.update(fields);
        return backend.auth().addUser(json::stringOr(*shop, "id"), username, password, role, extra);
    }

    // Shows the app's router in a window, signs the user in online and waits
    // until the dashboard is shown and its first loads have ended.
    PremiumDesktopDashboard *signIn(const Json &user, bool waitForLoads = true)
    {
        if (!window) {
            window = std::make_unique<QWidget>();
            auto *layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(router().rootWidget());
            window->resize(1280, 720);
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get()))
                qWarning("the window was not exposed");
        }
        testing::await(auth().login(shopUsernameOf(json::stringOr(user, "shop_name")), json::stringOr(user, "username"),
                                    password));
        if (!auth().state().user())
            qFatal("signing in failed: %s", qPrintable(auth().state().errorMessage().value_or(QString())));
        PremiumDesktopDashboard *page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = dashboard()) != nullptr; }))
            return nullptr;
        if (waitForLoads && !QTest::qWaitFor([&] { return loadsEnded(); }))
            qWarning("the dashboard's loads did not end");
        return page;
    }

    // The dashboard the shell shows now, if any.
    PremiumDesktopDashboard *dashboard()
    {
        if (!window || router().location() != QLatin1String("/home"))
            return nullptr;
        for (auto *page : window->findChildren<PremiumDesktopDashboard *>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }

    bool loadsEnded()
    {
        return backend.requestCount("GET", "/sales/") > 0 && backend.requestCount("GET", "/sales/dashboard-stats/") > 0
               && !sales().state().isLoading && !stats().state().isLoading;
    }

    // A sale of the user some hours before the clock's time.
    Json addSale(const Json &user, double total, int hoursAgo = 1)
    {
        const Json lines = Json::array({{{"product_id", "p1"}, {"product_name", "Rice"}, {"quantity", 1},
                                         {"unit_price", total}, {"subtotal", total}}});
        const Json body{{"items", lines}, {"subtotal", total}, {"total", total}, {"payment_method", "CASH"},
                        {"amount_paid", total}};
        return ::addSale(backend, body, user, store.clock().currentDateTime().addSecs(-3600LL * hoursAgo));
    }

    // A click at a point of a widget: press there and release at `releaseAt`.
    static void press(QWidget *widget, QPoint releaseAt = {-1, -1})
    {
        const QPoint centre = widget->rect().center();
        QTest::mousePress(widget, Qt::LeftButton, {}, centre);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, releaseAt == QPoint(-1, -1) ? centre : releaseAt);
    }
};
