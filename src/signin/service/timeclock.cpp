/*
 * Runs the time clock for the context's current user. Clocking in inserts a TIME_SHEET row, and
 * clocking out sets shift_end on the first row that has none; the status screen counts those open
 * rows. The schedule and time-card texts share one path: read the PREFERENCES row, work out the
 * week start from it, write the head, write the lines for the week, then the rules and the total.
 * Each database step goes through succeeded, which logs a failure under its FR_TC id so the caller
 * can skip that part and go on.
 */
#include "signin/service/timeclock.h"

#include "core/logs.h"
#include "printing/layout.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtCore/QTime>

#include <array>
#include <cmath>

namespace tamzo::signin {

namespace timeclock_detail {

using printing::center_line;
using printing::expand_line;
using printing::LineWidth;
using printing::RestaurantAddress;
using printing::restaurantLines;

// Day and month names are fixed English abbreviations, whatever the locale.
constexpr std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};  // ISO order
// Indexed by QDate::month() minus one, so January (1) is index 0.
constexpr std::array<const char*, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

QString dayName(const QDate& date)
{
    // dayOfWeek gives 1 for Monday through 7 for Sunday, which lines up with kDayNames at index 0
    // to 6.
    return QString::fromLatin1(kDayNames[static_cast<size_t>(date.dayOfWeek() - 1)]);
}

QString center(const QString& text)
{
    return center_line(text, LineWidth::Report);
}
QString expand(const QString& left, const QString& right)
{
    return expand_line(left, right, LineWidth::Report);
}

// Writes a failed step to the error log; true when the step succeeded.
bool succeeded(AppContext& context, const db::Status& status, const char* errorId, const char* step)
{
    // A step that worked is not logged at all.
    if (status.ok) return true;
    log_error(context, QString::fromLatin1(errorId), QStringLiteral("Time Clock Error"),
              QString::fromLatin1(step) + QStringLiteral(": ") + status.message);
    return false;
}

// The user's TIME_SHEET rows in ID order (the table's order).
std::optional<std::vector<db::Row>> timeSheetRows(AppContext& context, const char* errorId)
{
    // ID order lets clockStatus and clockOut both treat the lowest-ID open row as the current
    // shift.
    db::Result r = context.database().query(QStringLiteral("SELECT * FROM TIME_SHEET WHERE USER_ID = ? ORDER BY ID"),
                                            {context.current_user_id});
    // Returning nullopt rather than an empty list lets callers tell a failed read apart from a
    // user with no rows.
    if (!succeeded(context, r.status, errorId, "reading the time sheet")) return std::nullopt;
    return std::move(r.rows);
}

bool isOpen(const db::Row& row)
{
    // A row without a valid shift_end is still running.
    return !row.dateTime(u"shift_end").isValid();
}

std::optional<db::Row> preferences(AppContext& context)
{
    db::Result r = context.database().query(QStringLiteral("SELECT * FROM PREFERENCES"));
    // An empty PREFERENCES table also yields nullopt, but only a failed query is logged.
    if (!succeeded(context, r.status, "FR_TC#0004", "reading the preferences") || r.empty()) return std::nullopt;
    return r.rows.front();
}

std::optional<QDate> weekStartOf(const std::optional<db::Row>& prefs, const QDate& today)
{
    if (!prefs) return std::nullopt;
    // With no preferences there is no week start, so the reports leave out their week lines.
    return Calculate_Week_Starting_Date(today, prefs->text(u"WEEK_START"));
}

// The report head of both texts: the restaurant, the week and the title; the
// time sheet adds the employee before the closing rule.
void writeHead(QStringList& lines, const db::Row& prefs, const std::optional<QDate>& weekStart, const QString& title,
               const std::optional<QString>& employeeLine)
{
    const QString rule(38, u'-');
    lines << restaurantLines(RestaurantAddress::of(prefs), LineWidth::Report) << QString()
          << center(QStringLiteral("Week Starting ") + weekStartText(weekStart)) << center(rule)
          << center(title.toUpper());
    if (employeeLine) lines << center(*employeeLine);
    lines << center(rule);
}

// "HH:MM AMPM" of a shift definition's stored time ("6:00 AM" → "06:00 AM");
// a text that is no time is shown as stored.
QString shiftTime(const QString& stored)
{
    const QLocale c = QLocale::c();
    const QString trimmed = stored.trimmed();
    // The 12-hour form is tried first and the 24-hour form second, so a stored "18:00" becomes
    // "06:00 PM".
    QTime t = c.toTime(trimmed, QStringLiteral("h:mm AP"));
    if (!t.isValid()) t = c.toTime(trimmed, QStringLiteral("h:mm"));
    return t.isValid() ? c.toString(t, QStringLiteral("hh:mm AP")) : stored;
}

// A number as plain text in its shortest form: 8 → "8", 7.5 → "7.5".
QString plainNumber(double value)
{
    // Format 'g' with 15 significant digits drops trailing zeros, so 7.25 prints as "7.25" and 8.0
    // as "8".
    return QString::number(value, 'g', 15);
}

// "08:05A", "12:30P": the 12-hour clock with two digits, then A or P.
QString cardTime(const QTime& t)
{
    // Hours 0 and 12 both show as 12: 00:15 gives "12:15A", 13:05 gives "01:05P".
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2%3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1Char(t.hour() < 12 ? 'A' : 'P'));
}

// Minutes between two wall-clock times, their seconds dropped.
qint64 wallMinutes(const QDateTime& start, const QDateTime& end)
{
    // Each time is rebuilt in UTC from its date, hour and minute, so the difference is between the
    // two clock readings with seconds ignored: 8:05:59 to 9:05:01 counts as 60 minutes.
    const auto minuteOf = [](const QDateTime& dt) {
        return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute()), Qt::UTC);
    };
    return minuteOf(start).secsTo(minuteOf(end)) / 60;
}

// Hundredths of an hour as "7.50".
QString hoursText(qint64 hundredths)
{
    // The sign is written apart from the digits so that -50 becomes "-0.50"; 750 becomes "7.50".
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    return sign + QStringLiteral("%1.%2").arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString ssnMask(const db::Row& user)
{
    const QString ssn = user.text(u"SSN").trimmed();
    // A blank SSN shows the full mask; otherwise the first three characters are kept and the rest
    // masked.
    if (ssn.isEmpty()) return QStringLiteral("XXX-XX-XXXX");
    return user.text(u"SSN").left(3) + QStringLiteral("-XX-XXXX");
}

std::optional<QString> employeeLine(AppContext& context)
{
    db::Result r =
        context.database().query(QStringLiteral("SELECT * FROM USERS WHERE USER_ID = ?"), {context.current_user_id});
    // A failed read or a missing user gives nullopt, and the head then has no employee line.
    if (!succeeded(context, r.status, "FR_TC#0007", "reading the employee") || r.empty()) return std::nullopt;
    const db::Row& u = r.rows.front();
    return QStringLiteral("EMP: ") + u.text(u"FIRST_NAME") + QStringLiteral(" ") + u.text(u"LAST_NAME") +
           QStringLiteral("   SSN: ") + ssnMask(u);
}

// The schedule's lines after its head; adds the week's hours to total.
void writeScheduleLines(AppContext& context, QStringList& lines, const QDate& weekStart, double& total)
{
    db::Database& db = context.database();
    // The range is half-open: from the week start's midnight up to, but not including, midnight
    // seven days later.
    const db::Result days =
        db.query(QStringLiteral("SELECT * FROM SCHEDULE WHERE USER_ID = ? AND SCH_DATE >= ? "
                                "AND SCH_DATE < ? ORDER BY SCH_DATE"),
                 {context.current_user_id, weekStart.startOfDay(), weekStart.addDays(7).startOfDay()});
    if (!succeeded(context, days.status, "FR_TC#0005", "reading the schedule")) return;
    for (const db::Row& day : days.rows) {
        const db::Result shift =
            db.query(QStringLiteral("SELECT * FROM SHIFT_DEFINITIONS WHERE SHIFT_ID = ?"), {day.integer(u"SHIFT_ID")});
        // A day whose shift cannot be read or has no definition is skipped, and the other days
        // still print.
        if (!succeeded(context, shift.status, "FR_TC#0006", "reading a shift") || shift.empty()) continue;
        const db::Row& s = shift.rows.front();
        const double hours = s.number(u"TOTAL_HOURS");
        lines << expand(dayName(day.dateTime(u"SCH_DATE").date()).toUpper() + QStringLiteral(": "),
                        shiftTime(s.text(u"START_SHIFT")) + QStringLiteral(" - ") + shiftTime(s.text(u"END_SHIFT")) +
                            QStringLiteral("  [") + plainNumber(hours) + QStringLiteral(" hrs]"));
        // The total adds the definition's TOTAL_HOURS, not the span between its start and end
        // times.
        total += hours;
    }
}

// The time card's shift lines, Sunday first; returns the sum of the hours as
// shown, in hundredths.
qint64 writeTimeCardLines(AppContext& context, QStringList& lines, const QDate& from)
{
    const db::Result r = context.database().query(
        QStringLiteral(
            "SELECT * FROM TIME_SHEET WHERE USER_ID = ? AND shift_start >= ? AND shift_start < ? ORDER BY ID"),
        {context.current_user_id, from.startOfDay(), from.addDays(7).startOfDay()});
    if (!succeeded(context, r.status, "FR_TC#0008", "reading the time card")) return 0;
    qint64 total = 0;
    // Every row is scanned once for each weekday, so the rows are grouped Sunday to Saturday and
    // keep ID order within a day.
    for (int weekday : {7, 1, 2, 3, 4, 5, 6}) {  // Sunday … Saturday
        for (const db::Row& row : r.rows) {
            const QDateTime start = row.dateTime(u"shift_start");
            const QDateTime end = row.dateTime(u"shift_end");
            // Open shifts are neither listed nor counted.
            if (!start.isValid() || !end.isValid() || start.date().dayOfWeek() != weekday) continue;
            // Minutes become hundredths of an hour, rounded: 455 minutes gives 758.33, stored as
            // 758 and shown as "7.58".
            const qint64 hundredths = std::llround(static_cast<double>(wallMinutes(start, end)) * 100.0 / 60.0);
            const QString hours = hoursText(hundredths);
            lines << QStringLiteral(" %1 [%2 %3] %4 - %5 %6%7 Hrs")
                         .arg(dayName(start.date()).toUpper(),
                              QString::fromLatin1(kMonthNames[static_cast<size_t>(start.date().month() - 1)]),
                              QStringLiteral("%1").arg(start.date().day(), 2, 10, QLatin1Char('0')),
                              cardTime(start.time()), cardTime(end.time()),
                              hundredths < 1000 ? QStringLiteral(" ") : QString(), hours);
            // The total adds the rounded values, so it always equals the sum of the hours printed
            // above it.
            total += hundredths;
        }
    }
    return total;
}

void writeTotalRules(QStringList& lines)
{
    // Draws an underscore rule and an overline rule (U+00AF), each 18 characters wide, in the
    // right-hand column above the total.
    lines << expand(QStringLiteral(" "), QString(18, u'_')) << expand(QStringLiteral(" "), QString(18, QChar(0x00AF)));
}

}  // namespace timeclock_detail

ClockStatus clockStatus(AppContext& context)
{
    ClockStatus status;
    int open = 0;
    // If the read fails, open stays 0 and the user is shown as having no open shift.
    if (const auto rows = timeclock_detail::timeSheetRows(context, "FR_TC#0001")) {
        for (const db::Row& row : *rows) {
            if (!timeclock_detail::isOpen(row)) continue;
            // When several rows are open, since first takes the earliest; the several-shifts
            // branch below then clears it.
            if (++open == 1) status.since = row.dateTime(u"shift_start");
        }
    }
    const QLocale c = QLocale::c();
    if (open == 0) {
        status.state = ClockState::NoOpenShift;
        status.since = QDateTime();
        status.instructions = QStringLiteral("Click the Button To Begin Your Shift");
        status.userStatus = QStringLiteral("You Have No Open Shifts On File");
    } else if (open == 1) {
        status.state = ClockState::ClockedIn;
        status.instructions = QStringLiteral("Click the Button To End Your Shift");
        status.userStatus = QStringLiteral("You Have Been Clocked In Since ") +
                            c.toString(status.since.time(), QStringLiteral("h:mm AP")) + QStringLiteral(" On ") +
                            c.toString(status.since.date(), QStringLiteral("MM/dd/yy"));
    } else {
        status.state = ClockState::SeveralOpenShifts;
        status.since = QDateTime();
        status.instructions = QStringLiteral("Ask the manager for assistance.");
        status.userStatus = QStringLiteral("You have more than 1 open shift on file!");
    }
    return status;
}

bool clockIn(AppContext& context, const QDateTime& now)
{
    const db::InsertResult r = context.database().insert(
        QStringLiteral("TIME_SHEET"),
        {{QStringLiteral("USER_ID"), context.current_user_id}, {QStringLiteral("shift_start"), now}});
    return timeclock_detail::succeeded(context, r.status, "FR_TC#0002", "clocking in");
}

bool clockOut(AppContext& context, const QDateTime& now)
{
    // The read is logged under the same id as the update, FR_TC#0003.
    const auto rows = timeclock_detail::timeSheetRows(context, "FR_TC#0003");
    if (!rows) return false;
    for (const db::Row& row : *rows) {
        // Only the lowest-ID open row is closed; the function returns on it, so any later open
        // rows stay open.
        if (!timeclock_detail::isOpen(row)) continue;
        const db::ExecResult r = context.database().exec(
            QStringLiteral("UPDATE TIME_SHEET SET shift_end = ? WHERE ID = ?"), {now, row.integer(u"ID")});
        return timeclock_detail::succeeded(context, r.status, "FR_TC#0003", "clocking out");
    }
    // No open row gives false and nothing is logged.
    return false;
}

std::optional<QDate> Calculate_Week_Starting_Date(const QDate& date, const QString& name)
{
    if (!date.isValid()) return std::nullopt;
    // Tries today and then up to six days back. Example: a Wednesday with name "Sun" matches at
    // back = 3. A name in another case or language matches nothing.
    for (int back = 0; back < 7; ++back) {
        const QDate d = date.addDays(-back);
        if (timeclock_detail::dayName(d) == name) return d;
    }
    return std::nullopt;
}

std::optional<QDate> currentWeekStart(AppContext& context, const QDate& today)
{
    return timeclock_detail::weekStartOf(timeclock_detail::preferences(context), today);
}

QString weekStartText(const std::optional<QDate>& weekStart)
{
    // No padding is added, so 3 January 2024 becomes "1/3/2024"; with no week the text is empty.
    return weekStart ? QLocale::c().toString(*weekStart, QStringLiteral("M/d/yyyy")) : QString();
}

QString scheduleText(AppContext& context, const QDate& today)
{
    namespace d = timeclock_detail;
    const std::optional<db::Row> prefs = d::preferences(context);
    const std::optional<QDate> week = d::weekStartOf(prefs, today);
    QStringList lines;
    // Without preferences both the head and the schedule lines are left out, and the text holds
    // only the rules and "Total Hours:  0".
    if (prefs) d::writeHead(lines, *prefs, week, QStringLiteral("Weekly Schedule"), std::nullopt);
    double total = 0;
    if (week) d::writeScheduleLines(context, lines, *week, total);
    d::writeTotalRules(lines);
    lines << d::expand(QStringLiteral("   "), QStringLiteral("Total Hours:  ") + d::plainNumber(total));
    return lines.join(u'\n');
}

QString timeCardText(AppContext& context, const QDate& today)
{
    namespace d = timeclock_detail;
    const std::optional<db::Row> prefs = d::preferences(context);
    const std::optional<QDate> week = d::weekStartOf(prefs, today);
    QStringList lines;
    // The blank line after the head is added only when a head was written.
    if (prefs) {
        d::writeHead(lines, *prefs, week, QStringLiteral("WEEKLY TIME SHEET"), d::employeeLine(context));
        lines << QString();
    }
    qint64 total = 0;
    // A week that starts today has no shifts yet: the card shows the week before.
    if (week) total = d::writeTimeCardLines(context, lines, *week == today ? week->addDays(-7) : *week);
    d::writeTotalRules(lines);
    // The total line is followed by three empty lines before the centred notice.
    lines << d::expand(QStringLiteral("                     Total Hours: "), d::hoursText(total)) << QString()
          << QString() << QString() << d::center(QStringLiteral("THIS TIME SHEET IS FOR REFERENCE ONLY"))
          << d::center(QStringLiteral("AND IS NOT AN OFFICIAL RECORD"));
    return lines.join(u'\n');
}

printing::PrintDocument timeClockDocument(const QString& text)
{
    printing::PrintDocument doc(QStringLiteral("Time Clock"));
    doc.setFontName(QStringLiteral("COURIER NEW"));
    doc.setFontSize(8);
    doc.setBold(true);
    // Each line of the text is sent to the document as its own printed line, blank lines included.
    for (const QString& line : text.split(u'\n')) doc.printLine(line);
    return doc;
}

printing::PrintOutcome printText(printing::Printing& printing, const QString& text)
{
    // Builds the document from the text and hands it to the given Printing, returning its outcome.
    return printing.print(timeClockDocument(text));
}

}  // namespace tamzo::signin
