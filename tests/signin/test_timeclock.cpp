// The time clock: clock status, clocking in and out, the weekly schedule and
// time card texts, printing them, and the screen over all of it.

#include "common/fixtures.h"
#include "core/context.h"
#include "printing/printers.h"
#include "signin/frmtimeclock.h"
#include "signin/service/timeclock.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::signin;

namespace {

// The employee that the helpers and most tests work on.
constexpr qint64 kUser = 20002;

// Builds a local date-time, with seconds defaulting to zero.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Rows are inserted directly by these helpers, so each test seeds only what it needs.
class TimeClockTest : public tamzo::test::ScreenTest {
protected:
    // Inserts the single PREFERENCES row. The week-start day name and the restaurant fields that
    // head the printed texts come from here.
    static void addPreferences(db::Database& db, const QString& weekStart)
    {
        ASSERT_TRUE(db.insert(QStringLiteral("PREFERENCES"),
                              {{QStringLiteral("WEEK_START"), weekStart},
                               {QStringLiteral("RESTAURANT_NAME"), QStringLiteral("Harbor Grill")},
                               {QStringLiteral("RESTAURANT_ADDRESS"), QStringLiteral("12 Dock Road")},
                               {QStringLiteral("RESTAURANT_CITY"), QStringLiteral("Portland")},
                               {QStringLiteral("RESTAURANT_STATE"), QStringLiteral("OR")},
                               {QStringLiteral("RESTAURANT_ZIP"), QStringLiteral("97201")},
                               {QStringLiteral("RESTAURANT_PHONE"), QStringLiteral("(503) 555-0100")}})
                        .ok());
    }

    // The SSN is a QVariant so that a test can store a null.
    static void addUser(db::Database& db, qint64 id, const QVariant& ssn)
    {
        ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), id},
                                                        {QStringLiteral("FIRST_NAME"), QStringLiteral("Sam")},
                                                        {QStringLiteral("LAST_NAME"), QStringLiteral("Carter")},
                                                        {QStringLiteral("SSN"), ssn}})
                        .ok());
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions returning void.
    // Returns the generated SHIFT_ID.
    static qint64 addShift(db::Database& db, const QString& start, const QString& end, double hours)
    {
        const auto r = db.insert(QStringLiteral("SHIFT_DEFINITIONS"),
                                 {{QStringLiteral("START_SHIFT"), start},
                                  {QStringLiteral("END_SHIFT"), end},
                                  {QStringLiteral("TOTAL_HOURS"), hours}},
                                 QStringLiteral("SHIFT_ID"));
        EXPECT_TRUE(r.ok());
        return r.key;
    }

    static void schedule(db::Database& db, qint64 user, const QDate& day, qint64 shift)
    {
        ASSERT_TRUE(db.insert(QStringLiteral("SCHEDULE"), {{QStringLiteral("USER_ID"), user},
                                                           {QStringLiteral("SCH_DATE"), day},
                                                           {QStringLiteral("SHIFT_ID"), shift}})
                        .ok());
    }

    // An invalid end date-time stands for an open shift.
    static void worked(db::Database& db, qint64 user, const QDateTime& start, const QDateTime& end)
    {
        ASSERT_TRUE(db.insert(QStringLiteral("TIME_SHEET"), {{QStringLiteral("USER_ID"), user},
                                                             {QStringLiteral("shift_start"), start},
                                                             {QStringLiteral("shift_end"), end}})
                        .ok());
    }

    // The week of Monday 29 September 2025 (it runs into October) for Sam,
    // with shifts and worked hours just outside it, an open shift and another
    // employee's shifts that must not show.
    static void addWeek(db::Database& db)
    {
        addPreferences(db, QStringLiteral("Mon"));
        addUser(db, kUser, QStringLiteral("123-45-6702"));
        const qint64 breakfast = addShift(db, QStringLiteral("6:00 AM"), QStringLiteral("2:00 PM"), 8);
        const qint64 lunch = addShift(db, QStringLiteral("11:00 AM"), QStringLiteral("3:00 PM"), 4);
        // The hours are stored as 6.5, and the schedule prints them as "6.5 hrs".
        const qint64 evening = addShift(db, QStringLiteral("05:00 PM"), QStringLiteral("11:30 PM"), 6.5);
        // The Thursday row is inserted first, yet the schedule text still lists Monday first.
        schedule(db, kUser, QDate(2025, 10, 2), lunch);
        schedule(db, kUser, QDate(2025, 9, 29), breakfast);  // the week's first day
        schedule(db, kUser, QDate(2025, 10, 5), evening);
        schedule(db, kUser, QDate(2025, 9, 28), breakfast);  // the week before
        schedule(db, kUser, QDate(2025, 10, 6), breakfast);  // the week after
        schedule(db, 30003, QDate(2025, 9, 30), breakfast);  // someone else

        // 08:05:40 to 15:35:10 gives 7.50 once seconds are dropped. Kept seconds would give
        // 7:29:30, or 7.49.
        worked(db, kUser, at(2025, 9, 29, 8, 5, 40), at(2025, 9, 29, 15, 35, 10));  // 7.50, seconds dropped
        worked(db, kUser, at(2025, 10, 1, 12, 0), at(2025, 10, 1, 12, 30));         // noon: 12:00P
        // 06:00 to 16:30 gives 10.50, which fills the hours column to its full width.
        worked(db, kUser, at(2025, 9, 30, 6, 0), at(2025, 9, 30, 16, 30));          // ten hours and more
        // 23:50 to 00:10 on the next day is 20 minutes, shown as 0.33. The row is filed under its
        // start day.
        worked(db, kUser, at(2025, 10, 5, 23, 50), at(2025, 10, 6, 0, 10));         // Sunday, over midnight
        // An open shift is left off the card.
        worked(db, kUser, at(2025, 10, 3, 9, 0), QDateTime());                      // still open
        // These last three rows must stay off both texts, together with the other employee's
        // schedule row.
        worked(db, kUser, at(2025, 9, 28, 9, 0), at(2025, 9, 28, 17, 0));           // the week before
        worked(db, kUser, at(2025, 10, 6, 9, 0), at(2025, 10, 6, 17, 0));           // the week after
        worked(db, 30003, at(2025, 9, 30, 9, 0), at(2025, 9, 30, 17, 0));           // someone else
    }

    // Reads the first column of the first row as an integer, for COUNT(*) queries. With no row it
    // gives -1.
    static qint64 count(db::Database& db, const QString& sql)
    {
        const db::Result r = db.query(sql);
        return r.first() ? r.first()->value(0).toLongLong() : -1;
    }
    // This week's schedule and the time card's week, whichever that is today;
    // the week's first day.
    static QDate seedWeek(db::Database& db, const QDate& today)
    {
        addPreferences(db, QStringLiteral("Mon"));
        addUser(db, kUser, QStringLiteral("123-45-6702"));
        // "Mon" is a valid day name, so the optional is always set here.
        const QDate week = *Calculate_Week_Starting_Date(today, QStringLiteral("Mon"));
        // When today is the week's first day, the time card shows the previous week, matching the
        // texts test further down.
        const QDate cardWeek = week == today ? week.addDays(-7) : week;
        const qint64 lunch = addShift(db, QStringLiteral("11:00 AM"), QStringLiteral("3:00 PM"), 4);
        const qint64 dinner = addShift(db, QStringLiteral("2:00 PM"), QStringLiteral("10:00 PM"), 8);
        // Lunch on the even days and dinner on the odd ones, plus day 5, make five schedule lines.
        for (int day : {0, 1, 3, 4}) schedule(db, kUser, week.addDays(day), day % 2 ? dinner : lunch);
        schedule(db, kUser, week.addDays(5), lunch);
        for (int day : {0, 1, 3}) {
            const QDateTime start(cardWeek.addDays(day), QTime(10 + day, 55));
            // Three worked rows of 4 h 05, 4 h 35 and 5 h 35, starting at 10:55, 11:55 and 13:55,
            // give three card lines.
            worked(db, kUser, start, start.addSecs(4 * 3600 + day * 1800 + 300));
        }
        return week;
    }
};

// The lines of a text that list days: "MON:  … [8 hrs]", " MON [SEP 29] … Hrs".
QStringList dayLines(const QString& text)
{
    // Only day lines are kept: the schedule's end in " hrs]", the card's in " Hrs". Head, rules
    // and totals drop out.
    QStringList out;
    for (const QString& line : text.split(u'\n'))
        if (line.endsWith(QStringLiteral(" hrs]")) || line.endsWith(QStringLiteral(" Hrs"))) out << line;
    return out;
}

TEST(TimeClockWeek, StartIsTheLatestDayOfThatNameOnOrBeforeTheDate)
{
    const QDate wednesday(2025, 10, 1);
    struct Case {
        const char* name;
        std::optional<QDate> expected;
    };
    // From a Wednesday: Monday is two days back, Wednesday is the day itself and Thursday six days
    // back. Names must match a three-letter capitalised form exactly, so "mon", "Monday" and ""
    // give no date.
    const Case cases[] = {
        {"Mon", QDate(2025, 9, 29)},                         // back into September
        {"Wed", wednesday},                                  // the day itself
        {"Thu", QDate(2025, 9, 25)},                         // six days back
        {"Sun", QDate(2025, 9, 28)}, {"mon", std::nullopt},  // compared exactly
        {"Monday", std::nullopt},    {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calculate_Week_Starting_Date(wednesday, QString::fromLatin1(c.name)), c.expected) << c.name;
}

TEST_P(TimeClockTest, StatusFollowsTheOpenShifts)
{
    auto& db = this->db();
    auto& context = this->context();
    // Each case is one employee's rows: (start, end or null).
    struct Case {
        qint64 user;
        std::vector<std::pair<QDateTime, QDateTime>> rows;
        ClockState state;
        const char* instructions;
        const char* userStatus;
    };
    const Case cases[] = {
        {1, {}, ClockState::NoOpenShift, "Click the Button To Begin Your Shift", "You Have No Open Shifts On File"},
        {2,
         {{at(2025, 12, 6, 9, 0), at(2025, 12, 6, 17, 0)}},
         ClockState::NoOpenShift,
         "Click the Button To Begin Your Shift",
         "You Have No Open Shifts On File"},
        {3,
         {{at(2025, 12, 6, 9, 0), at(2025, 12, 6, 17, 0)}, {at(2025, 12, 7, 8, 5, 59), {}}},
         ClockState::ClockedIn,
         "Click the Button To End Your Shift",
         "You Have Been Clocked In Since 8:05 AM On 12/07/25"},
        {4,
         {{at(2026, 1, 2, 21, 30), {}}},
         ClockState::ClockedIn,
         "Click the Button To End Your Shift",
         "You Have Been Clocked In Since 9:30 PM On 01/02/26"},
        {5,
         {{at(2025, 12, 6, 9, 0), {}}, {at(2025, 12, 7, 9, 0), {}}},
         ClockState::SeveralOpenShifts,
         "Ask the manager for assistance.",
         "You have more than 1 open shift on file!"},
    };
    // All rows go in before any status is read, so each user's status must ignore the other users'
    // rows.
    for (const Case& c : cases)
        for (const auto& [start, end] : c.rows) worked(db, c.user, start, end);
    // A closed row alone counts as no open shift, one open row gives the clocked-in state, two
    // give the several-open state.
    for (const Case& c : cases) {
        context.current_user_id = c.user;
        const ClockStatus s = clockStatus(context);
        EXPECT_EQ(s.state, c.state) << c.user;
        // The status text keeps minutes and drops seconds, 8:05:59 showing as 8:05 AM, with the
        // date as two-digit month, day and year.
        EXPECT_EQ(s.instructions, QString::fromLatin1(c.instructions)) << c.user;
        EXPECT_EQ(s.userStatus, QString::fromLatin1(c.userStatus)) << c.user;
    }
}

TEST_P(TimeClockTest, ClockingInAndOutWritesOneRow)
{
    auto& db = this->db();
    auto& context = this->context();
    context.current_user_id = kUser;
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM TIME_SHEET");

    // Clocking out with no open row fails and writes nothing.
    EXPECT_FALSE(clockOut(context, at(2025, 12, 7, 7, 0)));  // nothing open: nothing written
    EXPECT_EQ(count(db, rows), 0);

    ASSERT_TRUE(clockIn(context, at(2025, 12, 7, 8, 5, 12)));
    EXPECT_EQ(clockStatus(context).state, ClockState::ClockedIn);
    // The stored start keeps its seconds, though the status text drops them.
    EXPECT_EQ(clockStatus(context).since, at(2025, 12, 7, 8, 5, 12));
    ASSERT_TRUE(clockOut(context, at(2025, 12, 7, 15, 35, 3)));

    const db::Result r = db.query(QStringLiteral("SELECT * FROM TIME_SHEET"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0].integer(u"USER_ID"), kUser);
    EXPECT_EQ(r.rows[0].dateTime(u"shift_start"), at(2025, 12, 7, 8, 5, 12));
    EXPECT_EQ(r.rows[0].dateTime(u"shift_end"), at(2025, 12, 7, 15, 35, 3));
    // After clocking out, the single row is closed and the status goes back to no open shifts.
    EXPECT_EQ(clockStatus(context).userStatus, QStringLiteral("You Have No Open Shifts On File"));

    // Two open rows: clocking out ends the first of them only.
    worked(db, kUser, at(2025, 12, 8, 9, 0), QDateTime());
    worked(db, kUser, at(2025, 12, 9, 9, 0), QDateTime());
    // Of the two open rows, the one with the earlier start is closed, and the later one stays
    // open.
    ASSERT_TRUE(clockOut(context, at(2025, 12, 9, 10, 0)));
    const db::Result open = db.query(QStringLiteral("SELECT shift_start FROM TIME_SHEET WHERE shift_end IS NULL"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.rows[0].dateTime(u"shift_start"), at(2025, 12, 9, 9, 0));
}

TEST_P(TimeClockTest, WeekTextsAsPrinted)
{
    auto& db = this->db();
    addWeek(db);
    auto& context = this->context();
    context.current_user_id = kUser;
    const QDate wednesday(2025, 10, 1);

    // The week start is written as month/day/year, without leading zeros.
    EXPECT_EQ(weekStartText(currentWeekStart(context, wednesday)), QStringLiteral("9/29/2025"));
    // The schedule lists only this user's days inside the week, Monday first, each with its hours
    // and no trailing zeros, followed by the sum, 8 + 4 + 6.5 = 18.5. Times are printed with
    // two-digit hours whatever the stored form.
    EXPECT_EQ(scheduleText(context, wednesday),
              QStringLiteral("              Harbor Grill\n"
                             "              12 Dock Road\n"
                             "           Portland, OR 97201\n"
                             "             (503) 555-0100\n"
                             "\n"
                             "        Week Starting 9/29/2025\n"
                             " --------------------------------------\n"
                             "            WEEKLY SCHEDULE\n"
                             " --------------------------------------\n"
                             "MON:       06:00 AM - 02:00 PM  [8 hrs]\n"
                             "THU:       11:00 AM - 03:00 PM  [4 hrs]\n"
                             "SUN:     05:00 PM - 11:30 PM  [6.5 hrs]\n"
                             "                     __________________\n"
                             "                     "
                             "\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"
                             "\u00AF\u00AF\u00AF\u00AF\n"
                             "                     Total Hours:  18.5"));
    // The card masks all but the first three SSN digits and lists the Sunday row first. The total
    // is 0.33 + 7.50 + 10.50 + 0.50 = 18.83, and the open row and the rows outside the week are
    // left out.
    EXPECT_EQ(timeCardText(context, wednesday),
              QStringLiteral("              Harbor Grill\n"
                             "              12 Dock Road\n"
                             "           Portland, OR 97201\n"
                             "             (503) 555-0100\n"
                             "\n"
                             "        Week Starting 9/29/2025\n"
                             " --------------------------------------\n"
                             "            WEEKLY TIME SHEET\n"
                             "   EMP: Sam Carter   SSN: 123-XX-XXXX\n"
                             " --------------------------------------\n"
                             "\n"
                             " SUN [OCT 05] 11:50P - 12:10A  0.33 Hrs\n"
                             " MON [SEP 29] 08:05A - 03:35P  7.50 Hrs\n"
                             " TUE [SEP 30] 06:00A - 04:30P 10.50 Hrs\n"
                             " WED [OCT 01] 12:00P - 12:30P  0.50 Hrs\n"
                             "                     __________________\n"
                             "                     "
                             "\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"
                             "\u00AF\u00AF\u00AF\u00AF\n"
                             "                     Total Hours: 18.83\n"
                             "\n"
                             "\n"
                             "\n"
                             "  THIS TIME SHEET IS FOR REFERENCE ONLY\n"
                             "      AND IS NOT AN OFFICIAL RECORD"));
}

TEST_P(TimeClockTest, WeekStartingTodayShowsLastWeeksCardAndThisWeeksSchedule)
{
    auto& db = this->db();
    addWeek(db);
    auto& context = this->context();
    context.current_user_id = kUser;
    const QDate monday(2025, 10, 6);

    // The week starting today shows only its Monday schedule line.
    EXPECT_EQ(dayLines(scheduleText(context, monday)),
              QStringList{QStringLiteral("MON:       06:00 AM - 02:00 PM  [8 hrs]")});
    // The card for the same day is the previous week's.
    EXPECT_EQ(dayLines(timeCardText(context, monday)),
              (QStringList{QStringLiteral(" SUN [OCT 05] 11:50P - 12:10A  0.33 Hrs"),
                           QStringLiteral(" MON [SEP 29] 08:05A - 03:35P  7.50 Hrs"),
                           QStringLiteral(" TUE [SEP 30] 06:00A - 04:30P 10.50 Hrs"),
                           QStringLiteral(" WED [OCT 01] 12:00P - 12:30P  0.50 Hrs")}));
    // The day after, the card is this week's.
    EXPECT_EQ(dayLines(timeCardText(context, monday.addDays(1))),
              QStringList{QStringLiteral(" MON [OCT 06] 09:00A - 05:00P  8.00 Hrs")});
}

TEST_P(TimeClockTest, EmployeeLineMasksTheSocialSecurityNumber)
{
    auto& db = this->db();
    addPreferences(db, QStringLiteral("Mon"));
    auto& context = this->context();
    // A null or empty SSN is fully masked. Nine bare digits get dashes, and only the first three
    // are kept.
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), "XXX-XX-XXXX"},
        {QStringLiteral(""), "XXX-XX-XXXX"},
        {QStringLiteral("987654321"), "987-XX-XXXX"},
    };
    qint64 user = 100;
    for (const auto& [ssn, shown] : cases) {
        // A fresh id for each case, so each lookup finds only its own row.
        addUser(db, ++user, ssn);
        context.current_user_id = user;
        EXPECT_TRUE(timeCardText(context, QDate(2025, 10, 1))
                        .contains(QStringLiteral("   EMP: Sam Carter   SSN: ") + QLatin1String(shown) + u'\n'))
            << shown;
    }
}

TEST_P(TimeClockTest, WithoutAWeekStartNothingIsListed)
{
    auto& db = this->db();
    addWeek(db);
    auto& context = this->context();
    context.current_user_id = kUser;
    const QDate wednesday(2025, 10, 1);
    const QString noTotals = QStringLiteral(
        "                     __________________\n"
        "                     "
        "\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF\u00AF"
        "\n");

    // A name that is no day: the head without a date, no days.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE PREFERENCES SET WEEK_START = ?"), {QStringLiteral("Monday")}).ok());
    EXPECT_FALSE(currentWeekStart(context, wednesday));
    const QString schedule = scheduleText(context, wednesday);
    const QString card = timeCardText(context, wednesday);
    // With no date after "Week Starting", the head line is indented differently from the dated
    // one.
    EXPECT_TRUE(schedule.contains(QStringLiteral("\n             Week Starting \n")));
    EXPECT_TRUE(dayLines(schedule).isEmpty());
    EXPECT_TRUE(dayLines(card).isEmpty());
    // The schedule total drops to 0 with a wider indent, while the card shows 0.00.
    EXPECT_TRUE(schedule.endsWith(noTotals + QStringLiteral("                        Total Hours:  0")));
    EXPECT_TRUE(card.contains(noTotals + QStringLiteral("                     Total Hours:  0.00\n")));

    // No PREFERENCES row: no head either.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM PREFERENCES")).ok());
    // With no PREFERENCES row, the schedule is just the totals block.
    EXPECT_EQ(scheduleText(context, wednesday), noTotals + QStringLiteral("                        Total Hours:  0"));
    EXPECT_TRUE(timeCardText(context, wednesday).startsWith(noTotals));
}

TEST(TimeClockPrint, EveryLineInBoldEightPointCourier)
{
    // Each line of the text becomes one print line. The empty line in the middle is kept as an
    // empty line.
    const printing::PrintDocument doc = timeClockDocument(QStringLiteral("  HEAD\n\nMON: 8"));
    EXPECT_EQ(doc.name(), QStringLiteral("Time Clock"));
    ASSERT_EQ(doc.ops().size(), 3u);
    const QString lines[] = {QStringLiteral("  HEAD"), QString(), QStringLiteral("MON: 8")};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.ops()[i].kind, printing::PrintDocument::Kind::Line);
        EXPECT_EQ(doc.ops()[i].text, lines[i]);
        // Every line uses the same font: COURIER NEW, 8 points, bold.
        EXPECT_EQ(doc.ops()[i].font, (printing::Font{QStringLiteral("COURIER NEW"), 8, true}));
    }
}

// ---- the screen

template <typename T = QWidget>
T* control(QWidget& screen, const char* name)
{
    // A missing child records a failure with its name, but null is still returned.
    T* w = screen.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QWidget& screen, const char* name)
{
    // Clicks through QTest with a left mouse press and release, and only when the child was found.
    if (QWidget* w = control(screen, name)) QTest::mouseClick(w, Qt::LeftButton);
}

TEST_P(TimeClockTest, ScreenClocksInAndOut)
{
    auto& db = this->db();
    auto& context = this->context();
    context.current_user_id = kUser;
    QTemporaryDir spool;
    printing::Printing printing(config, spool.path(), false);
    frmTimeClock screen(context, printing);
    // Shown so that isVisible() reflects the panels: it is false for children of a hidden window.
    screen.show();
    const auto shown = [&](const char* name) { return control(screen, name)->isVisible(); };
    const auto text = [&](const char* name) { return control<QLabel>(screen, name)->text(); };
    const QString open = QStringLiteral("SELECT COUNT(*) FROM TIME_SHEET WHERE shift_end IS NULL");

    ASSERT_TRUE(shown("picStatus"));
    EXPECT_FALSE(shown("picViewSchedule") || shown("picViewTimeCard"));
    // Each clock action has two buttons, and both appear or hide together.
    EXPECT_TRUE(shown("btnClockIn") && shown("btnUserClockIn"));
    EXPECT_FALSE(shown("btnClockOut") || shown("btnUserClockOut"));
    EXPECT_EQ(text("lblIntsructions"), QStringLiteral("Click the Button To Begin Your Shift"));

    click(screen, "btnUserClockIn");
    EXPECT_EQ(count(db, open), 1);
    EXPECT_TRUE(shown("btnClockOut") && shown("btnUserClockOut"));
    EXPECT_FALSE(shown("btnClockIn") || shown("btnUserClockIn"));
    EXPECT_TRUE(text("lblUserStatus").startsWith(QStringLiteral("You Have Been Clocked In Since ")));

    click(screen, "btnUserClockOut");
    EXPECT_EQ(count(db, open), 0);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM TIME_SHEET")), 1);
    EXPECT_EQ(text("lblUserStatus"), QStringLiteral("You Have No Open Shifts On File"));

    // Two open shifts (another terminal): nothing is offered until a manager corrects them.
    worked(db, kUser, QDateTime::currentDateTime().addSecs(-60), QDateTime());
    worked(db, kUser, QDateTime::currentDateTime().addSecs(-30), QDateTime());
    click(screen, "btnClockIn");
    // After the click, the screen is expected to show the several-open state, with no clock button
    // at all.
    EXPECT_FALSE(shown("btnClockIn") || shown("btnClockOut") || shown("btnUserClockIn") || shown("btnUserClockOut"));
    EXPECT_EQ(text("lblIntsructions"), QStringLiteral("Ask the manager for assistance."));
    EXPECT_EQ(text("lblUserStatus"), QStringLiteral("You have more than 1 open shift on file!"));

    click(screen, "btnFinished");
    // Finished hides the screen.
    EXPECT_FALSE(screen.isVisible());
}

TEST_P(TimeClockTest, ScreenShowsAndPrintsTheWeek)
{
    auto& db = this->db();
    const QDate today = QDate::currentDate();
    // seedWeek picks the week from today, so the check holds whichever weekday the test runs on.
    const QDate week = seedWeek(db, today);
    auto& context = this->context();
    context.current_user_id = kUser;
    QTemporaryDir spool;
    printing::Printing printing(config, spool.path(), false);
    frmTimeClock screen(context, printing);
    screen.show();
    const QString weekText = weekStartText(week);

    click(screen, "btnViewSchedule");
    EXPECT_TRUE(control(screen, "picViewSchedule")->isVisible());
    EXPECT_FALSE(control(screen, "picStatus")->isVisible());
    EXPECT_EQ(control<QLabel>(screen, "lblWeekStart")->text(), weekText);
    const QString schedule = control<QPlainTextEdit>(screen, "txt1")->toPlainText();
    // The panel shows the same text the service builds for today.
    EXPECT_EQ(schedule, scheduleText(context, today));
    EXPECT_EQ(dayLines(schedule).size(), 5);

    click(screen, "btnViewTimeCard");
    EXPECT_TRUE(control(screen, "picViewTimeCard")->isVisible());
    EXPECT_FALSE(control(screen, "picViewSchedule")->isVisible());
    EXPECT_EQ(control<QLabel>(screen, "lblWeekStartTimeCard")->text(), weekText);
    const QString card = control<QPlainTextEdit>(screen, "txtTimeSheet")->toPlainText();
    EXPECT_EQ(card, timeCardText(context, today));
    EXPECT_EQ(dayLines(card).size(), 3);

    // Each PRINT button prints its own panel's text.
    const QDir folder(printing.folderOf(printing.currentPrinter()));
    // Reads every .txt print file in the current printer's spool folder, in name order.
    const auto printed = [&] {
        QStringList texts;
        for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
        }
        return texts;
    };
    click(screen, "btnPrintTimeSheet");
    // The printed job is the card's text plus one trailing newline.
    EXPECT_EQ(printed(), QStringList{card + u'\n'});
    click(screen, "btnViewSchedule");
    // The schedule panel is brought back before its PRINT button is clicked.
    click(screen, "btnPrintSchedule");
    const QStringList jobs = printed();
    EXPECT_EQ(jobs.size(), 2);
    // contains is used rather than an index, so the order of the two files doesn't matter.
    EXPECT_TRUE(jobs.contains(schedule + u'\n'));
}

// Pictures of the three panels (see scripts/screenshots.sh).
TEST_P(TimeClockTest, Screenshots)
{
    const QString shots = test::screenshotFolder();
    // A screenshot folder must be set up for this test to run.
    ASSERT_FALSE(shots.isEmpty());
    seedWeek(db(), QDate::currentDate());
    context().current_user_id = kUser;
    QTemporaryDir spool;
    printing::Printing printing(config, spool.path(), false);
    frmTimeClock screen(context(), printing);
    screen.show();
    screen.saveScreenshots(shots);
}

// Each time clock test runs once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, TimeClockTest, test::kEngines, test::engineName);

}  // namespace
