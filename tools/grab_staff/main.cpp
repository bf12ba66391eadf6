// Shows the staff list, the add-staff form (a manager being made), the
// settings and the attendance of a day with its break taken against the demo
// staff and saves each as a 1280 x 720 PNG
// (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_staff <output folder>
#include "core/widgets/CustomInput.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/more/providers/UserProviders.h"
#include "features/more/screens/AddEditUserScreen.h"
#include "features/more/screens/DesktopSettingsScreen.h"
#include "features/more/screens/HRMScreen.h"
#include "features/more/screens/UserListScreen.h"
#include "core/utils/Clock.h"
#include "core/utils/IsoDateTime.h"
#include "support/AttendanceRoutes.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // When start gives no folder the tool exits with 2, which keeps that case apart from 1, the
    // code for a failed save.
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    // The demo staff go into the signed-in backend for its shop before any screen is built, so the
    // first load of the list already includes them.
    addDemoStaff(fx.backend, fx.shopId());

    auto &users = fx.container.read(usersProvider);
    auto *list = new UserListScreen(fx.container);
    // The grab waits until the users provider has finished loading without an error.
    bool saved = ScreenGrab::grab(list, output.filePath(QStringLiteral("staff-list.png")),
                                  [&users] { return !users.value().isLoading() && !users.value().hasError(); });

    auto *form = new AddEditUserScreen(std::nullopt, fx.container);
    // The wait is met at once; prepare fills the form before the shot. Putting "&& saved" after
    // the grab keeps an earlier failure from being overwritten by a later success, and the same
    // pattern is used for every later grab.
    saved = ScreenGrab::grab(form, output.filePath(QStringLiteral("add-staff.png")), [] { return true; },
                             {.prepare = [form] {
                                 form->selectRole(QStringLiteral("manager"));
                                 form->firstNameInput()->setText(QStringLiteral("Joan"));
                                 form->lastNameInput()->setText(QStringLiteral("Nambi"));
                                 form->usernameInput()->setText(QStringLiteral("joan"));
                                 form->emailInput()->setText(QStringLiteral("joan@demo.tesoka.test"));
                             }})
            && saved;

    // A preferences file of its own, with one switch turned off.
    QTemporaryDir dir;
    // The INI file lives in the temporary directory, which lasts until main returns, so the
    // settings screen reads these values instead of the real preferences.
    auto preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    preferences->setValue(QStringLiteral("notif_sales"), false);
    auto &auth = fx.container.read(authProvider);
    auto *settings = new DesktopSettingsScreen(fx.container, preferences);
    // The settings screen is captured once the auth provider holds a signed-in user.
    saved = ScreenGrab::grab(settings, output.filePath(QStringLiteral("settings.png")),
                             [&auth] { return auth.state().user().has_value(); })
            && saved;

    // Attendance is added only after the first three shots, so it cannot appear in them.
    addDemoAttendance(fx.backend, fx.shopId());
    const QDateTime now = Clock::now().toUTC();
    // at(m) gives the UTC time m minutes before now as an ISO string; at(240), for example, is
    // four hours ago.
    const auto at = [&now](int minutesAgo) { return json::toStd(IsoDateTime::format(now.addSecs(-60LL * minutesAgo))); };
    // Today's record for the signed-in user: checked in 4 hours ago, with a break from 2 hours ago
    // to 90 minutes ago, a 30-minute break.
    installAttendanceRoutes(fx.backend)
        .setToday(json::stringOr(fx.session["user"], "id"),
                  Json{{"check_in", at(240)}, {"break_start", at(120)}, {"break_end", at(90)}});
    auto *attendance = new HRMScreen(fx.container);
    // This shot is 1280 x 1060 instead of the default size, so the taller attendance page fits.
    saved = ScreenGrab::grab(attendance, output.filePath(QStringLiteral("attendance.png")),
                             [attendance] { return !attendance->isLoading(); }, {.size = {1280, 1060}})
            && saved;
    // The exit code is 0 only when all four files were saved.
    return saved ? 0 : 1;
}
