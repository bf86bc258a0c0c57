/*
 * Shared test fixtures: per-engine database setup, a lazily built application context, and the
 * screenshot folder taken from the environment.
 */
#include "fixtures.h"

namespace tamzo::test {

void EngineTest::SetUp()
{
    database_ = makeTestDatabase(GetParam(), withSchema_);
    if (!database_) {
        // `FAIL()` returns from SetUp, so the skip applies only when CI does not require the
        // engine.
        if (ciRequiresEngines()) FAIL() << "database engine not available";
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";
    }
}

db::Database& EngineTest::freshDatabase()
{
    // On failure the old database stays in use and a non-fatal failure is recorded.
    if (auto fresh = makeTestDatabase(GetParam(), withSchema_))
        database_ = std::move(fresh);
    else
        ADD_FAILURE() << "no second database of this engine";
    return db();
}

AppContext& ScreenTest::context()
{
    // Built on first use and reused afterwards.
    if (!context_) context_ = std::make_unique<AppContext>(testDatabase().info(), config);
    return *context_;
}

QString screenshotFolder()
{
    const QString folder = qEnvironmentVariable("TAMZO_SCREENSHOTS");
    // The failure is non-fatal; the empty string is still returned.
    if (folder.isEmpty())
        ADD_FAILURE() << "TAMZO_SCREENSHOTS names the folder for the pictures (scripts/screenshots.sh sets it)";
    return folder;
}

}  // namespace tamzo::test
