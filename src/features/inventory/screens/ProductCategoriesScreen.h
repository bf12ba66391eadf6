/*
 * Declares the categories screen: a widget built over a ProviderContainer, with private builders,
 * the save and delete coroutines, and plain pointers to the page parts the constructor creates.
 */
#pragma once

#include "features/shared/models/CategoryModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppDialog;
class CustomButton;
class CustomInput;
class ErrorView;
class EmptyView;
class ProviderContainer;
class QStackedWidget;

namespace backoffice_detail {
class CardList;
class ListPage;
} // namespace backoffice_detail

// The shop's product categories: listed from categoriesProvider, added,
// edited and deleted through CategoryService; every change fetches the
// shared list again.
class ProductCategoriesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProductCategoriesScreen(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void _showState();
    QWidget *_buildCard(const CategoryModel &category);
    void _showCategoryDialog(std::optional<CategoryModel> category);
    // The coroutines take their arguments by value, because they keep them across an awaited
    // request.
    QCoro::Task<> _saveCategory(QPointer<AppDialog> dialog, QPointer<CustomButton> saveButton,
                                std::optional<CategoryModel> category, QString name, QString description);
    QCoro::Task<> _deleteCategory(CategoryModel category);

    // A reference member, so the container has to outlive the screen.
    ProviderContainer &m_container;
    backoffice_detail::ListPage *m_page = nullptr;
    QStackedWidget *m_body = nullptr;
    // Kept as a plain QWidget, since it is a centred spinner with no behaviour of its own.
    QWidget *m_progress = nullptr;
    ErrorView *m_error = nullptr;
    EmptyView *m_empty = nullptr;
    backoffice_detail::CardList *m_list = nullptr;
};
