// Builds a receipt of 300 lines as the receipt screen does: its roll PDF
// (measured, painted and encoded) and its text. The floor is a bare
// QPdfWriter page of the same size painting the lines' texts in the same
// fonts, the two timed in turns; the receipt's PDF should stay within three
// times it.
#include "features/sale/models/ReceiptModel.h"
#include "core/theme/AppTypography.h"
#include "features/sale/screens/ReceiptDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// Number of sale items in the sample receipt; the floor and the receipt each draw one block per
// item, so both times grow with it.
constexpr int lineCount = 300;
// Each of the floor and the receipt PDF is timed this many times, and only the fastest run of each
// is kept, so one slow run caused by scheduling does not decide the result.
constexpr int rounds = 20;

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// Item i gets quantity 1 + i % 5 and unit price 1500 + i, with a discount of 100 on every fourth
// item. For example, i = 4 gives quantity 5 and price 1504, so its total is 7520 - 100 = 7420.
// Over 300 items, 75 carry a discount.
ReceiptModel sampleReceipt()
{
    ReceiptModel receipt;
    receipt.receiptNumber = QStringLiteral("INV-0001");
    receipt.saleDate = QDateTime(QDate(2026, 3, 15), QTime(14, 5));
    receipt.shopName = QStringLiteral("Corner Shop");
    receipt.shopAddress = QStringLiteral("Plot 4, Kampala");
    receipt.shopPhone = QStringLiteral("0700 123456");
    receipt.cashierName = QStringLiteral("Ann Lee");
    for (int i = 0; i < lineCount; ++i) {
        SaleItemModel item;
        item.productName = QStringLiteral("Product number %1").arg(i);
        item.quantity = 1 + i % 5;
        item.unitPrice = 1500 + i;
        item.discountAmount = i % 4 == 0 ? 100 : 0;
        item.total = item.quantity * item.unitPrice - item.discountAmount;
        // The subtotal adds quantity times unit price before any discount.
        receipt.subtotal += item.quantity * item.unitPrice;
        receipt.items.append(item);
    }
    receipt.total = receipt.subtotal;
    receipt.amountPaid = receipt.total;
    return receipt;
}

// The same texts in the same fonts at the same places, drawn straight onto a
// bare page: no layout walk, measuring or elision.
QByteArray floorPdf(const QPageSize &pageSize, const ReceiptModel &receipt)
{
    // The PDF is written into memory rather than a file, so disk I/O is not timed; its byte count
    // is returned to feed the sink.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(pageSize);
    // With zero margins the painter's origin is the page corner, and the 8-point inset used below
    // is the only margin.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter(&writer);
    // Makes one painter unit equal one point. At a logical DPI of 1200, for example, both axes
    // scale by 1200 / 72 ≈ 16.67.
    painter.scale(writer.logicalDpiX() / 72.0, writer.logicalDpiY() / 72.0);
    const auto font = [&writer](qreal points, int weight) {
        QFont font(AppTypography::fontFamily());
        // Divides out the painter's scale so text ends up at `points` on the page. At 1200 DPI, 11
        // pt becomes 0.66 before scaling.
        font.setPointSizeF(points * 72.0 / writer.logicalDpiY());
        font.setWeight(QFont::Weight(weight));
        return font;
    };
    const QFont value = font(11, QFont::Bold), name = font(11, QFont::Normal), detail = font(9, QFont::Normal);
    const QLocale locale(QLocale::English);
    // Truncates to whole units and groups digits in English style, so 1500 becomes "UGX 1,500".
    const auto money = [&locale](double amount) { return QStringLiteral("UGX ") + locale.toString(qint64(amount)); };
    // Usable width is the page width in points minus 8 on each side, which matches the x of 8 in
    // each text box.
    const qreal width = pageSize.size(QPageSize::Point).width() - 16;
    qreal y = 8;
    const auto draw = [&](const QFont &f, qreal points, Qt::Alignment alignment, const QString &text) {
        painter.setFont(f);
        // Each box is 1.25 times the font's point size tall, with text vertically centred on a
        // single line and never wrapped.
        painter.drawText(QRectF(8, y, width, points * 1.25), alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    // Each item draws its amount right-aligned and its name left-aligned on the same row, then a
    // detail row and, if discounted, a discount row. An item without a discount advances y by
    // 15.75 + 11.25 + 6 = 33 points; a discount adds another 13.25.
    for (const SaleItemModel &item : receipt.items) {
        draw(value, 11, Qt::AlignRight, money(item.total));
        draw(name, 11, Qt::AlignLeft, item.productName);
        y += 11 * 1.25 + 2;
        draw(detail, 9, Qt::AlignLeft, QString::number(item.quantity) + QStringLiteral(" x ") + money(item.unitPrice));
        y += 9 * 1.25;
        if (item.discountAmount > 0) {
            draw(detail, 9, Qt::AlignLeft, QStringLiteral("Discount: -") + money(item.discountAmount));
            y += 2 + 9 * 1.25;
        }
        y += 6;
    }
    // Ending the painter finishes the PDF into the buffer, so the bytes are complete only after
    // this call.
    painter.end();
    return bytes;
}

// Returns the steady-clock duration of one call to run(), in milliseconds.
template<class Run>
double timeMs(Run &&run)
{
    const auto before = Clock::now();
    run();
    return Millis(Clock::now() - before).count();
}

// The fastest of `rounds` runs of each, the two taking turns.
template<class Floor, class Work>
std::pair<double, double> bestInTurns(Floor floor, Work work)
{
    // Starting at 1e300 means the first measured run always becomes the minimum.
    double fastestFloor = 1e300;
    double fastestWork = 1e300;
    // The floor and the work alternate within each round, so changes in machine load during the
    // run affect both alike.
    for (int round = 0; round < rounds; ++round) {
        fastestFloor = std::min(fastestFloor, timeMs(floor));
        fastestWork = std::min(fastestWork, timeMs(work));
    }
    return {fastestFloor, fastestWork};
}

} // namespace

int main(int argc, char **argv)
{
    // Painting text into a PDF needs a GUI application for fonts.
    QApplication app(argc, argv);
    const ReceiptModel receipt = sampleReceipt();
    // The floor uses the page size of the receipt's own roll document, so both draw on pages of
    // equal size.
    const QPageSize pageSize = ReceiptDocument::roll(receipt).pageSize;
    // The first run of each loads fonts and other one-time state outside the timed rounds. Sizes
    // accumulate in sink, which is printed so the work cannot be optimised away.
    qsizetype sink = floorPdf(pageSize, receipt).size() + ReceiptDocument::roll(receipt).toPdf().size(); // warm-up

    const auto [floor, pdf] = bestInTurns([&] { sink += floorPdf(pageSize, receipt).size(); },
                                          [&] { sink += ReceiptDocument::roll(receipt).toPdf().size(); });
    // The text form has no floor; it is timed on its own and only its best run is reported.
    double text = 1e300;
    for (int round = 0; round < rounds; ++round)
        text = std::min(text, timeMs([&] { sink += ReceiptDocument::text(receipt).size(); }));

    // Passes when the best PDF time is at most three times the best floor. With a floor of 10 ms,
    // 29 ms passes and 31 ms fails; a failure makes the exit code 1.
    const bool within = pdf <= 3 * floor;
    std::printf("receipt of %d lines: pdf %.2f ms, text %.3f ms; floor (the same texts on a bare page) %.2f ms [%lld]\n",
                lineCount, pdf, text, floor, static_cast<long long>(sink));
    std::printf("receipt pdf: %.2fx the floor (budget 3x): %s\n", pdf / floor, within ? "within" : "OVER BUDGET");
    return within ? 0 : 1;
}
