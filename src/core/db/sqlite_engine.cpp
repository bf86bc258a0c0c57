// SQLite through libsqlite3: one connection of our own per db::Database.
// Values are bound as SQLite's types (integers, doubles, text, blobs); truth
// values as 0 or 1, since SQLite has no truth type.

#include "core/db/engine.h"

#include <sqlite3.h>

namespace tamzo::db::engine {

namespace {

QString sqliteError(sqlite3* db)
{
    if (!db) return QStringLiteral("out of memory");
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
}

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db), prepared_([](sqlite3_stmt*& s) { sqlite3_finalize(s); }) {}

    ~SqliteConnection() override
    {
        prepared_.clear();  // SQLite does not close with statements left
        sqlite3_close_v2(db_);
    }

    Outcome run(const QString& sql, const std::vector<Bound>& values, Table* rows, qint64* affected) override;
    void forget(const QString& sql) override { prepared_.forget(sql); }

private:
    sqlite3* db_;
    StatementCache<sqlite3_stmt*> prepared_;
};

Outcome SqliteConnection::run(const QString& sql, const std::vector<Bound>& values, Table* rows, qint64* affected)
{
    Outcome o;
    sqlite3_stmt** kept = prepared_.find(sql);
    if (!kept) {
        sqlite3_stmt* stmt = nullptr;
        const void* tail = nullptr;
        const auto* text = reinterpret_cast<const char16_t*>(sql.utf16());
        if (sqlite3_prepare16_v3(db_, text, static_cast<int>(sql.size() * 2), SQLITE_PREPARE_PERSISTENT, &stmt,
                                 &tail) != SQLITE_OK) {
            o.error = sqliteError(db_);
            sqlite3_finalize(stmt);
            return o;
        }
        for (auto* p = static_cast<const char16_t*>(tail); p && p < text + sql.size(); ++p) {
            if (*p != u';' && !QChar(*p).isSpace()) {
                sqlite3_finalize(stmt);
                o.error = QStringLiteral("only one statement can run at a time");
                return o;
            }
        }
        if (!stmt) {  // blanks or a comment: nothing to run
            o.ok = true;
            return o;
        }
        kept = prepared_.keep(sql, stmt);
    }
    sqlite3_stmt* stmt = *kept;
    const int placeholders = sqlite3_bind_parameter_count(stmt);
    if (static_cast<size_t>(placeholders) != values.size()) {
        o.error = placeholderMismatch(placeholders, values.size());
        return o;
    }

    // Every placeholder is bound anew before each run, so the values of the
    // last run are never read again.
    for (size_t i = 0; i < values.size(); ++i) {
        const Bound& v = values[i];
        const int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        switch (v.kind) {
        case Bound::Null: rc = sqlite3_bind_null(stmt, at); break;
        case Bound::Integer:
        case Bound::Bool: rc = sqlite3_bind_int64(stmt, at, v.integer); break;
        case Bound::Float: rc = sqlite3_bind_double(stmt, at, v.number); break;
        case Bound::Text:
            rc = sqlite3_bind_text64(stmt, at, v.data, static_cast<sqlite3_uint64>(v.length), SQLITE_STATIC,
                                     SQLITE_UTF8);
            break;
        case Bound::Bytes:
            rc = sqlite3_bind_blob64(stmt, at, v.data, static_cast<sqlite3_uint64>(v.length), SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK) {
            o.error = sqliteError(db_);
            sqlite3_clear_bindings(stmt);
            return o;
        }
    }

    int rc = sqlite3_step(stmt);
    if (rows && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
        // Read after the first step: a changed schema prepares the statement anew.
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c)
            rows->columns << QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(stmt, c)));
        while (rc == SQLITE_ROW) {
            std::vector<QVariant>& row = rows->rows.emplace_back();
            row.reserve(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: row.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
                case SQLITE_TEXT: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
                    break;
                }
                case SQLITE_BLOB: {
                    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                    const int size = sqlite3_column_bytes(stmt, c);
                    row.emplace_back(data ? QByteArray(data, size) : QByteArray(""));
                    break;
                }
                default: row.emplace_back(); break;
                }
            }
            rc = sqlite3_step(stmt);
        }
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        o.ok = true;
        if (affected) *affected = sqlite3_changes64(db_);
    } else {
        o.error = sqliteError(db_);
    }
    sqlite3_reset(stmt);  // ready for the next use, and the read lock released at once
    return o;
}

}  // namespace

std::unique_ptr<Connection> openSqlite(const ConnectionInfo& info, QString* error)
{
    sqlite3* db = nullptr;
    // One connection per thread: SQLite's own locks between connections are
    // enough. Its errors come with their extended codes' texts.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(info.path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        *error = QStringLiteral("cannot open %1: %2").arg(info.describe(), sqliteError(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Several programs on the machine may write: write-ahead log, waits on a
    // busy database (10 seconds), and every commit on disk before it returns.
    sqlite3_busy_timeout(db, 10000);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            *error = QStringLiteral("cannot open %1: %2: %3")
                         .arg(info.describe(), QString::fromLatin1(pragma), sqliteError(db));
            sqlite3_close_v2(db);
            return nullptr;
        }
    }
    return std::make_unique<SqliteConnection>(db);
}

}  // namespace tamzo::db::engine
