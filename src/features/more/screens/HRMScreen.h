#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>
#include <QDate>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ApiClient;
class AuthNotifier;
class ProviderContainer;
class PullToRefresh;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace attendance_detail {
class ActionButton;
}

// The signed-in user's attendance: a clock, today's record with check in,
// one break and check out, this month's counts and a calendar of the viewed
// month. It reads and writes through the shared client and keeps what it
// reads while open; only the newest load of each kind is applied, and the
// actions never wait in the offline queue (the backend stamps the moment it
// receives them).
class HRMScreen : public QWidget
{
    Q_OBJECT
public:
    struct Counts
    {
        int present = 0;
        int absent = 0;
        int late = 0;
        int earlyLeave = 0;
        bool operator==(const Counts &) const = default;
    };

    explicit HRMScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Runs the three loads together; the loading flag goes off when the newest run ends.
    QCoro::Task<> loadAll();
    void changeMonth(int step);

    bool isLoading() const { return m_loading; }
    QString clockText() const { return m_clockText; }
    QString statusText() const;
    Counts counts() const { return m_counts; }
    int viewedYear() const { return m_viewedYear; }
    int viewedMonth() const { return m_viewedMonth; }
    const QMap<int, QString> &dayStatuses() const { return m_days; }
    QTimer *clockTimer() const { return m_clockTimer; }
    PullToRefresh *pullToRefresh() const { return m_pull; }

    // "9:05 AM" of an ISO 8601 time in local time (one without a zone is
    // local); nothing for a value that does not read.
    static std::optional<QString> timeOf(const Json &value);
    // The empty cells before the 1st in a week that starts on Monday.
    static int leadingCells(const QDate &firstOfMonth);
    // The colour of a day's status; light grey for any status not on the legend.
    static QColor statusColor(const QString &status);

private:
    struct Today
    {
        bool checkedIn = false;
        bool checkedOut = false;
        bool onBreak = false;
        bool breakEnded = false;
        std::optional<QString> checkIn;
        std::optional<QString> checkOut;
        std::optional<QString> breakStart;
        std::optional<QString> breakEnd;
    };

    QWidget *_buildHeader();
    QWidget *_buildCounts();
    QWidget *_buildClockCard();
    QWidget *_buildActions();
    QWidget *_buildCalendar();
    void _updateClock();
    void _showHeader();
    void _showToday();
    void _showCounts();
    void _showCalendar();
    void _onScrolled(int offset);
    QCoro::Task<> _loadToday();
    QCoro::Task<> _loadStats();
    QCoro::Task<> _loadCalendar();
    QCoro::Task<> _doAction(QString path, QString successMessage);
    void _showSnack(const QString &message, bool isError = false);

    ApiClient &m_client;
    AuthNotifier &m_auth;
    bool m_loading = false;
    QString m_clockText;
    Today m_today;
    Counts m_counts;
    int m_viewedYear = 0;
    int m_viewedMonth = 0;
    QMap<int, QString> m_days;
    quint64 m_loadAllRun = 0;
    quint64 m_todayRun = 0;
    quint64 m_statsRun = 0;
    quint64 m_calendarRun = 0;

    QTimer *m_clockTimer = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_role = nullptr;
    QLabel *m_checkedInLine = nullptr;
    QScrollArea *m_scroll = nullptr;
    PullToRefresh *m_pull = nullptr;
    QStackedWidget *m_body = nullptr;
    QMap<QString, QLabel *> m_countLabels;
    QLabel *m_clock = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_chip = nullptr;
    attendance_detail::ActionButton *m_checkInButton = nullptr;
    attendance_detail::ActionButton *m_breakButton = nullptr;
    attendance_detail::ActionButton *m_checkOutButton = nullptr;
    QLabel *m_monthLabel = nullptr;
    QGridLayout *m_grid = nullptr;
};
