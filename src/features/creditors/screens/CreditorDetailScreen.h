#pragma once

#include "features/sale/models/SaleModel.h"
#include "features/shared/models/CustomerModel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CustomButton;
class ModalOverlay;
class ProviderContainer;
class PullToRefresh;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
template<class T>
class AsyncNotifier;

// One creditor's page: what the customer owes (customerProvider), the credit
// sales behind it (creditorSalesProvider) and the sheet that records a
// payment. It keeps no data of its own: opening it and its refresh ask for
// both again, and showing it again after a failed load asks what failed.
class CreditorDetailScreen : public QWidget
{
    Q_OBJECT
public:
    CreditorDetailScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    // Parts and view state, for tests.
    QString title() const;
    // "loading", "error" or "data".
    QString pageState() const;
    QToolButton *callButton() const { return m_call; }
    CustomButton *floatingRecordButton() const { return m_fab; }
    QScrollArea *scrollArea() const { return m_scroll; }
    PullToRefresh *pullToRefresh() const { return m_pullToRefresh; }
    // The sales section's current content ("salesLoading", "salesError",
    // "noSales" or "salesList").
    QWidget *salesContent() const { return m_salesContent; }
    // Opens the record-payment sheet (what both "Record Payment" buttons do).
    ModalOverlay *openRecordPayment();

private:
    void _render();
    void _renderSales();
    QWidget *_buildContent();
    QWidget *_buildCreditSummaryCard(const CustomerModel &customer);
    QWidget *_buildQuickActions(QWidget *parent);
    QWidget *_buildSalesList(const QList<SaleModel> &sales, QWidget *parent);
    QWidget *_buildSaleCard(const SaleModel &sale, QWidget *parent);
    QCoro::Task<> _handleRefresh();
    void _call();
    void _editInfo();
    void _openReceipt(const QString &saleId);
    void _setTitle(const QString &title);

    QString m_id;
    ProviderContainer &m_container;
    AsyncNotifier<CustomerModel> &m_customer;
    AsyncNotifier<QList<SaleModel>> &m_sales;

    QLabel *m_title = nullptr;
    QToolButton *m_call = nullptr;
    CustomButton *m_fab = nullptr;
    QStackedWidget *m_page = nullptr;
    QWidget *m_loadingView = nullptr;
    QPointer<QWidget> m_errorView;
    QScrollArea *m_scroll = nullptr;
    PullToRefresh *m_pullToRefresh = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_summary;
    QVBoxLayout *m_salesHolder = nullptr;
    QPointer<QWidget> m_salesContent;
};
