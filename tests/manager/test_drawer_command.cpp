// tamzo-admin drawer-report: the X-OUT report changes nothing, the Z-OUT
// resets the drawer of the terminal named, and wrong arguments are refused.

#include "common/checkbuilder.h"
#include "common/text.h"
#include "core/config_store.h"
#include "core/db/database.h"
#include "core/db/location.h"
#include "core/money.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;

namespace {

using tamzo::test::s;

// The admin tool of the same build tree.
QString adminPath()
{
    // Resolves the tool two folders above this test binary's folder, so the test runs the tool
    // built beside it; if that binary is absent, the test is skipped rather than failed.
    return QDir(QCoreApplication::applicationDirPath()).filePath(s("../../apps/tamzo-admin/tamzo-admin"));
}

TEST(DrawerCommand, XChangesNothingZResetsTheTerminalNamed)
{
    if (!QFileInfo::exists(adminPath())) GTEST_SKIP() << "tamzo-admin is not built in this tree";
    QTemporaryDir config, home;
    QDir(home.path()).mkpath(s("DATA"));
    db::Database db(db::ConnectionInfo::sqlite(home.filePath(s("DATA/POS.DBX"))));
    ASSERT_TRUE(db.open(true));
    ASSERT_TRUE(schema::createSchema(db));
    const ConfigStore store(config.path());
    // These two keys point the tool at the same database under home/DATA; the tool reads them
    // through TAMZO_CONFIG_DIR and TAMZO_HOME, which run sets.
    store.writeText(db::kDbKey.toString(), s("DB ROLE"), s("1"));
    store.writeText(db::kDbKey.toString(), s("DB PATH"), home.path());
    ASSERT_TRUE(db.insert(s("PREFERENCES"), {{s("RESTAURANT_NAME"), s("Harbourside Grill")}}).ok());
    // Two closed cash checks of 12.34 plus 1.00 tax on different terminals, so a Z-OUT of
    // TERMINAL03 can be shown to leave TERMINAL01's check alone.
    for (const auto& [id, terminal] : {std::pair{1, "TERMINAL03"}, std::pair{2, "TERMINAL01"}})
        test::CheckBuilder(db)
            .id(id)
            .terminal(s(terminal))
            .closed()
            .tender(s("CASH"))
            .totals(QVariant::fromValue(Money::fromCents(1234)), QVariant::fromValue(Money::fromCents(100)))
            .store();
    // A fatal failure while the builder stores a check ends the test before the tool is run.
    if (HasFatalFailure()) return;

    // Starts "drawer-report" with the given arguments and returns its exit code, waiting at most
    // 60 seconds; standard output is captured only when out is given.
    auto run = [&](const QStringList& args, QByteArray* out = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(s("TAMZO_CONFIG_DIR"), config.path());
        env.insert(s("TAMZO_HOME"), home.path());
        p.setProcessEnvironment(env);
        p.start(adminPath(), QStringList{s("drawer-report")} + args);
        p.waitForFinished(60000);
        if (out) *out = p.readAllStandardOutput();
        return p.exitCode();
    };
    // Counts the rows in GUEST_CHECK_MASTER for one terminal, so a Z-OUT shows up as that
    // terminal's count dropping to zero.
    auto closedOf = [&](const char* terminal) {
        return db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE TERMINAL_ID = ?"), {s(terminal)}).size();
    };

    QByteArray out;
    ASSERT_EQ(run({s("x"), s("--terminal"), s("TERMINAL03"), s("--at"), s("2024-03-05 15:07:09")}, &out), 0);
    EXPECT_TRUE(out.contains("X-OUT REPORT")) << out.toStdString();
    EXPECT_TRUE(out.contains("TOTALS FOR TERMINAL03"));
    // The cash total of 13.34 is the check's 12.34 plus its 1.00 tax, and the check still being
    // present proves the X-OUT changed nothing.
    EXPECT_TRUE(out.contains("  Cash Total:         13.34\n")) << out.toStdString();
    EXPECT_EQ(closedOf("TERMINAL03"), 1);

    ASSERT_EQ(run({s("z"), s("--terminal"), s("TERMINAL03"), s("--user"), s("7")}, &out), 0);
    EXPECT_TRUE(out.contains("Z-OUT REPORT"));
    // The printed subtotal is the check's 12.34 without the tax.
    EXPECT_TRUE(out.contains("   Subotal: $12.34\n"));
    EXPECT_EQ(closedOf("TERMINAL03"), 0);
    EXPECT_EQ(closedOf("TERMINAL01"), 1);
    // Exactly one Z_OUT row is written, carrying the terminal named and the --user value 7.
    const db::Result z = db.query(s("SELECT * FROM Z_OUT"));
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z.first()->text(u"TERMINAL_ID"), s("TERMINAL03"));
    EXPECT_EQ(z.first()->integer(u"USER_ID"), 7);

    // Exit code 2 marks refused arguments: an unknown mode, no mode at all, and a user id that is
    // not a number.
    EXPECT_EQ(run({s("y")}), 2);
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({s("x"), s("--user"), s("abc")}), 2);
}

}  // namespace
