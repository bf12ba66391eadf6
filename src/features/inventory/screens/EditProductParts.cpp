/*
 * Draws the product image box of the edit form: a fixed-height rounded box holding four stacked
 * pages, an upload spinner, a picked image with a remove button, the current image loaded from a
 * URL, and an empty prompt. Each show method switches the page and records it in m_content, and
 * the caption, the cursor, the border and whether a tap counts all follow that value. A tap
 * reaches the onTap callback except while uploading; the remove button on the picked page calls
 * onClear.
 */
#include "features/inventory/screens/EditProductParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/NetworkImage.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/ProductScreenParts.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace edit_product_detail {

namespace {

constexpr int boxHeight = 160;
constexpr int radius = 12;
constexpr QColor lightOrange = AppColors::orange50;
constexpr QColor lightGrey = AppColors::grey300;
constexpr QColor mutedGrey = AppColors::grey600;

QLabel *line(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    QLabel *label = product_screens::text(text, style, color, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A 28-pixel strip of white text on a coloured background, used as the caption along a page's
// bottom edge.
QLabel *band(const QString &text, const QColor &background, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setObjectName(QStringLiteral("imageBand"));
    label->setFont(AppTypography::labelMedium().withWeight(600).font());
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(28);
    label->setStyleSheet(QStringLiteral("color: white; background: %1;").arg(AppTheme::cssColor(background)));
    return label;
}

// A picked image, scaled to cover the box.
class CoverImage : public QWidget
{
public:
    using QWidget::QWidget;
    void setImage(QImage image)
    {
        m_image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Scaling by expanding covers both axes and centres the image, so any overflow is cut off
        // equally on both sides. For example, a 400×200 image in a 300×156 page becomes 312×156
        // and is drawn from x = -6. A null image, such as bytes that fail to decode, draws
        // nothing.
        const QSize scaled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled),
                          m_image);
    }

private:
    QImage m_image;
};

// A page whose band runs along its bottom edge.
void addBand(QWidget *page, QLabel *label)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    column->addWidget(label);
}

} // namespace

ImageBox::ImageBox(std::function<void()> onTap, std::function<void()> onClear, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_onClear(std::move(onClear))
{
    setObjectName(QStringLiteral("imageBox"));
    setFixedHeight(boxHeight);
    setCursor(Qt::PointingHandCursor);
    m_pages = new QStackedLayout(this);
    // The 2-pixel margin keeps the pages inside the border, which is 2 pixels thick when an image
    // is picked.
    m_pages->setContentsMargins(2, 2, 2, 2);

    m_uploading = new QWidget(this);
    auto *uploading = new QVBoxLayout(m_uploading);
    uploading->addStretch();
    uploading->addWidget(new ProgressIndicator(32, AppTheme::primaryColor, m_uploading), 0, Qt::AlignHCenter);
    uploading->addSpacing(8);
    uploading->addWidget(line(QStringLiteral("Uploading…"), AppTypography::bodyMedium(), AppTheme::primaryColor,
                              m_uploading));
    uploading->addStretch();
    m_pages->addWidget(m_uploading);

    auto *picked = new CoverImage(this);
    m_picked = picked;
    auto *pickedColumn = new QVBoxLayout(m_picked);
    pickedColumn->setContentsMargins(0, 0, 0, 0);
    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 8, 8, 0);
    topRow->addStretch();
    m_clear = new QToolButton(m_picked);
    m_clear->setObjectName(QStringLiteral("dropPickedImage"));
    m_clear->setIcon(AppIcons::icon(QStringLiteral("close"), Qt::white));
    m_clear->setIconSize(QSize(16, 16));
    m_clear->setFixedSize(28, 28);
    m_clear->setToolTip(tr("Remove"));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0, 0, 0, 150); border: none; border-radius: 14px; }"));
    // The button handles its own click, so pressing it clears the image without also counting as a
    // tap on the box.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_onClear)
            m_onClear();
    });
    topRow->addWidget(m_clear);
    pickedColumn->addLayout(topRow);
    pickedColumn->addStretch();
    pickedColumn->addWidget(band(QStringLiteral("Tap to change • Will be saved as WebP"), AppTheme::primaryColor, m_picked));
    m_pages->addWidget(m_picked);

    m_current = new NetworkImage({lightOrange, QStringLiteral("broken_image"), mutedGrey, 48}, this);
    m_currentPage = m_current;
    addBand(m_current, band(QStringLiteral("Tap to change image"), AppColors::black60, m_current));
    m_pages->addWidget(m_current);

    m_empty = new QWidget(this);
    auto *empty = new QVBoxLayout(m_empty);
    empty->addStretch();
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("add_photo_alternate"), AppTheme::primaryColor, 40,
                                     IconStyle::filled, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    empty->addWidget(icon);
    empty->addWidget(line(QStringLiteral("Tap to add product image"), AppTypography::bodyMedium().withWeight(600),
                          AppTheme::primaryColor, m_empty));
    empty->addWidget(line(QStringLiteral("PNG, JPG • Saved as WebP thumbnail"), AppTypography::bodySmall(), mutedGrey,
                          m_empty));
    empty->addStretch();
    m_pages->addWidget(m_empty);
    // The box starts on the empty prompt until a show method picks another page.
    showEmpty();
}

void ImageBox::_show(Content content, QWidget *page)
{
    m_content = content;
    m_pages->setCurrentWidget(page);
    // While uploading, taps are ignored, so the arrow cursor replaces the pointing hand.
    setCursor(content == Content::uploading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void ImageBox::showUploading()
{
    _show(Content::uploading, m_uploading);
}

void ImageBox::showPicked(const QByteArray &bytes)
{
    // The bytes are decoded only when they differ from the last ones, so showing the same pick
    // again skips the decoding.
    if (bytes != m_pickedBytes) {
        m_pickedBytes = bytes;
        static_cast<CoverImage *>(m_picked)->setImage(QImage::fromData(bytes));
    }
    _show(Content::picked, m_picked);
}

void ImageBox::showCurrent(const QString &url)
{
    m_current->setUrl(url);
    _show(Content::current, m_currentPage);
}

void ImageBox::showEmpty()
{
    _show(Content::empty, m_empty);
}

QString ImageBox::caption() const
{
    // These texts match the bands on each page; the empty state falls through to the add prompt.
    switch (m_content) {
    case Content::uploading:
        return QStringLiteral("Uploading…");
    case Content::picked:
        return QStringLiteral("Tap to change • Will be saved as WebP");
    case Content::current:
        return QStringLiteral("Tap to change image");
    case Content::empty:
        break;
    }
    return QStringLiteral("Tap to add product image");
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool picked = m_content == Content::picked;
    // A picked image gets a 2-pixel border in the primary colour, every other state a 1-pixel grey
    // one. The path is inset by half the border so the whole stroke stays inside the widget.
    const qreal border = picked ? 2 : 1;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    painter.fillPath(path, lightOrange);
    painter.setPen(QPen(picked ? AppTheme::primaryColor : lightGrey, border));
    painter.drawPath(path);
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A left release counts as a tap only when no upload is running and a callback was given;
    // every other release goes to QWidget.
    if (event->button() == Qt::LeftButton && m_content != Content::uploading && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace edit_product_detail
