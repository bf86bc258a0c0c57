/*
 * Does the work of the admin tool's init, migrate and check commands on top of the schema module.
 * initSqlite builds POS.DBX in a uniquely named temporary file and renames it into DATA only once
 * it is complete. initPostgres creates the database when it is missing, builds the schema and demo
 * data in one transaction, then aligns the counters, and drops a database it created if any step
 * fails. migrateDatabase and checkDatabase open the connection and turn the result of migrate or
 * checkSchema into a ToolResult message.
 */
#include "schema/dbtool.h"

#include "schema/schema.h"

#include "core/fileaccess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>

namespace tamzo::schema {

namespace {

ToolResult fail(QString message)
{
    return {false, std::move(message)};
}

void removeSqliteFiles(const QString& path)
{
    // The empty suffix removes the database file itself, then SQLite's companion files. A file
    // that is not there simply fails to be removed, and the loop goes on.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QString::fromLatin1(suffix));
}

}  // namespace

ToolResult initSqlite(const QString& folder, bool demo)
{
    // An empty folder is refused rather than being taken as the working directory.
    if (folder.isEmpty()) return fail(QStringLiteral("no folder given"));
    const QDir base(folder);
    const QString dataDir = base.filePath(QStringLiteral("DATA"));
    const QString target = QDir(dataDir).filePath(QStringLiteral("POS.DBX"));
    // An existing POS.DBX stops the tool before any folder or file is made.
    if (QFileInfo::exists(target)) return fail(QStringLiteral("%1 already exists; it was left as it is").arg(target));
    // Remembered so that a failure removes only a DATA folder this call created.
    const bool dataExisted = QFileInfo::exists(dataDir);
    if (!fileaccess::makeFolder(dataDir)) return fail(QStringLiteral("cannot create the folder %1").arg(dataDir));

    // The random UUID keeps concurrent runs from sharing a temporary file, and the name never
    // collides with POS.DBX itself.
    const QString temp = QDir(dataDir).filePath(QStringLiteral(".POS.DBX.") +
                                                QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp"));
    QString error;
    {
        db::Database database(db::ConnectionInfo::sqlite(temp));
        db::Status s = database.open(true);
        // Private before anything is written (its -wal and -shm files take its mode).
        if (s) fileaccess::restrictPath(temp);
        // Each step runs only if the one before it succeeded, and the message of the first failure
        // is the one kept.
        if (s) s = createSchema(database);
        if (s && demo) s = loadDemo(database);
        if (!s) error = s.message;
        // The first connection is closed before a second one opens the same file for the
        // checkpoint.
        database.close();
    }
    if (error.isEmpty()) {
        // Folds the write-ahead log into the file so that one file is moved.
        db::Database database(db::ConnectionInfo::sqlite(temp));
        // A failed checkpoint counts as a failed build: the temporary files are removed and
        // nothing is moved.
        if (!database.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).ok()) error = database.lastError();
        database.close();
    }
    if (error.isEmpty()) {
        // The log and shared-memory files are removed so that nothing is left beside the temporary
        // name once the file is moved.
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        // Checked again just before the rename, because POS.DBX may have been created while the
        // build ran; the new file is then discarded rather than replacing it.
        if (QFileInfo::exists(target))
            error = QStringLiteral("%1 appeared while it was being created; it was left as it is").arg(target);
        else if (!QFile::rename(temp, target))
            error = QStringLiteral("cannot move the new database to %1").arg(target);
        else
            fileaccess::restrictPath(target);
    }
    if (!error.isEmpty()) {
        removeSqliteFiles(temp);
        // rmdir removes only an empty folder, and only a DATA folder this call made.
        if (!dataExisted) QDir().rmdir(dataDir);
        return fail(QStringLiteral("the database was not created: %1").arg(error));
    }
    return {true,
            QStringLiteral("created %1%2").arg(target, demo ? QStringLiteral(" with the demo restaurant") : QString())};
}

ToolResult initPostgres(const db::ConnectionInfo& info, bool demo)
{
    // Any other engine is refused before a connection is tried.
    if (info.engine != db::Engine::PostgreSQL) return fail(QStringLiteral("not a PostgreSQL connection"));
    bool created = false;
    {
        db::Database probe(info);
        // Any failure to open is treated as a database that may not exist yet, and pg_database is
        // asked to confirm it.
        if (!probe.open()) {
            // The database may simply not exist yet: create it from the
            // maintenance database with the same credentials.
            db::ConnectionInfo maintenance = info;
            maintenance.database = QStringLiteral("postgres");
            db::Database admin(maintenance);
            // If the maintenance database cannot be reached either, the error of the first open is
            // reported.
            if (!admin.open())
                return fail(QStringLiteral("cannot reach %1: %2").arg(info.describe(), probe.lastError()));
            const db::Result exists =
                admin.query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {info.database});
            if (!exists.ok()) return fail(exists.status.message);
            // The database exists but would not open (for example, credentials), so it is not
            // created and the first error is reported.
            if (!exists.empty())
                return fail(QStringLiteral("cannot open %1: %2").arg(info.describe(), probe.lastError()));
            // The name is checked first because it is spliced into CREATE DATABASE as an
            // identifier, not bound as a value.
            if (!db::Database::isValidIdentifier(info.database))
                return fail(QStringLiteral("\"%1\" is not a database name this tool creates (letters, digits, _)")
                                .arg(info.database));
            // Building from template0 lets the new database take UTF8 whatever encoding the
            // server's usual template has.
            const db::ExecResult c = admin.exec(QStringLiteral("CREATE DATABASE ") + admin.quote(info.database) +
                                                QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
            if (!c.ok())
                return fail(QStringLiteral("cannot create the database %1: %2").arg(info.database, c.status.message));
            // Set only here, so the cleanup below drops a database this call created and never one
            // that was already there.
            created = true;
        }
    }
    QString error;
    {
        db::Database database(info);
        const db::Result existing = database.query(QStringLiteral(
            "SELECT COUNT(*) AS N FROM information_schema.tables WHERE table_schema = current_schema()"));
        // Any table in the current schema stops the tool; the existing database is not touched.
        if (!existing.ok())
            error = existing.status.message;
        else if (existing.rows.front().integer(u"N") > 0)
            return fail(QStringLiteral("%1 already has tables; it was left as it is").arg(info.describe()));
        if (error.isEmpty()) {
            // Schema and demo data are created in one transaction, so the callback's false covers
            // both.
            const db::Status s = database.transaction([&](db::Database& d) {
                if (!createSchema(d)) return false;
                if (demo && !loadDemo(d)) return false;
                return true;
            });
            if (!s) error = s.message;
        }
        if (error.isEmpty()) {
            // Run after the schema and demo data are in, so each counter starts after the highest
            // key those rows used.
            const db::Status s = syncCounters(database);
            if (!s) error = s.message;
        }
        database.close();
    }
    if (!error.isEmpty()) {
        if (created) {
            db::ConnectionInfo maintenance = info;
            maintenance.database = QStringLiteral("postgres");
            db::Database admin(maintenance);
            // The result of the drop is ignored; the error reported is the one that caused the
            // failure.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + admin.quote(info.database));
        }
        return fail(QStringLiteral("the database was not created: %1").arg(error));
    }
    return {true, QStringLiteral("created %1%2")
                      .arg(info.describe(), demo ? QStringLiteral(" with the demo restaurant") : QString())};
}

ToolResult migrateDatabase(const db::ConnectionInfo& info)
{
    db::Database database(info);
    if (const db::Status s = database.open(); !s) return fail(s.message);
    // Read before migrating so the message can tell an upgrade from a database that was already
    // current.
    const int before = schemaVersion(database);
    if (const db::Status s = migrate(database); !s) return fail(s.message);
    // A version of 0 or above kSchemaVersion never gets here, because migrate refuses both.
    if (before == kSchemaVersion)
        return {true, QStringLiteral("%1 is at schema version %2; nothing to do").arg(info.describe()).arg(before)};
    return {true, QStringLiteral("%1 upgraded from schema version %2 to %3")
                      .arg(info.describe())
                      .arg(before)
                      .arg(kSchemaVersion)};
}

ToolResult checkDatabase(const db::ConnectionInfo& info)
{
    db::Database database(info);
    if (const db::Status s = database.open(); !s) return fail(s.message);
    const CheckReport report = checkSchema(database);
    // Every problem found is reported, one per line.
    if (!report.ok()) return fail(report.problems.join(u'\n'));
    return {true, QStringLiteral("%1: every table, column and view is in place (schema version %2)")
                      .arg(info.describe())
                      .arg(kSchemaVersion)};
}

}  // namespace tamzo::schema
