#pragma once
// Restoring the database from a ".BAK" file in the codec's format.
//
// Nothing is replaced until the decoded data has been written out in full and
// found to be a sound database of this system:
//  - SQLite: the decoded file is written beside the live one ("POS55.DBX"),
//    synced to disk, opened, "PRAGMA integrity_check"ed and its schema checked;
//    then this program's own connection is closed and the file is renamed over
//    the live one in one step (and the folder synced). When another connection
//    still holds the live database (its "-wal" or "-shm" file is there after
//    ours closed) the restore is refused and nothing is replaced.
//  - PostgreSQL: the decoded pg_dump archive is restored with pg_restore into a
//    new database in one transaction, its schema checked, and then the two
//    databases swap names (refused by the server while other sessions use the
//    live database); the replaced database is dropped.

#include "backup/service/codec.h"
#include "core/db/database.h"

#include <QtCore/QString>

namespace tamzo::backup {

struct RestoreResult {
    bool ok = false;
    QString error;  // why nothing was replaced
};

// Decodes bakFile (progress 0…100 while decoding) and puts it in place of the
// live database. live's connection is closed on the way; its next statement
// opens the restored database.
RestoreResult restoreBackup(db::Database& live, const QString& bakFile, const Progress& progress = {});

// The same from data already decoded (a SQLite file's bytes or a pg_dump archive).
RestoreResult restoreDecoded(db::Database& live, const QByteArray& decoded);

// Whether the SQLite database file is sound and of this system; the problem found otherwise.
QString checkSqliteFile(const QString& path);

}  // namespace tamzo::backup
