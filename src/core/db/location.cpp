/*
 * Works out where this machine's database is. serverFolder picks a base folder from the
 * environment. databaseFilePath builds the SQLite file path from the role. configuredConnection
 * reads the terminal settings and returns either PostgreSQL connection details or a SQLite
 * connection to that file.
 */
#include "core/db/location.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

namespace tamzo::db {

// The first non-empty choice wins. An empty TAMZO_HOME falls through to XDG_DATA_HOME.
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
        // Only one separator is chopped, so "/mnt/pos/" gives "/mnt/pos/DATA/POS.DBX".
        if (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    }
    return folder + QStringLiteral("/DATA/POS.DBX");
}

ConnectionInfo configuredConnection(const ConfigStore& config, const QString& serverFolder)
{
    const TerminalSettings settings = TerminalSettings::read(config);
    if (settings.usesPostgres()) {
        ConnectionInfo info;
        info.engine = Engine::PostgreSQL;
        info.host = settings.pgHost;
        bool ok = false;
        const int port = settings.pgPort.toInt(&ok);
        // A port that is not a number, or is outside 1–65535, such as "70000", becomes 5432.
        info.port = ok && port > 0 && port < 65536 ? port : 5432;
        info.database = settings.pgDatabase;
        info.user = settings.pgUser;
        info.password = settings.pgPassword.value_or(QString());
        // Seconds; 0 waits without a bound, a value that is not a number keeps the default.
        const auto seconds = [](const QString& text, int fallback) {
            bool given = false;
            const int n = text.trimmed().toInt(&given);
            // " 30 " gives 30. "-1" and an empty setting keep the fallback.
            return given && n >= 0 ? n : fallback;
        };
        info.connectTimeout = seconds(settings.pgConnectTimeout, info.connectTimeout);
        info.statementTimeout = seconds(settings.pgStatementTimeout, info.statementTimeout);
        return info;
    }
    return ConnectionInfo::sqlite(databaseFilePath(settings.dbRole, settings.dbPath, serverFolder));
}

}  // namespace tamzo::db
