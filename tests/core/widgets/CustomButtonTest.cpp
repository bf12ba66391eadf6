/*
 * Widget tests for CustomButton, where each data-driven slot is paired with a _data table of
 * expected heights, colours, widths or press states. Most tests build a button from a
 * designated-initializer config, then check its getters and, where drawing matters, grab it to an
 * image and inspect pixels. inkOf is the shared pixel counter, and the loading test compares its
 * counts before and after setLoading(true) to show that only the spinner stays in the content
 * colour. FakeVibrator records haptic calls, so the press tests can check their order against the
 * action.
 */
#include "core/theme/AppTheme.h"
#include "core/widgets/CustomButton.h"
#include "support/FakeVibrator.h"
#include "support/TestRunner.h"

#include <QTest>
#include <QVBoxLayout>

// QTest data columns carry these enums inside a QVariant, so they must be declared as metatypes.
Q_DECLARE_METATYPE(ButtonVariant)
Q_DECLARE_METATYPE(ButtonSize)

namespace {

// Counts the pixels of the grabbed button close to a colour, inside and
// outside the centred 20 x 20 spinner box.
struct Ink
{
    int inSpinnerBox = 0;
    int elsewhere = 0;
};

Ink inkOf(CustomButton &button, const QColor &color)
{
    // Grabbing renders the button at its current size, so callers resize it first.
    const QImage image = button.grab().toImage();
    // The box is the 20 x 20 spinner area widened by one pixel on each side; for a 160 x 48 image
    // it spans x 69 to 90 and y 13 to 34.
    const QRect box(image.width() / 2 - 11, image.height() / 2 - 11, 22, 22);
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // This is the sum of absolute RGB differences, with alpha ignored. A pixel of (250,
            // 250, 250) is 15 from white and counts; one of (230, 230, 230) is 75 away and is
            // skipped.
            const int distance = qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green())
                                 + qAbs(pixel.blue() - color.blue());
            if (distance > 30)
                continue;
            (box.contains(x, y) ? ink.inSpinnerBox : ink.elsewhere)++;
        }
    }
    return ink;
}

} // namespace

class CustomButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeGivesHeightAndLabelStyle_data()
    {
        QTest::addColumn<ButtonSize>("size");
        QTest::addColumn<int>("height");
        QTest::addColumn<qreal>("labelSize");
        QTest::newRow("small") << ButtonSize::small << 36 << 14.0;
        QTest::newRow("medium") << ButtonSize::medium << 48 << 16.0;
        QTest::newRow("large") << ButtonSize::large << 56 << 16.0;
    }

    void sizeGivesHeightAndLabelStyle()
    {
        QFETCH(ButtonSize, size);
        QFETCH(int, height);
        QFETCH(qreal, labelSize);
        // The button sits in a laid-out page, so after show() its height is the one the layout
        // settles on from the button's own size rules, not a manual resize.
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *button = new CustomButton({.text = "Save", .onPressed = [] {}, .size = size});
        column->addWidget(button);
        page.resize(300, 200);
        page.show();
        QCOMPARE(button->height(), height);
        // The weight is expected to be 600 for every size; only the point size changes, 14 for
        // small and 16 above.
        QCOMPARE(button->labelStyle().size, labelSize);
        QCOMPARE(button->labelStyle().weight, 600);
    }

    void variantGivesColours_data()
    {
        QTest::addColumn<ButtonVariant>("variant");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        const QColor white(Qt::white);
        QTest::newRow("primary") << ButtonVariant::primary << AppTheme::primaryColor << white;
        // An invalid QColor stands for no fill, so secondary and text buttons skip the pixel check
        // below.
        QTest::newRow("secondary") << ButtonVariant::secondary << QColor() << AppTheme::primaryColor;
        QTest::newRow("success") << ButtonVariant::success << argbColor(0xFF34C759) << white;
        QTest::newRow("danger") << ButtonVariant::danger << argbColor(0xFFFF3B30) << white;
        QTest::newRow("text") << ButtonVariant::text << QColor() << AppTheme::primaryColor;
    }

    void variantGivesColours()
    {
        QFETCH(ButtonVariant, variant);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        CustomButton button({.text = "Go", .onPressed = [] {}, .variant = variant});
        QCOMPARE(button.backgroundColor(), background);
        QCOMPARE(button.foregroundColor(), foreground);
        // A 160-pixel width puts x = 80 at the middle of the top edge that the check below probes.
        button.resize(160, 48);
        if (background.isValid()) // filled to the middle of its edge
            QCOMPARE(button.grab().toImage().pixelColor(80, 2).rgb(), background.rgb());
    }

    void pressGivesLightHapticThenRunsTheAction()
    {
        FakeVibrator vibrator;
        int runs = 0;
        // -1 marks that the action never ran; the action overwrites it with the vibration count it
        // sees at that moment.
        qsizetype vibrationsBeforeAction = -1;
        CustomButton button({.text = "Save", .onPressed = [&] {
                                 ++runs;
                                 vibrationsBeforeAction = vibrator.calls.size();
                             }});
        button.resize(120, 48);
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(runs, 1);
        // One vibration already recorded inside the action shows that the haptic fires before the
        // callback runs, not after.
        QCOMPARE(vibrationsBeforeAction, 1);
        QCOMPARE(vibrator.calls.first().pattern, (QList<int>{0, 50}));
        // A Space key press must run the action too, giving a second run.
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(runs, 2);
    }

    void disabledButtonIgnoresPresses_data()
    {
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("isLoading");
        QTest::newRow("without an action") << false << false;
        QTest::newRow("while loading") << true << true;
    }

    void disabledButtonIgnoresPresses()
    {
        QFETCH(bool, hasAction);
        QFETCH(bool, isLoading);
        FakeVibrator vibrator;
        int runs = 0;
        // An empty std::function models a button with no action, which the test expects to leave
        // the button disabled.
        std::function<void()> action;
        if (hasAction)
            action = [&] { ++runs; };
        CustomButton button({.text = "Save", .onPressed = action, .isLoading = isLoading});
        button.resize(120, 48);
        button.show();
        // The disabled state is checked first, so the three press routes below all run against a
        // disabled button.
        QVERIFY(!button.isEnabled());
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        // click() is tried alongside the mouse and the keyboard, and none of the three may run the
        // action or vibrate.
        button.click();
        QCOMPARE(runs, 0);
        QVERIFY(vibrator.calls.isEmpty());
    }

    void loadingEndsAndPressesWorkAgain()
    {
        int runs = 0;
        CustomButton button({.text = "Create Product", .onPressed = [&] { ++runs; }, .isLoading = true});
        // Changing the text while loading must not disturb the enabled state that
        // setLoading(false) restores.
        button.setText("Creating Product...");
        button.setLoading(false);
        button.setText("Create Product");
        QVERIFY(button.isEnabled());
        button.click();
        QCOMPARE(runs, 1);
    }

    void loadingShowsOnlyASpinnerInTheContentColour_data()
    {
        QTest::addColumn<ButtonVariant>("variant");
        QTest::addColumn<QColor>("spinner");
        QTest::newRow("primary: white") << ButtonVariant::primary << QColor(Qt::white);
        QTest::newRow("danger: white") << ButtonVariant::danger << QColor(Qt::white);
        QTest::newRow("secondary: orange") << ButtonVariant::secondary << AppTheme::primaryColor;
        QTest::newRow("text: orange") << ButtonVariant::text << AppTheme::primaryColor;
    }

    void loadingShowsOnlyASpinnerInTheContentColour()
    {
        QFETCH(ButtonVariant, variant);
        QFETCH(QColor, spinner);
        // The content colour away from the frame: the label and icon when idle,
        // the spinner alone when busy.
        CustomButton button({.text = "Create Product", .onPressed = [] {}, .variant = variant,
                             .size = ButtonSize::large, .icon = "add"});
        // Sizing to the hint keeps the label, the icon and the spinner box inside the grabbed
        // image.
        button.resize(button.sizeHint());
        const QColor content = button.foregroundColor();
        QCOMPARE(content, spinner);
        // This idle count is the baseline that the secondary variant is compared against below.
        const Ink idle = inkOf(button, content);

        button.setLoading(true);
        QCOMPARE(button.foregroundColor(), spinner);
        const Ink busy = inkOf(button, spinner);
        // More than 20 matching pixels inside the box means something in the content colour is
        // drawn there.
        QVERIFY2(busy.inSpinnerBox > 20, "the spinner is drawn");
        // Secondary needs only at least 51 fewer matching pixels outside the box than when idle,
        // because the label and icon are gone; the other variants must show none at all outside it
        // while busy.
        if (variant == ButtonVariant::secondary) // its orange frame is content-coloured too
            QVERIFY(busy.elsewhere < idle.elsewhere - 50);
        else
            QCOMPARE(busy.elsewhere, 0);
    }

    void widthFollowsVariantAndFullWidth_data()
    {
        QTest::addColumn<ButtonVariant>("variant");
        QTest::addColumn<bool>("isFullWidth");
        QTest::addColumn<bool>("fillsRow");
        QTest::newRow("primary, full width") << ButtonVariant::primary << true << true;
        // Secondary is expected to fill the row even though isFullWidth is false.
        QTest::newRow("secondary, not full width") << ButtonVariant::secondary << false << true;
        // A text button stays at its hint width even when isFullWidth is set.
        QTest::newRow("text, full width") << ButtonVariant::text << true << false;
    }

    // Framed buttons take the width they are given (a column's width); a
    // text button stays as wide as its content.
    void widthFollowsVariantAndFullWidth()
    {
        QFETCH(ButtonVariant, variant);
        QFETCH(bool, isFullWidth);
        QFETCH(bool, fillsRow);
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        // Zero margins make a row-filling button exactly as wide as the 400-pixel page.
        column->setContentsMargins(0, 0, 0, 0);
        auto *button = new CustomButton({.text = "Go Back", .onPressed = [] {}, .variant = variant,
                                         .isFullWidth = isFullWidth});
        column->addWidget(button);
        page.resize(400, 100);
        page.show();
        QCOMPARE(button->width(), fillsRow ? 400 : button->sizeHint().width());
        // A hint under 200 keeps the content width clearly apart from 400, so the text-button row
        // cannot pass by filling the row.
        QVERIFY(button->sizeHint().width() < 200);
    }
};

TESOKA_TEST(CustomButtonTest);
#include "CustomButtonTest.moc"
