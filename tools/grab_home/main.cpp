// Shows the dashboard against the demo data (the demo's past sales and its
// cash drawer day, made in the signed-in shop) and saves it as a PNG (QWidget::grab,
// offscreen): at 1280 x 720 and as the shell leaves it in the smallest
// window (1024 x 600 less the sidebar and top bar), at 784 x 536.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_home <output folder>
#include "features/home/screens/DesktopHomeScreen.h"
#include "features/sale/providers/SaleProviders.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);
    const Json cashier = fx.backend.auth().addUser(fx.shopId(), QStringLiteral("brian"), QStringLiteral("cashier123"),
                                                   QStringLiteral("cashier"),
                                                   {{"first_name", "Brian"}, {"last_name", "Okello"}});
    addDemoSales(fx.backend, fx.session["user"], cashier);
    addDemoCashDrawerDay(fx.backend, fx.session["user"]);

    SaleListNotifier &sales = fx.container.read(saleListProvider);
    DashboardStatsNotifier &stats = fx.container.read(dashboardStatsProvider);
    const auto loaded = [&] {
        return !sales.state().isLoading && !sales.state().sales.isEmpty() && !stats.state().isLoading
               && stats.state().todaySalesCount > 0;
    };
    bool saved = ScreenGrab::grab(new DesktopHomeScreen(fx.container), output.filePath(QStringLiteral("dashboard.png")),
                                  loaded, {.settleMs = 600});
    saved = ScreenGrab::grab(new DesktopHomeScreen(fx.container), output.filePath(QStringLiteral("dashboard-small.png")),
                             loaded, {.size = {1024 - 240, 600 - 64}, .settleMs = 600})
            && saved;
    return saved ? 0 : 1;
}
