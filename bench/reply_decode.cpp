// Decodes a 50 MB product page and reports, beside the decode time, how long
// the UI thread is kept from its 16 ms timer while the reply is decoded
// (budget: at most 100 ms, whatever the decode takes): awaited alone, and
// through the app's transport from the backend double over loopback.
#include "core/services/ApiClient.h"
#include "core/services/QtHttpTransport.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/TimerGapMeter.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

struct Round
{
    double wallMs = 0;
    std::chrono::milliseconds blocked{0};
};

// Runs one await while the meter watches the UI thread; the decoded value is
// freed after the meter stops and timed on its own.
template<class Start>
Round watched(Start start, double &freeMs)
{
    TimerGapMeter meter;
    meter.start();
    const auto before = Clock::now();
    auto value = testing::await(start(), 120000);
    Round round{Millis(Clock::now() - before).count(), {}};
    meter.stop();
    round.blocked = meter.longestGap();
    const auto freeing = Clock::now();
    value = {};
    freeMs = std::max(freeMs, Millis(Clock::now() - freeing).count());
    return round;
}

void report(const char *what, const Round &worst)
{
    std::printf("%-44s %8.1f ms, UI thread blocked at most %4lld ms (budget %lld ms: %s)\n", what, worst.wallMs,
                static_cast<long long>(worst.blocked.count()), static_cast<long long>(blockedBudget.count()),
                worst.blocked <= blockedBudget ? "met" : "OVER");
}

Round worstOf(const Round &a, const Round &b)
{
    return Round{std::max(a.wallMs, b.wallMs), std::max(a.blocked, b.blocked)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QByteArray body = productPage();
    std::printf("reply: %.1f MB\n", double(body.size()) / 1e6);

    double decodeMs = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const auto before = Clock::now();
        const Json value = decodeBody(body);
        decodeMs = std::min(decodeMs, Millis(Clock::now() - before).count());
    }
    std::printf("%-44s %8.1f ms (all of it blocking, were it on the UI thread)\n", "decode on the calling thread, best",
                decodeMs);

    double freeMs = 0;
    Round awaited;
    for (int i = 0; i < rounds; ++i)
        awaited = worstOf(awaited, watched([&] { return decodeBodyAsync(body); }, freeMs));
    report("decodeBodyAsync awaited, worst", awaited);

    BackendDouble backend;
    if (!backend.start())
        return 1;
    backend.scriptAlways("GET", "/products/", BackendReply::raw(200, body));
    ApiClient client(ApiClient::Options{QUrl(backend.baseUrl()), {}, {}}, std::make_shared<QtHttpTransport>());
    Round requested;
    for (int i = 0; i < rounds; ++i)
        requested = worstOf(requested, watched([&] { return client.get("/products/"); }, freeMs));
    report("request over loopback (double's write incl.)", requested);
    std::printf("%-44s %8.1f ms on the UI thread (not decoding: the caller drops the value)\n",
                "freeing the decoded page, worst", freeMs);
    return awaited.blocked <= blockedBudget && requested.blocked <= blockedBudget ? 0 : 2;
}
