#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One row of the offline queue: a write request waiting to be replayed.
struct QueuedRequest
{
    qint64 id = 0;
    QString method;
    QString url;
    std::optional<Json> headers; // a JSON object
    std::optional<Json> body;
    qint64 priority = 0;
    qint64 retryCount = 0;
    qint64 maxRetries = 3;
    QDateTime createdAt;
    std::optional<QDateTime> lastAttempt;
    std::optional<QString> errorMessage;
    std::optional<QString> shopId;
    std::optional<QString> userId;
    std::optional<QString> idempotencyKey;

    // Reads a queue row (column -> value); throws FormatException when a
    // required column is missing or a column holds the wrong kind of value.
    static QueuedRequest fromMap(const QVariantMap &row);

    QString toString() const;
};
