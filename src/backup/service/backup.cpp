/*
 * Makes backups of the live database. copyDatabase chooses, by engine, between a SQLite page copy
 * and a pg_dump run. backupToFolder puts that copy under a free name in the folder and can also
 * encode it into a timestamped .BAK file, and backupNow adds storing the folder. Both copiers
 * write to a ".part" file and rename it onto the target only after success, so a failed copy
 * leaves no partial file at the target.
 */
#include "backup/service/backup.h"

#include "core/db/location.h"
#include "core/fileaccess.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <sqlite3.h>

#include <algorithm>

namespace tamzo::backup {

QString storedBackupPath(const ConfigStore& config)
{
    return config.readText(db::kDbKey.toString(), kBackupPathName.toString());
}

void storeBackupPath(const ConfigStore& config, const QString& folder)
{
    config.writeText(db::kDbKey.toString(), kBackupPathName.toString(), folder);
}

QString withoutTrailingSeparator(const QString& folder)
{
    QString f = folder;
    // The size check keeps a lone "/" as the root, and only one separator is dropped: "C:\backup\"
    // becomes "C:\backup" and "a//" becomes "a/".
    if (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\'))) f.chop(1);
    return f;
}

QString freeFileName(const QString& folder, const QString& base, const QString& ext)
{
    const QDir dir(folder);
    QString name = base + u'.' + ext;
    // For base "POS" and ext "DBX" the names tried are POS.DBX, "POS (2).DBX", "POS (3).DBX" and
    // so on, until one does not exist.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(ext);
    return dir.filePath(name);
}

QString postgresTool(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts the version folders by number, newest first, so "16" is tried before "9"; names that
    // are not numbers convert to 0 and come last.
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString candidate = lib.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(candidate).isExecutable()) return candidate;
    }
    return {};
}

namespace backup_detail {

QString sqliteError(sqlite3* db)
{
    // sqlite3_open_v2 leaves the handle null only when it could not allocate one, hence the fixed
    // text.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// SQLite: the online backup interface, from a connection of its own (it only reads)
// to a fresh file beside the target, then moved over the target.
db::Status copySqlite(const QString& source, const QString& targetFile)
{
    if (!QFileInfo::exists(source))
        return db::Status::failure(QStringLiteral("The database file %1 does not exist").arg(source));
    const QString temp = targetFile + QStringLiteral(".part");
    // Removes any leftover part file so the copy starts in an empty database file.
    QFile::remove(temp);
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    auto closeBoth = [&] {
        if (from) sqlite3_close(from);
        if (to) sqlite3_close(to);
        from = to = nullptr;
    };
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString e = sqliteError(from);
        closeBoth();
        return db::Status::failure(e);
    }
    // Waits up to 10 seconds for locks held by other connections before a step reports busy.
    sqlite3_busy_timeout(from, 10000);
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString e = sqliteError(to);
        closeBoth();
        QFile::remove(temp);
        return db::Status::failure(e);
    }
    fileaccess::restrictPath(temp);  // before any page is copied into it
    sqlite3_backup* job = sqlite3_backup_init(to, "main", from, "main");
    if (!job) {
        const QString e = sqliteError(to);
        closeBoth();
        QFile::remove(temp);
        return db::Status::failure(e);
    }
    int rc;
    // Copy all pages in one step: the source's read lock is held for the whole
    // copy, so writers on other terminals cannot make it inconsistent, and in
    // WAL mode they carry on writing meanwhile.
    do {
        rc = sqlite3_backup_step(job, -1);
        // When the source is busy or locked, the loop sleeps 50 ms and retries; it ends on
        // SQLITE_DONE or on any other code.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(job);
    QString error;
    if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errstr(rc));
    if (error.isEmpty()) {
        // The copy stands alone: no write-ahead log beside it.
        char* msg = nullptr;
        if (sqlite3_exec(to, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &msg) != SQLITE_OK)
            error = QString::fromUtf8(msg);
        sqlite3_free(msg);
    }
    closeBoth();
    if (!error.isEmpty()) {
        QFile::remove(temp);
        return db::Status::failure(error);
    }
    // The old target is removed first because QFile::rename will not replace an existing file.
    QFile::remove(targetFile);
    if (!QFile::rename(temp, targetFile)) {
        QFile::remove(temp);
        return db::Status::failure(QStringLiteral("Cannot write %1").arg(targetFile));
    }
    return db::Status::success();
}

db::Status copyPostgres(const db::ConnectionInfo& live, const QString& targetFile)
{
    const QString tool = postgresTool(QStringLiteral("pg_dump"));
    if (tool.isEmpty()) return db::Status::failure(QStringLiteral("pg_dump is not installed on this machine"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With --no-password, pg_dump fails instead of prompting when no working password is given.
    if (!live.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), live.password);
    p.setProcessEnvironment(env);
    p.setProgram(tool);
    const QString temp = targetFile + QStringLiteral(".part");
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file"),          temp,
                     QStringLiteral("--host"),          live.host,
                     QStringLiteral("--port"),          QString::number(live.port)};
    if (!live.user.isEmpty()) args << QStringLiteral("--username") << live.user;
    args << QStringLiteral("--dbname") << live.database;
    p.setArguments(args);
    {
        // pg_dump writes into the file as it is: made private before.
        QFile part(temp);
        if (part.open(QIODevice::WriteOnly)) {
            fileaccess::restrictDescriptor(part.handle(), fileaccess::sharedGroup());
            part.close();
        }
    }
    p.start();
    // A failed start, a crash and a non-zero exit all count as failure, and waitForFinished(-1)
    // waits with no limit; the message is pg_dump's stderr when it wrote any.
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(temp);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return db::Status::failure(err.isEmpty() ? QStringLiteral("pg_dump failed") : err);
    }
    QFile::remove(targetFile);
    if (!QFile::rename(temp, targetFile)) {
        QFile::remove(temp);
        return db::Status::failure(QStringLiteral("Cannot write %1").arg(targetFile));
    }
    return db::Status::success();
}

}  // namespace backup_detail

db::Status copyDatabase(const db::ConnectionInfo& live, const QString& targetFile)
{
    using namespace backup_detail;
    // Every engine other than SQLite goes to pg_dump with the connection details; SQLite needs
    // only the file path.
    return live.engine == db::Engine::SQLite ? copySqlite(live.path, targetFile) : copyPostgres(live, targetFile);
}

BackupResult backupToFolder(const db::ConnectionInfo& live, const QString& folder, bool compressed,
                            const Progress& progress)
{
    BackupResult r;
    // The separator is dropped before the empty check, so "" fails here while "/" stays as the
    // root.
    const QString dir = withoutTrailingSeparator(folder);
    if (dir.isEmpty()) {
        r.error = QStringLiteral("No backup folder given");
        return r;
    }
    if (!fileaccess::makeFolder(dir)) {
        r.error = QStringLiteral("Cannot make the folder %1").arg(dir);
        return r;
    }
    // Each backup gets a new name, so an earlier POS.DBX in the folder is kept and this copy
    // becomes "POS (2).DBX".
    r.plainFile = freeFileName(dir, QStringLiteral("POS"), QStringLiteral("DBX"));
    if (const db::Status s = copyDatabase(live, r.plainFile); !s) {
        r.error = s.message;
        r.plainFile.clear();
        return r;
    }
    // The .BAK is encoded from the finished plain copy read back from disk, not from the live
    // database, so both files hold the same data; the whole file is held in memory for this.
    if (compressed) {
        QFile plain(r.plainFile);
        if (!plain.open(QIODevice::ReadOnly)) {
            r.error = plain.errorString();
            // On this failure and the ones after it, plainFile stays set, because that copy was
            // made.
            return r;
        }
        const CodecResult coded = encode(plain.readAll(), progress);
        if (!coded.ok) {
            r.error = coded.error;
            return r;
        }
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // The stamp has one-second resolution; two backups in the same second still get distinct
        // names through freeFileName's numbering.
        r.compressedFile = freeFileName(dir, QStringLiteral("POS-") + stamp, QStringLiteral("BAK"));
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves no partial .BAK.
        QSaveFile out(r.compressedFile);
        const bool opened = out.open(QIODevice::WriteOnly);
        if (opened) fileaccess::restrictDescriptor(out.handle(), fileaccess::sharedGroup());
        // A short write counts as a failure, as does a failed open or commit.
        if (!opened || out.write(coded.data) != coded.data.size() || !out.commit()) {
            r.error = out.errorString();
            r.compressedFile.clear();
            return r;
        }
    }
    r.ok = true;
    return r;
}

BackupResult backupNow(const AppContext& context, const QString& folder, const Progress& progress)
{
    BackupResult r = backupToFolder(context.connection(), folder, true, progress);
    // Stored even when the backup failed, but not when the folder is blank, so a blank box never
    // erases the remembered path.
    if (!folder.trimmed().isEmpty()) storeBackupPath(context.config(), withoutTrailingSeparator(folder));
    return r;
}

}  // namespace tamzo::backup
