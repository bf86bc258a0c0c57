// Where the database lies, and the two log tables.

#include "common/fixtures.h"
#include "core/context.h"
#include "core/db/location.h"
#include "core/logs.h"
#include "core/terminal_settings.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;

namespace {

// databaseFilePath takes the role, the configured path and the program's own folder.
TEST(DatabaseLocation, RoleAndPathGiveTheDatabaseFile)
{
    struct Case {
        const char* role;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"0", "/ignored", "/srv/tamzo/DATA/POS.DBX"},          // the server: its own folder
        {"1", "/mnt/server", "/mnt/server/DATA/POS.DBX"},      // a terminal
        {"1", "/mnt/server/", "/mnt/server/DATA/POS.DBX"},     // one trailing separator dropped
        {"1", "\\\\srv\\pos\\", "\\\\srv\\pos/DATA/POS.DBX"},  // … either kind
        {"1", "", "/DATA/POS.DBX"},                            // empty: at the root
        {"7", "/x", "/x/DATA/POS.DBX"},                        // any role but "0" is a terminal
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::databaseFilePath(QString::fromLatin1(c.role), QString::fromLatin1(c.path),
                                       QStringLiteral("/srv/tamzo")),
                  QString::fromLatin1(c.expected))
            << c.role << " " << c.path;
}

TEST(TerminalSettings, DefaultsRoundTripAndGroupsWriteOnlyTheirValues)
{
    QTemporaryDir dir;
    // The store is rooted in an empty temporary directory, so read() returns only defaults.
    const ConfigStore config(dir.path());
    const TerminalSettings fresh = TerminalSettings::read(config);
    EXPECT_EQ(fresh.dbRole, u"1");
    EXPECT_EQ(fresh.pgPort, u"5432");
    EXPECT_EQ(fresh.touchScreenId, u"TERMINAL01");
    EXPECT_EQ(fresh.drawerHours[23], u"0");
    EXPECT_EQ(fresh.codeCounts[1], u"1");
    EXPECT_EQ(fresh.codes[0][7], u"0");
    // The password defaults to an empty optional, which means absent rather than an empty string.
    EXPECT_FALSE(fresh.pgPassword);

    // Only the drawer group: nothing of the database or the terminal appears.
    TerminalSettings drawers;
    // drawers starts from defaults and is written with only the DrawerCodesHours group.
    // touchScreenId is changed too, but must not be stored.
    drawers.drawerHours[5] = QStringLiteral("1");
    drawers.codes[1][2] = QStringLiteral("27");
    drawers.touchScreenId = QStringLiteral("TERMINAL09");
    ASSERT_TRUE(drawers.write(config, TerminalSettings::DrawerCodesHours));
    // drawerHours[5] is stored as HOUR_05. codes[1][2] is stored as OPEN_CODE_B_3: the first index
    // picks the letter and the second index, counted from zero, gives the number.
    EXPECT_EQ(config.readText(TerminalSettings::kCashDrawersKey.toString(), QStringLiteral("HOUR_05")), u"1");
    EXPECT_EQ(config.readText(TerminalSettings::kCashDrawersKey.toString(), QStringLiteral("OPEN_CODE_B_3")), u"27");
    // The config key and the DB key under HKLM are still empty, so the group write touched only
    // the drawer key.
    EXPECT_TRUE(config.valueNames(QStringLiteral("HKLM"), TerminalSettings::kConfigKey.toString()).isEmpty());
    EXPECT_TRUE(config.valueNames(QStringLiteral("HKLM"), TerminalSettings::kDbKey.toString()).isEmpty());

    // Everything, the password only once set; what is read is what was written.
    TerminalSettings all = TerminalSettings::read(config);
    all.dbEngine = QStringLiteral("POSTGRESQL");
    all.pgHost = QStringLiteral("db.local");
    all.touchScreenId = QStringLiteral("TERMINAL04");
    // write with no group writes everything. Since pgPassword is still unset, no PG PASSWORD value
    // is written, as the next line checks.
    ASSERT_TRUE(all.write(config));
    EXPECT_FALSE(config.valueNames(QStringLiteral("HKLM"), TerminalSettings::kDbKey.toString())
                     .contains(QStringLiteral("PG PASSWORD")));
    all.pgPassword = QStringLiteral("s3cret");
    ASSERT_TRUE(all.write(config));
    const TerminalSettings back = TerminalSettings::read(config);
    // The engine was written as "POSTGRESQL", and that spelling makes usesPostgres() true.
    EXPECT_TRUE(back.usesPostgres());
    EXPECT_EQ(back.pgHost, u"db.local");
    EXPECT_EQ(back.touchScreenId, u"TERMINAL04");
    EXPECT_EQ(back.drawerHours[5], u"1");
    EXPECT_EQ(back.pgPassword, std::optional<QString>(QStringLiteral("s3cret")));
    // configuredConnection reads the same store and picks up the password that write stored.
    EXPECT_EQ(db::configuredConnection(config).password, u"s3cret");

    // A store that cannot be written: false.
    QTemporaryDir other;
    // A regular file is used as the store's root, so the write cannot succeed and returns false.
    QFile file(other.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(all.write(ConfigStore(file.fileName())));
}

TEST(DatabaseLocation, ConfigurationChoosesTheEngine)
{
    QTemporaryDir dir;
    const ConfigStore config(dir.path());
    const QString key = db::kDbKey.toString();

    // Nothing written: a terminal with an empty DB PATH.
    auto info = db::configuredConnection(config, QStringLiteral("/srv"));
    EXPECT_EQ(info.engine, db::Engine::SQLite);
    EXPECT_EQ(info.path, QStringLiteral("/DATA/POS.DBX"));

    // Writing DB ROLE "0" switches the path to the program's own folder.
    config.writeText(key, QStringLiteral("DB ROLE"), QStringLiteral("0"));
    EXPECT_EQ(db::configuredConnection(config, QStringLiteral("/srv")).path, QStringLiteral("/srv/DATA/POS.DBX"));

    config.writeText(key, QStringLiteral("DB ENGINE"), QStringLiteral("PostgreSQL"));
    config.writeText(key, QStringLiteral("PG HOST"), QStringLiteral("10.1.1.9"));
    config.writeText(key, QStringLiteral("PG PORT"), QStringLiteral("6543"));
    config.writeText(key, QStringLiteral("PG DATABASE"), QStringLiteral("pos"));
    config.writeText(key, QStringLiteral("PG USER"), QStringLiteral("tamzo"));
    config.writeText(key, QStringLiteral("PG PASSWORD"), QStringLiteral("hunter2"));
    info = db::configuredConnection(config, QStringLiteral("/srv"));
    EXPECT_EQ(info.engine, db::Engine::PostgreSQL);
    EXPECT_EQ(info.host, QStringLiteral("10.1.1.9"));
    EXPECT_EQ(info.port, 6543);
    EXPECT_EQ(info.database, QStringLiteral("pos"));
    EXPECT_EQ(info.password, QStringLiteral("hunter2"));
    // describe() must not contain the password.
    EXPECT_FALSE(info.describe().contains(QStringLiteral("hunter2")));
}

// Unlike DatabaseLayer, this fixture is not the empty-engine one, and the queries below rely on
// the OPERATIONS and ERRORS_LOG tables already existing.
class Logs : public test::EngineTest {};

TEST_P(Logs, RowsRecordTheCurrentUserAndNeverStopTheCaller)
{
    // The context uses the test database's connection info. Each log call records current_user_id
    // as it is at the moment of the call, which is why the user changes between calls.
    AppContext context(testDatabase().info());
    context.current_user_id = 20002;
    // Set one second back so that the stored TIME_DATE, taken during the call, is never earlier
    // than this.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    log_operation(context, QStringLiteral("SERVER LOGIN"), QString());
    context.current_user_id = 10001;
    log_operation(context, QStringLiteral("NEW_GUEST_CHECK"), QStringLiteral("17"));
    // ERROR_DETAILS is checked against kErrorDetails further down, not against the " Error"
    // argument passed here.
    log_error(context, QStringLiteral("FR_ME#0872"), QStringLiteral(" Error"), QStringLiteral("disk full  28"));

    auto& db = this->db();
    const auto ops = db.query(QStringLiteral("SELECT * FROM OPERATIONS ORDER BY OPERATION_ID"));
    ASSERT_EQ(ops.size(), 2);
    EXPECT_EQ(ops.rows[0].integer(u"USER_ID"), 20002);
    EXPECT_EQ(ops.rows[0].text(u"Action"), QStringLiteral("SERVER LOGIN"));
    EXPECT_EQ(ops.rows[0].text(u"check_id"), QString());
    EXPECT_GE(ops.rows[0].dateTime(u"TIME_DATE"), before);
    EXPECT_EQ(ops.rows[1].integer(u"USER_ID"), 10001);
    EXPECT_EQ(ops.rows[1].text(u"CHECK_ID"), QStringLiteral("17"));

    const auto errors = db.query(QStringLiteral("SELECT * FROM ERRORS_LOG"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.rows[0].integer(u"USER_ID"), 10001);
    EXPECT_EQ(errors.rows[0].text(u"ERROR_ID"), QStringLiteral("FR_ME#0872"));
    EXPECT_EQ(errors.rows[0].text(u"error_details"), kErrorDetails.toString());
    EXPECT_EQ(errors.rows[0].text(u"error_extra"), QStringLiteral("disk full  28"));

    // With the database gone the caller carries on.
    AppContext nowhere(db::ConnectionInfo::sqlite(QStringLiteral("/nonexistent/DATA/POS.DBX")));
    log_operation(nowhere, QStringLiteral("NO SALE"), QString());
    log_error(nowhere, QStringLiteral("FR_MGR#0053"), QStringLiteral(" Error"), QString());
}

// Runs each Logs test once for every entry in kEngines, and names each run with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Logs, test::kEngines, test::engineName);

}  // namespace
