// Shows the stock-transfer list, the detail of a shop-to-shop transfer and
// the new-transfer form (a shop-to-shop transfer half filled) against the
// demo transfers and saves each as a 1280 x 720 PNG (QWidget::grab,
// offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_transfers <output folder>
#include "core/widgets/CustomInput.h"
#include "core/widgets/DropdownField.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "features/stock_transfers/screens/AddStockTransferScreen.h"
#include "features/stock_transfers/screens/StockTransferDetailScreen.h"
#include "features/stock_transfers/screens/StockTransferListScreen.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <cstdio>

namespace {

void choose(DropdownField *field, const QString &value)
{
    // The item is looked up by its data rather than its shown text, so "6" means the item whose
    // data is "6".
    field->choose(field->comboBox()->findData(value));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);

    auto &list = fx.container.read(transferListProvider);
    auto *listScreen = new StockTransferListScreen(fx.container);
    bool saved = ScreenGrab::grab(listScreen, output.filePath(QStringLiteral("stock-transfers.png")),
                                  [&list] { return !list.state().isLoading(); });

    // The !shopToShop test keeps the first shop-to-shop transfer in list order, not the last.
    std::optional<QString> shopToShop;
    if (list.state().hasValue()) {
        for (const StockTransfer &transfer : list.state().value()) {
            if (transfer.transferType == TransferType::shopToShop && !shopToShop)
                shopToShop = transfer.id;
        }
    }
    if (shopToShop) {
        auto *detail = new StockTransferDetailScreen(*shopToShop, fx.container);
        // The detail is captured once its view reports "transfer".
        saved = ScreenGrab::grab(detail, output.filePath(QStringLiteral("stock-transfer-detail.png")),
                                 [detail] { return detail->view() == QLatin1String("transfer"); })
                && saved;
    } else {
        std::fprintf(stderr, "no shop-to-shop demo transfer\n");
        // A missing transfer counts as a failure, but the form is still captured.
        saved = false;
    }

    auto *form = new AddStockTransferScreen(fx.container);
    // The wait may be checked many times, and this flag makes the type and product picks happen
    // only once, on the first check after the products have loaded.
    bool chosen = false;
    saved = ScreenGrab::grab(form, output.filePath(QStringLiteral("add-stock-transfer.png")),
                             [form, &chosen] {
                                 // While the product list is empty, the products have not loaded
                                 // and nothing can be picked yet.
                                 if (form->productField()->count() == 0)
                                     return false;
                                 if (!chosen) {
                                     chosen = true;
                                     choose(form->typeField(), QStringLiteral("shop_to_shop"));
                                     choose(form->productField(), QStringLiteral("6"));
                                 }
                                 // After the picks, the wait lasts until the destination field
                                 // reports the dropdown state, so prepare can choose "jinja-6"
                                 // from it.
                                 return form->destinationState() == QLatin1String("dropdown");
                             },
                             {.prepare = [form] {
                                 // prepare runs only after the wait is met, so the destination
                                 // list is already filled.
                                 choose(form->destinationField(), QStringLiteral("jinja-6"));
                                 form->quantityInput()->setText(QStringLiteral("10"));
                                 form->fromInput()->setText(QStringLiteral("Kampala Road Shop"));
                                 form->reasonInput()->setText(QStringLiteral("Weekend promotion"));
                             }})
            && saved;
    return saved ? 0 : 1;
}
