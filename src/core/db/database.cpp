// The front of the database layer: the public db::Database, Row and Result,
// the conversion of values for both engines and the transactions' bookkeeping.
// The engines themselves are in sqlite_engine.cpp and postgres_engine.cpp.

#include "core/db/database.h"
#include "core/metatypes.h"

#include "core/db/engine.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringEncoder>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <list>

namespace tamzo::db {

namespace {

// Date-times travel as "yyyy-MM-dd HH:mm:ss" text in both engines: SQLite keeps
// them so (they sort and compare as text), PostgreSQL reads the literal into its
// timestamp column without any time-zone shift.
constexpr QStringView kDateTimeFormat = u"yyyy-MM-dd HH:mm:ss";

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

// Reads libpq-style "key=value" text. Each character must belong to a pair or be blank. host and
// hostaddr both set the host, and the last one wins. Keys it does not know are kept in options,
// joined by ';'. For example, "dbname=pos port=5433 sslmode=require" gives database pos, port
// 5433, host localhost and options "sslmode=require". On failure it returns nullopt and writes the
// reason to error when one is given.
std::optional<ConnectionInfo> ConnectionInfo::fromConninfo(const QString& conninfo, QString* error)
{
    ConnectionInfo info;
    info.engine = Engine::PostgreSQL;
    // Cleared so that an empty host at the end means the text named none and localhost applies.
    info.host.clear();
    QStringList extra;
    // key=value pairs separated by blanks; a value may be quoted with '…'.
    static const QRegularExpression pair(QStringLiteral(R"((\w+)\s*=\s*('(?:[^'\\]|\\.)*'|\S*))"));
    qsizetype consumed = 0;
    auto it = pair.globalMatch(conninfo);
    while (it.hasNext()) {
        const auto m = it.next();
        // Text between two pairs must be blank, so a stray word such as "dbname=x oops" is refused
        // rather than skipped.
        const QString between = conninfo.mid(consumed, m.capturedStart() - consumed).trimmed();
        if (!between.isEmpty()) {
            if (error) *error = QStringLiteral("cannot read the connection text near \"%1\"").arg(between);
            return std::nullopt;
        }
        consumed = m.capturedEnd();
        // Keys compare without case, so "DBName" counts as dbname.
        const QString key = m.captured(1).toLower();
        const QString value = conninfoValue(m.captured(2));
        if (key == u"host" || key == u"hostaddr")
            info.host = value;
        else if (key == u"port") {
            bool ok = false;
            info.port = value.toInt(&ok);
            // Refuses text that is not a number, and numbers outside 1 to 65535.
            if (!ok || info.port <= 0 || info.port > 65535) {
                if (error) *error = QStringLiteral("the port \"%1\" is not a port number").arg(value);
                return std::nullopt;
            }
        } else if (key == u"dbname")
            info.database = value;
        else if (key == u"user")
            info.user = value;
        else if (key == u"password")
            info.password = value;
        else
            extra << key + u'=' + value;
    }
    // Leftover text after the last pair is refused in the same way as text between pairs.
    if (!conninfo.mid(consumed).trimmed().isEmpty()) {
        if (error)
            *error =
                QStringLiteral("cannot read the connection text near \"%1\"").arg(conninfo.mid(consumed).trimmed());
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

// A one-line description for messages. It never includes the password.
QString ConnectionInfo::describe() const
{
    if (engine == Engine::SQLite) return QStringLiteral("SQLite database %1").arg(path);
    return QStringLiteral("PostgreSQL database %1 on %2:%3 as %4")
        .arg(database, host, QString::number(port), user.isEmpty() ? QStringLiteral("(default user)") : user);
}

// ---------------------------------------------------------------------------
// Row

bool Row::has(QStringView column) const
{
    // The index keys are lowercased in takeRows, so column names compare without case. A default
    // Row, which has no index, has no columns.
    return index_ && index_->contains(column.toString().toLower());
}

// Gives an invalid QVariant for a Row without an index or a column it does not have. The callers
// below treat that the same as SQL NULL.
QVariant Row::value(QStringView column) const
{
    if (!index_) return {};
    const auto it = index_->constFind(column.toString().toLower());
    if (it == index_->cend()) return {};
    return values_[static_cast<size_t>(*it)];
}

QVariant Row::value(int index) const
{
    // Out-of-range positions, negative ones included, give an invalid QVariant instead of failing.
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return {};
    return values_[static_cast<size_t>(index)];
}

bool Row::isNull(QStringView column) const
{
    // An unknown column counts as null.
    const QVariant v = value(column);
    return !v.isValid() || v.isNull();
}

QString Row::text(QStringView column, const QString& fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    // Date-times come back in the same text form the statements write them in.
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(kDateTimeFormat);
    return v.toString();
}

// Doubles are rounded to the nearest whole number (2.5 gives 3), and bools give 1 or 0. Any other
// value is read as an integer first, then as a decimal number in text, so " 12.6 " gives 13. Text
// that reads as neither gives the fallback.
qint64 Row::integer(QStringView column, qint64 fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return std::llround(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (ok) return n;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? std::llround(d) : fallback;
    }
    }
}

// Any value that does not convert to a double gives the fallback.
double Row::number(QStringView column, double fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

// The stored whole number is the raw amount. 12345, "12345" and 12345.0 all give the Money whose
// raw value is 12345. Text that is not a number gives the fallback.
Money Row::money(QStringView column, Money fallback) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull()) return fallback;
    // Money columns hold ten-thousandths as whole numbers in both engines.
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: return Money::fromRaw(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Money::fromRaw(std::llround(v.toDouble()));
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

// Any number other than 0 means yes. The texts true, t and yes mean yes in any case. Any other
// text gives false, not the fallback.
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

// Text is read as ISO with milliseconds, then without them, then as a date alone at the start of
// its day. The blank between date and time is first turned into 'T'. When nothing parses, the
// result is an invalid QDateTime.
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

// Statements
//
// The engines' own client libraries run them (engine.h: sqlite_engine.cpp on
// libsqlite3, postgres_engine.cpp on libpq). Here the caller's values become
// bound values the same way for both engines, and the engine's rows become
// Rows.

namespace engine {

namespace {

WaitObserver& waitObserver()
{
    // One observer for the whole process, shared by every connection's WaitWatch and replaced by
    // setWaitObserver.
    static WaitObserver observer;
    return observer;
}

// Uses the steady clock, so a change to the wall clock cannot shorten or stretch the measured
// wait.
qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Marks when the wait began. tick() measures from here.
WaitWatch::WaitWatch() : startMs_(monotonicMs()) {}

WaitWatch::~WaitWatch()
{
    // Reports the end of a wait only if tick() reported its start, so the observer never gets an
    // end without a start.
    if (told_ && waitObserver()) waitObserver()(false);
}

void WaitWatch::tick()
{
    // Reports nothing during the first 500 ms or while no observer is set. After that, every tick
    // reports true again.
    if (!waitObserver() || monotonicMs() - startMs_ < 500) return;
    told_ = true;
    waitObserver()(true);
}

QString placeholderMismatch(int placeholders, size_t values)
{
    // The message names the values' count first, then the placeholders' count.
    return QStringLiteral("the number of values (%1) does not match the statement's placeholders (%2)")
        .arg(values)
        .arg(placeholders);
}

}  // namespace engine

void setWaitObserver(WaitObserver observer)
{
    engine::waitObserver() = std::move(observer);
}

namespace {

// "yyyy-MM-dd HH:mm:ss" into out (19 characters), for the years 1 to 9999;
// false for the others, which go through QDateTime::toString.
constexpr int kDateTimeLength = 19;

// Writes each field's digits from the right, padding with zeros, so year 987 becomes "0987". The
// lambda moves out past each field and its separator. No NUL is written. It returns false before
// writing anything when the year lies outside 1 to 9999.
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
    // The fast path covers the usual years. Other years are written by QDateTime in the same
    // format.
    if (writeDateTime(text, date, time)) return QString::fromLatin1(text, kDateTimeLength);
    return QDateTime(date, time).toString(kDateTimeFormat);
}

// The value of a variant of an integer type, read directly.
qint64 integerValue(const QVariant& v, int type)
{
    // The type code must be the variant's own stored type, because the value is read straight from
    // its storage. Types not listed here go through toLongLong().
    const void* p = v.constData();
    switch (type) {
    case QMetaType::Int: return *static_cast<const int*>(p);
    case QMetaType::UInt: return *static_cast<const uint*>(p);
    case QMetaType::Long: return *static_cast<const long*>(p);
    case QMetaType::ULong: return static_cast<qint64>(*static_cast<const ulong*>(p));
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(p);
    case QMetaType::ULongLong: return static_cast<qint64>(*static_cast<const qulonglong*>(p));
    case QMetaType::Short: return *static_cast<const short*>(p);
    case QMetaType::UShort: return *static_cast<const ushort*>(p);
    default: return v.toLongLong();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Database

// The values of one statement: a Params list, or the values of insert()'s Fields.
class Database::Values {
public:
    // Holds only a pointer to the caller's list, so a Values must not outlive the statement it was
    // made for.
    explicit Values(const Params& params) : params_(&params) {}
    explicit Values(const Fields& fields) : fields_(&fields) {}
    size_t size() const { return params_ ? params_->size() : fields_->size(); }
    bool empty() const { return size() == 0; }
    // There is no bounds check: callers keep i below size(). For Fields, the value is the second
    // member of each pair.
    const QVariant& operator[](size_t i) const { return params_ ? (*params_)[i] : (*fields_)[i].second; }

private:
    const Params* params_ = nullptr;
    const Fields* fields_ = nullptr;
};

// Per-Database state: the open connection and buffers that each statement reuses. These are the
// bindings, the text arena and the raw rows, plus the cache of insert() statements.
struct Database::Impl {
    std::unique_ptr<engine::Connection> connection;  // null while closed

    // One statement's values in the engines' terms. Text (UTF-8, ended by a
    // NUL) lies in the arena, which lives until the next statement.
    std::vector<engine::Bound> bindings;
    QByteArray arena;
    // Bytes of the arena taken by the current statement's texts. It is reset to 0 at the start of
    // each statement.
    qsizetype arenaUsed = 0;
    // Stateless, so each text is encoded on its own, with no state carried over from the one
    // before.
    QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    engine::Table table;  // the rows of the last statement, before they become Rows

    // insert()'s statements by table, key column and column names, most
    // recently used first.
    struct InsertText {
        QString table;
        QString keyColumn;
        QStringList columns;
        QString sql;
    };
    // A list, so that a found entry can be moved to the front by splice without copying, and a
    // pointer to its sql stays valid while it moves.
    std::list<InsertText> insertTexts;
    // Beyond this many entries, the least recently used one is dropped.
    static constexpr size_t kInsertTextLimit = 256;

    // ---- values

    char* arenaSpace(qsizetype bytes)
    {
        // Grows the arena to at least double its size, or to what is needed if that is more. The
        // pointer it returns stays valid only until the next growth. The caller moves arenaUsed
        // forward.
        if (arena.size() < arenaUsed + bytes) arena.resize(std::max(arenaUsed + bytes, arena.size() * 2));
        return arena.data() + arenaUsed;
    }

    // Text's place in the arena is kept in integer until every value is in
    // (the arena may move while it grows).
    void addText(engine::Bound& slot, QStringView text)
    {
        // requiredSpace gives the worst case for the encoding, plus one byte for the NUL. The slot
        // keeps the text's offset, not a pointer. Its length leaves out the NUL, and arenaUsed
        // moves past the NUL.
        char* out = arenaSpace(utf8.requiredSpace(text.size()) + 1);
        char* end = utf8.appendToBuffer(out, text);
        *end = '\0';
        slot.kind = engine::Bound::Text;
        slot.integer = arenaUsed;
        slot.length = end - out;
        arenaUsed += slot.length + 1;
    }

    // As toEngine() writes it, without the detour through QString.
    bool addDateTime(engine::Bound& slot, const QDateTime& dt)
    {
        // On false, no arena space has been claimed. collect() then hands the value to toEngine(),
        // which turns an invalid date-time into NULL and writes other years through QDateTime.
        if (!dt.isValid()) return false;
        char* out = arenaSpace(kDateTimeLength + 1);
        if (!writeDateTime(out, dt.date(), dt.time())) return false;
        out[kDateTimeLength] = '\0';
        slot.kind = engine::Bound::Text;
        slot.integer = arenaUsed;
        slot.length = kDateTimeLength;
        arenaUsed += slot.length + 1;
        return true;
    }

    // Fills bindings with the values as the engines take them: the common types
    // directly, the others through toEngine().
    void collect(const Database& owner, const Values& values)
    {
        using engine::Bound;
        // Every slot starts as Bound{}. A null value never changes it, which is how NULL is bound.
        bindings.assign(values.size(), Bound{});
        arenaUsed = 0;
        // An arena grown past 1 MiB by one long text is freed, so the memory is not held for every
        // later statement.
        if (arena.size() > (1 << 20)) arena = QByteArray();  // grown by a very long text before
        for (size_t i = 0; i < values.size(); ++i) {
            Bound& slot = bindings[i];
            const QVariant& given = values[i];
            QVariant converted;
            const QVariant* v = &given;
            // Pass 0 looks at the caller's value. A type it does not handle is converted by
            // toEngine() and looked at once more. On pass 1, any type still not handled is bound
            // as its toString() text.
            for (int pass = 0; pass < 2; ++pass) {
                if (v->isNull()) break;  // also an invalid QVariant
                const int type = v->metaType().id();
                const void* data = v->constData();
                if (type == QMetaType::QString) {
                    // A null string binds as NULL.
                    const auto* s = static_cast<const QString*>(data);
                    if (!s->isNull()) addText(slot, *s);
                } else if (isIntegerType(type)) {
                    slot.kind = Bound::Integer;
                    slot.integer = integerValue(*v, type);
                } else if (type == QMetaType::Bool) {
                    slot.kind = Bound::Bool;
                    slot.integer = *static_cast<const bool*>(data) ? 1 : 0;
                } else if (type == QMetaType::Double || type == QMetaType::Float) {
                    slot.kind = Bound::Float;
                    // A float is widened to double.
                    slot.number = type == QMetaType::Double ? *static_cast<const double*>(data)
                                                            : *static_cast<const float*>(data);
                } else if (v->metaType() == QMetaType::fromType<Money>()) {
                    // Exact: ten-thousandths as a whole number.
                    slot.kind = Bound::Integer;
                    slot.integer = static_cast<const Money*>(data)->raw();
                } else if (type == QMetaType::QDateTime && addDateTime(slot, *static_cast<const QDateTime*>(data))) {
                    // written as text; other years and invalid ones go through toEngine()
                } else if (type == QMetaType::QByteArray) {
                    // Only the caller's own byte arrays come here, so they outlive the statement.
                    const auto* b = static_cast<const QByteArray*>(data);
                    if (!b->isNull()) {
                        slot.kind = Bound::Bytes;
                        // Points at the caller's own bytes, which are not copied into the arena.
                        slot.data = b->constData();
                        slot.length = b->size();
                    }
                } else if (pass == 0) {
                    // For example, a QDate comes back as "yyyy-MM-dd HH:mm:ss" text, or a SQLite
                    // bool as 1 or 0, and then goes through the switch again.
                    converted = owner.toEngine(given);
                    v = &converted;
                    continue;
                } else {
                    addText(slot, v->toString());
                }
                break;
            }
        }
        // Text pointers are set only now, because a later text may have moved the arena. If the
        // first text sat at offset 0 and the second made the arena grow, a pointer taken earlier
        // would point at freed memory.
        for (Bound& slot : bindings)
            if (slot.kind == Bound::Text) slot.data = arena.constData() + slot.integer;
    }

    // ---- rows

    // The engine's rows as Rows, sharing one index of column names.
    void takeRows(Result* out)
    {
        // Builds one map from lowercased column names to positions and shares it across all the
        // rows. With duplicate names, the later column wins, because QHash::insert replaces.
        const qsizetype n = table.columns.size();
        auto index = std::make_shared<QHash<QString, int>>();
        index->reserve(n);
        for (qsizetype c = 0; c < n; ++c) index->insert(table.columns[c].toLower(), static_cast<int>(c));
        out->columns = std::move(table.columns);
        std::shared_ptr<const QHash<QString, int>> shared = std::move(index);
        out->rows.clear();
        out->rows.resize(table.rows.size());
        for (size_t i = 0; i < table.rows.size(); ++i) {
            out->rows[i].index_ = shared;
            out->rows[i].values_ = std::move(table.rows[i]);
        }
        // Leaves the table empty for the next statement. Its rows were moved out.
        table.clear();
    }

    // ---- insert()'s statements

    const QString* insertText(const QString& table, const Fields& fields, const QString& keyColumn)
    {
        // Linear search. A match needs the same table, the same key column and the same column
        // names in the same order, compared with case. A hit moves to the front. A miss gives
        // nullptr.
        for (auto it = insertTexts.begin(); it != insertTexts.end(); ++it) {
            if (it->table != table || it->keyColumn != keyColumn ||
                it->columns.size() != static_cast<qsizetype>(fields.size()))
                continue;
            bool same = true;
            for (size_t i = 0; i < fields.size() && same; ++i)
                same = it->columns[static_cast<qsizetype>(i)] == fields[i].first;
            if (!same) continue;
            if (it != insertTexts.begin()) insertTexts.splice(insertTexts.begin(), insertTexts, it);
            return &insertTexts.front().sql;
        }
        return nullptr;
    }

    // A new entry goes to the front. Past the limit, the entry at the back, the least recently
    // used, is dropped.
    void keepInsertText(InsertText text)
    {
        insertTexts.push_front(std::move(text));
        if (insertTexts.size() > kInsertTextLimit) insertTexts.pop_back();
    }
};

// Does not connect. run() opens the connection at the first statement.
Database::Database(ConnectionInfo info) : info_(std::move(info)), d_(std::make_unique<Impl>()) {}

Database::~Database()
{
    close();
}

bool Database::isOpen() const
{
    return d_->connection != nullptr;
}

void Database::close()
{
    // Dropping the connection ends any transaction on it, so the bookkeeping is reset with it.
    d_->connection.reset();
    txDepth_ = 0;
    txFailed_ = false;
    txLost_ = false;
}

Status Database::open(bool createIfMissing)
{
    // An open connection is kept as it is. createIfMissing matters only when a SQLite file has to
    // be opened.
    if (isOpen()) return Status::success();
    close();
    if (info_.engine == Engine::SQLite) {
        if (info_.path.isEmpty()) {
            fail({}, QStringLiteral("no database file named"));
            return Status::failure(lastError_);
        }
        // Without createIfMissing, a missing file is refused here, before the engine is asked.
        if (!createIfMissing && !QFileInfo::exists(info_.path)) {
            fail({}, QStringLiteral("the database file %1 does not exist").arg(info_.path));
            return Status::failure(lastError_);
        }
    }
    QString error;
    d_->connection =
        info_.engine == Engine::SQLite ? engine::openSqlite(info_, &error) : engine::openPostgres(info_, &error);
    // The engine's message becomes lastError_ and is printed by fail().
    if (!d_->connection) {
        fail({}, error);
        return Status::failure(lastError_);
    }
    lastError_.clear();
    return Status::success();
}

// Records the latest error. The first failure inside a transaction is also kept in txError_, so
// that transaction() reports the cause and not a later follow-on error. Each failure is printed to
// standard error.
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

// Turns a value into what the engines bind. Invalid values, including invalid dates and times,
// become a null QString, which collect() binds as NULL. Dates become date-time text at the start
// of their day. A SQLite bool becomes 1 or 0, while PostgreSQL keeps the bool. Integer types are
// widened to qlonglong, Money gives its raw whole number, and any other type comes back unchanged.
QVariant Database::toEngine(const QVariant& value) const
{
    if (!value.isValid()) return QVariant(QMetaType::fromType<QString>());  // null
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return QVariant(QMetaType::fromType<QString>());
        return dateTimeText(dt.date(), dt.time());
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid()) return QVariant(QMetaType::fromType<QString>());
        const QDateTime start = d.startOfDay();
        return dateTimeText(start.date(), start.time());
    }
    case QMetaType::QTime: {
        // A time of day alone is kept on the first day of 1900, as the data has it.
        const QTime t = value.toTime();
        if (!t.isValid()) return QVariant(QMetaType::fromType<QString>());
        return dateTimeText(QDate(1899, 12, 30), t);
    }
    case QMetaType::Bool:
        if (info_.engine == Engine::SQLite) return value.toBool() ? 1 : 0;
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return value.toLongLong();
    default: break;
    }
    if (value.metaType() == QMetaType::fromType<Money>()) return static_cast<qlonglong>(value.value<Money>().raw());
    return value;
}

namespace {

// Statements that change nothing: sent again on a new connection when the
// answer was lost. Any other statement may have been carried out.
bool safeToSendAgain(const QString& sql)
{
    // Matches SELECT, SHOW, BEGIN or SET after any leading blanks, in any case, as a whole word. A
    // statement that starts in any other way, WITH included, counts as possibly carried out.
    static const QRegularExpression reading(QStringLiteral(R"(^\s*(SELECT|SHOW|BEGIN|SET)\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return reading.match(sql).hasMatch();
}

}  // namespace

void Database::dropConnection()
{
    d_->connection.reset();
    // Inside a transaction, the loss is remembered, so the transaction's later statements fail
    // instead of running on a new connection outside it.
    if (txDepth_ > 0) txLost_ = true;
}

Status Database::run(const QString& sql, const Values& values, Result* rows, qint64* affected)
{
    // At most two attempts. The second runs only after a lost connection that can be opened again,
    // or after a stale cached plan.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (txDepth_ > 0 && txLost_) {
            // The transaction lived on the lost connection; a new one would
            // run the statement outside it.
            const QString why = QStringLiteral("the connection to the database was lost during the transaction");
            fail(sql, why);
            return Status::failure(why);
        }
        if (!isOpen()) {
            // Opens the connection lazily, and opens it again after dropConnection().
            const Status s = open();
            if (!s) return s;
        }
        d_->table.clear();
        d_->collect(*this, values);
        // The engine gathers rows only when the caller asked for them.
        const engine::Outcome o = d_->connection->run(sql, d_->bindings, rows ? &d_->table : nullptr, affected);
        if (o.ok) {
            if (rows) d_->takeRows(rows);
            lastError_.clear();
            return Status::success();
        }
        d_->table.clear();
        // A failed query leaves the caller with no columns and no rows.
        if (rows) {
            rows->columns.clear();
            rows->rows.clear();
        }
        if (o.connectionLost) {
            const bool inside = txDepth_ > 0;
            dropConnection();
            // Outside a transaction a connection the server dropped is opened
            // again once, when the statement cannot have been carried out.
            if (!inside && attempt == 0 && (!o.sent || safeToSendAgain(sql))) continue;
            fail(sql, o.error);
            // For example, an UPDATE that was sent before the connection dropped may or may not
            // have been applied. The caller is told the outcome is unknown, not that the statement
            // failed.
            if (!inside && o.sent && !safeToSendAgain(sql)) return Status::unknownOutcome(o.error);
            return Status::failure(o.error);
        }
        // A statement that failed leaves nothing cached.
        d_->connection->forget(sql);
        // A stale plan is retried once, after forget() above has dropped it.
        if (attempt == 0 && o.stalePlan) continue;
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

// Gives nullopt both when the query fails and when it finds no rows. Any rows after the first are
// discarded.
std::optional<Row> Database::queryRow(const QString& sql, const Params& params)
{
    Result result = query(sql, params);
    if (!result.ok() || result.empty()) return std::nullopt;
    return std::move(result.rows.front());
}

ExecResult Database::exec(const QString& sql, const Params& params)
{
    ExecResult out;
    out.status = run(sql, Values(params), nullptr, &out.rowsAffected);
    return out;
}

// Allows ASCII letters, underscores, and digits after the first character, up to 63 characters.
// "ORDER_2" passes, while "2ND" and "name-x" do not.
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
    // Names are lowercased for PostgreSQL and kept as given for SQLite, so CHECK_ID becomes
    // "check_id" on PostgreSQL and "CHECK_ID" on SQLite.
    return u'"' + (engine == Engine::PostgreSQL ? name.toLower() : name) + u'"';
}

QString Database::quote(const QString& name) const
{
    return quoteIdentifier(name, info_.engine);
}

// Builds, or takes from the cache, an INSERT with one ? for each field. For example, table CHECKS
// with fields USER_ID and TOTAL and key CHECK_ID gives INSERT INTO "checks" ("user_id", "total")
// VALUES (?, ?) RETURNING "check_id" on PostgreSQL. Names are checked only when the statement is
// first built. Only a statement that passed the checks is cached.
InsertResult Database::insert(const QString& table, const Fields& fields, const QString& keyColumn)
{
    InsertResult out;
    // The statement depends only on the names, so it is written once.
    QString sql;
    if (const QString* known = d_->insertText(table, fields, keyColumn)) {
        sql = *known;
    } else {
        if (!isValidIdentifier(table) || (!keyColumn.isEmpty() && !isValidIdentifier(keyColumn))) {
            // The message names the table when the table is the invalid name, otherwise the key
            // column.
            fail({}, QStringLiteral("\"%1\" is not a table or column name")
                         .arg(!isValidIdentifier(table) ? table : keyColumn));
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
        // With no fields, every column takes its default.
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
        // The affected count is read but not returned.
        out.status = run(sql, Values(fields), nullptr, &affected);
        return out;
    }
    Result r;
    out.status = run(sql, Values(fields), &r, nullptr);
    // The key is read from the RETURNING column, found without regard to case. It stays at
    // InsertResult's default when the insert fails or returns no row.
    if (out.status.ok && !r.empty()) out.key = r.rows.front().integer(keyColumn);
    return out;
}

Status Database::transaction(const std::function<bool(Database&)>& work)
{
    // A nested call sends no BEGIN and no COMMIT. Returning false marks the outer transaction as
    // failed, so the outer call rolls back.
    if (txDepth_ > 0) {
        // Joins the outer transaction; a refusal here refuses the whole.
        ++txDepth_;
        const bool okay = work(*this);
        --txDepth_;
        if (!okay && !txFailed_) {
            txFailed_ = true;
            txError_ = QStringLiteral("the work was refused");
        }
        return okay ? Status::success()
                    : Status::failure(lastError_.isEmpty() ? QStringLiteral("the work was refused") : lastError_);
    }
    // On SQLite, BEGIN IMMEDIATE takes the write lock at the start instead of at the first write.
    const QString begin = info_.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    // txDepth_ is still 0 here, so if the connection drops, run() may send this BEGIN again on a
    // new connection.
    const ExecResult b = exec(begin);
    if (!b.ok()) return b.status;
    txDepth_ = 1;
    txFailed_ = false;
    txLost_ = false;
    const bool okay = work(*this);
    // Kept before finishTransaction(), whose own failure would otherwise be recorded as the
    // transaction's cause.
    const bool failedInside = txFailed_;
    const QString insideError = txError_;
    Status outcome;
    // Commits only when the work returned true, none of its statements failed and the connection
    // survived. Otherwise the transaction is rolled back.
    if (okay && !failedInside && !txLost_) {
        // Still inside the transaction while COMMIT runs: it is never sent
        // again on another connection.
        outcome = finishTransaction(true);
    } else {
        // The rollback's outcome is ignored. The result reports why the work did not commit.
        finishTransaction(false);
        QString why = failedInside ? insideError : QStringLiteral("the work was refused");
        if (why.isEmpty()) why = QStringLiteral("a statement of the transaction failed");
        lastError_ = why;
        outcome = Status::failure(why);
    }
    // The bookkeeping is reset whatever the outcome, so the next transaction starts clean.
    txError_.clear();
    txDepth_ = 0;
    txFailed_ = false;
    txLost_ = false;
    return outcome;
}

Status Database::finishTransaction(bool commit)
{
    // A lost connection makes a commit fail. A rollback counts as done.
    if (txLost_ || !isOpen()) {
        // The server ended the transaction with the connection, unfinished.
        return commit
                   ? Status::failure(QStringLiteral("the connection to the database was lost during the transaction"))
                   : Status::success();
    }
    const QString sql = commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK");
    // COMMIT and ROLLBACK take no values.
    d_->bindings.clear();
    qint64 affected = 0;
    // Runs straight on the connection, not through run(), so the statement is never sent again on
    // another connection.
    const engine::Outcome o = d_->connection->run(sql, d_->bindings, nullptr, &affected);
    if (o.ok) {
        lastError_.clear();
        return Status::success();
    }
    if (o.connectionLost) {
        dropConnection();
        // A COMMIT that was sent before the connection dropped has an unknown outcome. One that
        // was never sent is a plain failure.
        if (commit && o.sent) {
            const QString why = QStringLiteral(
                                    "the connection to the database was lost before the answer to COMMIT came: "
                                    "the transaction may or may not be stored (%1)")
                                    .arg(o.error);
            fail(sql, why);
            return Status::unknownOutcome(why);
        }
        fail(sql, o.error);
        // A rollback on a lost connection counts as success, for the same reason as above.
        return commit ? Status::failure(o.error) : Status::success();
    }
    fail(sql, o.error);
    if (commit) {
        // A refused COMMIT leaves nothing stored; the transaction is ended.
        const engine::Outcome r = d_->connection->run(QStringLiteral("ROLLBACK"), d_->bindings, nullptr, &affected);
        if (!r.ok && r.connectionLost) dropConnection();
    }
    return Status::failure(o.error);
}

// Drops the milliseconds without rounding, so 10:15:30.750 becomes 10:15:30. The date and the time
// spec stay those of at, because at is copied.
QDateTime wholeSeconds(const QDateTime& at)
{
    QDateTime out = at;
    out.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    return out;
}

}  // namespace tamzo::db
