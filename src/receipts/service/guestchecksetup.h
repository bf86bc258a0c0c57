#pragma once
// Storing the guest check options the back office's "Guest Check Setup" window
// edits: the six header and footer lines with their switches and the five
// printing options, in the first PREFERENCES row (the one the printout reads).

#include "core/db/database.h"
#include "receipts/service/guestcheckprint.h"

namespace tamzo::receipts {

// Writes every text, line switch and option into the first PREFERENCES row.
// False when there is no row (nothing is written) or the write failed.
bool writeGuestCheckOptions(db::Database& db, const GuestCheckOptions& options);

}  // namespace tamzo::receipts
