#pragma once

#include "core/theme/AppColors.h"
#include "core/theme/ThemeData.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QApplication;

// The app's look: one light theme (orange primary, red secondary) installed
// on the application as a palette, per-class default fonts and one style
// sheet. The dark variant exists as data only; the app always shows light.
class AppTheme
{
public:
    static constexpr QColor primaryColor = AppColors::primary;     // orange: actions
    static constexpr QColor secondaryColor = AppColors::secondary; // red
    static constexpr QColor errorColor = AppColors::error;         // errors, destructive actions
    static constexpr QColor successColor = AppColors::success;     // success messages
    static constexpr QColor warningColor = AppColors::systemOrange;   // deferred successes (kept writes)
    static constexpr QColor pageBackground = AppColors::pageBackground;
    static constexpr QColor iconColor = AppColors::icon;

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
