// A 50 MB product page (about 100,000 products) through the app's whole path:
// the product service asks the backend double over loopback, the reply is
// decoded, its records are built and the document is freed, and a holder
// replaces the list it showed, freeing the old one. Reported: how long the
// UI thread is kept from its 16 ms timer meanwhile (budget: at most 100 ms,
// whatever the work takes). The double runs on a thread of its own, so its
// writing the 50 MB is not counted against the UI thread. For scale, the
// decode alone and the free of the list on the calling thread are timed too.
//
//   ./build/bench/bench_reply_decode
#include "core/services/ApiClient.h"
#include "core/services/QtHttpTransport.h"
#include "core/state/AsyncNotifier.h"
#include "features/shared/services/ProductService.h"
#include "support/BackendDouble.h"
#include "support/TimerGapMeter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr qsizetype replyBytes = 50 * 1000 * 1000;
constexpr std::chrono::milliseconds blockedBudget{100};
constexpr int rounds = 3;

Json product(int index)
{
    const std::string n = std::to_string(index);
    return Json{{"id", "3f1c2a9e-0000-4000-8000-" + std::string(12 - std::min<size_t>(12, n.size()), '0') + n},
                {"product_code", "PRD-" + n},
                {"name", "Product number " + n},
                {"description", "A product of the sample shop, line " + n},
                {"barcode", "600" + n},
                {"category_name", "Category " + std::to_string(index % 12)},
                {"cost_price", std::to_string(1000 + index) + ".50"},
                {"selling_price", std::to_string(1500 + index) + ".00"},
                {"discount_price", nullptr},
                {"quantity", index % 50},
                {"low_stock_alert", 5},
                {"is_active", true},
                {"created_at", "2025-01-02T08:00:00.123456Z"},
                {"updated_at", "2025-02-03T09:30:15.654321+03:00"}};
}

// A page of as many products as fill about replyBytes.
QByteArray productPage()
{
    const qsizetype perProduct = qsizetype(product(0).dump().size()) + 10;
    Json results = Json::array();
    for (qsizetype i = 0; i < replyBytes / perProduct; ++i)
        results.push_back(product(int(i)));
    const Json page{{"count", results.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}};
    return json::dump(page);
}

// The backend double on a thread of its own, answering every product request
// with the page.
class ServerThread
{
public:
    explicit ServerThread(const QByteArray &page)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this, page] {
                m_backend = std::make_unique<BackendDouble>();
                if (m_backend->start())
                    m_baseUrl = m_backend->baseUrl();
                m_backend->scriptAlways("GET", "/products/", BackendReply::raw(200, page));
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(&m_context, [this] { m_backend.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString baseUrl() const { return m_baseUrl; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<BackendDouble> m_backend;
    QString m_baseUrl;
};

// Turns the event loop until done() holds, asking every 5 ms.
void waitUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
}

// Runs until the holder has settled and the workers are idle again (the
// replaced list is freed by one of them) while the meter watches the UI thread.
std::chrono::milliseconds watchedRefetch(AsyncNotifier<QList<ProductModel>> &holder, double &wallMs)
{
    TimerGapMeter meter;
    meter.start();
    const auto before = Clock::now();
    holder.invalidate();
    waitUntil([&] { return !holder.value().isLoading() && QThreadPool::globalInstance()->activeThreadCount() == 0; });
    wallMs = std::max(wallMs, Millis(Clock::now() - before).count());
    meter.stop();
    return meter.longestGap();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray body = productPage();
    std::printf("reply: %.1f MB\n", double(body.size()) / 1e6);

    double decodeMs = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto before = Clock::now();
        const Json value = decodeBody(body);
        decodeMs = std::min(decodeMs, Millis(Clock::now() - before).count());
    }
    std::printf("%-48s %8.1f ms (all of it blocking, were it on the UI thread)\n", "decode on the calling thread, best",
                decodeMs);

    ServerThread server(body);
    if (server.baseUrl().isEmpty())
        return 1;
    ApiClient client(ApiClient::Options{QUrl(server.baseUrl()), {}, {}}, std::make_shared<QtHttpTransport>());
    ProductService service(client);
    AsyncNotifier<QList<ProductModel>> holder([&service] { return service.getProducts(); });
    waitUntil([&] { return !holder.value().isLoading(); });
    if (holder.value().hasError() || holder.value().value().size() < 50000) {
        std::fprintf(stderr, "the page was not read\n");
        return 1;
    }
    const qsizetype products = holder.value().value().size();

    double wallMs = 0;
    std::chrono::milliseconds blocked{0};
    for (int i = 0; i < rounds; ++i)
        blocked = std::max(blocked, watchedRefetch(holder, wallMs));

    // What a holder dropping the list in place would cost the UI thread.
    QList<ProductModel> dropped = holder.value().value();
    holder.invalidate();
    waitUntil([&] { return !holder.value().isLoading(); });
    const auto freeing = Clock::now();
    dropped = {};
    const double freeMs = Millis(Clock::now() - freeing).count();
    std::printf("%-48s %8.1f ms (were it on the UI thread)\n", "freeing the list of products in place", freeMs);

    std::printf("%lld products; request, decode, read, free the reply and the replaced list: worst %.0f ms\n",
                static_cast<long long>(products), wallMs);
    const bool met = blocked <= blockedBudget;
    std::printf("UI thread blocked at most %lld ms over the whole path (budget %lld ms): %s\n",
                static_cast<long long>(blocked.count()), static_cast<long long>(blockedBudget.count()),
                met ? "met" : "OVER");
    return met ? 0 : 2;
}
