// The staff time tables: weeks by WEEK_START, shift hours, adding, deleting
// and cloning schedule rows, the week's hours, time-sheet corrections and the
// admin commands on both engines; the shift editor, the scheduler and the
// time-sheet editor as windows.

#include "backoffice/schedulewindows.h"
#include "backoffice/service/schedules.h"
#include "backoffice/xbo_frmmain.h"
#include "common/fixtures.h"
#include "common/golden.h"
#include "common/text.h"
#include "common/widgets/messages.h"
#include "schema/tablemodel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::s;

// Tests the schedule service against seeded staff, shifts, schedule rows and time-sheet rows on
// both engines, and the staff-time command runner with its output captured. On SQLite it drives
// the scheduler, shift editor, clone dialog and time-sheet editor. The Staff helper writes
// PREFERENCES, job types, employees, shift definitions and schedule rows through one Database
// reference, built fresh wherever a test needs it. kWed is a Wednesday and kSun the Sunday that
// starts its week. Most expected week starts, row positions and labels follow from WEEK_START and
// these two days.
const QDate kWed(2024, 5, 15);
const QDate kSun(2024, 5, 12);

// A local date-time on day at the given hour and minute, midnight by default.
QDateTime at(const QDate& day, int hour = 0, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// The staff of the fixtures: two servers and a manager, three shifts.
class Staff {
public:
    // Keeps only a reference, so a Staff must not outlive the database it is given.
    explicit Staff(db::Database& d) : d_(d) {}
    // Deleting first leaves exactly one PREFERENCES row, whose WEEK_START the week calculations
    // read. The delete's own result is not checked.
    void setWeekStart(const char* day)
    {
        d_.exec(s("DELETE FROM PREFERENCES"));
        ASSERT_TRUE(d_.insert(s("PREFERENCES"), {{s("WEEK_START"), s(day)},
                                                 {s("RESTAURANT_NAME"), s("Tamzo Demo Diner")},
                                                 {s("RESTAURANT_ADDRESS"), s("120 Harbor Street")},
                                                 {s("RESTAURANT_CITY"), s("Portland")},
                                                 {s("RESTAURANT_STATE"), s("OR")},
                                                 {s("RESTAURANT_ZIP"), s("97201")},
                                                 {s("RESTAURANT_PHONE"), s("(503) 555-0142")}})
                        .ok());
    }
    // HOST is stored with DISABLE true. The time-sheet editor's job list leaves it out; the
    // scheduler's job list keeps it.
    void addPeople()
    {
        for (const char* job : {"SERVER", "MANAGER", "HOST"})
            ASSERT_TRUE(d_.insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)}, {s("DISABLE"), s(job) == s("HOST")}}).ok());
        const struct {
            int id;
            const char *first, *last, *job;
        } people[] = {{10001, "Maria", "Lopez", "MANAGER"},
                      {20002, "Sam", "Carter", "SERVER"},
                      {20003, "Ana", "Silva", "SERVER"}};
        for (const auto& p : people)
            ASSERT_TRUE(d_.insert(s("USERS"), {{s("USER_ID"), p.id},
                                               {s("FIRST_NAME"), s(p.first)},
                                               {s("LAST_NAME"), s(p.last)},
                                               {s("JOB_TYPE"), s(p.job)}})
                            .ok());
    }
    // Returns the new SHIFT_ID. The row is written straight to the table, bypassing the
    // TOTAL_HOURS checks that the tests exercise through shiftRule and the editors.
    qint64 addShift(const char* start, const char* end, double hours)
    {
        const auto r = d_.insert(s("SHIFT_DEFINITIONS"),
                                 {{s("START_SHIFT"), s(start)}, {s("END_SHIFT"), s(end)}, {s("TOTAL_HOURS"), hours}},
                                 s("SHIFT_ID"));
        EXPECT_TRUE(r.ok()) << d_.lastError().toStdString();
        return r.key;
    }
    // Goes through addScheduledShift, so the same shift twice on one day fails the helper's
    // assertion.
    void schedule(qint64 user, const QDate& day, qint64 shift)
    {
        ASSERT_TRUE(addScheduledShift(d_, user, day, shift).ok());
    }
    // Counts every row of the named table; the name is pasted into the SQL text.
    int count(const char* table) { return d_.query(s("SELECT * FROM %1").arg(s(table))).size(); }

private:
    db::Database& d_;
};

class ScheduleData : public test::EngineTest {
protected:
    Staff staff() { return Staff(db()); }
};

// The week starts on the latest WEEK_START weekday on or before today. The time sheet covers that
// week, except when today is the week start; then it covers the previous week up to today. "Sun"
// on kWed gives kSun to the next Sunday, while "Sun" on kSun gives the Sunday before to kSun. An
// unknown name and an empty value both behave as "Sun".
TEST_P(ScheduleData, WeeksStartOnTheDayOfWeekStartAndTheTimeSheetLooksBackWhenItStartsToday)
{
    if (stopped()) return;
    const struct {
        const char* weekStart;
        QDate today;
        QDate week;
        QDate sheetFrom;
        QDate sheetTo;
    } cases[] = {
        {"Sun", kWed, kSun, kSun, QDate(2024, 5, 19)},
        {"Sun", kSun, kSun, QDate(2024, 5, 5), kSun},
        {"Wed", kWed, kWed, QDate(2024, 5, 8), kWed},
        {"Mon", kSun, QDate(2024, 5, 6), QDate(2024, 5, 6), QDate(2024, 5, 13)},
        {"Sunday", kWed, kSun, kSun, QDate(2024, 5, 19)},  // no day has that name: as "Sun"
        {"", kSun, kSun, QDate(2024, 5, 5), kSun},
    };
    for (const auto& c : cases) {
        staff().setWeekStart(c.weekStart);
        EXPECT_EQ(weekStartOn(db(), c.today), c.week) << c.weekStart << " " << c.today.toString().toStdString();
        EXPECT_EQ(timeSheetRangeOn(db(), c.today), std::pair(c.sheetFrom, c.sheetTo)) << c.weekStart;
    }
    // Without the PREFERENCES row as well.
    db().exec(s("DELETE FROM PREFERENCES"));
    EXPECT_EQ(weekStartOn(db(), kWed), kSun);
}

// parseShiftHours accepts numbers and numeric strings from 0 to 24 inclusive. It returns nullopt
// for text, for values out of that range and for a null QVariant.
TEST_P(ScheduleData, ShiftHoursAreNumbersFrom0To24AndAShiftTheScheduleUsesStays)
{
    if (stopped()) return;
    const struct {
        QVariant typed;
        std::optional<double> hours;
    } cases[] = {{s("abc"), std::nullopt}, {s("-1"), std::nullopt},   {s("25"), std::nullopt},
                 {s("7.5"), 7.5},          {s("24"), 24.0},           {s("0"), 0.0},
                 {QVariant(8), 8.0},       {QVariant(), std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseShiftHours(c.typed), c.hours) << c.typed.toString().toStdString();
    // Every quarter hour of a day, 24 × 4 = 96 entries in 12-hour form starting at 12:00 AM. Index
    // 48 is twelve hours in, 12:00 PM.
    EXPECT_EQ(quarterHours().size(), 96);
    EXPECT_EQ(quarterHours().mid(0, 5),
              (QStringList{s("12:00 AM"), s("12:15 AM"), s("12:30 AM"), s("12:45 AM"), s("1:00 AM")}));
    EXPECT_EQ(quarterHours()[48], s("12:00 PM"));
    EXPECT_EQ(quarterHours().last(), s("11:45 PM"));

    Staff st = staff();
    st.addPeople();
    const qint64 used = st.addShift("9:00 AM", "5:00 PM", 8);
    const qint64 free = st.addShift("5:00 PM", "11:00 PM", 6);
    st.schedule(20002, kWed, used);
    // The model applies shiftRule to edits, inserts and removals. Row 0 is the scheduled shift and
    // row 1 the free one, which keyOf(1) confirms before it is removed.
    schema::TableModel shifts(db());
    shifts.setRule(shiftRule());
    ASSERT_TRUE(shifts.bindTable(s("SHIFT_DEFINITIONS"), s("SHIFT_ID")));
    for (const char* hours : {"-1", "25"}) {
        EXPECT_FALSE(shifts.update(0, s("TOTAL_HOURS"), s(hours))) << hours;
        // Each refused value leaves kShiftHoursWarning as the model's last error.
        EXPECT_EQ(shifts.lastError(), kShiftHoursWarning.toString());
    }
    EXPECT_TRUE(shifts.update(0, s("TOTAL_HOURS"), s("7.5")));
    // An insert with 30 hours is refused too, so the table still holds 2 shifts.
    EXPECT_FALSE(shifts.insert({{s("START_SHIFT"), s("1:00 PM")}, {s("TOTAL_HOURS"), 30}}).ok);
    EXPECT_EQ(st.count("SHIFT_DEFINITIONS"), 2);

    // Removing a shift used by SCHEDULE rows is refused; the message gives how many rows use it.
    EXPECT_FALSE(shifts.remove(0));
    EXPECT_EQ(shifts.lastError(),
              s("This shift is on 1 schedule row(s) and cannot be deleted. Remove it from the schedule first."));
    ASSERT_EQ(shifts.keyOf(1).toLongLong(), free);
    EXPECT_TRUE(shifts.remove(1));
    EXPECT_EQ(st.count("SHIFT_DEFINITIONS"), 1);
}

// The same shift twice for one employee on one day is refused. Another shift that day, another
// employee or another week is allowed. Employee 20002's week from kSun holds 8 + 7.5 = 15.5 hours;
// the next week's row is outside it. Adding 20003's 8 gives 23.5 man-hours for the week.
TEST_P(ScheduleData, AShiftTwiceOnADayIsRefusedAndTheWeeksHoursAddUp)
{
    if (stopped()) return;
    Staff st = staff();
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    const qint64 evening = st.addShift("5:00 PM", "12:30 AM", 7.5);
    EXPECT_EQ(weekManHours(db(), kSun), 0.0);
    EXPECT_EQ(manHoursSentence(kSun, 0), s("The total man-hours scheduled for the week starting 5/12/2024 are 0 hrs"));
    EXPECT_EQ(employeeWeek(db(), 20002, kSun).totalHours, 0.0);

    using Kind = ScheduleWrite::Kind;
    EXPECT_EQ(addScheduledShift(db(), 20002, kWed, day).kind, Kind::Done);
    EXPECT_EQ(addScheduledShift(db(), 20002, kWed, day).kind, Kind::Refused);
    EXPECT_EQ(addScheduledShift(db(), 20002, kWed, evening).kind, Kind::Done);
    EXPECT_EQ(addScheduledShift(db(), 20003, kWed, day).kind, Kind::Done);             // another employee
    EXPECT_EQ(addScheduledShift(db(), 20002, kSun.addDays(7), day).kind, Kind::Done);  // the next week
    EXPECT_EQ(st.count("SCHEDULE"), 4);

    const EmployeeWeek week = employeeWeek(db(), 20002, kSun);
    ASSERT_TRUE(week.ok);
    EXPECT_EQ(week.totalHours, 15.5);
    EXPECT_EQ(totalHoursLabel(week.totalHours), s("Total Hours: 15.5"));
    const auto days = week.days();
    // days() groups shifts by their position in the week, 0 being the week start, so Wednesday is
    // index 3 in a week from Sunday.
    ASSERT_EQ(days[3].size(), 2U);  // Wednesday in a week from Sunday
    EXPECT_EQ(days[3][0].text, s("9:00 AM - 5:00 PM"));
    EXPECT_EQ(days[3][1].text, s("5:00 PM - 12:30 AM"));
    EXPECT_EQ(weekManHours(db(), kSun), 23.5);
    EXPECT_EQ(shiftExistsText(s("Carter, Sam"), kWed),
              s("The shift you have selected already exists \r for Carter, Sam on 5/15/2024. Try Again."));

    // The shift list: the start as a long time, the end with two-digit hours.
    const auto choices = shiftChoices(db());
    ASSERT_EQ(choices.size(), 2U);
    // Sorting compares the start as text, so "5:00 PM" comes before "9:00 AM".
    EXPECT_EQ(choices[0].text, s("5:00:00 PM - 12:30 AM"));  // in the order of the start's text
    EXPECT_EQ(choices[1].text, s("9:00:00 AM - 05:00 PM"));
}

// Shift 999 has no definition. Its SCHEDULE row is still listed with the kDeletedShift text and
// adds 0 hours to both the employee's total and the week's man-hours. It can be deleted; deleting
// it again reports Missing.
TEST_P(ScheduleData, ARowWhoseShiftIsGoneCountsNothingAndCanBeDeleted)
{
    if (stopped()) return;
    Staff st = staff();
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    st.schedule(20002, kWed, day);
    st.schedule(20002, kWed, 999);  // a shift removed behind the editor's back
    const EmployeeWeek week = employeeWeek(db(), 20002, kSun);
    ASSERT_EQ(week.shifts.size(), 2U);
    EXPECT_EQ(week.shifts[1].text, kDeletedShift.toString());
    EXPECT_EQ(week.totalHours, 8.0);
    EXPECT_EQ(weekManHours(db(), kSun), 8.0);
    EXPECT_EQ(deleteScheduledShift(db(), week.shifts[1].scheduleId).kind, ScheduleWrite::Kind::Done);
    EXPECT_EQ(deleteScheduledShift(db(), week.shifts[1].scheduleId).kind, ScheduleWrite::Kind::Missing);
    EXPECT_EQ(st.count("SCHEDULE"), 1);
}

// Cloning into the source week itself is refused and changes nothing. Otherwise each target-week
// row is replaced and each source-week row is copied 7 days later. Here 20002's Sunday day shift
// and 20003's Saturday evening move one week on, the old row on the next Sunday goes, the row two
// weeks on stays, and rows reports 2.
TEST_P(ScheduleData, CloningReplacesTheTargetWeekWithTheChosenWeekForEveryEmployee)
{
    if (stopped()) return;
    Staff st = staff();
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    const qint64 evening = st.addShift("5:00 PM", "11:00 PM", 6);
    st.schedule(20002, kSun, day);
    st.schedule(20003, QDate(2024, 5, 18), evening);
    st.schedule(20002, QDate(2024, 5, 19), evening);  // already in the target week: replaced
    st.schedule(20002, QDate(2024, 5, 26), evening);  // the week after: kept

    EXPECT_EQ(cloneWeek(db(), kSun, kSun).kind, ScheduleWrite::Kind::Refused);
    EXPECT_EQ(st.count("SCHEDULE"), 4);

    const ScheduleWrite w = cloneWeek(db(), kSun, QDate(2024, 5, 19));
    ASSERT_TRUE(w.ok()) << w.error.toStdString();
    EXPECT_EQ(w.rows, 2);
    QStringList rows;
    // Each row renders as user, ISO date and day or evening, so the expected list reads in date
    // order.
    for (const auto& r :
         db().query(s("SELECT USER_ID, SCH_DATE, SHIFT_ID FROM SCHEDULE ORDER BY SCH_DATE, USER_ID")).rows)
        rows << s("%1 %2 %3")
                    .arg(r.integer(u"USER_ID"))
                    .arg(r.dateTime(u"SCH_DATE").date().toString(Qt::ISODate))
                    .arg(r.integer(u"SHIFT_ID") == day ? s("day") : s("evening"));
    EXPECT_EQ(rows, (QStringList{s("20002 2024-05-12 day"), s("20003 2024-05-18 evening"), s("20002 2024-05-19 day"),
                                 s("20003 2024-05-25 evening"), s("20002 2024-05-26 evening")}));
}

// Three TIME_SHEET rows on kWed: 20002 from 9 to 17 and an open one from 18, and 20003 from 9 to
// 13. timeSheetRule refuses an end before the start, whether the end or the start is edited. It
// refuses clearing an end when the employee has another open shift; 20003 has none, so that edit
// is stored.
TEST_P(ScheduleData, TimeSheetCorrectionsKeepTheEndAfterTheStartAndOneOpenShiftAnEmployee)
{
    if (stopped()) return;
    Staff st = staff();
    st.addPeople();
    const struct {
        qint64 user;
        QDateTime start, end;
    } shifts[] = {{20002, at(kWed, 9), at(kWed, 17)}, {20002, at(kWed, 18), {}}, {20003, at(kWed, 9), at(kWed, 13)}};
    for (const auto& sh : shifts)
        ASSERT_TRUE(db().insert(s("TIME_SHEET"), {{s("USER_ID"), sh.user},
                                                  {s("shift_start"), sh.start},
                                                  {s("shift_end"), sh.end.isValid() ? QVariant(sh.end) : QVariant()}})
                        .ok());
    schema::TableModel sheet(db());
    sheet.setRule(timeSheetRule());
    const GridSource src = timeSheetSource(kSun, kSun.addDays(7), kAllJobs.toString());
    ASSERT_TRUE(sheet.bindView(src.table, s("TIME_SHEET"), src.key, src.where, src.params, src.orderBy));
    ASSERT_EQ(sheet.rowCount(), 3);
    // Finds the model row by user and start hour, because the view's row order is set by the
    // source's ordering. A miss records a failure and falls back to row 0.
    const auto rowOf = [&](qint64 user, int hour) {
        for (int r = 0; r < sheet.rowCount(); ++r)
            if (sheet.rows()[static_cast<size_t>(r)].integer(u"USER_ID") == user &&
                sheet.rows()[static_cast<size_t>(r)].dateTime(u"shift_start").time().hour() == hour)
                return r;
        ADD_FAILURE() << user << " " << hour;
        return 0;
    };
    const struct {
        qint64 user;
        int startHour;
        const char* column;
        QVariant value;
        const char* refusal;  // null: stored
    } edits[] = {
        {20002, 9, "shift_end", at(kWed, 8), "The shift cannot end before it starts."},
        {20002, 9, "shift_start", at(kWed, 18), "The shift cannot end before it starts."},
        {20002, 9, "shift_end", QVariant(),
         "Employee 20002 is already clocked in on another shift; a shift without an end cannot be added."},
        {20003, 9, "shift_end", QVariant(), nullptr},  // Ana has no other open shift
        {20002, 9, "shift_end", at(kWed, 17, 30), nullptr},
        {20002, 18, "shift_end", at(kWed, 23), nullptr},
    };
    // The edits build on each other in order. After the refusals, the 9 o'clock row still ends at
    // 17, then moves to 17:30, which the query below confirms.
    for (const auto& e : edits) {
        const bool stored = sheet.update(rowOf(e.user, e.startHour), s(e.column), e.value);
        EXPECT_EQ(stored, e.refusal == nullptr) << e.user << " " << e.column;
        if (e.refusal) {
            EXPECT_EQ(sheet.lastError(), s(e.refusal));
        }
    }
    EXPECT_EQ(
        db().queryRow(s("SELECT shift_end FROM TIME_SHEET WHERE USER_ID = 20002 AND shift_start = ?"), {at(kWed, 9)})
            ->dateTime(u"shift_end"),
        at(kWed, 17, 30));

    // The filter of one job type, and the rows as CSV for payroll.
    const GridSource managers = timeSheetSource(kSun, kSun.addDays(7), s("MANAGER"));
    // No manager has time-sheet rows in the range, so the rebound view is empty.
    EXPECT_TRUE(sheet.bindView(managers.table, s("TIME_SHEET"), managers.key, managers.where, managers.params));
    EXPECT_EQ(sheet.rowCount(), 0);
    QString error;
    // The CSV is split on CRLF: a header, then one line per SERVER row. The 9 to 17:30 row shows
    // 8.50 hours, with two decimals.
    const QStringList csv = timeSheetCsv(db(), kSun, kSun.addDays(7), s("SERVER"), &error).split(s("\r\n"));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_GE(csv.size(), 4);
    EXPECT_EQ(csv[0], s("ID,USER_ID,USER_NAME,JOB_TYPE,START,END,TOTAL_HOURS"));
    EXPECT_TRUE(csv[1].endsWith(s(",20002,Sam Carter,SERVER,2024-05-15 09:00:00,2024-05-15 17:30:00,8.50")))
        << csv[1].toStdString();
}

// The admin commands: their text and what they refuse.
class ScheduleCommands : public test::EngineTest {
protected:
    // The exit code and everything written to each of the two streams.
    struct Run {
        int code;
        QString out, err;
    };
    // Runs the command with kWed as today. It writes to two temporary files, which are then read
    // back whole and closed, so each run's output and error streams are checked apart.
    Run run(const char* command, const QStringList& args)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = runStaffTimeCommand(db(), s(command), args, kWed, out, err);
        const auto read = [](std::FILE* f) {
            // Rewinds first, since the command left the position at the end of what it wrote.
            std::rewind(f);
            QByteArray bytes;
            char buffer[4096];
            // Reads 4096-byte blocks until fread returns 0.
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                bytes.append(buffer, static_cast<qsizetype>(n));
            // Closing a tmpfile also removes it.
            std::fclose(f);
            return QString::fromUtf8(bytes);
        };
        return {code, read(out), read(err)};
    }
};

// With WEEK_START Wed, 20002 has a Wednesday day shift and both shifts on the Saturday. The
// printed week is compared line by line with the golden file. --week takes any date inside the
// week, here a Friday. Without it the current week is printed, which holds kWed, so the output is
// the same.
TEST_P(ScheduleCommands, ScheduleprintsTheWeekAndBadArgumentsExitNonZero)
{
    if (stopped()) return;
    Staff st(db());
    st.setWeekStart("Wed");
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    const qint64 evening = st.addShift("5:00 PM", "12:30 AM", 7.5);
    st.schedule(20002, kWed, day);
    st.schedule(20002, QDate(2024, 5, 18), day);  // a Saturday
    st.schedule(20002, QDate(2024, 5, 18), evening);
    st.schedule(20003, QDate(2024, 5, 18), evening);

    const Run week = run("schedule", {s("20002"), s("--week"), s("2024-05-17")});
    EXPECT_EQ(week.code, 0) << week.err.toStdString();
    test::expectSameLines(week.out, test::golden(s(TAMZO_GOLDEN_DIR), s("schedule_week.txt"), week.out));
    EXPECT_EQ(run("schedule", {s("20002")}).out, week.out);  // this week: today is in it

    const struct {
        const char* command;
        QStringList args;
        int code;
        const char* says;
    } refused[] = {
        {"schedule", {s("30003")}, 1, "no employee has the User ID 30003"},
        {"schedule", {s("12a45")}, 2, "12a45 is not a User ID"},
        {"schedule", {s("20002"), s("--week"), s("15/05/2024")}, 2, "15/05/2024 is not a date"},
        {"schedule", {}, 2, "schedule needs one USER_ID"},
        {"timesheet", {s("2024-05-12"), s("2024-02-30")}, 2, "2024-02-30 is not a date"},
        {"timesheet", {s("2024-05-19"), s("2024-05-12")}, 2, "the range starts after it ends"},
        {"timesheet", {s("2024-05-12")}, 2, "timesheet needs FROM and TO"},
    };
    // Code 1 means an unknown employee and code 2 malformed or missing arguments. Each refusal
    // writes to the error stream only.
    for (const auto& r : refused) {
        const Run got = run(r.command, r.args);
        EXPECT_EQ(got.code, r.code) << r.says;
        EXPECT_TRUE(got.err.contains(s(r.says))) << got.err.toStdString();
        EXPECT_TRUE(got.out.isEmpty());
    }
    ASSERT_TRUE(
        db().insert(s("TIME_SHEET"),
                    {{s("USER_ID"), 20003}, {s("shift_start"), at(kWed, 9)}, {s("shift_end"), at(kWed, 15, 15)}})
            .ok());
    // Employee 20003's 9:00 to 15:15 row prints 6.25 hours.
    const Run sheet = run("timesheet", {s("2024-05-12"), s("2024-05-19"), s("--job"), s("SERVER")});
    EXPECT_EQ(sheet.code, 0);
    EXPECT_TRUE(sheet.out.contains(s(",20003,Ana Silva,SERVER,2024-05-15 09:00:00,2024-05-15 15:15:00,6.25\r\n")))
        << sheet.out.toStdString();
    // Without manager rows the output is just the header line, so one newline.
    EXPECT_EQ(run("timesheet", {s("2024-05-12"), s("2024-05-19"), s("--job"), s("MANAGER")}).out.count(u'\n'), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ScheduleData, test::kEngines, test::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, ScheduleCommands, test::kEngines, test::engineName);

// ---- the windows ------------------------------------------------------------------

class ScheduleWindows : public test::ScreenTest {
protected:
    // Every question box is answered Yes unless a test changes the answer.
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        if (stopped()) return;
        test::messages().clear();
        test::messages().setAnswer(true);
    }
    Staff staff() { return Staff(db()); }
    // The injected callback counts shift-editor openings instead of opening a window, and the
    // given today fixes the week shown. Boxes raised while the window is built are cleared.
    std::unique_ptr<xBO_frmSchedule> scheduler(const QDate& today = kWed)
    {
        auto w = std::make_unique<xBO_frmSchedule>(
            context(), nullptr, [this] { ++shiftEditorOpened; }, today);
        test::messages().clear();
        return w;
    }
    // Selects the single employee whose entry matches exactly, in "Last, First" form; no match or
    // two matches fail the helper.
    static void choose(xBO_frmSchedule& w, const char* employee)
    {
        const auto items = w.employees()->findItems(s(employee), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << employee;
        w.employees()->setCurrentItem(items.front());
    }
    static QStringList entries(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // The labels of the seven day rows, top to bottom.
    static QStringList days(const xBO_frmSchedule& w)
    {
        QStringList out;
        for (int r = 0; r < 7; ++r) out << w.dayLabel(r)->text();
        return out;
    }
    // Incremented by the callback given to scheduler().
    int shiftEditorOpened = 0;
};

// Row 0 is the WEEK_START day, so the Saturday row is 6 with Sun and 3 with Wed. The day lists
// stay empty until an employee is chosen. The Saturday shift then shows on its row with 8 hours,
// and the man-hours line matches manHoursSentence.
TEST_P(ScheduleWindows, TheRowsAreLabelledFromTheWeekStartAndAShiftLandsOnTheRowOfItsDate)
{
    if (stopped()) return;
    Staff st = staff();
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    st.schedule(20002, QDate(2024, 5, 18), day);  // Saturday
    const struct {
        const char* weekStart;
        QDate week;
        QStringList labels;
        int saturdayRow;
    } cases[] = {
        {"Sun",
         kSun,
         {s("SUNDAY"), s("MONDAY"), s("TUESDAY"), s("WEDNESDAY"), s("THURSDAY"), s("FRIDAY"), s("SATURDAY")},
         6},
        {"Wed",
         kWed,
         {s("WEDNESDAY"), s("THURSDAY"), s("FRIDAY"), s("SATURDAY"), s("SUNDAY"), s("MONDAY"), s("TUESDAY")},
         3},
    };
    for (const auto& c : cases) {
        st.setWeekStart(c.weekStart);
        auto w = scheduler();
        EXPECT_EQ(w->windowTitle(), s("Employee Scheduler"));
        EXPECT_EQ(w->weekStart(), c.week);
        EXPECT_EQ(w->weekLabel()->text(), shortDate(c.week));
        EXPECT_EQ(days(*w), c.labels);
        EXPECT_EQ(w->rowDate(6), c.week.addDays(6));
        // The job list starts with Everyone and includes the disabled HOST type.
        EXPECT_EQ(entries(w->jobTypes()), (QStringList{s("Everyone"), s("HOST"), s("MANAGER"), s("SERVER")}));
        EXPECT_EQ(entries(w->dayList(c.saturdayRow)), QStringList());  // nobody chosen yet
        EXPECT_TRUE(w->totalHours()->text().isEmpty());
        choose(*w, "Carter, Sam");
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(entries(w->dayList(r)), r == c.saturdayRow ? QStringList{s("9:00 AM - 5:00 PM")} : QStringList())
                << c.weekStart << " row " << r;
        EXPECT_EQ(w->totalHours()->text(), s("Total Hours: 8"));
        EXPECT_EQ(w->manHours()->text(), manHoursSentence(c.week, 8));
    }
}

// With week start Sun, the shift on the next week's Tuesday shows in row 2 only after weekUp, and
// is gone again after weekDown.
TEST_P(ScheduleWindows, ChangingTheWeekShowsTheChosenEmployeesShiftsOfThatWeek)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    st.schedule(20002, QDate(2024, 5, 21), day);  // Tuesday of the next week
    auto w = scheduler();
    choose(*w, "Carter, Sam");
    EXPECT_EQ(w->totalHours()->text(), s("Total Hours: 0"));
    EXPECT_EQ(w->manHours()->text(), s("The total man-hours scheduled for the week starting 5/12/2024 are 0 hrs"));
    w->weekUp();
    EXPECT_EQ(w->weekLabel()->text(), s("5/19/2024"));
    EXPECT_EQ(entries(w->dayList(2)), QStringList{s("9:00 AM - 5:00 PM")});
    EXPECT_EQ(w->totalHours()->text(), s("Total Hours: 8"));
    w->weekDown();
    EXPECT_EQ(entries(w->dayList(2)), QStringList());

    // A job type nobody holds empties the employee list; the day lists stay.
    w->weekUp();
    w->jobTypes()->setCurrentIndex(1);
    // A job-type filter changes only the employee list. The chosen employee's day lists are kept,
    // even when the filter leaves nobody.
    w->chooseJobType(1);  // HOST
    EXPECT_EQ(w->employees()->count(), 0);
    EXPECT_EQ(entries(w->dayList(2)), QStringList{s("9:00 AM - 5:00 PM")});
    w->chooseJobType(3);  // SERVER
    EXPECT_EQ(w->employees()->count(), 2);
    w->chooseJobType(0);
    EXPECT_EQ(w->employees()->item(0)->text(), s("Carter, Sam"));
    EXPECT_EQ(w->employees()->count(), 3);
}

TEST_P(ScheduleWindows, AddingAndDeletingShiftsShowTheirMessages)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    st.addShift("9:00 AM", "5:00 PM", 8);
    st.addShift("5:00 PM", "12:30 AM", 7.5);
    auto w = scheduler();
    auto& boxes = test::messages();

    // Pressing + with no employee chosen shows an error box and leaves the add panel hidden.
    w->addPressed(3);
    ASSERT_EQ(boxes.messages().size(), 1U);  // nobody chosen
    EXPECT_EQ(boxes.messages()[0].title, s("Add Shift Error"));
    EXPECT_FALSE(w->addShiftPanel()->isVisibleTo(w.get()));
    boxes.clear();

    choose(*w, "Carter, Sam");
    w->addPressed(3);  // Wednesday 5/15
    ASSERT_TRUE(w->addShiftPanel()->isVisibleTo(w.get()));
    EXPECT_EQ(w->shiftList()->count(), 2);
    EXPECT_EQ(w->addShiftPanel()->findChild<QLabel*>(s("lblAddShiftName"))->text(), s("Carter, Sam"));
    EXPECT_EQ(w->addShiftPanel()->findChild<QLabel*>(s("lblSelectShift"))->text(), s("Select A Shift & Click Add"));
    // The shift list follows shiftChoices order, so row 1 is the 9:00 AM shift and row 0 the
    // evening one.
    w->shiftList()->setCurrentRow(1);  // 9:00 AM
    w->addShift();
    EXPECT_FALSE(w->addShiftPanel()->isVisibleTo(w.get()));
    EXPECT_EQ(entries(w->dayList(3)), QStringList{s("9:00 AM - 5:00 PM")});
    w->addPressed(3);
    w->shiftList()->setCurrentRow(1);
    w->addShift();  // the same again
    ASSERT_EQ(boxes.messages().size(), 1U);
    EXPECT_EQ(boxes.messages()[0].title, s("Add Shift Error"));
    EXPECT_EQ(boxes.messages()[0].text,
              s("The shift you have selected already exists \n for Carter, Sam on 5/15/2024. Try Again."));
    w->shiftList()->setCurrentRow(0);
    w->addShift();
    // With both shifts on Wednesday the total is 8 + 7.5 = 15.5 hours, which the man-hours line
    // repeats.
    EXPECT_EQ(entries(w->dayList(3)), (QStringList{s("9:00 AM - 5:00 PM"), s("5:00 PM - 12:30 AM")}));
    EXPECT_EQ(w->totalHours()->text(), s("Total Hours: 15.5"));
    EXPECT_EQ(w->manHours()->text(), s("The total man-hours scheduled for the week starting 5/12/2024 are 15.5 hrs"));
    boxes.clear();

    // "-": nothing in the list; No keeps it; Yes deletes it; a row gone meanwhile says so.
    w->deletePressed(0);
    w->dayList(3)->setCurrentIndex(1);
    boxes.setAnswer(false);
    w->deletePressed(3);
    boxes.setAnswer(true);
    w->deletePressed(3);
    const auto& m = boxes.messages();
    // Four boxes: the selection error, the question answered No, the question answered Yes, then
    // Shift Deleted. Only the selected second entry of the day list went.
    ASSERT_EQ(m.size(), 4U);
    EXPECT_EQ(m[0].title, s("Shift Delete Error"));
    EXPECT_EQ(m[0].text, s("Please select a shift to delete!"));
    EXPECT_EQ(m[1].title, s("Delete Confirmation"));
    EXPECT_EQ(m[1].text, s("Are You Sure You Want To Delete The Selected Shift?"));
    EXPECT_EQ(m[3].text, s("Shift Deleted"));
    EXPECT_EQ(entries(w->dayList(3)), QStringList{s("9:00 AM - 5:00 PM")});
    // The rows deleted behind the window make the next delete find nothing. It shows the not-found
    // text after the question and empties the day list.
    db().exec(s("DELETE FROM SCHEDULE"));
    boxes.clear();
    w->deletePressed(3);
    ASSERT_EQ(boxes.messages().size(), 2U);
    EXPECT_EQ(boxes.messages()[1].text, s("An error has occurred. Cannot find shift in database."));
    EXPECT_EQ(entries(w->dayList(3)), QStringList());
}

// A trigger aborts every SCHEDULE insert, so addShift fails. One box carries the database's abort
// text, one ERRORS_LOG row holds the scheduler's error ID, and SCHEDULE stays empty.
TEST_P(ScheduleWindows, AFailedWriteShowsAMessageAndIsLogged)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    st.addShift("9:00 AM", "5:00 PM", 8);
    ASSERT_TRUE(db().exec(s("CREATE TRIGGER NO_SCHEDULE BEFORE INSERT ON SCHEDULE "
                            "BEGIN SELECT RAISE(ABORT, 'schedule is closed'); END"))
                    .ok());
    auto w = scheduler();
    choose(*w, "Carter, Sam");
    w->addPressed(1);
    w->shiftList()->setCurrentRow(0);
    w->addShift();
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_TRUE(test::messages().messages()[0].text.contains(s("schedule is closed")));
    const auto logged = db().query(s("SELECT ERROR_ID FROM ERRORS_LOG"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.rows[0].text(u"ERROR_ID"), s("BO_SCH#0105"));
    EXPECT_EQ(st.count("SCHEDULE"), 0);
}

// The clone dialog opens on the shown week and the week after it. A target day inside the source
// week is refused with kCloneSameWeek. A day in the next week copies both Wednesday rows, 2 × 8 =
// 16 man-hours, and the dialog closes.
TEST_P(ScheduleWindows, TheMenuOpensTheShiftEditorAndCloneCopiesTheWeek)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    st.schedule(20002, kWed, day);
    st.schedule(20003, kWed, day);
    auto w = scheduler();
    w->findChild<QAction*>(s("mnuDefineShifts"))->trigger();
    EXPECT_EQ(shiftEditorOpened, 1);
    w->findChild<QPushButton*>(s("cmdClone"))->click();
    xBO_frmCloneSchedule* clone = w->cloneWindow();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->fromWeek()->date(), kSun);
    EXPECT_EQ(clone->toWeek()->date(), QDate(2024, 5, 19));
    clone->toWeek()->setDate(QDate(2024, 5, 15));  // a day of the same week
    clone->findChild<QPushButton*>(s("cmdClone"))->click();
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(test::messages().messages()[0].text, kCloneSameWeek.toString());
    clone->toWeek()->setDate(QDate(2024, 5, 22));
    clone->findChild<QPushButton*>(s("cmdClone"))->click();
    EXPECT_EQ(st.count("SCHEDULE"), 4);
    EXPECT_EQ(weekManHours(db(), QDate(2024, 5, 19)), 16.0);
    EXPECT_FALSE(clone->isVisible());
}

// Triggers abort updates on both tables. Each grid refuses the edit, shows one box whose text
// holds the expected part, and logs one error row with its own ID.
TEST_P(ScheduleWindows, AWriteTheDatabaseRefusesInTheGridsShowsAMessageAndIsLogged)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    st.addShift("9:00 AM", "5:00 PM", 8);
    ASSERT_TRUE(db().insert(s("TIME_SHEET"),
                            {{s("USER_ID"), 20002}, {s("shift_start"), at(kWed, 9)}, {s("shift_end"), at(kWed, 17)}})
                    .ok());
    for (const char* table : {"SHIFT_DEFINITIONS", "TIME_SHEET"})
        ASSERT_TRUE(db().exec(s("CREATE TRIGGER NO_%1 BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'closed'); END")
                                  .arg(s(table)))
                        .ok());
    xBO_frmShiftDefinitions shifts(context());
    xBO_frmTimeSheet sheet(context(), kWed);
    const struct {
        ui::GridEditor* grid;
        const char* column;
        QVariant value;
        const char* errorId;
        QString message;
    } cases[] = {{shifts.grid(), "NOTES", s("Lunch"), "BO_SHIFT#0101", kShiftHoursWarning.toString()},
                 {sheet.grid(), "shift_end", at(kWed, 18), "BO_TS#0102", s("closed")}};
    for (const auto& c : cases) {
        test::messages().clear();
        db().exec(s("DELETE FROM ERRORS_LOG"));
        EXPECT_FALSE(c.grid->setValue(0, s(c.column), c.value)) << c.errorId;
        ASSERT_EQ(test::messages().messages().size(), 1U) << c.errorId;
        EXPECT_TRUE(test::messages().messages()[0].text.contains(c.message)) << c.errorId;
        const auto logged = db().query(s("SELECT ERROR_ID FROM ERRORS_LOG"));
        ASSERT_EQ(logged.size(), 1) << c.errorId;
        EXPECT_EQ(logged.rows[0].text(u"ERROR_ID"), s(c.errorId));
    }
}

// Printing writes text jobs into a folder per printer under a temporary spool, and printed() reads
// every .txt job in name order. With nobody chosen, printWeek shows a box and prints nothing. With
// 20002 chosen it prints one job equal to schedulePrintText plus a newline.
TEST_P(ScheduleWindows, PrintPrintsTheChosenEmployeesWeekInTheTimeClocksFont)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    st.schedule(20002, kWed, st.addShift("9:00 AM", "5:00 PM", 8));
    QTemporaryDir spool;
    printing::Printing printing(config, spool.path(), false);
    xBO_frmSchedule w(context(), &printing, {}, kWed);
    const QDir folder(printing.folderOf(printing.currentPrinter()));
    const auto printed = [&] {
        QStringList texts;
        for (const QString& name : folder.entryList({s("*.txt")}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
        }
        return texts;
    };
    test::messages().clear();
    w.printWeek();  // nobody chosen: nothing to print
    EXPECT_EQ(test::messages().messages().size(), 1U);
    EXPECT_TRUE(printed().isEmpty());
    choose(w, "Carter, Sam");
    w.printWeek();
    const QStringList jobs = printed();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0], schedulePrintText(db(), 20002, kSun, QDate::currentDate()) + u'\n');
    EXPECT_TRUE(jobs[0].contains(s(" WED 5/15/2024\n      9:00 AM - 5:00 PM\n"))) << jobs[0].toStdString();
}

// registerScheduleScreens adds the scheduler and time-sheet entries to the shell. The shift editor
// becomes a shell child only when the scheduler's menu action is triggered.
TEST_P(ScheduleWindows, DefineShiftsOpensTheShiftEditorInTheShell)
{
    if (stopped()) return;
    QTemporaryDir spool;
    printing::Printing printing(config, spool.path(), false);
    xBO_frmMain shell(context());
    registerScheduleScreens(shell, context(), printing);
    QWidget* scheduler = shell.openEntry(s("scheduler"));
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(scheduler->objectName(), s("xBO_frmSchedule"));
    EXPECT_EQ(shell.child(s("xBO_frmShiftDefinitions")), nullptr);
    scheduler->findChild<QAction*>(s("mnuDefineShifts"))->trigger();
    QWidget* shifts = shell.child(s("xBO_frmShiftDefinitions"));
    ASSERT_NE(shifts, nullptr);
    EXPECT_EQ(shifts->windowTitle(), s("Schedule Shift Editor"));
    EXPECT_EQ(shell.openEntry(s("timesheet"))->objectName(), s("xBO_frmTimeSheet"));
}

// The SHIFT_ID column is hidden. Refused hours each raise one kShiftHoursWarning box, and the
// stored value is the accepted 7.5.
TEST_P(ScheduleWindows, TheShiftEditorWarnsOfHoursThatAreNotANumberFrom0To24)
{
    if (stopped()) return;
    Staff st = staff();
    st.addShift("9:00 AM", "5:00 PM", 8);
    xBO_frmShiftDefinitions w(context());
    EXPECT_EQ(w.windowTitle(), s("Schedule Shift Editor"));
    ui::GridEditor* grid = w.grid();
    EXPECT_TRUE(grid->isColumnHidden(grid->columnOf(s("SHIFT_ID"))));
    EXPECT_EQ(grid->font().pointSize(), 10);
    const struct {
        const char* hours;
        bool kept;
    } cases[] = {{"abc", false}, {"-1", false}, {"25", false}, {"7.5", true}};
    for (const auto& c : cases) {
        test::messages().clear();
        EXPECT_EQ(grid->setValue(0, s("TOTAL_HOURS"), s(c.hours)), c.kept) << c.hours;
        if (!c.kept) {
            ASSERT_EQ(test::messages().messages().size(), 1U) << c.hours;
            EXPECT_EQ(test::messages().messages()[0].text, kShiftHoursWarning.toString()) << c.hours;
        }
    }
    EXPECT_EQ(db().queryRow(s("SELECT TOTAL_HOURS FROM SHIFT_DEFINITIONS"))->number(u"TOTAL_HOURS"), 7.5);
    // A quarter hour chosen is stored as shown.
    EXPECT_TRUE(grid->setValue(0, s("END_SHIFT"), s("11:45 PM")));
    EXPECT_EQ(db().queryRow(s("SELECT END_SHIFT FROM SHIFT_DEFINITIONS"))->text(u"END_SHIFT"), s("11:45 PM"));

    // Delete removes the selected shift unless the schedule uses it.
    st.addPeople();
    st.schedule(20002, kWed, grid->keyOf(0).toLongLong());
    QAction* remove = w.findChild<QAction*>(s("actDeleteRow"));
    ASSERT_NE(remove, nullptr);
    grid->selectRow(0);
    test::messages().clear();
    // While the shift is scheduled, Delete shows one box and keeps the shift; once the SCHEDULE
    // rows are gone, the same action removes it.
    remove->trigger();
    EXPECT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(st.count("SHIFT_DEFINITIONS"), 1);
    db().exec(s("DELETE FROM SCHEDULE"));
    remove->trigger();
    EXPECT_EQ(st.count("SHIFT_DEFINITIONS"), 0);
}

// Three 9-to-17 time-sheet rows. The editor's dates follow timeSheetRangeOn: on kWed the week to
// the next Sunday, on kSun the week before.
TEST_P(ScheduleWindows, TheTimeSheetEditorShowsTheWeekGroupedAndRefusesAnEndBeforeItsStart)
{
    if (stopped()) return;
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    for (const auto& [user, day] : {std::pair{20002, 15}, std::pair{10001, 15}, std::pair{20003, 14}})
        ASSERT_TRUE(db().insert(s("TIME_SHEET"), {{s("USER_ID"), user},
                                                  {s("shift_start"), at(QDate(2024, 5, day), 9)},
                                                  {s("shift_end"), at(QDate(2024, 5, day), 17)}})
                        .ok());
    const struct {
        QDate today;
        QDate from, to;
    } ranges[] = {{kWed, kSun, QDate(2024, 5, 19)}, {kSun, QDate(2024, 5, 5), kSun}};
    for (const auto& r : ranges) {
        xBO_frmTimeSheet w(context(), r.today);
        EXPECT_EQ(w.startDate()->date(), r.from);
        EXPECT_EQ(w.endDate()->date(), r.to);
    }
    xBO_frmTimeSheet w(context(), kWed);
    EXPECT_EQ(w.windowTitle(), s("Time Sheet Editor"));
    QStringList jobs;
    for (int i = 0; i < w.jobTypes()->count(); ++i) jobs << w.jobTypes()->itemText(i);
    EXPECT_EQ(jobs, (QStringList{s("All Jobs"), s("SERVER"), s("MANAGER")}));  // HOST is disabled
    ui::GridEditor* grid = w.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    QStringList layout;
    // The grid puts a group header row before each day and job type. rowAt returns a negative
    // value for those rows, so the layout takes header text for them and USER_NAME for data rows.
    for (int v = 0; v < grid->model()->rowCount(); ++v)
        layout << (grid->rowAt(v) < 0 ? grid->model()->index(v, 0).data().toString()
                                      : grid->value(grid->rowAt(v), s("USER_NAME")).toString());
    EXPECT_EQ(layout, (QStringList{s("\u25BE TUESDAY 5/14/2024   SERVER (1)"), s("Ana Silva"),
                                   s("\u25BE WEDNESDAY 5/15/2024   MANAGER (1)"), s("Maria Lopez"),
                                   s("\u25BE WEDNESDAY 5/15/2024   SERVER (1)"), s("Sam Carter")}));
    for (const char* hidden : {"JOB_TYPE", "SHIFT_DATE", "ID"})
        EXPECT_TRUE(grid->isColumnHidden(grid->columnOf(s(hidden)))) << hidden;
    EXPECT_FALSE(grid->isColumnHidden(grid->columnOf(s("USER_NAME"))));
    EXPECT_EQ(grid->model()->headerData(grid->columnOf(s("shift_start")), Qt::Horizontal).toString(), s("Start"));
    // TOTAL_HOURS is worked out from start and end and shown with two decimals: 9 to 17 gives
    // 8.00, and after the end moves to 17:30 the value is 8.5.
    EXPECT_EQ(grid->model()->index(grid->viewRowOf(0), grid->columnOf(s("TOTAL_HOURS"))).data().toString(), s("8.00"));

    // Model row 0 is the Tuesday row, so an 8:00 end on that day comes before its 9:00 start.
    EXPECT_FALSE(grid->setValue(0, s("shift_end"), at(QDate(2024, 5, 14), 8)));
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(test::messages().messages()[0].text, s("The shift cannot end before it starts."));
    EXPECT_TRUE(grid->setValue(0, s("shift_end"), at(QDate(2024, 5, 14), 17, 30)));
    EXPECT_EQ(grid->value(0, s("TOTAL_HOURS")).toDouble(), 8.5);

    w.jobTypes()->setCurrentIndex(2);  // MANAGER
    EXPECT_EQ(grid->rowCount(), 1);
    w.jobTypes()->setCurrentIndex(0);
    w.endDate()->setDate(kWed);  // up to midnight before Wednesday
    EXPECT_EQ(grid->rowCount(), 1);
}

// Seeds a fuller week and time sheet, then saves the scheduler, its add panel, the clone dialog,
// the shift editor and the time-sheet editor as PNGs.
TEST_P(ScheduleWindows, ScreenshotsOfTheScheduleWindows)
{
    if (stopped()) return;
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    Staff st = staff();
    st.setWeekStart("Sun");
    st.addPeople();
    const qint64 day = st.addShift("9:00 AM", "5:00 PM", 8);
    const qint64 evening = st.addShift("5:00 PM", "12:30 AM", 7.5);
    st.schedule(20002, kWed, day);
    st.schedule(20002, kWed, evening);
    st.schedule(20002, QDate(2024, 5, 17), day);
    st.schedule(20003, QDate(2024, 5, 16), day);
    for (const auto& [user, d] : {std::pair{20002, 13}, std::pair{10001, 13}, std::pair{20003, 14}})
        ASSERT_TRUE(db().insert(s("TIME_SHEET"), {{s("USER_ID"), user},
                                                  {s("shift_start"), at(QDate(2024, 5, d), 9)},
                                                  {s("shift_end"), at(QDate(2024, 5, d), 17, 15)}})
                        .ok());
    // Shows the widget and processes pending events before the grab, so the picture is taken after
    // layout.
    const auto save = [&](QWidget& w, const char* name) {
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s(name) + s(".png"))));
    };
    auto w = scheduler();
    choose(*w, "Carter, Sam");
    save(*w, "schedule_week");
    w->addPressed(5);
    w->shiftList()->setCurrentRow(1);
    save(*w, "schedule_add_shift");
    w->finishAdding();
    w->openClone();
    save(*w->cloneWindow(), "schedule_clone");
    w->cloneWindow()->reject();
    xBO_frmShiftDefinitions shifts(context());
    shifts.resize(640, 320);
    save(shifts, "schedule_shifts");
    xBO_frmTimeSheet sheet(context(), kWed);
    sheet.resize(900, 420);
    save(sheet, "schedule_time_sheet");
}

}  // namespace

// The window tests run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, ScheduleWindows, tamzo::test::kSQLiteOnly, tamzo::test::engineName);
