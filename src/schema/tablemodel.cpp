#include "schema/tablemodel.h"

namespace tamzo::schema {

namespace tablemodel_detail {

bool isBlankKey(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return true;
    return v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

}  // namespace tablemodel_detail

bool TableModel::fail(const QString& message)
{
    lastError_ = message;
    return false;
}

bool TableModel::bindTable(const QString& table, const QString& keyColumn, const QString& where,
                           const db::Params& params, const QString& orderBy)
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
    QString sql = QStringLiteral("SELECT * FROM ") + db_.quote(t->name);
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    else if (k->type == ColumnType::Counter)
        sql += QStringLiteral(" ORDER BY ") + db_.quote(k->name);  // the order the rows were added in
    table_ = t;
    key_ = k->name;
    sql_ = sql;
    params_ = params;
    return reload();
}

bool TableModel::bindQuery(const QString& sql, const db::Params& params)
{
    table_ = nullptr;
    key_.clear();
    sql_ = sql;
    params_ = params;
    return reload();
}

bool TableModel::reload()
{
    rows_.clear();
    columns_.clear();
    if (sql_.isEmpty()) return fail(QStringLiteral("The grid is bound to no table or query"));
    db::Result r = db_.query(sql_, params_);
    if (!r.ok()) return fail(r.status.message);
    rows_ = std::move(r.rows);
    columns_ = r.columns;
    if (columns_.isEmpty() && table_)
        for (const Column& c : table_->columns) columns_ << c.name;
    lastError_.clear();
    return true;
}

void TableModel::unbind()
{
    table_ = nullptr;
    key_.clear();
    sql_.clear();
    params_.clear();
    rows_.clear();
    columns_.clear();
}

QVariant TableModel::keyOf(int row) const
{
    if (!table_ || row < 0 || row >= rowCount()) return {};
    return rows_[static_cast<size_t>(row)].value(key_);
}

db::Result TableModel::selectByKey(const QVariant& key)
{
    return db_.query(QStringLiteral("SELECT * FROM ") + db_.quote(table_->name) + QStringLiteral(" WHERE ") +
                         db_.quote(key_) + QStringLiteral(" = ?"),
                     {key});
}

bool TableModel::update(int row, const QString& column, const QVariant& value)
{
    if (!table_) return fail(QStringLiteral("This list cannot be changed"));
    if (row < 0 || row >= rowCount()) return fail(QStringLiteral("There is no row %1").arg(row + 1));
    const Column* c = db::Database::isValidIdentifier(column) ? table_->column(column) : nullptr;
    if (!c) return fail(QStringLiteral("\"%1\" is not a column of %2").arg(column, table_->name));
    const QVariant key = keyOf(row);
    const db::ExecResult w =
        db_.exec(QStringLiteral("UPDATE ") + db_.quote(table_->name) + QStringLiteral(" SET ") + db_.quote(c->name) +
                     QStringLiteral(" = ? WHERE ") + db_.quote(key_) + QStringLiteral(" = ?"),
                 {value, key});
    if (!w.ok()) return fail(w.status.message);
    if (w.rowsAffected == 0) return fail(QStringLiteral("The row is no longer in %1").arg(table_->name));
    // The row as the database now holds it (the key itself may have changed).
    const QVariant newKey = c->name.compare(key_, Qt::CaseInsensitive) == 0 ? value : key;
    const db::Result r = selectByKey(newKey);
    if (r.ok() && !r.empty()) rows_[static_cast<size_t>(row)] = r.rows.front();
    lastError_.clear();
    return true;
}

TableModel::Inserted TableModel::insert(const db::Fields& initial)
{
    Inserted out;
    if (!table_) {
        fail(QStringLiteral("This list cannot be changed"));
        return out;
    }
    for (const auto& [name, v] : initial)
        if (!table_->column(name)) {
            fail(QStringLiteral("\"%1\" is not a column of %2").arg(name, table_->name));
            return out;
        }
    QVariant key;
    if (table_->counterColumn().compare(key_, Qt::CaseInsensitive) == 0) {
        const db::InsertResult r = db_.insert(table_->name, initial, key_);
        if (!r.ok()) {
            fail(r.status.message);
            return out;
        }
        key = r.key;
    } else {
        for (const auto& [name, v] : initial)
            if (name.compare(key_, Qt::CaseInsensitive) == 0) key = v;
        if (tablemodel_detail::isBlankKey(key)) {
            fail(QStringLiteral("A new row of %1 needs its %2").arg(table_->name, key_));
            return out;
        }
        const db::InsertResult r = db_.insert(table_->name, initial);
        if (!r.ok()) {
            fail(r.status.message);
            return out;
        }
    }
    out.ok = true;
    const db::Result r = selectByKey(key);
    if (r.ok() && !r.empty()) out.row = r.rows.front();
    lastError_.clear();
    return out;
}

bool TableModel::remove(int row)
{
    if (!table_) return fail(QStringLiteral("This list cannot be changed"));
    if (row < 0 || row >= rowCount()) return fail(QStringLiteral("There is no row %1").arg(row + 1));
    const db::ExecResult r = db_.exec(QStringLiteral("DELETE FROM ") + db_.quote(table_->name) +
                                          QStringLiteral(" WHERE ") + db_.quote(key_) + QStringLiteral(" = ?"),
                                      {keyOf(row)});
    if (!r.ok()) return fail(r.status.message);
    lastError_.clear();
    return true;
}

}  // namespace tamzo::schema
