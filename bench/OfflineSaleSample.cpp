/*
 * Writes numbered offline cash sales for the benches through OfflineSaleWriter, each pairing a
 * filled DatabaseHelper::OfflineSale record with one shared request body.
 */
#include "OfflineSaleSample.h"

#include "core/utils/Json.h"
#include "features/sale/services/OfflineSaleWriter.h"

namespace bench {

namespace {

// The body createSale stores for five lines of sugar.
const Json &saleBody()
{
    // Built once on first use and reused by every write: five lines of two at 5000 give 10000
    // each, matching the 50000 subtotal, total and amount paid.
    static const Json body = [] {
        Json items = Json::array();
        for (int i = 0; i < 5; ++i)
            items.push_back({{"product_id", "p" + std::to_string(i + 1)}, {"product_name", "Sugar 1kg"},
                             {"product_sku", "SUG-" + std::to_string(i + 1)}, {"quantity", 2}, {"unit_price", 5000.0},
                             {"discount", 0.0}, {"discount_amount", 0.0}, {"subtotal", 10000.0}});
        return Json{{"items", items}, {"subtotal", 50000.0}, {"total_discount", 0.0}, {"total", 50000.0},
                    {"sale_date", "2024-03-10"}, {"payment_method", "CASH"}, {"amount_paid", 50000.0},
                    {"client_request_id", "bench"}, {"confirm_reprice", false}, {"change", 0.0}};
    }();
    return body;
}

} // namespace

void writeOfflineSale(int n, const QString &shopId)
{
    DatabaseHelper::OfflineSale sale;
    // Only the id and sale number vary with n, so n=3 gives local-3 and OFFLINE-3; repeating an n
    // repeats both.
    sale.id = QStringLiteral("local-%1").arg(n);
    sale.saleNumber = QStringLiteral("OFFLINE-%1").arg(n);
    sale.totalAmount = sale.amountPaid = 50000;
    sale.paymentMethod = QStringLiteral("CASH");
    sale.paymentStatus = QStringLiteral("paid");
    sale.saleDate = QStringLiteral("2024-03-10");
    sale.cashierName = QStringLiteral("admin");
    sale.shopName = QStringLiteral("test-shop");
    OfflineSaleWriter::write(sale, saleBody(), shopId);
}

} // namespace bench
