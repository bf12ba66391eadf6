/*
 * Validates and cleans product fields. Each get...Error check tests, in order, for empty, then
 * length, then format or range, and returns the first failing message or the empty string. Regular
 * expressions are built once, as function-local statics shared by all calls. The sanitizers remove
 * characters rather than reject input, and phone validation builds on InputSanitizer's phone
 * cleaning.
 */
#include "core/utils/InputValidator.h"

#include "core/utils/DecimalText.h"
#include "core/utils/InputSanitizer.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr int maxTextLength = 1000;
constexpr int maxCodeLength = 50;
constexpr double maxPrice = 999999999;
constexpr qint64 maxQuantity = 1000000;

// Decimal digits with an optional sign; white space around them is ignored.
std::optional<qint64> readWholeNumber(const QString &text)
{
    // The pattern rejects "12.0", "1e3" and blanks inside the number before conversion. ok is
    // false only when the digits overflow qint64, which also reads as not a number.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Only the ASCII ranges count, so letters like "é" are not letters here.
bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

const QRegularExpression &InputValidator::_htmlTagsRegex()
{
    static const QRegularExpression regex(QStringLiteral("<[^>]*>"));
    return regex;
}

const QRegularExpression &InputValidator::_sqlInjectionRegex()
{
    static const QRegularExpression regex(
        QStringLiteral("(\\b(SELECT|INSERT|UPDATE|DELETE|DROP|CREATE|ALTER|EXEC|EXECUTE|UNION|DECLARE)\\b)"
                       "|('|(--)|;|\\|\\||/\\*|\\*/|xp_|sp_)"),
        QRegularExpression::CaseInsensitiveOption);
    return regex;
}

const QRegularExpression &InputValidator::_productCodeRegex()
{
    static const QRegularExpression regex(QStringLiteral("^[a-zA-Z0-9\\-_]+$"));
    return regex;
}

QString InputValidator::getProductCodeError(const QString &code)
{
    if (code.isEmpty())
        return QStringLiteral("Product code is required");
    // Length is checked before format: "A" fails as too short, while "A 1" passes the length check
    // and fails on its characters.
    if (code.length() < 2)
        return QStringLiteral("Product code too short (min 2 characters)");
    if (code.length() > maxCodeLength)
        return QStringLiteral("Product code too long (max 50 characters)");
    if (!_productCodeRegex().match(code).hasMatch())
        return QStringLiteral("Product code can only contain letters, numbers, dash, and underscore");
    return {};
}

QString InputValidator::getProductNameError(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Product name is required");
    if (name.length() < 2)
        return QStringLiteral("Product name too short (min 2 characters)");
    if (name.length() > 200)
        return QStringLiteral("Product name too long (max 200 characters)");
    // A tag is any "<...>" span, so "a<b>c" fails while "a < b" does not.
    if (name.contains(_htmlTagsRegex()) || name.contains(_sqlInjectionRegex()))
        return QStringLiteral("Invalid characters detected");
    return {};
}

QString InputValidator::getPriceError(const QString &price)
{
    if (price.isEmpty())
        return QStringLiteral("Price is required");
    const auto value = readDecimalText(price);
    if (!value)
        return QStringLiteral("Please enter a valid number");
    if (*value < 0)
        return QStringLiteral("Price cannot be negative");
    if (*value > maxPrice)
        return QStringLiteral("Price is too large");
    return {};
}

QString InputValidator::getQuantityError(const QString &quantity)
{
    if (quantity.isEmpty())
        return QStringLiteral("Quantity is required");
    // The empty check is made on the untrimmed text, so "   " is not empty; readWholeNumber trims
    // it, finds nothing and gives "Please enter a valid number". " 7 " passes.
    const auto value = readWholeNumber(quantity);
    if (!value)
        return QStringLiteral("Please enter a valid number");
    // readWholeNumber accepts a sign, so "-3" reaches this message rather than the format error.
    if (*value < 0)
        return QStringLiteral("Quantity cannot be negative");
    if (*value > maxQuantity)
        return QStringLiteral("Quantity is too large");
    return {};
}

bool InputValidator::isValidBarcode(const QString &barcode)
{
    if (barcode.isEmpty())
        return true;
    if (barcode.length() < 8 || barcode.length() > 20)
        return false;
    // For example, "ABC-1234" has a valid length but fails because of the dash.
    return std::all_of(barcode.begin(), barcode.end(), isAsciiLetterOrDigit);
}

bool InputValidator::isValidDescription(const QString &description)
{
    if (description.isEmpty())
        return true;
    if (description.length() > maxTextLength)
        return false;
    return !description.contains(_htmlTagsRegex()) && !description.contains(_sqlInjectionRegex());
}

QString InputValidator::sanitizeText(const QString &text)
{
    if (text.isEmpty())
        return text;
    // SQL-like words are left alone: values go to the backend as JSON, and
    // "Select Cola" is a product name, not an attack.
    QString cleaned = text;
    // Tags are removed before trimming, so "  <b>Cola</b> " gives "Cola", and the 1000-character
    // cap applies after trimming.
    cleaned.remove(_htmlTagsRegex());
    cleaned.remove(QChar(u'\0'));
    return cleaned.trimmed().left(maxTextLength);
}

QString InputValidator::sanitizeProductCode(const QString &code)
{
    if (code.isEmpty())
        return code;
    QString cleaned;
    // Other characters are dropped, not replaced: "ab c-1" gives "ABC-1". The 50-character cap
    // counts only the kept characters.
    for (const QChar c : code) {
        if (isAsciiLetterOrDigit(c) || c == u'-' || c == u'_')
            cleaned.append(c);
    }
    return cleaned.toUpper().left(maxCodeLength);
}

ValidationResult InputValidator::validatePhoneNumber(const QString &phone)
{
    if (phone.isEmpty())
        return ValidationResult::valid(QString());
    const QString cleaned = InputSanitizer::sanitizePhone(phone);
    // Digits are counted after cleaning, so "+256 (700) 123-456" counts 12. sanitizePhone's
    // 20-character cap can cut digits before they are counted.
    const auto digits = std::count_if(cleaned.begin(), cleaned.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits < 10)
        return ValidationResult::invalid(QStringLiteral("Phone number must be at least 10 digits"));
    // The valid result carries the cleaned text, not the text as typed.
    return ValidationResult::valid(cleaned);
}
