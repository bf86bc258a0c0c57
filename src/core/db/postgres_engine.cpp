// PostgreSQL through libpq: one connection of our own per db::Database.
// Statements with values are prepared on the server with text parameters
// (blobs in binary form); statements without values run as text. Answers come
// in text and are read back into the same types as SQLite's: integers as
// qlonglong, floating point as double, truth values as bool, the rest as text.

#include "core/db/engine.h"

#include <QtCore/QByteArray>

#include <libpq-fe.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace tamzo::db::engine {

namespace {

// "?" placeholders as PostgreSQL's $1, $2, …, leaving quoted text, quoted names
// and comments alone.
QByteArray numberedPlaceholders(const QString& sql, int* count)
{
    QString out;
    out.reserve(sql.size() + 16);
    const QStringView s(sql);
    const qsizetype size = s.size();
    int n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = s[i];
        qsizetype end = -1;  // the last character of a quoted part or comment
        if (c == u'\'' || c == u'"') {
            // E'…' takes backslash escapes; a doubled quote stands for itself.
            const bool escapes = c == u'\'' && i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') &&
                                 (i < 2 || !(s[i - 2].isLetterOrNumber() || s[i - 2] == u'_'));
            qsizetype j = i + 1;
            while (j < size) {
                if (escapes && s[j] == u'\\') {
                    j += 2;
                } else if (s[j] == c) {
                    if (j + 1 < size && s[j + 1] == c)
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            end = j;
        } else if (c == u'-' && i + 1 < size && s[i + 1] == u'-') {
            end = s.indexOf(u'\n', i);
        } else if (c == u'/' && i + 1 < size && s[i + 1] == u'*') {
            end = s.indexOf(u"*/", i + 2);
            if (end >= 0) ++end;
        } else if (c == u'?') {
            out += u'$';
            out += QString::number(++n);
            continue;
        } else {
            out += c;
            continue;
        }
        if (end < 0 || end >= size) end = size - 1;  // runs to the end
        out += s.mid(i, end - i + 1);
        i = end;
    }
    *count = n;
    return out.toUtf8();
}

// How a result column is read (by its type's OID).
enum class Column { Integer, Float, Bool, Bytes, Ascii, Text };

Column columnKind(Oid type)
{
    switch (type) {
    case 20:  // int8
    case 21:  // int2
    case 23:  // int4
    case 26:  // oid
        return Column::Integer;
    case 700:  // float4
    case 701:  // float8
        return Column::Float;
    case 16: return Column::Bool;
    case 17: return Column::Bytes;
    case 1700:  // numeric: text, read exactly by Row::money
    case 1082:  // date
    case 1083:  // time
    case 1114:  // timestamp: "yyyy-MM-dd HH:mm:ss" with DateStyle ISO, set on opening
        return Column::Ascii;
    default: return Column::Text;
    }
}

QVariant columnValue(Column kind, const char* text, int length)
{
    switch (kind) {
    case Column::Integer: {
        qlonglong n = 0;
        const auto r = std::from_chars(text, text + length, n);
        if (r.ec == std::errc() && r.ptr == text + length) return n;
        break;
    }
    case Column::Float: {
        double d = 0;
        const auto r = std::from_chars(text, text + length, d);
        if (r.ec == std::errc() && r.ptr == text + length) return d;
        break;
    }
    case Column::Bool: return length > 0 && text[0] == 't';
    case Column::Bytes: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        if (!raw) break;
        QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
        PQfreemem(raw);
        return bytes;
    }
    case Column::Ascii: return QString::fromLatin1(text, length);
    case Column::Text: break;
    }
    return QString::fromUtf8(text, length);
}

QString pgError(PGconn* conn, const PGresult* r)
{
    QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
    if (text.isEmpty()) text = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (text.isEmpty()) text = QStringLiteral("the statement failed");
    return text;
}

void readRows(const PGresult* r, Table* rows)
{
    const int n = PQnfields(r);
    std::vector<Column> kinds;
    kinds.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
        rows->columns << QString::fromUtf8(PQfname(r, c));
        kinds.push_back(columnKind(PQftype(r, c)));
    }
    const int count = PQntuples(r);
    rows->rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::vector<QVariant>& row = rows->rows.emplace_back();
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            if (PQgetisnull(r, i, c))
                row.emplace_back();
            else
                row.push_back(columnValue(kinds[static_cast<size_t>(c)], PQgetvalue(r, i, c), PQgetlength(r, i, c)));
        }
    }
}

class PostgresConnection final : public Connection {
public:
    PostgresConnection(PGconn* conn, int answerBoundMs)
        : conn_(conn), answerBoundMs_(answerBoundMs), prepared_([this](QByteArray& name) { deallocate(name); })
    {}

    ~PostgresConnection() override
    {
        closing_ = true;  // the server forgets its prepared statements with the connection
        prepared_.clear();
        PQfinish(conn_);
    }

    Outcome run(const QString& sql, const std::vector<Bound>& values, Table* rows, qint64* affected) override;
    void forget(const QString& sql) override { prepared_.forget(sql); }

private:
    void deallocate(const QByteArray& name)
    {
        if (closing_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) == PQTRANS_ACTIVE) return;
        if (PQsendQuery(conn_, QByteArray("DEALLOCATE " + name).constData())) {
            Outcome ignored;
            PQclear(answer(ignored));
        }
    }

    bool alive();
    PGresult* answer(Outcome& o);

    PGconn* conn_;
    int answerBoundMs_;    // 0: no bound
    bool gaveUp_ = false;  // an answer did not come in time: the connection is not used again
    bool closing_ = false;
    quint64 names_ = 0;
    StatementCache<QByteArray> prepared_;  // the server's names of the statements
    // One statement's parameters: numbers and truth values written as text here.
    std::vector<char> numbers_;
    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
};

// Whether the idle connection still stands: a server that ended it (a
// restart, an administrator) has sent its last words or closed the socket,
// which shows without waiting.
bool PostgresConnection::alive()
{
    if (gaveUp_ || PQstatus(conn_) != CONNECTION_OK) return false;
    pollfd p{PQsocket(conn_), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) {
        if (!PQconsumeInput(conn_)) return false;
        while (!PQisBusy(conn_)) {
            PGresult* stray = PQgetResult(conn_);
            if (!stray) break;
            PQclear(stray);
        }
    }
    return PQstatus(conn_) == CONNECTION_OK;
}

// Waits for the answer to what was sent, at most answerBoundMs_ in all; the
// statement's result (its first failure, else its last result), or null with
// o.error and o.connectionLost set.
PGresult* PostgresConnection::answer(Outcome& o)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(answerBoundMs_);
    const auto gone = [&](QString why) -> PGresult* {
        o.connectionLost = true;
        o.error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (!why.isEmpty() || o.error.isEmpty())
            o.error = why.isEmpty() ? QStringLiteral("the connection to the database was lost") : why;
        return nullptr;
    };
    PGresult* kept = nullptr;
    WaitWatch watch;
    for (;;) {
        while (PQisBusy(conn_)) {
            // In slices, so a long wait is told to the screen.
            int wait = WaitWatch::kSliceMs;
            if (answerBoundMs_ > 0) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                wait = static_cast<int>(std::clamp<qint64>(left, 0, WaitWatch::kSliceMs));
            }
            pollfd p{PQsocket(conn_), POLLIN, 0};
            const int ready = ::poll(&p, 1, wait);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0 && (answerBoundMs_ <= 0 || Clock::now() < deadline)) {
                watch.tick();
                continue;
            }
            if (ready == 0) {
                // The server is frozen or unreachable: this connection is given up.
                gaveUp_ = true;
                PQclear(kept);
                return gone(
                    QStringLiteral("the database server did not answer within %1 seconds").arg(answerBoundMs_ / 1000));
            }
            if (ready < 0 || !PQconsumeInput(conn_)) {
                PQclear(kept);
                return gone({});
            }
        }
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
            PQclear(r);
        } else {
            PQclear(kept);
            kept = r;
        }
    }
    if (PQstatus(conn_) == CONNECTION_BAD) {
        o.connectionLost = true;
        if (!kept) return gone({});
    }
    if (!kept) return gone({});
    return kept;
}

Outcome PostgresConnection::run(const QString& sql, const std::vector<Bound>& values, Table* rows, qint64* affected)
{
    Outcome o;
    if (!alive()) {
        o.connectionLost = true;
        o.error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (o.error.isEmpty()) o.error = QStringLiteral("the connection to the database was lost");
        return o;
    }
    // A statement that could not be sent whole was not carried out; one lost
    // while its answer was awaited may have been.
    const auto lost = [&](Outcome& out) {
        out.error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (out.error.isEmpty()) out.error = QStringLiteral("the connection to the database was lost");
        out.connectionLost = true;
        return out;
    };
    PGresult* r = nullptr;
    bool preparedStatement = false;
    if (values.empty()) {
        // As text: transaction control, DDL, one-off statements.
        if (!PQsendQuery(conn_, sql.toUtf8().constData())) return lost(o);
        r = answer(o);
        if (!r && o.connectionLost) {
            o.sent = true;
            return o;
        }
    } else {
        const QByteArray* name = prepared_.find(sql);
        if (!name) {
            int placeholders = 0;
            const QByteArray text = numberedPlaceholders(sql, &placeholders);
            if (static_cast<size_t>(placeholders) != values.size()) {
                o.error = placeholderMismatch(placeholders, values.size());
                return o;
            }
            QByteArray fresh = "tamzo_" + QByteArray::number(++names_);
            // The server infers the parameters' types from where they stand.
            // Preparing carries nothing out, so a connection lost here is
            // opened again.
            if (!PQsendPrepare(conn_, fresh.constData(), text.constData(), placeholders, nullptr)) return lost(o);
            PGresult* p = answer(o);
            if (PQresultStatus(p) != PGRES_COMMAND_OK) {
                if (p) o.error = pgError(conn_, p);
                o.connectionLost = PQstatus(conn_) == CONNECTION_BAD || o.connectionLost;
                PQclear(p);
                return o;
            }
            PQclear(p);
            name = prepared_.keep(sql, std::move(fresh));
        }
        const size_t n = values.size();
        constexpr size_t room = 32;  // a number's text and its NUL
        if (numbers_.size() < n * room) numbers_.resize(n * room);
        values_.assign(n, nullptr);
        lengths_.assign(n, 0);
        formats_.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const Bound& v = values[i];
            char* out = numbers_.data() + i * room;
            switch (v.kind) {
            case Bound::Null: break;
            case Bound::Integer:
                *std::to_chars(out, out + room - 1, v.integer).ptr = '\0';
                values_[i] = out;
                break;
            case Bound::Float:
                *std::to_chars(out, out + room - 1, v.number).ptr = '\0';
                values_[i] = out;
                break;
            case Bound::Bool: values_[i] = v.integer ? "true" : "false"; break;
            case Bound::Text: values_[i] = v.data; break;
            case Bound::Bytes:
                values_[i] = v.data;
                lengths_[i] = static_cast<int>(v.length);
                formats_[i] = 1;  // the bytes as they are
                break;
            }
        }
        if (!PQsendQueryPrepared(conn_, name->constData(), static_cast<int>(n), values_.data(), lengths_.data(),
                                 formats_.data(), 0))
            return lost(o);
        r = answer(o);
        if (!r && o.connectionLost) {
            o.sent = true;
            return o;
        }
        preparedStatement = true;
    }

    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
        if (rows) readRows(r, rows);
        if (affected) {
            const char* count = PQcmdTuples(r);
            qint64 number = 0;
            std::from_chars(count, count + std::strlen(count), number);
            *affected = number;
        }
        o.ok = true;
    } else {
        o.error = pgError(conn_, r);
        o.connectionLost = PQstatus(conn_) == CONNECTION_BAD;
        o.sent = o.connectionLost;
        // A prepared statement whose table changed its columns ("cached plan
        // must not change result type"): outside a transaction it is prepared
        // anew and run once more.
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        o.stalePlan = preparedStatement && state && std::strcmp(state, "0A000") == 0 &&
                      PQtransactionStatus(conn_) == PQTRANS_IDLE;
    }
    PQclear(r);
    return o;
}

}  // namespace

std::unique_ptr<Connection> openPostgres(const ConnectionInfo& info, QString* error)
{
    // Keywords and values for PQconnectdbParams; the extra options are
    // "key=value;key=value".
    std::vector<QByteArray> keys;
    std::vector<QByteArray> vals;
    const auto add = [&](const char* key, const QString& value) {
        if (value.isEmpty()) return;
        keys.emplace_back(key);
        vals.push_back(value.toUtf8());
    };
    add("host", info.host);
    add("port", QString::number(info.port));
    add("dbname", info.database);
    add("user", info.user);
    add("password", info.password);
    QStringList given;
    for (const QString& option : info.options.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(u'=');
        const QString key = option.left(eq).trimmed();
        if (key.isEmpty()) continue;
        given << key;
        keys.push_back(key.toUtf8());
        vals.push_back(eq < 0 ? QByteArray() : option.mid(eq + 1).trimmed().toUtf8());
    }
    // Every wait is bounded: opening, a peer that went away silently (TCP
    // keepalives; data left unacknowledged), a statement on the server.
    const auto fallback = [&](const char* key, const QString& value) {
        if (!given.contains(QLatin1String(key))) add(key, value);
    };
    if (info.connectTimeout > 0) fallback("connect_timeout", QString::number(std::max(2, info.connectTimeout)));
    fallback("keepalives", QStringLiteral("1"));
    fallback("keepalives_idle", QStringLiteral("10"));
    fallback("keepalives_interval", QStringLiteral("3"));
    fallback("keepalives_count", QStringLiteral("3"));
    const int answerBound =
        info.statementTimeout > 0 ? (info.statementTimeout + std::max(2, info.connectTimeout)) * 1000 : 0;
    if (answerBound > 0) fallback("tcp_user_timeout", QString::number(answerBound));
    add("client_encoding", QStringLiteral("UTF8"));
    std::vector<const char*> keyList;
    std::vector<const char*> valueList;
    for (size_t i = 0; i < keys.size(); ++i) {
        keyList.push_back(keys[i].constData());
        valueList.push_back(vals[i].constData());
    }
    keyList.push_back(nullptr);
    valueList.push_back(nullptr);

    // Opened without blocking, so the wait is bounded by the connect bound as
    // a whole and told to the screen while it lasts.
    PGconn* conn = PQconnectStartParams(keyList.data(), valueList.data(), 0);
    QString timedOut;
    if (conn && PQstatus(conn) != CONNECTION_BAD) {
        using Clock = std::chrono::steady_clock;
        const int boundMs = info.connectTimeout > 0 ? std::max(2, info.connectTimeout) * 1000 : 0;
        const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
        WaitWatch watch;
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
            pollfd p{PQsocket(conn), static_cast<short>(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            int wait = WaitWatch::kSliceMs;
            if (boundMs > 0) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                if (left <= 0) {
                    timedOut = QStringLiteral("timeout expired after %1 seconds").arg(boundMs / 1000);
                    break;
                }
                wait = static_cast<int>(std::min<qint64>(left, WaitWatch::kSliceMs));
            }
            const int ready = ::poll(&p, 1, wait);
            if (ready < 0 && errno != EINTR) break;
            if (ready <= 0) {
                watch.tick();
                continue;
            }
            state = PQconnectPoll(conn);
        }
    }
    if (!conn || !timedOut.isEmpty() || PQstatus(conn) != CONNECTION_OK) {
        // libpq's text never carries the password.
        QString why = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory");
        if (!timedOut.isEmpty()) why = timedOut;
        *error = QStringLiteral("cannot open %1: %2").arg(info.describe(), why);
        PQfinish(conn);
        return nullptr;
    }
    // Date-times come back as "yyyy-MM-dd HH:mm:ss"; notices stay on the server.
    // A statement waits on the server (for a locked row too) at most the
    // statement bound.
    auto connection = std::make_unique<PostgresConnection>(conn, answerBound);
    const QString settings =
        QStringLiteral("SET DateStyle TO 'ISO'; SET client_min_messages TO warning; SET statement_timeout TO ") +
        QString::number(std::max(0, info.statementTimeout) * 1000);
    const Outcome set = connection->run(settings, {}, nullptr, nullptr);
    if (!set.ok) {
        *error = QStringLiteral("cannot open %1: %2").arg(info.describe(), set.error);
        return nullptr;
    }
    return connection;
}

}  // namespace tamzo::db::engine
