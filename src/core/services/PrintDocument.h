#pragma once

#include <QByteArray>
#include <QFont>
#include <QPageSize>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPainter;

// A document to print or save: its job name, its page format and a function
// that paints each page. The same function paints the PDF and the printer:
// the painter works in points (1/72 inch) from the page's top-left corner,
// and the pages have no margins of their own.
struct PrintDocument
{
    using PaintPage = std::function<void(QPainter &painter, int pageIndex)>;

    QString jobName;
    QPageSize pageSize;
    // The printer's paper when it is not the page format (a narrower roll):
    // the pages keep their layout and are scaled down to the paper's width.
    std::optional<QPageSize> paperSize;
    int pageCount = 1;
    PaintPage paintPage;

    // Paints every page on the device (a QPdfWriter or a QPrinter) with the
    // document's page format. False when the device cannot be painted on.
    bool paint(QPagedPaintDevice &device) const;
    // The document as PDF bytes; empty when it cannot be written.
    QByteArray toPdf() const;

    // A font `points` high in a painter set up by paint().
    static QFont font(const QPainter &painter, qreal points, int weight = QFont::Normal);
};
