#pragma once

#include "core/services/FileSaver.h"

#include <QList>

#include <optional>

// A save dialog that answers with the scripted paths in turn (a cancel once
// they run out) and records what it was asked. Installed while it lives.
class FakeFileSaver : public FileSaver
{
public:
    FakeFileSaver() { FileSaver::setInstance(this); }
    ~FakeFileSaver() override { FileSaver::setInstance(nullptr); }

    QCoro::Task<std::optional<QString>> chooseSavePath(QWidget *, Options options) override
    {
        asked.append(options);
        if (answers.isEmpty())
            co_return std::nullopt;
        co_return answers.takeFirst();
    }

    QList<std::optional<QString>> answers;
    QList<Options> asked;
};
