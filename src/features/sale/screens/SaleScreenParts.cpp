/*
 * Hand-painted widgets for the sale screen: product cards for the till grid, their loading
 * placeholders, category chips and quick action buttons. A product card gets its product and cart
 * quantity through setProduct. It paints a cached background, then an icon, a stock badge, the
 * cart count, the name and the price. A left press and release inside the card becomes an add or
 * an increment callback. The card's size follows HoverGrow's scale. Chips and action buttons track
 * hover themselves, repaint on enter and leave, and forward clicks to an optional callback.
 */
#include "features/sale/screens/SaleScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/CachedPainting.h"
#include "core/widgets/HoverGrow.h"
#include "core/widgets/SkeletonBlock.h"
#include "core/widgets/SkeletonPulse.h"
#include "core/widgets/WidgetKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace sale_detail {

namespace {

constexpr QColor red = AppColors::dangerStrong;
constexpr QColor redTint = AppColors::dangerTint;
constexpr QColor amber = AppColors::warningStrong;
constexpr QColor amberTint = AppColors::warningTint;
constexpr QColor border = AppColors::slate200;
constexpr QColor textDark = AppColors::slate800;
constexpr QColor textMuted = AppColors::slate500;
constexpr QColor imageFill = AppColors::slate100;
constexpr QColor iconMuted = AppColors::slate400;
constexpr QColor hoverFill = AppColors::focusFill;
// A stock from 1 up to this value shows the Low Stock badge: 5 units is low, 6 shows no badge.
constexpr qint64 lowStockUnits = 5;
constexpr int cardRadius = 14;

QPixmap iconPixmap(const QString &name, const QColor &color, int size, const QWidget *widget)
{
    return AppIcons::pixmap(name, color, size, IconStyle::filled, widget->devicePixelRatioF());
}

// A soft shadow under a rounded rectangle, drawn as a few widening layers.
void paintShadow(QPainter &painter, const QRectF &box, int depth)
{
    painter.setPen(Qt::NoPen);
    // Layers run from depth down in steps of 2, and the outermost is the faintest: for depth 4,
    // layer 4 has alpha 6 and layer 2 has alpha 10. Each layer widens by layer/2 on both sides and
    // moves down, with its bottom pushed out by the full layer, so the shadow falls below the
    // card.
    for (int layer = depth; layer >= 1; layer -= 2) {
        painter.setBrush(QColor(0, 0, 0, 6 + (depth - layer) * 2));
        painter.drawRoundedRect(box.adjusted(-layer / 2.0, layer / 2.0, layer / 2.0, layer), cardRadius + layer / 2.0,
                                cardRadius + layer / 2.0);
    }
    painter.setBrush(Qt::NoBrush);
}

// The photo area of a card: the upper 60 % inside an 8 px margin.
QRectF imageRectOf(const QRectF &card)
{
    // For a 200×300 card this gives a 184×172 area starting 8 px in, whose bottom sits 180 px
    // down, at 60 % of the height.
    return {card.left() + 8, card.top() + 8, card.width() - 16, card.height() * 0.6 - 8};
}

// A card's shadow, white body, border and photo area, painted once per size
// and state and then reused: every card of the grid has the same size, and
// blitting beats filling the soft layers on every frame of a scroll.
QPixmap cardBackground(QSizeF size, bool hovered, bool inCart, qreal ratio)
{
    // The pixmap is larger than the card by cardBleed on every side so that the shadow, which
    // reaches past the card, is not clipped.
    const QSizeF full(size.width() + 2 * cardBleed, size.height() + 2 * cardBleed);
    const QString key = QStringLiteral("tillCard:%1:%2").arg(int(hovered)).arg(int(inCart));
    return CachedPainting::of(key, full, ratio, [&](QPainter &painter) {
        const QRectF card(cardBleed, cardBleed, size.width(), size.height());
        // Hovered cards paint layers 8, 6, 4 and 2 for a deeper shadow; resting cards paint only 4
        // and 2.
        paintShadow(painter, card, hovered ? 8 : 4);
        QPainterPath body;
        body.addRoundedRect(card, cardRadius, cardRadius);
        painter.fillPath(body, Qt::white);
        // A card whose product is in the cart gets a 2 px half-transparent primary border in place
        // of the 1 px slate one.
        if (inCart)
            painter.setPen(QPen(WidgetKit::withAlpha(AppTheme::primaryColor, 0.5), 2));
        else
            painter.setPen(QPen(border, 1));
        painter.drawPath(body);
        QPainterPath imagePath;
        imagePath.addRoundedRect(imageRectOf(card), cardRadius - 4, cardRadius - 4);
        painter.fillPath(imagePath, hovered ? hoverFill : imageFill);
    });
}

} // namespace

// --- TillStockBadge

TillStockBadge TillStockBadge::of(qint64 stock)
{
    // Zero or negative stock counts as out of stock. Above lowStockUnits the badge is empty, and
    // paintEvent skips any badge with empty text.
    if (stock <= 0)
        return {QStringLiteral("Out of Stock"), red, redTint};
    if (stock <= lowStockUnits)
        return {QStringLiteral("Low Stock"), amber, amberTint};
    return {};
}

// --- PremiumProductCard

PremiumProductCard::PremiumProductCard(std::function<void(const ProductModel &)> onAdd,
                                       std::function<void(const QString &)> onIncrement, QWidget *parent)
    : QWidget(parent), m_onAdd(std::move(onAdd)), m_onIncrement(std::move(onIncrement)),
      m_hoverGrow(new HoverGrow(this))
{
    // Makes Qt repaint the widget when the mouse enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void PremiumProductCard::setProduct(const ProductModel &product, qint64 cartQuantity)
{
    m_product = product;
    m_cartQuantity = cartQuantity;
    // Only products in stock show the pointing hand, which matches _onTap ignoring taps when the
    // quantity is 0 or less.
    setCursor(product.quantity > 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QString PremiumProductCard::priceText() const
{
    return Formatters::currency(m_product.sellingPrice);
}

void PremiumProductCard::_onTap()
{
    if (m_product.quantity <= 0)
        return;
    // The first tap on a product not yet in the cart passes the whole model to m_onAdd. Later taps
    // pass only the id to m_onIncrement. If the needed callback is empty, the tap does nothing.
    if (m_cartQuantity == 0) {
        if (m_onAdd)
            m_onAdd(m_product);
    } else if (m_onIncrement) {
        m_onIncrement(m_product.id);
    }
}

QRectF PremiumProductCard::_cardRect() const
{
    // The cell is the widget minus cardBleed on every side, and it is scaled around its own
    // center. Example: a 200×300 cell at scale 1.05 becomes 210×315, moved 5 px left and 7.5 px
    // up.
    const QRectF cell = QRectF(rect()).adjusted(cardBleed, cardBleed, -cardBleed, -cardBleed);
    const QSizeF size = cell.size() * m_hoverGrow->scale();
    return {cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2, size.width(), size.height()};
}

void PremiumProductCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = _cardRect();
    // The background includes the bleed margin, so it is drawn cardBleed up and to the left of the
    // card, which lines up its painted body with card.
    painter.drawPixmap(card.topLeft() - QPointF(cardBleed, cardBleed),
                       cardBackground(card.size(), m_hoverGrow->isHovered(), hasCartBorder(), devicePixelRatioF()));

    const QRectF image = imageRectOf(card);
    // The icon is 40 % of the photo area's shorter side: a 184×172 area gives 68 px.
    const int iconSize = int(qMin(image.width(), image.height()) * 0.4);
    painter.drawPixmap(QPointF(image.center().x() - iconSize / 2.0, image.center().y() - iconSize / 2.0),
                       iconPixmap(QStringLiteral("inventory_2"), iconMuted, iconSize, this));

    const TillStockBadge badge = stockBadge();
    // The badge is a fully rounded pill, inset 6 px from the photo area's top right corner. It is
    // 14 px wider and 6 px taller than its text.
    if (!badge.text.isEmpty()) {
        const QFont font = AppTypography::labelSmall().withWeight(600).font();
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(badge.text) + 14, metrics.height() + 6);
        const QRectF box(image.right() - 6 - size.width(), image.top() + 6, size.width(), size.height());
        QPainterPath pill;
        pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(pill, badge.background);
        painter.setFont(font);
        painter.setPen(badge.foreground);
        painter.drawText(box, Qt::AlignCenter, badge.text);
    }
    // The cart count sits at the top left. It is at least 26 px wide and grows with its digits:
    // text 20 px wide gives a 32×26 pill. At 26 px, the radius of 13 makes it a circle.
    if (m_cartQuantity > 0) {
        const QFont font = AppTypography::labelMedium().withWeight(700).font();
        const QString count = QString::number(m_cartQuantity);
        const qreal diameter = qMax<qreal>(26, QFontMetricsF(font).horizontalAdvance(count) + 12);
        const QRectF circle(image.left() + 6, image.top() + 6, diameter, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::primaryColor);
        painter.drawRoundedRect(circle, 13, 13);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, count);
    }

    const qreal left = card.left() + 12;
    const qreal width = card.width() - 24;
    // The name and price stack below the photo area with 12 px side padding, and both are elided
    // to that width.
    qreal y = image.bottom() + 10;
    const QFont nameFont = AppTypography::titleSmall().withWeight(600).font();
    const QFontMetricsF nameMetrics(nameFont);
    painter.setFont(nameFont);
    painter.setPen(textDark);
    painter.drawText(QRectF(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_product.name, Qt::ElideRight, width));
    y += nameMetrics.height() + 4;
    const QFont priceFont = AppTypography::titleMedium().withWeight(700).font();
    const QFontMetricsF priceMetrics(priceFont);
    painter.setFont(priceFont);
    // The price turns muted when the product is out of stock.
    painter.setPen(m_product.quantity > 0 ? AppTheme::primaryColor : textMuted);
    painter.drawText(QRectF(left, y, width, priceMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     priceMetrics.elidedText(priceText(), Qt::ElideRight, width));
}

void PremiumProductCard::enterEvent(QEnterEvent *event)
{
    m_hoverGrow->enter();
    QWidget::enterEvent(event);
}

void PremiumProductCard::leaveEvent(QEvent *event)
{
    m_hoverGrow->leave();
    QWidget::leaveEvent(event);
}

void PremiumProductCard::mousePressEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release, both inside the scaled card. A press in the
    // bleed margin, or a release after dragging out, does nothing. The press is accepted so it
    // does not travel on to the parent.
    m_pressed = event->button() == Qt::LeftButton && _cardRect().contains(event->position());
    event->accept();
}

void PremiumProductCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && _cardRect().contains(event->position());
    // The flag is cleared before the callback runs, so every tap needs a fresh press.
    m_pressed = false;
    if (tapped)
        _onTap();
}

// --- ProductSkeleton

ProductSkeleton::ProductSkeleton(SkeletonPulse &pulse, QWidget *parent) : QWidget(parent)
{
    // Placeholders let clicks pass through to whatever lies beneath them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_block = new SkeletonBlock(cardRadius, this);
    // The block joins the shared pulse instead of animating on its own.
    pulse.add(m_block);
}

void ProductSkeleton::resizeEvent(QResizeEvent *)
{
    // The block covers the same area, inside cardBleed, that a real card's body would.
    m_block->setGeometry(rect().adjusted(cardBleed, cardBleed, -cardBleed, -cardBleed));
}

// --- PremiumCategoryChip

PremiumCategoryChip::PremiumCategoryChip(const QString &label, bool isSelected, std::function<void()> onTap,
                                         QWidget *parent)
    : QAbstractButton(parent), m_isSelected(isSelected)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Focus comes only from Tab, so clicking a chip does not take focus.
    setFocusPolicy(Qt::TabFocus);
    setFont(AppTypography::labelLarge().withWeight(600).font());
    // The callback is moved into the lambda and checked for emptiness on each click.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void PremiumCategoryChip::setSelected(bool selected)
{
    m_isSelected = selected;
    update();
}

QColor PremiumCategoryChip::backgroundColor() const
{
    // Selection wins over hover: a selected chip stays primary even under the mouse.
    if (m_isSelected)
        return AppTheme::primaryColor;
    return m_isHovered ? hoverFill : QColor(Qt::white);
}

QColor PremiumCategoryChip::foregroundColor() const
{
    return m_isSelected ? QColor(Qt::white) : textMuted;
}

QSize PremiumCategoryChip::sizeHint() const
{
    // The hint adds 18 px of padding on each side of the label, and the height is fixed at 38.
    return {fontMetrics().horizontalAdvance(text()) + 36, 38};
}

void PremiumCategoryChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1 px border inside the widget. A radius of 19, half of the 38
    // px hint height, makes a full pill.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 19, 19);
    painter.fillPath(path, backgroundColor());
    // Selected chips draw no border; their fill alone marks them.
    if (!m_isSelected) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
    painter.setPen(foregroundColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void PremiumCategoryChip::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PremiumCategoryChip::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- QuickActionButton

QuickActionButton::QuickActionButton(QString icon, const QString &label, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), m_icon(std::move(icon))
{
    setText(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    setFont(AppTypography::labelLarge().withWeight(600).font());
    // The fixed vertical policy holds the height to the 40 px hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

QSize QuickActionButton::sizeHint() const
{
    // The hint is 16 px left padding, a 20 px icon, an 8 px gap, the text and 16 px right padding.
    // The text starts at 44, which is 16 + 20 + 8, in paintEvent.
    return {16 + 20 + 8 + fontMetrics().horizontalAdvance(text()) + 16, 40};
}

QSize QuickActionButton::minimumSizeHint() const
{
    return {40, 40};
}

void QuickActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(path, m_isHovered ? hoverFill : imageFill);
    if (m_isHovered) {
        painter.setPen(QPen(WidgetKit::withAlpha(AppTheme::primaryColor, 0.4), 1));
        painter.drawPath(path);
    }
    const QColor content = m_isHovered ? AppTheme::primaryColor : textDark;
    // When squeezed below its hint, down to the 40×40 minimum, the button shows only a centered
    // icon, and the tooltip still carries the label.
    if (width() < sizeHint().width()) {
        painter.drawPixmap((width() - 20) / 2, (height() - 20) / 2, iconPixmap(m_icon, content, 20, this));
        return;
    }
    painter.drawPixmap(16, (height() - 20) / 2, iconPixmap(m_icon, content, 20, this));
    painter.setPen(content);
    painter.drawText(rect().adjusted(44, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void QuickActionButton::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void QuickActionButton::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace sale_detail
