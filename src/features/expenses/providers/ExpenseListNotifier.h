#pragma once

#include "core/state/ProviderHolder.h"
#include "features/expenses/providers/ExpenseListState.h"

#include <QCoroTask>

class ExpenseService;

// The shared expense list. It loads without filters when created.
//
// A load asked for while another runs waits for it to end and then starts;
// a later ask replaces an earlier waiting one, and an ask with the filters
// of the running load is dropped. A forced load (refresh) starts at once.
// Only the most recently started load publishes its rows or its error, so
// the latest filter is the one the list shows. Loads never fail to their
// caller; the changing operations pass a failure on and reload only after a
// success.
class ExpenseListNotifier : public StateNotifier<ExpenseListState>
{
public:
    explicit ExpenseListNotifier(ExpenseService &service, QObject *parent = nullptr);

    // Completes when the load has ended (or was dropped or replaced).
    QCoro::Task<> loadExpenses(ExpenseFilters filters = {}, bool forceRefresh = false);
    // A forced load with the filters held in the state.
    QCoro::Task<> refresh();

    QCoro::Task<> markAsPaid(QString id);
    // Always refused; nothing is sent or reloaded.
    QCoro::Task<> markAsUnpaid(QString id);
    QCoro::Task<> voidExpense(QString id, QString reason);

private:
    QCoro::Task<> _load(ExpenseFilters filters);
    // Waits while a load runs; false when a later ask replaced this one.
    QCoro::Task<bool> _waitForTurn(quint64 ask);

    ExpenseService &m_service;
    quint64 m_generation = 0; // of the most recently started load
    quint64 m_asks = 0;
    quint64 m_waitingAsk = 0; // 0: none waiting
};
