/*
 * Checks how a location is parsed into a route name, path parameters and query, and how a name
 * with parameters is turned back into a location. It also checks how Location::withIds encodes
 * record ids and which route tables the AppRouter constructor rejects. The data-driven tests write
 * expected parameters as "key=value;..." text and queries as lists of "key=value" strings, and two
 * helpers turn these into the router's types so that each row stays on one line.
 */
#include "RouterFixture.h"

#include "support/TestRunner.h"

#include <QTest>

#include <stdexcept>

namespace {

// Splits on ';' and skips empty pieces, then takes the key before the first '=' and the rest as
// the value, so "id=5;unused=1" gives id 5 and unused 1. Empty text gives an empty map.
PathParameters parameters(const QString &text)
{
    PathParameters result;
    for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return result;
}

// Keeps the pairs in the given order, as the router's query list does. "x=1&2" gives key x with
// the value "1&2".
QueryParameters query(const QStringList &pairs)
{
    QueryParameters result;
    for (const QString &pair : pairs)
        result.append({pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)});
    return result;
}

} // namespace

class RouteMatchingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty name means that no route matches. The location column is what the router reports
    // after normalising the requested text.
    void locationsMatchTheirRoute_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("name");       // empty: no route matches
        QTest::addColumn<QString>("parameters"); // "key=value;..."
        QTest::addColumn<QStringList>("query");  // decoded pairs in order
        QTest::addColumn<QString>("location");

        QTest::newRow("root") << "/" << "splash" << "" << QStringList{} << "/";
        QTest::newRow("id parameter") << "/receipt/42" << "receipt" << "id=42" << QStringList{} << "/receipt/42";
        // The trailing slash still matches, and the reported location drops it.
        QTest::newRow("trailing slash") << "/receipt/42/" << "receipt" << "id=42" << QStringList{} << "/receipt/42";
        // The id is decoded once, "%2F" included, while the reported location keeps the encoded
        // form.
        QTest::newRow("encoded parameter") << "/inventory/detail/a%20b%2Fc" << "product-detail" << "id=a b/c"
                                           << QStringList{} << "/inventory/detail/a%20b%2Fc";
        QTest::newRow("parameter inside a nested path") << "/more/users/7/edit" << "edit-user" << "id=7"
                                                        << QStringList{} << "/more/users/7/edit";
        QTest::newRow("literal child") << "/more/users/add" << "add-user" << "" << QStringList{} << "/more/users/add";
        // '+' decodes to a space, "a=" and a bare "flag" both give an empty value, and the pairs
        // keep their order. The location keeps the raw query text.
        QTest::newRow("query kept in order") << "/customers/detail/5/payments?name=Ann+Lee&b=2&a=&flag"
                                             << "customer-payments" << "id=5"
                                             << QStringList{"name=Ann Lee", "b=2", "a=", "flag="}
                                             << "/customers/detail/5/payments?name=Ann+Lee&b=2&a=&flag";
        QTest::newRow("missing parameter") << "/inventory/detail" << "" << "" << QStringList{} << "/inventory/detail";
        QTest::newRow("empty parameter") << "/receipt//x" << "" << "" << QStringList{} << "/receipt//x";
        QTest::newRow("extra segment") << "/receipt/42/copy" << "" << "" << QStringList{} << "/receipt/42/copy";
        // Matching is case-sensitive, so /Home does not reach the home route.
        QTest::newRow("case differs") << "/Home" << "" << "" << QStringList{} << "/Home";
        QTest::newRow("unknown path") << "/nowhere" << "" << "" << QStringList{} << "/nowhere";
        QTest::newRow("unknown path with query") << "/nowhere?x=1&y=2" << "" << "" << QStringList{"x=1", "y=2"}
                                                 << "/nowhere?x=1&y=2";
    }

    void locationsMatchTheirRoute()
    {
        QFETCH(QString, requested);
        QFETCH(QString, name);
        QFETCH(QString, parameters);
        QFETCH(QStringList, query);
        QFETCH(QString, location);

        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(requested);

        const RouterState state = router->currentState();
        QCOMPARE(router->location(), location);
        QCOMPARE(state.name, name);
        QCOMPARE(state.pathParameters, ::parameters(parameters));
        QCOMPARE(state.queryParameters, ::query(query));
        // An unmatched location shows a "Page not found" text and never opens the shell, although
        // its query is still parsed.
        if (name.isEmpty()) {
            QCOMPARE(shownText(*router), "Page not found: " + location);
            QVERIFY(!router->shell());
        } else {
            QCOMPARE(router->currentPage()->objectName(), name);
        }
    }

    // namedLocation fills the pattern from the parameters, ignores names the pattern lacks, and
    // percent-encodes query values, so a space becomes %20, '+' becomes %2B and '&' becomes %26.
    void namedLocationsRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QString>("location");

        QTest::newRow("no parameter") << "home" << "" << QStringList{} << "/home";
        QTest::newRow("nested with parameter") << "edit-user" << "id=7" << QStringList{} << "/more/users/7/edit";
        QTest::newRow("parameter encoded") << "product-detail" << "id=a/b c" << QStringList{}
                                           << "/inventory/detail/a%2Fb%20c";
        QTest::newRow("query encoded in order") << "customer-payments" << "id=5;unused=1"
                                                << QStringList{"name=Ann Lee+", "x=1&2"}
                                                << "/customers/detail/5/payments?name=Ann%20Lee%2B&x=1%262";
    }

    void namedLocationsRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, parameters);
        QFETCH(QStringList, query);
        QFETCH(QString, location);

        RouterFixture fixture;
        auto router = fixture.makeRouter();
        QCOMPARE(router->namedLocation(name, ::parameters(parameters), ::query(query)), location);

        router->goNamed(name, ::parameters(parameters), ::query(query));
        const RouterState state = router->currentState();
        QCOMPARE(state.name, name);
        // unused appears in no pattern, so it does not reach the built state.
        PathParameters expected = ::parameters(parameters);
        expected.remove(QStringLiteral("unused"));
        QCOMPARE(state.pathParameters, expected);
        QCOMPARE(state.queryParameters, ::query(query));
    }

    // withIds encodes each id so that it reaches the route as one whole segment, whatever
    // characters it holds.
    void recordIdsReachTheirRouteWhole_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name");

        const QString detail = QStringLiteral("/inventory/detail/:id");
        QTest::newRow("slash") << detail << "a/b" << "/inventory/detail/a%2Fb" << "product-detail";
        QTest::newRow("blank") << detail << "x y" << "/inventory/detail/x%20y" << "product-detail";
        QTest::newRow("question mark") << detail << "7?evil" << "/inventory/detail/7%3Fevil" << "product-detail";
        QTest::newRow("hash") << detail << "7#x" << "/inventory/detail/7%23x" << "product-detail";
        QTest::newRow("plain") << detail << "42" << "/inventory/detail/42" << "product-detail";
        QTest::newRow("unreserved marks") << detail << "p-1.5_~" << "/inventory/detail/p-1.5_~" << "product-detail";
        // The '%' becomes %25, giving "a%252Fb". The router decodes once and reads back "a%2Fb"
        // unchanged.
        QTest::newRow("percent sign decoded once") << detail << "a%2Fb" << "/inventory/detail/a%252Fb"
                                                   << "product-detail";
        // Non-ASCII characters are encoded as their UTF-8 bytes.
        QTest::newRow("non-ASCII") << detail << QString::fromUtf8("Zoë") << "/inventory/detail/Zo%C3%AB"
                                   << "product-detail";
        QTest::newRow("inside the path") << "/more/users/:id/edit" << "a/b" << "/more/users/a%2Fb/edit"
                                         << "edit-user";
    }

    void recordIdsReachTheirRouteWhole()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, id);
        QFETCH(QString, location);
        QFETCH(QString, name);

        QCOMPARE(Location::withIds(pattern, {id}), location);
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        // Pushing from /home and popping back shows that the encoded location also works with
        // push, not only with go.
        router->push(location);
        QCOMPARE(router->location(), location);
        QCOMPARE(router->currentState().name, name);
        QCOMPARE(router->currentState().pathParameter(QStringLiteral("id")), std::optional<QString>(id));
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/home"));
    }

    // withIds needs exactly one id per ':' parameter; too few or too many throw invalid_argument.
    void locationPatternsTakeOneIdPerParameter()
    {
        QCOMPARE(Location::withIds(QStringLiteral("/home"), {}), QStringLiteral("/home"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Location::withIds(QStringLiteral("/receipt/:id"), {}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 Location::withIds(QStringLiteral("/receipt/:id"), {QStringLiteral("1"), QStringLiteral("2")}));
    }

    // pushNamed stacks like push. An unknown name, or a missing required parameter, throws
    // invalid_argument and leaves the location unchanged.
    void pushNamedStacksAndBadNamesThrow()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->pushNamed(QStringLiteral("product-detail"), {{QStringLiteral("id"), QStringLiteral("9")}});
        QCOMPARE(router->location(), QStringLiteral("/inventory/detail/9"));
        QVERIFY(router->canPop());

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, router->goNamed(QStringLiteral("nowhere")));
        // edit-user needs an id, and none is given.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, router->pushNamed(QStringLiteral("edit-user")));
        QCOMPARE(router->location(), QStringLiteral("/inventory/detail/9"));
    }

    // The constructor throws on duplicate route names and on a child path that starts with '/'.
    void malformedTablesAreRejected()
    {
        RouterConfig duplicate;
        duplicate.routes = {Route{.path = "/a", .name = "same"}, Route{.path = "/b", .name = "same"}};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AppRouter router(duplicate));

        RouterConfig absoluteChild;
        absoluteChild.routes = {Route{.path = "/a", .routes = {Route{.path = "/b"}}}};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AppRouter router(absoluteChild));
    }
};

TESOKA_TEST(RouteMatchingTest);
#include "RouteMatchingTest.moc"
