/*
 * Serves an in-memory attendance book through the backend double's routes. Each user has one
 * record for today and a map from dates to day statuses. The POST step routes pass through
 * refusalOf before a step is stamped into today's record, and a check-in also writes that day's
 * status. The stats and calendar routes read only the status map, filtered to the month named in
 * the query. addDemoAttendance calls installAttendanceRoutes itself, so it can fill in statuses
 * for past weekdays.
 */
#include "AttendanceRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"
#include "core/utils/IsoDateTime.h"

namespace {

// The four step keys that today() sets to null when it starts a fresh record.
const char *const steps[] = {"check_in", "check_out", "break_start", "break_end"};

QString userOf(const RouteContext &context)
{
    // Without a signed-in user the id is an empty string, so all such requests share one record
    // and one status map.
    return context.user ? json::stringOr(*context.user, "id") : QString();
}

std::string stamp()
{
    // Steps are stamped in UTC, while step() decides lateness in local time.
    return json::toStd(IsoDateTime::format(Clock::now().toUTC()));
}

bool taken(const Json &record, const char *step)
{
    return !json::isNullOrMissing(record, step);
}

std::optional<std::pair<int, int>> monthOf(const RouteContext &context)
{
    bool yearOk = false;
    bool monthOk = false;
    // A missing parameter becomes an empty string, whose toInt fails, so the route answers 400.
    // Only the month is range-checked; any integer year passes.
    const int year = context.request.queryValue(QStringLiteral("year")).value_or(QString()).toInt(&yearOk);
    const int month = context.request.queryValue(QStringLiteral("month")).value_or(QString()).toInt(&monthOk);
    if (!yearOk || !monthOk || month < 1 || month > 12)
        return std::nullopt;
    return std::make_pair(year, month);
}

QString statusText(const Json &status)
{
    // An object whose "status" is null or absent reads as "present", so {"status": null} is
    // counted with the present days. {"status": "half_day"} gives "half_day", which no counter in
    // stats() matches.
    if (status.is_object())
        return json::isNullOrMissing(status, "status") ? QStringLiteral("present") : json::stringOr(status, "status");
    return json::displayText(status);
}

} // namespace

struct AttendanceRouteHandlers
{
    // A refusal leaves the stored record untouched. The record is stored only after the stamp, so
    // a later GET of today's record shows the new time.
    static BackendReply step(AttendanceBook &book, const RouteContext &context, const char *step)
    {
        const QString user = userOf(context);
        Json record = book.today(user);
        const QString refusal = refusalOf(record, step);
        if (!refusal.isEmpty())
            return BackendReply::detail(400, refusal);
        record[step] = stamp();
        book.m_today.insert(user, record);
        if (QByteArray(step) == "check_in") {
            const QDateTime now = Clock::now().toLocalTime();
            // The comparison is strict: a check-in at 09:00:00 local time is present, one at
            // 09:00:01 is late.
            book.setStatus(user, now.date(), now.time() > QTime(9, 0) ? Json("late") : Json("present"));
        }
        return BackendReply::json(200, record);
    }

    // The first failing rule decides the message, so a break_end before any check-in gets "not
    // checked in". Check-out is accepted whether or not a break is open.
    static QString refusalOf(const Json &record, const QByteArray &step)
    {
        const bool in = taken(record, "check_in");
        const bool out = taken(record, "check_out");
        if (step == "check_in")
            return in ? QStringLiteral("You have already checked in today.") : QString();
        if (!in)
            return QStringLiteral("You have not checked in today.");
        if (out)
            return QStringLiteral("You have already checked out today.");
        if (step == "break_start" && taken(record, "break_start"))
            return QStringLiteral("You have already taken your break today.");
        if (step == "break_end" && (!taken(record, "break_start") || taken(record, "break_end")))
            return QStringLiteral("You are not on a break.");
        return QString();
    }

    static BackendReply stats(AttendanceBook &book, const RouteContext &context)
    {
        const auto month = monthOf(context);
        if (!month)
            return BackendReply::detail(400, QStringLiteral("year and month are required."));
        int present = 0, absent = 0, late = 0, earlyLeaves = 0;
        // A user with no statuses gets all four counts at zero. Each status adds 1 to at most one
        // counter; "leave" and "half_day" are counted nowhere.
        const QMap<QDate, Json> statuses = book.m_statuses.value(userOf(context));
        for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
            if (it.key().year() != month->first || it.key().month() != month->second)
                continue;
            const QString status = statusText(it.value());
            present += status == QLatin1String("present");
            absent += status == QLatin1String("absent");
            late += status == QLatin1String("late");
            earlyLeaves += status == QLatin1String("early_leave");
        }
        return BackendReply::json(
            200, Json{{"present", present}, {"absent", absent}, {"late", late}, {"early_leaves", earlyLeaves}});
    }

    static BackendReply calendar(AttendanceBook &book, const RouteContext &context)
    {
        const auto month = monthOf(context);
        if (!month)
            return BackendReply::detail(400, QStringLiteral("year and month are required."));
        Json days = Json::object();
        const QMap<QDate, Json> statuses = book.m_statuses.value(userOf(context));
        for (auto it = statuses.cbegin(); it != statuses.cend(); ++it) {
            if (it.key().year() == month->first && it.key().month() == month->second)
                days[std::to_string(it.key().day())] = it.value();
        }
        return BackendReply::json(200, Json{{"year", month->first}, {"month", month->second}, {"days", days}});
    }
};

Json AttendanceBook::today(const QString &userId) const
{
    const std::string date = json::toStd(Clock::now().date().toString(Qt::ISODate));
    Json record = m_today.value(userId);
    // A record from an earlier date is replaced by a blank one but not written back; m_today keeps
    // it until a step or setToday stores a new one.
    if (!record.is_object() || record["date"] != Json(date)) {
        record = Json{{"date", date}};
        for (const char *step : steps)
            record[step] = nullptr;
    }
    return record;
}

void AttendanceBook::setToday(const QString &userId, const Json &members)
{
    // Starting from today's record keeps the members not given and resets a stale record first.
    Json record = today(userId);
    for (const auto &[key, value] : members.items())
        record[key] = value;
    m_today.insert(userId, record);
}

void AttendanceBook::setStatus(const QString &userId, const QDate &day, const Json &status)
{
    m_statuses[userId].insert(day, status);
}

AttendanceBook &installAttendanceRoutes(BackendDouble &backend)
{
    // A second call finds the book already parented to the backend and returns it, so the routes
    // are never registered twice.
    if (auto *book = backend.findChild<AttendanceBook *>())
        return *book;
    // The backend owns the book as its QObject child; the lambdas hold a raw pointer that stays
    // valid while the backend lives.
    auto *book = new AttendanceBook(&backend);
    backend.route(QStringLiteral("GET"), QStringLiteral("/attendance/my-today/"),
                  [book](const RouteContext &context) { return BackendReply::json(200, book->today(userOf(context))); });
    backend.route(QStringLiteral("GET"), QStringLiteral("/attendance/stats/"),
                  [book](const RouteContext &context) { return AttendanceRouteHandlers::stats(*book, context); });
    backend.route(QStringLiteral("GET"), QStringLiteral("/attendance/calendar/"),
                  [book](const RouteContext &context) { return AttendanceRouteHandlers::calendar(*book, context); });
    const std::pair<const char *, const char *> actions[] = {{"/attendance/check-in/", "check_in"},
                                                             {"/attendance/break-start/", "break_start"},
                                                             {"/attendance/break-end/", "break_end"},
                                                             {"/attendance/check-out/", "check_out"}};
    for (const auto &[path, step] : actions) {
        // Structured bindings can't be captured by a lambda before C++20, so the step is copied
        // into a plain variable; it points to a string literal and outlives the loop.
        const char *taken = step;
        backend.route(QStringLiteral("POST"), QString::fromLatin1(path), [book, taken](const RouteContext &context) {
            return AttendanceRouteHandlers::step(*book, context, taken);
        });
    }
    return *book;
}

void addDemoAttendance(BackendDouble &backend, const QString &shopId)
{
    AttendanceBook &book = installAttendanceRoutes(backend);
    const QDate today = Clock::now().date();
    // On the 14th of a month, the range runs from the 1st of the previous month through the 13th;
    // today itself gets no status.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    int person = 0;
    for (const Json &user : backend.auth().users(shopId)) {
        const QString id = json::stringOr(user, "id");
        for (QDate day = first; day < today; day = day.addDays(1)) {
            // dayOfWeek is 6 for Saturday and 7 for Sunday, so only Monday to Friday get a status.
            if (day.dayOfWeek() > 5)
                continue;
            // A fixed pattern per person: mostly present, some late days, an
            // absence, a half day and a day of leave each month.
            const int mark = (day.day() + 3 * person) % 11;
            // Worked examples: person 0 is late on the 11th, since the mark is 0. Person 1 is
            // absent on the 2nd, since (2 + 3) % 11 = 5. Unmarked odd days store {"status": null},
            // which stats() counts as present.
            const Json status = mark == 0   ? Json("late")
                              : mark == 5   ? Json("absent")
                              : mark == 7   ? Json{{"status", "half_day"}}
                              : mark == 9   ? Json("leave")
                              : day.day() % 2 ? Json{{"status", nullptr}}
                                              : Json("present");
            book.setStatus(id, day, status);
        }
        ++person;
    }
}
