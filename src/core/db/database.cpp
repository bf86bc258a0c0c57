#include "core/db/database.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <cmath>
#include <cstdio>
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
// Database

struct Database::Impl {
    QString connectionName;
    QSqlDatabase db;
    // Prepared statements by SQL text, most recently used first.
    std::list<std::pair<QString, QSqlQuery>> prepared;
    static constexpr size_t kPreparedLimit = 64;

    QSqlQuery* preparedFor(const QString& sql, QString* error)
    {
        for (auto it = prepared.begin(); it != prepared.end(); ++it) {
            if (it->first == sql) {
                if (it != prepared.begin()) prepared.splice(prepared.begin(), prepared, it);
                return &prepared.front().second;
            }
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            *error = q.lastError().text();
            return nullptr;
        }
        prepared.emplace_front(sql, std::move(q));
        if (prepared.size() > kPreparedLimit) prepared.pop_back();
        return &prepared.front().second;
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
    return d_->db.isValid() && d_->db.isOpen();
}

void Database::close()
{
    d_->prepared.clear();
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
    if (info_.engine == Engine::SQLite) {
        // Several programs on the machine may write: write-ahead log, waits on
        // a busy database, and every commit on disk before it returns.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA busy_timeout=10000",
                                   "PRAGMA foreign_keys=OFF"}) {
            QSqlQuery q(d_->db);
            if (!q.exec(QString::fromLatin1(pragma))) {
                fail(QString::fromLatin1(pragma), q.lastError().text());
                close();
                return Status::failure(lastError_);
            }
        }
    } else {
        QSqlQuery q(d_->db);
        q.exec(QStringLiteral("SET client_min_messages TO warning"));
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
        return dt.toString(kDateTimeFormat);
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid()) return QVariant(QMetaType::fromType<QString>());
        return d.startOfDay().toString(kDateTimeFormat);
    }
    case QMetaType::QTime: {
        // A time of day alone is kept on the first day of 1900, as the data has it.
        const QTime t = value.toTime();
        if (!t.isValid()) return QVariant(QMetaType::fromType<QString>());
        return QDateTime(QDate(1899, 12, 30), t).toString(kDateTimeFormat);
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

Result Database::query(const QString& sql, const Params& params)
{
    Result result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isOpen()) {
            const Status s = open();
            if (!s) {
                result.status = s;
                return result;
            }
        }
        QString error;
        // Statements with values are prepared once and kept; the others (and
        // transaction control, which PostgreSQL cannot prepare) run as text.
        QSqlQuery plain(d_->db);
        plain.setForwardOnly(true);
        QSqlQuery* q = params.empty() ? &plain : d_->preparedFor(sql, &error);
        bool connectionLost = false;
        if (q) {
            for (int i = 0; i < static_cast<int>(params.size()); ++i) q->bindValue(i, toEngine(params[static_cast<size_t>(i)]));
            if (q == &plain ? q->exec(sql) : q->exec()) {
                const QSqlRecord rec = q->record();
                auto index = std::make_shared<QHash<QString, int>>();
                for (int i = 0; i < rec.count(); ++i) {
                    result.columns << rec.fieldName(i);
                    index->insert(rec.fieldName(i).toLower(), i);
                }
                const int n = rec.count();
                while (q->next()) {
                    Row row;
                    row.index_ = index;
                    row.values_.reserve(static_cast<size_t>(n));
                    for (int i = 0; i < n; ++i) row.values_.push_back(q->value(i));
                    result.rows.push_back(std::move(row));
                }
                q->finish();  // releases the engine's read lock at once
                lastError_.clear();
                return result;
            }
            error = q->lastError().text();
            connectionLost = q->lastError().type() == QSqlError::ConnectionError;
            q->finish();
        }
        // A connection the server dropped is opened again once, outside a transaction.
        if (connectionLost && txDepth_ == 0 && attempt == 0 && info_.engine == Engine::PostgreSQL) {
            close();
            continue;
        }
        // A statement that cannot be prepared may leave nothing cached.
        d_->prepared.remove_if([&](const auto& p) { return p.first == sql; });
        fail(sql, error);
        result.status = Status::failure(error);
        return result;
    }
    return result;
}

ExecResult Database::exec(const QString& sql, const Params& params)
{
    ExecResult out;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isOpen()) {
            const Status s = open();
            if (!s) {
                out.status = s;
                return out;
            }
        }
        QString error;
        bool connectionLost = false;
        QSqlQuery plain(d_->db);
        plain.setForwardOnly(true);
        QSqlQuery* q = params.empty() ? &plain : d_->preparedFor(sql, &error);
        if (q) {
            for (int i = 0; i < static_cast<int>(params.size()); ++i) q->bindValue(i, toEngine(params[static_cast<size_t>(i)]));
            if (q == &plain ? q->exec(sql) : q->exec()) {
                out.rowsAffected = q->numRowsAffected();
                q->finish();
                lastError_.clear();
                return out;
            }
            error = q->lastError().text();
            connectionLost = q->lastError().type() == QSqlError::ConnectionError;
            q->finish();
        }
        if (connectionLost && txDepth_ == 0 && attempt == 0 && info_.engine == Engine::PostgreSQL) {
            close();
            continue;
        }
        d_->prepared.remove_if([&](const auto& p) { return p.first == sql; });
        fail(sql, error);
        out.status = Status::failure(error);
        return out;
    }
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
    if (!isValidIdentifier(table) || (!keyColumn.isEmpty() && !isValidIdentifier(keyColumn))) {
        fail({}, QStringLiteral("\"%1\" is not a table or column name").arg(!isValidIdentifier(table) ? table : keyColumn));
        out.status = Status::failure(lastError_);
        return out;
    }
    QStringList names;
    QStringList marks;
    Params values;
    values.reserve(fields.size());
    for (const auto& [column, value] : fields) {
        if (!isValidIdentifier(column)) {
            fail({}, QStringLiteral("\"%1\" is not a column name").arg(column));
            out.status = Status::failure(lastError_);
            return out;
        }
        names << quote(column);
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    QString sql = QStringLiteral("INSERT INTO ") + quote(table);
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + u')';
    if (keyColumn.isEmpty()) {
        const ExecResult r = exec(sql, values);
        out.status = r.status;
        return out;
    }
    sql += QStringLiteral(" RETURNING ") + quote(keyColumn);
    const Result r = query(sql, values);
    out.status = r.status;
    if (r.ok() && !r.empty()) out.key = r.rows.front().integer(keyColumn);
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
