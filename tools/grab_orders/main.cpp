// Shows the order history, the detail of a dispatched order and the review
// screen (its cart filled through the holder, since nothing in the app fills
// it) against the demo orders and saves each as a 1280 x 720 PNG
// (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_orders <output folder>
#include "core/services/SupportPhones.h"
#include "core/widgets/CustomInput.h"
#include "features/orders/providers/OrdersProviders.h"
#include "features/orders/screens/CartScreen.h"
#include "features/orders/screens/OrderDetailScreen.h"
#include "features/orders/screens/OrderHistoryScreen.h"
#include "features/orders/screens/OrderListTab.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

// Exits with 2 when ScreenGrab::start gives no output folder, 1 when any of the three screens
// failed to save, and 0 otherwise.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);
    // Both support numbers are set before any screen is built, so screens that show them show
    // these fixed values.
    SupportPhones::setSupportPhoneLocal(QStringLiteral("0800 123 456"));
    SupportPhones::setSupportPhoneInternational(QStringLiteral("256800123456"));

    auto *history = new OrderHistoryScreen(fx.container);
    // The history counts as ready once its first tab has switched to the "list" view.
    bool saved = ScreenGrab::grab(history, output.filePath(QStringLiteral("order-history.png")),
                                  [history] { return history->tab(0)->view() == QLatin1String("list"); });

    std::optional<QString> dispatched;
    // The loop has no break, so when several demo orders are dispatched, the last one in the
    // collection is the one shown.
    for (const Json &order : fx.backend.collection(QStringLiteral("/orders/")).items()) {
        if (json::stringOr(order, "status") == QLatin1String("dispatched"))
            dispatched = json::displayText(order["id"]);
    }
    if (dispatched) {
        auto *detail = new OrderDetailScreen(*dispatched, fx.container);
        saved = ScreenGrab::grab(detail, output.filePath(QStringLiteral("order-detail.png")),
                                 [detail] { return detail->view() == QLatin1String("order"); })
                && saved;
    } else {
        // A missing dispatched order fails the run but does not stop it: the review screen is
        // still grabbed.
        std::fprintf(stderr, "no dispatched demo order\n");
        saved = false;
    }

    // The cart is filled and its contact details set before the review screen is built, so the
    // screen opens on three lines; the fourth contact field is left empty.
    orders::CartNotifier &cart = fx.container.read(orders::cartProvider);
    cart.add(orders::CartItem::of(QStringLiteral("Rice 25kg bag"), 95000, 4));
    cart.add(orders::CartItem::of(QStringLiteral("Sugar 50kg bag"), 180000, 2));
    cart.add(orders::CartItem::of(QStringLiteral("Cooking Oil 20L"), 120000, 3));
    cart.updateContactInfo(QStringLiteral("Amina Nakato"), QStringLiteral("+256 700 000000"),
                           QStringLiteral("Plot 12, Kampala Road"), QString());
    auto *review = new CartScreen(fx.container);
    // Written as grab(...) && saved so the review is grabbed even after an earlier failure.
    saved = ScreenGrab::grab(review, output.filePath(QStringLiteral("order-review.png")), [] { return true; }) && saved;
    return saved ? 0 : 1;
}
