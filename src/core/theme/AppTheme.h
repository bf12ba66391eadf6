#pragma once

#include "core/theme/ThemeData.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

// A colour from its 32-bit ARGB value, as the design notes them (0xFFFF9500).
constexpr QColor argbColor(quint32 argb)
{
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

// The app's look: one light theme (orange primary, red secondary) installed
// on the application as a palette, per-class default fonts and one style
// sheet. The dark variant exists as data only; the app always shows light.
class AppTheme
{
public:
    static constexpr QColor primaryColor = argbColor(0xFFFF9500);   // orange: actions
    static constexpr QColor secondaryColor = argbColor(0xFFFF3B30); // red
    static constexpr QColor errorColor = argbColor(0xFFFF3B30);     // errors, destructive actions
    static constexpr QColor successColor = argbColor(0xFF34C759);   // success messages
    static constexpr QColor warningColor = argbColor(0xFFFF9500);   // deferred successes (kept writes)
    static constexpr QColor pageBackground = argbColor(0xFFF2F2F7);
    static constexpr QColor iconColor = argbColor(0xFF616161);

    static const ThemeData &lightTheme();
    static const ThemeData &darkTheme();

    // The light theme as a palette, and as the application style sheet.
    static QPalette palette();
    static QString styleSheet();

    // Loads the fonts and installs the light theme on the application.
    static void apply(QApplication &app);

    // "#RRGGBB", or "#AARRGGBB" when not opaque.
    static QString cssColor(const QColor &color);
};
