#include "core/services/PrintDocument.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Qt writes the page box in whole points ("/MediaBox [0 0 142.000000
// 85.000000]"); a 50 mm page is 141.73 pt wide. The exact size is written in
// place of the rounded one, padded to the same length so that no byte offset
// of the file moves.
void writeExactPageBoxes(QByteArray &pdf, const QSizeF &points)
{
    static const QByteArray key = QByteArrayLiteral("/MediaBox [0 0 ");
    qsizetype at = pdf.indexOf(key);
    while (at >= 0) {
        const qsizetype start = at + key.size();
        const qsizetype end = pdf.indexOf(']', start);
        if (end < 0)
            return;
        QByteArray exact = QByteArray::number(points.width(), 'f', 6) + ' ' + QByteArray::number(points.height(), 'f', 6);
        if (exact.size() <= end - start) {
            exact.append(QByteArray(end - start - exact.size(), ' '));
            pdf.replace(start, end - start, exact);
        }
        at = pdf.indexOf(key, end);
    }
}

QSizeF exactPoints(const QPageSize &pageSize)
{
    const QSizeF size = pageSize.definitionSize();
    switch (pageSize.definitionUnits()) {
    case QPageSize::Millimeter:
        return size * (72.0 / 25.4);
    case QPageSize::Inch:
        return size * 72.0;
    default:
        return pageSize.size(QPageSize::Point);
    }
}

} // namespace

bool PrintDocument::paint(QPagedPaintDevice &device) const
{
    const QPageSize paper = paperSize.value_or(pageSize);
    const qreal fit = qMin(1.0, paper.size(QPageSize::Point).width() / qMax(1.0, pageSize.size(QPageSize::Point).width()));
    device.setPageSize(paper);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(fit * device.logicalDpiX() / 72.0, fit * device.logicalDpiY() / 72.0);
        if (paintPage)
            paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

QByteArray PrintDocument::toPdf() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(jobName);
        writer.setCreator(QStringLiteral("Tesoka POS"));
        if (!paint(writer))
            return {};
    }
    writeExactPageBoxes(bytes, exactPoints(pageSize));
    return bytes;
}

QFont PrintDocument::font(const QPainter &painter, qreal points, int weight)
{
    // The painter is scaled to points, so the font's own size must undo the
    // device resolution it is measured in.
    QFont font;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(points * 72.0 / dpi);
    font.setWeight(QFont::Weight(weight));
    return font;
}
