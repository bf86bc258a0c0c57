#pragma once
// tamzo-admin's backup commands:
//   backup FOLDER [--compressed]  copy this machine's database into FOLDER as
//                                 POS.DBX (and a .BAK in the compressed format)
//   restore FILE                  put a .BAK file in place of this machine's database
// Both use the database this machine's configuration names.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tamzo::backup {

// Whether command is one of the above.
bool isBackupCommand(const QString& command);

// Runs it; args are the words after the command. Exit status: 0 done, 1 failed,
// 2 wrong arguments.
int runBackupCommand(const QString& command, const QStringList& args);

// The lines for the usage text.
extern const char* const kBackupUsage;

}  // namespace tamzo::backup
