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
    if (auto parsed = json::parse(raw))
        return *parsed;
    return Json(std::string(raw.constData(), size_t(raw.size())));
}
