/*
 * Tests how AppIcons turns a name and style into a resource path, how it colours the icons it
 * draws, and how it reacts to unknown names. The data rows show that a trailing _outline,
 * _outlined, _rounded or _sharp picks a style folder, except when the full name exists in the set
 * itself or the suffix sits mid-name. Rendering checks rasterise icons and compare pixels: opaque
 * pixels must be the given colour, two-tone icons keep a translucent half, and disabled icons come
 * out faded. Unknown names resolve to nothing and give a null icon with a critical message while
 * strict mode is off.
 */
#include "core/theme/AppIcons.h"
#include "support/TestRunner.h"

#include <QTest>

// IconStyle is used as a QTest data column and fetched with QFETCH, which needs it registered as a
// metatype.
Q_DECLARE_METATYPE(IconStyle)

namespace {

// Every opaque pixel carries the colour (edges blend in premultiplied form).
bool paintedOnlyIn(const QImage &image, const QColor &color, int *drawn)
{
    *drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Fully transparent pixels are neither counted nor checked.
            if (pixel.alpha() == 0)
                continue;
            ++*drawn;
            // Only fully opaque pixels must match the colour. Antialiased edge pixels are counted
            // but not compared, because their stored colour is scaled by alpha.
            if (pixel.alpha() == 255 && pixel.rgb() != color.rgb())
                return false;
        }
    }
    // An empty image also passes, so callers check the drawn count as well.
    return true;
}

} // namespace

class AppIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesMapOntoTheIconSet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<IconStyle>("style");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain name") << "visibility_off" << IconStyle::filled << ":/icons/filled/visibility_off.svg";
        // person_outline exists as its own file, so its suffix is not read as a style.
        QTest::newRow("_outline in the set itself") << "person_outline" << IconStyle::filled
                                                    << ":/icons/filled/person_outline.svg";
        QTest::newRow("_outline means outlined") << "lock_outline" << IconStyle::filled
                                                 << ":/icons/outlined/lock.svg";
        QTest::newRow("_outlined means outlined") << "delete_outlined" << IconStyle::filled
                                                  << ":/icons/outlined/delete.svg";
        QTest::newRow("_rounded means round") << "home_rounded" << IconStyle::filled << ":/icons/round/home.svg";
        QTest::newRow("_sharp means sharp") << "receipt_sharp" << IconStyle::filled << ":/icons/sharp/receipt.svg";
        // With no style suffix in the name, the style argument picks the folder.
        QTest::newRow("style asked for") << "point_of_sale" << IconStyle::twoTone
                                         << ":/icons/two-tone/point_of_sale.svg";
        // _sharp counts only at the end of a name, so turn_sharp_left stays in the filled set.
        QTest::newRow("_sharp inside a name") << "turn_sharp_left" << IconStyle::filled
                                              << ":/icons/filled/turn_sharp_left.svg";
    }

    void namesMapOntoTheIconSet()
    {
        QFETCH(QString, name);
        QFETCH(IconStyle, style);
        QFETCH(QString, path);
        // resolve returns an optional, so the expected path is wrapped before comparing.
        QCOMPARE(AppIcons::resolve(name, style), std::optional<QString>(path));
        QVERIFY(!AppIcons::icon(name, Qt::black, style).isNull());
    }

    void iconIsDrawnInTheGivenColour()
    {
        const QColor orange = AppTheme::primaryColor;
        const QImage image = AppIcons::pixmap("visibility_off", orange, 48).toImage();
        QCOMPARE(image.size(), QSize(48, 48));
        int drawn = 0;
        QVERIFY(paintedOnlyIn(image, orange, &drawn));
        // 48 * 48 / 5 is 460 in integer arithmetic, so more than about a fifth of the icon must be
        // painted; a blank image fails here.
        QVERIFY(drawn > 48 * 48 / 5);

        // Two-tone icons keep their pale half.
        const QImage twoTone = AppIcons::pixmap("lock", orange, 48, IconStyle::twoTone).toImage();
        bool pale = false;
        // Scans until the first pixel with alpha between 1 and 109, the pale half of the two-tone
        // shape.
        for (int y = 0; y < 48 && !pale; ++y)
            for (int x = 0; x < 48 && !pale; ++x)
                pale = twoTone.pixelColor(x, y).alpha() > 0 && twoTone.pixelColor(x, y).alpha() < 110;
        QVERIFY(pale);

        const QIcon icon = AppIcons::icon("lock_outline", orange);
        // A 24x24 request at device pixel ratio 2.0 must give a 48x48 image, so the icon is drawn
        // at device resolution rather than scaled up.
        const QImage sharp = icon.pixmap(QSize(24, 24), 2.0).toImage();
        QCOMPARE(sharp.size(), QSize(48, 48));
        const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
        int maxAlpha = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                maxAlpha = qMax(maxAlpha, disabled.pixelColor(x, y).alpha());
        // A positive maximum shows the disabled icon is still drawn. A maximum below 110 shows
        // none of its pixels are near full opacity.
        QVERIFY(maxAlpha > 0 && maxAlpha < 110);
    }

    void unknownNameIsReportedAndDrawsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("misspelt") << "visibilty_off";
        // Stripping the suffix leaves nothing_here, which is not in the set either.
        QTest::newRow("suffix of a missing base") << "nothing_here_outline";
        // Stripping the suffix leaves an empty base name.
        QTest::newRow("suffix alone") << "_outlined";
        QTest::newRow("empty") << "";
    }

    void unknownNameIsReportedAndDrawsNothing()
    {
        QFETCH(QString, name);
        QVERIFY(!AppIcons::resolve(name));
        AppIcons::setStrict(false);
        // The guard turns strict mode back on when the function returns, even after a failed
        // check, so later tests run strict.
        auto strictAgain = qScopeGuard([] { AppIcons::setStrict(true); });
        // The message must be registered before it is emitted. If it never appears, QTest fails
        // the test.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("AppIcons: no Material icon named \"%1\" (style filled)").arg(name)));
        QVERIFY(AppIcons::icon(name).isNull());
    }
};

TESOKA_TEST(AppIconsTest);
#include "AppIconsTest.moc"
