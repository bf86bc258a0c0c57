#pragma once
// tamzo-admin drawer-report: the drawer report of a terminal as text.

#include <QtCore/QStringList>

namespace tamzo::manager {

// drawer-report x|z [--terminal NAME] [--user USER_ID] [--at DATETIME]
// x writes the X-OUT report of the terminal (default TERMINAL01) to standard
// output and changes nothing; z resets the terminal's drawer (archive, delete,
// Z_OUT row) and writes the Z-OUT report. Reads the database this machine's
// configuration names. Returns 0, 1 when the database or the reset fails, 2
// for a usage error.
int drawerReportCommand(QStringList args);

}  // namespace tamzo::manager
