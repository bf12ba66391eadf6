#pragma once

#include "core/widgets/CountBadgeButton.h"
#include "core/widgets/PagedListView.h"
#include "features/shared/models/CustomerModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class CustomButton;
class CustomInput;
class CustomerListNotifier;
class EmptyView;
class ErrorView;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class QToolButton;
template<class T>
class AsyncNotifier;

// The customer book: the shared paged customer list as cards under a search
// field, with the active-only filter, the credit button (while anyone owes
// credit) and the ways to add a customer. It sends no request of its own; it
// drives customerListProvider and reads customersWithCreditProvider.
class CustomersScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CustomersScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Parts and view state, for tests.
    CustomInput *searchInput() const { return m_search; }
    QToolButton *filterButton() const { return m_filterButton; }
    QToolButton *creditButton() const { return m_creditButton; }
    CustomButton *addButton() const { return m_addButton; }
    LazyListView *list() const { return m_listView->list(); }
    PullToRefresh *pullToRefresh() const { return m_listView->pullToRefresh(); }
    ErrorView *errorView() const { return m_listView->errorView(); }
    EmptyView *emptyView() const;
    QWidget *currentContent() const;
    bool activeOnly() const { return m_activeOnly; }
    // The number in the credit button's badge.
    QString creditBadgeText() const;

private:
    void _onSearchChanged(const QString &text);
    void _toggleActiveFilter();
    QCoro::Task<> _handleRefresh();
    // Shown again: what failed to load is asked again.
    void _onShownAgain();
    void _showCreditCustomersDialog(const QList<CustomerModel> &customers);
    QWidget *_buildAppBar();
    QWidget *_buildBody();
    void _buildCustomerList();
    void _showCreditButton();
    void _showFilterButton();
    void _openCustomer(const QString &id);
    void _openAddCustomer();

    CustomerListNotifier &m_customers;
    AsyncNotifier<QList<CustomerModel>> &m_withCredit;
    bool m_activeOnly = false;

    CustomInput *m_search = nullptr;
    QToolButton *m_filterButton = nullptr;
    CountBadgeButton *m_creditButton = nullptr;
    CustomButton *m_addButton = nullptr;
    PagedListView *m_listView = nullptr;
};
