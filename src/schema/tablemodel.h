#pragma once
// The rows of one declared table, or of any query, held in memory and edited
// row by row: every change is written at once with bound values, keyed by
// the table's key column, and the row is read back as the database now holds
// it. No widgets: the grid editor of the touch toolkit shows one of these.

#include "core/db/database.h"
#include "schema/schema.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tamzo::schema {

// A write about to be made to a bound table, as the table's rule sees it.
struct RowWrite {
    enum class Kind { Change, Insert, Delete };
    Kind kind = Kind::Change;
    const Table* table = nullptr;
    const db::Row* stored = nullptr;  // the row as held (Change, Delete); null for Insert
    db::Fields values{};              // Change: the column and its new value; Insert: the new row

    // The column's value after the write: the new one when written, else the stored one.
    QVariant value(QStringView column) const;
    // True when the write gives this column a value (Change, Insert).
    bool sets(QStringView column) const;
};

// The rules a screen puts on the writes to its table. Both run inside the
// write's transaction, check before the write, alongside after it: a refusal
// (the text shown to the user) or a failing alongside write leaves nothing
// written.
struct RowRule {
    std::function<std::optional<QString>(db::Database&, const RowWrite&)> check{};
    std::function<db::Status(db::Database&, const RowWrite&)> alongside{};
};

class TableModel {
public:
    explicit TableModel(db::Database& database) : db_(database) {}

    // SELECT * FROM table [WHERE where] [ORDER BY orderBy] (a counter key:
    // in the order the rows were added); the rows are edited by keyColumn.
    // An unknown table or key column unbinds the model and fails.
    bool bindTable(const QString& table, const QString& keyColumn, const QString& where = {},
                   const db::Params& params = {}, const QString& orderBy = {});
    // SELECT * FROM view [WHERE where] [ORDER BY orderBy, else the key]: the
    // view's rows, each edited in `table` by keyColumn (which the view shows
    // under that name) and read back through the view. Only the table's own
    // columns can be changed.
    bool bindView(const QString& view, const QString& table, const QString& keyColumn, const QString& where = {},
                  const db::Params& params = {}, const QString& orderBy = {});
    // Any statement, read-only.
    bool bindQuery(const QString& sql, const db::Params& params = {});
    // Reads the rows again.
    bool reload();
    void unbind();

    // The bound table (null for a query or when unbound) and its key column.
    const Table* table() const { return table_; }
    // The view the rows are read through (null when none).
    const View* view() const { return view_; }
    const QString& keyColumn() const { return key_; }
    // The column names as the result gives them (the table's declared names
    // when a table has no rows to name them).
    const QStringList& columns() const { return columns_; }
    const std::vector<db::Row>& rows() const { return rows_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QVariant keyOf(int row) const;

    // Writes value (already in the column's type) into one column of a row
    // and reads the row back. False, and nothing held changes, when the
    // database refuses or the row is gone.
    bool update(int row, const QString& column, const QVariant& value);

    // Inserts a row (the counter key from the insert, another key from
    // initial) and gives it as stored; nullopt row when it is written but
    // cannot be read back by its key. The caller adds it with append().
    struct Inserted {
        bool ok = false;
        std::optional<db::Row> row;
    };
    Inserted insert(const db::Fields& initial);
    void append(db::Row row) { rows_.push_back(std::move(row)); }

    // Deletes a row from the table; the caller drops it with drop().
    bool remove(int row);
    void drop(int row) { rows_.erase(rows_.begin() + row); }

    // Reads one row again by its key (a write that did not stand). False
    // when it can no longer be read.
    bool refreshRow(int row);

    // The rule every update, insert and delete of the bound table passes.
    void setRule(RowRule rule) { rule_ = std::move(rule); }

    // Why the last failing call failed (empty after a success), and what kind
    // of failure it was.
    enum class Failure { None, Refused, Database, Unknown };
    const QString& lastError() const { return lastError_; }
    Failure lastFailure() const { return failure_; }

private:
    // Checks the table and its key column and binds them (no rows read).
    bool useTable(const QString& table, const QString& keyColumn);
    bool fail(const QString& message, Failure kind = Failure::Refused);
    // Runs the write inside one transaction with the rule around it.
    bool guarded(const RowWrite& write, const std::function<bool(db::Database&)>& work);
    db::Result selectByKey(const QVariant& key);

    db::Database& db_;
    const Table* table_ = nullptr;
    const View* view_ = nullptr;
    QString key_;
    QString sql_;
    db::Params params_;
    QStringList columns_;
    std::vector<db::Row> rows_;
    QString lastError_;
    Failure failure_ = Failure::None;
    RowRule rule_;
};

}  // namespace tamzo::schema
