#pragma once
// A benchmark's own database on one engine, removed with this object: a file
// in a folder for SQLite; for PostgreSQL a database <prefix>_<pid> on the
// server TAMZO_BENCH_PG names (a libpq connection text for the maintenance
// database), created from template0 and dropped afterwards. Every table is
// made, with the demo restaurant when asked. A failure ends the program with
// the reason.

#include "core/db/database.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tamzo::bench {

class BenchDatabase {
public:
    BenchDatabase(db::Engine engine, const QString& folder, const QString& prefix, bool demo)
    {
        if (engine == db::Engine::SQLite) {
            info_ = db::ConnectionInfo::sqlite(folder + QStringLiteral("/POS.DBX"));
        } else {
            QString why;
            const auto admin = db::ConnectionInfo::fromConninfo(qEnvironmentVariable("TAMZO_BENCH_PG"), &why);
            if (!admin) fail(QStringLiteral("TAMZO_BENCH_PG: ") + why);
            admin_ = std::make_unique<db::Database>(*admin);
            const QString name = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
            admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
            if (!admin_
                     ->exec(QStringLiteral("CREATE DATABASE ") + name +
                            QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"))
                     .ok())
                fail(QStringLiteral("cannot create database %1: %2").arg(name, admin_->lastError()));
            pgName_ = name;
            info_ = *admin;
            info_.database = name;
        }
        db::Database d(info_);
        db::Status s = d.open(true);
        if (s) s = schema::createSchema(d);
        if (s && demo) s = d.transaction([](db::Database& t) { return schema::loadDemo(t).ok; });
        if (!s) fail(QStringLiteral("cannot build the database in %1: %2").arg(info_.describe(), s.message));
    }
    ~BenchDatabase()
    {
        if (admin_ && !pgName_.isEmpty())
            admin_->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgName_ + QStringLiteral(" WITH (FORCE)"));
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const db::ConnectionInfo& info() const { return info_; }

private:
    [[noreturn]] static void fail(const QString& what)
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(what));
        std::exit(1);
    }

    db::ConnectionInfo info_;
    std::unique_ptr<db::Database> admin_;
    QString pgName_;
};

}  // namespace tamzo::bench
