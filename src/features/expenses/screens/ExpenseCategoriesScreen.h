#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppDialog;
class CustomButton;
class ProviderContainer;

namespace backoffice_detail {
class FetchedListBody;
} // namespace backoffice_detail

// The expense categories at "/more/expenses/categories", fetched and kept by
// the screen as the backend sends them; added, renamed and deleted through
// the shared client. Every change reloads the list and expenseCategoriesProvider.
class ExpenseCategoriesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseCategoriesScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const QList<Json> &categories() const { return m_categories; }
    bool isLoading() const { return m_loading; }
    CustomButton *addButton() const { return m_addButton; }

private:
    QCoro::Task<> _loadCategories();
    void _showState();
    QWidget *_buildCard(const Json &category);
    void _showAddDialog(std::optional<Json> category);
    QCoro::Task<> _saveCategory(QPointer<AppDialog> dialog, QPointer<CustomButton> saveButton,
                                std::optional<Json> category, Json body);
    QCoro::Task<> _deleteCategory(Json category);
    void _reloadAfterChange();

    ProviderContainer &m_container;
    QList<Json> m_categories;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;
    backoffice_detail::FetchedListBody *m_body = nullptr;
    CustomButton *m_addButton = nullptr;
};
