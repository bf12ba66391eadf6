// Fills a basket from the demo catalogue, then shows the till and the basket
// screen against the demo backend and saves each as a PNG (QWidget::grab,
// offscreen): the till at 1280 x 720 and, as the shell leaves it in the
// smallest window (1024 x 600 less the sidebar and top bar), at 784 x 536.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_sale <output folder>
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/BasketScreen.h"
#include "features/sale/screens/PaymentScreen.h"
#include "core/widgets/CustomInput.h"
#include "features/sale/screens/PremiumDesktopSaleScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

bool grab(QWidget *screen, QSize size, const QString &path, const std::function<bool()> &ready,
          const std::function<void()> &prepare = {})
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window.resize(size);
    window.show();
    if (!QTest::qWaitFor(ready, 10000)) {
        std::fprintf(stderr, "%s: the screen did not load\n", qPrintable(path));
        return false;
    }
    if (prepare)
        prepare();
    QTest::qWait(600); // let the entry fade and the basket pulse finish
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
    QTemporaryDir preferencesDir;
    auto preferences = std::make_shared<QSettings>(preferencesDir.filePath(QStringLiteral("prefs.ini")),
                                                   QSettings::IniFormat);
    fx.container.overrideWith(pos::cartProvider, [&](ProviderContainer &) {
        return std::make_unique<pos::CartNotifier>(fx.shopId(), preferences);
    });

    // A basket as a cashier fills it: a few demo products, one of them twice.
    pos::CartNotifier &cart = fx.container.read(pos::cartProvider);
    CollectionStore &products = fx.backend.collection(QStringLiteral("/products/"));
    for (const auto &[id, quantity] : {std::pair{"2", 1}, std::pair{"4", 3}, std::pair{"6", 2}, std::pair{"8", 1}}) {
        cart.addProduct(ProductModel::fromJson(*products.get(QString::fromLatin1(id))));
        cart.setQuantity(QString::fromLatin1(id), quantity);
    }

    ProductListNotifier &list = fx.container.read(productListProvider);
    auto &categories = fx.container.read(categoriesProvider);
    const auto loaded = [&] {
        return !list.state().isLoading && !list.state().products.isEmpty() && !categories.value().isLoading();
    };
    bool saved = grab(new PremiumDesktopSaleScreen(fx.container), {1280, 720}, output.filePath(QStringLiteral("sale.png")),
                      loaded);
    saved = grab(new PremiumDesktopSaleScreen(fx.container), {1024 - 240, 600 - 64},
                 output.filePath(QStringLiteral("sale-small.png")), loaded)
            && saved;
    saved = grab(new BasketScreen(fx.container), {1280, 720}, output.filePath(QStringLiteral("basket.png")),
                 [] { return true; })
            && saved;
    // The checkout: cash with change, split mode with two payments, the creditor sheet.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 600)}) {
        const QString suffix = size.width() == 1024 ? QStringLiteral("-small.png") : QStringLiteral(".png");
        auto *cash = new PaymentScreen(fx.container);
        saved = grab(cash, size, output.filePath(QStringLiteral("checkout") + suffix), [] { return true; },
                     [cash] {
                         cash->_selectPaymentMethod(PaymentMethod::cash);
                         cash->amountInput()->setText(QStringLiteral("200000"));
                     })
                && saved;
        auto *split = new PaymentScreen(fx.container);
        saved = grab(split, size, output.filePath(QStringLiteral("checkout-split") + suffix), [] { return true; },
                     [split] { split->_toggleSplitPayment(); })
                && saved;
        auto *credit = new PaymentScreen(fx.container);
        saved = grab(credit, size, output.filePath(QStringLiteral("checkout-creditor") + suffix), [] { return true; },
                     [credit] {
                         credit->_showCreditorSelectionDialog();
                         QTest::qWait(800);
                     })
                && saved;
    }
    return saved ? 0 : 1;
}
