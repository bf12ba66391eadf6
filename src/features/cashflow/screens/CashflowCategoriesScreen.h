#pragma once

#include "core/utils/Json.h"
#include "features/shared/models/CashflowCategoryModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppDialog;
class CashflowCategoryNotifier;
class CustomButton;
class ErrorView;
class ProviderContainer;
class QStackedWidget;
class QTabBar;

namespace backoffice_detail {
class CardList;
} // namespace backoffice_detail

// The cash-book categories at "/more/cashflow/categories": the categories
// of cashflowCategoryNotifierProvider under the tabs "Income" and
// "Expense", added, edited and deleted through the holder.
class CashflowCategoriesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashflowCategoriesScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabs; }
    CustomButton *addButton() const { return m_addButton; }
    // The view the body shows: "loading", "error" or "tabs".
    QString bodyView() const;
    ErrorView *errorView() const { return m_errorView; }
    // The names on a tab's page (0 "Income", 1 "Expense"), in order.
    QStringList namesOnTab(int tab) const;
    // The card of the named category on either page, or nullptr.
    QWidget *cardOf(const QString &name) const;

private:
    void _watch(CashflowCategoryNotifier &notifier);
    void _show();
    void _fillPage(int tab, const QList<CashflowCategoryModel> &categories);
    QWidget *_buildCard(const CashflowCategoryModel &category);
    void _showDialog(std::optional<CashflowCategoryModel> category);
    QCoro::Task<> _save(QPointer<AppDialog> dialog, std::optional<CashflowCategoryModel> category, Json body);
    QCoro::Task<> _delete(CashflowCategoryModel category);

    ProviderContainer &m_container;
    QPointer<CashflowCategoryNotifier> m_notifier;
    QMetaObject::Connection m_watching;

    QTabBar *m_tabs = nullptr;
    CustomButton *m_addButton = nullptr;
    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_tabPages[2] = {nullptr, nullptr};
    backoffice_detail::CardList *m_lists[2] = {nullptr, nullptr};
};
