#pragma once
// Miscellaneous (open-price) items: an item that is not on the menu, typed in
// by the server with its own text and price, taxed at rate A and optionally
// sent to one remote (kitchen) printer. The amount is typed like on a cash
// register: digits enter from the right with two implied decimals. No widgets:
// frmMisc draws this.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/guestcheck.h"

#include <QtCore/QString>

#include <vector>

namespace tamzo::orders {

// The price keypad btnNum: keys 0 to 9 are the digits, key 10 changes nothing,
// key 11 empties the amount.
inline constexpr int kAmountKeyNone = 10;
inline constexpr int kAmountKeyClear = 11;

// The amount after a key of the price keypad. The amount is empty before the
// first digit, then always two decimals, "0" before the point below one unit
// and "," between groups of three: 1, 2, 3, 4 give "0.01", "0.12", "1.23",
// "12.34"; a leading zero is never kept ("0" gives "0.00" and stays so). Keys
// out of range change nothing.
QString cashRegisterEntry(const QString& amount, int key);

// The amount as money: empty, "." or unreadable text is 0.00.
Money miscAmountValue(const QString& amount);

// An enabled remote printer that a miscellaneous item may go to.
struct RemotePrinter {
    QString id;    // PRINTER_SETTINGS.PRINTER_ID ("PRINTER_A" …)
    QString name;  // PRINTER_NAME
};
inline constexpr int kMaxRemotePrinters = 6;
// The first six enabled printers by PRINTER_ID; none when they cannot be read.
std::vector<RemotePrinter> readRemotePrinters(db::Database& db);

// PREFERENCES.TAX_RATE_A (0.0825 is 8.25 %); 0 when it cannot be read.
double readTaxRateA(db::Database& db);
// "Note: This item will be taxed at TAX RATE A - 8.25% (as specified on the
// manager screen)."
QString miscTaxNote(double rateA);

// What the server entered.
struct MiscItem {
    QString text;
    QString amount;         // as typed: cashRegisterEntry's text, may be empty
    bool modifier = false;  // attach to the item above
    QString routePrinter;   // PRINTER_ID of the chosen printer; empty for none
};

// Adds the item to the guest check: eight blanks in front of the text when it
// is a modifier and the check has lines; the price rounded to the cent, its
// tax at rateA; item type, route class "MISC", item ID 0, TAX_RATE_A. On a
// take-out order the take-out line follows (no price, no tax). Returns the
// index of the item's line.
int addMiscItem(GuestCheck& check, const MiscItem& item, double rateA);

}  // namespace tamzo::orders
