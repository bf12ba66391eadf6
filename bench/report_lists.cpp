// Times the report lists (the sales breakdown of 5,000 sales, the expenses
// breakdown of 10,000 expenses, the cashflow timeline of 5,000 movements and
// the purchase report of 10,000 purchases of three items) from the reply to
// the first paint, against a floor measured in the same run: the bare JSON
// parse of the same text plus a bare QListView showing as many one-line rows. Replies are answered at once from
// text, so the screens' own work is what gets timed. Budget: at most 3 times
// the floor (best of 10 rounds each).
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_report_lists
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "core/widgets/LazyListView.h"
#include "features/reports/screens/CashflowTimelineScreen.h"
#include "features/reports/screens/ExpensesBreakdownScreen.h"
#include "features/reports/screens/FinancialReportScreen.h"
#include "features/reports/screens/PurchaseReportScreen.h"
#include "features/reports/screens/ReportValueBody.h"
#include "features/reports/screens/SalesBreakdownScreen.h"

#include <QApplication>
#include <QListView>
#include <QDate>
#include <QStringListModel>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

using SteadyClock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;
// Number of timed rounds that follow one untimed warm-up in best(); the fastest of them is kept.
constexpr int rounds = 10;

// Every third sale (s divisible by 3) has a null customer name and every fifth is partly paid.
// total_sales is 15000 times count, so 5000 sales give 75,000,000.
std::string salesBreakdownText(int count)
{
    Json sales = Json::array();
    for (int s = 0; s < count; ++s) {
        sales.push_back({{"id", s},
                         {"invoice_number", "INV-" + std::to_string(100000 + s)},
                         {"sale_date", "2026-03-01T10:15:00Z"},
                         {"created_at", "2026-03-01T10:15:00.123456Z"},
                         {"total", "15000.00"},
                         {"customer_name", s % 3 ? Json("Customer " + std::to_string(s)) : Json(nullptr)},
                         {"payment_status", s % 5 ? "paid" : "partial"},
                         {"payment_method", "cash"},
                         {"items_count", 1 + s % 4}});
    }
    return Json{{"total_sales", 15000.0 * count}, {"sales_count", count}, {"sales", sales}}.dump();
}

// ISO date string `index` days after a fixed start, so indices 0 to 364 give 365 consecutive
// distinct days.
std::string day(int index)
{
    return QDate(2025, 1, 1).addDays(index).toString(Qt::ISODate).toStdString();
}

// Profit-and-loss reply with 365 daily rows and eight expense categories whose totals rise by
// 50,000 per category.
std::string profitLossText()
{
    Json byDate = Json::array();
    for (int d = 0; d < 365; ++d)
        byDate.push_back({{"sale_date", day(d)}, {"count", 30}, {"total_sales", "150000.00"}});
    Json categories = Json::array();
    for (int c = 0; c < 8; ++c)
        categories.push_back({{"category", "Category " + std::to_string(c)}, {"total", 50000.0 * (c + 1)}});
    return Json{{"revenue", 54750000.0}, {"cogs", 40000000.0}, {"gross_profit", 14750000.0}, {"gross_margin", 26.9},
                {"total_expenses", 6000000.0}, {"net_income", 8750000.0}, {"net_margin", 15.98},
                {"expenses_by_category", categories}, {"sales_count", 12000}, {"sales_by_date", byDate}}
        .dump();
}

// Expenses summary for the financial report: eight categories and 365 daily rows. It differs from
// the overload taking a count, which builds a bare list of expenses.
std::string expensesText()
{
    Json byDate = Json::array();
    for (int d = 0; d < 365; ++d)
        byDate.push_back({{"incurred_on", day(d)}, {"total", 16000.0 + d}, {"count", 1 + d % 3}});
    Json categories = Json::array();
    for (int c = 0; c < 8; ++c)
        categories.push_back({{"category", "Category " + std::to_string(c)}, {"total", 700000.0}, {"count", 40}});
    return Json{{"summary", {{"total_amount", "5600000.00"}, {"count", 730}}}, {"by_category", categories}, {"by_date", byDate}}
        .dump();
}

// Cashflow reply with fixed summary, inflow and outflow totals plus 365 daily rows whose outflow
// grows by one per day.
std::string cashflowText()
{
    Json days = Json::array();
    for (int d = 0; d < 365; ++d)
        days.push_back({{"date", day(d)}, {"inflow", 150000.0}, {"outflow", 90000.0 + d}});
    return Json{{"summary", {{"total_inflow", 54750000.0}, {"total_outflow", 40000000.0}, {"net_cash_flow", 14750000.0}}},
                {"inflows", {{"sales", 50000000.0}, {"customer_payments", 4750000.0}}},
                {"outflows", {{"expenses", 6000000.0}, {"supplier_orders", 30000000.0}, {"purchases", 4000000.0}, {"refunds", 0}}},
                {"daily_flow", days}}
        .dump();
}

// Builds a top-level JSON array, not an object, of `count` expenses. Every seventh expense has a
// null category; the others cycle through the five names by e % 5.
std::string expensesText(int count)
{
    static const char *const categories[] = {"Rent", "Utilities", "Transport", "Salaries", "Supplies"};
    Json rows = Json::array();
    for (int e = 0; e < count; ++e) {
        rows.push_back({{"id", std::to_string(e)},
                        {"title", "Expense " + std::to_string(e)},
                        {"description", "Paid for " + std::to_string(e)},
                        {"amount", "1500.00"},
                        {"incurred_on", "2026-03-01"},
                        {"category_name", e % 7 ? Json(categories[e % 5]) : Json(nullptr)},
                        {"payment_method", "Cash"}});
    }
    return rows.dump();
}

// Movements where i % 3 == 0 are expense outflows and all others are sale inflows, so indices 0, 1
// and 2 give one outflow and two inflows.
std::string timelineText(int count)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        const bool in = i % 3 != 0;
        items.push_back({{"type", in ? "sale" : "expense"},
                         {"flow", in ? "inflow" : "outflow"},
                         {"amount", 15000 + i},
                         {"date", "2026-03-01T10:15:00Z"},
                         {"title", "Movement " + std::to_string(i)},
                         {"subtitle", in ? "Cash" : "Transport"}});
    }
    return Json{{"total_inflow", 1.0e7}, {"total_outflow", 4.0e6}, {"net_flow", 6.0e6}, {"items_count", count},
                {"items", items}}
        .dump();
}

// Each purchase nests three items, so 10,000 purchases carry 30,000 item objects. next is null, so
// the reply forms a single page.
std::string purchasesText(int count)
{
    Json results = Json::array();
    for (int p = 0; p < count; ++p) {
        Json items = Json::array();
        for (int i = 0; i < 3; ++i)
            items.push_back({{"product_name", "Product " + std::to_string(i)}, {"quantity", 2 + i}, {"unit_price", "1200.00"}});
        results.push_back({{"id", std::to_string(p)},
                           {"invoice_number", "PO-" + std::to_string(100000 + p)},
                           {"supplier_name", "Supplier " + std::to_string(p % 40)},
                           {"purchase_date", "2026-03-01T09:30:00"},
                           {"total", "10800.00"},
                           {"payment_status", p % 4 ? "paid" : "pending"},
                           {"items", items}});
    }
    return Json{{"count", count}, {"next", nullptr}, {"previous", nullptr}, {"results", results}}.dump();
}

// Answers a report path with its text at once.
class TextTransport : public HttpTransport
{
public:
    explicit TextTransport(std::map<QString, QByteArray> replies) : m_replies(std::move(replies)) {}
    // Looks up the request path, decodes the stored text into the reply and awaits nothing, so no
    // network or timer wait enters the measured time; the timeouts are ignored.
    QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts) override
    {
        ApiResponse response;
        response.statusCode = 200;
        const auto found = m_replies.find(request.path);
        // A path with no stored text gets an empty JSON object.
        response.rawBody = found == m_replies.end() ? QByteArray("{}") : found->second;
        response.data = decodeBody(response.rawBody);
        co_return response;
    }

private:
    // Keys must match the paths the screens request exactly, trailing slash included, or the
    // screen gets an empty object.
    std::map<QString, QByteArray> m_replies;
};

// Each round returns its own measured milliseconds, so set-up and tear-down outside its timer are
// excluded. One warm-up call runs first and is discarded.
double best(const std::function<double()> &round)
{
    double fastest = 1e300;
    round(); // warm-up
    for (int i = 0; i < rounds; ++i)
        fastest = std::min(fastest, round());
    return fastest;
}

// The bare parse of the texts plus a bare list of `rows` one-line rows, shown and painted.
double floorMs(QWidget &window, const std::vector<QByteArray> &texts, int rows)
{
    // The row strings are built before timing, so only the parse and the list view are measured.
    QStringList lines;
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("INV-%1  Customer %1  UGX 15,000").arg(i);
    return best([&] {
        const auto start = SteadyClock::now();
        std::size_t sizes = 0;
        for (const QByteArray &text : texts)
            sizes += Json::parse(text.constData(), text.constData() + text.size()).size();
        // A fresh model and view each round means every round pays for a first show.
        auto *model = new QStringListModel(lines);
        auto *view = new QListView(&window);
        view->setModel(model);
        // The view joins the window's layout so it gets real geometry, just as the screens do.
        window.layout()->addWidget(view);
        view->show();
        // repaint() paints synchronously, so the first paint falls inside the timed span.
        window.repaint();
        const double took = Millis(SteadyClock::now() - start).count();
        // Deleting the view removes it from the layout and leaves the window empty for the next
        // round; the model has no parent and is deleted separately.
        delete view;
        delete model;
        volatile std::size_t parsed = sizes; // keeps the parse
        (void)parsed;
        return took;
    });
}

template<class Ready>
double screenMs(QWidget &window, const std::map<QString, QByteArray> &replies,
                const std::function<QWidget *(ProviderContainer &)> &make, Ready ready)
{
    return best([&] {
        ProviderContainer container;
        // Each round gets a fresh container whose API client answers from the reply map through
        // TextTransport instead of over the network.
        container.overrideWith(apiClientProvider, [&replies](ProviderContainer &) {
            return std::make_unique<ApiClient>(ApiClient::Options{QUrl(QStringLiteral("http://127.0.0.1:1/api")), {}, {}},
                                               std::make_shared<TextTransport>(replies));
        });
        // The timer starts before the screen is built, so it covers the request, the decode, the
        // screen's own processing and the paint.
        const auto start = SteadyClock::now();
        QWidget *screen = make(container);
        window.layout()->addWidget(screen);
        screen->show();
        // Spins the event loop until the screen reports ready. There is no timeout, so a screen
        // that never becomes ready stops the bench here.
        while (!ready(screen))
            QApplication::processEvents();
        window.repaint();
        const double took = Millis(SteadyClock::now() - start).count();
        // The screen is deleted after the timer stops, and the container goes at the end of the
        // round, so neither tear-down is counted.
        delete screen;
        return took;
    });
}

// Prints one result line and returns whether the ratio is at most 3. For example, a 12 ms screen
// against a 5 ms floor gives 2.40, which is within.
bool verdict(const char *name, double screen, double floor)
{
    const double ratio = screen / floor;
    std::printf("%-28s reply to first paint %7.2f ms, floor %7.2f ms, ratio %.2f: %s\n", name, screen, floor, ratio,
                ratio <= 3.0 ? "within" : "OVER");
    return ratio <= 3.0;
}

} // namespace

int main(int argc, char **argv)
{
    // Keeps a platform the caller has set; otherwise it uses offscreen, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Resources and theme are set up as the app does, so the screens pay for their real styling.
    AppResources::init();
    AppTheme::apply(app);
    QWidget window;
    AppTheme::applyTo(window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // A fixed 1280×720 window gives every screen and every floor the same area to lay out and
    // paint.
    window.resize(1280, 720);
    window.show();

    const QByteArray breakdown = QByteArray::fromStdString(salesBreakdownText(5000));
    // The floor shows as many rows as there are sales in the reply.
    const double salesFloor = floorMs(window, {breakdown}, 5000);
    const double sales = screenMs(
        window, {{QStringLiteral("/reports/sales_breakdown/"), breakdown}},
        [](ProviderContainer &c) {
            return new SalesBreakdownScreen(QStringLiteral("this_month"), std::nullopt, std::nullopt, c);
        },
        [](QWidget *screen) { return static_cast<SalesBreakdownScreen *>(screen)->list() != nullptr; });
    bool ok = verdict("sales breakdown, 5,000 sales", sales, salesFloor);

    const QByteArray pnl = QByteArray::fromStdString(profitLossText());
    const QByteArray spent = QByteArray::fromStdString(expensesText());
    const QByteArray flow = QByteArray::fromStdString(cashflowText());
    // The floor parses all three replies and shows 730 rows, twice the 365 daily rows in each
    // reply.
    const double financialFloor = floorMs(window, {pnl, spent, flow}, 730);
    const double financial = screenMs(
        window,
        {{QStringLiteral("/reports/profit_loss/"), pnl},
         {QStringLiteral("/reports/expenses/"), spent},
         {QStringLiteral("/reports/cashflow/"), flow}},
        [](ProviderContainer &c) { return new FinancialReportScreen(c); },
        [&window](QWidget *screen) {
            auto *financial = static_cast<FinancialReportScreen *>(screen);
            // The tabs are checked on every call, and the screen is not ready until all three
            // bodies have content.
            for (int tab = 0; tab < 3; ++tab) {
                if (!financial->body(FinancialReportScreen::Tab(tab))->content())
                    return false;
            }
            // Each tab's first paint.
            for (int tab = 1; tab < 3; ++tab) {
                financial->tabBar()->setCurrentIndex(tab);
                window.repaint();
            }
            return true;
        });
    // verdict is called before && so it always prints, even after an earlier failure has made ok
    // false.
    ok = verdict("financial report, a year", financial, financialFloor) && ok;
    const QByteArray expenses = QByteArray::fromStdString(expensesText(10000));
    const double expensesFloor = floorMs(window, {expenses}, 10000);
    const double spending = screenMs(
        window, {{QStringLiteral("/expenses/"), expenses}},
        [](ProviderContainer &c) { return new ExpensesBreakdownScreen(c, std::nullopt, std::nullopt, std::nullopt); },
        [](QWidget *screen) {
            auto *breakdown = static_cast<ExpensesBreakdownScreen *>(screen);
            // Ready when loading has finished and the list is the view the screen shows.
            return !breakdown->isLoading() && breakdown->shownView() == breakdown->list();
        });
    ok = verdict("expenses breakdown, 10,000", spending, expensesFloor) && ok;

    const QByteArray timeline = QByteArray::fromStdString(timelineText(5000));
    const double timelineFloor = floorMs(window, {timeline}, 5000);
    const double movements = screenMs(
        window, {{QStringLiteral("/reports/cashflow_timeline/"), timeline}},
        [](ProviderContainer &c) { return new CashflowTimelineScreen(c, std::nullopt, std::nullopt, std::nullopt); },
        [](QWidget *screen) { return static_cast<CashflowTimelineScreen *>(screen)->list() != nullptr; });
    ok = verdict("cashflow timeline, 5,000", movements, timelineFloor) && ok;

    const QByteArray purchases = QByteArray::fromStdString(purchasesText(10000));
    const double purchasesFloor = floorMs(window, {purchases}, 10000);
    const double bought = screenMs(
        window, {{QStringLiteral("/purchases/"), purchases}},
        [](ProviderContainer &c) { return new PurchaseReportScreen(c); },
        [](QWidget *screen) {
            auto *report = static_cast<PurchaseReportScreen *>(screen);
            return !report->isLoading() && report->shownView() == report->list();
        });
    ok = verdict("purchase report, 10,000", bought, purchasesFloor) && ok;
    std::printf("report lists, reply to first paint against the floor (budget 3x): %s\n", ok ? "within" : "OVER");
    // Exits with 1 if any of the four report lists exceeded three times its floor.
    return ok ? 0 : 1;
}
