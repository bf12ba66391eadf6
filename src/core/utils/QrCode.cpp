/*
 * Encodes text with libqrencode into a flat, row-major grid of booleans, then paints that grid as
 * squares scaled to fit a rectangle. encode keeps only the low bit of each byte of the library's
 * symbol, which marks a dark module. paint reads the grid back through isDark.
 */
#include "core/utils/QrCode.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <qrencode.h>

#include <memory>

QrCode QrCode::encode(const QString &text)
{
    QrCode code;
    if (text.isEmpty())
        return code;
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest version that fits, and the final 1 requests
    // case-sensitive encoding. The unique_ptr frees the symbol on every return path.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!symbol)
        return code;
    code.m_size = symbol->width;
    code.m_modules.resize(code.m_size * code.m_size);
    // Index i equals y * size + x, the same order isDark uses.
    for (int i = 0; i < code.m_modules.size(); ++i)
        code.m_modules[i] = symbol->data[i] & 1;
    return code;
}

void QrCode::paint(QPainter &painter, const QRectF &target, const QColor &color) const
{
    if (isEmpty())
        return;
    // Modules are square and sized by the shorter side. For example, 21 modules in a 210 by 300
    // target gives 10-unit modules anchored at the top-left, and the extra height stays unpainted.
    const qreal module = std::min(target.width(), target.height()) / m_size;
    // Runs of dark modules joined into one path leave no seams between them.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < m_size; ++y) {
        int x = 0;
        while (x < m_size) {
            if (!isDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_size && isDark(x, y))
                ++x;
            path.addRect(QRectF(target.left() + start * module, target.top() + y * module, (x - start) * module,
                                module));
        }
    }
    painter.save();
    // With antialiasing off, edges at fractional positions are not blended into the light modules.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}
