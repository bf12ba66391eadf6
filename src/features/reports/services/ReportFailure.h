#pragma once

#include "core/utils/Exceptions.h"

#include <string>

// A report request that failed. Its text form (toString and what()) is either
// the message alone, for a failure of the request, or "Exception: " and the
// message, for a reply that was not 200: getErrorMessage reads both as the
// message, and the screens that show the text as it is show either form.
class ReportFailure : public AppException
{
public:
    // The request failed; the text form is the message itself.
    static ReportFailure requestFailed(const QString &message);
    // The reply was a success other than 200.
    static ReportFailure unexpectedStatus(const QString &message);

    QString toString() const override { return m_text; }
    const char *what() const noexcept override { return m_textUtf8.c_str(); }

private:
    ReportFailure(const QString &message, QString text);

    QString m_text;
    std::string m_textUtf8;
};
