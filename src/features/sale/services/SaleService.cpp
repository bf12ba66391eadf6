#include "features/sale/services/SaleService.h"

#include "core/services/ApiClient.h"

namespace {

Json zeroStats()
{
    return Json{{"today_revenue", 0},  {"today_sales_count", 0}, {"total_products", 0},
                {"low_stock_count", 0}, {"total_customers", 0},  {"active_customers", 0}};
}

} // namespace

SaleService::SaleService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<Json> SaleService::getDashboardStats()
{
    try {
        const ApiResponse response = co_await m_client.get(QStringLiteral("/sales/dashboard-stats/"));
        if (response.data.is_object())
            co_return response.data;
    } catch (const std::exception &) {
        // The figures are informative: a failure reads as zeros.
    }
    co_return zeroStats();
}
