/*
 * Builds the checkout page that turns the cart into a recorded sale: an order summary, single or
 * split payment, a cash amount with change, optional customer details and notes, and a Complete
 * Sale button. Every field writes straight into the current-sale notifier, and the changed signals
 * of both the cart and sale notifiers redraw the summary and payment controls through
 * _refreshMethods. Split payments live only on the screen in m_splitPayments and are handed over
 * at completion. _processSale validates, calls the notifier, then opens the receipt, shows the
 * error, or asks to accept revised prices; credit goes through CreditorSelectionSheet, which picks
 * or creates a customer.
 */
#include "features/sale/screens/PaymentScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/HapticsUtil.h"
#include "core/utils/Money.h"
#include "core/utils/SoundUtil.h"
#include "core/utils/UncaughtErrors.h"
#include "core/utils/Validators.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/FloatingButtonRoom.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/CurrentSaleNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/CreditorSelectionSheet.h"
#include "features/sale/screens/PaymentScreenParts.h"
#include "features/sale/screens/UnsettledSaleNotice.h"
#include "features/shared/providers/CustomerProviders.h"
#include "features/shared/services/CustomerService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace payment_detail;

namespace {

// Display time for refusal snackbars and for the offline-creditor notice; the failure snackbars
// after a sale or a creditor request use the SnackBar default.
constexpr int refusalMs = 4000;

// An already finished task, returned by the create callback when the screen no longer exists, so
// the callback still yields a valid task without touching the screen.
QCoro::Task<> finishedTask()
{
    co_return;
}
// How long the saved-offline notice stays after a sale recorded without a connection.
constexpr int offlineSaleMs = 3000;
// Width of the unsettled-sale warning stacked above the Complete Sale button.
constexpr int unsettledNoticeWidth = 360;

// Icon name for each payment method's chip and split-payment dialog; a value outside the listed
// cases falls back to the cash icon.
QString methodChipIcon(PaymentMethod method)
{
    switch (method) {
    case PaymentMethod::cash:
        return QStringLiteral("payments");
    case PaymentMethod::card:
        return QStringLiteral("credit_card");
    case PaymentMethod::transfer:
        return QStringLiteral("account_balance");
    case PaymentMethod::mobile:
        return QStringLiteral("phone_android");
    case PaymentMethod::credit:
        return QStringLiteral("person");
    case PaymentMethod::mixed:
        return QStringLiteral("call_split");
    }
    return QStringLiteral("payments");
}

// Wrapped body-text label used for hints, dialog text and price-change lines; the colour defaults
// to secondary text.
QLabel *bodyLabel(const QString &text, QWidget *parent, const QColor &color = AppColors::textSecondary)
{
    QLabel *label = WidgetKit::textLabel(text, AppTypography::bodyMedium().font(), color, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The cart and current-sale notifiers are read once from the container and held by reference for
// the screen's life.
PaymentScreen::PaymentScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_cart(container.read(pos::cartProvider)),
      m_sale(container.read(currentSaleProvider))
{
    // Nothing of an earlier checkout (method, creditor, notes, price changes) carries over.
    m_sale.reset();
    // Back pops the route only when a router is found for this widget; otherwise the press does
    // nothing.
    m_appBar = new AppBar({.title = QStringLiteral("Payment"), .onBack = [this] {
                               if (AppRouter *router = AppRouter::of(this))
                                   router->pop();
                           }});
    // The floating actions are built first because the body needs them for its FloatingButtonRoom,
    // and the same widget is also handed to the scaffold below.
    QWidget *actions = _buildFloatingActions();
    QWidget *body = _buildBody(actions);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(m_appBar, body, actions, this));

    // The amount field and the sale's amount paid both start at the cart total, so an exact cash
    // payment is already valid without typing.
    const double total = m_cart.state().total();
    m_amountInput->setText(wholeNumber(total));
    m_sale.setAmountPaid(total);

    // Both notifiers redraw the screen on change; the two direct calls fill the summary and
    // controls once, since nothing has emitted yet.
    connect(&m_cart, &ProviderHolder::changed, this, &PaymentScreen::_onCartChanged);
    connect(&m_sale, &ProviderHolder::changed, this, &PaymentScreen::_onSaleChanged);
    _onCartChanged();
    _onSaleChanged();
}

PaymentScreen::~PaymentScreen() = default;

QWidget *PaymentScreen::_buildBody(QWidget *floatingActions)
{
    // The form scrolls vertically only; widgetResizable lets the form take the viewport's width.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("paymentForm"));
    form->setStyleSheet(QStringLiteral("#paymentForm { background: %1; }").arg(AppTheme::cssColor(AppColors::pageBackground)));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(_buildSummary());
    column->addWidget(_buildSplitSwitch());
    // The payments card reports a removed row by its index; _removeSplitPayment checks the index
    // and defers the redraw.
    m_paymentsCard = new PaymentsCard([this](int index) { _removeSplitPayment(index); }, form);
    column->addWidget(m_paymentsCard);
    column->addWidget(_buildMethodChips());
    column->addWidget(_buildAmountSection());
    column->addWidget(_buildCustomerSection());
    m_notes = new CustomInput({.label = QStringLiteral("Notes (Optional)"), .inputType = InputType::multiline,
                               .icon = QStringLiteral("note"), .maxLines = 3},
                              form);
    m_notes->setObjectName(QStringLiteral("notes"));
    // Notes are pushed to the sale on each keystroke, so the sale holds the latest text without a
    // separate save step.
    connect(m_notes, &CustomInput::textChanged, this, [this](const QString &text) { m_sale.setNotes(text); });
    column->addWidget(m_notes);
    column->addStretch();
    // The floating actions are placed at the end of the scrolling form, after the stretch.
    column->addWidget(new FloatingButtonRoom(floatingActions, form));
    scroll->setWidget(form);
    return scroll;
}

// Builds a label and value row and hands the value label back through amount so the caller keeps
// it for later updates; the total row uses a larger bold font and the primary colour.
QWidget *PaymentScreen::_summaryRow(const QString &label, QLabel *&amount, bool isTotal)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont font = isTotal ? AppTypography::titleLarge().withWeight(700).font() : AppTypography::bodyLarge().font();
    layout->addWidget(WidgetKit::textLabel(label, font, isTotal ? AppColors::textPrimary : AppColors::textSecondary, row));
    layout->addStretch();
    amount = WidgetKit::textLabel({}, font, isTotal ? AppColors::primary : AppColors::textPrimary, row);
    layout->addWidget(amount);
    return row;
}

QWidget *PaymentScreen::_buildSummary()
{
    // Order summary card; its value labels are left empty here and filled by _onCartChanged.
    QWidget *box = card(QStringLiteral("orderSummary"), this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(heading(QStringLiteral("Order Summary"), box));
    column->addWidget(_summaryRow(QStringLiteral("Items"), m_items));
    column->addWidget(_summaryRow(QStringLiteral("Subtotal"), m_subtotal));
    // The discount row is kept so _onCartChanged can hide it when there is no discount; its amount
    // uses the positive colour.
    m_discountRow = _summaryRow(QStringLiteral("Discount"), m_discount);
    WidgetKit::setTextColor(m_discount, AppColors::positiveStrong);
    column->addWidget(m_discountRow);
    auto *rule = new QFrame(box);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    column->addWidget(rule);
    column->addWidget(_summaryRow(QStringLiteral("Total"), m_total, true));
    m_total->setObjectName(QStringLiteral("totalAmount"));
    return box;
}

QWidget *PaymentScreen::_buildSplitSwitch()
{
    QWidget *box = card(QStringLiteral("splitSwitchCard"), this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(QStringLiteral("Split Payment"), AppTypography::bodyLarge().withWeight(600).font(),
                                          AppColors::textPrimary, box));
    texts->addWidget(bodyLabel(QStringLiteral("Pay with multiple methods or leave a customer balance"), box));
    row->addLayout(texts, 1);
    // Checkable toggle; a click flips the mode through _toggleSplitPayment, which then sets its
    // checked state from the flag.
    m_splitSwitch = new ToggleSwitch(AppColors::primary, box);
    m_splitSwitch->setObjectName(QStringLiteral("splitSwitch"));
    m_splitSwitch->setCheckable(true);
    connect(m_splitSwitch, &QAbstractButton::clicked, this, [this] { _toggleSplitPayment(); });
    row->addWidget(m_splitSwitch);
    return box;
}

QWidget *PaymentScreen::_buildMethodChips()
{
    auto *section = new QWidget(this);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_chipsHeading = heading(QStringLiteral("Payment Method"), section);
    column->addWidget(m_chipsHeading);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // One chip per payment method in values() order; methodChip later finds a chip by the method's
    // integer value, so that order must match those values.
    for (PaymentMethod::Value value : PaymentMethod::values()) {
        const PaymentMethod method(value);
        // method is captured by value so each chip's tap acts on its own method.
        auto *chip = new FilterChip({.label = method.displayName(), .icon = methodChipIcon(method),
                                     .onTap =
                                         [this, method] {
                                             // A choice chip already chosen does nothing.
                                             if (!m_isSplitPayment && m_sale.state().selectedPaymentMethod == method)
                                                 return;
                                             _selectPaymentMethod(method);
                                         },
                                     .color = AppColors::primary},
                                    section);
        // Object names of the form method_ plus the method name let each chip be found by name.
        chip->setObjectName(QStringLiteral("method_") + method.name());
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch();
    column->addLayout(chips);
    return section;
}

QWidget *PaymentScreen::_buildAmountSection()
{
    // Shown only for cash in single-payment mode; see _refreshMethods.
    m_amountSection = new QWidget(this);
    auto *column = new QVBoxLayout(m_amountSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(heading(QStringLiteral("Amount Received"), m_amountSection));
    // The calculator icon opens the quick amounts for the cart total at the moment it is pressed.
    m_amountInput = new CustomInput(
        {.hint = QStringLiteral("Enter amount received"),
         .inputType = InputType::decimal,
         .prefixText = QStringLiteral("UGX "),
         .validator = [this](const QString &text) -> std::optional<QString> {
             // Checks run in order: empty text, then text that cannot be read or turned into
             // cents, then an amount that covers does not accept against the current cart total.
             if (text.isEmpty())
                 return QStringLiteral("Please enter amount received");
             const auto amount = readAmount(text);
             if (!amount || !Money::cents(*amount))
                 return QStringLiteral("Please enter a valid amount");
             const double total = m_cart.state().total();
             if (!covers(*amount, total))
                 return QStringLiteral("Amount must be at least ") + Formatters::currency(total);
             return std::nullopt;
         },
         .inputFormatters = QList<InputFormatter>{InputFormatters::decimal()},
         .suffixIcon = QStringLiteral("calculate"),
         .onSuffixPressed = [this] { _showQuickAmounts(m_cart.state().total()); }},
        m_amountSection);
    m_amountInput->setObjectName(QStringLiteral("amountReceived"));
    // Only readable text updates the sale, so clearing or garbling the field leaves the earlier
    // amount paid in the sale; the validator still rejects the field at completion.
    connect(m_amountInput, &CustomInput::textChanged, this, [this](const QString &text) {
        if (const auto amount = readAmount(text))
            m_sale.setAmountPaid(*amount);
    });
    column->addWidget(m_amountInput);

    m_changeBox = new QWidget(m_amountSection);
    m_changeBox->setObjectName(QStringLiteral("changeBox"));
    m_changeBox->setAttribute(Qt::WA_StyledBackground);
    // Green tinted box, hidden by _refreshMethods unless the amount paid covers the total.
    m_changeBox->setStyleSheet(QStringLiteral("#changeBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                   .arg(AppTheme::cssColor(AppColors::positiveTint),
                                        AppTheme::cssColor(AppColors::positiveStrong)));
    auto *row = new QHBoxLayout(m_changeBox);
    row->setContentsMargins(16, 12, 16, 12);
    const QFont bold = AppTypography::titleMedium().withWeight(700).font();
    row->addWidget(WidgetKit::textLabel(QStringLiteral("Change"), bold, AppColors::positiveStrong, m_changeBox));
    row->addStretch();
    m_change = WidgetKit::textLabel({}, bold, AppColors::positiveStrong, m_changeBox);
    m_change->setObjectName(QStringLiteral("changeAmount"));
    row->addWidget(m_change);
    column->addWidget(m_changeBox);
    return m_amountSection;
}

QWidget *PaymentScreen::_buildCustomerSection()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Name and phone are optional and pushed to the sale on every change.
    m_customerName = new CustomInput({.label = QStringLiteral("Customer Name"), .icon = QStringLiteral("person")}, content);
    m_customerName->setObjectName(QStringLiteral("customerName"));
    connect(m_customerName, &CustomInput::textChanged, this,
            [this](const QString &text) { m_sale.setCustomerName(text); });
    m_customerPhone = new CustomInput({.label = QStringLiteral("Customer Phone"),
                                       .inputType = InputType::phone,
                                       .icon = QStringLiteral("phone"),
                                       .validator = [](const QString &text) -> std::optional<QString> {
                                           // An empty phone is accepted; anything typed must pass
                                           // Validators::phone.
                                           if (text.isEmpty())
                                               return std::nullopt;
                                           return Validators::phone(text, true);
                                       }},
                                      content);
    m_customerPhone->setObjectName(QStringLiteral("customerPhone"));
    connect(m_customerPhone, &CustomInput::textChanged, this,
            [this](const QString &text) { m_sale.setCustomerPhone(text); });
    column->addWidget(m_customerName);
    column->addWidget(m_customerPhone);
    // Collapsible section; _validateForm expands it when the phone is invalid so its error can be
    // seen.
    m_customerSection = new ExpandableSection(QStringLiteral("Customer Details (Optional)"), content, this);
    return m_customerSection;
}

// "Complete Sale" with the warning of a sale that may already be recorded above it.
QWidget *PaymentScreen::_buildFloatingActions()
{
    auto *actions = new QWidget;
    auto *column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The notice is given the cart and sale notifiers directly; this screen only places it and
    // fixes its width.
    m_unsettledNotice = new UnsettledSaleNotice(m_cart, m_sale, actions);
    m_unsettledNotice->setFixedWidth(unsettledNoticeWidth);
    column->addWidget(m_unsettledNotice, 0, Qt::AlignRight);
    m_completeButton = _buildCompleteButton();
    column->addWidget(m_completeButton, 0, Qt::AlignRight);
    return actions;
}

CustomButton *PaymentScreen::_buildCompleteButton()
{
    // Pressing starts _processSale without awaiting it; _onSaleChanged swaps this handler out
    // while a sale is processing.
    auto *button = new CustomButton({.text = QStringLiteral("Complete Sale"),
                                     .onPressed = [this] { runUnawaited(_processSale()); },
                                     .size = ButtonSize::large,
                                     .icon = QStringLiteral("check")});
    button->setObjectName(QStringLiteral("completeSale"));
    // A 16 px white spinner placed 16 px from the button's left edge and centred on the large
    // button height; it is shown only while processing, when the check icon is cleared.
    auto *spinner = new BusySpinner(16, Qt::white, 2, button);
    spinner->move(16, (CustomButton::heightFor(ButtonSize::large) - 16) / 2);
    spinner->hide();
    m_completeSpinner = spinner;
    return button;
}

FilterChip *PaymentScreen::methodChip(PaymentMethod method) const
{
    // Chips are indexed by the method's integer value; QList::value gives nullptr for an index out
    // of range.
    return m_chips.value(int(PaymentMethod::Value(method)));
}

bool PaymentScreen::showsAmountField() const
{
    // isHidden reads the widget's own hidden flag, so the answer holds even while the screen
    // itself is not on show.
    return !m_amountSection->isHidden();
}

QString PaymentScreen::changeText() const
{
    // Empty unless both the amount field and the change box are shown, that is a single cash
    // payment whose amount covers the total.
    return showsAmountField() && !m_changeBox->isHidden() ? m_change->text() : QString();
}

QString PaymentScreen::totalText() const
{
    return m_total->text();
}

void PaymentScreen::_onCartChanged()
{
    // Redraws the summary from the cart, then the payment controls, since the total feeds the
    // change and the split remaining.
    const pos::CartState &cart = m_cart.state();
    m_items->setText(QString::number(cart.totalItems()));
    m_subtotal->setText(Formatters::currency(cart.subtotal()));
    // Visibility checks item plus global discount while the text shows totalDiscount; a cart with
    // no discount hides the row.
    m_discountRow->setVisible(cart.itemDiscountAmount() + cart.globalDiscountAmount() > 0);
    m_discount->setText(QStringLiteral("-") + Formatters::currency(cart.totalDiscount()));
    m_total->setText(Formatters::currency(cart.total()));
    _refreshMethods();
}

void PaymentScreen::_onSaleChanged()
{
    // While processing the button reads Processing..., loses its icon and gets an empty handler in
    // place of _processSale; adjustSize fits the new text.
    const bool processing = m_sale.state().isProcessing;
    m_completeButton->setText(processing ? QStringLiteral("Processing...") : QStringLiteral("Complete Sale"));
    m_completeButton->setIconName(processing ? QString() : QStringLiteral("check"));
    m_completeButton->setOnPressed(processing ? std::function<void()>() : [this] { runUnawaited(_processSale()); });
    m_completeButton->adjustSize();
    m_completeSpinner->setVisible(processing);
    _refreshMethods();
}

// The chips, the amount field and the payments card after any change.
void PaymentScreen::_refreshMethods()
{
    // In split mode no chip is marked selected and the heading reads Add Payment; otherwise the
    // sale's single chosen method is marked.
    const CurrentSaleState &sale = m_sale.state();
    const double total = m_cart.state().total();
    m_chipsHeading->setText(m_isSplitPayment ? QStringLiteral("Add Payment") : QStringLiteral("Payment Method"));
    for (PaymentMethod::Value value : PaymentMethod::values())
        methodChip(value)->setSelected(!m_isSplitPayment && sale.selectedPaymentMethod == value);
    m_paymentsCard->setVisible(m_isSplitPayment);
    // The card is given the list and total only while visible, so its remaining amount always uses
    // the current cart total when shown.
    if (m_isSplitPayment)
        m_paymentsCard->setPayments(m_splitPayments, total);
    m_amountSection->setVisible(!m_isSplitPayment && sale.selectedPaymentMethod == PaymentMethod::cash);
    // The change box needs a recorded amount paid that covers the total; the change text is still
    // computed either way but only seen when the box is shown.
    const bool covered = sale.amountPaid && covers(*sale.amountPaid, total);
    m_changeBox->setVisible(covered);
    m_change->setText(Formatters::currency(sale.getChange(total)));
}

// Keeps the field text and the sale's amount paid in step.
void PaymentScreen::_setAmountToTotal(double total)
{
    m_amountInput->setText(wholeNumber(total));
    m_sale.setAmountPaid(total);
}

void PaymentScreen::_selectPaymentMethod(PaymentMethod method)
{
    // In split mode every chip, credit included, adds a payment through a dialog rather than
    // choosing a method.
    if (m_isSplitPayment) {
        _showAddSplitPaymentDialog(method);
        return;
    }
    HapticsUtil::light();
    // Credit is not set here: the method becomes credit only once a creditor is chosen or created,
    // so dismissing the sheet leaves the earlier method in place.
    if (method == PaymentMethod::credit) {
        _showCreditorSelectionDialog();
        return;
    }
    m_sale.setPaymentMethod(method);
    // Non-cash methods take exactly the total so the amount check at completion passes; cash keeps
    // what was typed.
    if (method != PaymentMethod::cash)
        _setAmountToTotal(m_cart.state().total());
}

void PaymentScreen::_toggleSplitPayment()
{
    // Turning split mode off drops every added payment.
    m_isSplitPayment = !m_isSplitPayment;
    if (!m_isSplitPayment)
        m_splitPayments.clear();
    // The switch's checked state is set from the flag so the two cannot drift apart.
    m_splitSwitch->setChecked(m_isSplitPayment);
    HapticsUtil::light();
    _refreshMethods();
}

ModalOverlay *PaymentScreen::_showQuickAmounts(double total)
{
    // Bottom sheet of quick amounts; each row sets the field and the amount paid, then closes the
    // overlay.
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("quickAmounts"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(QStringLiteral("#quickAmounts { background: white; border-top-left-radius: 20px;"
                                        " border-top-right-radius: 20px; }"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(4);
    column->addWidget(heading(QStringLiteral("Quick Amounts"), sheet));
    auto *rule = new QFrame(sheet);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    column->addWidget(rule);
    auto *overlay = new ModalOverlay(this, sheet, ModalOverlay::Placement::bottom);
    // A row can be pressed after the screen is gone; the guard skips the field update but the
    // overlay still closes.
    QPointer<PaymentScreen> self(this);
    for (double amount : quickAmounts(total)) {
        auto *row = new CustomButton({.text = Formatters::currency(amount),
                                      .onPressed =
                                          [self, overlay, amount] {
                                              if (self) {
                                                  self->m_amountInput->setText(wholeNumber(amount));
                                                  self->m_sale.setAmountPaid(amount);
                                              }
                                              overlay->done(1);
                                          },
                                      .variant = ButtonVariant::text},
                                     sheet);
        row->setObjectName(QStringLiteral("quickAmount"));
        auto *line = new QHBoxLayout;
        line->addWidget(row);
        line->addStretch();
        // Only amounts that cover the total show their change; for example 50,000 against a 42,000
        // total shows a change of 8,000.
        if (covers(amount, total)) {
            QLabel *change = WidgetKit::textLabel(QStringLiteral("Change: ") + Formatters::currency(amount - total),
                                                  AppTypography::bodyMedium().withWeight(600).font(),
                                                  AppColors::positiveStrong, sheet);
            change->setObjectName(QStringLiteral("quickChange"));
            line->addWidget(change);
        }
        column->addLayout(line);
    }
    column->addStretch();
    // The panel height is the sheet's preferred height plus 24 px over the window height, capped
    // at 0.8, and qMax avoids dividing by zero; a 376 px sheet in an 800 px window gives 0.5,
    // while a 900 px sheet gives 0.8.
    const int height = qMax(1, window()->height());
    overlay->setPanelHeightFactor(qMin(0.8, (sheet->sizeHint().height() + 24) / double(height)));
    overlay->open();
    return overlay;
}

AppDialog *PaymentScreen::_showAddSplitPaymentDialog(PaymentMethod method)
{
    // Remaining is computed once when the dialog opens and captured by value; the Add check
    // compares against that figure.
    const double remaining = remainingAmount(m_cart.state().total(), m_splitPayments);
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Add ") + method.displayName() + QStringLiteral(" Payment"),
                                        .icon = methodChipIcon(method)});
    auto *amount = new CustomInput({.label = QStringLiteral("Amount"),
                                    .hint = QStringLiteral("Enter amount"),
                                    .inputType = InputType::decimal,
                                    .prefixText = QStringLiteral("UGX "),
                                    .inputFormatters = QList<InputFormatter>{InputFormatters::decimal()}},
                                   dialog->panel());
    amount->setObjectName(QStringLiteral("splitAmount"));
    // Pre-filled with the remaining amount, so a single press of Add settles the balance.
    amount->setText(wholeNumber(remaining));
    dialog->body()->addWidget(amount);
    QLabel *remainingLine = bodyLabel(QStringLiteral("Remaining: ") + Formatters::currency(remaining), dialog->panel());
    remainingLine->setObjectName(QStringLiteral("splitRemaining"));
    dialog->body()->addWidget(remainingLine);
    CustomInput *reference = nullptr;
    // Cash has no reference field; card asks for the last four digits, other methods for a
    // transaction ID.
    if (method != PaymentMethod::cash) {
        reference = new CustomInput(
            {.label = QStringLiteral("Reference Number"),
             .hint = method == PaymentMethod::card ? QStringLiteral("Last 4 digits") : QStringLiteral("Transaction ID")},
            dialog->panel());
        reference->setObjectName(QStringLiteral("splitReference"));
        dialog->body()->addWidget(reference);
    }
    // Cancel closes with 0; Add validates and closes only when the payment was added.
    dialog->addAction(QStringLiteral("Cancel"), 0);
    QPointer<PaymentScreen> self(this);
    dialog->addAction(
        QStringLiteral("Add"),
        [self, dialog, amount, reference, method, remaining] {
            // Text that cannot be read as cents shows an error, a zero or negative amount returns
            // with the dialog still open, and more than the remaining shows the remaining.
            if (!self)
                return;
            const auto value = readAmount(amount->text());
            const std::optional<qint64> hundredths = value ? Money::cents(*value) : std::nullopt;
            if (!hundredths) {
                SnackBar::error(self, QStringLiteral("Please enter a valid amount"));
                return;
            }
            if (*hundredths <= 0)
                return;
            if (!covers(remaining, *value)) {
                SnackBar::error(self, QStringLiteral("Amount exceeds remaining ") + Formatters::currency(remaining));
                return;
            }
            // An empty reference is stored as no reference; notes are not set by this dialog.
            const QString ref = reference ? reference->text() : QString();
            self->m_splitPayments.append(
                {.method = method,
                 .amount = *value,
                 .reference = ref.isEmpty() ? std::nullopt : std::optional(ref),
                 .notes = std::nullopt});
            HapticsUtil::light();
            // Redraws the payments card with the new row before the dialog closes.
            self->_refreshMethods();
            dialog->done(1);
        },
        ButtonVariant::primary);
    dialog->open();
    amount->setFocus();
    return dialog;
}

void PaymentScreen::_removeSplitPayment(int index)
{
    // Out-of-range indices are ignored, so nothing is removed or redrawn.
    if (index < 0 || index >= m_splitPayments.size())
        return;
    m_splitPayments.removeAt(index);
    HapticsUtil::light();
    // Deferred: the press came from the row being replaced.
    QMetaObject::invokeMethod(this, &PaymentScreen::_refreshMethods, Qt::QueuedConnection);
}

ModalOverlay *PaymentScreen::_showCreditorSelectionDialog()
{
    const double total = m_cart.state().total();
    QPointer<PaymentScreen> self(this);
    // The overlay pointer is shared by both callbacks but only filled after open returns; as a
    // QPointer it becomes null once the overlay is destroyed, so each callback checks it before
    // calling done.
    auto sheet = std::make_shared<QPointer<ModalOverlay>>();
    // The chosen customer is written to the sale through this pointer even when the screen is
    // gone; only the screen-side step needs self.
    CurrentSaleNotifier *sale = &m_sale;
    ModalOverlay *overlay = CreditorSelectionSheet::open(
        this, m_container.read(customerServiceProvider), total,
        [self, sale, sheet, total](const CustomerModel &customer) {
            // The customer goes into the sale before _useCreditor sets the credit method and full
            // amount, and the sheet closes last.
            sale->setCustomer(customer.id, customer.name, customer.phone);
            if (self)
                self->_useCreditor(total);
            if (*sheet)
                (*sheet)->done(1);
        },
        // Not a coroutine itself: a lambda coroutine's by-value parameters are unsafe with this compiler.
        [self, sheet, total](QString name, std::optional<QString> phone) -> QCoro::Task<> {
            // With the screen gone nothing is created and a finished task is returned.
            if (!self)
                return finishedTask();
            return self->_createCreditor(std::move(name), std::move(phone), total, *sheet);
        });
    *sheet = overlay;
    return overlay;
}

// A creditor chosen or created: the sale goes on credit for the whole total.
void PaymentScreen::_useCreditor(double total)
{
    // Credit records the whole total as paid, so a 30,000 total gives an amount paid of 30,000 and
    // the completion check passes.
    m_sale.setPaymentMethod(PaymentMethod::credit);
    _setAmountToTotal(total);
}

QCoro::Task<> PaymentScreen::_createCreditor(QString name, std::optional<QString> phone, double total,
                                             QPointer<ModalOverlay> sheet)
{
    // Guards held across the await: the screen, the sale notifier and the sheet may each be
    // destroyed while the request runs.
    QPointer<PaymentScreen> self(this);
    CustomerService &service = m_container.read(customerServiceProvider);
    QPointer<CurrentSaleNotifier> sale(&m_sale);
    // The phone is sent as JSON null unless one was given.
    Json body{{"name", json::toStd(name)}, {"phone", nullptr}};
    if (phone)
        body["phone"] = json::toStd(*phone);
    try {
        const CustomerModel created = co_await service.createCustomer(body);
        // On success the created customer's id, name and phone go into the sale, then credit is
        // set and the sheet closed, each step skipped if its object is gone.
        if (sale)
            sale->setCustomer(created.id, created.name, created.phone);
        if (self)
            _useCreditor(total);
        if (sheet)
            sheet->done(1);
    } catch (const std::exception &error) {
        if (KeptWrite::isKept(error)) {
            // The queue creates the customer once online; the sale carries the typed name.
            if (sale)
                sale->setCustomerWithoutId(name, phone);
            if (self)
                _useCreditor(total);
            // The offline notice is shown only when the sheet was still open and the screen still
            // exists.
            if (sheet) {
                sheet->done(1);
                if (self)
                    SnackBar::showMessage(this, QStringLiteral("Creditor will be created when online"),
                                          AppTheme::warningColor, refusalMs);
            }
        } else if (self && sheet) {
            // Any other error is shown only if both the screen and the sheet still exist, and the
            // sheet is left open.
            SnackBar::error(this, getErrorMessage(error));
        }
    }
}

bool PaymentScreen::_validateForm()
{
    bool valid = true;
    // The amount is validated only when its field is shown; validate() sits before && so it always
    // runs and shows its own message.
    if (showsAmountField())
        valid = m_amountInput->validate() && valid;
    // The phone is validated every time; on failure its section is opened so the message is
    // visible.
    if (!m_customerPhone->validate()) {
        m_customerSection->setExpanded(true);
        valid = false;
    }
    return valid;
}

// Refusals vibrate, beep and show the message for refusalMs.
void PaymentScreen::_refuse(const QString &message)
{
    HapticsUtil::error();
    SoundUtil::playErrorBeep();
    SnackBar::error(this, message, refusalMs);
}

QCoro::Task<> PaymentScreen::_processSale()
{
    // A sale already processing, or a form with a field error, ends here without a refusal; field
    // errors are shown by validate().
    if (m_sale.state().isProcessing || !_validateForm())
        co_return;
    // Cart rules are checked next, and any problem text is shown as given.
    if (const auto problem = m_cart.validateCart()) {
        _refuse(*problem);
        co_return;
    }
    // The cart is copied because the checkout empties the basket, while the items, discount and
    // total used below must stay as sent.
    const pos::CartState cart = m_cart.state();
    const CurrentSaleState &sale = m_sale.state();
    // A single payment needs a method and an amount that covers the total; a split needs at least
    // one payment, and its sum is not checked here.
    if (!m_isSplitPayment) {
        if (!sale.selectedPaymentMethod) {
            _refuse(QStringLiteral("Please select a payment method"));
            co_return;
        }
        if (!sale.amountPaid || !covers(*sale.amountPaid, cart.total())) {
            _refuse(QStringLiteral("Insufficient payment amount"));
            co_return;
        }
    } else if (m_splitPayments.isEmpty()) {
        _refuse(QStringLiteral("Please add at least one payment"));
        co_return;
    }

    HapticsUtil::medium();
    // Each cart item becomes a sale item; only the cart-wide discount is passed separately.
    QList<SaleItemModel> items;
    items.reserve(cart.items.size());
    for (const pos::CartItem &item : cart.items)
        items.append(item.toSaleItemModel());
    const double discount = cart.globalDiscountAmount();
    // After the await the screen and notifier may be gone; self and checkout guard them, and
    // notifier is a reference taken before suspending.
    QPointer<PaymentScreen> self(this);
    QPointer<CurrentSaleNotifier> checkout(&m_sale);
    CurrentSaleNotifier &notifier = m_sale;
    std::optional<SaleModel> recorded;
    if (m_isSplitPayment)
        recorded = co_await notifier.processSaleWithSplitPayments(items, m_splitPayments, discount, cart.total());
    else
        recorded = co_await notifier.processSale(items, discount, cart.total());
    // shown() is true only while the screen exists and is visible, so a hidden screen gets no
    // success or failure feedback.
    const auto shown = [&self] { return self && self->isVisible(); };

    if (recorded) {
        // The checkout has emptied the basket, whether or not the screen is still shown.
        if (!shown())
            co_return;
        HapticsUtil::success();
        SoundUtil::playChaChing();
        // An offline sale still counts as recorded; it additionally shows a warning that it will
        // sync later.
        if (checkout && checkout->state().wasOffline)
            SnackBar::showMessage(this, QStringLiteral("Sale saved offline. Will sync when online."),
                                  AppTheme::warningColor, offlineSaleMs);
        // Split payments are cleared before going to the receipt route built from the recorded
        // sale's id.
        m_splitPayments.clear();
        if (AppRouter *router = AppRouter::of(this))
            router->go(Location::withIds(QStringLiteral("/receipt/:id"), {recorded->id}));
        co_return;
    }
    // Failure feedback needs both the screen shown and the notifier alive.
    if (!shown() || !checkout)
        co_return;
    HapticsUtil::error();
    SoundUtil::playErrorBeep();
    const CurrentSaleState &outcome = checkout->state();
    // Price changes reported by the checkout lead to the confirm dialog instead of an error
    // message, and the sale is not retried.
    if (!outcome.priceChanges.isEmpty()) {
        co_await _confirmReprices(outcome.priceChanges);
        co_return;
    }
    // Falls back to a generic message when the notifier gave none.
    SnackBar::error(this, outcome.errorMessage.value_or(QStringLiteral("Failed to process sale")));
}

// changes is taken by value so it lives in the coroutine frame across the dialog's await.
QCoro::Task<> PaymentScreen::_confirmReprices(QList<Json> changes)
{
    // Tapping outside cannot dismiss it; the answer is 0 for Keep reviewing and 1 for Accept
    // revised prices.
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Prices changed"), .icon = QStringLiteral("price_change"),
                                        .width = 460, .barrierDismissible = false});
    dialog->body()->addWidget(
        bodyLabel(QStringLiteral("Confirm the revised prices before completing this sale."), dialog->panel(),
                  AppColors::textPrimary));
    for (const Json &change : changes) {
        QLabel *line = bodyLabel(priceChangeLine(change), dialog->panel(), AppColors::textPrimary);
        line->setObjectName(QStringLiteral("priceChange"));
        line->setFont(AppTypography::bodyMedium().withWeight(600).font());
        dialog->body()->addWidget(line);
    }
    dialog->body()->addWidget(bodyLabel(
        QStringLiteral("Payment is not changed automatically. Review the total and tender after accepting."),
        dialog->panel()));
    dialog->addAction(QStringLiteral("Keep reviewing"), 0);
    dialog->addAction(QStringLiteral("Accept revised prices"), 1, ButtonVariant::primary);
    QPointer<PaymentScreen> self(this);
    dialog->open();
    const int answer = co_await dialog->answer();
    if (!self || answer != 1)
        co_return;
    // Only on Accept are the prices applied to the cart and the sale's price changes cleared;
    // payment is left for the user to review before pressing Complete Sale again.
    m_cart.applyReprices(repricesOf(changes));
    m_sale.clearPriceChanges();
    SnackBar::showMessage(this, QStringLiteral("Prices updated. Review payment, then complete the sale."));
}
