/*
 * Builds results only through two named factories over one private constructor. A valid result
 * carries a sanitized value and no message, and an invalid result carries a message and no value.
 */
#include "core/utils/ValidationResult.h"

ValidationResult::ValidationResult(bool isValid, std::optional<QString> errorMessage,
                                   std::optional<QString> sanitizedValue)
    : m_isValid(isValid), m_errorMessage(std::move(errorMessage)), m_sanitizedValue(std::move(sanitizedValue))
{
}

ValidationResult ValidationResult::valid(const QString &sanitizedValue)
{
    return ValidationResult(true, std::nullopt, sanitizedValue);
}

ValidationResult ValidationResult::invalid(const QString &errorMessage)
{
    return ValidationResult(false, errorMessage, std::nullopt);
}
