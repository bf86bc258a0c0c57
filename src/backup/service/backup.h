#pragma once
// Backups of the live database.
//
// The copy is always consistent while terminals keep working: for SQLite it is
// made with SQLite's online backup interface on a connection of its own; for
// PostgreSQL with pg_dump (custom format), run without a shell and given the
// password through its environment only. The plain copy is "POS.DBX"; the
// compressed one (the codec's "HE3"/"HE0" format) is a ".BAK" file that the
// restore window lists.

#include "backup/service/codec.h"
#include "core/config_store.h"
#include "core/context.h"
#include "core/db/database.h"

#include <QtCore/QString>

namespace tamzo::backup {

// The setting that remembers the folder of the last backup (no trailing
// separator), under the terminal's DB key.
inline constexpr QStringView kBackupPathName = u"BACKUP PATH";
QString storedBackupPath(const ConfigStore& config);
void storeBackupPath(const ConfigStore& config, const QString& folder);

// A folder as the box shows it, without one trailing "/" or "\".
QString withoutTrailingSeparator(const QString& folder);

// folder/base.ext, or folder/base (2).ext, (3) … when that name is taken.
QString freeFileName(const QString& folder, const QString& base, const QString& ext);

// A consistent copy of the database into targetFile (replaced if present):
// a SQLite database file, or a pg_dump archive for PostgreSQL.
db::Status copyDatabase(const db::ConnectionInfo& live, const QString& targetFile);

struct BackupResult {
    bool ok = false;
    QString plainFile;       // folder/POS.DBX (or the free name given to it)
    QString compressedFile;  // folder/POS-yyyyMMdd-HHmmss.BAK when asked for
    QString error;
};

// Copies the live database into folder (made when missing) as POS.DBX and,
// when compressed, also as a ".BAK" file in the codec's format.
BackupResult backupToFolder(const db::ConnectionInfo& live, const QString& folder, bool compressed,
                            const Progress& progress = {});

// What the backup window and the manager screen's backup panel run: POS.DBX
// and a .BAK in folder (made when missing), and the folder, without a
// trailing separator, stored as BACKUP PATH whether or not the copy worked.
//     auto r = backup::backupNow(context, folder);
//     if (r.ok) ... r.plainFile ... else ... r.error ...
BackupResult backupNow(const AppContext& context, const QString& folder, const Progress& progress = {});

// The pg_dump / pg_restore / psql program of this machine: on PATH, else the
// newest under /usr/lib/postgresql/*/bin. Empty when there is none.
QString postgresTool(const QString& name);

}  // namespace tamzo::backup
