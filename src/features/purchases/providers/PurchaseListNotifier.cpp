#include "features/purchases/providers/PurchaseListNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "features/purchases/services/PurchaseService.h"

#include <QPointer>

namespace {

bool isFullPage(const QList<PurchaseModel> &page)
{
    return page.size() >= PurchaseService::pageSize;
}

} // namespace

PurchaseListNotifier::PurchaseListNotifier(PurchaseService &service, QObject *parent)
    : StateNotifier(PurchaseListState{}, parent), m_service(service)
{
}

QCoro::Task<> PurchaseListNotifier::loadPurchases(PurchaseListFilters filters)
{
    if (state().isLoading)
        co_return;
    m_filters = filters;
    setState(state().copyWith({.isLoading = true}));
    QPointer self(this);
    try {
        QList<PurchaseModel> page = co_await m_service.getPurchases(1, filters.paymentStatus, filters.search);
        if (!self)
            co_return;
        const bool hasMore = isFullPage(page);
        setState(state().copyWith({.purchases = std::move(page), .isLoading = false, .hasMore = hasMore, .currentPage = 1}));
    } catch (...) {
        if (self)
            setState(state().copyWith({.isLoading = false, .error = getErrorMessage(std::current_exception())}));
    }
}

QCoro::Task<> PurchaseListNotifier::loadMore()
{
    if (state().isLoading || !state().hasMore)
        co_return;
    setState(state().copyWith({.isLoading = true}));
    const int next = state().currentPage + 1;
    QPointer self(this);
    try {
        QList<PurchaseModel> page = co_await m_service.getPurchases(next, m_filters.paymentStatus, m_filters.search);
        if (!self)
            co_return;
        const bool hasMore = isFullPage(page);
        QList<PurchaseModel> purchases = state().purchases + page;
        setState(state().copyWith(
            {.purchases = std::move(purchases), .isLoading = false, .hasMore = hasMore, .currentPage = next}));
    } catch (...) {
        if (self)
            setState(state().copyWith({.isLoading = false, .error = getErrorMessage(std::current_exception())}));
    }
}

// The three forwarders return the load's task rather than awaiting it in a
// frame of their own: GCC 12 mishandles aggregate temporaries in co_await.
QCoro::Task<> PurchaseListNotifier::refresh()
{
    return loadPurchases(m_filters);
}

QCoro::Task<> PurchaseListNotifier::search(QString text)
{
    return loadPurchases({.search = std::move(text)});
}

QCoro::Task<> PurchaseListNotifier::filterByPaymentStatus(std::optional<QString> status)
{
    return loadPurchases({.paymentStatus = std::move(status)});
}

QCoro::Task<PurchaseModel> PurchaseListNotifier::createPurchase(Json body)
{
    QPointer self(this);
    PurchaseModel created = co_await m_service.createPurchase(std::move(body));
    if (self)
        co_await refresh();
    co_return created;
}

QCoro::Task<> PurchaseListNotifier::recordPayment(QString id, QString paymentMethod, double amount)
{
    QPointer self(this);
    co_await m_service.recordPayment(std::move(id), std::move(paymentMethod), amount);
    if (self)
        co_await refresh();
}

QCoro::Task<> PurchaseListNotifier::receivePurchase(QString id, Json items, QString notes)
{
    QPointer self(this);
    co_await m_service.receivePurchase(std::move(id), std::move(items), std::move(notes));
    if (self)
        co_await refresh();
}

QCoro::Task<> PurchaseListNotifier::voidPurchase(QString id, QString reason)
{
    QPointer self(this);
    co_await m_service.voidPurchase(std::move(id), std::move(reason));
    if (self)
        co_await refresh();
}
