/*
 * Lays out and paints the A4 return receipt. contentOf turns the return object into a flat list of
 * text lines. paginate gives each line a page and a top offset in points. a4 wraps both in a
 * PrintDocument whose paint callback draws the lines of the requested page. The lines sit in a
 * shared_ptr captured by that callback, so they live as long as the document and its copies.
 */
#include "features/returns/screens/ReturnReceiptDocument.h"

#include "core/utils/Formatters.h"
#include "features/returns/models/ReturnCodes.h"
#include "features/returns/models/ReturnFields.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// A4 width and height in points, the unit of every position below.
constexpr qreal pageWidth = 595.28;
constexpr qreal pageHeight = 841.89;
constexpr qreal margin = 56.69; // 2 cm
constexpr qreal contentWidth = pageWidth - 2 * margin;
// Every line is this many times its font size high, so the layout needs no
// font and a painted line never outgrows its place.
constexpr qreal lineFactor = 1.25;
constexpr qreal bodySize = 11;

// page and top are filled in by paginate; gapBefore is extra space added above the line.
struct Line
{
    QString text;
    qreal size = bodySize;
    bool bold = false;
    qreal gapBefore = 0;
    int page = 0;
    qreal top = 0;
};

QString member(const Json &object, const char *key)
{
    return ReturnFields::text(json::member(object, key));
}

QString money(const Json &object, const char *key, const char *elseKey)
{
    // Reads whichever of the two keys ReturnFields::either yields, as a lenient amount, and
    // formats it as currency.
    return Formatters::currency(ReturnFields::amount(ReturnFields::either(object, key, elseKey)));
}

std::vector<Line> contentOf(const Json &saleReturn, const QString &returnId)
{
    const Json &number = json::member(saleReturn, "return_number");
    std::vector<Line> lines;
    lines.push_back({.text = QStringLiteral("Tesoka POS — Return Receipt"), .size = 20, .bold = true});
    lines.push_back({.text = QStringLiteral("Return: ") + (number.is_null() ? returnId : ReturnFields::text(number)),
                     .gapBefore = 12});
    lines.push_back({.text = QStringLiteral("Date: ") + member(saleReturn, "created_at")});
    lines.push_back({.text = QStringLiteral("Reason: ")
                             + ReturnCodes::formatCode(ReturnFields::optionalText(json::member(saleReturn, "reason")))});
    lines.push_back({.text = QStringLiteral("Items"), .bold = true, .gapBefore = 16});
    const Json &items = json::member(saleReturn, "items");
    // A non-array items value, or entries that are not objects, add no line, so the Items heading
    // can stand with nothing under it.
    if (items.is_array()) {
        for (const Json &item : items) {
            if (item.is_object())
                lines.push_back({.text = ReturnReceiptDocument::lineText(item)});
        }
    }
    lines.push_back({.text = QStringLiteral("Refund total: ") + money(saleReturn, "refund_amount", "total_amount"),
                     .bold = true,
                     .gapBefore = 16});
    return lines;
}

// Places the lines top to bottom, starting a page where the next one would
// cross the bottom margin; gives the page count.
int paginate(std::vector<Line> &lines)
{
    int page = 0;
    qreal y = margin;
    for (Line &line : lines) {
        const qreal height = line.size * lineFactor;
        y += line.gapBefore;
        // Body lines are 11 × 1.25 = 13.75 pt high and the bottom limit is 841.89 − 56.69 = 785.2.
        // A line at y 775 reaches 788.75 and moves to a new page, where y restarts at the margin
        // and drops its gap. The y > margin test keeps a line that is first on its page from
        // leaving that page empty.
        if (y + height > pageHeight - margin && y > margin) {
            ++page;
            y = margin;
        }
        line.page = page;
        line.top = y;
        y += height;
    }
    // page counts from zero, so the count is one more; an empty list still gives one page.
    return page + 1;
}

void paintPage(QPainter &painter, const std::vector<Line> &lines, int page)
{
    painter.setPen(Qt::black);
    for (const Line &line : lines) {
        if (line.page != page)
            continue;
        const QFont font = PrintDocument::font(painter, line.size, line.bold ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        // Text wider than the content is shortened in the middle with an ellipsis rather than
        // wrapped, so each line keeps the single height paginate gave it.
        const QString shown =
            QFontMetricsF(font, painter.device()).elidedText(line.text, Qt::ElideMiddle, contentWidth);
        painter.drawText(QRectF(margin, line.top, contentWidth, line.size * lineFactor),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

} // namespace

namespace ReturnReceiptDocument {

QString lineText(const Json &item)
{
    QString name = member(item, "product_name");
    // When product_name is null or missing, the name comes from product. If product is an object,
    // its name field is used; otherwise product itself is used as text. "Returned item" is used
    // when that value is absent.
    if (json::isNullOrMissing(item, "product_name")) {
        const Json &product = json::member(item, "product");
        if (product.is_object())
            name = json::isNullOrMissing(product, "name") ? QStringLiteral("Returned item") : member(product, "name");
        else
            name = product.is_null() ? QStringLiteral("Returned item") : ReturnFields::text(product);
    }
    const Json &quantity = json::member(item, "quantity");
    // For example "Cable × 2 — " followed by the currency of refund_amount or total; a null
    // quantity prints 0.
    return name + QStringLiteral(" × ") + (quantity.is_null() ? QStringLiteral("0") : ReturnFields::text(quantity))
         + QStringLiteral(" — ") + money(item, "refund_amount", "total");
}

PrintDocument a4(const Json &saleReturn, const QString &returnId)
{
    auto lines = std::make_shared<std::vector<Line>>(contentOf(saleReturn, returnId));
    PrintDocument document;
    document.jobName = QStringLiteral("Document");
    document.pageSize = QPageSize(QPageSize::A4);
    document.pageCount = paginate(*lines);
    document.paintPage = [lines](QPainter &painter, int page) { paintPage(painter, *lines, page); };
    return document;
}

} // namespace ReturnReceiptDocument
