// Starts the app as main() does, against a running backend, signs in through
// the sign-in screen and saves screenshots of the sign-in screen and the
// shell. Needs a real display (Xvfb); see scripts/screenshots.sh.
//
//   tesoka_screenshots --api-url <address> <output folder> <shop> <user> <password>
#include "app/AppStartup.h"
#include "core/database/DatabaseHelper.h"
#include "core/routing/AppRouter.h"
#include "core/services/ApiConfig.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "routes/AppRoutes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

bool save(QWidget &window, const QString &path)
{
    QTest::qWait(1500); // let the entry animations finish
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (!shot.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

bool type(QWidget &screen, const char *field, const QString &text)
{
    auto *edit = screen.findChild<QLineEdit *>(QString::fromLatin1(field) + QStringLiteral("Input"));
    if (!edit)
        return false;
    edit->setFocus();
    QTest::keyClicks(edit, text);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tesoka"));
    QCoreApplication::setApplicationName(QStringLiteral("Tesoka POS screenshots"));
    QStandardPaths::setTestModeEnabled(true);
    if (const auto problem = ApiConfig::configure(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 2;
    }
    QStringList rest = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1String("--api-url")) {
            rest.remove(i, 2);
            break;
        }
    }
    if (rest.size() != 4) {
        std::fprintf(stderr, "usage: %s --api-url <address> <output folder> <shop> <user> <password>\n", argv[0]);
        return 2;
    }
    const QDir output(rest[0]);
    QTemporaryDir storage;
    DatabaseHelper::setStorageDirectory(storage.path());

    AppResources::init();
    AppTheme::apply(app);
    AppStartup::prepareDatabaseEngine();
    ProviderContainer container;
    std::unique_ptr<QWidget> window = AppStartup::createRootView(container);
    AppStartup::prepareWindow(*window);
    AppRouter &router = container.read(routerProvider);

    if (!QTest::qWaitFor([&] { return router.location() == QLatin1String("/login"); }, 10000)) {
        std::fprintf(stderr, "the sign-in screen was not shown (at %s)\n", qPrintable(router.location()));
        return 1;
    }
    QWidget &signIn = *router.currentPage();
    if (!save(*window, output.filePath(QStringLiteral("sign-in.png"))))
        return 1;
    if (!type(signIn, "shopUsername", rest[1]) || !type(signIn, "username", rest[2])
        || !type(signIn, "password", rest[3])) {
        std::fprintf(stderr, "the sign-in fields were not found\n");
        return 1;
    }
    auto *button = signIn.findChild<QWidget *>(QStringLiteral("signInButton"));
    if (!button) {
        std::fprintf(stderr, "the sign-in button was not found\n");
        return 1;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return router.location() == QLatin1String("/home"); }, 15000)) {
        std::fprintf(stderr, "signing in did not reach the dashboard (at %s)\n", qPrintable(router.location()));
        return 1;
    }
    if (!save(*window, output.filePath(QStringLiteral("shell.png"))))
        return 1;
    router.go(QStringLiteral("/sale"));
    if (!save(*window, output.filePath(QStringLiteral("shell-sale.png"))))
        return 1;
    window.reset();
    return 0;
}
