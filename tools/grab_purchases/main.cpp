// Shows the purchases screen over the demo purchases (every payment and
// delivery state), one purchase's detail and the receive-stock dialog, and
// the new purchase dialog with two lines, and saves each as a 1280 x 720 PNG
// (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_purchases <output folder>
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ModalOverlay.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/purchases/screens/AddPurchaseDialog.h"
#include "features/purchases/screens/PurchasesScreen.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

// Looks only at the topmost open overlay: returns nullptr when none is open or when the topmost
// one is not a Dialog, since qobject_cast yields nullptr on a type mismatch.
template<class Dialog>
Dialog *topDialog(QWidget *window)
{
    const QList<ModalOverlay *> open = ModalOverlay::openOverlays(window);
    return open.isEmpty() ? nullptr : qobject_cast<Dialog *>(open.last());
}

// Answers every open overlay with noAnswer, so the next menu action opens its dialog over the bare
// list.
void closeDialogs(QWidget *window)
{
    for (ModalOverlay *overlay : ModalOverlay::openOverlays(window))
        overlay->done(ModalOverlay::noAnswer);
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

    auto &purchases = fx.container.read(purchaseListProvider);
    auto *screen = new PurchasesScreen(fx.container);
    // One shown window serves all four PNGs, so dialogs the screen opens are drawn over the list;
    // save is used on this window instead of grab.
    std::unique_ptr<QWidget> window = ScreenGrab::show(screen);
    const auto listLoaded = [&] { return !purchases.state().purchases.isEmpty() && !purchases.state().isLoading; };
    bool saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("purchases.png")), listLoaded);

    // The pending purchase with three lines outstanding.
    PurchaseModel pending;
    // If no purchase has invoice INV-7003, pending stays a default-built model and is still passed
    // to the menu actions.
    for (const PurchaseModel &purchase : purchases.state().purchases) {
        if (purchase.invoiceNumber == QStringLiteral("INV-7003"))
            pending = purchase;
    }
    // The detail and receive dialogs are saved with a ready condition that is always true.
    screen->_handleMenuAction(QStringLiteral("view"), pending);
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("purchase-detail.png")), [] { return true; })
            && saved;
    closeDialogs(window.get());
    screen->_handleMenuAction(QStringLiteral("receive"), pending);
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("purchase-receive.png")), [] { return true; })
            && saved;
    closeDialogs(window.get());

    screen->_showAddPurchaseDialog();
    // The pointer is taken right after opening, so the add dialog must be the topmost overlay,
    // since the fill check below uses it directly.
    auto *dialog = topDialog<AddPurchaseDialog>(window.get());
    const auto &products = fx.container.read(productListProvider);
    bool filled = false;
    // Fills the form at most once: it waits until the supplier choice has entries and at least two
    // products are loaded, then sets everything, and the flag makes any later call return true
    // without adding the lines again.
    const auto dialogFilled = [&] {
        if (filled)
            return true;
        if (dialog->supplierDropdown()->count() == 0 || products.state().products.size() < 2 || products.state().isLoading)
            return false;
        dialog->supplierDropdown()->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted by hand to run whatever the dialog connected to it.
        emit dialog->supplierDropdown()->activated(0);
        dialog->invoiceInput()->lineEdit()->setText(QStringLiteral("INV-7010"));
        for (const auto &[name, quantity] : {std::pair{"Rice", "24"}, std::pair{"Soap", "36"}}) {
            AddPurchaseItemDialog *item = dialog->_showAddItemDialog();
            item->productInput()->lineEdit()->setText(QString::fromLatin1(name));
            // setText does not emit textEdited, so the signal is sent by hand as typing would,
            // before the first offered product is chosen and the quantity is added.
            emit item->productInput()->lineEdit()->textEdited(QString::fromLatin1(name));
            item->chooseOffered(0);
            item->quantityInput()->setText(QString::fromLatin1(quantity));
            item->action(QStringLiteral("Add"))->click();
        }
        filled = true;
        return true;
    };
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("new-purchase.png")), dialogFilled) && saved;
    return saved ? 0 : 1;
}
