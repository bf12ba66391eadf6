/*
 * Vibration double installed as the process-wide Vibrator while it lives: hasVibrator answers from
 * the scripted Answer, and each vibrate call is appended to calls with its pattern and
 * intensities.
 */
#pragma once

#include "core/services/Vibrator.h"

#include <QList>
#include <QMetaType>

#include <stdexcept>

// A vibrator that answers as scripted and records every vibration.
class FakeVibrator : public Vibrator
{
public:
    struct Call
    {
        QList<int> pattern;
        QList<int> intensities;
        // Defaulted equality lets tests compare calls with lists of expected Call values.
        bool operator==(const Call &) const = default;
    };

    enum class Answer { yes, no, cannotTell };

    explicit FakeVibrator(Answer answer = Answer::yes) : m_answer(answer) { Vibrator::setInstance(this); }
    ~FakeVibrator() override { Vibrator::setInstance(nullptr); }

    QCoro::Task<bool> hasVibrator() override
    {
        // cannotTell throws rather than answering false.
        if (m_answer == Answer::cannotTell)
            throw std::runtime_error("vibrator state unknown");
        co_return m_answer == Answer::yes;
    }

    void vibrate(const QList<int> &pattern, const QList<int> &intensities) override
    {
        calls.append({pattern, intensities});
    }

    QList<Call> calls;

private:
    Answer m_answer;
};
// Registered so Answer can travel in QVariant, for instance as a QTest data column.
Q_DECLARE_METATYPE(FakeVibrator::Answer)
