#pragma once

#include "features/stock_transfers/models/TransferStatus.h"
#include "features/stock_transfers/models/TransferType.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppDialog;
class CustomButton;
class EmptyView;
class ErrorView;
class ProviderContainer;
class PullToRefresh;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TransferListNotifier;

// The stock transfers at "/more/stock-transfers": the filter dialog and the
// chips of the screen's own choices, the list of transfer cards (each opens
// its detail), pull-to-refresh and "New Transfer". The choices reach the
// list only on "Apply", a chip's delete and "Clear All".
class StockTransferListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StockTransferListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // What the list area shows: "loading", "error", "empty" or "list".
    QString view() const;
    ErrorView *errorView() const { return m_errorView; }
    EmptyView *emptyView() const { return m_emptyView; }
    QToolButton *filterButton() const { return m_filterButton; }
    CustomButton *newTransferButton() const { return m_newTransfer; }
    // The filter bar with its chips ("chip:<label>", each with its delete
    // mark "delete:<label>") and "Clear All".
    QWidget *filterBar() const { return m_filterBar; }
    // The transfer cards, in the list's order.
    QList<QWidget *> cards() const;
    PullToRefresh *pullToRefresh() const { return m_pull; }

    std::optional<TransferStatus> statusChoice() const { return m_statusChoice; }
    std::optional<TransferType> typeChoice() const { return m_typeChoice; }

    // Opens the dialog "Filter Transfers" (open(), not exec()).
    AppDialog *showFilterDialog();

private:
    QWidget *_buildBody();
    void _show();
    void _showFilterBar();
    void _openDetail(const QString &id);
    QCoro::Task<> _handleRefresh();

    ProviderContainer &m_container;
    TransferListNotifier &m_transfers;
    std::optional<TransferStatus> m_statusChoice;
    std::optional<TransferType> m_typeChoice;

    QToolButton *m_filterButton = nullptr;
    QWidget *m_filterBar = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    EmptyView *m_emptyView = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    PullToRefresh *m_pull = nullptr;
    CustomButton *m_newTransfer = nullptr;
};
