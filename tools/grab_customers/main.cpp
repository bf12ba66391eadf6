// Shows the customer list (with the credit badge and then its dialog), the
// add-customer form and the edit form of a demo customer, and saves each as a
// 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_customers <output folder>
#include "features/customers/screens/AddCustomerScreen.h"
#include "features/customers/screens/AddEditCustomerScreen.h"
#include "features/customers/screens/CustomersScreen.h"
#include "features/shared/providers/CustomerProviders.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>


int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);

    auto &customers = fx.container.read(customerListProvider);
    auto &withCredit = fx.container.read(customersWithCreditProvider);
    auto *list = new CustomersScreen(fx.container);
    std::unique_ptr<QWidget> window = ScreenGrab::show(list);
    const auto listLoaded = [&] {
        return !customers.state().customers.isEmpty() && !customers.state().isLoading
               && !withCredit.value().isLoading() && list->creditButton()->isVisible();
    };
    bool saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("customers.png")), listLoaded);
    list->creditButton()->click();
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("customers-credit.png")), [] { return true; }) && saved;
    window.reset();

    auto *add = new AddCustomerScreen(fx.container);
    window = ScreenGrab::show(add);
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("add-customer.png")), [] { return true; }) && saved;
    window.reset();

    // Okello Traders (a company, a limit, credit owed and a discount), scrolled
    // to its financial settings and the save button.
    auto *edit = new AddEditCustomerScreen(QStringLiteral("2"), fx.container);
    window = ScreenGrab::show(edit);
    const auto scrolledDown = [edit] {
        if (edit->isLoading())
            return false;
        QScrollBar *bar = edit->findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        return true;
    };
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("edit-customer.png")), scrolledDown) && saved;
    return saved ? 0 : 1;
}
