#include "core/services/QtUrlOpener.h"

#include <QDesktopServices>

bool QtUrlOpener::canOpen(const QUrl &url) const
{
    // Desktops do not say beforehand whether a handler exists; open() reports it.
    return isSupported(url);
}

bool QtUrlOpener::open(const QUrl &url)
{
    return isSupported(url) && QDesktopServices::openUrl(url);
}
