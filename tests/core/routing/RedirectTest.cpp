/*
 * Checks when and in what order the router consults redirects: the fixture's global hook,
 * per-route hooks along the matched path, routes that only redirect, limits on redirect chains,
 * and reruns started by a refresh signal. The fixture appends every hook call to redirectLog, and
 * tests clear it after makeRouter to drop the calls made for the initial location. SessionNotifier
 * and sessionGuard model a signed-in flag. setRefreshListenable ties its change signal to the
 * router, so that each change makes the router evaluate its current location again.
 */
#include "RouterFixture.h"

#include "core/state/ProviderHolder.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// Gives tests a public setter for the notifier's bool state.
class SessionNotifier : public StateNotifier<bool>
{
public:
    void setSignedIn(bool signedIn) { setState(signedIn); }
};

// Signed out: everything but "/login" goes to "/login"; signed in: "/login" goes home.
RouteRedirect sessionGuard(const SessionNotifier &session)
{
    // The closure holds session by reference and reads the flag on every call, so the notifier
    // must outlive any router that uses this guard.
    return [&session](const RouterState &state) -> std::optional<QString> {
        const bool onLogin = state.matchedLocation == QLatin1String("/login");
        if (!session.state() && !onLogin)
            return QStringLiteral("/login");
        if (session.state() && onLogin)
            return QStringLiteral("/home");
        return std::nullopt;
    };
}

// Reads the text after the last slash as an int, so "/step/3" gives 3. toInt yields 0 for text
// that is not a number.
int trailingNumber(const QString &path)
{
    return path.section(QLatin1Char('/'), -1).toInt();
}

} // namespace

class RedirectTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The log shows the order. The global hook sees /old-reports and redirects. For the new
    // location the global hook runs first, then reports as the outer route, then profit-loss,
    // which redirects again. The third pass runs global and reports, and financial has no hook of
    // its own, so the chain stops there.
    void globalRedirectRunsFirstThenRoutesOutermostFirst()
    {
        RouterFixture fixture;
        fixture.guard = [](const RouterState &state) -> std::optional<QString> {
            if (state.matchedLocation == QLatin1String("/old-reports"))
                return QStringLiteral("/more/reports/profit-loss");
            return std::nullopt;
        };
        auto router = fixture.makeRouter();
        // Drops the calls made while opening the initial /home.
        fixture.redirectLog.clear();

        router->go(QStringLiteral("/old-reports?period=week"));

        QCOMPARE(fixture.redirectLog, (QStringList{
            "global:/old-reports",
            "global:/more/reports/profit-loss", "reports:/more/reports", "profit-loss:/more/reports/profit-loss",
            "global:/more/reports/financial", "reports:/more/reports",
        }));
        QCOMPARE(router->location(), QStringLiteral("/more/reports/financial"));
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("financial-report"));
        // profit-loss redirected before building, so its page never exists.
        QCOMPARE(fixture.builds.value("profit-loss"), 0);
    }

    // edit-cashflow has a redirect but no builder, so matching it always sends the router on to
    // /more/cashflow.
    void redirectOnlyRouteSendsOn()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/more/cashflow/edit/7"));
        QCOMPARE(router->location(), QStringLiteral("/more/cashflow"));
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("cashflow"));
    }

    // The guard keeps a copy of the last state it saw. location keeps the query, matchedLocation
    // drops it, fullPath is the joined pattern, and the extra from go reaches both the redirect
    // and the current state.
    void redirectSeesTheMatchedPathWithoutQuery()
    {
        RouterFixture fixture;
        RouterState seen;
        fixture.guard = [&seen](const RouterState &state) {
            seen = state;
            return std::nullopt;
        };
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/inventory/detail/5?tab=stock"), QVariant(42));

        QCOMPARE(seen.location, QStringLiteral("/inventory/detail/5?tab=stock"));
        QCOMPARE(seen.matchedLocation, QStringLiteral("/inventory/detail/5"));
        QCOMPARE(seen.fullPath, QStringLiteral("/inventory/detail/:id"));
        QCOMPARE(seen.name, QStringLiteral("product-detail"));
        QCOMPARE(seen.pathParameter("id"), QStringLiteral("5"));
        QCOMPARE(seen.queryParameter("tab"), QStringLiteral("stock"));
        QCOMPARE(seen.extra, QVariant(42));
        QCOMPARE(router->currentState().extra, QVariant(42));
    }

    // Three cases: a two-step loop is caught, a chain that never ends is cut off, and a chain of
    // exactly five redirects is followed to its end.
    void redirectChainsAreBounded_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown");

        QTest::newRow("loop") << "/a" << "/a" << "Redirect loop: /a => /b => /a";
        // Six redirects take /step/0 to /step/6. The router stops there and shows the whole chain
        // in the error text.
        QTest::newRow("endless chain") << "/step/0" << "/step/6"
                                       << "Too many redirects: /step/0 => /step/1 => /step/2 => /step/3 => "
                                          "/step/4 => /step/5 => /step/6";
        // /hop/0 goes to 1, 2, 3 and 4, and /hop/4 goes to /home: five redirects, all of them
        // followed.
        QTest::newRow("five redirects are followed") << "/hop/0" << "/home" << "/home";
    }

    void redirectChainsAreBounded()
    {
        QFETCH(QString, requested);
        QFETCH(QString, location);
        QFETCH(QString, shown);

        RouterFixture fixture;
        int calls = 0;
        fixture.guard = [&calls](const RouterState &state) -> std::optional<QString> {
            ++calls;
            const QString path = state.matchedLocation;
            if (path == QLatin1String("/a"))
                return QStringLiteral("/b");
            if (path == QLatin1String("/b"))
                return QStringLiteral("/a");
            if (path.startsWith(QLatin1String("/step/")))
                return QStringLiteral("/step/%1").arg(trailingNumber(path) + 1);
            if (path.startsWith(QLatin1String("/hop/")))
                return trailingNumber(path) < 4 ? QStringLiteral("/hop/%1").arg(trailingNumber(path) + 1)
                                                : QStringLiteral("/home");
            return std::nullopt;
        };
        auto router = fixture.makeRouter();
        // Drops the guard calls made for the initial location.
        calls = 0;

        router->go(requested);

        QCOMPARE(router->location(), location);
        QCOMPARE(shownText(*router), shown);
        // The guard is called once per location visited. The longest case, /step/0 through
        // /step/6, makes seven calls.
        QVERIFY(calls <= 7);
    }

    // Signing in while on /login sends the router home. Setting the same value again leaves the
    // current page untouched. Signing out sends it to /login, leaves the shell and deletes the
    // detail page.
    void refreshRerunsTheRedirectForTheCurrentLocation()
    {
        SessionNotifier session;
        RouterFixture fixture;
        fixture.guard = sessionGuard(session);
        auto router = fixture.makeRouter();
        // Each changed signal from session makes the router run its redirect for the current
        // location again.
        router->setRefreshListenable(&session, &ProviderHolder::changed);
        QCOMPARE(router->location(), QStringLiteral("/login"));

        session.setSignedIn(true);
        QCOMPARE(router->location(), QStringLiteral("/home"));

        router->go(QStringLiteral("/inventory/detail/3"));
        const QPointer<QWidget> detail = router->currentPage();
        session.setSignedIn(true); // the redirect stays: nothing is rebuilt
        QCOMPARE(router->currentPage(), detail.data());
        QCOMPARE(fixture.builds.value("product-detail"), 1);

        session.setSignedIn(false);
        QCOMPARE(router->location(), QStringLiteral("/login"));
        QVERIFY(!router->shell());
        QTRY_VERIFY(detail.isNull());
    }

    // The session ends while the inventory page is being built. The router still finishes that
    // navigation, then reruns the redirect, so it ends on /login and the inventory page is
    // deleted.
    void refreshDuringABuildRunsAfterIt()
    {
        SessionNotifier session;
        // Signed in before the router exists, so the initial /home passes the guard.
        session.setSignedIn(true);
        RouterFixture fixture;
        fixture.guard = sessionGuard(session);
        auto router = fixture.makeRouter();
        router->setRefreshListenable(&session, &ProviderHolder::changed);
        // Building the inventory page ends the session, as a screen reading an
        // expired session would.
        fixture.onBuild = [&session](const RouterState &state) {
            if (state.name == QLatin1String("inventory"))
                session.setSignedIn(false);
        };

        router->go(QStringLiteral("/inventory"));

        QCOMPARE(router->location(), QStringLiteral("/login"));
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("login"));
        QTRY_VERIFY(fixture.widgets.value("inventory").isNull());
    }
};

TESOKA_TEST(RedirectTest);
#include "RedirectTest.moc"
