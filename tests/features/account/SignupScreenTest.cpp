/*
 * Exercises the registration screen through a SignupPage helper, which shows the "/signup" route
 * in an AccountHarness and looks up its fields, buttons and location row by object name. Tests
 * fill a Form whose defaults pass validation, press create account, then wait on the fake
 * backend's request counts and bodies, the auth state, secure storage and the local database.
 * Location capture goes through the harness's fake location platform. Its service flag,
 * permission, last known position and queued failures are set before the capture, and its
 * permission dialogs are answered by clicking or dismissing. Failure paths use scripted or held
 * backend replies, and a platform subclass whose permission query throws.
 */
#include "AccountFixture.h"
#include "core/database/DatabaseHelper.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/DesktopPrimaryButton.h"
#include "core/widgets/NoticeBox.h"
#include "features/auth/screens/SignupScreen.h"
#include "support/TestRunner.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

// Method and paths for counting and inspecting the registration request and the later location
// update.
const QString Post = QStringLiteral("POST");
const QString RegisterPath = QStringLiteral("/auth/register/");
const QString LocationPath = QStringLiteral("/shops/update-location/");

// Defaults that pass every check, so a test overrides only the fields it is about, using
// designated initialisers.
struct Form
{
    QString shopUsername = QStringLiteral("north");
    QString username = QStringLiteral("bob");
    QString email = QStringLiteral("bob@north.example");
    QString firstName = QStringLiteral("Bo");
    QString lastName = QStringLiteral("Ek");
    // Left empty because the phone number is optional.
    QString phoneNumber;
    QString password = QStringLiteral("secret1");
    std::optional<QString> confirmation{}; // nothing: the password
};

class SignupPage
{
public:
    // Shows the screen as the only route and aborts the run if no SignupScreen became current, so
    // every helper below may dereference screen.
    explicit SignupPage(AccountHarness &h) : h(h)
    {
        h.show(QStringLiteral("/signup"),
               {{QStringLiteral("/signup"), [](ProviderContainer &c) { return new SignupScreen(c); }}});
        screen = h.page<SignupScreen>();
        if (!screen)
            qFatal("the registration screen was not shown");
    }

    QLineEdit *edit(const QString &field) const { return screen->findChild<QLineEdit *>(field + QStringLiteral("Input")); }

    void fill(const Form &form) const
    {
        edit(QStringLiteral("shopUsername"))->setText(form.shopUsername);
        edit(QStringLiteral("username"))->setText(form.username);
        edit(QStringLiteral("email"))->setText(form.email);
        edit(QStringLiteral("firstName"))->setText(form.firstName);
        edit(QStringLiteral("lastName"))->setText(form.lastName);
        edit(QStringLiteral("phoneNumber"))->setText(form.phoneNumber);
        edit(QStringLiteral("password"))->setText(form.password);
        // An unset confirmation copies the password, so the two differ only when a test sets one.
        edit(QStringLiteral("confirmPassword"))->setText(form.confirmation.value_or(form.password));
    }

    void createAccount() const
    {
        QTest::mouseClick(screen->findChild<DesktopPrimaryButton *>(QStringLiteral("createAccountButton")),
                          Qt::LeftButton);
    }
    void capture() const
    {
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("captureLocationButton")), Qt::LeftButton);
    }
    QString locationTitle() const { return screen->findChild<QLabel *>(QStringLiteral("locationTitle"))->text(); }
    // The line under the location row, empty while hidden.
    QString locationDetail() const
    {
        auto *detail = screen->findChild<QLabel *>(QStringLiteral("locationDetail"));
        return detail->isVisible() ? detail->text() : QString();
    }
    // The capture button is hidden while a capture is in progress, so its invisibility signals an
    // ongoing capture.
    bool capturing() const
    {
        return !screen->findChild<QToolButton *>(QStringLiteral("captureLocationButton"))->isVisible();
    }
    // The red box that shows backend refusals of the registration.
    NoticeBox *errorBox() const { return screen->findChild<NoticeBox *>(QStringLiteral("signupError")); }

    // Held by reference, so the harness must outlive the page.
    AccountHarness &h;
    SignupScreen *screen = nullptr;
};

// A platform whose permission query fails.
class FailingLocation : public FakeLocationPlatform
{
public:
    // Throws on its first run; the co_return is never reached, but it makes the function a
    // coroutine that returns a task.
    QCoro::Task<LocationPermission> checkPermission() override
    {
        throw AppException(QStringLiteral("location backend crashed"));
        co_return LocationPermission::denied;
    }
};

} // namespace

class SignupScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // failOnWarning turns any warning matching "Negative sizes" into a failure. At 1024x600 the
    // column must still get at least its layout's minimum height, and the scroll area takes up the
    // overflow instead of squeezing it.
    void theFormIsNeverSqueezedAndWarnsOfNoNegativeSize()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
        AccountHarness h;
        SignupPage s(h);
        h.window->resize(1024, 600);
        auto *column = s.screen->findChild<QWidget *>(QStringLiteral("signupColumn"));
        QTRY_VERIFY(column->height() >= column->layout()->minimumSize().height());
        // Taller than the window: the page scrolls.
        QVERIFY(s.screen->findChild<QScrollArea *>(QStringLiteral("signupScroll"))->verticalScrollBar()->maximum() > 0);
    }

    // Rows: without a phone, or with a phone made only of blanks, the key is left out; a real
    // phone number is trimmed and sent as the last key. The password keeps its blanks in every
    // row.
    void theBodyCarriesTrimmedNamesThePasswordAsTypedAndThePhoneOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no phone") << QString()
                                  << R"({"shop_username":"north","username":"bob","email":"bob@north.example",)"
                                     R"("first_name":"Bo","last_name":"Ek","password":" secret1 "})";
        QTest::newRow("blank phone") << QStringLiteral("   ")
                                     << R"({"shop_username":"north","username":"bob","email":"bob@north.example",)"
                                        R"("first_name":"Bo","last_name":"Ek","password":" secret1 "})";
        QTest::newRow("phone last") << QStringLiteral(" +256 700 111 222 ")
                                    << R"({"shop_username":"north","username":"bob","email":"bob@north.example",)"
                                       R"("first_name":"Bo","last_name":"Ek","password":" secret1 ",)"
                                       R"("phone_number":"+256 700 111 222"})";
    }
    void theBodyCarriesTrimmedNamesThePasswordAsTypedAndThePhoneOnlyWhenGiven()
    {
        QFETCH(QString, phone);
        QFETCH(QString, expected);
        AccountHarness h;
        SignupPage s(h);
        // Every text carries blanks; the body expects the shop username and both names trimmed,
        // and the password untouched.
        s.fill({.shopUsername = QStringLiteral(" north "), .username = QStringLiteral("bob"),
                .email = QStringLiteral("bob@north.example"), .firstName = QStringLiteral("  Bo"),
                .lastName = QStringLiteral("Ek  "), .phoneNumber = phone, .password = QStringLiteral(" secret1 ")});
        s.createAccount();
        QTRY_COMPARE(h.backend.requestCount(Post, RegisterPath), 1);
        QCOMPARE(QString::fromUtf8(h.backend.lastRequest(Post, RegisterPath)->body), expected);
        // A successful registration ends signed in.
        QTRY_VERIFY(h.auth().state().user().has_value());
        // No position was captured, so none is sent.
        QCOMPARE(h.backend.requestCount(Post, LocationPath), 0);
    }

    // The default form registers successfully, then signs in, selects the new shop's local data
    // and stores the token and shop data.
    void aRegistrationLandsSignedInWithTheShopsOwnStoreOpen()
    {
        AccountHarness h;
        SignupPage s(h);
        s.fill({});
        s.createAccount();
        QTRY_VERIFY(h.auth().state().user().has_value());
        const auto shop = h.auth().state().shop();
        QVERIFY(shop && !shop->id.isEmpty());
        QCOMPARE(h.auth().state().user()->username, QStringLiteral("bob"));
        // The local database is switched to the new shop's id.
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(shop->id));
        SecureStorageService stored(h.storage);
        // An access token was stored; an absent token reads as an empty string and fails the
        // check.
        QVERIFY(!testing::await(stored.getAccessToken()).value_or(QString()).isEmpty());
        QCOMPARE(testing::await(stored.getShopData())->id, shop->id);
    }

    // Each row breaks one field of an otherwise valid form and names the message shown beside it.
    void refusedFieldsShowTheirMessagesAndNothingIsSent_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank first name") << "firstName" << "   " << "First name is required";
        // Fifty-one characters, one over the limit of fifty.
        QTest::newRow("long last name") << "lastName" << QString(51, QLatin1Char('x'))
                                        << "Last name must not exceed 50 characters";
        QTest::newRow("confirmation with a trailing blank") << "confirmPassword" << "secret1 "
                                                             << "Passwords do not match";
        QTest::newRow("empty confirmation") << "confirmPassword" << "" << "Please confirm your password";
        // Letters only, so the rule requiring a digit applies.
        QTest::newRow("password without a digit") << "password" << "secret" << "Password must contain at least one number";
        // Five digits, fewer than the ten required.
        QTest::newRow("short phone") << "phoneNumber" << "12345" << "Please enter a valid phone number (at least 10 digits)";
        QTest::newRow("blank shop username") << "shopUsername" << "" << "Shop username is required";
    }
    void refusedFieldsShowTheirMessagesAndNothingIsSent()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        AccountHarness h;
        SignupPage s(h);
        s.fill({});
        // The last name's limit stops typing at 50; a longer text can only be set.
        s.edit(field)->setMaxLength(100);
        s.edit(field)->setText(text);
        s.createAccount();
        // A registration would have passed through loading at once.
        QCOMPARE(h.auth().state(), AuthState::unauthenticated());
        // The field's message appears, and the request count below stays at zero.
        QTRY_COMPARE(shownError(s.screen, field), message);
        QCOMPARE(h.backend.requestCount(Post, RegisterPath), 0);
    }

    // Before any edit no field shows an error; after the first change, every field is checked, so
    // the empty e-mail and first name show as required.
    void fromTheFirstChangeEveryFieldIsChecked()
    {
        AccountHarness h;
        SignupPage s(h);
        QCOMPARE(shownError(s.screen, QStringLiteral("email")), QString());
        s.edit(QStringLiteral("shopUsername"))->setText(QStringLiteral("north"));
        QTRY_COMPARE(shownError(s.screen, QStringLiteral("email")), QStringLiteral("Email is required"));
        QTRY_COMPARE(shownError(s.screen, QStringLiteral("firstName")), QStringLiteral("First name is required"));
        // The filled shop username and the optional, empty phone stay clear.
        QCOMPARE(shownError(s.screen, QStringLiteral("shopUsername")), QString());
        QCOMPARE(shownError(s.screen, QStringLiteral("phoneNumber")), QString());
    }

    // The shop username stops at 30 characters: of 35 typed keys, only 30 land, and the counter
    // reads "30/30".
    void limitedFieldsStopAtTheirLimitAndCount()
    {
        AccountHarness h;
        SignupPage s(h);
        QLineEdit *shop = s.edit(QStringLiteral("shopUsername"));
        shop->setFocus();
        QTest::keyClicks(shop, QString(35, QLatin1Char('a')));
        QCOMPARE(shop->text().size(), 30);
        QCOMPARE(s.screen->findChild<QLabel *>(QStringLiteral("shopUsernameCounter"))->text(), QStringLiteral("30/30"));
    }

    void aRefusalShowsTheRedBoxUntilTheNextAttempt()
    {
        AccountHarness h;
        // The shop is registered in the fake backend beforehand, so the default form's shop
        // username is refused as taken.
        h.backend.auth().addShop(QStringLiteral("north"));
        SignupPage s(h);
        s.fill({});
        s.createAccount();
        QTRY_VERIFY(s.errorBox()->isVisible());
        // The backend's message is shown as it arrives, brackets included.
        QCOMPARE(s.errorBox()->message(), QStringLiteral("[A shop with this username already exists.]"));
        s.edit(QStringLiteral("username"))->setText(QStringLiteral("bob"));
        // Editing a field leaves the box visible; only a new attempt hides it.
        QVERIFY(s.errorBox()->isVisible());

        // The second attempt is held so that its loading state can be observed.
        h.backend.scriptOnce(Post, RegisterPath, BackendReply::route().held());
        s.edit(QStringLiteral("shopUsername"))->setText(QStringLiteral("south"));
        s.createAccount();
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        QVERIFY(h.auth().state().isLoading());
        QVERIFY(!s.errorBox()->isVisible());
        QVERIFY(s.screen->findChild<DesktopPrimaryButton *>(QStringLiteral("createAccountButton"))->isLoading());
        // Enter in the last field does nothing while loading.
        QTest::keyClick(s.edit(QStringLiteral("confirmPassword")), Qt::Key_Return);
        h.backend.releaseHeldRequests();
        QTRY_VERIFY(h.auth().state().user().has_value());
        // Two requests: the refused one and the held one; the Enter press while loading added
        // none.
        QCOMPARE(h.backend.requestCount(Post, RegisterPath), 2);
    }

    void anErrorLeftFromAnotherScreenIsNotShown()
    {
        AccountHarness h;
        // A failed sign-in leaves an error message in the shared auth state.
        testing::await(h.auth().login(QStringLiteral("nowhere"), QStringLiteral("nobody"), QStringLiteral("secret1")));
        QVERIFY(h.auth().state().errorMessage());
        SignupPage s(h);
        // Opening the registration screen resets the state to unauthenticated, so the stale
        // message is not shown.
        QTRY_COMPARE(h.auth().state(), AuthState::unauthenticated());
        QVERIFY(!s.errorBox()->isVisible());
    }

    void aCapturedPositionIsSentAfterRegistering()
    {
        AccountHarness h;
        // A known position lets the capture succeed without any failure being queued.
        h.location->lastKnown = GeoPosition{0.347596, 32.582520};
        SignupPage s(h);
        QCOMPARE(s.locationTitle(), QStringLiteral("Capture shop location (optional)"));
        s.capture();
        QTRY_COMPARE(s.locationTitle(), QStringLiteral("Shop location captured"));
        // The detail shows five decimals: 0.347596 rounds to 0.34760, and 32.582520 to 32.58252.
        QCOMPARE(s.locationDetail(), QStringLiteral("0.34760, 32.58252"));
        QVERIFY(!s.capturing());

        s.fill({});
        s.createAccount();
        // The location is sent in its own request after registering, with full precision.
        QTRY_COMPARE(h.backend.requestCount(Post, LocationPath), 1);
        const Json sent = h.backend.lastRequest(Post, LocationPath)->json();
        QCOMPARE(sent["latitude"].get<double>(), 0.347596);
        QCOMPARE(sent["longitude"].get<double>(), 32.582520);
        // The new shop in the auth state takes the captured latitude.
        QTRY_COMPARE(h.auth().state().shop()->latitude, std::optional(0.347596));
    }

    // Each row gives the service flag, the permission, the expected dialog title (empty for none),
    // the answer, the number of settings openings, and the final detail text.
    void captureOutcomes_data()
    {
        QTest::addColumn<bool>("serviceEnabled");
        QTest::addColumn<int>("permission");
        QTest::addColumn<QString>("expectedDialog");
        QTest::addColumn<QString>("answer"); // a button's text, or "dismiss"
        QTest::addColumn<int>("settingsOpened");
        QTest::addColumn<QString>("message"); // empty: a position was captured
        // Enum values travel as ints in the rows and are cast back in the test.
        const int deniedForever = int(LocationPermission::deniedForever);
        const int denied = int(LocationPermission::denied);
        const int granted = int(LocationPermission::whileInUse);
        const QString settings = QStringLiteral("Location Permission Required");
        const QString allow = QStringLiteral("Allow Location Access");
        QTest::newRow("denied for ever, open settings")
            << true << deniedForever << settings << "Open Settings" << 1 << "Location permission denied. Enable in Settings.";
        QTest::newRow("denied for ever, cancel")
            << true << deniedForever << settings << "Cancel" << 0 << "Location permission denied. Enable in Settings.";
        QTest::newRow("denied, not now") << true << denied << allow << "Not Now" << 0
                                         << "Location skipped. You can add it later.";
        QTest::newRow("denied, dismissed") << true << denied << allow << "dismiss" << 0
                                           << "Location skipped. You can add it later.";
        // Allowing from the dialog goes on to capture the known position, so no message follows.
        QTest::newRow("denied, allowed") << true << denied << allow << "Allow" << 0 << "";
        // With the service off, no dialog appears even though permission is granted, and the text
        // invites another try.
        QTest::newRow("location service off") << false << granted << "" << "" << 0
                                              << "Location permission denied. Tap to retry.";
    }
    void captureOutcomes()
    {
        QFETCH(bool, serviceEnabled);
        QFETCH(int, permission);
        QFETCH(QString, expectedDialog);
        QFETCH(QString, answer);
        QFETCH(int, settingsOpened);
        QFETCH(QString, message);
        AccountHarness h;
        h.location->serviceEnabled = serviceEnabled;
        h.location->permission = LocationPermission(permission);
        // A known position is set so that any path that gets past the dialogs can capture.
        h.location->lastKnown = GeoPosition{0.3, 32.5};
        SignupPage s(h);
        s.capture();
        if (!expectedDialog.isEmpty()) {
            QTRY_VERIFY(h.dialog());
            AppDialog *dialog = h.dialog();
            QCOMPARE(dialog->titleLabel()->text(), expectedDialog);
            // The capture stays in progress while the dialog waits for an answer.
            QVERIFY(s.capturing());
            if (answer == QLatin1String("dismiss"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->action(answer), Qt::LeftButton);
        }
        // A dialog that should not be there would hold the capture.
        QTRY_VERIFY(!s.capturing());
        // No dialog is left open once the capture ends.
        QVERIFY(!h.dialog());
        QCOMPARE(h.location->settingsOpened, settingsOpened);
        if (message.isEmpty()) {
            QCOMPARE(s.locationTitle(), QStringLiteral("Shop location captured"));
            // 0.3 and 32.5 are shown with five decimals each.
            QCOMPARE(s.locationDetail(), QStringLiteral("0.30000, 32.50000"));
        } else {
            QCOMPARE(s.locationTitle(), QStringLiteral("Capture shop location (optional)"));
            QCOMPARE(s.locationDetail(), message);
        }
    }

    // Checks the message texts of both dialogs, permanently denied and denied, on the same screen.
    void theDialogTextsAreTheSystems()
    {
        AccountHarness h;
        h.location->permission = LocationPermission::deniedForever;
        SignupPage s(h);
        s.capture();
        QTRY_VERIFY(h.dialog());
        QCOMPARE(h.dialog()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
                 QStringLiteral("Location access has been permanently denied. Please enable it in Settings to set "
                                "up your shop location for accurate regional pricing."));
        QTest::mouseClick(h.dialog()->action(QStringLiteral("Cancel")), Qt::LeftButton);
        QTRY_VERIFY(!s.capturing());
        // Asked again on every attempt.
        h.location->permission = LocationPermission::denied;
        // The denied permission now leads to the allow dialog instead of the settings one.
        s.capture();
        QTRY_VERIFY(h.dialog());
        QCOMPARE(h.dialog()->findChild<QLabel *>(QStringLiteral("dialogMessage"))->text(),
                 QStringLiteral("Tesoka POS uses your location to determine your region for accurate pricing and "
                                "to set up your shop. Your location is only used during registration."));
        QTest::mouseClick(h.dialog()->action(QStringLiteral("Not Now")), Qt::LeftButton);
        QTRY_VERIFY(!s.capturing());
    }

    void aFailedRecaptureKeepsTheCapturedPosition()
    {
        AccountHarness h;
        h.location->lastKnown = GeoPosition{0.3, 32.5};
        SignupPage s(h);
        s.capture();
        QTRY_COMPARE(s.locationTitle(), QStringLiteral("Shop location captured"));
        // The second capture finds no position and a queued failure.
        h.location->lastKnown.reset();
        h.location->queueFailure(QStringLiteral("no fix"));
        s.capture();
        QTRY_VERIFY(!s.capturing());
        // A failed recapture leaves the earlier position shown.
        QCOMPARE(s.locationTitle(), QStringLiteral("Shop location captured"));
        QCOMPARE(s.locationDetail(), QStringLiteral("0.30000, 32.50000"));
    }

    // A failed lookup and a failed permission query each get their own message.
    void lookupFailuresSaySo_data()
    {
        QTest::addColumn<bool>("permissionQueryFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("no fix") << false << "Could not get location. Try again.";
        QTest::newRow("platform failure") << true << "Location error. You can add it later.";
    }
    void lookupFailuresSaySo()
    {
        QFETCH(bool, permissionQueryFails);
        QFETCH(QString, message);
        AccountHarness h;
        // The queued failure makes the position lookup fail.
        h.location->queueFailure(QStringLiteral("no fix"));
        if (permissionQueryFails)
            LocationPlatform::setInstance(std::make_shared<FailingLocation>());
        SignupPage s(h);
        s.capture();
        QTRY_VERIFY(!s.capturing());
        QCOMPARE(s.locationDetail(), message);
    }

    // Both the back arrow and the sign-in link return to the sign-in route.
    void theBackArrowAndSignInLeadToTheSignInScreen_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("back arrow") << "backButton";
        QTest::newRow("sign in") << "signInLink";
    }
    void theBackArrowAndSignInLeadToTheSignInScreen()
    {
        QFETCH(QString, control);
        AccountHarness h;
        SignupPage s(h);
        QTest::mouseClick(s.screen->findChild<QWidget *>(control), Qt::LeftButton);
        QTRY_COMPARE(h.router->location(), QStringLiteral("/login"));
    }
};

// Registers the class with the support test runner; the moc include is needed because Q_OBJECT is
// declared in this source file.
TESOKA_TEST(SignupScreenTest);
#include "SignupScreenTest.moc"
