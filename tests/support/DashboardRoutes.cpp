/*
 * Answers the dashboard-stats route by counting over the product, customer and sale collections
 * the backend holds when the request arrives, so items seeded or created earlier show up without
 * extra setup. A missing collection counts as empty.
 */
#include "DashboardRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <QDate>

namespace {

const std::vector<Json> &itemsOf(BackendDouble &backend, const char *path)
{
    // A static empty list lets the function return a reference even when the collection does not
    // exist.
    static const std::vector<Json> none;
    const QString key = QString::fromLatin1(path);
    return backend.hasCollection(key) ? backend.collection(key).items() : none;
}

double numberOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    // Decimal text such as "2500.00" parses; unparsable text gives 0, and so does any other type.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).toDouble();
    return 0.0;
}

Json dashboardStats(BackendDouble &backend)
{
    qint64 lowStock = 0;
    const auto &products = itemsOf(backend, "/products/");
    for (const Json &product : products) {
        // A quantity equal to the alert counts as low, and a product missing both members counts
        // as well (0 <= 0).
        if (numberOf(json::member(product, "quantity")) <= numberOf(json::member(product, "low_stock_alert")))
            ++lowStock;
    }
    qint64 active = 0;
    const auto &customers = itemsOf(backend, "/customers/");
    for (const Json &customer : customers) {
        // Any value other than false counts as active, including a missing member.
        if (json::member(customer, "is_active") != Json(false))
            ++active;
    }
    const std::string today = Clock::now().date().toString(Qt::ISODate).toStdString();
    double revenue = 0.0;
    qint64 salesToday = 0;
    for (const Json &sale : itemsOf(backend, "/sales/")) {
        const Json &date = json::member(sale, "sale_date");
        // A prefix test on today's ISO date from Clock, so a full timestamp such as
        // "<today>T10:00:00Z" counts while other days do not.
        if (date.is_string() && date.get<std::string>().rfind(today, 0) == 0) {
            revenue += numberOf(json::member(sale, "total"));
            ++salesToday;
        }
    }
    return Json{{"today_revenue", revenue},
                {"today_sales_count", salesToday},
                {"total_products", qint64(products.size())},
                {"low_stock_count", lowStock},
                {"total_customers", qint64(customers.size())},
                {"active_customers", active}};
}

} // namespace

void installDashboardRoutes(BackendDouble &backend)
{
    backend.route(QStringLiteral("GET"), QStringLiteral("/sales/dashboard-stats/"),
                  [&backend](const RouteContext &) { return BackendReply::json(200, dashboardStats(backend)); });
}
