/*
 * Hand-painted dashboard widgets: a refresh button that spins while loading, stat cards that grow
 * and deepen their shadow on hover, quick-action rows, recent-sale rows and a "View All" link.
 * Most of them keep hover, press or loading flags that their event handlers set, call update(),
 * and redraw everything from those flags in paintEvent. The shared helpers paint icons at the
 * device pixel ratio and draw accent-tinted tiles. StatCard alone animates its hover through a
 * controller whose progress t drives both its shadow and its scale. SaleListItem is built from
 * layouts and labels and paints only its hover background.
 */
#include "features/home/screens/DashboardParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/utils/Formatters.h"
#include "core/widgets/WidgetKit.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace WidgetKit;

namespace home_detail {

namespace {

constexpr QColor textDark = AppColors::nearBlack;
constexpr QColor textGrey = AppColors::systemGray;
constexpr QColor cardBorder = AppColors::softBorder;
constexpr QColor placeholderGrey = AppColors::grey200;
constexpr QColor green = AppColors::systemGreen;
constexpr QColor red = AppColors::systemRed;
constexpr QColor orange = AppColors::systemOrange;
constexpr int statCardHeight = 150;

// The icon's size comes from the box width, so the box is meant to be square. The pixmap is asked
// for at the widget's device pixel ratio so it stays sharp on high-DPI screens.
void paintIcon(QPainter &painter, const QWidget *widget, const QString &name, const QColor &color, const QRectF &box)
{
    const int size = int(box.width());
    painter.drawPixmap(box.toRect(),
                       AppIcons::pixmap(name, color, size, IconStyle::round, widget->devicePixelRatioF()));
}

// A rounded square tinted with the accent, holding the icon in the accent.
void paintIconTile(QPainter &painter, const QWidget *widget, const QString &icon, const QColor &accent,
                   const QRectF &tile, int iconSize)
{
    // The tile is filled with the accent at 12% opacity, with a 12 px corner radius and no
    // outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(accent, 0.12));
    painter.drawRoundedRect(tile, 12, 12);
    // The icon is centred in the tile. A 44 px tile at (20, 18) with a 24 px icon puts the icon at
    // (30, 28).
    const QPointF centre = tile.center();
    paintIcon(painter, widget, icon, accent,
              QRectF(centre.x() - iconSize / 2.0, centre.y() - iconSize / 2.0, iconSize, iconSize));
}

} // namespace

// ---- RefreshButton -------------------------------------------------------

RefreshButton::RefreshButton(std::function<void()> onRefresh, QWidget *parent)
    : QWidget(parent), m_onRefresh(std::move(onRefresh))
{
    setObjectName(QStringLiteral("dashboardRefreshButton"));
    setAccessibleName(tr("Refresh"));
    setToolTip(tr("Refresh"));
    setFixedSize(44, 44);
    setCursor(Qt::PointingHandCursor);
    // The animation runs 0 to 360 degrees once a second and loops without end (-1). It only starts
    // when setLoading(true) is called.
    m_rotationController = new QVariantAnimation(this);
    m_rotationController->setStartValue(0.0);
    m_rotationController->setEndValue(360.0);
    m_rotationController->setDuration(1000);
    m_rotationController->setLoopCount(-1);
    // Each animation value is stored as the current angle and triggers a repaint.
    connect(m_rotationController, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
}

void RefreshButton::setLoading(bool loading)
{
    // A repeated call with the same state does nothing, so a spin already running is not
    // restarted.
    if (loading == m_loading)
        return;
    m_loading = loading;
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (loading) {
        m_rotationController->start();
    } else {
        m_rotationController->stop();
        // The angle is reset so the icon rests upright once loading ends.
        m_angle = 0;
    }
    update();
}

bool RefreshButton::isTurning() const
{
    // This reports the animation's own state rather than m_loading.
    return m_rotationController->state() == QAbstractAnimation::Running;
}

QColor RefreshButton::iconColor() const
{
    return m_loading ? orange : textGrey;
}

void RefreshButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(cardBorder, 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the 1 px border on whole pixels, so it is not blurred.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // The origin moves to the centre before rotating, and the icon is drawn at (-11, -11, 22, 22),
    // so it turns about its own middle.
    painter.translate(QRectF(rect()).center());
    painter.rotate(m_angle);
    paintIcon(painter, this, QStringLiteral("refresh"), iconColor(), QRectF(-11, -11, 22, 22));
}

void RefreshButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only when released inside the button, with no load running and a callback
    // set. Taps during a refresh are therefore ignored.
    if (event->button() == Qt::LeftButton && !m_loading && rect().contains(event->position().toPoint())
        && m_onRefresh)
        m_onRefresh();
}

// ---- StatCard ------------------------------------------------------------

StatCard::StatCard(StatCardData data, QWidget *parent) : QWidget(parent), m_data(std::move(data))
{
    setObjectName(QStringLiteral("statCard"));
    setAccessibleName(m_data.title);
    setCursor(Qt::PointingHandCursor);
    // The minimum height is the card height plus a halo margin above and below. This leaves room
    // for the grown card and its shadow.
    setMinimumHeight(statCardHeight + 2 * halo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 4);
    setGraphicsEffect(m_shadow);
    // The controller's progress t, from 0 to 1, is passed to _onHover on each step.
    m_controller = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic,
                                     [this](qreal t) { _onHover(t); });
    // The first call sets the resting shadow before any hover happens.
    _onHover(0);
}

void StatCard::setValue(const QString &value, bool isLoading)
{
    m_value = value;
    // While isLoading is true, paintEvent draws a grey placeholder instead of the value.
    m_isLoading = isLoading;
    update();
}

void StatCard::setBadge(const QString &badge)
{
    m_data.badge = badge;
    update();
}

qreal StatCard::scale() const
{
    // The scale grows linearly from 1 at t = 0 to hoveredScale at t = 1. Halfway through the
    // animation it lies halfway between the two.
    return 1.0 + (hoveredScale - 1.0) * valueOf(m_controller);
}

QSize StatCard::sizeHint() const
{
    return QSize(240, statCardHeight + 2 * halo);
}

void StatCard::enterEvent(QEnterEvent *)
{
    m_isHovered = true;
    animateTowards(m_controller, true);
}

void StatCard::leaveEvent(QEvent *)
{
    m_isHovered = false;
    animateTowards(m_controller, false);
}

void StatCard::_onHover(qreal t)
{
    // At t = 0 the shadow has 4% black, blur 12 and offset 4. At t = 1 it has 10% black, blur 24
    // and offset 8.
    m_shadow->setColor(withAlpha(Qt::black, 0.04 + 0.06 * t));
    m_shadow->setBlurRadius(12 + 12 * t);
    m_shadow->setOffset(0, 4 + 4 * t);
    update();
}

void StatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = valueOf(m_controller);
    // The card is drawn inside the halo. The widget's outer margin stays free for the scaled card.
    const QRectF card = QRectF(rect()).adjusted(halo, halo, -halo, -halo);
    const qreal grown = scale();
    // Scaling is done around the card's centre, so the card grows evenly on all sides instead of
    // toward the bottom right.
    painter.translate(card.center());
    painter.scale(grown, grown);
    painter.translate(-card.center());

    // The border turns to the accent colour as soon as t rises above zero. It fades in with t,
    // from 0 to 20% opacity.
    painter.setPen(t > 0 ? QPen(withAlpha(m_data.accentColor, 0.2 * t), 1.5) : QPen(cardBorder, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card.adjusted(0.75, 0.75, -0.75, -0.75), 16, 16);

    const qreal left = card.left() + 20;
    const qreal right = card.right() - 20;
    qreal y = card.top() + 18;
    paintIconTile(painter, this, m_data.icon, m_data.accentColor, QRectF(left, y, 44, 44), 24);

    if (!m_data.badge.isEmpty()) {
        const QColor badgeColor = m_data.badgeIsPositive ? green : red;
        const QFont badgeFont = poppins(11, 600);
        const int textWidth = QFontMetrics(badgeFont).horizontalAdvance(m_data.badge);
        // The pill is 7 px of padding, a 14 px icon, a 4 px gap, the text and 9 px of padding,
        // right-aligned to the content edge. With text 30 px wide, the pill is 64 px wide and
        // starts 64 px left of the right edge.
        const QRectF pill(right - (textWidth + 14 + 4 + 16), y + 10, textWidth + 14 + 4 + 16, 24);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(badgeColor, 0.12));
        painter.drawRoundedRect(pill, 12, 12);
        paintIcon(painter, this, m_data.badgeIsPositive ? QStringLiteral("trending_up") : QStringLiteral("trending_down"),
                  badgeColor, QRectF(pill.left() + 7, pill.center().y() - 7, 14, 14));
        painter.setPen(badgeColor);
        painter.setFont(badgeFont);
        painter.drawText(QRectF(pill.left() + 7 + 14 + 4, pill.top(), textWidth + 2, pill.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_data.badge);
    }
    // This skips past the 44 px tile and a 14 px gap.
    y += 44 + 14;

    // The value scaled down to fit the card.
    QFont valueFont = poppins(24, 700);
    // The font shrinks 1 pt at a time until the value fits or the size reaches 12 pt. Text still
    // too wide at 12 pt is elided on drawing.
    while (valueFont.pointSizeF() > 12 && QFontMetrics(valueFont).horizontalAdvance(m_value) > right - left)
        valueFont.setPointSizeF(valueFont.pointSizeF() - 1);
    // The row height always comes from the 24 pt font, so shrinking the value does not move the
    // title.
    const int valueHeight = QFontMetrics(poppins(24, 700)).height();
    if (m_isLoading) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(placeholderGrey);
        // The 100 × 24 placeholder is centred vertically in the value row.
        painter.drawRoundedRect(QRectF(left, y + valueHeight / 2.0 - 12, 100, 24), 6, 6);
    } else {
        painter.setPen(textDark);
        painter.setFont(valueFont);
        const QFontMetrics metrics(valueFont);
        painter.drawText(QRectF(left, y, right - left, valueHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(m_value, Qt::ElideRight, int(right - left)));
    }
    y += valueHeight + 2;

    const QFont titleFont = poppins(13, 500);
    const QFontMetrics titleMetrics(titleFont);
    painter.setPen(textGrey);
    painter.setFont(titleFont);
    QString caption = m_data.title;
    // The title's full width is measured before eliding. If the title fills the row, qMax gives
    // the subtitle a zero-width box.
    const int titleWidth = titleMetrics.horizontalAdvance(caption);
    painter.drawText(QRectF(left, y, right - left, titleMetrics.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     titleMetrics.elidedText(caption, Qt::ElideRight, int(right - left)));
    if (!m_data.subtitle.isEmpty()) {
        const QFont subtitleFont = poppins(12, 500);
        painter.setPen(m_data.accentColor);
        painter.setFont(subtitleFont);
        const qreal subtitleLeft = left + titleWidth + 6;
        painter.drawText(QRectF(subtitleLeft, y, qMax<qreal>(0, right - subtitleLeft), titleMetrics.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_data.subtitle);
    }
}

// ---- QuickActionButton ---------------------------------------------------

QuickActionButton::QuickActionButton(QString icon, QString label, QString subtitle, QColor accent,
                                     std::function<void()> action, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_label(std::move(label)), m_subtitle(std::move(subtitle)),
      m_accent(accent), m_action(std::move(action))
{
    setObjectName(QStringLiteral("quickActionButton"));
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is fixed at 68 and the width follows the layout.
    setFixedHeight(68);
}

QSize QuickActionButton::sizeHint() const
{
    return QSize(300, 68);
}

void QuickActionButton::enterEvent(QEnterEvent *)
{
    m_isHovered = true;
    update();
}

void QuickActionButton::leaveEvent(QEvent *)
{
    m_isHovered = false;
    update();
}

void QuickActionButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press flag drives the pressed scale in paintEvent and gates the action on release.
    m_isPressed = true;
    update();
}

void QuickActionButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press that started here does nothing.
    if (event->button() != Qt::LeftButton || !m_isPressed)
        return;
    m_isPressed = false;
    update();
    // A press dragged off the button is cancelled.
    if (rect().contains(event->position().toPoint()) && m_action)
        m_action();
}

void QuickActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Pressing shrinks the whole row around its centre by pressedScale.
    const qreal scale = m_isPressed ? pressedScale : 1.0;
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());

    painter.setPen(QPen(m_isHovered ? withAlpha(m_accent, 0.35) : cardBorder, 1));
    painter.setBrush(m_isHovered ? withAlpha(m_accent, 0.06) : AppColors::grey50);
    painter.drawRoundedRect(box, 12, 12);

    const qreal left = box.left() + 14;
    // The 40 px tile is centred vertically 14 px in from the left and holds a 22 px icon.
    paintIconTile(painter, this, m_icon, m_accent, QRectF(left, box.center().y() - 20, 40, 40), 22);

    const qreal textLeft = left + 40 + 14;
    // The right 40 px are left free for the chevron.
    const qreal textRight = box.right() - 40;
    const QFont labelFont = poppins(14, 600);
    const QFont subtitleFont = poppins(12, 400);
    const int labelHeight = QFontMetrics(labelFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // The label and subtitle are stacked and centred as a pair on the row's middle.
    const qreal top = box.center().y() - (labelHeight + subtitleHeight) / 2.0;
    painter.setFont(labelFont);
    painter.setPen(m_isHovered ? m_accent : textDark);
    painter.drawText(QRectF(textLeft, top, textRight - textLeft, labelHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     m_label);
    painter.setFont(subtitleFont);
    painter.setPen(textGrey);
    painter.drawText(QRectF(textLeft, top + labelHeight, textRight - textLeft, subtitleHeight),
                     Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(subtitleFont).elidedText(m_subtitle, Qt::ElideRight, int(textRight - textLeft)));
    // The 20 px chevron sits 14 px in from the right edge and follows the hover colour.
    paintIcon(painter, this, QStringLiteral("chevron_right"), m_isHovered ? m_accent : textGrey,
              QRectF(box.right() - 14 - 20, box.center().y() - 10, 20, 20));
}

// ---- SaleListItem --------------------------------------------------------

SaleListItem::SaleListItem(const SaleModel &sale, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recentSaleRow"));
    setCursor(Qt::PointingHandCursor);
    // The row is made of layouts and labels. paintEvent only adds the hover background behind
    // them.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(14);
    auto *icon = new QLabel(this);
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                            .arg(AppTheme::cssColor(withAlpha(green, 0.12))));
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("receipt"), green, 20, IconStyle::round, devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The title is the translated "Sale #" followed by the sale id.
    m_title = textLabel(tr("Sale #") + sale.id, poppins(14, 600), textDark, this);
    m_title->setObjectName(QStringLiteral("recentSaleTitle"));
    texts->addWidget(m_title);
    m_date = textLabel(Formatters::dateTime(sale.saleDate), poppins(12, 400), textGrey, this);
    m_date->setObjectName(QStringLiteral("recentSaleDate"));
    texts->addWidget(m_date);
    row->addLayout(texts, 1);
    m_total = textLabel(Formatters::currency(sale.total), poppins(15, 700), green, this);
    m_total->setObjectName(QStringLiteral("recentSaleTotal"));
    row->addWidget(m_total);
}

QString SaleListItem::titleText() const
{
    return m_title->text();
}

QString SaleListItem::dateText() const
{
    return m_date->text();
}

QString SaleListItem::totalText() const
{
    return m_total->text();
}

QColor SaleListItem::totalColor() const
{
    // The colour is read back from the label's palette.
    return m_total->palette().color(QPalette::WindowText);
}

void SaleListItem::enterEvent(QEnterEvent *)
{
    m_isHovered = true;
    update();
}

void SaleListItem::leaveEvent(QEvent *)
{
    m_isHovered = false;
    update();
}

void SaleListItem::paintEvent(QPaintEvent *)
{
    // Nothing is painted when the row is not hovered, so the parent's background shows through.
    if (!m_isHovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::grey100);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

// ---- ViewAllButton -------------------------------------------------------

ViewAllButton::ViewAllButton(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("viewAllButton"));
    setAccessibleName(tr("View All"));
    setCursor(Qt::PointingHandCursor);
    setFont(poppins(14, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ViewAllButton::sizeHint() const
{
    // The width is the text width plus a 4 px gap, the 18 px arrow and 4 px to spare. The height
    // is fixed at 32.
    return QSize(QFontMetrics(font()).horizontalAdvance(tr("View All")) + 4 + 18 + 4, 32);
}

QColor ViewAllButton::color() const
{
    return m_isHovered ? AppColors::orange700 : AppTheme::primaryColor;
}

void ViewAllButton::enterEvent(QEnterEvent *)
{
    m_isHovered = true;
    update();
}

void ViewAllButton::leaveEvent(QEvent *)
{
    m_isHovered = false;
    update();
}

void ViewAllButton::mouseReleaseEvent(QMouseEvent *event)
{
    // This fires only on a left-button release inside the widget with a callback set. There is no
    // loading guard here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void ViewAllButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int textWidth = QFontMetrics(font()).horizontalAdvance(tr("View All"));
    painter.setPen(color());
    painter.setFont(font());
    // The text is drawn at the left edge, and the arrow follows it after a 4 px gap, centred
    // vertically.
    painter.drawText(QRect(0, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, tr("View All"));
    paintIcon(painter, this, QStringLiteral("arrow_forward"), color(),
              QRectF(textWidth + 4, height() / 2.0 - 9, 18, 18));
}

} // namespace home_detail
