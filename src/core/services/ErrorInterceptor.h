#pragma once

#include "core/services/Interceptor.h"

// The last hook: replaces every failure's message with a text for people and
// ends the chain.
class ErrorInterceptor : public Interceptor
{
public:
    QCoro::Task<ErrorOutcome> onError(const ApiRequest &request, TransportFailure failure) override;

    // The text that replaces the failure's message.
    static QString messageFor(const TransportFailure &failure);
    // What a kept write tells its caller.
    static const QString &keptWriteMessage();

private:
    static QString messageForResponse(const HttpReplyInfo &reply);
    static std::optional<QString> badRequestSummary(const Json &body);
};
