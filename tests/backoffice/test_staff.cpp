// The staff editors: User IDs as typed, the employees' and job types' rules on
// both engines (an ID other rows carry stays, an employee with open checks
// stays, a renamed job type keeps its employees, a held one stays), passwords
// from older data, and the two windows: columns, lists, minors, the new row,
// refusals and deleting.

#include "backoffice/service/staff.h"
#include "backoffice/staffwindows.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/messages.h"
#include "core/passwords.h"
#include "schema/tablemodel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QBrush>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::s;
using Failure = schema::TableModel::Failure;

// Drives the staff service and windows through what they accept, refuse and leave in the database.
// StaffRules runs once per engine. It binds schema::TableModel to USERS or JOB_TYPES under
// employeeRule() or jobTypeRule() and checks which inserts, updates and deletes go through, the
// text left in lastError() and the rows that remain. It also calls the passwords functions
// directly. StaffWindows runs on SQLite only: it opens a StaffWindow, types into its
// ui::GridEditor and reads the boxes that test::messages() records. Each test seeds its rows
// through db() before binding a model or opening a window, and returns early when stopped() says
// so.
TEST(StaffIds, UserIdsAreWholeNumbersFrom1To99999)
{
    // Blanks around the number and leading zeros are accepted, so "00042" and " 42 " both give 42.
    // Anything over 99999, zero, a negative, a fraction, an empty or null value, or text with a
    // letter gives no value, which value_or turns into 0.
    const struct {
        QVariant typed;
        qint64 id;  // 0: refused
    } cases[] = {{s("00042"), 42},     {s(" 42 "), 42},    {QVariant(qlonglong(42)), 42},
                 {s("99999"), 99999},  {s("1"), 1},        {s("123456"), 0},
                 {s("12a45"), 0},      {s("0"), 0},        {s(""), 0},
                 {s("-5"), 0},         {QVariant(4.5), 0}, {QVariant(), 0},
                 {QVariant(100000), 0}};
    // Streams the typed text with each failure so the failing case is named in the output.
    for (const auto& c : cases) EXPECT_EQ(parseUserId(c.typed).value_or(0), c.id) << c.typed.toString().toStdString();
}

// Fixture run once per database engine. Its helpers seed USERS directly and read it back.
class StaffRules : public test::EngineTest {
protected:
    // Writes straight through db(), bypassing employeeRule, so tests can seed rows that other
    // tables then carry. PASSWORD is written only when one is given, so nullptr leaves the column
    // unset. ASSERT_TRUE in a void helper returns only from the helper, so the calling test
    // carries on after a failed seed.
    void addEmployee(qint64 id, const char* job = "SERVER", const char* password = nullptr)
    {
        db::Fields f{
            {s("USER_ID"), id}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}, {s("JOB_TYPE"), s(job)}};
        if (password) f.emplace_back(s("PASSWORD"), s(password));
        ASSERT_TRUE(db().insert(s("USERS"), f).ok()) << db().lastError().toStdString();
    }
    // Reads every USER_ID from the table in ascending order, so checks see what was stored and not
    // what a model holds.
    QStringList ids()
    {
        QStringList out;
        for (const auto& r : db().query(s("SELECT USER_ID FROM USERS ORDER BY USER_ID")).rows)
            out << QString::number(r.integer(u"USER_ID"));
        return out;
    }
    // Finds the model row by key by scanning, so no test relies on model row order. When the key
    // is absent it records a nonfatal failure and returns -1.
    int rowOf(const schema::TableModel& m, qint64 key)
    {
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.keyOf(r).toLongLong() == key) return r;
        ADD_FAILURE() << "no row " << key;
        return -1;
    }
};

// Employee 20002 is seeded first so that one case can collide with a taken ID. A lone space counts
// as a blank last name. Every case but ID 42 must be refused.
TEST_P(StaffRules, NewEmployeesNeedBothNamesAndAFreeIdFrom1To99999)
{
    if (stopped()) return;
    addEmployee(20002);
    schema::TableModel users(db());
    users.setRule(employeeRule());
    ASSERT_TRUE(users.bindTable(s("USERS"), s("USER_ID")));
    const struct {
        const char* first;
        const char* last;
        QVariant id;
        bool stored;
    } cases[] = {
        {"", "Lopez", 10001, false},           {"Maria", " ", 10001, false},     {"Maria", "Lopez", s("123456"), false},
        {"Maria", "Lopez", s("12a45"), false}, {"Maria", "Lopez", 20002, false}, {"Maria", "Lopez", QVariant(), false},
        {"Maria", "Lopez", 42, true},
    };
    for (const auto& c : cases) {
        const auto added =
            users.insert({{s("USER_ID"), c.id}, {s("FIRST_NAME"), s(c.first)}, {s("LAST_NAME"), s(c.last)}});
        EXPECT_EQ(added.ok, c.stored) << c.first << "/" << c.last << "/" << c.id.toString().toStdString();
        if (!c.stored) {
            // Every refusal carries the same kEmployeeRefusal text, whichever check failed.
            EXPECT_EQ(users.lastError(), kEmployeeRefusal.toString());
            EXPECT_EQ(users.lastFailure(), Failure::Refused);
        }
    }
    // Only the last case stored a row, and 42 sorts before the seeded 20002.
    EXPECT_EQ(ids(), (QStringList{s("42"), s("20002")}));

    // A stored employee: the same checks on every cell.
    users.reload();
    // The reload just above lets the model see the row stored by the insert loop as well as the
    // seeded one.
    const int sam = rowOf(users, 20002);
    EXPECT_FALSE(users.update(sam, s("LAST_NAME"), s("")));
    EXPECT_FALSE(users.update(sam, s("USER_ID"), 42));
    EXPECT_FALSE(users.update(sam, s("USER_ID"), 100000));
    // Giving a row its own ID again is not a clash, so the taken-ID check must leave out the row
    // being changed.
    EXPECT_TRUE(users.update(sam, s("USER_ID"), 20002));  // its own ID again
    EXPECT_TRUE(users.update(sam, s("USER_ID"), 20005));
    // 20002 became 20005, and the refused updates left nothing behind.
    EXPECT_EQ(ids(), (QStringList{s("42"), s("20005")}));
}

// Each carrier row points at one seeded employee from a different place: TIME_SHEET, SCHEDULE,
// MESSAGES as recipient (USER_ID stored as text) and as SENDER, a check's USER_ID, and a closed
// check's VOIDED_BY. Any one of them must block a change of that employee's ID, while other
// columns stay editable.
TEST_P(StaffRules, AUserIdThatChecksTimeSheetsSchedulesOrMessagesCarryIsNotChanged)
{
    if (stopped()) return;
    const QDateTime at(QDate(2024, 5, 15), QTime(9, 0));
    const struct {
        qint64 id;
        const char* table;
        db::Fields row;
    } carriers[] = {
        {20001, "TIME_SHEET", {{s("USER_ID"), 20001}, {s("shift_start"), at}}},
        {20002, "SCHEDULE", {{s("USER_ID"), 20002}, {s("SCH_DATE"), at}, {s("SHIFT_ID"), 1}}},
        {20003, "MESSAGES", {{s("USER_ID"), s("20003")}, {s("SENDER"), 10001}, {s("SUBJECT"), s("Hi")}}},
        {20004, "MESSAGES", {{s("USER_ID"), s("10001")}, {s("SENDER"), 20004}, {s("SUBJECT"), s("Hi")}}},
        {20005, "GUEST_CHECK_MASTER", {{s("USER_ID"), 20005}, {s("CLOSED"), true}}},
        {20006, "GUEST_CHECK_MASTER_CLOSED", {{s("CHECK_ID"), 7}, {s("USER_ID"), 10001}, {s("VOIDED_BY"), 20006}}},
    };
    // Seeds each employee and then its carrier row. The ASSERT names the table that refused a
    // seed.
    for (const auto& c : carriers) {
        addEmployee(c.id);
        ASSERT_TRUE(db().insert(s(c.table), c.row).ok()) << c.table << ": " << db().lastError().toStdString();
    }
    addEmployee(20007);  // carried by nothing
    schema::TableModel users(db());
    users.setRule(employeeRule());
    ASSERT_TRUE(users.bindTable(s("USERS"), s("USER_ID")));
    for (const auto& c : carriers) {
        // Moves each carried ID up by 100, to a value no employee holds, so only the carrier check
        // can refuse it.
        EXPECT_FALSE(users.update(rowOf(users, c.id), s("USER_ID"), c.id + 100)) << c.table;
        EXPECT_EQ(users.lastError(),
                  s("The User ID %1 cannot be changed: checks, time sheets, schedules or messages carry it.").arg(c.id))
            << c.table;
        // Other columns still change.
        EXPECT_TRUE(users.update(rowOf(users, c.id), s("FIRST_NAME"), s("Sue"))) << c.table;
    }
    // The uncarried employee's ID does change. This shows the refusals above came from the
    // carriers, not from a lock on USER_ID itself.
    EXPECT_TRUE(users.update(rowOf(users, 20007), s("USER_ID"), 20107));
    // Every carried ID is unchanged, although the first names were renamed.
    EXPECT_EQ(ids(), (QStringList{s("20001"), s("20002"), s("20003"), s("20004"), s("20005"), s("20006"), s("20107")}));
}

// Three employees each own one GUEST_CHECK_MASTER row, with CLOSED set to false, null and true.
// False and null both count as open and block the delete. The closed one is deleted, and its check
// and time sheet rows stay.
TEST_P(StaffRules, AnEmployeeWithOpenChecksIsNotDeletedAndOneWithoutLeavesTheRowsBehind)
{
    if (stopped()) return;
    for (const auto& [id, closed] :
         {std::pair{20002, QVariant(false)}, std::pair{20003, QVariant()}, std::pair{20004, QVariant(true)}}) {
        addEmployee(id);
        ASSERT_TRUE(db().insert(s("GUEST_CHECK_MASTER"), {{s("USER_ID"), id}, {s("CLOSED"), closed}}).ok());
    }
    // A time sheet row for the employee who can be deleted shows that the delete does not reach
    // into TIME_SHEET.
    ASSERT_TRUE(db().insert(s("TIME_SHEET"), {{s("USER_ID"), 20004}}).ok());
    schema::TableModel users(db());
    users.setRule(employeeRule());
    ASSERT_TRUE(users.bindTable(s("USERS"), s("USER_ID")));
    for (const qint64 open : {20002, 20003}) {
        EXPECT_FALSE(users.remove(rowOf(users, open))) << open;
        // The message counts the employee's open checks, which is one each here, hence "1 open
        // check(s)".
        EXPECT_EQ(
            users.lastError(),
            s("Employee %1 has 1 open check(s) and cannot be deleted until they are settled or voided.").arg(open));
    }
    EXPECT_TRUE(users.remove(rowOf(users, 20004)));
    EXPECT_EQ(ids(), (QStringList{s("20002"), s("20003")}));
    // All three check rows remain, including the deleted employee's.
    EXPECT_EQ(db().query(s("SELECT * FROM GUEST_CHECK_MASTER")).size(), 3);
    EXPECT_EQ(db().query(s("SELECT * FROM TIME_SHEET")).size(), 1);
}

// Renaming a job type rewrites JOB_TYPE in USERS for every employee holding it, whatever the case
// it was typed in. Blank names and names that clash with another type, ignoring case, are refused
// and change nothing. A type still held by employees is not deleted.
TEST_P(StaffRules, ARenamedJobTypeKeepsItsEmployeesAndOneStillHeldIsNotDeleted)
{
    if (stopped()) return;
    for (const char* job : {"SERVER", "BARTENDER"})
        ASSERT_TRUE(db().insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)}, {s("ALLOW_CASHIER"), true}}).ok());
    addEmployee(20002, "SERVER");
    addEmployee(20003, "server");  // typed in another case: the same job type
    addEmployee(30003, "BARTENDER");
    // Reads the employees' job types in ID order, so expected lists follow 20002, 20003, 30003.
    const auto jobsOfEmployees = [&] {
        QStringList out;
        for (const auto& r : db().query(s("SELECT JOB_TYPE FROM USERS ORDER BY USER_ID")).rows)
            out << r.text(u"JOB_TYPE");
        return out;
    };
    schema::TableModel jobs(db());
    jobs.setRule(jobTypeRule());
    ASSERT_TRUE(jobs.bindTable(s("JOB_TYPES"), s("JOB_ID")));
    // Rows are addressed by index below, and row 0 holds SERVER.
    ASSERT_EQ(jobs.rowCount(), 2);

    // Renaming SERVER to WAITER also moves both employees typed "SERVER" and "server", so both
    // read WAITER afterwards.
    ASSERT_TRUE(jobs.update(0, s("JOB_TYPE"), s("WAITER"))) << jobs.lastError().toStdString();
    EXPECT_EQ(jobsOfEmployees(), (QStringList{s("WAITER"), s("WAITER"), s("BARTENDER")}));
    // The renamed type keeps its place ahead of BARTENDER.
    EXPECT_EQ(jobTypeNames(db()), (QStringList{s("WAITER"), s("BARTENDER")}));

    // Refused names change nothing, neither the job type nor its employees.
    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"", "Please type a name for the job type."},
                   {"  ", "Please type a name for the job type."},
                   {"bartender", "There is already a job type named \"bartender\". Please type another name."}};
    // Blank and all-space names share one message. "bartender" clashes with BARTENDER although its
    // case differs, and the message quotes the name as typed.
    for (const auto& r : refused) {
        EXPECT_FALSE(jobs.update(0, s("JOB_TYPE"), s(r.name))) << r.name;
        EXPECT_EQ(jobs.lastError(), s(r.message));
    }
    EXPECT_EQ(jobsOfEmployees(), (QStringList{s("WAITER"), s("WAITER"), s("BARTENDER")}));
    // Inserts apply the same case-blind clash check: "Waiter" against WAITER.
    EXPECT_FALSE(jobs.insert({{s("JOB_TYPE"), s("Waiter")}}).ok);
    EXPECT_TRUE(jobs.update(0, s("ALLOW_CASHIER"), false));  // other columns: no rule

    // Deleting: held ones stay, a free one goes.
    EXPECT_FALSE(jobs.remove(0));
    // The count is the number of employees holding the type, two here after the rename.
    EXPECT_EQ(jobs.lastError(),
              s("\"WAITER\" is the job type of 2 employee(s). Give them another job type before deleting it."));
    // insert hands the stored row back in host.row, and append adds it to the model as row 2, so
    // remove(2) addresses HOST. Nobody holds HOST, so it is deleted.
    const auto host = jobs.insert({{s("JOB_TYPE"), s("HOST")}});
    ASSERT_TRUE(host.ok && host.row);
    jobs.append(*host.row);
    EXPECT_TRUE(jobs.remove(2));
    // Only HOST is gone, and WAITER survives its refused delete.
    EXPECT_EQ(jobTypeNames(db()), (QStringList{s("WAITER"), s("BARTENDER")}));
}

// A clear password from older data matches as given and is rewritten as a hash on the first
// successful check. An unset password yields NoPassword, and an unknown ID yields NoSuchUser.
TEST_P(StaffRules, PasswordsFromOlderDataAreAcceptedOnceAndThenKeptAsHashes)
{
    if (stopped()) return;
    addEmployee(10001, "MANAGER", "1234");
    addEmployee(20002, "SERVER", nullptr);
    const auto stored = [&](qint64 id) {
        return db().queryRow(s("SELECT PASSWORD FROM USERS WHERE USER_ID = ?"), {id})->text(u"PASSWORD");
    };
    using passwords::Verdict;
    // A wrong password must not trigger the rewrite, so the clear text is still stored after it.
    EXPECT_EQ(passwords::checkUserPassword(db(), 10001, s("9999")), Verdict::Mismatch);
    EXPECT_EQ(stored(10001), s("1234"));
    EXPECT_EQ(passwords::checkUserPassword(db(), 10001, s("1234")), Verdict::Match);
    // The success replaced the clear text with a hash, and the next check still matches against
    // that hash.
    EXPECT_TRUE(passwords::isHash(stored(10001)));
    EXPECT_EQ(passwords::checkUserPassword(db(), 10001, s("1234")), Verdict::Match);
    // An empty attempt fails against a set password. Against the unset one of 20002 the verdict is
    // NoPassword instead.
    EXPECT_EQ(passwords::checkUserPassword(db(), 10001, s("")), Verdict::Mismatch);
    EXPECT_EQ(passwords::checkUserPassword(db(), 20002, s("")), Verdict::NoPassword);
    // 30003 does not exist yet here; it is added just below.
    EXPECT_EQ(passwords::checkUserPassword(db(), 30003, s("x")), Verdict::NoSuchUser);

    // Every clear password left is hashed at once.
    addEmployee(30003, "SERVER", "pw");
    // Only 30003 still holds clear text: 10001 was hashed by the checks above and 20002 has none,
    // so one row is rewritten and a second pass finds nothing.
    EXPECT_EQ(passwords::hashClearPasswords(db()), 1);
    EXPECT_TRUE(passwords::matches(stored(30003), s("pw")));
    EXPECT_EQ(passwords::hashClearPasswords(db()), 0);
    // An employee without a password is left without one rather than given a hash.
    EXPECT_TRUE(stored(20002).isEmpty());
}

// Runs StaffRules once for each engine in test::kEngines, named by test::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, StaffRules, test::kEngines, test::engineName);

// ---- the windows --------------------------------------------------------------

class StaffWindows : public test::ScreenTest {
protected:
    // Builds the window before clearing test::messages(), so boxes raised while it was built are
    // not counted. Sets the recorded answer to yes, so confirmations are accepted unless a test
    // changes it.
    std::unique_ptr<StaffWindow> open(StaffWindow::Kind kind)
    {
        auto w = std::make_unique<StaffWindow>(context(), kind);
        test::messages().clear();
        test::messages().setAnswer(true);
        return w;
    }
    // Seeds two job types and two employees directly. The second employee has TIME_CLOCK_TYPE 1
    // and UNDER_21 set. Both have the clear password "1234", so the editor's hashing on opening
    // can be checked.
    void addStaff()
    {
        for (const char* job : {"MANAGER", "SERVER"})
            ASSERT_TRUE(db().insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)}}).ok());
        const struct {
            int id;
            const char *first, *last, *job;
            int clock;
            bool under21;
        } people[] = {{10001, "Maria", "Lopez", "MANAGER", 0, false}, {20003, "Ana", "Silva", "SERVER", 1, true}};
        for (const auto& p : people)
            ASSERT_TRUE(db().insert(s("USERS"), {{s("USER_ID"), p.id},
                                                 {s("FIRST_NAME"), s(p.first)},
                                                 {s("LAST_NAME"), s(p.last)},
                                                 {s("JOB_TYPE"), s(p.job)},
                                                 {s("TIME_CLOCK_TYPE"), p.clock},
                                                 {s("UNDER_21"), p.under21},
                                                 {s("PASSWORD"), s("1234")},
                                                 {s("PAY_BASIS"), 1},
                                                 {s("DATE_HIRED"), QDateTime(QDate(2016, 4, 11), QTime(0, 0))}})
                            .ok());
    }
    // Walks the columns in on-screen order, maps each visual position to its logical column and
    // keeps only the visible captions. The expectation therefore follows what the user sees, even
    // if sections were moved.
    static QStringList shownCaptions(const ui::GridEditor& grid)
    {
        QStringList captions;
        for (int v = 0; v < grid.model()->columnCount(); ++v) {
            const int c = grid.horizontalHeader()->logicalIndex(v);
            if (!grid.isColumnHidden(c)) captions << grid.model()->headerData(c, Qt::Horizontal).toString();
        }
        return captions;
    }
    // Finds the column by field name. The new-row test passes rowCount() as row to address the
    // pending row.
    static QModelIndex cell(const ui::GridEditor& grid, int row, const char* column)
    {
        return grid.model()->index(row, grid.columnOf(s(column)));
    }
};

// Checks the employee editor's visible captions in order, hidden fields, a header tooltip, the job
// type list, codes shown as text, the date display, password masking and the highlight for minors.
TEST_P(StaffWindows, TheEmployeeEditorShowsItsColumnsListsAndMinors)
{
    if (stopped()) return;
    addStaff();
    auto w = open(StaffWindow::Kind::Employees);
    EXPECT_EQ(w->windowTitle(), s("Employees"));
    ui::GridEditor* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(shownCaptions(*grid), (QStringList{s("USER ID"),
                                                 s("UNDER 18YO"),
                                                 s("UNDER 21YO"),
                                                 s("LAST NAME"),
                                                 s("FIRST NAME"),
                                                 s("JOB TYPE"),
                                                 s("DISABLE"),
                                                 s("Time Clock"),
                                                 s("PASSWORD"),
                                                 s("SSN"),
                                                 s("NOTES"),
                                                 s("USER LEVEL"),
                                                 s("MAILING ADDRESS"),
                                                 s("ZIP CODE"),
                                                 s("PHONE"),
                                                 s("DATE HIRED"),
                                                 s("DATE_RELEASED"),
                                                 s("SECURITY LEVEL"),
                                                 s("ACCESS CODE"),
                                                 s("PAY BASIS"),
                                                 s("PAY RATE"),
                                                 s("FINGERPRINT CODE"),
                                                 s("DRIVER LICENSE"),
                                                 s("DRIVER LICENSE EXPIRES"),
                                                 s("CAR INSURANCE COMPANY"),
                                                 s("CAR INSURANCE NUMBER"),
                                                 s("CAR INSURANCE EXPIRES"),
                                                 s("DRIVER"),
                                                 s("MANDATORY SCHEDULE")}));
    // These fields are bound but hidden, so columnOf still finds them.
    for (const char* hidden : {"TIPS_RECEIVED", "CAR_INSURANCE_NOTES", "LANGUAGE_ID"})
        EXPECT_TRUE(grid->isColumnHidden(grid->columnOf(s(hidden)))) << hidden;
    EXPECT_EQ(grid->model()->headerData(grid->columnOf(s("UNDER_18")), Qt::Horizontal, Qt::ToolTipRole).toString(),
              s("Check The Box If This Employee Is Under 18 YO"));
    EXPECT_EQ(w->jobTypeList(), (QStringList{s("MANAGER"), s("SERVER")}));
    // Stored codes show as text: TIME_CLOCK_TYPE 1 on row 1 reads "Optional Clock-In" and
    // PAY_BASIS 1 on row 0 reads "Hourly".
    EXPECT_EQ(cell(*grid, 1, "TIME_CLOCK_TYPE").data().toString(), s("Optional Clock-In"));
    EXPECT_EQ(cell(*grid, 0, "PAY_BASIS").data().toString(), s("Hourly"));
    // DATE_HIRED shows as month/day/year, with no leading zeros and no time.
    EXPECT_EQ(cell(*grid, 0, "DATE_HIRED").data().toString(), s("4/11/2016"));

    // Clear passwords from older data were hashed when the editor opened; the cell shows only that one is set.
    const QString stored = db().queryRow(s("SELECT PASSWORD FROM USERS WHERE USER_ID = 10001"))->text(u"PASSWORD");
    // The stored value is now a hash that still matches the seeded "1234".
    EXPECT_TRUE(passwords::matches(stored, s("1234")));
    EXPECT_TRUE(passwords::isHash(stored));
    // The cell shows some marker, but neither the clear text nor the hash scheme's name.
    const QString shownPassword = cell(*grid, 0, "PASSWORD").data().toString();
    EXPECT_FALSE(shownPassword.isEmpty());
    EXPECT_FALSE(shownPassword.contains(s("1234")) || shownPassword.contains(s("argon")));

    // Minors: bold on light red while a box is ticked.
    const auto highlighted = [&](int row) {
        // Judges a row by its LAST_NAME cell, which needs both the light red background and a bold
        // font.
        const QModelIndex i = cell(*grid, row, "LAST_NAME");
        return i.data(Qt::BackgroundRole).value<QBrush>().color() == QColor(255, 192, 192) &&
               i.data(Qt::FontRole).value<QFont>().bold();
    };
    // Only row 1 was seeded with UNDER_21, so only it starts highlighted. Ticking UNDER_18 on row
    // 0 turns the highlight on at once, and unticking turns it off.
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    ASSERT_TRUE(grid->setValue(0, s("UNDER_18"), true));
    EXPECT_TRUE(highlighted(0));
    ASSERT_TRUE(grid->setValue(0, s("UNDER_18"), false));
    EXPECT_FALSE(highlighted(0));

    // A job type added meanwhile is in the list once the editor is opened again.
    ASSERT_TRUE(db().insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s("HOST")}}).ok());
    // The open window keeps the list it read when built, so HOST is missing until a new window
    // reads the table.
    EXPECT_EQ(w->jobTypeList().size(), 2);
    EXPECT_EQ(open(StaffWindow::Kind::Employees)->jobTypeList(), (QStringList{s("MANAGER"), s("SERVER"), s("HOST")}));
}

// Types each case into the pending new row, then moves the current cell to row 0. Leaving the row
// makes it save. A refused case must raise only kEmployeeRefusal boxes titled "Employees"; the
// saved case raises none.
TEST_P(StaffWindows, ANewEmployeeTypedIntoTheNewRowIsRefusedWithTheMessageOrSaved)
{
    if (stopped()) return;
    addStaff();
    auto w = open(StaffWindow::Kind::Employees);
    ui::GridEditor* grid = w->grid();
    const struct {
        const char* first;
        const char* last;
        const char* id;
        bool saved;
    } cases[] = {{"", "Doe", "30001", false},   {"Jo", "", "30001", false},    {"Jo", "Doe", "123456", false},
                 {"Jo", "Doe", "12a45", false}, {"Jo", "Doe", "20003", false}, {"Jo", "Doe", "", false},
                 {"Jo", "Doe", "00042", true}};
    for (const auto& c : cases) {
        test::messages().clear();
        // rowCount() counts stored rows, so the new row sits at index pending, just below them.
        const int pending = grid->rowCount();
        grid->setCurrentIndex(cell(*grid, pending, "USER_ID"));
        grid->setValue(pending, s("USER_ID"), s(c.id));
        grid->setValue(pending, s("FIRST_NAME"), s(c.first));
        grid->setValue(pending, s("LAST_NAME"), s(c.last));
        grid->setCurrentIndex(cell(*grid, 0, "USER_ID"));  // the row is left
        const auto& boxes = test::messages().messages();
        if (c.saved) {
            EXPECT_TRUE(boxes.empty()) << c.id;
        } else {
            ASSERT_FALSE(boxes.empty()) << c.first << "/" << c.last << "/" << c.id;
            for (const auto& b : boxes) EXPECT_EQ(b.text, kEmployeeRefusal.toString()) << c.id;
            EXPECT_EQ(boxes[0].title, s("Employees"));
        }
        // Clears the pending row so each case starts from an empty new row.
        grid->discardPendingRow();
    }
    const auto saved = db().query(s("SELECT USER_ID, FIRST_NAME FROM USERS ORDER BY USER_ID"));
    // Two seeded rows plus the saved one. "00042" was stored as 42, which sorts first.
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.rows[0].integer(u"USER_ID"), 42);
    EXPECT_EQ(saved.rows[0].text(u"FIRST_NAME"), s("Jo"));

    // A stored cell refused shows its stored value again.
    test::messages().clear();
    // The saved row is taken to be the last grid row, and its key is checked before editing.
    const int jo = grid->rowCount() - 1;
    ASSERT_EQ(grid->keyOf(jo).toLongLong(), 42);
    // 10001 is taken, so the update is refused, the cell goes back to 42 and one box is shown.
    EXPECT_FALSE(grid->setValue(jo, s("USER_ID"), s("10001")));
    EXPECT_EQ(cell(*grid, jo, "USER_ID").data().toString(), s("42"));
    ASSERT_EQ(test::messages().messages().size(), 1U);
    // The grid's own type refusals are messages too.
    EXPECT_FALSE(grid->setValue(jo, s("PAY_RATE"), s("abc")));
    ASSERT_EQ(test::messages().messages().size(), 2U);
    // This second box carries the grid's own text, not kEmployeeRefusal.
    EXPECT_EQ(test::messages().messages()[1].text, s("\"abc\" is not a number"));
}

// A trigger makes the database itself abort NOTES updates, so the rule passes but the write fails.
// The user sees kEmployeeRefusal and the cell keeps its empty stored value. ERRORS_LOG gets one
// row with the editor's error ID and the database's text in error_extra.
TEST_P(StaffWindows, AWriteTheDatabaseRefusesShowsTheEditorsMessageAndIsLogged)
{
    if (stopped()) return;
    addStaff();
    auto w = open(StaffWindow::Kind::Employees);
    // The trigger uses SQLite syntax. It is created after the window opens, so only this update
    // meets it.
    ASSERT_TRUE(db().exec(s("CREATE TRIGGER NO_NOTES BEFORE UPDATE OF NOTES ON USERS "
                            "BEGIN SELECT RAISE(ABORT, 'notes are closed'); END"))
                    .ok());
    EXPECT_FALSE(w->grid()->setValue(0, s("NOTES"), s("Keys to the back door")));
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(test::messages().messages()[0].text, kEmployeeRefusal.toString());
    EXPECT_TRUE(cell(*w->grid(), 0, "NOTES").data().toString().isEmpty());
    const auto logged = db().query(s("SELECT ERROR_ID, error_extra FROM ERRORS_LOG"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.rows[0].text(u"ERROR_ID"), s("BO_EMP#0102"));
    EXPECT_TRUE(logged.rows[0].text(u"error_extra").contains(s("notes are closed")));
}

TEST_P(StaffWindows, DeleteSelectedAsksForAnEmployeeAndDeletesAFreeJobTypeAtOnce)
{
    if (stopped()) return;
    addStaff();
    auto employees = open(StaffWindow::Kind::Employees);
    employees->grid()->selectRow(0);
    // Answering no first must keep both rows. Both confirmations are recorded, hence two messages
    // below.
    test::messages().setAnswer(false);
    employees->deleteSelected();
    EXPECT_EQ(employees->grid()->rowCount(), 2);
    test::messages().setAnswer(true);
    employees->deleteSelected();
    ASSERT_EQ(test::messages().messages().size(), 2U);
    EXPECT_EQ(test::messages().messages()[0].title, s("Confirm Employee Delete"));
    EXPECT_EQ(test::messages().messages()[0].text,
              s("Are you sure you want to delete\n this employee. This action is permanent!"));
    EXPECT_EQ(db().query(s("SELECT * FROM USERS")).size(), 1);

    ASSERT_TRUE(db().insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s("HOST")}}).ok());
    // HOST is added before the window opens, so the window lists it as row 2.
    auto jobs = open(StaffWindow::Kind::JobTypes);
    EXPECT_EQ(jobs->windowTitle(), s("Job Type Configuration"));
    EXPECT_EQ(jobs->heading()->text(), s("Job Types  "));
    EXPECT_EQ(shownCaptions(*jobs->grid()),
              (QStringList{s("Job Type"), s("Declare Tips"), s("Cashier"), s("No Sale"), s("Manager Screen"),
                           s("Time Clock"), s("Messaging"), s("Remove Items"), s("Void Slip"), s("Back Office")}));
    // Integer division makes the expected width 233.
    EXPECT_EQ(jobs->grid()->columnWidth(jobs->grid()->columnOf(s("JOB_TYPE"))), 3500 / 15);
    jobs->grid()->selectRow(2);  // HOST: nobody holds it
    jobs->deleteSelected();
    // open() cleared the messages, so an empty list means the free type went without a
    // confirmation.
    EXPECT_TRUE(test::messages().messages().empty());
    jobs->grid()->selectRow(1);  // SERVER: Ana holds it
    jobs->deleteSelected();
    // The held type is refused with a single box, and both types remain.
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(jobTypeNames(db()), (QStringList{s("MANAGER"), s("SERVER")}));
}

// Saves one picture per window kind into test::screenshotFolder(), creating the folder first.
TEST_P(StaffWindows, ScreenshotsOfTheStaffEditors)
{
    if (stopped()) return;
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    addStaff();
    for (const auto& [kind, name] : {std::pair{StaffWindow::Kind::Employees, "staff_employees"},
                                     std::pair{StaffWindow::Kind::JobTypes, "staff_job_types"}}) {
        auto w = open(kind);
        w->resize(1000, 520);
        w->show();
        QCoreApplication::processEvents();  // the grid's scroll range follows its layout
        // save returns false if the file cannot be written, which fails the expectation.
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(s(name) + s(".png"))));
    }
}

}  // namespace

// Window tests run on SQLite only, which the trigger test's SQL needs.
INSTANTIATE_TEST_SUITE_P(Engines, StaffWindows, tamzo::test::kSQLiteOnly, tamzo::test::engineName);
