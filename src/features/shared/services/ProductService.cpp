/*
 * Product catalogue calls over the client. Writes are validated first: checkProductData throws
 * only the first field message that _validateProductData finds. Text fields are then cleaned by
 * _sanitizeProductData, and a create also reshapes the body with createBody. Plain requests go
 * through sendCatalogueRequest, with the reply's "message" ignored, and each demands one status.
 * The two uploads send multipart bodies straight to the client and map failures with _handleError.
 * The Excel import reports a transport or file failure as a result object with "success" false
 * instead of throwing.
 */
#include "features/shared/services/ProductService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/InputValidator.h"
#include "features/shared/services/CatalogueFailure.h"

#include <QFile>

#include <stdexcept>

namespace {

using MessageMember = CatalogueFailure::MessageMember;
using FieldMessages = QList<QPair<QString, QString>>;

// The text form of a member that holds a value; a null counts as absent, so
// it is neither checked as the text "null" nor sent as one.
std::optional<QString> textOf(const Json &data, const char *key)
{
    const Json &value = json::member(data, key);
    if (value.is_null())
        return std::nullopt;
    // Any non-null value, including numbers such as cost_price, is turned into text by
    // json::displayText so the text validators can check it.
    return json::displayText(value);
}

// A later message for the same field replaces the earlier one in place.
void setMessage(FieldMessages &messages, const QString &key, const QString &message)
{
    // A linear search keeps a field at the position it was first added, so messages stay in
    // first-seen field order; that order decides which message checkProductData shows.
    for (auto &entry : messages) {
        if (entry.first == key) {
            entry.second = message;
            return;
        }
    }
    messages.append({key, message});
}

// Only members that hold a value are checked, and an empty string from the validator means the
// value is accepted.
void checkWith(FieldMessages &messages, const Json &data, const char *key, QString (*check)(const QString &))
{
    if (const auto text = textOf(data, key)) {
        const QString message = check(*text);
        if (!message.isEmpty())
            setMessage(messages, QString::fromLatin1(key), message);
    }
}

// Keeps only ASCII A–Z, a–z and 0–9, e.g. "12-34 5" becomes "12345"; accented letters and all
// other characters are dropped.
QString asciiLettersAndDigits(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            kept.append(c);
    }
    return kept;
}

// A missing or null member both take the fallback, so {"quantity": null} becomes 0 in createBody.
Json valueOr(const Json &data, const char *key, Json fallback)
{
    const Json &value = json::member(data, key);
    return value.is_null() ? fallback : value;
}

QString productPath(const QString &id)
{
    return QStringLiteral("/products/") + ApiPath::segment(id) + QLatin1Char('/');
}

MultipartPart filePart(const QString &field, const QString &fileName, const QByteArray &bytes)
{
    return MultipartPart{field, fileName, QStringLiteral("application/octet-stream"), bytes};
}

// Uploads carry bytes the offline queue cannot keep.
ApiRequest uploadRequest(const QString &path, MultipartPart part)
{
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = path;
    request.multipart = QList<MultipartPart>{std::move(part)};
    request.setHeader("Content-Type", "multipart/form-data");
    request.skipOfflineQueue = true;
    return request;
}

QString lastPathSegment(const QString &path)
{
    // Takes the later of the last '/' and the last '\\', so both path styles work; e.g.
    // "C:\\data\\stock.xlsx" gives "stock.xlsx". With no separator, -1 + 1 gives mid(0), the whole
    // string.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened throws std::runtime_error with the path and Qt's error text; in
    // the import, this reaches the std::exception branch and becomes the result's message.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file, path = '%1' (%2)").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

Json importResult(const ApiResponse &response)
{
    // Both 200 and 207 count as an import that ran; any other status returns a failure object
    // rather than throwing.
    if (response.statusCode != 200 && response.statusCode != 207)
        return Json{{"success", false}, {"message", "Import failed"}, {"errors", Json::array()}};
    if (!response.data.is_object())
        throw FormatException(QStringLiteral("The import reply is not an object"));
    // A missing or null "data" leaves each count at 0 and "errors" as an empty array; only a
    // "data" that is not an object is a format failure.
    const Json &data = json::member(response.data, "data");
    if (!data.is_null() && !data.is_object())
        throw FormatException(QStringLiteral("The import reply's \"data\" is not an object"));
    // Counts and errors come from "data", but the message is read from the top level of the reply,
    // with "Import completed" as its default.
    return Json{
        {"success", true},
        {"created", valueOr(data, "created", 0)},
        {"updated", valueOr(data, "updated", 0)},
        {"total", valueOr(data, "total", 0)},
        {"errors", valueOr(data, "errors", Json::array())},
        {"message", valueOr(response.data, "message", "Import completed")},
    };
}

QList<ProductModel> readProductPage(const Json &body)
{
    const Json &results = json::member(body, "results");
    // A page reply must hold "results" as an array; a bare array fails with FormatException.
    if (!results.is_array())
        throw FormatException(QStringLiteral("The products reply holds no list under \"results\""));
    QList<ProductModel> products;
    products.reserve(qsizetype(results.size()));
    for (const Json &item : results)
        products.append(ProductModel::fromJson(item));
    return products;
}

Json failedImport(const QString &message)
{
    return Json{{"success", false}, {"message", json::toStd(message)}, {"errors", Json::array()}};
}

} // namespace

ProductService::ProductService(ApiClient &client) : m_client(client)
{
}

QString ProductService::_handleError(const TransportFailure &failure)
{
    return CatalogueFailure::messageFor(failure, MessageMember::Ignored);
}

QCoro::Task<QList<ProductModel>> ProductService::getProducts(ProductQuery query)
{
    ApiRequest request;
    request.path = QStringLiteral("/products/");
    // The page size comes from pageSize, not from the query.
    request.query = {{QStringLiteral("page"), QString::number(query.page)},
                     {QStringLiteral("page_size"), QString::number(pageSize)}};
    // An empty search text is left out rather than sent as "search=".
    if (query.search && !query.search->isEmpty())
        request.query.append({QStringLiteral("search"), *query.search});
    if (query.categoryId)
        request.query.append({QStringLiteral("category_id"), QString::number(*query.categoryId)});
    // low_stock is sent only when set, and false is sent as "low_stock=false".
    if (query.lowStock)
        request.query.append({QStringLiteral("low_stock"), *query.lowStock ? QStringLiteral("true")
                                                                           : QStringLiteral("false")});
    ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), MessageMember::Ignored);
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to load products"));
    co_return co_await readRecordsAsync(std::move(response), &readProductPage);
}

QCoro::Task<ProductModel> ProductService::getProduct(QString id)
{
    ApiRequest request;
    request.path = productPath(id);
    const ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), MessageMember::Ignored);
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to load product"));
    co_return ProductModel::fromJson(response.data);
}

QCoro::Task<ProductModel> ProductService::createProduct(Json data)
{
    // Validation throws before anything is sent. A create also requires code and name, while an
    // update checks only the members it carries.
    checkProductData(data, false);
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/products/");
    // A create sends the cleaned data reshaped by createBody; an update sends the cleaned data as
    // it is, so the update can carry extra members.
    request.body = createBody(_sanitizeProductData(data));
    const ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), MessageMember::Ignored);
    if (response.statusCode != 201)
        throw AppException(QStringLiteral("Failed to create product"));
    co_return ProductModel::fromJson(response.data);
}

QCoro::Task<ProductModel> ProductService::updateProduct(QString id, Json data)
{
    checkProductData(data, true);
    ApiRequest request;
    request.method = QStringLiteral("PUT");
    request.path = productPath(id);
    request.body = _sanitizeProductData(data);
    const ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), MessageMember::Ignored);
    if (response.statusCode != 200)
        throw AppException(QStringLiteral("Failed to update product"));
    co_return ProductModel::fromJson(response.data);
}

QCoro::Task<> ProductService::deleteProduct(QString id)
{
    ApiRequest request;
    request.method = QStringLiteral("DELETE");
    request.path = productPath(id);
    const ApiResponse response = co_await sendCatalogueRequest(m_client, std::move(request), MessageMember::Ignored);
    if (response.statusCode != 204)
        throw AppException(QStringLiteral("Failed to delete product"));
}

QCoro::Task<Json> ProductService::importProductsFromExcel(QString filePath, ImportProgress onProgress)
{
    const auto report = [&onProgress](double share) {
        if (onProgress)
            onProgress(share);
    };
    QString failureText;
    try {
        ApiRequest request = uploadRequest(QStringLiteral("/products/import-excel/"),
                                           filePart(QStringLiteral("file"), lastPathSegment(filePath), readFile(filePath)));
        // The upload fills the first 70 % of the caller's bar.
        request.onSendProgress = [onProgress](qint64 sent, qint64 total) {
            if (onProgress && total > 0)
                onProgress(double(sent) / double(total) * 0.7);
        };
        const ApiResponse response = co_await m_client.send(std::move(request));
        // After any reply the bar jumps to 1.0, whatever the status; importResult then decides
        // whether the import succeeded.
        report(1.0);
        co_return importResult(response);
    } catch (const TransportFailure &failure) {
        // A client failure is mapped like the other catalogue failures. Any other std::exception,
        // including a file that cannot be opened, is turned into text by errorText.
        failureText = _handleError(failure);
    } catch (const std::exception &failure) {
        failureText = errorText(failure);
    }
    // After a failure the bar resets to 0, and the caller receives a failure object with an empty
    // "errors" list.
    report(0.0);
    co_return failedImport(failureText);
}

QCoro::Task<QString> ProductService::uploadProductImage(QString productId, QByteArray imageBytes, QString fileName)
{
    // Empty bytes throw std::invalid_argument before any request is built.
    if (imageBytes.isEmpty())
        throw std::invalid_argument("Provide an image file path or image bytes.");
    ApiRequest request = uploadRequest(productPath(productId) + QStringLiteral("upload-image/"),
                                       filePart(QStringLiteral("image"), fileName, imageBytes));
    // Held in an optional because the response is assigned inside the try block and read after it.
    std::optional<ApiResponse> response;
    try {
        response = co_await m_client.send(std::move(request));
    } catch (const TransportFailure &failure) {
        throw AppException(_handleError(failure));
    }
    // The result rests only on "image_url": a missing, non-text or empty value gives "No image URL
    // returned from server.".
    const Json &imageUrl = json::member(response->data, "image_url");
    if (!imageUrl.is_string() || imageUrl.get_ref<const std::string &>().empty())
        throw AppException(QStringLiteral("No image URL returned from server."));
    co_return json::toQString(imageUrl.get<std::string>());
}

QList<QPair<QString, QString>> ProductService::_validateProductData(const Json &data, bool isUpdate)
{
    FieldMessages messages;
    // Only a create requires code and name, and a missing, null or empty value fails the check. If
    // a validator below also reports on the same field, its message replaces the required message
    // in place.
    if (!isUpdate) {
        if (textOf(data, "product_code").value_or(QString()).isEmpty())
            setMessage(messages, QStringLiteral("product_code"), QStringLiteral("Product code is required"));
        if (textOf(data, "name").value_or(QString()).isEmpty())
            setMessage(messages, QStringLiteral("name"), QStringLiteral("Product name is required"));
    }
    checkWith(messages, data, "product_code", &InputValidator::getProductCodeError);
    checkWith(messages, data, "name", &InputValidator::getProductNameError);
    checkWith(messages, data, "cost_price", &InputValidator::getPriceError);
    checkWith(messages, data, "selling_price", &InputValidator::getPriceError);
    checkWith(messages, data, "quantity", &InputValidator::getQuantityError);
    // Barcode and description use yes-or-no checks with fixed messages, and empty values are not
    // checked.
    const QString barcode = textOf(data, "barcode").value_or(QString());
    if (!barcode.isEmpty() && !InputValidator::isValidBarcode(barcode))
        setMessage(messages, QStringLiteral("barcode"), QStringLiteral("Invalid barcode format"));
    const QString description = textOf(data, "description").value_or(QString());
    if (!description.isEmpty() && !InputValidator::isValidDescription(description))
        setMessage(messages, QStringLiteral("description"), QStringLiteral("Description contains invalid characters"));
    return messages;
}

void ProductService::checkProductData(const Json &data, bool isUpdate)
{
    const FieldMessages messages = _validateProductData(data, isUpdate);
    // Only the first message in field order is thrown; e.g. with a missing code and a bad price,
    // the text is "Validation failed: Product code is required".
    if (!messages.isEmpty())
        throw AppException(QStringLiteral("Validation failed: ") + messages.first().second);
}

Json ProductService::_sanitizeProductData(const Json &data)
{
    Json cleaned = Json::object();
    // Only present members are cleaned, and a present null stays null rather than becoming the
    // text "null".
    const auto clean = [&](const char *key, auto cleaner) {
        if (!data.is_object() || !data.contains(key))
            return;
        const auto text = textOf(data, key);
        cleaned[key] = text ? Json(json::toStd(cleaner(*text))) : Json(nullptr);
    };
    clean("product_code", &InputValidator::sanitizeProductCode);
    clean("name", &InputValidator::sanitizeText);
    clean("description", &InputValidator::sanitizeText);
    clean("notes", &InputValidator::sanitizeText);
    clean("barcode", &asciiLettersAndDigits);
    if (data.is_object()) {
        // Every member not cleaned above is copied unchanged, so cleaned values win and no member
        // is dropped.
        for (const auto &[key, value] : data.items()) {
            if (!cleaned.contains(key))
                cleaned[key] = value;
        }
    }
    return cleaned;
}

Json ProductService::createBody(const Json &cleaned)
{
    Json body = Json::object();
    // These six members always appear in the create body, and a missing one is sent as null.
    for (const char *key : {"product_code", "name", "category_id", "unit_id", "cost_price", "selling_price"})
        body[key] = json::member(cleaned, key);
    // quantity, is_active and is_featured default to 0, true and false when missing or null.
    body["quantity"] = valueOr(cleaned, "quantity", 0);
    body["is_active"] = valueOr(cleaned, "is_active", true);
    body["is_featured"] = valueOr(cleaned, "is_featured", false);
    // These optional members are copied only when present, and a present null is kept.
    for (const char *key : {"low_stock_alert", "description", "barcode", "image_url", "notes", "expiry_date"}) {
        if (cleaned.contains(key))
            body[key] = cleaned.at(key);
    }
    return body;
}
