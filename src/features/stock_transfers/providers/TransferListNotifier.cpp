/*
 * Loads the transfer list with the current filters and publishes loading, data or error states. A
 * generation counter ensures only the newest load's outcome is applied.
 */
#include "features/stock_transfers/providers/TransferListNotifier.h"

#include "features/stock_transfers/services/StockTransferService.h"

#include <QPointer>

TransferListNotifier::TransferListNotifier(StockTransferService &service, QObject *parent)
    : StateNotifier(TransferListValue::loading(), parent), m_service(service)
{
    loadTransfers();
}

QCoro::Task<> TransferListNotifier::loadTransfers()
{
    // For example, loads 3 and 4 overlap: load 3 finishes after load 4 started, sees generation 4
    // and drops its reply.
    const quint64 generation = ++m_generation;
    setState(TransferListValue::loading());
    // The QPointer catches the notifier being destroyed while the request is pending.
    QPointer self(this);
    std::optional<TransferListValue> settled;
    try {
        settled = TransferListValue::data(co_await m_service.getTransfers(m_statusFilter, m_typeFilter));
    } catch (...) {
        settled = TransferListValue::error(std::current_exception());
    }
    if (self && generation == m_generation)
        setState(std::move(*settled));
}

void TransferListNotifier::filterByStatus(std::optional<TransferStatus> status)
{
    m_statusFilter = status;
    loadTransfers();
}

void TransferListNotifier::filterByType(std::optional<TransferType> type)
{
    m_typeFilter = type;
    loadTransfers();
}

void TransferListNotifier::clearFilters()
{
    m_statusFilter.reset();
    m_typeFilter.reset();
    loadTransfers();
}

void TransferListNotifier::invalidate()
{
    clearFilters();
}
