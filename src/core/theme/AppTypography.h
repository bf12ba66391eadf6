#pragma once

#include "core/theme/TextStyle.h"

#include <QString>

struct TextTheme;

// The app's named text styles, all in Poppins. Each is built on first use;
// the first use also registers the embedded Poppins files with the font
// database (without them the styles fall back to the default sans font).
class AppTypography
{
public:
    static const TextStyle &displayLarge();
    static const TextStyle &displayMedium();
    static const TextStyle &displaySmall();
    static const TextStyle &headlineLarge();
    static const TextStyle &headlineMedium();
    static const TextStyle &headlineSmall();
    static const TextStyle &titleLarge();
    static const TextStyle &titleMedium();
    static const TextStyle &titleSmall();
    static const TextStyle &bodyLarge();
    static const TextStyle &bodyMedium();
    static const TextStyle &bodySmall();
    static const TextStyle &labelLarge();
    static const TextStyle &labelMedium();
    static const TextStyle &labelSmall();
    static const TextStyle &caption();
    static const TextStyle &hintText();
    static const TextStyle &button();
    static const TextStyle &appBarTitle();

    // The text theme of both themes: the styles above in the slots of the
    // same names, except the headline slots, which keep the toolkit defaults.
    static const TextTheme &getTextTheme();

    // Starts registering the Poppins files on a worker, so that start-up goes
    // on meanwhile; the first style then waits for them. Needs the application object.
    static void preloadFonts();
    // Registers the Poppins files once; false when none could be loaded.
    static bool loadFonts();
    // "Poppins" when loaded, else the default sans family.
    static QString fontFamily();
    // The family that carries the given weight (platforms that register
    // each weight file as its own family, e.g. "Poppins SemiBold", get that).
    static QString familyForWeight(int weight);
};
