#pragma once
// Inside the database layer: what db::Database asks of an engine's connection.
// database.cpp turns the caller's values into bound values and the engine's
// rows into db::Row; sqlite_engine.cpp and postgres_engine.cpp speak to the
// engines' own client libraries (libsqlite3, libpq).

#include "core/db/database.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace tamzo::db::engine {

// One bound value, as database.cpp has converted it. Text is UTF-8 ended by a
// NUL; it and the bytes stay valid while the statement runs.
struct Bound {
    enum Kind { Null, Integer, Float, Bool, Text, Bytes } kind = Null;
    qint64 integer = 0;          // Integer; Bool: 0 or 1
    double number = 0;           // Float
    const char* data = nullptr;  // Text, Bytes
    qsizetype length = 0;        // Text (without the NUL), Bytes
};

// The rows of a statement, before they become db::Rows: values are qlonglong,
// double, bool, QString, QByteArray or an invalid QVariant for null.
struct Table {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    void clear()
    {
        columns.clear();
        rows.clear();
    }
};

// One wait for the server, told to the wait observer (setWaitObserver) once
// it has lasted half a second. tick() between slices of the wait (at most a
// tenth of a second each); the end of the wait is told when it goes.
class WaitWatch {
public:
    WaitWatch();
    ~WaitWatch();
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;
    void tick();
    static constexpr int kSliceMs = 100;

private:
    qint64 startMs_;
    bool told_ = false;
};

// A statement's outcome before it is reported.
struct Outcome {
    bool ok = false;
    QString error;
    bool connectionLost = false;  // the connection is gone (or given up after the answer's time bound)
    bool sent = false;            // lost after the statement may have reached the server
    bool stalePlan = false;       // worth preparing again and running once more
};

class Connection {
public:
    virtual ~Connection() = default;
    // Runs one statement ("?" placeholders) with its values; rows and affected
    // receive what the caller wants (either may be null).
    virtual Outcome run(const QString& sql, const std::vector<Bound>& values, Table* rows, qint64* affected) = 0;
    // Drops the statement kept prepared for sql, if any.
    virtual void forget(const QString& sql) = 0;
};

// Opened connections, or null with the reason in error (never a password).
std::unique_ptr<Connection> openSqlite(const ConnectionInfo& info, QString* error);
std::unique_ptr<Connection> openPostgres(const ConnectionInfo& info, QString* error);

QString placeholderMismatch(int placeholders, size_t values);

// Prepared statements by SQL text, most recently used first; the least recently
// used one is released beyond the limit. Handle is the engine's statement;
// release gives it back to the engine.
template <class Handle>
class StatementCache {
public:
    static constexpr size_t kLimit = 64;

    explicit StatementCache(std::function<void(Handle&)> release) : release_(std::move(release)) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    Handle* find(const QString& sql)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == sql) {
                if (it != entries_.begin()) entries_.splice(entries_.begin(), entries_, it);
                return &entries_.front().second;
            }
        }
        return nullptr;
    }

    Handle* keep(const QString& sql, Handle handle)
    {
        entries_.emplace_front(sql, std::move(handle));
        if (entries_.size() > kLimit) {
            release_(entries_.back().second);
            entries_.pop_back();
        }
        return &entries_.front().second;
    }

    void forget(const QString& sql)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == sql) {
                release_(it->second);
                entries_.erase(it);
                return;
            }
        }
    }

    void clear()
    {
        for (auto& entry : entries_) release_(entry.second);
        entries_.clear();
    }

private:
    std::list<std::pair<QString, Handle>> entries_;
    std::function<void(Handle&)> release_;
};

}  // namespace tamzo::db::engine
