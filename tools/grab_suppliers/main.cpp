// Shows the supplier book over the demo suppliers (with the balance badge),
// the suppliers-with-balance dialog and one supplier's detail, and saves each
// as a 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_suppliers <output folder>
#include "core/state/AsyncNotifier.h"
#include "core/widgets/ModalOverlay.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "features/suppliers/screens/SuppliersScreen.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

namespace {

void closeDialogs(QWidget *window)
{
    // Every open overlay is closed with noAnswer, so the dialog from the balance shot does not
    // cover the detail shot.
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

    auto &suppliers = fx.container.read(supplierListProvider);
    auto &withBalance = fx.container.read(suppliersWithBalanceProvider);
    auto *screen = new SuppliersScreen(fx.container);
    // The screen is shown in one window that is kept for all three saves, so the dialog opened by
    // the click and the detail view are captured in the same window.
    std::unique_ptr<QWidget> window = ScreenGrab::show(screen);
    const auto loaded = [&] {
        // The list is ready when the supplier list holds a value and is no longer loading, the
        // with-balance list has loaded and the balance badge button is visible.
        return suppliers.state().hasValue() && !suppliers.state().isLoading() && !withBalance.value().isLoading()
               && screen->balanceButton()->isVisible();
    };
    bool saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("suppliers.png")), loaded);

    screen->balanceButton()->click();
    // The dialog opened by the click is saved at once, with no further wait.
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("suppliers-balance.png")), [] { return true; })
            && saved;
    closeDialogs(window.get());

    // This line needs the with-balance list to hold at least one supplier; its first entry is the
    // one whose detail is shown.
    screen->_showSupplierDetails(withBalance.value().value().first());
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("supplier-detail.png")), [] { return true; })
            && saved;
    return saved ? 0 : 1;
}
