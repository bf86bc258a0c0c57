#pragma once
// Databases for tests: a fresh SQLite file in a temporary folder, or a fresh
// database on the throw-away PostgreSQL cluster the test command starts
// ($TAMZO_TEST_PG). Without that cluster PostgreSQL cases are skipped on a
// developer's machine and fail under CI.

#include "core/db/database.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace tamzo::test {

class TestDatabase {
public:
    ~TestDatabase();
    db::Database& db() { return *db_; }
    const db::ConnectionInfo& info() const { return info_; }
    // A second, independent connection to the same database (another terminal).
    std::unique_ptr<db::Database> connectAgain() const;

private:
    friend std::unique_ptr<TestDatabase> makeTestDatabase(db::Engine, bool);
    db::ConnectionInfo info_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString pgName_;
};

// nullptr when the engine is not available here (the test should return; the
// failure or skip has been recorded). withSchema: every table and view created.
std::unique_ptr<TestDatabase> makeTestDatabase(db::Engine engine, bool withSchema = true);

// The maintenance connection of the test cluster, or nullopt.
std::optional<db::ConnectionInfo> postgresAdmin();

// Both engines, for INSTANTIATE_TEST_SUITE_P.
inline const auto kEngines = ::testing::Values(db::Engine::SQLite, db::Engine::PostgreSQL);
std::string engineName(const ::testing::TestParamInfo<db::Engine>& info);

}  // namespace tamzo::test

namespace tamzo::db {
// How a test's listing shows the engine parameter ("GetParam() = SQLite").
inline void PrintTo(Engine engine, std::ostream* os)
{
    *os << (engine == Engine::SQLite ? "SQLite" : "PostgreSQL");
}
}  // namespace tamzo::db

namespace tamzo::test {
// True under CI (CI set): an engine that is not available fails the test.
bool ciRequiresEngines();
}  // namespace tamzo::test
