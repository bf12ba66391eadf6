/*
 * Shared set-up, timing and verdict helpers for the bench executables. Before timing, they run in
 * a set order: defaultToOffscreen before the QApplication exists, styleApp after it, then
 * useTransport or clientOver so the backend client sends through a scripted HttpTransport, then
 * windowAround to show the screen. Timing helpers read SteadyClock around a step and pump the
 * event loop so replies, layout and painting fall inside the span. Report functions print one line
 * and return the verdict, which the mains turn into the exit code.
 */
#include "BenchSupport.h"

#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "core/utils/Json.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

void defaultToOffscreen()
{
    // An existing platform choice is kept; only an empty or unset variable becomes offscreen, so a
    // run can still be pointed at a real display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
}

void styleApp(QApplication &app)
{
    AppResources::init();
    AppTheme::apply(app);
}

std::unique_ptr<ApiClient> clientOver(std::shared_ptr<HttpTransport> transport)
{
    return std::make_unique<ApiClient>(ApiClient::Options{QUrl(QStringLiteral("http://127.0.0.1:1/api")), {}, {}},
                                       std::move(transport));
}

void useTransport(ProviderContainer &container, std::shared_ptr<HttpTransport> transport)
{
    // The factory captures the shared transport by value, so every client the container builds
    // from this override sends through that one transport.
    container.overrideWith(apiClientProvider, [transport](ProviderContainer &) { return clientOver(transport); });
}

QWidget *windowAround(QWidget *content)
{
    // The window has no parent, so the caller owns it; the layout reparents the content, which is
    // deleted with the window.
    auto *window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(1280, 720);
    window->show();
    return window;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the sorted copy's element at size/2: for 30 samples that is index 15, the upper of the
    // two middle values; for an odd count it is the true middle.
    return values[values.size() / 2];
}

double percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // The index is size*9/10 in integer arithmetic: for 30 samples, index 27, the 28th smallest
    // value.
    return values[values.size() * 9 / 10];
}

Json catalogueProduct(int index)
{
    const std::string n = std::to_string(index);
    return Json{{"id", "p-" + n},
                {"product_code", "PRD-" + n},
                {"name", "Product number " + n},
                {"description", nullptr},
                {"barcode", "600" + std::string(10 - n.size(), '0') + n},
                {"category_id", "cat-" + std::to_string(index % 12)},
                {"category_name", "Category " + std::to_string(index % 12)},
                {"unit_id", "unit-1"},
                {"unit_symbol", "pcs"},
                {"cost_price", std::to_string(1000 + index) + ".50"},
                {"selling_price", std::to_string(1500 + index) + ".00"},
                {"discount_price", nullptr},
                {"quantity", index % 50},
                {"low_stock_alert", 5},
                {"image_url", nullptr},
                {"is_active", true},
                {"is_featured", false},
                {"notes", nullptr},
                {"expiry_date", nullptr},
                {"created_at", "2025-01-02T08:00:00.123456Z"},
                {"updated_at", "2025-02-03T09:30:15.654321+03:00"}};
}

QByteArray catalogueProductPages(const ApiRequest &request)
{
    // Shared by every call, so successive products requests get products 0-19, then 20-39 and so
    // on, like pages of an endless list.
    static int next = 0;
    Json results = Json::array();
    if (request.path.startsWith(QStringLiteral("/products/"))) {
        for (int i = 0; i < 20; ++i)
            results.push_back(catalogueProduct(next++));
    }
    return QByteArray::fromStdString(Json{{"results", results}}.dump());
}

QByteArray arrayText(int count, const std::function<Json(int)> &element)
{
    Json array = Json::array();
    for (int i = 0; i < count; ++i)
        array.push_back(element(i));
    return QByteArray::fromStdString(array.dump());
}

double parseFloorMs(const QByteArray &text, std::size_t expected)
{
    const auto start = SteadyClock::now();
    // Only the parse is inside the timed span; the size check comes after the clock is read.
    const Json parsed = Json::parse(text.constData(), text.constData() + text.size());
    const double took = Millis(SteadyClock::now() - start).count();
    if (parsed.size() != expected)
        std::abort();
    return took;
}

double fillByScrolling(QScrollBar *bar, const std::function<qsizetype()> &held, qsizetype target)
{
    const auto start = SteadyClock::now();
    // Each outer pass scrolls to the end once, then pumps events until the held count changes, so
    // the returned time includes waiting for every page to arrive.
    while (held() < target) {
        const qsizetype before = held();
        bar->setValue(bar->maximum());
        while (held() == before)
            QApplication::processEvents();
    }
    return Millis(SteadyClock::now() - start).count();
}

std::vector<double> scrollAppendSteps(QScrollBar *bar, const std::function<qsizetype()> &held, int pageSize,
                                      int pages)
{
    // A layout that moves the view inside the last tenth of the extent asks
    // for the next page at once, so one scroll may append more than one page.
    std::vector<double> steps;
    int appended = 0;
    while (appended < pages) {
        const qsizetype before = held();
        const auto start = SteadyClock::now();
        bar->setValue(bar->maximum());
        // Each step gets a single pass of the event loop; a page that arrives later counts as
        // nothing appended and ends the run.
        QApplication::processEvents();
        const double ms = Millis(SteadyClock::now() - start).count();
        // Uses integer division by the page size: growth from 10000 to 10100 held with pages of 50
        // counts as 2 pages, each recorded as half the step's time.
        const int added = int((held() - before) / pageSize);
        if (added < 1) {
            std::fprintf(stderr, "scrolling to the end did not append a page (%lld -> %lld)\n",
                         static_cast<long long>(before), static_cast<long long>(held()));
            return {};
        }
        for (int i = 0; i < added; ++i)
            steps.push_back(ms / added);
        appended += added;
    }
    return steps;
}

bool reportPercentileRatio(double ratio, double budget)
{
    const bool within = ratio <= budget;
    std::printf("ratio at the 90th percentile %.2fx (budget %.0fx): %s\n", ratio, budget, within ? "within" : "OVER");
    return within;
}

bool reportBestRatio(double ratio, double budget)
{
    const bool within = ratio <= budget;
    std::printf("ratio %.2fx, budget %.1fx: %s\n", ratio, budget, within ? "within budget" : "OVER BUDGET");
    return within;
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(share * double(values.size())));
    // The rank ceil(share*n) is clamped to 1..n and used one-based: 30 values at 0.99 give 29.7,
    // so rank 30, the largest value.
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

std::vector<double> plainListViewAppends(int held, int pageSize, int pages, const std::function<QString(int)> &rowText)
{
    auto *view = new QListView;
    auto *model = new QStringListModel(view);
    view->setModel(model);
    view->setUniformItemSizes(true);
    std::unique_ptr<QWidget> window(windowAround(view));
    int next = 0;
    // Inserts the page's empty rows in one call, then fills their text; next numbers the rows on
    // across the untimed fill and the timed pages.
    const auto appendPage = [&] {
        const int at = model->rowCount();
        model->insertRows(at, pageSize);
        for (int i = 0; i < pageSize; ++i)
            model->setData(model->index(at + i), rowText(next++));
    };
    while (next < held)
        appendPage();
    QApplication::processEvents();
    std::vector<double> steps;
    for (int page = 0; page < pages; ++page) {
        const auto start = SteadyClock::now();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        appendPage();
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());
    }
    return steps;
}

bool reportFrameBudget(const char *what, const std::vector<double> &steps)
{
    const double p99 = percentile(steps, 0.99);
    // steps must not be empty, since the largest element is read without a check.
    const double worst = *std::max_element(steps.begin(), steps.end());
    // Both limits must hold: the 99th percentile within one frame and the single worst step within
    // two.
    const bool within = p99 <= frameBudgetMs && worst <= worstFrameBudgetMs;
    std::printf("verdict: %s, %zu samples: 99th percentile %.2f ms (budget %.0f ms), worst %.2f ms (budget %.0f ms): %s\n",
                what, steps.size(), p99, frameBudgetMs, worst, worstFrameBudgetMs, within ? "within" : "OVER");
    return within;
}

} // namespace bench
