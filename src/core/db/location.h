#pragma once
// Where this machine's database lies, from the configuration store:
//   DB ROLE "0"  this machine is the server: <server folder>/DATA/POS.DBX
//   DB ROLE else a terminal: <DB PATH>/DATA/POS.DBX (one trailing separator of
//                DB PATH dropped)
// and, for PostgreSQL, DB ENGINE "POSTGRESQL" with PG HOST, PG PORT,
// PG DATABASE, PG USER and PG PASSWORD under the same key (the password is a
// setting, never shown or logged), and the bounds on waiting in seconds,
// PG CONNECT TIMEOUT (5) and PG STATEMENT TIMEOUT (10).

#include "core/config_store.h"
#include "core/db/database.h"
#include "core/terminal_settings.h"

namespace tamzo::db {

inline constexpr QStringView kDbKey = TerminalSettings::kDbKey;

// The folder that holds DATA/POS.DBX on the server machine: $TAMZO_HOME, else
// $XDG_DATA_HOME/tamzo, else ~/.local/share/tamzo.
QString serverFolder();

// The database file for a role and DB PATH (SQLite).
QString databaseFilePath(const QString& role, const QString& dbPath, const QString& serverFolder);

// The connection this machine's configuration describes.
ConnectionInfo configuredConnection(const ConfigStore& config, const QString& serverFolder = db::serverFolder());

}  // namespace tamzo::db
