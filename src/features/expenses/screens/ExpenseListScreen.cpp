/*
 * Lists expenses from the shared expense list notifier, filtered by search text, category, payment
 * method and date range, and lets each row be opened or marked paid or unpaid. The constructor
 * builds the search strip, a hidden filter panel and a four-page list area, then connects the list
 * and category holders to _showList and _showCategories. Each control ends in _applyFilters, which
 * builds ExpenseFilters from the member fields and the current search text and asks the notifier
 * to load. m_fillingControls is set while code itself changes a control, so the control's signal
 * handlers skip their own filter loads. Rows are a LazyListView bound by index into the notifier's
 * current state.
 */
#include "features/expenses/screens/ExpenseListScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/DatePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CaptionedField.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/PageAppBar.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SearchLine.h"
#include "core/widgets/WidgetKit.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/ExpenseCard.h"
#include "features/expenses/screens/ExpenseScreenParts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace expense_detail;
using expenses::Expense;

namespace {

// Earliest day the date-range picker offers; the latest is today according to Clock::now.
const QDate firstSelectableDay(2020, 1, 1);

// Shared setup for the category and payment-method dropdowns.
QComboBox *dropdown(const QString &objectName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setMinimumHeight(40);
    combo->setFocusPolicy(Qt::StrongFocus);
    return combo;
}

} // namespace

ExpenseListScreen::ExpenseListScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_expenses(container.read(expenseListProvider)),
      m_categories(container.read(expenseCategoriesProvider))
{
    setObjectName(QStringLiteral("expenseListScreen"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildSearch());
    column->addWidget(_buildFilterPanel());
    column->addWidget(_buildListArea(), 1);

    // The floating button opens the named route "add-expense"; nothing happens when no router is
    // found.
    m_addButton = new CustomButton({.text = tr("Add Expense"),
                                    .onPressed = [this] {
                                        if (AppRouter *router = AppRouter::of(this))
                                            router->pushNamed(QStringLiteral("add-expense"));
                                    },
                                    .size = ButtonSize::large,
                                    .icon = QStringLiteral("add")});
    m_addButton->setObjectName(QStringLiteral("addExpenseButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold({.appBar = _buildAppBar(), .body = body, .floatingActionButton = m_addButton}));

    // Both holders are connected before the first _show calls below, so the initial state is drawn
    // and every later change redraws it.
    connect(&m_expenses, &ProviderHolder::changed, this, &ExpenseListScreen::_showList);
    connect(&m_categories, &ProviderHolder::changed, this, &ExpenseListScreen::_showCategories);
    _showList();
    _showCategories();
    _showDateRange();
    // After the first frame: dropped while the holder's own first load runs.
    QTimer::singleShot(0, this, [this] { m_expenses.loadExpenses(); });
}

QWidget *ExpenseListScreen::_buildAppBar()
{
    AppBar *bar = AppBar::forPage(this, tr("Expenses"));
    // The toggle icon is outlined while the panel is hidden and filled while it is shown;
    // _toggleFilters switches between the two.
    m_filterToggle = PageAppBar::addAction(bar, QStringLiteral("filter_alt"), tr("Filters"), [this] { _toggleFilters(); });
    m_filterToggle->setObjectName(QStringLiteral("filterToggle"));
    m_filterToggle->setIcon(AppIcons::icon(QStringLiteral("filter_alt"), AppColors::grey800, IconStyle::outlined));
    QToolButton *refresh = PageAppBar::addAction(bar, QStringLiteral("refresh"), tr("Refresh"), [this] { _refreshAll(); });
    refresh->setObjectName(QStringLiteral("refreshButton"));
    QToolButton *categories = PageAppBar::addAction(bar, QStringLiteral("category"), tr("Expense Categories"), [this] {
        if (AppRouter *router = AppRouter::of(this))
            router->pushNamed(QStringLiteral("expense-categories"));
    });
    categories->setObjectName(QStringLiteral("categoriesButton"));
    return bar;
}

QWidget *ExpenseListScreen::_buildSearch()
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 12, 16, 12);
    auto *search = new SearchLine(tr("Search expenses..."));
    search->setObjectName(QStringLiteral("expenseSearch"));
    m_search = search;
    m_clearSearch = search->clearAction();
    // The clear is wrapped in m_fillingControls so the textChanged handler does not schedule a
    // delayed load; the filters are then applied at once.
    connect(m_clearSearch, &QAction::triggered, this, [this] {
        m_fillingControls = true;
        m_search->clear();
        m_fillingControls = false;
        _applyFilters();
    });
    connect(m_search, &QLineEdit::textChanged, this, &ExpenseListScreen::_onSearchChanged);
    row->addWidget(m_search);
    return strip;
}

QWidget *ExpenseListScreen::_buildFilterPanel()
{
    m_filterPanel = new QWidget;
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    m_filterPanel->setAttribute(Qt::WA_StyledBackground);
    m_filterPanel->setStyleSheet(QStringLiteral("#filterPanel { background: %1; }").arg(AppTheme::cssColor(AppColors::grey100)));
    auto *column = new QVBoxLayout(m_filterPanel);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);

    // Field pages: 0 an indeterminate progress bar (range 0..0), 1 an empty widget when the
    // categories fail to load, 2 the captioned dropdown; _showCategories selects among them.
    m_categoryField = new QStackedWidget;
    m_categoryField->setObjectName(QStringLiteral("categoryField"));
    auto *progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("categoryProgress"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    m_categoryField->addWidget(CentredPage::middle(progress));
    m_categoryField->addWidget(new QWidget); // nothing on an error
    m_categoryDropdown = dropdown(QStringLiteral("categoryDropdown"));
    m_categoryField->addWidget(new CaptionedField(tr("Category"), m_categoryDropdown, CaptionedField::Style::compact));
    // Index -1 occurs while the combo is cleared. Item 0, "All Categories", has no data, so its
    // invalid QVariant becomes nullopt, meaning no category filter.
    connect(m_categoryDropdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_fillingControls || index < 0)
            return;
        const QVariant id = m_categoryDropdown->itemData(index);
        m_categoryId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
        _applyFilters();
    });
    column->addWidget(m_categoryField);

    m_methodDropdown = dropdown(QStringLiteral("paymentMethodDropdown"));
    // "All Methods" carries no data, so choosing it clears the payment-method filter by the same
    // rule as the category dropdown.
    m_methodDropdown->addItem(tr("All Methods"));
    for (const QString &method : Expense::paymentMethods())
        m_methodDropdown->addItem(method, method);
    connect(m_methodDropdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_fillingControls || index < 0)
            return;
        const QVariant method = m_methodDropdown->itemData(index);
        m_paymentMethod = method.isValid() ? std::optional<QString>(method.toString()) : std::nullopt;
        _applyFilters();
    });
    column->addWidget(new CaptionedField(tr("Payment Method"), m_methodDropdown, CaptionedField::Style::compact));

    auto *dates = new QHBoxLayout;
    m_dateRangeButton = new CustomButton({.onPressed = [this] { _selectDateRange(); },
                                          .variant = ButtonVariant::secondary,
                                          .icon = QStringLiteral("calendar_today"),
                                          .isFullWidth = true});
    m_dateRangeButton->setObjectName(QStringLiteral("dateRangeButton"));
    dates->addWidget(m_dateRangeButton, 1);
    m_clearDates = new QToolButton;
    m_clearDates->setObjectName(QStringLiteral("clearDatesButton"));
    m_clearDates->setAutoRaise(true);
    m_clearDates->setToolTip(tr("Clear dates"));
    m_clearDates->setIcon(AppIcons::icon(QStringLiteral("clear"), AppColors::icon));
    connect(m_clearDates, &QToolButton::clicked, this, [this] { _clearDates(); });
    dates->addWidget(m_clearDates);
    column->addLayout(dates);

    m_clearAll = new CustomButton({.text = tr("Clear All Filters"),
                                   .onPressed = [this] { _clearFilters(); },
                                   .variant = ButtonVariant::text,
                                   .isFullWidth = true});
    m_clearAll->setObjectName(QStringLiteral("clearAllFilters"));
    column->addWidget(m_clearAll);

    // The panel starts hidden, in step with the outlined toggle icon set in _buildAppBar.
    m_filterPanel->setVisible(false);
    return m_filterPanel;
}

QWidget *ExpenseListScreen::_buildListArea()
{
    // Page order matters: 0 loading, 1 error, 2 empty, 3 rows. _showList switches by these
    // indices, and listView reports the object name of the current page.
    m_listArea = new QStackedWidget;
    m_listArea->setObjectName(QStringLiteral("expenseListArea"));

    auto *loading = CentredPage::middle(new BusySpinner(36, AppColors::primary));
    loading->setObjectName(QStringLiteral("loading"));
    m_listArea->addWidget(loading);

    m_errorView = new ErrorView({.onRetry = [this] { m_expenses.refresh(); }});
    m_errorView->setObjectName(QStringLiteral("error"));
    m_listArea->addWidget(m_errorView);

    auto *empty = new EmptyView({.icon = QStringLiteral("receipt_long"),
                                 .title = tr("No expenses found"),
                                 .message = tr("Tap + to add your first expense")});
    empty->setObjectName(QStringLiteral("empty"));
    m_listArea->addWidget(empty);

    ExpenseCard::Actions actions{.onOpen = [this](const Expense &e) { _open(e); },
                                 .onMarkPaid = [this](const Expense &e) { _markAsPaid(e); },
                                 .onMarkUnpaid = [this](const Expense &e) { _markAsUnpaid(e); }};
    // Cards are created once with shared actions and rebound by index; bind reads the notifier's
    // state at call time, so the item count set in _showList must match that list.
    m_list = new LazyListView({.estimatedRowHeight = 132, .spacing = 12, .margins = {16, 4, 16, 96}},
                              {.create = [actions](int, QWidget *parent) { return new ExpenseCard(actions, parent); },
                               .bind = [this](QWidget *row, int index) {
                                   static_cast<ExpenseCard *>(row)->setExpense(m_expenses.state().expenses.at(index));
                               }});
    m_list->setObjectName(QStringLiteral("rows"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Pulling the list triggers the notifier's refresh.
    m_pull = new PullToRefresh(m_list, [this] { return m_expenses.refresh(); });
    m_listArea->addWidget(m_list);
    return m_listArea;
}

QString ExpenseListScreen::listView() const
{
    return m_listArea->currentWidget()->objectName();
}

// Both ends are required, otherwise the placeholder is returned; each end shows an abbreviated
// month and day with no year, joined by " - ".
QString ExpenseListScreen::dateRangeLabel(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    if (!start || !end)
        return tr("Select Date Range");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(start->date(), QStringLiteral("MMM d")) + QStringLiteral(" - ")
         + english.toString(end->date(), QStringLiteral("MMM d"));
}

// The clear action's visibility follows the text even while m_fillingControls is set. Typing "a"
// and then "ab" starts two timers: the first sees "ab" instead of "a" and does nothing, and only
// the second loads.
void ExpenseListScreen::_onSearchChanged(const QString &text)
{
    m_clearSearch->setVisible(!text.isEmpty());
    if (m_fillingControls)
        return;
    // Every keystroke has its own check; only a text left alone that long loads.
    QTimer::singleShot(AppDurations::current().expenseSearchWait, this, [this, text] {
        if (m_search->text() == text)
            _applyFilters();
    });
}

// An empty search text becomes nullopt, so no search filter is sent; the ordering is always newest
// incurred date first.
QCoro::Task<> ExpenseListScreen::_applyFilters()
{
    const QString text = m_search->text();
    ExpenseFilters filters{.categoryId = m_categoryId,
                           .paymentMethod = m_paymentMethod,
                           .search = text.isEmpty() ? std::nullopt : std::optional<QString>(text),
                           .startDate = m_startDate,
                           .endDate = m_endDate,
                           .ordering = QStringLiteral("-incurred_on")};
    return m_expenses.loadExpenses(std::move(filters));
}

// Dropdown indices are set while m_fillingControls is on, so their handlers do not load; the
// filter fields are therefore reset by hand, and a single load runs at the end.
void ExpenseListScreen::_clearFilters()
{
    m_fillingControls = true;
    m_search->clear();
    m_categoryDropdown->setCurrentIndex(0);
    m_methodDropdown->setCurrentIndex(0);
    m_fillingControls = false;
    m_categoryId.reset();
    m_paymentMethod.reset();
    m_startDate.reset();
    m_endDate.reset();
    _showDateRange();
    _applyFilters();
}

// An existing range is preselected only when both ends are set. Cancelling, or closing the screen
// during the picker, leaves the filters unchanged; picked days are stored at midnight.
QCoro::Task<> ExpenseListScreen::_selectDateRange()
{
    QPointer self(this);
    DatePicker::RangeOptions options{.firstDate = firstSelectableDay, .lastDate = Clock::now().date()};
    if (m_startDate && m_endDate)
        options.initialRange = DatePicker::Range{m_startDate->date(), m_endDate->date()};
    const std::optional<DatePicker::Range> range = co_await DatePicker::instance().pickDateRange(this, options);
    if (!self || !range)
        co_return;
    m_startDate = QDateTime(range->start, QTime(0, 0));
    m_endDate = QDateTime(range->end, QTime(0, 0));
    _showDateRange();
    _applyFilters();
}

void ExpenseListScreen::_clearDates()
{
    m_startDate.reset();
    m_endDate.reset();
    _showDateRange();
    _applyFilters();
}

// Only toggles visibility; the filter values stay in effect while the panel is hidden.
void ExpenseListScreen::_toggleFilters()
{
    m_showFilters = !m_showFilters;
    m_filterPanel->setVisible(m_showFilters);
    m_filterToggle->setIcon(AppIcons::icon(QStringLiteral("filter_alt"), AppColors::grey800,
                                           m_showFilters ? IconStyle::filled : IconStyle::outlined));
}

// Reloads the list and the categories together; each change reaches the screen through its own
// holder's changed signal.
void ExpenseListScreen::_refreshAll()
{
    m_expenses.refresh();
    m_categories.refresh();
}

// The expense is taken by value so its id outlives the card that sent it. Errors go to
// KeptWrite::showIfKept first and otherwise show a plain message, only while the screen is alive.
QCoro::Task<> ExpenseListScreen::_markAsPaid(Expense expense)
{
    QPointer self(this);
    try {
        co_await m_expenses.markAsPaid(expense.id);
        if (self)
            showMessage(this, tr("Expense marked as paid"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && !KeptWrite::showIfKept(this, error))
            showMessage(this, tr("Error: ") + errorText(error));
    }
}

// Only failures are reported here; a successful unmark shows no message.
QCoro::Task<> ExpenseListScreen::_markAsUnpaid(Expense expense)
{
    QPointer self(this);
    try {
        co_await m_expenses.markAsUnpaid(expense.id);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            showMessage(this, tr("Error: ") + errorText(error));
    }
}

// Opens the "expense-detail" route with the expense id as its "id" parameter.
void ExpenseListScreen::_open(const Expense &expense)
{
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(QStringLiteral("expense-detail"), {{QStringLiteral("id"), expense.id}});
}

// The loading, error and empty pages appear only when there are no rows; once rows exist the list
// stays visible during a reload or after a failed one.
void ExpenseListScreen::_showList()
{
    const ExpenseListState &state = m_expenses.state();
    const bool noRows = state.expenses.isEmpty();
    if (noRows && state.isLoading) {
        m_listArea->setCurrentIndex(0);
    } else if (noRows && state.error) {
        m_errorView->setMessage(*state.error);
        m_listArea->setCurrentIndex(1);
    } else if (noRows) {
        m_listArea->setCurrentIndex(2);
    } else {
        m_listArea->setCurrentWidget(m_list);
    }
    // The item count is updated on every path, including the empty ones.
    m_list->setItemCount(int(state.expenses.size()));
}

// Loading shows the progress bar and an error shows the blank page, both leaving the dropdown as
// it was; otherwise the dropdown is rebuilt and keeps the chosen category when it still exists.
void ExpenseListScreen::_showCategories()
{
    const auto &value = m_categories.value();
    if (value.isLoading()) {
        m_categoryField->setCurrentIndex(0);
        return;
    }
    if (value.hasError()) {
        m_categoryField->setCurrentIndex(1);
        return;
    }
    m_fillingControls = true;
    m_categoryDropdown->clear();
    m_categoryDropdown->addItem(tr("All Categories"));
    for (const auto &category : value.value())
        m_categoryDropdown->addItem(category.name, category.id);
    // findData returns -1 when the chosen id is no longer in the new list; qMax then shows "All
    // Categories", and the block below drops the filter and reloads.
    const int chosen = m_categoryId ? m_categoryDropdown->findData(*m_categoryId) : 0;
    m_categoryDropdown->setCurrentIndex(qMax(0, chosen));
    m_fillingControls = false;
    m_categoryField->setCurrentIndex(2);
    if (chosen < 0) {
        // The chosen category is gone: the list must stop filtering by it.
        m_categoryId.reset();
        _applyFilters();
    }
}

// The clear-dates button is shown only while a start date is set, which the picker always sets
// together with an end date.
void ExpenseListScreen::_showDateRange()
{
    m_dateRangeButton->setText(dateRangeLabel(m_startDate, m_endDate));
    m_clearDates->setVisible(m_startDate.has_value());
}
