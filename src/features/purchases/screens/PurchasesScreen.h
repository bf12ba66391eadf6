#pragma once

#include "core/utils/Json.h"
#include "core/widgets/PagedListView.h"
#include "features/purchases/models/PurchaseModel.h"
#include "features/purchases/services/PurchaseService.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CustomButton;
class CustomInput;
class EmptyView;
class ErrorView;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class PurchaseListNotifier;
class QMenu;
class QToolButton;

// The shop's purchases from its suppliers: the shared paged purchase list as
// cards under a search field, filtered by payment status, with the detail,
// payment, void and receive-stock dialogs and the new purchase dialog. It
// keeps no purchases of its own; every change goes through
// purchaseListProvider, which reloads page 1 after it.
class PurchasesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PurchasesScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Parts and view state, for tests and the screenshot tool.
    CustomInput *searchInput() const { return m_search; }
    QToolButton *filterButton() const { return m_filterButton; }
    QMenu *filterMenu() const { return m_filterMenu; }
    CustomButton *newPurchaseButton() const { return m_newPurchaseButton; }
    LazyListView *list() const { return m_listView->list(); }
    PullToRefresh *pullToRefresh() const { return m_listView->pullToRefresh(); }
    ErrorView *errorView() const { return m_listView->errorView(); }
    EmptyView *emptyView() const;
    QWidget *currentContent() const;
    const std::optional<QString> &selectedStatus() const { return m_selectedStatus; }
    // Whether the funnel is drawn filled (a status is selected).
    bool filterShowsSelection() const;

    // The dialogs, as the card menu opens them.
    void _handleMenuAction(const QString &action, const PurchaseModel &purchase);
    void _showAddPurchaseDialog();

private:
    void _onSearchChanged(const QString &text);
    void _onStatusChosen(const QString &value);
    QCoro::Task<> _handleRefresh();
    QWidget *_buildAppBar();
    QWidget *_buildBody();
    void _buildPurchaseList();
    void _showFilterIcon();
    void _showPurchaseDetailDialog(const PurchaseModel &purchase);
    void _showRecordPaymentDialog(const PurchaseModel &purchase);
    void _showVoidDialog(const PurchaseModel &purchase);
    void _confirmMarkReceived(const PurchaseModel &purchase);
    // The new purchase dialog's save: creates the purchase and says how it went.
    QCoro::Task<> _createPurchase(Json body, PurchaseRequestOptions options);

    ProviderContainer &m_container;
    PurchaseListNotifier &m_purchases;
    std::optional<QString> m_selectedStatus;

    CustomInput *m_search = nullptr;
    QToolButton *m_filterButton = nullptr;
    QMenu *m_filterMenu = nullptr;
    CustomButton *m_newPurchaseButton = nullptr;
    PagedListView *m_listView = nullptr;
};
