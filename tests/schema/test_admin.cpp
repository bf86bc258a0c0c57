// tamzo-admin init, migrate and check, run as a program.

#include "common/testdb.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Outcome of one run of the admin program; an exit code of -1 stands for a run that did not end
// normally.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the admin program with the given arguments and no input, waits up to two minutes, and
// returns its exit code with standard output and error decoded as UTF-8.
AdminRun admin(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TAMZO_ADMIN_PATH), args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// init with --demo creates DATA/POS.DBX under the folder, and check and migrate then both succeed
// on it. A second init exits non-zero, says "already exists", and leaves the file byte for byte
// the same.
TEST(AdminTool, InitCreatesASoundDatabaseAndNeverOverwritesOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DATA/POS.DBX"));
    AdminRun r = admin({QStringLiteral("init"), dir.path(), QStringLiteral("--demo")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    // Only the database file is left in DATA (no temporary or journal files).
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("DATA"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("POS.DBX")});

    r = admin({QStringLiteral("check"), dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = admin({QStringLiteral("migrate"), dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

    // A second init refuses and leaves the database as it was.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The whole file was read before this second init, so the comparison below is on exact bytes.
    r = admin({QStringLiteral("init"), dir.path()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already exists"))) << r.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// Each case gives the arguments, the expected exit code and a phrase standard error must contain.
// Usage mistakes exit 2, while a database that does not exist or a server that cannot be reached
// exits 1.
TEST(AdminTool, BadArgumentsAndMissingDatabasesFailClearly)
{
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // The last case points at port 1 with connect_timeout=2, so the failed connection returns
    // within seconds.
    const Case cases[] = {
        {{}, 2, "usage"},
        {{QStringLiteral("frobnicate")}, 2, "unknown command"},
        {{QStringLiteral("init")}, 2, "FOLDER"},
        {{QStringLiteral("init"), dir.path(), QStringLiteral("extra")}, 2, "unexpected argument"},
        {{QStringLiteral("init"), QStringLiteral("--postgres")}, 2, "connection"},
        {{QStringLiteral("init"), QStringLiteral("--postgres"), QStringLiteral("host=x")}, 2, "dbname"},
        {{QStringLiteral("check"), dir.path()}, 1, "does not exist"},
        {{QStringLiteral("init"), QStringLiteral("--postgres"),
          QStringLiteral("host=127.0.0.1 port=1 dbname=nowhere connect_timeout=2")},
         1,
         "cannot reach"},
    };
    for (const Case& c : cases) {
        const AdminRun r = admin(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << c.args.join(u' ').toStdString() << "\n"
                                                                 << r.err.toStdString();
    }
    // A failed check created nothing.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("DATA"))));
}

// Needs a PostgreSQL admin connection and is skipped without one, unless CI requires every engine,
// in which case it fails. The database name carries the process id so runs of the suite at the
// same time do not collide. The database is dropped first in case an earlier run left it behind.
TEST(AdminTool, InitOnPostgreSQLCreatesTheDatabaseOnceAndNothingHalfMade)
{
    auto adminInfo = tamzo::test::postgresAdmin();
    if (!adminInfo) {
        if (tamzo::test::ciRequiresEngines()) FAIL() << "PostgreSQL test cluster not running";
        GTEST_SKIP() << "PostgreSQL test cluster not running";
    }
    const QString name = QStringLiteral("tamzo_admin_%1").arg(QCoreApplication::applicationPid());
    const QString conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                 .arg(adminInfo->host)
                                 .arg(adminInfo->port)
                                 .arg(adminInfo->user, name);
    tamzo::db::Database maintenance(*adminInfo);
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);

    // init creates and fills the named database; check then passes, and a second init exits 1 with
    // "already has tables".
    AdminRun r = admin({QStringLiteral("init"), QStringLiteral("--postgres"), conninfo, QStringLiteral("--demo")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = admin({QStringLiteral("check"), QStringLiteral("--postgres"), conninfo});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = admin({QStringLiteral("init"), QStringLiteral("--postgres"), conninfo});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("already has tables"))) << r.err.toStdString();

    // An existing, empty database that refuses the schema (no right to create
    // tables) is left empty: nothing half-created.
    const QString locked = name + QStringLiteral("_locked");
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + locked);
    maintenance.exec(QStringLiteral("DROP ROLE IF EXISTS tamzo_weak"));
    // tamzo_weak is created only with LOGIN and is given no rights of its own in the new database.
    ASSERT_TRUE(maintenance.exec(QStringLiteral("CREATE ROLE tamzo_weak LOGIN")).ok());
    ASSERT_TRUE(maintenance.exec(QStringLiteral("CREATE DATABASE ") + locked).ok());
    {
        tamzo::db::ConnectionInfo lockedInfo = *adminInfo;
        lockedInfo.database = locked;
        tamzo::db::Database l(lockedInfo);
        // The extension is installed through the admin connection. Revoking CREATE on public from
        // PUBLIC then stops a non-owner role such as tamzo_weak from making tables there.
        ASSERT_TRUE(l.exec(QStringLiteral("CREATE EXTENSION citext")).ok());
        ASSERT_TRUE(l.exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC")).ok());
    }
    r = admin({QStringLiteral("init"), QStringLiteral("--postgres"),
               QStringLiteral("host=%1 port=%2 user=tamzo_weak dbname=%3")
                   .arg(adminInfo->host)
                   .arg(adminInfo->port)
                   .arg(locked)});
    // Exit 1 with "not created"; the public schema is then counted to show that no table was left
    // behind.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("not created"))) << r.err.toStdString();
    {
        tamzo::db::ConnectionInfo lockedInfo = *adminInfo;
        lockedInfo.database = locked;
        tamzo::db::Database l(lockedInfo);
        const auto n = l.query(
            QStringLiteral("SELECT COUNT(*) AS N FROM information_schema.tables WHERE table_schema = 'public'"));
        ASSERT_TRUE(n.ok());
        EXPECT_EQ(n.rows.front().integer(u"N"), 0);
    }
    // WITH (FORCE) drops the databases even if connections are still open; the role is dropped
    // last, after the databases.
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + locked + QStringLiteral(" WITH (FORCE)"));
    maintenance.exec(QStringLiteral("DROP ROLE IF EXISTS tamzo_weak"));
}

}  // namespace

namespace {

// Works like admin, but points TAMZO_CONFIG_DIR at the given folder so settings are written there.
// It writes input to the program's standard input and closes it, so the program sees the end of
// input.
AdminRun adminWithInput(const QStringList& args, const QString& configFolder, const QByteArray& input)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMZO_CONFIG_DIR"), configFolder);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAMZO_ADMIN_PATH), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// A password goes in through standard input, never the command line, and is
// never shown again.
TEST(AdminTool, APasswordIsPipedInAndNeverShown)
{
    QTemporaryDir dir;
    const QString key = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB");
    const QString name = QStringLiteral("PG PASSWORD");
    // Settings are written to HKLM.ini in the config folder; fileText reads it back, or gives
    // empty text if the file does not exist yet.
    const QString hklm = QDir(dir.path()).filePath(QStringLiteral("HKLM.ini"));
    auto fileText = [&] {
        QFile f(hklm);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // Reading a setting that was never set exits 3 and prints (not set).
    AdminRun r = adminWithInput({QStringLiteral("setting"), key, name}, dir.path(), {});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out.trimmed(), u"(not set)");

    // A password given as an argument is refused with exit 2, and the value appears neither in the
    // error text nor in the file.
    r = adminWithInput({QStringLiteral("setting"), key, name, QStringLiteral("s3cr3t on the line")}, dir.path(), {});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("pipe it in"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("s3cr3t"))) << r.err.toStdString();
    EXPECT_FALSE(fileText().contains(QStringLiteral("s3cr3t")));

    // "-" takes the value from standard input; with empty input the program exits 1 and stores no
    // entry.
    r = adminWithInput({QStringLiteral("setting"), key, name, QStringLiteral("-")}, dir.path(), {});
    EXPECT_EQ(r.exitCode, 1) << "nothing came on standard input";
    EXPECT_FALSE(fileText().contains(name));

    // The stored entry holds the first line as typed, with its spaces, quotes and equals sign,
    // after an S: prefix.
    r = adminWithInput({QStringLiteral("setting"), key, name, QStringLiteral("-")}, dir.path(),
                       "p@ss word=\"x\"\r\nnext line\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(fileText().contains(QStringLiteral("PG PASSWORD=S:p@ss word=\"x\""))) << fileText().toStdString();

    // Reading the password back prints only (set), and the value shows on neither output stream.
    r = adminWithInput({QStringLiteral("setting"), key, name}, dir.path(), {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), u"(set)");
    EXPECT_FALSE(QString(r.out + r.err).contains(QStringLiteral("p@ss")));

    // Other settings are given on the command line and read back as they are.
    r = adminWithInput({QStringLiteral("setting"), key, QStringLiteral("PG HOST"), QStringLiteral("db.example")},
                       dir.path(), {});
    // A setting other than the password is stored from the argument and printed back unchanged.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = adminWithInput({QStringLiteral("setting"), key, QStringLiteral("PG HOST")}, dir.path(), {});
    EXPECT_EQ(r.out.trimmed(), u"db.example");
}
