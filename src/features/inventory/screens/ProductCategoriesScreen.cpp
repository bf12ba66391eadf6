/*
 * Lists the shop's product categories as cards on a ListPage and lets the user add, edit and
 * delete them. The body is a stack of four states (progress, error, empty, card list), and
 * _showState picks one from the current value of categoriesProvider each time that holder signals
 * changed. The add/edit dialog and the delete confirmation hand off to _saveCategory and
 * _deleteCategory. These call CategoryService and then invalidate categoriesProvider, so the cards
 * are rebuilt through the same changed signal rather than edited in place. Both coroutines hold
 * `this` and the dialog in QPointers, because either may be gone by the time an awaited request
 * returns.
 */
#include "features/inventory/screens/ProductCategoriesScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace backoffice_detail;

namespace {

constexpr QColor titleColor = AppColors::coolGray900;
constexpr QColor descriptionColor = AppColors::coolGray500;
constexpr QColor lightOrange = AppColors::systemOrange12;
constexpr QColor menuText = AppColors::coolGray700;

// A dialog counts as open only while the pointer still reaches it and it has not finished. The
// coroutines check this after an await, so that done() is never called on a dialog the user
// already closed or that was destroyed.
bool isDialogOpen(const QPointer<AppDialog> &dialog)
{
    return dialog && !dialog->isFinished();
}

} // namespace

ProductCategoriesScreen::ProductCategoriesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new ListPage(tr("Product Categories"), this);
    // Passing nullopt opens the dialog in add mode: empty fields and an "Add" button.
    m_page->setFloatingButton(QStringLiteral("add"), tr("Add Category"), [this] { _showCategoryDialog(std::nullopt); });
    layout->addWidget(m_page);

    m_body = new QStackedWidget(m_page);
    m_progress = centredProgress(m_body);
    // Retry only invalidates the provider. The fresh fetch emits changed, and _showState then
    // moves from the error view to the new state.
    m_error = new ErrorView({.title = tr("Failed to load categories"),
                             .onRetry = [&container] { container.invalidate(categoriesProvider); }},
                            m_body);
    m_empty = new EmptyView({.icon = QStringLiteral("category"), .title = tr("No categories yet"),
                             .message = tr("Create your first product category")},
                            m_body);
    m_list = new CardList(m_body);
    // Stack order has no meaning, because _showState selects a page by its widget pointer, not by
    // its index.
    for (QWidget *state : {m_progress, static_cast<QWidget *>(m_error), static_cast<QWidget *>(m_empty),
                           static_cast<QWidget *>(m_list)})
        m_body->addWidget(state);
    m_page->setBody(m_body);

    // Fetch afresh on every opening; a first read fetches anyway.
    const bool loadedBefore = container.exists(categoriesProvider);
    // exists is read before read() because read creates the holder and starts its first fetch.
    // Checked afterwards, it would always be true, and a first opening would fetch twice.
    auto &categories = container.read(categoriesProvider);
    connect(&categories, &ProviderHolder::changed, this, &ProductCategoriesScreen::_showState);
    if (loadedBefore)
        QTimer::singleShot(0, this, [&container] { container.invalidate(categoriesProvider); });
    // Shows the present value at once. Without this call, the stack would stay on its first page
    // until the next changed signal.
    _showState();
}

void ProductCategoriesScreen::_showState()
{
    const auto &value = m_container.read(categoriesProvider).value();
    // An error wins over any value the holder still carries, so a failed reload shows the error
    // view rather than the older list.
    if (value.hasError()) {
        m_error->setMessage(getErrorMessage(value.error()));
        m_body->setCurrentWidget(m_error);
        return;
    }
    // No error and no value means the first load is still running.
    if (!value.hasValue()) {
        m_body->setCurrentWidget(m_progress);
        return;
    }
    const QList<CategoryModel> &categories = value.value();
    if (categories.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
        return;
    }
    // Each change rebuilds every card from the new list and hands the whole set to the card list.
    QList<QWidget *> cards;
    for (const CategoryModel &category : categories)
        cards.append(_buildCard(category));
    m_list->setCards(cards);
    m_body->setCurrentWidget(m_list);
}

QWidget *ProductCategoriesScreen::_buildCard(const CategoryModel &category)
{
    auto *avatar = new CircleBadge(
        {.icon = QStringLiteral("category"), .foreground = AppTheme::primaryColor, .background = lightOrange});
    auto *menu = new RowMenuButton;
    // Both lambdas copy the category, so Edit and Delete act on the values this card was built
    // from.
    menu->addEntry(tr("Edit"), QStringLiteral("edit"), menuText, [this, category] { _showCategoryDialog(category); });
    menu->addEntry(tr("Delete"), QStringLiteral("delete"), AppTheme::errorColor,
                   [this, category] { _deleteCategory(category); });

    auto *card = new ListCard(avatar, menu);
    card->setObjectName(QStringLiteral("categoryCard"));
    card->addText(category.name, AppTypography::bodyLarge().withWeight(600).font(), titleColor,
                  QStringLiteral("categoryName"));
    // A missing description and an empty one both leave the card with its name line only.
    if (const QString description = category.description.value_or(QString()); !description.isEmpty())
        card->addText(description, AppTypography::bodyMedium().font(), descriptionColor,
                      QStringLiteral("categoryDescription"));
    return card;
}

void ProductCategoriesScreen::_showCategoryDialog(std::optional<CategoryModel> category)
{
    const bool editing = category.has_value();
    auto *dialog = new AppDialog(this, {.title = editing ? tr("Edit Category") : tr("Add Category"), .width = 440});
    auto *name = new CustomInput({.label = tr("Category Name"), .hint = tr("e.g., Electronics, Groceries")});
    auto *description = new CustomInput(
        {.label = tr("Description (optional)"), .inputType = InputType::multiline, .maxLines = 2});
    if (editing) {
        name->setText(category->name);
        description->setText(category->description.value_or(QString()));
    }
    dialog->body()->addWidget(name);
    dialog->body()->addWidget(description);
    // Cancel closes the dialog with no answer, and nothing is saved.
    dialog->addAction(tr("Cancel"), AppDialog::noAnswer);
    QPointer<AppDialog> guard(dialog);
    // Save is added with an empty callback and wired afterwards, so that its handler can capture
    // the button itself for the loading state.
    auto *save = dialog->addAction(editing ? tr("Update") : tr("Add"), std::function<void()>(), ButtonVariant::primary);
    // The field texts are read when Save is pressed, not when the dialog opens. Each press starts
    // a separate _saveCategory run.
    save->setOnPressed([this, guard, save, category, name, description] {
        _saveCategory(guard, save, category, name->text(), description->text());
    });
    dialog->open();
    name->editor()->setFocus(Qt::OtherFocusReason);
}

// All parameters are taken by value so they live in the coroutine frame across the await. The
// dialog and button are QPointers because either may be destroyed meanwhile.
QCoro::Task<> ProductCategoriesScreen::_saveCategory(QPointer<AppDialog> dialog, QPointer<CustomButton> saveButton,
                                                     std::optional<CategoryModel> category, QString name,
                                                     QString description)
{
    QPointer self(this);
    const QString trimmedName = name.trimmed();
    // A blank or whitespace-only name, such as "   ", is rejected before any request. The dialog
    // stays open.
    if (trimmedName.isEmpty()) {
        SnackBar::error(this, tr("Please enter a category name"));
        co_return;
    }
    // The description is sent trimmed, and as an empty string when left blank. New and edited
    // categories are always sent as active.
    const Json body = {{"name", json::toStd(trimmedName)},
                       {"description", json::toStd(description.trimmed())},
                       {"is_active", true}};
    // Taken into locals before the await, so the code after it does not reach the container
    // through a `this` that may no longer exist.
    ProviderContainer &container = m_container;
    CategoryService &service = container.read(categoryServiceProvider);
    // The button is reset only on failure; on success the dialog closes with it.
    saveButton->setLoading(true);
    try {
        if (category)
            co_await service.updateCategory(category->id, body);
        else
            co_await service.createCategory(body);
        // The shared list is invalidated before the screen check, so it reloads even if the screen
        // closed during the request.
        container.invalidate(categoriesProvider);
        if (!self || !isDialogOpen(dialog))
            co_return;
        dialog->done(1);
        SnackBar::success(this, category ? tr("Category updated successfully") : tr("Category added successfully"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !isDialogOpen(dialog))
            co_return;
        // When showIfKept takes the failure as a kept write and shows it, the dialog closes as it
        // would on success. Otherwise the button is re-enabled and the error shown, leaving the
        // dialog open for another try.
        if (KeptWrite::showIfKept(this, error)) {
            dialog->done(1); // sent later: the dialog is done
            co_return;
        }
        if (saveButton)
            saveButton->setLoading(false);
        SnackBar::error(this, getErrorMessage(error));
    }
}

QCoro::Task<> ProductCategoriesScreen::_deleteCategory(CategoryModel category)
{
    QPointer self(this);
    auto *confirm = new AppDialog(this, {.title = tr("Delete Category"), .width = 440});
    auto *question = WidgetKit::plainLabel(tr("Are you sure you want to delete \"%1\"?\n\n"
                                   "Note: Products in this category will need to be reassigned.")
                                    .arg(category.name));
    question->setObjectName(QStringLiteral("confirmText"));
    question->setWordWrap(true);
    // Plain text, so a category name containing markup is shown literally inside the quoted
    // question.
    question->setTextFormat(Qt::PlainText);
    question->setFont(AppTypography::bodyMedium().font());
    question->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(descriptionColor)));
    confirm->body()->addWidget(question);
    confirm->addAction(tr("Cancel"), 0);
    confirm->addAction(tr("Delete"), 1, ButtonVariant::danger);
    confirm->open();
    const int answer = co_await confirm->answer();
    // Only answer 1 (Delete) goes on. Cancel, or closing the dialog otherwise, ends here, as does
    // the screen closing while the dialog was open.
    if (!self || answer != 1)
        co_return;

    ProviderContainer &container = m_container;
    try {
        co_await container.read(categoryServiceProvider).deleteCategory(category.id);
        // The list is reloaded whether or not the screen is still there; only the snack bar needs
        // the screen.
        container.invalidate(categoriesProvider);
        if (self)
            SnackBar::success(this, tr("Category deleted successfully"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // On failure the list is not invalidated. A kept write gets showIfKept's own message, and
        // any other error gets a snack bar.
        if (self && !KeptWrite::showIfKept(this, error))
            SnackBar::error(this, getErrorMessage(error));
    }
}
