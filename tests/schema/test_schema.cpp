// The schema on both engines: every table, column and view in place and in
// order, the saved queries' figures on a small fixture, versions and upgrades.

#include "common/fixtures.h"
#include "schema/schema.h"
#include "schema/tablemodel.h"

#include <gtest/gtest.h>

using tamzo::Money;
using tamzo::db::Database;
using tamzo::db::Engine;
namespace schema = tamzo::schema;

namespace {

// Each TEST_P below runs once for every engine in tamzo::test::kEngines. The tests take db() as
// holding the full current schema, since the first test checks exactly that without creating
// anything.
class Schema : public tamzo::test::EngineTest {};

TEST_P(Schema, EveryTableColumnAndViewExistsInOrder)
{
    auto& db = this->db();
    // checkSchema collects each discrepancy into report.problems instead of stopping at the first,
    // so joining them with newlines shows every one when the expectation fails.
    const auto report = schema::checkSchema(db);
    EXPECT_TRUE(report.ok()) << report.problems.join(u'\n').toStdString();
    EXPECT_EQ(schema::schemaVersion(db), schema::kSchemaVersion);

    // "SELECT *" grids and positional readers see the columns in declared order.
    for (const schema::Table& t : schema::tables()) {
        // The WHERE 1 = 0 filter returns no rows but still yields the result's column names, so
        // the order is compared without any data. quote() sends each declared name as written.
        const auto r = db.query(QStringLiteral("SELECT * FROM ") + db.quote(t.name) + QStringLiteral(" WHERE 1 = 0"));
        ASSERT_TRUE(r.ok()) << t.name.toStdString();
        // The counts are compared first, so the indexed loop below cannot read past the result's
        // columns.
        ASSERT_EQ(r.columns.size(), static_cast<qsizetype>(t.columns.size())) << t.name.toStdString();
        // Names are compared in lower case, so an engine that reports identifiers in another case
        // still passes, while a column in the wrong place does not.
        for (size_t i = 0; i < t.columns.size(); ++i)
            EXPECT_EQ(r.columns[static_cast<qsizetype>(i)].toLower(), t.columns[i].name.toLower())
                << t.name.toStdString();
    }
}

TEST_P(Schema, TheCheckFindsWhatIsMissing)
{
    auto& db = this->db();
    // A view and a table are both removed, so the check is shown to report missing objects of each
    // kind, by name, in one report.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP VIEW qryModifiers")).ok());
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE TIP_STATUS")).ok());
    const auto report = schema::checkSchema(db);
    EXPECT_FALSE(report.ok());
    const QString all = report.problems.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("qryModifiers"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("TIP_STATUS"))) << all.toStdString();
}

TEST_P(Schema, TextComparesWithoutCaseAndYesNoWithTrueFalse)
{
    auto& db = this->db();
    // Only the name, a category and two yes/no columns are written. Every other column keeps its
    // default, which the SPC_TIME_A query below relies on.
    ASSERT_TRUE(db.insert(QStringLiteral("MENU_ITEMS"), {{QStringLiteral("MENU_ITEM"), QStringLiteral("Fish & Chips")},
                                                         {QStringLiteral("MENU_CATEGORY"), QStringLiteral("Seafood")},
                                                         {QStringLiteral("DISABLED"), false},
                                                         {QStringLiteral("MODIFIER_GROUP_007"), true}})
                    .ok());
    // The bound "FISH & chips" and the literal 'SEAFOOD' both differ in case from what was stored.
    // One row back shows that text equality ignores case for parameters and literals alike.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM MENU_ITEMS WHERE MENU_ITEM = ? AND MENU_CATEGORY = 'SEAFOOD'"),
                       {QStringLiteral("FISH & chips")})
                  .size(),
              1);
    // Yes/no values written as C++ bools must match the SQL TRUE and FALSE literals on every
    // engine.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM MENU_ITEMS WHERE MODIFIER_GROUP_007 = TRUE AND DISABLED = FALSE"))
                  .size(),
              1);
    // A yes/no column never written reads as no.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM MENU_ITEMS WHERE SPC_TIME_A = FALSE")).size(), 1);
    // Mixed-case and reserved-word column names work as written.
    ASSERT_TRUE(
        db.insert(QStringLiteral("TABLE_ROOMS"), {{QStringLiteral("Caption"), QStringLiteral("Patio")},
                                                  {QStringLiteral("Default"), true},
                                                  {QStringLiteral("TABLE_NAME"), QStringLiteral("TABLE_CHART_B")}})
            .ok());
    // caption is written unquoted in lower case, and "default" is quoted as a reserved word. The
    // row accessor then finds the caption under CAPTION.
    const auto room = db.query(QStringLiteral("SELECT caption, TABLE_NAME FROM TABLE_ROOMS WHERE \"default\" = TRUE"));
    ASSERT_EQ(room.size(), 1);
    EXPECT_EQ(room.rows.front().text(u"CAPTION"), QStringLiteral("Patio"));
}

// A small day of sales: three settled checks on two terminals by two servers,
// one open check, one voided check, one archived voided check, and a shift.
void loadSalesFixture(Database& db)
{
    // An ASSERT inside the lambda returns only from the lambda, so a failed insert stops neither
    // the fixture nor the test. The caller checks HasFatalFailure afterwards.
    auto user = [&](int id, const char* first, const char* last, const char* job) {
        ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), id},
                                                        {QStringLiteral("FIRST_NAME"), QString::fromLatin1(first)},
                                                        {QStringLiteral("LAST_NAME"), QString::fromLatin1(last)},
                                                        {QStringLiteral("JOB_TYPE"), QString::fromLatin1(job)}})
                        .ok());
    };
    user(20002, "Sam", "Carter", "SERVER");
    user(20003, "Ana", "Silva", "SERVER");
    // Customer 1 is the placeholder the plain checks use. Customer 7 is the named guest whose name
    // the void reports must show.
    ASSERT_TRUE(db.insert(QStringLiteral("CUSTOMERS"),
                          {{QStringLiteral("CUSTOMER_ID"), 1}, {QStringLiteral("NAME"), QStringLiteral("DINE IN")}})
                    .ok());
    ASSERT_TRUE(db.insert(QStringLiteral("CUSTOMERS"),
                          {{QStringLiteral("CUSTOMER_ID"), 7}, {QStringLiteral("NAME"), QStringLiteral("Jo Park")}})
                    .ok());

    // One row of GUEST_CHECK_MASTER. A negative minutesToSettle makes the check open: a blank
    // transaction type, CLOSED false and no TIME_CLOSED.
    struct Check {
        int user;
        const char* terminal;
        int hour;
        int minutesToSettle;  // -1: still open
        std::int64_t subCents, taxCents;
        int guests;
        bool isVoid;
        int customer;
    };
    // The saved-query figures derive from these rows. The first three are the settled checks, with
    // subtotals of 7050 and tax of 582. The fourth is open and the fifth voided, and both must
    // stay out of the revenue views.
    const Check checks[] = {
        {20002, "TERMINAL01", 11, 30, 2000, 165, 2, false, 1},  // $20.00 + $1.65
        {20002, "TERMINAL02", 11, 45, 1050, 87, 1, false, 1},   // $10.50 + $0.87
        {20003, "TERMINAL01", 18, 60, 4000, 330, 4, false, 7},  // $40.00 + $3.30
        {20003, "TERMINAL01", 19, -1, 999, 82, 3, false, 1},    // open
        {20002, "TERMINAL02", 12, 10, 500, 41, 2, true, 7},     // voided
    };
    for (const Check& c : checks) {
        // Every check is written at five past its hour on one day, and the settle time adds
        // minutesToSettle: 18:05 plus 60 gives 19:05. On TERMINAL01 the 30- and 60-minute checks
        // average 45.
        const QDateTime written(QDate(2026, 12, 12), QTime(c.hour, 5));
        // Naming CHECK_ID as the key column makes insert return the generated key in m.key, which
        // the detail lines below use.
        const auto m = db.insert(
            QStringLiteral("GUEST_CHECK_MASTER"),
            {{QStringLiteral("CUSTOMER_ID"), c.customer},
             {QStringLiteral("TABLE_STRING"), QStringLiteral("12")},
             {QStringLiteral("TERMINAL_ID"), QString::fromLatin1(c.terminal)},
             {QStringLiteral("VOID"), c.isVoid},
             {QStringLiteral("VOID_REASON"), c.isVoid ? QStringLiteral("Walked Out") : QString()},
             {QStringLiteral("GUESTS"), c.guests},
             {QStringLiteral("USER_ID"), c.user},
             {QStringLiteral("DATE"), written},
             {QStringLiteral("ORDER_TYPE"), QStringLiteral("DINE IN")},
             {QStringLiteral("TRANSACTION_TYPE"), c.minutesToSettle < 0 ? QStringLiteral(" ") : QStringLiteral("CASH")},
             {QStringLiteral("CLOSED"), c.minutesToSettle >= 0},
             {QStringLiteral("TIME_CLOSED"),
              c.minutesToSettle < 0 ? QVariant() : QVariant(written.addSecs(60 * c.minutesToSettle))},
             {QStringLiteral("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(c.subCents))},
             {QStringLiteral("TAX"), QVariant::fromValue(Money::fromCents(c.taxCents))}},
            QStringLiteral("CHECK_ID"));
        ASSERT_TRUE(m.ok()) << m.status.message.toStdString();
        // Two lines a check: a regular item and a modifier splitting the subtotal.
        const std::int64_t modifier = 50;
        // The two lines sum to the subtotal, so a 2000-cent check becomes a 1950 REGULAR line and
        // a 50 MODIFIER line. Over the three settled checks that makes 6900 and 150.
        for (const auto& [type, cents] : {std::pair{"REGULAR", c.subCents - modifier}, std::pair{"MODIFIER", modifier}})
            ASSERT_TRUE(db.insert(QStringLiteral("GUEST_CHECK_DETAILS"),
                                  {{QStringLiteral("CHECK_ID"), m.key},
                                   {QStringLiteral("ITEM_NAME"), QString::fromLatin1(type)},
                                   {QStringLiteral("ITEM_TYPE"), QString::fromLatin1(type)},
                                   {QStringLiteral("PRICE"), QVariant::fromValue(Money::fromCents(cents))}})
                            .ok());
    }
    // An archived, voided check from an earlier drawer.
    ASSERT_TRUE(db.insert(QStringLiteral("GUEST_CHECK_MASTER_CLOSED"),
                          {{QStringLiteral("CHECK_ID"), 900},
                           {QStringLiteral("USER_ID"), 20003},
                           {QStringLiteral("VOID"), true},
                           {QStringLiteral("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(700))},
                           {QStringLiteral("TAX"), QVariant::fromValue(Money::fromCents(58))}})
                    .ok());
    // A finished shift of 8.5 hours and an open one.
    ASSERT_TRUE(db.insert(QStringLiteral("TIME_SHEET"),
                          {{QStringLiteral("USER_ID"), 20002},
                           {QStringLiteral("shift_start"), QDateTime(QDate(2026, 12, 12), QTime(9, 0))},
                           {QStringLiteral("shift_end"), QDateTime(QDate(2026, 12, 12), QTime(17, 30))}})
                    .ok());
    // This shift has no shift_end, so its TOTAL_HOURS must come back null. It also starts a day
    // later, outside the date range of the editor filter below.
    ASSERT_TRUE(db.insert(QStringLiteral("TIME_SHEET"),
                          {{QStringLiteral("USER_ID"), 20003},
                           {QStringLiteral("shift_start"), QDateTime(QDate(2026, 12, 13), QTime(16, 0))}})
                    .ok());
    // Group number 1 is the one Cheddar and Swiss point to, which gives them the description
    // Cheese in qryModifiers.
    ASSERT_TRUE(db.insert(QStringLiteral("MODIFIER_GROUP_LIST"),
                          {{QStringLiteral("MODIFIER_GROUP"), QStringLiteral("MODIFIER_GROUP_001")},
                           {QStringLiteral("MODIFIER_GROUP_NUMBER"), 1},
                           {QStringLiteral("MODIFIER_GROUP_DESCRIPTION"), QStringLiteral("Cheese")}})
                    .ok());
    for (const char* name : {"Cheddar", "Swiss"})
        ASSERT_TRUE(db.insert(QStringLiteral("MODIFIERS"),
                              {{QStringLiteral("MODIFIER_NAME"), QString::fromLatin1(name)},
                               {QStringLiteral("MODIFIER_GROUP_NUMBER"), 1},
                               {QStringLiteral("PRICE"), QVariant::fromValue(Money::fromCents(75))}})
                        .ok());
    // Group 99 has no row in MODIFIER_GROUP_LIST and no price is written, yet qryModifiers must
    // still list this modifier, with a null group description.
    ASSERT_TRUE(db.insert(QStringLiteral("MODIFIERS"), {{QStringLiteral("MODIFIER_NAME"), QStringLiteral("Orphan")},
                                                        {QStringLiteral("MODIFIER_GROUP_NUMBER"), 99}})
                    .ok());
}

TEST_P(Schema, SavedQueriesGiveTheFiguresTheirReadersUse)
{
    auto& db = this->db();
    loadSalesFixture(db);
    // ASSERT failures inside loadSalesFixture return only from the helper, so the test stops here
    // instead of checking figures against a half-loaded day.
    if (HasFatalFailure()) return;
    // Runs a query and records a non-fatal failure with the SQL text if it fails. It still returns
    // the result, so the size assertions that follow report what came back.
    auto one = [&](const char* sql, const tamzo::db::Params& params = {}) {
        const auto r = db.query(QString::fromLatin1(sql), params);
        EXPECT_TRUE(r.ok()) << sql;
        return r;
    };

    // Revenue: the three settled, not voided checks.
    auto r = one("SELECT * FROM qrySalesByTransactionType");
    // All three settled checks are CASH, so the view yields one row. Subtotals are
    // 2000+1050+4000=7050, tax is 165+87+330=582 and the total is 7632; the open 999 and the
    // voided 500 are not counted.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0].money(u"SumOfSUB_TOTAL"), Money::fromCents(7050));
    EXPECT_EQ(r.rows[0].money(u"SumOfTAX"), Money::fromCents(582));
    EXPECT_EQ(r.rows[0].integer(u"CountofCHECK_ID"), 3);
    // No check had a DISCOUNT written, so its sum is null, yet Total still comes out as subtotal
    // plus tax.
    EXPECT_TRUE(r.rows[0].isNull(u"SumOfDiscount"));
    EXPECT_EQ(r.rows[0].money(u"Total"), Money::fromCents(7632));

    // Detail lines of the settled, non-voided checks are grouped by item type. MODIFIER gives
    // 3×50=150 and REGULAR gives 1950+1000+3950=6900; sorted by ITEM_TYPE, MODIFIER comes first.
    r = one("SELECT * FROM qrySalesByTransactionType_ItemType ORDER BY ITEM_TYPE");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.rows[0].text(u"ITEM_TYPE"), QStringLiteral("MODIFIER"));
    EXPECT_EQ(r.rows[0].money(u"SumOfPRICE"), Money::fromCents(150));
    EXPECT_EQ(r.rows[1].money(u"SumOfPRICE"), Money::fromCents(6900));

    // Hour 11 holds the first two checks: 2165+1137=3302 with 2+1 guests. Hour 18 holds the third.
    // The open 19:05 check and the voided 12:05 check add no hour.
    r = one("SELECT * FROM qrySalesByHour ORDER BY HOUR_OF_DAY");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.rows[0].integer(u"HOUR_OF_DAY"), 11);
    EXPECT_EQ(r.rows[0].integer(u"check_count"), 2);
    EXPECT_EQ(r.rows[0].money(u"Total"), Money::fromCents(3302));
    EXPECT_EQ(r.rows[0].integer(u"guest_count"), 3);
    EXPECT_EQ(r.rows[1].integer(u"HOUR_OF_DAY"), 18);

    // Carter has the two settled 11 o'clock checks, 3302 in total with 3 guests. Silva's open
    // check is left out, leaving her only the 18:05 check.
    r = one("SELECT * FROM qrySalesByServer ORDER BY LAST_NAME");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.rows[0].text(u"LAST_NAME"), QStringLiteral("Carter"));
    EXPECT_EQ(r.rows[0].text(u"FIRST_NAME"), QStringLiteral("Sam"));
    EXPECT_EQ(r.rows[0].money(u"Total"), Money::fromCents(3302));
    EXPECT_EQ(r.rows[0].integer(u"check_count"), 2);
    EXPECT_EQ(r.rows[0].integer(u"guests_count"), 3);

    // Both views group by terminal and carry the same figures. TERMINAL01 holds checks 1 and 3,
    // 2165+4330=6495 with 2+4 guests. TERMINAL02 keeps only its 1137 check, since its other check
    // is voided.
    for (const char* view : {"qrySalesByTerminal", "qryServingTimeReport"}) {
        // one() takes a C string, so the formatted SQL goes through a temporary byte array. That
        // array lives until the end of the statement, which is long enough for the query.
        r = one(QStringLiteral("SELECT * FROM %1 ORDER BY TERMINAL_ID")
                    .arg(QString::fromLatin1(view))
                    .toLatin1()
                    .constData());
        ASSERT_EQ(r.size(), 2) << view;
        EXPECT_EQ(r.rows[0].text(u"TERMINAL_ID"), QStringLiteral("TERMINAL01"));
        EXPECT_EQ(r.rows[0].money(u"Total"), Money::fromCents(6495));
        EXPECT_EQ(r.rows[0].integer(u"check_count"), 2);
        EXPECT_EQ(r.rows[0].integer(u"guests_count"), 6);
    }
    // The lower-case literal matches TERMINAL01 because text compares without case. The 30- and
    // 60-minute settle times average 45.
    r = one("SELECT * FROM qryServingTimeReport WHERE TERMINAL_ID = 'terminal01'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(r.rows[0].number(u"avg_minutes"), 45.0, 0.01);

    // Only the live voided check appears. Its TOTAL is 500+41=541, the server is shown as first
    // name and last initial, and the customer name comes from CUSTOMERS.
    r = one("SELECT * FROM qryVoidsCurrent");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.columns.size(), 12);
    EXPECT_EQ(r.rows[0].money(u"TOTAL"), Money::fromCents(541));
    EXPECT_EQ(r.rows[0].text(u"SERVER"), QStringLiteral("Sam C."));
    EXPECT_EQ(r.rows[0].text(u"CUSTOMER_NAME"), QStringLiteral("Jo Park"));
    EXPECT_EQ(r.rows[0].text(u"VOID_REASON"), QStringLiteral("Walked Out"));
    // qryVoidsAll adds the archived check 900 from GUEST_CHECK_MASTER_CLOSED. Sorted by CHECK_ID,
    // it comes after the live voided check.
    r = one("SELECT * FROM qryVoidsAll ORDER BY CHECK_ID");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.rows[1].integer(u"CHECK_ID"), 900);
    EXPECT_EQ(r.rows[1].text(u"SERVER"), QStringLiteral("Ana S."));

    // Sorted by name, the rows are Cheddar, Orphan and Swiss. The Orphan row shows that a modifier
    // without a group is kept, with a null description.
    r = one("SELECT * FROM qryModifiers ORDER BY MODIFIER_NAME");
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.rows[0].text(u"MODIFIER_GROUP_DESCRIPTION"), QStringLiteral("Cheese"));
    EXPECT_EQ(r.rows[1].text(u"MODIFIER_NAME"), QStringLiteral("Orphan"));
    EXPECT_TRUE(r.rows[1].isNull(u"MODIFIER_GROUP_DESCRIPTION"));

    // The time-sheet editor's filter: shifts starting in a date range, by job type.
    r = one("SELECT * FROM qryTimeSheetEdit WHERE SHIFT_START >= ? AND SHIFT_START <= ? AND JOB_TYPE = ?",
            {QDateTime(QDate(2026, 12, 12), QTime(0, 0)), QDateTime(QDate(2026, 12, 12), QTime(23, 59, 59)),
             QStringLiteral("server")});
    // The range covers 12 December only, and "server" matches the stored SERVER without case. Only
    // Sam's 9:00 to 17:30 shift qualifies: 8.5 hours, with a shift date at that day's midnight.
    ASSERT_EQ(r.size(), 1);
    // JOB_TYPE must be the view's first column. The name is compared in lower case, so either
    // engine's identifier case passes.
    EXPECT_EQ(r.columns.value(0).toLower(), QStringLiteral("job_type"));
    EXPECT_NEAR(r.rows[0].number(u"TOTAL_HOURS"), 8.5, 1e-9);
    EXPECT_EQ(r.rows[0].dateTime(u"SHIFT_DATE"), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    EXPECT_EQ(r.rows[0].text(u"USER_NAME"), QStringLiteral("Sam Carter"));
    // Ana's shift is the only one without an end, and its hours stay null instead of being
    // computed from a missing time.
    r = one("SELECT * FROM qryTimeSheetEdit WHERE shift_end IS NULL");
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r.rows[0].isNull(u"TOTAL_HOURS"));
}

TEST_P(Schema, VersionsMigrateForwardAndRefuseTheUnknown)
{
    auto& db = this->db();
    // On a database already at kSchemaVersion, migrate succeeds and leaves the version unchanged.
    EXPECT_TRUE(schema::migrate(db).ok);  // already current: nothing to do
    EXPECT_EQ(schema::schemaVersion(db), schema::kSchemaVersion);

    // A version 1 database (no record of refused sign-ins) keeps its rows.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE INVALID_LOGINS")).ok());
    // Dropping INVALID_LOGINS and storing version 1 imitates a version 1 database. The
    // VOID_REASONS row written next must survive the upgrade.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = 1")).ok());
    ASSERT_TRUE(
        db.insert(QStringLiteral("VOID_REASONS"), {{QStringLiteral("VOID_REASON"), QStringLiteral("Kept")}}).ok());
    // Before migrating, the check must flag the missing table, so it is the upgrade below that
    // brings the table back.
    EXPECT_FALSE(schema::checkSchema(db).ok());
    const auto upgraded = schema::migrate(db);
    EXPECT_TRUE(upgraded.ok) << upgraded.message.toStdString();
    EXPECT_EQ(schema::schemaVersion(db), schema::kSchemaVersion);
    EXPECT_TRUE(schema::checkSchema(db).ok()) << schema::checkSchema(db).problems.join(u'\n').toStdString();
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM VOID_REASONS WHERE VOID_REASON = 'Kept'")).size(), 1);

    // A stored version above kSchemaVersion must be refused, with a message that says the database
    // is newer.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = ?"), {schema::kSchemaVersion + 1}).ok());
    const auto newer = schema::migrate(db);
    EXPECT_FALSE(newer.ok);
    EXPECT_TRUE(newer.message.contains(QStringLiteral("newer"))) << newer.message.toStdString();

    // Without the SCHEMA_VERSION table, the version reads as 0 and migrate refuses to work on the
    // database.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE SCHEMA_VERSION")).ok());
    EXPECT_EQ(schema::schemaVersion(db), 0);
    EXPECT_FALSE(schema::migrate(db).ok);
}

TEST_P(Schema, AVersion5DatabaseGainsTheCardAttemptsWithOneOpenAttemptACheck)
{
    auto& db = this->db();
    // Version 5 had no card attempts.
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE CARD_TRANSACTIONS")).ok());
    // Dropping CARD_TRANSACTIONS and storing 5 imitates version 5. migrate must then create the
    // table, bring the version to 6 and keep the VOID_REASONS row.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE SCHEMA_VERSION SET VERSION = 5")).ok());
    ASSERT_TRUE(
        db.insert(QStringLiteral("VOID_REASONS"), {{QStringLiteral("VOID_REASON"), QStringLiteral("Kept")}}).ok());
    EXPECT_FALSE(schema::checkSchema(db).ok());
    const auto upgraded = schema::migrate(db);
    ASSERT_TRUE(upgraded.ok) << upgraded.message.toStdString();
    EXPECT_EQ(schema::schemaVersion(db), 6);
    EXPECT_TRUE(schema::checkSchema(db).ok()) << schema::checkSchema(db).problems.join(u'\n').toStdString();
    EXPECT_EQ(db.query(QStringLiteral("SELECT * FROM VOID_REASONS WHERE VOID_REASON = 'Kept'")).size(), 1);

    // Closed attempts of a check are many; PENDING and UNKNOWN together one at most.
    const auto attempt = [&](qint64 checkId, const char* state) {
        return db
            .insert(QStringLiteral("CARD_TRANSACTIONS"),
                    {{QStringLiteral("CHECK_ID"), checkId}, {QStringLiteral("STATE"), QString::fromLatin1(state)}},
                    QStringLiteral("CARD_TRANSACTION_ID"))
            .ok();
    };
    // Check 7 takes any number of DECLINED rows and one UNKNOWN. While that UNKNOWN row exists, a
    // PENDING or a second UNKNOWN is refused.
    EXPECT_TRUE(attempt(7, "DECLINED"));
    EXPECT_TRUE(attempt(7, "DECLINED"));
    EXPECT_TRUE(attempt(7, "UNKNOWN"));
    EXPECT_FALSE(attempt(7, "PENDING"));
    EXPECT_FALSE(attempt(7, "UNKNOWN"));
    // The limit holds per check, so check 8 may have its own PENDING. An APPROVED row for check 7
    // is also accepted beside its UNKNOWN.
    EXPECT_TRUE(attempt(8, "PENDING"));
    EXPECT_TRUE(attempt(7, "APPROVED"));
    // Once every attempt of check 7 is DECLINED, no PENDING or UNKNOWN row remains, so a new
    // PENDING is accepted.
    EXPECT_TRUE(db.exec(QStringLiteral("UPDATE CARD_TRANSACTIONS SET STATE = 'DECLINED' WHERE CHECK_ID = 7")).ok());
    EXPECT_TRUE(attempt(7, "PENDING"));
    // Attempts are found by check and by start through their indexes.
    const auto indexes =
        db.query(db.engine() == Engine::PostgreSQL
                     ? QStringLiteral("SELECT indexname AS N FROM pg_indexes WHERE tablename = 'card_transactions'")
                     : QStringLiteral("SELECT name AS N FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                      "'CARD_TRANSACTIONS' AND sql IS NOT NULL"));
    // Names are upper-cased and sorted, so PostgreSQL's lower-case catalog names and SQLite's
    // names compare alike and in a fixed order. On SQLite, sql IS NOT NULL leaves out the indexes
    // SQLite makes itself.
    QStringList names;
    for (const auto& row : indexes.rows) names << row.text(u"N").toUpper();
    names.sort();
    // Only names with the IX_ prefix are compared, so indexes of other names do not affect the
    // result.
    EXPECT_EQ(names.filter(QStringLiteral("IX_")),
              QStringList({QStringLiteral("IX_CARD_TRANSACTIONS_CHECK_ID"), QStringLiteral("IX_CARD_TRANSACTIONS_OPEN"),
                           QStringLiteral("IX_CARD_TRANSACTIONS_STARTED")}));
}

TEST_P(Schema, CountersContinuePastRowsWrittenWithTheirKeys)
{
    auto& db = this->db();
    // Keys 1, 2, 3 and 41 are written explicitly, without going through the counter.
    for (int id : {1, 2, 3, 41})
        ASSERT_TRUE(db.insert(QStringLiteral("CUSTOMERS"), {{QStringLiteral("CUSTOMER_ID"), id}}).ok());
    // After syncCounters, the next generated CUSTOMER_ID must be 42. That is one past the highest
    // key written, not one past the four rows.
    ASSERT_TRUE(schema::syncCounters(db).ok);
    const auto next = db.insert(QStringLiteral("CUSTOMERS"), {{QStringLiteral("NAME"), QStringLiteral("New")}},
                                QStringLiteral("CUSTOMER_ID"));
    ASSERT_TRUE(next.ok()) << next.status.message.toStdString();
    EXPECT_EQ(next.key, 42);
}

TEST_P(Schema, TableModelWritesEachChangeWithBoundValues)
{
    auto& db = this->db();
    // The model is tied to db. bindTable, bindQuery and reload choose and read its rows, while
    // insert, update and remove go to the database.
    schema::TableModel model(db);
    // An unknown table is refused with a message that quotes its name. An unknown key column on a
    // real table is refused as well, leaving no table bound.
    EXPECT_FALSE(model.bindTable(QStringLiteral("NO_SUCH"), QStringLiteral("ID")));
    EXPECT_EQ(model.lastError(), QStringLiteral("\"NO_SUCH\" is not a table of this database"));
    EXPECT_FALSE(model.bindTable(QStringLiteral("MENU_ITEMS"), QStringLiteral("NOPE")));
    EXPECT_EQ(model.table(), nullptr);

    // A counter key: the new row comes back with it; text with quotes is a value, never SQL.
    ASSERT_TRUE(model.bindTable(QStringLiteral("menu_items"), QStringLiteral("id")));
    EXPECT_EQ(model.keyColumn(), QStringLiteral("ID"));
    // insert hands back the written row, with its generated key, in added.row. The model holds
    // that row only after append.
    const schema::TableModel::Inserted added = model.insert({{QStringLiteral("MENU_ITEM"), QStringLiteral("Fish")}});
    ASSERT_TRUE(added.ok) << model.lastError().toStdString();
    ASSERT_TRUE(added.row);
    model.append(*added.row);
    ASSERT_EQ(model.rowCount(), 1);
    // The text holds quotes, a statement separator and a comment marker. Reading it back unchanged
    // from both the model and the table shows that update passes it as a bound value.
    const QString name = QStringLiteral("Fish 'n' Chips\"; DELETE FROM MENU_ITEMS; --");
    ASSERT_TRUE(model.update(0, QStringLiteral("MENU_ITEM"), name));
    ASSERT_TRUE(model.update(0, QStringLiteral("PRICE"), QVariant::fromValue(Money::fromCents(725))));
    EXPECT_EQ(model.rows()[0].text(u"MENU_ITEM"), name);
    EXPECT_EQ(model.rows()[0].money(u"PRICE"), Money::fromCents(725));
    EXPECT_EQ(db.query(QStringLiteral("SELECT MENU_ITEM FROM MENU_ITEMS")).first()->text(u"MENU_ITEM"), name);

    // Gone behind its back: the update fails and the row held stays as read.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM MENU_ITEMS")).ok());
    // The update finds no row under the held key and fails, naming the table. The held PRICE stays
    // at 725.
    EXPECT_FALSE(model.update(0, QStringLiteral("PRICE"), QVariant::fromValue(Money::fromCents(1))));
    EXPECT_EQ(model.lastError(), QStringLiteral("The row is no longer in MENU_ITEMS"));
    EXPECT_EQ(model.rows()[0].money(u"PRICE"), Money::fromCents(725));
    // reload reads the table again, dropping the stale row.
    ASSERT_TRUE(model.reload());
    EXPECT_EQ(model.rowCount(), 0);

    // A text key: given with the row; changing the key reads the row back under the new one.
    ASSERT_TRUE(model.bindTable(QStringLiteral("JOB_TYPES"), QStringLiteral("JOB_TYPE"),
                                QStringLiteral("JOB_TYPE LIKE ?"), {QStringLiteral("T%")}));
    // The filter binds T% as a value, so only job types starting with T are read. A new row
    // without its text key is refused, since no counter can supply one.
    EXPECT_FALSE(model.insert({{QStringLiteral("ALLOW_CASHIER"), true}}).ok);
    EXPECT_EQ(model.lastError(), QStringLiteral("A new row of JOB_TYPES needs its JOB_TYPE"));
    const auto host = model.insert({{QStringLiteral("JOB_TYPE"), QStringLiteral("TESTER")}});
    ASSERT_TRUE(host.ok && host.row);
    model.append(*host.row);
    // Changing the key column makes the model hold the new key, so keyOf returns TASTER and the
    // next update still finds the row.
    ASSERT_TRUE(model.update(0, QStringLiteral("JOB_TYPE"), QStringLiteral("TASTER")));
    EXPECT_EQ(model.keyOf(0), QVariant(QStringLiteral("TASTER")));
    ASSERT_TRUE(model.update(0, QStringLiteral("ALLOW_CASHIER"), true));
    EXPECT_TRUE(model.rows()[0].yesNo(u"ALLOW_CASHIER"));
    // remove deletes the row from the database, and drop removes it from the model. The empty
    // reload confirms both.
    ASSERT_TRUE(model.remove(0));
    model.drop(0);
    ASSERT_TRUE(model.reload());
    EXPECT_EQ(model.rowCount(), 0);

    // A query is read-only.
    ASSERT_TRUE(model.bindQuery(QStringLiteral("SELECT COUNT(*) AS N FROM JOB_TYPES")));
    EXPECT_EQ(model.rowCount(), 1);
    // A model bound to a query has no table to write, so the change is refused with this message.
    EXPECT_FALSE(model.update(0, QStringLiteral("N"), 3));
    EXPECT_EQ(model.lastError(), QStringLiteral("This list cannot be changed"));
}

// Runs every Schema test once for each engine in kEngines, naming each run with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Schema, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
