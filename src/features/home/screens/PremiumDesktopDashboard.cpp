/*
 * Builds the dashboard page inside a scroll area: a header with greeting and date badge, a grid of
 * stat cards, a stats note, and a bottom row holding the quick-actions and recent-sales cards.
 * Three notifier holders (auth, sale list, stats) are read once from the container. A change on
 * any of them reruns all four _update methods, which read the holders' current state and push it
 * into the widgets. Loading starts on a zero-delay timer after construction, again on each refresh
 * tap, and when the page is shown again after either load failed. Quick actions and View All
 * navigate through the AppRouter found from this widget, and do nothing when none is found.
 */
#include "features/home/screens/PremiumDesktopDashboard.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/SkeletonBlock.h"
#include "core/widgets/SkeletonPulse.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/home/screens/DashboardParts.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/DashboardStatsNote.h"
#include "features/sale/screens/FailedLoadParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace WidgetKit;
using namespace home_detail;

namespace {

// Shared page colours and counts: recentSalesShown caps the rows in the recent-sales card, and
// loadingRows sets how many placeholder rows show while loading.
constexpr QColor pageGrey = AppColors::softPage;
constexpr QColor textDark = AppColors::nearBlack;
constexpr QColor textGrey = AppColors::systemGray;
constexpr QColor cardBorder = AppColors::softBorder;
constexpr int recentSalesShown = 6;
constexpr int loadingRows = 4;

// The greeting text and its emoji symbol are kept apart so the header can show the symbol in its
// own label with an emoji font.
struct Greeting
{
    QString text;
    QString symbol;
};

// The greeting of the local hour.
Greeting greetingAt(int hour)
{
    // Hours 0 to 11 give morning, 12 to 16 afternoon, and 17 onward evening; for example hour 16
    // gives "Good Afternoon" and hour 17 gives "Good Evening".
    if (hour < 12)
        return {QObject::tr("Good Morning"), QStringLiteral("\u2600\uFE0F")};
    if (hour < 17)
        return {QObject::tr("Good Afternoon"), QStringLiteral("\U0001F324\uFE0F")};
    return {QObject::tr("Good Evening"), QStringLiteral("\U0001F319")};
}

// Returns an unparented frame that the caller must add to a layout. The selector names the frame's
// object, so the white background and rounded border apply to this frame only and not to the
// widgets inside it.
QFrame *whiteCard(const QString &objectName)
{
    auto *card = new QFrame;
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }")
                            .arg(objectName, AppTheme::cssColor(cardBorder)));
    return card;
}

// Every card heading uses this one font, weight and colour.
QLabel *cardTitle(const QString &text, QWidget *parent)
{
    return textLabel(text, poppins(18, 700), textDark, parent);
}

// The four stat cards in one row, or two rows of two where one row would
// squeeze them (the smallest windows).
class StatsGrid : public QWidget
{
public:
    // At this width or wider, all four cards sit in one row; anything narrower puts two cards in
    // each row.
    static constexpr int singleRowWidth = 900;

    explicit StatsGrid(QWidget *parent = nullptr) : QWidget(parent)
    {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        // Each card keeps halo pixels free around itself for hover growth, so two neighbouring
        // halos take 2 * halo of the gap. With a halo of 6 the spacing is 8, and the card faces
        // still end up 20 apart.
        m_grid->setSpacing(20 - 2 * StatCard::halo);
    }

    // Each new card is placed at once by rerunning the arrangement at the current width.
    void add(QWidget *card)
    {
        m_cards << card;
        _arrange(width());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        _arrange(width());
    }

private:
    // Returns early only when the column count is unchanged and every card is already in the grid.
    // The count check is needed because add() appends cards without changing the column count.
    // Otherwise all cards are removed and re-added row by row; with 2 columns, index 2 lands at
    // row 1, column 0.
    void _arrange(int width)
    {
        const int columns = width >= singleRowWidth ? 4 : 2;
        if (columns == m_columns && m_grid->count() == m_cards.size())
            return;
        m_columns = columns;
        for (QWidget *card : m_cards)
            m_grid->removeWidget(card);
        for (int i = 0; i < m_cards.size(); ++i)
            m_grid->addWidget(m_cards[i], i / columns, i % columns);
        // Unused columns get stretch 0, so after switching from four columns to two, columns 2 and
        // 3 take no width.
        for (int column = 0; column < 4; ++column)
            m_grid->setColumnStretch(column, column < columns ? 1 : 0);
    }

    QGridLayout *m_grid;
    QList<QWidget *> m_cards;
    int m_columns = 0;
};

// Makes a fixed-size skeleton bar and registers it with the given pulse, which every bar of one
// placeholder group shares.
SkeletonBlock *placeholderBar(int width, int height, SkeletonPulse *pulse, QWidget *parent)
{
    auto *bar = new SkeletonBlock(6, parent);
    bar->setFixedSize(width, height);
    pulse->add(bar);
    return bar;
}

} // namespace

// The holders are kept as references, so the container's holders must outlive this page.
PremiumDesktopDashboard::PremiumDesktopDashboard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_auth(container.read(authProvider)), m_sales(container.read(saleListProvider)),
      m_stats(container.read(dashboardStatsProvider))
{
    setObjectName(QStringLiteral("premiumDesktopDashboard"));
    // Fonts are loaded before any label is built with them.
    AppTypography::loadFonts();

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    // A resizable scroll widget makes the page follow the viewport width, so StatsGrid sees width
    // changes and can switch between one and two rows.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The selector covers both the scroll area and the page, so the grey shows behind the content
    // and in any uncovered viewport area.
    scroll->setStyleSheet(QStringLiteral("QScrollArea#dashboardScroll, QWidget#dashboardPage { background: %1; }")
                              .arg(AppTheme::cssColor(pageGrey)));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardPage"));
    auto *column = new QVBoxLayout(page);
    // The stat cards keep room around them to grow into; the rest is inset to line up.
    column->setContentsMargins(32 - StatCard::halo, 28, 32 - StatCard::halo, 32);
    column->setSpacing(24 - StatCard::halo);
    // padded gives a section side margins of one halo, so sections without hover growth line up
    // with the card faces. With a halo of 6, the outer margin of 26 plus 6 puts them 32 from the
    // edge.
    const auto padded = [page](QWidget *content) {
        auto *holder = new QWidget(page);
        auto *layout = new QHBoxLayout(holder);
        layout->setContentsMargins(StatCard::halo, 0, StatCard::halo, 0);
        layout->addWidget(content);
        return holder;
    };
    column->addWidget(padded(_buildHeader()));
    // The stats row is added unpadded, so the cards' halos fill the reduced outer margin.
    column->addWidget(_buildStatsRow());
    m_statsNote = new DashboardStatsNote(page);
    column->addWidget(padded(m_statsNote));
    auto *bottom = new QWidget(page);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(StatCard::halo, 0, StatCard::halo, 0);
    bottomRow->setSpacing(24);
    // Stretch factors 2 and 3 give quick actions two fifths of the row and recent sales three
    // fifths; AlignTop lets each card keep its own height.
    bottomRow->addWidget(_buildQuickActionsCard(), 2, Qt::AlignTop);
    bottomRow->addWidget(_buildRecentSalesCard(), 3, Qt::AlignTop);
    column->addWidget(bottom);
    // The trailing stretch keeps the sections at the top when the viewport is taller than the
    // content.
    column->addStretch(1);
    scroll->setWidget(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    fadeIn(page, 300, QEasingCurve::OutQuart);

    // The page shows the holders as they are on every change of any of them.
    const auto refreshAll = [this] {
        _updateHeader();
        _updateRefreshButton();
        _updateStats();
        _updateRecentSales();
    };
    connect(&m_auth, &ProviderHolder::changed, this, refreshAll);
    connect(&m_sales, &ProviderHolder::changed, this, refreshAll);
    connect(&m_stats, &ProviderHolder::changed, this, refreshAll);
    // One direct call fills the widgets from the holders' current state before any change signal
    // arrives.
    refreshAll();
    // Loads right after the page is set up, never while it is being built.
    QTimer::singleShot(0, this, [this] { _refreshDashboard(); });
    // _onShownAgain reloads only after a failed load, so a page shown again after good loads keeps
    // its data.
    ShownAgain::watch(this, [this] { _onShownAgain(); });
}

PremiumDesktopDashboard::~PremiumDesktopDashboard() = default;

// The greeting stack's page order matters: index 0 is the real greeting and index 1 the
// placeholder bars. Both _updateHeader and showsGreetingPlaceholder rely on these indexes.
QWidget *PremiumDesktopDashboard::_buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dashboardHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_greetingBlock = new QStackedWidget(header);
    auto *greeting = new QWidget(m_greetingBlock);
    auto *lines = new QVBoxLayout(greeting);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto *firstLine = new QHBoxLayout;
    firstLine->setSpacing(10);
    // The greeting labels start empty; _updateHeader fills them.
    m_greeting = textLabel({}, poppins(28, 700), textDark, greeting);
    m_greeting->setObjectName(QStringLiteral("dashboardGreeting"));
    firstLine->addWidget(m_greeting);
    m_symbol = plainLabel({}, greeting);
    m_symbol->setObjectName(QStringLiteral("dashboardGreetingSymbol"));
    QFont emoji;
    // The Windows emoji face, else the machine's colour emoji font.
    emoji.setFamilies({QStringLiteral("Segoe UI Emoji"), QStringLiteral("Noto Color Emoji")});
    emoji.setPixelSize(24);
    m_symbol->setFont(emoji);
    firstLine->addWidget(m_symbol);
    firstLine->addStretch(1);
    lines->addLayout(firstLine);
    m_shopName = textLabel({}, poppins(15, 400), textGrey, greeting);
    m_shopName->setObjectName(QStringLiteral("dashboardShopName"));
    lines->addWidget(m_shopName);
    m_greetingBlock->addWidget(greeting);

    auto *placeholder = new QWidget(m_greetingBlock);
    placeholder->setObjectName(QStringLiteral("dashboardGreetingPlaceholder"));
    auto *bars = new QVBoxLayout(placeholder);
    bars->setContentsMargins(0, 4, 0, 4);
    bars->setSpacing(10);
    // The pulse is owned by the placeholder page, and both of its bars share it.
    auto *pulse = new SkeletonPulse(placeholder);
    bars->addWidget(placeholderBar(280, 30, pulse, placeholder));
    bars->addWidget(placeholderBar(180, 18, pulse, placeholder));
    bars->addStretch(1);
    m_greetingBlock->addWidget(placeholder);
    row->addWidget(m_greetingBlock, 1);

    // A refresh tap runs the same loads as the start-up timer.
    m_refreshButton = new RefreshButton([this] { _refreshDashboard(); }, header);
    row->addWidget(m_refreshButton, 0, Qt::AlignVCenter);

    auto *badge = whiteCard(QStringLiteral("dashboardDateBadge"));
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(14, 8, 18, 8);
    badgeRow->setSpacing(10);
    badgeRow->addWidget(iconLabel(QStringLiteral("calendar_today"), AppTheme::primaryColor, 20, IconStyle::round, badge));
    auto *dateLines = new QVBoxLayout;
    dateLines->setSpacing(0);
    m_weekdayLine = textLabel({}, poppins(14, 600), textDark, badge);
    m_weekdayLine->setObjectName(QStringLiteral("dashboardDate"));
    dateLines->addWidget(m_weekdayLine);
    m_yearLine = textLabel({}, poppins(12, 400), textGrey, badge);
    m_yearLine->setObjectName(QStringLiteral("dashboardYear"));
    dateLines->addWidget(m_yearLine);
    badgeRow->addLayout(dateLines);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    return header;
}

// _updateStats addresses these four cards by index 0 to 3, so reordering the list changes which
// figure each card shows.
QWidget *PremiumDesktopDashboard::_buildStatsRow()
{
    auto *stats = new StatsGrid;
    stats->setObjectName(QStringLiteral("dashboardStatsRow"));
    // Every badge starts empty, and only the last two cards have a subtitle.
    const QList<StatCardData> cards{
        {tr("Today's Revenue"), QStringLiteral("attach_money"), AppColors::systemGreen, {}, true, {}},
        {tr("Today's Sales"), QStringLiteral("shopping_cart"), AppColors::systemBlue, {}, true, {}},
        {tr("Total Products"), QStringLiteral("inventory_2"), AppColors::systemOrange, {}, true, tr("in inventory")},
        {tr("Active Customers"), QStringLiteral("people"), AppColors::systemPurple, {}, true, tr("registered")},
    };
    for (const StatCardData &data : cards) {
        auto *card = new StatCard(data, stats);
        m_statCards << card;
        stats->add(card);
    }
    return stats;
}

QWidget *PremiumDesktopDashboard::_buildQuickActionsCard()
{
    QFrame *card = whiteCard(QStringLiteral("quickActionsCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 24);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(iconLabel(QStringLiteral("bolt"), AppTheme::primaryColor, 22, IconStyle::round, card));
    titleRow->addWidget(cardTitle(tr("Quick Actions"), card), 1);
    column->addLayout(titleRow);
    column->addSpacing(4);

    struct Action
    {
        QString icon;
        QString label;
        QString subtitle;
        QColor accent;
        std::function<void()> run;
    };
    // New Sale navigates with go; the other three actions navigate with push.
    const QList<Action> actions{
        {QStringLiteral("point_of_sale"), tr("New Sale"), tr("Start a new transaction"), AppColors::systemGreen,
         [this] { _go(QStringLiteral("/sale")); }},
        {QStringLiteral("add_box"), tr("Add Product"), tr("Add to inventory"), AppColors::systemBlue,
         [this] { _push(QStringLiteral("/inventory/add")); }},
        {QStringLiteral("person_add"), tr("Add Customer"), tr("Register new customer"), AppColors::systemPurple,
         [this] { _push(QStringLiteral("/customers/add")); }},
        {QStringLiteral("receipt_long"), tr("Add Expense"), tr("Record an expense"), AppColors::systemRed,
         [this] { _push(QStringLiteral("/more/expenses/add")); }},
    };
    for (const Action &action : actions) {
        auto *button = new QuickActionButton(action.icon, action.label, action.subtitle, action.accent, action.run, card);
        // quickAction() searches this list by label; if two buttons shared a label, it would
        // return the first.
        m_quickActions << button;
        column->addWidget(button);
    }
    return card;
}

// The content stack has four pages: loading, list, empty and unavailable. _updateRecentSales and
// recentSalesView pick pages by pointer, not by index.
QWidget *PremiumDesktopDashboard::_buildRecentSalesCard()
{
    QFrame *card = whiteCard(QStringLiteral("recentSalesCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(iconLabel(QStringLiteral("receipt_long"), AppTheme::primaryColor, 22, IconStyle::round, card));
    titleRow->addWidget(cardTitle(tr("Recent Sales"), card), 1);
    m_viewAll = new ViewAllButton([this] { _go(QStringLiteral("/sale/history")); }, card);
    titleRow->addWidget(m_viewAll);
    column->addLayout(titleRow);

    m_recentSales = new QStackedWidget(card);
    m_recentSales->setObjectName(QStringLiteral("recentSalesContent"));
    m_loadingState = _buildLoadingState();
    m_recentSales->addWidget(m_loadingState);
    m_salesList = new QWidget(m_recentSales);
    // This layout holds only SaleListItem rows, and _updateRecentSales rebuilds it.
    m_salesRows = new QVBoxLayout(m_salesList);
    m_salesRows->setContentsMargins(0, 0, 0, 0);
    m_salesRows->setSpacing(4);
    m_recentSales->addWidget(m_salesList);
    m_emptyState = _buildEmptyState();
    m_recentSales->addWidget(m_emptyState);
    // A failed load proves nothing about the shop's sales.
    auto *unavailable = textLabel(tr("Recent sales unavailable offline"), poppins(13, 400), textGrey, m_recentSales);
    unavailable->setObjectName(QStringLiteral("recentSalesUnavailable"));
    unavailable->setAlignment(Qt::AlignCenter);
    m_unavailableState = unavailable;
    m_recentSales->addWidget(m_unavailableState);
    column->addWidget(m_recentSales);
    return card;
}

// Each of the loadingRows placeholder rows holds a 40 by 40 square, two stacked text bars and a
// total bar. All bars in the state share one pulse.
QWidget *PremiumDesktopDashboard::_buildLoadingState()
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("recentSalesLoading"));
    auto *rows = new QVBoxLayout(state);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto *pulse = new SkeletonPulse(state);
    for (int i = 0; i < loadingRows; ++i) {
        auto *row = new QWidget(state);
        row->setObjectName(QStringLiteral("recentSalePlaceholder"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(14);
        line->addWidget(placeholderBar(40, 40, pulse, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(6);
        texts->addWidget(placeholderBar(120, 14, pulse, row));
        texts->addWidget(placeholderBar(160, 12, pulse, row));
        line->addLayout(texts, 1);
        line->addWidget(placeholderBar(80, 16, pulse, row));
        rows->addWidget(row);
    }
    return state;
}

// The empty state is shown when the list loaded without an error message and holds no sales.
QWidget *PremiumDesktopDashboard::_buildEmptyState()
{
    auto *state = new QWidget;
    state->setObjectName(QStringLiteral("recentSalesEmpty"));
    auto *column = new QVBoxLayout(state);
    column->setContentsMargins(0, 32, 0, 32);
    column->setSpacing(6);
    column->addWidget(iconLabel(QStringLiteral("receipt_long"), AppColors::grey400, 48, IconStyle::round, state), 0,
                      Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(textLabel(tr("No sales yet"), poppins(16, 600), textDark, state), 0, Qt::AlignHCenter);
    column->addWidget(textLabel(tr("Start making sales to see them here"), poppins(13, 400), textGrey, state), 0,
                      Qt::AlignHCenter);
    return state;
}

// Both loads start without waiting on each other. The refresh button's spinning state then follows
// from the holders' changed signals, which rerun _updateRefreshButton.
void PremiumDesktopDashboard::_refreshDashboard()
{
    // Side by side: neither load waits for the other.
    runUnawaited(m_sales.loadSales());
    runUnawaited(m_stats.fetchStats());
}

void PremiumDesktopDashboard::_onShownAgain()
{
    // A reload happens when the last sale-list load or the last stats load failed.
    if (failed_load::lastFailed(m_sales.state()) || failed_load::lastFailed(m_stats.state()))
        _refreshDashboard();
}

void PremiumDesktopDashboard::_updateHeader()
{
    // The date badge is updated whether or not a shop is known.
    const QDateTime now = Clock::now();
    const std::optional<ShopModel> shop = m_auth.state().shop();
    if (shop) {
        const Greeting greeting = greetingAt(now.time().hour());
        // The greeting line passes the shop name through Formatters::capitalize, while the second
        // line shows the name as stored.
        m_greeting->setText(greeting.text + QStringLiteral(", ") + Formatters::capitalize(shop->name));
        m_symbol->setText(greeting.symbol);
        m_shopName->setText(shop->name);
        m_greetingBlock->setCurrentIndex(0);
    } else {
        // With no shop, the stack shows the placeholder bars and the greeting labels keep their
        // last text.
        m_greetingBlock->setCurrentIndex(1);
    }
    // A fixed US English locale keeps the weekday and month names independent of the system
    // locale. The first line shows the abbreviated weekday, abbreviated month and day without a
    // leading zero; the second shows the four-digit year.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_weekdayLine->setText(english.toString(now.date(), QStringLiteral("ddd, MMM d")));
    m_yearLine->setText(english.toString(now.date(), QStringLiteral("yyyy")));
}

void PremiumDesktopDashboard::_updateRefreshButton()
{
    // The button turns while either load is running.
    m_refreshButton->setLoading(m_sales.state().isLoading || m_stats.state().isLoading);
}

void PremiumDesktopDashboard::_updateStats()
{
    const DashboardStats &stats = m_stats.state();
    // Each value passes through DashboardStatsNote::figure together with its formatted text, and
    // the note then follows the same state.
    const auto figure = [&stats](const QString &text) { return DashboardStatsNote::figure(stats, text); };
    const QString count = QString::number(stats.todaySalesCount);
    const bool known = stats.figuresKnown();
    m_statCards[0]->setValue(figure(Formatters::currency(stats.todayRevenue)), stats.isLoading);
    // Badges appear only when figuresKnown(). The sales count feeds both badges; a count of 3
    // gives "+3 sales" on the revenue card and "+3 orders" on the sales card. Cards 2 and 3 never
    // get a badge.
    m_statCards[0]->setBadge(known ? QStringLiteral("+") + count + tr(" sales") : QString());
    m_statCards[1]->setValue(figure(count), stats.isLoading);
    m_statCards[1]->setBadge(known ? QStringLiteral("+") + count + tr(" orders") : QString());
    m_statCards[2]->setValue(figure(QString::number(stats.totalProducts)), stats.isLoading);
    m_statCards[3]->setValue(figure(QString::number(stats.activeCustomers)), stats.isLoading);
    m_statsNote->follow(stats);
}

void PremiumDesktopDashboard::_updateRecentSales()
{
    const SaleListState &state = m_sales.state();
    // mid caps the list at recentSalesShown; a list of 4 sales yields all 4 and a list of 10
    // yields the first 6.
    const QList<SaleModel> recent = state.sales.mid(0, recentSalesShown);
    // The loading view appears only when there is nothing to show, so a reload that already has
    // sales keeps the list visible.
    if (state.isLoading && state.sales.isEmpty()) {
        m_recentSales->setCurrentWidget(m_loadingState);
        return;
    }
    if (recent.isEmpty()) {
        // An empty list with an error message shows the unavailable page; without an error it
        // shows the empty page.
        m_recentSales->setCurrentWidget(state.errorMessage ? m_unavailableState : m_emptyState);
        return;
    }
    // A reload that ends on the same sales keeps their rows.
    if (m_shownSales != recent) {
        // Old rows are hidden at once and deleted later, and each layout item is freed separately
        // from its widget.
        while (QLayoutItem *item = m_salesRows->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        for (const SaleModel &sale : recent)
            m_salesRows->addWidget(new SaleListItem(sale, m_salesList));
        // m_shownSales records which sales the rows show; the next update compares it with
        // SaleModel equality.
        m_shownSales = recent;
    }
    m_recentSales->setCurrentWidget(m_salesList);
}

void PremiumDesktopDashboard::_go(const QString &location)
{
    // When no router is found from this widget, the tap does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->go(location);
}

void PremiumDesktopDashboard::_push(const QString &location)
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(location);
}

bool PremiumDesktopDashboard::showsGreetingPlaceholder() const
{
    // Index 1 is the placeholder page built in _buildHeader.
    return m_greetingBlock->currentIndex() == 1;
}

QStringList PremiumDesktopDashboard::dateBadgeLines() const
{
    return {m_weekdayLine->text(), m_yearLine->text()};
}

QuickActionButton *PremiumDesktopDashboard::quickAction(const QString &label) const
{
    for (QuickActionButton *button : m_quickActions) {
        if (button->label() == label)
            return button;
    }
    return nullptr;
}

QList<SaleListItem *> PremiumDesktopDashboard::recentSaleRows() const
{
    QList<SaleListItem *> rows;
    for (int i = 0; i < m_salesRows->count(); ++i) {
        // Layout items without a SaleListItem widget are skipped.
        if (auto *row = qobject_cast<SaleListItem *>(m_salesRows->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

QString PremiumDesktopDashboard::recentSalesView() const
{
    const QWidget *shown = m_recentSales->currentWidget();
    if (shown == m_loadingState)
        return QStringLiteral("loading");
    if (shown == m_unavailableState)
        return QStringLiteral("unavailable");
    // Any page other than the loading, unavailable and list pages reports "empty".
    return shown == m_salesList ? QStringLiteral("sales") : QStringLiteral("empty");
}
