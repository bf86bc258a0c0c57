#pragma once
// The staff time tables as the back office keeps them: the reusable shifts
// (SHIFT_DEFINITIONS), the weekly schedule of each employee (SCHEDULE) and the
// worked shifts of the time sheets (TIME_SHEET through qryTimeSheetEdit).
//
// Weeks start on the day WEEK_START of the PREFERENCES row names, found as
// the time clock finds it; a name no day has counts as "Sun". A week's seven
// rows are labelled from its first day, and a schedule row goes to the row of
// its date, so every week start works.
//
// Every write runs in one transaction and says what happened: a refusal with
// its text, a failure with the database's reason, or an unknown outcome. No
// widgets.

#include "backoffice/service/grids.h"
#include "core/db/database.h"
#include "schema/tablemodel.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace tamzo::backoffice {

// ---- shifts -------------------------------------------------------------------

// The shift editor's warning for hours that are not a number from 0 to 24.
inline constexpr QStringView kShiftHoursWarning =
    u"Please ensure that you have entered a numeric value for the total hours.";

// The 96 quarter hours of a day as the shift lists show and store them:
// "12:00 AM", "12:15 AM" … "11:45 PM".
QStringList quarterHours();
GridSource shiftsSource();
// Hours as typed or stored: a number from 0 to 24 ("7.5"); nullopt for anything else.
std::optional<double> parseShiftHours(const QVariant& value);
// Why this write of the shift grid is refused (hours out of range, a shift
// the schedule still uses deleted); nullopt when it may be made.
std::optional<QString> shiftRefusal(db::Database& database, const schema::RowWrite& write);
schema::RowRule shiftRule();

// ---- weeks --------------------------------------------------------------------

// The start of the week that holds `today` by WEEK_START ("Sun" when the row,
// the value or its day is missing).
QDate weekStartOn(db::Database& database, const QDate& today);
// The time sheet's range on `today`: W to W + 7, or W − 7 to W when W is today.
std::pair<QDate, QDate> timeSheetRangeOn(db::Database& database, const QDate& today);
// The week's start date as the windows and printouts write it: "M/d/yyyy".
QString shortDate(const QDate& date);
// The heading of a day row: "SUNDAY" … "SATURDAY".
QString dayHeading(const QDate& date);
// The row (0 to 6) of a date in the week starting `weekStart`; -1 outside it.
int dayRowOf(const QDate& weekStart, const QDate& date);

// ---- the scheduler ------------------------------------------------------------

struct JobTypeChoice {
    qint64 jobId = 0;
    QString name;
};
// Every job type by name (the scheduler's filter after "Everyone").
std::vector<JobTypeChoice> jobTypesByName(db::Database& database, bool* ok = nullptr);
// The enabled job types in the order read (the time sheet's filter after "All Jobs").
QStringList enabledJobTypes(db::Database& database, bool* ok = nullptr);

struct EmployeeChoice {
    qint64 userId = 0;
    QString text;  // LAST_NAME + ", " + FIRST_NAME
};
// The employees by last name; of one job type when jobType is given.
std::vector<EmployeeChoice> employeesOf(db::Database& database, const std::optional<QString>& jobType,
                                        bool* ok = nullptr);

struct ShiftChoice {
    qint64 shiftId = 0;
    QString text;  // "9:00:00 AM - 05:00 PM"
    double hours = 0;
};
// The shifts of the add-shift list, in the order of their start text.
std::vector<ShiftChoice> shiftChoices(db::Database& database, bool* ok = nullptr);

// The text of a schedule row whose shift no longer exists.
inline constexpr QStringView kDeletedShift = u"(deleted shift)";

struct ScheduledShift {
    qint64 scheduleId = 0;
    qint64 shiftId = 0;
    QDate date;
    QString text;  // START_SHIFT + " - " + END_SHIFT as stored, or kDeletedShift
    double hours = 0;
};
struct EmployeeWeek {
    bool ok = false;
    QString error;
    QDate weekStart;
    std::vector<ScheduledShift> shifts;  // in the order read
    double totalHours = 0;
    // The shifts of each day row (0 to 6).
    std::array<std::vector<ScheduledShift>, 7> days() const;
};
// The employee's schedule rows in the week starting weekStart.
EmployeeWeek employeeWeek(db::Database& database, qint64 userId, const QDate& weekStart);
// Every employee's scheduled hours in the week (a shift that is gone counts 0);
// nullopt when they cannot be read.
std::optional<double> weekManHours(db::Database& database, const QDate& weekStart);

// Hours in their shortest form: 8 → "8", 15.5 → "15.5".
QString hoursText(double hours);
// "Total Hours: " and the hours.
QString totalHoursLabel(double hours);
// "The total man-hours scheduled for the week starting W are N hrs".
QString manHoursSentence(const QDate& weekStart, double hours);
// The refusal of a shift the employee already has on that date.
QString shiftExistsText(const QString& employee, const QDate& date);

struct ScheduleWrite {
    enum class Kind { Done, Refused, Missing, Failed, Unknown };
    Kind kind = Kind::Failed;
    QString error;  // the database's reason (Failed, Unknown)
    int rows = 0;   // rows written (clone)
    bool ok() const { return kind == Kind::Done; }
};
// Adds the shift on that date; refused when the employee has it there already.
ScheduleWrite addScheduledShift(db::Database& database, qint64 userId, const QDate& date, qint64 shiftId);
// Deletes one schedule row; Missing when it is not there.
ScheduleWrite deleteScheduledShift(db::Database& database, qint64 scheduleId);
// Replaces the rows of the week starting `to` with a copy of those of the
// week starting `from`, each moved by the weeks between (every employee, one
// transaction); refused for the same week.
ScheduleWrite cloneWeek(db::Database& database, const QDate& from, const QDate& to);
inline constexpr QStringView kCloneSameWeek = u"Please choose two different weeks to clone a schedule.";

// The week of one employee as the scheduler prints it: the restaurant, the
// week, each day with its date and shifts, the total and when it was printed.
QString schedulePrintText(db::Database& database, qint64 userId, const QDate& weekStart, const QDate& printedOn);

// ---- time sheets --------------------------------------------------------------

// The time sheet rows whose start lies from `from` to `to` (both at midnight),
// of one job type unless "All Jobs".
GridSource timeSheetSource(const QDate& from, const QDate& to, const QString& jobType);
inline constexpr QStringView kAllJobs = u"All Jobs";
// Why this write of the time sheet is refused: an end before its start, a
// second open shift of one employee; nullopt when it may be made.
std::optional<QString> timeSheetRefusal(db::Database& database, const schema::RowWrite& write);
schema::RowRule timeSheetRule();

// The rows of a time sheet as CSV for payroll (RFC 4180): ID, user, name, job
// type, start, end and hours. Empty with `error` set when they cannot be read.
QString timeSheetCsv(db::Database& database, const QDate& from, const QDate& to, const QString& jobType,
                     QString* error);

// tamzo-admin "schedule USER_ID [--week DATE]" and "timesheet FROM TO [--job
// TYPE]" on the database given, `today` standing for the day it runs. 0 on
// success, 1 for an unknown user or a failed reading, 2 for wrong arguments.
int runStaffTimeCommand(db::Database& database, const QString& command, QStringList args, const QDate& today,
                        std::FILE* out, std::FILE* err);
// The same on the database this machine's configuration names.
int runStaffTimeCommand(const QString& command, const QStringList& args);
bool isStaffTimeCommand(const QString& command);

}  // namespace tamzo::backoffice
