/*
 * Exercises start-up and its failure paths. A corrupt database file turns the root view into the
 * error app and is logged once. Other tests cover the error log's cap and text form, and a page
 * builder that throws, which becomes an error page with a way home. Further tests cover when the
 * window is shown relative to the router leaving the splash, the signed-out first frame, and a
 * window close that clears only tokens. init clears the process-wide error log first, so each
 * test's log counts start from zero.
 */
#include "app/AppStartup.h"
#include "app/ErrorApp.h"
#include "app/TesokaApp.h"
#include "core/routing/AppRouter.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/SecureStorageService.h"
#include "core/utils/ErrorLoggingService.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/ErrorBoundaryWidget.h"
#include "features/auth/providers/AuthProviders.h"
#include "routes/AppRoutes.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Collects every non-empty QLabel text under the widget, at any depth, so tests can assert on
// shown text without knowing the layout.
QStringList labelTexts(const QWidget &widget)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ErrorLoggingService::instance().clear();
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void unreadableDatabaseShowsTheStartFailure()
    {
        ScopedStore store;
        QDir().mkpath(store.directory());
        QFile file(store.filePath(QStringLiteral("tesoka.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes sixty characters repeated forty times, about 2,400 bytes of plain text, where the
        // database file is expected. The expected message below is the one for a file that is not
        // a database.
        file.write(QByteArray("this is not a database, just text that fills the header page").repeated(40));
        file.close();
        ProviderContainer container;

        const std::unique_ptr<QWidget> root = AppStartup::createRootView(container);

        auto *failure = qobject_cast<detail::ErrorApp *>(root.get());
        QVERIFY(failure);
        const QStringList texts = labelTexts(*failure);
        QVERIFY(texts.contains(QStringLiteral("Tesoka POS failed to start")));
        QVERIFY(texts.contains(QStringLiteral("Try running the app as Administrator, or reinstall.")));
        QCOMPARE(failure->message(), QStringLiteral("Database initialization failed: file is not a database"));
        QVERIFY(texts.contains(failure->message()));
        const auto &logs = ErrorLoggingService::instance().logs();
        // A single entry under the database context shows the failure was logged once and nowhere
        // else.
        QCOMPARE(logs.size(), size_t(1));
        QCOMPARE(logs.front().context, QStringLiteral("Database Init"));
        QVERIFY(!container.exists(routerProvider)); // nothing else started
    }

    void errorLogKeepsTheLastHundred()
    {
        auto &service = ErrorLoggingService::instance();
        // Logs 101 errors, numbered 1 to 101, against a cap of maxLogs. With the front at 2 and
        // the back at 101, only the oldest entry was dropped, so 100 remain in order.
        for (int i = 1; i <= 101; ++i)
            service.logError(i, std::nullopt, QStringLiteral("test"));
        QCOMPARE(service.logs().size(), size_t(ErrorLoggingService::maxLogs));
        QCOMPARE(service.logs().front().error.toInt(), 2);
        QCOMPARE(service.logs().back().error.toInt(), 101);
    }

    void errorLogTextForm()
    {
        auto &service = ErrorLoggingService::instance();
        service.logError(QStringLiteral("boom"), QStringLiteral("#0 main"), QStringLiteral("Database Init"),
                         QVariantMap{{QStringLiteral("library"), QStringLiteral("sqlite")}});
        service.logError(QStringLiteral("bare"), std::nullopt, QStringLiteral("Window Manager Init"), QVariantMap{});
        // Each log renders as lines ending in a newline, so splitting leaves an empty last
        // element. The first line carries the time and is checked only by its prefix.
        const QStringList full = service.logs().front().toString().split(QLatin1Char('\n'));
        QVERIFY(full[0].startsWith(QStringLiteral("ErrorLog at ")));
        QCOMPARE(full.mid(1), (QStringList{"Context: Database Init", "Error: boom", "StackTrace: #0 main",
                                           "Additional Data: {library: sqlite}", ""}));
        const QStringList bare = service.logs().back().toString().split(QLatin1Char('\n'));
        // With no stack trace and empty additional data, those two lines are left out rather than
        // printed blank.
        QCOMPARE(bare.mid(1), (QStringList{"Context: Window Manager Init", "Error: bare", ""}));
    }

    void pageThatFailsToBuildShowsTheErrorPage()
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/home");
        // The child path is relative to its parent, so the broken page resolves to /home/broken.
        config.routes = {Route{.path = "/home", .name = "home",
                               .builder = guardedPage([](const RouterState &) { return new QLabel("home"); }),
                               .routes = {Route{.path = "broken", .name = "broken",
                                                .builder = guardedPage([](const RouterState &) -> QWidget * {
                                                    // guardedPage must catch this throw, turning it into
                                                    // an ErrorBoundaryWidget and one log entry instead
                                                    // of letting it escape push.
                                                    throw AppException(QStringLiteral("no layout"));
                                                })}}}};
        AppRouter router(std::move(config));
        router.push(QStringLiteral("/home/broken"));

        auto *page = qobject_cast<ErrorBoundaryWidget *>(router.currentPage());
        QVERIFY(page);
        QVERIFY(labelTexts(*page).contains(QStringLiteral("Something went wrong")));
        QCOMPARE(page->details().exception.toString(), QStringLiteral("Exception: no layout"));
        QCOMPARE(ErrorLoggingService::instance().logs().size(), size_t(1));
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("viewDetails")));

        // Going home leaves the router on /home with nothing to go back to.
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("goHome")), Qt::LeftButton);
        QCOMPARE(router.location(), QStringLiteral("/home"));
        QVERIFY(!router.canPop());
    }

    // The window waits for the start-up check to leave the splash, and shows
    // the splash itself only when the check outlasts the delay.
    void windowShowsOnceTheCheckLeavesTheSplash()
    {
        const auto label = [](const char *text) {
            return guardedPage([text](const RouterState &) { return new QLabel(QString::fromUtf8(text)); });
        };
        const auto routerAt = [&label](const QString &location) {
            RouterConfig config;
            config.initialLocation = location;
            config.routes = {Route{.path = "/", .name = "splash", .builder = label("splash")},
                             Route{.path = "/login", .name = "login", .builder = label("login")}};
            return std::make_unique<AppRouter>(std::move(config));
        };
        using std::chrono::milliseconds;

        // First case: the check answers first. The window stays hidden while on the splash and
        // appears, at 1280 by 720, as soon as the router leaves it.
        QWidget answered;
        auto router = routerAt(QStringLiteral("/"));
        AppStartup::showWhenRouted(answered, *router, milliseconds(60'000));
        QVERIFY(!answered.isVisible());
        router->go(QStringLiteral("/login"));
        QVERIFY(answered.isVisible());
        QCOMPARE(answered.size(), QSize(1280, 720));

        // Second case: the check outlasts a 20 ms delay, so the timer shows the window while the
        // router still sits on the splash.
        QWidget slow;
        auto pending = routerAt(QStringLiteral("/"));
        AppStartup::showWhenRouted(slow, *pending, milliseconds(20));
        QVERIFY(!slow.isVisible());
        QTRY_VERIFY(slow.isVisible());
        pending->go(QStringLiteral("/login")); // shown once only
        // Showing has already happened, so the later route change must leave the window untouched
        // and add no children to it.
        QCOMPARE(slow.findChildren<QObject *>().size(), 0);

        // Third case: the router is already past the splash, so the window shows at once.
        QWidget routed;
        auto settled = routerAt(QStringLiteral("/login"));
        AppStartup::showWhenRouted(routed, *settled, milliseconds(60'000));
        QVERIFY(routed.isVisible());
    }

    // Signed out, the window opens on the sign-in form. It covers the root
    // view, which gets no paint of its own: the form's first paint starts the
    // synchroniser. The window's activation leaves every field unfocused.
    void signedOutStartStartsTheSynchroniserAfterTheFirstFrame()
    {
        ScopedStore store;
        ScopedFakeConnectivity connectivity;
        ProviderContainer container;
        // Both the container's secure storage and the window's store are empty fakes, so start-up
        // finds no session and routes to login.
        container.overrideWith(secureStorageServiceProvider, [](ProviderContainer &) {
            return std::make_unique<SecureStorageService>(std::make_shared<FakeStorage>());
        });
        std::unique_ptr<QWidget> root =
            AppStartup::createRootView(container, [] { return std::make_shared<FakeStorage>(); });
        auto *app = qobject_cast<TesokaApp *>(root.get());
        QVERIFY(app);
        QTRY_COMPARE(container.read(routerProvider).location(), QStringLiteral("/login"));

        AppStartup::showWhenRouted(*app, container.read(routerProvider), std::chrono::milliseconds(60'000));
        QVERIFY(QTest::qWaitForWindowActive(app));
        QTRY_VERIFY(app->isPostFrameDone());
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget())); // no field has the focus on arrival
        root.reset();
    }

    // The session in the holder is signed out; the window's own store holds
    // a signed-in member of staff.
    void closingTheWindowDeletesOnlyTheTokens()
    {
        ScopedStore store;
        ScopedFakeConnectivity connectivity;
        // Two separate stores: the container's secure storage sees a signed-out session, while the
        // factory's store, used by the window, holds tokens and profile data.
        auto sessionStore = std::make_shared<FakeStorage>();
        auto windowStore = std::make_shared<FakeStorage>();
        windowStore->entries = {{"access_token", "a"}, {"refresh_token", "r"},
                                {"user_data", "{\"id\":\"u\"}"}, {"shop_data", "{\"id\":\"s\"}"}};
        ProviderContainer container;
        container.overrideWith(secureStorageServiceProvider, [sessionStore](ProviderContainer &) {
            return std::make_unique<SecureStorageService>(sessionStore);
        });
        std::unique_ptr<QWidget> root = AppStartup::createRootView(container, [windowStore] { return windowStore; });
        auto *app = qobject_cast<TesokaApp *>(root.get());
        QVERIFY(app);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));

        // A false return means the close event was ignored; the window hides only afterwards,
        // which QTRY waits for.
        QVERIFY(!app->close()); // intercepted: the tokens go first
        QTRY_VERIFY(!app->isVisible());
        // Only the two tokens are removed from the window's store, while user and shop data stay.
        QCOMPARE(windowStore->entries.keys(), (QStringList{"shop_data", "user_data"}));
    }
};

TESOKA_TEST(StartupTest);
#include "StartupTest.moc"
