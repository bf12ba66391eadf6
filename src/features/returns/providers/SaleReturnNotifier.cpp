/*
 * Holds the returns list state and coordinates loads and creations against SaleReturnService. Each
 * load bumps a generation counter. After every await, it publishes only if it is still the newest
 * load and the notifier still exists, which QPointer checks. createReturn reports to its caller
 * through Outcome and updates the list either by awaiting loadReturns or by publishing an error.
 */
#include "features/returns/providers/SaleReturnNotifier.h"

#include "core/utils/Exceptions.h"
#include "features/returns/services/SaleReturnService.h"

#include <QPointer>

namespace {

bool isKeptWrite(std::exception_ptr error)
{
    try {
        // Only an AppException can mark itself as kept; any other exception counts as a real
        // failure.
        std::rethrow_exception(error);
    } catch (const AppException &failure) {
        return failure.isKeptWrite();
    } catch (...) {
    }
    return false;
}

} // namespace

SaleReturnNotifier::SaleReturnNotifier(SaleReturnService &service, QObject *parent)
    : ProviderHolder(parent), m_service(service)
{
    // The first load starts here without being awaited and settles later through changed().
    loadReturns();
}

QCoro::Task<> SaleReturnNotifier::loadReturns()
{
    // For example, loads started as generations 3 and 4: if load 3 answers after load 4 began, its
    // result is dropped.
    const quint64 generation = ++m_generation;
    _publish(AsyncValue<Returns>::loading());
    QPointer self(this);
    try {
        Returns returns = co_await m_service.getReturns();
        if (self && generation == m_generation)
            _publish(AsyncValue<Returns>::data(std::move(returns)));
    } catch (...) {
        if (self && generation == m_generation)
            _publish(AsyncValue<Returns>::error(std::current_exception()));
    }
}

QCoro::Task<SaleReturnNotifier::Outcome> SaleReturnNotifier::createReturn(Json request,
                                                                          std::optional<QString> idempotencyKey)
{
    QPointer self(this);
    Outcome outcome;
    try {
        outcome.created = co_await m_service.createReturn(std::move(request), std::move(idempotencyKey));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    if (!self)
        co_return outcome;
    if (outcome.failure) {
        // A write the offline queue kept is a deferred success: the list
        // stays as it is until the queue sends it.
        if (!isKeptWrite(outcome.failure)) {
            ++m_generation; // a load still running must not hide the failure
            _publish(AsyncValue<Returns>::error(outcome.failure));
        }
        co_return outcome;
    }
    co_await loadReturns();
    co_return outcome;
}

void SaleReturnNotifier::_publish(AsyncValue<Returns> value)
{
    m_value = std::move(value);
    Q_EMIT changed();
}
