/*
 * Lists expense categories fetched straight from the API and lets the user add, edit and delete
 * them through dialogs. _loadCategories fills m_categories, and _showState hands them to
 * FetchedListBody, which builds one card per item through _buildCard. Saves and deletes go through
 * the API client. Afterwards they reload this list and, when it exists, the shared
 * ExpenseCategoriesNotifier that the add form and the expense list read. A generation counter
 * drops load results that a newer load has overtaken.
 */
#include "features/expenses/screens/ExpenseCategoriesScreen.h"

#include "core/services/ApiClientProvider.h"
#include "core/services/ApiPath.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/ExpenseScreenParts.h"
#include "features/inventory/screens/BackOfficeListParts.h"

#include <QVBoxLayout>

using namespace backoffice_detail;
using namespace expense_detail;

namespace {

const QString categoriesPath = QStringLiteral("/expense-categories/");

// Builds "/expense-categories/<id>/", passing the id through ApiPath::segment before it joins the
// path.
QString categoryPath(const Json &category)
{
    return categoriesPath + ApiPath::segment(json::displayText(json::member(category, "id"))) + QLatin1Char('/');
}

// The member's text; empty when absent or null.
QString textOf(const Json &category, const char *key)
{
    const Json &value = json::member(category, key);
    return value.is_null() ? QString() : json::displayText(value);
}

// Throws FormatException for any body that is not a JSON array, so the load reports an error
// rather than treating it as an empty list.
QList<Json> categoriesOf(const Json &body)
{
    if (!body.is_array())
        throw FormatException(QStringLiteral("Expense categories are not a list"));
    return QList<Json>(body.begin(), body.end());
}

// An edit keeps the category's own flag; a category without one counts as active.
bool isActive(const std::optional<Json> &category)
{
    if (!category)
        return true;
    const Json &flag = json::member(*category, "is_active");
    return flag.is_boolean() ? flag.get<bool>() : true;
}

// The drop-downs of the expense list and the add form follow the shared
// categories; one not built yet loads when it is first read.
void reloadSharedCategories(ProviderContainer &container)
{
    // Checks exists first so this never builds the notifier just to reload it.
    if (container.exists(expenseCategoriesProvider))
        container.read(expenseCategoriesProvider).loadCategories();
}

// A dialog counts as open only while it still exists and has not finished, for example not after
// Cancel closed it during a pending save.
bool isDialogOpen(const QPointer<AppDialog> &dialog)
{
    return dialog && !dialog->isFinished();
}

} // namespace

// Loading starts in the constructor, so the body shows its loading state straight away.
ExpenseCategoriesScreen::ExpenseCategoriesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("expenseCategoriesScreen"));
    m_body = new FetchedListBody(tr("No categories"));
    m_addButton = new CustomButton({.text = tr("Add Category"),
                                    .onPressed = [this] { _showAddDialog(std::nullopt); },
                                    .size = ButtonSize::large,
                                    .icon = QStringLiteral("add")});
    m_addButton->setObjectName(QStringLiteral("addCategoryButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold({.appBar = AppBar::forPage(this, tr("Expense Categories")),
                                            .body = m_body,
                                            .floatingActionButton = m_addButton}));
    _loadCategories();
}

QCoro::Task<> ExpenseCategoriesScreen::_loadCategories()
{
    QPointer self(this);
    // Each call bumps the generation, and a response is applied only if no later load started
    // meanwhile, for example when a reload after a save overtakes the first load.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    _showState();
    ApiClient &client = m_container.read(apiClientProvider);
    try {
        const ApiResponse response = co_await client.get(categoriesPath);
        // Parsing happens before the self check, so a malformed body goes to the catch and
        // produces a message.
        QList<Json> categories = categoriesOf(response.data);
        if (!self || generation != m_loadGeneration)
            co_return;
        m_categories = std::move(categories);
        m_loading = false;
        _showState();
    } catch (...) {
        // On failure the previous list stays; only the loading flag clears and a message is shown.
        const QString message = getErrorMessage(std::current_exception());
        if (!self || generation != m_loadGeneration)
            co_return;
        m_loading = false;
        _showState();
        showMessage(this, message);
    }
}

void ExpenseCategoriesScreen::_showState()
{
    // FetchedListBody gets the loading flag, the items and a builder that _buildCard serves for
    // each item.
    m_body->show(m_loading, m_categories, [this](const Json &item) { return _buildCard(item); });
}

QWidget *ExpenseCategoriesScreen::_buildCard(const Json &category)
{
    auto *menu = new RowMenuButton;
    menu->setObjectName(QStringLiteral("categoryMenu"));
    // Each entry captures its category by value, so it acts on the row it was built for.
    menu->addEntry(tr("Edit"), QString(), AppColors::textPrimary, [this, category] { _showAddDialog(category); });
    menu->addEntry(tr("Delete"), QString(), AppColors::error, [this, category] { _deleteCategory(category); });

    auto *card = new ListCard(nullptr, menu);
    card->setObjectName(QStringLiteral("categoryCard"));
    card->addText(textOf(category, "name"), AppTypography::bodyLarge().withWeight(600).font(), AppColors::textPrimary,
                  QStringLiteral("categoryName"));
    card->addText(textOf(category, "description"), AppTypography::bodyMedium().font(), AppColors::textSecondary,
                  QStringLiteral("categoryDescription"));
    return card;
}

void ExpenseCategoriesScreen::_showAddDialog(std::optional<Json> category)
{
    const bool editing = category.has_value();
    auto *dialog = new AppDialog(this, {.title = editing ? tr("Edit Category") : tr("Add Category"), .width = 440});
    auto *name = new CustomInput({.label = tr("Name")});
    name->setObjectName(QStringLiteral("nameInput"));
    auto *description = new CustomInput({.label = tr("Description"), .inputType = InputType::multiline, .maxLines = 3});
    description->setObjectName(QStringLiteral("descriptionInput"));
    // A present category means edit; its name and description prefill the inputs, and absent or
    // null members show as empty.
    if (editing) {
        name->setText(textOf(*category, "name"));
        description->setText(textOf(*category, "description"));
    }
    dialog->body()->addWidget(name);
    dialog->body()->addWidget(description);
    dialog->addAction(tr("Cancel"), AppDialog::noAnswer);
    // guard becomes null if the dialog is deleted, so _saveCategory can check it after its await.
    QPointer<AppDialog> guard(dialog);
    auto *save = dialog->addAction(editing ? tr("Update") : tr("Add"), std::function<void()>(), ButtonVariant::primary);
    // The body is built when the button is pressed, from the inputs' current text. is_active comes
    // from the edited category, or true for a new one.
    save->setOnPressed([this, guard, save, category, name, description] {
        // Sent as typed: the backend decides what it accepts.
        Json body = {{"name", json::toStd(name->text())},
                     {"description", json::toStd(description->text())},
                     {"is_active", isActive(category)}};
        _saveCategory(guard, save, category, std::move(body));
    });
    dialog->open();
    name->editor()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> ExpenseCategoriesScreen::_saveCategory(QPointer<AppDialog> dialog, QPointer<CustomButton> saveButton,
                                                     std::optional<Json> category, Json body)
{
    QPointer self(this);
    ApiClient &client = m_container.read(apiClientProvider);
    // The button stays loading for the whole request and is reset only on a plain failure, because
    // success and a kept write both close the dialog.
    saveButton->setLoading(true);
    try {
        if (category)
            co_await client.put(categoryPath(*category), std::move(body));
        else
            co_await client.post(categoriesPath, std::move(body));
        // A result arriving after the screen or the dialog has closed is dropped, so nothing
        // reloads or shows a message.
        if (!self || !isDialogOpen(dialog))
            co_return;
        dialog->done(1);
        // Reloads this list and the shared categories so the drop-downs on other screens see the
        // change.
        _reloadAfterChange();
        showMessage(this, category ? tr("Category updated") : tr("Category added"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !isDialogOpen(dialog))
            co_return;
        if (KeptWrite::showIfKept(this, error)) {
            dialog->done(1); // sent later: the dialog is done
            co_return;
        }
        if (saveButton)
            saveButton->setLoading(false);
        showMessage(this, getErrorMessage(error));
    }
}

// On success the shared categories reload even if the screen has closed, and this list reloads
// only if the screen still exists.
QCoro::Task<> ExpenseCategoriesScreen::_deleteCategory(Json category)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    ApiClient &client = container.read(apiClientProvider);
    try {
        co_await client.del(categoryPath(category));
        reloadSharedCategories(container);
        if (self)
            _loadCategories();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A write kept by the offline queue is reported by showIfKept; every other error gets a
        // message, and only while the screen exists.
        if (self && !KeptWrite::showIfKept(this, error))
            showMessage(this, getErrorMessage(error));
    }
}

void ExpenseCategoriesScreen::_reloadAfterChange()
{
    // Reloads this screen's own list, then the shared notifier if it has been built.
    _loadCategories();
    reloadSharedCategories(m_container);
}
