/*
 * Builds the two failure forms. Each keeps the message for AppException and a text form, plus a
 * UTF-8 copy of that text that what() points into.
 */
#include "features/reports/services/ReportFailure.h"

// The UTF-8 copy is built from m_text, which is filled first only because it is declared before
// m_textUtf8 in the class.
ReportFailure::ReportFailure(const QString &message, QString text)
    : AppException(message), m_text(std::move(text)), m_textUtf8(m_text.toStdString())
{
}

ReportFailure ReportFailure::requestFailed(const QString &message)
{
    return ReportFailure(message, message);
}

ReportFailure ReportFailure::unexpectedStatus(const QString &message)
{
    return ReportFailure(message, QStringLiteral("Exception: ") + message);
}
