/*
 * Fetches and creates units of measure over the shared client. Both calls go through
 * sendCatalogueRequest with the Read message member, and any status other than the one each call
 * expects becomes an AppException.
 */
#include "features/shared/services/UnitService.h"

#include "core/services/ApiClient.h"
#include "features/shared/services/CatalogueFailure.h"
#include "features/shared/services/CatalogueList.h"

namespace {
constexpr auto messageMember = CatalogueFailure::MessageMember::Read;
} // namespace

UnitService::UnitService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<UnitModel>> UnitService::getUnits()
{
    ApiRequest request;
    request.path = QStringLiteral("/units/");
    // Only active units are asked for.
    request.query = {{QStringLiteral("is_active"), QStringLiteral("true")}};
    ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), messageMember);
    // Only 200 counts as success; any other status throws, other 2xx codes included.
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to load units"));
    // The reply is decoded asynchronously with the catalogue-list reader for UnitModel.
    co_return co_await readRecordsAsync(std::move(response), &readCatalogueList<UnitModel>);
}

QCoro::Task<UnitModel> UnitService::createUnit(Json data)
{
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/units/");
    request.body = std::move(data);
    const ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), messageMember);
    // Creation needs exactly 201, and the created unit is read from the reply body.
    if (response.statusCode != 201)
        throw AppException(QStringLiteral("Failed to create unit"));
    co_return UnitModel::fromJson(response.data);
}
