/*
 * Builds the void confirmation: a wrapped question naming the purchase and a multi-line reason
 * field. "Void Purchase" requires a trimmed reason of at least minimumReasonLength characters,
 * then awaits PurchaseListNotifier::voidPurchase with m_voidKey's key as the idempotency key. The
 * key is told of success or of the failure. The dialog closes with 1 on success or on a failure
 * KeptWrite shows as kept; otherwise it stays open with an error snack bar.
 */
#include "features/purchases/screens/VoidPurchaseDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/purchases/providers/PurchaseListNotifier.h"
#include "features/purchases/screens/PurchaseScreenParts.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

VoidPurchaseDialog::VoidPurchaseDialog(QWidget *context, PurchaseListNotifier &purchases,
                                       const PurchaseModel &purchase)
    : AppDialog(context, {.title = QStringLiteral("Void Purchase"), .icon = QStringLiteral("cancel"),
                          .iconColor = AppColors::error, .width = 448}),
      m_purchases(purchases), m_purchaseId(purchase.id)
{
    QLabel *question = WidgetKit::textLabel(QStringLiteral("Are you sure you want to void \"")
                                                + purchase_screens::purchaseTitle(purchase) + QStringLiteral("\"?"),
                                            AppTypography::bodyMedium().font(), AppColors::textPrimary, panel());
    // Wrapping keeps a long purchase title from widening the fixed 448-wide dialog.
    question->setWordWrap(true);
    body()->addWidget(question);
    m_reason = new CustomInput({.label = QStringLiteral("Reason for voiding *"), .inputType = InputType::multiline,
                                .icon = QStringLiteral("notes"), .maxLines = 3},
                               panel());
    m_reason->setObjectName(QStringLiteral("voidReason"));
    body()->addWidget(m_reason);
    addAction(QStringLiteral("Cancel"), 0);
    addAction(QStringLiteral("Void Purchase"), [this] { _submit(); }, ButtonVariant::danger);
}

QCoro::Task<> VoidPurchaseDialog::_submit()
{
    // Trimming keeps padding from counting towards the minimum: "   short   " counts as 5
    // characters and is refused.
    const QString reason = m_reason->text().trimmed();
    if (reason.size() < minimumReasonLength) {
        SnackBar::error(this, QStringLiteral("Please provide a reason (min 10 characters)"));
        co_return;
    }
    // A live dialog is checked again after the await; the window is kept as the parent of the
    // success message shown after done(1).
    QPointer self(this);
    QWidget *window = this->window();
    const QString id = m_purchaseId;
    PurchaseRequestOptions options{.idempotencyKey = m_voidKey.key()};
    try {
        // options is moved in here; it is not read again.
        co_await m_purchases.voidPurchase(id, reason, std::move(options));
        if (!self)
            co_return;
        m_voidKey.succeeded();
        SnackBar::success(window, QStringLiteral("Purchase voided"));
        done(1);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        // The failure goes to the key before anything is shown, whichever way it is then reported.
        m_voidKey.failed(failure);
        if (KeptWrite::showIfKept(window, failure))
            done(1);
        else
            SnackBar::error(this, getErrorMessage(failure));
    }
}
