#pragma once

#include "core/services/UrlOpener.h"

// QDesktopServices: the desktop's handler of the link's scheme (a softphone
// or call app for "tel", the mail client, the browser).
class QtUrlOpener : public UrlOpener
{
public:
    bool canOpen(const QUrl &url) const override;
    bool open(const QUrl &url) override;
};
