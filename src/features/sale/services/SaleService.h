#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>

class ApiClient;

// The sale client over the shared backend client.
class SaleService
{
public:
    explicit SaleService(ApiClient &client);

    // The day's figures as the backend sends them. Never fails: any failure
    // answers the six figures as 0.
    QCoro::Task<Json> getDashboardStats();

private:
    ApiClient &m_client;
};
