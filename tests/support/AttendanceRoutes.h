#pragma once

#include "core/utils/Json.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

class BackendDouble;

// The attendance of the backend double, per user (the signed-in one; ""
// when a test turns token checks off):
// - GET "/attendance/my-today/": today's record {"date", "check_in",
//   "check_out", "break_start", "break_end"}, times in UTC with "Z", null
//   for a step not taken;
// - GET "/attendance/stats/" and "/attendance/calendar/" with "year" and
//   "month" (400 without them): the month's counts {"present", "absent",
//   "late", "early_leaves"} and {"year", "month", "days"}, days a map from
//   the day's number as text to a status text or an object with "status";
// - POST "/attendance/check-in/", "break-start/", "break-end/" and
//   "check-out/" stamp the moment they arrive and answer the record; a step
//   out of order (a second check-in or break, a break after check-out...)
//   is refused with 400 {"detail": ...}. A check-in after 9:00 local time
//   marks the day late, else present.
class AttendanceBook : public QObject
{
    Q_OBJECT
public:
    explicit AttendanceBook(QObject *parent = nullptr) : QObject(parent) {}

    // Today's record of a user (every step null when none was taken).
    Json today(const QString &userId) const;
    // Replaces today's record of a user with the members given.
    void setToday(const QString &userId, const Json &members);
    // A day's status of a user: a text or an object with "status".
    void setStatus(const QString &userId, const QDate &day, const Json &status);
    QMap<QDate, Json> statuses(const QString &userId) const { return m_statuses.value(userId); }

private:
    friend struct AttendanceRouteHandlers;
    QHash<QString, Json> m_today;                // user id to today's record
    QHash<QString, QMap<QDate, Json>> m_statuses; // user id to the statuses of their days
};

// Serves "/attendance/" (once; a second call returns the same book).
AttendanceBook &installAttendanceRoutes(BackendDouble &backend);

// Gives every user of the shop a status for each weekday of last month and
// of this month before today.
void addDemoAttendance(BackendDouble &backend, const QString &shopId);
