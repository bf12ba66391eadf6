#pragma once

#include "core/state/ProviderHolder.h"
#include "features/shared/providers/CustomerListState.h"

#include <QCoroTask>

class CustomerService;

// The one shared customer list, loaded in pages of 50. The active-only filter
// set by filterActive(true) holds for the pages loadMore() appends until the
// next loadCustomers, search or filterActive(false). Each request that
// replaces the rows supersedes the earlier ones: an answer to a superseded
// request, or to a page asked before it, is dropped. Failures never leave it;
// they become the state's error.
class CustomerListNotifier : public StateNotifier<CustomerListState>
{
public:
    static constexpr int pageSize = 50;

    explicit CustomerListNotifier(CustomerService &service, QObject *parent = nullptr);

    // Page 1 of all customers. Without refresh it does nothing while a load
    // runs; with refresh it empties the list at once and loads regardless.
    QCoro::Task<> loadCustomers(bool refresh = false);
    // The next page, only while hasMore and not loading.
    QCoro::Task<> loadMore();
    // Replaces the list with the search result; no pages follow it.
    QCoro::Task<> search(QString query);
    // true: the first page of active customers, and active ones only on the
    // pages after it; false: loadCustomers(true). Returns at once.
    void filterActive(bool activeOnly);
    // The latest search, active-only page or full page 1 again, keeping the
    // rows shown until the answer replaces them.
    QCoro::Task<> reload();

    // Local changes only (no request); each clears the error.
    void addCustomer(const CustomerModel &customer);
    void updateCustomer(const CustomerModel &customer);
    void removeCustomer(const QString &id);

private:
    QCoro::Task<> _loadActive();
    // Starts a request that replaces the rows; answers to earlier ones are dropped.
    int _supersede(bool activeOnly, std::optional<QString> search = std::nullopt);
    QCoro::Task<> _loadAll();
    void _fail(std::exception_ptr failure);

    CustomerService &m_service;
    int m_generation = 0; // bumped by every request that replaces the rows
    bool m_activeOnly = false;
    std::optional<QString> m_search; // the text of the search shown
};
