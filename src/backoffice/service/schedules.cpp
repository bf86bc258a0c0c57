/*
 * Backs the back office's shift definitions, weekly schedule, time sheets and two admin commands,
 * all over the Database handle. The row rules check each grid write to the shift definitions and
 * time sheets and return a message that refuses it, or nothing to let it pass. The scheduler's
 * readers list job types, employees and shifts with an optional ok flag, and employeeWeek gathers
 * one employee's half-open week that days() splits into seven rows. Each schedule write runs its
 * checks and changes in one transaction and is reported as a ScheduleWrite through outcomeOf.
 * runCommand checks the arguments of "schedule" or "timesheet" before opening the database, then
 * prints the schedule text or the time sheet CSV.
 */
#include "backoffice/service/schedules.h"

#include "backoffice/service/reports.h"
#include "backoffice/service/staff.h"
#include "core/config_store.h"
#include "core/db/location.h"
#include "core/metatypes.h"
#include "printing/layout.h"
#include "signin/service/timeclock.h"

#include <QtCore/QLocale>
#include <QtCore/QTime>

#include <cmath>
#include <functional>

namespace tamzo::backoffice {

namespace schedules_detail {

// Column names are compared without regard to case.
bool is(const QString& column, QStringView name)
{
    return column.compare(name, Qt::CaseInsensitive) == 0;
}

QString unreadable()
{
    return QStringLiteral("The database could not be read; nothing was changed.");
}

// Reads the integer in column N of the first row, so every counting query here aliases COUNT(*) AS
// N; nullopt means the row could not be read, not a zero count.
std::optional<qint64> count(db::Database& d, const QString& sql, const db::Params& params)
{
    const auto row = d.queryRow(sql, params);
    if (!row) return std::nullopt;
    return row->integer(u"N");
}

// The start of the day as a local QDateTime; the range queries pair two of these as a half-open
// interval [day, next day).
QDateTime midnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

// A shift's stored time ("5:00 PM") as a time of day; invalid when it is none.
QTime storedTime(const QString& stored)
{
    // The C locale keeps the AM/PM markers English whatever the system locale is; formats are
    // tried in order, so "5:00 PM" matches the first and "17:00" the third.
    const QLocale c = QLocale::c();
    const QString t = stored.trimmed();
    for (const char* format : {"h:mm AP", "h:mm:ss AP", "H:mm", "H:mm:ss"}) {
        const QTime time = c.toTime(t, QString::fromLatin1(format));
        if (time.isValid()) return time;
    }
    return {};
}

// A stored time written in `format`; a text that is no time as stored.
QString timeAs(const QString& stored, const char* format)
{
    // For example, a stored "5:00 PM" written as "hh:mm AP" gives "05:00 PM".
    const QTime t = storedTime(stored);
    return t.isValid() ? QLocale::c().toString(t, QString::fromLatin1(format)) : stored;
}

// Maps a transaction's status to a result: ok gives Done; a body that refused gives refusedKind
// with no error text; anything else gives Unknown when the status says so, or Failed, carrying the
// database's message.
ScheduleWrite outcomeOf(const db::Status& status, bool refused, ScheduleWrite::Kind refusedKind)
{
    ScheduleWrite w;
    if (status.ok) {
        w.kind = ScheduleWrite::Kind::Done;
    } else if (refused) {
        w.kind = refusedKind;
    } else {
        w.kind = status.unknown ? ScheduleWrite::Kind::Unknown : ScheduleWrite::Kind::Failed;
        w.error = status.message;
    }
    return w;
}

QString center(const QString& text)
{
    // Centred in the report's line width.
    return printing::center_line(text, printing::LineWidth::Report);
}

}  // namespace schedules_detail

// ---- shifts -------------------------------------------------------------------

QStringList quarterHours()
{
    // All 96 quarter hours of a day in 12-hour form, for example q = 0 gives "12:00 AM" and q = 53
    // (hour 13, 15 minutes) gives "1:15 PM".
    QStringList out;
    for (int q = 0; q < 96; ++q) {
        const int hour = q / 4;
        const int h12 = hour % 12 == 0 ? 12 : hour % 12;
        out << QStringLiteral("%1:%2 %3")
                   .arg(h12)
                   .arg((q % 4) * 15, 2, 10, QLatin1Char('0'))
                   .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    return out;
}

GridSource shiftsSource()
{
    return {QStringLiteral("SHIFT_DEFINITIONS"), QStringLiteral("SHIFT_ID")};
}

std::optional<double> parseShiftHours(const QVariant& value)
{
    // Numbers are taken as they are; text is read in the C locale, so "7.5" is accepted and "7,5"
    // is not. Infinite, NaN, negative or over-24 values are refused, while 0 and 24 pass.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    double hours = 0;
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float || isIntegerType(id)) {
        hours = value.toDouble();
    } else {
        bool ok = false;
        hours = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (!ok) return std::nullopt;
    }
    if (!std::isfinite(hours) || hours < 0 || hours > 24) return std::nullopt;
    return hours;
}

std::optional<QString> shiftRefusal(db::Database& d, const schema::RowWrite& write)
{
    using Kind = schema::RowWrite::Kind;
    // Deleting checks the schedule for the stored shift (0 when there is no stored row); a failed
    // count refuses with the unreadable message rather than letting the delete through.
    if (write.kind == Kind::Delete) {
        const qint64 shift = write.stored ? write.stored->integer(u"SHIFT_ID") : 0;
        const auto used = schedules_detail::count(
            d, QStringLiteral("SELECT COUNT(*) AS N FROM SCHEDULE WHERE SHIFT_ID = ?"), {shift});
        if (!used) return schedules_detail::unreadable();
        if (*used > 0)
            return QStringLiteral(
                       "This shift is on %1 schedule row(s) and cannot be deleted. Remove it from the schedule "
                       "first.")
                .arg(*used);
        return std::nullopt;
    }
    // Writes that leave TOTAL_HOURS alone are not checked. An update that empties it reaches
    // parseShiftHours, which returns nothing for a null, so it is refused.
    if (!write.sets(u"TOTAL_HOURS")) return std::nullopt;
    const QVariant hours = write.value(u"TOTAL_HOURS");
    // A new row may leave the hours empty; a stored one may not be emptied.
    if (write.kind == Kind::Insert && (!hours.isValid() || hours.isNull())) return std::nullopt;
    if (!parseShiftHours(hours)) return kShiftHoursWarning.toString();
    return std::nullopt;
}

schema::RowRule shiftRule()
{
    return {shiftRefusal, {}};
}

// ---- weeks --------------------------------------------------------------------

QDate weekStartOn(db::Database& d, const QDate& today)
{
    // Reads the preferred first day of the week; a missing row or a name the calculation does not
    // accept falls back to Sunday, and to today itself if even that yields no date.
    const auto prefs = d.queryRow(QStringLiteral("SELECT WEEK_START FROM PREFERENCES"));
    const QString name = prefs ? prefs->text(u"WEEK_START").trimmed() : QString();
    if (auto w = signin::Calculate_Week_Starting_Date(today, name)) return *w;
    return signin::Calculate_Week_Starting_Date(today, QStringLiteral("Sun")).value_or(today);
}

std::pair<QDate, QDate> timeSheetRangeOn(db::Database& d, const QDate& today)
{
    // The range is [week start, week start + 7 days).
    QDate w = weekStartOn(d, today);
    // A week that starts today has no shifts yet: the week before is shown.
    if (w == today) w = w.addDays(-7);
    return {w, w.addDays(7)};
}

QString shortDate(const QDate& date)
{
    return signin::weekStartText(date);
}

QString dayHeading(const QDate& date)
{
    static const char* const names[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    // Qt numbers the days 1 (Monday) to 7 (Sunday), hence the index dayOfWeek() - 1; an invalid
    // date gives an empty heading.
    return date.isValid() ? QString::fromLatin1(names[date.dayOfWeek() - 1]) : QString();
}

int dayRowOf(const QDate& weekStart, const QDate& date)
{
    // The day's row 0 to 6 counted from the week start, for example a Sunday start and a Tuesday
    // date give 2; dates before the start or 7 or more days after it give -1.
    const qint64 d = weekStart.daysTo(date);
    return d >= 0 && d < 7 ? static_cast<int>(d) : -1;
}

// ---- the scheduler ------------------------------------------------------------

std::vector<JobTypeChoice> jobTypesByName(db::Database& d, bool* ok)
{
    const db::Result r = d.query(QStringLiteral("SELECT JOB_ID, JOB_TYPE FROM JOB_TYPES ORDER BY JOB_TYPE ASC"));
    // The ok flag is optional; the rows are read whatever the status is.
    if (ok) *ok = r.ok();
    std::vector<JobTypeChoice> out;
    for (const db::Row& row : r.rows) out.push_back({row.integer(u"JOB_ID"), row.text(u"JOB_TYPE")});
    return out;
}

QStringList enabledJobTypes(db::Database& d, bool* ok)
{
    const db::Result r = d.query(
        QStringLiteral("SELECT JOB_TYPE FROM JOB_TYPES WHERE DISABLE IS NULL OR DISABLE = FALSE ORDER BY JOB_ID"));
    if (ok) *ok = r.ok();
    QStringList out;
    for (const db::Row& row : r.rows) out << row.text(u"JOB_TYPE");
    return out;
}

std::vector<EmployeeChoice> employeesOf(db::Database& d, const std::optional<QString>& jobType, bool* ok)
{
    // Without a job type every employee is listed; the label is "LAST, FIRST" and USER_ID breaks
    // ties between equal names.
    const db::Result r =
        jobType ? d.query(QStringLiteral("SELECT USER_ID, LAST_NAME, FIRST_NAME FROM USERS WHERE JOB_TYPE = ? "
                                         "ORDER BY LAST_NAME ASC, FIRST_NAME ASC, USER_ID"),
                          {*jobType})
                : d.query(QStringLiteral("SELECT USER_ID, LAST_NAME, FIRST_NAME FROM USERS "
                                         "ORDER BY LAST_NAME ASC, FIRST_NAME ASC, USER_ID"));
    if (ok) *ok = r.ok();
    std::vector<EmployeeChoice> out;
    for (const db::Row& row : r.rows)
        out.push_back(
            {row.integer(u"USER_ID"), row.text(u"LAST_NAME") + QStringLiteral(", ") + row.text(u"FIRST_NAME")});
    return out;
}

std::vector<ShiftChoice> shiftChoices(db::Database& d, bool* ok)
{
    const db::Result r = d.query(QStringLiteral("SELECT * FROM SHIFT_DEFINITIONS ORDER BY START_SHIFT ASC, SHIFT_ID"));
    if (ok) *ok = r.ok();
    std::vector<ShiftChoice> out;
    // The label puts the start and end times in their own formats; a stored text that is not a
    // time is kept as it is.
    for (const db::Row& row : r.rows)
        out.push_back({row.integer(u"SHIFT_ID"),
                       schedules_detail::timeAs(row.text(u"START_SHIFT"), "h:mm:ss AP") + QStringLiteral(" - ") +
                           schedules_detail::timeAs(row.text(u"END_SHIFT"), "hh:mm AP"),
                       row.number(u"TOTAL_HOURS")});
    return out;
}

std::array<std::vector<ScheduledShift>, 7> EmployeeWeek::days() const
{
    std::array<std::vector<ScheduledShift>, 7> out;
    // Shifts outside the week are dropped; within a day they keep the query's SCHEDULE_ID order.
    for (const ScheduledShift& s : shifts)
        if (const int row = dayRowOf(weekStart, s.date); row >= 0) out[static_cast<size_t>(row)].push_back(s);
    return out;
}

EmployeeWeek employeeWeek(db::Database& d, qint64 userId, const QDate& weekStart)
{
    EmployeeWeek week;
    week.weekStart = weekStart;
    // The LEFT JOIN keeps schedule rows whose shift definition is gone; DEFINED is then null and
    // such a row is shown as the deleted shift, with its hours not set from the join.
    const db::Result r =
        d.query(QStringLiteral("SELECT S.SCHEDULE_ID AS SCHEDULE_ID, S.SHIFT_ID AS SHIFT_ID, S.SCH_DATE AS SCH_DATE, "
                               "D.SHIFT_ID AS DEFINED, D.START_SHIFT AS START_SHIFT, D.END_SHIFT AS END_SHIFT, "
                               "D.TOTAL_HOURS AS TOTAL_HOURS FROM SCHEDULE S "
                               "LEFT JOIN SHIFT_DEFINITIONS D ON D.SHIFT_ID = S.SHIFT_ID "
                               "WHERE S.USER_ID = ? AND S.SCH_DATE >= ? AND S.SCH_DATE < ? ORDER BY S.SCHEDULE_ID"),
                {userId, schedules_detail::midnight(weekStart), schedules_detail::midnight(weekStart.addDays(7))});
    // The status is recorded, but any rows returned are still turned into shifts.
    week.ok = r.ok();
    week.error = r.status.message;
    for (const db::Row& row : r.rows) {
        ScheduledShift s;
        s.scheduleId = row.integer(u"SCHEDULE_ID");
        s.shiftId = row.integer(u"SHIFT_ID");
        s.date = row.dateTime(u"SCH_DATE").date();
        if (row.isNull(u"DEFINED")) {
            s.text = kDeletedShift.toString();
        } else {
            s.text = row.text(u"START_SHIFT") + QStringLiteral(" - ") + row.text(u"END_SHIFT");
            s.hours = row.number(u"TOTAL_HOURS");
        }
        week.totalHours += s.hours;
        week.shifts.push_back(s);
    }
    return week;
}

std::optional<double> weekManHours(db::Database& d, const QDate& weekStart)
{
    // SUM over no rows is null, which is read as 0; nullopt only when the row could not be read.
    const auto row =
        d.queryRow(QStringLiteral("SELECT SUM(D.TOTAL_HOURS) AS HOURS FROM SCHEDULE S "
                                  "LEFT JOIN SHIFT_DEFINITIONS D ON D.SHIFT_ID = S.SHIFT_ID "
                                  "WHERE S.SCH_DATE >= ? AND S.SCH_DATE < ?"),
                   {schedules_detail::midnight(weekStart), schedules_detail::midnight(weekStart.addDays(7))});
    if (!row) return std::nullopt;
    return row->number(u"HOURS", 0);
}

// For example a sum of 7.4999999999 is rounded to 7.5 and shown as "7.5"; whole sums show without
// decimals, such as "40".
QString hoursText(double hours)
{
    // Hours are quarters and halves: a sum's binary noise is rounded away.
    return QString::number(std::round(hours * 10000.0) / 10000.0, 'g', 15);
}

QString totalHoursLabel(double hours)
{
    return QStringLiteral("Total Hours: ") + hoursText(hours);
}

QString manHoursSentence(const QDate& weekStart, double hours)
{
    return QStringLiteral("The total man-hours scheduled for the week starting ") + shortDate(weekStart) +
           QStringLiteral(" are ") + hoursText(hours) + QStringLiteral(" hrs");
}

QString shiftExistsText(const QString& employee, const QDate& date)
{
    return QStringLiteral("The shift you have selected already exists \r for ") + employee + QStringLiteral(" on ") +
           shortDate(date) + QStringLiteral(". Try Again.");
}

ScheduleWrite addScheduledShift(db::Database& d, qint64 userId, const QDate& date, qint64 shiftId)
{
    // Set when an identical shift already exists, so outcomeOf can tell a refusal from a failed
    // read.
    bool refused = false;
    const db::Status s = d.transaction([&](db::Database& t) {
        // A duplicate is the same user and shift anywhere on that day, whatever the stored time of
        // day; the insert itself always stores midnight.
        const auto same = schedules_detail::count(
            t,
            QStringLiteral("SELECT COUNT(*) AS N FROM SCHEDULE WHERE USER_ID = ? AND SHIFT_ID = ? AND SCH_DATE >= ? "
                           "AND SCH_DATE < ?"),
            {userId, shiftId, schedules_detail::midnight(date), schedules_detail::midnight(date.addDays(1))});
        if (!same) return false;
        if (*same > 0) {
            refused = true;
            return false;
        }
        return t
            .insert(QStringLiteral("SCHEDULE"), {{QStringLiteral("USER_ID"), userId},
                                                 {QStringLiteral("SCH_DATE"), schedules_detail::midnight(date)},
                                                 {QStringLiteral("SHIFT_ID"), shiftId}})
            .ok();
    });
    return schedules_detail::outcomeOf(s, refused, ScheduleWrite::Kind::Refused);
}

ScheduleWrite deleteScheduledShift(db::Database& d, qint64 scheduleId)
{
    // Set when no such row exists, which outcomeOf reports as Missing rather than as a failure.
    bool missing = false;
    const db::Status s = d.transaction([&](db::Database& t) {
        const auto there = schedules_detail::count(
            t, QStringLiteral("SELECT COUNT(*) AS N FROM SCHEDULE WHERE SCHEDULE_ID = ?"), {scheduleId});
        if (!there) return false;
        if (*there == 0) {
            missing = true;
            return false;
        }
        return t.exec(QStringLiteral("DELETE FROM SCHEDULE WHERE SCHEDULE_ID = ?"), {scheduleId}).ok();
    });
    return schedules_detail::outcomeOf(s, missing, ScheduleWrite::Kind::Missing);
}

ScheduleWrite cloneWeek(db::Database& d, const QDate& from, const QDate& to)
{
    // Cloning a week onto itself is refused at once, with nothing read or written.
    if (from == to) {
        ScheduleWrite w;
        w.kind = ScheduleWrite::Kind::Refused;
        return w;
    }
    using schedules_detail::midnight;
    // Days between the weeks; each copied row keeps its time of day, for example a shift on the
    // 12th at 00:00 cloned from the 12th to the 19th lands on the 19th at 00:00.
    const qint64 shift = from.daysTo(to);
    int copied = 0;
    const db::Status s = d.transaction([&](db::Database& t) {
        // The source rows are read before the target week is cleared, so weeks that overlap still
        // copy the schedule as it was.
        const db::Result source = t.query(
            QStringLiteral("SELECT USER_ID, SCH_DATE, SHIFT_ID FROM SCHEDULE WHERE SCH_DATE >= ? AND SCH_DATE < ? "
                           "ORDER BY SCHEDULE_ID"),
            {midnight(from), midnight(from.addDays(7))});
        if (!source.ok()) return false;
        if (!t.exec(QStringLiteral("DELETE FROM SCHEDULE WHERE SCH_DATE >= ? AND SCH_DATE < ?"),
                    {midnight(to), midnight(to.addDays(7))})
                 .ok())
            return false;
        for (const db::Row& row : source.rows) {
            const QDateTime at = row.dateTime(u"SCH_DATE").addDays(shift);
            if (!t.insert(QStringLiteral("SCHEDULE"), {{QStringLiteral("USER_ID"), row.integer(u"USER_ID")},
                                                       {QStringLiteral("SCH_DATE"), at},
                                                       {QStringLiteral("SHIFT_ID"), row.integer(u"SHIFT_ID")}})
                     .ok())
                return false;
            ++copied;
        }
        return true;
    });
    // copied may have counted inserts before a failure, so the count is reported only when the
    // transaction succeeded.
    ScheduleWrite w = schedules_detail::outcomeOf(s, false, ScheduleWrite::Kind::Failed);
    w.rows = w.ok() ? copied : 0;
    return w;
}

QString schedulePrintText(db::Database& d, qint64 userId, const QDate& weekStart, const QDate& printedOn)
{
    using schedules_detail::center;
    QStringList lines;
    // The restaurant heading appears only when the preferences row could be read, and the
    // employee's name only when the user is found.
    if (const auto prefs = d.queryRow(QStringLiteral("SELECT * FROM PREFERENCES")))
        lines << printing::restaurantLines(printing::RestaurantAddress::of(*prefs), printing::LineWidth::Report);
    const QString rule(38, u'-');
    lines << center(rule) << center(QStringLiteral("WEEK OF ") + shortDate(weekStart));
    if (const auto user =
            d.queryRow(QStringLiteral("SELECT LAST_NAME, FIRST_NAME FROM USERS WHERE USER_ID = ?"), {userId}))
        lines << center(user->text(u"LAST_NAME") + QStringLiteral(", ") + user->text(u"FIRST_NAME"));
    lines << center(rule);
    const EmployeeWeek week = employeeWeek(d, userId, weekStart);
    const auto days = week.days();
    // All seven days are printed, including days with no shifts, each followed by its shifts
    // indented six spaces.
    for (int day = 0; day < 7; ++day) {
        const QDate date = weekStart.addDays(day);
        lines << QStringLiteral(" %1 %2").arg(dayHeading(date).left(3), shortDate(date));
        for (const ScheduledShift& s : days[static_cast<size_t>(day)]) lines << QStringLiteral("      ") + s.text;
    }
    lines << center(QString(38, u'_')) << QString();
    lines << QStringLiteral(" TOTAL HOURS: ") + hoursText(week.totalHours) << QString();
    lines << center(QStringLiteral("Printed On ") +
                    QLocale::c().toString(printedOn, QStringLiteral("dddd, MMMM d, yyyy")));
    lines << center(QStringLiteral("\u00B0\u00B0\u00B0 END OF SCHEDULE \u00B0\u00B0\u00B0"));
    // Lines are joined without a final line feed; the schedule command adds one when printing.
    return lines.join(u'\n');
}

// ---- time sheets --------------------------------------------------------------

GridSource timeSheetSource(const QDate& from, const QDate& to, const QString& jobType)
{
    // Both bounds are midnights and both are compared inclusively; the job filter is added as a
    // bound parameter unless the choice is all jobs.
    GridSource s{QStringLiteral("qryTimeSheetEdit"), QStringLiteral("ID")};
    s.where = QStringLiteral("shift_start >= ? AND shift_start <= ?");
    s.params = {schedules_detail::midnight(from), schedules_detail::midnight(to)};
    if (jobType != kAllJobs) {
        s.where += QStringLiteral(" AND JOB_TYPE = ?");
        s.params.emplace_back(jobType);
    }
    s.orderBy = QStringLiteral("SHIFT_DATE, JOB_TYPE, shift_start, ID");
    return s;
}

std::optional<QString> timeSheetRefusal(db::Database& d, const schema::RowWrite& write)
{
    using Kind = schema::RowWrite::Kind;
    // Deletes are never checked, and neither are writes that leave both times alone.
    if (write.kind == Kind::Delete) return std::nullopt;
    if (!write.sets(u"shift_start") && !write.sets(u"shift_end")) return std::nullopt;
    const QDateTime start = write.value(u"shift_start").toDateTime();
    const QVariant endValue = write.value(u"shift_end");
    const QDateTime end = endValue.toDateTime();
    // An end before the start is refused only when both times are valid.
    if (write.sets(u"shift_start") && !start.isValid()) return QStringLiteral("Please enter when the shift started.");
    if (start.isValid() && end.isValid() && end < start)
        return QStringLiteral("The shift cannot end before it starts.");
    // An open shift (no end) is refused while the employee has another open one; the row being
    // edited is left out of the count, and a new row compares its ID with -1.
    if (write.sets(u"shift_end") && !end.isValid()) {
        const qint64 user = write.value(u"USER_ID").toLongLong();
        const qint64 self = write.stored ? write.stored->integer(u"ID") : -1;
        const auto open = schedules_detail::count(
            d,
            QStringLiteral("SELECT COUNT(*) AS N FROM TIME_SHEET WHERE USER_ID = ? AND shift_end IS NULL AND ID <> ?"),
            {user, self});
        if (!open) return schedules_detail::unreadable();
        if (*open > 0)
            return QStringLiteral(
                       "Employee %1 is already clocked in on another shift; a shift without an end cannot "
                       "be added.")
                .arg(user);
    }
    return std::nullopt;
}

schema::RowRule timeSheetRule()
{
    return {timeSheetRefusal, {}};
}

QString timeSheetCsv(db::Database& d, const QDate& from, const QDate& to, const QString& jobType, QString* error)
{
    const GridSource src = timeSheetSource(from, to, jobType);
    // The WHERE and ORDER BY texts come from timeSheetSource and the job type travels as a
    // parameter.
    const db::Result r = d.query(
        QStringLiteral("SELECT * FROM qryTimeSheetEdit WHERE %1 ORDER BY %2").arg(src.where, src.orderBy), src.params);
    // A failed read returns an empty string and leaves the database's message in error, when one
    // is asked for.
    if (!r.ok()) {
        if (error) *error = r.status.message;
        return {};
    }
    ReportTable table;
    table.header = {QStringLiteral("ID"),         QStringLiteral("USER_ID"), QStringLiteral("USER_NAME"),
                    QStringLiteral("JOB_TYPE"),   QStringLiteral("START"),   QStringLiteral("END"),
                    QStringLiteral("TOTAL_HOURS")};
    // Missing times become empty fields rather than an invalid date's text.
    const auto when = [](const QDateTime& t) {
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    };
    for (const db::Row& row : r.rows)
        table.rows.push_back(
            {QString::number(row.integer(u"ID")), QString::number(row.integer(u"USER_ID")), row.text(u"USER_NAME"),
             row.text(u"JOB_TYPE"), when(row.dateTime(u"shift_start")), when(row.dateTime(u"shift_end")),
             row.isNull(u"TOTAL_HOURS") ? QString() : QString::number(row.number(u"TOTAL_HOURS"), 'f', 2)});
    return csvOf(table);
}

// ---- tamzo-admin ----------------------------------------------------------------

bool isStaffTimeCommand(const QString& command)
{
    // Matches exactly the two commands runCommand handles.
    return command == u"schedule" || command == u"timesheet";
}

namespace schedules_detail {

int fail(std::FILE* err, int code, const QString& message)
{
    // Prints the message prefixed with the tool's name and returns the exit code to use.
    std::fprintf(err, "tamzo-admin: %s\n", qPrintable(message));
    return code;
}

std::optional<QDate> dateArg(const QString& text)
{
    // Only an ISO date such as YYYY-MM-DD is accepted.
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace schedules_detail

namespace schedules_detail {

// The commands with the database opened only once the arguments are right (null: it could not be opened, and
// the opener has said why).
int runCommand(const std::function<db::Database*()>& open, const QString& command, QStringList args, const QDate& today,
               std::FILE* out, std::FILE* err)
{
    using schedules_detail::fail;
    // Takes an option and its value out of args, so the count of what is left checks the
    // positional arguments; an option given last, without a value, returns false. Only the first
    // occurrence is taken.
    const auto option = [&args](const QString& name, std::optional<QString>& value) {
        const qsizetype i = args.indexOf(name);
        if (i < 0) return true;
        if (i + 1 >= args.size()) return false;
        value = args[i + 1];
        args.remove(i, 2);
        return true;
    };
    if (command == u"schedule") {
        std::optional<QString> week;
        // Argument mistakes exit with 2 before the database is opened; database failures exit with
        // 1.
        if (!option(QStringLiteral("--week"), week)) return fail(err, 2, QStringLiteral("--week needs a date"));
        if (args.size() != 1) return fail(err, 2, QStringLiteral("schedule needs one USER_ID"));
        const std::optional<qint64> id = parseUserId(args[0]);
        if (!id) return fail(err, 2, QStringLiteral("%1 is not a User ID").arg(args[0]));
        QDate day = today;
        if (week) {
            const auto given = dateArg(*week);
            if (!given) return fail(err, 2, QStringLiteral("%1 is not a date such as 2024-05-15").arg(*week));
            day = *given;
        }
        db::Database* opened = open();
        if (!opened) return 1;
        db::Database& d = *opened;
        // An empty result with an error set means the employees could not be read; without an
        // error the User ID does not exist.
        const auto user = d.queryRow(QStringLiteral("SELECT USER_ID FROM USERS WHERE USER_ID = ?"), {*id});
        if (!user) {
            if (!d.lastError().isEmpty())
                return fail(err, 1, QStringLiteral("the employees could not be read: %1").arg(d.lastError()));
            return fail(err, 1, QStringLiteral("no employee has the User ID %1").arg(args[0]));
        }
        // The printed week is the one containing the given date (or today), starting on the
        // preferred first day.
        const QString text = schedulePrintText(d, *id, weekStartOn(d, day), today);
        std::fputs((text + u'\n').toUtf8().constData(), out);
        return 0;
    }
    if (command == u"timesheet") {
        std::optional<QString> job;
        if (!option(QStringLiteral("--job"), job)) return fail(err, 2, QStringLiteral("--job needs a job type"));
        if (args.size() != 2) return fail(err, 2, QStringLiteral("timesheet needs FROM and TO"));
        const auto from = dateArg(args[0]);
        const auto to = dateArg(args[1]);
        // Checks FROM then TO, so the first bad date is the one reported.
        for (int i = 0; i < 2; ++i)
            if (!(i == 0 ? from : to))
                return fail(err, 2, QStringLiteral("%1 is not a date such as 2024-05-12").arg(args[i]));
        if (*from > *to) return fail(err, 2, QStringLiteral("the range starts after it ends"));
        db::Database* opened = open();
        if (!opened) return 1;
        QString error;
        // Without --job every job type is included.
        const QString csv = timeSheetCsv(*opened, *from, *to, job.value_or(kAllJobs.toString()), &error);
        if (!error.isEmpty()) return fail(err, 1, QStringLiteral("the time sheets could not be read: %1").arg(error));
        std::fputs(csv.toUtf8().constData(), out);
        return 0;
    }
    return fail(err, 2, QStringLiteral("unknown command %1").arg(command));
}

}  // namespace schedules_detail

// Uses a database that is already open, so the opener never returns null.
int runStaffTimeCommand(db::Database& database, const QString& command, QStringList args, const QDate& today,
                        std::FILE* out, std::FILE* err)
{
    return schedules_detail::runCommand([&database] { return &database; }, command, std::move(args), today, out, err);
}

int runStaffTimeCommand(const QString& command, const QStringList& args)
{
    // The database is configured here but opened only by the lambda, once runCommand has accepted
    // the arguments; an open that fails is reported on stderr and yields exit code 1.
    db::Database d(db::configuredConnection(ConfigStore()));
    const auto open = [&d]() -> db::Database* {
        if (const db::Status opened = d.open(); !opened) {
            std::fprintf(stderr, "tamzo-admin: cannot open the database %s: %s\n", qPrintable(d.info().describe()),
                         qPrintable(opened.message));
            return nullptr;
        }
        return &d;
    };
    return schedules_detail::runCommand(open, command, args, QDate::currentDate(), stdout, stderr);
}

}  // namespace tamzo::backoffice
