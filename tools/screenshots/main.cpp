// Starts the app as main() does, against a running backend, signs in through
// the sign-in screen and saves screenshots of the sign-in and sign-up screens
// and of the shell's pages. Runs under Xvfb (scripts/screenshots.sh) or
// offscreen. With --size other than 1280x720, each file name ends in the size
// ("more-1024x600.png").
//
//   tesoka_screenshots --api-url <address> [--size WxH] <output folder> <shop> <user> <password>
#include "app/AppStartup.h"
#include "core/database/DatabaseHelper.h"
#include "core/routing/AppRouter.h"
#include "core/services/ApiConfig.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "routes/AppRoutes.h"

#include "core/widgets/CustomInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Where the screenshots go and how their names end.
struct Output
{
    QDir folder;
    QString suffix; // "" at 1280 x 720, else "-WxH"

    // path("sign-in") at 1024 x 600 gives "sign-in-1024x600.png" in the folder; at 1280 x 720 it
    // gives "sign-in.png".
    QString path(const QString &name) const { return folder.filePath(name + suffix + QStringLiteral(".png")); }
};

// The window with its open pop-up drawn over it, if any.
QPixmap grabWithPopup(QWidget &window)
{
    // window.grab() leaves out pop-ups because they are separate top-level widgets, so the active
    // pop-up is drawn on top at its offset from the window's global position.
    QPixmap shot = window.grab();
    if (QWidget *popup = QApplication::activePopupWidget()) {
        QPainter painter(&shot);
        painter.drawPixmap(popup->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), popup->grab());
    }
    return shot;
}

bool save(QWidget &window, const QString &path)
{
    QTest::qWait(1500); // let the entry animations finish
    // The wait runs before the grab, and a write failure is reported on stderr and returns false.
    if (!grabWithPopup(window).save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

bool type(QWidget &screen, const char *field, const QString &text)
{
    // The line edit is found by object name: the field name plus "Input", such as "passwordInput".
    auto *edit = screen.findChild<QLineEdit *>(QString::fromLatin1(field) + QStringLiteral("Input"));
    if (!edit)
        return false;
    edit->setFocus();
    // The field is focused, and then key clicks type the text one key at a time.
    QTest::keyClicks(edit, text);
    return true;
}

// Goes to a location and waits until the router shows it.
bool visit(AppRouter &router, const QString &location)
{
    router.go(location);
    // router.go alone does not wait for the change, so this polls the router's location for up to
    // 10 s and reports where the router ended up if the location is never reached.
    if (!QTest::qWaitFor([&] { return router.location() == location; }, 10000)) {
        std::fprintf(stderr, "%s was not shown (at %s)\n", qPrintable(location), qPrintable(router.location()));
        return false;
    }
    return true;
}

// Scrolls the current page's first scroll area to its end.
void scrollToEnd(AppRouter &router)
{
    // Only the first scroll area on the page is scrolled; a page with none is left as it is.
    if (auto *scroll = router.currentPage()->findChild<QScrollArea *>()) {
        QTest::qWait(500); // let the page lay out its content
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
}

// Opens the current page's first drop-down.
bool openDropdown(AppRouter &router)
{
    auto *dropdown = router.currentPage()->findChild<QComboBox *>();
    if (!dropdown) {
        std::fprintf(stderr, "no drop-down on %s\n", qPrintable(router.location()));
        return false;
    }
    if (auto *scroll = router.currentPage()->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(dropdown, 0, 100);
    dropdown->showPopup();
    return true;
}

// The add-product form with a cost price the form refuses, validated.
bool showCostPriceError(AppRouter &router)
{
    for (auto *input : router.currentPage()->findChildren<CustomInput *>()) {
        // The first input whose caption starts with "Cost Price" gets the text "abc", and
        // validate() is then called on it.
        if (input->caption().startsWith(QLatin1String("Cost Price"))) {
            input->setText(QStringLiteral("abc"));
            input->validate();
            QTest::qWait(500); // let the form lay out its message
            if (auto *scroll = router.currentPage()->findChild<QScrollArea *>())
                scroll->ensureWidgetVisible(input, 0, 200);
            return true;
        }
    }
    std::fprintf(stderr, "the Cost Price field was not found\n");
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tesoka"));
    QCoreApplication::setApplicationName(QStringLiteral("Tesoka POS screenshots"));
    // Test mode makes QStandardPaths use test locations, so the run does not touch the user's real
    // app data.
    QStandardPaths::setTestModeEnabled(true);
    // ApiConfig reads --api-url from the arguments and returns a message when there is a problem.
    if (const auto problem = ApiConfig::configure(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 2;
    }
    QStringList rest = QCoreApplication::arguments().mid(1);
    QSize size(1280, 720);
    // Each option is removed with its value, and other arguments stay in order. The i + 1 bound
    // means a lone trailing option is left in place and throws off the count. Example: "--size
    // 1024x600 out shop user pw" leaves four arguments and a 1024 x 600 window.
    for (qsizetype i = 0; i + 1 < rest.size();) {
        if (rest[i] == QLatin1String("--api-url")) {
            rest.remove(i, 2);
        } else if (rest[i] == QLatin1String("--size")) {
            const QStringList parts = rest[i + 1].split(QLatin1Char('x'));
            // A value without exactly one "x" gives an empty QSize, whose width is below 1024, so
            // the check below rejects it.
            size = parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
            rest.remove(i, 2);
        } else {
            ++i;
        }
    }
    // Exactly four positional arguments are needed, and the window must be at least 1024 x 600.
    if (rest.size() != 4 || size.width() < 1024 || size.height() < 600) {
        std::fprintf(stderr, "usage: %s --api-url <address> [--size WxH] <output folder> <shop> <user> <password>\n",
                     argv[0]);
        return 2;
    }
    const Output output{QDir(rest[0]), size == QSize(1280, 720)
                                           ? QString()
                                           : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height())};
    // The database is kept in a temporary directory that lasts until main returns.
    QTemporaryDir storage;
    DatabaseHelper::setStorageDirectory(storage.path());

    AppResources::init();
    AppTheme::apply(app);
    // These steps follow the order the file's header describes for starting the app as main()
    // does; the window is sized before anything is captured.
    AppStartup::prepareDatabaseEngine();
    ProviderContainer container;
    std::unique_ptr<QWidget> window = AppStartup::createRootView(container);
    AppStartup::prepareWindow(*window);
    window->resize(size);
    AppRouter &router = container.read(routerProvider);

    // The app must first reach /login within 10 s.
    if (!QTest::qWaitFor([&] { return router.location() == QLatin1String("/login"); }, 10000)) {
        std::fprintf(stderr, "the sign-in screen was not shown (at %s)\n", qPrintable(router.location()));
        return 1;
    }
    // The calls stop at the first failure: the sign-in page is saved, then the sign-up page, and
    // then the router returns to /login so the fields can be filled.
    if (!save(*window, output.path(QStringLiteral("sign-in"))) || !visit(router, QStringLiteral("/signup"))
        || !save(*window, output.path(QStringLiteral("sign-up"))) || !visit(router, QStringLiteral("/login")))
        return 1;
    // The current page is read only after returning to /login, so the fields are looked up on the
    // sign-in page.
    QWidget &signIn = *router.currentPage();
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
    // A real mouse click is sent to the sign-in button, and the dashboard at /home is then waited
    // for, for up to 15 s.
    QTest::mouseClick(button, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return router.location() == QLatin1String("/home"); }, 15000)) {
        std::fprintf(stderr, "signing in did not reach the dashboard (at %s)\n", qPrintable(router.location()));
        return 1;
    }
    if (!save(*window, output.path(QStringLiteral("shell"))))
        return 1;
    // && stops at the first failed visit or save. Each comma expression scrolls the page first and
    // then evaluates only the save.
    const bool saved = visit(router, QStringLiteral("/sale")) && save(*window, output.path(QStringLiteral("shell-sale")))
                       && visit(router, QStringLiteral("/more")) && save(*window, output.path(QStringLiteral("more")))
                       && (scrollToEnd(router), save(*window, output.path(QStringLiteral("more-menu"))))
                       && visit(router, QStringLiteral("/more/notifications"))
                       && save(*window, output.path(QStringLiteral("notifications")))
                       && visit(router, QStringLiteral("/inventory/detail/4"))
                       && (scrollToEnd(router), save(*window, output.path(QStringLiteral("shell-product-detail"))))
                       && visit(router, QStringLiteral("/inventory/add")) && showCostPriceError(router)
                       && save(*window, output.path(QStringLiteral("add-product-error"))) && openDropdown(router)
                       && save(*window, output.path(QStringLiteral("add-product-dropdown")));
    window.reset();
    return saved ? 0 : 1;
}
