/*
 * The sale screen's cart panel and its parts: painted buttons, basket line tiles, customer rows
 * and a customer picker dialog. PremiumCartPanel stacks a header, a customer row, an
 * unsettled-sale notice, the scrolling lines and a price summary. setCart pushes a whole cart
 * state into all of them, and KeyedColumn maintains one CartItemTile per product id through
 * create, update and discard callbacks. Each tile's buttons call back into CartNotifier by product
 * id, so a change shows up only when the next state reaches setCart. A shared QVariantAnimation
 * drives PulseEffect to scale the panel briefly, and CustomerSelectorDialog rebuilds its rows each
 * time the Customers holder changes, handing the pick to its callback before closing.
 */
#include "features/sale/screens/CartPanelParts.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/KeyedColumn.h"
#include "core/widgets/NetworkImage.h"
#include "core/widgets/QuantityEditor.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/screens/UnsettledSaleNotice.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace sale_detail {

namespace {

// Local names for theme colours and sizes, shared by every painted part below.
constexpr QColor textDark = AppColors::slate800;
constexpr QColor textMuted = AppColors::slate500;
constexpr QColor iconMuted = AppColors::slate400;
constexpr QColor border = AppColors::slate200;
constexpr QColor divider = AppColors::slate100;
constexpr QColor softFill = AppColors::slate50;
constexpr QColor controlFill = AppColors::slate100;
constexpr QColor red = AppColors::dangerStrong;
constexpr QColor redTint = AppColors::dangerTint;
constexpr QColor disabledFill = AppColors::slate200;
constexpr QColor disabledText = AppColors::slate400;
// Fixes the panel's width, and also sets the width hints of CustomerRowButton (328) and
// ProceedButton (320), which leave room for the 16 and 20 pixel margins around them.
constexpr int panelWidth = 360;
constexpr int tileHeight = 76;
constexpr int thumbSize = 48;
// The largest extra scale a pulse adds: at animation value 1 the panel draws at 1.02, at 0.5 at
// 1.01.
constexpr qreal pulseGrowth = 0.02;

// Passes the widget's device pixel ratio so icons are rasterised at screen resolution; widget must
// not be null.
QPixmap iconPixmap(const QString &name, const QColor &color, int size, const QWidget *widget)
{
    return AppIcons::pixmap(name, color, size, IconStyle::filled, widget->devicePixelRatioF());
}

// Plain text, so product and customer names are shown as typed and never read as rich text markup.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    QLabel *label = WidgetKit::textLabel(text, font, color, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Has no singular form: a count of 1 gives "1 items".
QString itemsText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" items");
}

} // namespace

// Draws the panel scaled about the middle of its left edge.
class PulseEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    qreal scale() const { return m_scale; }
    // The bounding rect depends on the scale, so it is recomputed before the repaint is requested.
    void setScale(qreal scale)
    {
        m_scale = scale;
        updateBoundingRect();
        update();
    }

    // Grows the drawn area by the same transform: a 360 by 600 panel at 1.02 becomes 367.2 by 612,
    // with the left edge fixed and 6 pixels added above and below.
    QRectF boundingRectFor(const QRectF &rect) const override { return _transform(rect).mapRect(rect); }

protected:
    void draw(QPainter *painter) override
    {
        // At rest the source is drawn directly, skipping the offscreen pixmap.
        if (qFuzzyCompare(m_scale, 1.0)) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        // NoPad keeps the pixmap to the source's own size; offset receives where it sits in
        // logical coordinates.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Combines with the painter's existing transform instead of replacing it, so the panel's
        // own position is kept.
        painter->setTransform(_transform(sourceBoundingRect(Qt::LogicalCoordinates)), true);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    // Maps a point p to anchor + scale × (p − anchor), so the middle of the left edge never moves:
    // with the left edge at x 0, a centre at y 300 and scale 1.02, the corner (0, 0) lands on (0,
    // −6).
    QTransform _transform(const QRectF &source) const
    {
        const QPointF anchor(source.left(), source.center().y());
        return QTransform::fromTranslate(anchor.x(), anchor.y())
            .scale(m_scale, m_scale)
            .translate(-anchor.x(), -anchor.y());
    }

    qreal m_scale = 1.0;
};

// --- SmallIconButton

SmallIconButton::SmallIconButton(QString icon, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_icon(std::move(icon))
{
    // A 28 pixel square with its 16 pixel icon inset (28 − 16) / 2 = 6 on each side.
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    // The callback is moved into the slot; a null one makes clicks do nothing.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void SmallIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    // The pressed state is tracked by hand so the fill can darken while the button is held.
    painter.fillPath(path, m_isPressed ? border : controlFill);
    painter.drawPixmap((width() - 16) / 2, (height() - 16) / 2, iconPixmap(m_icon, textDark, 16, this));
}

void SmallIconButton::mousePressEvent(QMouseEvent *event)
{
    m_isPressed = true;
    update();
    QAbstractButton::mousePressEvent(event);
}

void SmallIconButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared and the repaint queued before the base call, since the click it emits
    // may delete this button; nothing touches members afterwards.
    m_isPressed = false;
    update();
    QAbstractButton::mouseReleaseEvent(event); // may remove the line, and this button with it
}

// --- ClearCartButton

ClearCartButton::ClearCartButton(std::function<void()> onTap, QWidget *parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Clear"));
    setCursor(Qt::PointingHandCursor);
    setFont(AppTypography::labelMedium().withWeight(600).font());
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize ClearCartButton::sizeHint() const
{
    // 12 padding, a 16 pixel icon, a 4 pixel gap, the text and 12 padding: text 30 pixels wide
    // gives a 74 by 32 button.
    return {12 + 16 + 4 + fontMetrics().horizontalAdvance(text()) + 12, 32};
}

void ClearCartButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    // The red tint shows at half strength at rest and at full strength on hover.
    painter.fillPath(path, m_isHovered ? redTint : WidgetKit::withAlpha(redTint, 0.5));
    painter.drawPixmap(12, (height() - 16) / 2, iconPixmap(QStringLiteral("delete_outline"), red, 16, this));
    painter.setPen(red);
    // The text starts at x 32, just past the icon (12 + 16 + 4), and stops 10 short of the right
    // edge.
    painter.drawText(rect().adjusted(32, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void ClearCartButton::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ClearCartButton::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- CartItemTile

CartItemTile::CartItemTile(const pos::CartItem &item, Actions actions, QWidget *parent)
    : QWidget(parent), m_item(item)
{
    // The tile's height is fixed, and the thumbnail and controls are placed by hand in resizeEvent
    // instead of by a layout.
    setFixedHeight(tileHeight);
    setAttribute(Qt::WA_Hover);
    m_thumbnail = new NetworkImage({.background = controlFill, .icon = QStringLiteral("inventory_2"),
                                    .iconColor = iconMuted, .iconSize = 22},
                                   this);
    m_thumbnail->setFixedSize(thumbSize, thumbSize);
    // An empty URL is passed when the product has no image.
    m_thumbnail->setUrl(item.product.imageUrl.value_or(QString()));
    // The three actions are moved into the child widgets here, so the Actions object is left
    // spent.
    m_minus = new SmallIconButton(QStringLiteral("remove"), std::move(actions.decrement), this);
    m_quantity = new QuantityEditor(QuantityEditor::TypedZero::ignored, std::move(actions.quantityChanged), this);
    m_quantity->setQuantity(item.quantity);
    m_plus = new SmallIconButton(QStringLiteral("add"), std::move(actions.increment), this);
}

void CartItemTile::setItem(const pos::CartItem &item)
{
    // Only the fields the tile shows or prices from are compared; the new item is stored either
    // way, so a line whose display is unchanged keeps the editor untouched and skips the repaint.
    const bool unchanged = item.quantity == m_item.quantity && item.unitPrice == m_item.unitPrice
                           && item.discount == m_item.discount && item.product.name == m_item.product.name
                           && item.product.sellingPrice == m_item.product.sellingPrice
                           && item.product.imageUrl == m_item.product.imageUrl;
    m_item = item;
    if (unchanged)
        return;
    m_thumbnail->setUrl(item.product.imageUrl.value_or(QString()));
    m_quantity->setQuantity(item.quantity);
    update();
}

QString CartItemTile::captionText() const
{
    // Uses the product's selling price, not the line's unit price, followed by the quantity, as in
    // currency(sellingPrice) + " × 3".
    return Formatters::currency(m_item.product.sellingPrice) + QStringLiteral(" × ") + QString::number(m_item.quantity);
}

QString CartItemTile::totalText() const
{
    return Formatters::currency(m_item.total());
}

// Places the controls from right to left in a 30 pixel band starting at y 38, 4 pixels apart, with
// the 28 pixel buttons centred in it: at width 360 the plus button goes to (316, 39).
void CartItemTile::resizeEvent(QResizeEvent *)
{
    m_thumbnail->move(16, (height() - thumbSize) / 2);
    const int controlsTop = 38;
    int x = width() - 16 - m_plus->width();
    m_plus->move(x, controlsTop + (30 - m_plus->height()) / 2);
    x -= 4 + m_quantity->width();
    m_quantity->move(x, controlsTop);
    x -= 4 + m_minus->width();
    m_minus->move(x, controlsTop + (30 - m_minus->height()) / 2);
}

void CartItemTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_isHovered ? softFill : QColor(Qt::white));
    painter.fillRect(QRect(16, height() - 1, width() - 32, 1), divider);

    // Text starts after the 16 pixel margin, the 48 pixel thumbnail and a 12 pixel gap, at x 76.
    const int left = 16 + thumbSize + 12;
    const int right = width() - 16;
    const QFont totalFont = AppTypography::titleSmall().withWeight(700).font();
    const QFontMetrics totalMetrics(totalFont);
    const QString total = totalText();
    // The total is measured first so the name gets only what is left, 10 pixels short of it and
    // never below zero.
    const int totalWidth = totalMetrics.horizontalAdvance(total);
    painter.setFont(totalFont);
    painter.setPen(textDark);
    painter.drawText(QRect(right - totalWidth, 10, totalWidth, 24), Qt::AlignRight | Qt::AlignVCenter, total);

    const QFont nameFont = AppTypography::bodyMedium().withWeight(600).font();
    const QFontMetrics nameMetrics(nameFont);
    const int nameWidth = qMax(0, right - totalWidth - 10 - left);
    painter.setFont(nameFont);
    painter.drawText(QRect(left, 10, nameWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_item.product.name, Qt::ElideRight, nameWidth));

    const QFont captionFont = AppTypography::bodySmall().font();
    // The caption ends 8 pixels before the minus button, so it depends on the positions set by
    // resizeEvent.
    const int captionWidth = qMax(0, m_minus->x() - 8 - left);
    painter.setFont(captionFont);
    painter.setPen(textMuted);
    painter.drawText(QRect(left, 38, captionWidth, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(captionFont).elidedText(captionText(), Qt::ElideRight, captionWidth));
}

void CartItemTile::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QWidget::enterEvent(event);
}

void CartItemTile::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QWidget::leaveEvent(event);
}

// --- CustomerRowButton

CustomerRowButton::CustomerRowButton(std::function<void()> onTap, QWidget *parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Walk-in Customer"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize CustomerRowButton::sizeHint() const
{
    // 328 wide, matching the 16 pixel margins on either side in the panel's customer box.
    return {panelWidth - 32, 60};
}

void CustomerRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1 pixel border on pixel centres so it is not blurred across
    // two rows.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, m_isHovered ? WidgetKit::withAlpha(AppTheme::primaryColor, 0.08) : softFill);
    painter.setPen(QPen(m_isHovered ? WidgetKit::withAlpha(AppTheme::primaryColor, 0.4) : border, 1));
    painter.drawPath(path);

    const QRectF avatar(12, (height() - 36) / 2.0, 36, 36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(WidgetKit::withAlpha(AppTheme::primaryColor, 0.15));
    painter.drawEllipse(avatar);
    painter.drawPixmap(int(avatar.center().x()) - 10, int(avatar.center().y()) - 10,
                       iconPixmap(QStringLiteral("person"), AppTheme::primaryColor, 20, this));

    const int left = 60;
    // Leaves 40 pixels on the right for the chevron drawn at width − 32.
    const int textWidth = width() - left - 40;
    const QFont nameFont = AppTypography::bodyMedium().withWeight(600).font();
    painter.setFont(nameFont);
    painter.setPen(textDark);
    painter.drawText(QRect(left, 10, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(text(), Qt::ElideRight, textWidth));
    painter.setFont(AppTypography::bodySmall().font());
    painter.setPen(textMuted);
    painter.drawText(QRect(left, 30, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tap to change"));
    painter.drawPixmap(width() - 32, (height() - 20) / 2, iconPixmap(QStringLiteral("chevron_right"), iconMuted, 20, this));
}

void CustomerRowButton::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CustomerRowButton::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- ProceedButton

ProceedButton::ProceedButton(std::function<void()> onTap, QWidget *parent) : QAbstractButton(parent)
{
    setText(QStringLiteral("Proceed to Payment"));
    setFont(AppTypography::titleSmall().withWeight(600).font());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QColor ProceedButton::backgroundColor() const
{
    // Disabled overrides hover, so a disabled button never shows the darker hover fill.
    if (!isEnabled())
        return disabledFill;
    return m_isHovered ? AppTheme::primaryColor.darker(108) : AppTheme::primaryColor;
}

QColor ProceedButton::foregroundColor() const
{
    return isEnabled() ? QColor(Qt::white) : disabledText;
}

QSize ProceedButton::sizeHint() const
{
    return {panelWidth - 40, 52};
}

void ProceedButton::changeEvent(QEvent *event)
{
    // The cursor follows the enabled state so the empty cart's disabled button does not look
    // clickable.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}

void ProceedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 14, 14);
    painter.fillPath(path, backgroundColor());
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Icon, 10 pixel gap and text are centred as one block; the text begins 32 pixels after the
    // block's left edge.
    const int contentWidth = 22 + 10 + textWidth;
    const int x = (width() - contentWidth) / 2;
    painter.drawPixmap(x, (height() - 22) / 2, iconPixmap(QStringLiteral("payment"), foregroundColor(), 22, this));
    painter.setPen(foregroundColor());
    // Two spare pixels keep the measured text from being clipped at its last glyph.
    painter.drawText(QRect(x + 32, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void ProceedButton::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ProceedButton::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- PremiumCartPanel

PremiumCartPanel::PremiumCartPanel(pos::CartNotifier &cart, CurrentSaleNotifier &sale,
                                   QVariantAnimation *cartPulseController, std::function<void()> showCustomerSelector,
                                   QWidget *parent)
    : QWidget(parent), m_cart(cart)
{
    // The object name scopes the style sheet to the panel itself, so its border and background do
    // not spread to its children.
    setObjectName(QStringLiteral("cartPanel"));
    // A plain QWidget paints a style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#cartPanel { background: white; border-left: 1px solid %1; }")
                      .arg(AppTheme::cssColor(border)));
    setFixedWidth(panelWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0); // the left border stays visible
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    auto *customerBox = new QHBoxLayout;
    customerBox->setContentsMargins(16, 0, 16, 12);
    // The selector callback is moved into the row, which runs it on click.
    m_customerRow = new CustomerRowButton(std::move(showCustomerSelector), this);
    customerBox->addWidget(m_customerRow);
    column->addLayout(customerBox);
    auto *noticeBox = new QHBoxLayout;
    noticeBox->setContentsMargins(16, 0, 16, 12);
    m_unsettledNotice = new UnsettledSaleNotice(cart, sale, this);
    noticeBox->addWidget(m_unsettledNotice);
    column->addLayout(noticeBox);
    // The lines take a stretch of 1, so they alone absorb spare or missing height.
    column->addWidget(_buildLines(), 1);
    column->addWidget(_buildSummary());

    m_pulse = new PulseEffect(this);
    m_pulse->setEnabled(false); // drawing through an effect costs on every frame
    setGraphicsEffect(m_pulse);
    // Each animation value becomes a scale; finished forces 0, which disables the effect even if
    // the last value was not zero.
    connect(cartPulseController, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { _onPulse(value.toReal()); });
    connect(cartPulseController, &QVariantAnimation::finished, this, [this] { _onPulse(0.0); });
}

QWidget *PremiumCartPanel::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 14);
    row->setSpacing(12);
    auto *icon = new QLabel(header);
    icon->setFixedSize(44, 44);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(QStringLiteral("shopping_basket"), AppTheme::primaryColor, 24, this));
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                            .arg(AppTheme::cssColor(WidgetKit::withAlpha(AppTheme::primaryColor, 0.12))));
    row->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(plainLabel(QStringLiteral("Shopping Cart"), AppTypography::titleMedium().withWeight(700).font(),
                                 textDark, header));
    m_count = plainLabel(itemsText(0), AppTypography::bodySmall().font(), textMuted, header);
    titles->addWidget(m_count);
    row->addLayout(titles, 1);
    // Hidden until setCart sees at least one line.
    m_clear = new ClearCartButton([this] { m_cart.clearCart(); }, header);
    m_clear->hide();
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    return header;
}

QWidget *PremiumCartPanel::_buildLines()
{
    m_lines = new QStackedWidget(this);
    m_emptyView = new EmptyView({.icon = QStringLiteral("shopping_basket"), .title = QStringLiteral("Your cart is empty"),
                                 .message = QStringLiteral("Add products to get started")},
                                m_lines);
    // The lines take what height is left, down to none in a small window.
    m_emptyView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_scroll = new QScrollArea(m_lines);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The callbacks read m_items by index, which is why setCart stores the new items before
    // calling setKeys; discard drops a pending edit in the tile's quantity editor.
    m_tileColumn = new KeyedColumn(
        {.create = [this](int index, QWidget *parent) -> QWidget * { return _newTile(m_items.at(index), parent); },
         .update = [this](QWidget *tile, int index) { static_cast<CartItemTile *>(tile)->setItem(m_items.at(index)); },
         .discard = [](QWidget *tile) { static_cast<CartItemTile *>(tile)->quantityEditor()->discardEdit(); }},
        0, m_scroll);
    m_tileColumn->setObjectName(QStringLiteral("cartLines"));
    m_tileColumn->setAttribute(Qt::WA_StyledBackground);
    m_tileColumn->setStyleSheet(QStringLiteral("#cartLines { background: white; }"));
    m_scroll->setWidget(m_tileColumn);
    // The stack holds the empty view and the scroll area; setCart switches between them by
    // pointer, not by index.
    m_lines->addWidget(m_emptyView);
    m_lines->addWidget(m_scroll);
    return m_lines;
}

QWidget *PremiumCartPanel::_buildSummary()
{
    auto *summary = new QWidget(this);
    summary->setObjectName(QStringLiteral("cartSummary"));
    summary->setAttribute(Qt::WA_StyledBackground);
    summary->setStyleSheet(QStringLiteral("#cartSummary { background: %1; border-top: 1px solid %2; }")
                               .arg(AppTheme::cssColor(softFill), AppTheme::cssColor(border)));
    auto *column = new QVBoxLayout(summary);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    // Each row shows its label on the left and returns the amount label, which starts at
    // currency(0), stretched to the right.
    const auto addRow = [&](const QString &label, const QFont &font, const QColor &labelColor, const QFont &amountFont,
                            const QColor &amountColor) {
        auto *row = new QHBoxLayout;
        row->addWidget(plainLabel(label, font, labelColor, summary));
        row->addStretch();
        QLabel *amount = plainLabel(Formatters::currency(0), amountFont, amountColor, summary);
        row->addWidget(amount);
        column->addLayout(row);
        return amount;
    };
    const QFont body = AppTypography::bodyMedium().font();
    const QFont bodyStrong = AppTypography::bodyMedium().withWeight(600).font();
    m_subtotal = addRow(QStringLiteral("Subtotal"), body, textMuted, bodyStrong, textDark);
    // Tax is labelled 0% and setCart always writes a zero amount, so the total row reads
    // cart.total() directly.
    m_tax = addRow(QStringLiteral("Tax (0%)"), body, textMuted, bodyStrong, textDark);
    auto *rule = new QFrame(summary);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(border)));
    column->addWidget(rule);
    m_total = addRow(QStringLiteral("Total"), AppTypography::titleMedium().withWeight(700).font(), textDark,
                     AppTypography::headlineSmall().withWeight(700).font(), AppTheme::primaryColor);
    column->addSpacing(8);
    m_proceed = new ProceedButton([this] { _proceedToPayment(); }, summary);
    // Stays disabled until setCart sees at least one line.
    m_proceed->setEnabled(false);
    column->addWidget(m_proceed);
    return summary;
}

void PremiumCartPanel::setCart(const pos::CartState &cart)
{
    const bool hasLines = !cart.items.isEmpty();
    // The header counts units through totalItems(), not lines: two lines of 3 and 2 read "5
    // items".
    m_count->setText(itemsText(cart.totalItems()));
    m_clear->setVisible(hasLines);
    m_items = cart.items;
    QStringList keys;
    keys.reserve(m_items.size());
    // Each line is keyed by its product id, which is also the key tile() looks up.
    for (const pos::CartItem &item : std::as_const(m_items))
        keys.append(item.product.id);
    m_tileColumn->setKeys(keys);
    // The cast gives both branches of the conditional one type.
    m_lines->setCurrentWidget(hasLines ? static_cast<QWidget *>(m_scroll) : m_emptyView);
    m_subtotal->setText(Formatters::currency(cart.subtotal()));
    m_tax->setText(Formatters::currency(0));
    m_total->setText(Formatters::currency(cart.total()));
    m_proceed->setEnabled(hasLines);
}

void PremiumCartPanel::setCustomer(const std::optional<CustomerModel> &customer)
{
    // A missing customer shows as "Walk-in Customer", the same text the row starts with.
    m_customerRow->setText(customer ? customer->name : QStringLiteral("Walk-in Customer"));
}

CartItemTile *PremiumCartPanel::_newTile(const pos::CartItem &item, QWidget *parent)
{
    // The id is copied into each action, while the notifier is captured by reference and so has to
    // outlive the tiles.
    const QString id = item.product.id;
    pos::CartNotifier &cart = m_cart;
    CartItemTile::Actions actions{
        .increment = [&cart, id] { cart.incrementQuantity(id); },
        .decrement =
            [&cart, id] {
                // Reads the notifier's current state rather than the tile's copy: at quantity 1 or
                // less the line is removed instead of going to zero, and a line not found falls
                // through to decrementQuantity.
                const auto &items = cart.state().items;
                const auto line = std::find_if(items.begin(), items.end(),
                                               [&](const pos::CartItem &entry) { return entry.product.id == id; });
                if (line != items.end() && line->quantity <= 1)
                    cart.removeProduct(id);
                else
                    cart.decrementQuantity(id);
            },
        .quantityChanged = [&cart, id](qint64 quantity) { cart.setQuantity(id, quantity); },
    };
    return new CartItemTile(item, std::move(actions), parent);
}

QString PremiumCartPanel::countText() const
{
    return m_count->text();
}

QString PremiumCartPanel::customerText() const
{
    return m_customerRow->text();
}

bool PremiumCartPanel::showsEmptyView() const
{
    return m_lines->currentWidget() == m_emptyView;
}

QList<CartItemTile *> PremiumCartPanel::tiles() const
{
    QList<CartItemTile *> tiles;
    for (QWidget *widget : m_tileColumn->widgets())
        tiles.append(static_cast<CartItemTile *>(widget));
    return tiles;
}

CartItemTile *PremiumCartPanel::tile(const QString &productId) const
{
    return static_cast<CartItemTile *>(m_tileColumn->widgetFor(productId));
}

QString PremiumCartPanel::subtotalText() const
{
    return m_subtotal->text();
}

QString PremiumCartPanel::taxText() const
{
    return m_tax->text();
}

QString PremiumCartPanel::totalText() const
{
    return m_total->text();
}

qreal PremiumCartPanel::pulseScale() const
{
    // With the effect disabled this reports 1.0, whatever scale was last set.
    return m_pulse->isEnabled() ? m_pulse->scale() : 1.0;
}

void PremiumCartPanel::_onPulse(qreal value)
{
    // Value 0.5 gives scale 1.01; the effect is enabled only while the value is above zero.
    m_pulse->setScale(1.0 + pulseGrowth * value);
    m_pulse->setEnabled(value > 0.0);
}

void PremiumCartPanel::_proceedToPayment()
{
    // With no router above this widget the button does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/payment"));
}

// --- CustomerOption

CustomerOption::CustomerOption(const CustomerModel &customer, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_customer(customer)
{
    setText(customer.name);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QString CustomerOption::avatarText() const
{
    // The first letter in upper case, "alice" giving "A"; an empty name shows "?".
    return m_customer.name.isEmpty() ? QStringLiteral("?") : m_customer.name.left(1).toUpper();
}

QString CustomerOption::subtitleText() const
{
    // The phone number is preferred over the email; with neither the subtitle is empty.
    if (m_customer.phone)
        return *m_customer.phone;
    return m_customer.email.value_or(QString());
}

QString CustomerOption::creditText() const
{
    // Only a positive credit balance produces a tag; zero or less returns empty, and no tag is
    // drawn.
    if (m_customer.currentCredit <= 0)
        return {};
    return QStringLiteral("Credit: ") + Formatters::currency(m_customer.currentCredit);
}

void CustomerOption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_isHovered)
        painter.fillRect(rect(), softFill);

    const QRectF avatar(8, (height() - 40) / 2.0, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(WidgetKit::withAlpha(AppTheme::primaryColor, 0.15));
    painter.drawEllipse(avatar);
    painter.setFont(AppTypography::titleSmall().withWeight(700).font());
    painter.setPen(AppTheme::primaryColor);
    painter.drawText(avatar, Qt::AlignCenter, avatarText());

    int right = width() - 8;
    const QString credit = creditText();
    // The credit pill sits at the right edge, its width the text plus 16, and the text area then
    // stops 8 pixels left of it.
    if (!credit.isEmpty()) {
        const QFont font = AppTypography::labelSmall().withWeight(600).font();
        const int tagWidth = QFontMetrics(font).horizontalAdvance(credit) + 16;
        const QRectF tag(right - tagWidth, (height() - 24) / 2.0, tagWidth, 24);
        QPainterPath pill;
        pill.addRoundedRect(tag, 8, 8);
        painter.fillPath(pill, redTint);
        painter.setFont(font);
        painter.setPen(red);
        painter.drawText(tag, Qt::AlignCenter, credit);
        right = int(tag.left()) - 8;
    }

    const int left = 60;
    const int textWidth = qMax(0, right - left);
    const QString subtitle = subtitleText();
    const QFont nameFont = AppTypography::bodyMedium().withWeight(600).font();
    painter.setFont(nameFont);
    painter.setPen(textDark);
    // With no subtitle the name is centred over the full height instead of sitting in the top
    // line.
    const QRect nameBox = subtitle.isEmpty() ? QRect(left, 0, textWidth, height()) : QRect(left, 10, textWidth, 22);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(text(), Qt::ElideRight, textWidth));
    if (!subtitle.isEmpty()) {
        const QFont subtitleFont = AppTypography::bodySmall().font();
        painter.setFont(subtitleFont);
        painter.setPen(textMuted);
        painter.drawText(QRect(left, 31, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideRight, textWidth));
    }
}

void CustomerOption::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CustomerOption::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- CustomerSelectorDialog

namespace {

// The dialog's white card.
class SelectorCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Paints a white rounded card with 16 pixel corners.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(path, Qt::white);
    }
};

// "Walk-in Customer" above "No customer record".
class WalkInRow : public QAbstractButton
{
public:
    explicit WalkInRow(QWidget *parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Walk-in Customer"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(60);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Hover is read from underMouse, which WA_Hover keeps repainting as the mouse enters and
        // leaves.
        if (underMouse())
            painter.fillRect(rect(), softFill);
        const QRectF avatar(8, (height() - 40) / 2.0, 40, 40);
        painter.setPen(Qt::NoPen);
        painter.setBrush(controlFill);
        painter.drawEllipse(avatar);
        painter.drawPixmap(int(avatar.center().x()) - 11, int(avatar.center().y()) - 11,
                           iconPixmap(QStringLiteral("person_outline"), textMuted, 22, this));
        painter.setFont(AppTypography::bodyMedium().withWeight(600).font());
        painter.setPen(textDark);
        painter.drawText(QRect(60, 10, width() - 68, 22), Qt::AlignLeft | Qt::AlignVCenter, text());
        painter.setFont(AppTypography::bodySmall().font());
        painter.setPen(textMuted);
        painter.drawText(QRect(60, 31, width() - 68, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("No customer record"));
    }
};

} // namespace

// The dialog's panel is a new SelectorCard, into which the layouts below are built.
CustomerSelectorDialog::CustomerSelectorDialog(QWidget *context, Customers &customers,
                                               std::function<void(std::optional<CustomerModel>)> onChosen)
    : ModalOverlay(context, new SelectorCard, Placement::center), m_customers(customers), m_onChosen(std::move(onChosen))
{
    setPanelWidth(420);
    auto *column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(plainLabel(QStringLiteral("Select Customer"), AppTypography::titleLarge().withWeight(600).font(),
                                   textDark, panel()),
                        1);
    auto *close = new QToolButton(panel());
    close->setObjectName(QStringLiteral("closeButton"));
    close->setIcon(AppIcons::icon(QStringLiteral("close"), textMuted));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr("Close"));
    // Closing with noAnswer never calls m_onChosen, unlike picking a row.
    connect(close, &QToolButton::clicked, this, [this] { done(noAnswer); });
    m_close = close;
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    m_walkIn = new WalkInRow(panel());
    // Choosing walk-in passes nullopt, which the callback receives as "no customer".
    connect(m_walkIn, &QAbstractButton::clicked, this, [this] { _choose(std::nullopt); });
    column->addWidget(m_walkIn);
    auto *rule = new QFrame(panel());
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(border)));
    column->addWidget(rule);

    // The stack order is spinner, message, then the scroll list; _showCustomers selects the list
    // as widget(2), so that order must hold.
    m_body = new QStackedWidget(panel());
    m_spinner = new QWidget(m_body);
    auto *spinnerBox = new QVBoxLayout(m_spinner);
    spinnerBox->addWidget(new BusySpinner(32, {}, 3, m_spinner), 0, Qt::AlignCenter);
    m_message = plainLabel({}, AppTypography::bodyMedium().font(), textMuted, m_body);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMinimumHeight(80);
    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector also paints the list widget inside the viewport white.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    m_list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    scroll->setWidget(m_list);
    m_body->addWidget(m_spinner);
    m_body->addWidget(m_message);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);

    // The rows are rebuilt on every change, and the direct call shows whatever state is already
    // held.
    connect(&m_customers, &ProviderHolder::changed, this, &CustomerSelectorDialog::_showCustomers);
    _showCustomers();
}

QString CustomerSelectorDialog::messageText() const
{
    return m_body->currentWidget() == m_message ? m_message->text() : QString();
}

bool CustomerSelectorDialog::isLoading() const
{
    return m_body->currentWidget() == m_spinner;
}

void CustomerSelectorDialog::_showCustomers()
{
    const AsyncValue<QList<CustomerModel>> &value = m_customers.value();
    // Old rows are deleted before any branch, so the loading, error and empty views never leave
    // stale rows behind.
    qDeleteAll(m_options);
    m_options.clear();
    // The spinner shows only for a first load; a reload with data already held falls through and
    // shows that data.
    if (value.isLoading() && !value.hasValue()) {
        m_body->setFixedHeight(100);
        m_body->setCurrentWidget(m_spinner);
        return;
    }
    // Checked before the data, so an error replaces any list held.
    if (value.hasError()) {
        m_message->setText(QStringLiteral("Error: ") + getErrorMessage(value.error()));
        m_body->setFixedHeight(100);
        m_body->setCurrentWidget(m_message);
        return;
    }
    const QList<CustomerModel> &customers = value.value();
    if (customers.isEmpty()) {
        m_message->setText(QStringLiteral("No customers registered"));
        m_body->setFixedHeight(100);
        m_body->setCurrentWidget(m_message);
        return;
    }
    for (const CustomerModel &customer : customers) {
        // Each row captures its customer by value, so a later rebuild does not change what an
        // earlier row passes.
        auto *option = new CustomerOption(customer, [this, customer] { _choose(customer); }, m_list);
        m_list->layout()->addWidget(option);
        m_options.append(option);
    }
    // 60 pixels per row, capped at 360: 3 customers give 180, 8 give 360 with scrolling.
    m_body->setFixedHeight(qMin(360, int(customers.size()) * 60));
    m_body->setCurrentWidget(m_body->widget(2));
}

void CustomerSelectorDialog::_choose(std::optional<CustomerModel> customer)
{
    // The choice is handed over before the dialog finishes with 0.
    if (m_onChosen)
        m_onChosen(std::move(customer));
    done(0);
}

} // namespace sale_detail
