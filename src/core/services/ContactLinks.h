#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The addresses the app opens to reach someone outside it. The chat link
// base (`chatLinkBase`) is the click-to-chat service's address, ending in
// "/": the "--chat-link-base" option, else the TESOKA_CHAT_LINK_BASE
// environment variable, else the "chat_link_base" preference, else the
// public service. A chat link is the base followed by a phone's digits.
class ContactLinks
{
public:
    static constexpr const char *defaultChatLinkBase = "https://wa.me/";

    static QString chatLinkBase();
    static void setChatLinkBase(const QString &base);

    // Reads the setting from its sources in order. A chosen base that is not
    // an https address ending in "/" is not taken: the default stays and the
    // reason is returned.
    static std::optional<QString> configure(const QStringList &arguments);
    // Nullopt when acceptable, else why not.
    static std::optional<QString> problemWith(const QString &base);

    // The base followed by the phone's digits 0-9 only, in order (no
    // country code is added).
    static QUrl chatLink(const QString &phone);
};
