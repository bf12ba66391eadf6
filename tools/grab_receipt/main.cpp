// Shows the receipt of a demo sale against the demo backend and saves the
// receipt screen and its print options dialog as PNGs (QWidget::grab,
// offscreen) at 1280 x 900.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_receipt <output folder>
#include "core/widgets/CustomButton.h"
#include "core/widgets/ModalOverlay.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/ReceiptScreen.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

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
    // The demo data keeps sales of its own shop too: take one of the signed-in shop's.
    const std::vector<Json> &sales = fx.backend.collection(QStringLiteral("/sales/")).items();
    const auto sale = std::find_if(sales.begin(), sales.end(), [&](const Json &each) {
        return json::displayText(json::member(each, "shop_id")) == fx.shopId();
    });
    if (sale == sales.end()) {
        std::fprintf(stderr, "no demo sales\n");
        return 1;
    }
    const QString id = json::displayText(json::member(*sale, "id"));

    // One window for both: the receipt, then its print options over it.
    auto *screen = new ReceiptScreen(id, fx.container);
    const auto window = ScreenGrab::show(screen, {1280, 900});
    auto &receipt = fx.container.read(receiptProvider, id);
    const auto loaded = [&] { return !receipt.value().isLoading() && receipt.value().hasValue(); };
    bool saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("receipt.png")), loaded);
    if (!saved)
        return 1;
    QTest::mouseClick(screen->shownView()->findChild<CustomButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    const auto dialogOpen = [&] { return !ModalOverlay::openOverlays(window.get()).isEmpty(); };
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("receipt-print-options.png")), dialogOpen,
                             {.settleMs = 400})
            && saved;
    return saved ? 0 : 1;
}

