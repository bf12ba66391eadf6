/*
 * Drives the password-reset, change-password and profile screens through an AccountHarness, which
 * supplies a router, a scripted fake backend, dialogs and snack bars. Each test builds its own
 * harness and opens a screen through openReset or openChange, which register the routes and
 * navigate. The tests then type into line edits found by object name, press buttons, and wait with
 * the QTRY macros for a request count, a router location or a shown message. Backend replies are
 * arranged with scriptOnce or refuse before the press that sends the request. Offline behaviour is
 * checked through the pending list of the OfflineQueueService singleton.
 */
#include "AccountFixture.h"
#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/OfflineQueueService.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/DesktopPrimaryButton.h"
#include "features/auth/screens/ChangePasswordScreen.h"
#include "features/auth/screens/ForgotPasswordScreen.h"
#include "features/auth/screens/ProfileScreen.h"
#include "support/TestRunner.h"

#include <QLineEdit>

namespace {

// Method and paths used to count and inspect the requests the fake backend received; they must
// match the screens' calls exactly, or the counts stay at zero.
const QString Post = QStringLiteral("POST");
const QString ResetPath = QStringLiteral("/auth/reset-password/");
const QString ChangePath = QStringLiteral("/auth/change-password/");

// Route factories: the harness calls them with its provider container when a route is shown, so
// every navigation builds a fresh screen.
QWidget *forgotPassword(ProviderContainer &c)
{
    return new ForgotPasswordScreen(c);
}
QWidget *changePassword(ProviderContainer &c)
{
    return new ChangePasswordScreen(c);
}
QWidget *profile(ProviderContainer &c)
{
    return new ProfileScreen(c);
}

// Fields follow the object-name convention "<field>Input"; a misspelt field yields null, and the
// caller dereferences it at once.
QLineEdit *edit(const QWidget *screen, const QString &field)
{
    return screen->findChild<QLineEdit *>(field + QStringLiteral("Input"));
}

// findChild searches the whole subtree, so buttons nested in layouts or containers are still found
// by name.
void press(const QWidget *screen, const QString &button)
{
    QTest::mouseClick(screen->findChild<QWidget *>(button), Qt::LeftButton);
}

// Opens the sign-in screen, then the reset screen on top of it.
ForgotPasswordScreen *openReset(AccountHarness &h)
{
    // The sign-in route is shown first so that the reset screen is pushed on top of it; the
    // closing tests rely on popping back to "/login".
    h.show(QStringLiteral("/login"), {{QStringLiteral("/forgot-password"), forgotPassword}});
    h.router->push(QStringLiteral("/forgot-password"));
    return h.page<ForgotPasswordScreen>();
}

// Signs in, opens the profile and the change-password screen on top of it.
ChangePasswordScreen *openChange(AccountHarness &h)
{
    // A signed-in user is needed before the profile and change-password screens can send anything
    // on their behalf.
    h.signIn(QStringLiteral("cashier"));
    h.show(QStringLiteral("/more/profile"),
           {{QStringLiteral("/more/profile"), profile},
            {QStringLiteral("/more/profile/change-password"), changePassword}});
    // The change-password screen is reached through the profile row, so the profile's own
    // navigation is exercised as well.
    press(h.router->currentPage(), QStringLiteral("changePasswordRow"));
    // qWaitFor keeps processing events until the page appears or its default timeout of five
    // seconds passes; qFatal aborts the whole run rather than letting a test continue with a null
    // screen.
    if (!QTest::qWaitFor([&] { return h.page<ChangePasswordScreen>() != nullptr; }))
        qFatal("the change-password screen did not open");
    return h.page<ChangePasswordScreen>();
}

// setText bypasses typing, and nothing is trimmed here, so rows can pass leading and trailing
// blanks unchanged.
void fillChange(const QWidget *screen, const QString &current, const QString &next, const QString &confirmation)
{
    edit(screen, QStringLiteral("currentPassword"))->setText(current);
    edit(screen, QStringLiteral("newPassword"))->setText(next);
    edit(screen, QStringLiteral("confirmNewPassword"))->setText(confirmation);
}

} // namespace

class PasswordScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs the typed text with the exact JSON body expected: both a plain name and an
    // e-mail address go under the "username" key once surrounding blanks are trimmed.
    void aResetSendsTheTrimmedTextAsUsername_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("username") << "  ann " << R"({"username":"ann"})";
        QTest::newRow("e-mail") << "ann@corner.example " << R"({"username":"ann@corner.example"})";
    }
    void aResetSendsTheTrimmedTextAsUsername()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        AccountHarness h;
        ForgotPasswordScreen *screen = openReset(h);
        edit(screen, QStringLiteral("resetUsername"))->setText(typed);
        // Enter in the username field submits the form, just as the button does.
        QTest::keyClick(edit(screen, QStringLiteral("resetUsername")), Qt::Key_Return);
        // The request is sent asynchronously, so the count is polled until it reaches one.
        QTRY_COMPARE(h.backend.requestCount(Post, ResetPath), 1);
        QCOMPARE(QString::fromUtf8(h.backend.lastRequest(Post, ResetPath)->body), sent);
        // Success is reported in a dialog with a fixed text, whether or not the account exists.
        QTRY_VERIFY(h.dialog());
        QCOMPARE(h.dialog()->titleLabel()->text(), QStringLiteral("Check your email"));
        QCOMPARE(h.dialog()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
                 QStringLiteral("If the account exists and has a registered email address, password reset "
                                "instructions have been sent."));
    }

    // Text made only of blanks counts as empty after trimming, so validation stops it before any
    // request.
    void aBlankUsernameIsRefused()
    {
        AccountHarness h;
        ForgotPasswordScreen *screen = openReset(h);
        edit(screen, QStringLiteral("resetUsername"))->setText(QStringLiteral("   "));
        press(screen, QStringLiteral("sendResetButton"));
        QTRY_COMPARE(shownError(screen, QStringLiteral("resetUsername")),
                     QStringLiteral("Username or email is required"));
        // A refused form never enters the loading state.
        QVERIFY(!screen->findChild<DesktopPrimaryButton *>(QStringLiteral("sendResetButton"))->isLoading());
        QCOMPARE(h.backend.requestCount(Post, ResetPath), 0);
    }

    // The sent dialog can be closed by its button or dismissed with Escape; both rows must end on
    // the sign-in screen.
    void closingTheSentDialogLeadsToSignIn_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("button") << true;
        QTest::newRow("dismissed") << false;
    }
    void closingTheSentDialogLeadsToSignIn()
    {
        QFETCH(bool, byButton);
        AccountHarness h;
        ForgotPasswordScreen *screen = openReset(h);
        edit(screen, QStringLiteral("resetUsername"))->setText(QStringLiteral("ann"));
        press(screen, QStringLiteral("sendResetButton"));
        QTRY_VERIFY(h.dialog());
        // While the dialog is open, the reset screen stays current underneath it; navigation waits
        // for the dialog to close.
        QCOMPARE(h.router->location(), QStringLiteral("/forgot-password"));
        if (byButton)
            QTest::mouseClick(h.dialog()->action(QStringLiteral("Back to login")), Qt::LeftButton);
        else
            QTest::keyClick(h.dialog(), Qt::Key_Escape);
        QTRY_COMPARE(h.router->location(), QStringLiteral("/login"));
        // The reset screen is removed from the stack, not merely covered.
        QVERIFY(!h.page<ForgotPasswordScreen>());
    }

    void aFailedResetShowsARedSnackBarAndKeepsTheText()
    {
        AccountHarness h;
        // scriptOnce applies to the next matching request only; the "detail" text of the 400 reply
        // becomes the snack bar message as it stands.
        h.backend.scriptOnce(Post, ResetPath, BackendReply::json(400, {{"detail", "No such account."}}));
        ForgotPasswordScreen *screen = openReset(h);
        edit(screen, QStringLiteral("resetUsername"))->setText(QStringLiteral("nobody"));
        press(screen, QStringLiteral("sendResetButton"));
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("No such account."));
        QCOMPARE(SnackBar::current(h.window.get())->background(), AppTheme::errorColor);
        QTRY_VERIFY(!screen->findChild<DesktopPrimaryButton *>(QStringLiteral("sendResetButton"))->isLoading());
        // After a failure the typed text is kept, so the user can correct it and send again.
        QCOMPARE(edit(screen, QStringLiteral("resetUsername"))->text(), QStringLiteral("nobody"));
        QVERIFY(!h.dialog());
    }

    void aResetOfflineIsNotKeptAndSaysSo()
    {
        AccountHarness h;
        // The queue is initialised so that any request it kept would appear in its pending list;
        // otherwise the empty check below would prove nothing.
        OfflineQueueService::instance().initialize();
        ForgotPasswordScreen *screen = openReset(h);
        // Refusal starts after the screen is open, so only the reset request meets a dead
        // connection and gets the no-connection message.
        h.backend.refuse();
        edit(screen, QStringLiteral("resetUsername"))->setText(QStringLiteral("ann"));
        press(screen, QStringLiteral("sendResetButton"));
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("No internet connection. Please check your network."));
        QCOMPARE(SnackBar::current(h.window.get())->background(), AppTheme::errorColor);
        // A refused reset is not kept for later sending.
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
        QVERIFY(!h.dialog());
    }

    void leavingDuringTheRequestShowsNothingAfterwards()
    {
        AccountHarness h;
        // A held reply is parked until releaseHeldRequests, which lets the test leave the screen
        // while the request is still in flight.
        h.backend.scriptOnce(Post, ResetPath, BackendReply::route().held());
        ForgotPasswordScreen *screen = openReset(h);
        edit(screen, QStringLiteral("resetUsername"))->setText(QStringLiteral("ann"));
        press(screen, QStringLiteral("sendResetButton"));
        // Waits until the request has actually reached the backend and is parked, before checking
        // the loading state.
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        QVERIFY(screen->findChild<DesktopPrimaryButton *>(QStringLiteral("sendResetButton"))->isLoading());
        // Pops back to sign-in while the reset is still awaiting its reply.
        h.router->pop();
        QTRY_VERIFY(!h.page<ForgotPasswordScreen>());
        h.backend.releaseHeldRequests();
        // A later round trip ends after the released answer has been read.
        testing::await(h.container.read(apiClientProvider).post(ResetPath, Json{{"username", "x"}}));
        // The late success produces no dialog, no snack bar and no navigation from the closed
        // screen.
        QVERIFY(!h.dialog());
        QCOMPARE(h.snackBarText(), QString());
        QCOMPARE(h.router->location(), QStringLiteral("/login"));
    }

    void aPasswordChangeSendsTheFieldsAsTypedAndClosesTheScreen()
    {
        AccountHarness h;
        ChangePasswordScreen *screen = openChange(h);
        // The current password gets a trailing blank, and the new password and its confirmation a
        // leading one, to show which fields are sent as typed.
        fillChange(screen, account::password + QStringLiteral(" "), QStringLiteral(" fresh42"),
                   QStringLiteral(" fresh42"));
        // The current password is sent untrimmed: with the blank the backend refuses it.
        press(screen, QStringLiteral("changePasswordButton"));
        // A backend field error is shown as "Error: ", then the field's label, then the backend's
        // message.
        QTRY_COMPARE(h.snackBarText(), QStringLiteral("Error: Old password: Old password is incorrect."));
        // The body keeps every blank, in the order old, new, confirmation, so none of the three
        // fields is trimmed before sending.
        QCOMPARE(QString::fromUtf8(h.backend.lastRequest(Post, ChangePath)->body),
                 QStringLiteral(R"({"old_password":"open-sesame1 ","new_password":" fresh42",)"
                                R"("new_password_confirm":" fresh42"})"));
        // A refused change leaves the typed fields and the screen in place.
        QCOMPARE(edit(screen, QStringLiteral("newPassword"))->text(), QStringLiteral(" fresh42"));
        QCOMPARE(h.page<ChangePasswordScreen>(), screen);

        edit(screen, QStringLiteral("currentPassword"))->setText(account::password);
        // Waits for the first attempt's loading state to end before pressing again.
        QTRY_VERIFY(!screen->findChild<DesktopPrimaryButton *>(QStringLiteral("changePasswordButton"))->isLoading());
        press(screen, QStringLiteral("changePasswordButton"));
        // A successful change pops back to the profile screen.
        QTRY_COMPARE(h.router->location(), QStringLiteral("/more/profile"));
        QCOMPARE(h.snackBarText(), QStringLiteral("Password changed successfully"));
        // The success snack bar uses the default background rather than the error colour.
        QCOMPARE(SnackBar::current(h.window.get())->background(), SnackBar::defaultBackground);
        // Changing the password does not sign the user out.
        QVERIFY(h.auth().state().user().has_value());
    }

    // Each row leaves exactly one field wrong and names that field together with the message
    // expected beside it.
    void theChangeFormChecksItsFieldsOnlyOnPress_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no current") << "" << "fresh42" << "fresh42" << "currentPassword"
                                    << "Please enter current password";
        // "ab1" has three characters, fewer than the minimum of six.
        QTest::newRow("short new") << "x" << "ab1" << "ab1" << "newPassword"
                                   << "Password must be at least 6 characters";
        QTest::newRow("no confirmation") << "x" << "fresh42" << "" << "confirmNewPassword"
                                         << "Please confirm password";
        // A confirmation that differs only by a trailing blank still fails, so the two fields are
        // compared exactly, without trimming.
        QTest::newRow("trailing blank") << "x" << "fresh42" << "fresh42 " << "confirmNewPassword"
                                        << "Passwords do not match";
    }
    void theChangeFormChecksItsFieldsOnlyOnPress()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirmation);
        QFETCH(QString, field);
        QFETCH(QString, message);
        AccountHarness h;
        ChangePasswordScreen *screen = openChange(h);
        fillChange(screen, current, next, confirmation);
        QTest::keyClick(edit(screen, QStringLiteral("confirmNewPassword")), Qt::Key_Return);
        // Enter in the confirmation field brings up no error; only the button press below shows
        // the message.
        QCOMPARE(shownError(screen, field), QString());
        press(screen, QStringLiteral("changePasswordButton"));
        QTRY_COMPARE(shownError(screen, field), message);
        QVERIFY(!screen->findChild<DesktopPrimaryButton *>(QStringLiteral("changePasswordButton"))->isLoading());
        // No row ever reaches the backend.
        QCOMPARE(h.backend.requestCount(Post, ChangePath), 0);
    }

    void aPasswordChangeIsNeverQueuedOffline()
    {
        AccountHarness h;
        ChangePasswordScreen *screen = openChange(h);
        ApiClient &client = h.container.read(apiClientProvider);
        // From here every request is refused, as if the connection were lost.
        h.backend.refuse();
        // Another write refused the same way is kept for later: the queue is at work.
        try {
            // Whether this post throws or not, the only thing that matters is that it was queued,
            // so any exception is swallowed.
            testing::await(client.post(QStringLiteral("/expenses/"), Json{{"amount", "500"}}));
        } catch (...) {
        }
        // Exactly one pending entry exists, the expense, which shows the queue is working under
        // refusal.
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));

        fillChange(screen, account::password, QStringLiteral("fresh42"), QStringLiteral("fresh42"));
        press(screen, QStringLiteral("changePasswordButton"));
        // The refused change is reported as an error instead of being queued.
        QTRY_VERIFY(h.snackBarText().startsWith(QStringLiteral("Error: ")));
        const auto pending = OfflineQueueService::instance().getPendingRequests();
        QCOMPARE(pending.size(), size_t(1));
        // The single pending entry is still the expense; the password change was not added.
        QVERIFY(pending.front().url.endsWith(QStringLiteral("/expenses/")));
        // The screen stays open after the failure.
        QCOMPARE(h.page<ChangePasswordScreen>(), screen);
    }

    void aChangedPasswordReplacesTheOfflineOne()
    {
        AccountHarness h;
        ChangePasswordScreen *screen = openChange(h);
        // The offline password hash is stored per shop, keyed by the signed-in shop's id.
        const QString shopId = h.auth().state().shop()->id;
        SecureStorageService stored(h.storage);
        const auto before = testing::await(stored.getPasswordHash(shopId));
        // A hash carrying the "pbkdf2:" prefix must already exist before the change.
        QVERIFY(before && before->startsWith(QStringLiteral("pbkdf2:")));

        fillChange(screen, account::password, QStringLiteral("fresh42"), QStringLiteral("fresh42"));
        press(screen, QStringLiteral("changePasswordButton"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/more/profile"));
        const auto after = testing::await(stored.getPasswordHash(shopId));
        QVERIFY(after && after->startsWith(QStringLiteral("pbkdf2:")));
        // A different hash proves it was rewritten rather than left in place.
        QVERIFY(*after != *before);

        // Offline, the till opens with the new password only.
        h.connectivity.fake.setKinds({QStringLiteral("none")});
        // With no connectivity, sign-in is checked against the stored hash; the old password is
        // now refused with "Invalid password.".
        testing::await(h.auth().login(account::shopUsername, account::username, account::password));
        QCOMPARE(h.auth().state().errorMessage(), std::optional(QStringLiteral("Invalid password.")));
        testing::await(h.auth().login(account::shopUsername, account::username, QStringLiteral("fresh42")));
        QVERIFY(h.auth().state().user().has_value());
        // Both attempts were decided locally, and no login request reached the backend.
        QCOMPARE(h.backend.requestCount(Post, QStringLiteral("/auth/login/")), 0);
    }

    // Rows give the user's names and e-mail together with the avatar, full name and handle the
    // profile should show.
    void theProfileShowsWhoIsSignedIn_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("handle"); // empty: not shown
        QTest::newRow("named") << "Ann" << "Lee" << "ann@corner.example" << "AL" << "Ann Lee" << "@ann";
        // With blank names, the full name falls back to the username, the avatar to its first two
        // letters in upper case, and the handle is hidden.
        QTest::newRow("no names") << "" << "" << "" << "AN" << "ann" << "";
    }
    void theProfileShowsWhoIsSignedIn()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, email);
        QFETCH(QString, avatar);
        QFETCH(QString, fullName);
        QFETCH(QString, handle);
        AccountHarness h;
        // The map overrides fields of the signed-in user; json::toStd converts each QString for
        // the JSON value.
        h.signIn(QStringLiteral("cashier"),
                 {{"first_name", json::toStd(first)}, {"last_name", json::toStd(last)}, {"email", json::toStd(email)}});
        h.show(QStringLiteral("/more/profile"), {{QStringLiteral("/more/profile"), profile}});
        auto *screen = h.page<ProfileScreen>();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileAvatar"))->text(), avatar);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileFullName"))->text(), fullName);
        auto *username = screen->findChild<QLabel *>(QStringLiteral("profileUsername"));
        // A hidden label counts as empty, so an empty handle in a row means "not shown".
        QCOMPARE(username->isVisible() ? username->text() : QString(), handle);
        // The e-mail label is trimmed before comparing, so padding around the text does not
        // matter.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileEmail"))->text().trimmed(), email);
    }

    // Without a sign-in, the profile falls back to fixed placeholders for the avatar and the name.
    void withoutAUserTheProfileShowsPlaceholders()
    {
        AccountHarness h;
        h.show(QStringLiteral("/more/profile"), {{QStringLiteral("/more/profile"), profile}});
        auto *screen = h.page<ProfileScreen>();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileAvatar"))->text(), QStringLiteral("US"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileFullName"))->text(), QStringLiteral("User"));
    }

    // The logout row signs out, returns to sign-in, resets the auth state to unauthenticated and
    // sends exactly one logout request.
    void logoutSignsOutAndGoesToSignIn()
    {
        AccountHarness h;
        h.signIn(QStringLiteral("cashier"));
        h.show(QStringLiteral("/more/profile"), {{QStringLiteral("/more/profile"), profile}});
        press(h.router->currentPage(), QStringLiteral("logoutRow"));
        QTRY_COMPARE(h.router->location(), QStringLiteral("/login"));
        QCOMPARE(h.auth().state(), AuthState::unauthenticated());
        QCOMPARE(h.backend.requestCount(Post, QStringLiteral("/auth/logout/")), 1);
    }
};

// Registers the class with the support test runner; the moc include below is needed because
// Q_OBJECT is declared in this source file.
TESOKA_TEST(PasswordScreensTest);
#include "PasswordScreensTest.moc"
