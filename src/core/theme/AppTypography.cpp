/*
 * Registers the bundled Poppins font files and defines the app's text styles from them.
 * Registration happens once per process, either on a worker started by preloadFonts or by the
 * first caller that needs the fonts. One mutex-guarded record coordinates the two, and loadedFonts
 * caches the outcome as a weight-to-family map. Each named style is a function-local static built
 * on first use, and getTextTheme gathers them, with three toolkit headline styles, into one
 * TextTheme.
 */
#include "core/theme/AppTypography.h"

#include "core/theme/ThemeData.h"
#include "core/utils/AppResources.h"

#include <QFontDatabase>
#include <QFuture>
#include <QMap>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <utility>

namespace {

struct LoadedFonts
{
    bool any = false;
    QMap<int, QString> familyByWeight;
};

LoadedFonts registerFonts()
{
    AppResources::init();
    const std::pair<int, const char *> files[] = {
        {400, "Regular"}, {500, "Medium"}, {600, "SemiBold"}, {700, "Bold"}, {800, "ExtraBold"},
    };
    LoadedFonts loaded;
    for (const auto &[weight, name] : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Poppins-%1.ttf").arg(name));
        // A file that fails to load or reports no family is skipped, leaving a gap that
        // familyForWeight fills with the nearest loaded weight.
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            continue;
        loaded.any = true;
        // Uses "Poppins" when the file reports that family, else the first name the file reports.
        loaded.familyByWeight.insert(weight, families.contains(QStringLiteral("Poppins")) ? QStringLiteral("Poppins")
                                                                                         : families.first());
    }
    if (!loaded.any)
        qWarning("Poppins font files are not available; using the default sans-serif font");
    return loaded;
}

// The files are registered once: on a worker when preloaded, else by the first style.
struct FontRegistration
{
    QMutex mutex;
    bool started = false;
    QFuture<LoadedFonts> preloaded;
};

FontRegistration &registration()
{
    static FontRegistration state;
    return state;
}

const LoadedFonts &loadedFonts()
{
    // The static-local initialiser runs once even with concurrent callers. If a preload already
    // started, this waits for its result; otherwise it claims the flag under the lock and
    // registers on this thread after releasing it.
    static const LoadedFonts fonts = [] {
        FontRegistration &state = registration();
        {
            QMutexLocker lock(&state.mutex);
            if (state.started)
                return state.preloaded.result();
            state.started = true;
        }
        return registerFonts();
    }();
    return fonts;
}

TextStyle poppins(qreal size, int weight, qreal height, qreal letterSpacing = 0)
{
    // Forces registration before any style is built; the result itself is not needed here.
    loadedFonts();
    return TextStyle{size, weight, height, letterSpacing, std::nullopt, false};
}

// The toolkit's own headline styles (Material 3 sizes in the default family).
TextStyle toolkitDefault(qreal size, qreal lineHeight)
{
    // Line height arrives in pixels and is stored as a ratio: 40 over 32 gives 1.25.
    return TextStyle{size, 400, lineHeight / size, 0, std::nullopt, true};
}

} // namespace

void AppTypography::preloadFonts()
{
    FontRegistration &state = registration();
    QMutexLocker lock(&state.mutex);
    // std::exchange sets the flag and returns its old value, so a second call, or one after
    // loadedFonts has already registered, does nothing.
    if (std::exchange(state.started, true))
        return;
    // The font database is thread-safe; the first style waits for the result.
    state.preloaded = QtConcurrent::run(registerFonts);
}

bool AppTypography::loadFonts()
{
    return loadedFonts().any;
}

QString AppTypography::fontFamily()
{
    return familyForWeight(400);
}

QString AppTypography::familyForWeight(int weight)
{
    const auto &fonts = loadedFonts();
    if (fonts.familyByWeight.isEmpty())
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // The nearest loaded weight; Qt synthesises nothing for these files.
    auto best = fonts.familyByWeight.cbegin();
    for (auto it = fonts.familyByWeight.cbegin(); it != fonts.familyByWeight.cend(); ++it) {
        // Strict less-than over the map's ascending keys keeps the lower weight on a tie: asking
        // for 650 with 600 and 700 loaded returns the 600 family, and 300 maps to 400.
        if (qAbs(it.key() - weight) < qAbs(best.key() - weight))
            best = it;
    }
    return best.value();
}

#define TESOKA_STYLE(name, ...)                                                \
    const TextStyle &AppTypography::name()                                     \
    {                                                                          \
        static const TextStyle style = poppins(__VA_ARGS__);                   \
        return style;                                                          \
    }

TESOKA_STYLE(displayLarge, 32, 600, 1.2, -0.5)
TESOKA_STYLE(displayMedium, 28, 600, 1.25, -0.25)
TESOKA_STYLE(displaySmall, 24, 600, 1.3)
TESOKA_STYLE(headlineLarge, 32, 700, 1.2)
TESOKA_STYLE(headlineMedium, 28, 600, 1.25)
TESOKA_STYLE(headlineSmall, 24, 600, 1.3)
TESOKA_STYLE(titleLarge, 24, 600, 1.3)
TESOKA_STYLE(titleMedium, 20, 600, 1.4)
TESOKA_STYLE(titleSmall, 18, 600, 1.4)
TESOKA_STYLE(bodyLarge, 16, 500, 1.5)
TESOKA_STYLE(bodyMedium, 14, 400, 1.5)
TESOKA_STYLE(bodySmall, 12, 400, 1.5)
TESOKA_STYLE(labelLarge, 14, 600, 1.4, 0.1)
TESOKA_STYLE(labelMedium, 12, 600, 1.4, 0.5)
TESOKA_STYLE(labelSmall, 10, 600, 1.4, 0.5)
TESOKA_STYLE(caption, 12, 400, 1.4)
TESOKA_STYLE(hintText, 16, 400, 1.5)
TESOKA_STYLE(button, 16, 600, 1.25, 0.4)
TESOKA_STYLE(appBarTitle, 18, 600, 1.3)

#undef TESOKA_STYLE

const TextTheme &AppTypography::getTextTheme()
{
    // Entries are positional and must follow TextTheme's field order; the fourth to sixth use
    // toolkitDefault rather than this file's headline styles.
    static const TextTheme theme{
        displayLarge(),
        displayMedium(),
        displaySmall(),
        toolkitDefault(32, 40),
        toolkitDefault(28, 36),
        toolkitDefault(24, 32),
        titleLarge(),
        titleMedium(),
        titleSmall(),
        bodyLarge(),
        bodyMedium(),
        bodySmall(),
        labelLarge(),
        labelMedium(),
        labelSmall(),
    };
    return theme;
}
