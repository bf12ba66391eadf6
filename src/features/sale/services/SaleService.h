#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/SaleItemModel.h"
#include "features/sale/models/SaleModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ApiClient;
class Connectivity;
class SecureStorageService;
class TransportFailure;

// The sale client over the shared backend client. It records a sale on the
// backend, or without network in the local store and the offline queue, and
// keeps no state of its own.
class SaleService
{
public:
    // A version 4 UUID as text.
    using UuidSource = std::function<QString()>;

    // connectivity: nullptr asks Connectivity::instance() at each call.
    // uuid: empty draws random version 4 UUIDs.
    SaleService(ApiClient &client, SecureStorageService &storage, Connectivity *connectivity = nullptr,
                UuidSource uuid = {});

    // Records a sale: the backend's sale when online, else a provisional sale
    // stored offline and queued. Fails with PriceChangedException when the
    // backend refuses changed prices, else with SaleFailure.
    // clientRequestId: the id of an earlier attempt on the same basket whose
    // outcome is unknown; none draws a fresh one.
    QCoro::Task<SaleModel> createSale(std::optional<QString> customerId, std::optional<QString> customerName,
                                      std::optional<QString> customerPhone, QList<SaleItemModel> items,
                                      std::optional<QString> notes, double amountPaid, double discount,
                                      PaymentMethod paymentMethod, std::optional<QList<Json>> payments = std::nullopt,
                                      std::optional<QString> clientRequestId = std::nullopt);

    // The day's figures as the backend sends them. Never fails: any failure
    // answers the six figures as 0.
    QCoro::Task<Json> getDashboardStats();

private:
    QCoro::Task<bool> _isOnline();
    QCoro::Task<SaleModel> _createSaleOnline(Json body, double total, double totalDiscount);
    QCoro::Task<SaleModel> _createSaleOffline(std::optional<QString> customerId, std::optional<QString> customerName,
                                              std::optional<QString> notes, PaymentMethod paymentMethod, Json body,
                                              double total, double totalDiscount);
    // The failure of the POST: a price-change refusal, the offline road, or
    // a SaleFailure with the cashier's text.
    QCoro::Task<SaleModel> _onPostFailed(TransportFailure failure, Json body, double total, double totalDiscount);

    ApiClient &m_client;
    SecureStorageService &m_storage;
    Connectivity *m_connectivity;
    UuidSource m_uuid;
};
