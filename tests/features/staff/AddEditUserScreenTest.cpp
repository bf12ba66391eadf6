/*
 * Drives the staff add and edit screen through StaffFixture, which supplies a navigation host, a
 * scripted backend with seeded staff, and readers for the snack bar. The static field checks are
 * tested on their own with a table of inputs and expected messages. The other tests open the
 * screen by route, fill its inputs, click submit, and use QTRY waits for the asynchronous reply
 * before inspecting navigation, snack text and colour, and the requests the backend recorded. Add
 * mode sends POST /accounts/ and edit mode sends PATCH /accounts/<id>/. The tests cover validation
 * failures, a 400 reply, a refused connection that is not queued offline, an unknown role, and a
 * load that fails.
 */
#include "StaffFixture.h"

#include "core/theme/AppTheme.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "features/more/screens/AddEditUserScreen.h"
#include "features/more/screens/UserListScreen.h"
#include "support/TestRunner.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Gives the confirmation field the same password, so the match check passes unless a test
// overwrites it.
void fillNew(AddEditUserScreen *screen, const QString &username, const QString &password)
{
    screen->usernameInput()->setText(username);
    screen->passwordInput()->setText(password);
    screen->confirmPasswordInput()->setText(password);
}

// Finds a role card by its object name, "roleCard_" followed by the role, such as
// "roleCard_manager".
QWidget *roleCard(AddEditUserScreen *screen, const char *role)
{
    return screen->findChild<QWidget *>(QStringLiteral("roleCard_") + QLatin1String(role));
}

} // namespace

class AddEditUserScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty message in a row means the check returns no value, which the test turns into an
    // empty QString.
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("username empty") << "username" << "" << "Username is required";
        QTest::newRow("username of two") << "username" << "ab" << "Username must be at least 3 characters";
        QTest::newRow("username with a dot") << "username" << "a.b" << "Only letters, numbers, and underscores";
        // A trailing blank is checked as typed, without trimming, and fails the allowed-character
        // rule.
        QTest::newRow("username with a trailing blank") << "username" << "abc " << "Only letters, numbers, and underscores";
        QTest::newRow("username not ASCII") << "username" << "jos\u00e9" << "Only letters, numbers, and underscores";
        QTest::newRow("username fine") << "username" << "john_2" << "";
        QTest::newRow("email empty passes") << "email" << "" << "";
        QTest::newRow("email fine") << "email" << "a.b-c@shop.co.ug" << "";
        QTest::newRow("email with five letters at the end") << "email" << "a@b.shops" << "Enter a valid email";
        QTest::newRow("email without a dot") << "email" << "a@b" << "Enter a valid email";
        QTest::newRow("email not ASCII") << "email" << "\u00e9@b.com" << "Enter a valid email";
        QTest::newRow("email with a blank") << "email" << "a@b.com " << "Enter a valid email";
        QTest::newRow("password empty") << "password" << "" << "Password is required";
        QTest::newRow("password short") << "password" << "ab1" << "Password must be at least 6 characters";
        QTest::newRow("password without digit") << "password" << "abcdef" << "Password must contain at least one number";
        QTest::newRow("password fine") << "password" << "abcde1" << "";
    }
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Picks one of the three checks by field name and calls it as a plain function pointer.
        // Each returns std::optional<QString>.
        const auto check = field == "username" ? &AddEditUserScreen::usernameError
                         : field == "email"    ? &AddEditUserScreen::emailError
                                               : &AddEditUserScreen::passwordError;
        QCOMPARE(check(text).value_or(QString()), message);
    }

    // A new account starts as a cashier, with four permission lines. Clicking the manager card
    // changes the role and raises the last line to 50%.
    void addModeStartsAsACashier()
    {
        StaffFixture f;
        auto *screen = f.open<AddEditUserScreen>("/more/users/add");
        QVERIFY(screen && !screen->isEditMode());
        QCOMPARE(screen->selectedRole(), QString("cashier"));
        QVERIFY(roleCard(screen, "cashier")->property("selected").toBool());
        QVERIFY(!roleCard(screen, "admin")->property("selected").toBool());
        QCOMPARE(screen->permissionLines(), (QStringList{"Make sales", "View own sales history", "Manage customers",
                                                         "Up to 10% discount"}));
        QTest::mouseClick(roleCard(screen, "manager"), Qt::LeftButton);
        QCOMPARE(screen->selectedRole(), QString("manager"));
        QCOMPARE(screen->permissionLines().last(), QString("Up to 50% discount"));
        QVERIFY(screen->passwordInput()->isObscured());
    }

    // All four failing inputs are submitted at once. Each field is expected to show its own error,
    // loading never starts, and no POST reaches the backend.
    void failingChecksSendNothing()
    {
        StaffFixture f;
        auto *screen = f.open<AddEditUserScreen>("/more/users/add");
        fillNew(screen, "ab", "abcdef");
        // This confirmation differs by its last character, which triggers "Passwords do not
        // match".
        screen->confirmPasswordInput()->setText("abcdeg");
        screen->emailInput()->setText("a@b.shops");
        screen->submitButton()->click();
        QCOMPARE(screen->usernameInput()->errorText(), std::optional<QString>("Username must be at least 3 characters"));
        QCOMPARE(screen->passwordInput()->errorText(),
                 std::optional<QString>("Password must contain at least one number"));
        QCOMPARE(screen->confirmPasswordInput()->errorText(), std::optional<QString>("Passwords do not match"));
        QCOMPARE(screen->emailInput()->errorText(), std::optional<QString>("Enter a valid email"));
        QVERIFY(!screen->isLoading());
        QCOMPARE(f.fx.backend.requestCount("POST", "/accounts/"), 0);
    }

    // The list screen is opened first, so that saving can return to /more/users.
    void addingReturnsToTheList()
    {
        StaffFixture f;
        f.open<UserListScreen>("/more/users");
        f.host->push("/more/users/add");
        auto *screen = f.page<AddEditUserScreen>();
        QVERIFY(screen);
        QTest::mouseClick(roleCard(screen, "manager"), Qt::LeftButton);
        fillNew(screen, "peter", "secret1");
        // The surrounding blanks are trimmed, so the body holds "Peter". The empty email and the
        // unset last name are left out of the body entirely.
        screen->firstNameInput()->setText("  Peter ");
        screen->emailInput()->setText("");
        screen->submitButton()->click();
        // Loading is already on right after the click, before the reply arrives.
        QVERIFY(screen->isLoading());
        QTRY_COMPARE(f.host->location(), QString("/more/users"));
        QCOMPARE(f.snackText(), QString("Staff added successfully"));
        QCOMPARE(f.snackColor(), QColor(AppTheme::successColor));
        const Json body = f.fx.backend.lastRequest("POST", "/accounts/")->json();
        QCOMPARE(body["first_name"], Json("Peter"));
        QVERIFY(!body.contains("email") && !body.contains("last_name"));
        // Choosing the manager role sends a discount limit of 50, matching the last permission
        // line.
        QCOMPARE(body["max_discount_percentage"], Json(50));
        // The created account is expected to log in with the typed credentials.
        QVERIFY(f.fx.backend.auth().checkCredentials("test-shop", "peter", "secret1"));
    }

    void aRefusedCreateKeepsTheForm()
    {
        StaffFixture f;
        f.fx.backend.scriptOnce("POST", "/accounts/",
                                BackendReply::raw(400, R"({"username": ["a", "b"], "phone": "c"})"));
        auto *screen = f.open<AddEditUserScreen>("/more/users/add");
        fillNew(screen, "peter", "secret1");
        screen->submitButton()->click();
        QTRY_COMPARE(f.snackText(), QString("Error: username: a, b\nphone: c"));
        QCOMPARE(f.snackColor(), QColor(AppTheme::errorColor));
        QVERIFY(!screen->isLoading());
        QCOMPARE(screen->usernameInput()->text(), QString("peter"));
        QCOMPARE(f.host->location(), QString("/more/users/add"));
    }

    void aCreateWithoutNetworkIsNotKept()
    {
        StaffFixture f;
        auto *screen = f.open<AddEditUserScreen>("/more/users/add");
        fillNew(screen, "peter", "secret1");
        // The connection is refused only after the screen has opened, so that only the submit
        // fails.
        f.fx.backend.refuse();
        screen->submitButton()->click();
        QTRY_COMPARE(f.snackText(),
                     QString("Error: Failed to create user: No internet connection. Please check your network."));
        // A failed create is not kept in the offline queue for later sending.
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
        QVERIFY(!screen->isLoading());
    }

    // Editing the seeded user sarah shows her username disabled and no password input. The screen
    // also reads her role, manager, from the backend.
    void editingSendsFiveKeysAndReopensWithThem()
    {
        StaffFixture f;
        const QString id = StaffFixture::idOf(f.sarah);
        const QString location = "/more/users/" + id + "/edit";
        f.open<UserListScreen>("/more/users");
        f.host->push(location);
        auto *screen = f.page<AddEditUserScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->usernameInput()->text(), QString("sarah"));
        QVERIFY(!screen->usernameInput()->isEnabled());
        QVERIFY(!screen->passwordInput());
        QCOMPARE(screen->selectedRole(), QString("manager"));
        screen->lastNameInput()->setText("");
        screen->phoneInput()->setText(" 0700 ");
        QTest::mouseClick(roleCard(screen, "cashier"), Qt::LeftButton);
        screen->submitButton()->click();
        QTRY_COMPARE(f.host->location(), QString("/more/users"));
        QCOMPARE(f.snackText(), QString("Staff updated successfully"));
        const Json body = f.fx.backend.lastRequest("PATCH", "/accounts/" + id + "/")->json();
        // The PATCH body holds exactly five keys. The cleared last name is sent as null, and the
        // phone keeps its blanks even though first names are trimmed.
        QCOMPARE(body, (Json{{"email", "sarah@shop.test"}, {"first_name", "Sarah"}, {"last_name", nullptr},
                             {"phone", " 0700 "}, {"role", "cashier"}}));

        // Pushing the route again opens a fresh page that reloads from the backend, showing the
        // saved values.
        f.host->push(location);
        screen = f.page<AddEditUserScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->lastNameInput()->text(), QString());
        QCOMPARE(screen->phoneInput()->text(), QString(" 0700 "));
        QCOMPARE(screen->selectedRole(), QString("cashier"));
    }

    void anEditedPhoneKeepsItsPlusSpacesAndHyphens()
    {
        StaffFixture f;
        const QString id = StaffFixture::idOf(f.john);
        // The stored phone contains a plus sign, spaces and a hyphen, and the typed edit must keep
        // all of them.
        f.fx.backend.auth().updateUser(id, Json{{"phone", "+256 700-111222"}});
        auto *screen = f.open<AddEditUserScreen>("/more/users/" + id + "/edit");
        QTRY_VERIFY(!screen->isLoading());
        QLineEdit *phone = screen->phoneInput()->lineEdit();
        phone->setFocus();
        // end(false) moves the cursor to the end without selecting text, so the backspace removes
        // only the last digit.
        phone->end(false);
        QTest::keyClick(phone, Qt::Key_Backspace);
        QTest::keyClicks(phone, "3");
        QCOMPARE(screen->phoneInput()->text(), QString("+256 700-111223"));
        screen->submitButton()->click();
        QTRY_VERIFY(f.fx.backend.lastRequest("PATCH", "/accounts/" + id + "/"));
        QCOMPARE(f.fx.backend.lastRequest("PATCH", "/accounts/" + id + "/")->json()["phone"], Json("+256 700-111223"));
    }

    void anUnknownRoleIsKeptUnlessChanged()
    {
        StaffFixture f;
        const QString id = StaffFixture::idOf(f.john);
        // The role "Owner" matches no card. It is expected to be lowercased to "owner", to leave
        // every card unselected, and to be sent unchanged when saved.
        f.fx.backend.auth().updateUser(id, Json{{"role", "Owner"}});
        auto *screen = f.open<AddEditUserScreen>("/more/users/" + id + "/edit");
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->selectedRole(), QString("owner"));
        for (const char *role : {"admin", "manager", "cashier"})
            QVERIFY(!roleCard(screen, role)->property("selected").toBool());
        // An unmatched role still shows permission lines starting with "Make sales".
        QCOMPARE(screen->permissionLines().first(), QString("Make sales"));
        screen->submitButton()->click();
        QTRY_VERIFY(f.fx.backend.lastRequest("PATCH", "/accounts/" + id + "/"));
        QCOMPARE(f.fx.backend.lastRequest("PATCH", "/accounts/" + id + "/")->json()["role"], Json("owner"));
    }

    void aFailedLoadLeavesAnEmptyFormThatCannotSave()
    {
        StaffFixture f;
        // The backend has no user 999, so the load fails with a not-found message.
        auto *screen = f.open<AddEditUserScreen>("/more/users/999/edit");
        QTRY_COMPARE(f.snackText(), QString("Failed to load user: Resource not found."));
        QVERIFY(!screen->isLoading());
        // The form stays empty, so submitting stops at the username check and no PATCH is sent.
        screen->submitButton()->click();
        QCOMPARE(screen->usernameInput()->errorText(), std::optional<QString>("Username is required"));
        QCOMPARE(f.fx.backend.requests("PATCH", "/accounts/999/").size(), 0);
    }
};

TESOKA_TEST(AddEditUserScreenTest);
#include "AddEditUserScreenTest.moc"
