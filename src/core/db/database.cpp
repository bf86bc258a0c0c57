#include "core/db/database.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringEncoder>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>

namespace tamzo::db {

namespace {

QAtomicInteger<quint64> connectionCounter;

// Date-times travel as "yyyy-MM-dd HH:mm:ss" text in both engines: SQLite keeps
// them so (they sort and compare as text), PostgreSQL reads the literal into its
// timestamp column without any time-zone shift.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString conninfoValue(const QString& raw)
{
    QString v = raw;
    if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\'')) {
        v = v.mid(1, v.size() - 2);
        v.replace(QStringLiteral("\\'"), QStringLiteral("'"));
        v.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return v;
}

}  // namespace

// ---------------------------------------------------------------------------
// ConnectionInfo

ConnectionInfo ConnectionInfo::sqlite(const QString& path)
{
    ConnectionInfo info;
    info.engine = Engine::SQLite;
    info.path = path;
    return info;
}

std::optional<ConnectionInfo> ConnectionInfo::fromConninfo(const QString& conninfo, QString* error)
{
    ConnectionInfo info;
    info.engine = Engine::PostgreSQL;
    info.host.clear();
    QStringList extra;
    // key=value pairs separated by blanks; a value may be quoted with '…'.
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*('(?:[^'\\]|\\.)*'|\S*))"));
    qsizetype consumed = 0;
    auto it = pair.globalMatch(conninfo);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString between = conninfo.mid(consumed, m.capturedStart() - consumed).trimmed();
        if (!between.isEmpty()) {
            if (error) *error = QStringLiteral("cannot read the connection text near \"%1\"").arg(between);
            return std::nullopt;
        }
        consumed = m.capturedEnd();
        const QString key = m.captured(1).toLower();
        const QString value = conninfoValue(m.captured(2));
        if (key == u"host" || key == u"hostaddr") info.host = value;
        else if (key == u"port") {
            bool ok = false;
            info.port = value.toInt(&ok);
            if (!ok || info.port <= 0 || info.port > 65535) {
                if (error) *error = QStringLiteral("the port \"%1\" is not a port number").arg(value);
                return std::nullopt;
            }
        } else if (key == u"dbname") info.database = value;
        else if (key == u"user") info.user = value;
        else if (key == u"password") info.password = value;
        else extra << key + u'=' + value;
    }
    if (!conninfo.mid(consumed).trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("cannot read the connection text near \"%1\"").arg(conninfo.mid(consumed).trimmed());
        return std::nullopt;
    }
    if (info.database.isEmpty()) {
        if (error) *error = QStringLiteral("the connection text names no database (dbname=…)");
        return std::nullopt;
    }
    if (info.host.isEmpty()) info.host = QStringLiteral("localhost");
    info.options = extra.join(u';');
    return info;
}

QString ConnectionInfo::describe() const
{
    if (engine == Engine::SQLite) return QStringLiteral("SQLite database %1").arg(path);
    return QStringLiteral("PostgreSQL database %1 on %2:%3 as %4")
        .arg(database, host, QString::number(port), user.isEmpty() ? QStringLiteral("(default user)") : user);
}

// ---------------------------------------------------------------------------
// Row

namespace {
const QVariant kMissing;
}

bool Row::has(QStringView column) const
{
    return index_ && index_->contains(column.toString().toLower());
}

QVariant Row::value(QStringView column) const
{
    if (!index_) return {};
    const auto it = index_->constFind(column.toString().toLower());
    if (it == index_->cend()) return {};
    return values_[static_cast<size_t>(*it)];
}

QVariant Row::value(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return {};
    return values_[static_cast<size_t>(index)];
}

bool Row::isNull(QStringView column) const
{
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

QString Row::text(QStringView column, const QString& fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(kDateTimeFormat);
    return v.toString();
}

qint64 Row::integer(QStringView column, qint64 fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return std::llround(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (ok) return n;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? std::llround(d) : fallback;
    }
    }
}

double Row::number(QStringView column, double fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

Money Row::money(QStringView column, Money fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    // Money columns hold ten-thousandths as whole numbers in both engines.
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return Money::fromRaw(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromRaw(std::llround(v.toDouble()));
    default: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok) return Money::fromRaw(n);
        const double d = s.toDouble(&ok);
        return ok ? Money::fromRaw(std::llround(d)) : fallback;
    }
    }
}

bool Row::yesNo(QStringView column, bool fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    if (v.metaType().id() == QMetaType::Bool) return v.toBool();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n != 0;  // stored data may say -1 for yes
    const QString s = v.toString().trimmed().toLower();
    return s == u"true" || s == u"t" || s == u"yes";
}

QDateTime Row::dateTime(QStringView column) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    if (s.isEmpty()) return {};
    s.replace(u' ', u'T');
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

// ---------------------------------------------------------------------------
// Statements on the engines' own interfaces
//
// Qt opens and closes the connection; statements run through the engine's
// client library on that same connection (the driver's native handle). The
// Qt drivers link the same system libraries, so the handle is the library's
// own. Values are bound as the engine's types: SQLite gets integers, doubles,
// text and blobs; PostgreSQL gets prepared statements with text parameters
// (blobs in binary form) and answers in text, read back into the same types
// as SQLite's (integers as qlonglong, floating point as double, the rest as
// text). Truth values come back as bool from PostgreSQL and as 0/1 from
// SQLite, which has no truth type.

namespace database_native {

// A statement's outcome before it is reported.
struct Outcome {
    bool ok = false;
    QString error;
    bool connectionLost = false;
    bool stalePlan = false;  // worth preparing again and running once more
};

bool isIntegerType(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// "yyyy-MM-dd HH:mm:ss" into out (19 characters), for the years 1 to 9999;
// false for the others, which go through QDateTime::toString.
constexpr int kDateTimeLength = 19;

bool writeDateTime(char* out, QDate date, QTime time)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999) return false;
    const auto put = [&out](int value, int digits, char after) {
        for (int k = digits - 1; k >= 0; --k) {
            out[k] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        out += digits;
        if (after) *out++ = after;
    };
    put(year, 4, '-');
    put(month, 2, '-');
    put(day, 2, ' ');
    put(time.hour(), 2, ':');
    put(time.minute(), 2, ':');
    put(time.second(), 2, 0);
    return true;
}

QString dateTimeText(QDate date, QTime time)
{
    char text[kDateTimeLength];
    if (writeDateTime(text, date, time)) return QString::fromLatin1(text, kDateTimeLength);
    return QDateTime(date, time).toString(kDateTimeFormat);
}

// The value of a variant of an integer type, read directly.
qint64 integerValue(const QVariant& v, int type)
{
    const void* p = v.constData();
    switch (type) {
    case QMetaType::Int:
        return *static_cast<const int*>(p);
    case QMetaType::UInt:
        return *static_cast<const uint*>(p);
    case QMetaType::Long:
        return *static_cast<const long*>(p);
    case QMetaType::ULong:
        return static_cast<qint64>(*static_cast<const ulong*>(p));
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(p);
    case QMetaType::ULongLong:
        return static_cast<qint64>(*static_cast<const qulonglong*>(p));
    case QMetaType::Short:
        return *static_cast<const short*>(p);
    case QMetaType::UShort:
        return *static_cast<const ushort*>(p);
    default:
        return v.toLongLong();
    }
}

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
}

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

// How a PostgreSQL result column is read (by its type's OID).
enum class PgColumn { Integer, Float, Bool, Bytes, Ascii, Text };

PgColumn pgColumn(Oid type)
{
    switch (type) {
    case 20:  // int8
    case 21:  // int2
    case 23:  // int4
    case 26:  // oid
        return PgColumn::Integer;
    case 700:  // float4
    case 701:  // float8
        return PgColumn::Float;
    case 16:
        return PgColumn::Bool;
    case 17:
        return PgColumn::Bytes;
    case 1700:  // numeric: text, read exactly by Row::money
    case 1082:  // date
    case 1083:  // time
    case 1114:  // timestamp: "yyyy-MM-dd HH:mm:ss" with DateStyle ISO, which Qt sets
        return PgColumn::Ascii;
    default:
        return PgColumn::Text;
    }
}

QVariant pgValue(PgColumn kind, const char* text, int length)
{
    switch (kind) {
    case PgColumn::Integer: {
        qlonglong n = 0;
        const auto r = std::from_chars(text, text + length, n);
        if (r.ec == std::errc() && r.ptr == text + length) return n;
        break;
    }
    case PgColumn::Float: {
        double d = 0;
        const auto r = std::from_chars(text, text + length, d);
        if (r.ec == std::errc() && r.ptr == text + length) return d;
        break;
    }
    case PgColumn::Bool:
        return length > 0 && text[0] == 't';
    case PgColumn::Bytes: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        if (!raw) break;
        QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
        PQfreemem(raw);
        return bytes;
    }
    case PgColumn::Ascii:
        return QString::fromLatin1(text, length);
    case PgColumn::Text:
        break;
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

QString placeholderMismatch(int placeholders, size_t values)
{
    return QStringLiteral("the number of values (%1) does not match the statement's placeholders (%2)").arg(values).arg(placeholders);
}

}  // namespace database_native

// ---------------------------------------------------------------------------
// Database

// The values of one statement: a Params list, or the values of insert()'s Fields.
class Database::Values {
public:
    explicit Values(const Params& params) : params_(&params) {}
    explicit Values(const Fields& fields) : fields_(&fields) {}
    size_t size() const { return params_ ? params_->size() : fields_->size(); }
    bool empty() const { return size() == 0; }
    const QVariant& operator[](size_t i) const { return params_ ? (*params_)[i] : (*fields_)[i].second; }

private:
    const Params* params_ = nullptr;
    const Fields* fields_ = nullptr;
};

struct Database::Impl {
    using Outcome = database_native::Outcome;

    QString connectionName;
    QSqlDatabase db;
    sqlite3* lite = nullptr;  // the connection Qt opened, one of the two
    PGconn* pg = nullptr;

    // Prepared statements by SQL text, most recently used first.
    struct Statement {
        QString sql;
        sqlite3_stmt* lite = nullptr;
        QByteArray pgName;
        int placeholders = 0;
    };
    std::list<Statement> prepared;
    static constexpr size_t kPreparedLimit = 64;
    quint64 pgNames = 0;

    // One statement's values in the engine's terms. Text (UTF-8, ended by a
    // NUL) lies in the arena, which lives until the next statement.
    struct Slot {
        enum Kind { Null, Integer, Float, Text, Bytes } kind = Null;
        qint64 integer = 0;
        double number = 0;
        qsizetype offset = 0;  // Text: where in the arena
        qsizetype length = 0;  // Text, Bytes
        const char* bytes = nullptr;  // Bytes: the caller's, alive during the statement
    };
    std::vector<Slot> bindings;
    QByteArray arena;
    qsizetype arenaUsed = 0;
    QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<const char*> pgValues;
    std::vector<int> pgLengths;
    std::vector<int> pgFormats;

    // insert()'s statements by table, key column and column names, most
    // recently used first.
    struct InsertText {
        QString table;
        QString keyColumn;
        QStringList columns;
        QString sql;
    };
    std::list<InsertText> insertTexts;
    static constexpr size_t kInsertTextLimit = 256;

    // ---- prepared statements

    Statement* find(const QString& sql)
    {
        for (auto it = prepared.begin(); it != prepared.end(); ++it) {
            if (it->sql == sql) {
                if (it != prepared.begin()) prepared.splice(prepared.begin(), prepared, it);
                return &prepared.front();
            }
        }
        return nullptr;
    }

    Statement* keep(Statement s)
    {
        prepared.push_front(std::move(s));
        if (prepared.size() > kPreparedLimit) {
            release(prepared.back());
            prepared.pop_back();
        }
        return &prepared.front();
    }

    void release(Statement& s)
    {
        if (s.lite) sqlite3_finalize(s.lite);
        s.lite = nullptr;
        if (!s.pgName.isEmpty() && pg && PQstatus(pg) == CONNECTION_OK)
            PQclear(PQexec(pg, QByteArray("DEALLOCATE " + s.pgName).constData()));
        s.pgName.clear();
    }

    void forget(const QString& sql)
    {
        for (auto it = prepared.begin(); it != prepared.end(); ++it) {
            if (it->sql == sql) {
                release(*it);
                prepared.erase(it);
                return;
            }
        }
    }

    // Before the connection closes (SQLite does not close with statements
    // left); the server forgets its prepared statements with the connection.
    void forgetAll()
    {
        for (Statement& s : prepared)
            if (s.lite) sqlite3_finalize(s.lite);
        prepared.clear();
    }

    // ---- values

    char* arenaSpace(qsizetype bytes)
    {
        if (arena.size() < arenaUsed + bytes) arena.resize(std::max(arenaUsed + bytes, arena.size() * 2));
        return arena.data() + arenaUsed;
    }

    void addText(Slot& slot, QStringView text)
    {
        char* out = arenaSpace(utf8.requiredSpace(text.size()) + 1);
        char* end = utf8.appendToBuffer(out, text);
        *end = '\0';
        slot.kind = Slot::Text;
        slot.offset = arenaUsed;
        slot.length = end - out;
        arenaUsed += slot.length + 1;
    }

    // Numbers as PostgreSQL's text parameters.
    template <class Number>
    void addNumberText(Slot& slot, Number n)
    {
        constexpr qsizetype room = 32;
        char* out = arenaSpace(room);
        char* end = std::to_chars(out, out + room - 1, n).ptr;
        *end = '\0';
        slot.kind = Slot::Text;
        slot.offset = arenaUsed;
        slot.length = end - out;
        arenaUsed += slot.length + 1;
    }

    void addInteger(Slot& slot, qint64 n)
    {
        if (pg)
            addNumberText(slot, n);
        else
            slot = {Slot::Integer, n};
    }

    // Fills bindings with the values as the engine takes them: the common types
    // directly, the others through toEngine().
    void collect(const Database& owner, const Values& values)
    {
        bindings.assign(values.size(), Slot{});
        arenaUsed = 0;
        if (arena.size() > (1 << 20)) arena = QByteArray();  // grown by a very long text before
        for (size_t i = 0; i < values.size(); ++i) {
            Slot& slot = bindings[i];
            const QVariant& given = values[i];
            QVariant converted;
            const QVariant* v = &given;
            for (int pass = 0; pass < 2; ++pass) {
                if (v->isNull()) break;  // also an invalid QVariant
                const int type = v->metaType().id();
                const void* data = v->constData();
                if (type == QMetaType::QString) {
                    // Qt's drivers bind a null string as NULL.
                    const auto* s = static_cast<const QString*>(data);
                    if (!s->isNull()) addText(slot, *s);
                } else if (database_native::isIntegerType(type)) {
                    addInteger(slot, database_native::integerValue(*v, type));
                } else if (type == QMetaType::Bool) {
                    const bool yes = *static_cast<const bool*>(data);
                    if (pg)
                        addText(slot, yes ? u"true" : u"false");
                    else
                        slot = {Slot::Integer, yes ? 1 : 0};
                } else if (type == QMetaType::Double || type == QMetaType::Float) {
                    const double d = type == QMetaType::Double ? *static_cast<const double*>(data) : *static_cast<const float*>(data);
                    if (pg)
                        addNumberText(slot, d);
                    else
                        slot = {Slot::Float, 0, d};
                } else if (v->metaType() == QMetaType::fromType<Money>()) {
                    addInteger(slot, static_cast<const Money*>(data)->raw());
                } else if (type == QMetaType::QDateTime && addDateTime(slot, *static_cast<const QDateTime*>(data))) {
                    // written as text; other years and invalid ones go through toEngine()
                } else if (type == QMetaType::QByteArray) {
                    // Only the caller's own byte arrays come here, so they outlive the statement.
                    const auto* b = static_cast<const QByteArray*>(data);
                    if (!b->isNull()) {
                        slot.kind = Slot::Bytes;
                        slot.bytes = b->constData();
                        slot.length = b->size();
                    }
                } else if (pass == 0) {
                    converted = owner.toEngine(given);
                    v = &converted;
                    continue;
                } else {
                    addText(slot, v->toString());
                }
                break;
            }
        }
    }

    // As toEngine() writes it, without the detour through QString.
    bool addDateTime(Slot& slot, const QDateTime& dt)
    {
        if (!dt.isValid()) return false;
        char* out = arenaSpace(database_native::kDateTimeLength + 1);
        if (!database_native::writeDateTime(out, dt.date(), dt.time())) return false;
        out[database_native::kDateTimeLength] = '\0';
        slot.kind = Slot::Text;
        slot.offset = arenaUsed;
        slot.length = database_native::kDateTimeLength;
        arenaUsed += slot.length + 1;
        return true;
    }

    const char* slotText(const Slot& s) const { return arena.constData() + s.offset; }

    // ---- SQLite

    Outcome runSqlite(const Database& owner, const QString& sql, const Values& values, Result* rows, qint64* affected)
    {
        Outcome o;
        Statement* st = find(sql);
        if (!st) {
            sqlite3_stmt* stmt = nullptr;
            const void* tail = nullptr;
            const auto* text = reinterpret_cast<const char16_t*>(sql.utf16());
            if (sqlite3_prepare16_v3(lite, text, static_cast<int>(sql.size() * 2), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
                SQLITE_OK) {
                o.error = database_native::sqliteError(lite);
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
            st = keep({sql, stmt, {}, sqlite3_bind_parameter_count(stmt)});
        }
        sqlite3_stmt* stmt = st->lite;
        if (static_cast<size_t>(st->placeholders) != values.size()) {
            o.error = database_native::placeholderMismatch(st->placeholders, values.size());
            return o;
        }

        // Every placeholder is bound anew before each run, so the values of the
        // last run are never read again.
        collect(owner, values);
        for (size_t i = 0; i < bindings.size(); ++i) {
            const Slot& s = bindings[i];
            const int at = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            switch (s.kind) {
            case Slot::Null:
                rc = sqlite3_bind_null(stmt, at);
                break;
            case Slot::Integer:
                rc = sqlite3_bind_int64(stmt, at, s.integer);
                break;
            case Slot::Float:
                rc = sqlite3_bind_double(stmt, at, s.number);
                break;
            case Slot::Text:
                rc = sqlite3_bind_text64(stmt, at, slotText(s), static_cast<sqlite3_uint64>(s.length), SQLITE_STATIC, SQLITE_UTF8);
                break;
            case Slot::Bytes:
                rc = sqlite3_bind_blob64(stmt, at, s.bytes, static_cast<sqlite3_uint64>(s.length), SQLITE_STATIC);
                break;
            }
            if (rc != SQLITE_OK) {
                o.error = database_native::sqliteError(lite);
                sqlite3_clear_bindings(stmt);
                return o;
            }
        }

        int rc = sqlite3_step(stmt);
        if (rows && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
            // Read after the first step: a changed schema prepares the statement anew.
            const int n = sqlite3_column_count(stmt);
            auto index = std::make_shared<QHash<QString, int>>();
            index->reserve(n);
            for (int c = 0; c < n; ++c) {
                const QString name = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(stmt, c)));
                rows->columns << name;
                index->insert(name.toLower(), c);
            }
            while (rc == SQLITE_ROW) {
                Row row;
                row.index_ = index;
                row.values_.reserve(static_cast<size_t>(n));
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        row.values_.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(stmt, c)));
                        break;
                    case SQLITE_FLOAT:
                        row.values_.emplace_back(sqlite3_column_double(stmt, c));
                        break;
                    case SQLITE_TEXT: {
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row.values_.emplace_back(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
                        break;
                    }
                    case SQLITE_BLOB: {
                        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                        const int size = sqlite3_column_bytes(stmt, c);
                        row.values_.emplace_back(data ? QByteArray(data, size) : QByteArray(""));
                        break;
                    }
                    default:
                        row.values_.emplace_back();
                        break;
                    }
                }
                rows->rows.push_back(std::move(row));
                rc = sqlite3_step(stmt);
            }
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            o.ok = true;
            if (affected) *affected = sqlite3_changes64(lite);
        } else {
            o.error = database_native::sqliteError(lite);
        }
        sqlite3_reset(stmt);  // ready for the next use, and the read lock released at once
        return o;
    }

    // ---- PostgreSQL

    Outcome runPostgres(const Database& owner, const QString& sql, const Values& values, Result* rows, qint64* affected)
    {
        Outcome o;
        PGresult* r = nullptr;
        bool preparedStatement = false;
        if (values.empty()) {
            // As text, like Qt: transaction control, DDL, one-off statements.
            r = PQexec(pg, sql.toUtf8().constData());
        } else {
            Statement* st = find(sql);
            if (!st) {
                int placeholders = 0;
                const QByteArray text = database_native::numberedPlaceholders(sql, &placeholders);
                if (static_cast<size_t>(placeholders) != values.size()) {
                    o.error = database_native::placeholderMismatch(placeholders, values.size());
                    return o;
                }
                const QByteArray name = "tamzo_" + QByteArray::number(++pgNames);
                // The server infers the parameters' types from where they stand.
                PGresult* p = PQprepare(pg, name.constData(), text.constData(), placeholders, nullptr);
                if (PQresultStatus(p) != PGRES_COMMAND_OK) {
                    o.error = database_native::pgError(pg, p);
                    o.connectionLost = PQstatus(pg) == CONNECTION_BAD;
                    PQclear(p);
                    return o;
                }
                PQclear(p);
                st = keep({sql, nullptr, name, placeholders});
            }
            collect(owner, values);
            const size_t n = bindings.size();
            pgValues.assign(n, nullptr);
            pgLengths.assign(n, 0);
            pgFormats.assign(n, 0);
            for (size_t i = 0; i < n; ++i) {
                const Slot& s = bindings[i];
                if (s.kind == Slot::Text) {
                    pgValues[i] = slotText(s);
                } else if (s.kind == Slot::Bytes) {
                    pgValues[i] = s.bytes;
                    pgLengths[i] = static_cast<int>(s.length);
                    pgFormats[i] = 1;  // the bytes as they are
                }
            }
            r = PQexecPrepared(pg, st->pgName.constData(), static_cast<int>(n), pgValues.data(), pgLengths.data(), pgFormats.data(), 0);
            preparedStatement = true;
        }

        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
            if (rows) readPostgres(r, rows);
            if (affected) {
                const char* count = PQcmdTuples(r);
                qint64 number = 0;
                std::from_chars(count, count + std::strlen(count), number);
                *affected = number;
            }
            o.ok = true;
        } else {
            o.error = database_native::pgError(pg, r);
            o.connectionLost = PQstatus(pg) == CONNECTION_BAD;
            // A prepared statement whose table changed its columns ("cached
            // plan must not change result type"): outside a transaction it is
            // prepared anew and run once more.
            const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
            o.stalePlan = preparedStatement && state && std::strcmp(state, "0A000") == 0 &&
                          PQtransactionStatus(pg) == PQTRANS_IDLE;
        }
        PQclear(r);
        return o;
    }

    static void readPostgres(const PGresult* r, Result* rows)
    {
        const int n = PQnfields(r);
        auto index = std::make_shared<QHash<QString, int>>();
        index->reserve(n);
        std::vector<database_native::PgColumn> kinds;
        kinds.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const QString name = QString::fromUtf8(PQfname(r, c));
            rows->columns << name;
            index->insert(name.toLower(), c);
            kinds.push_back(database_native::pgColumn(PQftype(r, c)));
        }
        const int count = PQntuples(r);
        rows->rows.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Row row;
            row.index_ = index;
            row.values_.reserve(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                if (PQgetisnull(r, i, c))
                    row.values_.emplace_back();
                else
                    row.values_.push_back(database_native::pgValue(kinds[static_cast<size_t>(c)], PQgetvalue(r, i, c), PQgetlength(r, i, c)));
            }
            rows->rows.push_back(std::move(row));
        }
    }

    // ---- insert()'s statements

    const QString* insertText(const QString& table, const Fields& fields, const QString& keyColumn)
    {
        for (auto it = insertTexts.begin(); it != insertTexts.end(); ++it) {
            if (it->table != table || it->keyColumn != keyColumn || it->columns.size() != static_cast<qsizetype>(fields.size()))
                continue;
            bool same = true;
            for (size_t i = 0; i < fields.size() && same; ++i) same = it->columns[static_cast<qsizetype>(i)] == fields[i].first;
            if (!same) continue;
            if (it != insertTexts.begin()) insertTexts.splice(insertTexts.begin(), insertTexts, it);
            return &insertTexts.front().sql;
        }
        return nullptr;
    }

    void keepInsertText(InsertText text)
    {
        insertTexts.push_front(std::move(text));
        if (insertTexts.size() > kInsertTextLimit) insertTexts.pop_back();
    }
};

Database::Database(ConnectionInfo info) : info_(std::move(info)), d_(std::make_unique<Impl>())
{
    d_->connectionName = QStringLiteral("tamzo-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
}

Database::~Database()
{
    close();
}

bool Database::isOpen() const
{
    return (d_->lite || d_->pg) && d_->db.isValid() && d_->db.isOpen();
}

void Database::close()
{
    d_->forgetAll();
    d_->lite = nullptr;
    d_->pg = nullptr;
    if (d_->db.isValid()) {
        d_->db.close();
        d_->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d_->connectionName);
    }
    txDepth_ = 0;
    txFailed_ = false;
}

Status Database::open(bool createIfMissing)
{
    if (isOpen()) return Status::success();
    close();
    if (info_.engine == Engine::SQLite) {
        if (info_.path.isEmpty()) {
            fail({}, QStringLiteral("no database file named"));
            return Status::failure(lastError_);
        }
        if (!createIfMissing && !QFileInfo::exists(info_.path)) {
            fail({}, QStringLiteral("the database file %1 does not exist").arg(info_.path));
            return Status::failure(lastError_);
        }
        d_->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d_->connectionName);
        d_->db.setDatabaseName(info_.path);
        d_->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        d_->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d_->connectionName);
        d_->db.setHostName(info_.host);
        d_->db.setPort(info_.port);
        d_->db.setDatabaseName(info_.database);
        d_->db.setUserName(info_.user);
        d_->db.setPassword(info_.password);
        QStringList options;
        if (!info_.options.contains(QStringLiteral("connect_timeout"))) options << QStringLiteral("connect_timeout=5");
        if (!info_.options.isEmpty()) options << info_.options;
        d_->db.setConnectOptions(options.join(u';'));
    }
    if (!d_->db.isValid()) {
        const QString driver = info_.engine == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        fail({}, QStringLiteral("the Qt database driver %1 is not installed").arg(driver));
        close();
        return Status::failure(lastError_);
    }
    if (!d_->db.open()) {
        // The driver's text never carries the password.
        fail({}, QStringLiteral("cannot open %1: %2").arg(info_.describe(), d_->db.lastError().text()));
        close();
        return Status::failure(lastError_);
    }
    const QVariant handle = d_->db.driver()->handle();
    const char* handleType = handle.typeName();
    if (info_.engine == Engine::SQLite && handleType && std::strcmp(handleType, "sqlite3*") == 0)
        d_->lite = *static_cast<sqlite3* const*>(handle.constData());
    else if (info_.engine == Engine::PostgreSQL && handleType &&
             (std::strcmp(handleType, "PGconn*") == 0 || std::strcmp(handleType, "pg_conn*") == 0))
        d_->pg = *static_cast<PGconn* const*>(handle.constData());
    if (!d_->lite && !d_->pg) {
        fail({}, QStringLiteral("the Qt database driver gives no connection handle for %1").arg(info_.describe()));
        close();
        return Status::failure(lastError_);
    }
    if (info_.engine == Engine::SQLite) {
        // Several programs on the machine may write: write-ahead log, waits on
        // a busy database, and every commit on disk before it returns.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA busy_timeout=10000",
                                   "PRAGMA foreign_keys=OFF"}) {
            if (sqlite3_exec(d_->lite, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
                fail(QString::fromLatin1(pragma), database_native::sqliteError(d_->lite));
                close();
                return Status::failure(lastError_);
            }
        }
    } else {
        PQclear(PQexec(d_->pg, "SET client_min_messages TO warning"));
    }
    lastError_.clear();
    return Status::success();
}

void Database::fail(const QString& sql, const QString& message)
{
    lastError_ = message;
    if (txDepth_ > 0 && !txFailed_) {
        txFailed_ = true;
        txError_ = message;
    }
    // Statements carry no values (they are bound), so the text is safe to show.
    if (sql.isEmpty())
        std::fprintf(stderr, "tamzo: database: %s\n", qPrintable(message));
    else
        std::fprintf(stderr, "tamzo: database: %s\n  in: %s\n", qPrintable(message), qPrintable(sql.simplified()));
}

QVariant Database::toEngine(const QVariant& value) const
{
    if (!value.isValid()) return QVariant(QMetaType::fromType<QString>());  // null
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return QVariant(QMetaType::fromType<QString>());
        return database_native::dateTimeText(dt.date(), dt.time());
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid()) return QVariant(QMetaType::fromType<QString>());
        const QDateTime start = d.startOfDay();
        return database_native::dateTimeText(start.date(), start.time());
    }
    case QMetaType::QTime: {
        // A time of day alone is kept on the first day of 1900, as the data has it.
        const QTime t = value.toTime();
        if (!t.isValid()) return QVariant(QMetaType::fromType<QString>());
        return database_native::dateTimeText(QDate(1899, 12, 30), t);
    }
    case QMetaType::Bool:
        if (info_.engine == Engine::SQLite) return value.toBool() ? 1 : 0;
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>()) return static_cast<qlonglong>(value.value<Money>().raw());
    return value;
}

Status Database::run(const QString& sql, const Values& values, Result* rows, qint64* affected)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isOpen()) {
            const Status s = open();
            if (!s) return s;
        }
        if (rows) {
            rows->columns.clear();
            rows->rows.clear();
        }
        const database_native::Outcome o = info_.engine == Engine::SQLite ? d_->runSqlite(*this, sql, values, rows, affected)
                                                                          : d_->runPostgres(*this, sql, values, rows, affected);
        if (o.ok) {
            lastError_.clear();
            return Status::success();
        }
        // A statement that failed leaves nothing cached.
        d_->forget(sql);
        if (attempt == 0) {
            // A connection the server dropped is opened again once, outside a transaction.
            if (o.connectionLost && txDepth_ == 0) {
                close();
                continue;
            }
            if (o.stalePlan) continue;
        }
        if (rows) {
            rows->columns.clear();
            rows->rows.clear();
        }
        fail(sql, o.error);
        return Status::failure(o.error);
    }
    return Status::failure(lastError_);
}

Result Database::query(const QString& sql, const Params& params)
{
    Result result;
    result.status = run(sql, Values(params), &result, nullptr);
    return result;
}

ExecResult Database::exec(const QString& sql, const Params& params)
{
    ExecResult out;
    out.status = run(sql, Values(params), nullptr, &out.rowsAffected);
    return out;
}

bool Database::isValidIdentifier(QStringView name)
{
    if (name.isEmpty() || name.size() > 63) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

QString Database::quoteIdentifier(const QString& name, Engine engine)
{
    return u'"' + (engine == Engine::PostgreSQL ? name.toLower() : name) + u'"';
}

QString Database::quote(const QString& name) const
{
    return quoteIdentifier(name, info_.engine);
}

InsertResult Database::insert(const QString& table, const Fields& fields, const QString& keyColumn)
{
    InsertResult out;
    // The statement depends only on the names, so it is written once.
    QString sql;
    if (const QString* known = d_->insertText(table, fields, keyColumn)) {
        sql = *known;
    } else {
        if (!isValidIdentifier(table) || (!keyColumn.isEmpty() && !isValidIdentifier(keyColumn))) {
            fail({}, QStringLiteral("\"%1\" is not a table or column name").arg(!isValidIdentifier(table) ? table : keyColumn));
            out.status = Status::failure(lastError_);
            return out;
        }
        QStringList names;
        QStringList marks;
        QStringList columns;
        for (const auto& field : fields) {
            const QString& column = field.first;
            if (!isValidIdentifier(column)) {
                fail({}, QStringLiteral("\"%1\" is not a column name").arg(column));
                out.status = Status::failure(lastError_);
                return out;
            }
            names << quote(column);
            marks << QStringLiteral("?");
            columns << column;
        }
        sql = QStringLiteral("INSERT INTO ") + quote(table);
        if (names.isEmpty())
            sql += QStringLiteral(" DEFAULT VALUES");
        else
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marks.join(QStringLiteral(", ")) + u')';
        if (!keyColumn.isEmpty()) sql += QStringLiteral(" RETURNING ") + quote(keyColumn);
        d_->keepInsertText({table, keyColumn, columns, sql});
    }
    if (keyColumn.isEmpty()) {
        qint64 affected = 0;
        out.status = run(sql, Values(fields), nullptr, &affected);
        return out;
    }
    Result r;
    out.status = run(sql, Values(fields), &r, nullptr);
    if (out.status.ok && !r.empty()) out.key = r.rows.front().integer(keyColumn);
    return out;
}

Status Database::transaction(const std::function<bool(Database&)>& work)
{
    if (txDepth_ > 0) {
        // Joins the outer transaction; a refusal here refuses the whole.
        ++txDepth_;
        const bool okay = work(*this);
        --txDepth_;
        if (!okay && !txFailed_) {
            txFailed_ = true;
            txError_ = QStringLiteral("the work was refused");
        }
        return okay ? Status::success() : Status::failure(lastError_.isEmpty() ? QStringLiteral("the work was refused") : lastError_);
    }
    const QString begin = info_.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    const ExecResult b = exec(begin);
    if (!b.ok()) return b.status;
    txDepth_ = 1;
    txFailed_ = false;
    const bool okay = work(*this);
    const bool failedInside = txFailed_;
    const QString insideError = txError_;
    txError_.clear();
    txDepth_ = 0;
    txFailed_ = false;
    if (okay && !failedInside) {
        const ExecResult c = exec(QStringLiteral("COMMIT"));
        if (c.ok()) return Status::success();
        exec(QStringLiteral("ROLLBACK"));
        return c.status;
    }
    exec(QStringLiteral("ROLLBACK"));
    QString why = failedInside ? insideError : QStringLiteral("the work was refused");
    if (why.isEmpty()) why = QStringLiteral("a statement of the transaction failed");
    lastError_ = why;
    return Status::failure(why);
}

}  // namespace tamzo::db
