#pragma once
// The guest check printout: built from the stored check (master row, lines,
// server and customer), so any terminal can print any check. It serves as the
// receipt after payment as well.

#include "core/context.h"
#include "printing/document.h"
#include "printing/printers.h"

#include <optional>

namespace tamzo::receipts {

// The printout of check checkId, or nothing when the check does not exist.
std::optional<printing::PrintDocument> guestCheckDocument(db::Database& db, qint64 checkId);

// Prints check checkId on the current printer. A check that does not exist
// prints nothing.
printing::PrintOutcome print_guest_check(db::Database& db, printing::Printing& printing, qint64 checkId);

}  // namespace tamzo::receipts
