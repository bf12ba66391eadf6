#pragma once

#include "core/services/ApiRequest.h"

#include <QCoroTask>

#include <chrono>

struct TransportTimeouts
{
    std::chrono::milliseconds connect{0}; // 0: no limit
    std::chrono::milliseconds receive{0};
};

// Sends one request and gives the reply whatever its status; network-level
// failures throw TransportFailure. Tests replace it to produce failures that
// loopback cannot (bad certificates, send time-outs).
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts timeouts) = 0;
};
