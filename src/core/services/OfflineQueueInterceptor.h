#pragma once

#include "core/services/ApiClient.h"
#include "core/services/Interceptor.h"

// Keeps a write that failed for lack of network in the offline queue, so the
// synchroniser sends it later; the caller still gets the failure, marked as
// kept.
class OfflineQueueInterceptor : public Interceptor
{
public:
    explicit OfflineQueueInterceptor(const ApiClient &owner) : m_owner(owner) {}

    QCoro::Task<ErrorOutcome> onError(const ApiRequest &request, TransportFailure failure) override;

    static bool isNetworkFailure(const TransportFailure &failure);
    static bool carriesPassword(const ApiRequest &request);
    bool shouldQueue(const ApiRequest &request, const TransportFailure &failure) const;

private:
    const ApiClient &m_owner;
};
