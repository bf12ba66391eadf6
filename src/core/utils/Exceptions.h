#pragma once

#include "core/utils/Json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <string>

// Failures travel as exceptions carrying a user-readable message. Every
// exception of the app derives from AppException, whose text form
// (toString) is what getErrorMessage and isAuthError read.
class AppException : public std::exception
{
public:
    explicit AppException(QString message) : m_message(std::move(message)), m_what(m_message.toStdString()) {}
    const QString &message() const { return m_message; }
    // The text form; a plain exception reads "Exception: " + message.
    virtual QString toString() const { return QStringLiteral("Exception: ") + m_message; }
    // True for a write the offline queue kept for a later replay: a deferred
    // success rather than a failure.
    virtual bool isKeptWrite() const { return false; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// What a JSON, number or date reader throws on malformed input.
class FormatException : public AppException
{
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("FormatException: ") + message(); }
};

// The eight kinds of failure of the backend client.
enum class TransportFailureKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse,
    Cancelled,
    ConnectionError,
    Other,
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A request as the backend client sent it.
struct HttpRequestInfo
{
    QString method;
    QUrl url;
    HttpHeaders headers;
    std::optional<Json> body; // JSON bodies only; multipart uploads leave it empty
};

// A reply as it arrived: the status (absent when none) and the decoded body
// (JSON when it parses, else a JSON string of the raw text, null when empty).
struct HttpReplyInfo
{
    std::optional<int> statusCode;
    Json body;
    QByteArray rawBody;
    HttpHeaders headers;
};

// The failure raised by the backend client.
class TransportFailure : public AppException
{
public:
    TransportFailure(TransportFailureKind kind, std::optional<QString> message, HttpRequestInfo request,
                     std::optional<HttpReplyInfo> reply = std::nullopt)
        : AppException(message.value_or(QString())), m_kind(kind), m_optMessage(std::move(message)),
          m_request(std::move(request)), m_reply(std::move(reply))
    {
    }

    TransportFailureKind kind() const { return m_kind; }
    const std::optional<QString> &optMessage() const { return m_optMessage; }
    const HttpRequestInfo &request() const { return m_request; }
    const std::optional<HttpReplyInfo> &reply() const { return m_reply; }
    std::optional<int> statusCode() const { return m_reply ? m_reply->statusCode : std::nullopt; }

    // Set when the offline queue kept this write for a later replay.
    bool queuedOffline() const { return m_queuedOffline; }
    void setQueuedOffline(bool queued) { m_queuedOffline = queued; }
    bool isKeptWrite() const override { return m_queuedOffline; }

    // Set on a request refused because the session it belongs to has ended (or
    // another shop is signed in): no fault of the request, so a queued row
    // whose replay meets it stays queued for its shop's next sign-in.
    bool sessionEnded() const { return m_sessionEnded; }
    void setSessionEnded(bool ended) { m_sessionEnded = ended; }

    // Set on a bad response whose body could not be read (nested too deep, or
    // past the size ceiling): it reads as a format error.
    bool unreadableReply() const { return m_unreadableReply; }
    void setUnreadableReply(bool unreadable) { m_unreadableReply = unreadable; }

    // The same failure with another message (the error interceptor's user text).
    TransportFailure withMessage(std::optional<QString> message) const
    {
        TransportFailure copy(m_kind, std::move(message), m_request, m_reply);
        copy.m_queuedOffline = m_queuedOffline;
        copy.m_unreadableReply = m_unreadableReply;
        copy.m_sessionEnded = m_sessionEnded;
        return copy;
    }

    QString toString() const override
    {
        return QStringLiteral("TransportFailure: ") + m_optMessage.value_or(QStringLiteral("null"));
    }

private:
    TransportFailureKind m_kind;
    std::optional<QString> m_optMessage;
    HttpRequestInfo m_request;
    std::optional<HttpReplyInfo> m_reply;
    bool m_queuedOffline = false;
    bool m_unreadableReply = false;
    bool m_sessionEnded = false;
};

// The text form of any thrown value: AppException::toString, what() of other
// standard exceptions, "Unknown error" for the rest.
QString errorText(std::exception_ptr error);
QString errorText(const std::exception &error);
