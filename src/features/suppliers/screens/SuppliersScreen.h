#pragma once

#include "core/widgets/CountBadgeButton.h"
#include "core/widgets/PagedListView.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AppDialog;
class CustomButton;
class CustomInput;
class EmptyView;
class ErrorView;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class QToolButton;
class SupplierListNotifier;
template<class T>
class AsyncNotifier;

// The supplier book: the shared supplier list as cards under a search box,
// the active-only toggle, the badge of suppliers with a balance, calls and
// chat links, the detail dialog, the add and edit forms, deletion and the
// status change. It keeps no suppliers of its own: it drives
// supplierListProvider (every change reloads the whole list) and shows
// suppliersWithBalanceProvider. Its refresh (button, F5, pull) asks both
// again; shown again after a failed load, it asks again what failed.
class SuppliersScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SuppliersScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Parts and view state, for tests and the screenshot tool.
    CustomInput *searchInput() const { return m_search; }
    QToolButton *activeFilterButton() const { return m_filterButton; }
    QToolButton *balanceButton() const { return m_balanceButton; }
    CustomButton *addButton() const { return m_addButton; }
    LazyListView *list() const { return m_listView->list(); }
    ErrorView *errorView() const { return m_listView->errorView(); }
    EmptyView *emptyView() const;
    QWidget *currentContent() const;
    bool activeOnly() const { return m_activeOnly; }
    // Whether the filter icon is drawn filled (the toggle is on).
    bool filterShowsActiveOnly() const;
    // The number in the balance badge.
    QString balanceBadgeText() const;

    void _handleMenuAction(const QString &action, const SupplierModel &supplier);
    void _showSupplierDetails(const SupplierModel &supplier);
    void _showBalanceDialog();
    void _showAddDialog();

private:
    void _onSearchChanged(const QString &text);
    void _toggleActiveFilter();
    QCoro::Task<> _handleRefresh();
    void _askAgainWhatFailed();
    QWidget *_buildAppBar();
    QWidget *_buildBody();
    void _buildSupplierList();
    void _showBalanceBadge();
    void _showFilterButton();
    void _showEditDialog(const SupplierModel &supplier);
    void _confirmDelete(const SupplierModel &supplier);
    QCoro::Task<> _deleteSupplier(AppDialog *dialog, QString id);
    QCoro::Task<> _toggleStatus(SupplierModel supplier);

    SupplierListNotifier &m_suppliers;
    AsyncNotifier<QList<SupplierModel>> &m_withBalance;
    bool m_activeOnly = false;

    CustomInput *m_search = nullptr;
    QToolButton *m_filterButton = nullptr;
    CountBadgeButton *m_balanceButton = nullptr;
    CustomButton *m_addButton = nullptr;
    PagedListView *m_listView = nullptr;
};
