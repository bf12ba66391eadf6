#pragma once

#include "core/utils/ValidationResult.h"

#include <QString>

class QRegularExpression;

// Checks of product fields before they are sent, and cleaning of product
// texts and phone numbers. The checks never trim their input.
class InputValidator
{
public:
    InputValidator() = delete;

    // Each gives the empty text when the value is acceptable, else the message.
    static QString getProductCodeError(const QString &code);
    static QString getProductNameError(const QString &name);
    static QString getPriceError(const QString &price);
    static QString getQuantityError(const QString &quantity);

    // Empty, or 8 to 20 ASCII letters and digits.
    static bool isValidBarcode(const QString &barcode);
    // Empty, or at most 1000 characters without markup tags or SQL-like fragments.
    static bool isValidDescription(const QString &description);

    // Removes markup tags and NUL characters, trims, keeps at most 1000 characters.
    static QString sanitizeText(const QString &text);
    // Keeps ASCII letters, digits, "-" and "_", upper-cased, at most 50.
    static QString sanitizeProductCode(const QString &code);
    // Cleans with InputSanitizer::sanitizePhone; valid with at least 10 digits.
    static ValidationResult validatePhoneNumber(const QString &phone);

private:
    static const QRegularExpression &_htmlTagsRegex();
    static const QRegularExpression &_sqlInjectionRegex();
    static const QRegularExpression &_productCodeRegex();
};
