// Shows the inventory browser and the add-product form against the demo
// backend and saves each as a 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_inventory <output folder>
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "features/inventory/screens/AddProductScreen.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

template<class Screen>
bool grab(ProviderContainer &container, const QString &path, const std::function<bool()> &ready)
{
    QWidget window;
    AppTheme::applyTo(window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Screen(container, &window));
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitFor(ready, 10000)) {
        std::fprintf(stderr, "%s: the screen did not load\n", qPrintable(path));
        return false;
    }
    QTest::qWait(600); // let the entry fade finish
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
    ProductListNotifier &list = fx.container.read(productListProvider);
    const bool inventory = grab<PremiumDesktopInventoryScreen>(
        fx.container, output.filePath(QStringLiteral("inventory.png")),
        [&] { return !list.state().isLoading && !list.state().products.isEmpty(); });
    auto &categories = fx.container.read(categoriesProvider);
    auto &units = fx.container.read(unitsProvider);
    const bool form = grab<AddProductScreen>(fx.container, output.filePath(QStringLiteral("add-product.png")), [&] {
        return !categories.value().isLoading() && !units.value().isLoading();
    });
    return inventory && form ? 0 : 1;
}
