/*
 * Builds tel links, checks schemes and hands out the process-wide opener: a test's replacement
 * while one is set, otherwise a QtUrlOpener made on first use.
 */
#include "core/services/UrlOpener.h"

#include "core/services/QtUrlOpener.h"

namespace {

UrlOpener *replacement = nullptr;

} // namespace

bool UrlOpener::openIfPossible(const QUrl &url)
{
    // open is called only when canOpen said yes.
    return canOpen(url) && open(url);
}

QUrl UrlOpener::telephoneLink(const QString &phone)
{
    QUrl link;
    link.setScheme(QStringLiteral("tel"));
    link.setPath(phone, QUrl::DecodedMode);
    return link;
}

bool UrlOpener::isSupported(const QUrl &url)
{
    static const QStringList schemes{QStringLiteral("tel"), QStringLiteral("mailto"), QStringLiteral("https")};
    // The scheme is compared lower-cased, so "HTTPS:" passes; an invalid URL never does.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

UrlOpener &UrlOpener::instance()
{
    static QtUrlOpener qtOpener;
    return replacement ? *replacement : qtOpener;
}

void UrlOpener::setInstance(UrlOpener *opener)
{
    replacement = opener;
}
