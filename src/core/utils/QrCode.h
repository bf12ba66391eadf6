#pragma once

#include <QColor>
#include <QString>
#include <QVector>

class QPainter;
class QRectF;

// A QR code symbol: a square of dark and light modules, without the quiet
// zone. Encodes the UTF-8 bytes of a text at the lowest error-correction
// level, as the label printer and the preview both expect.
class QrCode
{
public:
    // An empty symbol (size 0) when the text is empty or too long to encode.
    static QrCode encode(const QString &text);

    bool isEmpty() const { return m_size == 0; }
    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_modules[y * m_size + x]; }

    // Fills the dark modules so that the symbol covers `target`.
    void paint(QPainter &painter, const QRectF &target, const QColor &color = Qt::black) const;

private:
    int m_size = 0;
    QVector<bool> m_modules;
};
