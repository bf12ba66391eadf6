/*
 * Sets up a signed-in admin's shop for the staff tests. The constructor prepares the shop's local
 * database and offline queue, installs the staff routes on the backend, and adds three more
 * accounts. open() builds a StaffScreenHost over the same container on first use and only
 * navigates after that. listQueries() and the snack helpers read what the tests check. The
 * destructor removes the host first, releases held requests and waits until no list load is still
 * running.
 */
#pragma once

#include "StaffScreenHost.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/SnackBar.h"
#include "features/more/providers/UserProviders.h"
#include "support/Await.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/StaffRoutes.h"

#include <QStringList>
#include <QTest>

#include <memory>

// A signed-in admin of a shop with a manager ("sarah", Sarah Atim) and two
// cashiers ("john", John Okello; "grace" without names or e-mail) served at
// "/accounts/", the shop's local store and queue, and the staff routes in a
// 1280 x 720 window when asked.
class StaffFixture
{
public:
    StaffFixture()
    {
        // Both singletons are prepared for this shop before any service runs, since writes refused
        // by the network go to the offline queue.
        DatabaseHelper::instance().initializeForShop(fx.shopId());
        OfflineQueueService::instance().initialize();
        installStaffRoutes(fx.backend);
        BackendAuth &auth = fx.backend.auth();
        sarah = auth.addUser(fx.shopId(), QStringLiteral("sarah"), QStringLiteral("pass123"), QStringLiteral("manager"),
                             {{"first_name", "Sarah"}, {"last_name", "Atim"}, {"email", "sarah@shop.test"}});
        john = auth.addUser(fx.shopId(), QStringLiteral("john"), QStringLiteral("pass123"), QStringLiteral("cashier"),
                            {{"first_name", "john"}, {"last_name", "okello"}, {"email", "john@shop.test"}});
        // The last account gets no extra fields, so tests can check a card with neither names nor
        // e-mail.
        grace = auth.addUser(fx.shopId(), QStringLiteral("grace"), QStringLiteral("pass123"), QStringLiteral("cashier"));
    }
    ~StaffFixture()
    {
        // The screens go first, then held replies are released so a waiting load can finish; after
        // 10 s the fixture only warns and does not fail the test.
        host.reset();
        fx.backend.releaseHeldRequests();
        if (!QTest::qWaitFor([this] { return idle(); }, 10000))
            qWarning("StaffFixture: a load still runs at the end of the test");
    }

    UserService &service() { return fx.container.read(userServiceProvider); }
    UsersNotifier &users() { return fx.container.read(usersProvider); }
    static QString idOf(const Json &user) { return json::stringOr(user, "id"); }

    // The staff routes shown at location.
    template<class Screen>
    Screen *open(const QString &location)
    {
        // The host is created lazily, sized and shown so clicks and geometry work; later calls
        // reuse it and only navigate. The result is null when the current page is not a Screen.
        if (!host) {
            host = std::make_unique<StaffScreenHost>(fx.container);
            host->rootWidget()->resize(1280, 720);
            host->rootWidget()->show();
        }
        host->go(location);
        return qobject_cast<Screen *>(host->currentPage());
    }
    template<class Screen>
    Screen *page() const
    {
        // Null when nothing was opened yet or the page is of another type.
        return host ? qobject_cast<Screen *>(host->currentPage()) : nullptr;
    }

    // Each GET "/accounts/" query as "key=value&...".
    QStringList listQueries() const
    {
        // One entry per list GET in the order sent, with the parameters in request order, e.g.
        // "page=1&page_size=50&search=jo&role=cashier", so tests can check both the filters and
        // their order.
        QStringList queries;
        for (const auto &request : fx.backend.requests("GET", "/accounts/")) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            queries << items.join(QLatin1Char('&'));
        }
        return queries;
    }

    QString snackText() const
    {
        // Empty text when no host exists or no snack is showing.
        SnackBar *bar = host ? SnackBar::current(host->rootWidget()) : nullptr;
        return bar ? bar->text() : QString();
    }
    QColor snackColor() const
    {
        SnackBar *bar = host ? SnackBar::current(host->rootWidget()) : nullptr;
        // An invalid QColor in the same cases.
        return bar ? bar->background() : QColor();
    }

    ScopedStore store;
    SignedInBackend fx;
    Json sarah;
    Json john;
    Json grace;
    // Declared last, so it would also be destroyed first; the destructor still resets it
    // explicitly before releasing requests.
    std::unique_ptr<StaffScreenHost> host;

private:
    bool idle()
    {
        // Idle when the list notifier was never built, is not loading, or no list GET was ever
        // sent; the last case covers a notifier that waits in its loading state for a screen that
        // never asked.
        return !fx.container.exists(usersProvider) || !users().value().isLoading()
            || fx.backend.requestCount("GET", "/accounts/") == 0;
    }
};
