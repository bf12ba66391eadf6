#pragma once

#include "core/services/ApiRequest.h"
#include "core/utils/Json.h"
#include "features/shared/models/CustomerModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// One page of the customer list; "is_active" is sent only when given.
struct CustomerPageQuery
{
    std::optional<bool> isActive = std::nullopt;
    int page = 1;
    int pageSize = 50;
};

// The backend's customers over the shared client. Holds only the client.
//
// A failure of the client becomes an AppException whose message is the
// operation's prefix ("Failed to load customers: ") and the client's user
// text; a 400 reply to a create or update reads "Validation error: " and the
// reply body; a write the offline queue kept reads as the queue's own text
// and is marked as kept (AppException::isKeptWrite).
// Failures of reading a reply pass through unchanged.
class CustomerService
{
public:
    explicit CustomerService(ApiClient &client);

    QCoro::Task<QList<CustomerModel>> getCustomers(CustomerPageQuery query = {});
    // An empty query gives getCustomers() with its defaults.
    QCoro::Task<QList<CustomerModel>> searchCustomers(QString query);
    // The active customers whose current credit is above 0.
    QCoro::Task<QList<CustomerModel>> getCustomersWithCredit();
    QCoro::Task<CustomerModel> getCustomer(QString id);
    // Fails with "Customer name is required", sending nothing, when "name"
    // is missing, null or empty. idempotencyKey: sent as "Idempotency-Key".
    QCoro::Task<CustomerModel> createCustomer(Json data, std::optional<QString> idempotencyKey = std::nullopt);
    // data: only the members to change.
    QCoro::Task<CustomerModel> updateCustomer(QString id, Json data);
    QCoro::Task<> deleteCustomer(QString id);
    // amount: the signed change of what the customer owes (a payment is negative).
    // idempotencyKey: sent as "Idempotency-Key", so a retry is applied once.
    QCoro::Task<CustomerModel> updateCredit(QString id, double amount,
                                            std::optional<QString> idempotencyKey = std::nullopt);

private:
    QCoro::Task<ApiResponse> _send(ApiRequest request, QString failurePrefix, bool validationReply = false);
    QCoro::Task<QList<CustomerModel>> _list(QList<QPair<QString, QString>> query, QString failurePrefix);

    ApiClient &m_client;
};
