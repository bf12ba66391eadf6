#pragma once

#include <QCoroTask>
#include <QList>

// The platform's vibration facility. A pattern alternates pause and
// vibration durations in milliseconds, beginning with a pause; intensities
// (0-255) go with the pattern's entries, empty meaning the platform default.
class Vibrator
{
public:
    virtual ~Vibrator() = default;

    // May throw when the platform cannot tell; callers take that as "no".
    virtual QCoro::Task<bool> hasVibrator() = 0;
    virtual void vibrate(const QList<int> &pattern, const QList<int> &intensities) = 0;

    // The process-wide facility (the desktop one unless a test replaced it).
    static Vibrator &instance();
    // Replaces the facility (tests); nullptr restores the desktop one.
    static void setInstance(Vibrator *vibrator);
};

// Desktop machines have no vibrator.
class DesktopVibrator : public Vibrator
{
public:
    QCoro::Task<bool> hasVibrator() override;
    void vibrate(const QList<int> &, const QList<int> &) override {}
};
