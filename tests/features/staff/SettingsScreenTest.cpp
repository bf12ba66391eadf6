/*
 * Tests the settings screen: preference switches kept in an INI file, business details taken from
 * the signed-in session, build details, and the route guard that lets only admins in.
 * SettingsHarness gives each test its own temporary directory and signs the shell in before any
 * screen exists. open() builds a screen over the shell's container and a fresh preferences handle.
 * Tests write or read through a second handle on the same file, so what they check is what the
 * screen stored.
 */
#include "core/state/ProviderContainer.h"
#include "core/utils/BuildInfo.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/more/screens/DesktopSettingsScreen.h"
#include "support/FakeStorage.h"
#include "support/TestRunner.h"

#include "../../app/shell/ShellFixture.h"

#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The settings screen over a preferences file of its own, signed in as given.
struct SettingsHarness
{
    // The session is set here, before any open(), so every screen the harness builds starts signed
    // in under it.
    explicit SettingsHarness(const QString &session = QStringLiteral("admin"))
    {
        shell.auth().set(sessionNamed(session));
    }
    std::shared_ptr<QSettings> preferences()
    {
        // Each call returns a new handle on the same prefs.ini inside dir, so values written
        // through one handle are read through the next; the file goes away with dir, so each test
        // starts with no stored keys.
        return std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    }
    std::unique_ptr<DesktopSettingsScreen> open()
    {
        auto screen = std::make_unique<DesktopSettingsScreen>(shell.container, preferences());
        screen->resize(1280, 720);
        return screen;
    }

    // Declared before shell, so members are destroyed in reverse order and the directory outlives
    // the shell.
    QTemporaryDir dir;
    ShellHarness shell;
};

} // namespace

class SettingsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A key never written reads as on; the key name is the failure message, so a failing key is
    // named.
    void keysNeverWrittenAreOn()
    {
        SettingsHarness h;
        auto screen = h.open();
        for (const QString &key : DesktopSettingsScreen::preferenceKeys())
            QVERIFY2(screen->preferenceSwitch(key)->isChecked(), qPrintable(key));
    }

    void aStoredFalseShowsOff()
    {
        SettingsHarness h;
        // Written before open(), so the screen meets it when it is built; the haptic switch checks
        // that only that key went off.
        h.preferences()->setValue("sound_effects", false);
        auto screen = h.open();
        QVERIFY(!screen->preferenceSwitch("sound_effects")->isChecked());
        QVERIFY(screen->preferenceSwitch("haptic_feedback")->isChecked());
    }

    void turningASwitchStoresItAtOnce()
    {
        SettingsHarness h;
        auto screen = h.open();
        screen->preferenceSwitch("sound_effects")->click();
        QVERIFY(!screen->preferenceSwitch("sound_effects")->isChecked());
        // QTRY_COMPARE waits until the click's false has reached the file, not just the switch.
        QTRY_COMPARE(h.preferences()->value("sound_effects"), QVariant(false));
        // The first screen is destroyed before the second is built, so the second can only learn
        // the value from the file.
        screen.reset();
        screen = h.open();
        QVERIFY(!screen->preferenceSwitch("sound_effects")->isChecked());
        QVERIFY(screen->preferenceSwitch("notif_sales")->isChecked());
    }

    void businessInformationFollowsTheSession_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("role");
        // Both rows expect the role exactly as the session spells it, so the screen does not
        // change its case.
        QTest::newRow("role as stored") << "Admin" << "Admin";
        QTest::newRow("lower case") << "admin" << "admin";
    }
    void businessInformationFollowsTheSession()
    {
        QFETCH(QString, session);
        QFETCH(QString, role);
        SettingsHarness h(session);
        auto screen = h.open();
        QCOMPARE(screen->infoValue("Store Name"), QString("Corner Shop"));
        QCOMPARE(screen->infoValue("Admin"), QString("ann"));
        QCOMPARE(screen->infoValue("User Role"), role);
        // Signing out on a live screen empties the details and shows the authText label without
        // reopening the screen.
        h.shell.auth().set(AuthState::unauthenticated());
        QVERIFY(screen->infoValue("Store Name").isEmpty());
        QVERIFY(screen->findChild<QLabel *>("authText"));
    }

    void aboutShowsTheBuild()
    {
        SettingsHarness h;
        auto screen = h.open();
        QCOMPARE(screen->infoValue("App Version"), QString("0.1.0"));
        const QString commit = BuildInfo::commit();
        // With no commit built in, the expected text is "...", so the test holds for builds with
        // or without one.
        QCOMPARE(screen->infoValue("Build Number"), commit.isEmpty() ? QString("...") : commit);
    }

    void onlyAdminsReachTheScreen()
    {
        SettingsHarness h;
        AppRouter &router = h.shell.open("manager", "/more/settings");
        // A manager is redirected to /home both on first open and on a later go(), so the guard
        // runs on each navigation.
        QCOMPARE(router.location(), QString("/home"));
        router.go("/more/settings");
        QCOMPARE(router.location(), QString("/home"));
        h.shell.open("Admin", "/more/settings");
        QVERIFY(qobject_cast<DesktopSettingsScreen *>(router.currentPage()));
    }
};

TESOKA_TEST(SettingsScreenTest);
#include "SettingsScreenTest.moc"
