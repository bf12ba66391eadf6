/*
 * A bottom sheet for recording a customer's payment against what they owe. The constructor lays
 * out the amount field with a Full button, notes, and Cancel and Save. It then follows this
 * customer's customerProvider holder so that m_currentCredit and the outstanding line track its
 * latest value. Saving validates the amount against m_currentCredit and sends a negated credit
 * change under a retry key. On success it invalidates both customer providers and closes. A
 * failure whose write is kept also closes; any other failure re-enables the form.
 */
#include "features/creditors/screens/RecordPaymentSheet.h"

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/Money.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/shared/providers/CustomerProviders.h"
#include "features/shared/services/CustomerFailure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

using customer_screens::text;

namespace {

// The grip at the top of the sheet.
class Handle : public QWidget
{
public:
    explicit Handle(QWidget *parent) : QWidget(parent) { setFixedHeight(20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::grey300);
        // A 40-by-4 pill centred horizontally, 8 px from the top. In a 400-wide handle it runs
        // from x 180 to 220.
        painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
    }
};

// Nothing owed, or the shop owing the customer, leaves nothing to pay.
double payableOf(double currentCredit)
{
    // For example, 5000 gives 5000, while 0 and -300 give 0, so any positive amount then exceeds
    // the balance.
    return currentCredit > 0 ? currentCredit : 0.0;
}

} // namespace

RecordPaymentSheet::RecordPaymentSheet(QString customerId, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_customerId(std::move(customerId)), m_container(container)
{
    setObjectName(QStringLiteral("recordPaymentSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#recordPaymentSheet { background: white; border-top-left-radius: 20px;"
                                 " border-top-right-radius: 20px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(14);
    column->addWidget(new Handle(this));

    auto *title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(WidgetKit::iconLabel(QStringLiteral("payment"), AppColors::success, 26, IconStyle::filled, this));
    title->addWidget(text(QStringLiteral("Record Payment"), AppTypography::titleLarge().withWeight(700),
                          AppColors::nearBlack, this));
    title->addStretch();
    column->addLayout(title);
    m_outstanding = text({}, AppTypography::bodyLarge().withWeight(600), AppColors::error, this);
    m_outstanding->setObjectName(QStringLiteral("outstandingText"));
    column->addWidget(m_outstanding);

    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(8);
    // Any text is taken; the check on saving says what is wrong with it.
    m_amount = new CustomInput({.label = QStringLiteral("Payment Amount"),
                                .hint = QStringLiteral("Enter amount"),
                                .inputType = InputType::decimal,
                                .prefixText = QStringLiteral("UGX "),
                                .validator = [this](const QString &value) {
                                    // m_currentCredit is read when the check runs, so a credit
                                    // refreshed while the sheet is open becomes the limit.
                                    return validateAmount(value, m_currentCredit);
                                },
                                .inputFormatters = QList<InputFormatter>{}},
                               this);
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    amountRow->addWidget(m_amount, 1);
    m_full = new CustomButton({.text = QStringLiteral("Full"),
                               .onPressed = [this] { m_amount->setText(fullAmountText(m_currentCredit)); },
                               .variant = ButtonVariant::text},
                              this);
    m_full->setObjectName(QStringLiteral("fullButton"));
    amountRow->addWidget(m_full, 0, Qt::AlignBottom);
    column->addLayout(amountRow);

    m_notes = new CustomInput({.label = QStringLiteral("Notes (optional)"),
                               .hint = QStringLiteral("e.g., Cash payment, partial settlement"),
                               .inputType = InputType::multiline,
                               .maxLines = 2},
                              this);
    m_notes->setObjectName(QStringLiteral("paymentNotes"));
    column->addWidget(m_notes);
    column->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new CustomButton({.text = QStringLiteral("Cancel"), .onPressed = [this] { _close(); },
                                 .variant = ButtonVariant::secondary, .isFullWidth = true},
                                this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // The task is started and not awaited. _save's own m_saving check stops a second run while one
    // is in flight.
    m_save = new CustomButton({.text = QStringLiteral("Record Payment"), .onPressed = [this] { runUnawaited(_save()); },
                               .variant = ButtonVariant::success, .isFullWidth = true},
                              this);
    m_save->setObjectName(QStringLiteral("savePaymentButton"));
    buttons->addWidget(m_cancel, 1);
    // Stretch factors 1 and 2 make Save twice as wide as Cancel.
    buttons->addWidget(m_save, 2);
    column->addLayout(buttons);

    // Read after m_outstanding exists, because _showOutstanding writes to it. m_customer is a
    // QPointer, so a removed holder simply leaves the last credit in place.
    m_customer = &container.read(customerProvider, m_customerId);
    connect(m_customer, &ProviderHolder::changed, this, &RecordPaymentSheet::_showOutstanding);
    _showOutstanding();
}

ModalOverlay *RecordPaymentSheet::open(QWidget *context, const QString &customerId, ProviderContainer &container)
{
    auto *sheet = new RecordPaymentSheet(customerId, container);
    auto *overlay = new ModalOverlay(context, sheet, ModalOverlay::Placement::bottom);
    // The floor of 1 keeps the division below from dividing by zero on a window of no height.
    const int windowHeight = qMax(1, context->window()->height());
    // For example, a sheet hint of 476 plus 24 on a 1000-high window gives 0.5. Any sheet taller
    // than the window is capped at 1.0.
    overlay->setPanelHeightFactor(qMin(1.0, qreal(sheet->sizeHint().height() + 24) / windowHeight));
    overlay->open();
    // Focus is set after open, so it lands on an editor that is already shown.
    sheet->m_amount->editor()->setFocus(Qt::OtherFocusReason);
    return overlay;
}

std::optional<QString> RecordPaymentSheet::validateAmount(const QString &text, double currentCredit)
{
    // Surrounding spaces are ignored, so "  " counts as empty and gets the enter-an-amount
    // message.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter an amount");
    const std::optional<double> amount = readDecimalText(trimmed);
    // Rejects text that does not parse, an amount Money::cents gives nothing for, and zero or
    // below. For example, "abc" and "0" both give the invalid-amount message.
    if (!amount || !Money::cents(*amount) || *amount <= 0)
        return QStringLiteral("Please enter a valid amount");
    // Compared with payableOf: with 2000 owed, "2500" exceeds and "2000" passes; with nothing
    // owed, every positive amount exceeds.
    if (*amount > payableOf(currentCredit))
        return QStringLiteral("Amount exceeds outstanding balance");
    return std::nullopt;
}

QString RecordPaymentSheet::fullAmountText(double currentCredit)
{
    const double payable = payableOf(currentCredit);
    // The shortest form drops trailing zeros, so 2000.0 is written "2000".
    return QString::number(payable, 'f', QLocale::FloatingPointShortest);
}

void RecordPaymentSheet::_showOutstanding()
{
    // Keeps the previous credit when the holder is gone or has no value yet. Before the first load
    // this is 0, so every amount exceeds.
    if (m_customer && m_customer->value().hasValue())
        m_currentCredit = m_customer->value().value().currentCredit;
    m_outstanding->setText(QStringLiteral("Outstanding: ") + Formatters::currency(m_currentCredit));
}

void RecordPaymentSheet::_setSaving(bool saving)
{
    m_saving = saving;
    m_save->setLoading(saving);
    m_save->setEnabled(!saving);
    // Cancel is disabled as well, so the sheet cannot be closed by it while the request runs.
    m_cancel->setEnabled(!saving);
}

void RecordPaymentSheet::_close()
{
    // Does nothing unless the parent widget is a ModalOverlay.
    if (auto *overlay = qobject_cast<ModalOverlay *>(parentWidget()))
        overlay->done(ModalOverlay::noAnswer);
}

QCoro::Task<> RecordPaymentSheet::_save()
{
    // m_saving blocks a second press during a save, and validate runs the amount check before
    // anything is sent.
    if (m_saving || !m_amount->validate())
        co_return;
    _setSaving(true);
    // Lets the code after the await tell whether the sheet was destroyed in the meantime.
    QPointer<RecordPaymentSheet> self(this);
    // Copied to locals so that the steps after the await that do not need the sheet avoid touching
    // its members.
    ProviderContainer &container = m_container;
    const QString customerId = m_customerId;
    // validate has already accepted this text, so it parses to a value.
    const double amount = *readDecimalText(m_amount->text().trimmed());
    // The key is taken from m_key, so a retry after an unclear failure sends the same key and the
    // payment is applied once.
    const QString key = m_key.key();
    std::exception_ptr failure;
    try {
        // A payment is sent as a negative credit change: paying 2000 sends -2000.
        co_await container.read(customerServiceProvider).updateCredit(customerId, -amount, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // Done before the self check, so the customer and creditor lists reload even if the sheet
        // closed during the request.
        container.invalidate(customerProvider, customerId);
        container.invalidate(customersWithCreditProvider);
    }
    if (!self)
        co_return;
    // The window is taken before _close, so the snack bar has a widget that outlives the sheet.
    QWidget *window = this->window();
    if (!failure) {
        m_key.succeeded();
        _close();
        SnackBar::success(window, QStringLiteral("Payment of ") + Formatters::currency(amount)
                                      + QStringLiteral(" recorded"));
        co_return;
    }
    m_key.failed(CustomerFailure::causeOf(failure));
    // A kept write is treated like a success for the form: the sheet closes and the kept notice is
    // shown.
    if (KeptWrite::isKept(failure)) {
        // Recorded once the queue replays it; the backend has nothing new to show yet.
        _close();
        KeptWrite::showIfKept(window, failure);
        co_return;
    }
    // Only this path re-enables the form, and the next press reuses the key that m_key was told
    // had failed.
    _setSaving(false);
    SnackBar::error(this, QStringLiteral("Failed to record payment: ") + getErrorMessage(failure));
}
