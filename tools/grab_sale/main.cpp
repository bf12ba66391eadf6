// Fills a basket from the demo catalogue, then shows the till, the basket
// screen and the sales history against the demo backend and saves each as a
// PNG (QWidget::grab, offscreen): the till and the history at 1280 x 720 and,
// as the shell leaves them in the smallest window (1024 x 600 less the
// sidebar and top bar), at 784 x 536; the checkout at 1280 x 720 and
// 1024 x 600.
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_sale <output folder>
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/CurrentSaleNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/BasketScreen.h"
#include "features/sale/screens/PaymentScreen.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "features/sale/screens/PremiumDesktopSaleScreen.h"
#include "features/sale/screens/SalesHistoryScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/BackendReply.h"
#include "support/DemoData.h"
#include "support/FloatingCover.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>



int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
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

    // The till at 1280 x 720 and in the shell's smallest page (1024 x 600 less
    // the sidebar and top bar), after the entry fade and the basket pulse.
    const ScreenGrab::Options wide{.settleMs = 600};
    const ScreenGrab::Options smallest{.size = {1024 - 240, 600 - 64}, .settleMs = 600};
    ProductListNotifier &list = fx.container.read(productListProvider);
    auto &categories = fx.container.read(categoriesProvider);
    const auto loaded = [&] {
        return !list.state().isLoading && !list.state().products.isEmpty() && !categories.value().isLoading();
    };
    bool saved = ScreenGrab::grab(new PremiumDesktopSaleScreen(fx.container), output.filePath(QStringLiteral("sale.png")), loaded,
                             wide);
    saved = ScreenGrab::grab(new PremiumDesktopSaleScreen(fx.container), output.filePath(QStringLiteral("sale-small.png")), loaded,
                             smallest)
            && saved;
    saved = ScreenGrab::grab(new BasketScreen(fx.container), output.filePath(QStringLiteral("basket.png")), [] { return true; },
                             wide)
            && saved;

    // The demo's past sales, made in this shop by its admin and a cashier.
    const Json cashier = fx.backend.auth().addUser(fx.shopId(), QStringLiteral("brian"), QStringLiteral("cashier123"),
                                                   QStringLiteral("cashier"),
                                                   {{"first_name", "Brian"}, {"last_name", "Okello"}});
    addDemoSales(fx.backend, fx.session["user"], cashier);
    SaleListNotifier &sales = fx.container.read(saleListProvider);
    const auto listed = [&] { return !sales.state().isLoading && !sales.state().sales.isEmpty(); };
    saved = ScreenGrab::grab(new SalesHistoryScreen(fx.container), output.filePath(QStringLiteral("sales-history.png")), listed,
                             wide)
            && saved;
    saved = ScreenGrab::grab(new SalesHistoryScreen(fx.container), output.filePath(QStringLiteral("sales-history-small.png")), listed,
                             smallest)
            && saved;
    // The checkout: cash with change, split mode with two payments, the creditor sheet.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 600)}) {
        const QString suffix = size.width() == 1024 ? QStringLiteral("-small.png") : QStringLiteral(".png");
        const auto checkout = [&](const QString &name, const std::function<void(PaymentScreen *)> &prepare) {
            auto *screen = new PaymentScreen(fx.container);
            return ScreenGrab::grab(screen, output.filePath(name + suffix), [] { return true; },
                                    {.size = size, .settleMs = 600, .prepare = [screen, prepare] { prepare(screen); }});
        };
        saved = checkout(QStringLiteral("checkout"),
                         [](PaymentScreen *cash) {
                             cash->_selectPaymentMethod(PaymentMethod::cash);
                             cash->amountInput()->setText(QStringLiteral("200000"));
                         })
                && saved;
        saved = checkout(QStringLiteral("checkout-split"), [](PaymentScreen *split) { split->_toggleSplitPayment(); })
                && saved;
        saved = checkout(QStringLiteral("checkout-creditor"),
                         [](PaymentScreen *credit) {
                             credit->_showCreditorSelectionDialog();
                             QTest::qWait(800);
                         })
                && saved;
    }
    // The checkout after a sale whose outcome is unknown (the orange line over
    // "Complete Sale"), scrolled to its end. Last: the line stays while the
    // basket is unchanged.
    for (const QSize size : {QSize(1280, 720), QSize(1024, 600)}) {
        const QString name = size.width() == 1024 ? QStringLiteral("checkout-unsettled-end-small.png")
                                                  : QStringLiteral("checkout-unsettled-end.png");
        auto *screen = new PaymentScreen(fx.container);
        const auto prepare = [&fx, screen] {
            screen->_selectPaymentMethod(PaymentMethod::card);
            fx.backend.scriptOnce("POST", "/sales/", BackendReply::detail(502, QStringLiteral("Bad gateway")));
            screen->completeButton()->click();
            (void)QTest::qWaitFor([&fx] { return !fx.container.read(currentSaleProvider).state().isProcessing; }, 10000);
            QTest::qWait(300); // the snack bar and the column's new height
            QScrollBar *bar = floating_cover::pageOf(screen->notesInput())->verticalScrollBar();
            bar->setValue(bar->maximum());
        };
        saved = ScreenGrab::grab(screen, output.filePath(name), [] { return true; },
                                 {.size = size, .settleMs = 600, .prepare = prepare})
                && saved;
    }
    return saved ? 0 : 1;
}
