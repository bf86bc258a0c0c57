#pragma once
// Kitchen and bar tickets: when an order is finished, every line that was not
// sent yet goes to the remote printers it is routed to, one ticket per printer
// holding only that printer's items, each followed by its attached lines
// (modifiers, instructions, pizza parts, the take-out line). A ticket starts
// with the remote header (delivery or take-out banner, server, table, printer,
// check number) and ends with the date and time.
//
// Routing by a line's route class (column "8"):
//   "PIZZA"  the PRINTER_x column of the PIZZA_SIZES row whose ID is the line's
//            item id (the size line of the pizza builder), or for a line
//            without one whose CAPTION is the text
//   "BAR"    the PRINTER_x column of the BAR_MENU row whose ID is the item id; a
//            special ("BAR_SPECIAL") goes to every printer a drink of its
//            category goes to
//   "MISC"   the line's route printer
//   other    the PRINTER_x column of the first MENU_ITEMS row of that name
// Stored (red) lines were sent before and are skipped; attached lines print
// only under their item.

#include "core/db/database.h"
#include "orders/service/guestcheck.h"
#include "printing/document.h"
#include "printing/printers.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::orders {

// What a ticket tells about its order besides the lines.
struct TicketOrder {
    QString orderType;            // lblOrderType: "DELIVERY" (any case) prints the delivery banner
    QString table;                // lblTable
    QString checkIdText;          // lblCheckID: the check number, "000000" for none
    bool takeOutPressed = false;  // btnOrderToGo pressed: the take-out banner (not on deliveries)
    qint64 userId = 0;            // current_user_id: the server named on the ticket
    QDateTime printedAt;          // the footer's date and time
};

// The order values of the check on the order screen.
TicketOrder ticketOrderOf(const GuestCheck& check, bool takeOutPressed, qint64 userId, const QDateTime& printedAt);

// One remote printer's ticket.
struct KitchenTicket {
    QString printerId;  // PRINTER_SETTINGS.PRINTER_ID, also the device name it prints on
    printing::PrintDocument document;
};

// The remote header's two-sided line: left, spaces, right, 35 characters in
// all; when the two reach 35 or more they are joined with no space and
// nothing is cut.
QString expand_line_remote_header(const QString& left, const QString& right);
// The text cut to 35 characters, with (35 − length) / 2 spaces in front,
// halves going to the even neighbour; nothing behind.
QString center_line_remote_header(const QString& text);

// The terminal's general date-and-time text of the ticket footer: the
// locale's short date with a four-digit year, then the time with seconds
// ("3/5/2024 3:07:09 PM" in the United States).
QString generalDateTimeText(const QDateTime& at, const QLocale& locale = QLocale());

// Whether line goes to remote printer printerId by its route class. Lookups
// that fail, and printer ids that are not one of PRINTER_A … PRINTER_J where a
// routing column is needed, route nowhere.
bool routesToPrinter(db::Database& db, const GuestCheckLine& line, const QString& printerId);

// The ticket of one remote printer, or nothing when no unsent item of the
// lines goes to it. The printer's enabled state is not looked at here.
std::optional<printing::PrintDocument> kitchenTicket(db::Database& db, const CheckLines& lines,
                                                     const TicketOrder& order, const QString& printerId);

// Every ticket of the lines: one per enabled remote printer that gets an
// item, in PRINTER_SETTINGS POSITION order. Pure apart from the reads.
std::vector<KitchenTicket> kitchenTickets(db::Database& db, const CheckLines& lines, const TicketOrder& order);

// Prints every ticket: each enabled remote printer, in POSITION order, is
// made current by its device name (the current one stays when this machine
// has no printer of that name, so the ticket goes to the one chosen last),
// and its ticket, if it gets one, goes to it as one job. Returns what became
// of each ticket, in printing order. The caller clears the guest check
// afterwards.
struct PrintedTicket {
    QString printerId;
    printing::PrintOutcome outcome;
};
std::vector<PrintedTicket> print_kitchen_tickets(db::Database& db, printing::Printing& printing,
                                                 const CheckLines& lines, const TicketOrder& order);

// A stored check's lines as new, unsent lines, in stored order, so that its
// tickets can be printed again: text, price, tax, item type, item id
// (LIST_INDEX), bound item, take-out and tax rate as stored, and the route
// class the line type implies ("PIZZA" for a pizza size, "BAR" for a drink,
// "MISC" for an open-price item, "DELIVERY" for a surcharge). A stored check
// does not keep a line's route printer, so its open-price lines route
// nowhere; drinks and specials route by their item id. Empty when the check has no lines or does not exist.
CheckLines unsentLinesOfStoredCheck(db::Database& db, qint64 checkId);

// The ticket values of a stored check: its order type, table, number and
// server; the take-out banner when its order type is "TAKE OUT" or it is
// marked TAKEOUT. Nothing when the check does not exist.
std::optional<TicketOrder> ticketOrderOfStoredCheck(db::Database& db, qint64 checkId, const QDateTime& printedAt);

}  // namespace tamzo::orders
