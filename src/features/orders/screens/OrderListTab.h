#pragma once

#include "features/orders/models/ShopOrderModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class EmptyView;
class ErrorView;
class ProviderContainer;
class PullToRefresh;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
template<class T> class AsyncNotifier;

// One tab of the order history: the orders of one status ("" for all),
// fetched when the tab is first built and then served from the cache. Each
// card opens its order.
class OrderListTab : public QWidget
{
    Q_OBJECT
public:
    OrderListTab(QString status, ProviderContainer &container, QWidget *parent = nullptr);

    const QString &status() const { return m_status; }
    // What the tab shows: "loading", "error", "empty" or "list".
    QString view() const;
    ErrorView *errorView() const { return m_errorView; }
    EmptyView *emptyView() const { return m_emptyView; }
    QList<QWidget *> cards() const;
    PullToRefresh *pullToRefresh() const { return m_pull; }

private:
    void _show();
    void _showOrders(const QList<ShopOrderModel> &orders);
    QCoro::Task<> _handleRefresh();

    QString m_status;
    ProviderContainer &m_container;
    AsyncNotifier<QList<ShopOrderModel>> &m_orders;

    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    EmptyView *m_emptyView = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    PullToRefresh *m_pull = nullptr;
};
