// Kept apart from the backend double, whose route table shares its class
// name with the router's.
#include "core/routing/AppRouter.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/auth/screens/DesktopLoginScreen.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

class LoginLinksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only two routes are real pages besides the login screen. Clicking the two links must push
    // the password-reset page, which can be popped back, and switch to sign-up, which leaves
    // nothing to pop.
    void linksOpenRegistrationAndPasswordReset()
    {
        ScopedFakeConnectivity connectivity;
        ProviderContainer container;
        // Credentials go to a fresh FakeStorage, so the notifier starts with nothing stored.
        container.overrideWith(secureStorageServiceProvider, [](ProviderContainer &) {
            return std::make_unique<SecureStorageService>(std::make_shared<FakeStorage>());
        });
        QTRY_COMPARE(container.read(authProvider).state(), AuthState::unauthenticated());

        // Signup and forgot-password show a plain label with their location, which is enough to
        // tell where the router went.
        const auto page = [](const RouterState &state) { return new QLabel(state.location); };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/login");
        config.routes = {
            Route{.path = "/login",
                  .name = "login",
                  .builder = [&container](const RouterState &) { return new DesktopLoginScreen(container); }},
            Route{.path = "/signup", .name = "signup", .builder = page},
            Route{.path = "/forgot-password", .name = "forgot-password", .builder = page},
        };
        AppRouter router(std::move(config));
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        // The login screen is found under the router's root widget.
        auto *screen = router.rootWidget()->findChild<DesktopLoginScreen *>();
        QVERIFY(screen);

        QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("forgotPasswordLink")), Qt::LeftButton);
        QTRY_COMPARE(router.location(), QStringLiteral("/forgot-password"));
        QVERIFY(router.canPop());
        router.pop();
        // After the pop, the same screen object is clicked again, so it must still be the one
        // shown.
        QTRY_COMPARE(router.location(), QStringLiteral("/login"));

        QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("signUpLink")), Qt::LeftButton);
        QTRY_COMPARE(router.location(), QStringLiteral("/signup"));
        QVERIFY(!router.canPop());
    }
};

TESOKA_TEST(LoginLinksTest);
#include "LoginLinksTest.moc"
