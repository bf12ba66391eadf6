// Shows the inventory browser and the add-product form against the demo
// backend and saves each as a 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_inventory <output folder>
#include "features/inventory/screens/AddProductScreen.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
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
    ProductListNotifier &list = fx.container.read(productListProvider);
    const ScreenGrab::Options afterFade{.settleMs = 600}; // let the entry fade finish
    const bool inventory = ScreenGrab::grab(
        new PremiumDesktopInventoryScreen(fx.container), output.filePath(QStringLiteral("inventory.png")),
        [&] { return !list.state().isLoading && !list.state().products.isEmpty(); }, afterFade);
    auto &categories = fx.container.read(categoriesProvider);
    auto &units = fx.container.read(unitsProvider);
    const bool form = ScreenGrab::grab(
        new AddProductScreen(fx.container), output.filePath(QStringLiteral("add-product.png")),
        [&] { return !categories.value().isLoading() && !units.value().isLoading(); }, afterFade);
    return inventory && form ? 0 : 1;
}
