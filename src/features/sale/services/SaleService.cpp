/*
 * Sends sales to the backend and reads them back. createSale cleans the customer details and
 * builds a body from the lines and a client request id. It posts that body when connectivity
 * reports a connection and stores the sale locally otherwise. A post that fails for network
 * reasons also falls back to the local store. A 409 listing price changes becomes
 * PriceChangedException, and any other refusal becomes a SaleFailure that says whether the sale
 * may be recorded. Reads go through _read, and getReceipt answers from local rows while a stored
 * sale is unsynced. getDashboardStats never throws.
 */
#include "features/sale/services/SaleService.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/services/Connectivity.h"
#include "core/services/OfflineQueueInterceptor.h"
#include "core/services/RetryKey.h"
#include "core/services/SecureStorageService.h"
#include "core/utils/AppLogger.h"
#include "core/utils/Clock.h"
#include "core/utils/InputSanitizer.h"
#include "core/utils/InputValidator.h"
#include "core/utils/IsoDateTime.h"
#include "features/sale/models/PriceChangedException.h"
#include "features/sale/services/OfflineSaleWriter.h"
#include "features/sale/services/SaleFailure.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

const QString salesPath = QStringLiteral("/sales/");

// The figures getDashboardStats returns when the backend gives nothing usable; every count is
// zero.
Json zeroStats()
{
    return Json{{"today_revenue", 0},  {"today_sales_count", 0}, {"total_products", 0},
                {"low_stock_count", 0}, {"total_customers", 0},  {"active_customers", 0}};
}

// The default id source, used when the constructor is given none.
QString randomUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The text cleaned by `clean`, none when it is absent or empty after cleaning.
std::optional<QString> cleaned(const std::optional<QString> &text, QString (*clean)(const QString &))
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QString result = clean(*text);
    return result.isEmpty() ? std::nullopt : std::optional<QString>(result);
}

// A missing SKU is written as JSON null, so every line carries the same keys.
Json lineJson(const SaleItemModel &item)
{
    Json line = Json::object();
    line["product_id"] = json::toStd(item.productId);
    line["product_name"] = json::toStd(item.productName);
    line["product_sku"] = item.productSku ? Json(json::toStd(*item.productSku)) : Json(nullptr);
    line["quantity"] = item.quantity;
    line["unit_price"] = item.unitPrice;
    line["discount"] = item.discount;
    line["discount_amount"] = item.discountAmount;
    line["subtotal"] = item.subtotal;
    return line;
}

// Reads a body field back as text for the offline path; a null value gives none.
std::optional<QString> optionalText(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    if (value.is_null())
        return std::nullopt;
    return json::displayText(value);
}

// Any value that is not a number gives fallback.
double numberOr(const Json &body, const char *key, double fallback)
{
    const Json &value = json::member(body, key);
    return value.is_number() ? value.get<double>() : fallback;
}

// A 409 refusal listing the changed prices, or none.
std::optional<QList<Json>> priceChangesOf(const TransportFailure &failure)
{
    if (failure.statusCode() != 409 || !failure.reply()->body.is_object())
        return std::nullopt;
    const Json &changes = json::member(failure.reply()->body, "price_changes");
    if (!changes.is_array() || changes.empty())
        return std::nullopt;
    QList<Json> list;
    for (const Json &change : changes) {
        if (!change.is_object())
            return std::nullopt;
        list.append(change);
    }
    return list;
}

// The text of a refusal: the reply's "message", else its "error", else fallback.
QString refusalText(const HttpReplyInfo &reply, const QString &fallback)
{
    // "message" wins over "error". The first one that is not null is shown through displayText.
    for (const char *key : {"message", "error"}) {
        const Json &value = json::member(reply.body, key);
        if (!value.is_null())
            return json::displayText(value);
    }
    return fallback;
}

using Query = QList<QPair<QString, QString>>;

// The calendar date of the time as given, unconverted: a conversion to UTC
// would move a local evening onto the next or previous day.
QString dateOnly(const QDateTime &time)
{
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Always asks for page 1. Absent filters and an empty search add nothing. For example, a start
// date and the search "R-12" give page, page_size, start_date and search.
Query salesQuery(const SalesQuery &query)
{
    Query items{{QStringLiteral("page"), QStringLiteral("1")},
                {QStringLiteral("page_size"), QString::number(query.pageSize)}};
    if (query.startDate)
        items.append({QStringLiteral("start_date"), dateOnly(*query.startDate)});
    if (query.endDate)
        items.append({QStringLiteral("end_date"), dateOnly(*query.endDate)});
    if (query.search && !query.search->isEmpty())
        items.append({QStringLiteral("search"), *query.search});
    if (query.createdById)
        items.append({QStringLiteral("created_by_id"), *query.createdById});
    if (query.customerId)
        items.append({QStringLiteral("customer_id"), *query.customerId});
    return items;
}

// Throws FormatException when "results" is not an array. A malformed item throws from
// SaleModel::fromJson and fails the whole list.
QList<SaleModel> readSales(const Json &body)
{
    const Json &results = json::member(body, "results");
    if (!results.is_array())
        throw FormatException(QStringLiteral("Expected a sale list under \"results\""));
    QList<SaleModel> sales;
    sales.reserve(qsizetype(results.size()));
    for (const Json &item : results)
        sales.append(SaleModel::fromJson(item));
    return sales;
}

// A local column's text; none when it is null or absent.
std::optional<QString> columnText(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// A local column's number; fallback when it is null, absent or no number.
double columnNumber(const QVariantMap &row, const char *column, double fallback = 0.0)
{
    // Numeric text converts: "12.5" gives 12.5, while "abc" gives fallback.
    const QVariant value = row.value(QString::fromLatin1(column));
    if (!value.isValid() || value.isNull())
        return fallback;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : fallback;
}

// Builds a receipt line from a local sale_items row; a missing name reads "Item".
SaleItemModel localLine(const QVariantMap &row)
{
    SaleItemModel item;
    item.productId = columnText(row, "product_id").value_or(QString());
    item.productName = columnText(row, "product_name").value_or(QStringLiteral("Item"));
    // The quantity is truncated toward zero, so 2.9 becomes 2.
    item.quantity = qint64(std::trunc(columnNumber(row, "quantity")));
    item.unitPrice = columnNumber(row, "unit_price");
    item.discount = columnNumber(row, "discount");
    item.total = columnNumber(row, "total");
    // The stored discount is the line's percentage.
    item.discountAmount = item.unitPrice * double(item.quantity) * item.discount / 100.0;
    return item;
}

// Missing or unparsable text gives none.
std::optional<QDateTime> columnTime(const QVariantMap &row, const char *column)
{
    const auto text = columnText(row, column);
    return text ? IsoDateTime::tryParse(*text) : std::nullopt;
}

// When a local sale was made. An offline sale's "sale_date" holds its day
// alone, which would read as midnight: the time the row was recorded
// ("created_at") gives the moment instead.
std::optional<QDateTime> localSaleTime(const QVariantMap &row)
{
    const QString saleDay = columnText(row, "sale_date").value_or(QString());
    // Counts as a day alone only when the value is exactly 10 characters and a valid yyyy-MM-dd
    // date.
    const bool dayAlone = saleDay.size() == 10 && QDate::fromString(saleDay, Qt::ISODate).isValid();
    const auto saleDate = columnTime(row, "sale_date");
    const auto recordedAt = columnTime(row, "created_at");
    if (saleDate && dayAlone && recordedAt)
        return recordedAt;
    // Otherwise sale_date is preferred and created_at is the fallback. When both are missing, the
    // result is none.
    return saleDate ? saleDate : recordedAt;
}

} // namespace

// A null uuid source falls back to randomUuid. A null connectivity makes _isOnline use
// Connectivity::instance().
SaleService::SaleService(ApiClient &client, SecureStorageService &storage, Connectivity *connectivity, UuidSource uuid)
    : m_client(client), m_storage(storage), m_connectivity(connectivity),
      m_uuid(uuid ? std::move(uuid) : UuidSource(randomUuid))
{
}

QCoro::Task<SaleModel> SaleService::createSale(std::optional<QString> customerId, std::optional<QString> customerName,
                                               std::optional<QString> customerPhone, QList<SaleItemModel> items,
                                               std::optional<QString> notes, double amountPaid, double discount,
                                               PaymentMethod paymentMethod, std::optional<QList<Json>> payments,
                                               std::optional<QString> clientRequestId)
{
    // A request id passed by the caller is reused, so a retry of the same basket sends the same
    // id. Without one, each call draws a fresh id.
    const QString requestId = clientRequestId ? *clientRequestId : m_uuid();
    const std::optional<QString> name = cleaned(customerName, InputSanitizer::sanitizeName);
    std::optional<QString> phone;
    // An empty phone is skipped without validation.
    if (customerPhone && !customerPhone->isEmpty()) {
        const QString number = InputSanitizer::sanitizePhone(*customerPhone);
        const ValidationResult check = InputValidator::validatePhoneNumber(number);
        if (!check.isValid()) {
            AppLogger::warning(QStringLiteral("Invalid phone number provided: ") + number);
            // Nothing is sent: a kept request id stays kept.
            throw SaleFailure(check.errorMessage().value_or(QString()), true);
        }
        // A sanitized value that is empty is dropped, so no customer_phone is sent.
        phone = check.sanitizedValue();
        if (phone && phone->isEmpty())
            phone.reset();
    }
    const std::optional<QString> cleanNotes = cleaned(notes, InputSanitizer::sanitizeNotes);

    // For example, lines with subtotals 100 and 50, line discounts 10 and 0, and a sale discount
    // of 5 give a subtotal of 150 and a total of 150 − 10 − 5 = 135.
    double subtotal = 0.0;
    double lineDiscounts = 0.0;
    Json lines = Json::array();
    for (const SaleItemModel &item : items) {
        subtotal += item.subtotal;
        lineDiscounts += item.discountAmount;
        lines.push_back(lineJson(item));
    }
    const double total = subtotal - lineDiscounts - discount;

    Json body = Json::object();
    body["items"] = std::move(lines);
    body["subtotal"] = subtotal;
    body["total_discount"] = discount;
    body["total"] = total;
    // Only the day is sent. localSaleTime later uses created_at to recover the time of an offline
    // sale.
    body["sale_date"] = json::toStd(Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")));
    body["payment_method"] = json::toStd(paymentMethod.apiValue());
    body["amount_paid"] = amountPaid;
    body["client_request_id"] = json::toStd(requestId);
    body["confirm_reprice"] = false;
    if (payments) {
        Json entries = Json::array();
        for (const Json &entry : *payments)
            entries.push_back(entry);
        body["payments"] = std::move(entries);
    }
    // Not floored at zero: paying 100 on a total of 135 sends −35.
    body["change"] = amountPaid - total;
    if (customerId)
        body["customer_id"] = json::toStd(*customerId);
    if (name)
        body["customer_name"] = json::toStd(*name);
    if (phone)
        body["customer_phone"] = json::toStd(*phone);
    if (cleanNotes)
        body["notes"] = json::toStd(*cleanNotes);

    // Line discounts plus the sale discount, 15 in the example above. This is what the returned or
    // stored sale reports as its discount.
    const double wholeDiscount = lineDiscounts + discount;
    // Only the connectivity check picks the road. An online post can still end offline through
    // _onPostFailed.
    if (co_await _isOnline())
        co_return co_await _createSaleOnline(std::move(body), total, wholeDiscount);
    co_return co_await _createSaleOffline(customerId, name, cleanNotes, paymentMethod, std::move(body), total,
                                          wholeDiscount);
}

QCoro::Task<bool> SaleService::_isOnline()
{
    Connectivity &connectivity = m_connectivity ? *m_connectivity : Connectivity::instance();
    const QStringList kinds = co_await connectivity.checkConnectivity();
    co_return Connectivity::isConnected(kinds);
}

QCoro::Task<SaleModel> SaleService::_createSaleOnline(Json body, double total, double totalDiscount)
{
    AppLogger::apiRequest(QStringLiteral("POST"), salesPath);
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = salesPath;
    request.body = body;
    // A sale that cannot be sent is stored and queued by the offline road
    // below: the client must not keep a second copy of it.
    request.skipOfflineQueue = true;

    // The failure is kept and handled after the try block, because co_await is not allowed inside
    // a catch handler.
    std::optional<TransportFailure> failure;
    ApiResponse response;
    try {
        response = co_await m_client.send(std::move(request));
    } catch (const TransportFailure &error) {
        failure = error;
    }
    if (failure)
        co_return co_await _onPostFailed(std::move(*failure), std::move(body), total, totalDiscount);

    // A status of 0 is logged as 200.
    AppLogger::apiResponse(salesPath, response.statusCode ? response.statusCode : 200);
    try {
        if (!response.data.is_object())
            throw FormatException(QStringLiteral("Expected a sale object"));
        SaleModel sale = SaleModel::fromJson(response.data);
        AppLogger::payment(QStringLiteral("Sale created successfully (online)"), total);
        co_return sale;
    } catch (const std::exception &error) {
        AppLogger::error(QStringLiteral("Failed to create sale"), error);
        // The backend answered success: the sale may well be recorded.
        throw SaleFailure(QStringLiteral("Failed to create sale: ") + errorText(error), true);
    }
}

QCoro::Task<SaleModel> SaleService::_onPostFailed(TransportFailure failure, Json body, double total,
                                                  double totalDiscount)
{
    // Price changes are checked before anything else, so a 409 listing them never goes to the
    // offline store.
    if (auto changes = priceChangesOf(failure))
        throw PriceChangedException(std::move(*changes));
    AppLogger::apiError(salesPath, failure);
    // A network failure stores the very same body, client_request_id included, so the queued
    // replay carries the id of the attempt.
    if (OfflineQueueInterceptor::isNetworkFailure(failure)) {
        // Only the body reaches this point, so the offline fields are read back out of it.
        const PaymentMethod method = PaymentMethod::fromString(json::stringOr(body, "payment_method"));
        const auto customerId = optionalText(body, "customer_id");
        const auto customerName = optionalText(body, "customer_name");
        const auto notes = optionalText(body, "notes");
        co_return co_await _createSaleOffline(customerId, customerName, notes, method, std::move(body), total,
                                              totalDiscount);
    }
    const bool outcomeUnknown = RetryKey::outcomeUnknown(failure);
    // With no reply, the cashier sees the transport message; otherwise the reply's message, error
    // or the generic text.
    if (!failure.reply())
        throw SaleFailure(QStringLiteral("Network error: ") + failure.message(), outcomeUnknown);
    throw SaleFailure(refusalText(*failure.reply(), QStringLiteral("Failed to create sale")), outcomeUnknown);
}

QCoro::Task<SaleModel> SaleService::_createSaleOffline(std::optional<QString> customerId,
                                                       std::optional<QString> customerName,
                                                       std::optional<QString> notes, PaymentMethod paymentMethod,
                                                       Json body, double total, double totalDiscount)
{
    try {
        const QString localId = m_uuid();
        const QDateTime now = Clock::now();
        // The receipt number comes from the milliseconds since the epoch, e.g. "OFFLINE-" followed
        // by that count.
        const QString receiptNumber = QStringLiteral("OFFLINE-") + QString::number(now.toMSecsSinceEpoch());
        // Read before the write, so the write spans no wait.
        const std::optional<ShopModel> shop = co_await m_storage.getShopData();
        const std::optional<UserModel> user = co_await m_storage.getUserData();

        DatabaseHelper::OfflineSale sale;
        sale.id = localId;
        sale.saleNumber = receiptNumber;
        sale.customerId = customerId;
        sale.customerName = customerName;
        sale.totalAmount = total;
        sale.discount = totalDiscount;
        sale.paymentMethod = paymentMethod.apiValue();
        // A credit sale is stored as pending; every other method is stored as paid.
        sale.paymentStatus = paymentMethod == PaymentMethod::credit ? QStringLiteral("pending")
                                                                    : QStringLiteral("paid");
        sale.amountPaid = numberOr(body, "amount_paid", 0.0);
        // The body's day is used when it is a string, otherwise today's day from Clock.
        sale.saleDate = json::stringOr(body, "sale_date", now.date().toString(QStringLiteral("yyyy-MM-dd")));
        if (user)
            sale.cashierName = user->fullName();
        // Saved shop data is preferred. Without it, only the user's shop name is known, and the
        // address, phone and email stay empty.
        if (shop) {
            sale.shopName = shop->name;
            sale.shopAddress = shop->fullAddress();
            sale.shopPhone = shop->phone;
            sale.shopEmail = shop->email;
        } else if (user) {
            sale.shopName = user->shopName;
        }
        // The payments are kept as JSON text; _localReceipt adds it to the receipt's notes.
        if (body.contains("payments"))
            sale.paymentBreakdown = QString::fromUtf8(json::dump(body["payments"]));
        sale.notes = notes;
        // The queue row gets the saved shop's id. Without one it gets none, which stands for the
        // store's current shop.
        OfflineSaleWriter::write(sale, body, shop ? std::optional<QString>(shop->id) : std::nullopt);
        AppLogger::payment(QStringLiteral("Sale created successfully (offline)"), total);

        // The caller receives a model of the local sale: its local id, tax and balance of 0, and
        // shopId "unknown" when no shop is saved.
        SaleModel provisional;
        provisional.id = localId;
        provisional.receiptNumber = receiptNumber;
        provisional.subtotal = numberOr(body, "subtotal", 0.0);
        provisional.totalDiscount = totalDiscount;
        provisional.taxAmount = 0.0;
        provisional.total = total;
        provisional.paymentStatusStr = sale.paymentStatus;
        provisional.paymentMethodStr = sale.paymentMethod;
        provisional.amountPaid = sale.amountPaid;
        provisional.balance = 0.0;
        provisional.saleDate = now;
        provisional.createdAt = now;
        provisional.shopId = shop ? shop->id : QStringLiteral("unknown");
        provisional.customerName = customerName;
        co_return provisional;
    } catch (const std::exception &error) {
        AppLogger::error(QStringLiteral("Failed to save offline sale"), error);
        // Nothing of the sale is stored; the request may have reached the
        // backend before the network failed.
        throw SaleFailure(QStringLiteral("Failed to save sale offline: ") + errorText(error), true);
    }
}

// what only names the thing in the fallback text, e.g. "Failed to load receipt".
QCoro::Task<ApiResponse> SaleService::_read(QString path, QList<QPair<QString, QString>> query, QString what)
{
    ApiRequest request;
    request.method = QStringLiteral("GET");
    request.path = std::move(path);
    request.query = std::move(query);
    try {
        co_return co_await m_client.send(std::move(request));
    } catch (const TransportFailure &failure) {
        if (!failure.reply())
            throw AppException(QStringLiteral("Network error: ") + failure.message());
        throw AppException(refusalText(*failure.reply(), QStringLiteral("Failed to load ") + what));
    }
}

// Transport errors arrive already phrased by _read; errors while reading the reply are wrapped as
// "Failed to load sales".
QCoro::Task<QList<SaleModel>> SaleService::getSales(SalesQuery query)
{
    Query items = salesQuery(query);
    ApiResponse response = co_await _read(salesPath, std::move(items), QStringLiteral("sales"));
    try {
        co_return co_await readRecordsAsync(std::move(response), &readSales);
    } catch (const std::exception &error) {
        throw AppException(QStringLiteral("Failed to load sales: ") + errorText(error));
    }
}

QCoro::Task<ReceiptModel> SaleService::getReceipt(QString saleId)
{
    // A re-keyed sale is marked synced: it is read from the backend.
    const std::optional<QVariantMap> local = DatabaseHelper::instance().getSale(saleId);
    // Only a local row whose synced value reads 0 is answered locally. A row with no synced value
    // also reads 0 and is answered locally, while a missing row goes to the backend.
    if (local && columnNumber(*local, "synced") == 0)
        co_return _localReceipt(*local);

    const QString path = salesPath + ApiPath::segment(saleId) + QStringLiteral("/receipt/");
    const ApiResponse response = co_await _read(path, {}, QStringLiteral("receipt"));
    const Json &body = response.data;
    try {
        if (!body.is_object())
            throw FormatException(QStringLiteral("Expected a receipt object"));
        co_return ReceiptModel::fromJson(body);
    } catch (const std::exception &error) {
        throw AppException(QStringLiteral("Failed to load receipt: ") + errorText(error));
    }
}

// Builds a receipt from a local sales row and its sale_items rows. Every missing column gets a
// fallback, so the receipt can always be shown.
ReceiptModel SaleService::_localReceipt(const QVariantMap &row)
{
    ReceiptModel receipt;
    const QString id = columnText(row, "id").value_or(QString());
    for (const QVariantMap &line : DatabaseHelper::instance().getSaleItems(id))
        receipt.items.append(localLine(line));

    receipt.total = columnNumber(row, "total_amount");
    receipt.amountPaid = columnNumber(row, "amount_paid");
    receipt.paymentMethod = PaymentMethod::fromString(columnText(row, "payment_method").value_or(QStringLiteral("cash")));

    receipt.notes = columnText(row, "notes");
    const QString breakdown = columnText(row, "payment_breakdown").value_or(QString());
    // The breakdown is appended after any notes: notes "Gift" plus a breakdown give "Gift", then a
    // new line, then "Payment breakdown: …".
    if (!breakdown.isEmpty()) {
        QStringList parts;
        if (receipt.notes && !receipt.notes->isEmpty())
            parts << *receipt.notes;
        parts << QStringLiteral("Payment breakdown: ") + breakdown;
        receipt.notes = parts.join(QLatin1Char('\n'));
    }

    // Without a stored sale number, the receipt number is "OFFLINE-" followed by the row's id.
    receipt.receiptNumber = columnText(row, "sale_number").value_or(QStringLiteral("OFFLINE-") + id);
    receipt.saleDate = localSaleTime(row).value_or(Clock::now());

    receipt.shopName = columnText(row, "shop_name").value_or(QStringLiteral("Shop details unavailable offline"));
    receipt.shopAddress = columnText(row, "shop_address").value_or(QString());
    receipt.shopPhone = columnText(row, "shop_phone");
    receipt.shopEmail = columnText(row, "shop_email");
    receipt.cashierName = columnText(row, "cashier_name").value_or(QStringLiteral("Cashier unavailable offline"));

    // The subtotal is recomputed before discounts as price × quantity per line: 10 × 3 + 5 × 2 =
    // 40.
    for (const SaleItemModel &item : std::as_const(receipt.items))
        receipt.subtotal += item.unitPrice * double(item.quantity);
    receipt.totalDiscount = columnNumber(row, "discount");
    receipt.taxAmount = columnNumber(row, "tax");

    // Credit gives no change. Otherwise the change is what was paid over the total, floored at 0:
    // paying 50 on 45 gives 5, and paying 40 gives 0.
    receipt.change = receipt.paymentMethod == PaymentMethod::credit
                         ? 0.0
                         : std::max(0.0, receipt.amountPaid - receipt.total);
    receipt.customerName = columnText(row, "customer_name");
    receipt.footerMessage = QStringLiteral("Offline receipt — pending sync");
    return receipt;
}

// Reply data that is not an object also falls through to the zero figures, flagged with
// isFallback.
QCoro::Task<SaleService::DashboardStatsReply> SaleService::getDashboardStats()
{
    try {
        const ApiResponse response = co_await m_client.get(QStringLiteral("/sales/dashboard-stats/"));
        if (response.data.is_object()) {
            DashboardStatsReply reply{.figures = response.data};
            co_return reply;
        }
    } catch (const std::exception &) {
        // The figures are informative: a failure is reported, never thrown.
    }
    DashboardStatsReply fallback{.figures = zeroStats(), .isFallback = true};
    co_return fallback;
}
