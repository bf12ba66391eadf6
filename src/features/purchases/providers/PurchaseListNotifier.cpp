/*
 * Holds the shared paged purchase list and keeps page requests from overlapping. A first-page load
 * sets isLoading and fetches page 1 with a copy of the stored filters. A first-page load asked for
 * during any running request stores its filters, raises m_reloadPending and waits in _settled.
 * Whichever request is running then discards its own answer and fetches page 1 again. loadMore
 * appends the next page. The changing operations call the service and then refresh. Each await is
 * followed by a QPointer check, because the notifier may be destroyed while a request runs.
 */
#include "features/purchases/providers/PurchaseListNotifier.h"

#include "core/utils/ErrorMessages.h"
#include "core/utils/NextEmission.h"
#include "features/purchases/services/PurchaseService.h"

#include <QPointer>

namespace {

bool isFullPage(const QList<PurchaseModel> &page)
{
    // With pages of 20, a 20-record page keeps hasMore set, while a 13-record page clears it and
    // ends loadMore.
    return page.size() >= PurchaseService::pageSize;
}

} // namespace

PurchaseListNotifier::PurchaseListNotifier(PurchaseService &service, QObject *parent)
    : StateNotifier(PurchaseListState{}, parent), m_service(service)
{
}

QCoro::Task<> PurchaseListNotifier::loadPurchases(PurchaseListFilters filters)
{
    // The filters are stored before the busy check, so a request that is already running reloads
    // with these filters.
    m_filters = std::move(filters);
    if (state().isLoading) {
        m_reloadPending = true; // the running request hands over when it ends
        // The caller's await ends only when no request is running any more, which is after page 1
        // has been loaded with the latest filters.
        co_await _settled();
        co_return;
    }
    co_await _loadFirstPage();
}

QCoro::Task<> PurchaseListNotifier::_loadFirstPage()
{
    QPointer self(this);
    do {
        m_reloadPending = false;
        // Giving no error here clears the previous error, because copyWith keeps an error only
        // when one is given.
        setState(state().copyWith({.isLoading = true}));
        // A copy is taken so that a later loadPurchases can change m_filters without changing the
        // request already sent.
        const PurchaseListFilters filters = m_filters;
        QList<PurchaseModel> page;
        std::exception_ptr failure;
        try {
            page = co_await m_service.getPurchases(1, filters.paymentStatus, filters.search);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (m_reloadPending)
            continue; // asked again meanwhile: this answer is stale
        if (failure) {
            setState(state().copyWith({.isLoading = false, .error = getErrorMessage(failure)}));
        } else {
            const bool hasMore = isFullPage(page);
            setState(state().copyWith(
                {.purchases = std::move(page), .isLoading = false, .hasMore = hasMore, .currentPage = 1}));
        }
    } while (m_reloadPending);
}

QCoro::Task<> PurchaseListNotifier::_settled()
{
    QPointer self(this);
    // The loop waits on change emissions instead of polling. It stops when loading ends or when
    // the notifier is destroyed.
    while (self && state().isLoading)
        co_await NextEmission(static_cast<ProviderHolder *>(this), &ProviderHolder::changed);
}

QCoro::Task<> PurchaseListNotifier::loadMore()
{
    if (state().isLoading || !state().hasMore)
        co_return;
    // Setting isLoading makes any loadPurchases called meanwhile defer instead of sending a second
    // request.
    setState(state().copyWith({.isLoading = true}));
    // The page number is read after setState, which leaves currentPage unchanged. From page 2 this
    // requests page 3.
    const int next = state().currentPage + 1;
    const PurchaseListFilters filters = m_filters;
    QPointer self(this);
    QList<PurchaseModel> page;
    std::exception_ptr failure;
    try {
        page = co_await m_service.getPurchases(next, filters.paymentStatus, filters.search);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (m_reloadPending) {
        // isLoading is still set here, so the waiters in _settled keep waiting until the new first
        // page ends.
        co_await _loadFirstPage(); // a first page was asked for meanwhile: it replaces this one
        co_return;
    }
    if (failure) {
        setState(state().copyWith({.isLoading = false, .error = getErrorMessage(failure)}));
        co_return;
    }
    const bool hasMore = isFullPage(page);
    // For example, 40 records on page 2 plus a full page of 20 gives 60 records, currentPage 3 and
    // hasMore still set.
    setState(state().copyWith(
        {.purchases = state().purchases.appended(page), .isLoading = false, .hasMore = hasMore, .currentPage = next}));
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

QCoro::Task<PurchaseModel> PurchaseListNotifier::createPurchase(Json body, PurchaseRequestOptions options)
{
    QPointer self(this);
    // A failure in the service passes to the caller and skips the refresh. The refresh itself
    // never throws, because list failures go into the state.
    PurchaseModel created = co_await m_service.createPurchase(std::move(body), std::move(options));
    if (self)
        co_await refresh();
    co_return created;
}

QCoro::Task<> PurchaseListNotifier::recordPayment(QString id, QString paymentMethod, double amount,
                                                  PurchaseRequestOptions options)
{
    QPointer self(this);
    co_await m_service.recordPayment(std::move(id), std::move(paymentMethod), amount, std::move(options));
    if (self)
        co_await refresh();
}

QCoro::Task<> PurchaseListNotifier::receivePurchase(QString id, Json items, QString notes,
                                                    PurchaseRequestOptions options)
{
    QPointer self(this);
    co_await m_service.receivePurchase(std::move(id), std::move(items), std::move(notes), std::move(options));
    if (self)
        co_await refresh();
}

QCoro::Task<> PurchaseListNotifier::voidPurchase(QString id, QString reason, PurchaseRequestOptions options)
{
    QPointer self(this);
    co_await m_service.voidPurchase(std::move(id), std::move(reason), std::move(options));
    if (self)
        co_await refresh();
}
