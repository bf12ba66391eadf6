#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace expenses {

// One expense of the expense book as the backend sends it. Times with a zone
// are held in UTC and shown as written; times without one are local.
struct Expense
{
    QString id;
    QString title;
    std::optional<QString> description;
    double amount = 0.0;
    QDateTime incurredOn;
    QString paymentMethod;
    std::optional<QString> receiptNumber;
    bool isPaid = false;
    std::optional<QDateTime> paymentDate;
    std::optional<QString> notes;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QString> categoryId;
    std::optional<QString> createdById;
    std::optional<QString> categoryName;
    std::optional<QString> createdByName;

    // A missing required member, or any member of another JSON type, throws
    // FormatException; so does an amount text that is not a number.
    static Expense fromJson(const Json &json);

    // Two expenses are the same when their ids are.
    bool operator==(const Expense &other) const { return id == other.id; }

    // The payment methods of expenses, sent, filtered on and shown as written.
    static const QStringList &paymentMethods();
};

} // namespace expenses
