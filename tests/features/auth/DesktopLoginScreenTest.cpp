/*
 * Drives the desktop sign-in screen as a user would. ShownScreen builds it on the harness's
 * container, sizes it to 1280 by 720, waits for it to become active, and reaches its widgets by
 * object name. Each test first waits for the auth notifier to settle as unauthenticated. It then
 * fills fields, clicks or presses Enter, and checks what the screen shows, what the notifier holds
 * and how many requests the backend double received. Most checks use QTRY_ macros because
 * messages, the banner and the fade-in change only after the event loop runs.
 */
#include "AuthFixture.h"
#include "features/auth/screens/DesktopLoginScreen.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using testing::await;

namespace {

// Used with requestCount to prove whether a submit reached the backend at all.
const QString LoginPath = QStringLiteral("/auth/login/");

// The screen at the window's size, shown and active, after its arrival.
class ShownScreen
{
public:
    // The screen takes the harness's container, so it reads the same auth notifier the test
    // inspects. If the window never becomes active this only warns, and focus-dependent checks may
    // then fail later.
    explicit ShownScreen(AuthHarness &h) : screen(h.container)
    {
        screen.resize(1280, 720);
        screen.show();
        screen.activateWindow();
        if (!QTest::qWaitForWindowActive(&screen))
            qWarning("the sign-in screen did not become active");
    }

    // Object names are the field name plus "Input" (for example "password" gives "passwordInput").
    // The result is null if no child has that name.
    QLineEdit *edit(const char *field) const
    {
        return screen.findChild<QLineEdit *>(QString::fromLatin1(field) + QStringLiteral("Input"));
    }
    QLabel *fieldError(const char *field) const
    {
        return screen.findChild<QLabel *>(QString::fromLatin1(field) + QStringLiteral("Error"));
    }
    QWidget *button() const { return screen.findChild<QWidget *>(QStringLiteral("signInButton")); }
    QWidget *banner() const { return screen.findChild<QWidget *>(QStringLiteral("errorBanner")); }
    QString bannerText() const
    {
        return screen.findChild<QLabel *>(QStringLiteral("errorBannerText"))->text();
    }
    // A field's message as the user sees it: its text once the line is fully open.
    QString shownError(const char *field) const
    {
        QLabel *line = fieldError(field);
        // A message counts as shown only once the label's height reaches its size hint. While the
        // line is collapsed or still opening this returns an empty string, so QTRY_COMPARE waits
        // out the animation. Example: a label 0 pixels tall that already has text gives "".
        return line->height() >= line->sizeHint().height() ? line->text() : QString();
    }

    void fill(const QString &shop, const QString &user, const QString &password)
    {
        edit("shopUsername")->setText(shop);
        edit("username")->setText(user);
        edit("password")->setText(password);
    }
    void pressSignIn() { QTest::mouseClick(button(), Qt::LeftButton); }

    DesktopLoginScreen screen;
};

// Waits until the notifier has left whatever state it starts in and reads unauthenticated, so
// later state comparisons do not race that first check.
void waitUntilSettled(AuthHarness &h)
{
    QTRY_COMPARE(h.notifier().state(), AuthState::unauthenticated());
}

} // namespace

class DesktopLoginScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formIsCheckedOnlyOnSubmitAndNothingIsSentWhenRefused()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        // An empty submit must show all three "required" messages.
        s.pressSignIn();
        QTRY_COMPARE(s.shownError("shopUsername"), QStringLiteral("Shop username is required"));
        QTRY_COMPARE(s.shownError("username"), QStringLiteral("Username is required"));
        QTRY_COMPARE(s.shownError("password"), QStringLiteral("Password is required"));

        // Five characters pass the required check but not the six-character minimum, so the second
        // submit trades one message for another.
        s.fill(QStringLiteral("corner"), QStringLiteral("ann"), QStringLiteral("12345"));
        // Messages stay while typing; only the next submit checks again.
        QCOMPARE(s.shownError("shopUsername"), QStringLiteral("Shop username is required"));
        s.pressSignIn();
        QTRY_COMPARE(s.shownError("password"), QStringLiteral("Password must be at least 6 characters"));
        // The shop message clears only because the second submit validated again, and no login
        // request may have left.
        QTRY_COMPARE(s.shownError("shopUsername"), QString());
        QCOMPARE(h.backend.requestCount(QStringLiteral("POST"), LoginPath), 0);
        QCOMPARE(h.notifier().state(), AuthState::unauthenticated());
    }

    void namesAreTrimmedAndThePasswordSentAsTyped()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        // Shop and user names carry leading and trailing spaces that must be trimmed. The password
        // "ab de " must arrive with its inner and trailing spaces kept.
        s.fill(QStringLiteral("  corner "), QStringLiteral(" ann"), QStringLiteral("ab de "));
        s.pressSignIn();
        QTRY_COMPARE(h.backend.requestCount(QStringLiteral("POST"), LoginPath), 1);
        const Json sent = h.backend.lastRequest(QStringLiteral("POST"), LoginPath)->json();
        QCOMPARE(json::stringOr(sent, "shop_username"), QStringLiteral("corner"));
        QCOMPARE(json::stringOr(sent, "username"), QStringLiteral("ann"));
        QCOMPARE(json::stringOr(sent, "password"), QStringLiteral("ab de "));
    }

    void enterMovesOnInTheFirstTwoFieldsAndSubmitsInThePassword()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        const QList<QWidget *> edits{s.edit("shopUsername"), s.edit("username"), s.edit("password")};
        // No field may hold focus when the screen first appears.
        QVERIFY(!edits.contains(QApplication::focusWidget()));
        s.fill(fixture::shopUsername, fixture::username, fixture::password);

        s.edit("shopUsername")->setFocus();
        // Return and keypad Enter both move focus forward from the first two fields without
        // submitting.
        QTest::keyClick(s.edit("shopUsername"), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), s.edit("username"));
        QTest::keyClick(s.edit("username"), Qt::Key_Enter);
        QTRY_COMPARE(QApplication::focusWidget(), s.edit("password"));
        QCOMPARE(h.backend.requestCount(QStringLiteral("POST"), LoginPath), 0);
        QCOMPARE(h.notifier().state(), AuthState::unauthenticated());

        // Return in the password field submits, and exactly one login request results.
        QTest::keyClick(s.edit("password"), Qt::Key_Return);
        QTRY_VERIFY(isAuthenticated(h.notifier().state()));
        QCOMPARE(h.backend.requestCount(QStringLiteral("POST"), LoginPath), 1);
    }

    void refusalShowsTheBackendsTextUntilTheUserTypes()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        // The double rejects the wrong password. The banner must show the backend's own text, and
        // the typed password must be kept.
        s.fill(fixture::shopUsername, fixture::username, QStringLiteral("not-the-password"));
        s.pressSignIn();
        QTRY_VERIFY(s.banner()->isVisible());
        QCOMPARE(s.bannerText(), QStringLiteral("No active account found with the given credentials"));
        QCOMPARE(s.edit("password")->text(), QStringLiteral("not-the-password"));

        // Typing in any field hides the banner without changing the auth state and without showing
        // a field error.
        QTest::keyClicks(s.edit("username"), QStringLiteral("x"));
        QCOMPARE(h.notifier().state(), AuthState::unauthenticated());
        QTRY_VERIFY(!s.banner()->isVisible());
        QCOMPARE(s.shownError("username"), QString());
    }

    void signInShowsTheSpinnerAndIgnoresFurtherSubmitsUntilItEnds()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        // The login reply is held, so the sign-in stays in progress until it is released.
        h.backend.scriptOnce(QStringLiteral("POST"), LoginPath, BackendReply::route().held());
        s.fill(fixture::shopUsername, fixture::username, fixture::password);
        s.pressSignIn();
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        // While the request is pending, the button shows the arrow cursor instead of the pointing
        // hand.
        QCOMPARE(s.button()->cursor().shape(), Qt::ArrowCursor);
        // A second click, Return in the password field and typing are all made during loading.
        // State must stay loading and only one request may be sent.
        s.pressSignIn();
        QTest::keyClick(s.edit("password"), Qt::Key_Return);
        QTest::keyClicks(s.edit("username"), QStringLiteral("x"));
        QCOMPARE(h.notifier().state(), AuthState::loading());

        h.backend.releaseHeldRequests();
        QTRY_VERIFY(isAuthenticated(h.notifier().state()));
        QCOMPARE(h.backend.requestCount(QStringLiteral("POST"), LoginPath), 1);
        QCOMPARE(s.button()->cursor().shape(), Qt::PointingHandCursor);
    }

    void passwordToggleShowsAndHidesThePasswordWithoutTakingFocus()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        QWidget *toggle = s.screen.findChild<QWidget *>(QStringLiteral("passwordToggle"));
        s.edit("password")->setFocus();
        QCOMPARE(s.edit("password")->echoMode(), QLineEdit::Password);
        // Each click flips the echo mode, and focus must stay in the password field throughout.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(s.edit("password")->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(s.edit("password")->echoMode(), QLineEdit::Password);
        QCOMPARE(QApplication::focusWidget(), s.edit("password"));
    }

    void anEarlierErrorIsNotShownOnArrival()
    {
        AuthHarness h;
        waitUntilSettled(h);
        // Failing connectivity makes this login end in an error state before the screen exists.
        h.connectivity.fake.setFailing(true);
        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));
        QVERIFY(errorOf(h.notifier().state()));

        ShownScreen s(h);
        // Opening the screen must bring the state back to unauthenticated and must not show the
        // stale error in the banner.
        QTRY_COMPARE(h.notifier().state(), AuthState::unauthenticated());
        QVERIFY(!s.banner()->isVisible());
    }

    void theBrandPanelKeepsItsTextsApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 720") << QSize(1280, 720);
        // The second size equals the minimum size set below, so both the usual window and the
        // smallest allowed one are checked.
        QTest::newRow("1024 x 600") << QSize(1024, 600);
    }
    void theBrandPanelKeepsItsTextsApart()
    {
        QFETCH(QSize, size);
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        s.screen.setMinimumSize(1024, 600); // as the app's window
        s.screen.resize(size);
        auto *panel = s.screen.findChild<QWidget *>(QStringLiteral("brandPanel"));
        QTRY_COMPARE(panel->height(), size.height());
        QWidget *logo = nullptr;
        // The logo is found by its text because it is located without an object name.
        for (auto *label : panel->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("Point of Sale"))
                logo = label;
        }
        QVERIFY(logo);
        // Top to bottom, at least 24 pixels apart, all inside the panel.
        const QList<QWidget *> blocks{logo, panel->findChild<QWidget *>(QStringLiteral("brandHeadline")),
                                      panel->findChild<QWidget *>(QStringLiteral("brandParagraph")),
                                      panel->findChild<QWidget *>(QStringLiteral("brandBadges")),
                                      panel->findChild<QWidget *>(QStringLiteral("brandFooter"))};
        // top gives a block's y position in panel coordinates. smallestGap starts at the panel's
        // height and keeps the smallest distance from each block's bottom to the next block's top.
        // Example: a logo at y 40 that is 30 tall ends at 70, so a headline at y 100 makes a gap
        // of 30.
        const auto top = [panel](QWidget *block) { return block->mapTo(panel, QPoint()).y(); };
        const auto smallestGap = [&] {
            int smallest = panel->height();
            for (qsizetype i = 1; i < blocks.size(); ++i)
                smallest = qMin(smallest, top(blocks[i]) - (top(blocks[i - 1]) + blocks[i - 1]->height()));
            return smallest;
        };
        QTRY_VERIFY2(smallestGap() >= 24, qPrintable(QStringLiteral("%1 pixels between two texts").arg(smallestGap())));
        // The footer's bottom edge must not pass the panel's bottom.
        QVERIFY(top(blocks.last()) + blocks.last()->height() <= panel->height());
    }

    void looksFinishedInPoppins()
    {
        AuthHarness h;
        waitUntilSettled(h);
        ShownScreen s(h);
        // The form has faded in once its effect is gone.
        QTRY_VERIFY(!s.screen.findChild<QWidget *>(QStringLiteral("loginFormPanel"))->graphicsEffect());
        // An empty username and a five-character password leave visible field errors in the
        // screenshot.
        s.fill(QStringLiteral("corner"), QString(), QStringLiteral("12345"));
        s.pressSignIn();
        QTRY_COMPARE(s.shownError("password"), QStringLiteral("Password must be at least 6 characters"));

        const auto labels = s.screen.findChildren<QLabel *>();
        const auto welcome = std::find_if(labels.begin(), labels.end(),
                                          [](QLabel *l) { return l->text() == QStringLiteral("Welcome back"); });
        QVERIFY(welcome != labels.end());
        // QFontInfo reports the family actually resolved, so a fallback font would fail this
        // check.
        QCOMPARE(QFontInfo((*welcome)->font()).family(), QStringLiteral("Poppins"));

        const QImage image = s.screen.grab().toImage();
        // Dividing by the device pixel ratio compares the grab in logical pixels on high-density
        // screens.
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(1280, 720));
        // The screenshot is written only when the environment variable names a folder.
        const QString folder = qEnvironmentVariable("TESOKA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("desktop_login_screen.png"))));
    }
};

TESOKA_TEST(DesktopLoginScreenTest);
#include "DesktopLoginScreenTest.moc"
