/*
 * Holds the rows of one grid bound to a schema table, to a view over such a table, or to a free
 * query, and writes single-row changes back through the table's key column. The bind functions set
 * the statement and its parameters, then call reload. update, insert and remove each build a
 * RowWrite and run their statement through guarded, which runs the rule's check, the work and the
 * rule's alongside step in order inside one db_.transaction call. fail records each failure in
 * lastError_ and failure_, and every success clears them. A model bound by bindQuery has no table,
 * so it refuses every write.
 */
#include "schema/tablemodel.h"

#include <algorithm>

namespace tamzo::schema {

namespace tablemodel_detail {

// A key is blank when it is invalid, null or a string of only whitespace. The integer 0 is not
// blank; the string "  " is.
bool isBlankKey(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return true;
    return v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

}  // namespace tablemodel_detail

// Pending values win, matched in any case, and the stored row is the fallback. For an insert,
// stored is nullptr, so only the initial values are seen.
QVariant RowWrite::value(QStringView column) const
{
    for (const auto& [name, v] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0) return v;
    return stored ? stored->value(column) : QVariant();
}

// Looks only at the pending values, never at the stored row.
bool RowWrite::sets(QStringView column) const
{
    return std::any_of(values.begin(), values.end(),
                       [&](const auto& f) { return f.first.compare(column, Qt::CaseInsensitive) == 0; });
}

// Returns false so that callers can write return fail(...).
bool TableModel::fail(const QString& message, Failure kind)
{
    lastError_ = message;
    failure_ = kind;
    return false;
}

// The check runs before the work, so a refused change writes nothing. The alongside step runs
// after the work, so it sees the change. A false from any step skips the steps after it.
bool TableModel::guarded(const RowWrite& write, const std::function<bool(db::Database&)>& work)
{
    std::optional<QString> refusal;
    QString alongsideError;
    const db::Status s = db_.transaction([&](db::Database& d) {
        if (rule_.check) {
            refusal = rule_.check(d, write);
            if (refusal) return false;
        }
        if (!work(d)) return false;
        if (rule_.alongside) {
            const db::Status a = rule_.alongside(d, write);
            if (!a.ok) {
                alongsideError = a.message;
                return false;
            }
        }
        return true;
    });
    // A rule refusal is reported first, as Refused, even though the transaction status is also not
    // ok.
    if (refusal) return fail(*refusal, Failure::Refused);
    if (s.unknown)
        return fail(QStringLiteral("It is not known whether the change was stored: %1").arg(s.message),
                    Failure::Unknown);
    if (!s.ok) {
        // A refusal the work itself gave (a row gone) is kept; else the database's reason.
        if (failure_ == Failure::Refused && !lastError_.isEmpty()) return false;
        // The alongside step's own message is preferred over the transaction's.
        return fail(alongsideError.isEmpty() ? s.message : alongsideError, Failure::Database);
    }
    return true;
}

// Both names must pass the identifier check and be found in the schema, so the names later quoted
// into SQL come from the schema's list. A failed bind unbinds, so the previous table does not stay
// writable.
bool TableModel::useTable(const QString& table, const QString& keyColumn)
{
    const Table* t = db::Database::isValidIdentifier(table) ? findTable(table) : nullptr;
    if (!t) {
        unbind();
        return fail(QStringLiteral("\"%1\" is not a table of this database").arg(table));
    }
    const Column* k = db::Database::isValidIdentifier(keyColumn) ? t->column(keyColumn) : nullptr;
    if (!k) {
        unbind();
        return fail(QStringLiteral("\"%1\" is not a column of %2").arg(keyColumn, t->name));
    }
    table_ = t;
    view_ = nullptr;
    // The schema's spelling is stored, so the case the caller used does not matter later.
    key_ = k->name;
    return true;
}

bool TableModel::bindTable(const QString& table, const QString& keyColumn, const QString& where,
                           const db::Params& params, const QString& orderBy)
{
    if (!useTable(table, keyColumn)) return false;
    QString sql = QStringLiteral("SELECT * FROM ") + db_.quote(table_->name);
    // The filter and the order are inserted as given; params fill the filter's placeholders.
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    else if (table_->column(key_)->type == ColumnType::Counter)
        sql += QStringLiteral(" ORDER BY ") + db_.quote(key_);  // the order the rows were added in
    sql_ = sql;
    params_ = params;
    return reload();
}

bool TableModel::bindView(const QString& view, const QString& table, const QString& keyColumn, const QString& where,
                          const db::Params& params, const QString& orderBy)
{
    // The key has to be one of the view's columns, because keyOf and selectByKey read it from the
    // view's rows.
    const View* v = db::Database::isValidIdentifier(view) ? findView(view) : nullptr;
    if (!v) {
        unbind();
        return fail(QStringLiteral("\"%1\" is not a view of this database").arg(view));
    }
    const bool shown = std::any_of(v->columns.begin(), v->columns.end(), [&](const Column& c) {
        return c.name.compare(keyColumn, Qt::CaseInsensitive) == 0;
    });
    if (!shown) {
        unbind();
        return fail(QStringLiteral("The view %1 does not show %2").arg(v->name, keyColumn));
    }
    // The rows are read through the view only: its filter and order may name the view's own columns.
    if (!useTable(table, keyColumn)) return false;
    QString sql = QStringLiteral("SELECT * FROM ") + db_.quote(v->name);
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + (orderBy.trimmed().isEmpty() ? db_.quote(key_) : orderBy);
    // This is set after useTable, which resets view_ to nullptr.
    view_ = v;
    sql_ = sql;
    params_ = params;
    return reload();
}

bool TableModel::bindQuery(const QString& sql, const db::Params& params)
{
    // With no table and no key, every write is refused and keyOf returns an empty value.
    table_ = nullptr;
    view_ = nullptr;
    key_.clear();
    sql_ = sql;
    params_ = params;
    return reload();
}

bool TableModel::reload()
{
    // Both are cleared first, so a failed query leaves an empty grid.
    rows_.clear();
    columns_.clear();
    if (sql_.isEmpty()) return fail(QStringLiteral("The grid is bound to no table or query"));
    db::Result r = db_.query(sql_, params_);
    if (!r.ok()) return fail(r.status.message, Failure::Database);
    rows_ = std::move(r.rows);
    columns_ = r.columns;
    // When the result gives no column names, the schema's declaration supplies them, so an empty
    // grid still has headers.
    if (columns_.isEmpty() && (view_ || table_))
        for (const Column& c : view_ ? view_->columns : table_->columns) columns_ << c.name;
    lastError_.clear();
    failure_ = Failure::None;
    return true;
}

void TableModel::unbind()
{
    table_ = nullptr;
    view_ = nullptr;
    key_.clear();
    sql_.clear();
    params_.clear();
    rows_.clear();
    columns_.clear();
}

QVariant TableModel::keyOf(int row) const
{
    // Returns an invalid QVariant for a query-bound model or for a row out of range.
    if (!table_ || row < 0 || row >= rowCount()) return {};
    return rows_[static_cast<size_t>(row)].value(key_);
}

db::Result TableModel::selectByKey(const QVariant& key)
{
    // Reads through the view when one is bound, so a re-read row has the same columns as the rest
    // of the grid. table_ must be set.
    return db_.query(QStringLiteral("SELECT * FROM ") + db_.quote(view_ ? view_->name : table_->name) +
                         QStringLiteral(" WHERE ") + db_.quote(key_) + QStringLiteral(" = ?"),
                     {key});
}

bool TableModel::update(int row, const QString& column, const QVariant& value)
{
    if (!table_) return fail(QStringLiteral("This list cannot be changed"));
    if (row < 0 || row >= rowCount()) return fail(QStringLiteral("There is no row %1").arg(row + 1));
    // The column is checked against the table, not the view, so a column only the view shows
    // cannot be changed.
    const Column* c = db::Database::isValidIdentifier(column) ? table_->column(column) : nullptr;
    if (!c) return fail(QStringLiteral("\"%1\" is not a column of %2").arg(column, table_->name));
    const QVariant key = keyOf(row);
    lastError_.clear();
    failure_ = Failure::None;
    // Carrying the stored row lets a rule compare the old values with the new one given by
    // value().
    RowWrite write{RowWrite::Kind::Change, table_, &rows_[static_cast<size_t>(row)], {{c->name, value}}};
    const bool ok = guarded(write, [&](db::Database& d) {
        const db::ExecResult w =
            d.exec(QStringLiteral("UPDATE ") + d.quote(table_->name) + QStringLiteral(" SET ") + d.quote(c->name) +
                       QStringLiteral(" = ? WHERE ") + d.quote(key_) + QStringLiteral(" = ?"),
                   {value, key});
        // Zero affected rows means no row still has that key. This is recorded with fail, which
        // guarded keeps.
        if (w.ok() && w.rowsAffected == 0) {
            fail(QStringLiteral("The row is no longer in %1").arg(table_->name));
            return false;
        }
        return w.ok();
    });
    if (!ok) {
        // When the outcome is unknown, the row is re-read so the grid shows what the database
        // holds.
        if (failure_ == Failure::Unknown) refreshRow(row);
        return false;
    }
    // The row as the database now holds it (the key itself may have changed).
    const QVariant newKey = c->name.compare(key_, Qt::CaseInsensitive) == 0 ? value : key;
    const db::Result r = selectByKey(newKey);
    // If the re-read fails, the grid keeps the old values but the update still reports success.
    if (r.ok() && !r.empty()) rows_[static_cast<size_t>(row)] = r.rows.front();
    lastError_.clear();
    failure_ = Failure::None;
    return true;
}

bool TableModel::refreshRow(int row)
{
    if (!table_ || row < 0 || row >= rowCount()) return false;
    const db::Result r = selectByKey(keyOf(row));
    // When the row is gone or the read fails, the row is left untouched.
    if (!r.ok() || r.empty()) return false;
    rows_[static_cast<size_t>(row)] = r.rows.front();
    return true;
}

TableModel::Inserted TableModel::insert(const db::Fields& initial)
{
    Inserted out;
    if (!table_) {
        fail(QStringLiteral("This list cannot be changed"));
        return out;
    }
    // Every initial column must belong to the table before anything is written.
    for (const auto& [name, v] : initial)
        if (!table_->column(name)) {
            fail(QStringLiteral("\"%1\" is not a column of %2").arg(name, table_->name));
            return out;
        }
    lastError_.clear();
    failure_ = Failure::None;
    // A counter key is made by the database and returned by d.insert. Any other key must be given
    // in initial.
    const bool counterKey = table_->counterColumn().compare(key_, Qt::CaseInsensitive) == 0;
    QVariant key;
    if (!counterKey) {
        for (const auto& [name, v] : initial)
            if (name.compare(key_, Qt::CaseInsensitive) == 0) key = v;
    }
    const RowWrite write{RowWrite::Kind::Insert, table_, nullptr, initial};
    const bool ok = guarded(write, [&](db::Database& d) {
        if (counterKey) {
            const db::InsertResult r = d.insert(table_->name, initial, key_);
            key = r.key;
            return r.ok();
        }
        // This test runs inside guarded, so the rule's check has already run on a row without a
        // key.
        if (tablemodel_detail::isBlankKey(key)) {
            fail(QStringLiteral("A new row of %1 needs its %2").arg(table_->name, key_));
            return false;
        }
        return d.insert(table_->name, initial).ok();
    });
    if (!ok) return out;
    out.ok = true;
    const db::Result r = selectByKey(key);
    // out.ok is true even when the re-read fails and out.row stays empty.
    if (r.ok() && !r.empty()) out.row = r.rows.front();
    lastError_.clear();
    failure_ = Failure::None;
    return out;
}

bool TableModel::remove(int row)
{
    if (!table_) return fail(QStringLiteral("This list cannot be changed"));
    if (row < 0 || row >= rowCount()) return fail(QStringLiteral("There is no row %1").arg(row + 1));
    lastError_.clear();
    failure_ = Failure::None;
    // The key is read from the row about to be deleted. rows_ is not changed, so the grid still
    // shows the row until the next reload.
    const RowWrite write{RowWrite::Kind::Delete, table_, &rows_[static_cast<size_t>(row)], {}};
    const bool ok = guarded(write, [&](db::Database& d) {
        return d
            .exec(QStringLiteral("DELETE FROM ") + d.quote(table_->name) + QStringLiteral(" WHERE ") + d.quote(key_) +
                      QStringLiteral(" = ?"),
                  {keyOf(row)})
            .ok();
    });
    // A key that is already gone deletes nothing, and remove still returns true.
    if (!ok) return false;
    lastError_.clear();
    failure_ = Failure::None;
    return true;
}

}  // namespace tamzo::schema
