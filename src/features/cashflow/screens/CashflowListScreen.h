#pragma once

#include "features/shared/models/CashflowModel.h"
#include "features/shared/services/CashflowService.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CashflowNotifier;
class CustomButton;
class ErrorView;
class LazyListView;
class ProviderContainer;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace cashflow_detail {
class CashflowSummaryBand;
} // namespace cashflow_detail

// The cash book at "/more/cashflow": the entries of cashflowNotifierProvider
// under the tabs "All", "Cash In" and "Cash Out", narrowed by the filter
// dialog, with the totals of the rows shown; an entry is voided with a reason.
class CashflowListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashflowListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabs; }
    QToolButton *filterButton() const { return m_filterButton; }
    QToolButton *categoriesButton() const { return m_categoriesButton; }
    CustomButton *addButton() const { return m_addButton; }
    // The view the body shows: "loading", "error", "empty" or "rows".
    QString bodyView() const;
    ErrorView *errorView() const { return m_errorView; }
    cashflow_detail::CashflowSummaryBand *summary() const { return m_summary; }
    LazyListView *list() const { return m_list; }
    // The filters a load would send now (the tab's type and the choices).
    CashflowFilters currentFilters() const;

private:
    QWidget *_buildAppBar();
    QWidget *_buildBody();
    void _watch(CashflowNotifier &notifier);
    void _show();
    void _loadTab();
    void _showFilterDialog();
    QCoro::Task<> _pickDate(bool start, QPointer<QWidget> dialog, std::function<void()> showDates);
    QCoro::Task<> _voidFlow(CashflowModel entry);
    void _retry();
    void _push(const QString &name);
    const QList<CashflowModel> &_rows() const;

    ProviderContainer &m_container;
    QPointer<CashflowNotifier> m_notifier;
    QMetaObject::Connection m_watching;

    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    bool m_reconciledOnly = false;

    QTabBar *m_tabs = nullptr;
    QToolButton *m_filterButton = nullptr;
    QToolButton *m_categoriesButton = nullptr;
    CustomButton *m_addButton = nullptr;
    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_rowsPage = nullptr;
    cashflow_detail::CashflowSummaryBand *m_summary = nullptr;
    LazyListView *m_list = nullptr;
};
