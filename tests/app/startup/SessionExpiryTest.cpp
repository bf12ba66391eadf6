/*
 * Checks that a 401 on a session whose refresh token is gone signs the user out exactly once. The
 * test waits for the app to reach home and paint its first frame. It then counts each change of
 * the auth holder that lands on the unauthenticated state. It removes the stored refresh token,
 * scripts one 401 for the product list, and expects three things: the request throws, the router
 * reaches login, and the count is one.
 */
#include "RouterProbe.h"
#include "app/AppStartup.h"
#include "app/TesokaApp.h"
#include "core/services/ApiClientProvider.h"
#include "core/utils/Exceptions.h"
#include "features/auth/providers/AuthProviders.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QGuiApplication>
#include <QTest>

class SessionExpiryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    void expiredSessionSignsOutOnce()
    {
        ScopedStore store;
        ScopedFakeConnectivity connectivity;
        SignedInBackend fx;
        std::unique_ptr<QWidget> root = AppStartup::createRootView(fx.container, [s = fx.storage] { return s; });
        auto *app = qobject_cast<TesokaApp *>(root.get());
        QVERIFY(app);
                QTRY_COMPARE(routerLocation(fx.container), QStringLiteral("/home"));
        app->show();
        QTRY_VERIFY(app->isPostFrameDone());

        int signOuts = 0;
        auto &session = fx.container.read(authProvider);
        // Only changes that land on unauthenticated are counted, so a second sign-out caused by
        // the same failure would show as 2.
        connect(&session, &ProviderHolder::changed, this, [&] {
            if (session.state() == AuthState::unauthenticated())
                ++signOuts;
        });
        // With no refresh token stored, nothing is left to renew the session after the scripted
        // 401.
        fx.storage->entries.remove(QStringLiteral("refresh_token"));
        fx.backend.scriptOnce("GET", "/products/", BackendReply::detail(401, "Token expired"));
        // The failing request reaches the caller as a TransportFailure. It is awaited here so the
        // sign-out follows from it.
        QVERIFY_THROWS_EXCEPTION(TransportFailure, testing::await(fx.client().get(QStringLiteral("/products/"))));

        QTRY_COMPARE(routerLocation(fx.container), QStringLiteral("/login"));
        QCOMPARE(signOuts, 1);
        root.reset();
    }
};

TESOKA_TEST(SessionExpiryTest);
#include "SessionExpiryTest.moc"
