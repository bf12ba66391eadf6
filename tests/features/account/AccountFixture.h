#pragma once

#include "core/routing/AppRouter.h"
#include "core/services/ApiConfig.h"
#include "core/services/LocationPlatform.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/SnackBar.h"
#include "features/auth/providers/AuthProviders.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/FakeConnectivity.h"
#include "support/FakeLocationPlatform.h"
#include "support/FakeStorage.h"
#include "support/ScopedStore.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

// The shop and member of staff the account tests sign in as.
namespace account {
inline const QString shopUsername = QStringLiteral("corner");
inline const QString username = QStringLiteral("ann");
inline const QString password = QStringLiteral("open-sesame1");
} // namespace account

// A backend double on loopback with the shared client pointed at it, an
// in-memory credential store, a local store in a temporary folder, scripted
// connectivity and location, and a window showing a router whose pages are
// the screens under test (other paths show a label named after the route).
class AccountHarness
{
public:
    using Screen = std::function<QWidget *(ProviderContainer &)>;

    AccountHarness() : m_savedBaseUrl(ApiConfig::baseUrl())
    {
        if (!backend.start())
            qFatal("the backend double could not listen");
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        LocationPlatform::setInstance(location);
        container.overrideWith(secureStorageServiceProvider,
                               [s = storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(s); });
        // Let the start-up check over the empty store end.
        AuthNotifier &holder = auth();
        if (!QTest::qWaitFor([&] { return holder.state() == AuthState::unauthenticated(); }))
            qFatal("the start-up check did not end");
    }

    ~AccountHarness()
    {
        router.reset(); // takes its pages out of the window
        window.reset();
        LocationPlatform::setInstance(nullptr);
        ApiConfig::setBaseUrl(m_savedBaseUrl);
    }

    AccountHarness(const AccountHarness &) = delete;
    AccountHarness &operator=(const AccountHarness &) = delete;

    AuthNotifier &auth() { return container.read(authProvider); }

    // A shop with one member of staff of the given role, signed in online
    // (which also stores the shop's offline sign-in values).
    void signIn(const QString &role, const Json &fields = Json::object(), const QString &shopName = "Corner Shop")
    {
        const Json shop = backend.auth().addShop(account::shopUsername, {{"name", json::toStd(shopName)}});
        backend.auth().addUser(json::stringOr(shop, "id"), account::username, account::password, role, fields);
        testing::await(auth().login(account::shopUsername, account::username, account::password));
        if (!auth().state().user())
            qFatal("signing in failed: %s", qPrintable(auth().state().errorMessage().value_or(QString())));
        backend.clearRequests();
    }

    // Shows the router at location in a 1280 x 720 window. Paths with a
    // screen in `screens` show it; the others show a label named after the route.
    AppRouter &show(const QString &location, std::map<QString, Screen> screens)
    {
        m_screens = std::move(screens);
        RouterConfig config;
        config.initialLocation = location;
        const auto page = [this](const QString &path) -> PageBuilder {
            return [this, path](const RouterState &state) -> QWidget * {
                if (auto found = m_screens.find(path); found != m_screens.end())
                    return found->second(container);
                auto *label = new QLabel(state.location);
                label->setObjectName(state.name);
                return label;
            };
        };
        const auto route = [&page](const QString &path, const QString &name, std::vector<Route> children = {}) {
            return Route{.path = path, .name = name, .builder = page(path), .routes = std::move(children)};
        };
        config.routes = {
            route("/login", "login"),
            route("/signup", "signup"),
            route("/forgot-password", "forgot-password"),
            route("/home", "home"),
            route("/creditors", "creditors"),
            route("/customers", "customers"),
            route("/more", "more"),
            route("/more/profile", "profile"),
            route("/more/profile/change-password", "change-password"),
            route("/more/reports", "reports"),
            route("/more/expenses", "expenses"),
            route("/more/purchases", "purchases"),
            route("/more/cashdrawer", "cashdrawer"),
            route("/more/users", "users"),
            route("/more/hrm", "hrm"),
            route("/more/units", "units"),
            route("/more/categories", "product-categories"),
            route("/more/settings", "settings"),
        };
        router = std::make_unique<AppRouter>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window->resize(1280, 720);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        return *router;
    }

    // The page on top, as its screen class.
    template<class T>
    T *page() const
    {
        return router ? qobject_cast<T *>(router->currentPage()) : nullptr;
    }

    // The dialog open on the window, or nullptr.
    AppDialog *dialog() const
    {
        const auto open = ModalOverlay::openOverlays(window.get());
        return open.isEmpty() ? nullptr : qobject_cast<AppDialog *>(open.last());
    }

    QString snackBarText() const
    {
        SnackBar *bar = SnackBar::current(window.get());
        return bar ? bar->text() : QString();
    }

    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity;
    std::shared_ptr<FakeLocationPlatform> location = std::make_shared<FakeLocationPlatform>();
    BackendDouble backend;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    ProviderContainer container; // after the fakes: its holders go first
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;

private:
    std::map<QString, Screen> m_screens;
    QUrl m_savedBaseUrl;
};

// A field's shown message: its text once the line is fully open.
inline QString shownError(const QWidget *screen, const QString &field)
{
    auto *line = screen->findChild<QLabel *>(field + QStringLiteral("Error"));
    return line && line->height() >= line->sizeHint().height() ? line->text() : QString();
}
