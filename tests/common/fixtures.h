#pragma once
// Fixtures of the tests that need a database: a test over both engines gets a
// fresh database of its engine before its body runs (every table and view
// made, or none for EmptyEngineTest); without the engine the test is skipped
// on a developer's machine and fails under CI. ScreenTest adds a settings
// folder and the program-wide values a screen is built with.

#include "common/testdb.h"
#include "core/config_store.h"
#include "core/context.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tamzo::test {

class EngineTest : public ::testing::TestWithParam<db::Engine> {
protected:
    explicit EngineTest(bool withSchema = true) : withSchema_(withSchema) {}
    void SetUp() override;

    // The connection this test works on.
    db::Database& db() { return database_->db(); }
    // Its connection settings and a second connection to it (another terminal).
    TestDatabase& testDatabase() { return *database_; }
    // Replaces the database with a fresh one of the same engine, for a test
    // that runs its case on several.
    db::Database& freshDatabase();
    // True when SetUp could not make the database (the test has stopped).
    bool stopped() const { return IsSkipped() || HasFatalFailure(); }

private:
    bool withSchema_;
    std::unique_ptr<TestDatabase> database_;
};

// A database without tables.
class EmptyEngineTest : public EngineTest {
protected:
    EmptyEngineTest() : EngineTest(false) {}
};

// A screen over the test's database: the settings folder `config` (written
// before the context is first asked for) and the context made from both.
class ScreenTest : public EngineTest {
protected:
    QTemporaryDir configDir;
    ConfigStore config{configDir.path()};

    // The program-wide values of this terminal, made on first use.
    AppContext& context();

private:
    std::unique_ptr<AppContext> context_;
};

// Screen suites run on SQLite only: the services under them are tested on
// both engines.
inline const auto kSQLiteOnly = ::testing::Values(db::Engine::SQLite);

// Picture-making tests are named "Screenshots"; ctest leaves them out and
// scripts/screenshots.sh runs them with TAMZO_SCREENSHOTS set. The folder the
// pictures go to; the test fails without it.
QString screenshotFolder();

}  // namespace tamzo::test
