// Reads pages of products from JSON text into records, as the product list
// does with each page the backend sends, and appends pages to the shared
// product list until it holds 12,000 products; reports the cost per product.
// Budget: each of the 100 pages read and appended once 10,000 products are
// held takes at most one frame (16 ms) at the 99th percentile and two (33 ms)
// at worst; the append alone costs what the page costs, not what is held.
#include "BenchSupport.h"
#include "core/services/ApiClient.h"
#include "core/utils/Json.h"
#include "features/shared/models/ProductModel.h"
#include "features/shared/providers/ProductListNotifier.h"
#include "features/shared/services/ProductService.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// One product as the backend writes it: prices as decimal text, times with
// microseconds and a zone.
Json sampleProduct(int index)
{
    const std::string n = std::to_string(index);
    return Json{
        {"id", "3f1c2a9e-0000-4000-8000-" + std::string(12 - n.size(), '0') + n},
        {"product_code", "PRD-" + n},
        {"name", "Product number " + n},
        {"description", "A product of the sample shop, line " + n},
        {"barcode", "600" + std::string(10 - n.size(), '0') + n},
        {"category_id", "cat-" + std::to_string(index % 12)},
        {"category_name", "Category " + std::to_string(index % 12)},
        {"unit_id", "unit-1"},
        {"unit_symbol", "pcs"},
        {"cost_price", std::to_string(1000 + index) + ".50"},
        {"selling_price", std::to_string(1500 + index) + ".00"},
        {"discount_price", index % 3 == 0 ? Json(std::to_string(1400 + index) + ".00") : Json(nullptr)},
        {"quantity", index % 50},
        {"low_stock_alert", 5},
        {"image_url", nullptr},
        {"is_active", true},
        {"is_featured", index % 7 == 0},
        {"notes", nullptr},
        {"expiry_date", index % 4 == 0 ? Json("2026-12-31") : Json(nullptr)},
        {"created_at", "2025-01-02T08:00:00.123456Z"},
        {"updated_at", "2025-02-03T09:30:15.654321+03:00"},
    };
}

std::string pageText(int size, int first = 0)
{
    Json results = Json::array();
    for (int i = first; i < first + size; ++i)
        results.push_back(sampleProduct(i));
    return Json{{"count", size}, {"next", nullptr}, {"previous", nullptr}, {"results", results}}.dump();
}

std::vector<ProductModel> readPage(const std::string &text)
{
    const Json page = Json::parse(text);
    std::vector<ProductModel> products;
    products.reserve(page["results"].size());
    for (const Json &item : page["results"])
        products.push_back(ProductModel::fromJson(item));
    return products;
}

void measure(int pageSize, int rounds)
{
    const std::string text = pageText(pageSize);
    std::size_t checksum = readPage(text).size(); // warm-up: patterns compiled, caches filled

    double best = 1e300;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        const auto before = std::chrono::steady_clock::now();
        checksum += readPage(text).size();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - before;
        best = std::min(best, took.count());
    }
    const std::chrono::duration<double, std::micro> total = std::chrono::steady_clock::now() - start;

    std::printf("page of %4d products (%6zu bytes): mean %8.2f us/product, best %8.2f us/product, page %10.1f us [%zu]\n",
                pageSize, text.size(), total.count() / rounds / pageSize, best / pageSize, total.count() / rounds,
                checksum);
}

// Answers every request at once with the next page's text, decoded as the
// real transport does, so the list's own work is what gets timed.
class PageTransport : public HttpTransport
{
public:
    explicit PageTransport(std::vector<QByteArray> pages) : m_pages(std::move(pages)) {}

    QCoro::Task<ApiResponse> send(ApiRequest, TransportTimeouts) override
    {
        ApiResponse response;
        response.statusCode = 200;
        response.rawBody = m_pages.at(std::min(m_next++, m_pages.size() - 1));
        response.data = decodeBody(response.rawBody);
        co_return response;
    }

private:
    std::vector<QByteArray> m_pages;
    std::size_t m_next = 0;
};

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;

// Fills the list through loadProducts and loadMore, each page read from text
// and appended, and times every call; returns the times of the pages read
// once `held` products were held.
std::vector<double> measureListFill(int pageCount, int held)
{
    std::vector<QByteArray> pages;
    for (int page = 0; page < pageCount; ++page)
        pages.push_back(QByteArray::fromStdString(pageText(ProductService::pageSize, page * ProductService::pageSize)));
    ApiClient client(ApiClient::Options{QUrl(QStringLiteral("http://127.0.0.1:1/api")), {}, {}},
                     std::make_shared<PageTransport>(std::move(pages)));
    ProductService service(client);
    ProductListNotifier list(service);

    std::vector<double> took; // milliseconds
    const auto start = Clock::now();
    for (int page = 0; page < pageCount; ++page) {
        const auto before = Clock::now();
        auto task = page == 0 ? list.loadProducts() : list.loadMore(); // completes at once: no real wait
        took.push_back(Micros(Clock::now() - before).count() / 1000);
    }
    const double total = Micros(Clock::now() - start).count();
    const auto products = list.state().products.size();
    std::printf("list filled with %lld products in %d pages: %8.2f us/product overall, "
                "last page (read + append, %lld held) %8.3f ms, slowest page %8.3f ms\n",
                static_cast<long long>(products), pageCount, total / double(products),
                static_cast<long long>(products - ProductService::pageSize), took.back(),
                *std::max_element(took.begin(), took.end()));
    return {took.begin() + held / ProductService::pageSize, took.end()};
}

// The append alone, as the list does it: a new state holding the old
// products followed by the page. Its cost per product stays flat as the list
// grows when nothing held is copied.
void measureAppendOnly(int pageCount, int rounds)
{
    const std::vector<ProductModel> page = readPage(pageText(ProductService::pageSize));
    double best = 1e300;
    double total = 0;
    for (int round = 0; round < rounds; ++round) {
        ProductListState state;
        const auto start = Clock::now();
        for (int i = 0; i < pageCount; ++i) {
            state = ProductListState{state.products.appended(QList<ProductModel>(page.begin(), page.end())), false,
                                     std::nullopt, true, i + 1, false};
        }
        const double took = Micros(Clock::now() - start).count();
        total += took;
        best = std::min(best, took);
    }
    const double perProduct = double(pageCount) * ProductService::pageSize;
    std::printf("append alone, %d pages of %d: mean %8.2f us/product, best %8.2f us/product\n", pageCount,
                ProductService::pageSize, total / rounds / perProduct, best / perProduct);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    measure(20, 2000);
    measure(1000, 50);
    const std::vector<double> pagesAtTenThousand = measureListFill(600, 10000);
    measureAppendOnly(500, 5);
    measureAppendOnly(50, 50);
    return bench::reportFrameBudget("product list, a page read and appended at 10,000 products", pagesAtTenThousand)
               ? 0
               : 1;
}
