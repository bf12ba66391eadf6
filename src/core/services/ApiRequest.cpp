/*
 * Case-insensitive header access on the request's ordered header list, plus decoding of reply
 * bodies into Json, inline or on a worker thread by size.
 */
#include "core/services/ApiRequest.h"

QByteArray ApiRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool ApiRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Replaces the value of the first header that matches in place and keeps its position; a new name
// is appended at the end.
void ApiRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    for (auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    headers.append({name, value});
}

void ApiRequest::removeHeader(const QByteArray &name)
{
    // Unlike setHeader, this removes every entry with a matching name, duplicates included.
    headers.removeIf([&](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

HttpRequestInfo ApiRequest::info() const
{
    return HttpRequestInfo{method, url, headers, body};
}

Json decodeBody(const QByteArray &raw)
{
    if (raw.isEmpty())
        return nullptr;
    auto parsed = json::parseChecked(raw);
    if (auto *value = std::get_if<Json>(&parsed))
        return std::move(*value);
    if (std::get<json::ParseError>(parsed) == json::ParseError::TooDeep)
        throw FormatException(QStringLiteral("The reply nests deeper than %1 levels").arg(json::maxDepth));
    // Text that fails to parse for any reason other than depth comes back as a JSON string of its
    // raw bytes.
    return Json(std::string(raw.constData(), size_t(raw.size())));
}

QCoro::Task<Json> decodeBodyAsync(QByteArray raw)
{
    // A body of exactly 262144 bytes is still decoded on the calling thread; only larger ones go
    // off-thread.
    if (raw.size() <= offThreadDecodeBytes)
        co_return decodeBody(raw);
    Json value;
    // The lambda writes into this coroutine's own locals, which stay alive across the co_await
    // until OffThread::run completes.
    const std::function<void()> decode = [&raw, &value] { value = decodeBody(raw); };
    co_await OffThread::run(decode);
    co_return std::move(value);
}
