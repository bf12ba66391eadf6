/*
 * Shows the sale basket as a list of editable lines, with a footer of customer and payment
 * choices, price rows and a Checkout button, or an empty view when the basket has no items. The
 * screen reads the basket holder from the container once and refreshes its lines, title and totals
 * each time the holder reports a change. Every line action goes back to the holder, tied to the
 * line's product id. Back and Checkout go through the router found for the widget: back pops it
 * and Checkout pushes the payment route.
 */
#include "features/sale/screens/BasketScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/KeyedColumn.h"
#include "core/widgets/NetworkImage.h"
#include "core/widgets/QuantityEditor.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/providers/SaleProviders.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shades named by their role on this screen; changing one restyles every place that uses it.
constexpr QColor textDark = AppColors::slate800;
constexpr QColor textMuted = AppColors::slate500;
constexpr QColor iconMuted = AppColors::slate400;
constexpr QColor border = AppColors::slate200;
constexpr QColor softFill = AppColors::slate100;
constexpr QColor totalGreen = AppColors::positiveStrong;
constexpr QColor deleteRed = AppColors::dangerStrong;

// Labels built here show their text as plain text, so product and customer names that contain
// markup characters print literally.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    QLabel *label = WidgetKit::textLabel(text, font, color, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A borderless 30 by 30 tool button with an 18 pixel icon in the given colour, whose background
// turns to the border shade on hover.
QToolButton *iconButton(const QString &name, const QString &icon, const QColor &color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(AppIcons::icon(icon, color));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; background: %1; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(AppTheme::cssColor(softFill), AppTheme::cssColor(border)));
    return button;
}

// The style sheet selects the panel by its object name, so the white fill and rounded border apply
// to the panel only and not to its children; WA_StyledBackground makes a plain QWidget paint that
// background.
QWidget *card(const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                           .arg(name, AppTheme::cssColor(border)));
    return box;
}

// A plain-text label kept on one line, cut with an ellipsis; text() stays whole.
class OneLineLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // Paints the text itself instead of letting QLabel do it, and elides to the contents width on
    // each paint, so a resize recomputes the cut while text() keeps the full name.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

// One line of the basket: image, name, "price × quantity", the line amount
// (without its discount), a stepper with the quantity editor and a delete
// button. Updated in place when its line changes.
class BasketLine : public QWidget
{
public:
    // Callbacks that the line runs for its three buttons and for a quantity typed into the editor;
    // the screen binds them all to one product.
    struct Actions
    {
        std::function<void()> raise;
        std::function<void()> lower;
        std::function<void()> remove;
        std::function<void(qint64)> set;
    };

    // Builds the widgets once and then fills them through setItem, the same path that later
    // updates use.
    BasketLine(const pos::CartItem &item, Actions actions, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("basketLine"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#basketLine { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(border)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        m_image = new NetworkImage({.background = softFill, .icon = QStringLiteral("inventory_2"), .iconColor = iconMuted,
                                    .iconSize = 26},
                                   this);
        m_image->setFixedSize(56, 56);
        row->addWidget(m_image);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        m_name = new OneLineLabel(this);
        m_name->setTextFormat(Qt::PlainText);
        m_name->setFont(AppTypography::bodyLarge().withWeight(600).font());
        WidgetKit::setTextColor(m_name, textDark);
        m_name->setObjectName(QStringLiteral("lineName"));
        // An Ignored horizontal policy lets the name shrink below its text width, so a long name
        // is elided instead of widening the line.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_caption = plainLabel({}, AppTypography::bodySmall().font(), textMuted, this);
        m_caption->setObjectName(QStringLiteral("lineCaption"));
        texts->addWidget(m_name);
        texts->addWidget(m_caption);
        // Stretch factor 1 gives the text column all the spare width, which keeps the amount and
        // controls packed to the right.
        row->addLayout(texts, 1);

        auto *right = new QVBoxLayout;
        right->setSpacing(6);
        m_amount = plainLabel({}, AppTypography::titleMedium().withWeight(700).font(), AppTheme::primaryColor, this);
        m_amount->setObjectName(QStringLiteral("lineAmount"));
        right->addWidget(m_amount, 0, Qt::AlignRight);
        auto *controls = new QHBoxLayout;
        controls->setSpacing(4);
        QToolButton *minus = iconButton(QStringLiteral("minusButton"), QStringLiteral("remove"), textDark, this);
        // The set callback is handed to the quantity editor, which reports typed quantities
        // through it.
        m_quantity = new QuantityEditor(QuantityEditor::TypedZero::committed, std::move(actions.set), this);
        QToolButton *plus = iconButton(QStringLiteral("plusButton"), QStringLiteral("add"), textDark, this);
        QToolButton *remove = iconButton(QStringLiteral("deleteButton"), QStringLiteral("delete_outline"), deleteRed, this);
        remove->setToolTip(tr("Remove"));
        // The line is the context of each connection, so the connections end when the line is
        // destroyed.
        QObject::connect(minus, &QToolButton::clicked, this, std::move(actions.lower));
        QObject::connect(plus, &QToolButton::clicked, this, std::move(actions.raise));
        QObject::connect(remove, &QToolButton::clicked, this, std::move(actions.remove));
        controls->addWidget(minus);
        controls->addWidget(m_quantity);
        controls->addWidget(plus);
        controls->addSpacing(8);
        controls->addWidget(remove);
        right->addLayout(controls);
        row->addLayout(right);
        setItem(item);
    }

    // Refreshes every shown field from the item. It runs when the line is built and again through
    // the column's update callback when the basket changes.
    void setItem(const pos::CartItem &item)
    {
        m_image->setUrl(item.product.imageUrl.value_or(QString()));
        m_name->setText(item.product.name);
        m_caption->setText(Formatters::currency(item.product.sellingPrice) + QStringLiteral(" × ")
                           + QString::number(item.quantity));
        // The amount is the line's unitPrice times its quantity, while the caption shows the
        // product's sellingPrice; for example, a unitPrice of 2.5 and a quantity of 3 show
        // currency(7.5).
        m_amount->setText(Formatters::currency(item.unitPrice * item.quantity));
        m_quantity->setQuantity(item.quantity);
    }

    // Exposed so the column's discard callback can drop an unfinished edit.
    QuantityEditor *quantityEditor() const { return m_quantity; }

private:
    NetworkImage *m_image = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_amount = nullptr;
    QuantityEditor *m_quantity = nullptr;
};

// A fixed row inviting a customer choice; it records nothing.
QWidget *customerSelector(QWidget *parent)
{
    // Built only from an icon and a label; nothing in the row is clickable or connected.
    QWidget *row = card(QStringLiteral("customerSelector"), parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(WidgetKit::iconLabel(QStringLiteral("person_outline"), textMuted, 22, IconStyle::filled, row));
    layout->addWidget(plainLabel(QStringLiteral("Select Customer (Optional)"), AppTypography::bodyMedium().font(),
                                 textDark, row),
                      1);
    layout->addWidget(WidgetKit::iconLabel(QStringLiteral("arrow_drop_down"), textMuted, 24, IconStyle::filled, row));
    return row;
}

// "Payment Method": Cash or Credit Card, chosen inside this view only.
class PaymentMethodSelector : public QWidget
{
public:
    explicit PaymentMethodSelector(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("paymentMethodSelector"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(plainLabel(QStringLiteral("Payment Method"), AppTypography::titleSmall().withWeight(600).font(),
                                     textDark, this));
        auto *options = new QHBoxLayout;
        options->setSpacing(12);
        m_group = new QButtonGroup(this);
        options->addWidget(_buildPaymentOption(QStringLiteral("cash"), QStringLiteral("Cash"), QStringLiteral("payments")));
        options->addWidget(
            _buildPaymentOption(QStringLiteral("card"), QStringLiteral("Credit Card"), QStringLiteral("credit_card")));
        column->addLayout(options);
        // Called after both options exist, so the styling loop in _select reaches both of them and
        // the view starts on cash.
        _select(m_selectedMethod);
    }

private:
    QRadioButton *_buildPaymentOption(const QString &value, const QString &label, const QString &icon)
    {
        auto *option = new QRadioButton(label, this);
        option->setObjectName(QStringLiteral("payment_") + value);
        option->setIcon(AppIcons::icon(icon, textMuted));
        option->setIconSize(QSize(20, 20));
        option->setCursor(Qt::PointingHandCursor);
        option->setFont(AppTypography::bodyMedium().withWeight(500).font());
        m_group->addButton(option);
        // Only the option that turns on reacts; the option that turns off is restyled by the loop
        // in that _select call.
        QObject::connect(option, &QRadioButton::toggled, this, [this, value](bool checked) {
            if (checked)
                _select(value);
        });
        m_options.append({value, icon, option});
        return option;
    }

    // Stores the value and restyles both options: the chosen one is checked and drawn in the
    // primary colour, the other is unchecked and muted. When _select is reached from the toggled
    // handler, the chosen button is already checked, so setChecked(true) emits nothing more.
    void _select(const QString &value)
    {
        m_selectedMethod = value;
        for (const Option &option : std::as_const(m_options)) {
            const bool chosen = option.value == value;
            option.button->setChecked(chosen);
            const QColor color = chosen ? AppTheme::primaryColor : textMuted;
            option.button->setIcon(AppIcons::icon(option.icon, color));
            option.button->setStyleSheet(QStringLiteral("QRadioButton { color: %1; }").arg(AppTheme::cssColor(color)));
        }
    }

    // Keeps the value and the icon name next to the button, so _select can match the choice and
    // redraw the icon in the new colour.
    struct Option
    {
        QString value;
        QString icon;
        QRadioButton *button;
    };

    QButtonGroup *m_group = nullptr;
    QList<Option> m_options;
    QString m_selectedMethod = QStringLiteral("cash");
};

} // namespace

// Building the pages creates the lines column and the footer's price labels, so they exist before
// the first _onCartChanged below.
BasketScreen::BasketScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_cart(container.read(pos::cartProvider))
{
    m_appBar = new AppBar({.title = QStringLiteral("Basket"), .onBack = [this] { _leave(); }});
    m_pages = new QStackedWidget;
    m_emptyView = _buildEmptyView();
    m_basketView = _buildBasketView();
    m_pages->addWidget(m_emptyView);
    m_pages->addWidget(m_basketView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(m_appBar, m_pages, nullptr, this));

    // Each change of the basket holder refreshes the lines, title and totals; the direct call
    // fills them for the basket as it stands now.
    connect(&m_cart, &ProviderHolder::changed, this, &BasketScreen::_onCartChanged);
    _onCartChanged();
}

BasketScreen::~BasketScreen() = default;

QWidget *BasketScreen::_buildEmptyView()
{
    return new EmptyView({.icon = QStringLiteral("shopping_basket"), .title = QStringLiteral("Your basket is empty"),
                          .message = QStringLiteral("Add products to get started")});
}

QWidget *BasketScreen::_buildBasketView()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Lines are created, updated and discarded through these callbacks; create and update look up
    // the item by index in the current basket.
    m_lines = new KeyedColumn({.create = [this](int index, QWidget *parent) { return _newLine(index, parent); },
                               .update =
                                   [this](QWidget *line, int index) {
                                       static_cast<BasketLine *>(line)->setItem(m_cart.state().items.at(index));
                                   },
                               .discard =
                                   [](QWidget *line) { static_cast<BasketLine *>(line)->quantityEditor()->discardEdit(); }},
                              8, scroll);
    m_lines->setObjectName(QStringLiteral("basketLines"));
    m_lines->setStyleSheet(QStringLiteral("#basketLines { background: transparent; }"));
    scroll->setWidget(m_lines);
    column->addWidget(scroll, 1);
    column->addWidget(_buildFooter());
    return page;
}

QWidget *BasketScreen::_buildFooter()
{
    QWidget *footer = card(QStringLiteral("basketFooter"), this);
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(customerSelector(footer));
    column->addWidget(new PaymentMethodSelector(footer));
    // Each price row stores its amount label in the member passed to it by reference.
    column->addWidget(_buildPriceRow(QStringLiteral("Subtotal"), m_subtotal, false));
    column->addWidget(_buildPriceRow(QStringLiteral("Tax"), m_tax, false));
    auto *rule = new QFrame(footer);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(border)));
    column->addWidget(rule);
    column->addWidget(_buildPriceRow(QStringLiteral("Total"), m_total, true));
    column->addWidget(new CustomButton({.text = QStringLiteral("Checkout"), .onPressed = [this] { _checkout(); },
                                        .size = ButtonSize::large, .isFullWidth = true},
                                       footer));
    return footer;
}

// amount is a reference to the caller's member pointer, so m_subtotal, m_tax or m_total ends up
// pointing at this row's label; the total row uses the bolder title font and a green amount.
QWidget *BasketScreen::_buildPriceRow(const QString &label, QLabel *&amount, bool isTotal)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont font = isTotal ? AppTypography::titleMedium().withWeight(700).font() : AppTypography::bodyMedium().font();
    layout->addWidget(plainLabel(label, font, isTotal ? textDark : textMuted, row));
    layout->addStretch();
    // Shows a zero amount until the first basket change fills it.
    amount = plainLabel(Formatters::currency(0), font, isTotal ? totalGreen : textDark, row);
    layout->addWidget(amount);
    return row;
}

// Makes the line for the item at index. Its actions capture the product id rather than the index,
// so they still act on the right product after other lines are added or removed; they hold a
// reference to the basket holder, which must outlive the line.
QWidget *BasketScreen::_newLine(int index, QWidget *parent)
{
    const pos::CartItem &item = m_cart.state().items.at(index);
    const QString id = item.product.id;
    pos::CartNotifier &cart = m_cart;
    return new BasketLine(item,
                          {.raise = [&cart, id] { cart.incrementQuantity(id); },
                           .lower = [&cart, id] { cart.decrementQuantity(id); },
                           .remove = [&cart, id] { cart.removeProduct(id); },
                           .set = [&cart, id](qint64 quantity) { cart.setQuantity(id, quantity); }},
                          parent);
}

// The keys are the product ids in basket order; they are set before the empty check, so the column
// also drops every line when the basket becomes empty.
void BasketScreen::_onCartChanged()
{
    const pos::CartState &cart = m_cart.state();
    QStringList keys;
    keys.reserve(cart.items.size());
    for (const pos::CartItem &item : cart.items)
        keys.append(item.product.id);
    m_lines->setKeys(keys);
    if (cart.items.isEmpty()) {
        m_appBar->setTitle(QStringLiteral("Basket"));
        m_pages->setCurrentWidget(m_emptyView);
        return;
    }
    // Example: a basket whose totalItems is 5 shows the title "Basket (5)".
    m_appBar->setTitle(QStringLiteral("Basket (") + QString::number(cart.totalItems()) + QLatin1Char(')'));
    m_subtotal->setText(Formatters::currency(cart.subtotal()));
    // The tax row is always set to zero, and the total row shows the basket's own total.
    m_tax->setText(Formatters::currency(0));
    m_total->setText(Formatters::currency(cart.total()));
    m_pages->setCurrentWidget(m_basketView);
}

// Reports whether the empty page is the one shown; this and the following accessors read back what
// the screen displays.
bool BasketScreen::showsEmptyView() const
{
    return m_pages->currentWidget() == m_emptyView;
}

// The line widgets the column currently holds, in its order.
QList<QWidget *> BasketScreen::lineViews() const
{
    return m_lines->widgets();
}

QString BasketScreen::subtotalText() const
{
    return m_subtotal->text();
}

QString BasketScreen::taxText() const
{
    return m_tax->text();
}

QString BasketScreen::totalText() const
{
    return m_total->text();
}

// Back visibility is checked again on every show, since the router's stack can change while the
// screen is hidden.
void BasketScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reached by its path, it may be the first page: then there is nothing to go back to.
    AppRouter *router = AppRouter::of(this);
    m_appBar->setBackVisible(router && router->canPop());
}

// Pops only when a router encloses the widget; otherwise the back action does nothing.
void BasketScreen::_leave()
{
    if (AppRouter *router = AppRouter::of(this))
        router->pop();
}

// Checkout only pushes the payment route; nothing is recorded from this screen.
void BasketScreen::_checkout()
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/payment"));
}
