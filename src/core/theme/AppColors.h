/*
 * Holds the app's colour constants, each built at compile time from a packed ARGB value by
 * argbColor. The palette constants come first, grouped by scale; the role constants at the end are
 * copies of palette entries, so a role follows the entry it names, and a new role should point at
 * an entry rather than at a fresh value. Being inline constexpr, each constant has one definition
 * shared by every file that includes the header.
 */
#pragma once

#include <QColor>

// A colour from its 32-bit ARGB value, as the design notes them (0xFFFF9500).
constexpr QColor argbColor(quint32 argb)
{
    // Alpha is the top byte yet goes last, the order QColor's constructor takes: 0xFFFF9500 traces
    // to red 0xFF = 255, green 0x95 = 149, blue 0x00 = 0, alpha 0xFF = 255. A value written with
    // only six hex digits has alpha 0 and comes out fully transparent.
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

// Every colour the app draws with, each named once: by shade within the
// palette it comes from, and by role for the few the whole app agrees on.
// Screens take colours from here, never from a hex value of their own.
namespace AppColors {

// Material greys.
inline constexpr QColor grey50 = argbColor(0xFFFAFAFA);
// Within each scale the channels fall as the number rises, so grey50 is nearly white and grey900
// the darkest.
inline constexpr QColor grey100 = argbColor(0xFFF5F5F5);
inline constexpr QColor grey200 = argbColor(0xFFEEEEEE);
inline constexpr QColor grey300 = argbColor(0xFFE0E0E0);
inline constexpr QColor grey400 = argbColor(0xFFBDBDBD);
inline constexpr QColor grey500 = argbColor(0xFF9E9E9E);
inline constexpr QColor grey600 = argbColor(0xFF757575);
inline constexpr QColor grey700 = argbColor(0xFF616161);
inline constexpr QColor grey800 = argbColor(0xFF424242);
inline constexpr QColor grey900 = argbColor(0xFF212121);

// Material colours.
inline constexpr QColor orange50 = argbColor(0xFFFFF3E0);
inline constexpr QColor orange100 = argbColor(0xFFFFE0B2);
inline constexpr QColor orange300 = argbColor(0xFFFFB74D);
inline constexpr QColor orange400 = argbColor(0xFFFFA726);
inline constexpr QColor orange500 = argbColor(0xFFFF9800);
inline constexpr QColor orange600 = argbColor(0xFFFB8C00);
inline constexpr QColor orange700 = argbColor(0xFFF57C00);
inline constexpr QColor orange800 = argbColor(0xFFEF6C00);
inline constexpr QColor orange900 = argbColor(0xFFE65100);
inline constexpr QColor deepOrangeA700 = argbColor(0xFFFF6D00);
inline constexpr QColor amber500 = argbColor(0xFFFFC107);
inline constexpr QColor amber600 = argbColor(0xFFFFB300);
inline constexpr QColor red50 = argbColor(0xFFFFEBEE);
inline constexpr QColor red100 = argbColor(0xFFFFCDD2);
inline constexpr QColor red400 = argbColor(0xFFEF5350);
inline constexpr QColor red500 = argbColor(0xFFF44336);
inline constexpr QColor red800 = argbColor(0xFFC62828);
inline constexpr QColor red900 = argbColor(0xFFB71C1C);
inline constexpr QColor green50 = argbColor(0xFFE8F5E9);
inline constexpr QColor green400 = argbColor(0xFF66BB6A);
inline constexpr QColor green500 = argbColor(0xFF4CAF50);
inline constexpr QColor blue50 = argbColor(0xFFE3F2FD);
inline constexpr QColor blue400 = argbColor(0xFF42A5F5);
inline constexpr QColor blue500 = argbColor(0xFF2196F3);
inline constexpr QColor purple500 = argbColor(0xFF9C27B0);
inline constexpr QColor teal400 = argbColor(0xFF26A69A);
inline constexpr QColor deepPurple400 = argbColor(0xFF7E57C2);
inline constexpr QColor violet500 = argbColor(0xFF8B5CF6);
inline constexpr QColor emerald500 = argbColor(0xFF10B981);
inline constexpr QColor teal500 = argbColor(0xFF009688);

// System colours (the app's orange, red and green among them).
inline constexpr QColor systemOrange = argbColor(0xFFFF9500);
// systemRed is named by both secondary and error below, so changing it recolours both roles at
// once.
inline constexpr QColor systemRed = argbColor(0xFFFF3B30);
inline constexpr QColor systemGreen = argbColor(0xFF34C759);
inline constexpr QColor systemBlue = argbColor(0xFF007AFF);
inline constexpr QColor systemYellow = argbColor(0xFFFFCC00);
// Unlike the translucent overlays further down, systemYellowTint is opaque and looks the same over
// any background.
inline constexpr QColor systemYellowTint = argbColor(0xFFFFF9E6);
inline constexpr QColor systemPurple = argbColor(0xFFAF52DE);
inline constexpr QColor systemTeal = argbColor(0xFF30B0C7);
inline constexpr QColor systemCyan = argbColor(0xFF5AC8FA);
inline constexpr QColor systemIndigo = argbColor(0xFF5856D6);
inline constexpr QColor systemPink = argbColor(0xFFFF2D55);
inline constexpr QColor systemBrown = argbColor(0xFFA2845E);
inline constexpr QColor systemGray = argbColor(0xFF8E8E93);
inline constexpr QColor systemGray5 = argbColor(0xFFE5E5EA);
inline constexpr QColor systemGray6 = argbColor(0xFFF2F2F7);
// orangeAccent is its own value, so it does not change when primary or systemOrange does.
inline constexpr QColor orangeAccent = argbColor(0xFFFF7A00);

// Cool greys.
inline constexpr QColor coolGray50 = argbColor(0xFFF9FAFB);
inline constexpr QColor coolGray100 = argbColor(0xFFF3F4F6);
inline constexpr QColor coolGray200 = argbColor(0xFFE5E7EB);
inline constexpr QColor coolGray300 = argbColor(0xFFD1D5DB);
inline constexpr QColor coolGray400 = argbColor(0xFF9CA3AF);
inline constexpr QColor coolGray500 = argbColor(0xFF6B7280);
inline constexpr QColor coolGray700 = argbColor(0xFF374151);
inline constexpr QColor coolGray800 = argbColor(0xFF1F2937);
inline constexpr QColor coolGray900 = argbColor(0xFF111827);

// Slate greys (sign-in and account screens, text fields).
inline constexpr QColor slate50 = argbColor(0xFFF8FAFC);
inline constexpr QColor slate100 = argbColor(0xFFF1F5F9);
inline constexpr QColor slate200 = argbColor(0xFFE2E8F0);
inline constexpr QColor slate300 = argbColor(0xFFCBD5E1);
inline constexpr QColor slate400 = argbColor(0xFF94A3B8);
inline constexpr QColor slate500 = argbColor(0xFF64748B);
inline constexpr QColor slate700 = argbColor(0xFF334155);
inline constexpr QColor slate800 = argbColor(0xFF1E293B);
inline constexpr QColor slate900 = argbColor(0xFF0F172A);

// Dark greys.
inline constexpr QColor nearBlack = argbColor(0xFF1C1C1E);
inline constexpr QColor darkSurfaceHigh = argbColor(0xFF2C2C2E);
inline constexpr QColor darkBackground = argbColor(0xFF121212);

// Status badges and banners: strong for icons and text, tint or fill behind.
inline constexpr QColor dangerStrong = argbColor(0xFFDC2626);
inline constexpr QColor dangerText = argbColor(0xFFB91C1C);
inline constexpr QColor dangerBorder = argbColor(0xFFFECACA);
inline constexpr QColor dangerTint = argbColor(0xFFFEE2E2);
inline constexpr QColor dangerFill = argbColor(0xFFFEF2F2);
// Warning and positive have one strong colour for both icons and text, where danger and info keep
// separate text colours.
inline constexpr QColor warningStrong = argbColor(0xFFD97706);
inline constexpr QColor warningTint = argbColor(0xFFFEF3C7);
inline constexpr QColor positiveStrong = argbColor(0xFF16A34A);
inline constexpr QColor positiveTint = argbColor(0xFFDCFCE7);
inline constexpr QColor infoIcon = argbColor(0xFF0284C7);
inline constexpr QColor infoText = argbColor(0xFF0369A1);
inline constexpr QColor infoBorder = argbColor(0xFFBAE6FD);
inline constexpr QColor infoFill = argbColor(0xFFF0F9FF);

// Surfaces of single screens.
inline constexpr QColor focusFill = argbColor(0xFFFFF7ED);     // a focused text field
inline constexpr QColor textSelection = argbColor(0xFFFFD59A); // selected text in a text field
// softPage and softBorder serve the More hub only; other pages use the pageBackground and border
// roles.
inline constexpr QColor softPage = argbColor(0xFFF5F6FA);      // the More hub's page
inline constexpr QColor softBorder = argbColor(0xFFECECF0);    // the More hub's cards
inline constexpr QColor snackBarFill = argbColor(0xFF313033);  // a snack bar in its own colours
inline constexpr QColor snackBarText = argbColor(0xFFF4EFF4);  // its text

// Black and white, and translucent overlays (the number is the opacity in %).
inline constexpr QColor white = argbColor(0xFFFFFFFF);
inline constexpr QColor black = argbColor(0xFF000000);
// The percentage is the alpha byte over 255, rounded: 0x14 = 20 gives 20 / 255 ≈ 7.8%, named
// black8; 0x61 = 97 gives 38%.
inline constexpr QColor black8 = argbColor(0x14000000);
inline constexpr QColor black10 = argbColor(0x1A000000);
inline constexpr QColor black12 = argbColor(0x1F000000);
inline constexpr QColor black38 = argbColor(0x61000000);
inline constexpr QColor black50 = argbColor(0x80000000);
inline constexpr QColor black60 = argbColor(0x99000000);
// These keep their base colour's lower 24 bits and change only the alpha byte: 0x1AFF9500 is
// systemOrange at 0x1A = 26, about 10%.
inline constexpr QColor systemOrange10 = argbColor(0x1AFF9500);
inline constexpr QColor systemOrange12 = argbColor(0x1FFF9500);
inline constexpr QColor systemOrange15 = argbColor(0x26FF9500);
inline constexpr QColor systemRed10 = argbColor(0x1AFF3B30);
// 0x4D = 77 of 255, about 30%.
inline constexpr QColor systemRed30 = argbColor(0x4DFF3B30);
inline constexpr QColor systemGreen10 = argbColor(0x1A34C759);
inline constexpr QColor systemBlue10 = argbColor(0x1A007AFF);

// Roles.
inline constexpr QColor primary = systemOrange;     // actions
// secondary and error both resolve to systemRed, so nothing here tells them apart by colour.
inline constexpr QColor secondary = systemRed;
inline constexpr QColor error = systemRed;          // errors, destructive actions
inline constexpr QColor success = systemGreen;      // success messages
inline constexpr QColor pageBackground = systemGray6;
// The text, icon, border and divider roles come from the Material greys while pageBackground comes
// from the system greys; the two scales hold different values.
inline constexpr QColor textPrimary = grey900;
inline constexpr QColor textSecondary = grey600;
inline constexpr QColor textHint = grey500;
inline constexpr QColor icon = grey700;
inline constexpr QColor border = grey300;
inline constexpr QColor divider = grey200;
// The disabled roles are translucent black, so they darken what lies under them rather than cover
// it: over white, black38 comes out near 255 × 0.62 ≈ 158 on each channel.
inline constexpr QColor disabledContent = black38;
// As a fill, black12 stays lighter than the disabledContent drawn on it, 12% against 38% black.
inline constexpr QColor disabledFill = black12;

} // namespace AppColors
