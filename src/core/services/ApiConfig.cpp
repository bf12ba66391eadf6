/*
 * Keeps the process-wide backend base address and reply-size limit in function-local statics, and
 * checks and chooses the address at start-up. configure takes the first source that gives a value:
 * the command-line option, then the environment variable, then the stored preference, then the
 * built-in default. It runs problemWith on that value before storing it.
 */
#include "core/services/ApiConfig.h"

#include "core/utils/CommandLine.h"

#include <QHostAddress>
#include <QSettings>

namespace {

QUrl &current()
{
    static QUrl url(QString::fromLatin1(ApiConfig::defaultBaseUrl));
    return url;
}

qint64 &currentMaxReplyBytes()
{
    static qint64 bytes = ApiConfig::defaultMaxReplyBytes;
    return bytes;
}

// "localhost" is matched by name; any other host counts only if it parses as an IP address that is
// loopback, so a hostname such as "devbox" is never treated as local.
bool isLoopback(const QString &host)
{
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QUrl ApiConfig::baseUrl()
{
    return current();
}

void ApiConfig::setBaseUrl(const QUrl &url)
{
    current() = url;
}

qint64 ApiConfig::maxReplyBytes()
{
    return currentMaxReplyBytes();
}

void ApiConfig::setMaxReplyBytes(qint64 bytes)
{
    currentMaxReplyBytes() = bytes;
}

std::optional<QString> ApiConfig::problemWith(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("The backend address is not a valid address.");
    const bool secure = url.scheme() == QLatin1String("https");
    const bool localPlain = url.scheme() == QLatin1String("http") && isLoopback(url.host());
    if (!secure && !localPlain)
        return QStringLiteral("The backend address must use https (plain http only on this computer).");
    // One trailing slash is dropped before the suffix test: a path of "/api/" becomes "/api" and
    // passes, while "/api/v2" fails.
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.endsWith(QLatin1String("/api")))
        return QStringLiteral("The backend address must end in /api.");
    return std::nullopt;
}

std::optional<QString> ApiConfig::configure(const QStringList &arguments)
{
    std::optional<QString> chosen = CommandLine::optionValue(arguments, QStringLiteral("--api-url"));
    if (!chosen && qEnvironmentVariableIsSet("TESOKA_API_URL"))
        chosen = qEnvironmentVariable("TESOKA_API_URL");
    if (!chosen) {
        const QString stored = QSettings().value(QStringLiteral("api_base_url")).toString();
        if (!stored.isEmpty())
            chosen = stored;
    }
    const QUrl url(chosen.value_or(QString::fromLatin1(defaultBaseUrl)));
    // On a refused address the stored base address is left unchanged, so the client keeps whatever
    // was set before (the default at start-up).
    if (auto problem = problemWith(url))
        return problem;
    setBaseUrl(url);
    return std::nullopt;
}
