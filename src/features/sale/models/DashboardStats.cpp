/*
 * Reads the day's figures from the backend's reply and derives the fetch-state copies that screens
 * store. A parsed reply always sets hasFigures, while asUnavailable keeps whatever figures were
 * held and only marks them stale, so figuresKnown stays true once figures have been read.
 */
#include "features/sale/models/DashboardStats.h"

#include "core/utils/Exceptions.h"

namespace {

FormatException wrongType(const char *key, const char *expected)
{
    return FormatException(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

double readReal(const Json &json, const char *key)
{
    const Json &value = json::member(json, key);
    // A null member reads 0, while a string such as "12" throws.
    if (value.is_null())
        return 0.0;
    if (!value.is_number())
        throw wrongType(key, "a number");
    return value.get<double>();
}

qint64 readCount(const Json &json, const char *key)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return 0;
    // So 3.0 for a count throws, though 3.0 is accepted as revenue.
    if (!value.is_number_integer())
        throw wrongType(key, "an integer");
    return value.get<qint64>();
}

} // namespace

DashboardStats DashboardStats::fromJson(const Json &json)
{
    if (!json.is_object())
        throw FormatException(QStringLiteral("The dashboard figures are not an object"));
    DashboardStats stats;
    stats.todayRevenue = readReal(json, "today_revenue");
    stats.todaySalesCount = readCount(json, "today_sales_count");
    stats.totalProducts = readCount(json, "total_products");
    stats.lowStockCount = readCount(json, "low_stock_count");
    stats.totalCustomers = readCount(json, "total_customers");
    stats.activeCustomers = readCount(json, "active_customers");
    stats.hasFigures = true;
    return stats;
}

DashboardStats DashboardStats::copyWith(std::optional<QString> error, bool isLoading) const
{
    DashboardStats next = *this;
    next.error = std::move(error);
    next.isLoading = isLoading;
    return next;
}

DashboardStats DashboardStats::asUnavailable() const
{
    // Clears the error and the loading flag before marking the figures unavailable.
    DashboardStats next = copyWith(std::nullopt, false);
    next.unavailable = true;
    return next;
}
