#pragma once

#include "core/utils/Json.h"
#include "features/shared/models/UnitModel.h"

#include <QCoroTask>
#include <QList>

class ApiClient;

// The backend's units of measure. Holds only the client.
class UnitService
{
public:
    explicit UnitService(ApiClient &client);

    // The active units.
    QCoro::Task<QList<UnitModel>> getUnits();
    QCoro::Task<UnitModel> createUnit(Json data);

private:
    ApiClient &m_client;
};
