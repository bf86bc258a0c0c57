// DDL for both engines, the saved queries as views, the version row, the
// schema check and the forward migrations.

#include "schema/reportsql.h"
#include "schema/schema.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tamzo::schema {

using db::Engine;

namespace {

using reportsql::hoursBetween;

// The table holding the VERSION row: schemaVersion reads its MAX, and migrate updates it.
constexpr QStringView kVersionTable = u"SCHEMA_VERSION";

QString q(const QString& name, Engine e)
{
    return db::Database::quoteIdentifier(name, e);
}

// Truncates a timestamp to midnight of its day. SQLite's date() drops the time and datetime()
// turns the result back into a timestamp, so both engines yield a timestamp at 00:00.
QString dateOnly(const QString& expr, Engine e)
{
    return e == Engine::PostgreSQL ? QStringLiteral("date_trunc('day', %1)").arg(expr)
                                   : QStringLiteral("datetime(date(%1))").arg(expr);
}

// Shared by both void views; M is the master-table alias that voidsFrom uses.
constexpr QStringView kVoidCheck = u"M.VOID = TRUE";

// Builds the first name, a space, the last name's first letter and a dot. A missing user gives "
// ." because both name parts fall back to empty.
QString serverName(const QString& u)
{
    return QStringLiteral("COALESCE(%1.FIRST_NAME, '') || ' ' || COALESCE(substr(%1.LAST_NAME, 1, 1), '') || '.'")
        .arg(u);
}

// The LEFT JOINs keep a voided check whose user or customer has gone. Customer ids 1 to 3 show as
// 'General Customer' instead of a name, and TOTAL treats a null subtotal or tax as 0. DATE is
// quoted per engine; the other names are not.
QString voidsFrom(const QString& masterTable, Engine e)
{
    return QStringLiteral(
               "SELECT M.%1 AS %1, M.CHECK_ID AS CHECK_ID, M.SUB_TOTAL AS SUB_TOTAL, M.TAX AS TAX, "
               "COALESCE(M.SUB_TOTAL, 0) + COALESCE(M.TAX, 0) AS TOTAL, %2 AS SERVER, M.CUSTOMER_ID AS CUSTOMER_ID, "
               "CASE WHEN M.CUSTOMER_ID IN (1, 2, 3) THEN 'General Customer' ELSE C.NAME END AS CUSTOMER_NAME, "
               "M.GUESTS AS GUESTS, M.TABLE_STRING AS TABLE_STRING, M.VOID_REASON AS VOID_REASON, M.VOIDED_BY AS "
               "VOIDED_BY "
               "FROM %3 M LEFT JOIN USERS U ON U.USER_ID = M.USER_ID "
               "LEFT JOIN CUSTOMERS C ON C.CUSTOMER_ID = M.CUSTOMER_ID WHERE %4")
        .arg(q(QStringLiteral("DATE"), e), serverName(QStringLiteral("U")), masterTable, kVoidCheck);
}

using Cols = std::vector<Column>;
using CT = ColumnType;

// Renders the SQL once for each engine, so each View carries both texts together with the column
// list checkSchema compares against.
View makeView(const QString& name, Cols columns, const std::function<QString(Engine)>& sql)
{
    View v;
    v.name = name;
    v.columns = std::move(columns);
    v.sqlite = sql(Engine::SQLite);
    v.postgres = sql(Engine::PostgreSQL);
    return v;
}

std::vector<View> buildViews()
{
    std::vector<View> v;
    // Shared by qrySalesByTerminal and, with one extra column, qryServingTimeReport.
    const Cols terminalCols{{QStringLiteral("TERMINAL_ID"), CT::Text},
                            {QStringLiteral("Total"), CT::Money},
                            {QStringLiteral("check_count"), CT::Integer},
                            {QStringLiteral("guests_count"), CT::Integer}};

    // The revenue totals of the checks settled since the last drawer reset.
    v.push_back(makeView(QStringLiteral("qrySalesByTransactionType"),
                         {{QStringLiteral("SumOfSUB_TOTAL"), CT::Money},
                          {QStringLiteral("SumOfTAX"), CT::Money},
                          {QStringLiteral("CountofCHECK_ID"), CT::Integer},
                          {QStringLiteral("SumOfDiscount"), CT::Money},
                          {QStringLiteral("Total"), CT::Money}},
                         [](Engine e) { return reportsql::totals(e, {}); }));

    // Sales of those checks by line type.
    v.push_back(makeView(QStringLiteral("qrySalesByTransactionType_ItemType"),
                         {{QStringLiteral("ITEM_TYPE"), CT::Text}, {QStringLiteral("SumOfPRICE"), CT::Money}},
                         [](Engine e) { return reportsql::itemTypes(e, {}); }));

    // Settled checks by the hour of the day they were written.
    v.push_back(makeView(QStringLiteral("qrySalesByHour"),
                         {{QStringLiteral("HOUR_OF_DAY"), CT::Integer},
                          {QStringLiteral("check_count"), CT::Integer},
                          {QStringLiteral("Total"), CT::Money},
                          {QStringLiteral("guest_count"), CT::Integer}},
                         [](Engine e) { return reportsql::byHour(e, {}); }));

    // Sales per server, carrying the server's names and USER_ID.
    v.push_back(makeView(QStringLiteral("qrySalesByServer"),
                         {{QStringLiteral("LAST_NAME"), CT::Text},
                          {QStringLiteral("FIRST_NAME"), CT::Text},
                          {QStringLiteral("Total"), CT::Money},
                          {QStringLiteral("check_count"), CT::Integer},
                          {QStringLiteral("guests_count"), CT::Integer},
                          {QStringLiteral("USER_ID"), CT::Integer}},
                         [](Engine e) { return reportsql::byServer(e, {}); }));

    // Each report view passes the same empty second argument to its reportsql builder.
    v.push_back(makeView(QStringLiteral("qrySalesByTerminal"), terminalCols,
                         [](Engine e) { return reportsql::byTerminal(e, {}); }));

    // Per terminal as above, with the average minutes from writing a check to
    // settling it.
    Cols servingCols = terminalCols;
    // Appended last, so the serving view has the terminal view's four columns followed by
    // avg_minutes.
    servingCols.push_back({QStringLiteral("avg_minutes"), CT::Number});
    v.push_back(makeView(QStringLiteral("qryServingTimeReport"), servingCols,
                         [](Engine e) { return reportsql::servingTime(e, {}); }));

    // Must name the columns of voidsFrom's select list, which both void views use; checkSchema
    // reports any name here that the view lacks.
    const Cols voidCols{{QStringLiteral("DATE"), CT::DateTime},       {QStringLiteral("CHECK_ID"), CT::Integer},
                        {QStringLiteral("SUB_TOTAL"), CT::Money},     {QStringLiteral("TAX"), CT::Money},
                        {QStringLiteral("TOTAL"), CT::Money},         {QStringLiteral("SERVER"), CT::Text},
                        {QStringLiteral("CUSTOMER_ID"), CT::Integer}, {QStringLiteral("CUSTOMER_NAME"), CT::Text},
                        {QStringLiteral("GUESTS"), CT::Integer},      {QStringLiteral("TABLE_STRING"), CT::Text},
                        {QStringLiteral("VOID_REASON"), CT::Text},    {QStringLiteral("VOIDED_BY"), CT::Number}};
    // Voided checks of the current drawers (not yet reset) …
    v.push_back(makeView(QStringLiteral("qryVoidsCurrent"), voidCols,
                         [](Engine e) -> QString { return voidsFrom(QStringLiteral("GUEST_CHECK_MASTER"), e); }));
    // … and of the current and the archived drawers together.
    v.push_back(makeView(QStringLiteral("qryVoidsAll"), voidCols, [](Engine e) -> QString {
        // UNION ALL keeps every row of both tables, with no duplicate removal.
        return voidsFrom(QStringLiteral("GUEST_CHECK_MASTER"), e) + QStringLiteral(" UNION ALL ") +
               voidsFrom(QStringLiteral("GUEST_CHECK_MASTER_CLOSED"), e);
    }));

    // Every modifier with its group (a modifier whose group is gone still shows).
    v.push_back(
        makeView(QStringLiteral("qryModifiers"),
                 {{QStringLiteral("MODIFIER_GROUP_NUMBER"), CT::Integer},
                  {QStringLiteral("MODIFIER_GROUP_DESCRIPTION"), CT::Text},
                  {QStringLiteral("GROUP_CAPTION"), CT::Text},
                  {QStringLiteral("ID"), CT::Counter},
                  {QStringLiteral("MODIFIER_NAME"), CT::Text},
                  {QStringLiteral("PRICE"), CT::Money},
                  {QStringLiteral("TAX_RATE"), CT::Text},
                  {QStringLiteral("DISABLE"), CT::YesNo},
                  {QStringLiteral("POSITION"), CT::Integer}},
                 [](Engine) -> QString {
                     // The LEFT JOIN keeps every modifier and leaves its group columns NULL when
                     // the group row is missing. The SQL is the same on both engines.
                     return QStringLiteral(
                         "SELECT M.MODIFIER_GROUP_NUMBER AS MODIFIER_GROUP_NUMBER, "
                         "G.MODIFIER_GROUP_DESCRIPTION AS MODIFIER_GROUP_DESCRIPTION, G.Caption AS GROUP_CAPTION, "
                         "M.ID AS ID, M.MODIFIER_NAME AS MODIFIER_NAME, M.PRICE AS PRICE, M.TAX_RATE AS TAX_RATE, "
                         "M.DISABLE AS DISABLE, M.POSITION AS POSITION FROM MODIFIERS M "
                         "LEFT JOIN MODIFIER_GROUP_LIST G ON G.MODIFIER_GROUP_NUMBER = M.MODIFIER_GROUP_NUMBER");
                 }));

    // One row per shift worked, with its employee; total hours stay empty while
    // the shift is open.
    v.push_back(makeView(
        QStringLiteral("qryTimeSheetEdit"),
        {{QStringLiteral("JOB_TYPE"), CT::Text},
         {QStringLiteral("USER_NAME"), CT::Text},
         {QStringLiteral("TOTAL_HOURS"), CT::Number},
         {QStringLiteral("shift_start"), CT::DateTime},
         {QStringLiteral("shift_end"), CT::DateTime},
         {QStringLiteral("SHIFT_DATE"), CT::DateTime},
         {QStringLiteral("ID"), CT::Counter},
         {QStringLiteral("USER_ID"), CT::Integer}},
        [](Engine e) -> QString {
            // The INNER JOIN leaves out shifts whose user is not in USERS. A null name part
            // becomes empty in USER_NAME, and TOTAL_HOURS and SHIFT_DATE come from the
            // engine-specific helpers.
            return QStringLiteral(
                       "SELECT U.JOB_TYPE AS JOB_TYPE, COALESCE(U.FIRST_NAME, '') || ' ' || COALESCE(U.LAST_NAME, '') "
                       "AS USER_NAME, %1 AS TOTAL_HOURS, T.shift_start AS shift_start, T.shift_end AS shift_end, "
                       "%2 AS SHIFT_DATE, T.ID AS ID, T.USER_ID AS USER_ID "
                       "FROM TIME_SHEET T INNER JOIN USERS U ON U.USER_ID = T.USER_ID")
                .arg(hoursBetween(QStringLiteral("T.shift_start"), QStringLiteral("T.shift_end"), e),
                     dateOnly(QStringLiteral("T.shift_start"), e));
        }));
    return v;
}

// One single-column index; createIndex names it IX_ followed by the table and the column.
struct IndexDef {
    const char* table;
    const char* column;
    bool unique;
};

// Lookups the screens make on every order and report.
const IndexDef kIndexes[] = {
    {"GUEST_CHECK_DETAILS", "CHECK_ID", false},
    {"GUEST_CHECK_MASTER", "CLOSED", false},
    {"GUEST_CHECK_DETAILS_CLOSED", "CHECK_ID", false},
    {"GUEST_CHECK_MASTER_CLOSED", "CHECK_ID", false},
    {"MENU_ITEMS", "MENU_CATEGORY", false},
    {"MENU_ITEMS", "MENU_ITEM", false},
    {"MODIFIERS", "MODIFIER_GROUP_NUMBER", false},
    {"USERS", "USER_ID", true},
    {"TIME_SHEET", "USER_ID", false},
    {"CUSTOMERS", "PHONE", false},
    {"OPERATIONS", "TIME_DATE", false},
    {"SCHEDULE", "USER_ID", false},
    {"MESSAGES", "USER_ID", false},
    {"CHECK_TOKENS", "TOKEN", true},
    {"GUEST_CHECK_MASTER", "CUSTOMER_ID", false},
    {"GUEST_CHECK_MASTER_CLOSED", "CUSTOMER_ID", false},
    {"GUEST_CHECK_MASTER_CLOSED", "DATE", false},
    {"SALES_SUMMARY_CLOSED", "SALE_DAY", false},
    {"CARD_TRANSACTIONS", "CHECK_ID", false},
    {"CARD_TRANSACTIONS", "STARTED", false},
};

// {USERS, USER_ID, true} gives CREATE UNIQUE INDEX IX_USERS_USER_ID ON USERS (USER_ID), with each
// name quoted for the engine. ifMissing adds IF NOT EXISTS so a migration step can run it against
// a database that already has the index.
QString createIndex(const IndexDef& i, Engine e, bool ifMissing = false)
{
    const QString table = QString::fromLatin1(i.table);
    const QString column = QString::fromLatin1(i.column);
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(),
             q(QStringLiteral("IX_") + table + u'_' + column, e), q(table, e), q(column, e));
}

// The indexes of kIndexes on `table`, made where missing.
bool createIndexesIfMissing(db::Database& d, QLatin1StringView table, const char* column = nullptr)
{
    // With no column given, every index listed for the table is made. The first failure stops the
    // loop and returns false, which fails the step that called it.
    for (const IndexDef& i : kIndexes)
        if (QLatin1StringView(i.table) == table &&
            (!column || QLatin1StringView(i.column) == QLatin1StringView(column)) &&
            !d.exec(createIndex(i, d.engine(), true)).ok())
            return false;
    return true;
}

// A check has one card attempt at most whose outcome is still open (PENDING or
// UNKNOWN): two terminals paying it by card at once cannot both insert one.
QString createOpenCardAttemptIndex(Engine e, bool ifMissing = false)
{
    // A partial unique index: only rows in state PENDING or UNKNOWN count toward uniqueness, so a
    // check can have any number of attempts in other states.
    return QStringLiteral("CREATE UNIQUE INDEX %1%2 ON %3 (%4) WHERE %5 IN ('PENDING', 'UNKNOWN')")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(),
             q(QStringLiteral("IX_CARD_TRANSACTIONS_OPEN"), e), q(QStringLiteral("CARD_TRANSACTIONS"), e),
             q(QStringLiteral("CHECK_ID"), e), q(QStringLiteral("STATE"), e));
}

// Only columns, in their declared order. The primary key comes with the Counter type, and the
// indexes are created separately.
QString createTable(const Table& t, Engine e)
{
    QStringList cols;
    for (const Column& c : t.columns) cols << q(c.name, e) + u' ' + columnSqlType(c.type, e);
    return QStringLiteral("CREATE TABLE ") + q(t.name, e) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
           u')';
}

}  // namespace

const std::vector<View>& views()
{
    // Built on first use and then shared, so findView, createStatements and checkSchema all read
    // the same definitions.
    static const std::vector<View> all = buildViews();
    return all;
}

const View* findView(QStringView name)
{
    // The match ignores case, so u"QRYSALESBYSERVER" finds qrySalesByServer; the first match is
    // returned.
    for (const View& v : views())
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

QString columnSqlType(ColumnType type, Engine e)
{
    const bool pg = e == Engine::PostgreSQL;
    switch (type) {
    case ColumnType::Counter:
        // The Counter column is the primary key: an identity column on PostgreSQL, an
        // AUTOINCREMENT key on SQLite.
        return pg ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Integer: return pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    case ColumnType::Number: return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case ColumnType::Money:  // ten-thousandths, exact
        // At ten-thousandths, 1.25 is stored as 12500.
        return pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    case ColumnType::Text:
    // Text and Memo compare without regard to case on both engines: citext on PostgreSQL, the
    // NOCASE collation on SQLite.
    case ColumnType::Memo: return pg ? QStringLiteral("CITEXT") : QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::YesNo: return QStringLiteral("BOOLEAN DEFAULT FALSE");
    case ColumnType::DateTime: return pg ? QStringLiteral("TIMESTAMP(0)") : QStringLiteral("DATETIME");
    }
    return {};
}

QStringList createStatements(Engine e)
{
    QStringList out;
    // citext has to exist before any table uses it, so the extension comes first.
    if (e == Engine::PostgreSQL) out << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
    // Tables come before the indexes and views that refer to them.
    for (const Table& t : tables()) out << createTable(t, e);
    for (const IndexDef& i : kIndexes) out << createIndex(i, e);
    out << createOpenCardAttemptIndex(e);
    for (const View& v : views())
        out << QStringLiteral("CREATE VIEW ") + q(v.name, e) + QStringLiteral(" AS ") +
                   (e == Engine::PostgreSQL ? v.postgres : v.sqlite);
    // The version table is created last and seeded with kSchemaVersion, so a new database needs no
    // migration.
    out << QStringLiteral("CREATE TABLE ") + q(kVersionTable.toString(), e) + QStringLiteral(" (") +
               q(QStringLiteral("VERSION"), e) + u' ' + columnSqlType(ColumnType::Integer, e) +
               QStringLiteral(" NOT NULL)");
    out << QStringLiteral("INSERT INTO ") + q(kVersionTable.toString(), e) + QStringLiteral(" (") +
               q(QStringLiteral("VERSION"), e) + QStringLiteral(") VALUES (") + QString::number(kSchemaVersion) + u')';
    return out;
}

db::Status createSchema(db::Database& database)
{
    const QStringList statements = createStatements(database.engine());
    // The first statement that fails returns false from the callback, so the whole schema build
    // fails as one transaction.
    return database.transaction([&](db::Database& d) {
        for (const QString& s : statements)
            if (!d.exec(s).ok()) return false;
        return true;
    });
}

int schemaVersion(db::Database& database)
{
    const db::Result r =
        database.query(QStringLiteral("SELECT MAX(VERSION) AS V FROM ") + database.quote(kVersionTable.toString()));
    // A missing table or a failed query gives 0. An empty table gives a NULL MAX, which the
    // default also turns into 0. migrate takes 0 to mean a database without a schema version.
    if (!r.ok() || r.empty()) return 0;
    return static_cast<int>(r.rows.front().integer(u"V", 0));
}

namespace {

// Creates a declared table (as this version declares it) unless it exists.
bool createTableIfMissing(db::Database& d, const QString& name)
{
    // A name that is not declared fails the step instead of being skipped.
    const Table* t = findTable(name);
    if (!t) return false;
    // Asked of the catalogue: a failing probe would abort PostgreSQL's transaction.
    const db::Result found =
        d.engine() == Engine::PostgreSQL
            ? d.query(QStringLiteral("SELECT 1 AS X FROM information_schema.tables WHERE table_schema = "
                                     "current_schema() AND table_name = ?"),
                      {t->name.toLower()})
            : d.query(
                  QStringLiteral("SELECT 1 AS X FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {t->name});
    if (!found.ok()) return false;
    // A table that is found is left as it is; its columns are not compared with the declaration.
    if (!found.empty()) return true;
    return d.exec(createTable(*t, d.engine())).ok();
}

// A view made again from its definition.
bool recreateView(db::Database& d, QStringView name)
{
    // Dropped and created again inside the calling step's transaction, so the view always matches
    // this version's definition.
    const View* v = findView(name);
    if (!v) return false;
    const Engine e = d.engine();
    return d.exec(QStringLiteral("DROP VIEW IF EXISTS ") + q(v->name, e)).ok() &&
           d.exec(QStringLiteral("CREATE VIEW ") + q(v->name, e) + QStringLiteral(" AS ") +
                  (e == Engine::PostgreSQL ? v->postgres : v->sqlite))
               .ok();
}

// Forward steps: step n brings a database of version n to n + 1. Each runs in
// the same transaction as the version update, so a failed step changes nothing.
using Step = std::function<bool(db::Database&)>;
// Indexed by version minus one: steps()[0] takes version 1 to 2. A version with no step here only
// has its number raised.
const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        // 1 → 2: refused sign-ins are recorded.
        [](db::Database& d) { return createTableIfMissing(d, QStringLiteral("INVALID_LOGINS")); },
        // 2 → 3: the tokens by which a terminal finds a write whose answer was lost.
        [](db::Database& d) {
            return createTableIfMissing(d, QStringLiteral("CHECK_TOKENS")) &&
                   createIndexesIfMissing(d, QLatin1StringView("CHECK_TOKENS"));
        },
        // 3 → 4: a customer's orders are found by the customer; the archive's
        // sales are read by date; the sales by server keep the checks of a
        // server no longer on file.
        [](db::Database& d) {
            return createIndexesIfMissing(d, QLatin1StringView("GUEST_CHECK_MASTER"), "CUSTOMER_ID") &&
                   createIndexesIfMissing(d, QLatin1StringView("GUEST_CHECK_MASTER_CLOSED")) &&
                   recreateView(d, u"qrySalesByServer");
        },
        // 4 → 5: the archive's sales summed by day, from the checks archived so far.
        [](db::Database& d) {
            // The summary is emptied and refilled from the archive, so running the step again
            // gives the same rows.
            return createTableIfMissing(d, QStringLiteral("SALES_SUMMARY_CLOSED")) &&
                   createIndexesIfMissing(d, QLatin1StringView("SALES_SUMMARY_CLOSED")) &&
                   d.exec(QStringLiteral("DELETE FROM SALES_SUMMARY_CLOSED")).ok() &&
                   d.exec(reportsql::summaryInsert(d.engine(), {true, false})).ok();
        },
        // 5 → 6: the attempts to pay a check by card, one open attempt a check at most.
        [](db::Database& d) {
            // The table, its plain indexes, and the partial index that allows one open attempt per
            // check.
            return createTableIfMissing(d, QStringLiteral("CARD_TRANSACTIONS")) &&
                   createIndexesIfMissing(d, QLatin1StringView("CARD_TRANSACTIONS")) &&
                   d.exec(createOpenCardAttemptIndex(d.engine(), true)).ok();
        },
    };
    return all;
}

// A query that can return no rows still yields the column names. exists is false when the relation
// cannot be queried, for example because it is missing.
QStringList columnsOf(db::Database& database, const QString& relation, bool* exists)
{
    const db::Result r =
        database.query(QStringLiteral("SELECT * FROM ") + database.quote(relation) + QStringLiteral(" WHERE 1 = 0"));
    *exists = r.ok();
    return r.columns;
}

}  // namespace

// The same delete and insert as the 4 → 5 step, run on demand in a transaction of its own.
db::Status rebuildSalesSummary(db::Database& database)
{
    return database.transaction([](db::Database& d) {
        return d.exec(QStringLiteral("DELETE FROM SALES_SUMMARY_CLOSED")).ok() &&
               d.exec(reportsql::summaryInsert(d.engine(), {true, false})).ok();
    });
}

db::Status migrate(db::Database& database)
{
    const int from = schemaVersion(database);
    // 0 means no readable version; such a database is left for init to create.
    if (from == 0)
        return db::Status::failure(QStringLiteral("this database has no TAMZO schema version; create it with init"));
    if (from > kSchemaVersion)
        return db::Status::failure(QStringLiteral("this database has schema version %1, newer than this program's %2")
                                       .arg(from)
                                       .arg(kSchemaVersion));
    // Each version gets its own transaction. If kSchemaVersion were 6, a database at 3 would run
    // 3→4, 4→5 and 5→6 separately, so a failure in 5→6 leaves it at version 5.
    for (int v = from; v < kSchemaVersion; ++v) {
        const size_t index = static_cast<size_t>(v - 1);
        const db::Status s = database.transaction([&](db::Database& d) {
            // An index past the end of the step list still has its version raised.
            if (index < steps().size() && !steps()[index](d)) return false;
            // The UPDATE has no WHERE, so it sets the VERSION of every row in the version table.
            return d
                .exec(QStringLiteral("UPDATE ") + d.quote(kVersionTable.toString()) + QStringLiteral(" SET ") +
                          d.quote(QStringLiteral("VERSION")) + QStringLiteral(" = ?"),
                      {v + 1})
                .ok();
        });
        // v is the version the failed step started from.
        if (!s)
            return db::Status::failure(QStringLiteral("upgrading from version %1 failed: %2").arg(v).arg(s.message));
    }
    return db::Status::success();
}

CheckReport checkSchema(db::Database& database)
{
    CheckReport report;
    // Each relation is probed with a SELECT that returns no rows. Column names are compared
    // without regard to case, and extra columns in the database are not reported.
    const auto checkRelation = [&](const QString& name, const std::vector<Column>& columns, const char* kind) {
        bool exists = false;
        const QStringList have = columnsOf(database, name, &exists);
        // A missing relation is reported once, without listing its columns.
        if (!exists) {
            report.problems << QStringLiteral("%1 %2 is missing").arg(QString::fromLatin1(kind), name);
            return;
        }
        QSet<QString> lower;
        for (const QString& c : have) lower.insert(c.toLower());
        for (const Column& c : columns)
            if (!lower.contains(c.name.toLower()))
                report.problems << QStringLiteral("column %1.%2 is missing").arg(name, c.name);
    };
    for (const Table& t : tables()) checkRelation(t.name, t.columns, "table");
    for (const View& v : views()) checkRelation(v.name, v.columns, "view");
    // A version mismatch is reported together with any missing tables, views or columns.
    const int version = schemaVersion(database);
    if (version != kSchemaVersion)
        report.problems
            << QStringLiteral("schema version is %1, this program expects %2").arg(version).arg(kSchemaVersion);
    return report;
}

db::Status syncCounters(db::Database& database)
{
    // SQLite gets no changes here; only PostgreSQL sequences are set.
    if (database.engine() != Engine::PostgreSQL) return db::Status::success();
    return database.transaction([&](db::Database& d) {
        for (const Table& t : tables()) {
            const QString counter = t.counterColumn();
            // A table with no counter column has no sequence to set.
            if (counter.isEmpty()) continue;
            const QString table = d.quote(t.name);
            const QString col = d.quote(counter);
            // The next key is one past the highest (1 for an empty table).
            const QString sql = QStringLiteral(
                                    "SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE((SELECT MAX(%3) FROM "
                                    "%4), 0) + 1, false)")
                                    .arg(t.name.toLower(), counter.toLower(), col, table);
            // The false flag marks the value as not yet used, so the next generated key is exactly
            // this value rather than one more.
            if (!d.query(sql).ok()) return false;
        }
        return true;
    });
}

}  // namespace tamzo::schema
