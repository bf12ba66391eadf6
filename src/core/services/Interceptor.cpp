/*
 * The default hooks leave the request as it is, pass each failure unchanged to the next error
 * hook, and ignore responses.
 */
#include "core/services/Interceptor.h"

QCoro::Task<> Interceptor::onRequest(ApiRequest &)
{
    co_return;
}

QCoro::Task<ErrorOutcome> Interceptor::onError(const ApiRequest &, TransportFailure failure)
{
    co_return ErrorOutcome::next(std::move(failure));
}

void Interceptor::onResponse(const ApiRequest &, const ApiResponse &)
{
}
