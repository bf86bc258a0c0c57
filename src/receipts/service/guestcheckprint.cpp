#include "receipts/service/guestcheckprint.h"

namespace tamzo::receipts {

std::optional<printing::PrintDocument> guestCheckDocument(db::Database&, qint64)
{
    return std::nullopt;  // the layout follows
}

printing::PrintOutcome print_guest_check(db::Database& db, printing::Printing& printing, qint64 checkId)
{
    const std::optional<printing::PrintDocument> doc = guestCheckDocument(db, checkId);
    if (!doc) return {};
    return printing.print(*doc);
}

}  // namespace tamzo::receipts
