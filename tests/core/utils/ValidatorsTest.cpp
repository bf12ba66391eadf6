/*
 * Runs each validator from Validators over a table of inputs and compares the message it returns;
 * an empty optional means the input was accepted. Validators are plain callables on an optional
 * string, so the table mixes the shared ones, lambdas that fix an argument, factories such as
 * numeric and minValue, and compose, which chains them. The rows pin the exact user-facing wording
 * and the length bounds.
 */
#include "core/utils/Validators.h"
#include "support/TestRunner.h"

#include <QTest>

// Both types must be known to the meta-type system to serve as QTest data columns.
Q_DECLARE_METATYPE(Validator)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Text = std::optional<QString>;

// Two names for the same empty optional: accepted reads as a result, absent as an input with no
// text at all.
const Text accepted = std::nullopt;
const Text absent = std::nullopt;

Text text(const QString &value)
{
    // Wraps a string so it counts as present, even when empty.
    return value;
}

// The amount check of the product forms.
Validator priceValidator()
{
    // required comes first, so empty text reports a missing field and not a number error, as the
    // price empty row shows.
    return Validators::compose({Validators::required, Validators::numeric(), Validators::minValue(0)});
}

} // namespace

class ValidatorsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messages_data()
    {
        QTest::addColumn<Validator>("validator");
        QTest::addColumn<Text>("value");
        QTest::addColumn<Text>("expected");

        const Validator required = Validators::required;
        // Fixes the field name so the message names the field instead of using the generic
        // wording.
        const Validator named = [](const Text &v) { return Validators::required(v, QStringLiteral("Product Code")); };
        QTest::newRow("required absent") << required << absent << text("Field is required");
        // Blank text, tabs included, counts as missing.
        QTest::newRow("required blanks") << required << text("  \t") << text("Field is required");
        QTest::newRow("required named") << named << text("") << text("Product Code is required");
        QTest::newRow("required filled") << required << text("x") << accepted;

        const Validator email = Validators::email;
        // 248 letters plus six characters is exactly 254, the longest address accepted.
        const QString at254 = QString(248, QLatin1Char('a')) + QStringLiteral("@b.com");
        QTest::newRow("email absent") << email << absent << text("Email is required");
        QTest::newRow("email blank") << email << text(" ") << text("Email is required");
        QTest::newRow("email valid") << email << text("cash.desk+1@shop-ug.co") << accepted;
        QTest::newRow("email 254 characters") << email << text(at254) << accepted;
        // A string without any @ still gets the length message, so length is checked before the
        // pattern.
        QTest::newRow("email too long before pattern")
            << email << text(QString(255, QLatin1Char('a'))) << text("Email must not exceed 254 characters");
        // Outer blanks are not trimmed before the pattern; they make the address invalid.
        QTest::newRow("email leading blank") << email << text(" a@b.co") << text("Please enter a valid email");
        QTest::newRow("email one-letter top level") << email << text("a@b.c") << text("Please enter a valid email");
        // A trailing line break is refused, so the pattern has to match to the very end of the
        // text.
        QTest::newRow("email trailing line break") << email << text("a@b.co\n") << text("Please enter a valid email");

        const Validator username = Validators::username;
        QTest::newRow("username blanks") << username << text("   ") << text("Username is required");
        // Lengths of 3 to 30 are accepted; two and 31 characters are refused.
        QTest::newRow("username two letters") << username << text("ab")
                                              << text("Username must be at least 3 characters");
        QTest::newRow("username 31 characters") << username << text(QString(31, QLatin1Char('a')))
                                                << text("Username must not exceed 30 characters");
        const Text lettersOnly = text("Username can only contain letters, numbers, and underscores");
        QTest::newRow("username two words") << username << text("ab cd") << lettersOnly;
        // A final line break is refused like any other character outside letters, numbers and
        // underscores.
        QTest::newRow("username trailing line break") << username << text("abc\n") << lettersOnly;
        QTest::newRow("username valid") << username << text("cashier_01") << accepted;

        const Validator shop = Validators::shopUsername;
        QTest::newRow("shop empty") << shop << text("") << text("Shop username is required");
        const QString fifty = QString(50, QLatin1Char('x'));
        // Length is counted after trimming, so 54 characters with outer blanks pass as 50.
        QTest::newRow("shop 50 after trimming") << shop << text("  " + fifty + "  ") << accepted;
        QTest::newRow("shop 51") << shop << text(QString(51, QLatin1Char('x')))
                                 << text("Shop name must not exceed 50 characters");

        const Validator password = Validators::password;
        const Validator eight = [](const Text &v) { return Validators::password(v, 8); };
        QTest::newRow("password absent") << password << absent << text("Password is required");
        QTest::newRow("password empty") << password << text("") << text("Password is required");
        // Six blanks pass the emptiness and length checks, so passwords are not trimmed, and the
        // digit rule is the one that fails.
        QTest::newRow("password six blanks") << password << text("      ")
                                             << text("Password must contain at least one number");
        QTest::newRow("password short") << password << text("abc12") << text("Password must be at least 6 characters");
        QTest::newRow("password without digit") << password << text("abcdef")
                                                << text("Password must contain at least one number");
        QTest::newRow("password valid") << password << text("abcde1") << accepted;
        // The second argument raises the minimum, so seven characters fail at 8.
        QTest::newRow("password custom minimum") << eight << text("abcde12")
                                                 << text("Password must be at least 8 characters");

        const Validator phone = Validators::phone;
        const Validator optionalPhone = [](const Text &v) { return Validators::phone(v, false); };
        const Text tenDigits = text("Please enter a valid phone number (at least 10 digits)");
        QTest::newRow("phone required empty") << phone << text(" ") << text("Phone number is required");
        // Only digits are counted: this has 12, within the bounds of 10 and 15.
        QTest::newRow("phone punctuated 12 digits") << phone << text("+256 (701) 234-567") << accepted;
        QTest::newRow("phone five digits") << phone << text("12345") << tenDigits;
        // Capital letter O in place of zeros leaves eight digits, fewer than ten.
        QTest::newRow("phone letters are not digits") << phone << text("07OO123456") << tenDigits;
        QTest::newRow("phone 16 digits") << phone << text(QString(16, QLatin1Char('7')))
                                         << text("Phone number must not exceed 15 digits");
        // With false as the second argument, empty text is accepted.
        QTest::newRow("phone optional empty") << optionalPhone << text("") << accepted;
        // phoneNumber accepts a missing value but still applies the digit count to text.
        QTest::newRow("phoneNumber absent") << Validator(Validators::phoneNumber) << absent << accepted;
        QTest::newRow("phoneNumber five digits") << Validator(Validators::phoneNumber) << text("12345") << tenDigits;

        const Validator number = Validators::number;
        QTest::newRow("number empty") << number << text("") << text("Field is required");
        QTest::newRow("number letters") << number << text("abc") << text("Please enter a valid number");
        // Only a dot is taken as the decimal mark.
        QTest::newRow("number comma decimal") << number << text("1,5") << text("Please enter a valid number");
        // Outer blanks, a sign and an exponent are all accepted.
        QTest::newRow("number padded exponent") << number << text(" -1.5e3 ") << accepted;
        QTest::newRow("numeric letters") << Validators::numeric() << text("12a") << text("Please enter a valid number");
        QTest::newRow("numeric empty") << Validators::numeric() << absent << text("Field is required");

        // minValue accepts empty text and leaves presence to required when composed.
        QTest::newRow("minValue empty") << Validators::minValue(0) << text("") << accepted;
        QTest::newRow("minValue letters") << Validators::minValue(0) << text("x")
                                          << text("Please enter a valid number");
        // The minimum is printed with one decimal, so 0 appears as 0.0.
        QTest::newRow("minValue below zero") << Validators::minValue(0) << text("-1")
                                             << text("Value must be at least 0.0");
        QTest::newRow("minValue fractional minimum") << Validators::minValue(2.5) << text("1")
                                                     << text("Value must be at least 2.5");
        QTest::newRow("minValue at minimum") << Validators::minValue(2.5) << text("2.5") << accepted;

        QTest::newRow("price zero") << priceValidator() << text("0") << accepted;
        QTest::newRow("price negative") << priceValidator() << text("-1") << text("Value must be at least 0.0");
        QTest::newRow("price empty") << priceValidator() << text("") << text("Field is required");
        QTest::newRow("price letters") << priceValidator() << text("ten") << text("Please enter a valid number");
        // Composing no validators accepts anything, even empty text.
        QTest::newRow("compose of nothing") << Validators::compose({}) << text("") << accepted;
    }

    void messages()
    {
        QFETCH(Validator, validator);
        QFETCH(Text, value);
        QFETCH(Text, expected);
        QCOMPARE(validator(value), expected);
    }
};

TESOKA_TEST(ValidatorsTest);
#include "ValidatorsTest.moc"
