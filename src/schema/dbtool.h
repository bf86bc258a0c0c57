#pragma once
// Creating, upgrading and checking a restaurant database: the work behind
// tamzo-admin's init, migrate and check.

#include "core/db/database.h"

#include <QtCore/QString>

namespace tamzo::schema {

struct ToolResult {
    bool ok = false;
    QString message;  // what happened, or why not
};

// Creates FOLDER/DATA/POS.DBX (SQLite), refusing to overwrite an existing
// database. Built in a temporary file and moved into place only when complete.
ToolResult initSqlite(const QString& folder, bool demo);

// Creates the schema (and demo data) in the PostgreSQL database the connection
// names, creating that database first when it does not exist. Refuses a
// database that already has tables. All in one transaction: a failure leaves
// nothing behind (a database it created is dropped again).
ToolResult initPostgres(const db::ConnectionInfo& info, bool demo);

ToolResult migrateDatabase(const db::ConnectionInfo& info);
ToolResult checkDatabase(const db::ConnectionInfo& info);

}  // namespace tamzo::schema
