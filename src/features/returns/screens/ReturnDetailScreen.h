#pragma once

#include "core/utils/Json.h"

#include <QColor>
#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AppBar;
class ApiClient;
class ErrorView;
class ProviderContainer;
class PullToRefresh;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// One sale return in full ("/more/returns/detail/:id"), fetched by the
// screen itself as the backend's raw object: header, original sale, returned
// items, refund summary and notes; the print action prints the A4 return
// receipt. Pulling the content down (or F5) loads it again.
class ReturnDetailScreen : public QWidget
{
    Q_OBJECT
public:
    ReturnDetailScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    QToolButton *printButton() const { return m_print; }
    // "loading", "error", "empty" or "content".
    QString shownView() const;
    ErrorView *errorView() const { return m_errorView; }
    QScrollArea *content() const { return m_scroll; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    const std::optional<Json> &heldReturn() const { return m_return; }

    QCoro::Task<> _loadReturnDetails();
    QCoro::Task<> _printReturnReceipt();
    static QString _formatReason(const std::optional<QString> &code);
    static QColor _getStatusColor(const QString &status);

private:
    QString _returnNumber() const;
    void _render();
    void _openSale();
    QWidget *_buildContent(const Json &saleReturn);
    QWidget *_buildHeader(const Json &saleReturn);
    QWidget *_buildSaleCard(const Json &saleReturn);
    QWidget *_buildItemsCard(const Json &saleReturn);
    QWidget *_buildSummaryCard(const Json &saleReturn);
    QWidget *_buildNotesCard(const QString &notes);

    QString m_id;
    ApiClient &m_client;
    std::optional<Json> m_return;
    bool m_loading = true;
    std::optional<QString> m_error;
    AppBar *m_appBar = nullptr;
    QToolButton *m_print = nullptr;
    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    QScrollArea *m_scroll = nullptr;
    PullToRefresh *m_pull = nullptr;
};
