/*
 * Holds the shared customer list and fills it from CustomerService. Each request that replaces the
 * rows goes through _supersede, which stores the active flag and search text that loadMore() and
 * reload() reuse, and bumps m_generation. Every request keeps the generation it began with; after
 * its await it drops its answer if the notifier is gone or the generation has moved on. Failures
 * of a current request become the state's error through _fail, and the rows are kept.
 */
#include "features/shared/providers/CustomerListNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "features/shared/services/CustomerService.h"

#include <QPointer>

CustomerListNotifier::CustomerListNotifier(CustomerService &service, QObject *parent)
    : StateNotifier<CustomerListState>(CustomerListState{}, parent), m_service(service)
{
}

QCoro::Task<> CustomerListNotifier::loadCustomers(bool refresh)
{
    if (refresh) {
        // A fresh state: rows emptied, hasMore true, page 1, no error.
        setState(CustomerListState{.isLoading = true});
    } else {
        // A load already running is not started twice; a refresh instead supersedes it.
        if (state().isLoading)
            co_return;
        setState(state().copyWith(std::nullopt, true));
    }
    co_await _loadAll();
}

QCoro::Task<> CustomerListNotifier::_loadAll()
{
    // Clears the active flag and the stored search, so later loadMore() pages and reload() ask for
    // all customers.
    const int generation = _supersede(false);
    QPointer self(this);
    try {
        QList<CustomerModel> page = co_await m_service.getCustomers();
        if (!self || generation != m_generation)
            co_return;
        // A full page hints at another: 50 rows give hasMore true, 37 give false.
        const bool more = page.size() >= pageSize;
        setState(CustomerListState{.customers = std::move(page), .hasMore = more, .currentPage = 1});
    } catch (...) {
        if (self && generation == m_generation)
            _fail(std::current_exception());
    }
}

QCoro::Task<> CustomerListNotifier::loadMore()
{
    if (!state().hasMore || state().isLoading)
        co_return;
    setState(state().copyWith(std::nullopt, true));
    const int next = state().currentPage + 1;
    // Not bumped: a replacing request started meanwhile makes this page's answer stale, and it is
    // dropped.
    const int generation = m_generation;
    const CustomerPageQuery query{.isActive = m_activeOnly ? std::optional(true) : std::nullopt,
                                  .page = next,
                                  .pageSize = pageSize};
    QPointer self(this);
    try {
        const QList<CustomerModel> page = co_await m_service.getCustomers(query);
        if (!self || generation != m_generation)
            co_return;
        // The new page goes after the rows shown, and currentPage moves to next, e.g. from 2 to 3.
        setState(state().copyWith(state().customers.appended(page), false, std::nullopt, page.size() >= pageSize, next));
    } catch (...) {
        if (self && generation == m_generation)
            _fail(std::current_exception());
    }
}

QCoro::Task<> CustomerListNotifier::search(QString query)
{
    // isLoading goes up before superseding; the earlier rows stay until the result arrives.
    setState(state().copyWith(std::nullopt, true));
    const int generation = _supersede(false, query);
    QPointer self(this);
    try {
        QList<CustomerModel> found = co_await m_service.searchCustomers(std::move(query));
        if (!self || generation != m_generation)
            co_return;
        setState(CustomerListState{.customers = std::move(found), .hasMore = false, .currentPage = 1});
    } catch (...) {
        if (self && generation == m_generation)
            _fail(std::current_exception());
    }
}

void CustomerListNotifier::filterActive(bool activeOnly)
{
    // Neither task is awaited here; its result lands through the usual generation checks.
    if (activeOnly)
        _loadActive();
    else
        loadCustomers(true);
}

QCoro::Task<> CustomerListNotifier::_loadActive()
{
    setState(state().copyWith(std::nullopt, true));
    const int generation = _supersede(true);
    QPointer self(this);
    try {
        const CustomerPageQuery query{.isActive = true};
        QList<CustomerModel> page = co_await m_service.getCustomers(query);
        if (!self || generation != m_generation)
            co_return;
        const bool more = page.size() >= pageSize;
        setState(CustomerListState{.customers = std::move(page), .hasMore = more, .currentPage = 1});
    } catch (...) {
        if (self && generation == m_generation)
            _fail(std::current_exception());
    }
}

int CustomerListNotifier::_supersede(bool activeOnly, std::optional<QString> search)
{
    m_activeOnly = activeOnly;
    m_search = std::move(search);
    return ++m_generation;
}

QCoro::Task<> CustomerListNotifier::reload()
{
    // _supersede never stores a search together with the active flag, so at most one of these
    // branches applies.
    if (m_search)
        return search(*m_search);
    if (m_activeOnly)
        return _loadActive();
    setState(state().copyWith(std::nullopt, true));
    return _loadAll();
}

void CustomerListNotifier::_fail(std::exception_ptr failure)
{
    // Only isLoading and error change; the rows, hasMore and currentPage stay.
    setState(state().copyWith(std::nullopt, false, getErrorMessage(failure)));
}

void CustomerListNotifier::addCustomer(const CustomerModel &customer)
{
    QList<CustomerModel> customers = state().customers.toList();
    customers.prepend(customer);
    setState(state().copyWith(std::move(customers)));
}

void CustomerListNotifier::updateCustomer(const CustomerModel &customer)
{
    QList<CustomerModel> customers = state().customers.toList();
    for (CustomerModel &existing : customers) {
        // Every entry with the id is replaced; with no match the rows are unchanged, but copyWith
        // still clears the error.
        if (existing.id == customer.id)
            existing = customer;
    }
    setState(state().copyWith(std::move(customers)));
}

void CustomerListNotifier::removeCustomer(const QString &id)
{
    QList<CustomerModel> customers = state().customers.toList();
    customers.removeIf([&id](const CustomerModel &customer) { return customer.id == id; });
    setState(state().copyWith(std::move(customers)));
}
