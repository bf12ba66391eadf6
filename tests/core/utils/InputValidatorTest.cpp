/*
 * Checks InputValidator: the messages for product code, name, price and quantity, the barcode and
 * description checks, two sanitizers and phone validation. Field rows share one table keyed by a
 * field name, and the test calls the matching getter. Names are rejected for apostrophes,
 * semicolons, markup, "sp_" and SQL keywords standing as words in any case. sanitizeText keeps
 * such text and only strips tags and NUL. Phone validation returns a result holding either a
 * message or a cleaned value, never both.
 */
#include "core/utils/InputValidator.h"
#include "support/TestRunner.h"

#include <QTest>

class InputValidatorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty message means the value is accepted.
    void fieldMessages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        const QString invalidNumber = "Please enter a valid number";

        QTest::newRow("code empty") << "code" << "" << "Product code is required";
        // Codes need 2 to 50 characters, made only of letters, digits, dash or underscore.
        QTest::newRow("code one letter") << "code" << "A" << "Product code too short (min 2 characters)";
        QTest::newRow("code two letters") << "code" << "AB" << "";
        QTest::newRow("code 50") << "code" << QString(50, 'A') << "";
        QTest::newRow("code 51") << "code" << QString(51, 'A') << "Product code too long (max 50 characters)";
        QTest::newRow("code with blank") << "code" << "AB 1" << "Product code can only contain letters, numbers, dash, and underscore";
        QTest::newRow("code dash underscore") << "code" << "COLA-500_ml" << "";

        QTest::newRow("name empty") << "name" << "" << "Product name is required";
        QTest::newRow("name one letter") << "name" << "A" << "Product name too short (min 2 characters)";
        // A 201-character name that also has an apostrophe reports the length, so length is
        // checked before the characters.
        QTest::newRow("name 201 with apostrophe") << "name" << QString(200, 'a') + "'" << "Product name too long (max 200 characters)";
        QTest::newRow("name apostrophe") << "name" << "Mama's Bread" << "Invalid characters detected";
        QTest::newRow("name semicolon") << "name" << "Bread; white" << "Invalid characters detected";
        // Keywords match in any case, but only as separate words: "Updated" in the next row passes
        // while "uPdAtE" fails.
        QTest::newRow("name keyword any case") << "name" << "uPdAtE bread" << "Invalid characters detected";
        QTest::newRow("name keyword inside word") << "name" << "Updated bread" << "";
        // "sp_" is rejected even inside a word.
        QTest::newRow("name sp_ anywhere") << "name" << "Wasp_spray" << "Invalid characters detected";
        QTest::newRow("name markup tag") << "name" << "<b>Bread</b>" << "Invalid characters detected";
        QTest::newRow("name keyword select") << "name" << "Select Cola 500ml" << "Invalid characters detected";
        QTest::newRow("name with dash") << "name" << "Coca-Cola 1.5L" << "";

        QTest::newRow("price empty") << "price" << "" << "Price is required";
        // Price text must be a plain decimal. Words, comma groups and Infinity are not numbers,
        // but exponent form such as 1e3 is accepted.
        QTest::newRow("price words") << "price" << "ten" << invalidNumber;
        QTest::newRow("price comma") << "price" << "1,500" << invalidNumber;
        QTest::newRow("price infinity") << "price" << "Infinity" << invalidNumber;
        QTest::newRow("price exponent") << "price" << "1e3" << "";
        QTest::newRow("price zero") << "price" << "0" << "";
        QTest::newRow("price negative") << "price" << "-0.5" << "Price cannot be negative";
        // The upper limit lies between 999999999 and 1000000000. Zero is accepted, negatives are
        // not.
        QTest::newRow("price at limit") << "price" << "999999999" << "";
        QTest::newRow("price thousand million") << "price" << "1000000000" << "Price is too large";

        QTest::newRow("quantity empty") << "quantity" << "" << "Quantity is required";
        // Quantity must be a whole decimal. Fractions, hex and values beyond 64 bits are reported
        // as not numbers rather than too large.
        QTest::newRow("quantity fraction") << "quantity" << "2.5" << invalidNumber;
        QTest::newRow("quantity hex") << "quantity" << "0x10" << invalidNumber;
        QTest::newRow("quantity beyond 64 bits") << "quantity" << "99999999999999999999" << invalidNumber;
        QTest::newRow("quantity negative") << "quantity" << "-1" << "Quantity cannot be negative";
        // 1000000 is the largest accepted quantity; one more is rejected.
        QTest::newRow("quantity at limit") << "quantity" << "1000000" << "";
        QTest::newRow("quantity over limit") << "quantity" << "1000001" << "Quantity is too large";
    }

    void fieldMessages()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, message);

        QString actual;
        // Any field other than code, name or price falls through to quantity, so a misspelt field
        // name would test quantity.
        if (field == "code")
            actual = InputValidator::getProductCodeError(input);
        else if (field == "name")
            actual = InputValidator::getProductNameError(input);
        else if (field == "price")
            actual = InputValidator::getPriceError(input);
        else
            actual = InputValidator::getQuantityError(input);
        QCOMPARE(actual, message);
    }

    void barcode_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("valid");
        // An empty barcode passes. Otherwise it needs 8 to 20 ASCII letters or digits, so a dash
        // or non-ASCII digits fail.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("7 digits") << "1234567" << false;
        QTest::newRow("8 digits") << "12345678" << true;
        QTest::newRow("20 letters and digits") << "ABCDEFGHIJ0123456789" << true;
        QTest::newRow("21 characters") << "ABCDEFGHIJ01234567890" << false;
        QTest::newRow("12 digits with a dash") << "123456-789012" << false;
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("١٢٣٤٥٦٧٨") << false;
    }

    void barcode()
    {
        QFETCH(QString, barcode);
        QFETCH(bool, valid);
        QCOMPARE(InputValidator::isValidBarcode(barcode), valid);
    }

    void description_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << true;
        // 1000 characters is the limit. Markup and the "--" comment marker are rejected.
        QTest::newRow("1000 characters") << QString(1000, 'a') << true;
        QTest::newRow("1001 characters") << QString(1001, 'a') << false;
        QTest::newRow("markup") << "Fresh <script>x</script>" << false;
        QTest::newRow("comment marker") << "Fresh -- daily" << false;
        QTest::newRow("plain") << "Fresh bread, baked daily." << true;
    }

    void description()
    {
        QFETCH(QString, description);
        QFETCH(bool, valid);
        QCOMPARE(InputValidator::isValidDescription(description), valid);
    }

    void sanitizeText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("SQL-like word kept") << "Select Cola" << "Select Cola";
        QTest::newRow("apostrophe kept") << "Mama's Bread; white" << "Mama's Bread; white";
        // Tags are removed first and the text trimmed after, so the blanks that were outside the
        // tags vanish.
        QTest::newRow("tags removed, then trimmed") << "  <b>Cola</b> 500ml <br/> " << "Cola 500ml";
        QTest::newRow("NUL removed") << QString("Co") + QChar(0) + "la" << "Cola";
        QTest::newRow("only a tag") << "<p>" << "";
        // Output is cut to 1000 characters.
        QTest::newRow("1001 characters") << QString(1001, 'x') << QString(1000, 'x');
    }

    void sanitizeText()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(InputValidator::sanitizeText(input), expected);
    }

    void sanitizeProductCode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        // Letters are upper-cased and dash and underscore kept, while blanks, punctuation and
        // non-ASCII letters are dropped; the result is cut to 50.
        QTest::newRow("mixed") << "ab-12 x!" << "AB-12X";
        QTest::newRow("underscore kept") << "cola_500" << "COLA_500";
        QTest::newRow("non-ASCII dropped") << QString::fromUtf8("caf\u00e9-1") << "CAF-1";
        QTest::newRow("60 characters") << QString(60, 'a') << QString(50, 'A');
    }

    void sanitizeProductCode()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(InputValidator::sanitizeProductCode(input), expected);
    }

    // An empty message means a valid answer with the cleaned value.
    void phoneNumber_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("cleaned");
        const QString tooShort = "Phone number must be at least 10 digits";
        // Empty input is valid and gives an empty cleaned value.
        QTest::newRow("empty") << "" << "" << "";
        // Nine digits are too few. Letters are not counted as digits, so text with no digits is
        // too short.
        QTest::newRow("9 digits") << "070012345" << tooShort << "";
        QTest::newRow("10 digits") << "0700123456" << "" << "0700123456";
        // Formatting is kept and the outer blanks trimmed.
        QTest::newRow("formatted") << " +256 (700) 123-456 " << "" << "+256 (700) 123-456";
        // Letters are removed from the cleaned value, leaving the ten digits.
        QTest::newRow("letters mixed in") << "07a00b123c456" << "" << "0700123456";
        QTest::newRow("letters only") << "call me" << tooShort << "";
        // Too many digits is not an error; the value is cut to 20 characters.
        QTest::newRow("25 digits") << QString(25, '7') << "" << QString(20, '7');
    }

    void phoneNumber()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QFETCH(QString, cleaned);

        const auto result = InputValidator::validatePhoneNumber(input);
        // The result must be valid exactly when the row's message is empty, and only one of
        // message or cleaned value may be present.
        QCOMPARE(result.isValid(), message.isEmpty());
        if (result.isValid()) {
            QVERIFY(!result.errorMessage());
            QCOMPARE(result.sanitizedValue(), std::optional<QString>(cleaned));
        } else {
            QCOMPARE(result.errorMessage(), std::optional<QString>(message));
            QVERIFY(!result.sanitizedValue());
        }
    }
};

TESOKA_TEST(InputValidatorTest);
#include "InputValidatorTest.moc"
