#pragma once

#include "core/state/ProviderHolder.h"
#include "core/utils/Json.h"
#include "features/purchases/providers/PurchaseListState.h"

#include <QCoroTask>

class PurchaseService;

// The filters of a first-page load; none means no filter.
struct PurchaseListFilters
{
    std::optional<QString> paymentStatus = std::nullopt;
    std::optional<QString> search = std::nullopt;
};

// The shared paged purchase list (pages of 20). A load that starts while a
// page request runs is dropped, not queued; list loads never fail to their
// caller, the message of a failure becomes the state's error. The changing
// operations pass a failure on and reload page 1 only after a success.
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

    QCoro::Task<PurchaseModel> createPurchase(Json body);
    QCoro::Task<> recordPayment(QString id, QString paymentMethod, double amount);
    QCoro::Task<> receivePurchase(QString id, Json items, QString notes);
    QCoro::Task<> voidPurchase(QString id, QString reason);

    // The filters of the last first-page load that started.
    const PurchaseListFilters &filters() const { return m_filters; }

private:
    PurchaseService &m_service;
    PurchaseListFilters m_filters;
};
