// Backups and restores: a copy made while another terminal writes is
// consistent; the .BAK decodes to the copy; a restore refuses a damaged or
// foreign backup and a database still in use, replacing nothing; a good one
// puts the old data back. PostgreSQL cases run on the test cluster.

#include "backup/service/backup.h"
#include "backup/service/codec.h"
#include "backup/service/restore.h"
#include "common/testdb.h"
#include "common/text.h"
#include "schema/schema.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tamzo;
using namespace tamzo::backup;

namespace {

using tamzo::test::s;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A marker row of a table every database of this system has.
void putMarker(db::Database& db, const char* name)
{
    ASSERT_TRUE(db.exec(s("INSERT INTO VOID_REASONS (VOID_REASON) VALUES (?)"), {s(name)}).ok())
        << db.lastError().toStdString();
}
QStringList markers(db::Database& db)
{
    QStringList out;
    const db::Result r = db.query(s("SELECT VOID_REASON FROM VOID_REASONS ORDER BY VOID_REASON"));
    EXPECT_TRUE(r.ok()) << r.status.message.toStdString();
    for (const db::Row& row : r.rows) out << row.text(u"VOID_REASON");
    return out;
}

}  // namespace

// A writer thread commits rows two at a time, and the copy is taken while it is still writing.
// Each transaction inserts the same value i twice, so a consistent copy holds exactly two rows per
// distinct value. For example, 25 committed pairs give 50 rows and 25 distinct values.
TEST(SqliteBackup, CopyWhileAnotherConnectionWritesIsConsistent)
{
    auto holder = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->db().exec(s("CREATE TABLE PROBE (N INTEGER NOT NULL)")).ok());
    // The writer opens its own connection from these settings rather than sharing the holder's
    // connection, so its transactions really run beside the copy.
    const db::ConnectionInfo info = holder->info();

    // The other terminal adds rows two at a time, each pair in one transaction.
    std::atomic<bool> stop{false};
    std::atomic<int> pairs{0};
    // The loop is capped at 100000 rounds, so the thread ends even if stop is never set.
    std::thread writer([&] {
        db::Database other(info);
        for (int i = 0; !stop && i < 100000; ++i) {
            const db::Status st = other.transaction([&](db::Database& d) {
                return d.exec(s("INSERT INTO PROBE (N) VALUES (?)"), {i}).ok() &&
                       d.exec(s("INSERT INTO PROBE (N) VALUES (?)"), {i}).ok();
            });
            // Only committed pairs are counted. The main thread waits for 20 of them, so the copy
            // must hold at least 40 rows.
            if (st) ++pairs;
        }
        other.close();
    });
    while (pairs < 20) std::this_thread::yield();

    QTemporaryDir out;
    const QString copy = out.filePath(s("POS.DBX"));
    // The copy runs while the writer is still going. stop is raised only afterwards, so writes
    // overlap the whole copy.
    const db::Status copied = copyDatabase(info, copy);
    stop = true;
    // The thread is joined before the assertion below. A failed ASSERT returns from the test, and
    // a still-joinable std::thread being destroyed would call std::terminate.
    writer.join();
    ASSERT_TRUE(copied) << copied.message.toStdString();

    EXPECT_EQ(checkSqliteFile(copy), QString());
    db::Database check(db::ConnectionInfo::sqlite(copy));
    const db::Result r = check.query(s("SELECT COUNT(*) AS C, COUNT(DISTINCT N) AS D FROM PROBE"));
    ASSERT_TRUE(r.ok());
    const qint64 rows = r.first()->integer(u"C");
    EXPECT_GE(rows, 40);
    // Rows must be exactly twice the distinct values. If one transaction were copied half-way, a
    // value would appear once, for example 41 rows against 21 distinct values.
    EXPECT_EQ(rows, 2 * r.first()->integer(u"D")) << "a transaction was copied half-way";
    check.close();
    // The finished copy must leave no ".part" file beside it.
    EXPECT_FALSE(QFileInfo::exists(copy + s(".part")));
}

TEST(SqliteBackup, FolderGetsPosDbxAndABakThatDecodesToIt)
{
    auto holder = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    putMarker(holder->db(), "KEPT");
    QTemporaryDir out;
    // The folder is two levels that do not exist yet and ends in a separator. backupToFolder must
    // create it and still place POS.DBX directly in it.
    const QString folder = out.filePath(s("new/backups")) + s("/");

    const BackupResult first = backupToFolder(holder->info(), folder, true);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.plainFile, out.filePath(s("new/backups/POS.DBX")));
    EXPECT_TRUE(first.compressedFile.endsWith(s(".BAK")));
    // Decoding the .BAK must give back the POS.DBX bytes exactly, not just an equivalent database.
    const CodecResult decoded = decode(readAll(first.compressedFile));
    ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
    EXPECT_EQ(decoded.data, readAll(first.plainFile));
    EXPECT_EQ(checkSqliteFile(first.plainFile), QString());

    // A second copy does not overwrite the first.
    const BackupResult second = backupToFolder(holder->info(), folder, false);
    ASSERT_TRUE(second.ok);
    // A second backup into the same folder gets the name "POS (2).DBX", and the first file is left
    // in place.
    EXPECT_EQ(second.plainFile, out.filePath(s("new/backups/POS (2).DBX")));
    EXPECT_TRUE(second.compressedFile.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(first.plainFile));
}

TEST(SqliteBackup, BackupPathIsStoredWithoutTrailingSeparator)
{
    QTemporaryDir configDir;
    auto holder = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    // The configuration lives in its own temporary folder, so storedBackupPath reads only what
    // this backupNow wrote.
    AppContext context(holder->info(), ConfigStore(configDir.path()));
    QTemporaryDir out;
    // The folder is given with a trailing "/". The stored path must drop it, and backupNow must
    // also produce a .BAK.
    const BackupResult r = backupNow(context, out.path() + s("/"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(storedBackupPath(context.config()), out.path());
    EXPECT_FALSE(r.compressedFile.isEmpty());
}

TEST(SqliteRestore, RefusesUnusableBackupsAndReplacesNothing)
{
    auto holder = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    db::Database& live = holder->db();
    putMarker(live, "BEFORE");
    QTemporaryDir out;
    const BackupResult good = backupToFolder(holder->info(), out.path(), true);
    ASSERT_TRUE(good.ok);
    const QByteArray bak = readAll(good.compressedFile);
    const QByteArray plain = readAll(good.plainFile);
    putMarker(live, "AFTER");

    QTemporaryDir other;
    // This is a separate SQLite database with an unrelated table, used as the "another program's
    // database" case.
    db::Database foreign(db::ConnectionInfo::sqlite(other.filePath(s("other.db"))));
    ASSERT_TRUE(foreign.open(true));
    ASSERT_TRUE(foreign.exec(s("CREATE TABLE SOMETHING_ELSE (A INTEGER)")).ok());
    foreign.close();
    // The damaged copy changes one byte 3000 bytes from the end and overwrites 20 bytes at offset
    // 100 with 0xFF. It is then encoded so that it passes the codec.
    QByteArray damagedPage = plain;
    damagedPage[damagedPage.size() - 3000] = char(damagedPage[damagedPage.size() - 3000] ^ 0x5A);
    damagedPage.replace(100, 20, QByteArray(20, '\xff'));

    // errorHas is a piece of text the refusal message must contain. It lets the format-level cases
    // be told apart from the content-level ones.
    struct Case {
        const char* name;
        QByteArray file;
        const char* errorHas;
    };
    // Here one bit is changed in the middle of an otherwise good .BAK.
    QByteArray flipped = bak;
    flipped[bak.size() / 2] = char(flipped[bak.size() / 2] ^ 0x10);
    // A raw POS.DBX is expected to fail at identification. Text and a foreign database that are
    // properly encoded are expected to fail as "not a backup of this system".
    const std::vector<Case> cases = {
        {"truncated", bak.left(bak.size() / 2), ""},
        {"a byte changed", flipped, ""},
        {"not in the backup format", plain, "identification"},
        {"a text file", encode(QByteArray("just some notes\n")).data, "not a backup of this system"},
        {"another program's database", encode(readAll(other.filePath(s("other.db")))).data,
         "not a backup of this system"},
        {"half a database", encode(plain.left(plain.size() / 2)).data, ""},
        {"a damaged database", encode(damagedPage).data, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same file name, and writeAll overwrites it each time.
        const QString file = out.filePath(s("case.BAK"));
        ASSERT_TRUE(writeAll(file, c.file));
        // The live file's bytes are taken before each attempt, so the test proves the file itself
        // is untouched and not only that queries still agree.
        const QByteArray liveBefore = readAll(holder->info().path);
        const RestoreResult r = restoreBackup(live, file);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.error.contains(s(c.errorHas))) << r.error.toStdString();
        EXPECT_EQ(markers(live), (QStringList{s("AFTER"), s("BEFORE")}));
        // A refused restore must leave no POS55.DBX in the live database's folder.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(holder->info().path).dir().filePath(s("POS55.DBX"))));
        EXPECT_EQ(readAll(holder->info().path), liveBefore) << "the live file changed";
    }
    // A file that does not exist is refused too.
    EXPECT_FALSE(restoreBackup(live, out.filePath(s("missing.BAK"))).ok);
}

TEST(SqliteRestore, ReplacesTheDatabaseAndTheDataIsBack)
{
    auto holder = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    db::Database& live = holder->db();
    // The apostrophes go in as a bound parameter, so the check is that this exact text survives
    // backup and restore.
    putMarker(live, "O'BRIEN'S");
    QTemporaryDir out;
    const BackupResult good = backupToFolder(holder->info(), out.path(), true);
    ASSERT_TRUE(good.ok);
    ASSERT_TRUE(live.exec(s("DELETE FROM VOID_REASONS")).ok());
    putMarker(live, "LATER");

    std::vector<int> seen;
    // The callback records every progress value. The last one reported must be 100.
    const RestoreResult r = restoreBackup(live, good.compressedFile, [&](int p) { seen.push_back(p); });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    // The same connection opens the restored file on its next statement.
    EXPECT_EQ(markers(live), QStringList{s("O'BRIEN'S")});
    EXPECT_TRUE(schema::checkSchema(live).ok());
    // A fresh connection must see the restored rows as well, so the file on disk was replaced and
    // not only the live connection's view of it.
    auto again = holder->connectAgain();
    EXPECT_EQ(markers(*again), QStringList{s("O'BRIEN'S")});
    again->close();
    live.close();
    // With both connections closed, the restored file must pass checkSqliteFile, and no POS55.DBX
    // may remain.
    EXPECT_EQ(checkSqliteFile(holder->info().path), QString());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(holder->info().path).dir().filePath(s("POS55.DBX"))));
}

TEST(SqliteRestore, RefusedWhileAnotherConnectionHoldsTheDatabase)
{
    auto holder = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    putMarker(holder->db(), "OLD");
    QTemporaryDir out;
    const BackupResult good = backupToFolder(holder->info(), out.path(), true);
    ASSERT_TRUE(good.ok);
    putMarker(holder->db(), "NEW");
    // This second connection stands for another terminal. Reading through it first makes sure it
    // is really connected while the restore is attempted.
    auto terminal = holder->connectAgain();
    ASSERT_EQ(markers(*terminal).size(), 2);

    const RestoreResult r = restoreBackup(holder->db(), good.compressedFile);
    EXPECT_FALSE(r.ok);
    // The refusal must say the database is "in use", and both connections must still see NEW and
    // OLD.
    EXPECT_TRUE(r.error.contains(s("in use"))) << r.error.toStdString();
    EXPECT_EQ(markers(*terminal), (QStringList{s("NEW"), s("OLD")}));
    EXPECT_EQ(markers(holder->db()), (QStringList{s("NEW"), s("OLD")}));
    terminal->close();
}

TEST(PostgresBackup, DumpAndRestoreIntoTheConfiguredDatabase)
{
    auto holder = test::makeTestDatabase(db::Engine::PostgreSQL);
    // With no cluster the test is skipped, unless ciRequiresEngines demands the engine, in which
    // case it fails.
    if (!holder) {
        if (test::ciRequiresEngines()) FAIL() << "database engine not available";
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";
    }
    db::Database& live = holder->db();
    putMarker(live, "KEPT");
    QTemporaryDir out;
    // The backup holds KEPT. The table is then emptied and LATER added, so a restore is visible as
    // LATER turning back into KEPT.
    const BackupResult good = backupToFolder(holder->info(), out.path(), true);
    ASSERT_TRUE(good.ok) << good.error.toStdString();
    ASSERT_TRUE(live.exec(s("DELETE FROM VOID_REASONS")).ok());
    putMarker(live, "LATER");

    // A file that is no dump is refused before anything changes.
    const QString junk = out.filePath(s("junk.BAK"));
    ASSERT_TRUE(writeAll(junk, encode(QByteArray("not a dump at all")).data));
    const RestoreResult refused = restoreBackup(live, junk);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(markers(live), QStringList{s("LATER")});

    // Another session on the live database: the swap is refused and the
    // database restored on the side is dropped again.
    {
        auto terminal = holder->connectAgain();
        ASSERT_EQ(markers(*terminal), QStringList{s("LATER")});
        // The refused restore must not touch the live data, which is still LATER through the other
        // session.
        const RestoreResult busy = restoreBackup(live, good.compressedFile);
        EXPECT_FALSE(busy.ok);
        EXPECT_EQ(markers(*terminal), QStringList{s("LATER")});
        // The pattern is the live name plus "_restore_%". In LIKE, "_" also matches any one
        // character, so the search is slightly wider than the literal text, which is harmless for
        // a check that expects no rows.
        const db::Result left = terminal->query(s("SELECT datname FROM pg_database WHERE datname LIKE ?"),
                                                {QString(holder->info().database + s("_restore_%"))});
        ASSERT_TRUE(left.ok());
        EXPECT_TRUE(left.empty());
        terminal->close();
    }

    const RestoreResult r = restoreBackup(live, good.compressedFile);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(markers(live), QStringList{s("KEPT")});
    EXPECT_TRUE(schema::checkSchema(live).ok());
}

// A database name needs PostgreSQL's identifier quoting (a double quote, a
// blank, capitals); a login that may not create databases is told so before
// anything starts.
TEST(PostgresRestore, QuotesTheDatabaseNameAndNeedsTheRightToCreateDatabases)
{
    // postgresAdmin yields connection settings for the server, or nothing when there is no
    // cluster.
    const auto maintenance = test::postgresAdmin();
    if (!maintenance) {
        if (test::ciRequiresEngines()) FAIL() << "database engine not available";
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";
    }
    // The stamp makes names unique per run. For example, 1234567890123 % 100000000 gives 67890123,
    // at most eight digits.
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch() % 100000000);
    const QString name = s("Tamzo \"odd\" name ") + stamp;
    const QString quoted = s("\"Tamzo \"\"odd\"\" name ") + stamp + s("\"");
    const QString role = s("tamzo_nocreate_") + stamp;
    db::Database server(*maintenance);
    ASSERT_TRUE(server.exec(s("CREATE DATABASE ") + quoted + s(" TEMPLATE template0 ENCODING 'UTF8'")).ok())
        << server.lastError().toStdString();
    ASSERT_TRUE(server.exec(s("CREATE ROLE ") + role + s(" LOGIN PASSWORD 'pw' NOCREATEDB")).ok())
        << server.lastError().toStdString();
    // Cleanup's destructor also runs when an ASSERT returns early. It is built after server, so it
    // is destroyed first, while server is still open. WITH (FORCE) drops the database even if
    // sessions remain.
    struct Cleanup {
        db::Database& server;
        QString quoted, role;
        ~Cleanup()
        {
            server.exec(s("DROP DATABASE IF EXISTS ") + quoted + s(" WITH (FORCE)"));
            server.exec(s("DROP ROLE IF EXISTS ") + role);
        }
    } cleanup{server, quoted, role};

    db::ConnectionInfo info = *maintenance;
    info.database = name;
    QTemporaryDir out;
    BackupResult good;
    {
        // The schema and KEPT are written through their own connection, which is closed before the
        // backup is taken.
        db::Database made(info);
        ASSERT_TRUE(schema::createSchema(made).ok) << made.lastError().toStdString();
        putMarker(made, "KEPT");
        made.close();
        good = backupToFolder(info, out.path(), true);
        ASSERT_TRUE(good.ok) << good.error.toStdString();
    }

    // A login without CREATEDB: refused with what is missing, nothing changed.
    {
        // weak uses the same database with the role that lacks CREATEDB. The refusal must name
        // both the missing right and that role.
        db::ConnectionInfo weak = info;
        weak.user = role;
        weak.password = s("pw");
        db::Database live(weak);
        const RestoreResult refused = restoreBackup(live, good.compressedFile);
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.error.contains(s("may not create databases"))) << refused.error.toStdString();
        EXPECT_TRUE(refused.error.contains(role)) << refused.error.toStdString();
        live.close();
    }

    db::Database live(info);
    putMarker(live, "LATER");
    const RestoreResult r = restoreBackup(live, good.compressedFile);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    db::Database again(info);
    EXPECT_EQ(markers(again), QStringList{s("KEPT")});
    again.close();
    // The pattern matches the restored database and any side copy from this run. Exactly one row
    // means nothing was left behind.
    const db::Result left = server.query(s("SELECT datname FROM pg_database WHERE datname LIKE ?"),
                                         {QString(s("Tamzo%") + stamp + s("%"))});
    ASSERT_TRUE(left.ok());
    EXPECT_EQ(left.rows.size(), 1u) << "only the restored database under its own name";
}
