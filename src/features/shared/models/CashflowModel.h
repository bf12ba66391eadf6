#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One cash-book entry: money in or out beside sales and expenses.
struct CashflowModel
{
    QString id;
    QDateTime transactionDate;
    QString type; // "in" or "out"
    std::optional<QString> categoryId; // none for an entry posted without a category (the cash drawer's)
    std::optional<QString> categoryName;
    double amount = 0.0;
    QString paymentMethod;
    std::optional<QString> referenceNumber;
    std::optional<QString> description;
    std::optional<QString> notes;
    bool isReconciled = false;
    std::optional<QDateTime> reconciledDate;

    // Required keys missing or of the wrong kind throw FormatException;
    // "amount" reads 0 when it is missing or no decimal.
    static CashflowModel fromJson(const Json &json);
    Json toJson() const;

    // "Cash In" for exactly "in", else "Cash Out".
    QString typeDisplay() const;
    // The label of a known payment-method code, else the code itself.
    QString paymentMethodDisplay() const;
    bool isIn() const { return type == QLatin1String("in"); }

    // The payment-method codes in the order the entry form offers them.
    static QStringList paymentMethodCodes();
    static QString paymentMethodLabel(const QString &code);

    bool operator==(const CashflowModel &) const = default;
};
