#pragma once

#include "core/services/DatePicker.h"

#include <QList>

#include <optional>

// A date picker that answers with the scripted dates or ranges in turn
// (dismissed once they run out) and records what it was asked. Installed
// while it lives.
class FakeDatePicker : public DatePicker
{
public:
    FakeDatePicker() { DatePicker::setInstance(this); }
    ~FakeDatePicker() override { DatePicker::setInstance(nullptr); }

    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, Options options) override
    {
        asked.append(options);
        if (answers.isEmpty())
            co_return std::nullopt;
        co_return answers.takeFirst();
    }

    QCoro::Task<std::optional<Range>> pickDateRange(QWidget *, RangeOptions options) override
    {
        askedRanges.append(options);
        if (rangeAnswers.isEmpty())
            co_return std::nullopt;
        co_return rangeAnswers.takeFirst();
    }

    QList<std::optional<QDate>> answers;
    QList<Options> asked;
    QList<std::optional<Range>> rangeAnswers;
    QList<RangeOptions> askedRanges;
};
