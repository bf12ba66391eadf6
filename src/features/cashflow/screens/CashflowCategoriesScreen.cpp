/*
 * Shows the cash-book categories held by the category notifier on Income and Expense pages, and
 * drives create, update and delete through that notifier. The body stack holds a spinner at index
 * 0, the error view, and the tab pages. Each tab page is itself a stack of an empty view (index 0)
 * and a card list (index 1). _watch binds to a notifier and _show re-renders on every changed
 * signal; Retry recreates the provider and binds again. _showDialog builds the add/edit form,
 * _save awaits the write and closes the dialog, and _delete confirms and then awaits deletion.
 * QPointer guards recheck the screen, the dialog and the notifier after each await.
 */
#include "features/cashflow/screens/CashflowCategoriesScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CaptionedField.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WidgetKit.h"
#include "features/cashflow/screens/CashbookScreenParts.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/shared/providers/CashflowProviders.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using namespace backoffice_detail;
using namespace cashbook_detail;

namespace {

// A grey pill marking an inactive category; the object-name selector keeps the style sheet on the
// badge.
QWidget *inactiveBadge()
{
    auto *badge = WidgetKit::textLabel(QObject::tr("Inactive"), AppTypography::labelSmall().withWeight(600).font(),
                                       AppColors::grey700);
    badge->setObjectName(QStringLiteral("inactiveBadge"));
    badge->setContentsMargins(8, 2, 8, 2);
    badge->setStyleSheet(QStringLiteral("#inactiveBadge { background: %1; border-radius: 8px; }")
                             .arg(AppTheme::cssColor(AppColors::grey200)));
    return badge;
}

// The dialog may already be deleted, or closed by the user while a save was pending; done() is
// sent only to a live, unfinished dialog.
bool isOpen(const QPointer<AppDialog> &dialog)
{
    return dialog && !dialog->isFinished();
}

} // namespace

CashflowCategoriesScreen::CashflowCategoriesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("cashflowCategoriesScreen"));
    // Tab index equals page index in m_pages (0 Income, 1 Expense), because currentChanged is
    // wired straight to setCurrentIndex below.
    m_tabs = cashbookTabs(QStringLiteral("categoryTabs"), {tr("Income"), tr("Expense")});

    m_body = new QStackedWidget;
    // Must stay at index 0: _show selects the loading view by index, not by widget.
    m_body->addWidget(centredSpinner());
    // Retry swaps the provider's holder for a fresh one and watches that one; _watch drops the
    // connection to the old holder.
    m_errorView = stateErrorView([this] { _watch(m_container.recreate(cashflowCategoryNotifierProvider)); });
    m_body->addWidget(m_errorView);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("tabs"));
    const QString emptyTexts[2] = {tr("No income categories"), tr("No expense categories")};
    for (int tab = 0; tab < 2; ++tab) {
        m_tabPages[tab] = new QStackedWidget;
        auto *empty = new EmptyView({.icon = QStringLiteral("category"), .title = emptyTexts[tab]});
        empty->setObjectName(QStringLiteral("empty"));
        // The empty view goes in at index 0 and the list at index 1, matching the index _fillPage
        // chooses.
        m_tabPages[tab]->addWidget(empty);
        m_lists[tab] = new CardList;
        m_tabPages[tab]->addWidget(m_lists[tab]);
        m_pages->addWidget(m_tabPages[tab]);
    }
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_body->addWidget(m_pages);

    m_addButton = new CustomButton({.text = tr("Add Category"),
                                    .onPressed = [this] { _showDialog(std::nullopt); },
                                    .size = ButtonSize::large,
                                    .icon = QStringLiteral("add")});
    m_addButton->setObjectName(QStringLiteral("addCategoryButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold({.appBar = AppBar::forPage(this, tr("Cashflow Categories")),
                                            .tabBar = m_tabs,
                                            .body = m_body,
                                            .floatingActionButton = m_addButton}));
    // Runs _show at once, so the first render reflects whatever state the holder already has.
    _watch(container.read(cashflowCategoryNotifierProvider));
}

QString CashflowCategoriesScreen::bodyView() const
{
    return m_body->currentWidget()->objectName();
}

QStringList CashflowCategoriesScreen::namesOnTab(int tab) const
{
    QStringList names;
    // A tab that shows its empty view yields no names, even if the list still holds cards.
    if (m_tabPages[tab]->currentWidget() != m_lists[tab])
        return names;
    for (QWidget *card : m_lists[tab]->cards())
        names << card->findChild<QLabel *>(QStringLiteral("categoryName"))->text();
    return names;
}

QWidget *CashflowCategoriesScreen::cardOf(const QString &name) const
{
    // Income is searched before Expense and the first match wins, so a name found on both pages
    // returns the Income card.
    for (CardList *list : m_lists)
        for (QWidget *card : list->cards())
            if (card->findChild<QLabel *>(QStringLiteral("categoryName"))->text() == name)
                return card;
    return nullptr;
}

// Follows a holder: the first one, or the new one a "Retry" made.
void CashflowCategoriesScreen::_watch(CashflowCategoryNotifier &notifier)
{
    // Only one holder drives _show at a time. On the first call m_watching holds no connection, so
    // this disconnect does nothing.
    disconnect(m_watching);
    m_notifier = &notifier;
    m_watching = connect(&notifier, &ProviderHolder::changed, this, &CashflowCategoriesScreen::_show);
    _show();
}

void CashflowCategoriesScreen::_show()
{
    // m_notifier is a QPointer; if the holder has been destroyed, the screen keeps whatever it
    // last showed.
    if (!m_notifier)
        return;
    const auto &state = m_notifier->state();
    // Loading is checked before error and value, so a reload shows the spinner even while an older
    // value exists.
    if (state.isLoading()) {
        m_body->setCurrentIndex(0);
    } else if (state.hasError()) {
        m_errorView->setMessage(stateErrorText(state.error()));
        m_body->setCurrentWidget(m_errorView);
    } else {
        QList<CashflowCategoryModel> income;
        QList<CashflowCategoryModel> expense;
        // A category that is neither income nor expense lands on neither page.
        for (const CashflowCategoryModel &category : state.value()) {
            if (category.isIncome())
                income << category;
            else if (category.isExpense())
                expense << category;
        }
        _fillPage(0, income);
        _fillPage(1, expense);
        m_body->setCurrentWidget(m_pages);
    }
}

void CashflowCategoriesScreen::_fillPage(int tab, const QList<CashflowCategoryModel> &categories)
{
    QList<QWidget *> cards;
    for (const CashflowCategoryModel &category : categories)
        cards << _buildCard(category);
    m_lists[tab]->setCards(cards);
    // A category list with no items shows the empty view (0); any category shows the list (1).
    m_tabPages[tab]->setCurrentIndex(categories.isEmpty() ? 0 : 1);
}

QWidget *CashflowCategoriesScreen::_buildCard(const CashflowCategoryModel &category)
{
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The inactive badge goes in before the menu, so the menu stays at the row's end.
    if (!category.isActive)
        row->addWidget(inactiveBadge());
    auto *menu = new RowMenuButton;
    menu->setObjectName(QStringLiteral("categoryMenu"));
    // The lambdas capture the category by value, so Edit and Delete act on the snapshot taken when
    // the card was built.
    menu->addEntry(tr("Edit"), QStringLiteral("edit"), AppColors::textPrimary, [this, category] { _showDialog(category); });
    menu->addEntry(tr("Delete"), QString(), AppColors::error, [this, category] { _delete(category); });
    row->addWidget(menu);

    auto *card = new ListCard(directionBadge(category.isIncome(), BadgeShape::circle, 40), trailing);
    card->setObjectName(QStringLiteral("categoryCard"));
    card->addText(category.name, AppTypography::bodyLarge().withWeight(700).font(), AppColors::textPrimary,
                  QStringLiteral("categoryName"));
    if (category.description)
        card->addText(*category.description, AppTypography::bodyMedium().font(), AppColors::textSecondary,
                      QStringLiteral("categoryDescription"));
    return card;
}

void CashflowCategoriesScreen::_showDialog(std::optional<CashflowCategoryModel> category)
{
    // nullopt opens an empty Add form; a category opens a prefilled Edit form.
    const bool editing = category.has_value();
    auto *dialog = new AppDialog(this, {.title = editing ? tr("Edit Category") : tr("Add Category"), .width = 440});
    auto *name = new CustomInput({.label = tr("Category Name")});
    name->setObjectName(QStringLiteral("nameInput"));
    // The item data ("income" or "expense") is what findData matches and what the save sends as
    // "type".
    auto *type = dropdown(QStringLiteral("typeDropdown"));
    type->addItem(tr("Income"), QStringLiteral("income"));
    type->addItem(tr("Expense"), QStringLiteral("expense"));
    auto *description = new CustomInput({.label = tr("Description (Optional)"), .inputType = InputType::multiline, .maxLines = 3});
    description->setObjectName(QStringLiteral("descriptionInput"));
    auto *active = new ToggleSwitch(AppColors::success);
    active->setObjectName(QStringLiteral("activeSwitch"));
    // New categories start active; editing overwrites this below.
    active->setChecked(true);
    if (editing) {
        name->setText(category->name);
        // A type that matches no item makes findData return -1, which qMax turns into index 0,
        // Income.
        type->setCurrentIndex(qMax(0, type->findData(category->type)));
        description->setText(category->description.value_or(QString()));
        active->setChecked(category->isActive);
    }
    dialog->body()->addWidget(name);
    dialog->body()->addWidget(new CaptionedField(tr("Type"), type));
    dialog->body()->addWidget(description);
    dialog->body()->addWidget(switchRow(tr("Active"), QString(), active));
    dialog->addAction(tr("Cancel"), AppDialog::noAnswer);
    // Lets _save tell whether the dialog is still alive once the write finishes.
    QPointer<AppDialog> guard(dialog);
    // Given an empty function, the Save action does nothing by itself; the handler set next
    // validates first and closes the dialog only through _save.
    CustomButton *save = dialog->addAction(editing ? tr("Update") : tr("Add"), std::function<void()>(),
                                           ButtonVariant::primary);
    save->setOnPressed([this, guard, save, category, name, type, description, active] {
        const QString trimmed = name->text().trimmed();
        // A name that is empty after trimming shows an error and leaves the dialog open with the
        // user's input.
        if (trimmed.isEmpty()) {
            showFailure(this, tr("Please enter category name"));
            return;
        }
        const QString about = description->text().trimmed();
        Json body = Json::object();
        body["name"] = json::toStd(trimmed);
        body["type"] = json::toStd(type->currentData().toString());
        // A blank description is sent as JSON null rather than as an empty string.
        body["description"] = about.isEmpty() ? Json() : Json(json::toStd(about));
        body["is_active"] = active->isChecked();
        // The button shows loading until _save closes the dialog.
        save->setLoading(true);
        _save(guard, category, std::move(body));
    });
    dialog->open();
    name->editor()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> CashflowCategoriesScreen::_save(QPointer<AppDialog> dialog, std::optional<CashflowCategoryModel> category,
                                              Json body)
{
    QPointer self(this);
    // Snapshot of the holder, so a Retry that swaps m_notifier during the write doesn't change
    // where the failure is read from.
    QPointer<CashflowCategoryNotifier> notifier = m_notifier;
    if (!notifier)
        co_return;
    bool succeeded = false;
    // An update reports a bool; a create counts as succeeded when it returns a value.
    if (category)
        succeeded = co_await notifier->updateCategory(category->id, std::move(body));
    else
        succeeded = (co_await notifier->createCategory(std::move(body))).has_value();
    if (!self)
        co_return;
    // The dialog closes after success and after failure alike; a failure is then reported through
    // KeptWrite.
    if (isOpen(dialog))
        dialog->done(1);
    // If the notifier was destroyed during the write, a failure shows nothing.
    if (succeeded)
        showSuccess(this, category ? tr("Category updated") : tr("Category created"));
    else if (notifier)
        KeptWrite::showIfKept(this, notifier->lastWriteFailure());
}

QCoro::Task<> CashflowCategoriesScreen::_delete(CashflowCategoryModel category)
{
    auto *dialog = new AppDialog(this, {.title = tr("Delete Category"), .width = 400});
    QLabel *question = WidgetKit::plainLabel(tr("Are you sure you want to delete this category?"));
    question->setWordWrap(true);
    question->setFont(AppTypography::bodyMedium().font());
    dialog->body()->addWidget(question);
    // Answer 0 is Cancel and 1 is Delete; any other result, a dismissal included, goes through the
    // same early return as Cancel.
    dialog->addAction(tr("Cancel"), 0);
    dialog->addAction(tr("Delete"), 1, ButtonVariant::danger);
    QPointer self(this);
    dialog->open();
    const int answer = co_await dialog->answer();
    // The screen or the holder may have gone while the confirmation was open.
    if (!self || answer != 1 || !m_notifier)
        co_return;
    QPointer<CashflowCategoryNotifier> notifier = m_notifier;
    // Snapshot taken after the answer, so the deletion and its failure report use the same holder.
    const bool deleted = co_await notifier->deleteCategory(category.id);
    if (!self)
        co_return;
    if (deleted)
        showSuccess(this, tr("Category deleted"));
    else if (notifier)
        KeptWrite::showIfKept(this, notifier->lastWriteFailure());
}
