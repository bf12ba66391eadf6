/*
 * Maps each method to its wire, display and receipt texts; the receipt form and parsing both
 * derive from the wire value, so that is the one text to keep in step with the backend.
 */
#include "features/sale/models/PaymentMethod.h"

QString PaymentMethod::apiValue() const
{
    switch (m_value) {
    case cash: return QStringLiteral("CASH");
    case card: return QStringLiteral("CARD");
    case transfer: return QStringLiteral("TRANSFER");
    case mobile: return QStringLiteral("MOBILE");
    case credit: return QStringLiteral("CREDIT");
    case mixed: return QStringLiteral("MIXED");
    }
    Q_UNREACHABLE();
    return {};
}

QString PaymentMethod::displayName() const
{
    switch (m_value) {
    case cash: return QStringLiteral("Cash");
    case card: return QStringLiteral("Card");
    case transfer: return QStringLiteral("Bank Transfer");
    case mobile: return QStringLiteral("Mobile Money");
    case credit: return QStringLiteral("Credit");
    case mixed: return QStringLiteral("Mixed / Split");
    }
    Q_UNREACHABLE();
    return {};
}

QString PaymentMethod::name() const
{
    return apiValue().toLower();
}

PaymentMethod PaymentMethod::fromString(const QString &text)
{
    // Upper-casing makes the match case-blind: "card" and "Card" both give card, while "cheque"
    // gives cash.
    const QString wire = text.toUpper();
    for (const Value method : values()) {
        if (PaymentMethod(method).apiValue() == wire)
            return method;
    }
    return cash;
}
