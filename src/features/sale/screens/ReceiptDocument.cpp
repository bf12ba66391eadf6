/*
 * Turns a ReceiptModel into a printable 80 mm roll page and a plain-text receipt, and adds helpers
 * for the print paper and the PDF file name. roll() runs layoutRoll once over a RollLayout. The
 * layout measures every text at 72 dots per inch, wraps it to its column width and records
 * positioned pieces while it moves a running top downward. The final top sets the page height, and
 * the page painter later replays the recorded pieces. text() builds the same sections as lines
 * framed by rules; paperFor can rescale the roll page, and pdfFileName makes a receipt number
 * usable in a file name.
 */
#include "features/sale/screens/ReceiptDocument.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "features/sale/models/ReceiptModel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// There are about 2.835 points per millimetre, so the 80 mm page is about 226.8 points wide and
// each 5 mm margin is about 14.2 points.
constexpr qreal pointsPerMm = 72.0 / 25.4;
constexpr qreal rollWidthMm = 80;
constexpr qreal pageWidth = rollWidthMm * pointsPerMm;
constexpr qreal margin = 5 * pointsPerMm;
// This leaves about 198.4 points, or 70 mm, for content; every column width in the layout is
// carved out of this.
constexpr qreal contentWidth = pageWidth - 2 * margin;
// Every line is this many times its font size high.
constexpr qreal lineFactor = 1.25;
// The least space between a row's label and its value.
constexpr qreal pairSpacing = 4;
constexpr QColor labelGrey = AppColors::grey700;
constexpr QColor discountGreen = AppColors::green500;

// A full rule and a thin rule, 40 signs each, frame the sections of the text receipt.
const QString rule = QString(40, QLatin1Char('='));
const QString thinRule = QString(40, QLatin1Char('-'));

// True only for a value that is present and non-empty; an absent or empty phone or customer name
// drops that line from both forms.
bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// Absent notes give an empty string, so the caller's one emptiness check covers absent, empty and
// blank notes alike.
QString trimmedNotes(const ReceiptModel &receipt)
{
    return receipt.notes ? receipt.notes->trimmed() : QString();
}

// Without a footer message, the roll prints two default lines. A given message is split at line
// feeds, so an empty message yields one empty line, which takes a line's height on the roll but
// paints nothing.
QStringList footerLines(const ReceiptModel &receipt)
{
    if (!receipt.footerMessage)
        return {QStringLiteral("Thank you for your patronage!"), QStringLiteral("Powered by Tesoka POS")};
    return receipt.footerMessage->split(QLatin1Char('\n'));
}

// Texts are measured at 72 dots per inch, where a pixel is a point as in the
// painter PrintDocument sets up; a text's advance in points is the same on
// every device, so a line measured here fits when painted.
const QPaintDevice *pointDevice()
{
    // Built once, on first use. 72 / 0.0254 is about 2834.6, rounded to 2835 dots per metre, which
    // is 72 dots per inch, so one pixel is one point.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

// The size is set in points, so advances measured against the 72-dpi device come out in points.
QFont rollFont(qreal points, int weight)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setFamily(AppTypography::fontFamily());
    return font;
}

// The text broken into lines no wider than `width`: at spaces, or anywhere
// in a word longer than a line. The spaces at a break are dropped.
QStringList wrapped(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    // A text that fits whole is returned unchanged, leading spaces included; only a text that
    // needs breaking has its spaces at the breaks stripped.
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    const QChar space = QLatin1Char(' ');
    QStringList lines;
    qsizetype start = 0;
    const auto fitsUpTo = [&](qsizetype end) {
        return metrics.horizontalAdvance(text.mid(start, end - start)) <= width;
    };
    while (start < text.size() && text.at(start) == space)
        ++start;
    // Example: with a width that holds "Large cola" but not "Large cola bottle", the loop yields
    // "Large cola" and then "bottle".
    while (start < text.size()) {
        if (fitsUpTo(text.size())) {
            lines << text.mid(start);
            break;
        }
        qsizetype end = start;
        // Walks the spaces after start and keeps the last one whose preceding text still fits; end
        // stays at start when even the first word overflows.
        for (qsizetype at = text.indexOf(space, start); at >= 0 && fitsUpTo(at); at = text.indexOf(space, at + 1))
            end = at;
        if (end == start) {
            // The word does not fit on a line of its own: as many characters as fit, at least one.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
            // Grapheme boundaries keep combined characters together. The first boundary after
            // start is taken even if it overflows, so each pass moves forward and the loop always
            // ends.
            characters.setPosition(start);
            end = characters.toNextBoundary();
            // toNextBoundary gives -1 past the end of the text, which stops the scan.
            for (qsizetype next = characters.toNextBoundary(); next > 0 && fitsUpTo(next); next = characters.toNextBoundary())
                end = next;
        }
        // The line ends at the break space, so trailing spaces are chopped, and the spaces that
        // follow are skipped before the next line starts.
        QString line = text.mid(start, end - start);
        while (line.endsWith(space))
            line.chop(1);
        lines << line;
        start = end;
        while (start < text.size() && text.at(start) == space)
            ++start;
    }
    return lines;
}

// Lays the page out from top to bottom once, breaking long texts onto further
// lines; the page is as tall as the result and painting replays it.
class RollLayout
{
public:
    // The running top. Because it starts at the top margin, after layout it is the bottom edge of
    // the content.
    qreal height() const { return m_y; }

    void gap(qreal points) { m_y += points; }

    void divider()
    {
        // A divider is a zero-height box with a null text, drawn as a line along its top; it moves
        // the top down by half a point, the width of its pen.
        m_pieces.push_back({.box = QRectF(margin, m_y, contentWidth, 0)});
        m_y += 0.5;
    }

    void centred(const QString &text, qreal size, int weight = QFont::Normal)
    {
        advance(place(text, margin, contentWidth, size, weight, Qt::black, Qt::AlignHCenter), size);
    }

    void left(const QString &text, qreal size, const QColor &color = Qt::black, int weight = QFont::Normal)
    {
        advance(place(text, margin, contentWidth, size, weight, color, Qt::AlignLeft), size);
    }

    // The label at the left and the value at the right end, on one line when
    // both fit. Otherwise the narrower one keeps its width, up to half the
    // line, and each wraps in its own column, both starting on the first line.
    void pair(const QString &label, const QString &value, qreal size, int labelWeight, const QColor &labelColor)
    {
        // The value is always set bold, so it is measured bold.
        const qreal labelWidth = metrics(size, labelWeight).horizontalAdvance(label);
        const qreal valueWidth = metrics(size, QFont::Bold).horizontalAdvance(value);
        qreal valueColumn = valueWidth;
        // Worked example with 198.4 points of content and half = 97.2: a 150-point label and an
        // 80-point value overflow, and the value is the narrower, so it keeps 80 and the label
        // wraps in 114.4. With a 60-point label and a 160-point value, the value gets max(134.4,
        // 97.2) = 134.4 and wraps, while the label keeps 60.
        if (labelWidth + pairSpacing + valueWidth > contentWidth) {
            const qreal half = (contentWidth - pairSpacing) / 2;
            valueColumn = valueWidth <= labelWidth ? qMin(valueWidth, half)
                                                   : qMax(contentWidth - pairSpacing - labelWidth, half);
        }
        const qreal labelColumn = contentWidth - pairSpacing - valueColumn;
        const int labelLines = place(label, margin, labelColumn, size, labelWeight, labelColor, Qt::AlignLeft);
        const int valueLines =
            place(value, margin + contentWidth - valueColumn, valueColumn, size, QFont::Bold, Qt::black, Qt::AlignRight);
        // Both columns start at the same top, so the row advances by the taller of the two.
        advance(qMax(labelLines, valueLines), size);
    }

    void paint(QPainter &painter) const
    {
        for (const Piece &piece : m_pieces) {
            // A null text marks a divider. place never stores an empty line, so every text piece
            // has a non-null text.
            if (piece.text.isNull()) {
                painter.setPen(QPen(AppColors::grey400, 0.5));
                painter.drawLine(piece.box.topLeft(), piece.box.topRight());
                continue;
            }
            QFont font = PrintDocument::font(painter, piece.size, piece.weight);
            font.setFamily(AppTypography::fontFamily());
            painter.setFont(font);
            painter.setPen(piece.color);
            // Each piece is a single line already fitted by wrapped, so no further breaking or
            // clipping is wanted; the text is centred vertically in its line box.
            painter.drawText(piece.box, piece.alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                             piece.text);
        }
    }

private:
    // A line of text in its box, or a divider along the top of its box when
    // the text is null.
    struct Piece
    {
        QRectF box;
        QString text{};
        qreal size = 0;
        int weight = QFont::Normal;
        QColor color{};
        Qt::Alignment alignment{};
    };

    // At 10 points, for example, a line is 12.5 points high.
    void advance(int lines, qreal size) { m_y += lines * size * lineFactor; }

    // Places the text's lines in a column from the current top; gives how
    // many lines it takes (an empty text takes one).
    int place(const QString &text, qreal x, qreal width, qreal size, int weight, const QColor &color,
              Qt::Alignment alignment)
    {
        const QStringList lines = wrapped(text, metrics(size, weight), width);
        const qreal height = size * lineFactor;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Empty lines are not stored, but they still count toward the line count returned, so
            // they take their height.
            if (!lines.at(i).isEmpty())
                m_pieces.push_back({.box = QRectF(x, m_y + i * height, width, height),
                                    .text = lines.at(i),
                                    .size = size,
                                    .weight = weight,
                                    .color = color,
                                    .alignment = alignment});
        }
        return qMax(1, int(lines.size()));
    }

    // Metrics are cached per size and weight. std::map keeps references valid across later
    // insertions, so a returned reference stays usable while the layout goes on.
    const QFontMetricsF &metrics(qreal size, int weight)
    {
        const auto key = std::make_pair(size, weight);
        auto found = m_metrics.find(key);
        if (found == m_metrics.end())
            found = m_metrics.emplace(key, QFontMetricsF(rollFont(size, weight), pointDevice())).first;
        return found->second;
    }

    std::vector<Piece> m_pieces;
    std::map<std::pair<qreal, int>, QFontMetricsF> m_metrics;
    // Starting at the margin puts the top margin into the height.
    qreal m_y = margin;
};

void infoRow(RollLayout &layout, const QString &label, const QString &value)
{
    layout.gap(2);
    layout.pair(label, value, 10, QFont::Normal, labelGrey);
    layout.gap(2);
}

void totalRow(RollLayout &layout, const QString &label, const QString &value)
{
    layout.gap(2);
    layout.pair(label, value, 11, QFont::Normal, Qt::black);
    layout.gap(2);
}

// The sections follow a fixed order. Every gap, divider and line adds to the page height, so each
// step added or removed changes the length of the roll.
void layoutRoll(RollLayout &layout, const ReceiptModel &receipt)
{
    layout.centred(receipt.shopName.toUpper(), 18, QFont::Bold);
    layout.gap(4);
    layout.centred(receipt.shopAddress, 10);
    if (hasText(receipt.shopPhone)) {
        layout.gap(2);
        layout.centred(QStringLiteral("Tel: ") + *receipt.shopPhone, 10);
    }
    layout.gap(12);
    layout.divider();
    layout.gap(8);
    infoRow(layout, QStringLiteral("Receipt No:"), receipt.receiptNumber);
    infoRow(layout, QStringLiteral("Date:"), Formatters::dateTime(receipt.saleDate));
    infoRow(layout, QStringLiteral("Cashier:"), receipt.cashierName);
    if (hasText(receipt.customerName))
        infoRow(layout, QStringLiteral("Customer:"), *receipt.customerName);
    layout.gap(8);
    layout.divider();
    layout.gap(8);
    layout.left(QStringLiteral("ITEMS"), 12, Qt::black, QFont::Bold);
    layout.gap(8);
    // Each item takes a name and total row, a quantity times unit price line, an optional discount
    // line, and a 6-point gap.
    for (const SaleItemModel &item : receipt.items) {
        layout.pair(item.productName, Formatters::currency(item.total), 11, QFont::Normal, Qt::black);
        layout.gap(2);
        layout.left(QString::number(item.quantity) + QStringLiteral(" x ") + Formatters::currency(item.unitPrice), 9,
                    labelGrey);
        if (item.discountAmount > 0) {
            layout.gap(2);
            layout.left(QStringLiteral("Discount: -") + Formatters::currency(item.discountAmount), 9, discountGreen);
        }
        layout.gap(6);
    }
    layout.divider();
    layout.gap(8);
    totalRow(layout, QStringLiteral("Subtotal:"), Formatters::currency(receipt.subtotal));
    if (receipt.totalDiscount > 0)
        totalRow(layout, QStringLiteral("Discount:"), QStringLiteral("-") + Formatters::currency(receipt.totalDiscount));
    if (receipt.taxAmount > 0)
        totalRow(layout, QStringLiteral("Tax:"), Formatters::currency(receipt.taxAmount));
    layout.gap(4);
    layout.divider();
    layout.gap(4);
    // The total row is bold on both sides, at 14 points, the largest row after the shop name.
    layout.pair(QStringLiteral("TOTAL:"), Formatters::currency(receipt.total), 14, QFont::Bold, Qt::black);
    layout.gap(8);
    layout.divider();
    layout.gap(8);
    infoRow(layout, QStringLiteral("Payment Method:"), receipt.paymentMethod.displayName());
    infoRow(layout, QStringLiteral("Amount Paid:"), Formatters::currency(receipt.amountPaid));
    if (receipt.change > 0)
        totalRow(layout, QStringLiteral("Change:"), Formatters::currency(receipt.change));
    layout.gap(16);
    layout.divider();
    layout.gap(8);
    for (const QString &line : footerLines(receipt))
        layout.centred(line, 9);
    layout.gap(16);
}

} // namespace

namespace ReceiptDocument {

PrintDocument roll(const ReceiptModel &receipt)
{
    // Shared ownership lets the paint callback, which travels with any copy of the document, keep
    // the layout alive after roll returns.
    const auto layout = std::make_shared<RollLayout>();
    layoutRoll(*layout, receipt);
    // The top margin is already in the running top; adding margin again supplies the bottom
    // margin. For example, a final top of 566.9 points gives (566.9 + 14.2) / 2.835, which is
    // about 205 mm.
    const qreal heightMm = (layout->height() + margin) / pointsPerMm;

    PrintDocument document;
    document.jobName = QStringLiteral("Receipt_") + receipt.receiptNumber;
    document.pageSize = QPageSize(QSizeF(rollWidthMm, heightMm), QPageSize::Millimeter,
                                  QStringLiteral("Receipt roll 80mm"), QPageSize::ExactMatch);
    // The page index is ignored, because the whole receipt is one page.
    document.paintPage = [layout](QPainter &painter, int) { layout->paint(painter); };
    return document;
}

QString text(const ReceiptModel &receipt)
{
    QStringList lines{rule, receipt.shopName.toUpper(), rule, QString(), receipt.shopAddress};
    if (hasText(receipt.shopPhone))
        lines << QStringLiteral("Tel: ") + *receipt.shopPhone;
    lines << QString() << QStringLiteral("RECEIPT #") + receipt.receiptNumber
          << QStringLiteral("Date: ") + Formatters::dateTime(receipt.saleDate)
          << QStringLiteral("Cashier: ") + receipt.cashierName;
    if (hasText(receipt.customerName))
        lines << QStringLiteral("Customer: ") + *receipt.customerName;
    lines << QString() << thinRule << QStringLiteral("ITEMS:") << thinRule;
    for (const SaleItemModel &item : receipt.items) {
        lines << item.productName
              << QStringLiteral("  %1 x %2 = %3")
                     .arg(QString::number(item.quantity), Formatters::currency(item.unitPrice),
                          Formatters::currency(item.total));
        if (item.discountAmount > 0)
            lines << QStringLiteral("  Discount: -") + Formatters::currency(item.discountAmount);
    }
    lines << thinRule << QString() << QStringLiteral("Subtotal: ") + Formatters::currency(receipt.subtotal);
    if (receipt.totalDiscount > 0)
        lines << QStringLiteral("Discount: -") + Formatters::currency(receipt.totalDiscount);
    if (receipt.taxAmount > 0)
        lines << QStringLiteral("Tax: ") + Formatters::currency(receipt.taxAmount);
    lines << QString() << QStringLiteral("TOTAL: ") + Formatters::currency(receipt.total) << QString()
          << QStringLiteral("Payment: ") + receipt.paymentMethod.name().toUpper()
          << QStringLiteral("Amount Paid: ") + Formatters::currency(receipt.amountPaid);
    if (receipt.change > 0)
        lines << QStringLiteral("Change: ") + Formatters::currency(receipt.change);
    if (const QString notes = trimmedNotes(receipt); !notes.isEmpty())
        lines << QStringLiteral("Note: ") + notes;
    lines << QString() << rule << QStringLiteral("Thank you for your business!") << rule;
    // The join puts no line feed after the last line, so one is appended.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QPageSize paperFor(const QString &paperPreference, const PrintDocument &document)
{
    // Any preference other than exactly "58mm", including an empty one, keeps the document's own
    // page.
    if (paperPreference != QLatin1String("58mm"))
        return document.pageSize;
    constexpr qreal narrowMm = 57;
    const QSizeF page = document.pageSize.size(QPageSize::Millimeter);
    // The height keeps the page's proportions: an 80 x 200 mm page becomes 57 x 142.5 mm.
    return QPageSize(QSizeF(narrowMm, page.height() * narrowMm / page.width()), QPageSize::Millimeter,
                     QStringLiteral("Receipt roll 57mm"), QPageSize::ExactMatch);
}

QString pdfFileName(const QString &receiptNumber)
{
    // Built once. For example, "A/12 3" becomes "Receipt_A_12_3.pdf".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = receiptNumber;
    name.replace(unsafe, QStringLiteral("_"));
    return QStringLiteral("Receipt_") + name + QStringLiteral(".pdf");
}

} // namespace ReceiptDocument
