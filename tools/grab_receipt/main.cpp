// Shows the receipt of a demo sale against the demo backend and saves the
// receipt screen and its print options dialog as PNGs (QWidget::grab,
// offscreen) at 1280 x 900.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_receipt <output folder>
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ModalOverlay.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/ReceiptScreen.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

bool save(QWidget &window, const QString &path)
{
    QTest::qWait(400); // let the dialog's entry finish
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    AppResources::init();
    AppTheme::apply(app);
    const QDir output(QString::fromLocal8Bit(argv[1]));
    SignedInBackend fx;
    seedDemoData(fx.backend);
    const Json cashier = fx.backend.auth().addUser(fx.shopId(), QStringLiteral("brian"), QStringLiteral("cashier123"),
                                                   QStringLiteral("cashier"),
                                                   {{"first_name", "Brian"}, {"last_name", "Okello"}});
    addDemoSales(fx.backend, fx.session["user"], cashier);
    const std::vector<Json> &sales = fx.backend.collection(QStringLiteral("/sales/")).items();
    if (sales.empty()) {
        std::fprintf(stderr, "no demo sales\n");
        return 1;
    }
    const QString id = json::displayText(json::member(sales.front(), "id"));

    QWidget window;
    AppTheme::applyTo(window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *screen = new ReceiptScreen(id, fx.container);
    layout->addWidget(screen);
    window.resize(1280, 900);
    window.show();
    auto &receipt = fx.container.read(receiptProvider, id);
    if (!QTest::qWaitFor([&] { return !receipt.value().isLoading(); }, 10000) || receipt.value().hasError()) {
        std::fprintf(stderr, "the receipt did not load\n");
        return 1;
    }
    bool saved = save(window, output.filePath(QStringLiteral("receipt.png")));
    QTest::mouseClick(screen->shownView()->findChild<CustomButton *>(QStringLiteral("printButton")), Qt::LeftButton);
    saved = !ModalOverlay::openOverlays(&window).isEmpty()
            && save(window, output.filePath(QStringLiteral("receipt-print-options.png"))) && saved;
    return saved ? 0 : 1;
}
