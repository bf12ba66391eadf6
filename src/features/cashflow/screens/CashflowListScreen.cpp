/*
 * Lists cash-book entries from the cashflow notifier under All, Cash In and Cash Out tabs, with a
 * date and reconciled filter and voiding. The body stack holds a spinner, the error view, an empty
 * view, and a rows page with a summary band above a lazy list of CashflowCard rows. _show picks
 * the page from the notifier state and tells the list how many rows _rows() can bind. Tab changes,
 * clicks on the current tab and the filter dialog's Clear and Apply all call _loadTab, which sends
 * currentFilters() to the notifier. Date picking and voiding are coroutines that recheck the
 * screen and the notifier after each await.
 */
#include "features/cashflow/screens/CashflowListScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/DatePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PageAppBar.h"
#include "core/widgets/ReasonDialog.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WidgetKit.h"
#include "features/cashflow/screens/CashbookScreenParts.h"
#include "features/cashflow/screens/CashflowCard.h"
#include "features/cashflow/screens/CashflowSummaryBand.h"
#include "features/shared/providers/CashflowProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace cashbook_detail;
using namespace cashflow_detail;

namespace {

// The earliest day either picker offers, and the end picker's lower bound while no start is set.
const QDate firstSelectableDay(2020, 1, 1);

// A row of the filter dialog: an icon, a title and a value under it; a
// click anywhere on it runs onPressed.
class FilterRow : public QWidget
{
public:
    // Built without a parent; it gets one when the dialog body takes it.
    FilterRow(const QString &icon, const QString &title)
    {
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 8, 4, 8);
        row->setSpacing(16);
        row->addWidget(WidgetKit::iconLabel(icon, AppColors::icon, 24, IconStyle::filled));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(WidgetKit::textLabel(title, AppTypography::bodyLarge().font(), AppColors::textPrimary));
        m_value = WidgetKit::textLabel({}, AppTypography::bodyMedium().font(), AppColors::textSecondary);
        m_value->setObjectName(QStringLiteral("value"));
        texts->addWidget(m_value);
        row->addLayout(texts, 1);
    }
    void setOnPressed(std::function<void()> onPressed) { m_onPressed = std::move(onPressed); }
    void setValue(const std::optional<QDate> &day)
    {
        // A chosen day is shown at midnight through the same date formatter the cards use.
        m_value->setText(day ? Formatters::date(QDateTime(*day, QTime(0, 0))) : QObject::tr("Not set"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only on a left-button release inside the row.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPressed)
            m_onPressed();
    }

private:
    std::function<void()> m_onPressed;
    QLabel *m_value = nullptr;
};

// The type a tab loads: none for "All".
std::optional<QString> typeOfTab(int index)
{
    // The order matches the tab labels: 0 All, 1 Cash In, 2 Cash Out. Any other index, -1
    // included, sends no type.
    switch (index) {
    case 1:
        return QStringLiteral("in");
    case 2:
        return QStringLiteral("out");
    default:
        return std::nullopt;
    }
}

// Filter days go to the notifier as midnight date-times; an unset day stays unset.
std::optional<QDateTime> midnight(const std::optional<QDate> &day)
{
    return day ? std::optional<QDateTime>(QDateTime(*day, QTime(0, 0))) : std::nullopt;
}

} // namespace

CashflowListScreen::CashflowListScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("cashflowListScreen"));
    m_tabs = cashbookTabs(QStringLiteral("cashflowTabs"), {tr("All"), tr("Cash In"), tr("Cash Out")});
    // A click on the shown tab loads it again; a change of tab loads once.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        // QTabBar emits tabBarClicked before it changes the index, so this compares against the
        // tab shown before the click.
        if (index == m_tabs->currentIndex())
            _loadTab();
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { _loadTab(); });

    m_addButton = new CustomButton({.text = tr("Add Transaction"),
                                    .onPressed = [this] { _push(QStringLiteral("add-cashflow")); },
                                    .size = ButtonSize::large,
                                    .icon = QStringLiteral("add")});
    m_addButton->setObjectName(QStringLiteral("addTransactionButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(
        {.appBar = _buildAppBar(), .tabBar = m_tabs, .body = _buildBody(), .floatingActionButton = m_addButton}));
    // Only shows the holder's present state; the constructor sends no load request itself.
    _watch(container.read(cashflowNotifierProvider));
}

QWidget *CashflowListScreen::_buildAppBar()
{
    AppBar *bar = AppBar::forPage(this, tr("Cashflow"));
    // Filter opens the dialog, and Categories pushes a named route.
    m_filterButton = PageAppBar::addAction(bar, QStringLiteral("filter_list"), tr("Filter"), [this] {
        _showFilterDialog();
    });
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    m_categoriesButton = PageAppBar::addAction(bar, QStringLiteral("category"), tr("Categories"), [this] {
        _push(QStringLiteral("cashflow-categories"));
    });
    m_categoriesButton->setObjectName(QStringLiteral("categoriesButton"));
    return bar;
}

QWidget *CashflowListScreen::_buildBody()
{
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("cashflowBody"));
    // Must stay at index 0: _show selects the loading view by index.
    m_body->addWidget(centredSpinner());
    m_errorView = stateErrorView([this] { _retry(); });
    m_body->addWidget(m_errorView);
    m_empty = new EmptyView({.icon = QStringLiteral("account_balance_wallet"),
                             .title = tr("No cashflow transactions"),
                             .message = tr("Add your first transaction")});
    m_empty->setObjectName(QStringLiteral("empty"));
    m_body->addWidget(m_empty);

    m_rowsPage = new QWidget;
    m_rowsPage->setObjectName(QStringLiteral("rows"));
    auto *column = new QVBoxLayout(m_rowsPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_summary = new CashflowSummaryBand;
    auto *band = new QWidget;
    auto *bandRow = new QVBoxLayout(band);
    bandRow->setContentsMargins(16, 16, 16, 8);
    bandRow->addWidget(m_summary);
    column->addWidget(band);
    // These actions are copied into every card the list creates.
    CashflowCard::Actions actions{
        .onVoid = [this](const CashflowModel &entry) { _voidFlow(entry); },
        .onTap = [this](const CashflowModel &) {
            showNotice(this, tr("Posted transactions are immutable. Void it and create a corrected entry if needed."));
        }};
    // create builds one CashflowCard per row widget, and bind fills a row with the entry at its
    // index in _rows().
    m_list = new LazyListView({.estimatedRowHeight = 96, .spacing = 10, .margins = {16, 8, 16, 96}},
                              {.create = [actions](int, QWidget *parent) { return new CashflowCard(actions, parent); },
                               .bind = [this](QWidget *row, int index) {
                                   // Safe only for indexes below the count _show last gave the
                                   // list.
                                   static_cast<CashflowCard *>(row)->setEntry(_rows().at(index));
                               }});
    m_list->setObjectName(QStringLiteral("cashflowList"));
    m_list->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_list, 1);
    m_body->addWidget(m_rowsPage);
    return m_body;
}

QString CashflowListScreen::bodyView() const
{
    return m_body->currentWidget()->objectName();
}

CashflowFilters CashflowListScreen::currentFilters() const
{
    // Combines the current tab's type with the dates and reconciled flag the filter dialog stored.
    return {.type = typeOfTab(m_tabs->currentIndex()),
            .startDate = midnight(m_startDate),
            .endDate = midnight(m_endDate),
            .reconciledOnly = m_reconciledOnly};
}

// Follows a holder: the first one, or the new one a "Retry" made.
void CashflowListScreen::_watch(CashflowNotifier &notifier)
{
    // Only one holder drives _show at a time; on the first call there is no connection to drop.
    disconnect(m_watching);
    m_notifier = &notifier;
    m_watching = connect(&notifier, &ProviderHolder::changed, this, &CashflowListScreen::_show);
    _show();
}

const QList<CashflowModel> &CashflowListScreen::_rows() const
{
    // A function-static empty list lets this always return a valid reference. While loading it is
    // returned even when an older value exists.
    static const QList<CashflowModel> none;
    if (!m_notifier || !m_notifier->state().hasValue() || m_notifier->state().isLoading())
        return none;
    return m_notifier->state().value();
}

void CashflowListScreen::_show()
{
    if (!m_notifier)
        return;
    const auto &state = m_notifier->state();
    // Checked in order: loading, error, empty, then rows.
    if (state.isLoading()) {
        m_body->setCurrentIndex(0);
    } else if (state.hasError()) {
        m_errorView->setMessage(stateErrorText(state.error()));
        m_body->setCurrentWidget(m_errorView);
    } else if (state.value().isEmpty()) {
        m_body->setCurrentWidget(m_empty);
    } else {
        // The summary band gets every entry of the value, not just the rows the list has built.
        m_summary->setRows(state.value());
        m_body->setCurrentWidget(m_rowsPage);
    }
    // Runs after every state, so loading, error and empty set the count to 0 and the list never
    // binds an index past _rows().
    m_list->setItemCount(int(_rows().size()));
}

void CashflowListScreen::_loadTab()
{
    // The load changes the holder's state, and the changed signal brings the screen back to _show.
    if (m_notifier)
        m_notifier->loadCashflows(currentFilters());
}

void CashflowListScreen::_retry()
{
    // The fresh holder's state is shown as it is; no filters are sent to it here.
    _watch(m_container.recreate(cashflowNotifierProvider));
}

void CashflowListScreen::_push(const QString &name)
{
    // Nothing happens if no router is found for this widget.
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(name);
}

void CashflowListScreen::_showFilterDialog()
{
    auto *dialog = new AppDialog(this, {.title = tr("Filter Cashflows"), .width = 420});
    // Lets _pickDate tell whether the dialog is still open when the picker returns.
    QPointer<QWidget> guard(dialog);
    auto *start = new FilterRow(QStringLiteral("calendar_today"), tr("Start Date"));
    auto *end = new FilterRow(QStringLiteral("calendar_today"), tr("End Date"));
    start->setObjectName(QStringLiteral("startDateRow"));
    end->setObjectName(QStringLiteral("endDateRow"));
    // Each choice shows in the dialog at once.
    const std::function<void()> showDates = [this, start, end] {
        start->setValue(m_startDate);
        end->setValue(m_endDate);
    };
    // _pickDate is a coroutine: this lambda starts it and returns at its first await.
    start->setOnPressed([this, guard, showDates] { _pickDate(true, guard, showDates); });
    end->setOnPressed([this, guard, showDates] { _pickDate(false, guard, showDates); });
    // Fills both rows with the stored dates, or "Not set", before the dialog opens.
    showDates();
    dialog->body()->addWidget(start);
    dialog->body()->addWidget(end);

    auto *reconciledRow = new QHBoxLayout;
    reconciledRow->setContentsMargins(4, 8, 4, 8);
    reconciledRow->addWidget(WidgetKit::textLabel(tr("Show Reconciled Only"), AppTypography::bodyLarge().font(),
                                                  AppColors::textPrimary),
                             1);
    auto *reconciled = new ToggleSwitch(AppColors::primary);
    reconciled->setObjectName(QStringLiteral("reconciledSwitch"));
    reconciled->setChecked(m_reconciledOnly);
    // The switch writes m_reconciledOnly as soon as it toggles, not on Apply.
    connect(reconciled, &QAbstractButton::toggled, this, [this](bool on) { m_reconciledOnly = on; });
    reconciledRow->addWidget(reconciled);
    dialog->body()->addLayout(reconciledRow);

    // Dismissed any other way, the choices stay for the next load.
    dialog->addAction(tr("Clear"), [this, dialog] {
        // The filters are cleared before _loadTab, so currentFilters() reads the empty values.
        m_startDate.reset();
        m_endDate.reset();
        m_reconciledOnly = false;
        dialog->done(0);
        _loadTab();
    });
    dialog->addAction(
        tr("Apply"),
        [this, dialog] {
            // Apply loads with the dates and flag the rows and the switch have already stored.
            dialog->done(1);
            _loadTab();
        },
        ButtonVariant::primary);
    dialog->open();
}

QCoro::Task<> CashflowListScreen::_pickDate(bool start, QPointer<QWidget> dialog, std::function<void()> showDates)
{
    // lastDate is today, so no future day can be chosen.
    const QDate today = Clock::now().date();
    DatePicker::Options options{.initialDate = today, .firstDate = firstSelectableDay, .lastDate = today};
    if (start) {
        options.initialDate = m_startDate.value_or(today);
    } else {
        // The end lies on or after the start: a start after the chosen end
        // opens the picker on the start.
        options.firstDate = m_startDate.value_or(firstSelectableDay);
        // Worked example: start 10 March, no end, today 20 March gives initial day qBound(10
        // March, 20 March, 20 March) = 20 March. With an end of 5 March, the initial day becomes
        // 10 March.
        options.initialDate = qBound(options.firstDate, m_endDate.value_or(today), options.lastDate);
    }
    QPointer self(this);
    const std::optional<QDate> day = co_await DatePicker::instance().pickDate(this, options);
    // A cancelled picker leaves both stored dates as they were.
    if (!self || !day)
        co_return;
    (start ? m_startDate : m_endDate) = *day;
    // If the dialog has closed, the day is still stored for the next load but nothing is redrawn.
    if (dialog)
        showDates();
}

QCoro::Task<> CashflowListScreen::_voidFlow(CashflowModel entry)
{
    QPointer self(this);
    ReasonDialog::Texts texts{.title = tr("Void Transaction"),
                              .message = tr("This preserves the financial audit trail and removes the entry from totals."),
                              .cancelLabel = tr("Cancel"),
                              .confirmLabel = tr("Void")};
    // Cancelling the reason dialog yields nullopt, and nothing is voided.
    const std::optional<QString> reason = co_await ReasonDialog::ask(this, std::move(texts));
    if (!self || !reason || !m_notifier)
        co_return;
    // Snapshot, so the void and its failure report use the same holder even if a Retry swaps
    // m_notifier meanwhile.
    QPointer<CashflowNotifier> notifier = m_notifier;
    const bool voided = co_await notifier->voidCashflow(entry.id, *reason);
    // If the holder is gone after the void, the screen returns without showing success or failure.
    if (!self || !notifier)
        co_return;
    if (voided)
        showSuccess(this, tr("Transaction voided"));
    else
        KeptWrite::showIfKept(this, notifier->lastWriteFailure());
}
