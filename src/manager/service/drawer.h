#pragma once
// The drawer report of this terminal: the day's figures read from the shared
// database, the X-out and Z-out printouts, the drawer reset that moves this
// terminal's closed checks to the archive, deleting open checks, the drawer's
// starting amount and the Canadian exchange rate.

#include "core/context.h"
#include "core/db/database.h"
#include "core/money.h"
#include "printing/document.h"
#include "printing/printers.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::manager {

// The figures of the drawer report panel. The tender lines, subtotal, tax,
// total and closed count are this terminal's closed checks; the open figures
// and the gross total are every terminal's.
struct DrawerTotals {
    Money cash;              // CASH
    Money credit;            // CC_% (CC_VISA, CC_MASTERCARD, ...)
    Money houseAccount;      // HOUSE_ACCOUNT
    Money comps;             // COMP
    Money giftCertificates;  // GIFT_CERTIFICATE
    Money bankChecks;        // BANK_CHECK
    Money subtotal;          // SUB_TOTAL of each closed check, rounded to the cent
    Money tax;               // TAX of each closed check, rounded to the cent
    Money grandTotal;        // subtotal + tax
    Money openTotal;         // subtotal + tax of every open check of all terminals
    Money grossTotal;        // subtotal + tax of every closed check of all terminals
    int closedCount = 0;     // closed checks of this terminal
    int openCount = 0;       // open checks of all terminals
};

// Reads every figure afresh. A query that fails or finds nothing leaves its
// figure at zero.
DrawerTotals refresh_drawer_totals(db::Database& db, const QString& terminalId);

// A tender amount as printed after its label: two decimals with thousands
// separators and no currency sign, spaces in front up to 7 characters
// ("   5.00", "1,234.56").
QString tenderAmountText(Money amount);

inline constexpr QStringView kXOutTitle = u"X-OUT REPORT";
inline constexpr QStringView kZOutTitle = u"Z-OUT REPORT";

// The printout of the drawer report with the given title, printed at `at`.
// Header from PREFERENCES when it has a row.
printing::PrintDocument drawerReportDocument(db::Database& db, const QString& terminalId, const DrawerTotals& totals,
                                             const QString& title, const QDateTime& at,
                                             const QLocale& locale = QLocale());

// Makes "slipPrinter" current (the current printer stays when there is none)
// and prints the drawer report on it.
printing::PrintOutcome print_drawer_report(db::Database& db, printing::Printing& printing, const QString& terminalId,
                                           const DrawerTotals& totals, const QString& title, const QDateTime& at,
                                           const QLocale& locale = QLocale());

// What a drawer reset did.
struct DrawerReset {
    bool ok = false;                                // the archive, the delete and the Z_OUT row were stored
    QString error;                                  // why nothing was stored
    DrawerTotals printed;                           // the figures the Z-OUT report carries (and the Z_OUT row)
    DrawerTotals after;                             // the figures read after the reset
    std::vector<qint64> archived;                   // the check IDs moved to the archive
    Money startingAmount;                           // the drawer's stored starting amount (read_starting_amount)
    std::optional<printing::PrintOutcome> outcome;  // the printout (none when nothing was stored)
};

// The Z-out of this terminal (context's terminal and user). In one
// transaction: reads the figures, copies this terminal's closed checks and
// their lines to the archive tables by check ID, deletes the same checks and
// lines from the live tables, and adds the Z_OUT row with the figures read.
// Then prints the Z-OUT report with those figures and reads the figures again.
// When any step fails nothing changes and nothing is printed.
DrawerReset reset_drawer(AppContext& context, printing::Printing& printing, const QDateTime& at,
                         const QLocale& locale = QLocale());
// The same without printing: the report that would be printed is `document`.
DrawerReset reset_drawer(AppContext& context, const QDateTime& at, printing::PrintDocument* document,
                         const QLocale& locale = QLocale());

// ---- open checks ---------------------------------------------------------------

struct OpenCheck {
    qint64 checkId = 0;
    qint64 userId = 0;
    QDateTime date;
    Money subtotal;
};
// Every open check of all terminals, by check ID.
std::vector<OpenCheck> open_checks(db::Database& db);
// The sum of the subtotals.
Money sum_open_checks(const std::vector<OpenCheck>& checks);
// Logs "Delete Closed Check" with the check ID and deletes the check with its
// lines (one transaction). False when it could not be deleted.
bool delete_open_check(AppContext& context, qint64 checkId);

// ---- starting amount and exchange rate --------------------------------------------

// Stores the typed text as STARTING_AMOUNT of this terminal's TERMINALS row.
// Nothing happens (false) when the text is not a number; true also when the
// terminal has no row (the amount then stays on screen only).
bool save_starting_amount(db::Database& db, const QString& terminalId, const QString& typed);
// The terminal's stored STARTING_AMOUNT; $1000.00 when none is stored or the
// stored text is not an amount.
Money read_starting_amount(db::Database& db, const QString& terminalId);
// CAN_EX_SELL of PREFERENCES, or nothing without a row.
std::optional<double> read_exchange_rate(db::Database& db);
// Stores the text's numeric value in CAN_EX_SELL of the first PREFERENCES row;
// false when there is no row or the text is not a number.
bool save_exchange_rate(db::Database& db, const QString& typed);

}  // namespace tamzo::manager
