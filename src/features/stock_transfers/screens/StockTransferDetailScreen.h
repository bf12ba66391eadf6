#pragma once

#include "features/stock_transfers/models/StockTransfer.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class ErrorView;
class ProviderContainer;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;
template<class T> class AsyncNotifier;

// One stock transfer at "/more/stock-transfers/detail/:id": its two cards
// and, while it is pending or in progress, the menu entries "Complete
// Transfer" and "Cancel Transfer", each confirmed in a dialog. A change
// fetches the transfer and the list again.
class StockTransferDetailScreen : public QWidget
{
    Q_OBJECT
public:
    StockTransferDetailScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    const QString &id() const { return m_id; }
    // What the body shows: "loading", "error" or "transfer".
    QString view() const;
    ErrorView *errorView() const { return m_errorView; }
    // The three-dot button, shown only while a transfer is shown.
    QToolButton *menuButton() const { return m_menuButton; }
    // The menu the button opens.
    QMenu *menu() const { return m_menu; }
    // The value of the detail row of this label; nullopt when there is no such row.
    std::optional<QString> rowValue(const QString &label) const;

private:
    void _show();
    void _showTransfer(const StockTransfer &transfer);
    void _fillMenu(const StockTransfer &transfer);
    QCoro::Task<> _completeTransfer();
    QCoro::Task<> _cancelTransfer();

    QString m_id;
    ProviderContainer &m_container;
    AsyncNotifier<StockTransfer> &m_transfer;

    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    QScrollArea *m_scroll = nullptr;
};
