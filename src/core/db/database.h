#pragma once
// The database engine layer: one interface over SQLite (the embedded default)
// and PostgreSQL (several terminals). Statements take bound parameters ("?"
// placeholders) and never have values pasted into them; rows are read by column
// name without regard to case. Nothing here throws: every failure is a returned
// status, written to standard error too, and the next statement works as usual.

#include "core/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tamzo::db {

enum class Engine { SQLite, PostgreSQL };

// Where a database lies. For SQLite a file path; for PostgreSQL the usual
// connection parameters. The password is never part of describe().
struct ConnectionInfo {
    Engine engine = Engine::SQLite;
    QString path;  // SQLite file
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString options;  // extra libpq options "key=value;key=value"
    // PostgreSQL's bounds on waiting, in seconds (0: unbounded): opening a
    // connection, and one statement on the server (a wait for a locked row
    // included). The program waits for an answer at most the statement bound
    // plus the connect bound, then gives the connection up.
    int connectTimeout = 5;
    int statementTimeout = 10;

    static ConnectionInfo sqlite(const QString& path);
    // libpq keyword form: "host=127.0.0.1 port=5432 dbname=pos user=tamzo password=…".
    static std::optional<ConnectionInfo> fromConninfo(const QString& conninfo, QString* error = nullptr);
    QString describe() const;  // for messages and logs; no secret in it
};

// A statement's or transaction's outcome. unknown: the connection was lost
// after a COMMIT (or a change outside a transaction) was sent and before its
// answer came, so the change may or may not be stored; ok is false then, and
// the caller finds out by looking for what it wrote.
struct Status {
    bool ok = true;
    QString message;  // the engine's text when !ok
    bool unknown = false;

    static Status success() { return {}; }
    static Status failure(QString text) { return {false, std::move(text), false}; }
    static Status unknownOutcome(QString text) { return {false, std::move(text), true}; }
    bool failed() const { return !ok && !unknown; }  // known not to have happened
    explicit operator bool() const { return ok; }
};

// A bound value. Money binds exactly (ten-thousandths), date-times in the
// engine's own form, bool as the engine's truth value, QVariant() as null.
using Params = std::vector<QVariant>;

// One row of a result: values by column name (any case) or position. A value
// is qlonglong, double, QString (also date-times, as "yyyy-MM-dd HH:mm:ss", and
// PostgreSQL's numeric), QByteArray, bool (PostgreSQL's yes/no; SQLite gives 0
// or 1) or an invalid QVariant for null; the typed readers accept all of them.
class Row {
public:
    Row() = default;
    bool has(QStringView column) const;
    bool isNull(QStringView column) const;     // true also when the column is missing
    QVariant value(QStringView column) const;  // invalid QVariant when missing
    QVariant value(int index) const;

    // Typed readers; null (or missing) gives the fallback.
    QString text(QStringView column, const QString& fallback = {}) const;
    qint64 integer(QStringView column, qint64 fallback = 0) const;
    double number(QStringView column, double fallback = 0) const;
    Money money(QStringView column, Money fallback = {}) const;
    bool yesNo(QStringView column, bool fallback = false) const;
    QDateTime dateTime(QStringView column) const;  // invalid when null

private:
    friend class Database;
    std::shared_ptr<const QHash<QString, int>> index_;
    std::vector<QVariant> values_;
};

struct Result {
    Status status;
    QStringList columns;  // as the engine names them
    std::vector<Row> rows;

    bool ok() const { return status.ok; }
    int size() const { return static_cast<int>(rows.size()); }
    bool empty() const { return rows.empty(); }
    const Row* first() const { return rows.empty() ? nullptr : &rows.front(); }
};

struct ExecResult {
    Status status;
    qint64 rowsAffected = 0;
    bool ok() const { return status.ok; }
};

struct InsertResult {
    Status status;
    qint64 key = 0;  // the generated key, when the table has one
    bool ok() const { return status.ok; }
};

// (column, value) pairs of an insert, in order.
using Fields = std::vector<std::pair<QString, QVariant>>;

class Database {
public:
    explicit Database(ConnectionInfo info);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const ConnectionInfo& info() const { return info_; }
    Engine engine() const { return info_.engine; }

    // Opens the connection now (statements open it themselves when needed).
    // For SQLite the file must exist unless createIfMissing.
    Status open(bool createIfMissing = false);
    bool isOpen() const;
    void close();

    // A statement that returns rows; all rows are read at once, so the count is
    // known at once.
    Result query(const QString& sql, const Params& params = {});
    // The first row of a reading; none when it has no row or fails.
    std::optional<Row> queryRow(const QString& sql, const Params& params = {});
    // A statement without rows (insert, update, delete, DDL).
    ExecResult exec(const QString& sql, const Params& params = {});
    // Inserts one row; identifiers are checked (letters, digits, "_") and quoted.
    // keyColumn names the generated key to return (empty: none).
    InsertResult insert(const QString& table, const Fields& fields, const QString& keyColumn = {});

    // Runs work inside one transaction: committed when work returns true and
    // every statement in it succeeded, rolled back as a whole otherwise. Nested
    // calls join the outer transaction. A statement inside is never sent again
    // on another connection: a connection lost inside fails the transaction
    // (the server rolls it back), and one lost while COMMIT is under way gives
    // an unknown outcome (Status::unknown), never success or failure.
    Status transaction(const std::function<bool(Database&)>& work);
    bool inTransaction() const { return txDepth_ > 0; }

    // The last failure's text (empty after a success).
    const QString& lastError() const { return lastError_; }

    // Identifiers: a name is valid when it is letters, digits and "_" and does
    // not start with a digit. quote() gives the quoted form this engine matches
    // with the name as written unquoted (PostgreSQL folds unquoted names to lower
    // case; SQLite ignores case and keeps the name as written).
    static bool isValidIdentifier(QStringView name);
    QString quote(const QString& name) const;
    static QString quoteIdentifier(const QString& name, Engine engine);

private:
    struct Impl;
    class Values;
    // Runs a statement (opening the connection when needed); rows and affected
    // receive what the caller wants.
    Status run(const QString& sql, const Values& values, Result* rows, qint64* affected);
    Status finishTransaction(bool commit);
    void dropConnection();
    void fail(const QString& sql, const QString& message);
    QVariant toEngine(const QVariant& value) const;

    ConnectionInfo info_;
    std::unique_ptr<Impl> d_;
    int txDepth_ = 0;
    bool txFailed_ = false;
    bool txLost_ = false;  // the connection of the open transaction was lost
    QString txError_;      // the first failure inside the open transaction
    QString lastError_;
};

// Told, on the waiting thread, while one wait for the database server (an
// answer, a connection being opened) lasts longer than half a second: with
// true about ten times a second, and once with false when that wait ends.
// A screen shows a notice and keeps itself drawn meanwhile. One observer for
// the process; an empty one stops the telling.
using WaitObserver = std::function<void(bool waiting)>;
void setWaitObserver(WaitObserver observer);

// A date-time as stored: whole seconds, the milliseconds dropped.
QDateTime wholeSeconds(const QDateTime& at);

// The rows a reading returns, each made into a value by `make`, in order; none
// when the reading fails (a list that cannot be read shows empty).
template <typename Make>
auto readRows(Database& db, const QString& sql, const Params& params, Make make)
    -> std::vector<std::invoke_result_t<Make, const Row&>>
{
    std::vector<std::invoke_result_t<Make, const Row&>> out;
    const Result r = db.query(sql, params);
    if (!r.ok()) return out;
    out.reserve(r.rows.size());
    for (const Row& row : r.rows) out.push_back(make(row));
    return out;
}

}  // namespace tamzo::db
