#pragma once
#include <QStringList>

namespace tamzo::backup {

// "codec encode IN OUT" and "codec decode IN OUT" of tamzo-admin; args are
// the words after "codec".  0 on success, 1 when the input cannot be coded
// or the output not written, 2 on wrong arguments; messages on stderr.
int runCodecCommand(QStringList args);

// The usage lines of the command, for the tool's help text.
extern const char* const kCodecUsage;

}  // namespace tamzo::backup
