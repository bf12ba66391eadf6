#pragma once

#include "core/theme/AppTheme.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

// The five styles of the embedded Material icon set.
enum class IconStyle { filled, outlined, round, sharp, twoTone };

// Material icons by name, drawn in any colour at any size.
//
// Names follow the Material set ("visibility_off", "person_outline"). A name
// that is not in the requested style but ends in "_outline"/"_outlined",
// "_rounded" or "_sharp" means the base icon in the outlined, round or sharp
// style: "lock_outline" is the outlined "lock", "home_rounded" the round
// "home".
class AppIcons
{
public:
    static QIcon icon(const QString &name, const QColor &color = AppTheme::iconColor,
                      IconStyle style = IconStyle::filled);
    static QPixmap pixmap(const QString &name, const QColor &color, int size,
                          IconStyle style = IconStyle::filled, qreal devicePixelRatio = 1.0);

    // The resource path of the icon, or nothing when the set has no such icon.
    static std::optional<QString> resolve(const QString &name, IconStyle style = IconStyle::filled);

    // Unknown names are a programming error: logged as critical and drawn as
    // nothing; in strict mode (the tests) they abort with the name.
    static void setStrict(bool strict);
    static bool isStrict();
};
