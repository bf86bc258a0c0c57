/*
 * Stores the guest check options with one UPDATE of the PREFERENCES row with the lowest ID. It
 * binds seventeen values, in the same order as the placeholders, so a column added to one list
 * must be added at the same position in the other.
 */
#include "receipts/service/guestchecksetup.h"

namespace tamzo::receipts {

bool writeGuestCheckOptions(db::Database& db, const GuestCheckOptions& o)
{
    const db::ExecResult r = db.exec(
        QStringLiteral("UPDATE PREFERENCES SET FIRST_LINE = ?, SECOND_LINE = ?, THIRD_LINE = ?, "
                       "FIRST_LINE_ENABLE = ?, SECOND_LINE_ENABLE = ?, THIRD_LINE_ENABLE = ?, "
                       "THIRD_LAST_LINE = ?, SECOND_LAST_LINE = ?, LAST_LINE = ?, "
                       "THIRD_LAST_LINE_ENABLE = ?, SECOND_LAST_LINE_ENABLE = ?, LAST_LINE_ENABLE = ?, "
                       "PRINT_MODIFIERS = ?, PRINT_CREDIT_CARD_INFO = ?, PRINT_TIME_ON_BOTTOM = ?, PRINT_LOGO = ?, "
                       "PRINT_BARCODE = ? "
                       "WHERE ID = (SELECT MIN(ID) FROM PREFERENCES)"),
        {o.firstLine, o.secondLine, o.thirdLine, o.firstLineEnable, o.secondLineEnable, o.thirdLineEnable,
         o.thirdLastLine, o.secondLastLine, o.lastLine, o.thirdLastLineEnable, o.secondLastLineEnable, o.lastLineEnable,
         o.printModifiers, o.printCreditCardInfo, o.printTimeOnBottom, o.printLogo, o.printBarcode});
    // An empty PREFERENCES table makes the subquery NULL, so the UPDATE matches no row and still
    // succeeds with zero rows affected. That case returns false, the same as a failed statement.
    return r.ok() && r.rowsAffected > 0;
}

}  // namespace tamzo::receipts
