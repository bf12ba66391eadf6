// Shows the cash drawer of the demo day (an opening balance, a cash sale paid
// with change and a card sale, a cash-book entry in and one out, a cash and a
// mobile-money expense) and saves it as a 1280 x 720 PNG (QWidget::grab,
// offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_cashdrawer <output folder>
#include "features/more/screens/CashDrawerScreen.h"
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
    // The demo day again, in the signed-in shop.
    addDemoCashDrawerDay(fx.backend, fx.session["user"]);

    auto *drawer = new CashDrawerScreen(fx.container);
    std::unique_ptr<QWidget> window = ScreenGrab::show(drawer);
    const bool saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("cash-drawer.png")),
                                        [drawer] { return drawer->runningLoads() == 0 && !drawer->day().moneyIn.isEmpty(); });
    return saved ? 0 : 1;
}
