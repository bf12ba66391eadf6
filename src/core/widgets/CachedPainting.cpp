/*
 * Renders a picture once per key, size and ratio, then serves every later call from QPixmapCache.
 */
#include "core/widgets/CachedPainting.h"

#include <QPainter>
#include <QPixmapCache>

namespace CachedPainting {

QPixmap of(const QString &key, QSizeF size, qreal ratio, const std::function<void(QPainter &)> &paint)
{
    // The size goes in with one decimal and the ratio in full; key "card" at 120x80 and ratio 2
    // becomes "card:120.0x80.0@2", so differing sizes or ratios never share an entry.
    const QString fullKey = QStringLiteral("%1:%2x%3@%4")
                                .arg(key)
                                .arg(size.width(), 0, 'f', 1)
                                .arg(size.height(), 0, 'f', 1)
                                .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(fullKey, &pixmap))
        return pixmap;
    // Device pixels are the logical size times the ratio, rounded; setting the ratio next lets
    // paint() work in logical coordinates.
    pixmap = QPixmap((size * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    QPixmapCache::insert(fullKey, pixmap);
    return pixmap;
}

} // namespace CachedPainting
