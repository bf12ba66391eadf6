#pragma once

#include "core/services/ApiRequest.h"
#include "core/utils/Json.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/ReceiptModel.h"
#include "features/sale/models/SaleItemModel.h"
#include "features/sale/models/SaleModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class ApiClient;
class Connectivity;
class SecureStorageService;
class TransportFailure;

// The filters of SaleService::getSales; every one is optional.
struct SalesQuery
{
    std::optional<QDateTime> startDate{}; // only its calendar date is sent, never converted
    std::optional<QDateTime> endDate{};
    std::optional<QString> search{};      // not sent when empty
    std::optional<QString> createdById{};
    std::optional<QString> customerId{};
    int pageSize = 20;
};

// The sale client over the shared backend client. It records a sale on the
// backend, or without network in the local store and the offline queue,
// reads the sales list and receipts, and keeps no state of its own.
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

    // The first page of sales. Fails with an AppException: "Network error: "
    // and the client's text without a reply, the reply's "message" or
    // "error" with one, else "Failed to load sales: " and the error's text.
    QCoro::Task<QList<SaleModel>> getSales(SalesQuery query = {});

    // The receipt of one sale: built from the local store for an offline sale
    // not yet synced, else fetched from the backend (failures as getSales,
    // with "receipt"). Local store failures pass on unchanged.
    QCoro::Task<ReceiptModel> getReceipt(QString saleId);

    // The receipt of a local "sales" row and its lines, every missing value
    // given its offline default.
    static ReceiptModel _localReceipt(const QVariantMap &row);

    // The day's figures as the backend sent them, or six zeros marked as the
    // fallback when they could not be had.
    struct DashboardStatsReply
    {
        Json figures;
        bool isFallback = false;
    };

    // Never fails: any failure answers the fallback, so callers can tell it
    // from a real day of zeros.
    QCoro::Task<DashboardStatsReply> getDashboardStats();

private:
    QCoro::Task<bool> _isOnline();
    QCoro::Task<SaleModel> _createSaleOnline(Json body, double total, double totalDiscount);
    QCoro::Task<SaleModel> _createSaleOffline(std::optional<QString> customerId, std::optional<QString> customerName,
                                              std::optional<QString> notes, PaymentMethod paymentMethod, Json body,
                                              double total, double totalDiscount);
    // The failure of the POST: a price-change refusal, the offline road, or
    // a SaleFailure with the cashier's text.
    QCoro::Task<SaleModel> _onPostFailed(TransportFailure failure, Json body, double total, double totalDiscount);
    // GET through the client, its failures turned into the reading texts:
    // what names the thing read in them ("sales", "receipt").
    QCoro::Task<ApiResponse> _read(QString path, QList<QPair<QString, QString>> query, QString what);

    ApiClient &m_client;
    SecureStorageService &m_storage;
    Connectivity *m_connectivity;
    UuidSource m_uuid;
};
