#pragma once

#include "core/utils/Json.h"
#include "features/shared/models/ProductModel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ApiClient;
class TransportFailure;

// The filters of one page of products; search, category and low-stock are
// sent only when given (an empty search counts as not given).
struct ProductQuery
{
    int page = 1;
    std::optional<QString> search = std::nullopt;
    std::optional<qint64> categoryId = std::nullopt;
    std::optional<bool> lowStock = std::nullopt;
};

// The backend's products: pages, one product, create, update, delete, the
// spreadsheet import and the product image upload. Holds only the client.
class ProductService
{
public:
    static constexpr int pageSize = 20;

    // Reports the share of the import done, from 0.0 to 1.0.
    using ImportProgress = std::function<void(double)>;

    explicit ProductService(ApiClient &client);

    QCoro::Task<QList<ProductModel>> getProducts(ProductQuery query = {});
    QCoro::Task<ProductModel> getProduct(QString id);
    // Checks and cleans the data first; a failed check sends nothing.
    QCoro::Task<ProductModel> createProduct(Json data);
    QCoro::Task<ProductModel> updateProduct(QString id, Json data);
    QCoro::Task<> deleteProduct(QString id);
    // Uploads the file; never fails: the result says "success", "message",
    // "errors" and, on success, "created", "updated" and "total". Uploads are
    // never kept in the offline queue.
    QCoro::Task<Json> importProductsFromExcel(QString filePath, ImportProgress onProgress = {});
    // The address of the stored image.
    QCoro::Task<QString> uploadProductImage(QString productId, QByteArray imageBytes, QString fileName);

private:
    // Field key to message, in check order; empty when the data passes.
    static QList<QPair<QString, QString>> _validateProductData(const Json &data, bool isUpdate);
    static void checkProductData(const Json &data, bool isUpdate);
    static Json _sanitizeProductData(const Json &data);
    static QString _handleError(const TransportFailure &failure);
    static Json createBody(const Json &cleaned);

    ApiClient &m_client;
};
