#pragma once

#include <QString>

#include <optional>

// The phone check's answer: valid with the cleaned value, or invalid with a message.
class ValidationResult
{
public:
    static ValidationResult valid(const QString &sanitizedValue);
    static ValidationResult invalid(const QString &errorMessage);

    bool isValid() const { return m_isValid; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const std::optional<QString> &sanitizedValue() const { return m_sanitizedValue; }

private:
    ValidationResult(bool isValid, std::optional<QString> errorMessage, std::optional<QString> sanitizedValue);

    bool m_isValid;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_sanitizedValue;
};
