/*
 * Checks writes to the employee (USERS) and job type (JOB_TYPES) grids, and packs each check into
 * a row rule. A refusal function reads the write's kind, its first column and its stored row, then
 * runs COUNT queries. It returns the text to show, or nullopt to let the write go ahead. A count
 * that cannot be read refuses the write with the unreadable message. The job type rule also
 * carries jobTypeAlongside, which moves employees holding the old name onto the new one; the
 * employee rule has no such step.
 */
#include "backoffice/service/staff.h"

#include "core/metatypes.h"

#include <cmath>

namespace tamzo::backoffice {

namespace {

// Invalid, null or whitespace-only values count as blank, so a name made only of spaces is
// refused.
bool blank(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// A change is judged by this first column alone. A write with no values gives an empty name, which
// matches no column check.
QString columnOf(const schema::RowWrite& write)
{
    return write.values.empty() ? QString() : write.values.front().first;
}

bool is(const QString& column, QStringView name)
{
    return column.compare(name, Qt::CaseInsensitive) == 0;
}

// A count, or nullopt when it cannot be read (the write is then refused).
std::optional<qint64> count(db::Database& d, const QString& sql, const db::Params& params)
{
    const auto row = d.queryRow(sql, params);
    if (!row) return std::nullopt;
    return row->integer(u"N");
}

QString unreadable()
{
    return QStringLiteral("The database could not be read; nothing was changed.");
}

// Rows that carry an employee's User ID: the live and archived checks (the
// server and who voided it), time sheets, schedules and messages either way.
std::optional<bool> userIdCarried(db::Database& d, qint64 id)
{
    // The queries run in order and stop at the first nonzero count. MESSAGES.USER_ID is compared
    // with the ID's decimal text, SENDER with the number.
    const std::pair<const char*, db::Params> uses[] = {
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE USER_ID = ? OR VOIDED_BY = ?", {id, id}},
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED WHERE USER_ID = ? OR VOIDED_BY = ?", {id, id}},
        {"SELECT COUNT(*) AS N FROM TIME_SHEET WHERE USER_ID = ?", {id}},
        {"SELECT COUNT(*) AS N FROM SCHEDULE WHERE USER_ID = ?", {id}},
        {"SELECT COUNT(*) AS N FROM MESSAGES WHERE SENDER = ? OR USER_ID = ?", {id, QString::number(id)}},
    };
    for (const auto& [sql, params] : uses) {
        const auto n = count(d, QString::fromLatin1(sql), params);
        if (!n) return std::nullopt;
        if (*n > 0) return true;
    }
    return false;
}

}  // namespace

GridSource employeesSource()
{
    return {QStringLiteral("USERS"), QStringLiteral("USER_ID"), {}, {}, QStringLiteral("USER_ID")};
}

GridSource jobTypesSource()
{
    return {QStringLiteral("JOB_TYPES"), QStringLiteral("JOB_ID")};
}

std::optional<qint64> parseUserId(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    qint64 n = 0;
    const int id = value.metaType().id();
    // Any type is accepted only as a whole number from 1 to 99999: 42.0 gives 42, while 42.5 and
    // 1e6 give nullopt.
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > 99999) return std::nullopt;
        n = static_cast<qint64>(d);
    } else if (isIntegerType(id)) {
        n = value.toLongLong();
    } else {
        // After trimming, text must be 1 to 5 plain digits: " 007 " gives 7, while "-5", "+5" and
        // "123456" are refused before conversion.
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text.size() > 5) return std::nullopt;
        for (const QChar c : text)
            if (c < u'0' || c > u'9') return std::nullopt;
        n = text.toLongLong();
    }
    // This shared range check catches 0 (from "0" or "00000") and any integer-typed value outside
    // 1 to 99999.
    if (n < 1 || n > 99999) return std::nullopt;
    return n;
}

QStringList jobTypeNames(db::Database& database, QString* error)
{
    const db::Result r = database.query(QStringLiteral("SELECT * FROM JOB_TYPES ORDER BY JOB_ID"));
    QStringList names;
    // A failed query gives an empty list with *error set. An empty list with error left alone
    // means there are no job types, and error is not cleared on success.
    if (!r.ok()) {
        if (error) *error = r.status.message;
        return names;
    }
    for (const db::Row& row : r.rows) names << row.text(u"JOB_TYPE");
    return names;
}

std::optional<QString> employeeRefusal(db::Database& d, const schema::RowWrite& write)
{
    using Kind = schema::RowWrite::Kind;
    const QString refusal = kEmployeeRefusal.toString();
    const qint64 storedId = write.stored ? write.stored->integer(u"USER_ID") : 0;

    // The delete is refused while the employee has a check whose CLOSED is null or FALSE, so a
    // null CLOSED counts as open here.
    if (write.kind == Kind::Delete) {
        const auto open = count(
            d,
            QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE USER_ID = ? AND (CLOSED IS NULL OR "
                           "CLOSED = FALSE)"),
            {storedId});
        if (!open) return unreadable();
        if (*open > 0)
            return QStringLiteral(
                       "Employee %1 has %2 open check(s) and cannot be deleted until they are settled or "
                       "voided.")
                .arg(storedId)
                .arg(*open);
        return std::nullopt;
    }

    const QString column = columnOf(write);
    const bool insert = write.kind == Kind::Insert;
    // An insert needs both names. A change checks only the name column it edits.
    for (const QStringView name : {QStringView(u"FIRST_NAME"), QStringView(u"LAST_NAME")})
        if ((insert || is(column, name)) && blank(write.value(name))) return refusal;
    if (!insert && !is(column, u"USER_ID")) return std::nullopt;

    const std::optional<qint64> id = parseUserId(write.value(u"USER_ID"));
    if (!id) return refusal;
    // Entering the same ID again passes without a query.
    if (!insert && *id == storedId) return std::nullopt;
    const auto taken = count(d, QStringLiteral("SELECT COUNT(*) AS N FROM USERS WHERE USER_ID = ?"), {*id});
    if (!taken) return unreadable();
    if (*taken > 0) return refusal;
    // Changing an ID is refused while the old one is still carried. For example, moving 12 to a
    // free 15 fails if a TIME_SHEET row has USER_ID 12.
    if (!insert) {
        const auto carried = userIdCarried(d, storedId);
        if (!carried) return unreadable();
        if (*carried)
            return QStringLiteral(
                       "The User ID %1 cannot be changed: checks, time sheets, schedules or messages carry "
                       "it.")
                .arg(storedId);
    }
    return std::nullopt;
}

std::optional<QString> jobTypeRefusal(db::Database& d, const schema::RowWrite& write)
{
    using Kind = schema::RowWrite::Kind;
    const QString current = write.stored ? write.stored->text(u"JOB_TYPE") : QString();
    if (write.kind == Kind::Delete) {
        // Matched on the exact stored name. Any employee holding it blocks the delete.
        const auto held = count(d, QStringLiteral("SELECT COUNT(*) AS N FROM USERS WHERE JOB_TYPE = ?"), {current});
        if (!held) return unreadable();
        if (*held > 0)
            return QStringLiteral(
                       "\"%1\" is the job type of %2 employee(s). Give them another job type before "
                       "deleting it.")
                .arg(current)
                .arg(*held);
        return std::nullopt;
    }
    if (write.kind == Kind::Change && !is(columnOf(write), u"JOB_TYPE")) return std::nullopt;
    const QString name = write.value(u"JOB_TYPE").toString().trimmed();
    if (name.isEmpty()) return QStringLiteral("Please type a name for the job type.");
    // An insert has no stored row, so -1 is excluded, and the name is compared with every job type
    // whose JOB_ID is not -1.
    const qint64 self = write.stored ? write.stored->integer(u"JOB_ID") : -1;
    const auto same = count(d, QStringLiteral("SELECT COUNT(*) AS N FROM JOB_TYPES WHERE JOB_TYPE = ? AND JOB_ID <> ?"),
                            {name, self});
    if (!same) return unreadable();
    if (*same > 0)
        return QStringLiteral("There is already a job type named \"%1\". Please type another name.").arg(name);
    return std::nullopt;
}

db::Status jobTypeAlongside(db::Database& d, const schema::RowWrite& write)
{
    // Only a change of the JOB_TYPE column with a stored row renames the holders; any other write
    // succeeds with nothing done.
    if (write.kind != schema::RowWrite::Kind::Change || !is(columnOf(write), u"JOB_TYPE") || !write.stored)
        return db::Status::success();
    const QString before = write.stored->text(u"JOB_TYPE");
    const QString after = write.value(u"JOB_TYPE").toString();
    // An empty old name is skipped, so employees whose JOB_TYPE is empty are not given the new
    // name.
    if (before.isEmpty() || before == after) return db::Status::success();
    // Exactly the old name: a case-only rename must reach every holder too.
    return d.exec(QStringLiteral("UPDATE USERS SET JOB_TYPE = ? WHERE JOB_TYPE = ?"), {after, before}).status;
}

schema::RowRule employeeRule()
{
    return {employeeRefusal, {}};
}

schema::RowRule jobTypeRule()
{
    return {jobTypeRefusal, jobTypeAlongside};
}

}  // namespace tamzo::backoffice
