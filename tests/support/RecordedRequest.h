#pragma once

#include "core/utils/Json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One request as the backend double received it.
struct RecordedRequest
{
    int index = 0;        // position in the journal, from 0
    QString method;       // upper case: "GET", "POST", ...
    QString path;         // below "/api" ("/auth/login/"); the whole path when outside it
    bool underApi = true; // false for a path outside "/api" (journal lookups skip it)
    QUrl url;             // absolute, as received (path and query)
    QList<QPair<QString, QString>> query;            // decoded, in the order sent
    QList<QPair<QByteArray, QByteArray>> headers;    // as received, in wire order
    QByteArray body;      // raw bytes
    qint64 receivedAtMs = 0; // wall clock, for checking pauses between requests

    // Header lookups ignore letter case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The first value of a query item, nullopt when absent.
    std::optional<QString> queryValue(const QString &key) const;
    QStringList queryKeys() const;
    // The body as JSON; null when it is empty or not JSON.
    Json json() const;
    // The token of "Authorization: Bearer <token>", empty when none.
    QString bearerToken() const;
};
