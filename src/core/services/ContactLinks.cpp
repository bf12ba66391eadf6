/*
 * Holds the chat link base in a function-local static and chooses it at start-up. Sources are
 * tried in order: the command-line option, then the environment variable, then the stored
 * preference, then the default. The chosen value is validated before it is stored. chatLink
 * appends a phone number's digits to that base.
 */
#include "core/services/ContactLinks.h"

#include "core/utils/CommandLine.h"

#include <QSettings>

namespace {

QString &current()
{
    static QString base = QString::fromLatin1(ContactLinks::defaultChatLinkBase);
    return base;
}

} // namespace

QString ContactLinks::chatLinkBase()
{
    return current();
}

void ContactLinks::setChatLinkBase(const QString &base)
{
    current() = base;
}

std::optional<QString> ContactLinks::problemWith(const QString &base)
{
    const QUrl url(base, QUrl::StrictMode);
    // StrictMode rejects loosely formed input instead of repairing it. The base must be https with
    // a host.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QStringLiteral("The chat link base must be an https address.");
    // The trailing slash is checked on the raw text, since the digits are appended directly after
    // it.
    if (!base.endsWith(QLatin1Char('/')) || url.hasQuery() || url.hasFragment())
        return QStringLiteral("The chat link base must end in /.");
    return std::nullopt;
}

std::optional<QString> ContactLinks::configure(const QStringList &arguments)
{
    std::optional<QString> chosen = CommandLine::optionValue(arguments, QStringLiteral("--chat-link-base"));
    if (!chosen && qEnvironmentVariableIsSet("TESOKA_CHAT_LINK_BASE"))
        chosen = qEnvironmentVariable("TESOKA_CHAT_LINK_BASE");
    if (!chosen) {
        const QString stored = QSettings().value(QStringLiteral("chat_link_base")).toString();
        if (!stored.isEmpty())
            chosen = stored;
    }
    const QString base = chosen.value_or(QString::fromLatin1(defaultChatLinkBase));
    // Unlike an accepted value, a refused one resets the base to the default, and the error is
    // still returned so the caller can report it.
    if (auto problem = problemWith(base)) {
        setChatLinkBase(QString::fromLatin1(defaultChatLinkBase));
        return problem;
    }
    setChatLinkBase(base);
    return std::nullopt;
}

QUrl ContactLinks::chatLink(const QString &phone)
{
    QString digits;
    // Only ASCII digits are kept: "+44 (20) 7946" becomes "44207946". An input without digits
    // yields the bare base.
    for (const QChar c : phone) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return QUrl(chatLinkBase() + digits);
}
