#pragma once
// The time clock's data side: the signed-in employee's clock status, clocking
// in and out (TIME_SHEET rows), and the weekly schedule and time card as
// 40-column fixed-pitch texts that the screen shows and prints.
//
// Formats (US terminal): the week's start date is written "M/d/yyyy"; the
// status line's time "h:mm AP" ("8:05 AM") and date "MM/dd/yy"; schedule times
// "hh:mm AP" ("06:00 AM"); time-card times "hh:mm" plus "A" or "P"
// ("08:05A"). Hours the shift definitions count for print in their shortest
// form (8 → "8", 7.5 → "7.5"); time-card hours with two decimals.
//
// A step that fails (database unreachable) is skipped and the rest goes on; the
// failure is written to the error log under FR_TC#0001 … FR_TC#0008.

#include "core/context.h"
#include "printing/document.h"
#include "printing/printers.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tamzo::signin {

enum class ClockState {
    NoOpenShift,        // no row, or every row closed: clocking in is offered
    ClockedIn,          // exactly one open row: clocking out is offered
    SeveralOpenShifts,  // two or more open rows: a manager has to correct them
};

struct ClockStatus {
    ClockState state = ClockState::NoOpenShift;
    QDateTime since;       // start of the open shift (ClockedIn only)
    QString instructions;  // what the employee is asked to do
    QString userStatus;    // where the employee stands
};

// The status of the context's current user, from their TIME_SHEET rows (a row
// is open while its shift_end is empty).
ClockStatus clockStatus(AppContext& context);

// Adds a TIME_SHEET row for the current user starting now. False when the row
// could not be written.
bool clockIn(AppContext& context, const QDateTime& now = QDateTime::currentDateTime());
// Ends the current user's first open row (in ID order) now. False when there
// is none or it could not be written.
bool clockOut(AppContext& context, const QDateTime& now = QDateTime::currentDateTime());

// The latest date on or before `date` whose three-letter English day name
// ("Sun" … "Sat", compared exactly) is `dayName`; none when no day has it.
std::optional<QDate> Calculate_Week_Starting_Date(const QDate& date, const QString& dayName);

// The start of the week that holds `today`, by WEEK_START of the PREFERENCES
// row; none without the row or with a name that matches no day.
std::optional<QDate> currentWeekStart(AppContext& context, const QDate& today);

// A week's start date as the screens and printouts write it: "M/d/yyyy".
QString weekStartText(const std::optional<QDate>& weekStart);

// The current user's schedule for the seven days from the week start.
QString scheduleText(AppContext& context, const QDate& today);
// The current user's time card for the seven days from the week start, or for
// the seven days before it when the week starts today.
QString timeCardText(AppContext& context, const QDate& today);

// A time-clock text as a printout: bold 8-point Courier New, every line.
printing::PrintDocument timeClockDocument(const QString& text);
// Prints it on the current printer as one document.
printing::PrintOutcome printText(printing::Printing& printing, const QString& text);

}  // namespace tamzo::signin
