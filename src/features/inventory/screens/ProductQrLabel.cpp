/*
 * Builds a printable 50 x 30 mm product label. document() wraps a one-page print job whose paint
 * callback calls paint(). paint() encodes labelData() as a QR code and stacks it above the product
 * name and the same data as text. All geometry is kept in points converted from millimetres, so
 * the painter is expected to work in point space.
 */
#include "features/inventory/screens/ProductQrLabel.h"

#include "core/utils/QrCode.h"
#include "features/shared/models/ProductModel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// 72 points per inch over 25.4 mm per inch: 50 mm becomes about 141.7 pt and 30 mm about 85 pt.
constexpr qreal pointsPerMm = 72.0 / 25.4;
constexpr qreal pageWidth = 50 * pointsPerMm;
constexpr qreal pageHeight = 30 * pointsPerMm;
constexpr qreal margin = 2 * pointsPerMm;
constexpr qreal qrSide = 22 * pointsPerMm;
constexpr qreal gap = 1 * pointsPerMm;
constexpr qreal nameSize = 6;
constexpr qreal dataSize = 5;

} // namespace

namespace ProductQrLabel {

QString labelData(const ProductModel &product)
{
    // value_or falls back only when the barcode has no value at all.
    return product.barcode.value_or(product.productCode);
}

PrintDocument document(const ProductModel &product)
{
    PrintDocument document;
    document.jobName = QStringLiteral("QR_") + product.name;
    document.pageSize = QPageSize(QSizeF(50, 30), QPageSize::Millimeter, QStringLiteral("QR label 50x30mm"),
                                  QPageSize::ExactMatch);
    // The product is captured by value, so the page can be painted after the caller's copy is
    // gone. The page index is ignored because there is only one page.
    document.paintPage = [product](QPainter &painter, int) { paint(painter, product); };
    return document;
}

void paint(QPainter &painter, const ProductModel &product)
{
    const QString data = labelData(product);
    const QFont nameFont = PrintDocument::font(painter, nameSize, QFont::Bold);
    const QFont dataFont = PrintDocument::font(painter, dataSize);
    // Line heights are 1.2 times the point size: 7.2 pt for the name and 6 pt for the data.
    const qreal nameHeight = nameSize * 1.2;
    const qreal dataHeight = dataSize * 1.2;
    const QRectF content(margin, margin, pageWidth - 2 * margin, pageHeight - 2 * margin);
    // The column is centred in the margins on both axes.
    const qreal columnHeight = qrSide + gap + nameHeight + dataHeight;
    // Worked numbers: the column is 62.4 + 2.8 + 7.2 + 6 ≈ 78.4 pt, and the centre is at 42.5 pt,
    // so drawing starts at y ≈ 3.3 pt.
    qreal y = content.center().y() - columnHeight / 2;

    // The whole page is filled white before anything is drawn.
    painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Qt::white);
    QrCode::encode(data).paint(painter, QRectF(content.center().x() - qrSide / 2, y, qrSide, qrSide));
    y += qrSide + gap;

    painter.setPen(Qt::black);
    painter.setFont(nameFont);
    const QRectF nameBox(content.left(), y, content.width(), nameHeight);
    // The font is sized for the painter's point space, so its metrics are in points too.
    const QString name =
        QFontMetricsF(nameFont, painter.device()).elidedText(product.name, Qt::ElideRight, content.width());
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, name);
    y += nameHeight;

    painter.setFont(dataFont);
    // The data line is not elided; a long barcode is only held to one line.
    painter.drawText(QRectF(content.left(), y, content.width(), dataHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, data);
}

} // namespace ProductQrLabel
