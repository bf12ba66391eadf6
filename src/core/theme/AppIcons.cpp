/*
 * Turns Material icon names into tinted QIcons and pixmaps drawn from SVG resources at the
 * screen's pixel density. resolve maps a name and style to a resource path, trying the exact file
 * first and then a style suffix. icon wraps that path and a colour in a TintedSvgIconEngine, and
 * pixmap asks that icon for one square size. The engine renders and recolours the SVG and keeps
 * the result in the global QPixmapCache, while the raw bytes sit in a process-lifetime hash.
 * Unknown names go through resolveOrReport, which reacts according to the shared strict flag.
 */
#include "core/theme/AppIcons.h"

#include "core/utils/AppResources.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

// Process-wide flag set by setStrict and read only when a name fails to resolve.
bool strictMode = false;

QString folder(IconStyle style)
{
    switch (style) {
    case IconStyle::filled: return QStringLiteral("filled");
    case IconStyle::outlined: return QStringLiteral("outlined");
    case IconStyle::round: return QStringLiteral("round");
    case IconStyle::sharp: return QStringLiteral("sharp");
    case IconStyle::twoTone: return QStringLiteral("two-tone");
    }
    return QStringLiteral("filled");
}

QString resourcePath(IconStyle style, const QString &name)
{
    return QStringLiteral(":/icons/%1/%2.svg").arg(folder(style), name);
}

const QByteArray &svgData(const QString &path)
{
    // Keeps each file's bytes for the life of the process; a file that cannot be opened is stored
    // as an empty array, so it is not retried and isNull reports it.
    static QHash<QString, QByteArray> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        QFile file(path);
        it = cache.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}

// Renders the black SVG and paints the colour through its alpha, so shapes
// keep their own opacity (the pale half of two-tone icons).
QImage render(const QString &path, const QColor &color, const QSize &pixelSize)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svgData(path));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    // The fill's own alpha also scales the result, which is how the disabled colour from colorFor
    // comes out paler.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

QColor colorFor(QColor color, QIcon::Mode mode)
{
    // Disabled icons keep their hue and get 38 % of the alpha, so an opaque colour (alpha 1.0)
    // becomes 0.38; other modes pass the colour through.
    if (mode == QIcon::Disabled)
        color.setAlphaF(color.alphaF() * 0.38);
    return color;
}

class TintedSvgIconEngine : public QIconEngine
{
public:
    TintedSvgIconEngine(QString path, QColor color) : m_path(std::move(path)), m_color(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The logical rect times the device ratio gives device pixels: a 24x24 rect at ratio 2
        // requests a 48x48 pixmap marked with ratio 2, so it draws back at 24x24. With no paint
        // device the ratio is taken as 1.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap((QSizeF(rect.size()) * dpr).toSize(), mode, state, dpr));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // QIcon passes the size in device pixels already scaled by `scale`.
    QPixmap scaledPixmap(const QSize &pixels, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (pixels.isEmpty())
            return QPixmap();
        const QColor color = colorFor(m_color, mode);
        // The key holds the path, the mode-adjusted colour with alpha and the pixel size, so each
        // tint, mode and size is cached apart; the scale is left out because it is set on the
        // result after lookup.
        const QString key = QStringLiteral("tesoka-icon:%1:%2:%3x%4")
                                .arg(m_path, color.name(QColor::HexArgb))
                                .arg(pixels.width())
                                .arg(pixels.height());
        QPixmap result;
        if (!QPixmapCache::find(key, &result)) {
            result = QPixmap::fromImage(render(m_path, color, pixels));
            QPixmapCache::insert(key, result);
        }
        result.setDevicePixelRatio(scale);
        return result;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(24, 24)}; }
    QString key() const override { return QStringLiteral("tesoka-tinted-svg"); }
    QIconEngine *clone() const override { return new TintedSvgIconEngine(m_path, m_color); }
    bool isNull() override { return svgData(m_path).isEmpty(); }

private:
    QString m_path;
    QColor m_color;
};

std::optional<QString> resolveOrReport(const QString &name, IconStyle style)
{
    auto path = AppIcons::resolve(name, style);
    if (!path) {
        const QByteArray text = QStringLiteral("AppIcons: no Material icon named \"%1\" (style %2)")
                                    .arg(name, folder(style))
                                    .toUtf8();
        // qFatal ends the process, so the critical log below runs only when strict mode is off.
        if (strictMode)
            qFatal("%s", text.constData());
        qCritical("%s", text.constData());
    }
    return path;
}

} // namespace

std::optional<QString> AppIcons::resolve(const QString &name, IconStyle style)
{
    AppResources::init();
    if (name.isEmpty())
        return std::nullopt;
    const QString exact = resourcePath(style, name);
    if (QFile::exists(exact))
        return exact;
    const std::pair<QLatin1String, IconStyle> suffixes[] = {
        {QLatin1String("_outlined"), IconStyle::outlined},
        {QLatin1String("_outline"), IconStyle::outlined},
        {QLatin1String("_rounded"), IconStyle::round},
        {QLatin1String("_sharp"), IconStyle::sharp},
    };
    for (const auto &[suffix, suffixStyle] : suffixes) {
        // The suffix's style replaces the requested one: "lock_outline" with no filled file of
        // that name becomes ":/icons/outlined/lock.svg". The length check keeps a bare "_sharp"
        // from resolving to an empty base name.
        if (name.endsWith(suffix) && name.size() > suffix.size()) {
            const QString path = resourcePath(suffixStyle, name.chopped(suffix.size()));
            if (QFile::exists(path))
                return path;
        }
    }
    return std::nullopt;
}

QIcon AppIcons::icon(const QString &name, const QColor &color, IconStyle style)
{
    const auto path = resolveOrReport(name, style);
    if (!path)
        return QIcon();
    return QIcon(new TintedSvgIconEngine(*path, color));
}

QPixmap AppIcons::pixmap(const QString &name, const QColor &color, int size, IconStyle style,
                         qreal devicePixelRatio)
{
    const QIcon tinted = icon(name, color, style);
    if (tinted.isNull())
        return QPixmap();
    return tinted.pixmap(QSize(size, size), devicePixelRatio);
}

void AppIcons::setStrict(bool strict)
{
    strictMode = strict;
}

bool AppIcons::isStrict()
{
    return strictMode;
}
