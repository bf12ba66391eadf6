// Times the report lists from the reply to the first paint, against a floor
// measured in the same run: the bare JSON parse of the same text plus a bare
// QListView showing as many one-line rows. Replies are answered at once from
// text, so the screens' own work is what gets timed. Budget: at most 3 times
// the floor (best of 10 rounds each).
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_report_lists
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "features/reports/screens/ReportValueBody.h"
#include "features/reports/screens/SalesBreakdownScreen.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>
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
constexpr int rounds = 10;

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

// Answers a report path with its text at once.
class TextTransport : public HttpTransport
{
public:
    explicit TextTransport(std::map<QString, QByteArray> replies) : m_replies(std::move(replies)) {}
    QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts) override
    {
        ApiResponse response;
        response.statusCode = 200;
        const auto found = m_replies.find(request.path);
        response.rawBody = found == m_replies.end() ? QByteArray("{}") : found->second;
        response.data = decodeBody(response.rawBody);
        co_return response;
    }

private:
    std::map<QString, QByteArray> m_replies;
};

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
    QStringList lines;
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("INV-%1  Customer %1  UGX 15,000").arg(i);
    return best([&] {
        const auto start = SteadyClock::now();
        std::size_t sizes = 0;
        for (const QByteArray &text : texts)
            sizes += Json::parse(text.constData(), text.constData() + text.size()).size();
        auto *model = new QStringListModel(lines);
        auto *view = new QListView(&window);
        view->setModel(model);
        window.layout()->addWidget(view);
        view->show();
        window.repaint();
        const double took = Millis(SteadyClock::now() - start).count();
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
        container.overrideWith(apiClientProvider, [&replies](ProviderContainer &) {
            return std::make_unique<ApiClient>(ApiClient::Options{QUrl(QStringLiteral("http://127.0.0.1:1/api")), {}, {}},
                                               std::make_shared<TextTransport>(replies));
        });
        const auto start = SteadyClock::now();
        QWidget *screen = make(container);
        window.layout()->addWidget(screen);
        screen->show();
        while (!ready(screen))
            QApplication::processEvents();
        window.repaint();
        const double took = Millis(SteadyClock::now() - start).count();
        delete screen;
        return took;
    });
}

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
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    AppResources::init();
    AppTheme::apply(app);
    QWidget window;
    AppTheme::applyTo(window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(1280, 720);
    window.show();

    const QByteArray breakdown = QByteArray::fromStdString(salesBreakdownText(5000));
    const double salesFloor = floorMs(window, {breakdown}, 5000);
    const double sales = screenMs(
        window, {{QStringLiteral("/reports/sales_breakdown/"), breakdown}},
        [](ProviderContainer &c) {
            return new SalesBreakdownScreen(QStringLiteral("this_month"), std::nullopt, std::nullopt, c);
        },
        [](QWidget *screen) { return static_cast<SalesBreakdownScreen *>(screen)->list() != nullptr; });
    const bool ok = verdict("sales breakdown, 5,000 sales", sales, salesFloor);
    return ok ? 0 : 1;
}
