// Shows the creditors list and the page of a demo creditor (Okello Traders,
// with credit sales, one of five lines) with its record-payment sheet open,
// and saves each as a 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_creditors <output folder>
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "features/creditors/screens/CreditorDetailScreen.h"
#include "features/creditors/screens/CreditorsScreen.h"
#include "features/creditors/screens/RecordPaymentSheet.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);
    // The demo's sales again, in the signed-in shop.
    addDemoSales(fx.backend, fx.session["user"], fx.session["user"]);

    auto *list = new CreditorsScreen(fx.container);
    std::unique_ptr<QWidget> window = ScreenGrab::show(list);
    bool saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("creditors.png")),
                                  [list] { return list->pageState() == QLatin1String("data"); });
    window.reset();

    auto *detail = new CreditorDetailScreen(QStringLiteral("2"), fx.container);
    window = ScreenGrab::show(detail);
    const auto loaded = [detail] {
        return detail->pageState() == QLatin1String("data") && detail->salesContent()
               && detail->salesContent()->objectName() == QLatin1String("salesList");
    };
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("creditor-detail.png")), loaded) && saved;
    const auto sheetShown = [detail] {
        if (!detail->window()->findChild<RecordPaymentSheet *>())
            detail->openRecordPayment();
        auto *sheet = detail->window()->findChild<RecordPaymentSheet *>();
        sheet->amountInput()->setText(QStringLiteral("200000"));
        sheet->notesInput()->setText(QStringLiteral("Cash payment"));
        return true;
    };
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("creditor-payment.png")), sheetShown) && saved;
    return saved ? 0 : 1;
}
