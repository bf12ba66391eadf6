/*
 * Sends the product-category requests through the client, with client failures mapped by
 * sendCatalogueRequest, which reads the reply's "message" after "detail". Each operation then
 * demands one exact status (200, 201 or 204) and throws a fixed AppException for any other, before
 * reading the reply into CategoryModel.
 */
#include "features/shared/services/CategoryService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "features/shared/services/CatalogueFailure.h"
#include "features/shared/services/CatalogueList.h"

namespace {

constexpr auto messageMember = CatalogueFailure::MessageMember::Read;

// Reads and deletes pass no body, so request.body stays empty for them.
ApiRequest categoryRequest(const char *method, const QString &path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = QString::fromLatin1(method);
    request.path = path;
    request.body = std::move(body);
    return request;
}

QString categoryPath(const QString &id)
{
    // The id is passed through ApiPath::segment, and the path ends with the same trailing slash as
    // the list path.
    return QStringLiteral("/categories/") + ApiPath::segment(id) + QLatin1Char('/');
}

} // namespace

CategoryService::CategoryService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<CategoryModel>> CategoryService::getCategories()
{
    ApiRequest request = categoryRequest("GET", QStringLiteral("/categories/"));
    // Only active categories are asked for, through the query "is_active=true".
    request.query = {{QStringLiteral("is_active"), QStringLiteral("true")}};
    ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), messageMember);
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to load categories"));
    // readCatalogueList accepts a bare array or a "results" array and gives an empty list for
    // anything else; an exception from CategoryModel::fromJson for any item fails the whole list.
    co_return co_await readRecordsAsync(std::move(response), &readCatalogueList<CategoryModel>);
}

QCoro::Task<CategoryModel> CategoryService::createCategory(Json data)
{
    const ApiResponse response = co_await sendCatalogueRequest(
        m_client, categoryRequest("POST", QStringLiteral("/categories/"), std::move(data)), messageMember);
    if (response.statusCode != 201)
        throw AppException(QStringLiteral("Failed to create category"));
    co_return CategoryModel::fromJson(response.data);
}

QCoro::Task<CategoryModel> CategoryService::updateCategory(QString id, Json data)
{
    const ApiResponse response = co_await sendCatalogueRequest(
        m_client, categoryRequest("PUT", categoryPath(id), std::move(data)), messageMember);
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to update category"));
    co_return CategoryModel::fromJson(response.data);
}

QCoro::Task<> CategoryService::deleteCategory(QString id)
{
    const ApiResponse response =
        co_await sendCatalogueRequest(m_client, categoryRequest("DELETE", categoryPath(id)), messageMember);
    // A delete counts as done only on 204; a 200 still throws "Failed to delete category".
    if (response.statusCode != 204)
        throw AppException(QStringLiteral("Failed to delete category"));
}
