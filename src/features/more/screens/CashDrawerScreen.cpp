/*
 * Shows one day of the cash drawer as a lazily built list: the opening balance, the money-in rows
 * under their total, the money-out rows under theirs, the net change and the closing balance. The
 * constructor builds the app bar, the day band, the list and the floating buttons, draws the empty
 * day, then starts a load. Each load fetches the opening balance and then the day's cashflows,
 * sales and expenses. Each load takes a number, and only the newest one writes to the screen. The
 * Money In and Money Out buttons open a dialog, post one cash entry with an idempotency key, and
 * reload. Cash-book changes reload the list at once when it is visible, or mark it stale so it
 * reloads when shown again.
 */
#include "features/more/screens/CashDrawerScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/DatePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/DecimalText.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/Money.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ElidedLabel.h"
#include "core/widgets/FloatingButtonRoom.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/shared/providers/ShopDataChanges.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Query = QList<QPair<QString, QString>>;

// The two direction colours are used for the arrows, the section totals, the row amounts, the
// net-change sign and the dialog icon.
const QColor inColor = AppColors::systemGreen;
const QColor outColor = AppColors::systemRed;

// A fixed US-English locale, built once, so weekday and month names in the day band do not follow
// the system language.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Built outside the coroutines: GCC 12 rejects QStringLiteral in a braced
// list inside a coroutine.
Query dateQuery(const QString &day)
{
    return {{QStringLiteral("date"), day}};
}

// The same day is given as both start and end, so the range covers that one day only.
Query rangeQuery(const QString &day)
{
    return {{QStringLiteral("start_date"), day}, {QStringLiteral("end_date"), day}};
}

// The one-day range plus a page size of 1000. The load requests only this one page of sales and of
// expenses.
Query pagedQuery(const QString &day)
{
    return {{QStringLiteral("start_date"), day}, {QStringLiteral("end_date"), day},
            {QStringLiteral("page_size"), QStringLiteral("1000")}};
}

// The description fills both title and description, the payment method is always cash, and the
// type is "in" or "out". The whole body also serves as the identity of an entry when choosing its
// idempotency key.
Json cashflowBody(const QString &description, double amount, bool moneyIn, const QString &day)
{
    const std::string text = json::toStd(description);
    return Json{{"title", text},
                {"description", text},
                {"amount", amount},
                {"type", moneyIn ? "in" : "out"},
                {"transaction_date", json::toStd(day)},
                {"payment_method", "cash"}};
}

// Besides setting the shown colour, stores it in the "color" property. setTone updates both
// together, so the property always matches what is painted.
QLabel *label(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    QLabel *shown = WidgetKit::textLabel(text, style.font(), color, parent);
    shown->setProperty("color", color);
    return shown;
}

void setTone(QLabel *shown, const QColor &color)
{
    WidgetKit::setTextColor(shown, color);
    shown->setProperty("color", color);
}

// Zero counts as money in, so a net change of 0 is shown green.
QColor signColor(double value)
{
    return value >= 0 ? inColor : outColor;
}

// A rounded card of one figure: a title over the amount.
class FigureCard : public QWidget
{
public:
    // The card's object name gets a "Card" suffix so its stylesheet rule, scoped by id, does not
    // reach the labels inside it. The value label takes the bare name, for example
    // "openingBalance", which figureText searches for.
    FigureCard(const QString &name, const QString &title, const QColor &fill, const QColor &ink, const TextStyle &style,
               QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(name + QStringLiteral("Card"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 14px; }")
                          .arg(objectName(), AppTheme::cssColor(fill)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        column->setSpacing(4);
        column->addWidget(label(title, AppTypography::bodyMedium().withWeight(500), ink, this));
        // Starts empty and is filled by setValue each time the list binds this card.
        m_value = label({}, style.withWeight(700), ink, this);
        m_value->setObjectName(name);
        column->addWidget(m_value);
    }
    void setValue(const QString &value) { m_value->setText(value); }

private:
    QLabel *m_value = nullptr;
};

// "MONEY IN" or "MONEY OUT" with its arrow and total.
class SectionHeading : public QWidget
{
public:
    // The total label is named "moneyIn" or "moneyOut" so figureText can find it; the value is set
    // later through setTotal.
    SectionHeading(bool in, QWidget *parent) : QWidget(parent)
    {
        const QColor color = in ? inColor : outColor;
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 12, 4, 0);
        row->setSpacing(8);
        row->addWidget(WidgetKit::iconLabel(in ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                                            color, 22, IconStyle::filled, this));
        row->addWidget(label(in ? QStringLiteral("MONEY IN") : QStringLiteral("MONEY OUT"),
                             AppTypography::titleSmall().withWeight(700), AppColors::grey800, this));
        row->addStretch();
        m_total = label({}, AppTypography::titleMedium().withWeight(700), color, this);
        m_total->setObjectName(in ? QStringLiteral("moneyIn") : QStringLiteral("moneyOut"));
        row->addWidget(m_total);
    }
    void setTotal(double total) { m_total->setText(Formatters::currency(total)); }

private:
    QLabel *m_total = nullptr;
};

// One movement: a tinted arrow, the description over the time, the signed amount.
class TransactionItem : public QWidget
{
public:
    explicit TransactionItem(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("transactionItem"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#transactionItem { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(AppColors::grey200)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 16, 10);
        row->setSpacing(12);
        m_arrow = new QLabel(this);
        m_arrow->setFixedSize(40, 40);
        m_arrow->setAlignment(Qt::AlignCenter);
        row->addWidget(m_arrow);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_description = new ElidedLabel(this);
        m_description->setObjectName(QStringLiteral("rowDescription"));
        m_description->setFont(AppTypography::bodyMedium().withWeight(700).font());
        texts->addWidget(m_description);
        m_time = label({}, AppTypography::bodySmall(), AppColors::grey600, this);
        m_time->setObjectName(QStringLiteral("rowTime"));
        texts->addWidget(m_time);
        row->addLayout(texts, 1);
        m_amount = label({}, AppTypography::titleSmall().withWeight(700), inColor, this);
        m_amount->setObjectName(QStringLiteral("rowAmount"));
        row->addWidget(m_amount);
    }

    // m_in starts empty, so the first call always styles the arrow and the amount colour. Later
    // calls with the same direction only change the texts and skip rebuilding the pixmap.
    void setRow(const CashDrawerRow &shown, bool in)
    {
        const QColor color = in ? inColor : outColor;
        if (m_in != in) {
            m_in = in;
            m_arrow->setPixmap(AppIcons::pixmap(in ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                                                color, 22, IconStyle::filled, devicePixelRatioF()));
            m_arrow->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                                       .arg(AppTheme::cssColor(WidgetKit::withAlpha(color, 0.12))));
            setTone(m_amount, color);
        }
        m_description->setText(shown.description);
        m_time->setText(shown.time);
        // The sign comes from the direction, not from the amount. An outgoing row of 5000 reads
        // "-" followed by the currency text of 5000.
        m_amount->setText((in ? QStringLiteral("+") : QStringLiteral("-")) + Formatters::currency(shown.amount));
    }

private:
    std::optional<bool> m_in;
    QLabel *m_arrow = nullptr;
    ElidedLabel *m_description = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_amount = nullptr;
};

// The framed "Net Change" row.
class NetChangeRow : public QWidget
{
public:
    explicit NetChangeRow(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("netChangeRow"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#netChangeRow { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(AppColors::grey300)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->addWidget(label(QStringLiteral("Net Change"), AppTypography::titleSmall().withWeight(600),
                             AppColors::grey800, this));
        row->addStretch();
        m_value = label({}, AppTypography::titleMedium().withWeight(700), inColor, this);
        m_value->setObjectName(QStringLiteral("netChange"));
        row->addWidget(m_value);
    }
    // The text is the plain currency value, and its colour follows the sign: green at zero or
    // above, red below.
    void setValue(double net)
    {
        m_value->setText(Formatters::currency(net));
        setTone(m_value, signColor(net));
    }

private:
    QLabel *m_value = nullptr;
};

} // namespace

// The selected day starts as the current moment, time of day included; _selectDate relies on this
// so that the first pick of today still reloads.
CashDrawerScreen::CashDrawerScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_client(container.read(apiClientProvider)), m_selectedDay(Clock::now())
{
    setObjectName(QStringLiteral("cashDrawerScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildDayBand());
    // kindOf asks _itemAt for the kind only, with no row index. create builds the widget class for
    // a kind, and bind fills it for an index.
    LazyListView::Delegate delegate{
        .kindOf = [this](int index) { return int(_itemAt(index, nullptr)); },
        .create = [this](int kind, QWidget *parent) { return _createItem(kind, parent); },
        .bind = [this](QWidget *row, int index) { _bindItem(row, index); },
    };
    m_list = new LazyListView({.estimatedRowHeight = 64, .spacing = 8, .margins = {16, 16, 16, 16}},
                              std::move(delegate), body);
    m_list->setObjectName(QStringLiteral("cashDrawerList"));
    m_list->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_list, 1);
    QWidget *buttons = _buildFloatingButtons();
    FloatingButtonRoom::reserveIn(m_list, buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(_buildAppBar(), body, buttons));
    // Drawn before any data arrives, so the day label and the empty sections show at once. An
    // empty day has six items with zero totals.
    _redraw();
    runUnawaited(_loadCashDrawerData());
    connect(&container.read(shopDataChangesProvider), &ShopDataChanges::changed, this,
            &CashDrawerScreen::_onShopDataChanged);
    // Runs when the screen is shown again and reloads only if a change or a failed load left it
    // stale.
    ShownAgain::watch(this, [this] {
        if (m_stale)
            runUnawaited(_loadCashDrawerData());
    });
}

// Cash-book entries, sales and expenses move the day's cash. A load of our own
// already running is left to show them: our own entry is told just after the
// reload it started.
void CashDrawerScreen::_onShopDataChanged(const ShopDataChange &change)
{
    if (!change.has(ShopDataChange::Cashbook))
        return;
    // A hidden screen only marks itself stale. A visible one reloads when no load is running;
    // otherwise the running load is left to pick up the change.
    if (!isVisible())
        m_stale = true;
    else if (m_runningLoads == 0)
        runUnawaited(_loadCashDrawerData());
}

namespace {

// A white round icon button of the drawer's app bar.
QToolButton *barButton(const QString &icon, const QString &toolTip, QWidget *bar)
{
    auto *button = new QToolButton(bar);
    button->setIcon(AppIcons::icon(icon, AppColors::white));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The date button starts a date pick. The cash-book button pushes the cash-flow route only when a
// router is found above this widget; without one the click does nothing.
QWidget *CashDrawerScreen::_buildAppBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("cashDrawerBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("#cashDrawerBar { background: %1; }").arg(AppTheme::cssColor(AppTheme::primaryColor)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 8, 0);
    QLabel *title = label(QStringLiteral("Cash Drawer"), AppTypography::appBarTitle().withWeight(600), AppColors::white, bar);
    title->setObjectName(QStringLiteral("appBarTitle"));
    row->addWidget(title, 1);
    m_dateButton = barButton(QStringLiteral("calendar_today"), QStringLiteral("Select Date"), bar);
    m_dateButton->setObjectName(QStringLiteral("selectDateButton"));
    connect(m_dateButton, &QToolButton::clicked, this, [this] { runUnawaited(_selectDate()); });
    row->addWidget(m_dateButton);
    m_cashBookButton = barButton(QStringLiteral("menu_book"), QStringLiteral("Cash Book"), bar);
    m_cashBookButton->setObjectName(QStringLiteral("cashBookButton"));
    connect(m_cashBookButton, &QToolButton::clicked, this, [this] {
        if (AppRouter *router = AppRouter::of(this))
            router->push(QStringLiteral("/more/cashflow"));
    });
    row->addWidget(m_cashBookButton);
    return bar;
}

// The label starts empty; _redraw writes the selected day into it.
QWidget *CashDrawerScreen::_buildDayBand()
{
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("dayBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#dayBand { background: %1; }").arg(AppTheme::cssColor(AppColors::orange50)));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    row->addWidget(WidgetKit::iconLabel(QStringLiteral("calendar_today"), AppColors::orange700, 18, IconStyle::filled, band));
    m_dayLabel = label({}, AppTypography::bodyMedium().withWeight(600), AppColors::orange900, band);
    m_dayLabel->setObjectName(QStringLiteral("dayText"));
    row->addWidget(m_dayLabel, 1);
    return band;
}

// Both buttons open the same dialog and differ only in the direction flag, the variant and the
// icon.
QWidget *CashDrawerScreen::_buildFloatingButtons()
{
    auto *buttons = new QWidget;
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_moneyInButton = new CustomButton({.text = QStringLiteral("Money In"),
                                        .onPressed = [this] { runUnawaited(_showCashflowDialog(true)); },
                                        .variant = ButtonVariant::success, .icon = QStringLiteral("add")},
                                       buttons);
    m_moneyInButton->setObjectName(QStringLiteral("moneyInButton"));
    m_moneyOutButton = new CustomButton({.text = QStringLiteral("Money Out"),
                                         .onPressed = [this] { runUnawaited(_showCashflowDialog(false)); },
                                         .variant = ButtonVariant::danger, .icon = QStringLiteral("remove")},
                                        buttons);
    m_moneyOutButton->setObjectName(QStringLiteral("moneyOutButton"));
    column->addWidget(m_moneyInButton);
    column->addWidget(m_moneyOutButton);
    return buttons;
}

QString CashDrawerScreen::dayText() const
{
    return m_dayLabel->text();
}

// Searches the list's descendants by object name. Rows are created lazily, so a figure whose row
// has not been built, or is hidden, reads "(not shown)".
QString CashDrawerScreen::figureText(const QString &name) const
{
    auto *shown = m_list->findChild<QLabel *>(name);
    return shown && shown->isVisibleTo(m_list) ? shown->text() : QStringLiteral("(not shown)");
}

void CashDrawerScreen::showDay(CashDrawerDay day)
{
    m_day = std::move(day);
    _redraw();
}

// The figures follow from the rows at every redraw.
void CashDrawerScreen::_redraw()
{
    // The day reads as the English weekday, the month name, a two-digit day and the year.
    m_dayLabel->setText(english().toString(m_selectedDay.date(), QStringLiteral("dddd, MMMM dd, yyyy")));
    // Two items (opening and money-in heading), the in rows, one money-out heading, the out rows,
    // then two (net and closing). With 3 in and 2 out that is 2+3+1+2+2 = 10 items.
    m_list->setItemCount(int(2 + m_day.moneyIn.size() + 1 + m_day.moneyOut.size() + 2));
}

// Maps a list index to its item kind and, for transaction rows, to the index in moneyIn or
// moneyOut; every other kind leaves row at -1. With 3 in and 2 out: 0 opening, 1 in heading, 2–4
// in rows, 5 out heading, 6–7 out rows, 8 net, 9 closing. For index 8: 8−2=6, 6−3=3, 3−1=2, which
// equals out, so it is net.
CashDrawerScreen::Item CashDrawerScreen::_itemAt(int index, int *row) const
{
    const int in = int(m_day.moneyIn.size());
    const int out = int(m_day.moneyOut.size());
    if (row)
        *row = -1;
    if (index == 0)
        return openingItem;
    if (index == 1)
        return moneyInHeading;
    index -= 2;
    if (index < in) {
        if (row)
            *row = index;
        return moneyInRow;
    }
    index -= in;
    if (index == 0)
        return moneyOutHeading;
    index -= 1;
    if (index < out) {
        if (row)
            *row = index;
        return moneyOutRow;
    }
    return index == out ? netItem : closingItem;
}

QWidget *CashDrawerScreen::_createItem(int kind, QWidget *parent)
{
    switch (Item(kind)) {
    case openingItem:
        return new FigureCard(QStringLiteral("openingBalance"), QStringLiteral("Opening Balance"), AppColors::grey100,
                              AppColors::grey800, AppTypography::titleLarge(), parent);
    case moneyInHeading:
        return new SectionHeading(true, parent);
    case moneyOutHeading:
        return new SectionHeading(false, parent);
    case moneyInRow:
    case moneyOutRow:
        return new TransactionItem(parent);
    case netItem:
        return new NetChangeRow(parent);
    case closingItem:
        return new FigureCard(QStringLiteral("closingBalance"), QStringLiteral("Closing Balance"), AppTheme::primaryColor,
                              AppColors::white, AppTypography::headlineMedium(), parent);
    }
    // Reached only for a kind that is not one of the Item values.
    return new QWidget(parent);
}

// The casts assume the widget was built by _createItem for the same kind that _itemAt gives for
// this index.
void CashDrawerScreen::_bindItem(QWidget *widget, int index)
{
    int row = -1;
    switch (_itemAt(index, &row)) {
    case openingItem:
        static_cast<FigureCard *>(widget)->setValue(Formatters::currency(m_openingBalance));
        break;
    case moneyInHeading:
        static_cast<SectionHeading *>(widget)->setTotal(m_day.moneyInTotal());
        break;
    case moneyOutHeading:
        static_cast<SectionHeading *>(widget)->setTotal(m_day.moneyOutTotal());
        break;
    case moneyInRow:
        static_cast<TransactionItem *>(widget)->setRow(m_day.moneyIn.at(row), true);
        break;
    case moneyOutRow:
        static_cast<TransactionItem *>(widget)->setRow(m_day.moneyOut.at(row), false);
        break;
    case netItem:
        static_cast<NetChangeRow *>(widget)->setValue(m_day.netChange());
        break;
    case closingItem: {
        auto *card = static_cast<FigureCard *>(widget);
        // Derived from the current opening balance and the rows, so it changes whenever either of
        // them changes.
        card->setValue(Formatters::currency(m_day.closingBalance(m_openingBalance)));
        break;
    }
    }
}

// self detects if the screen is destroyed during any await. The client reference is taken into the
// coroutine frame up front.
QCoro::Task<> CashDrawerScreen::_loadCashDrawerData()
{
    QPointer<CashDrawerScreen> self(this);
    ApiClient &client = m_client;
    // Each call takes a fresh number. After an await, a load writes only if its number is still
    // the newest.
    const quint64 load = ++m_loadNumber;
    // The count of running loads lets _onShopDataChanged skip starting another load while one is
    // in flight.
    ++m_runningLoads;
    // Cleared at the start and set again below if any part of this load fails.
    m_stale = false;
    const QString day = m_selectedDay.date().toString(QStringLiteral("yyyy-MM-dd"));

    // The opening balance is best effort: any failure reads 0 (and is asked
    // again when the page is shown again).
    double opening = 0.0;
    bool openingRead = false;
    try {
        const Query query = dateQuery(day);
        const ApiResponse reply = co_await client.get(QStringLiteral("/cashflow/opening-balance/"), query);
        opening = cash_drawer::parseDouble(json::member(reply.data, "opening_balance"));
        openingRead = true;
    } catch (...) {
    }
    // If the screen is gone, the load stops without touching any member.
    if (!self)
        co_return;
    // The opening balance is written and redrawn before the rows arrive, so its card updates
    // early.
    if (load == m_loadNumber) {
        m_openingBalance = opening;
        _redraw();
    }

    std::optional<CashDrawerDay> read;
    std::exception_ptr failure;
    try {
        const Query range = rangeQuery(day);
        const ApiResponse cashflows = co_await client.get(QStringLiteral("/cashflow/"), range);
        const Query paged = pagedQuery(day);
        const ApiResponse sales = co_await client.get(QStringLiteral("/sales/"), paged);
        const ApiResponse expenses = co_await client.get(QStringLiteral("/expenses/"), paged);
        // The three requests run one after another. The first failure skips the rest and the whole
        // read.
        read = CashDrawerDay::read(cashflows.data, sales.data, expenses.data);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Decremented for every load that finishes with the screen alive, superseded loads included,
    // before the number check.
    --m_runningLoads;
    if (load != m_loadNumber)
        co_return; // a later load owns the day shown
    // A failed opening balance is silent but still marks the screen stale, so showing it again
    // retries.
    if (failure || !openingRead)
        m_stale = true;
    // On failure an error snack bar is shown and the rows already on screen stay as they were.
    if (failure) {
        SnackBar::error(this, QStringLiteral("Error loading cash drawer: ") + getErrorMessage(failure));
        co_return;
    }
    // Replaces the day's rows and redraws; the figures follow from them on the next bind.
    showDay(std::move(*read));
}

// The picker opens on the selected day and allows days from a fixed first date up to today. A
// cancelled pick, or a screen destroyed meanwhile, ends the task.
QCoro::Task<> CashDrawerScreen::_selectDate()
{
    QPointer<CashDrawerScreen> self(this);
    const DatePicker::Options options{.initialDate = m_selectedDay.date(),
                                      .firstDate = QDate(2020, 1, 1),
                                      .lastDate = Clock::now().date()};
    const std::optional<QDate> picked = co_await DatePicker::instance().pickDate(this, options);
    if (!self || !picked)
        co_return;
    // The first selection is a moment, so picking the day shown reloads once.
    const QDateTime value(*picked, QTime(0, 0));
    if (value == m_selectedDay)
        co_return;
    // Set before loading so the load reads the new day. The day band shows it at once, while the
    // old rows stay until the load finishes.
    m_selectedDay = value;
    _redraw();
    co_await _loadCashDrawerData();
}

QCoro::Task<> CashDrawerScreen::_showCashflowDialog(bool moneyIn)
{
    QPointer<CashDrawerScreen> self(this);
    auto *dialog = new AppDialog(this, {.title = moneyIn ? QStringLiteral("Add Money In") : QStringLiteral("Add Money Out"),
                                        .icon = moneyIn ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward"),
                                        .iconColor = moneyIn ? inColor : outColor,
                                        .width = 440});
    dialog->setObjectName(QStringLiteral("cashflowDialog"));
    auto *description = new CustomInput({.label = QStringLiteral("Description"),
                                         .hint = QStringLiteral("e.g., Cash deposit, Petty cash"),
                                         .validator = [](const QString &text) -> std::optional<QString> {
                                             if (text.isEmpty())
                                                 return QStringLiteral("Required");
                                             return std::nullopt;
                                         }},
                                        dialog->panel());
    description->setObjectName(QStringLiteral("descriptionInput"));
    // Any text is taken; the check says what is wrong with it.
    auto *amount = new CustomInput({.label = QStringLiteral("Amount"),
                                    .inputType = InputType::decimal,
                                    .prefixText = QStringLiteral("UGX "),
                                    .validator = [](const QString &text) -> std::optional<QString> {
                                        // Checks run in order. Empty text gives "Required". Text
                                        // that does not parse, or that Money::cents gives nothing
                                        // for, gives "Invalid amount". Zero or negative gives
                                        // "Must be positive", so "0" passes the first two checks
                                        // and fails the third.
                                        if (text.isEmpty())
                                            return QStringLiteral("Required");
                                        const std::optional<double> value = readDecimalText(text);
                                        if (!value || !Money::cents(*value))
                                            return QStringLiteral("Invalid amount");
                                        if (*value <= 0)
                                            return QStringLiteral("Must be positive");
                                        return std::nullopt;
                                    },
                                    .inputFormatters = QList<InputFormatter>{}},
                                   dialog->panel());
    amount->setObjectName(QStringLiteral("amountInput"));
    dialog->body()->addWidget(description);
    dialog->body()->addWidget(amount);
    dialog->addAction(QStringLiteral("Cancel"), 0);
    // Read when "Add" passes the checks; the dialog lives no longer than this task waits.
    QString enteredDescription;
    double enteredAmount = 0.0;
    dialog->addAction(
        QStringLiteral("Add"),
        [dialog, description, amount, &enteredDescription, &enteredAmount] {
            // If either check fails, the dialog stays open with the messages shown.
            if (!CustomInput::validateAll({description, amount}))
                return;
            enteredDescription = description->text();
            // The dereference rests on the check above, which already proved the text parses.
            enteredAmount = *readDecimalText(amount->text());
            dialog->done(1);
        },
        moneyIn ? ButtonVariant::success : ButtonVariant::danger);
    dialog->open();
    const int answer = co_await dialog->answer();
    // Cancel answers 0, so only the Add path, with the screen still alive, goes on to submit.
    if (!self || answer != 1)
        co_return;
    co_await _submitCashflow(moneyIn, enteredDescription, enteredAmount);
}

// The day comes from the selected day, not today. The key is reused while the same body is sent
// again, as in a retry after a failure with an unchanged description, amount, direction and day;
// any change to these gives a fresh key.
QCoro::Task<> CashDrawerScreen::_submitCashflow(bool moneyIn, QString description, double amount)
{
    QPointer<CashDrawerScreen> self(this);
    ApiClient &client = m_client;
    const Json body = cashflowBody(description, amount, moneyIn, m_selectedDay.date().toString(QStringLiteral("yyyy-MM-dd")));
    if (body != m_keyedEntry)
        m_entryKey = RetryKey{}; // another entry: another key
    m_keyedEntry = body;
    ApiRequest post;
    post.method = QStringLiteral("POST");
    post.path = QStringLiteral("/cashflow/");
    post.body = body;
    // The backend receives the key of this entry with each attempt to send it.
    post.setHeader("Idempotency-Key", m_entryKey.key().toUtf8());
    std::exception_ptr failure;
    try {
        co_await client.send(std::move(post));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // The key is told of the failure, which sets how the next attempt with the same body uses
        // it.
        m_entryKey.failed(failure);
        // A kept entry reaches the backend later: nothing new to load yet.
        if (!KeptWrite::showIfKept(this, failure))
            SnackBar::error(this, QStringLiteral("Error: ") + getErrorMessage(failure));
        co_return;
    }
    // The key is told the entry went through.
    m_entryKey.succeeded();
    const QString kind = moneyIn ? QStringLiteral("Money In") : QStringLiteral("Money Out");
    if (moneyIn)
        SnackBar::success(this, kind + QStringLiteral(" added successfully"));
    else
        SnackBar::error(this, kind + QStringLiteral(" added successfully"));
    // Reloads the day so the new entry shows in its section and in all the totals.
    co_await _loadCashDrawerData();
}
