#pragma once

#include "core/utils/Json.h"
#include "features/returns/models/SaleReturnModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The backend's "/returns/" over the shared client. Every failure is raised
// as a SaleReturnFailure: "Failed to fetch returns: " or "Failed to create
// return: " and the text of the failure caught.
class SaleReturnService
{
public:
    explicit SaleReturnService(ApiClient &client);

    // GET "/returns/": the reply must be a bare array of return objects.
    QCoro::Task<QList<SaleReturnModel>> getReturns();
    // POST "/returns/" with the return request as built by the caller.
    // idempotencyKey: sent as "Idempotency-Key", so a retry is applied once.
    QCoro::Task<SaleReturnModel> createReturn(Json request, std::optional<QString> idempotencyKey = std::nullopt);

private:
    ApiClient &m_client;
};
