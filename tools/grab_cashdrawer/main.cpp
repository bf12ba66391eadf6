// Shows the cash drawer of the demo day (an opening balance, a cash sale paid
// with change and a card sale, a cash-book entry in and one out, a cash and a
// mobile-money expense) and saves it as a 1280 x 720 PNG (QWidget::grab,
// offscreen), then scrolled to its end at 1280 x 720 and 1024 x 600.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_cashdrawer <output folder>
#include "core/widgets/LazyListView.h"
#include "features/more/screens/CashDrawerScreen.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>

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

    const auto grab = [&](const QString &name, QSize size, bool atEnd) {
        auto *drawer = new CashDrawerScreen(fx.container);
        const auto toEnd = [drawer, atEnd] {
            if (atEnd)
                drawer->list()->verticalScrollBar()->setValue(drawer->list()->verticalScrollBar()->maximum());
        };
        return ScreenGrab::grab(drawer, output.filePath(name),
                                [drawer] { return drawer->runningLoads() == 0 && !drawer->day().moneyIn.isEmpty(); },
                                {.size = size, .prepare = toEnd});
    };
    bool saved = grab(QStringLiteral("cash-drawer.png"), {1280, 720}, false);
    saved = grab(QStringLiteral("cash-drawer-end.png"), {1280, 720}, true) && saved;
    saved = grab(QStringLiteral("cash-drawer-end-1024x600.png"), {1024, 600}, true) && saved;
    return saved ? 0 : 1;
}
