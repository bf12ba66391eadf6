#pragma once

#include "core/services/UrlOpener.h"

#include <QList>

// Records the links handed to it instead of opening them; canOpen answers as
// the system opener would unless openable is switched off. Installed while it
// lives.
class RecordingUrlOpener : public UrlOpener
{
public:
    RecordingUrlOpener() { UrlOpener::setInstance(this); }
    ~RecordingUrlOpener() override { UrlOpener::setInstance(nullptr); }

    bool canOpen(const QUrl &url) const override
    {
        asked.append(url);
        return openable && isSupported(url);
    }

    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }

    bool openable = true;
    mutable QList<QUrl> asked;
    QList<QUrl> opened;
};
