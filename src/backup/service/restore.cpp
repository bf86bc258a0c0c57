/*
 * Puts a decoded backup in place of the live database, SQLite or PostgreSQL, but only after
 * checking it. restoreBackup reads and decodes the file and hands the bytes to restoreDecoded,
 * which picks restoreSqlite or restorePostgres by the live connection's engine. Both write the
 * bytes to a file first with writeSynced and return failed(...) at the first problem.
 * checkSqliteFile is the SQLite soundness test that runs before the swap.
 */
#include "backup/service/restore.h"

#include "backup/service/backup.h"
#include "schema/schema.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tamzo::backup {

namespace restore_detail {

// Writes data to path (replaced) and syncs it to disk.
QString writeSynced(const QString& path, const QByteArray& data)
{
    // Returns an empty string on success, else a "Cannot write" text with the system's reason.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    qsizetype done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is simply retried.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const QString e = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return QStringLiteral("Cannot write %1: %2").arg(path, e);
        }
        done += n;
    }
    // The data is forced to disk before the caller renames the file into place, so the rename
    // cannot expose a file whose bytes are still only in memory.
    if (::fsync(fd) != 0) {
        const QString e = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return QStringLiteral("Cannot write %1: %2").arg(path, e);
    }
    if (::close(fd) != 0) return QStringLiteral("Cannot write %1").arg(path);
    return {};
}

// Flushes the folder's entries, which makes a rename inside it durable; a folder that cannot be
// opened is skipped without an error.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

RestoreResult failed(QString why)
{
    return {false, std::move(why)};
}

RestoreResult restoreSqlite(db::Database& live, const QByteArray& decoded)
{
    const QString livePath = live.info().path;
    const QFileInfo liveInfo(livePath);
    // The temporary file sits in the live file's folder, so the rename below stays within one file
    // system.
    const QString temp = liveInfo.dir().filePath(QStringLiteral("POS55.DBX"));
    // Removes the temporary file and the side files SQLite may leave next to it once it has been
    // opened for checking.
    auto cleanTemp = [&] {
        for (const QString& suffix :
             {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(temp + suffix);
    };
    // Clears anything left over from an earlier attempt before writing.
    cleanTemp();
    if (const QString e = writeSynced(temp, decoded); !e.isEmpty()) {
        cleanTemp();
        return failed(e);
    }
    if (const QString e = checkSqliteFile(temp); !e.isEmpty()) {
        cleanTemp();
        return failed(e);
    }
    // Our own connection lets go of the live file (its write-ahead log is
    // checkpointed and removed when it was the last one).
    live.close();
    // Refusing here leaves the live file as it was; only the temporary files are removed.
    if (QFileInfo::exists(livePath + QStringLiteral("-wal")) || QFileInfo::exists(livePath + QStringLiteral("-shm"))) {
        cleanTemp();
        return failed(
            QStringLiteral("The database is in use on another terminal or program; close it there and try again"));
    }
    // A rollback journal left under the live name is removed so that it cannot be applied to the
    // file renamed in.
    QFile::remove(livePath + QStringLiteral("-journal"));
    // rename replaces the live file in one step; when it fails, the live file is left as it was.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(livePath).constData()) != 0) {
        const QString e = QString::fromLocal8Bit(std::strerror(errno));
        cleanTemp();
        return failed(QStringLiteral("Cannot replace %1: %2").arg(livePath, e));
    }
    syncFolder(liveInfo.absolutePath());
    return {true, {}};
}

// Runs a PostgreSQL client program found by postgresTool and waits for it with no time limit.
// Returns an empty string on success; otherwise the program's trimmed standard error, or "<name>
// failed" when it wrote nothing there. PGPASSWORD is added only when a password is set, and the
// rest of the environment is passed on as it is.
QString runTool(const QString& name, const QStringList& args, const db::ConnectionInfo& who)
{
    const QString tool = postgresTool(name);
    if (tool.isEmpty()) return QStringLiteral("%1 is not installed on this machine").arg(name);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!who.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), who.password);
    p.setProcessEnvironment(env);
    p.setProgram(tool);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return err.isEmpty() ? QStringLiteral("%1 failed").arg(name) : err;
    }
    return {};
}

// A database name as PostgreSQL reads a quoted identifier: exactly as
// written (case and all), a double quote doubled.
QString pgIdentifier(const QString& name)
{
    // For example, ab"c becomes "ab""c".
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

RestoreResult restorePostgres(db::Database& live, const QByteArray& decoded)
{
    const db::ConnectionInfo info = live.info();
    // The folder and the archive in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid()) return failed(QStringLiteral("Cannot make a temporary folder"));
    const QString archive = dir.filePath(QStringLiteral("POS55.DUMP"));
    if (const QString e = writeSynced(archive, decoded); !e.isEmpty()) return failed(e);
    // Not a pg_dump archive at all: stop before touching the server.
    if (const QString e = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), archive}, info);
        !e.isEmpty())
        return failed(QStringLiteral("The file is not a backup of this system's database: %1").arg(e));

    // Both names share one UTC stamp and are cut to 63 characters, the server's usual name length:
    // for example "pos_restore_" followed by the 14 digits.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString fresh = QString(info.database + QStringLiteral("_restore_") + stamp).left(63);
    const QString old = QString(info.database + QStringLiteral("_replaced_") + stamp).left(63);
    db::ConnectionInfo maintenance = info;
    maintenance.database = QStringLiteral("postgres");
    // Renaming and dropping must be done from a connection to some other database, so the work
    // runs from the "postgres" database.
    db::Database admin(maintenance);
    const auto q = [](const QString& n) { return pgIdentifier(n); };
    // The restored database is made beside the live one and swapped in: the
    // login must be allowed to create databases.
    {
        // The right is checked before anything is created, so a login without it fails without
        // leaving a database behind.
        const db::Result may =
            admin.query(QStringLiteral("SELECT rolcreatedb FROM pg_roles WHERE rolname = current_user"));
        if (!may.ok()) return failed(may.status.message);
        if (may.empty() || !may.rows.front().yesNo(u"rolcreatedb"))
            return failed(QStringLiteral("The login %1 may not create databases, which a restore needs; "
                                         "give it the right on the server (ALTER ROLE %2 CREATEDB) and try again")
                              .arg(info.user, pgIdentifier(info.user)));
    }
    if (const auto r = admin.exec(QStringLiteral("CREATE DATABASE %1").arg(q(fresh))); !r.ok())
        return failed(r.status.message);
    // From here on each failure drops the new database; the result of the drop itself is not
    // checked.
    auto dropFresh = [&] { admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(q(fresh))); };

    // --no-password keeps pg_restore from prompting, since the password comes from PGPASSWORD.
    // --no-owner makes the login own what is restored. --exit-on-error with --single-transaction
    // stops at the first error with nothing committed.
    QStringList args{QStringLiteral("--no-password"),   QStringLiteral("--no-owner"),
                     QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                     QStringLiteral("--host"),          info.host,
                     QStringLiteral("--port"),          QString::number(info.port)};
    if (!info.user.isEmpty()) args << QStringLiteral("--username") << info.user;
    args << QStringLiteral("--dbname") << fresh << archive;
    if (const QString e = runTool(QStringLiteral("pg_restore"), args, info); !e.isEmpty()) {
        dropFresh();
        return failed(e);
    }
    {
        db::ConnectionInfo freshInfo = info;
        freshInfo.database = fresh;
        db::Database check(freshInfo);
        const schema::CheckReport report = schema::checkSchema(check);
        // This connection is closed before the renames, because a session on the new database
        // would block renaming it.
        check.close();
        if (!report.ok()) {
            dropFresh();
            return failed(QStringLiteral("The file is not a backup of this system's database: ") +
                          report.problems.join(u"; "));
        }
    }
    // The live connection is closed so the server does not refuse the rename because of our own
    // session.
    live.close();
    if (const auto r = admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(q(info.database), q(old)));
        !r.ok()) {
        dropFresh();
        return failed(r.status.message);
    }
    if (const auto r = admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(q(fresh), q(info.database)));
        !r.ok()) {
        // The second rename failed, so the live database gets its name back before the new one is
        // dropped; the result of that rename back is not checked.
        admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(q(old), q(info.database)));
        dropFresh();
        return failed(r.status.message);
    }
    // The swap is already done, so a failed drop still counts as success and leaves the renamed
    // copy on the server.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(q(old)));
    return {true, {}};
}

}  // namespace restore_detail

QString checkSqliteFile(const QString& path)
{
    const QString notOurs = QStringLiteral("The file is not a backup of this system's database");
    {
        sqlite3* db = nullptr;
        // Opened read-write without the create flag, so a missing path fails instead of making an
        // empty database; the handle is closed even when opening fails.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return notOurs;
        }
        sqlite3_stmt* st = nullptr;
        QString verdict;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
            verdict = notOurs + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        } else if (sqlite3_step(st) != SQLITE_ROW) {
            verdict = notOurs + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            // The first row of integrity_check is "ok" for a sound file; otherwise it holds the
            // first problem found, which becomes the message.
            const QString first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (first != QStringLiteral("ok")) verdict = QStringLiteral("The backup is damaged: ") + first;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (!verdict.isEmpty()) return verdict;
    }
    // Next the file is opened through the program's own database layer and its schema is compared;
    // at most the first three problems are shown.
    db::Database candidate(db::ConnectionInfo::sqlite(path));
    if (const db::Status s = candidate.open(); !s) return notOurs + QStringLiteral(": ") + s.message;
    const schema::CheckReport report = schema::checkSchema(candidate);
    candidate.close();
    if (!report.ok()) return notOurs + QStringLiteral(": ") + report.problems.mid(0, 3).join(u"; ");
    return {};
}

RestoreResult restoreDecoded(db::Database& live, const QByteArray& decoded)
{
    using namespace restore_detail;
    // Empty data is refused before any file or server is touched.
    if (decoded.isEmpty()) return failed(QStringLiteral("The backup is empty"));
    // Any engine other than SQLite is restored as PostgreSQL.
    return live.engine() == db::Engine::SQLite ? restoreSqlite(live, decoded) : restorePostgres(live, decoded);
}

RestoreResult restoreBackup(db::Database& live, const QString& bakFile, const Progress& progress)
{
    using namespace restore_detail;
    // The file is read with the default limit; progress is reported only while decoding.
    const CodecResult read = readEncodedFile(bakFile);
    if (!read.ok) return failed(read.error);
    const CodecResult decoded = decode(read.data, progress);
    if (!decoded.ok) return failed(decoded.error);
    return restoreDecoded(live, decoded.data);
}

}  // namespace tamzo::backup
