#pragma once
// The guest check printout: built from the stored check (master row, lines,
// server and customer), so any terminal can print any check. It serves as the
// receipt after payment as well.
//
// Layout (lines centred in 34, two-sided lines filling 33, rules of 30 "_"
// and 30 "¯"): the stored logo, the enabled header lines, table and order
// type, server and guests, one line per item (its name cut to 25, its price
// without "$" unless 0), subtotal, tax with its last digit under the
// subtotal's, "Pay This Amount" in Arial 14, how a settled check was paid
// (for a card taken through the card service its last four digits and the
// approval code), the credit-card tip lines, the check number as a Code 39
// bar code, "GUEST CHECK# ", the enabled footer lines, the date and time, and
// the customer's name, address and phone.

#include "core/context.h"
#include "core/money.h"
#include "printing/document.h"
#include "printing/printers.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::receipts {

// The device name guest checks print on.
inline constexpr QStringView kSlipPrinter = u"slipPrinter";

// The guest check options of the first PREFERENCES row. Without a row every
// option is off and every text empty.
struct GuestCheckOptions {
    QString firstLine, secondLine, thirdLine;  // header lines
    bool firstLineEnable = false, secondLineEnable = false, thirdLineEnable = false;
    QString thirdLastLine, secondLastLine, lastLine;  // footer lines, printed in this order
    bool thirdLastLineEnable = false, secondLastLineEnable = false, lastLineEnable = false;
    bool printLogo = false;            // PRINT_LOGO: the printer's stored logo first
    bool printCreditCardInfo = false;  // PRINT_CREDIT_CARD_INFO: the tip lines
    bool printBarcode = false;         // PRINT_BARCODE: the check number as Code 39
    bool printTimeOnBottom = false;    // PRINT_TIME_ON_BOTTOM
    bool printModifiers = false;       // PRINT_MODIFIERS: kept for the setup window, no printout reads it
};
GuestCheckOptions readGuestCheckOptions(db::Database& db);

// One printed item line.
struct GuestCheckItem {
    QString name;       // cut to 25 characters when printed
    QString priceText;  // as printed: empty for a zero price, else the money text without "$"
};

// The customer block: the values that are not null, in this order.
struct GuestCheckCustomer {
    std::optional<QString> name, street, crossStreet, phone;  // phone as stored
};

// Everything a guest check shows of its check, as texts and amounts.
struct GuestCheckData {
    qint64 checkId = 0;
    QString table;       // TABLE_STRING
    QString orderType;   // ORDER_TYPE in capitals
    QString serverName;  // "First L."
    QString guestText;   // "1 Guest", "4 Guests"
    std::vector<GuestCheckItem> items;
    Money subtotal;
    Money tax;
    std::optional<GuestCheckCustomer> customer;  // none for customers 1, 2 and 3
    // A settled check: how it was paid ("PAID" block under the amount).
    struct Paid {
        QString tender;  // as printed: "Cash", "Visa", …
        Money amountTendered;
        Money change;  // tendered − total, never below 0
        // Paid by card through the card service: "****1234" and the approval
        // code of the approved attempt; empty otherwise.
        QString card;
        QString approval;
    };
    std::optional<Paid> paid;
};

// The printed name of a stored tender code ("CASH" → "Cash", "CC_VISA" →
// "Visa"); an unknown code prints as stored.
QString tenderName(const QString& code);

// GUESTS as printed: "1 Guest" for 1 or no number, otherwise the number and
// " Guests" (0 gives "0 Guests").
QString guestText(const std::optional<qint64>& guests);
// A stored price as printed: empty for 0, else the money text without "$".
QString itemPriceText(Money price);
// The tax line's amount after "$": two decimals with grouping and no currency
// sign, with spaces in front so that its last digit stands under the
// subtotal's ("  8.66" under "$105.00").
QString alignedTaxText(Money subtotal, Money tax);
// The phone number of the customer block from its digits alone (a leading 1
// of eleven digits dropped): ten or more give "(555)123-4567", fewer "555-1234".
QString guestCheckPhone(const QString& phone);
// The date and time at the bottom: "Mar 5 2024, 3:07 pm".
QString guestCheckTimeText(const QDateTime& at);

// The check's data, or nothing when the check does not exist.
std::optional<GuestCheckData> readGuestCheckData(db::Database& db, qint64 checkId);

// The printout of the data with the options, printed at `at` (the time line).
printing::PrintDocument guestCheckLayout(const GuestCheckOptions& options, const GuestCheckData& data,
                                         const QDateTime& at);

// The fixed sample of the setup window's test print: table "21", "QUICK
// SERVE", "1 Guest", server "Jane Doe", four "Test Menu Item" lines priced
// "0.00", zero totals, check number 123456, no customer.
GuestCheckData sampleGuestCheck();

// The printout of check checkId, or nothing when the check does not exist.
std::optional<printing::PrintDocument> guestCheckDocument(db::Database& db, qint64 checkId);
// The same, printed at the given date and time.
std::optional<printing::PrintDocument> guestCheckDocument(db::Database& db, qint64 checkId, const QDateTime& at);

// Makes "slipPrinter" the current printer (the current one stays when there
// is none) and prints check checkId on it. A check that does not exist prints
// nothing (the outcome says so).
printing::PrintOutcome print_guest_check(db::Database& db, printing::Printing& printing, qint64 checkId);

}  // namespace tamzo::receipts
