/*
 * Pins the light and dark theme data, the typography and the application-wide install to exact
 * values. Colour roles are passed as pointers to ColorScheme members, so one table checks both
 * schemes. Text styles are passed as getter functions. Each style is also resolved through the
 * font database, which proves that the Poppins face of its weight is installed. The last test
 * installs the theme on the running QApplication, restores the previous style sheet and palette
 * afterwards, and samples pixels from grabbed widgets.
 */
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Role = QColor ColorScheme::*;
// A pointer to one QColor member of ColorScheme, registered so it can be a QTest column.
Q_DECLARE_METATYPE(Role)
using StyleGetter = const TextStyle &(*)();
// A pointer to a getter that returns a TextStyle by const reference, registered for the same
// reason.
Q_DECLARE_METATYPE(StyleGetter)

class AppThemeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorSchemes_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<quint32>("light");
        QTest::addColumn<quint32>("dark");
        // The expected values are in the 0xAARRGGBB form that QColor::rgba returns. shadow and
        // scrim have alpha below FF, so their transparency is checked too.
        const struct { const char *name; Role role; quint32 light, dark; } rows[] = {
            {"primary", &ColorScheme::primary, 0xFFFF9500, 0xFFFF9500},
            {"onPrimary", &ColorScheme::onPrimary, 0xFFFFFFFF, 0xFFFFFFFF},
            {"primaryContainer", &ColorScheme::primaryContainer, 0xFFFFE0B2, 0xFFEF6C00},
            {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, 0xFFE65100, 0xFFFFE0B2},
            {"secondary", &ColorScheme::secondary, 0xFFFF3B30, 0xFFFF3B30},
            {"onSecondary", &ColorScheme::onSecondary, 0xFFFFFFFF, 0xFFFFFFFF},
            {"secondaryContainer", &ColorScheme::secondaryContainer, 0xFFFFCDD2, 0xFFC62828},
            {"onSecondaryContainer", &ColorScheme::onSecondaryContainer, 0xFFB71C1C, 0xFFFFCDD2},
            {"tertiary", &ColorScheme::tertiary, 0xFFFFB74D, 0xFFFFA726},
            {"onTertiary", &ColorScheme::onTertiary, 0xFFFFFFFF, 0xFFFFFFFF},
            {"error", &ColorScheme::error, 0xFFFF3B30, 0xFFFF3B30},
            {"onError", &ColorScheme::onError, 0xFFFFFFFF, 0xFFFFFFFF},
            {"errorContainer", &ColorScheme::errorContainer, 0xFFFFEBEE, 0xFFC62828},
            {"onErrorContainer", &ColorScheme::onErrorContainer, 0xFFC62828, 0xFFFFEBEE},
            {"surface", &ColorScheme::surface, 0xFFFFFFFF, 0xFF1C1C1E},
            {"onSurface", &ColorScheme::onSurface, 0xFF000000, 0xFFFFFFFF},
            {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, 0xFFFAFAFA, 0xFF2C2C2E},
            {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, 0xFF8E8E93, 0xFF8E8E93},
            {"outline", &ColorScheme::outline, 0xFFE0E0E0, 0xFF616161},
            {"outlineVariant", &ColorScheme::outlineVariant, 0xFFEEEEEE, 0xFF424242},
            {"shadow", &ColorScheme::shadow, 0x1A000000, 0x1A000000},
            {"scrim", &ColorScheme::scrim, 0x80000000, 0x80000000},
            {"surfaceTint", &ColorScheme::surfaceTint, 0xFFFF9500, 0xFFFF9500},
            {"background", &ColorScheme::background, 0xFFFFFFFF, 0xFF121212},
            {"onBackground", &ColorScheme::onBackground, 0xFF000000, 0xFFFFFFFF},
        };
        // Each row's role name becomes its data tag.
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.role << row.light << row.dark;
    }

    void colorSchemes()
    {
        QFETCH(Role, role);
        QFETCH(quint32, light);
        QFETCH(quint32, dark);
        // .* applies the member pointer to each scheme. The rgba comparison includes alpha.
        QCOMPARE((AppTheme::lightTheme().colorScheme.*role).rgba(), light);
        QCOMPARE((AppTheme::darkTheme().colorScheme.*role).rgba(), dark);
    }

    void componentSettings()
    {
        const ThemeData &light = AppTheme::lightTheme();
        // The light scaffold background is the same value the palette's Window role must get in
        // applyInstallsTheLightTheme.
        QCOMPARE(light.scaffoldBackground.rgba(), 0xFFF2F2F7u);
        QCOMPARE(light.iconColor.rgba(), 0xFF616161u);
        QCOMPARE(light.appBar.background, AppTheme::primaryColor);
        // The app bar title carries its own colour, unlike the base text styles, whose colour is
        // empty (see textStyles).
        QCOMPARE(light.appBar.titleStyle.color->rgba(), 0xFFFFFFFFu);
        QCOMPARE(light.inputDecoration.focusedBorder.color, AppTheme::primaryColor);
        QCOMPARE(light.inputDecoration.focusedBorder.width, 2.0);
        QCOMPARE(light.inputDecoration.errorBorder.width, 1.5);
        QCOMPARE(light.inputDecoration.hintStyle.color->rgba(), 0xFF9E9E9Eu);
        QCOMPARE(light.elevatedButton.radius, 12.0);
        // chip and dialog are reached through ->, because they are optional parts that the dark
        // theme leaves empty.
        QCOMPARE(light.chip->radius, 20.0);
        QCOMPARE(light.dialog->radius, 16.0);

        // The dark variant changes colours only and drops six component themes.
        const ThemeData &dark = AppTheme::darkTheme();
        // Dark keeps primary orange for focus borders and raised buttons but replaces the
        // backgrounds.
        QCOMPARE(dark.scaffoldBackground.rgba(), 0xFF000000u);
        QCOMPARE(dark.appBar.background.rgba(), 0xFF1C1C1Eu);
        QCOMPARE(dark.inputDecoration.fill.rgba(), 0xFF2C2C2Eu);
        QCOMPARE(dark.inputDecoration.focusedBorder.color, AppTheme::primaryColor);
        QCOMPARE(dark.elevatedButton.background, AppTheme::primaryColor);
        // These are the six component themes that the dark variant leaves empty.
        QVERIFY(!dark.outlinedButton && !dark.textButton && !dark.chip && !dark.dialog && !dark.bottomSheet
                && !dark.divider);
    }

    void textStyles_data()
    {
        QTest::addColumn<StyleGetter>("style");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("letterSpacing");
        // Columns are pixel size, weight on the 100 to 900 scale, line height as a multiple of
        // size, and letter spacing.
        QTest::newRow("displayLarge") << StyleGetter(&AppTypography::displayLarge) << 32.0 << 600 << 1.2 << -0.5;
        QTest::newRow("displayMedium") << StyleGetter(&AppTypography::displayMedium) << 28.0 << 600 << 1.25 << -0.25;
        QTest::newRow("displaySmall") << StyleGetter(&AppTypography::displaySmall) << 24.0 << 600 << 1.3 << 0.0;
        QTest::newRow("headlineLarge") << StyleGetter(&AppTypography::headlineLarge) << 32.0 << 700 << 1.2 << 0.0;
        QTest::newRow("headlineMedium") << StyleGetter(&AppTypography::headlineMedium) << 28.0 << 600 << 1.25 << 0.0;
        QTest::newRow("headlineSmall") << StyleGetter(&AppTypography::headlineSmall) << 24.0 << 600 << 1.3 << 0.0;
        QTest::newRow("titleLarge") << StyleGetter(&AppTypography::titleLarge) << 24.0 << 600 << 1.3 << 0.0;
        QTest::newRow("titleMedium") << StyleGetter(&AppTypography::titleMedium) << 20.0 << 600 << 1.4 << 0.0;
        QTest::newRow("titleSmall") << StyleGetter(&AppTypography::titleSmall) << 18.0 << 600 << 1.4 << 0.0;
        QTest::newRow("bodyLarge") << StyleGetter(&AppTypography::bodyLarge) << 16.0 << 500 << 1.5 << 0.0;
        QTest::newRow("bodyMedium") << StyleGetter(&AppTypography::bodyMedium) << 14.0 << 400 << 1.5 << 0.0;
        QTest::newRow("bodySmall") << StyleGetter(&AppTypography::bodySmall) << 12.0 << 400 << 1.5 << 0.0;
        QTest::newRow("labelLarge") << StyleGetter(&AppTypography::labelLarge) << 14.0 << 600 << 1.4 << 0.1;
        QTest::newRow("labelMedium") << StyleGetter(&AppTypography::labelMedium) << 12.0 << 600 << 1.4 << 0.5;
        QTest::newRow("labelSmall") << StyleGetter(&AppTypography::labelSmall) << 10.0 << 600 << 1.4 << 0.5;
        QTest::newRow("caption") << StyleGetter(&AppTypography::caption) << 12.0 << 400 << 1.4 << 0.0;
        QTest::newRow("hintText") << StyleGetter(&AppTypography::hintText) << 16.0 << 400 << 1.5 << 0.0;
        QTest::newRow("button") << StyleGetter(&AppTypography::button) << 16.0 << 600 << 1.25 << 0.4;
        QTest::newRow("appBarTitle") << StyleGetter(&AppTypography::appBarTitle) << 18.0 << 600 << 1.3 << 0.0;
    }

    // Each style resolves to the Poppins file of its weight, not a fallback.
    void textStyles()
    {
        QFETCH(StyleGetter, style);
        QFETCH(qreal, size);
        QFETCH(int, weight);
        QFETCH(qreal, height);
        QFETCH(qreal, letterSpacing);
        // Calls the getter to get the shared style it returns.
        const TextStyle &s = style();
        QCOMPARE(s.size, size);
        QCOMPARE(s.weight, weight);
        QCOMPARE(s.height, height);
        QCOMPARE(s.letterSpacing, letterSpacing);
        // Base styles carry no colour, so text takes the colour of where it is used.
        QVERIFY(!s.color);

        // QFontInfo reports the font actually matched. A missing Poppins file for this weight
        // shows up as another family or weight.
        const QFontInfo resolved(s.font());
        QCOMPARE(resolved.family(), QStringLiteral("Poppins"));
        // Every size in the table is whole, so qRound gives the exact pixel size.
        QCOMPARE(resolved.pixelSize(), qRound(size));
        QCOMPARE(resolved.weight(), weight);
    }

    // The text theme uses the app's titles and labels but keeps the toolkit's own headlines.
    void textThemeKeepsToolkitHeadlines()
    {
        const TextTheme &theme = AppTypography::getTextTheme();
        QCOMPARE(theme.titleLarge, AppTypography::titleLarge());
        QCOMPARE(theme.labelSmall, AppTypography::labelSmall());
        // The theme's headlines differ from the app styles of the same name: another family, and
        // weight 400 where headlineSmall in the table is 600.
        QVERIFY(theme.headlineLarge != AppTypography::headlineLarge());
        QVERIFY(QFontInfo(theme.headlineMedium.font()).family() != QStringLiteral("Poppins"));
        QCOMPARE(theme.headlineSmall.weight, 400);
    }

    void styleSnippetsForSheets()
    {
        // An opaque colour is written as six hex digits, as the orange here.
        QCOMPARE(AppTypography::labelLarge().withColor(AppTheme::primaryColor).css(),
                 QStringLiteral("font-family: \"Poppins\"; font-size: 14px; font-weight: 600; color: #FF9500;"));
        // A translucent colour keeps its alpha in an eight-digit form.
        QCOMPARE(AppTheme::cssColor(argbColor(0x80000000)), QStringLiteral("#80000000"));
    }

    void applyInstallsTheLightTheme()
    {
        // Assumes the runner created a QApplication, which the widget checks below need anyway.
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        const QString sheet = app->styleSheet();
        const QPalette palette = app->palette();
        AppTheme::apply(*app);
        // The guard restores the earlier sheet and palette when the test returns, passed or
        // failed, so later tests see the application unchanged.
        auto restore = qScopeGuard([&] {
            app->setStyleSheet(sheet);
            app->setPalette(palette);
        });

        // The Window role gets the same 0xFFF2F2F7 as the light scaffold background.
        QCOMPARE(app->palette().color(QPalette::Window).rgba(), 0xFFF2F2F7u);
        QCOMPARE(app->palette().color(QPalette::Highlight), AppTheme::primaryColor);
        QCOMPARE(QApplication::font().family(), QStringLiteral("Poppins"));

        // Inside the app's own windows, the sheet gives push buttons the button
        // style, fields the large body style, and paints a raised button orange
        // and a field's frame grey.
        QWidget window;
        // Marks this window as one of the app's own, so the sheet rules checked below reach the
        // widgets inside it.
        AppTheme::applyTo(window);
        auto *button = new QPushButton(QStringLiteral("Save"), &window);
        // Fixed sizes put the sample points at known places: (80, 8) is at mid-width, 8 px below
        // the button's top edge.
        button->resize(160, 52);
        // Polishing applies the sheet now, so the font read next already reflects it.
        button->ensurePolished();
        // Weight 600 at 16 px is the button style from the table.
        QCOMPARE(QFontInfo(button->font()).weight(), 600);
        QCOMPARE(QFontInfo(button->font()).pixelSize(), 16);
        const QImage buttonImage = button->grab().toImage();
        QCOMPARE(buttonImage.pixelColor(80, 8), AppTheme::primaryColor);
        auto *field = new QLineEdit(&window);
        field->resize(200, 56);
        field->ensurePolished();
        // Weight 500 at 16 px is bodyLarge.
        QCOMPARE(QFontInfo(field->font()).weight(), 500);
        QCOMPARE(QFontInfo(field->font()).pixelSize(), 16);
        const QImage fieldImage = field->grab().toImage();
        // Row 0 of the field is its frame, which must be the grey of the light outline role.
        // Mid-height (y = 28) is the white fill. Comparing rgb ignores alpha.
        QCOMPARE(fieldImage.pixelColor(100, 0).rgb(), argbColor(0xFFE0E0E0).rgb());
        QCOMPARE(fieldImage.pixelColor(100, 28).rgb(), QColor(Qt::white).rgb());

        // Outside them (the platform's dialogs), a button keeps the style's own look.
        QPushButton foreign(QStringLiteral("Open"));
        foreign.resize(160, 52);
        QVERIFY(foreign.grab().toImage().pixelColor(80, 8) != AppTheme::primaryColor);
    }
};

TESOKA_TEST(AppThemeTest);
#include "AppThemeTest.moc"
