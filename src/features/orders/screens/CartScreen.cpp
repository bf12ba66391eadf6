/*
 * Builds the review screen as a stack: an empty view at index 0 and the cart at index 1, chosen by
 * whether the cart has lines. _show re-renders labels, the error and the button state on every
 * change of the cart or placement notifier. It rebuilds the line views only when the list of lines
 * differs from the one shown last. Each keystroke in the contact inputs writes all four texts back
 * into the cart. _placeOrder validates the name and phone, awaits the placement, then shows either
 * the order-placed dialog or the kept warning.
 */
#include "features/orders/screens/CartScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ContactLinks.h"
#include "core/services/SupportPhones.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/orders/providers/OrdersProviders.h"
#include "features/orders/screens/OrderCartItem.h"
#include "features/orders/screens/OrderScreenParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace order_detail;

namespace {

constexpr int contentWidth = 720;

// Returns a card frame and gives its inner column back through the reference, so the caller can
// fill the card after adding it.
QFrame *section(QVBoxLayout *&column)
{
    QFrame *frame = card();
    column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    return frame;
}

QLabel *caption(const QString &text)
{
    return WidgetKit::textLabel(text, AppTypography::bodySmall().font(), AppColors::grey600);
}

} // namespace

CartScreen::CartScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_cart(container.read(orders::cartProvider)),
      m_placement(container.read(orderPlacementProvider))
{
    setObjectName(QStringLiteral("cartScreen"));
    AppBar *bar = AppBar::forPage(this, tr("Review Order"));
    m_clear = bar->addAction(QStringLiteral("delete_outline"), tr("Clear"), [this] { showClearDialog(); });
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_clear->setText(tr("Clear"));
    m_clear->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_clear->setFixedSize(QSize(96, 40));

    m_body = new QStackedWidget;
    m_emptyView = new EmptyView({.icon = QStringLiteral("shopping_cart"),
                                 .title = tr("Your cart is empty"),
                                 .message = tr("Browse the catalog to add items"),
                                 .actionLabel = tr("Browse Catalog"),
                                 .actionIcon = QStringLiteral("shopping_bag"),
                                 .onAction = [this] {
                                     // With nothing to pop back to, the action does nothing.
                                     if (AppRouter *router = AppRouter::of(this); router && router->canPop())
                                         router->pop();
                                 }});
    // The order of these two addWidget calls fixes the indexes 0 (empty) and 1 (cart) that _show
    // switches between.
    m_body->addWidget(m_emptyView);
    m_body->addWidget(_buildCart());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(bar, m_body));

    // The inputs are filled before the textChanged connections below exist, so filling them does
    // not write back into the cart.
    const orders::CartState &cart = m_cart.state();
    m_contactName->setText(cart.contactName.value_or(QString()));
    m_contactPhone->setText(cart.contactPhone.value_or(QString()));
    m_deliveryAddress->setText(cart.deliveryAddress.value_or(QString()));
    m_notes->setText(cart.notes.value_or(QString()));
    connect(m_contactName, &CustomInput::textChanged, this, [this] {
        // Typing clears the required-field error that _placeOrder set.
        m_contactName->setErrorText(std::nullopt);
        _copyContactInfo();
    });
    connect(m_contactPhone, &CustomInput::textChanged, this, [this] {
        m_contactPhone->setErrorText(std::nullopt);
        _copyContactInfo();
    });
    connect(m_deliveryAddress, &CustomInput::textChanged, this, &CartScreen::_copyContactInfo);
    connect(m_notes, &CustomInput::textChanged, this, &CartScreen::_copyContactInfo);

    // Both notifiers feed the same render. A contact edit also fires changed, but the line views
    // are left alone unless the lines changed.
    connect(&m_cart, &ProviderHolder::changed, this, &CartScreen::_show);
    connect(&m_placement, &ProviderHolder::changed, this, &CartScreen::_show);
    // The first render; the heading, the totals and the lines start empty until here.
    _show();
}

QWidget *CartScreen::_buildCart()
{
    auto *content = new QWidget;
    content->setMaximumWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);

    QVBoxLayout *items = nullptr;
    column->addWidget(section(items));
    // Empty until _show writes "Items (n)".
    m_itemsHeading = heading({});
    m_itemsHeading->setObjectName(QStringLiteral("itemsHeading"));
    items->addWidget(m_itemsHeading);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    items->addWidget(divider);
    m_lineColumn = new QVBoxLayout;
    m_lineColumn->setSpacing(4);
    items->addLayout(m_lineColumn);

    QVBoxLayout *delivery = nullptr;
    column->addWidget(section(delivery));
    delivery->addWidget(heading(tr("Delivery Details")));
    delivery->addWidget(caption(tr("* Required fields")));
    m_contactName = new CustomInput({.label = tr("Contact Name"), .icon = QStringLiteral("person"), .required = true});
    m_contactName->setObjectName(QStringLiteral("contactNameInput"));
    delivery->addWidget(m_contactName);
    // Any characters: "+", spaces and hyphens of a number are kept as typed.
    m_contactPhone = new CustomInput({.label = tr("Phone Number"),
                                      .inputType = InputType::phone,
                                      .icon = QStringLiteral("phone"),
                                      .required = true,
                                      .inputFormatters = QList<InputFormatter>{}});
    m_contactPhone->setObjectName(QStringLiteral("contactPhoneInput"));
    delivery->addWidget(m_contactPhone);
    m_deliveryAddress = new CustomInput({.label = tr("Delivery Address"),
                                         .inputType = InputType::multiline,
                                         .icon = QStringLiteral("location_on"),
                                         .maxLines = 2});
    m_deliveryAddress->setObjectName(QStringLiteral("deliveryAddressInput"));
    delivery->addWidget(m_deliveryAddress);

    QVBoxLayout *notes = nullptr;
    column->addWidget(section(notes));
    notes->addWidget(heading(tr("Order Notes")));
    m_notes = new CustomInput({.hint = tr("Any special instructions..."), .inputType = InputType::multiline, .maxLines = 3});
    m_notes->setObjectName(QStringLiteral("notesInput"));
    notes->addWidget(m_notes);
    column->addStretch();

    // Only the content scrolls. The bottom bar below it stays in place.
    QScrollArea *scroll = CentredPage::scrolling(content);

    auto *cart = new QWidget;
    auto *layout = new QVBoxLayout(cart);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factor of 1 gives all spare height to the scroll area, which keeps the bar at
    // the bottom.
    layout->addWidget(scroll, 1);
    layout->addWidget(_buildBottomBar());
    return cart;
}

QWidget *CartScreen::_buildBottomBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setStyleSheet(QStringLiteral("QFrame#bottomBar { background: white; border-top: 1px solid %1; }")
                           .arg(AppTheme::cssColor(AppColors::grey200)));
    auto *outer = new QHBoxLayout(bar);
    outer->setContentsMargins(24, 12, 24, 12);
    auto *inner = new QWidget;
    // 720 less the content's 24-pixel left and right margins gives 672. That lines the bar's
    // contents up with the cards above.
    inner->setMaximumWidth(contentWidth - 48);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *subtotal = new QHBoxLayout;
    subtotal->addWidget(WidgetKit::textLabel(tr("Subtotal:"), AppTypography::bodyMedium().font(), AppColors::grey700));
    subtotal->addStretch(1);
    m_subtotal = WidgetKit::textLabel({}, AppTypography::bodyMedium().font(), AppColors::textPrimary);
    m_subtotal->setObjectName(QStringLiteral("subtotal"));
    subtotal->addWidget(m_subtotal);
    column->addLayout(subtotal);

    auto *total = new QHBoxLayout;
    total->addWidget(WidgetKit::textLabel(tr("Total:"), AppTypography::bodyLarge().withWeight(700).font(),
                                          AppColors::textPrimary));
    total->addStretch(1);
    // Starts at zero, and _show replaces the text with the cart total.
    m_total = totalAmount(0.0, 18);
    m_total->setObjectName(QStringLiteral("total"));
    total->addWidget(m_total);
    column->addLayout(total);

    m_error = WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppTheme::errorColor);
    m_error->setObjectName(QStringLiteral("placementError"));
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    m_placeOrder = new CustomButton({.text = tr("Place Order"),
                                     .onPressed = [this] { _placeOrder(); },
                                     .size = ButtonSize::large,
                                     .isFullWidth = true});
    m_placeOrder->setObjectName(QStringLiteral("placeOrderButton"));
    column->addWidget(m_placeOrder);
    QLabel *note = caption(tr("Order will be sent for confirmation"));
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);

    outer->addStretch(1);
    // The 1:100:1 stretches keep the inner column centred, up to its maximum width.
    outer->addWidget(inner, 100);
    outer->addStretch(1);
    return bar;
}

QString CartScreen::view() const
{
    // Reports which page the stack shows, not whether the cart is empty.
    return m_body->currentWidget() == m_emptyView ? QStringLiteral("empty") : QStringLiteral("cart");
}

void CartScreen::_show()
{
    const orders::CartState &cart = m_cart.state();
    const OrderPlacementState &placement = m_placement.state();
    // The Clear action is hidden for an empty cart, where there is nothing to clear.
    m_clear->setVisible(!cart.items.isEmpty());
    m_body->setCurrentIndex(cart.items.isEmpty() ? 0 : 1);
    m_itemsHeading->setText(tr("Items (") + QString::number(cart.itemCount()) + QLatin1Char(')'));
    m_subtotal->setText(Formatters::currency(cart.subtotal()));
    m_total->setText(Formatters::currency(cart.total()));
    m_error->setText(placement.error.value_or(QString()));
    m_error->setVisible(placement.error.has_value());
    m_placeOrder->setLoading(placement.isLoading);
    // Disabled while a placement runs, so a second press cannot start another order with the same
    // lines.
    m_placeOrder->setEnabled(!placement.isLoading);
    // Only line changes touch the line views. Changes to contact info or placement state skip
    // them.
    if (cart.items != m_shownItems)
        _showLines();
}

void CartScreen::_showLines()
{
    const QList<orders::CartItem> &items = m_cart.state().items;
    // With the same number of lines, for example after a quantity change, the existing views are
    // updated in place and not rebuilt.
    if (items.size() == m_shownItems.size()) {
        for (int i = 0; i < items.size(); ++i)
            m_lines[i]->setItem(items[i]);
        m_shownItems = items;
        return;
    }
    // A line view may be the sender (its quantity was committed): it goes on the next turn.
    for (OrderCartItem *line : std::as_const(m_lines)) {
        line->hide();
        // Detached from the screen now, while deletion waits for the event loop.
        line->setParent(nullptr);
        line->deleteLater();
    }
    m_lines.clear();
    for (int index = 0; index < items.size(); ++index) {
        // Each action holds the index, not the line. It reads the current quantity when pressed,
        // so decreasing a line of quantity 1 sends 0, and updateQuantity removes it.
        const OrderCartItem::Actions actions{
            .decrease = [this, index] { m_cart.updateQuantity(index, m_cart.state().items.value(index).quantity - 1); },
            .increase = [this, index] { m_cart.updateQuantity(index, m_cart.state().items.value(index).quantity + 1); },
            .set = [this, index](qint64 quantity) { m_cart.updateQuantity(index, quantity); },
            .remove = [this, index] { m_cart.removeItem(index); }};
        auto *line = new OrderCartItem(items[index], index, actions);
        m_lineColumn->addWidget(line);
        m_lines.append(line);
    }
    m_shownItems = items;
}

void CartScreen::_copyContactInfo()
{
    // All four texts are sent together on any single change, so the cart always holds the inputs'
    // current values.
    m_cart.updateContactInfo(m_contactName->text(), m_contactPhone->text(), m_deliveryAddress->text(), m_notes->text());
}

AppDialog *CartScreen::showClearDialog()
{
    auto *dialog = new AppDialog(this, {.title = tr("Clear Cart?")});
    QLabel *text = WidgetKit::plainLabel(tr("Remove all items from your cart?"));
    text->setFont(AppTypography::bodyMedium().font());
    dialog->body()->addWidget(text);
    // Cancel closes with result 0 and leaves the cart alone.
    dialog->addAction(tr("Cancel"), 0);
    // The guard lets the Clear action finish the dialog only while it still exists.
    QPointer<AppDialog> guard(dialog);
    dialog->addAction(
        tr("Clear"),
        [this, guard] {
            // Clearing the cart fires changed, so _show switches to the empty view behind the
            // dialog.
            m_cart.clear();
            if (guard)
                guard->done(1);
        },
        ButtonVariant::danger);
    dialog->open();
    return dialog;
}

QCoro::Task<> CartScreen::_placeOrder()
{
    // Whitespace alone counts as missing.
    const bool nameMissing = m_contactName->text().trimmed().isEmpty();
    if (nameMissing)
        m_contactName->setErrorText(tr("Contact name is required"));
    // The name error is set before this check, so a form missing both fields shows both errors at
    // once.
    if (m_contactPhone->text().trimmed().isEmpty()) {
        m_contactPhone->setErrorText(tr("Phone number is required"));
        co_return;
    }
    if (nameMissing)
        co_return;
    // A final copy before placing, so the cart holds exactly what the inputs show.
    _copyContactInfo();
    // The screen may be destroyed during the await. The pointer is checked before it is touched
    // again.
    QPointer self(this);
    OrderPlacementNotifier &placement = m_placement;
    const bool placed = co_await placement.placeOrder();
    // A failure needs nothing more here: placement.error is already shown by _show through the
    // changed signal.
    if (!self || !placed)
        co_return;
    // Copied first, because reset() clears the order and the kept text that decide what is shown
    // next.
    const OrderPlacementState state = placement.state();
    // The reset leaves no old order, error or kept text for the next time the cart is shown.
    placement.reset();
    if (state.placedOrder)
        _showOrderPlaced(*state.placedOrder);
    else if (state.kept)
        SnackBar::warning(this, *state.kept); // kept for a replay: no order came back
}

void CartScreen::_showOrderPlaced(const ShopOrderModel &order)
{
    // A click outside the dialog and Escape are both turned off, so only the two actions close the
    // dialog and navigate.
    auto *dialog = new AppDialog(this, {.title = tr("Order Placed!"),
                                        .icon = QStringLiteral("check_circle"),
                                        .iconColor = AppColors::systemGreen,
                                        .width = 440,
                                        .barrierDismissible = false,
                                        .escapeDismissible = false});
    QLabel *number = WidgetKit::textLabel(tr("Order #") + order.orderNumber,
                                          AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary);
    number->setObjectName(QStringLiteral("orderNumber"));
    number->setAlignment(Qt::AlignCenter);
    dialog->body()->addWidget(number);
    QLabel *sent = WidgetKit::plainLabel(tr("Your order has been sent. We will call you shortly to confirm."));
    sent->setFont(AppTypography::bodyMedium().font());
    sent->setAlignment(Qt::AlignCenter);
    sent->setWordWrap(true);
    dialog->body()->addWidget(sent);
    auto *callBox = new QFrame;
    callBox->setObjectName(QStringLiteral("callBox"));
    callBox->setStyleSheet(QStringLiteral("QFrame#callBox { background: %1; border-radius: 8px; }")
                               .arg(AppTheme::cssColor(AppColors::orange50)));
    auto *row = new QHBoxLayout(callBox);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(WidgetKit::iconLabel(QStringLiteral("phone"), AppColors::primary, 18, IconStyle::filled));
    QLabel *call = WidgetKit::textLabel(tr("Expect a call from ") + SupportPhones::supportPhoneLocal(),
                                        AppTypography::bodyMedium().withWeight(600).font(), AppColors::primary);
    call->setObjectName(QStringLiteral("expectCall"));
    row->addWidget(call, 1);
    dialog->body()->addWidget(callBox);
    QPointer<AppDialog> guard(dialog);
    // The dialog is closed before navigating away. The guard skips done() if the dialog is already
    // gone.
    dialog->addAction(tr("View Orders"), [this, guard] {
        if (guard)
            guard->done(0);
        _goTo(QStringLiteral("/supplier/orders"));
    });
    dialog->addAction(
        tr("Done"),
        [this, guard] {
            if (guard)
                guard->done(1);
            _goTo(QStringLiteral("/supplier"));
        },
        ButtonVariant::primary);
    dialog->open();
}

void CartScreen::_goTo(const QString &location)
{
    // Without a router above this widget, navigation does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->go(location);
}
