// Shows the product sheet, the edit form and the receive-stock screen for a
// demo product and saves each as a 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_product <output folder>
#include "features/inventory/screens/EditProductScreen.h"
#include "features/inventory/screens/ProductDetailScreen.h"
#include "features/inventory/screens/ReceiveStockScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/suppliers/providers/SupplierProviders.h"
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
    // One demo product with every optional section of the sheet filled.
    const QString id = QStringLiteral("4");
    // The product is rewritten before any provider reads it, so all three screens load the filled
    // fields; the expiry date is counted from the day the tool runs, so it always lies 20 days
    // ahead.
    fx.backend.collection(QStringLiteral("/products/"))
        .update(id,
                Json{{"description", "Crunchy wheat biscuits in a 400 g family pack."},
                     {"notes", "Reorder from Kampala Wholesale every second Monday."},
                     {"expiry_date", json::toStd(QDate::currentDate().addDays(20).toString(Qt::ISODate))}},
                true);
    // All three grabs share this one notifier for the product, so the loaded check written once
    // serves each screen.
    auto &product = fx.container.read(productProvider, id);
    const auto loaded = [&] { return !product.value().isLoading(); };
    // The detail screen is handed a function that returns the signed-in admin each time it asks
    // for the user.
    const UserModel admin = UserModel::fromJson(fx.session["user"]);
    bool saved = ScreenGrab::grab(new ProductDetailScreen(id, fx.container, [admin] { return std::optional<UserModel>(admin); }),
                      output.filePath(QStringLiteral("product-detail.png")), loaded);
    auto &categories = fx.container.read(categoriesProvider);
    auto &units = fx.container.read(unitsProvider);
    // The edit form waits for the product and also for the category and unit lists to finish
    // loading.
    saved = ScreenGrab::grab(new EditProductScreen(id, fx.container), output.filePath(QStringLiteral("edit-product.png")),
                 [&] { return loaded() && !categories.value().isLoading() && !units.value().isLoading(); })
            && saved;
    auto &suppliers = fx.container.read(supplierListProvider);
    // Receive stock waits until the supplier list both holds a value and is no longer loading,
    // besides the product.
    saved = ScreenGrab::grab(new ReceiveStockScreen(id, fx.container), output.filePath(QStringLiteral("receive-stock.png")),
                 [&] { return loaded() && suppliers.state().hasValue() && !suppliers.state().isLoading(); })
            && saved;
    // Exits 1 if any of the three PNGs was not saved, 0 otherwise; each grab runs even after an
    // earlier one fails because saved comes second in each &&.
    return saved ? 0 : 1;
}
