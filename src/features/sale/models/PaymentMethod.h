#pragma once

#include <QString>

#include <array>

// How a sale is paid. Each method has three forms: the wire value the backend
// takes ("CASH"), the name people see ("Cash") and the lower-case member name
// receipts carry ("cash").
class PaymentMethod
{
public:
    enum Value { cash, card, transfer, mobile, credit, mixed };

    constexpr PaymentMethod(Value value = cash) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // Every method, in declaration order.
    static constexpr std::array<Value, 6> values() { return {cash, card, transfer, mobile, credit, mixed}; }

    QString apiValue() const;
    QString displayName() const;
    // The receipt form.
    QString name() const;

    // The method whose wire value equals the upper-cased text; cash for any other text.
    static PaymentMethod fromString(const QString &text);

private:
    Value m_value;
};
