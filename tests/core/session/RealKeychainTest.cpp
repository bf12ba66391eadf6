/*
 * Runs against the platform's real secure storage. When a test function runs in the parent, it
 * relaunches this executable for that one function, and the child, marked by an environment
 * variable, does the real work. The first case hides any session bus so no Secret Service is
 * reachable. It checks that storage falls back to a preferences file that holds the user data but
 * no plain-text token. The second case starts a private bus with an unlocked gnome-keyring. It
 * checks that entries land in the keyring, that the preferences file stays empty, and that
 * clearing auth data spares the password hash.
 */
#include "SessionFixtures.h"
#include "core/services/PlatformSecureStorageImpl.h"
#include "core/services/SecureStorageService.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testing::await;

// The encrypted store as it really answers. Each case runs again in a child
// process of its own: the bus a process talks to is fixed at its first use.
class RealKeychainTest : public QObject
{
    Q_OBJECT

    static constexpr const char *kChildVar = "TESOKA_KEYCHAIN_CHILD";
    // Carries the preferences file path from the parent to the child.
    static constexpr const char *kPrefsVar = "TESOKA_KEYCHAIN_PREFS";
    // The exit code the shell script gives when the keyring cannot be unlocked; the parent turns
    // it into a skip.
    static constexpr int kNoKeyring = 77;

    // True only in a child launched for this same test function, so the child runs the body
    // instead of launching again.
    static bool inChild() { return qEnvironmentVariable(kChildVar) == QLatin1String(QTest::currentTestFunction()); }
    static QString childPrefsFile() { return qEnvironmentVariable(kPrefsVar); }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs the current test function in `program` (this executable when
    // empty) and passes, skips or fails as the child did.
    void runInChild(QString program, QStringList arguments, QProcessEnvironment env, const QString &prefsFile)
    {
        const QString self = QCoreApplication::applicationFilePath();
        // With no program, the executable path is taken back off the front and run directly.
        // Otherwise the program, such as dbus-run-session, runs it after its own arguments.
        arguments << self << QStringLiteral("RealKeychainTest") << QLatin1String(QTest::currentTestFunction());
        if (program.isEmpty())
            program = arguments.takeFirst();
        env.insert(kChildVar, QLatin1String(QTest::currentTestFunction()));
        env.insert(kPrefsVar, prefsFile);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(program, arguments);
        QVERIFY2(child.waitForFinished(120000), "the child test did not finish");
        const QString output = QString::fromLocal8Bit(child.readAll());
        // The keyring exit code is checked before the success check, so a failed unlock skips the
        // test instead of failing it.
        if (child.exitCode() == kNoKeyring)
            QSKIP("gnome-keyring-daemon could not be started in a private session bus");
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        // A QSKIP in the child still exits with 0, so its "SKIP   :" line is found in the merged
        // output and raised again in the parent with the text up to the end of that line.
        const qsizetype skip = output.indexOf(QStringLiteral("SKIP   :"));
        if (skip >= 0)
            QSKIP(qPrintable(output.mid(skip, output.indexOf('\n', skip) - skip)));
    }

private Q_SLOTS:
    void fallsBackToPreferencesWithoutSecretService()
    {
        if (!inChild()) {
            QTemporaryDir dir;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(name);
            // With the bus and display variables removed, no session bus can be found.
            env.insert("XDG_RUNTIME_DIR", dir.path()); // no session bus socket there
            const QString prefs = dir.filePath("prefs.ini");
            runInChild({}, {}, env, prefs);
            QVERIFY(!fileBytes(prefs).isEmpty());
            // The preferences file has been written to, but never with the access token in plain
            // text.
            QVERIFY(!fileBytes(prefs).contains("access-token-A"));
            return;
        }
        PlatformSecureStorageImpl::preloadBackend(); // as at start-up, racing the first job
        // Without a Secret Service, the probe answers false.
        QVERIFY(!await(PlatformSecureStorageImpl().probe()));

        const UserModel user = UserModel::fromJson(replyUserJson());
        SecureStorageService writer(SecureStorageService::_createStorage(childPrefsFile()));
        await(writer.saveAccessToken("access-token-A"));
        await(writer.saveUserData(user));

        QSettings prefs(childPrefsFile(), QSettings::IniFormat);
        // The user data is kept as the JSON dump of the user, and the access token is not stored
        // under its plain key. Even so, a fresh reader gets the token back.
        QCOMPARE(prefs.value("secure_user_data").toString(), QString::fromUtf8(json::dump(user.toJson())));
        QVERIFY(!prefs.contains("secure_access_token"));
        SecureStorageService reader(SecureStorageService::_createStorage(childPrefsFile()));
        QCOMPARE(await(reader.getAccessToken()), std::optional<QString>("access-token-A"));
        QVERIFY(await(reader.getUserData()) == user);
    }

    void keepsEntriesInTheSecretService()
    {
        if (!inChild()) {
            const QString session = QStandardPaths::findExecutable("dbus-run-session");
            const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
            if (session.isEmpty() || keyring.isEmpty())
                QSKIP("dbus-run-session or gnome-keyring-daemon is not installed");
            QTemporaryDir dir;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_DATA_HOME", dir.filePath("data")); // the keyring file lives here
            env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
            env.insert("TESOKA_KEYRING_PASSWORD", "keyring-test-password");
            // The script unlocks the daemon with the password read from stdin, exits with
            // kNoKeyring on failure, and otherwise execs the arguments runInChild appends; the
            // "sh" that follows the script becomes $0.
            const QString script = QStringLiteral(
                "printf '%s' \"$TESOKA_KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets"
                " >/dev/null 2>&1 || exit %1; exec \"$@\"").arg(kNoKeyring);
            const QString prefs = dir.filePath("prefs.ini");
            runInChild(session, {"--", "sh", "-c", script, "sh"}, env, prefs);
            // Even with a keyring, the parent checks that no plain token reached the preferences
            // file.
            QVERIFY(!fileBytes(prefs).contains("access-token-A"));
            return;
        }
        PlatformSecureStorageImpl::preloadBackend();
        if (!await(PlatformSecureStorageImpl().probe()))
            QSKIP("the Secret Service started but does not keep entries");

        PlatformSecureStorageImpl keychain;
        // Reading a missing key gives nullopt, and deleting it completes without error.
        QCOMPARE(await(keychain.read("never_written")), std::nullopt);
        await(keychain.deleteKey("never_written"));

        const UserModel user = UserModel::fromJson(replyUserJson());
        SecureStorageService writer(SecureStorageService::_createStorage(childPrefsFile()));
        await(writer.saveAccessToken("access-token-A"));
        await(writer.saveUserData(user));
        await(writer.savePasswordHash("s-1", "pbkdf2:abc="));

        QCOMPARE(await(keychain.read("access_token")), std::optional<QString>("access-token-A"));
        // Password hashes are stored under the shop id followed by _password_hash.
        QCOMPARE(await(keychain.read("s-1_password_hash")), std::optional<QString>("pbkdf2:abc="));
        SecureStorageService reader(SecureStorageService::_createStorage(childPrefsFile()));
        QVERIFY(await(reader.getUserData()) == user);
        // While the keyring works, the preferences file receives no keys at all.
        QVERIFY(QSettings(childPrefsFile(), QSettings::IniFormat).allKeys().isEmpty());

        // Clearing auth data removes the access token and user data but keeps the shop's password
        // hash.
        await(reader.clearAuthData());
        QCOMPARE(await(keychain.read("access_token")), std::nullopt);
        QCOMPARE(await(keychain.read("user_data")), std::nullopt);
        QCOMPARE(await(keychain.read("s-1_password_hash")), std::optional<QString>("pbkdf2:abc="));
    }
};

TESOKA_TEST(RealKeychainTest);
#include "RealKeychainTest.moc"
