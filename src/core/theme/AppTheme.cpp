/*
 * Builds the app's light and dark ThemeData from shared colour and typography constants and turns
 * the light one into a QPalette and one application style sheet. buildLight fills every section,
 * and buildDark copies it, overrides colours and clears several optional sections. palette and
 * styleSheet read only lightTheme. The sheet is assembled from per-widget fragments whose %n
 * placeholders are filled by chained arg calls, and every selector is then scoped to windows
 * marked by applyTo. apply installs fonts, style, palette and sheet on the QApplication.
 */
#include "core/theme/AppTheme.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace {

using AppColors::black;
using AppColors::grey300;
using AppColors::grey500;
using AppColors::grey700;
using AppColors::white;

ColorScheme lightScheme()
{
    ColorScheme s;
    s.dark = false;
    s.primary = AppTheme::primaryColor;
    s.onPrimary = white;
    s.primaryContainer = AppColors::orange100;
    s.onPrimaryContainer = AppColors::orange900;
    s.secondary = AppTheme::secondaryColor;
    s.onSecondary = white;
    s.secondaryContainer = AppColors::red100;
    s.onSecondaryContainer = AppColors::red900;
    s.tertiary = AppColors::orange300;
    s.onTertiary = white;
    s.error = AppTheme::errorColor;
    s.onError = white;
    s.errorContainer = AppColors::red50;
    s.onErrorContainer = AppColors::red800;
    s.surface = white;
    s.onSurface = black;
    s.surfaceContainerHighest = AppColors::grey50;
    s.onSurfaceVariant = AppColors::systemGray;
    s.outline = grey300;
    s.outlineVariant = AppColors::grey200;
    s.shadow = AppColors::black10;
    s.scrim = AppColors::black50;
    s.surfaceTint = AppTheme::primaryColor;
    s.background = white;
    s.onBackground = black;
    return s;
}

ButtonTheme raisedButton()
{
    return ButtonTheme{AppTheme::primaryColor, white, std::nullopt, 0, QMargins(24, 16, 24, 16), 48, true, 12,
                       AppTypography::button()};
}

InputTheme inputTheme()
{
    InputTheme t;
    t.fill = white;
    t.contentPadding = QMargins(16, 16, 16, 16);
    t.labelStyle = AppTypography::bodyMedium().withColor(grey700);
    t.hintStyle = AppTypography::hintText().withColor(grey500);
    t.errorStyle = AppTypography::caption().withColor(AppTheme::errorColor);
    t.radius = 12;
    t.border = {grey300, 1.5};
    t.enabledBorder = {grey300, 1.5};
    t.focusedBorder = {AppTheme::primaryColor, 2};
    t.errorBorder = {AppTheme::errorColor, 1.5};
    t.focusedErrorBorder = {AppTheme::errorColor, 2};
    return t;
}

ThemeData buildLight()
{
    ThemeData t;
    t.colorScheme = lightScheme();
    t.textTheme = AppTypography::getTextTheme();
    t.scaffoldBackground = AppTheme::pageBackground;
    t.iconColor = AppTheme::iconColor;
    t.iconSize = 24;
    t.appBar = {AppTheme::primaryColor, white, white, 0, false, AppTypography::appBarTitle().withColor(white)};
    t.card = {white, 2, 0, 12};
    t.elevatedButton = raisedButton();
    // Outlined starts as a copy of the raised button, so padding, radius, height and text style
    // stay shared; only background, foreground and border differ.
    ButtonTheme outlined = raisedButton();
    outlined.background = QColor();
    outlined.foreground = AppTheme::primaryColor;
    outlined.side = BorderSide{AppTheme::primaryColor, 1.5};
    t.outlinedButton = outlined;
    // Text buttons copy the outlined one, so they inherit its cleared background and primary
    // foreground, then drop the border, the minimum height and full width.
    ButtonTheme text = outlined;
    text.side.reset();
    text.minimumHeight = 0;
    text.fillsWidth = false;
    t.textButton = text;
    t.inputDecoration = inputTheme();
    t.chip = ChipTheme{white, AppTheme::primaryColor, QMargins(8, 4, 8, 4), {grey300, 1}, 20,
                       AppTypography::labelMedium().withColor(grey700), AppTypography::labelMedium().withColor(white)};
    t.floatingActionButton = {AppTheme::primaryColor, white, 6, 16};
    t.bottomNavigation = {white, AppTheme::primaryColor, grey500, 8, AppTypography::labelSmall(),
                          AppTypography::labelSmall(), true};
    t.dialog = DialogTheme{white, 24, 16, AppTypography::titleMedium().withColor(black),
                           AppTypography::bodyMedium().withColor(AppColors::systemGray)};
    t.bottomSheet = BottomSheetTheme{white, 16, 20};
    t.divider = DividerTheme{AppColors::grey200, 1, 16, 16};
    return t;
}

ThemeData buildDark()
{
    // Dark starts from the whole light theme, so any field not overridden below keeps its light
    // value.
    ThemeData t = buildLight();
    ColorScheme &s = t.colorScheme;
    s.dark = true;
    s.primaryContainer = AppColors::orange800;
    s.onPrimaryContainer = AppColors::orange100;
    s.secondaryContainer = AppColors::red800;
    s.onSecondaryContainer = AppColors::red100;
    s.tertiary = AppColors::orange400;
    s.errorContainer = AppColors::red800;
    s.onErrorContainer = AppColors::red50;
    s.surface = AppColors::nearBlack;
    s.onSurface = white;
    s.surfaceContainerHighest = AppColors::darkSurfaceHigh;
    s.outline = AppColors::grey700;
    s.outlineVariant = AppColors::grey800;
    s.background = AppColors::darkBackground;
    s.onBackground = white;
    t.appBar.background = AppColors::nearBlack;
    t.card.color = AppColors::nearBlack;
    t.inputDecoration.fill = AppColors::darkSurfaceHigh;
    t.inputDecoration.border.color = AppColors::grey700;
    t.inputDecoration.enabledBorder.color = AppColors::grey700;
    t.inputDecoration.labelStyle = t.inputDecoration.labelStyle.withColor(AppColors::grey400);
    t.bottomNavigation.background = AppColors::nearBlack;
    t.scaffoldBackground = black;
    t.iconColor = AppColors::grey400;
    // These sections stay empty in the dark theme, so code reading them must check first;
    // buttonSheet and styleSheet dereference them and are fed only the light theme.
    t.outlinedButton.reset();
    t.textButton.reset();
    t.chip.reset();
    t.dialog.reset();
    t.bottomSheet.reset();
    t.divider.reset();
    return t;
}

QString css(const QColor &color)
{
    return AppTheme::cssColor(color);
}

// Material's overlay on a filled button: its foreground at 8 % (hover) or
// 10 % (pressed) over the background.
QColor overlay(const QColor &background, const QColor &foreground, qreal opacity)
{
    // Per-channel blend from background towards foreground with alpha dropped: a channel of 0.0
    // under a foreground of 1.0 at opacity 0.08 gives 0.08.
    return QColor::fromRgbF(background.redF() + (foreground.redF() - background.redF()) * opacity,
                            background.greenF() + (foreground.greenF() - background.greenF()) * opacity,
                            background.blueF() + (foreground.blueF() - background.blueF()) * opacity);
}

QString buttonSheet(const ThemeData &t)
{
    const ButtonTheme &raised = t.elevatedButton;
    // Both optionals must be set; buildLight always sets them.
    const ButtonTheme &outlined = *t.outlinedButton;
    const ButtonTheme &text = *t.textButton;
    const QColor pale = AppColors::orange50;
    // Vertical then horizontal padding: margins of 24, 16, 24, 16 give "padding: 16px 24px;".
    // Outlined buttons get 2px less on each side because their 2px border takes that room, so both
    // kinds keep the same outer size.
    const QString padding = QStringLiteral("padding: %1px %2px;").arg(raised.padding.top()).arg(raised.padding.left());
    // Each arg call below fills the lowest-numbered placeholders left: %1–%2 raised colours, %3
    // radius, %4 padding, %5–%6 hover and pressed, %7 outlined colour, %8–%9 outlined padding,
    // %10–%11 pale hover and text colour, %12–%13 disabled colours. A new placeholder means
    // renumbering the later ones and moving its arg.
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: %3px; %4 }\n"
               "QPushButton:hover { background: %5; }\n"
               "QPushButton:pressed { background: %6; }\n"
               "QPushButton:disabled { background: %12; color: %13; }\n"
               "QPushButton[buttonStyle=\"outlined\"] { background: transparent; color: %7; border: 2px solid %7;"
               " padding: %8px %9px; }\n"
               "QPushButton[buttonStyle=\"outlined\"]:hover { background: %10; }\n"
               "QPushButton[buttonStyle=\"outlined\"]:disabled { color: %13; border-color: %12; }\n"
               "QPushButton[buttonStyle=\"text\"] { background: transparent; color: %11; border: none; }\n"
               "QPushButton[buttonStyle=\"text\"]:hover { background: %10; }\n"
               "QPushButton[buttonStyle=\"text\"]:disabled { color: %13; }\n")
        .arg(css(raised.background), css(raised.foreground))
        .arg(raised.radius)
        .arg(padding, css(overlay(raised.background, raised.foreground, 0.08)),
             css(overlay(raised.background, raised.foreground, 0.10)), css(outlined.foreground))
        .arg(raised.padding.top() - 2)
        .arg(raised.padding.left() - 2)
        .arg(css(pale), css(text.foreground))
        .arg(css(AppColors::disabledFill), css(AppColors::disabledContent));
}

QString inputSheet(const InputTheme &in)
{
    // Only the top padding is used, for both axes. Unfocused fields get a 1px border and pad minus
    // 4 (12 for 16), focused ones a 2px border and pad minus 5 (11), so the extra border pixel
    // comes out of the padding and the text does not shift on focus. Only border colours come from
    // the theme; widths are fixed here.
    const int pad = in.contentPadding.top();
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox {"
               " background: %1; border: 1px solid %2; border-radius: %3px; padding: %4px %5px; }\n"
               "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus {"
               " border: 2px solid %6; padding: %7px %8px; }\n"
               "QLineEdit[error=\"true\"], QPlainTextEdit[error=\"true\"], QTextEdit[error=\"true\"] {"
               " border-color: %9; }\n"
               "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled,"
               " QComboBox:disabled { background: %12; border-color: %13; color: %14; }\n"
               "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 24px;"
               " border: none; }\n"
               "QComboBox::down-arrow { image: url(:/icons/filled/arrow_drop_down.svg); width: 24px; height: 24px; }\n"
               "QAbstractSpinBox QLineEdit, QComboBox QLineEdit { border: none; background: transparent; padding: 0; }\n"
               // A drop-down's list: roomy rows, the hovered or current one pale orange.
               "QComboBox QAbstractItemView { background: %1; color: %10; border: 1px solid %2; padding: 4px 0;"
               " outline: none; selection-background-color: %11; selection-color: %10; }\n"
               "QComboBox QAbstractItemView::item { min-height: 40px; padding: 0 16px; border: none; }\n"
               "QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected {"
               " background: %11; color: %10; }\n")
        .arg(css(in.fill), css(in.enabledBorder.color))
        .arg(in.radius)
        .arg(pad - 4)
        .arg(pad - 4)
        .arg(css(in.focusedBorder.color))
        .arg(pad - 5)
        .arg(pad - 5)
        .arg(css(in.errorBorder.color), css(black), css(AppColors::orange50))
        .arg(css(AppColors::grey50), css(AppColors::grey200), css(AppColors::disabledContent));
}

// The property that marks the app's own windows (applyTo).
constexpr char ownWindowProperty[] = "appTheme";

// Limits every selector of the sheet to widgets inside a marked window. Qt
// sheets have no negation, and an application sheet reaches every widget,
// the platform's file and print dialogs included.
QString insideOwnWindows(const QString &sheet)
{
    const QString scope = QStringLiteral("*[%1=\"true\"] ").arg(QLatin1String(ownWindowProperty));
    QString scoped;
    // The split relies on no rule body containing a brace. Each selector is prefixed and the body
    // kept: "QLineEdit, QComboBox { x; }" becomes "*[appTheme="true"] QLineEdit,
    // *[appTheme="true"] QComboBox { x; }".
    for (const QString &rule : sheet.split(QLatin1Char('}'), Qt::SkipEmptyParts)) {
        const qsizetype brace = rule.indexOf(QLatin1Char('{'));
        if (brace < 0)
            continue; // what follows the last rule
        QStringList selectors = rule.left(brace).split(QLatin1Char(','));
        for (QString &selector : selectors)
            selector = scope + selector.trimmed();
        scoped += selectors.join(QStringLiteral(", ")) + QLatin1Char(' ') + rule.mid(brace) + QStringLiteral("}\n");
    }
    return scoped;
}

} // namespace

const ThemeData &AppTheme::lightTheme()
{
    // Built once, on the first call, and kept for the process; every caller gets this one
    // instance.
    static const ThemeData theme = buildLight();
    return theme;
}

const ThemeData &AppTheme::darkTheme()
{
    static const ThemeData theme = buildDark();
    return theme;
}

QString AppTheme::cssColor(const QColor &color)
{
    // Uppercased: an opaque QColor(255, 128, 0) gives "#FF8000", and the same colour at alpha 128
    // gives "#80FF8000".
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper();
}

QPalette AppTheme::palette()
{
    // Always the light theme, whatever darkTheme holds.
    const ThemeData &t = lightTheme();
    const ColorScheme &s = t.colorScheme;
    QPalette p;
    p.setColor(QPalette::Window, t.scaffoldBackground);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, s.surfaceContainerHighest);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::Button, s.surface);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::BrightText, s.onPrimary);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, s.onPrimaryContainer);
    // Falls back to grey500 when the hint style carries no colour.
    p.setColor(QPalette::PlaceholderText, t.inputDecoration.hintStyle.color.value_or(grey500));
    p.setColor(QPalette::ToolTipBase, grey700);
    p.setColor(QPalette::ToolTipText, white);
    p.setColor(QPalette::Light, white);
    p.setColor(QPalette::Midlight, s.outlineVariant);
    p.setColor(QPalette::Mid, s.outline);
    p.setColor(QPalette::Dark, AppColors::grey400);
    p.setColor(QPalette::Shadow, AppColors::grey700);
    const QColor disabledText = AppColors::black38;
    // The roles set above without a group apply to every colour group; these calls then override
    // the disabled group alone.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Base, s.surfaceContainerHighest);
    p.setColor(QPalette::Disabled, QPalette::Highlight, AppColors::grey400);
    return p;
}

QString AppTheme::styleSheet()
{
    const ThemeData &t = lightTheme();
    // Fonts of push buttons and fields come from the sheet: with a sheet
    // installed, Qt ignores per-class application fonts.
    QString sheet = QStringLiteral("QPushButton { %1 }\n").arg(t.elevatedButton.textStyle.css());
    sheet += QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox { %1 }\n")
                 .arg(AppTypography::bodyLarge().css());
    sheet += buttonSheet(t) + inputSheet(t.inputDecoration);
    sheet += QStringLiteral("QDialog { background: %1; }\n").arg(css(t.dialog->background));
    // Frames of shape 4 and 5 become 1px lines in the divider colour; the next rule then frees the
    // height of shape 5 and pins its width to 1px instead.
    sheet += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { border: none; background: %1;"
                            " min-height: 1px; max-height: 1px; }\n")
                 .arg(css(t.divider->color));
    sheet += QStringLiteral("QFrame[frameShape=\"5\"] { min-height: 0; max-height: 16777215px; min-width: 1px;"
                            " max-width: 1px; }\n");
    sheet += QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: 4px;"
                            " padding: 4px 8px; }\n")
                 .arg(css(grey700), css(white));
    // Scoping runs last, so the font rules at the top are limited to marked windows as well.
    return insideOwnWindows(sheet);
}

void AppTheme::apply(QApplication &app)
{
    // Fonts are registered before the palette font and the sheet's font rules are used.
    AppTypography::loadFonts();
    if (auto *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion); // the same look on every platform under our palette and sheet
    app.setPalette(palette());
    QApplication::setFont(AppTypography::bodyMedium());
    app.setStyleSheet(styleSheet());
}

void AppTheme::applyTo(QWidget &window)
{
    // Marks a window so the scoped sheet reaches the widgets inside it; sheet rules never match
    // widgets in unmarked windows.
    window.setProperty(ownWindowProperty, true);
}
