#pragma once

#include <QString>
#include <QUrl>

// Opens "tel:", "mailto:" and "https:" links in the system's default
// application. Callers ask canOpen first and ignore a link that cannot be
// opened (openIfPossible does both).
//
//   UrlOpener::instance().openIfPossible(UrlOpener::telephoneLink(supplier.phone));
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // Whether the link is one this system hands over: a valid "tel", "mailto" or "https" link.
    virtual bool canOpen(const QUrl &url) const = 0;
    // Hands the link to the system; false when it could not.
    virtual bool open(const QUrl &url) = 0;

    // Opens the link when it can be opened; false when it was ignored or failed.
    bool openIfPossible(const QUrl &url);

    // "tel:" followed by the number as stored, percent-encoded where a link
    // cannot hold a character (blanks, "#", "%").
    static QUrl telephoneLink(const QString &phone);
    // True for the schemes canOpen accepts, whatever the platform.
    static bool isSupported(const QUrl &url);

    // The process-wide opener (QDesktopServices unless a test replaced it).
    static UrlOpener &instance();
    // Replaces the opener (tests); nullptr restores the system one.
    static void setInstance(UrlOpener *opener);
};
