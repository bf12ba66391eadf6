/*
 * Supplies, per customer id, the list of that customer's credit sales by filtering one page of the
 * customer's sales.
 */
#include "features/creditors/providers/CreditorProviders.h"

#include "features/sale/providers/SaleProviders.h"

namespace {

constexpr int creditSalesPageSize = 100;

SalesQuery creditSalesQuery(const QString &customerId)
{
    SalesQuery query;
    query.customerId = customerId;
    query.pageSize = creditSalesPageSize;
    return query;
}

} // namespace

QCoro::Task<QList<SaleModel>> fetchCreditSales(SaleService &service, QString customerId)
{
    // This makes a single request. Sales past the page size are never fetched, so they are never
    // considered.
    const QList<SaleModel> sales = co_await service.getSales(creditSalesQuery(customerId));
    QList<SaleModel> credit;
    for (const SaleModel &sale : sales) {
        // The comparison ignores case, so "credit", "Credit" and "CREDIT" all match. An empty
        // method never matches.
        if (sale.paymentMethodStr.toUpper() == QLatin1String("CREDIT"))
            credit.append(sale);
    }
    co_return credit;
}

const ProviderFamily<AsyncNotifier<QList<SaleModel>>, QString> creditorSalesProvider(
    "creditorSalesProvider",
    [](ProviderContainer &container, const QString &customerId) {
        SaleService &service = container.read(saleServiceProvider);
        return std::make_unique<AsyncNotifier<QList<SaleModel>>>(
            [&service, customerId] { return fetchCreditSales(service, customerId); });
    },
    ProviderScope::ShopData);
