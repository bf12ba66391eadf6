/*
 * Report menu cards and the two hand-made layouts that place them and the stat tiles.
 * PremiumReportCard paints everything itself from one hover progress, 0 at rest and 1 when
 * hovered. That progress is animated on enter and leave and blends its border, arrow and shadow
 * from grey towards the item's colour. A left-button release inside the card pushes the item's
 * route. ReportCardGrid and StatTileFlow report a height for a given width and set each child's
 * geometry in resizeEvent. Cards take 1, 2 or 4 columns by width, and tiles are 2 or 3 per row at
 * a fixed height. OverviewStat is a translucent tile showing an icon, a value and a label.
 */
#include "features/reports/screens/ReportsMenuParts.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTypography.h"
#include "core/utils/AppDurations.h"
#include "core/utils/HapticsUtil.h"
#include "core/widgets/WidgetKit.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace reports_menu_detail {

namespace {

// Pixels between cards and between tiles, both across and down.
constexpr int gap = 12;
constexpr QColor restingBorder = AppColors::grey200;
constexpr QColor restingArrow = AppColors::grey400;

// Linear interpolation: t = 0 gives from, t = 1 gives to, and mix(3, 6, 0.5) = 4.5.
qreal mix(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

} // namespace

PremiumReportCard::PremiumReportCard(const ReportItemData &item, QWidget *parent) : QWidget(parent), m_item(item)
{
    setObjectName(QStringLiteral("reportCard"));
    setAccessibleName(QString::fromUtf8(m_item.title));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    m_shadow = new QGraphicsDropShadowEffect(this);
    setGraphicsEffect(m_shadow);
    // Sets the resting shadow before the first paint, so it needs m_shadow to exist already.
    _applyProgress(0.0);
}

QColor PremiumReportCard::borderColor() const
{
    return WidgetKit::blend(restingBorder, WidgetKit::withAlpha(m_item.color, 0.4), m_progress);
}

qreal PremiumReportCard::borderWidth() const
{
    return mix(1.0, 1.5, m_progress);
}

QColor PremiumReportCard::arrowColor() const
{
    return WidgetKit::blend(restingArrow, m_item.color, m_progress);
}

void PremiumReportCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    raise(); // the grown card and its shadow lie over its neighbours
    _animateTo(1.0);
}

void PremiumReportCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    _animateTo(0.0);
}

// The animation is created on first use. Stopping it and restarting from the current m_progress
// lets a leave during the enter animation reverse from where it is. A duration of zero or less
// applies the target at once.
void PremiumReportCard::_animateTo(qreal target)
{
    if (!m_hover) {
        m_hover = new QVariantAnimation(this);
        m_hover->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { _applyProgress(value.toReal()); });
    }
    m_hover->stop();
    const int duration = int(AppDurations::current().reportCardHover.count());
    if (duration <= 0) {
        _applyProgress(target);
        return;
    }
    m_hover->setDuration(duration);
    m_hover->setStartValue(m_progress);
    m_hover->setEndValue(target);
    m_hover->start();
}

void PremiumReportCard::_applyProgress(qreal progress)
{
    // borderColor, borderWidth, arrowColor and paintEvent all read this value, so update()
    // repaints with it.
    m_progress = progress;
    const QColor resting = AppColors::black8;
    m_shadow->setColor(WidgetKit::blend(resting, WidgetKit::withAlpha(m_item.color, 0.12), progress));
    m_shadow->setOffset(0, mix(3, 6, progress));
    m_shadow->setBlurRadius(mix(8, 16, progress));
    update();
}

void PremiumReportCard::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A press dragged out of the card before release is treated as cancelled.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    HapticsUtil::light();
    // Without a router above the card, the tap only gives the haptic.
    if (AppRouter *router = AppRouter::of(this))
        router->push(QString::fromUtf8(m_item.route));
}

void PremiumReportCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Grow around the centre; the resting card leaves room for the grown one.
    const qreal inset = (hoveredScale - 1.0) * width() / 2.0 + 1.0;
    // Translating to the centre, scaling and translating back scales about the centre instead of
    // the top-left corner.
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);
    // The extra pixel of inset keeps the border stroke, up to 1.5 wide, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(borderColor(), borderWidth()));
    painter.drawPath(path);

    const qreal tileSize = 44;
    const QRectF tile(box.left() + 16, box.center().y() - tileSize / 2, tileSize, tileSize);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 12, 12);
    painter.fillPath(tilePath, WidgetKit::withAlpha(m_item.color, 0.1));
    painter.drawPixmap(QRectF(tile.center().x() - 12, tile.center().y() - 12, 24, 24).toRect(),
                       AppIcons::pixmap(QString::fromUtf8(m_item.icon), m_item.color, 24, IconStyle::filled, devicePixelRatioF()));

    const qreal textLeft = tile.right() + 14;
    const qreal arrowSize = 18;
    // The text fills the gap between the tile and the arrow. For a 300-wide box at x = 0, textLeft
    // = 16 + 44 + 14 = 74 and textWidth = 300 − 16 − 18 − 8 − 74 = 184.
    const qreal textWidth = box.right() - 16 - arrowSize - 8 - textLeft;
    const QFont titleFont = AppTypography::bodyLarge().withWeight(600).font();
    const QFont subtitleFont = AppTypography::bodySmall().font();
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // Title and subtitle, 2 px apart, are centred as one block on the card's middle.
    const qreal blockHeight = titleMetrics.height() + 2 + subtitleMetrics.height();
    const qreal top = box.center().y() - blockHeight / 2;
    painter.setFont(titleFont);
    painter.setPen(AppColors::textPrimary);
    painter.drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(QString::fromUtf8(m_item.title), Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(AppColors::textSecondary);
    painter.drawText(QRectF(textLeft, top + titleMetrics.height() + 2, textWidth, subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(QString::fromUtf8(m_item.subtitle), Qt::ElideRight, textWidth));
    painter.drawPixmap(QRectF(box.right() - 16 - arrowSize, box.center().y() - arrowSize / 2, arrowSize, arrowSize).toRect(),
                       AppIcons::pixmap(QStringLiteral("arrow_forward_ios"), arrowColor(), int(arrowSize), IconStyle::filled,
                                        devicePixelRatioF()));
}

ReportCardGrid::ReportCardGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportCardGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets parent layouts ask heightForWidth, since the height depends on the column count.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ReportCardGrid::addCard(PremiumReportCard *card)
{
    // No layout manages the cards. resizeEvent positions them, and updateGeometry makes the parent
    // ask for the new height.
    card->setParent(this);
    m_cards.append(card);
    updateGeometry();
}

int ReportCardGrid::columnsFor(int width)
{
    // Below 600 px one column, below 1000 two, otherwise four.
    return width < 600 ? 1 : (width < 1000 ? 2 : 4);
}

qreal ReportCardGrid::aspectRatioFor(int width)
{
    return width < 600 ? 4.2 : (width < 1000 ? 1.65 : 1.8);
}

int ReportCardGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Ceiling division: 5 cards in 2 columns need 3 rows.
    const int rows = int((m_cards.size() + columns - 1) / columns);
    const int cardWidth = (width - (columns - 1) * gap) / columns;
    // At width 800: 2 columns, cardWidth = (800 − 12) / 2 = 394, height round(394 / 1.65) = 239.
    // Five cards then need 3 × 239 + 2 × 12 = 741.
    const int cardHeight = int(std::round(cardWidth / aspectRatioFor(width)));
    return rows * cardHeight + std::max(0, rows - 1) * gap;
}

QSize ReportCardGrid::sizeHint() const
{
    return {600, heightForWidth(600)};
}

void ReportCardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int count = columns();
    // The same width and height formulas as heightForWidth, so the cards fill the height the grid
    // reported.
    const int cardWidth = (width() - (count - 1) * gap) / count;
    const int cardHeight = int(std::round(cardWidth / aspectRatioFor(width())));
    for (int i = 0; i < m_cards.size(); ++i) {
        const int column = i % count;
        const int row = i / count;
        // Cards run row by row: with 2 columns, card 3 sits in column 1 of row 1.
        m_cards[i]->setGeometry(column * (cardWidth + gap), row * (cardHeight + gap), cardWidth, cardHeight);
    }
}

OverviewStat::OverviewStat(const QString &icon, const QString &label, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("overviewStat"));
    setAttribute(Qt::WA_StyledBackground);
    // The object-name selector keeps the rounded background off the child labels.
    // WA_StyledBackground is what lets a plain QWidget paint a style-sheet background.
    setStyleSheet(QStringLiteral("#overviewStat { background: rgba(255, 255, 255, 40); border-radius: 12px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(2);
    column->addWidget(WidgetKit::iconLabel(icon, Qt::white, 20, IconStyle::filled, this));
    // Empty until setValue.
    m_value = WidgetKit::textLabel(QString(), AppTypography::titleLarge().withWeight(700).font(), Qt::white, this);
    m_value->setObjectName(QStringLiteral("statValue"));
    column->addWidget(m_value);
    m_label = WidgetKit::textLabel(label, AppTypography::caption().font(), Qt::white, this);
    column->addWidget(m_label);
}

void OverviewStat::setValue(const QString &value)
{
    m_value->setText(value);
}

QString OverviewStat::value() const
{
    return m_value->text();
}

QString OverviewStat::label() const
{
    return m_label->text();
}

StatTileFlow::StatTileFlow(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StatTileFlow::addTile(QWidget *tile)
{
    tile->setParent(this);
    m_tiles.append(tile);
    updateGeometry();
}

int StatTileFlow::perRowFor(int width)
{
    return width < 600 ? 2 : 3;
}

int StatTileFlow::tileWidthFor(int width)
{
    const int n = perRowFor(width);
    // At width 500: (500 − 12) / 2 = 244 px per tile.
    return (width - (n - 1) * gap) / n;
}

int StatTileFlow::heightForWidth(int width) const
{
    const int n = perRowFor(width);
    const int rows = int((m_tiles.size() + n - 1) / n);
    // Every tile has the same fixed height, so only the row count varies.
    return rows * tileHeight + std::max(0, rows - 1) * gap;
}

QSize StatTileFlow::sizeHint() const
{
    return {600, heightForWidth(600)};
}

void StatTileFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int n = perRow();
    const int tileWidth = tileWidthFor(width());
    // Tiles run row by row like the card grid, each given the same width and fixed height.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setGeometry((i % n) * (tileWidth + gap), (i / n) * (tileHeight + gap), tileWidth, tileHeight);
}

} // namespace reports_menu_detail
