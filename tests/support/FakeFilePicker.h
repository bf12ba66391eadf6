#pragma once

#include "core/services/FilePicker.h"

#include <QList>

#include <optional>

// A file picker that answers with the scripted paths in turn (nothing once
// they run out) and records what it was asked. Installed while it lives.
class FakeFilePicker : public FilePicker
{
public:
    FakeFilePicker() { FilePicker::setInstance(this); }
    ~FakeFilePicker() override { FilePicker::setInstance(nullptr); }

    QCoro::Task<std::optional<QString>> pickFile(QWidget *, Options options) override
    {
        asked.append(options);
        if (answers.isEmpty())
            co_return std::nullopt;
        co_return answers.takeFirst();
    }

    QList<std::optional<QString>> answers;
    QList<Options> asked;
};
