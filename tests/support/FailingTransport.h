#pragma once

#include "core/services/HttpTransport.h"

// Fails every request with one kind, as a TLS failure, a slow upload or a
// missing network would: kinds a loopback server cannot produce.
class FailingTransport : public HttpTransport
{
public:
    explicit FailingTransport(TransportFailureKind kind) : m_kind(kind) {}
    QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts) override
    {
        throw TransportFailure(m_kind, QStringLiteral("transport said no"), request.info());
        co_return ApiResponse{};
    }

private:
    TransportFailureKind m_kind;
};
