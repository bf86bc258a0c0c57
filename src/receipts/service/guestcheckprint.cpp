/*
 * Builds and prints a guest check. readGuestCheckOptions reads the layout switches from the first
 * PREFERENCES row. readGuestCheckData gathers the check's master row, payment, approved card,
 * server, item lines and customer. guestCheckLayout turns both into a PrintDocument line by line.
 * guestCheckDocument returns nothing when the master row is missing and otherwise chains these
 * steps, and print_guest_check selects the slip printer and prints the document. Small helpers
 * format the guest count, prices, the tax column, the phone number and the time, and the layout
 * sets the font again before each block it prints.
 */
#include "receipts/service/guestcheckprint.h"

#include "printing/layout.h"

#include <QtCore/QLocale>

#include <cmath>

namespace tamzo::receipts {

// Helpers in a namespace of their own: the library is built as one
// translation unit with its neighbours.
namespace guestcheckprint_detail {

constexpr QStringView kCourier = u"Courier New";
constexpr QStringView kArial = u"Arial";
constexpr QStringView kCode39 = u"Code 39";
constexpr int kRuleLength = 30;
constexpr int kItemNameLength = 25;

QString underscores()
{
    return QString(kRuleLength, u'_');
}
QString macrons()
{
    // U+00AF is the macron, a high bar that draws a line along the top of its cell.
    return QString(kRuleLength, QChar(0x00AF));
}

void setFont(printing::PrintDocument& doc, QStringView name, double size, bool bold)
{
    doc.setFontName(name.toString());
    doc.setFontSize(size);
    doc.setBold(bold);
}

void printCentred(printing::PrintDocument& doc, const QString& text)
{
    doc.printLine(printing::center_line(text));
}

void printRules(printing::PrintDocument& doc)
{
    // The underscore line above the macron line makes a double rule, one line low and one high.
    printCentred(doc, underscores());
    printCentred(doc, macrons());
}

// A text column: null stays null.
std::optional<QString> optionalText(const db::Row& row, QStringView column)
{
    // A null column becomes nullopt so the customer block can leave that line out; an empty but
    // non-null text still prints a blank centred line.
    if (row.isNull(column)) return std::nullopt;
    return row.text(column);
}

}  // namespace guestcheckprint_detail

GuestCheckOptions readGuestCheckOptions(db::Database& db)
{
    GuestCheckOptions o;
    // Only the row with the lowest ID counts. If the query fails or finds no row, the defaults
    // (all off, all texts empty) are returned.
    const db::Result r = db.query(QStringLiteral("SELECT * FROM PREFERENCES ORDER BY ID ASC LIMIT 1"));
    if (!r.ok() || r.empty()) return o;
    const db::Row& row = r.rows.front();
    o.firstLine = row.text(u"FIRST_LINE");
    o.secondLine = row.text(u"SECOND_LINE");
    o.thirdLine = row.text(u"THIRD_LINE");
    o.firstLineEnable = row.yesNo(u"FIRST_LINE_ENABLE");
    o.secondLineEnable = row.yesNo(u"SECOND_LINE_ENABLE");
    o.thirdLineEnable = row.yesNo(u"THIRD_LINE_ENABLE");
    o.thirdLastLine = row.text(u"THIRD_LAST_LINE");
    o.secondLastLine = row.text(u"SECOND_LAST_LINE");
    o.lastLine = row.text(u"LAST_LINE");
    o.thirdLastLineEnable = row.yesNo(u"THIRD_LAST_LINE_ENABLE");
    o.secondLastLineEnable = row.yesNo(u"SECOND_LAST_LINE_ENABLE");
    o.lastLineEnable = row.yesNo(u"LAST_LINE_ENABLE");
    o.printLogo = row.yesNo(u"PRINT_LOGO");
    o.printCreditCardInfo = row.yesNo(u"PRINT_CREDIT_CARD_INFO");
    o.printBarcode = row.yesNo(u"PRINT_BARCODE");
    o.printTimeOnBottom = row.yesNo(u"PRINT_TIME_ON_BOTTOM");
    o.printModifiers = row.yesNo(u"PRINT_MODIFIERS");
    return o;
}

QString guestText(const std::optional<qint64>& guests)
{
    // A null GUESTS or 1 gives "1 Guest"; 4 gives "4 Guests", and 0 gives "0 Guests".
    if (!guests || *guests == 1) return QStringLiteral("1 Guest");
    return QString::number(*guests) + QStringLiteral(" Guests");
}

QString itemPriceText(Money price)
{
    if (price.isZero()) return {};
    // Every "$" is removed from Money's text, so a price of 12.50 prints as "12.50".
    return price.toText().remove(u'$');
}

// The layout prints "$" before the result, one column to the right of where the subtotal starts.
// Traced: subtotal "$105.00" is 7 characters, tax "$8.66" loses its symbol to give "8.66" (4), pad
// = 7 − 4 − 1 = 2, giving "  8.66"; with the printed "$" that is 7 characters, ending under the
// subtotal's last digit.
QString alignedTaxText(Money subtotal, Money tax)
{
    const QString subtotalText = subtotal.toText();
    QString taxText = tax.toText();
    taxText.remove(Money::textLocale().currencySymbol());
    taxText = taxText.trimmed();
    // When the tax text is not shorter than the subtotal's, it is left unpadded.
    if (taxText.size() < subtotalText.size()) {
        const qsizetype pad = subtotalText.size() - taxText.size() - 1;
        if (pad > 0) taxText.prepend(QString(pad, u' '));
    }
    return taxText;
}

QString guestCheckPhone(const QString& phone)
{
    // The digits alone: blanks, dots and brackets are how it was typed, not
    // part of the number; a leading 1 of eleven digits is the country code.
    QString digits;
    for (const QChar c : phone)
        if (c >= u'0' && c <= u'9') digits += c;
    // For example "1 (555) 123-4567" gives "15551234567", which becomes "5551234567" and then
    // "(555)123-4567".
    if (digits.size() == 11 && digits.startsWith(u'1')) digits.remove(0, 1);
    // With more than ten digits, only the first six and the last four are printed, and the digits
    // in between are dropped.
    if (digits.size() >= 10) return u'(' + digits.left(3) + u')' + digits.mid(3, 3) + u'-' + digits.right(4);
    // "555.1234" gives "555-1234"; two digits "12" give "12-", and an empty phone gives "-".
    return digits.left(3) + u'-' + digits.mid(3);
}

QString guestCheckTimeText(const QDateTime& at)
{
    const QDate date = at.date();
    const QTime time = at.time();
    // The 24-hour clock becomes 12-hour: hour 0 gives 12 am, 12 gives 12 pm, and 13 gives 1 pm.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // Month names come from the C locale, so they are English abbreviations whatever the system
    // locale is; minutes are padded to two digits.
    return QStringLiteral("%1 %2 %3, %4:%5 %6")
        .arg(QLocale::c().monthName(date.month(), QLocale::ShortFormat))
        .arg(date.day())
        .arg(date.year())
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString tenderName(const QString& code)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"CASH", "Cash"},
        {"CC_VISA", "Visa"},
        {"CC_MASTERCARD", "MasterCard"},
        {"CC_AMEX", "American Express"},
        {"CC_DISCOVER", "Discover"},
        {"CC_OTHER", "Credit Card"},
        {"CC", "Credit Card"},
        {"ATM_DEBIT", "ATM / Debit"},
        {"CANADIAN", "Canadian Cash"},
        {"BANK_CHECK", "Check"},
        {"GIFT_CERTIFICATE", "Gift Certificate"},
        {"HOUSE_ACCOUNT", "House Account"},
        {"COMP", "Comp"},
    };
    // Codes are matched whole and without regard to case, so "cc_visa" gives "Visa", and "CC"
    // matches only the code "CC", not a longer "CC_..." code.
    for (const auto& [stored, printed] : kNames)
        if (code.compare(QLatin1String(stored), Qt::CaseInsensitive) == 0) return QString::fromLatin1(printed);
    return code;
}

std::optional<GuestCheckData> readGuestCheckData(db::Database& db, qint64 checkId)
{
    using guestcheckprint_detail::optionalText;
    const std::optional<db::Row> m =
        db.queryRow(QStringLiteral("SELECT TABLE_STRING, GUESTS, SUB_TOTAL, TAX, USER_ID, ORDER_TYPE, "
                                   "CLOSED, VOID, TRANSACTION_TYPE, AMT_TENDERED "
                                   "FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"),
                    {checkId});
    // A missing master row means the check does not exist. Any later query that fails only leaves
    // its fields empty.
    if (!m) return std::nullopt;

    GuestCheckData data;
    data.checkId = checkId;
    data.table = m->text(u"TABLE_STRING");
    data.orderType = m->text(u"ORDER_TYPE").toUpper();
    data.subtotal = m->money(u"SUB_TOTAL");
    data.tax = m->money(u"TAX");
    data.guestText = guestText(m->isNull(u"GUESTS") ? std::nullopt : std::optional<qint64>(m->integer(u"GUESTS")));
    // Only a closed, non-void check gets a paid block.
    if (m->yesNo(u"CLOSED") && !m->yesNo(u"VOID")) {
        const Money total = data.subtotal + data.tax;
        // A Canadian tender is kept in Canadian dollars: no figures beside it.
        const bool canadian = m->text(u"TRANSACTION_TYPE").compare(QLatin1String("CANADIAN"), Qt::CaseInsensitive) == 0;
        // A Canadian tender gets a zero amount, so the layout leaves out the Amt. Tendered and
        // Change lines for it.
        const Money tendered = canadian ? Money() : m->money(u"AMT_TENDERED");
        data.paid = GuestCheckData::Paid{
            tenderName(m->text(u"TRANSACTION_TYPE")), tendered, tendered > total ? tendered - total : Money(), {}, {}};
        // The card the service approved for it: only its last four digits are
        // ever kept.
        const std::optional<db::Row> card =
            db.queryRow(QStringLiteral("SELECT LAST_FOUR, AUTH_CODE FROM CARD_TRANSACTIONS WHERE CHECK_ID = ? AND "
                                       "STATE = 'APPROVED' ORDER BY CARD_TRANSACTION_ID DESC"),
                        {checkId});
        if (card) {
            data.paid->card = QStringLiteral("****") + card->text(u"LAST_FOUR");
            data.paid->approval = card->text(u"AUTH_CODE");
        }
    }

    const db::Result user = db.query(QStringLiteral("SELECT FIRST_NAME, LAST_NAME FROM USERS WHERE USER_ID = ?"),
                                     {static_cast<qint64>(std::llround(m->number(u"USER_ID")))});
    if (user.ok() && !user.empty()) {
        const db::Row& u = user.rows.front();
        // The name is the first name plus the first letter of the last name and a dot; if no user
        // row is found, serverName stays empty.
        data.serverName = u.text(u"FIRST_NAME") + u' ' + u.text(u"LAST_NAME").left(1) + u'.';
    }

    const db::Result lines =
        db.query(QStringLiteral("SELECT ITEM_NAME, PRICE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"),
                 {checkId});
    // Items keep the order of their detail rows' IDs.
    if (lines.ok())
        for (const db::Row& line : lines.rows)
            data.items.push_back({line.text(u"ITEM_NAME"), itemPriceText(line.money(u"PRICE"))});

    const db::Result customer =
        db.query(QStringLiteral(
                     "SELECT GUEST_CHECK_MASTER.CHECK_ID, CUSTOMERS.* FROM CUSTOMERS INNER JOIN GUEST_CHECK_MASTER "
                     "ON CUSTOMERS.CUSTOMER_ID = GUEST_CHECK_MASTER.CUSTOMER_ID WHERE GUEST_CHECK_MASTER.CHECK_ID = ?"),
                 {checkId});
    if (customer.ok() && !customer.empty()) {
        const db::Row& c = customer.rows.front();
        const qint64 id = c.integer(u"CUSTOMER_ID");
        // Customers with ids 1, 2 and 3 get no customer block.
        if (id != 1 && id != 2 && id != 3)
            data.customer = GuestCheckCustomer{optionalText(c, u"NAME"), optionalText(c, u"ADDRESS_STREET"),
                                               optionalText(c, u"ADDRESS_CROSS_STREET"), optionalText(c, u"PHONE")};
    }
    return data;
}

printing::PrintDocument guestCheckLayout(const GuestCheckOptions& options, const GuestCheckData& data,
                                         const QDateTime& at)
{
    using namespace guestcheckprint_detail;
    using printing::expand_line;
    printing::PrintDocument doc(QStringLiteral("Guest Check"));

    // The stored logo comes before any text.
    if (options.printLogo) doc.printStoredLogo();
    setFont(doc, kCourier, 10, true);
    if (options.firstLineEnable) printCentred(doc, options.firstLine);
    if (options.secondLineEnable) printCentred(doc, options.secondLine);
    if (options.thirdLineEnable) printCentred(doc, options.thirdLine);
    doc.printLine(QStringLiteral(" "));

    setFont(doc, kCourier, 10, true);
    // expand_line spreads the left and right texts across the line; the appended space keeps the
    // right text one column in from the edge.
    doc.printLine(expand_line(QStringLiteral("  Table: ") + data.table, data.orderType + u' '));
    doc.printLine(expand_line(QStringLiteral("  Server: ") + data.serverName, data.guestText + u' '));
    printCentred(doc, macrons());
    doc.printLine();

    for (const GuestCheckItem& item : data.items)
        doc.printLine(expand_line(QStringLiteral("  ") + item.name.left(kItemNameLength), item.priceText + u' '));

    doc.printLine();
    setFont(doc, kCourier, 10, true);
    // The labels are padded so that the subtotal value starts in column 20 and the tax line's "$"
    // sits in column 20.
    doc.printLine(QStringLiteral("        Subtotal:   ") + data.subtotal.toText());
    doc.printLine(QStringLiteral("             Tax:   $") + alignedTaxText(data.subtotal, data.tax));
    printRules(doc);

    setFont(doc, kArial, 14, true);
    // The total is recomputed as subtotal plus tax, the same sum that readGuestCheckData uses for
    // change.
    doc.printLine(QStringLiteral("      Pay This Amount: ") + (data.subtotal + data.tax).toText());

    setFont(doc, kCourier, 10, true);
    printRules(doc);

    if (data.paid) {
        doc.printLine(QStringLiteral("          Tender:   ") + data.paid->tender);
        if (!data.paid->card.isEmpty()) {
            doc.printLine(QStringLiteral("            Card:   ") + data.paid->card);
            doc.printLine(QStringLiteral("        Approval:   ") + data.paid->approval);
        }
        // A zero amount, as for a Canadian tender, leaves out both the tendered and change lines.
        if (!data.paid->amountTendered.isZero()) {
            doc.printLine(QStringLiteral("   Amt. Tendered:   ") + data.paid->amountTendered.toText());
            doc.printLine(QStringLiteral("          Change:   ") + data.paid->change.toText());
        }
        setFont(doc, kArial, 14, true);
        printCentred(doc, QStringLiteral("PAID"));
        setFont(doc, kCourier, 10, true);
        printRules(doc);
    }

    if (options.printCreditCardInfo) {
        setFont(doc, kCourier, 10, true);
        printCentred(doc, QStringLiteral("IF PAYING BY CREDIT CARD"));
        printCentred(doc, QStringLiteral(" Please Enter Tip:  ______"));
        printCentred(doc, QStringLiteral("  Total To Charge:  ______"));
        doc.printLine();
    }

    const QString id = QString::number(data.checkId);
    if (options.printBarcode) {
        setFont(doc, kCode39, 14, true);
        // Asterisks are the Code 39 start and stop characters around the check number.
        doc.printLine(QStringLiteral("    *") + id + u'*');
    }

    // Only the name and size change here, so the bold setting made by the last setFont call, which
    // is always true in this function, still applies.
    doc.setFontName(kCourier.toString());
    doc.setFontSize(8);
    doc.printLine(QString(12, u' ') + QStringLiteral("GUEST CHECK# ") + id);
    doc.printLine();
    // Size 10 applies again for the footers after the small check-number line.
    doc.setFontSize(10);

    // The footers print in the order third-last, second-last, last, each followed by a blank line;
    // the pointers refer to options, which outlives the loop.
    const std::pair<bool, const QString*> footers[] = {{options.thirdLastLineEnable, &options.thirdLastLine},
                                                       {options.secondLastLineEnable, &options.secondLastLine},
                                                       {options.lastLineEnable, &options.lastLine}};
    for (const auto& [enabled, text] : footers) {
        if (!enabled) continue;
        printCentred(doc, *text);
        doc.printLine(QStringLiteral(" "));
    }

    // The time printed is `at`, not the check's stored date.
    if (options.printTimeOnBottom) {
        setFont(doc, kCourier, 10, true);
        printCentred(doc, guestCheckTimeText(at));
    }

    // The customer block is framed by two double rules; each null field is left out, and the phone
    // is reformatted from its digits.
    if (data.customer) {
        const GuestCheckCustomer& c = *data.customer;
        doc.printLine(QStringLiteral(" "));
        doc.printLine(QStringLiteral(" "));
        printRules(doc);
        printCentred(doc, QStringLiteral("CUSTOMER INFORMATION"));
        if (c.name) printCentred(doc, *c.name);
        if (c.street) printCentred(doc, *c.street);
        if (c.crossStreet) printCentred(doc, *c.crossStreet);
        if (c.phone) printCentred(doc, guestCheckPhone(*c.phone));
        printRules(doc);
    }
    return doc;
}

// The sample has no paid block and no customer, and its subtotal and tax keep their default
// values.
GuestCheckData sampleGuestCheck()
{
    GuestCheckData data;
    data.checkId = 123456;
    data.table = QStringLiteral("21");
    data.orderType = QStringLiteral("QUICK SERVE");
    data.guestText = QStringLiteral("1 Guest");
    data.serverName = QStringLiteral("Jane Doe");
    for (int i = 0; i < 4; ++i) data.items.push_back({QStringLiteral("Test Menu Item"), QStringLiteral("0.00")});
    return data;
}

std::optional<printing::PrintDocument> guestCheckDocument(db::Database& db, qint64 checkId, const QDateTime& at)
{
    const std::optional<GuestCheckData> data = readGuestCheckData(db, checkId);
    if (!data) return std::nullopt;
    // Options are read only once the check is known to exist.
    return guestCheckLayout(readGuestCheckOptions(db), *data, at);
}

std::optional<printing::PrintDocument> guestCheckDocument(db::Database& db, qint64 checkId)
{
    // The time line uses the current local date and time.
    return guestCheckDocument(db, checkId, QDateTime::currentDateTime());
}

printing::PrintOutcome print_guest_check(db::Database& db, printing::Printing& printing, qint64 checkId)
{
    const std::optional<printing::PrintDocument> doc = guestCheckDocument(db, checkId);
    // The slip printer is selected before the check is looked up, so even a failed outcome names
    // the printer that would have been used.
    printing.select_printer(kSlipPrinter.toString());
    if (!doc) {
        // Nothing is sent to the printer; the Failed outcome carries the current printer and a
        // message with the check number.
        printing::PrintOutcome nothing;
        nothing.state = printing::PrintOutcome::State::Failed;
        nothing.printer = printing.currentPrinter();
        nothing.message = QStringLiteral("guest check %1 does not exist").arg(checkId);
        return nothing;
    }
    return printing.print(*doc);
}

}  // namespace tamzo::receipts
