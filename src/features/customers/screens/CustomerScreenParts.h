#pragma once

#include "core/theme/AppTheme.h"
#include "core/theme/TextStyle.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

// Pieces the customer list and the two customer forms share.
namespace customer_screens {

inline constexpr QColor red = argbColor(0xFFFF3B30);
inline constexpr QColor green = argbColor(0xFF34C759);
inline constexpr QColor amber = argbColor(0xFFFFB300);
inline constexpr QColor nearBlack = argbColor(0xFF1C1C1E);
inline constexpr QColor grey = argbColor(0xFF8E8E93);
inline constexpr QColor lightBorder = argbColor(0xFFE5E5EA);
inline constexpr QColor paleOrange = argbColor(0xFFFFF3E0);

// A plain-text label in a style and colour (the palette's text colour).
QLabel *text(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent);

// The title bar of a page: a back arrow while the router can go back, the
// title, and room for actions at the end (`actions`, right-aligned).
struct AppBarParts
{
    QWidget *bar = nullptr;
    QHBoxLayout *actions = nullptr;
};
AppBarParts appBar(const QString &title, QWidget *screen);

// Back to the previous route, when the screen is shown by a router.
void leave(QWidget *screen);

} // namespace customer_screens
