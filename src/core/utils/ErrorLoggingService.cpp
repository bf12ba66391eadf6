/*
 * Keeps a bounded in-memory list of ErrorLog records in one process-wide instance, and turns
 * exception pointers into text.
 */
#include "core/utils/ErrorLoggingService.h"

#include "core/utils/Exceptions.h"

ErrorLoggingService &ErrorLoggingService::instance()
{
    static ErrorLoggingService service;
    return service;
}

void ErrorLoggingService::logError(const QVariant &error, const std::optional<QString> &stackTrace,
                                   const QString &context, const std::optional<QVariantMap> &additionalData)
{
    // Timestamps come straight from the system time, not from Clock, so a ManualClock in tests
    // does not change them.
    m_logs.push_back(ErrorLog{error, stackTrace, context, additionalData, QDateTime::currentDateTime()});
    // The oldest entries go first, so after overflow the newest maxLogs remain.
    while (m_logs.size() > size_t(maxLogs))
        m_logs.pop_front();
}

void ErrorLoggingService::logFrameworkError(const FrameworkErrorDetails &details)
{
    QVariantMap data;
    data.insert(QStringLiteral("library"), details.library);
    // A missing collector is stored as an invalid QVariant, which ErrorLog prints as "null".
    data.insert(QStringLiteral("informationCollector"),
                details.informationCollector ? QVariant(*details.informationCollector) : QVariant());
    logError(details.exception, details.stack, details.context, data);
}

QString exceptionText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppException &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}
