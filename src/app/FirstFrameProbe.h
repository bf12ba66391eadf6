#pragma once

#include <QObject>

class AppRouter;

// For timing start-up from outside: once the sign-in screen is painted as it
// stays (fonts, icons, brand panel and form complete), prints one line with the
// resident memory and ends the event loop. Installed only when the environment
// variable TESOKA_EXIT_AFTER_FIRST_FRAME is set.
class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *environmentVariable = "TESOKA_EXIT_AFTER_FIRST_FRAME";
    static bool requested();

    explicit FirstFrameProbe(AppRouter &router, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _report();

    AppRouter &m_router;
    bool m_seen = false;
};
