#pragma once

#include "features/orders/models/CartItem.h"
#include "features/orders/models/ShopOrderModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// What an order request carries: the cart's lines and its four texts (none
// is sent as the empty text).
struct OrderRequest
{
    std::optional<QString> contactName;
    std::optional<QString> contactPhone;
    std::optional<QString> deliveryAddress;
    QList<orders::CartItem> items;
    std::optional<QString> notes;
    // Sent as "Idempotency-Key", so a retried placement is applied once.
    std::optional<QString> idempotencyKey;
};

// The backend's "/orders/" over the shared client, which it alone holds.
// Every failure is logged as "OrdersService.<operation> error: ..." and
// passed on unchanged.
class OrdersService
{
public:
    explicit OrdersService(ApiClient &client);

    // status: sent as "status" when given.
    QCoro::Task<QList<ShopOrderModel>> getOrders(std::optional<QString> status = std::nullopt);
    QCoro::Task<ShopOrderModel> getOrder(QString id);
    QCoro::Task<ShopOrderModel> placeOrder(OrderRequest order);

private:
    ApiClient &m_client;
};
