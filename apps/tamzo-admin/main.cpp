// tamzo-admin: the scriptable form of what a restaurant's IT person does.
#include "core/config_store.h"
#include "core/db/location.h"
#include "schema/dbtool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <cstdio>

namespace {

const char* kUsage =
    "usage: tamzo-admin COMMAND [ARGUMENTS]\n"
    "\n"
    "  init FOLDER [--demo]               create FOLDER/DATA/POS.DBX (SQLite)\n"
    "  init --postgres CONNINFO [--demo]  create the schema in a PostgreSQL database\n"
    "  migrate [FOLDER | --postgres CONNINFO]\n"
    "                                     upgrade a database to this program's schema\n"
    "  check [FOLDER | --postgres CONNINFO]\n"
    "                                     check that every table, column and view exists\n"
    "  setting KEYPATH NAME [VALUE]       read (exit 3 when not set) or write a text\n"
    "                                     setting of this machine (root HKLM)\n"
    "\n"
    "Without FOLDER or --postgres, migrate and check use the database this\n"
    "machine's configuration names. CONNINFO is a libpq connection text such as\n"
    "\"host=127.0.0.1 port=5432 dbname=tamzo user=tamzo\" (a password may be\n"
    "given as PGPASSWORD in the environment instead of in the text).\n"
    "--demo loads the demo restaurant.\n";

int usage(const QString& problem = {})
{
    if (!problem.isEmpty()) std::fprintf(stderr, "tamzo-admin: %s\n\n", qPrintable(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

int report(const tamzo::schema::ToolResult& r)
{
    std::fprintf(r.ok ? stdout : stderr, "%s%s\n", r.ok ? "" : "tamzo-admin: ", qPrintable(r.message));
    return r.ok ? 0 : 1;
}

struct Target {
    bool postgres = false;
    QString folder;
    tamzo::db::ConnectionInfo info;
};

// FOLDER | --postgres CONNINFO | nothing (the configured database).
std::optional<Target> parseTarget(QStringList& args, bool required, QString* error)
{
    Target t;
    const qsizetype pg = args.indexOf(QStringLiteral("--postgres"));
    if (pg >= 0) {
        if (pg + 1 >= args.size()) {
            *error = QStringLiteral("--postgres needs a connection text");
            return std::nullopt;
        }
        auto info = tamzo::db::ConnectionInfo::fromConninfo(args[pg + 1], error);
        if (!info) return std::nullopt;
        if (info->password.isEmpty()) info->password = qEnvironmentVariable("PGPASSWORD");
        t.postgres = true;
        t.info = *info;
        args.remove(pg, 2);
        return t;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (!args[i].startsWith(QStringLiteral("--"))) {
            t.folder = args.takeAt(i);
            t.info = tamzo::db::ConnectionInfo::sqlite(tamzo::db::databaseFilePath(QStringLiteral("1"), t.folder, {}));
            return t;
        }
    }
    if (required) {
        *error = QStringLiteral("a FOLDER or --postgres CONNINFO is needed");
        return std::nullopt;
    }
    t.info = tamzo::db::configuredConnection(tamzo::ConfigStore());
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        if (args.isEmpty()) return usage();
        std::fputs(kUsage, stdout);
        return 0;
    }
    const QString command = args.takeFirst();
    QString error;

    if (command == u"init") {
        const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
        auto target = parseTarget(args, true, &error);
        if (!target) return usage(error);
        if (!args.isEmpty()) return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        return report(target->postgres ? tamzo::schema::initPostgres(target->info, demo)
                                       : tamzo::schema::initSqlite(target->folder, demo));
    }
    if (command == u"migrate" || command == u"check") {
        auto target = parseTarget(args, false, &error);
        if (!target) return usage(error);
        if (!args.isEmpty()) return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        return report(command == u"migrate" ? tamzo::schema::migrateDatabase(target->info)
                                            : tamzo::schema::checkDatabase(target->info));
    }
    if (command == u"setting") {
        if (args.size() < 2 || args.size() > 3) return usage(QStringLiteral("setting needs KEYPATH NAME [VALUE]"));
        const tamzo::ConfigStore config;
        if (args.size() == 3) {
            if (config.write_setting(QStringLiteral("HKLM"), args[0], args[1], QStringLiteral("S"), args[2]) != tamzo::setting_status::ok) {
                std::fprintf(stderr, "tamzo-admin: cannot write the setting in %s\n", qPrintable(config.folder()));
                return 1;
            }
            return 0;
        }
        const auto r = config.read_setting(QStringLiteral("HKLM"), args[0], args[1], QStringLiteral("S"), QString());
        if (r.status != tamzo::setting_status::ok) return 3;
        // A password is a secret: it is written, never read back here.
        if (args[1].contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive)) {
            std::puts("(set)");
            return 0;
        }
        std::printf("%s\n", qPrintable(r.value.toString()));
        return 0;
    }
    return usage(QStringLiteral("unknown command %1").arg(command));
}
