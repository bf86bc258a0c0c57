#pragma once
// The one declaration of every table and view of the restaurant database:
// table, column and logical type, in the column order the screens show. The DDL
// of both engines, the schema check and the grid editors' column kinds all come
// from here.

#include "core/db/database.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace tamzo::schema {

enum class ColumnType { Counter, Integer, Number, Money, Text, Memo, YesNo, DateTime };

struct Column {
    QString name;
    ColumnType type;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    const Column* column(QStringView name) const;  // any case; nullptr when absent
    QString counterColumn() const;                 // the counter column, or empty
};

struct View {
    QString name;
    std::vector<Column> columns;  // the columns its readers use, in order
    QString sqlite;               // SELECT … for SQLite
    QString postgres;             // SELECT … for PostgreSQL
};

// The schema version this program writes and understands.
inline constexpr int kSchemaVersion = 6;

const std::vector<Table>& tables();
const std::vector<View>& views();
const Table* findTable(QStringView name);  // any case
const View* findView(QStringView name);

// Names that come from data and are put into statements as identifiers are
// checked against their fixed lists first.
bool isTaxRateColumn(QStringView name);        // TAX_RATE_A … TAX_RATE_E
bool isPrinterColumn(QStringView name);        // PRINTER_A … PRINTER_J
bool isPizzaSizeColumn(QStringView name);      // PIZZA_SIZE_1 … PIZZA_SIZE_9
bool isChartTable(QStringView name);           // TABLE_CHART_A … TABLE_CHART_E
bool isModifierGroupColumn(QStringView name);  // MODIFIER_GROUP_001 … MODIFIER_GROUP_195

// DDL for an empty database of the given engine, in order (tables, indexes,
// views, version row).
QStringList createStatements(db::Engine engine);
QString columnSqlType(ColumnType type, db::Engine engine);

// Creates every table and view of an empty database, with the version row, in
// one transaction (PostgreSQL) or all-or-nothing (SQLite).
db::Status createSchema(db::Database& db);

// The version the database says it has: 0 when it has no version table.
int schemaVersion(db::Database& db);

// Brings an older database up to kSchemaVersion without losing rows.
db::Status migrate(db::Database& db);

// The archive's sales summary made again from the archived checks (one
// transaction): after the archive was written by other means than a drawer
// reset (a migration, a history generator).
db::Status rebuildSalesSummary(db::Database& db);

// Every table, column and view that should exist and does not.
struct CheckReport {
    QStringList problems;
    bool ok() const { return problems.isEmpty(); }
};
CheckReport checkSchema(db::Database& db);

// Puts every counter's next value past the highest key (after rows were
// written with explicit keys). Nothing to do for SQLite.
db::Status syncCounters(db::Database& db);

// Loads the demo restaurant into an empty database of this schema.
db::Status loadDemo(db::Database& db);

}  // namespace tamzo::schema
