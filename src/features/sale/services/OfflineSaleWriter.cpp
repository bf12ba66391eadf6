/*
 * Stores an offline sale inside one database transaction: the sale row, one item row per line of
 * the request body, and the queued POST that will later send that same body. lineRow turns one
 * body line into an item row.
 */
#include "features/sale/services/OfflineSaleWriter.h"

#include "core/services/OfflineQueueService.h"

namespace {

// Any value that is not a number, including a missing one, gives fallback.
double numberOr(const Json &line, const char *key, double fallback)
{
    const Json &value = json::member(line, key);
    return value.is_number() ? value.get<double>() : fallback;
}

// An item's id is the sale id plus the line's position, e.g. "abc_item_0". The total is the
// subtotal minus the line's discount amount: 50 − 5 = 45. The quantity keeps an integer type when
// the body holds an integer.
QVariantMap lineRow(const QString &saleId, int index, const Json &line)
{
    const double subtotal = numberOr(line, "subtotal", 0.0);
    return {{QStringLiteral("id"), saleId + QStringLiteral("_item_") + QString::number(index)},
            {QStringLiteral("sale_id"), saleId},
            {QStringLiteral("product_id"), json::displayText(json::member(line, "product_id"))},
            {QStringLiteral("product_name"), json::stringOr(line, "product_name")},
            {QStringLiteral("quantity"), json::member(line, "quantity").is_number_integer()
                                             ? QVariant(json::member(line, "quantity").get<qint64>())
                                             : QVariant(numberOr(line, "quantity", 0.0))},
            {QStringLiteral("unit_price"), numberOr(line, "unit_price", 0.0)},
            {QStringLiteral("discount"), numberOr(line, "discount", 0.0)},
            {QStringLiteral("total"), subtotal - numberOr(line, "discount_amount", 0.0)},
            {QStringLiteral("synced"), 0}};
}

} // namespace

void OfflineSaleWriter::write(const DatabaseHelper::OfflineSale &sale, const Json &body,
                              const std::optional<QString> &shopId)
{
    DatabaseHelper &store = DatabaseHelper::instance();
    store.runInTransaction([&](sqlite::Database &) {
        store.insertOfflineSale(sale);
        int index = 0;
        // The index follows the order of the lines in the body, starting at 0.
        for (const Json &line : json::member(body, "items"))
            store.insertSaleItem(lineRow(sale.id, index++, line));
        // The local id travels with the queued request; the queue entry itself is added inside the
        // same transaction.
        const Json headers{{"X-Local-Sale-ID", json::toStd(sale.id)}};
        OfflineQueueService::instance().enqueue(QStringLiteral("POST"), QStringLiteral("/sales/"), body, headers,
                                                queuePriority, queueMaxRetries, std::nullopt, shopId);
    });
}
