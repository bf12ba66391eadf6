/*
 * Builds a signed-in backend double seeded with demo data and hosts a ScreenHost router inside a
 * shown 1280x720 window. The router's three factories build the detail, edit and receive-stock
 * screens against the shared provider container, and the detail screen reads the fixture's user
 * through a callback each time it asks. Tests move between pages with open, add rows through
 * addProduct, and find dialogs and snack bars by searching the window. The destructor removes the
 * router first, so every screen is gone before any other member is destroyed.
 */
#pragma once

#include "core/models/UserModel.h"
#include "core/widgets/QrCodeView.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/EditProductScreen.h"
#include "features/inventory/screens/ProductDetailScreen.h"
#include "features/inventory/screens/ReceiveStockScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "ScreenHost.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/FakeDatePicker.h"
#include "support/FakeFilePicker.h"
#include "support/RecordingPrinting.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The demo catalogue behind a signed-in admin, and a window whose router
// shows the inventory list page with the product screens as its children.
class ProductScreenFixture
{
public:
    ProductScreenFixture()
    {
        // Seeded before the router exists, so the first fetch of any screen already sees the demo
        // catalogue.
        seedDemoData(signedIn.backend);
        user = UserModel::fromJson(signedIn.session["user"]);
        // Each factory gets the id taken from the location; the lambdas capture this, so the
        // screens use this fixture's container and current user.
        router = std::make_unique<ScreenHost>(
            [this](const QString &id) { return new ProductDetailScreen(id, container(), [this] { return user; }); },
            [this](const QString &id) { return new EditProductScreen(id, container()); },
            [this](const QString &id) { return new ReceiveStockScreen(id, container()); });
        // The layout is parented to the window, which then owns the router's root widget; zero
        // margins let the pages fill the whole window.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window.resize(1280, 720);
        window.show();
    }

    // Members declared after router (printing and the two pickers) would otherwise be destroyed
    // before it, while screens could still refer to them.
    ~ProductScreenFixture() { router.reset(); }

    ProviderContainer &container() { return signedIn.container; }
    BackendDouble &backend() { return signedIn.backend; }
    CollectionStore &products() { return backend().collection(QStringLiteral("/products/")); }

    // A stored product: the given members over a plain in-stock product.
    QString addProduct(const Json &members)
    {
        // Defaults for a valid in-stock product; each key in members replaces the default of the
        // same name, so addProduct({{"quantity", 0}}) stores this product with zero stock.
        Json product{{"product_code", "TST-001"},
                     {"name", "Test Product"},
                     {"description", nullptr},
                     {"barcode", nullptr},
                     {"category_id", "1"},
                     {"unit_id", "1"},
                     {"cost_price", "1000.00"},
                     {"selling_price", "1250.00"},
                     {"discount_price", nullptr},
                     {"quantity", 50},
                     {"low_stock_alert", 10},
                     {"image_url", nullptr},
                     {"is_active", true},
                     {"is_featured", false},
                     {"notes", nullptr},
                     {"expiry_date", nullptr}};
        for (const auto &[key, value] : members.items())
            product[key] = value;
        // The store's save hook fills the category name and unit symbol.
        const Json created = products().add(product);
        // The id is the one the store assigned on add, returned as a QString for use in router
        // locations.
        return json::toQString(created["id"].get<std::string>());
    }

    // Opens a location and gives the page shown there once it is of type T.
    template<class T>
    T *open(const QString &location)
    {
        // Does not wait: the page is cast right after go, and the result is nullptr when the
        // current page is not a T.
        router->go(location);
        return qobject_cast<T *>(router->currentPage());
    }

    // The open dialog with the title, if any.
    AppDialog *dialog(const QString &title)
    {
        // The first AppDialog among the overlays open over the window whose title matches exactly
        // wins; other overlay types are skipped.
        for (ModalOverlay *overlay : ModalOverlay::openOverlays(&window)) {
            auto *found = qobject_cast<AppDialog *>(overlay);
            if (found && found->titleLabel()->text() == title)
                return found;
        }
        return nullptr;
    }
    int openOverlayCount() { return int(ModalOverlay::openOverlays(&window).size()); }

    // Clicks the dialog's action button.
    static void press(AppDialog *dialog, const QString &action)
    {
        // A null dialog or an unknown action records a failure naming the action; QFAIL returns
        // from this helper only, so the calling test keeps running.
        if (CustomButton *button = dialog ? dialog->action(action) : nullptr)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QFAIL(qPrintable(QStringLiteral("no action ") + action));
    }

    SnackBar *snackBar() { return SnackBar::current(&window); }
    QString snackText()
    {
        SnackBar *bar = snackBar();
        // An empty string stands for no snack bar showing, so tests can compare against "" when
        // nothing was reported.
        return bar ? bar->text() : QString();
    }

    // Declared first, so the backend and container are built before the router and the screens
    // that use them.
    SignedInBackend signedIn;
    std::optional<UserModel> user;
    QWidget window;
    std::unique_ptr<ScreenHost> router;
    RecordingPrinting printing;
    FakeFilePicker filePicker;
    FakeDatePicker datePicker;
};
