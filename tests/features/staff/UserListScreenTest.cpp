/*
 * Tests the staff list screen and its card helpers. initials() and roleBadge() are checked as
 * plain functions. The screen tests run against StaffFixture's backend: the first load, search and
 * role filter, the error and empty views, card menu actions that go through a confirmation dialog,
 * and navigation to the form. The helpers find the open dialog, a role menu entry, a card by
 * username, and the usernames in card order. Loading is asynchronous, so each screen test first
 * waits for the list view or a card.
 */
#include "StaffFixture.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/ErrorView.h"
#include "features/more/screens/UserCard.h"
#include "features/more/screens/UserListScreen.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

AppDialog *openDialog(QWidget *context)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOverlays(context);
    // Takes the last overlay in the list; null when none is open or it is not an AppDialog.
    return open.isEmpty() ? nullptr : qobject_cast<AppDialog *>(open.last());
}

QAction *roleEntry(UserListScreen *screen, const QString &label)
{
    for (QAction *action : screen->roleFilterButton()->menu()->actions()) {
        // Matches the whole label, e.g. "Cashiers" or "All Roles"; null when no entry has it.
        if (action->text() == label)
            return action;
    }
    return nullptr;
}

UserCard *cardOf(UserListScreen *screen, const QString &username)
{
    for (UserCard *card : screen->cards()) {
        // Null before the card is drawn, which QTRY_VERIFY(cardOf(...)) waits on.
        if (card->user().username == username)
            return card;
    }
    return nullptr;
}

QStringList usernames(UserListScreen *screen)
{
    QStringList names;
    for (UserCard *card : screen->cards())
        names << card->user().username;
    return names;
}

void search(UserListScreen *screen, const QString &text)
{
    // Setting the text alone starts no search; Return submits it, as
    // theClearButtonFollowsTheLastRedraw relies on.
    screen->searchField()->setText(text);
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
}

} // namespace

class UserListScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialsAndBadges_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("initials");
        // Expected rules: no names gives the username's first two letters upper-cased; two words
        // give their first letters ("john okello" gives "JO"); one word gives its first two
        // letters; a one-letter username gives one letter; with "mary  ann lee", the first letters
        // of the first two words give "MA".
        QTest::newRow("username without names") << "grace" << "" << "" << "GR";
        QTest::newRow("two lower-case words") << "jo" << "john" << "okello" << "JO";
        QTest::newRow("one word") << "s1" << "sarah" << "" << "SA";
        QTest::newRow("one letter") << "x" << "" << "" << "X";
        QTest::newRow("three words take two") << "m" << "mary  ann" << "lee" << "MA";
    }
    void initialsAndBadges()
    {
        QFETCH(QString, username);
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        QFETCH(QString, initials);
        UserModel user;
        user.username = username;
        if (!firstName.isEmpty())
            user.firstName = firstName;
        if (!lastName.isEmpty())
            user.lastName = lastName;
        QCOMPARE(UserCard::initials(user), initials);
    }

    void roleBadges_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        // The three known roles are matched in any case and get a set label and colour; any other
        // role keeps its text and gets grey500.
        QTest::newRow("manager in capitals") << "MANAGER" << "Manager" << QColor(AppColors::systemGreen);
        QTest::newRow("admin") << "admin" << "Admin" << QColor(AppColors::systemOrange);
        QTest::newRow("cashier") << "Cashier" << "Cashier" << QColor(AppColors::systemBlue);
        QTest::newRow("another role unchanged") << "owner" << "owner" << QColor(AppColors::grey500);
    }
    void roleBadges()
    {
        QFETCH(QString, role);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        QCOMPARE(UserCard::roleBadge(role).label, label);
        QCOMPARE(UserCard::roleBadge(role).color, color);
    }

    void openingLoadsTheFirstPageAndShowsCards()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_COMPARE(screen->bodyView(), QString("list"));
        // The first load asks for page 1 of 50 with no filter, and cards keep the server's order.
        QCOMPARE(f.listQueries(), QStringList{"page=1&page_size=50"});
        QCOMPARE(usernames(screen), (QStringList{"admin", "sarah", "john", "grace"}));
        UserCard *grace = cardOf(screen, "grace");
        // An account without names shows its username and has neither an e-mail label nor an
        // inactive chip.
        QCOMPARE(grace->findChild<QLabel *>("displayName")->text(), QString("grace"));
        QVERIFY(!grace->findChild<QLabel *>("email"));
        QVERIFY(!grace->findChild<QLabel *>("inactiveChip"));
        QCOMPARE(cardOf(screen, "sarah")->findChild<QLabel *>("roleBadge")->text(), QString("Manager"));
        QCOMPARE(cardOf(screen, "sarah")->findChild<QLabel *>("email")->text(), QString("sarah@shop.test"));
    }

    void filtersAreNeverCombined()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_COMPARE(screen->bodyView(), QString("list"));
        // Filters replace each other, never combine: "jo" sends search=jo; Cashiers then sends
        // role=cashier alone although the field still shows "jo"; clearing the search sends no
        // filter while the role badge is still shown; All Roles sends no filter again. That gives
        // the five queries below.
        search(screen, "jo");
        QTRY_COMPARE(usernames(screen), QStringList{"john"});
        QVERIFY(!screen->roleBadgeShown());
        roleEntry(screen, "Cashiers")->trigger();
        QVERIFY(screen->roleBadgeShown());
        QTRY_COMPARE(usernames(screen), (QStringList{"john", "grace"}));
        QCOMPARE(screen->searchField()->text(), QString("jo"));
        QVERIFY(screen->clearSearchAction()->isVisible());
        screen->clearSearchAction()->trigger();
        // Four cards show that clearing the search also dropped the role filter, although the
        // badge stays.
        QTRY_COMPARE(usernames(screen).size(), 4);
        QVERIFY(screen->roleBadgeShown());
        roleEntry(screen, "All Roles")->trigger();
        QVERIFY(!screen->roleBadgeShown());
        QTRY_COMPARE(f.listQueries().size(), 5);
        QCOMPARE(f.listQueries(), (QStringList{"page=1&page_size=50", "page=1&page_size=50&search=jo",
                                               "page=1&page_size=50&role=cashier", "page=1&page_size=50",
                                               "page=1&page_size=50"}));
    }

    void theClearButtonFollowsTheLastRedraw()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_COMPARE(screen->bodyView(), QString("list"));
        screen->searchField()->setText("sa");
        // The clear action stays hidden after typing; it appears only once Return has redrawn the
        // list.
        QVERIFY(!screen->clearSearchAction()->isVisible());
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QTRY_COMPARE(usernames(screen), QStringList{"sarah"});
        QVERIFY(screen->clearSearchAction()->isVisible());
    }

    void theRoleChoiceWinsOverAnEarlierSearch()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_COMPARE(screen->bodyView(), QString("list"));
        // Only the next list GET is held, so the search waits while the later role load goes
        // through.
        f.fx.backend.scriptOnce("GET", "/accounts/", BackendReply::route().held());
        search(screen, "sarah");
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        roleEntry(screen, "Cashiers")->trigger();
        QTRY_COMPARE(usernames(screen), (QStringList{"john", "grace"}));
        // The search's reply, arriving last, is dropped by the holder.
        auto last = f.users().loadUsers(QString("cashier"));
        f.fx.backend.releaseHeldRequests();
        // Awaiting this load after the release lets the stale reply arrive before the final check.
        testing::await(std::move(last));
        QCOMPARE(usernames(screen), (QStringList{"john", "grace"}));
    }

    void aFailedLoadShowsTheErrorsFullText()
    {
        StaffFixture f;
        // One 500 reply; the error view shows the exception's full text, "Exception: " prefix
        // included, and retry reloads from the unscripted backend.
        f.fx.backend.scriptOnce("GET", "/accounts/", BackendReply::json(500, Json::object()));
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_COMPARE(screen->bodyView(), QString("error"));
        QCOMPARE(screen->errorView()->title(), QString("Failed to load staff"));
        QCOMPARE(screen->errorView()->message(),
                 QString("Exception: Failed to load users: Server error. Please try again later."));
        screen->errorView()->retryButton()->click();
        QTRY_COMPARE(screen->bodyView(), QString("list"));
    }

    void noAccountsShowsTheEmptyView()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_COMPARE(screen->bodyView(), QString("list"));
        search(screen, "nobody");
        // A search that matches nobody gives the empty view, not the error view.
        QTRY_COMPARE(screen->bodyView(), QString("empty"));
    }

    void deactivatingAsksThenLocksTheAccountOut()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_VERIFY(cardOf(screen, "john"));
        // Deactivating asks first with a message naming the account, then shows a success snack;
        // the backend refuses the old password, and the reloaded card shows an inactive chip and
        // offers Activate.
        cardOf(screen, "john")->menuButton()->entry("Deactivate")->trigger();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        QCOMPARE(dialog->titleLabel()->text(), QString("Deactivate User?"));
        QCOMPARE(dialog->findChild<QLabel *>("confirmText")->text(),
                 QString("john will not be able to login until reactivated."));
        dialog->action("Deactivate")->click();
        QTRY_COMPARE(f.snackText(), QString("User deactivated successfully"));
        QCOMPARE(f.snackColor(), QColor(AppTheme::successColor));
        QVERIFY(!f.fx.backend.auth().checkCredentials("test-shop", "john", "pass123"));
        QTRY_VERIFY(cardOf(screen, "john") && cardOf(screen, "john")->findChild<QLabel *>("inactiveChip"));
        QVERIFY(cardOf(screen, "john")->menuButton()->entry("Activate"));
    }

    void resetAndDeleteShowTheirMessages()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_VERIFY(cardOf(screen, "sarah"));
        cardOf(screen, "sarah")->menuButton()->entry("Reset Password")->trigger();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        // The reset dialog and its snack both name the account's e-mail.
        QCOMPARE(dialog->findChild<QLabel *>("confirmText")->text(),
                 QString("A new password will be generated and sent to sarah@shop.test.\n\n"
                         "Note: User must have an email address on file."));
        dialog->action("Reset Password")->click();
        QTRY_COMPARE(f.snackText(), QString("A new password was sent to sarah@shop.test"));

        // Deleting asks with the username, then reloads the list without that account.
        cardOf(screen, "grace")->menuButton()->entry("Delete")->trigger();
        QTRY_VERIFY((dialog = openDialog(screen)) && dialog->titleLabel()->text() == "Delete User?");
        QCOMPARE(dialog->findChild<QLabel *>("confirmText")->text(),
                 QString("Are you sure you want to delete grace?\n\nThis action cannot be undone."));
        dialog->action("Delete")->click();
        QTRY_COMPARE(f.snackText(), QString("User deleted successfully"));
        QTRY_COMPARE(usernames(screen), (QStringList{"admin", "sarah", "john"}));
    }

    void aRefusedActionShowsTheErrorAndKeepsTheList()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_VERIFY(cardOf(screen, "grace"));
        const QString path = "/accounts/" + StaffFixture::idOf(f.grace) + "/";
        // The DELETE is refused once with 403: the snack shows "Error: " plus the message in the
        // error colour, no reload follows (one list query), and the card stays.
        f.fx.backend.scriptOnce("DELETE", path, BackendReply::detail(403, "Not yours."));
        cardOf(screen, "grace")->menuButton()->entry("Delete")->trigger();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        dialog->action("Delete")->click();
        QTRY_COMPARE(f.snackText(), QString("Error: Failed to delete user: Access forbidden. You don't have permission."));
        QCOMPARE(f.snackColor(), QColor(AppTheme::errorColor));
        QCOMPARE(f.listQueries().size(), 1);
        QVERIFY(cardOf(screen, "grace"));
    }

    void aDismissedDialogSendsNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("cancel"); // else a click beside the dialog
        QTest::newRow("deactivate, cancelled") << "Deactivate" << true;
        QTest::newRow("reset, dismissed") << "Reset Password" << false;
        QTest::newRow("delete, dismissed") << "Delete" << false;
    }
    void aDismissedDialogSendsNothing()
    {
        QFETCH(QString, entry);
        QFETCH(bool, cancel);
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_VERIFY(cardOf(screen, "john"));
        // All backend requests are counted before the menu action; after the dialog closes,
        // processEvents lets anything queued be sent before the count is compared.
        const int before = f.fx.backend.requests().size();
        cardOf(screen, "john")->menuButton()->entry(entry)->trigger();
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(screen)));
        if (cancel)
            dialog->action("Cancel")->click();
        else
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!openDialog(screen));
        QCoreApplication::processEvents();
        QCOMPARE(f.fx.backend.requests().size(), before);
        QVERIFY(f.snackText().isEmpty());
    }

    void addStaffAndCardsOpenTheForm()
    {
        StaffFixture f;
        auto *screen = f.open<UserListScreen>("/more/users");
        QTRY_VERIFY(cardOf(screen, "sarah"));
        // Clicking the card itself goes to the edit route with the account's id.
        QTest::mouseClick(cardOf(screen, "sarah"), Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(f.host->location(), "/more/users/" + StaffFixture::idOf(f.sarah) + "/edit");
        f.open<UserListScreen>("/more/users");
        // The page is fetched again, since each navigation builds a new screen.
        QTRY_VERIFY(f.page<UserListScreen>());
        f.page<UserListScreen>()->findChild<CustomButton *>("addStaffButton")->click();
        QCOMPARE(f.host->location(), QString("/more/users/add"));
    }
};

TESOKA_TEST(UserListScreenTest);
#include "UserListScreenTest.moc"
