#pragma once

#include "core/utils/Json.h"
#include "features/purchases/models/PurchaseModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// How a write goes out. The defaults are the client's usual behaviour: a
// write that fails for want of network is queued for replay, under a fresh
// "Idempotency-Key".
struct PurchaseRequestOptions
{
    // The caller reports the failure and lets the user retry instead.
    bool skipOfflineQueue = false;
    // Sent as "Idempotency-Key"; a retry that reuses it is applied once.
    std::optional<QString> idempotencyKey = std::nullopt;
};

// The backend's "/purchases/" over the shared client. Holds only the client.
// Every failure (of the client, or a reply of the wrong shape) is written to
// the debug console as "PurchaseService.<operation> error: " and its text,
// then passed on unchanged.
class PurchaseService
{
public:
    static constexpr int pageSize = 20;

    explicit PurchaseService(ApiClient &client);

    // Page `page` (from 1); the status and a non-empty search text filter it.
    QCoro::Task<QList<PurchaseModel>> getPurchases(int page, std::optional<QString> paymentStatus = std::nullopt,
                                                  std::optional<QString> search = std::nullopt);
    // POSTs the body unchanged; answers the created purchase with its lines' ids.
    QCoro::Task<PurchaseModel> createPurchase(Json body, PurchaseRequestOptions options = {});
    // items: [{"purchase_item_id", "quantity", "unit_cost"}], sent unchanged;
    // "notes" goes only when not empty.
    QCoro::Task<PurchaseModel> receivePurchase(QString id, Json items, QString notes,
                                               PurchaseRequestOptions options = {});
    QCoro::Task<PurchaseModel> recordPayment(QString id, QString paymentMethod, double amount,
                                             PurchaseRequestOptions options = {});
    // The reply's body is ignored.
    QCoro::Task<> voidPurchase(QString id, QString reason, PurchaseRequestOptions options = {});

private:
    ApiClient &m_client;
};
