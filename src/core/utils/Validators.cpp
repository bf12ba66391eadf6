/*
 * Implements the form checks. Each takes optional field text and returns the first failing
 * message, or nullopt when the text is acceptable. Most checks count absent or whitespace-only
 * text as empty, while their length and pattern checks run on the untrimmed text. Number checks
 * parse through readDecimalText. minValue and compose return Validator closures, and compose
 * chains validators, stopping at the first message.
 */
#include "core/utils/Validators.h"

#include "core/utils/DecimalText.h"

#include <QRegularExpression>

#include <algorithm>

namespace Validators {

namespace {

bool isEmpty(const std::optional<QString> &value)
{
    // Whitespace-only text counts as empty, but no later check receives a trimmed copy.
    return !value || value->trimmed().isEmpty();
}

// Matches the whole text; "\z" so that a trailing line break does not slip through.
bool matchesWhole(const QString &text, const QString &pattern)
{
    // The pattern is wrapped in a non-capturing group so that an alternation inside it is anchored
    // as a whole. For example, a|b becomes ^(?:a|b)\z.
    return QRegularExpression(QStringLiteral("^(?:") + pattern + QStringLiteral(")\\z")).match(text).hasMatch();
}

qsizetype countDigits(const QString &text)
{
    // Counts ASCII digits anywhere in the text. For example, "(555) 123-4567" contains 10.
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<QString> Required::operator()(const std::optional<QString> &value, const QString &fieldName) const
{
    if (isEmpty(value))
        return fieldName + QStringLiteral(" is required");
    return std::nullopt;
}

std::optional<QString> Password::operator()(const std::optional<QString> &value, int minLength) const
{
    // Spaces count here: "   " passes this test and is then judged on its length and digits.
    if (!value || value->isEmpty())
        return QStringLiteral("Password is required");
    // size() counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // as two.
    if (value->size() < minLength)
        return QStringLiteral("Password must be at least %1 characters").arg(minLength);
    if (countDigits(*value) == 0)
        return QStringLiteral("Password must contain at least one number");
    return std::nullopt;
}

std::optional<QString> Phone::operator()(const std::optional<QString> &value, bool isRequired) const
{
    if (isEmpty(value)) {
        if (isRequired)
            return QStringLiteral("Phone number is required");
        return std::nullopt;
    }
    // Formatting characters are ignored. For example, "+1 555 123 4567" has 11 digits and passes
    // both bounds.
    const qsizetype digits = countDigits(*value);
    if (digits < 10)
        return QStringLiteral("Please enter a valid phone number (at least 10 digits)");
    if (digits > 15)
        return QStringLiteral("Phone number must not exceed 15 digits");
    return std::nullopt;
}

std::optional<QString> email(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Email is required");
    // The length limit runs before the pattern, on the untrimmed text.
    if (value->size() > 254)
        return QStringLiteral("Email must not exceed 254 characters");
    if (!matchesWhole(*value, QStringLiteral("[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}")))
        return QStringLiteral("Please enter a valid email");
    return std::nullopt;
}

std::optional<QString> username(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Username is required");
    // Length counts the untrimmed text. A leading space counts toward it and then fails the
    // pattern.
    if (value->size() < 3)
        return QStringLiteral("Username must be at least 3 characters");
    if (value->size() > 30)
        return QStringLiteral("Username must not exceed 30 characters");
    if (!matchesWhole(*value, QStringLiteral("[a-zA-Z0-9_]+")))
        return QStringLiteral("Username can only contain letters, numbers, and underscores");
    return std::nullopt;
}

std::optional<QString> shopUsername(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Shop username is required");
    // Measured after trimming, unlike username, so surrounding spaces do not count toward the 50.
    if (value->trimmed().size() > 50)
        return QStringLiteral("Shop name must not exceed 50 characters");
    return std::nullopt;
}

std::optional<QString> phoneNumber(const std::optional<QString> &value)
{
    // Calls the Phone object with isRequired false, so an empty field passes and any other text
    // must still have 10 to 15 digits.
    return phone(value, false);
}

std::optional<QString> number(const std::optional<QString> &value)
{
    if (isEmpty(value))
        return QStringLiteral("Field is required");
    if (!readDecimalText(*value))
        return QStringLiteral("Please enter a valid number");
    return std::nullopt;
}

Validator numeric()
{
    // number has the Validator signature, so it converts directly.
    return number;
}

Validator minValue(double minimum)
{
    return [minimum](const std::optional<QString> &value) -> std::optional<QString> {
        // An empty field passes here. Compose this check after required to demand a value.
        if (isEmpty(value))
            return std::nullopt;
        const std::optional<double> read = readDecimalText(*value);
        if (!read)
            return QStringLiteral("Please enter a valid number");
        if (*read < minimum)
            return QStringLiteral("Value must be at least ") + writeDecimalText(minimum);
        return std::nullopt;
    };
}

Validator compose(std::vector<Validator> validators)
{
    // Order matters. With required then minValue(0), "" gets the required message and "-1" gets
    // the minimum message.
    return [validators = std::move(validators)](const std::optional<QString> &value) -> std::optional<QString> {
        for (const Validator &validator : validators) {
            if (auto message = validator(value))
                return message;
        }
        return std::nullopt;
    };
}

} // namespace Validators
