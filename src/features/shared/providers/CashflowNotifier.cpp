/*
 * Keeps the cash-book entries for the list screen and performs entry writes through
 * CashflowService, reloading the list after each success.
 */
#include "features/shared/providers/CashflowNotifier.h"

CashflowNotifier::CashflowNotifier(CashflowService &service, QObject *parent)
    : CashbookHolder(parent), m_service(service)
{
    loadCashflows();
}

QCoro::Task<> CashflowNotifier::loadCashflows(CashflowFilters filters)
{
    // Stored before loading so that reload() repeats the filters of the latest call.
    m_filters = filters;
    CashflowService &service = m_service;
    return _load([&service, filters] { return service.getCashflows(filters); });
}

QCoro::Task<> CashflowNotifier::reload()
{
    return loadCashflows(m_filters);
}

QCoro::Task<std::optional<CashflowModel>> CashflowNotifier::createCashflow(Json body,
                                                                           std::optional<QString> idempotencyKey)
{
    // self becomes null if the holder is destroyed during the await. The result is still returned,
    // but no state is touched.
    QPointer self(this);
    std::optional<CashflowModel> created;
    try {
        created = co_await m_service.createCashflow(std::move(body), std::move(idempotencyKey));
    } catch (...) {
        if (self)
            _writeFailed(std::current_exception());
        co_return std::nullopt;
    }
    if (self) {
        _writeSucceeded();
        // Loads with the default filters, which also replaces m_filters, so a later reload() stays
        // unfiltered.
        co_await loadCashflows();
    }
    co_return created;
}

QCoro::Task<bool> CashflowNotifier::voidCashflow(QString id, QString reason)
{
    QPointer self(this);
    try {
        co_await m_service.voidCashflow(std::move(id), std::move(reason));
    } catch (...) {
        if (self)
            _writeFailed(std::current_exception());
        co_return false;
    }
    if (self) {
        _writeSucceeded();
        co_await loadCashflows();
    }
    co_return true;
}
