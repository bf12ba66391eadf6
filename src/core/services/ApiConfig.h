#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

// The backend's base address: the "--api-url" option, else the
// TESOKA_API_URL environment variable, else the "api_base_url" preference,
// else the local demo backend. Its path ends in "/api"; plain http is
// accepted only for a loopback host. Beside it, the most bytes of a reply
// body the client reads before it gives the request up.
class ApiConfig
{
public:
    static constexpr const char *defaultBaseUrl = "http://127.0.0.1:8765/api";
    static constexpr qint64 defaultMaxReplyBytes = 64 * 1024 * 1024;

    static QUrl baseUrl();
    static void setBaseUrl(const QUrl &url);

    static qint64 maxReplyBytes();
    static void setMaxReplyBytes(qint64 bytes);

    // Reads the setting from its sources in order; returns an error text
    // when the chosen address is not acceptable.
    static std::optional<QString> configure(const QStringList &arguments);

    // Nullopt when acceptable, else why not.
    static std::optional<QString> problemWith(const QUrl &url);
};
