/*
 * Shows the shop's sales as a filterable list. The search box and the period chips set what
 * _applyFilter asks of the shared sale list notifier. Every change of that notifier runs _render,
 * which picks the spinner, error, empty or list page of a stacked body. The list builds its rows
 * through kindOf, create and bind callbacks: one SaleCard per loaded sale, plus one ListFooter row
 * while the state says more sales exist. A card's click routes to that sale's receipt, and the app
 * bar's actions open returns, go home or reload. The first load waits for a zero-delay timer, so
 * it starts after construction.
 */
#include "features/sale/screens/SalesHistoryScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SearchField.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/sale/providers/SaleProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr QColor totalGreen = AppColors::systemGreen;
constexpr QColor titleColor = AppColors::grey900;
constexpr QColor detailColor = AppColors::grey600;
constexpr QColor cardBorder = AppColors::grey200;
// The two row kinds of the list: saleKind for a sale card and footerKind for the trailing loading
// row. footerHeight fixes the height of that footer row.
constexpr int saleKind = 0;
constexpr int footerKind = 1;
constexpr int footerHeight = 56;

// One period chip. label is the text shown through tr(); key is what m_filter holds and what
// _applyFilter compares against.
struct Period
{
    const char *label;
    const char *key;
};

// The chips appear in this order. A key that _applyFilter does not test, such as "all", loads with
// no date bounds.
constexpr Period periods[] = {
    {"All", "all"},
    {"Today", "today"},
    {"This Week", "week"},
    {"This Month", "month"},
};

// The colour of a payment status pill; its fill is a 10 % tint of it.
QColor statusColor(const QString &status)
{
    // Matches upper-case text only, which is why setSale upper-cases the status first. Any other
    // status, including an empty one, falls through to grey.
    if (status == QLatin1String("PAID"))
        return AppColors::systemGreen;
    if (status == QLatin1String("PARTIAL"))
        return AppColors::systemOrange;
    if (status == QLatin1String("UNPAID"))
        return AppColors::systemRed;
    return AppColors::grey600;
}

// The colour is taken by value, so setting its alpha to 0.1 leaves the caller's colour as it was.
// For example, the status green becomes the same green at 10 % opacity, used as a pill or badge
// fill.
QString tintCss(QColor color)
{
    color.setAlphaF(0.1f);
    return AppTheme::cssColor(color);
}

// Starts with no text; setSale fills it later. The object name gives the label an identity of its
// own inside the card.
QLabel *detailLabel(const QString &objectName, QWidget *parent)
{
    auto *label = WidgetKit::textLabel(QString(), AppTypography::bodySmall().font(), detailColor, parent);
    label->setObjectName(objectName);
    return label;
}

// One sale: its number, date and total, then its line count, payment method
// and status. A click opens its receipt.
class SaleCard : public QWidget
{
public:
    // Builds both rows once, with empty labels. setSale fills them, so the same card can be bound
    // to another sale without being rebuilt.
    SaleCard(std::function<void(const QString &)> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("saleCard"));
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        // The rules are scoped to #saleCard, so the white fill, border and radius do not cascade
        // into the child labels. Hover only darkens the border.
        setStyleSheet(QStringLiteral("#saleCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     "#saleCard:hover { border-color: %2; }")
                          .arg(AppTheme::cssColor(cardBorder), AppTheme::cssColor(AppColors::grey400)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(10);
        column->addLayout(_buildTop());
        // A one-pixel styled strip separates the top row from the bottom row.
        auto *divider = new QWidget(this);
        divider->setFixedHeight(1);
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
        column->addWidget(divider);
        column->addLayout(_buildBottom());
    }

    // Overwrites every shown field and the kept id. A card bound to a new sale therefore keeps
    // nothing from the previous one.
    void setSale(const SaleModel &sale)
    {
        m_saleId = sale.id;
        // Without a receipt number the id is shown instead: an id of 42 reads "Sale #42".
        m_number->setText(sale.receiptNumber.isEmpty() ? QStringLiteral("Sale #") + sale.id : sale.receiptNumber);
        m_date->setText(Formatters::dateTime(sale.saleDate));
        m_total->setText(Formatters::currency(sale.total));
        // Counts lines, not units: one line of 3 units counts as 1.
        m_itemCount->setText(QString::number(sale.items.size()) + QStringLiteral(" items"));
        m_method->setText(sale.paymentMethodDisplay());
        // Upper-cased so statusColor can match it. For example, "partial" becomes "PARTIAL", which
        // gives orange text on a 10 % orange fill.
        const QString status = sale.paymentStatus().toUpper();
        const QColor color = statusColor(status);
        m_status->setText(status);
        m_status->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                                    .arg(AppTheme::cssColor(color), tintCss(color)));
    }

protected:
    // Only a left press arms the tap. Accepting the press keeps it from reaching the parent, so
    // the matching release arrives here.
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A tap needs a left press followed by a left release inside the card; moving out before
        // releasing cancels it. m_pressed is cleared in every case, so a later release with no
        // press does nothing.
        const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tapped)
            m_onTap(m_saleId);
    }

private:
    // The top row holds the green receipt badge, then the number above the date (taking the spare
    // width through stretch 1), then the total kept at the right.
    QHBoxLayout *_buildTop()
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *badge = WidgetKit::iconLabel(QStringLiteral("receipt"), totalGreen, 24, IconStyle::filled, this);
        badge->setFixedSize(44, 44);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(tintCss(totalGreen)));
        row->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_number = WidgetKit::textLabel(QString(), AppTypography::bodyLarge().withWeight(600).font(), titleColor, this);
        m_number->setObjectName(QStringLiteral("saleNumber"));
        texts->addWidget(m_number);
        m_date = detailLabel(QStringLiteral("saleDate"), this);
        texts->addWidget(m_date);
        row->addLayout(texts, 1);
        m_total = WidgetKit::textLabel(QString(), AppTypography::titleMedium().withWeight(700).font(), totalGreen, this);
        m_total->setObjectName(QStringLiteral("saleTotal"));
        row->addWidget(m_total, 0, Qt::AlignVCenter);
        return row;
    }

    // The bottom row holds the line count and the payment method with their icons, then a stretch
    // that pushes the status pill to the right edge.
    QHBoxLayout *_buildBottom()
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("shopping_bag"), detailColor, 16, IconStyle::outlined, this));
        m_itemCount = detailLabel(QStringLiteral("saleItemCount"), this);
        row->addWidget(m_itemCount);
        row->addSpacing(16);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("credit_card"), detailColor, 16, IconStyle::outlined, this));
        m_method = detailLabel(QStringLiteral("salePaymentMethod"), this);
        row->addWidget(m_method);
        row->addStretch(1);
        m_status = WidgetKit::textLabel(QString(), AppTypography::labelSmall().withWeight(600).font(), detailColor, this);
        m_status->setObjectName(QStringLiteral("saleStatus"));
        row->addWidget(m_status);
        return row;
    }

    std::function<void(const QString &)> m_onTap;
    // Set by setSale; this is the value m_onTap receives when the card is tapped.
    QString m_saleId;
    bool m_pressed = false;
    QLabel *m_number = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_itemCount = nullptr;
    QLabel *m_method = nullptr;
    QLabel *m_status = nullptr;
};

// The row after a full page: a spinner while a load runs, empty otherwise.
class ListFooter : public QWidget
{
public:
    // The fixed height keeps the row the same size whether the spinner is shown or hidden.
    explicit ListFooter(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("saleListFooter"));
        setFixedHeight(footerHeight);
        auto *layout = new QHBoxLayout(this);
        m_spinner = new BusySpinner(24, {}, 3, this);
        layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    }

    void setLoading(bool loading) { m_spinner->setVisible(loading); }

private:
    BusySpinner *m_spinner = nullptr;
};

} // namespace

// m_sales is the notifier taken from the container and held by reference. The screen only reads it
// and redraws when it changes.
SalesHistoryScreen::SalesHistoryScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_sales(container.read(saleListProvider))
{
    setObjectName(QStringLiteral("salesHistoryScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#salesHistoryScreen { background: %1; }").arg(AppTheme::cssColor(AppTheme::pageBackground)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The back arrow goes to the home route instead of stepping back.
    m_appBar = new AppBar({.title = tr("Sales History"), .onBack = [this] { _goHome(); }}, this);
    m_appBar->addAction(QStringLiteral("undo"), tr("Sale Returns"), [this] { _openReturns(); })
        ->setObjectName(QStringLiteral("saleReturnsButton"));
    // Refresh reruns the current period and search rather than the first load.
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { _applyFilter(); })
        ->setObjectName(QStringLiteral("refreshButton"));
    layout->addWidget(m_appBar);
    layout->addWidget(_buildFilters());
    layout->addWidget(_buildBody(), 1);

    // Connected before the first _render so that no change is missed. That first _render shows
    // whatever the shared list already holds.
    connect(&m_sales, &ProviderHolder::changed, this, &SalesHistoryScreen::_render);
    _render();
    // Deferred to the event loop, so the load starts after the constructor has returned. The
    // returned task is not awaited here; its result reaches the screen through the changed signal.
    QTimer::singleShot(0, this, [this] { _loadSales(); });
}

QWidget *SalesHistoryScreen::_buildFilters()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("salesHistoryFilters"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#salesHistoryFilters { background: white; }"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(12);

    m_search = new SearchField(tr("Search by receipt number..."), panel);
    // Typing alone loads nothing: Enter and the clear button do.
    connect(m_search->lineEdit(), &QLineEdit::returnPressed, this, [this] { _applyFilter(); });
    connect(m_search, &SearchField::cleared, this, [this] { _applyFilter(); });
    column->addWidget(m_search);

    // Created without a parent; setWidget on the scroll area below takes it over.
    auto *chips = new QWidget;
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Period &period : periods) {
        const QString key = QString::fromLatin1(period.key);
        // Each chip captures its key by value. At build time a chip is selected only if its key
        // equals m_filter, which starts as "all".
        auto *chip = new FilterChip({.label = tr(period.label),
                                     .selectedIcon = QStringLiteral("check"),
                                     .isSelected = key == m_filter,
                                     .onTap = [this, key] { _selectFilter(key); }},
                                    chips);
        chip->setObjectName(key + QStringLiteral("Chip"));
        row->addWidget(chip);
        // These key-chip pairs serve both chip() and _selectFilter.
        m_chips.emplace_back(key, chip);
    }
    // The stretch keeps the chips packed to the left when the row is wider than they need.
    row->addStretch(1);
    auto *scroll = new QScrollArea(panel);
    scroll->setWidget(chips);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area is exactly as tall as the chip row and never scrolls vertically. On a narrow
    // screen the chips therefore scroll sideways instead of being cut vertically.
    scroll->setFixedHeight(chips->sizeHint().height());
    // The second selector reaches the scroll area's inner widgets, so the whole chip strip stays
    // white.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    column->addWidget(scroll);
    return panel;
}

// The body holds four pages in a stacked widget: spinner, error, empty view and list. _render
// chooses one of them, so only one page is visible at a time.
QWidget *SalesHistoryScreen::_buildBody()
{
    m_body = new QStackedWidget(this);

    m_loading = new QWidget(m_body);
    m_loading->setObjectName(QStringLiteral("salesLoading"));
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(new BusySpinner(36, {}, 3, m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);

    // Retry reruns the current period and search.
    m_error = new ErrorView({.title = tr("Failed to load sales"), .onRetry = [this] { _applyFilter(); }}, m_body);
    m_body->addWidget(m_error);

    m_empty = new EmptyView({.icon = QStringLiteral("receipt_long"),
                             .title = tr("No sales found"),
                             .message = tr("Sales will appear here after you make transactions")},
                            m_body);
    m_body->addWidget(m_empty);

    // Each created card receives this callback and calls it with its sale id.
    const auto open = [this](const QString &saleId) { _openReceipt(saleId); };
    m_list = new LazyListView(
        {.estimatedRowHeight = 120, .spacing = 12},
        {.kindOf = [this](int index) { return index < m_sales.state().sales.size() ? saleKind : footerKind; },
         .create = [open](int kind, QWidget *parent) -> QWidget * {
             if (kind == footerKind)
                 return new ListFooter(parent);
             return new SaleCard(open, parent);
         },
         .bind =
             [this](QWidget *row, int index) {
                 // The state is read at bind time, so the footer's spinner reflects isLoading at
                 // that moment. The static casts hold only because kindOf and create agree on the
                 // kind of every index.
                 const SaleListState &state = m_sales.state();
                 if (index < state.sales.size())
                     static_cast<SaleCard *>(row)->setSale(state.sales.at(index));
                 else
                     static_cast<ListFooter *>(row)->setLoading(state.isLoading);
             }},
        m_body);
    m_list->setObjectName(QStringLiteral("salesList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // A transparent viewport lets the page background show between the cards.
    m_list->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
    // The callback hands back _applyFilter's task, so a pull reloads with the current period and
    // search.
    m_pull = new PullToRefresh(m_list, [this] { return _applyFilter(); });
    m_body->addWidget(m_list);
    return m_body;
}

// Scans the stored pairs in chip order and returns nullptr for a key that has no chip.
FilterChip *SalesHistoryScreen::chip(const QString &key) const
{
    for (const auto &[chipKey, chip] : m_chips) {
        if (chipKey == key)
            return chip;
    }
    return nullptr;
}

QWidget *SalesHistoryScreen::shownView() const
{
    return m_body->currentWidget();
}

// Selects exactly one chip, or none when the key matches no chip, then reloads at once. Choosing
// the chip that is already selected reloads too.
void SalesHistoryScreen::_selectFilter(const QString &key)
{
    m_filter = key;
    for (const auto &[chipKey, chip] : m_chips)
        chip->setSelected(chipKey == key);
    _applyFilter();
}

// Builds the request from the signed-in user, the chosen period and the search text, then awaits
// the notifier's load. The list itself is redrawn through the changed signal, not from here.
QCoro::Task<> SalesHistoryScreen::_applyFilter()
{
    // user() is none unless the session is authenticated.
    const std::optional<UserModel> user = m_container.read(authProvider).state().user();
    // A user who is not a manager is limited to sales carrying their own id. A manager, or no user
    // at all, loads every sale.
    std::optional<QString> createdById;
    if (user && !user->isManager())
        createdById = user->id;

    // Local time, so that "today" and the start of the month follow the user's own calendar day.
    const QDateTime now = Clock::now().toLocalTime();
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    if (m_filter == QLatin1String("today")) {
        // Today runs from local midnight to now: at 15:20 the range is 00:00 to 15:20 of the same
        // day.
        start = QDateTime(now.date(), QTime(0, 0));
        end = now;
    } else if (m_filter == QLatin1String("week")) {
        // A rolling 7 × 24 hours back from now, not the start of a calendar week. For example,
        // Thursday 10:00 reaches back to the previous Thursday 10:00.
        start = now.addSecs(-7 * 24 * 3600);
        end = now;
    } else if (m_filter == QLatin1String("month")) {
        // From midnight on the first day of the current month up to now.
        start = QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0));
        end = now;
    }

    // The text is used as typed. An empty box sends no search, and trimming is left to the
    // notifier and service.
    const QString text = m_search->lineEdit()->text();
    std::optional<QString> search = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    co_await m_sales.loadSales(std::move(start), std::move(end), std::move(search), std::move(createdById));
}

QCoro::Task<> SalesHistoryScreen::_loadSales()
{
    // The same request _applyFilter makes for "all" and an empty box.
    co_await _applyFilter();
}

// The list wins whenever at least one sale is loaded, even during a load or after an error. Only
// an empty list falls back to the spinner, then the error, then the empty view, in that order.
void SalesHistoryScreen::_render()
{
    const SaleListState &state = m_sales.state();
    QWidget *view = m_list;
    if (state.sales.isEmpty()) {
        if (state.isLoading)
            view = m_loading;
        else if (state.errorMessage)
            view = m_error;
        else
            view = m_empty;
    }
    // The message is dereferenced only on the error page, where the branch above has already seen
    // it set.
    if (view == m_error)
        m_error->setMessage(*state.errorMessage);
    m_body->setCurrentWidget(view);
    // One extra footer row is added while hasMore is set: 20 sales with hasMore give 21 rows.
    if (view == m_list)
        m_list->setItemCount(int(state.sales.size()) + (state.hasMore ? 1 : 0));
}

void SalesHistoryScreen::_openReceipt(const QString &saleId)
{
    // When no router is found for this widget, nothing happens. The same holds for the two routes
    // below.
    if (AppRouter *router = AppRouter::of(this))
        router->go(Location::withIds(QStringLiteral("/receipt/:id"), {saleId}));
}

void SalesHistoryScreen::_openReturns()
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/more/returns"));
}

void SalesHistoryScreen::_goHome()
{
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/home"));
}
