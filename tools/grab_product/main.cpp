// Shows the product sheet, the edit form and the receive-stock screen for a
// demo product and saves each as a 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_product <output folder>
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "features/inventory/screens/EditProductScreen.h"
#include "features/inventory/screens/ProductDetailScreen.h"
#include "features/inventory/screens/ReceiveStockScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

bool grab(QWidget *screen, const QString &path, const std::function<bool()> &ready)
{
    QWidget window;
    AppTheme::applyTo(window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitFor(ready, 10000)) {
        std::fprintf(stderr, "%s: the screen did not load\n", qPrintable(path));
        return false;
    }
    QTest::qWait(300); // let the header image and the list settle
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
    // One demo product with every optional section of the sheet filled.
    const QString id = QStringLiteral("4");
    fx.backend.collection(QStringLiteral("/products/"))
        .update(id,
                Json{{"description", "Crunchy wheat biscuits in a 400 g family pack."},
                     {"notes", "Reorder from Kampala Wholesale every second Monday."},
                     {"expiry_date", json::toStd(QDate::currentDate().addDays(20).toString(Qt::ISODate))}},
                true);
    auto &product = fx.container.read(productProvider, id);
    const auto loaded = [&] { return !product.value().isLoading(); };
    const UserModel admin = UserModel::fromJson(fx.session["user"]);
    bool saved = grab(new ProductDetailScreen(id, fx.container, [admin] { return std::optional<UserModel>(admin); }),
                      output.filePath(QStringLiteral("product-detail.png")), loaded);
    auto &categories = fx.container.read(categoriesProvider);
    auto &units = fx.container.read(unitsProvider);
    saved = grab(new EditProductScreen(id, fx.container), output.filePath(QStringLiteral("edit-product.png")),
                 [&] { return loaded() && !categories.value().isLoading() && !units.value().isLoading(); })
            && saved;
    auto &suppliers = fx.container.read(supplierListProvider);
    saved = grab(new ReceiveStockScreen(id, fx.container), output.filePath(QStringLiteral("receive-stock.png")),
                 [&] { return loaded() && suppliers.state().hasValue() && !suppliers.state().isLoading(); })
            && saved;
    return saved ? 0 : 1;
}
