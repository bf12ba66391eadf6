/*
 * Loads the first page of sales for a set of filters and remembers those filters so reload can
 * repeat the same query. Each load takes a new generation number. A reply, or a failure, is
 * applied only while that number is still the latest and the notifier still exists.
 */
#include "features/sale/providers/SaleListNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "features/sale/services/SaleService.h"

#include <QPointer>

SaleListNotifier::SaleListNotifier(SaleService &service, QObject *parent)
    : StateNotifier<SaleListState>(SaleListState{}, parent), m_service(service)
{
}

QCoro::Task<> SaleListNotifier::loadSales(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
                                          std::optional<QString> search, std::optional<QString> createdById)
{
    QPointer self(this);
    // Example: loads 1 and 2 start; the reply to load 2 lands first and is shown; then the reply
    // to load 1 sees 1 != 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_filters = Filters{startDate, endDate, search, createdById};
    setState(state().copyWith(std::nullopt, true));
    SalesQuery query;
    query.startDate = std::move(startDate);
    query.endDate = std::move(endDate);
    query.search = std::move(search);
    query.createdById = std::move(createdById);
    query.pageSize = pageSize;
    try {
        QList<SaleModel> sales = co_await m_service.getSales(std::move(query));
        if (!self || generation != m_generation)
            co_return;
        // A page of 20 or more sales sets hasMore; 19 means the list has ended.
        const bool more = sales.size() >= pageSize;
        setState(SaleListState{.sales = std::move(sales), .hasMore = more, .currentPage = 1});
    } catch (...) {
        if (self && generation == m_generation)
            setState(state().copyWith(std::nullopt, false, getErrorMessage(std::current_exception())));
    }
}

QCoro::Task<> SaleListNotifier::reload()
{
    // Copied first because loadSales overwrites m_filters with its own arguments.
    Filters filters = m_filters;
    return loadSales(std::move(filters.startDate), std::move(filters.endDate), std::move(filters.search),
                     std::move(filters.createdById));
}
