#include "features/sale/screens/ReceiptDocument.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "features/sale/models/ReceiptModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace {

constexpr qreal pointsPerMm = 72.0 / 25.4;
constexpr qreal rollWidthMm = 80;
constexpr qreal pageWidth = rollWidthMm * pointsPerMm;
constexpr qreal margin = 5 * pointsPerMm;
constexpr qreal contentWidth = pageWidth - 2 * margin;
// Every line is this many times its font size high, so the measuring pass
// needs no font and the painted page never outgrows it.
constexpr qreal lineFactor = 1.25;
constexpr QColor labelGrey = AppColors::grey700;
constexpr QColor discountGreen = AppColors::green500;

const QString rule = QString(40, QLatin1Char('='));
const QString thinRule = QString(40, QLatin1Char('-'));

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

QString trimmedNotes(const ReceiptModel &receipt)
{
    return receipt.notes ? receipt.notes->trimmed() : QString();
}

QStringList footerLines(const ReceiptModel &receipt)
{
    if (!receipt.footerMessage)
        return {QStringLiteral("Thank you for your patronage!"), QStringLiteral("Powered by Tesoka POS")};
    return receipt.footerMessage->split(QLatin1Char('\n'));
}

// Walks the page from top to bottom; paints only when given a painter, so
// the same walk measures the page and paints it.
class RollLayout
{
public:
    explicit RollLayout(QPainter *painter) : m_painter(painter) {}

    qreal height() const { return m_y; }

    void gap(qreal points) { m_y += points; }

    void divider()
    {
        if (m_painter) {
            m_painter->setPen(QPen(AppColors::grey400, 0.5));
            m_painter->drawLine(QPointF(margin, m_y), QPointF(margin + contentWidth, m_y));
        }
        m_y += 0.5;
    }

    void centred(const QString &text, qreal size, int weight = QFont::Normal)
    {
        line(text, {}, size, weight, weight, Qt::black, Qt::black, Qt::AlignHCenter);
    }

    void left(const QString &text, qreal size, const QColor &color = Qt::black, int weight = QFont::Normal)
    {
        line(text, {}, size, weight, weight, color, color, Qt::AlignLeft);
    }

    // The label at the left, the value whole at the right end; the label is
    // cut with an ellipsis when both do not fit.
    void pair(const QString &label, const QString &value, qreal size, int labelWeight, const QColor &labelColor)
    {
        line(label, value, size, labelWeight, QFont::Bold, labelColor, Qt::black, Qt::AlignLeft);
    }

private:
    void line(const QString &text, const QString &value, qreal size, int weight, int valueWeight,
              const QColor &color, const QColor &valueColor, Qt::Alignment alignment)
    {
        const qreal height = size * lineFactor;
        if (m_painter) {
            qreal free = contentWidth;
            if (!value.isEmpty()) {
                const QFont valueFont = font(size, valueWeight);
                m_painter->setFont(valueFont);
                m_painter->setPen(valueColor);
                m_painter->drawText(QRectF(margin, m_y, contentWidth, height),
                                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, value);
                free -= QFontMetricsF(valueFont, m_painter->device()).horizontalAdvance(value) + 4;
            }
            const QFont textFont = font(size, weight);
            m_painter->setFont(textFont);
            m_painter->setPen(color);
            const QString shown =
                QFontMetricsF(textFont, m_painter->device()).elidedText(text, Qt::ElideRight, qMax<qreal>(free, 0));
            m_painter->drawText(QRectF(margin, m_y, contentWidth, height),
                                alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        m_y += height;
    }

    QFont font(qreal size, int weight) const
    {
        QFont font = PrintDocument::font(*m_painter, size, weight);
        font.setFamily(AppTypography::fontFamily());
        return font;
    }

    QPainter *m_painter;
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
    RollLayout measure(nullptr);
    layoutRoll(measure, receipt);
    const qreal heightMm = (measure.height() + margin) / pointsPerMm;

    PrintDocument document;
    document.jobName = QStringLiteral("Receipt_") + receipt.receiptNumber;
    document.pageSize = QPageSize(QSizeF(rollWidthMm, heightMm), QPageSize::Millimeter,
                                  QStringLiteral("Receipt roll 80mm"), QPageSize::ExactMatch);
    document.paintPage = [receipt](QPainter &painter, int) {
        RollLayout layout(&painter);
        layoutRoll(layout, receipt);
    };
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
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QPageSize paperFor(const QString &paperPreference, const PrintDocument &document)
{
    if (paperPreference != QLatin1String("58mm"))
        return document.pageSize;
    constexpr qreal narrowMm = 57;
    const QSizeF page = document.pageSize.size(QPageSize::Millimeter);
    return QPageSize(QSizeF(narrowMm, page.height() * narrowMm / page.width()), QPageSize::Millimeter,
                     QStringLiteral("Receipt roll 57mm"), QPageSize::ExactMatch);
}

QString pdfFileName(const QString &receiptNumber)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = receiptNumber;
    name.replace(unsafe, QStringLiteral("_"));
    return QStringLiteral("Receipt_") + name + QStringLiteral(".pdf");
}

} // namespace ReceiptDocument
