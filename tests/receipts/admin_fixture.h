#pragma once
// A restaurant database that tamzo-admin finds through this machine's
// configuration, on either engine, and a way to run the admin tool against
// it; plus reading the stored golden printouts. Shared by the guest check and
// kitchen ticket tests.

#include "common/testdb.h"
#include "core/config_store.h"
#include "core/db/location.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tamzo::test {

struct AdminOutput {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

class AdminDatabase {
public:
    // SQLite: a file where DB PATH points; PostgreSQL: a fresh test database
    // named by the PG settings. nullptr when the engine is not available.
    static std::unique_ptr<AdminDatabase> make(db::Engine engine)
    {
        auto a = std::unique_ptr<AdminDatabase>(new AdminDatabase);
        const ConfigStore config(a->config_.path());
        const QString key = db::kDbKey.toString();
        if (engine == db::Engine::SQLite) {
            QDir(a->home_.path()).mkpath(QStringLiteral("DATA"));
            a->db_ = std::make_unique<db::Database>(
                db::ConnectionInfo::sqlite(a->home_.filePath(QStringLiteral("DATA/POS.DBX"))));
            if (!a->db_->open(true) || !schema::createSchema(*a->db_)) return nullptr;
            config.writeText(key, QStringLiteral("DB ROLE"), QStringLiteral("1"));
            config.writeText(key, QStringLiteral("DB PATH"), a->home_.path());
        } else {
            a->pg_ = makeTestDatabase(engine);
            if (!a->pg_) return nullptr;
            const db::ConnectionInfo& info = a->pg_->info();
            config.writeText(key, QStringLiteral("DB ENGINE"), QStringLiteral("POSTGRESQL"));
            config.writeText(key, QStringLiteral("PG HOST"), info.host);
            config.writeText(key, QStringLiteral("PG PORT"), QString::number(info.port));
            config.writeText(key, QStringLiteral("PG DATABASE"), info.database);
            config.writeText(key, QStringLiteral("PG USER"), info.user);
            config.writeText(key, QStringLiteral("PG PASSWORD"), info.password);
        }
        return a;
    }

    db::Database& db() { return pg_ ? pg_->db() : *db_; }
    QString filePath(const QString& name) const { return home_.filePath(name); }

    // Runs tamzo-admin with this machine's configuration, dates and times in
    // the United States' form.
    AdminOutput run(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMZO_CONFIG_DIR"), config_.path());
        env.insert(QStringLiteral("TAMZO_HOME"), home_.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TAMZO_ADMIN_PATH), args);
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                QString::fromUtf8(p.readAllStandardError())};
    }

private:
    AdminDatabase() = default;
    QTemporaryDir config_;
    QTemporaryDir home_;
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<TestDatabase> pg_;
};

// A stored golden printout (UTF-8 text) from tests/receipts/golden.
inline QByteArray readGolden(const char* name)
{
    QFile f(QStringLiteral(TAMZO_GOLDEN_DIR "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read golden file " << f.fileName().toStdString();
        return {};
    }
    return f.readAll();
}

// Line-by-line comparison that names the first line that differs.
inline void expectSameLines(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        EXPECT_EQ(a[i].toStdString(), e[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size()) << "line count";
}

}  // namespace tamzo::test
