#pragma once
// tamzo-admin's "card" commands: the setup window's test of the card service
// from the command line, with this machine's card settings.

#include "core/config_store.h"

#include <QtCore/QStringList>

#include <cstdio>

namespace tamzo::payment {

// "card test [--amount A] [--tip T]" (5 and 1 unless given): each step's
// message and status on `out`, as the setup window shows them; 0 when both
// are approved, 1 otherwise, 2 on wrong arguments (message on `err`). args
// are the words after "card". Neither the test card nor the password is
// printed.
int runCardCommand(QStringList args, const ConfigStore& config, std::FILE* out = stdout, std::FILE* err = stderr);

// The usage lines of the command, for the tool's help text.
extern const char* const kCardUsage;

}  // namespace tamzo::payment
