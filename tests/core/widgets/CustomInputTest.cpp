/*
 * Widget tests for CustomInput cover filtering by input type, custom formatters against keyboard
 * hints, password obscuring, validation messages, Enter navigation and frame colours. Each test
 * builds an input from a designated-initializer config and reads back its text, child widgets or
 * reported colours. Two helpers are shared. requiredField is a validator that returns a message
 * for blank text and nullopt otherwise. errorLine finds the visible error label, so tests can tell
 * whether a message is on screen. Tests that depend on focus first wait for the window to become
 * active.
 */
#include "core/theme/AppTheme.h"
#include "core/widgets/CustomInput.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The enum is registered so the _data table can carry it in a QVariant column.
Q_DECLARE_METATYPE(InputType)

namespace {

std::optional<QString> requiredField(const QString &text)
{
    // Trimming first makes whitespace-only text such as "   " fail just like empty text.
    if (text.trimmed().isEmpty())
        return QStringLiteral("Field is required");
    return std::nullopt;
}

QLabel *errorLine(CustomInput &input)
{
    // It walks every descendant QLabel and returns the first one that is visible and non-empty, or
    // nullptr when none is.
    for (QLabel *label : input.findChildren<QLabel *>()) {
        // findChild returns the first QLabel found, and the test skips it as the caption; a hidden
        // or emptied label also counts as no error line.
        if (label != input.findChild<QLabel *>() && label->isVisible() && !label->text().isEmpty())
            return label;
    }
    return nullptr;
}

} // namespace

class CustomInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inputTypeFiltersWhatIsTyped_data()
    {
        QTest::addColumn<InputType>("type");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("number refuses letters") << InputType::number << 1 << "12a3" << false << "123";
        QTest::newRow("number drops a point") << InputType::number << 1 << "1.5" << false << "15";
        QTest::newRow("phone drops plus and blanks") << InputType::phone << 1 << "+256 77" << false << "25677";
        // Pasted text goes straight into the line edit rather than key by key; here "(0)77-12" is
        // cut to its digits, "07712".
        QTest::newRow("phone paste keeps digits") << InputType::phone << 1 << "(0)77-12" << true << "07712";
        QTest::newRow("decimal keeps two decimals") << InputType::decimal << 1 << "12.345" << false << "12.34";
        // When "1.2.3" is typed, the second point is refused, so "1.23" is kept.
        QTest::newRow("decimal accepts one point") << InputType::decimal << 1 << "1.2.3" << false << "1.23";
        QTest::newRow("decimal paste cut to two decimals") << InputType::decimal << 1 << "12.345" << true << "12.34";
        // A paste that does not start with a digit is expected to be refused whole, leaving the
        // field empty, whereas typed input keeps whatever passes.
        QTest::newRow("decimal paste starting with a point") << InputType::decimal << 1 << ".5" << true << "";
        QTest::newRow("decimal paste starting with a letter") << InputType::decimal << 1 << "a12" << true << "";
        QTest::newRow("text takes anything") << InputType::text << 1 << "Sugar 2kg +1" << false << "Sugar 2kg +1";
        QTest::newRow("email takes anything") << InputType::email << 1 << "a.b+c@shop.ug" << false << "a.b+c@shop.ug";
        // Three lines put the number filter on a multi-line editor, which keyClicks reaches
        // through editor().
        QTest::newRow("number over three lines") << InputType::number << 3 << "4x2" << false << "42";
    }

    void inputTypeFiltersWhatIsTyped()
    {
        QFETCH(InputType, type);
        QFETCH(int, maxLines);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, kept);
        CustomInput input({.label = "Amount", .inputType = type, .maxLines = maxLines});
        input.show();
        // Every paste row uses maxLines 1, so lineEdit() is the editor being pasted into.
        if (pasted)
            input.lineEdit()->insert(typed);
        else
            QTest::keyClicks(input.editor(), typed);
        QCOMPARE(input.text(), kept);
    }

    void givenFiltersOrKeyboardOverrideOnlyTheirAspect()
    {
        // An empty formatter list turns filtering off for the number type, while the digits-only
        // keyboard hint stays.
        CustomInput filtersGiven({.label = "Code", .inputType = InputType::number, .inputFormatters = QList<InputFormatter>{}});
        filtersGiven.show();
        QTest::keyClicks(filtersGiven.editor(), "AB-12");
        QCOMPARE(filtersGiven.text(), QStringLiteral("AB-12"));
        QVERIFY(filtersGiven.keyboardHints() & Qt::ImhDigitsOnly);

        // This is the reverse case: an explicit keyboard type replaces the hint, but the number
        // filter still turns "AB-12" into "12".
        CustomInput keyboardGiven({.label = "Qty", .inputType = InputType::number, .keyboardType = Qt::ImhNone});
        keyboardGiven.show();
        QTest::keyClicks(keyboardGiven.editor(), "AB-12");
        QCOMPARE(keyboardGiven.text(), QStringLiteral("12"));
        QVERIFY(!(keyboardGiven.keyboardHints() & Qt::ImhDigitsOnly));
    }

    // A value the screen loads (a stored quantity "10.0") is shown as it is;
    // filtering it would silently turn it into 100.
    void textSetByTheScreenIsNotFiltered()
    {
        CustomInput input({.label = "Quantity", .inputFormatters = QList<InputFormatter>{InputFormatters::digitsOnly()}});
        input.setText("10.0");
        QCOMPARE(input.text(), QStringLiteral("10.0"));
        input.show();
        // end(false) moves the cursor to the end without selecting, so the backspace deletes only
        // the final "0".
        input.lineEdit()->end(false);
        // Backspace leaves "10.", and filtering that with digitsOnly drops the point, giving "10".
        QTest::keyClick(input.editor(), Qt::Key_Backspace);
        QCOMPARE(input.text(), QStringLiteral("10")); // typing filters the whole text again
    }

    void obscuredTextTogglesWithTheEye()
    {
        CustomInput input({.label = "Password", .icon = "lock_outline", .obscureText = true});
        input.setText("secret1");
        input.show();
        QVERIFY(input.isObscured());
        QCOMPARE(input.lineEdit()->echoMode(), QLineEdit::Password);
        QVERIFY(input.keyboardHints() & Qt::ImhSensitiveData);
        // The eye toggle is exposed as the suffix button; a plain field has none, as checked
        // below.
        QToolButton *eye = input.suffixButton();
        QVERIFY(eye);
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(input.lineEdit()->echoMode(), QLineEdit::Normal);
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(input.lineEdit()->echoMode(), QLineEdit::Password);
        // Toggling twice must leave the text untouched.
        QCOMPARE(input.text(), QStringLiteral("secret1"));

        CustomInput plain({.label = "Name"});
        QVERIFY(!plain.isObscured());
        QVERIFY(!plain.suffixButton());
    }

    void validatorMessageShowsUnderTheFieldUntilTheNextCheck()
    {
        CustomInput input({.label = "Product Name", .validator = requiredField, .required = true});
        input.show();
        // required = true appends " *" to the caption.
        QCOMPARE(input.caption(), QStringLiteral("Product Name *"));
        QVERIFY(!errorLine(input));

        // A failing validate() is expected to store the message, show it under the field and
        // switch the border to the error colour.
        QVERIFY(!input.validate());
        QCOMPARE(input.errorText(), std::optional<QString>("Field is required"));
        QVERIFY(errorLine(input));
        QCOMPARE(errorLine(input)->text(), QStringLiteral("Field is required"));
        QCOMPARE(input.borderColor(), AppTheme::errorColor);

        QTest::keyClicks(input.editor(), "Sugar");
        QVERIFY(errorLine(input)); // typing does not re-check
        // An explicit validate() with valid text clears both the shown line and the stored
        // message.
        QVERIFY(input.validate());
        QVERIFY(!errorLine(input));
        QVERIFY(!input.errorText());
    }

    void validateAllChecksEveryField()
    {
        CustomInput first({.label = "Name", .validator = requiredField});
        CustomInput second({.label = "Price", .validator = requiredField});
        CustomInput third({.label = "Notes"});
        // validateAll is expected to run every validator rather than stop at the first failure,
        // since both first and second get messages; third has no validator and gets none.
        QVERIFY(!CustomInput::validateAll({&first, &second, &third}));
        QVERIFY(first.errorText() && second.errorText());
        QVERIFY(!third.errorText());
        first.setText("Sugar");
        second.setText("1500");
        // Once both fields are filled, the same call passes.
        QVERIFY(CustomInput::validateAll({&first, &second, &third}));
    }

    void enterMovesToTheNextField()
    {
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        auto *name = new CustomInput({.label = "Name"});
        auto *notes = new CustomInput({.label = "Notes", .maxLines = 3});
        column->addWidget(name);
        column->addWidget(notes);
        form.show();
        // Focus checks need an active window, and QTRY_ waits because focus changes arrive through
        // events.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        name->setFocus();
        QTRY_VERIFY(name->editor()->hasFocus());
        // Return in a single-line field moves focus on to the next input in the form.
        QTest::keyClick(name->editor(), Qt::Key_Return);
        QTRY_VERIFY(notes->editor()->hasFocus());
        QTest::keyClicks(notes->editor(), "a");
        QTest::keyClick(notes->editor(), Qt::Key_Return);
        QTest::keyClicks(notes->editor(), "b");
        QCOMPARE(notes->text(), QStringLiteral("a\nb")); // a multi-line field takes the new line
    }

    void stateColoursOfTheFrame()
    {
        QWidget form;
        auto *column = new QVBoxLayout(&form);
        auto *field = new CustomInput({.label = "Name"});
        auto *other = new CustomInput({.label = "Other"});
        auto *disabled = new CustomInput({.label = "Code", .enabled = false});
        column->addWidget(field);
        column->addWidget(other);
        column->addWidget(disabled);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        field->setFocus();
        // Focus is expected to turn the frame to the primary colour at width 2; QTRY waits for the
        // focus event to land.
        QTRY_COMPARE(field->borderColor(), AppTheme::primaryColor);
        QCOMPARE(field->borderWidth(), 2.0);
        QCOMPARE(other->fillColor(), QColor(Qt::white));
        // An unfocused, enabled field keeps a white fill and a 1-pixel border of this ARGB value.
        QCOMPARE(other->borderColor().rgba(), 0xFFE0E0E0u);
        QCOMPARE(other->borderWidth(), 1.0);

        QVERIFY(!disabled->editor()->isEnabled());
        QCOMPARE(disabled->fillColor().rgba(), 0xFFFAFAFAu);
        QCOMPARE(disabled->borderColor().rgba(), 0xFFEEEEEEu);
        const QImage image = disabled->grab().toImage();
        // A point at half width, 4 pixels above the bottom, lies inside the frame, so the grabbed
        // pixel must show the disabled fill and not only the reported colour.
        const QPoint inside(disabled->width() / 2, disabled->height() - 4);
        QCOMPARE(image.pixelColor(inside).rgb(), argbColor(0xFFFAFAFA).rgb());

        // Disabling after construction must also block typing, which the still-empty text shows.
        other->setEnabled(false);
        QTest::keyClicks(other->editor(), "x");
        QCOMPARE(other->text(), QString());
    }
};

TESOKA_TEST(CustomInputTest);
#include "CustomInputTest.moc"
