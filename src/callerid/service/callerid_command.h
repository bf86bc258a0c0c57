#pragma once
// tamzo-admin's "callerid" commands: reading records as the window and the
// order screens do, and sending one as the window's broadcast.

#include <QtCore/QStringList>

#include <cstdio>

namespace tamzo::callerid {

// "callerid parse" (records on `in`, one a line; their fields on `out`, one
// record a line) and "callerid send RECORD [--address A] [--port N]" (one
// datagram). args are the words after "callerid". 0 on success, 1 when the
// datagram could not be sent, 2 on wrong arguments; messages on stderr.
int runCallerIdCommand(QStringList args, std::FILE* in = stdin, std::FILE* out = stdout);

// The usage lines of the command, for the tool's help text.
extern const char* const kCallerIdUsage;

// One record's fields as "callerid parse" prints them.
QString describeRecord(const QString& record);

}  // namespace tamzo::callerid
