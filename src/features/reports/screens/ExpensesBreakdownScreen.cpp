/*
 * Loads the expenses of a date range from "/expenses/" and shows them in a stack that switches
 * between a progress view, an error view and one lazy list. _load fetches the rows, turns the
 * reply into an ExpensesBreakdown and calls _render, which picks the stack page. The list is flat:
 * _itemCount and _itemAt map each index to a summary card, an optional category section, an
 * expenses heading, and then either the expense rows or one empty placeholder. _createItem builds
 * a widget for each kind, and _bindItem fills it from m_breakdown for its index.
 */
#include "features/reports/screens/ExpensesBreakdownScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/screens/LedgerRow.h"
#include "features/reports/screens/RangeTotalCard.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

constexpr QColor red = AppColors::systemRed;
constexpr qint64 defaultRangeSeconds = 2592000; // 30 days of 24 hours

// The text of a member sent as text or a number; nullopt otherwise.
std::optional<QString> textOf(const Json &row, const char *key)
{
    const Json &value = json::member(row, key);
    if (value.is_string())
        return json::toQString(value.get<std::string>());
    // Numbers go through displayText, so an amount sent as a number still gives text instead of
    // falling back to the caller's default.
    if (value.is_number())
        return json::displayText(value);
    return std::nullopt;
}

// A section title with a grey count line under it.
class SectionHeading : public QWidget
{
public:
    SectionHeading(const QString &objectName, const QString &title, QWidget *parent) : QWidget(parent)
    {
        setObjectName(objectName);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(2);
        column->addWidget(textLabel(title, AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary,
                                    this));
        m_count = textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, this);
        m_count->setObjectName(QStringLiteral("sectionCount"));
        column->addWidget(m_count);
    }

    // An empty count hides the label, so the heading takes only the title's height.
    void setCount(const QString &count)
    {
        m_count->setText(count);
        m_count->setVisible(!count.isEmpty());
    }

private:
    QLabel *m_count;
};

QWidget *emptyExpenses(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noExpenses"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 32, 0, 32);
    column->setSpacing(12);
    column->addWidget(iconLabel(QStringLiteral("receipt_long"), AppColors::grey300, 64, IconStyle::outlined, view), 0,
                      Qt::AlignHCenter);
    column->addWidget(textLabel(QObject::tr("No expenses in this period"), AppTypography::bodyLarge().font(),
                                AppColors::textSecondary, view),
                      0, Qt::AlignHCenter);
    return view;
}

} // namespace

ExpensesBreakdownScreen::ExpensesBreakdownScreen(ProviderContainer &container, std::optional<QString> startDate,
                                                 std::optional<QString> endDate, std::optional<QString> category,
                                                 QWidget *parent)
    : QWidget(parent), m_container(container), m_startDate(std::move(startDate)), m_endDate(std::move(endDate)),
      m_category(std::move(category))
{
    setObjectName(QStringLiteral("expensesBreakdownScreen"));
    AppTypography::loadFonts();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The app bar holds the back handler, so the handler checks through a guarded pointer that the
    // screen still exists before it looks up the router.
    QPointer<QWidget> self(this);
    m_appBar = new AppBar({.title = m_category ? *m_category : tr("Expenses Breakdown"),
                           .onBack =
                               [self] {
                                   if (AppRouter *router = self ? AppRouter::of(self) : nullptr)
                                       router->pop();
                               },
                           .fill = red},
                          this);
    column->addWidget(m_appBar);

    m_stack = new QStackedWidget(this);
    m_progress = ProgressIndicator::centred(m_stack);
    m_stack->addWidget(m_progress);
    // Retry starts a new load without awaiting it; the outcome reaches the screen through _render.
    m_errorView = new ErrorView({.title = tr("Error loading data"), .onRetry = [this] { _load(); }}, m_stack);
    m_stack->addWidget(m_errorView);
    // Every row kind comes from _itemAt, so create and bind must agree with it on which kind sits
    // at which index.
    m_list = new LazyListView({.estimatedRowHeight = 72, .spacing = 12, .margins = {16, 16, 16, 16}},
                              {.kindOf = [this](int index) { return int(_itemAt(index).first); },
                               .create = [this](int kind, QWidget *parent) { return _createItem(kind, parent); },
                               .bind = [this](QWidget *cell, int index) { _bindItem(cell, index); }},
                              m_stack);
    m_list->setObjectName(QStringLiteral("expensesBreakdownList"));
    m_stack->addWidget(m_list);
    // Pulling awaits the same _load task, so the refresh stays active until the reply or the
    // failure has been handled.
    new PullToRefresh(m_list, [this] { return _load(); });
    column->addWidget(m_stack, 1);

    // This call comes last because _render switches stack pages and sets the list count, and both
    // need every widget above to exist.
    _load();
}

QWidget *ExpensesBreakdownScreen::shownView() const
{
    return m_stack->currentWidget();
}

ExpensesBreakdownScreen::Range ExpensesBreakdownScreen::_range() const
{
    // Both dates or neither: one alone is ignored. A date that does not parse fails the load.
    if (m_startDate && m_endDate)
        return {IsoDateTime::parse(*m_startDate).date(), IsoDateTime::parse(*m_endDate).date()};
    // With no usable pair of dates, the range ends today and starts 30 days before the start of
    // today.
    const QDateTime today = Clock::now().date().startOfDay();
    return {today.addSecs(-defaultRangeSeconds).date(), today.date()};
}

QCoro::Task<> ExpensesBreakdownScreen::_load()
{
    // Each load takes a new generation. A reply that arrives after a newer load has started, or
    // after the screen is gone, returns without touching any state, so only the latest load clears
    // m_isLoading.
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    // The old error is cleared before the first render, so the progress page shows during the load
    // and not a previous error.
    m_error = nullptr;
    _render();
    QPointer self(this);
    ApiClient &client = m_container.read(apiClientProvider);
    try {
        // The range is built inside the try, so a date that fails to parse ends up in m_error just
        // like a failed request.
        const Range range = _range();
        const QList<QPair<QString, QString>> query{
            {QStringLiteral("incurred_on__gte"), report_parts::isoDay(range.start)},
            {QStringLiteral("incurred_on__lte"), report_parts::isoDay(range.end)},
            {QStringLiteral("page_size"), QStringLiteral("10000")},
        };
        const ApiResponse response = co_await client.get(QStringLiteral("/expenses/"), query);
        if (!self || generation != m_generation)
            co_return;
        // m_shownRange is set only together with the breakdown, so the summary card labels the
        // range its figures came from.
        m_breakdown = ExpensesBreakdown::fromReply(response.data, m_category);
        m_shownRange = range;
    } catch (...) {
        if (!self || generation != m_generation)
            co_return;
        m_error = std::current_exception();
    }
    m_isLoading = false;
    _render();
}

void ExpensesBreakdownScreen::_render()
{
    // An authentication failure keeps the progress page showing and does not open the error view.
    if (m_isLoading || (m_error && isAuthError(m_error))) {
        m_stack->setCurrentWidget(m_progress);
    } else if (m_error) {
        m_errorView->setMessage(getErrorMessage(m_error));
        m_stack->setCurrentWidget(m_errorView);
    } else {
        // The count is set before the list is shown, so its rows match the current breakdown.
        m_list->setItemCount(_itemCount());
        m_stack->setCurrentWidget(m_list);
    }
}

bool ExpensesBreakdownScreen::_showsCategories() const
{
    // Category rows are left out when the screen is already limited to one category or when the
    // reply has no category totals.
    return !m_category && !m_breakdown.categoryTotals.isEmpty();
}

int ExpensesBreakdownScreen::_itemCount() const
{
    // Example: with no category filter, three category totals and five expenses, the count is 1 +
    // (1 + 3) + 1 + 5 = 11. With no expenses, the expense part counts 1 for the empty placeholder.
    const int categories = _showsCategories() ? 1 + int(m_breakdown.categoryTotals.size()) : 0;
    const int expenses = m_breakdown.rows.empty() ? 1 : int(m_breakdown.rows.size());
    return 1 + categories + 1 + expenses;
}

std::pair<ExpensesBreakdownScreen::Item, int> ExpensesBreakdownScreen::_itemAt(int index) const
{
    if (index == 0)
        return {Item::Summary, 0};
    // From here on, index counts from the item after the summary.
    --index;
    if (_showsCategories()) {
        if (index == 0)
            return {Item::CategoriesHeader, 0};
        // Example with three categories: list index 2 arrives here as 1 and maps to category 0.
        // List index 5 arrives as 4, is past 3, and drops by 4 to 0, which is the expenses
        // heading.
        if (index <= m_breakdown.categoryTotals.size())
            return {Item::Category, index - 1};
        index -= 1 + int(m_breakdown.categoryTotals.size());
    }
    if (index == 0)
        return {Item::ExpensesHeader, 0};
    // The second value is a position in rows; for Empty it is 0 and not used.
    return {m_breakdown.rows.empty() ? Item::Empty : Item::Expense, index - 1};
}

QString ExpensesBreakdownScreen::kindAt(int index) const
{
    // The order must match the Item enum, because the enum value indexes this array.
    static const char *const names[] = {"summary", "categoriesHeader", "category", "expensesHeader", "expense", "empty"};
    return QString::fromLatin1(names[int(_itemAt(index).first)]);
}

QWidget *ExpensesBreakdownScreen::_createItem(int kind, QWidget *parent)
{
    switch (Item(kind)) {
    case Item::Summary: {
        // The holder stays empty here; _bindItem puts a new card into it on each bind.
        auto *holder = new QWidget(parent);
        holder->setObjectName(QStringLiteral("summary"));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        return holder;
    }
    case Item::CategoriesHeader:
        return new SectionHeading(QStringLiteral("categoriesHeader"), tr("By Category"), parent);
    case Item::ExpensesHeader:
        return new SectionHeading(QStringLiteral("expensesHeader"), tr("All Expenses"), parent);
    case Item::Category:
    case Item::Expense:
        return new LedgerRow(parent);
    case Item::Empty:
        return emptyExpenses(parent);
    }
    // Reached only for a kind outside the enum.
    return new QWidget(parent);
}

void ExpensesBreakdownScreen::_bindItem(QWidget *cell, int index)
{
    const auto [item, at] = _itemAt(index);
    switch (item) {
    case Item::Summary: {
        QLayout *layout = cell->layout();
        // A reused holder still has the card from its last bind, so it is emptied before the new
        // card goes in.
        while (QLayoutItem *old = layout->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        // The label reads start then end, and only the end date carries the year.
        const QString rangeLabel = report_parts::formatDate(m_shownRange.start, QStringLiteral("MMM d")) + " - "
                                   + report_parts::formatDate(m_shownRange.end, QStringLiteral("MMM d, yyyy"));
        layout->addWidget(new RangeTotalCard(
            {.title = m_category ? *m_category : tr("Total Expenses"),
             .rangeLabel = rangeLabel,
             .amount = Formatters::currency(m_breakdown.totalAmount),
             .footnote = QString::number(m_breakdown.rows.size()) + tr(" transactions"),
             .color = red},
            cell));
        break;
    }
    case Item::CategoriesHeader:
        // The category section shows no count line.
        static_cast<SectionHeading *>(cell)->setCount({});
        break;
    case Item::ExpensesHeader:
        static_cast<SectionHeading *>(cell)->setCount(QString::number(m_breakdown.rows.size()) + tr(" expenses"));
        break;
    case Item::Category: {
        const auto &[name, amount] = m_breakdown.categoryTotals.at(at);
        static_cast<LedgerRow *>(cell)->setEntry(
            {.icon = QStringLiteral("category"),
             .color = red,
             .title = name,
             .subtitle = QString::number(m_breakdown.shareOf(amount), 'f', 1) + tr("% of total"),
             .amount = Formatters::currency(amount)});
        break;
    }
    case Item::Expense: {
        const Json &row = m_breakdown.rows.at(size_t(at));
        const Json category = ExpensesBreakdown::categoryOf(row);
        // The subtitle starts as the category text. It gains " • " and the day only when
        // incurred_on is a string that parses.
        QString subtitle = json::displayText(category);
        const Json &incurred = json::member(row, "incurred_on");
        if (incurred.is_string()) {
            if (const auto day = IsoDateTime::tryParse(json::toQString(incurred.get<std::string>())))
                subtitle += QStringLiteral(" • ") + report_parts::formatDate(day->date(), QStringLiteral("MMM d"));
        }
        static_cast<LedgerRow *>(cell)->setEntry({.icon = QStringLiteral("receipt"),
                                                  .color = red,
                                                  .title = textOf(row, "description").value_or(tr("No description")),
                                                  .subtitle = subtitle,
                                                  .amount = Formatters::currency(ExpensesBreakdown::amountOf(row))});
        break;
    }
    case Item::Empty:
        break;
    }
}
