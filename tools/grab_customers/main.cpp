// Shows the customer list (with the credit badge and then its dialog), the
// add-customer form, the edit form and the detail of a demo customer, one
// customer's payment history, and saves each as a
// 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_customers <output folder>
#include "features/customers/screens/AddCustomerScreen.h"
#include "features/customers/screens/AddEditCustomerScreen.h"
#include "features/customers/screens/CustomerDetailScreen.h"
#include "features/customers/screens/CustomerPaymentsScreen.h"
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
    window.reset();

    // Okello Traders is over its limit; Grace Namutebi has paid part of her credit.
    auto *detail = new CustomerDetailScreen(QStringLiteral("2"), fx.container);
    window = ScreenGrab::show(detail);
    const auto detailLoaded = [detail] {
        QScrollArea *page = detail->scrollArea();
        if (!page)
            return false;
        page->ensureWidgetVisible(detail->findChild<QWidget *>(QStringLiteral("creditSection")), 0, 24);
        return true;
    };
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("customer-detail.png")), detailLoaded) && saved;
    window.reset();

    auto *payments = new CustomerPaymentsScreen(QStringLiteral("1"), QStringLiteral("Grace Namutebi"), fx.container);
    window = ScreenGrab::show(payments);
    saved = ScreenGrab::save(window.get(), output.filePath(QStringLiteral("customer-payments.png")),
                 [payments] { return !payments->isLoading(); }) && saved;
    return saved ? 0 : 1;
}
