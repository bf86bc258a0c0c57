#include "core/db/location.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace tamzo::db {

QString serverFolder()
{
    const QString home = qEnvironmentVariable("TAMZO_HOME");
    if (!home.isEmpty()) return home;
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty()) return xdg + QStringLiteral("/tamzo");
    return QDir::homePath() + QStringLiteral("/.local/share/tamzo");
}

QString databaseFilePath(const QString& role, const QString& dbPath, const QString& serverFolder)
{
    QString folder;
    if (role == u"0") {
        folder = serverFolder;
    } else {
        folder = dbPath;
        if (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    }
    return folder + QStringLiteral("/DATA/POS.DBX");
}

ConnectionInfo configuredConnection(const ConfigStore& config, const QString& serverFolder)
{
    const QString key = kDbKey.toString();
    if (config.readText(key, QStringLiteral("DB ENGINE"), QStringLiteral("SQLITE")).compare(u"POSTGRESQL", Qt::CaseInsensitive) == 0) {
        ConnectionInfo info;
        info.engine = Engine::PostgreSQL;
        info.host = config.readText(key, QStringLiteral("PG HOST"), QStringLiteral("localhost"));
        bool ok = false;
        const int port = config.readText(key, QStringLiteral("PG PORT"), QStringLiteral("5432")).toInt(&ok);
        info.port = ok && port > 0 && port < 65536 ? port : 5432;
        info.database = config.readText(key, QStringLiteral("PG DATABASE"), QStringLiteral("tamzo"));
        info.user = config.readText(key, QStringLiteral("PG USER"));
        info.password = config.readText(key, QStringLiteral("PG PASSWORD"));
        return info;
    }
    const QString role = config.readText(key, QStringLiteral("DB ROLE"), QStringLiteral("1"));
    const QString path = config.readText(key, QStringLiteral("DB PATH"));
    return ConnectionInfo::sqlite(databaseFilePath(role, path, serverFolder));
}

}  // namespace tamzo::db
