// Storing a check the way finishing an order does: in one transaction the
// check's master row (its number comes from the insert itself), its twenty
// lines and the operations log row. Measured four ways: our database layer and
// the engine's own client library, on SQLite and on PostgreSQL, with the same
// statements, the same rows and one round trip per row. The figure is
// transactions per second of wall-clock time.
//
// Every benchmark gets a fresh database with the schema: SQLite in a temporary
// folder on disk; PostgreSQL as a database tamzo_bench_<pid> created on the
// server that TAMZO_BENCH_PG names (a libpq connection text for the maintenance
// database, e.g. "host=127.0.0.1 port=5432 user=postgres dbname=postgres") and
// dropped afterwards. bench/run_store_check.sh starts a throw-away server.

#include "core/db/database.h"
#include "core/money.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

namespace db = tamzo::db;
using tamzo::Money;

// ---- the check ----------------------------------------------------------------

// A table of four: items, and modifiers bound to the item above them.
struct Line {
    // Only string literals are used here, so the SQLite path can bind them without copying.
    const char* name;
    int itemId;
    std::int64_t priceCents;
    bool modifier;
    // Positions count from 1 in table order, as `index` does in each storeCheck: "Extra Hot" is
    // bound to 3, the Buffalo Wings above it.
    int boundTo;  // the LIST_INDEX of a modifier's item; 0 for an item
};

// Thirteen items and seven modifiers; each modifier's boundTo names an earlier item's position.
// The prices sum to 13185 cents.
constexpr std::array<Line, 20> kLines = {{
    {"Caesar Salad", 101, 895, false, 0},
    {"No Croutons", 5012, 0, true, 1},
    {"Buffalo Wings", 102, 1050, false, 0},
    {"Extra Hot", 5003, 50, true, 3},
    {"Ribeye Steak", 210, 2495, false, 0},
    {"Medium Rare", 5101, 0, true, 5},
    {"Baked Potato", 5120, 0, true, 5},
    {"Grilled Salmon", 214, 1975, false, 0},
    {"Lemon Butter", 5131, 0, true, 8},
    {"Margherita Pizza", 305, 1350, false, 0},
    {"Extra Cheese", 5201, 150, true, 10},
    {"Spaghetti Carbonara", 221, 1525, false, 0},
    {"Garlic Bread", 110, 450, false, 0},
    {"Coca-Cola", 401, 275, false, 0},
    {"Iced Tea", 402, 275, false, 0},
    {"House Red Wine", 450, 750, false, 0},
    {"Draft Beer", 460, 525, false, 0},
    {"Tiramisu", 501, 695, false, 0},
    {"New York Cheesecake", 502, 650, false, 0},
    {"Strawberry Topping", 5301, 75, true, 19},
}};

// Values shared by the three ways of storing, so each writes the same master and log rows; the
// layer's storeCheck spells the same texts as literals.
constexpr std::int64_t kCustomerId = 1;
constexpr const char* kTableString = "12";
constexpr const char* kTerminalId = "TERMINAL01";
constexpr std::int64_t kGuests = 4;
constexpr std::int64_t kUserId = 20002;
constexpr const char* kOrderType = "DINE IN";
constexpr const char* kTransactionType = " ";
constexpr const char* kTaxType = "TAX_RATE_A";
constexpr const char* kAction = "NEW_GUEST_CHECK";

// 8.25 % to the cent, half away from zero (prices are not negative here).
constexpr std::int64_t taxCents(std::int64_t priceCents)
{
    // Adding 5000 before dividing by 10000 rounds to the nearest cent: 895 cents gives (738375 +
    // 5000) / 10000 = 74; 50 cents gives 4.125, which becomes 4.
    return (priceCents * 825 + 5000) / 10000;
}

constexpr std::int64_t subTotalCents()
{
    // Sums at compile time; for kLines this is 13185 cents.
    std::int64_t sum = 0;
    for (const Line& l : kLines) sum += l.priceCents;
    return sum;
}

constexpr std::int64_t taxTotalCents()
{
    // The sum of each line's rounded tax, not the tax of the subtotal, so the master's TAX equals
    // the sum of the TAX written on the lines.
    std::int64_t sum = 0;
    for (const Line& l : kLines) sum += taxCents(l.priceCents);
    return sum;
}

// Money columns hold ten-thousandths.
constexpr std::int64_t rawMoney(std::int64_t cents)
{
    // For example, 895 cents is stored as 89500.
    return cents * 100;
}

const char* itemType(const Line& l)
{
    // Returns literals, so the SQLite path can bind the result without copying.
    return l.modifier ? "MODIFIER" : "REGULAR";
}

// The same order as the program holds it in memory, for our layer.
struct OrderLine {
    QString name;
    int itemId;
    Money price;
    QString type;
    Money tax;
    int boundTo;
};

const std::vector<OrderLine>& order()
{
    // Built on the first call and reused, so later checks do not convert the names and prices
    // again.
    static const std::vector<OrderLine> lines = [] {
        std::vector<OrderLine> out;
        for (const Line& l : kLines)
            out.push_back({QString::fromUtf8(l.name), l.itemId, Money::fromCents(l.priceCents),
                           QString::fromLatin1(itemType(l)), Money::fromCents(taxCents(l.priceCents)), l.boundTo});
        return out;
    }();
    return lines;
}

// ---- the statements -------------------------------------------------------------

constexpr std::array<const char*, 13> kMasterColumns = {
    "CUSTOMER_ID", "TABLE_STRING",     "TERMINAL_ID", "VOID",      "GUESTS", "USER_ID", "DATE",
    "ORDER_TYPE",  "TRANSACTION_TYPE", "CLOSED",      "SUB_TOTAL", "TAX",    "TAKEOUT"};
// Each array's order is the parameter order: the SQLite path binds with ++i from 1 and the libpq
// path fills its value arrays in this same order.
constexpr std::array<const char*, 10> kLineColumns = {"CHECK_TIME", "CHECK_ID",  "ITEM_NAME", "ITEM_ID",  "LIST_INDEX",
                                                      "PRICE",      "ITEM_TYPE", "TAX",       "TAX_TYPE", "BOUND_ITEM"};
constexpr std::array<const char*, 4> kOperationColumns = {"USER_ID", "check_id", "Action", "TIME_DATE"};

// The statement our layer's insert() writes for these columns, with the
// engine's own placeholders.
std::string insertSql(db::Engine engine, const char* table, std::span<const char* const> columns,
                      const char* key = nullptr)
{
    // Names go through our layer's quoting so the text matches what insert() writes for each
    // engine.
    const auto quote = [engine](const char* name) {
        return db::Database::quoteIdentifier(QString::fromLatin1(name), engine).toStdString();
    };
    std::string names;
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            names += ", ";
            marks += ", ";
        }
        names += quote(columns[i]);
        // PostgreSQL numbers its parameters and SQLite takes anonymous ones: three columns give
        // "$1, $2, $3" or "?, ?, ?".
        if (engine == db::Engine::PostgreSQL) {
            marks += '$';
            marks += std::to_string(i + 1);
        } else {
            marks += '?';
        }
    }
    std::string sql = "INSERT INTO " + quote(table) + " (" + names + ") VALUES (" + marks + ")";
    // With RETURNING the insert yields one row holding the generated key, which each storeCheck
    // reads before the next insert.
    if (key) sql += std::string(" RETURNING ") + quote(key);
    return sql;
}

// Now as our layer writes a date-time: local time, "yyyy-MM-dd HH:mm:ss".
struct TimeText {
    // "yyyy-mm-dd hh:mm:ss" takes 19 characters plus the terminator, so 24 bytes leave room.
    char text[24];
};

TimeText nowText()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills a local tm, so no shared buffer is used; strftime never writes past the
    // size it is given.
    localtime_r(&t, &tm);
    TimeText out{};
    std::strftime(out.text, sizeof out.text, "%Y-%m-%d %H:%M:%S", &tm);
    return out;
}

// An integer as text, for libpq's text parameters.
struct Number {
    explicit Number(std::int64_t n)
    {
        // One byte is held back for the terminator; the longest int64, -9223372036854775808, is 20
        // characters and fits in the remaining 23.
        const auto r = std::to_chars(text, text + sizeof text - 1, n);
        *r.ptr = '\0';
    }
    char text[24];
};

// ---- fresh databases --------------------------------------------------------------

// A database of one engine with an empty schema, removed with this object.
class Place {
public:
    // An empty error_ means success; on any failure the constructor returns early and ok() is
    // false. A database is opened only to create the schema, then closed when `d` goes out of
    // scope.
    explicit Place(db::Engine engine)
    {
        if (engine == db::Engine::SQLite) {
            // The temporary folder, with the SQLite file in it, is removed when dir_ is destroyed.
            dir_ = std::make_unique<QTemporaryDir>();
            if (!dir_->isValid()) {
                error_ = "cannot make a temporary folder";
                return;
            }
            info_ = db::ConnectionInfo::sqlite(dir_->filePath(QStringLiteral("POS.DBX")));
        } else if (!createPostgres()) {
            return;
        }
        db::Database d(info_);
        db::Status s = d.open(true);
        // The schema is created only if the open succeeded; `s` keeps the first failure for the
        // message.
        if (s) s = tamzo::schema::createSchema(d);
        if (!s)
            error_ = "cannot create the schema in " + info_.describe().toStdString() + ": " + s.message.toStdString();
    }

    ~Place()
    {
        // pgName_ is set only once createPostgres has created the database, so a SQLite place, or
        // a failed one, drops nothing.
        if (!pgName_.empty()) adminCommand("DROP DATABASE IF EXISTS " + pgName_ + " WITH (FORCE)");
    }

    // A copy would drop the same PostgreSQL database a second time.
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const db::ConnectionInfo& info() const { return info_; }
    // Meaningful only for a SQLite place.
    std::string sqlitePath() const { return info_.path.toStdString(); }
    // libpq's connection text for this database (a later dbname wins).
    std::string conninfo() const { return admin_ + " dbname=" + pgName_; }

private:
    // Needs TAMZO_BENCH_PG; admin_ keeps it for every later admin command and for conninfo().
    // Every place in one process uses the same database name, built from the process id.
    bool createPostgres()
    {
        const char* admin = std::getenv("TAMZO_BENCH_PG");
        if (!admin || !*admin) {
            error_ =
                "TAMZO_BENCH_PG is not set: it names a PostgreSQL maintenance database as a libpq connection text, "
                "e.g. \"host=127.0.0.1 port=5432 user=postgres dbname=postgres\" (bench/run_store_check.sh starts "
                "a throw-away server)";
            return false;
        }
        admin_ = admin;
        QString why;
        const auto info = db::ConnectionInfo::fromConninfo(QString::fromUtf8(admin), &why);
        if (!info) {
            error_ = "TAMZO_BENCH_PG: " + why.toStdString();
            return false;
        }
        const std::string name = "tamzo_bench_" + std::to_string(QCoreApplication::applicationPid());
        // A database of this name left behind by an earlier place is dropped first; FORCE drops it
        // even while connections to it remain.
        if (!adminCommand("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)") ||
            !adminCommand("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING 'UTF8'"))
            return false;
        pgName_ = name;
        info_ = *info;
        // The settings from TAMZO_BENCH_PG are kept, and only the database is switched to the new
        // one.
        info_.database = QString::fromStdString(name);
        return true;
    }

    // Opens a fresh connection to the maintenance database for each command and closes it
    // afterwards; returns whether the command succeeded.
    bool adminCommand(const std::string& sql)
    {
        PGconn* conn = PQconnectdb(admin_.c_str());
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);  // "does not exist, skipping"
        bool ok = PQstatus(conn) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(conn, sql.c_str());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        // Only the first error is kept, so a failed DROP is not hidden by whatever fails after it.
        if (!ok && error_.empty()) error_ = sql + ": " + PQerrorMessage(conn);
        PQfinish(conn);
        return ok;
    }

    // Set only for SQLite; owns the folder that holds the database file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::string admin_;
    // Empty unless this place created a PostgreSQL database.
    std::string pgName_;
    db::ConnectionInfo info_;
    // Empty while everything has worked; ok() and error() read it.
    std::string error_;
};

// What one benchmark keeps between its runs: a fresh database and an open
// connection with its statements prepared.
class Fixture {
public:
    // Virtual so that resetting `current` destroys the derived fixture, with its connection and
    // its place.
    virtual ~Fixture() = default;
    const std::string& error() const { return error_; }

protected:
    // Set by a derived constructor; non-empty makes fixtureFor skip the benchmark.
    std::string error_;
};

// The benchmarks run one after another: each one's fixture is made on its
// first run and removed when the next benchmark starts, or at the end.
std::unique_ptr<Fixture> current;
// 0 and 2 are our layer on SQLite and on PostgreSQL, 1 the sqlite3 interface, 3 libpq; -1 means no
// fixture.
int currentKey = -1;

// The benchmark function may be called several times for one benchmark, so the fixture is kept for
// as long as the key stays the same.
template <class T>
T* fixtureFor(int key, db::Engine engine, benchmark::State& state)
{
    if (currentKey != key) {
        // The old fixture goes first: PostgreSQL places share one database name, so building the
        // new one first would let the old one's destructor drop the database just created.
        current.reset();
        current = std::make_unique<T>(engine);
        currentKey = key;
    }
    // A failed fixture stays current, so each later call with the same key skips with the same
    // message instead of building again.
    if (!current->error().empty()) {
        state.SkipWithError(current->error().c_str());
        return nullptr;
    }
    // Each key is used with one fixture type only, so the downcast matches what was made.
    return static_cast<T*>(current.get());
}

// Called from main before Shutdown, so the last fixture's database is dropped while the
// application object still exists.
void releaseFixture()
{
    current.reset();
    currentKey = -1;
}

void countTransactions(benchmark::State& state)
{
    // kIsRate divides by the measured time; with real time in use and one check per iteration,
    // that gives transactions per wall-clock second.
    state.counters["tx/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- our layer --------------------------------------------------------------------

class LayerFixture : public Fixture {
public:
    explicit LayerFixture(db::Engine engine) : place_(engine)
    {
        if (!place_.ok()) {
            error_ = place_.error();
            return;
        }
        database_ = std::make_unique<db::Database>(place_.info());
        // database_ exists even when the open failed; the error makes fixtureFor skip before
        // storeCheck is reached.
        if (const db::Status s = database_->open(); !s) error_ = s.message.toStdString();
    }

    // Stores one check; false (with the reason in failure()) when it failed.
    bool storeCheck()
    {
        // One timestamp serves the master's DATE, every line's CHECK_TIME and the log's TIME_DATE.
        const QDateTime now = QDateTime::currentDateTime();
        const db::Status s = database_->transaction([&](db::Database& d) {
            // Naming CHECK_ID as the key makes master.key the generated check number that the
            // lines and the log row then use.
            const db::InsertResult master =
                d.insert(QStringLiteral("GUEST_CHECK_MASTER"),
                         {{QStringLiteral("CUSTOMER_ID"), static_cast<int>(kCustomerId)},
                          {QStringLiteral("TABLE_STRING"), QStringLiteral("12")},
                          {QStringLiteral("TERMINAL_ID"), QStringLiteral("TERMINAL01")},
                          {QStringLiteral("VOID"), false},
                          {QStringLiteral("GUESTS"), static_cast<int>(kGuests)},
                          {QStringLiteral("USER_ID"), static_cast<int>(kUserId)},
                          {QStringLiteral("DATE"), now},
                          {QStringLiteral("ORDER_TYPE"), QStringLiteral("DINE IN")},
                          {QStringLiteral("TRANSACTION_TYPE"), QStringLiteral(" ")},
                          {QStringLiteral("CLOSED"), false},
                          {QStringLiteral("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(subTotalCents()))},
                          {QStringLiteral("TAX"), QVariant::fromValue(Money::fromCents(taxTotalCents()))},
                          {QStringLiteral("TAKEOUT"), false}},
                         QStringLiteral("CHECK_ID"));
            // Returning false from the callback stops at the first failed insert; the status that
            // transaction() returns decides the result.
            if (!master.ok()) return false;
            int index = 0;
            for (const OrderLine& line : order()) {
                ++index;
                const db::InsertResult r = d.insert(QStringLiteral("GUEST_CHECK_DETAILS"),
                                                    {{QStringLiteral("CHECK_TIME"), now},
                                                     {QStringLiteral("CHECK_ID"), master.key},
                                                     {QStringLiteral("ITEM_NAME"), line.name},
                                                     {QStringLiteral("ITEM_ID"), line.itemId},
                                                     {QStringLiteral("LIST_INDEX"), index},
                                                     {QStringLiteral("PRICE"), QVariant::fromValue(line.price)},
                                                     {QStringLiteral("ITEM_TYPE"), line.type},
                                                     {QStringLiteral("TAX"), QVariant::fromValue(line.tax)},
                                                     {QStringLiteral("TAX_TYPE"), QStringLiteral("TAX_RATE_A")},
                                                     {QStringLiteral("BOUND_ITEM"), line.boundTo}});
                if (!r.ok()) return false;
            }
            // check_id is written as text here, as the other two paths do by binding the number's
            // text.
            return d
                .insert(QStringLiteral("OPERATIONS"), {{QStringLiteral("USER_ID"), static_cast<int>(kUserId)},
                                                       {QStringLiteral("check_id"), QString::number(master.key)},
                                                       {QStringLiteral("Action"), QStringLiteral("NEW_GUEST_CHECK")},
                                                       {QStringLiteral("TIME_DATE"), now}})
                .ok();
        });
        // Keeps the reason for the benchmark's skip message, since a failure ends the run.
        if (!s) failure_ = s.message.toStdString();
        return s.ok;
    }
    const char* failure() const { return failure_.c_str(); }

private:
    Place place_;
    std::unique_ptr<db::Database> database_;
    std::string failure_;
};

void storeCheckLayer(benchmark::State& state, db::Engine engine)
{
    auto* f = fixtureFor<LayerFixture>(engine == db::Engine::SQLite ? 0 : 2, engine, state);
    if (!f) return;
    // The first failure marks the benchmark as skipped and ends its loop; the rate is still set
    // from the iterations done.
    for (auto _ : state) {
        if (!f->storeCheck()) {
            state.SkipWithError(f->failure());
            break;
        }
    }
    countTransactions(state);
}

// ---- the sqlite3 C interface --------------------------------------------------------

class SqliteFixture : public Fixture {
public:
    explicit SqliteFixture(db::Engine engine) : place_(engine)
    {
        if (!place_.ok()) {
            error_ = place_.error();
            return;
        }
        // Opens without a create flag: the file must already exist, made when the place created
        // the schema.
        if (sqlite3_open_v2(place_.sqlitePath().c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            error_ = std::string("cannot open the database: ") + sqlite3_errmsg(db_);
            return;
        }
        // The same settings our layer makes.
        sqlite3_busy_timeout(db_, 10000);
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA busy_timeout=10000",
                                   "PRAGMA foreign_keys=OFF"}) {
            if (sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
                error_ = std::string(pragma) + ": " + sqlite3_errmsg(db_);
                return;
            }
        }
        const auto sql = [](const char* table, std::span<const char* const> columns, const char* key = nullptr) {
            return insertSql(db::Engine::SQLite, table, columns, key);
        };
        // Each statement is prepared once, as long-lived, and reused by every transaction; at the
        // first failure error_ holds the statement and message, and the rest stay null.
        if (!prepare(&begin_, "BEGIN IMMEDIATE") || !prepare(&commit_, "COMMIT") || !prepare(&rollback_, "ROLLBACK") ||
            !prepare(&master_, sql("GUEST_CHECK_MASTER", kMasterColumns, "CHECK_ID")) ||
            !prepare(&line_, sql("GUEST_CHECK_DETAILS", kLineColumns)) ||
            !prepare(&operation_, sql("OPERATIONS", kOperationColumns)))
            return;
    }

    ~SqliteFixture() override
    {
        // Every statement is finalized before the connection is closed, since SQLite does not
        // close a connection with unfinalized statements; finalizing a null statement does
        // nothing.
        for (sqlite3_stmt* s : {begin_, commit_, rollback_, master_, line_, operation_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    bool storeCheck()
    {
        const TimeText now = nowText();
        // BEGIN IMMEDIATE takes the write lock at the start; if it fails no transaction is open,
        // so only the message is kept.
        if (!run(begin_)) return failed();

        // Parameters count from 1 in kMasterColumns order; the three boolean columns are bound as
        // 0.
        int i = 0;
        sqlite3_bind_int64(master_, ++i, kCustomerId);
        sqlite3_bind_text(master_, ++i, kTableString, -1, SQLITE_STATIC);
        sqlite3_bind_text(master_, ++i, kTerminalId, -1, SQLITE_STATIC);
        sqlite3_bind_int(master_, ++i, 0);
        sqlite3_bind_int64(master_, ++i, kGuests);
        sqlite3_bind_int64(master_, ++i, kUserId);
        // The text is bound without a copy, so `now` must stay unchanged until the master
        // statement has run.
        sqlite3_bind_text(master_, ++i, now.text, -1, SQLITE_STATIC);
        sqlite3_bind_text(master_, ++i, kOrderType, -1, SQLITE_STATIC);
        sqlite3_bind_text(master_, ++i, kTransactionType, -1, SQLITE_STATIC);
        sqlite3_bind_int(master_, ++i, 0);
        sqlite3_bind_int64(master_, ++i, rawMoney(subTotalCents()));
        sqlite3_bind_int64(master_, ++i, rawMoney(taxTotalCents()));
        sqlite3_bind_int(master_, ++i, 0);
        // The first step returns the RETURNING row; the key is read from it before run() steps to
        // the end and resets.
        if (sqlite3_step(master_) != SQLITE_ROW) return rolledBack(master_);
        const sqlite3_int64 checkId = sqlite3_column_int64(master_, 0);
        if (!run(master_)) return rolledBack(master_);

        int index = 0;
        for (const Line& l : kLines) {
            ++index;
            i = 0;
            sqlite3_bind_text(line_, ++i, now.text, -1, SQLITE_STATIC);
            sqlite3_bind_int64(line_, ++i, checkId);
            sqlite3_bind_text(line_, ++i, l.name, -1, SQLITE_STATIC);
            sqlite3_bind_int64(line_, ++i, l.itemId);
            sqlite3_bind_int64(line_, ++i, index);
            sqlite3_bind_int64(line_, ++i, rawMoney(l.priceCents));
            sqlite3_bind_text(line_, ++i, itemType(l), -1, SQLITE_STATIC);
            sqlite3_bind_int64(line_, ++i, rawMoney(taxCents(l.priceCents)));
            sqlite3_bind_text(line_, ++i, kTaxType, -1, SQLITE_STATIC);
            sqlite3_bind_int64(line_, ++i, l.boundTo);
            // Bindings outlive sqlite3_reset, but each pass rebinds all ten parameters anyway.
            if (!run(line_)) return rolledBack(line_);
        }

        // The log's check_id is the key written as text, matching QString::number in our layer.
        const Number checkText(checkId);
        i = 0;
        sqlite3_bind_int64(operation_, ++i, kUserId);
        sqlite3_bind_text(operation_, ++i, checkText.text, -1, SQLITE_STATIC);
        sqlite3_bind_text(operation_, ++i, kAction, -1, SQLITE_STATIC);
        sqlite3_bind_text(operation_, ++i, now.text, -1, SQLITE_STATIC);
        if (!run(operation_)) return rolledBack(operation_);

        // A failed COMMIT also goes through rolledBack, which resets the statement and rolls back.
        if (!run(commit_)) return rolledBack(commit_);
        return true;
    }
    const char* failure() const { return failure_.c_str(); }

private:
    bool prepare(sqlite3_stmt** stmt, const std::string& sql)
    {
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK)
            return true;
        error_ = sql + ": " + sqlite3_errmsg(db_);
        return false;
    }

    // Steps to the end and makes the statement ready for its next use.
    bool run(sqlite3_stmt* stmt)
    {
        // Steps past any rows until the statement finishes; only SQLITE_DONE counts as success,
        // and the reset lets it run again.
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

    bool failed()
    {
        failure_ = sqlite3_errmsg(db_);
        return false;
    }

    // The message is read first, because the reset and the rollback can replace it.
    bool rolledBack(sqlite3_stmt* stmt)
    {
        failure_ = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        run(rollback_);
        return false;
    }

    Place place_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* master_ = nullptr;
    sqlite3_stmt* line_ = nullptr;
    sqlite3_stmt* operation_ = nullptr;
    std::string failure_;
};

void storeCheckSqlite3(benchmark::State& state)
{
    // Key 1, shared with no other benchmark.
    auto* f = fixtureFor<SqliteFixture>(1, db::Engine::SQLite, state);
    if (!f) return;
    for (auto _ : state) {
        if (!f->storeCheck()) {
            state.SkipWithError(f->failure());
            break;
        }
    }
    countTransactions(state);
}

// ---- libpq --------------------------------------------------------------------------

class LibpqFixture : public Fixture {
public:
    explicit LibpqFixture(db::Engine engine) : place_(engine)
    {
        if (!place_.ok()) {
            error_ = place_.error();
            return;
        }
        // conninfo() appends dbname after the admin text, so the new database replaces the
        // maintenance one.
        conn_ = PQconnectdb(place_.conninfo().c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            error_ = std::string("cannot connect: ") + PQerrorMessage(conn_);
            return;
        }
        const auto sql = [](const char* table, std::span<const char* const> columns, const char* key = nullptr) {
            return insertSql(db::Engine::PostgreSQL, table, columns, key);
        };
        // Named statements are prepared on the server with no parameter types, so the server
        // infers them from the statement.
        if (!prepare("master", sql("GUEST_CHECK_MASTER", kMasterColumns, "CHECK_ID"), kMasterColumns.size()) ||
            !prepare("line", sql("GUEST_CHECK_DETAILS", kLineColumns), kLineColumns.size()) ||
            !prepare("operation", sql("OPERATIONS", kOperationColumns), kOperationColumns.size()))
            return;
    }

    ~LibpqFixture() override { PQfinish(conn_); }

    bool storeCheck()
    {
        const TimeText now = nowText();
        // command() rolls back and records the reason on failure, so a false here needs no more
        // work.
        if (!command("BEGIN")) return false;

        const Number customer(kCustomerId);
        const Number guests(kGuests);
        const Number user(kUserId);
        const Number subTotal(rawMoney(subTotalCents()));
        const Number tax(rawMoney(taxTotalCents()));
        // Every value is sent as text; the booleans go as "false" and the numbers as Number text.
        const std::array<const char*, kMasterColumns.size()> master = {
            customer.text, kTableString,     kTerminalId, "false",       guests.text, user.text, now.text,
            kOrderType,    kTransactionType, "false",     subTotal.text, tax.text,    "false"};
        PGresult* r =
            PQexecPrepared(conn_, "master", static_cast<int>(master.size()), master.data(), nullptr, nullptr, 0);
        // RETURNING makes the insert return rows, so success is TUPLES_OK with exactly one row.
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) return rolledBack(r);
        // The key is copied before PQclear frees the result that holds it.
        const std::string checkId = PQgetvalue(r, 0, 0);
        PQclear(r);

        int index = 0;
        for (const Line& l : kLines) {
            ++index;
            const Number item(l.itemId);
            const Number listIndex(index);
            const Number price(rawMoney(l.priceCents));
            const Number lineTax(rawMoney(taxCents(l.priceCents)));
            const Number bound(l.boundTo);
            // The value array points at locals of this pass, which live until PQexecPrepared
            // returns.
            const std::array<const char*, kLineColumns.size()> line = {
                now.text,   checkId.c_str(), l.name,       item.text, listIndex.text,
                price.text, itemType(l),     lineTax.text, kTaxType,  bound.text};
            // commandPrepared has already rolled back and kept the reason.
            if (!commandPrepared("line", line)) return false;
        }

        const std::array<const char*, kOperationColumns.size()> operation = {user.text, checkId.c_str(), kAction,
                                                                             now.text};
        if (!commandPrepared("operation", operation)) return false;
        return command("COMMIT");
    }
    const char* failure() const { return failure_.c_str(); }

private:
    bool prepare(const char* name, const std::string& sql, std::size_t params)
    {
        PGresult* r = PQprepare(conn_, name, sql.c_str(), static_cast<int>(params), nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) error_ = sql + ": " + PQresultErrorMessage(r);
        PQclear(r);
        return ok;
    }

    // Runs a statement that returns no rows; on failure it rolls back and keeps the message.
    bool command(const char* sql)
    {
        PGresult* r = PQexec(conn_, sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) return rolledBack(r);
        PQclear(r);
        return true;
    }

    bool commandPrepared(const char* name, std::span<const char* const> values)
    {
        PGresult* r = PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) return rolledBack(r);
        PQclear(r);
        return true;
    }

    // The message is copied before the result is freed; the ROLLBACK's own result is freed at once
    // and its status is not checked.
    bool rolledBack(PGresult* r)
    {
        failure_ = PQresultErrorMessage(r);
        PQclear(r);
        PQclear(PQexec(conn_, "ROLLBACK"));
        return false;
    }

    Place place_;
    PGconn* conn_ = nullptr;
    std::string failure_;
};

void storeCheckLibpq(benchmark::State& state)
{
    // Key 3; the fixture needs TAMZO_BENCH_PG, or the benchmark is skipped with the reason.
    auto* f = fixtureFor<LibpqFixture>(3, db::Engine::PostgreSQL, state);
    if (!f) return;
    for (auto _ : state) {
        if (!f->storeCheck()) {
            state.SkipWithError(f->failure());
            break;
        }
    }
    countTransactions(state);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt's database drivers are plugins and need an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows, so anything left is unrecognized and ends the run
    // with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Real time means waiting on the disk and on the server counts, and the rate counter divides
    // by wall-clock seconds.
    const auto wallClock = [](benchmark::internal::Benchmark* b) { b->UseRealTime()->Unit(benchmark::kMillisecond); };
    // Benchmarks run in registration order, and with keys 0, 1, 2 and 3 each new one releases the
    // previous fixture first.
    wallClock(benchmark::RegisterBenchmark("store_check/our_layer/sqlite", storeCheckLayer, db::Engine::SQLite));
    wallClock(benchmark::RegisterBenchmark("store_check/sqlite3_api", storeCheckSqlite3));
    wallClock(
        benchmark::RegisterBenchmark("store_check/our_layer/postgresql", storeCheckLayer, db::Engine::PostgreSQL));
    wallClock(benchmark::RegisterBenchmark("store_check/libpq", storeCheckLibpq));

    benchmark::RunSpecifiedBenchmarks();
    // Drops the last fixture's database here, while the application object that the Qt drivers
    // need still exists.
    releaseFixture();
    benchmark::Shutdown();
    return 0;
}
