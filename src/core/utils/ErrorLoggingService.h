#pragma once

#include "core/utils/ErrorLog.h"

#include <QString>
#include <QVariant>

#include <deque>
#include <exception>
#include <optional>

// What the toolkit knows of a failure it caught: while handling an event,
// or while a page was being built.
struct FrameworkErrorDetails
{
    QVariant exception;                        // the thrown value's text form
    std::optional<QString> stack;
    QString context;                           // where it happened
    QString library;                           // the part of the app that reported it
    std::optional<QString> informationCollector;
};

// The process-wide in-memory log of the last records, oldest first.
class ErrorLoggingService
{
public:
    static constexpr int maxLogs = 100;

    static ErrorLoggingService &instance();

    void logError(const QVariant &error, const std::optional<QString> &stackTrace, const QString &context,
                  const std::optional<QVariantMap> &additionalData = std::nullopt);
    void logFrameworkError(const FrameworkErrorDetails &details);

    const std::deque<ErrorLog> &logs() const { return m_logs; }
    void clear() { m_logs.clear(); }

private:
    ErrorLoggingService() = default;

    std::deque<ErrorLog> m_logs;
};

// The text form of a caught exception (std::exception, AppException, or
// anything else).
QString exceptionText(const std::exception_ptr &failure);
