// The database layer on both engines: binding, reading by name, exact money,
// failures that leave the connection usable, transactions as a whole.

#include "common/fixtures.h"
#include "core/db/database.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

using tamzo::Money;
using tamzo::db::Database;
using tamzo::db::Engine;
using tamzo::schema::columnSqlType;
using tamzo::schema::ColumnType;

namespace {

// Fixture run once per engine through the instantiation at the end of the file. Each test calls
// createItems itself, so every test builds its own ITEMS table and no test depends on rows left by
// another.
class DatabaseLayer : public tamzo::test::EmptyEngineTest {
protected:
    // A small table with one column of every logical type.
    static void createItems(Database& db)
    {
        // Every column type comes from columnSqlType for this engine, so one logical schema is
        // spelled correctly on each engine. The eight arguments fill %1 to %8 in order: Counter
        // for ID, Text for ITEM_NAME, Money for PRICE, and so on.
        const Engine e = db.engine();
        const QString sql =
            QStringLiteral(
                "CREATE TABLE ITEMS (ID %1, ITEM_NAME %2, PRICE %3, QTY %4, RATE %5, ENABLED %6, STAMP %7, NOTES %8)")
                .arg(columnSqlType(ColumnType::Counter, e), columnSqlType(ColumnType::Text, e),
                     columnSqlType(ColumnType::Money, e), columnSqlType(ColumnType::Integer, e),
                     columnSqlType(ColumnType::Number, e), columnSqlType(ColumnType::YesNo, e),
                     columnSqlType(ColumnType::DateTime, e), columnSqlType(ColumnType::Memo, e));
        // Only PostgreSQL runs this step, and it runs before the table is created. IF NOT EXISTS
        // lets it run again on a database that already has the extension.
        if (e == Engine::PostgreSQL) {
            ASSERT_TRUE(db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")).ok());
        }
        // ASSERT inside a void helper returns only from the helper. If the table cannot be
        // created, the failure is recorded but the calling test keeps running.
        ASSERT_TRUE(db.exec(sql).ok()) << db.lastError().toStdString();
    }
};

// Checks that each logical type written by insert comes back through its typed reader, and that
// table names, column names and text comparisons all ignore case.
TEST_P(DatabaseLayer, BoundValuesRoundTripAndNamesCompareWithoutCase)
{
    auto& db = this->db();
    createItems(db);
    const QDateTime stamp(QDate(2026, 12, 13), QTime(18, 5, 9));
    const QString tricky = QStringLiteral("O'Brien's \"Fish\" & Chips; DROP TABLE ITEMS; --");
    const auto ins = db.insert(QStringLiteral("ITEMS"),
                               {{QStringLiteral("ITEM_NAME"), tricky},
                                {QStringLiteral("PRICE"), QVariant::fromValue(Money::fromRaw(123456789))},
                                {QStringLiteral("QTY"), 42},
                                {QStringLiteral("RATE"), 0.0825},
                                {QStringLiteral("ENABLED"), true},
                                {QStringLiteral("STAMP"), stamp},
                                {QStringLiteral("NOTES"), QVariant()}},
                               QStringLiteral("ID"));
    ASSERT_TRUE(ins.ok()) << ins.status.message.toStdString();
    EXPECT_GT(ins.key, 0);

    // The name is found with its apostrophes, in another case, through a bound value.
    const auto r = db.query(QStringLiteral("SELECT * FROM items WHERE item_name = ?"), {tricky.toUpper()});
    ASSERT_TRUE(r.ok()) << r.status.message.toStdString();
    ASSERT_EQ(r.size(), 1);
    const auto& row = r.rows.front();
    // Readers accept the column name in any case, such as "id" or "Item_Name".
    EXPECT_EQ(row.integer(u"id"), ins.key);
    EXPECT_EQ(row.text(u"Item_Name"), tricky);
    // The raw value 123456789 must come back unchanged, with no rounding on the way.
    EXPECT_EQ(row.money(u"PRICE"), Money::fromRaw(123456789));
    EXPECT_EQ(row.integer(u"qty"), 42);
    EXPECT_DOUBLE_EQ(row.number(u"RATE"), 0.0825);
    EXPECT_TRUE(row.yesNo(u"ENABLED"));
    EXPECT_EQ(row.dateTime(u"STAMP"), stamp);
    EXPECT_TRUE(row.isNull(u"NOTES"));
    // A column that does not exist is reported as absent by has() and as null by isNull(), rather
    // than as an error.
    EXPECT_FALSE(row.has(u"NO_SUCH_COLUMN"));
    EXPECT_TRUE(row.isNull(u"NO_SUCH_COLUMN"));

    // LIKE ignores case too, and the table survived the text above.
    EXPECT_EQ(
        db.query(QStringLiteral("SELECT ID FROM ITEMS WHERE ITEM_NAME LIKE ?"), {QStringLiteral("o'brien%")}).size(),
        1);
    // Yes/no compares with TRUE and FALSE and with a bound bool.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM ITEMS WHERE ENABLED = TRUE")).size(), 1);
    // The only row has ENABLED true, so binding false must match nothing.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM ITEMS WHERE ENABLED = ?"), {false}).size(), 0);
    // Date-times compare with bound date-times.
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM ITEMS WHERE STAMP >= ? AND STAMP < ?"),
                       {stamp.addSecs(-1), stamp.addSecs(1)})
                  .size(),
              1);
}

// Checks that raw Money values survive storage unchanged, including negatives and values above 32
// bits such as 10000000001.
TEST_P(DatabaseLayer, MoneyIsExactToTheTenThousandth)
{
    auto& db = this->db();
    createItems(db);
    const std::vector<std::int64_t> amounts = {
        0, 1, -1, 99995, 125000, -123456789, 10000000001, 99999999999, 9223372036854775807LL / 100};
    // Each row sets only ITEM_NAME and PRICE. The ORDER BY ID below assumes that IDs rise in
    // insert order, so row i holds amounts[i].
    for (const auto raw : amounts)
        ASSERT_TRUE(
            db.insert(QStringLiteral("ITEMS"), {{QStringLiteral("ITEM_NAME"), QString::number(raw)},
                                                {QStringLiteral("PRICE"), QVariant::fromValue(Money::fromRaw(raw))}})
                .ok());
    const auto r = db.query(QStringLiteral("SELECT ITEM_NAME, PRICE FROM ITEMS ORDER BY ID"));
    ASSERT_EQ(r.size(), static_cast<int>(amounts.size()));
    // The index is streamed with the failure, so a mismatch names the amount that broke.
    for (size_t i = 0; i < amounts.size(); ++i) EXPECT_EQ(r.rows[i].money(u"price").raw(), amounts[i]) << i;

    // Sums of many small amounts stay exact (0.0001 a thousand times is 0.1).
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM ITEMS")).ok());
    // Runs 1000 inserts of raw 1 as one transaction. The lambda returns false at the first failed
    // insert, so a partial batch is rolled back instead of being summed.
    ASSERT_TRUE(db.transaction([](Database& d) {
        for (int i = 0; i < 1000; ++i)
            if (!d.insert(QStringLiteral("ITEMS"), {{QStringLiteral("PRICE"), QVariant::fromValue(Money::fromRaw(1))}})
                     .ok())
                return false;
        return true;
    }));
    const auto sum = db.query(QStringLiteral("SELECT SUM(PRICE) AS S FROM ITEMS"));
    ASSERT_TRUE(sum.ok());
    // SUM over the column, read through the alias S, must come back as Money with raw value 1000.
    // This means the aggregate keeps the exact representation on both engines.
    EXPECT_EQ(sum.rows.front().money(u"S"), Money::fromRaw(1000));
}

// Checks that a failure shows up in both the result and lastError, and that the next statement on
// the same connection still runs.
TEST_P(DatabaseLayer, AFailedStatementIsReportedAndTheNextOneWorks)
{
    auto& db = this->db();
    createItems(db);
    // An unknown column gives ok() false, a non-empty message, and a non-empty lastError.
    const auto bad = db.query(QStringLiteral("SELECT NO_SUCH_COLUMN FROM ITEMS"));
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.status.message.isEmpty());
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE (A) VALUES (?)"), {1}).ok());
    EXPECT_FALSE(db.insert(QStringLiteral("ITEMS; DROP TABLE ITEMS"), {{QStringLiteral("QTY"), 1}}).ok());
    EXPECT_FALSE(db.insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY) VALUES (1); --"), 1}}).ok());

    EXPECT_TRUE(db.insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY"), 7}}).ok());
    const auto good = db.query(QStringLiteral("SELECT QTY FROM ITEMS"));
    ASSERT_TRUE(good.ok());
    ASSERT_EQ(good.size(), 1);
    EXPECT_EQ(good.rows.front().integer(u"QTY"), 7);
    // A successful statement clears lastError, so lastError only ever describes the most recent
    // call.
    EXPECT_TRUE(db.lastError().isEmpty());
}

// Checks that a transaction keeps all of its work or none of it, including when transactions are
// nested.
TEST_P(DatabaseLayer, ATransactionCommitsOrRollsBackAsAWhole)
{
    auto& db = this->db();
    createItems(db);
    // Each call runs a fresh query, so it shows the committed state after each transaction.
    auto count = [&] { return db.query(QStringLiteral("SELECT ID FROM ITEMS")).size(); };
    auto add = [](Database& d, int qty) {
        return d.insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY"), qty}}).ok();
    };

    // A failing statement in the middle: nothing of the work stays, even
    // though the work itself goes on and says yes.
    auto s = db.transaction([&](Database& d) {
        add(d, 1);
        add(d, 2);
        // The lambda ignores this result and later returns true. The transaction must still notice
        // the failure and discard every insert, including the one made after the failure.
        d.exec(QStringLiteral("INSERT INTO NO_SUCH_TABLE (A) VALUES (1)"));
        add(d, 3);
        return true;
    });
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(count(), 0);

    // The work refusing: rolled back.
    s = db.transaction([&](Database& d) { return add(d, 1) && false; });
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(count(), 0);

    // An inner refusal rolls back the outer transaction too.
    s = db.transaction([&](Database& d) {
        add(d, 1);
        // The inner transaction's result is ignored and the outer work returns true. Even so, the
        // outer transaction must fail and keep no rows.
        d.transaction([&](Database& inner) { return add(inner, 2) && false; });
        return true;
    });
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(count(), 0);

    // Success: every row, and a second connection sees them at once.
    s = db.transaction([&](Database& d) { return add(d, 1) && add(d, 2) && add(d, 3); });
    EXPECT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(count(), 3);
    // connectAgain opens a separate connection to the same test database. It sees all three rows
    // straight away, so the commit is complete by the time transaction returns.
    auto other = testDatabase().connectAgain();
    EXPECT_EQ(other->query(QStringLiteral("SELECT ID FROM ITEMS")).size(), 3);
    // The connection works normally after all of it.
    EXPECT_TRUE(add(db, 4));
    EXPECT_EQ(count(), 4);
}

TEST_P(DatabaseLayer, GeneratedKeysComeFromTheInsert)
{
    auto& db = this->db();
    createItems(db);
    // Inserts from a second connection are interleaved with inserts from this one. Keys must still
    // rise across connections, a < b < c.
    auto other = testDatabase().connectAgain();
    const auto a = db.insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY"), 1}}, QStringLiteral("ID"));
    const auto b = other->insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY"), 2}}, QStringLiteral("ID"));
    const auto c = db.insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY"), 3}}, QStringLiteral("ID"));
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    EXPECT_LT(a.key, b.key);
    EXPECT_LT(b.key, c.key);
    // The key generated on the other connection, bound as a value, finds the row with QTY 2.
    const auto r = db.query(QStringLiteral("SELECT QTY FROM ITEMS WHERE ID = ?"), {b.key});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows.front().integer(u"QTY"), 2);
}

// Checks that each value comes back with the same QVariant type whether the ID is bound or written
// into the SQL text, and that a bound copy of the value finds the stored row.
TEST_P(DatabaseLayer, ValuesComeBackAsTheSameTypesOnBothEngines)
{
    auto& db = this->db();
    createItems(db);
    QString longText;
    // 40000 repetitions of non-ASCII text make a long Memo value, so both length and encoding are
    // checked.
    for (int i = 0; i < 40000; ++i) longText += QStringLiteral("Küche ½ ¯ ") + QString::number(i);
    const QDateTime stamp(QDate(2026, 12, 13), QTime(18, 5, 9));
    // One case per stored value. expected gives both the value and the QVariant type that must be
    // read back.
    struct Case {
        const char* column;
        QVariant bound;
        QVariant expected;  // its type too; invalid: null
    };
    // An int comes back as qlonglong, and Money comes back as its raw qlonglong. A date-time, a
    // date or a time comes back as text: a date gets midnight and a bare time gets the fixed date
    // shown in its case. An empty string stays empty, while a null QString and an invalid QVariant
    // both read back as NULL.
    const std::vector<Case> cases = {
        {"QTY", 42, qlonglong(42)},
        {"QTY", qlonglong(9007199254740993LL), qlonglong(9007199254740993LL)},  // not exact as a double
        {"PRICE", QVariant::fromValue(Money::fromRaw(-123456789)), qlonglong(-123456789)},
        {"RATE", 0.1, 0.1},
        {"RATE", 1.0 / 3, 1.0 / 3},
        {"ITEM_NAME", QStringLiteral("Küche ½ ¯"), QStringLiteral("Küche ½ ¯")},
        {"NOTES", longText, longText},
        {"NOTES", QStringLiteral(""), QStringLiteral("")},  // empty is not null
        {"NOTES", QString(), QVariant()},
        {"NOTES", QVariant(), QVariant()},
        {"STAMP", stamp, QStringLiteral("2026-12-13 18:05:09")},
        {"STAMP", QDate(2026, 2, 1), QStringLiteral("2026-02-01 00:00:00")},
        {"STAMP", QTime(7, 30), QStringLiteral("1899-12-30 07:30:00")},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        // Failures are labelled with the column and the first 40 characters of the bound value,
        // which keeps the long text out of the log.
        SCOPED_TRACE(column.toStdString() + " = " + c.bound.toString().left(40).toStdString());
        // Each case inserts a new row with only that column set, and its ID is used to read it
        // back.
        const auto ins = db.insert(QStringLiteral("ITEMS"), {{column, c.bound}}, QStringLiteral("ID"));
        ASSERT_TRUE(ins.ok()) << ins.status.message.toStdString();
        // With a bound value and without one: the same types.
        for (const auto& r :
             {db.query(QStringLiteral("SELECT %1 FROM ITEMS WHERE ID = ?").arg(column), {ins.key}),
              db.query(QStringLiteral("SELECT %1 FROM ITEMS WHERE ID = %2").arg(column).arg(ins.key))}) {
            ASSERT_TRUE(r.ok()) << r.status.message.toStdString();
            ASSERT_EQ(r.size(), 1);
            const QVariant v = r.rows.front().value(0);
            // An invalid expected value means NULL. The type check is skipped, and so is the
            // lookup by value further down.
            if (!c.expected.isValid()) {
                EXPECT_TRUE(r.rows.front().isNull(column));
                continue;
            }
            // The type is compared first, so a mismatch such as int against qlonglong is reported
            // with the actual type name.
            EXPECT_EQ(v.metaType(), c.expected.metaType()) << v.metaType().name();
            EXPECT_EQ(v, c.expected);
        }
        // A bound value finds what it stored.
        if (c.expected.isValid() && !c.expected.toString().isEmpty()) {
            // Runs only for cases with a non-empty, non-null expected value. It must find exactly
            // one row, so within one column no two such cases may store equal values. For STAMP,
            // the bound date, time or date-time must match the stored value.
            const auto found = db.query(QStringLiteral("SELECT ID FROM ITEMS WHERE %1 = ?").arg(column), {c.bound});
            ASSERT_TRUE(found.ok()) << found.status.message.toStdString();
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.rows.front().integer(u"ID"), ins.key);
        }
    }
    // Date-times read as date-times and as text.
    const auto r = db.query(QStringLiteral("SELECT STAMP FROM ITEMS WHERE STAMP = ?"), {stamp});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows.front().dateTime(u"STAMP"), stamp);
    EXPECT_EQ(r.rows.front().text(u"STAMP"), QStringLiteral("2026-12-13 18:05:09"));
}

// Checks that only a ? outside quotes and comments counts as a placeholder.
TEST_P(DatabaseLayer, PlaceholdersAreCountedOutsideQuotesAndComments)
{
    auto& db = this->db();
    createItems(db);
    ASSERT_TRUE(db.insert(QStringLiteral("ITEMS"),
                          {{QStringLiteral("ITEM_NAME"), QStringLiteral("it's ?")}, {QStringLiteral("QTY"), 3}})
                    .ok());
    // Here ? appears in a double-quoted alias, a line comment, a single-quoted string with a
    // doubled quote, and a block comment. Only the ? after QTY = is a placeholder, so exactly one
    // value is needed.
    const QString sql = QStringLiteral(
        "SELECT ITEM_NAME AS \"what?\" FROM ITEMS -- one value?\n"
        "WHERE ITEM_NAME = 'it''s ?' /* ? */ AND QTY = ?");
    const auto r = db.query(sql, {3});
    ASSERT_TRUE(r.ok()) << r.status.message.toStdString();
    ASSERT_EQ(r.size(), 1);
    // The quoted alias keeps its ? and can be read by that name.
    EXPECT_EQ(r.rows.front().text(u"what?"), QStringLiteral("it's ?"));
    // Too few or too many values: refused, and the statement still works.
    EXPECT_FALSE(db.query(sql).ok());
    EXPECT_FALSE(db.query(sql, {3, 4}).ok());
    EXPECT_EQ(db.query(sql, {3}).size(), 1);
}

// Checks that running the same SQL text again after ALTER TABLE returns the new column. The test
// name says the statement is kept prepared between runs.
TEST_P(DatabaseLayer, AStatementKeptPreparedFollowsAChangedTable)
{
    auto& db = this->db();
    createItems(db);
    ASSERT_TRUE(db.insert(QStringLiteral("ITEMS"), {{QStringLiteral("QTY"), 5}}).ok());
    const QString sql = QStringLiteral("SELECT * FROM ITEMS WHERE QTY = ?");
    const auto before = db.query(sql, {5});
    ASSERT_EQ(before.size(), 1);
    EXPECT_FALSE(before.rows.front().has(u"EXTRA"));

    // The new column's type comes from columnSqlType, so the ALTER is spelled correctly on each
    // engine.
    ASSERT_TRUE(
        db.exec(QStringLiteral("ALTER TABLE ITEMS ADD COLUMN EXTRA ") + columnSqlType(ColumnType::Integer, db.engine()))
            .ok());
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE ITEMS SET EXTRA = ?"), {7}).ok());
    const auto after = db.query(sql, {5});
    ASSERT_TRUE(after.ok()) << after.status.message.toStdString();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.rows.front().integer(u"EXTRA"), 7);
}

TEST_P(DatabaseLayer, AConnectionTheServerDroppedIsOpenedAgain)
{
    // Only PostgreSQL has a separate server process that can be ended.
    if (GetParam() != Engine::PostgreSQL) GTEST_SKIP() << "an embedded database has no server";
    auto& db = this->db();
    createItems(db);
    const QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM ITEMS WHERE QTY > ?");
    ASSERT_TRUE(db.query(sql, {0}).ok());  // prepared on the first connection
    const auto pid = db.query(QStringLiteral("SELECT pg_backend_pid() AS PID"));
    ASSERT_EQ(pid.size(), 1);
    // A second connection ends the first connection's server process, so db is left holding a
    // dropped connection.
    auto other = testDatabase().connectAgain();
    // Waits until the server process has ended.
    ASSERT_TRUE(
        other->query(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid.rows.front().integer(u"PID")}).ok());

    // The first query after the drop must succeed, so db has to reopen the connection and prepare
    // the statement again. COUNT is 0 because ITEMS is empty.
    const auto r = db.query(sql, {0});
    ASSERT_TRUE(r.ok()) << r.status.message.toStdString();
    EXPECT_EQ(r.rows.front().integer(u"N"), 0);
    EXPECT_NE(db.query(QStringLiteral("SELECT pg_backend_pid() AS PID")).rows.front().integer(u"PID"),
              pid.rows.front().integer(u"PID"));
}

// Runs each DatabaseLayer test once for every entry in kEngines, and names each run with
// engineName.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseLayer, tamzo::test::kEngines, tamzo::test::engineName);

// Checks that a conninfo string is parsed into fields, and that describe() leaves the password
// out.
TEST(ConnectionInfo, ReadsConninfoAndNeverShowsThePassword)
{
    QString error;
    // The single-quoted password holds a space and a backslash-escaped quote. The unrecognised
    // sslmode pair is kept as it stands in options.
    const auto info = tamzo::db::ConnectionInfo::fromConninfo(
        QStringLiteral("host=10.0.0.5 port=5544 dbname=pos user=tamzo password='s3cr et\\'x' sslmode=require"), &error);
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_EQ(info->engine, Engine::PostgreSQL);
    EXPECT_EQ(info->host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(info->port, 5544);
    EXPECT_EQ(info->database, QStringLiteral("pos"));
    EXPECT_EQ(info->user, QStringLiteral("tamzo"));
    EXPECT_EQ(info->password, QStringLiteral("s3cr et'x"));
    EXPECT_EQ(info->options, QStringLiteral("sslmode=require"));
    EXPECT_FALSE(info->describe().contains(QStringLiteral("s3cr")));

    // Three strings are refused: one with a port above 65535, one without dbname, and one with a
    // word that has no =. Each is streamed with its failure.
    for (const char* bad : {"host=x port=99999 dbname=a", "host=x user=y", "dbname=a garbage"})
        EXPECT_FALSE(tamzo::db::ConnectionInfo::fromConninfo(QString::fromLatin1(bad), &error)) << bad;
}

// Checks that opening a SQLite path that does not exist fails and leaves nothing on disk.
TEST(ConnectionInfo, AMissingSqliteFileIsNotCreatedByOpening)
{
    QTemporaryDir dir;
    // The DATA subfolder does not exist in the new temporary directory.
    const QString path = dir.filePath(QStringLiteral("DATA/POS.DBX"));
    Database db(tamzo::db::ConnectionInfo::sqlite(path));
    // Opening fails, a later query also fails, and no file appears at the path.
    EXPECT_FALSE(db.open().ok);
    EXPECT_FALSE(db.query(QStringLiteral("SELECT 1")).ok());
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
