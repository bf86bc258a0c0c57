/*
 * Runs tamzo-admin's backup and restore commands against the database connection this machine's
 * configuration names. It checks the words after the command, calls backupToFolder or
 * restoreBackup, prints the resulting file paths or a description on stdout, and sends errors to
 * stderr. A successful backup also stores its folder in the configuration.
 */
#include "backup/service/backup_command.h"

#include "backup/service/backup.h"
#include "backup/service/restore.h"
#include "core/config_store.h"
#include "core/db/location.h"

#include <cstdio>

namespace tamzo::backup {

const char* const kBackupUsage =
    "  backup FOLDER [--compressed]       copy this machine's database into FOLDER as\n"
    "                                     POS.DBX (and, compressed, POS-DATE-TIME.BAK)\n"
    "  restore FILE                       put a .BAK backup in place of this machine's\n"
    "                                     database (checked first; nothing replaced on failure)\n";

bool isBackupCommand(const QString& command)
{
    return command == u"backup" || command == u"restore";
}

int runBackupCommand(const QString& command, const QStringList& args)
{
    const ConfigStore config;
    if (command == u"backup") {
        QStringList words = args;
        // removeAll drops every "--compressed" wherever it stands, so "x --compressed
        // --compressed" still leaves just "x".
        const bool compressed = words.removeAll(QStringLiteral("--compressed")) > 0;
        // A leftover word starting with "--" is an unknown option, not a folder.
        if (words.size() != 1 || words.front().startsWith(u"--")) {
            std::fprintf(stderr, "tamzo-admin: backup needs FOLDER [--compressed]\n%s", kBackupUsage);
            return 2;
        }
        const BackupResult r = backupToFolder(db::configuredConnection(config), words.front(), compressed);
        if (!r.ok) {
            std::fprintf(stderr, "tamzo-admin: backup failed: %s\n", qPrintable(r.error));
            return 1;
        }
        // Stored only after success, so a failed backup leaves the remembered path unchanged.
        storeBackupPath(config, withoutTrailingSeparator(words.front()));
        std::printf("%s\n", qPrintable(r.plainFile));
        if (!r.compressedFile.isEmpty()) std::printf("%s\n", qPrintable(r.compressedFile));
        return 0;
    }
    if (command == u"restore") {
        if (args.size() != 1) {
            std::fprintf(stderr, "tamzo-admin: restore needs FILE\n%s", kBackupUsage);
            return 2;
        }
        db::Database live(db::configuredConnection(config));
        const RestoreResult r = restoreBackup(live, args.front());
        if (!r.ok) {
            std::fprintf(stderr, "tamzo-admin: restore failed, nothing replaced: %s\n", qPrintable(r.error));
            return 1;
        }
        std::printf("restored %s\n", qPrintable(live.info().describe()));
        return 0;
    }
    // Reached only when the caller did not check isBackupCommand first.
    std::fprintf(stderr, "tamzo-admin: unknown command %s\n", qPrintable(command));
    return 2;
}

}  // namespace tamzo::backup
