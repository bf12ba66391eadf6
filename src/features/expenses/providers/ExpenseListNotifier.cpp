/*
 * Drives the shared expense list: loadExpenses drops or queues asks made while a load runs, _load
 * fetches rows from ExpenseService and publishes them with setState, and the changing operations
 * call the service and then refresh. m_asks numbers the waiting asks and m_generation numbers the
 * started loads, so only the newest of each goes on.
 */
#include "features/expenses/providers/ExpenseListNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "core/utils/NextEmission.h"
#include "features/expenses/services/ExpenseService.h"

#include <QPointer>

ExpenseListNotifier::ExpenseListNotifier(ExpenseService &service, QObject *parent)
    : StateNotifier(ExpenseListState{}, parent), m_service(service)
{
    loadExpenses();
}

QCoro::Task<> ExpenseListNotifier::loadExpenses(ExpenseFilters filters, bool forceRefresh)
{
    if (state().isLoading && !forceRefresh) {
        if (filters == state().filters) {
            m_waitingAsk = 0; // the running load already answers this ask
            co_return;
        }
        // The new number overwrites m_waitingAsk, so an earlier waiter fails its check in
        // _waitForTurn; asks 1 and 2 made during one load leave only ask 2 to start.
        const quint64 ask = ++m_asks;
        m_waitingAsk = ask;
        QPointer self(this);
        const bool myTurn = co_await _waitForTurn(ask);
        if (!self || !myTurn)
            co_return;
        m_waitingAsk = 0;
    }
    co_await _load(std::move(filters));
}

QCoro::Task<bool> ExpenseListNotifier::_waitForTurn(quint64 ask)
{
    QPointer self(this);
    // Rechecks after each changed emission until loading stops, the notifier is destroyed, or a
    // later ask takes m_waitingAsk.
    while (self && state().isLoading && m_waitingAsk == ask)
        co_await NextEmission(static_cast<ProviderHolder *>(this), &ProviderHolder::changed);
    co_return self && m_waitingAsk == ask;
}

QCoro::Task<> ExpenseListNotifier::_load(ExpenseFilters filters)
{
    const quint64 generation = ++m_generation;
    // The previous rows stay shown while loading; recording the filters now lets refresh and the
    // duplicate check see them.
    setState(state().copyWith(true, std::nullopt, filters));
    QPointer self(this);
    try {
        QList<expenses::Expense> rows = co_await m_service.getExpenses(filters);
        if (!self || generation != m_generation)
            co_return; // a later load owns the list
        setState(ExpenseListState{.expenses = std::move(rows), .isLoading = false, .error = std::nullopt, .filters = std::move(filters)});
    } catch (...) {
        if (self && generation == m_generation)
            setState(state().copyWith(false, getErrorMessage(std::current_exception())));
    }
}

QCoro::Task<> ExpenseListNotifier::refresh()
{
    return loadExpenses(state().filters.value_or(ExpenseFilters{}), true);
}

QCoro::Task<> ExpenseListNotifier::markAsPaid(QString id)
{
    QPointer self(this);
    co_await m_service.markAsPaid(std::move(id));
    if (self)
        co_await refresh();
}

QCoro::Task<> ExpenseListNotifier::markAsUnpaid(QString id)
{
    co_await m_service.markAsUnpaid(std::move(id));
}

QCoro::Task<> ExpenseListNotifier::voidExpense(QString id, QString reason)
{
    QPointer self(this);
    co_await m_service.voidExpense(std::move(id), std::move(reason));
    if (self)
        co_await refresh();
}
