#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

// A picture painted once per key and then taken from QPixmapCache: for the
// backgrounds that every card of a grid draws alike (soft shadow layers,
// rounded fills), since blitting a pixmap costs far less than filling them.
namespace CachedPainting {

// The pixmap of paint() on a transparent size at the ratio; the key must
// name everything paint() depends on besides the size and the ratio.
QPixmap of(const QString &key, QSizeF size, qreal ratio, const std::function<void(QPainter &)> &paint);

} // namespace CachedPainting
