#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "features/stock_transfers/models/StockTransfer.h"

#include <QCoroTask>
#include <QList>

#include <optional>

class StockTransferService;

using TransferListValue = AsyncValue<QList<StockTransfer>>;

// The transfer list and its two filters. It loads unfiltered when created;
// each filter change starts a load without waiting for it. Only the latest
// load's reply is applied: a reply overtaken by a newer load is dropped.
// Invalidating it starts afresh: both filters cleared and a new load, as a
// new holder would.
class TransferListNotifier : public StateNotifier<TransferListValue>
{
public:
    explicit TransferListNotifier(StockTransferService &service, QObject *parent = nullptr);

    std::optional<TransferStatus> statusFilter() const { return m_statusFilter; }
    std::optional<TransferType> typeFilter() const { return m_typeFilter; }

    // Never throws: a failure becomes the error state.
    QCoro::Task<> loadTransfers();
    void filterByStatus(std::optional<TransferStatus> status);
    void filterByType(std::optional<TransferType> type);
    void clearFilters();

    void invalidate() override;

private:
    StockTransferService &m_service;
    std::optional<TransferStatus> m_statusFilter;
    std::optional<TransferType> m_typeFilter;
    quint64 m_generation = 0;
};
