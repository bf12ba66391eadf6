/*
 * Turns one offline-queue row, given as a map from column name to QVariant, into a QueuedRequest.
 * Each column's QVariant type is checked strictly rather than converted. Required columns throw
 * FormatException when missing or of the wrong type, and optional ones treat an invalid QVariant
 * as nullopt. The headers and body columns hold JSON text that is parsed here. toString gives a
 * short debug line.
 */
#include "core/models/QueuedRequest.h"

#include "core/utils/Exceptions.h"

namespace {

bool isInteger(const QVariant &value)
{
    // Accepts only integer storage types; a double or numeric text is rejected even when it holds
    // a whole number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

qint64 requiredInteger(const QVariantMap &row, const char *column)
{
    // A missing column makes row.value return an invalid QVariant, which isInteger rejects, so
    // that throws as well.
    const QVariant value = row.value(QLatin1String(column));
    if (!isInteger(value))
        throw FormatException(QStringLiteral("Queued request column %1 is not an integer").arg(QLatin1String(column)));
    return value.toLongLong();
}

QString requiredText(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QLatin1String(column));
    if (!isText(value))
        throw FormatException(QStringLiteral("Queued request column %1 is not text").arg(QLatin1String(column)));
    return value.toString();
}

std::optional<QString> optionalText(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(QLatin1String(column));
    // A missing key gives an invalid QVariant and so nullopt; any value that is present must be a
    // QString.
    if (!value.isValid())
        return std::nullopt;
    return requiredText(row, column);
}

std::optional<Json> optionalJson(const QVariantMap &row, const char *column)
{
    const auto text = optionalText(row, column);
    if (!text)
        return std::nullopt;
    // An empty result from json::parse is reported as a FormatException naming the column.
    auto value = json::parse(text->toUtf8());
    if (!value)
        throw FormatException(QStringLiteral("Queued request column %1 is not JSON").arg(QLatin1String(column)));
    return value;
}

} // namespace

QueuedRequest QueuedRequest::fromMap(const QVariantMap &row)
{
    QueuedRequest request;
    request.id = requiredInteger(row, "id");
    request.method = requiredText(row, "method");
    request.url = requiredText(row, "url");
    request.headers = optionalJson(row, "headers");
    // headers must be a JSON object, while body may be any JSON value.
    if (request.headers && !request.headers->is_object())
        throw FormatException(QStringLiteral("Queued request headers are not a JSON object"));
    request.body = optionalJson(row, "body");
    request.priority = requiredInteger(row, "priority");
    request.retryCount = requiredInteger(row, "retry_count");
    request.maxRetries = requiredInteger(row, "max_retries");
    // created_at holds milliseconds since the Unix epoch.
    request.createdAt = QDateTime::fromMSecsSinceEpoch(requiredInteger(row, "created_at"));
    // last_attempt is optional, but when present it must be an integer, like created_at.
    if (row.value(QStringLiteral("last_attempt")).isValid())
        request.lastAttempt = QDateTime::fromMSecsSinceEpoch(requiredInteger(row, "last_attempt"));
    request.errorMessage = optionalText(row, "error_message");
    request.shopId = optionalText(row, "shop_id");
    request.userId = optionalText(row, "user_id");
    request.idempotencyKey = optionalText(row, "idempotency_key");
    return request;
}

QString QueuedRequest::toString() const
{
    // Concatenated, not arg(): a url may itself hold "%1".
    return QStringLiteral("QueuedRequest(id: ") + QString::number(id) + QStringLiteral(", method: ") + method
        + QStringLiteral(", url: ") + url + QStringLiteral(", priority: ") + QString::number(priority)
        + QStringLiteral(", retryCount: ") + QString::number(retryCount) + QLatin1Char('/')
        + QString::number(maxRetries) + QStringLiteral(", shop: ") + shopId.value_or(QStringLiteral("null"))
        + QLatin1Char(')');
}
