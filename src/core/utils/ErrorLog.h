#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One recorded failure.
struct ErrorLog
{
    QVariant error;                          // what was thrown
    std::optional<QString> stackTrace;       // where it was thrown, when known
    QString context;                         // where it was caught
    std::optional<QVariantMap> additionalData;
    QDateTime timestamp;                     // local time

    // "ErrorLog at ...", "Context: ...", "Error: ...", then the trace and the
    // extra facts when present; each line ends with a line break.
    QString toString() const;
};
