#pragma once
// Databases for tests: a fresh SQLite file in a temporary folder, or a fresh
// database on the throw-away PostgreSQL cluster the test command starts
// ($TAMZO_TEST_PG). Without that cluster PostgreSQL cases are skipped on a
// developer's machine and fail under CI.

#include "core/db/database.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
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

// Inside a TEST_P over engines: a fresh database, or return (skipped / failed).
#define TAMZO_TEST_DB(var, withSchema)                                              \
    auto var##_holder = ::tamzo::test::makeTestDatabase(GetParam(), withSchema);    \
    if (!var##_holder) {                                                            \
        if (::tamzo::test::ciRequiresEngines()) FAIL() << "database engine not available"; \
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)"; \
    }                                                                               \
    ::tamzo::db::Database& var = var##_holder->db()

namespace tamzo::test {
bool ciRequiresEngines();
}
