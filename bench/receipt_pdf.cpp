// Builds a receipt of 300 lines as the receipt screen does: its roll PDF
// (measured, painted and encoded) and its text. The floor is a bare
// QPdfWriter page of the same size painting 300 plain lines; the receipt's
// PDF should stay within three times it.
#include "features/sale/models/ReceiptModel.h"
#include "features/sale/screens/ReceiptDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int lineCount = 300;
constexpr int rounds = 20;

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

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
        receipt.subtotal += item.quantity * item.unitPrice;
        receipt.items.append(item);
    }
    receipt.total = receipt.subtotal;
    receipt.amountPaid = receipt.total;
    return receipt;
}

QByteArray floorPdf(const QPageSize &pageSize)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(pageSize);
    QPainter painter(&writer);
    const qreal step = writer.height() / qreal(lineCount + 1);
    for (int i = 0; i < lineCount; ++i)
        painter.drawText(QPointF(10, step * (i + 1)), QStringLiteral("Product number %1  UGX 1,500").arg(i));
    painter.end();
    return bytes;
}

template<class Work>
double best(Work work)
{
    double fastest = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto before = Clock::now();
        work();
        fastest = std::min(fastest, Millis(Clock::now() - before).count());
    }
    return fastest;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const ReceiptModel receipt = sampleReceipt();
    const QPageSize pageSize = ReceiptDocument::roll(receipt).pageSize;
    qsizetype sink = floorPdf(pageSize).size() + ReceiptDocument::roll(receipt).toPdf().size(); // warm-up

    const double floor = best([&] { sink += floorPdf(pageSize).size(); });
    const double pdf = best([&] { sink += ReceiptDocument::roll(receipt).toPdf().size(); });
    const double text = best([&] { sink += ReceiptDocument::text(receipt).size(); });

    std::printf("receipt of %d lines: pdf %.2f ms, text %.3f ms; floor (bare page, %d lines) %.2f ms; "
                "pdf / floor %.2f (budget 3.00) [%lld]\n",
                lineCount, pdf, text, lineCount, floor, pdf / floor, static_cast<long long>(sink));
    return pdf <= 3 * floor ? 0 : 1;
}
