/*
 * Plain value records of the app's look: a colour scheme, a text theme of fifteen TextStyle slots,
 * and the settings of each component, gathered under ThemeData. The records hold no behaviour. The
 * component themes reuse BorderSide and TextStyle, and ThemeData's std::optional members let those
 * components go without settings. The defaults are zero elevations and radii, one-pixel borders
 * and 24-pixel icons.
 */
#pragma once

#include "core/theme/TextStyle.h"

#include <QColor>
#include <QMargins>

#include <optional>

// Plain records of the app's look: the colour scheme, the text theme and the
// settings of each component. AppTheme builds them; widgets read them.

struct ColorScheme
{
    // Names the scheme the colours belong to; every QColor member stays an invalid colour until it
    // is set.
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    QColor outline, outlineVariant, shadow, scrim, surfaceTint;
    QColor background, onBackground;
};

// The slots carry AppTypography's style names; a slot left default-built is Poppins at 14 px and
// weight 400.
struct TextTheme
{
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct BorderSide
{
    QColor color;
    qreal width = 1;
};

struct AppBarTheme
{
    QColor background, foreground, iconColor;
    qreal elevation = 0;
    bool centerTitle = false;
    // Held by value like every TextStyle here, so a later change to the text theme does not reach
    // it.
    TextStyle titleStyle;
};

struct CardTheme
{
    QColor color;
    qreal elevation = 0;
    qreal margin = 0;
    qreal radius = 0;
};

struct ButtonTheme
{
    QColor background;             // invalid: none (outlined and text buttons)
    QColor foreground;
    std::optional<BorderSide> side;
    qreal elevation = 0;
    // A default QMargins is zero on all four sides.
    QMargins padding;
    int minimumHeight = 0;
    bool fillsWidth = false;       // minimum width unbounded: takes the width it is given
    qreal radius = 0;
    TextStyle textStyle;
};

struct InputTheme
{
    QColor fill;
    QMargins contentPadding;
    TextStyle labelStyle, hintStyle, errorStyle;
    qreal radius = 0;
    // One border per named field state; each defaults to one pixel wide with an invalid colour.
    BorderSide border, enabledBorder, focusedBorder, errorBorder, focusedErrorBorder;
    bool labelFloatsOnFocus = true; // the label floats with focus or text, aligned at the start
    bool dense = false;
};

struct ChipTheme
{
    QColor background, selectedColor;
    QMargins padding;
    BorderSide side;
    qreal radius = 0;
    TextStyle labelStyle, selectedLabelStyle;
};

struct FloatingActionButtonTheme
{
    QColor background, foreground;
    qreal elevation = 0;
    qreal radius = 0;
};

struct BottomNavigationTheme
{
    QColor background, selectedItem, unselectedItem;
    qreal elevation = 0;
    TextStyle selectedLabelStyle, unselectedLabelStyle;
    bool fixed = true;             // every item always shown
};

struct DialogTheme
{
    QColor background;
    qreal elevation = 0;
    qreal radius = 0;
    TextStyle titleStyle, contentStyle;
};

struct BottomSheetTheme
{
    QColor background;
    qreal elevation = 0;
    qreal topRadius = 0;           // bottom corners square
};

struct DividerTheme
{
    QColor color;
    qreal thickness = 1;
    qreal indent = 0, endIndent = 0;
};

struct ThemeData
{
    ColorScheme colorScheme;
    TextTheme textTheme;
    QColor scaffoldBackground;
    QColor iconColor;
    int iconSize = 24;
    AppBarTheme appBar;
    CardTheme card;
    ButtonTheme elevatedButton;
    // Unlike the members above, these can be left empty, with no settings at all.
    std::optional<ButtonTheme> outlinedButton, textButton;
    InputTheme inputDecoration;
    std::optional<ChipTheme> chip;
    FloatingActionButtonTheme floatingActionButton;
    BottomNavigationTheme bottomNavigation;
    std::optional<DialogTheme> dialog;
    std::optional<BottomSheetTheme> bottomSheet;
    std::optional<DividerTheme> divider;
};
