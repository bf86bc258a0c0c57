// The program started as a person starts it: the database checks that stop it.

#include "core/config_store.h"
#include "core/db/location.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An exit code of -1 stands for a process that did not end normally.
struct Started {
    int exitCode = -1;
    QString err;
};

// Runs the program built at TAMZO_PATH with its config and home folders redirected, the automation
// flag set and Qt's offscreen platform.
Started startPos(const QString& configDir, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMZO_CONFIG_DIR"), configDir);
    env.insert(QStringLiteral("TAMZO_HOME"), home);
    env.insert(QStringLiteral("TAMZO_AUTOMATION"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAMZO_PATH), {});
    // Waits up to 30 seconds for the process to end.
    p.waitForFinished(30000);
    // The exit code is taken only on a normal exit, and stderr is kept as text for the message
    // checks.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

TEST(StartUp, AMissingDatabaseShowsTheRightMessageAndEnds)
{
    QTemporaryDir config;
    QTemporaryDir home;
    const tamzo::ConfigStore store(config.path());
    const QString key = tamzo::db::kDbKey.toString();

    // DB ROLE absent: a terminal; an empty DB PATH looks at the root.
    Started s = startPos(config.path(), home.path());
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Critical Database Error!"))) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("     Additional Info: This terminal cannot find the server.")))
        << s.err.toStdString();

    // The server's own database missing.
    store.writeText(key, QStringLiteral("DB ROLE"), QStringLiteral("0"));
    s = startPos(config.path(), home.path());
    EXPECT_EQ(s.exitCode, 1);
    // On stderr the expected lines are joined by newlines.
    EXPECT_TRUE(s.err.contains(
        QStringLiteral("Your server database is not available.\nPlease contact support for assistance.")))
        << s.err.toStdString();
    // The extra-info line belongs to the terminal message only.
    EXPECT_FALSE(s.err.contains(QStringLiteral("Additional Info")));
}

}  // namespace
