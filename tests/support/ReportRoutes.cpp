/*
 * Serves the GET report endpoints of the backend double from answers that tests set per path. The
 * answers live in a ReportStore child object named "reportStore", which installReportRoutes
 * creates once and setReport writes. Each route looks up its own path at request time, so answers
 * set after the install still apply. Without an answer the stock report is computed from
 * "/products/" and "/stock-movements/", and every other report is an empty object.
 */
#include "ReportRoutes.h"

#include "BackendDouble.h"

#include <QObject>

#include <map>

namespace {

const char *const reportPaths[] = {
    "/reports/sales/",       "/reports/sales_breakdown/", "/reports/profit_breakdown/",
    "/reports/product_performance/", "/reports/daily_summary/", "/reports/profit_loss/",
    "/reports/expenses/",    "/reports/cashflow/",        "/reports/cashflow_timeline/",
    "/reports/stock/",
};

// The stored answers, kept as a child of the backend double.
class ReportStore : public QObject
{
public:
    using QObject::QObject;
    std::map<QString, ReportAnswer> answers;
};

ReportStore &storeOf(BackendDouble &backend)
{
    // Only direct children are searched; qFatal ends the process, so calling setReport before
    // installReportRoutes stops the test run.
    auto *store = backend.findChild<ReportStore *>(QStringLiteral("reportStore"), Qt::FindDirectChildrenOnly);
    if (!store)
        qFatal("installReportRoutes has not run");
    return *store;
}

// Text that is not a number reads as 0, like absent values.
double numberOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).toDouble();
    return 0.0;
}

const std::vector<Json> &itemsOf(BackendDouble &backend, const char *path)
{
    // A static empty list lets the returned reference stay valid when the collection is absent.
    static const std::vector<Json> none;
    const QString key = QString::fromLatin1(path);
    return backend.hasCollection(key) ? backend.collection(key).items() : none;
}

// The stock report as the backend computes it from the products and movements.
Json stockReport(BackendDouble &backend)
{
    qint64 lowStock = 0;
    qint64 outOfStock = 0;
    double stockValue = 0.0;
    Json lowItems = Json::array();
    const auto &products = itemsOf(backend, "/products/");
    for (const Json &product : products) {
        const double quantity = numberOf(json::member(product, "quantity"));
        const double alert = numberOf(json::member(product, "low_stock_alert"));
        stockValue += quantity * numberOf(json::member(product, "cost_price"));
        // A product with quantity 0 and alert 0 counts in both out_of_stock and low_stock, since 0
        // <= 0.
        if (quantity <= 0)
            ++outOfStock;
        if (quantity <= alert) {
            ++lowStock;
            lowItems.push_back({{"name", json::member(product, "name")},
                                {"quantity", json::member(product, "quantity")},
                                {"low_stock_alert", json::member(product, "low_stock_alert")}});
        }
    }
    Json movements = Json::array();
    for (const Json &movement : itemsOf(backend, "/stock-movements/")) {
        movements.push_back({{"product", json::member(movement, "product_name")},
                             {"type", json::member(movement, "movement_type")},
                             {"quantity", json::member(movement, "quantity")},
                             {"date", json::member(movement, "created_at")}});
    }
    return Json{{"summary",
                 {{"total_products", qint64(products.size())},
                  {"low_stock", lowStock},
                  {"out_of_stock", outOfStock},
                  {"total_stock_value", stockValue}}},
                {"movements", movements},
                {"low_stock_items", lowItems}};
}

} // namespace

void installReportRoutes(BackendDouble &backend)
{
    // Reusing an existing store keeps answers set earlier when the install runs again.
    auto *store = backend.findChild<ReportStore *>(QStringLiteral("reportStore"), Qt::FindDirectChildrenOnly);
    if (!store) {
        store = new ReportStore(&backend);
        store->setObjectName(QStringLiteral("reportStore"));
    }
    for (const char *path : reportPaths) {
        const QString route = QString::fromLatin1(path);
        // The backend is captured by reference and used only to compute the stock report.
        backend.route(QStringLiteral("GET"), route, [&backend, store, route](const RouteContext &context) {
            const auto found = store->answers.find(route);
            if (found != store->answers.end())
                return BackendReply::json(200, found->second(context.request));
            if (route == QLatin1String("/reports/stock/"))
                return BackendReply::json(200, stockReport(backend));
            return BackendReply::json(200, Json::object());
        });
    }
}

void setReport(BackendDouble &backend, const QString &path, Json reply)
{
    // A fixed body becomes an answer that ignores the request.
    setReport(backend, path, [reply = std::move(reply)](const RecordedRequest &) { return reply; });
}

void setReport(BackendDouble &backend, const QString &path, ReportAnswer answer)
{
    // Replaces any earlier answer for the same path; the path must match the route text exactly,
    // trailing slash included, or no route will find it.
    storeOf(backend).answers[path] = std::move(answer);
}
