/*
 * Drives an AppRouter built from RouterFixture's route table through go, push, pop and branch
 * switches, and checks which pages survive, which are rebuilt and which are deleted. Each test
 * makes its own fixture and router, so the counters builds and framesBuilt start at zero for every
 * test. Pages are held through QPointer so that their deletion can be observed. Deletion is
 * checked with QTRY_VERIFY, which keeps processing events, so a page may go away on a later turn
 * of the event loop. The shell's branches are numbered in the fixture's order: 0 is home, 1 is
 * inventory and 2 is more.
 */
#include "RouterFixture.h"

#include "support/TestRunner.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

class NavigationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Going to a nested location builds one page per route on the path, /more, /more/users and
    // /more/users/7/edit, and stacks them so that pop walks back up. Each parent's state carries
    // only its own prefix as location and matchedLocation, while fullPath keeps the parameter
    // pattern.
    void nestedRouteStacksItsParentPages()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/more/users/7/edit"));

        // Branch 2 is the more branch, the third one in the fixture's shell.
        QCOMPARE(router->currentBranch(), 2);
        QCOMPARE(fixture.built["more"].matchedLocation, QStringLiteral("/more"));
        QCOMPARE(fixture.built["users"].location, QStringLiteral("/more/users"));
        QCOMPARE(fixture.built["edit-user"].fullPath, QStringLiteral("/more/users/:id/edit"));

        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/more/users"));
        QCOMPARE(router->currentPage(), fixture.widgets["users"].data());
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/more"));
        // At the branch root there is nothing left to pop, and the extra pop below leaves the
        // location as it was.
        QVERIFY(!router->canPop());
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/more"));
    }

    // Changing only the id keeps the users page instance but builds a second edit page and deletes
    // the first. Going back to /more then reuses the root page, which is built once, and deletes
    // users.
    void goKeepsPagesThatStayAndDeletesTheRest()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/more/users/7/edit"));
        const QPointer<QWidget> more = fixture.widgets["more"];
        const QPointer<QWidget> users = fixture.widgets["users"];
        const QPointer<QWidget> edit7 = fixture.widgets["edit-user"];

        router->go(QStringLiteral("/more/users/8/edit"));
        // The fixture's last-built pointer still equals the saved one, so users was not rebuilt.
        QCOMPARE(fixture.widgets["users"], users);
        QCOMPARE(fixture.builds["edit-user"], 2);
        QTRY_VERIFY(edit7.isNull());

        router->go(QStringLiteral("/more"));
        QCOMPARE(router->currentPage(), more.data());
        QVERIFY(!router->canPop());
        QTRY_VERIFY(users.isNull());
        QCOMPARE(fixture.builds["more"], 1);
    }

    // A query change on the top page rebuilds only that page. The parent customer-detail is built
    // with the location cut to its own prefix and with no extra, even though go passed extra 1.
    void changedQueryRebuildsOnlyTheTopPage()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/customers/detail/5/payments?name=Ann"), QVariant(1));
        const QPointer<QWidget> detail = fixture.widgets["customer-detail"];
        QCOMPARE(fixture.built["customer-detail"].location, QStringLiteral("/customers/detail/5"));
        QCOMPARE(fixture.built["customer-detail"].pathParameter("id"), QStringLiteral("5"));
        QVERIFY(!fixture.built["customer-detail"].extra.isValid());
        const QPointer<QWidget> first = fixture.widgets["customer-payments"];

        router->go(QStringLiteral("/customers/detail/5/payments?name=Bob"));
        // The fixture's label text is the state's location, so this shows that the rebuilt page
        // carries the new query.
        QCOMPARE(shownText(*router), QStringLiteral("/customers/detail/5/payments?name=Bob"));
        QCOMPARE(fixture.widgets["customer-detail"], detail);
        QTRY_VERIFY(first.isNull());
        router->pop();
        QCOMPARE(router->currentPage(), detail.data());
        QCOMPARE(router->location(), QStringLiteral("/customers/detail/5"));
    }

    // Each shell branch keeps its own stack. Coming back to branch 1 shows /inventory/detail/5
    // again with the same widget, and the frame is built once for the whole test.
    void branchesKeepTheirPagesWhileAnotherIsShown()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/inventory/detail/5"));
        const QPointer<QWidget> detail = router->currentPage();
        // value() reads 0 for an absent key without inserting one, unlike operator[].
        QCOMPARE(fixture.builds.value("more"), 0); // built when first shown

        router->goBranch(2);
        QCOMPARE(router->location(), QStringLiteral("/more"));
        QCOMPARE(router->currentBranch(), 2);
        router->goBranch(0);
        QCOMPARE(router->location(), QStringLiteral("/home"));
        router->goBranch(1);

        QCOMPARE(router->location(), QStringLiteral("/inventory/detail/5"));
        QCOMPARE(router->currentPage(), detail.data());
        QCOMPARE(fixture.builds["product-detail"], 1);
        // more was built on goBranch(2) and not again when the test came back through it.
        QCOMPARE(fixture.builds["more"], 1);
        QCOMPARE(fixture.framesBuilt, 1);

        // Going to another branch's location keeps this branch's stack too.
        router->go(QStringLiteral("/more/users"));
        // The go to /more/users switched to branch 2, yet branch 1 still holds the detail page.
        router->goBranch(1);
        QCOMPARE(router->currentPage(), detail.data());
    }

    // Calling the shell's goBranch for the branch that is already current, with the second
    // argument true, pops that branch to its root and deletes the pages above it.
    void tappingTheCurrentBranchResetsItsStack()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/inventory/detail/5"));
        const QPointer<QWidget> root = fixture.widgets["inventory"];
        const QPointer<QWidget> detail = fixture.widgets["product-detail"];
        ShellNavigation *shell = router->shell();

        // currentIndex() is 1 here, so the second argument is true.
        shell->goBranch(1, shell->currentIndex() == 1);

        QCOMPARE(router->location(), QStringLiteral("/inventory"));
        QCOMPARE(router->currentPage(), root.data());
        QVERIFY(!router->canPop());
        QTRY_VERIFY(detail.isNull());
    }

    // A push stacks on the current branch even when the target belongs to another one, and it
    // builds only the pushed page.
    void pushStacksOnTheCurrentPageAndPopReturns()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        const QPointer<QWidget> home = router->currentPage();

        router->push(QStringLiteral("/more/users/add"));
        QCOMPARE(router->location(), QStringLiteral("/more/users/add"));
        QCOMPARE(router->currentBranch(), 0);
        QVERIFY(router->canPop());
        // users is the parent route of add-user, yet push does not build it.
        QCOMPARE(fixture.builds.value("users"), 0);
        const QPointer<QWidget> pushed = router->currentPage();

        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/home"));
        QCOMPARE(router->currentPage(), home.data());
        QVERIFY(!router->canPop());
        QTRY_VERIFY(pushed.isNull());

        // A page outside the shell covers it; the shell and its pages stay.
        router->push(QStringLiteral("/receipt/9"));
        // The receipt route lies outside the ShellRoute, so its page becomes the root stack's
        // current widget while the shell object remains.
        QCOMPARE(router->rootWidget()->currentWidget(), router->currentPage());
        QCOMPARE(router->currentPage()->objectName(), QStringLiteral("receipt"));
        QVERIFY(router->shell());
        router->pop();
        QCOMPARE(router->currentPage(), home.data());
        // The frame is still counted once, so popping back did not rebuild the shell.
        QCOMPARE(fixture.framesBuilt, 1);
    }

    // Starting from /login, which has no shell, a push opens the shell with the target's branch
    // root /inventory below the pushed page. Two pops return to login, and the shell object is
    // then deleted.
    void pushFromOutsideOpensTheShellAbove()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/login"));
        QVERIFY(!router->shell());

        router->push(QStringLiteral("/inventory/detail/4"));
        QCOMPARE(router->currentBranch(), 1);
        const QPointer<QObject> handle = router->shell();
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/inventory"));
        router->pop();
        QCOMPARE(router->location(), QStringLiteral("/login"));
        QVERIFY(!router->shell());
        QTRY_VERIFY(handle.isNull());
    }

    // The guard captures admin by reference, so setting it to false after the first go changes the
    // answer for every later navigation.
    void refusedPushGoesToTheRedirectTarget()
    {
        RouterFixture fixture;
        bool admin = true;
        fixture.guard = [&admin](const RouterState &state) -> std::optional<QString> {
            const bool adminOnly = state.matchedLocation.startsWith(QLatin1String("/more/users"))
                || state.matchedLocation.startsWith(QLatin1String("/inventory/detail"));
            if (adminOnly && !admin)
                return QStringLiteral("/home");
            return std::nullopt;
        };
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/inventory/detail/1"));
        admin = false;

        router->push(QStringLiteral("/more/users"));
        // The refused push ends on the redirect target with nothing to pop, and the users page is
        // never built.
        QCOMPARE(router->location(), QStringLiteral("/home"));
        QVERIFY(!router->canPop());
        QCOMPARE(fixture.builds.value("users"), 0);

        // The branch's last page is refused now too.
        router->goBranch(1);
        // Branch 1 would restore /inventory/detail/1, which the guard now refuses, so the router
        // ends at /home.
        QCOMPARE(router->location(), QStringLiteral("/home"));
    }

    // Leaving the shell deletes the pages of every branch. Coming back then builds a new frame and
    // a new root page, so both counters reach 2.
    void leavingTheShellDeletesItsBranches()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        router->go(QStringLiteral("/more/users"));
        // Switching to branch 1 builds inventory, so two branches hold pages before the shell is
        // left.
        router->goBranch(1);
        const QPointer<QWidget> users = fixture.widgets["users"];
        const QPointer<QWidget> inventory = fixture.widgets["inventory"];

        router->go(QStringLiteral("/login"));
        QVERIFY(!router->shell());
        QVERIFY(!router->canPop());
        QTRY_VERIFY(users.isNull() && inventory.isNull());

        router->go(QStringLiteral("/more"));
        QCOMPARE(fixture.framesBuilt, 2);
        QCOMPARE(fixture.builds["more"], 2);
    }

    // An exception from the shell builder propagates out of go and leaves the router at /login
    // with no shell. Once the builder stops throwing, the same go succeeds and push and pop work
    // normally.
    void aThrowingShellFrameLeavesTheRouterUsable()
    {
        RouterFixture fixture;
        RouterConfig config = fixture.config();
        bool fail = true;
        // The last route in the fixture's table is the ShellRoute, so std::get picks that
        // alternative. The wrapper reads fail by reference and calls a copy of the fixture's frame
        // builder.
        std::get<ShellRoute>(config.routes.back()).builder = [&fail, frame = fixture.frame()](
                                                                 ShellNavigation &shell, QWidget *branches) {
            if (fail)
                throw std::runtime_error("frame failed");
            return frame(shell, branches);
        };
        // Starting outside the shell means the router does not build the frame on construction, so
        // the throw comes from the go call.
        config.initialLocation = QStringLiteral("/login");
        AppRouter router(config);

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, router.go(QStringLiteral("/home")));
        QVERIFY(!router.shell());
        QCOMPARE(router.location(), QStringLiteral("/login"));

        fail = false;
        router.go(QStringLiteral("/home"));
        QCOMPARE(router.location(), QStringLiteral("/home"));
        router.push(QStringLiteral("/receipt/1"));
        router.pop();
        QCOMPARE(router.currentPage(), fixture.widgets["home"].data());
    }

    // After goBranch(2), the shell reports the new index and location and emits changed once. The
    // frame is the root's current widget, only the current branch page is visible inside it, and
    // AppRouter::of finds the router from that page.
    void shellFrameShowsTheCurrentBranchPage()
    {
        RouterFixture fixture;
        auto router = fixture.makeRouter();
        ShellNavigation *shell = router->shell();
        // The spy is attached after makeRouter, so the signals from setting up the initial shell
        // are not counted.
        QSignalSpy changed(shell, &ShellNavigation::changed);

        router->goBranch(2);

        QCOMPARE(shell->currentIndex(), 2);
        QCOMPARE(shell->location(), QStringLiteral("/more"));
        QCOMPARE(changed.count(), 1);
        QWidget *page = router->currentPage();
        // isVisibleTo asks whether the page would be visible if the root widget were shown, so no
        // window has to appear on screen.
        QVERIFY(page->isVisibleTo(router->rootWidget()));
        QVERIFY(!fixture.widgets["home"]->isVisibleTo(router->rootWidget()));
        QCOMPARE(router->rootWidget()->currentWidget()->objectName(), QStringLiteral("frame"));
        QCOMPARE(AppRouter::of(page), router.get());
    }
};

// Registers the class with the shared test runner. The moc include below is needed because the
// Q_OBJECT class is declared in this source file.
TESOKA_TEST(NavigationTest);
#include "NavigationTest.moc"
