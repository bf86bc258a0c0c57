/*
 * Builds a throw-away database for each test. It is either a SQLite file in a temporary folder or
 * a uniquely named PostgreSQL database made through the admin connection read from TAMZO_TEST_PG,
 * and the schema is added when asked for. The destructor closes the test's own connection before
 * dropping the PostgreSQL database. postgresAdmin decides whether that engine is there at all.
 */
#include "testdb.h"

#include "schema/schema.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QCoreApplication>

#include <cstdlib>

namespace tamzo::test {

namespace {
// Numbers the databases made in this process; together with the process id in the name, no two
// tests or test binaries get the same database name.
QAtomicInteger<int> counter;
}

bool ciRequiresEngines()
{
    const char* ci = std::getenv("CI");
    // An unset or empty value, "false" and "0" all count as not being under CI.
    return ci && *ci && std::string(ci) != "false" && std::string(ci) != "0";
}

std::optional<db::ConnectionInfo> postgresAdmin()
{
    const char* env = std::getenv("TAMZO_TEST_PG");
    if (!env || !*env) return std::nullopt;
    return db::ConnectionInfo::fromConninfo(QString::fromUtf8(env));
}

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info)
{
    return info.param == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

TestDatabase::~TestDatabase()
{
    if (db_) db_->close();
    db_.reset();
    if (!pgName_.isEmpty()) {
        if (auto admin = postgresAdmin()) {
            db::Database a(*admin);
            // WITH (FORCE) drops the database even while other sessions, such as ones from
            // connectAgain, are still connected.
            a.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ + QStringLiteral(" WITH (FORCE)"));
        }
    }
}

std::unique_ptr<db::Database> TestDatabase::connectAgain() const
{
    return std::make_unique<db::Database>(info_);
}

std::unique_ptr<TestDatabase> makeTestDatabase(db::Engine engine, bool withSchema)
{
    auto t = std::unique_ptr<TestDatabase>(new TestDatabase);
    if (engine == db::Engine::SQLite) {
        t->dir_ = std::make_unique<QTemporaryDir>();
        t->info_ = db::ConnectionInfo::sqlite(t->dir_->filePath(QStringLiteral("POS.DBX")));
        t->db_ = std::make_unique<db::Database>(t->info_);
        if (!t->db_->open(true)) return nullptr;
    } else {
        auto admin = postgresAdmin();
        if (!admin) return nullptr;
        t->pgName_ =
            QStringLiteral("tamzo_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        {
            db::Database a(*admin);
            // A leftover database of the same name is dropped first, so CREATE does not fail on
            // it.
            a.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + t->pgName_);
            if (!a.exec(QStringLiteral("CREATE DATABASE ") + t->pgName_ +
                        QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"))
                     .ok())
                return nullptr;
        }
        t->info_ = *admin;
        t->info_.database = t->pgName_;
        t->db_ = std::make_unique<db::Database>(t->info_);
        if (!t->db_->open()) return nullptr;
    }
    if (withSchema) {
        const db::Status s = schema::createSchema(*t->db_);
        if (!s) {
            ADD_FAILURE() << "creating the schema failed: " << s.message.toStdString();
            return nullptr;
        }
    }
    return t;
}

}  // namespace tamzo::test
