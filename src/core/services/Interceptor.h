#pragma once

#include "core/services/ApiRequest.h"

#include <QCoroTask>

#include <optional>

// What an error hook decides: pass the failure on (possibly changed), settle
// the request with a reply, or end the chain with a failure.
class ErrorOutcome
{
public:
    enum class Kind { Next, Resolve, Reject };

    static ErrorOutcome next(TransportFailure failure) { return {Kind::Next, std::move(failure), std::nullopt}; }
    static ErrorOutcome resolve(ApiResponse response) { return {Kind::Resolve, std::nullopt, std::move(response)}; }
    static ErrorOutcome reject(TransportFailure failure) { return {Kind::Reject, std::move(failure), std::nullopt}; }

    Kind kind() const { return m_kind; }
    const TransportFailure &failure() const { return *m_failure; }
    const ApiResponse &response() const { return *m_response; }

private:
    ErrorOutcome(Kind kind, std::optional<TransportFailure> failure, std::optional<ApiResponse> response)
        : m_kind(kind), m_failure(std::move(failure)), m_response(std::move(response))
    {
    }
    Kind m_kind;
    std::optional<TransportFailure> m_failure;
    std::optional<ApiResponse> m_response;
};

// A hook of the backend client. Request hooks run in order before a request
// is sent; error hooks run in the same order when it fails; response hooks run
// in order once it has succeeded (also when an error hook settled it).
class Interceptor
{
public:
    virtual ~Interceptor() = default;
    virtual QCoro::Task<> onRequest(ApiRequest &request);
    virtual QCoro::Task<ErrorOutcome> onError(const ApiRequest &request, TransportFailure failure);
    virtual void onResponse(const ApiRequest &request, const ApiResponse &response);
};
