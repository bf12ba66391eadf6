#pragma once

#include "core/state/ProviderHolder.h"
#include "core/utils/Json.h"
#include "features/purchases/providers/PurchaseListState.h"
#include "features/purchases/services/PurchaseService.h"

#include <QCoroTask>

// The filters of a first-page load; none means no filter.
struct PurchaseListFilters
{
    std::optional<QString> paymentStatus = std::nullopt;
    std::optional<QString> search = std::nullopt;
};

// The shared paged purchase list (pages of 20). List loads never fail to
// their caller: the message of a failure becomes the state's error. The
// changing operations pass a failure on and reload page 1 only after a
// success.
//
// Only one page request runs at a time. A first-page load asked for while one
// runs is not dropped: its filters are stored at once and, when the running
// request ends, its answer is discarded and page 1 is loaded with the latest
// filters, so the list never shows a search or a balance no longer current.
// A load of more asked for meanwhile is skipped.
class PurchaseListNotifier : public StateNotifier<PurchaseListState>
{
public:
    explicit PurchaseListNotifier(PurchaseService &service, QObject *parent = nullptr);

    // Loads page 1 with these filters and remembers them.
    QCoro::Task<> loadPurchases(PurchaseListFilters filters = {});
    // Appends the next page with the remembered filters.
    QCoro::Task<> loadMore();
    // Page 1 again with the remembered filters.
    QCoro::Task<> refresh();
    // Page 1 with this search text and no payment status.
    QCoro::Task<> search(QString text);
    // Page 1 with this status (none: all) and no search text.
    QCoro::Task<> filterByPaymentStatus(std::optional<QString> status);

    QCoro::Task<PurchaseModel> createPurchase(Json body, PurchaseRequestOptions options = {});
    QCoro::Task<> recordPayment(QString id, QString paymentMethod, double amount,
                                PurchaseRequestOptions options = {});
    QCoro::Task<> receivePurchase(QString id, Json items, QString notes, PurchaseRequestOptions options = {});
    QCoro::Task<> voidPurchase(QString id, QString reason, PurchaseRequestOptions options = {});

    // The filters of the latest first-page load asked for.
    const PurchaseListFilters &filters() const { return m_filters; }

private:
    QCoro::Task<> _loadFirstPage();
    QCoro::Task<> _settled();

    PurchaseService &m_service;
    PurchaseListFilters m_filters;
    bool m_reloadPending = false;
};
