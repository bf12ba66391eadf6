/*
 * Builds the payment dialog and sends its payment. The body shows the purchase title, the balance
 * in the error colour, an amount field that starts at the balance, and a method dropdown. "Record
 * Payment" validates the amount, then awaits PurchaseListNotifier::recordPayment with
 * m_paymentKey's key as the idempotency key, and reports each outcome back to that key. The dialog
 * closes with 1 on success, or when KeptWrite shows the failed write as kept. Otherwise it stays
 * open with its input and shows the error on itself.
 */
#include "features/purchases/screens/RecordPaymentDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/Money.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/purchases/providers/PurchaseListNotifier.h"
#include "features/purchases/screens/PurchaseScreenParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace purchase_screens;

RecordPaymentDialog::RecordPaymentDialog(QWidget *context, PurchaseListNotifier &purchases,
                                         const PurchaseModel &purchase)
    : AppDialog(context, {.title = QStringLiteral("Record Payment"), .icon = QStringLiteral("payment"),
                          .iconColor = AppColors::success, .width = 448}),
      m_purchases(purchases), m_purchase(purchase)
{
    body()->addWidget(WidgetKit::textLabel(QStringLiteral("Purchase: ") + purchaseTitle(purchase),
                                           AppTypography::bodyMedium().font(), AppColors::textPrimary, panel()));
    QLabel *balance = WidgetKit::textLabel(QStringLiteral("Balance: ") + Formatters::currency(purchase.balance),
                                           AppTypography::bodyMedium().withWeight(600).font(), AppColors::error,
                                           panel());
    balance->setObjectName(QStringLiteral("balanceLine"));
    body()->addWidget(balance);
    m_amount = new CustomInput({.label = QStringLiteral("Payment Amount"), .icon = QStringLiteral("payments"),
                                .keyboardType = Qt::ImhFormattedNumbersOnly},
                               panel());
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    // The field starts at the full outstanding balance, in the text wholeNumberText gives for it.
    m_amount->setText(wholeNumberText(purchase.balance));
    body()->addWidget(m_amount);
    m_method = dropdown(QStringLiteral("paymentMethod"), paymentMethods,
                        panel());
    body()->addWidget(labelled(QStringLiteral("Payment Method"), QStringLiteral("account_balance_wallet"), m_method,
                               panel()));
    addAction(QStringLiteral("Cancel"), 0);
    // The returned task is dropped, so _submit runs on its own and must guard against the dialog
    // closing while it waits.
    addAction(QStringLiteral("Record Payment"), [this] { _submit(); }, ButtonVariant::success);
}

QCoro::Task<> RecordPaymentDialog::_submit()
{
    // Zero and negative amounts are refused, and so is any amount for which Money::cents gives no
    // value.
    const double amount = decimalOf(m_amount->text());
    if (amount <= 0 || !Money::cents(amount)) {
        SnackBar::error(this, QStringLiteral("Enter a valid amount"));
        co_return;
    }
    // The dialog can be destroyed during the await. self detects that, and window is taken now so
    // the success snack bar still has a live parent after done(1).
    QPointer self(this);
    QWidget *window = this->window();
    // id and method are copied before the await, so the request does not depend on the dialog's
    // members afterwards.
    PurchaseRequestOptions options{.idempotencyKey = m_paymentKey.key()};
    const QString id = m_purchase.id;
    const QString method = m_method->currentData().toString();
    try {
        co_await m_purchases.recordPayment(id, method, amount, options);
        if (!self)
            co_return;
        m_paymentKey.succeeded();
        SnackBar::success(window, QStringLiteral("Payment recorded successfully"));
        done(1);
    } catch (...) {
        // The exception is captured before the self check, so it can still be reported to the key
        // and to KeptWrite.
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        m_paymentKey.failed(failure);
        // A failure that KeptWrite recognises closes the dialog as if it succeeded; any other
        // failure keeps the dialog and shows getErrorMessage's text.
        if (KeptWrite::showIfKept(window, failure))
            done(1);
        else
            SnackBar::error(this, getErrorMessage(failure));
    }
}
