/*
 * Draws the inventory screen's custom widgets by hand with QPainter: the header's low-stock badge
 * and action buttons, the product card with its stock badge, the loading skeleton card and the
 * import progress dialog. Cards and skeletons paint one cached background pixmap, keyed by size,
 * shadow depth, border colour, image flag and pixel ratio, and offset by cardBleed so the shadow
 * lies outside the cell. PremiumProductCard works out its card and image rectangles from the
 * HoverGrow scale, so painting, badge placement and hit testing agree while it grows.
 * ImportProgress holds the share done and the final result and emits changed; ImportExcelDialog
 * re-reads it on each signal, restyles itself for running, succeeded or failed, and the first time
 * the phase leaves running it appends the result lines and the Done button.
 */
#include "features/inventory/screens/InventoryScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/HoverGrow.h"
#include "core/widgets/SkeletonBlock.h"
#include "core/widgets/SkeletonPulse.h"
#include "features/inventory/screens/ProductScreenParts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace inventory_detail {

namespace {

constexpr QColor red = AppColors::dangerStrong;
constexpr QColor redTint = AppColors::dangerTint;
constexpr QColor amber = AppColors::warningStrong;
constexpr QColor amberTint = AppColors::warningTint;
constexpr QColor green = AppColors::positiveStrong;
constexpr QColor greenTint = AppColors::positiveTint;
constexpr QColor border = AppColors::coolGray200;
constexpr QColor textDark = AppColors::coolGray900;
constexpr QColor textMuted = AppColors::coolGray500;
constexpr QColor imageFill = AppColors::coolGray100;
constexpr QColor iconMuted = AppColors::coolGray400;
// The import colours mark the dialog's phases: orange while running, green on success and red on
// failure; yellow flags row errors.
constexpr QColor importYellow = AppColors::systemYellow;
constexpr QColor importRed = AppColors::systemRed;
constexpr QColor importGreen = AppColors::systemGreen;
constexpr QColor importOrange = AppColors::systemOrange;
// Used by the cached card body; the grey image area inside it uses a radius 4 smaller.
constexpr int cardRadius = 16;

QPixmap iconPixmap(const QString &name, const QColor &color, int size, const QWidget *widget)
{
    // The pixmap is made at the widget's device pixel ratio so icons stay sharp on high-density
    // screens.
    return AppIcons::pixmap(name, color, size, IconStyle::filled, widget->devicePixelRatioF());
}

// A soft shadow under a rounded rectangle, drawn as a few widening layers.
void paintShadow(QPainter &painter, const QRectF &box, qreal radius, int depth)
{
    painter.setPen(Qt::NoPen);
    // The widest and faintest layer is drawn first and the narrowest and darkest last, so the
    // overlapping layers darken toward the card; depth 4 gives alphas 5, 7, 9, 11 at growths of 4,
    // 3, 2 and 1 pixels.
    for (int layer = depth; layer >= 1; --layer) {
        QColor shade(0, 0, 0, 5 + (depth - layer) * 2);
        painter.setBrush(shade);
        const qreal grow = layer;
        // Every layer is shifted down by depth/2 so the shadow falls below the card, e.g. 4 pixels
        // at depth 8; the radius grows with the rectangle so the corners follow it.
        painter.drawRoundedRect(box.adjusted(-grow, -grow + depth / 2.0, grow, grow + depth / 2.0), radius + grow,
                                radius + grow);
    }
    // The brush is cleared so the caller's later paths are not filled with the last shade.
    painter.setBrush(Qt::NoBrush);
}

// A card's shadow, white body and border (and the grey image area when
// withImage), drawn once per size and state and then reused: every card of
// the grid has the same size, and blitting beats filling soft layers.
QPixmap cardBackground(QSizeF size, int depth, const QColor &borderColor, bool withImage, qreal ratio)
{
    // The key holds every input that changes the pixels; sizes are written with one decimal, so
    // sizes that round alike share an entry, while each hover scale step makes its own.
    const QString key = QStringLiteral("inventoryCard:%1x%2:%3:%4:%5:%6")
                            .arg(size.width(), 0, 'f', 1)
                            .arg(size.height(), 0, 'f', 1)
                            .arg(depth)
                            .arg(borderColor.rgba())
                            .arg(withImage)
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The pixmap is cardBleed larger on each side to hold the shadow; callers therefore draw it at
    // the card's top-left minus cardBleed.
    const QSizeF full(size.width() + 2 * cardBleed, size.height() + 2 * cardBleed);
    // The backing store is in device pixels: a 180x250 card at ratio 2 with bleed 10 gives
    // 400x540, and setDevicePixelRatio lets the painter use logical coordinates.
    pixmap = QPixmap((full * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap has undefined contents, and the shadow is partly transparent, so it must start
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(cardBleed, cardBleed, size.width(), size.height());
    paintShadow(painter, card, cardRadius, depth);
    QPainterPath body;
    body.addRoundedRect(card, cardRadius, cardRadius);
    painter.fillPath(body, Qt::white);
    painter.setPen(QPen(borderColor, 1));
    painter.drawPath(body);
    if (withImage) {
        // Inset 6 on the left, top and right; the bottom edge lands at 58% of the card height, the
        // same line PremiumProductCard's image rectangle and ProductSkeleton's first block use.
        const QRectF image(card.left() + 6, card.top() + 6, card.width() - 12, card.height() * 0.58 - 6);
        QPainterPath imagePath;
        imagePath.addRoundedRect(image, cardRadius - 4, cardRadius - 4);
        painter.fillPath(imagePath, imageFill);
    }
    // The painter is ended before the pixmap is cached and returned.
    painter.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QColor tinted(const QColor &color, qreal amount)
{
    // Darkens by scaling each channel by 1 - amount and keeps alpha; amount 0.08 takes a channel
    // of 1.0 to 0.92.
    return QColor::fromRgbF(color.redF() * (1 - amount), color.greenF() * (1 - amount), color.blueF() * (1 - amount),
                            color.alphaF());
}

} // namespace

// --- LowStockBadge

LowStockBadge::LowStockBadge(QWidget *parent) : QWidget(parent)
{
    // Set on the widget so sizeHint's fontMetrics measures the same font that paintEvent draws
    // with.
    setFont(AppTypography::labelMedium().withWeight(600).font());
}

void LowStockBadge::setCount(qint64 count)
{
    m_count = count;
    // The text width changes with the number of digits, so the layout is asked to read sizeHint
    // again.
    updateGeometry();
    update();
}

QString LowStockBadge::text() const
{
    return QString::number(m_count) + QStringLiteral(" Low Stock");
}

QSize LowStockBadge::sizeHint() const
{
    // Left padding 12, icon 16, gap 6, text, right padding 12; paintEvent starts the text at 34 =
    // 12 + 16 + 6, so both must change together.
    return {12 + 16 + 6 + fontMetrics().horizontalAdvance(text()) + 12, 32};
}

void LowStockBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1-pixel border on pixel centres so it is not clipped at the
    // edges; radius 16 on a height of 32 makes a pill.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(path, redTint);
    // The border is the strong red lightened, lying between the tinted fill and the red text.
    painter.setPen(QPen(red.lighter(170), 1));
    painter.drawPath(path);
    painter.drawPixmap(12, (height() - 16) / 2, iconPixmap(QStringLiteral("warning_amber"), red, 16, this));
    painter.setPen(red);
    painter.drawText(rect().adjusted(34, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// --- PremiumActionButton

PremiumActionButton::PremiumActionButton(QString icon, const QString &label, QColor color,
                                         std::function<void()> onTap, bool isPrimary, QWidget *parent)
    : QAbstractButton(parent), m_icon(std::move(icon)), m_color(color), m_onTap(std::move(onTap)), m_isPrimary(isPrimary)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFont(AppTypography::labelLarge().withWeight(600).font());
    // clicked fires only when press and release both land on the button, and only then is onTap
    // run, if one was given.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Desktop platforms give no haptic impact.
        if (m_onTap)
            m_onTap();
    });
}

QSize PremiumActionButton::sizeHint() const
{
    // Left padding 20, icon 20, gap 8, text, right padding 20; paintEvent draws the text from 48 =
    // 20 + 20 + 8 and clips it 16 from the right edge, inside the 20 reserved.
    return {20 + 20 + 8 + fontMetrics().horizontalAdvance(text()) + 20, 44};
}

void PremiumActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QColor content;
    if (m_isPrimary) {
        // A hovered primary button darkens its fill by 8%.
        painter.fillPath(path, m_isHovered ? tinted(m_color, 0.08) : m_color);
        content = Qt::white;
    } else {
        QColor fill = Qt::white;
        if (m_isHovered)
            fill = QColor::fromRgbF(1 - (1 - m_color.redF()) * 0.08, 1 - (1 - m_color.greenF()) * 0.08,
                                    1 - (1 - m_color.blueF()) * 0.08);
        painter.fillPath(path, fill);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
        content = m_color;
    }
    painter.drawPixmap(20, (height() - 20) / 2, iconPixmap(m_icon, content, 20, this));
    painter.setPen(content);
    painter.drawText(rect().adjusted(48, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void PremiumActionButton::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    // The base handler still runs after the hover flag changes.
    QAbstractButton::enterEvent(event);
}

void PremiumActionButton::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- StockBadge

StockBadge::StockBadge(QWidget *parent) : QWidget(parent)
{
    setFont(AppTypography::labelSmall().withWeight(600).font());
    // The badge sits on top of the card; letting mouse events pass through means a press on the
    // badge still reaches the card and opens the product.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StockBadge::setStock(bool isOutOfStock, bool isLowStock, qint64 quantity)
{
    // Out of stock is checked first, so if both flags are true the badge reads "Out of Stock".
    if (isOutOfStock) {
        m_text = QStringLiteral("Out of Stock");
        m_foreground = red;
        m_background = redTint;
    } else if (isLowStock) {
        m_text = QStringLiteral("Low: ") + QString::number(quantity);
        m_foreground = amber;
        m_background = amberTint;
    } else {
        m_text = QStringLiteral("Stock: ") + QString::number(quantity);
        m_foreground = green;
        m_background = greenTint;
    }
    // The badge is in no layout and sizes itself to its text; the card places it by width, so
    // setStock must run before placement.
    resize(sizeHint());
    update();
}

void StockBadge::setProduct(const ProductModel &product)
{
    // Only the outOfStock and lowStock states are told apart; any other state shows as "Stock:
    // <q>" in green.
    const StockState state = stockStateOf(product);
    setStock(state == StockState::outOfStock, state == StockState::lowStock, product.quantity);
}

QSize StockBadge::sizeHint() const
{
    // 8 pixels of horizontal padding on each side and 4 above and below the text.
    return {fontMetrics().horizontalAdvance(m_text) + 16, fontMetrics().height() + 8};
}

void StockBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, m_background);
    painter.setPen(m_foreground);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

// --- PremiumProductCard

PremiumProductCard::PremiumProductCard(std::function<void(const ProductModel &)> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // WA_Hover makes the widget repaint on entering and leaving, which the hover depth and border
    // colour need.
    setAttribute(Qt::WA_Hover);
    m_badge = new StockBadge(this);
    // HoverGrow is given _placeBadge so the badge can follow the image corner as the card's scale
    // changes.
    m_hoverGrow = new HoverGrow(this, [this] { _placeBadge(); });
}

void PremiumProductCard::setProduct(const ProductModel &product)
{
    m_product = product;
    m_badge->setProduct(product);
    // Placement uses the badge's width, which setProduct has just resized to the new text.
    _placeBadge();
    update();
}

QString PremiumProductCard::priceText() const
{
    return Formatters::currency(m_product.sellingPrice);
}

QString PremiumProductCard::categoryText() const
{
    // Empty when the product has no category; paintEvent then leaves out the category line.
    return m_product.categoryName.value_or(QString());
}

QRectF PremiumProductCard::_cardRect() const
{
    // The cell is the widget less cardBleed on every side; the grid makes widgets that large so
    // the shadow and the growth have room.
    const QRectF cell = QRectF(rect()).adjusted(cardBleed, cardBleed, -cardBleed, -cardBleed);
    // Scaled about the cell centre: at a scale of 1.03 a 180x250 cell becomes 185.4x257.5,
    // reaching 2.7 and 3.75 pixels past the cell on each side.
    const QSizeF size = cell.size() * m_hoverGrow->scale();
    return {cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2, size.width(), size.height()};
}

QRectF PremiumProductCard::_imageRect() const
{
    const QRectF card = _cardRect();
    // The top 58% of the card, the same share the cached background's grey area ends at.
    return {card.left(), card.top(), card.width(), card.height() * 0.58};
}

void PremiumProductCard::_placeBadge()
{
    const QRectF image = _imageRect();
    // 8 pixels in from the image's top-right corner; int() truncates the fractional coordinates.
    m_badge->move(int(image.right() - 8 - m_badge->width()), int(image.top() + 8));
}

void PremiumProductCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = _cardRect();
    // The pixmap includes the bleed, so it is drawn at the card's corner minus cardBleed; hover
    // switches depth 4 to 8 and the border to a lighter primary, each pair its own cache entry.
    painter.drawPixmap(card.topLeft() - QPointF(cardBleed, cardBleed),
                       cardBackground(card.size(), m_hoverGrow->isHovered() ? 8 : 4,
                                      m_hoverGrow->isHovered() ? AppTheme::primaryColor.lighter(150) : border, true,
                                      devicePixelRatioF()));

    // Inset 6 on the left, top and right to match the grey area; the bottom stays at 58%, equal to
    // the background's top + 6 plus height * 0.58 - 6.
    const QRectF image = _imageRect().adjusted(6, 6, -6, 0);
    // The placeholder icon is 40% of the shorter side of the image area.
    const int iconSize = int(qMin(image.width(), image.height()) * 0.4);
    painter.drawPixmap(QPointF(image.center().x() - iconSize / 2.0, image.center().y() - iconSize / 2.0),
                       iconPixmap(QStringLiteral("inventory_2"), iconMuted, iconSize, this));

    const qreal left = card.left() + 14;
    const qreal width = card.width() - 28;
    // Below the image the name, price and category are stacked, each one line of its font high,
    // with gaps of 4 and 2 pixels.
    qreal y = image.bottom() + 10;
    const QFont nameFont = AppTypography::titleSmall().withWeight(600).font();
    painter.setFont(nameFont);
    painter.setPen(textDark);
    const QFontMetricsF nameMetrics(nameFont);
    // Elided to the text width so a long name ends in an ellipsis instead of overflowing the card.
    painter.drawText(QRectF(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_product.name, Qt::ElideRight, width));
    y += nameMetrics.height() + 4;

    const QFont priceFont = AppTypography::titleMedium().withWeight(700).font();
    const QFontMetricsF priceMetrics(priceFont);
    painter.setFont(priceFont);
    painter.setPen(AppTheme::primaryColor);
    painter.drawText(QRectF(left, y, width, priceMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     priceMetrics.elidedText(priceText(), Qt::ElideRight, width));
    y += priceMetrics.height() + 2;

    // The category line is drawn only when the product has one.
    if (!categoryText().isEmpty()) {
        const QFont categoryFont = AppTypography::bodySmall().font();
        const QFontMetricsF categoryMetrics(categoryFont);
        painter.setFont(categoryFont);
        painter.setPen(textMuted);
        painter.drawText(QRectF(left, y, width, categoryMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         categoryMetrics.elidedText(categoryText(), Qt::ElideRight, width));
    }
}

void PremiumProductCard::resizeEvent(QResizeEvent *)
{
    // The badge position depends on rect(), so it is placed again on every resize.
    _placeBadge();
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
    // A press counts only for the left button inside the scaled card, not in the bleed margin;
    // accepting keeps it from passing to the parent.
    m_pressed = event->button() == Qt::LeftButton && _cardRect().contains(event->position());
    event->accept();
}

void PremiumProductCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and release both inside the card, so dragging off the card before
    // releasing cancels it.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && _cardRect().contains(event->position());
    // Reset in every case so an old press cannot turn a later release into a tap.
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap(m_product);
}

// --- ProductSkeleton

ProductSkeleton::ProductSkeleton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // SkeletonPulse animates all four blocks together.
    m_controller = new SkeletonPulse(this);
    // One block for the image and three text bars; resizeEvent reaches them by index 0 to 3, so
    // this order matters.
    for (int radius : {12, 6, 6, 6}) {
        auto *block = new SkeletonBlock(radius, this);
        m_controller->add(block);
        m_blocks.append(block);
    }
}

void ProductSkeleton::resizeEvent(QResizeEvent *)
{
    const QRectF card = QRectF(rect()).adjusted(cardBleed, cardBleed, -cardBleed, -cardBleed);
    // The same image rectangle as the cached background's grey area, so a skeleton lines up with
    // the card that replaces it.
    const QRectF image(card.left() + 6, card.top() + 6, card.width() - 12, card.height() * 0.58 - 6);
    m_blocks[0]->setGeometry(image.toRect());
    const int left = int(card.left() + 14);
    const int width = int(card.width() - 28);
    // The bars start 12 below the image at full, two-thirds and half width: a 180-wide card gives
    // width 152 and bars of 152, 101 and 76.
    const int top = int(image.bottom() + 12);
    m_blocks[1]->setGeometry(left, top, width, 14);
    m_blocks[2]->setGeometry(left, top + 24, width * 2 / 3, 14);
    m_blocks[3]->setGeometry(left, top + 48, width / 2, 12);
}

void ProductSkeleton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(cardBleed, cardBleed, -cardBleed, -cardBleed);
    // Drawn at (0, 0) because the pixmap already includes the bleed; depth 3 and no image area,
    // which block 0 covers.
    painter.drawPixmap(QPointF(0, 0), cardBackground(card.size(), 3, border, false, devicePixelRatioF()));
}

// --- ImportProgress

void ImportProgress::setProgress(double progress)
{
    m_progress = progress;
    // Every change emits changed and listeners read back the whole state.
    Q_EMIT changed();
}

void ImportProgress::setResult(Result result)
{
    m_result = std::move(result);
    Q_EMIT changed();
}

// --- ImportExcelDialog

namespace {

// The 10-pixel progress bar.
class ImportBar : public QWidget
{
public:
    // The bar holds getters, not values, so each repaint reads the current progress and colour;
    // the owner only calls update().
    ImportBar(std::function<double()> value, std::function<QColor()> color, QWidget *parent)
        : QWidget(parent), m_value(std::move(value)), m_color(std::move(color))
    {
        setFixedHeight(10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::coolGray200);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
        // Clamped to 0..1 so a value out of range never fills past the track or below zero;
        // nothing is filled at zero.
        const qreal share = qBound(0.0, m_value(), 1.0);
        if (share > 0) {
            painter.setBrush(m_color());
            painter.drawRoundedRect(QRectF(0, 0, width() * share, height()), 5, 5);
        }
    }

private:
    std::function<double()> m_value;
    std::function<QColor()> m_color;
};

} // namespace

// The dialog holds a share of the progress, so it keeps its final state after the screen lets go
// of its own.
ImportExcelDialog::ImportExcelDialog(QWidget *context, std::shared_ptr<ImportProgress> progress)
    : AppDialog(context, {.width = 320, .barrierDismissible = false, .escapeDismissible = false}),
      m_progress(std::move(progress))
{
    m_bar = new ImportBar([this] { return m_progress->progress(); }, [this] { return barColor(); }, panel());
    body()->addWidget(m_bar);
    auto *statusRow = new QHBoxLayout;
    m_status = product_screens::text({}, AppTypography::bodySmall(), textMuted, panel());
    m_percent = product_screens::text({}, AppTypography::labelMedium().withWeight(600), importOrange, panel());
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_percent);
    body()->addLayout(statusRow);
    // Connected before the first _update, which shows the current state at once, including the
    // result if the import has already ended.
    connect(m_progress.get(), &ImportProgress::changed, this, &ImportExcelDialog::_update);
    _update();
}

ImportExcelDialog::Phase ImportExcelDialog::_phase() const
{
    const auto &result = m_progress->result();
    // No result means still running; a Json result is success and a QString is the failure text.
    if (!result)
        return Phase::running;
    return std::holds_alternative<Json>(*result) ? Phase::succeeded : Phase::failed;
}

QString ImportExcelDialog::titleText() const
{
    return titleLabel()->text();
}

QString ImportExcelDialog::statusText() const
{
    return m_status->text();
}

QString ImportExcelDialog::percentText() const
{
    return m_percent->text();
}

QColor ImportExcelDialog::barColor() const
{
    switch (_phase()) {
    case Phase::running: return importOrange;
    case Phase::succeeded: return importGreen;
    case Phase::failed: return importRed;
    }
    // Reached only if the phase holds a value outside the three cases.
    return importOrange;
}

QStringList ImportExcelDialog::resultLines() const
{
    QStringList lines;
    for (const QLabel *label : m_resultLabels)
        lines << label->text();
    return lines;
}

void ImportExcelDialog::_update()
{
    const Phase phase = _phase();
    const double progress = m_progress->progress();
    switch (phase) {
    case Phase::running:
        setTitle(QStringLiteral("Importing products"));
        setIcon(QStringLiteral("upload"), importOrange);
        // The status switches at 70%: below it "Uploading file...", from 0.7 on "Processing on
        // server...".
        m_status->setText(progress < 0.7 ? QStringLiteral("Uploading file...") : QStringLiteral("Processing on server..."));
        break;
    case Phase::succeeded:
        setTitle(QStringLiteral("Import Complete"));
        setIcon(QStringLiteral("check_circle"), importGreen);
        m_status->setText(QStringLiteral("Done!"));
        break;
    case Phase::failed:
        setTitle(QStringLiteral("Import Failed"));
        setIcon(QStringLiteral("error"), importRed);
        m_status->setText(QStringLiteral("Failed"));
        break;
    }
    // The cast truncates: 0.999 shows 99%, and only 1.0 shows 100%.
    m_percent->setText(QString::number(int(progress * 100)) + QLatin1Char('%'));
    // The percent label takes the bar's colour for the current phase.
    m_percent->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(barColor())));
    m_bar->update();
    // m_done is set by _showResult, so later changed signals restyle the dialog without adding a
    // second result block.
    if (phase != Phase::running && !m_done)
        _showResult();
}

void ImportExcelDialog::_showResult()
{
    // Called only once the phase has left running, so the optional holds a result.
    const auto &result = *m_progress->result();
    if (const Json *map = std::get_if<Json>(&result)) {
        m_resultBox = new QWidget(panel());
        m_resultBox->setObjectName(QStringLiteral("importResultBox"));
        m_resultBox->setStyleSheet(QStringLiteral("#importResultBox { background: %1; border-radius: 8px; }")
                                       .arg(AppTheme::cssColor(AppColors::systemGreen10)));
        auto *lines = new QVBoxLayout(m_resultBox);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(4);
        // The created and updated members are shown through json::displayText, whatever their JSON
        // type.
        const QString counts = QStringLiteral("✓ ") + json::displayText(json::member(*map, "created"))
                               + QStringLiteral(" new  •  ↻ ") + json::displayText(json::member(*map, "updated"))
                               + QStringLiteral(" updated");
        m_resultLabels << product_screens::text(counts, AppTypography::bodyMedium().withWeight(500), textDark, m_resultBox);
        const Json &errors = json::member(*map, "errors");
        // The row-error line appears only for a non-empty errors array and gives its size.
        if (errors.is_array() && !errors.empty()) {
            m_resultLabels << product_screens::text(QStringLiteral("⚠ %1 row errors").arg(errors.size()),
                                          AppTypography::bodySmall().withWeight(500), importYellow, m_resultBox);
        }
        // Labels are collected first and added in list order, so m_resultLabels matches the
        // top-to-bottom lines resultLines reports.
        for (QLabel *label : std::as_const(m_resultLabels))
            lines->addWidget(label);
        body()->addWidget(m_resultBox);
    } else {
        // A failure shows the message in red, word-wrapped to fit the 320-wide dialog.
        auto *failure = product_screens::text(std::get<QString>(result), AppTypography::bodyMedium(), importRed, panel());
        failure->setWordWrap(true);
        m_resultLabels << failure;
        body()->addWidget(failure);
    }
    const bool failed = _phase() == Phase::failed;
    // Done closes with result 1 whatever the outcome; only its variant changes, danger after a
    // failure.
    m_done = new CustomButton({.text = QStringLiteral("Done"), .onPressed = [this] { done(1); },
                               .variant = failed ? ButtonVariant::danger : ButtonVariant::primary,
                               .isFullWidth = true},
                              panel());
    body()->addWidget(m_done);
}

} // namespace inventory_detail
