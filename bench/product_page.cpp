// Reads pages of products from JSON text into records, as the product list
// does with each page the backend sends, and reports the cost per product.
#include "core/utils/Json.h"
#include "features/shared/models/ProductModel.h"

#include <chrono>
#include <cstdio>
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

std::string pageText(int size)
{
    Json results = Json::array();
    for (int i = 0; i < size; ++i)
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

} // namespace

int main()
{
    measure(20, 2000);
    measure(1000, 50);
    return 0;
}
