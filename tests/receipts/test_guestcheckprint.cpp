// The guest check printout: its texts (guests, prices, the aligned tax, the
// phone number, the time), the options that switch parts on and off, the
// customer block, printing on "slipPrinter", the bar code in every rendering,
// and the whole printout of a stored check as the admin tool renders it
// (golden file).

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "printing/layout.h"
#include "printing/render.h"
#include "receipts/admin_fixture.h"
#include "receipts/service/guestcheckprint.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tamzo;
using namespace tamzo::receipts;

// GoogleTest looks for a PrintTo overload for a value's type, so failed QString comparisons show
// the text in quotes instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using tamzo::test::s;
// Money from whole cents, used for every amount in this file.
Money cents(qint64 c)
{
    return Money::fromCents(c);
}
// Wraps Money in a QVariant so it can go into insert rows and bound query parameters.
QVariant money(qint64 c)
{
    return QVariant::fromValue(cents(c));
}

// A fixed moment passed to every layout, so the time lines and golden output do not depend on the
// clock.
const QDateTime kAt(QDate(2024, 3, 5), QTime(15, 7, 9));

// ---- texts -----------------------------------------------------------------------

TEST(GuestCheckTexts, GuestsAndPrices)
{
    // Only exactly 1 is singular. No guest count prints as 1 Guest, and 0 is plural.
    EXPECT_EQ(guestText(1), s("1 Guest"));
    EXPECT_EQ(guestText(4), s("4 Guests"));
    EXPECT_EQ(guestText(std::nullopt), s("1 Guest"));
    EXPECT_EQ(guestText(0), s("0 Guests"));

    // A zero price gives empty text, which is how a zero-price modifier line shows no amount.
    EXPECT_EQ(itemPriceText(Money()), QString());
    EXPECT_EQ(itemPriceText(cents(250)), s("2.50"));
    EXPECT_EQ(itemPriceText(cents(123450)), s("1,234.50"));
    // 12345 raw units print as 1.23: the raw value keeps digits below the cent, and they are
    // rounded away.
    EXPECT_EQ(itemPriceText(Money::fromRaw(12345)), s("1.23"));  // a fraction of a cent rounds
}

// The tax is padded with leading blanks to the subtotal text's length minus one, the dollar sign's
// width, so both amounts end in the same column. Example: subtotal "$105.00" is 7 characters, so
// tax 866 becomes "  8.66" (6), printed "$  8.66" beneath it.
TEST(GuestCheckTexts, TheTaxEndsUnderTheSubtotal)
{
    struct Case {
        qint64 subtotal, tax;
        const char* expected;
    };
    const Case cases[] = {
        {10500, 866, "  8.66"},  // "$105.00" over "$  8.66"
        {500, 41, "0.41"},       // "$5.00" over "$0.41"
        {0, 0, "0.00"},
        {123450, 10184, "  101.84"},     // "$1,234.50" over "$  101.84"
        {1200000, 100000, " 1,000.00"},  // "$12,000.00" over "$ 1,000.00"
        {100, 10000, "100.00"},          // a tax longer than the subtotal is not shifted
    };
    // The loop checks the exact text first, then the alignment rule on the same values.
    for (const Case& c : cases) {
        const QString tax = alignedTaxText(cents(c.subtotal), cents(c.tax));
        EXPECT_EQ(tax, s(c.expected)) << c.subtotal << " / " << c.tax;
        const QString subtotal = cents(c.subtotal).toText();
        // When the tax text is not shorter than the subtotal text, no padding applies, so the
        // length check is skipped. The case of 100 over 10000 gives "100.00" against "$1.00".
        if (tax.size() + 1 <= subtotal.size()) {
            EXPECT_EQ(tax.size() + 1, subtotal.size()) << "aligned";
        }
    }
}

TEST(GuestCheckTexts, PhoneNumbersAndTheTimeLine)
{
    struct Phone {
        const char* stored;
        const char* printed;
    };
    const Phone phones[] = {
        {"555-321-7788", "(555)321-7788"},
        {"(555) 321-7788", "(555)321-7788"},  // blanks are not digits
        {"(503) 555-0102", "(503)555-0102"},
        {"503.555.0102", "(503)555-0102"},
        {"(555)3217788", "(555)321-7788"},
        {"1-555-321-7788", "(555)321-7788"},  // the country code dropped
        {"1 (503) 555-0102", "(503)555-0102"},
        {"15035550102", "(503)555-0102"},
        {"25035550102", "(250)355-0102"},  // eleven digits without a leading 1 stay as they are
        {"555-1234", "555-1234"},
        {"5551234", "555-1234"},
        {"555 1234", "555-1234"},
        {"", "-"},
    };
    // Separators are not digits, a leading 1 on eleven digits is dropped, and ten digits print as
    // (NNN)NNN-NNNN. Seven digits print as NNN-NNNN, and an empty number prints "-".
    for (const Phone& p : phones) EXPECT_EQ(guestCheckPhone(s(p.stored)), s(p.printed)) << p.stored;

    // Abbreviated month, day without a leading zero and a 12-hour clock with lower-case am/pm.
    // Midnight prints as 12:00 am, and a time in the noon hour as 12:05 pm.
    EXPECT_EQ(guestCheckTimeText(kAt), s("Mar 5 2024, 3:07 pm"));
    EXPECT_EQ(guestCheckTimeText(QDateTime(QDate(2025, 1, 1), QTime(0, 0))), s("Jan 1 2025, 12:00 am"));
    EXPECT_EQ(guestCheckTimeText(QDateTime(QDate(2024, 12, 31), QTime(12, 5))), s("Dec 31 2024, 12:05 pm"));
    EXPECT_EQ(guestCheckTimeText(QDateTime(QDate(2024, 11, 30), QTime(9, 30))), s("Nov 30 2024, 9:30 am"));
}

// ---- the layout -------------------------------------------------------------------

const printing::PrintDocument::Op* findLine(const printing::PrintDocument& doc, const QString& text)
{
    // Matches only Line ops on their whole text. The pointer returned points into doc.ops() and is
    // valid only while doc lives.
    for (const auto& op : doc.ops())
        if (op.kind == printing::PrintDocument::Kind::Line && op.text == text) return &op;
    return nullptr;
}

bool hasLineContaining(const printing::PrintDocument& doc, const QString& part)
{
    // Unlike findLine, this looks at every kind of op and matches any part of its text.
    for (const auto& op : doc.ops())
        if (op.text.contains(part)) return true;
    return false;
}

// Turns on every switch the layout tests use and sets the first and last lines. The other header
// and footer lines are left as the defaults give them.
GuestCheckOptions everythingOn()
{
    GuestCheckOptions o;
    o.firstLine = s("TAMZO DEMO DINER");
    o.firstLineEnable = true;
    o.lastLine = s("Thank You!");
    o.lastLineEnable = true;
    o.printLogo = o.printCreditCardInfo = o.printBarcode = o.printTimeOnBottom = true;
    return o;
}

TEST(GuestCheckLayout, FontsOfTheAmountTheBarCodeAndTheCheckNumber)
{
    // The layout gets the sample check numbered 123456, whose amounts are all zero.
    const printing::PrintDocument doc = guestCheckLayout(everythingOn(), sampleGuestCheck(), kAt);

    const auto* pay = findLine(doc, s("      Pay This Amount: $0.00"));
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->font, (printing::Font{s("Arial"), 14, true}));
    const auto* barCode = findLine(doc, s("    *123456*"));
    ASSERT_TRUE(barCode);
    EXPECT_EQ(barCode->font, (printing::Font{s("Code 39"), 14, true}));
    const auto* number = findLine(doc, s("            GUEST CHECK# 123456"));
    ASSERT_TRUE(number);
    // Only the name and size are checked here; whether this line is bold is not.
    EXPECT_EQ(number->font.name, s("Courier New"));
    EXPECT_EQ(number->font.size, 8);
    const auto* subtotal = findLine(doc, s("        Subtotal:   $0.00"));
    ASSERT_TRUE(subtotal);
    EXPECT_EQ(subtotal->font, (printing::Font{s("Courier New"), 10, true}));
    EXPECT_EQ(doc.ops().at(1).kind, printing::PrintDocument::Kind::Control);  // the logo heads it

    // The setup window's test print: its four sample lines priced "0.00",
    // its server as given, no customer block.
    EXPECT_EQ(
        std::count_if(doc.ops().begin(), doc.ops().end(),
                      [](const auto& op) { return op.text == u"  Test Menu Item" + QString(12, u' ') + u"0.00 "; }),
        4);
    // The server and table lines are built by expand_line from a left and a right part. The
    // expected lines are made with the same call rather than spelled out.
    EXPECT_TRUE(findLine(doc, printing::expand_line(s("  Server: Jane Doe"), s("1 Guest "))));
    EXPECT_TRUE(findLine(doc, printing::expand_line(s("  Table: 21"), s("QUICK SERVE "))));
    EXPECT_FALSE(hasLineContaining(doc, s("CUSTOMER INFORMATION")));

    // The bar code reaches the receipt printer as its own Code 39 command.
    const QByteArray escpos = printing::renderEscPos(doc);
    // The bar code command is followed by the digits without their asterisks and a NUL. That is 3
    // + 6 + 1 = 10 bytes, so the length must be given: a char-pointer constructor would stop at
    // the NUL.
    EXPECT_TRUE(
        escpos.contains(QByteArray("\x1d\x6b\x04"
                                   "123456\0",
                                   10)));
}

TEST(GuestCheckLayout, OptionsOffLeaveOnlyTheCheckAndItsNumber)
{
    // Default options have every switch off; firstLine gets text but not its enable flag.
    GuestCheckOptions off;
    off.firstLine = s("NOT PRINTED");  // text without its switch
    const printing::PrintDocument doc = guestCheckLayout(off, sampleGuestCheck(), kAt);
    const QString text = printing::renderTranscript(doc);
    // With everything off, the printout opens with one blank line and goes straight to the table
    // line.
    EXPECT_TRUE(text.startsWith(s(" \n  Table: 21"))) << text.toStdString();
    EXPECT_FALSE(text.contains(s("NOT PRINTED")));
    EXPECT_FALSE(text.contains(s("[STORED LOGO]")));
    EXPECT_FALSE(text.contains(s("CREDIT CARD")));
    EXPECT_FALSE(text.contains(s("*123456*")));
    EXPECT_FALSE(text.contains(s("2024")));
    // The check number line survives every switch and is followed by one blank line.
    EXPECT_TRUE(text.endsWith(s("            GUEST CHECK# 123456\n\n"))) << text.toStdString();
}

// ---- stored checks ------------------------------------------------------------------

// Check 1042: a dine-in check of Sam Carter's for customer 7, with modifiers,
// a zero-price line and a 30-character item name; subtotal 105.00, tax 8.66.
// Every guest check option is on but the third header and second last footer
// lines.
void seedCheck(db::Database& db)
{
    // A single preferences row with every switch on except THIRD_LINE_ENABLE and
    // SECOND_LAST_LINE_ENABLE, and an 8.25% tax rate.
    ASSERT_TRUE(db.insert(s("PREFERENCES"), {{s("FIRST_LINE"), s("TAMZO DEMO DINER")},
                                             {s("FIRST_LINE_ENABLE"), true},
                                             {s("SECOND_LINE"), s("12 Harbour Road")},
                                             {s("SECOND_LINE_ENABLE"), true},
                                             {s("THIRD_LINE"), s("(555) 010-2040")},
                                             {s("THIRD_LINE_ENABLE"), false},
                                             {s("THIRD_LAST_LINE"), s("Thank You!")},
                                             {s("THIRD_LAST_LINE_ENABLE"), true},
                                             {s("SECOND_LAST_LINE"), s("Please Come Again")},
                                             {s("SECOND_LAST_LINE_ENABLE"), false},
                                             {s("LAST_LINE"), s("tamzo.example")},
                                             {s("LAST_LINE_ENABLE"), true},
                                             {s("PRINT_LOGO"), true},
                                             {s("PRINT_CREDIT_CARD_INFO"), true},
                                             {s("PRINT_BARCODE"), true},
                                             {s("PRINT_TIME_ON_BOTTOM"), true},
                                             {s("TAX_RATE_A"), 0.0825}})
                    .ok());
    // User 20002 is the check's server; readGuestCheckData prints this user as first name plus
    // last initial.
    ASSERT_TRUE(
        db.insert(s("USERS"), {{s("USER_ID"), 20002}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}})
            .ok());
    // Customers 1 to 3 are the general rows that never print a customer block.
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(db.insert(s("CUSTOMERS"), {{s("CUSTOMER_ID"), id},
                                               {s("NAME"), s("General Customer")},
                                               {s("ADDRESS_STREET"), s("1 Main Street")},
                                               {s("PHONE"), s("555-000-0000")}})
                        .ok());
    // Customer 7 is the check's real customer, with a full address and a phone number to format.
    ASSERT_TRUE(db.insert(s("CUSTOMERS"), {{s("CUSTOMER_ID"), 7},
                                           {s("NAME"), s("Dana Whitfield")},
                                           {s("ADDRESS_STREET"), s("418 Orchard Lane")},
                                           {s("PHONE"), s("555-321-7788")}})
                    .ok());
    test::CheckBuilder check(db);
    check.id(1042).table(s("14")).guests(4).orderType(s("Dine In")).server(20002.0).customer(7);
    // Subtotal 105.00 and tax 8.66, so the check total is 113.66. The check is stored open.
    check.totals(money(10500), money(866)).closed(false);
    struct Line {
        const char* name;
        qint64 cents;
    };
    const Line lines[] = {{"Ribeye Steak", 3200},      {" - Medium Rare", 0},
                          {" - Extra Mushrooms", 250}, {"Chargrilled Atlantic Salmon XL", 2850},
                          {"Kids Burger", 800},        {"Bottle of House Red", 3400}};
    // The line type follows the price, not the name: zero cents is MODIFIER, anything else
    // REGULAR, so " - Extra Mushrooms" at 250 is REGULAR. The six prices add up to 10500, the
    // stored subtotal.
    for (const Line& l : lines) check.line(s(l.name), money(l.cents), {}, s(l.cents ? "REGULAR" : "MODIFIER"));
    check.store();
}

// Runs each stored-check test once per database engine; EngineTest supplies db().
class StoredGuestCheck : public tamzo::test::EngineTest {};

TEST_P(StoredGuestCheck, WhatTheCheckRowsGive)
{
    auto& db = this->db();
    seedCheck(db);
    // A failed ASSERT inside seedCheck returns only from seedCheck, so the test must stop here
    // itself.
    if (HasFatalFailure()) return;

    const std::optional<GuestCheckData> data = readGuestCheckData(db, 1042);
    ASSERT_TRUE(data);
    // The order type comes back in capitals whatever case was stored.
    EXPECT_EQ(data->orderType, s("DINE IN"));
    EXPECT_EQ(data->serverName, s("Sam C."));
    EXPECT_EQ(data->guestText, s("4 Guests"));
    ASSERT_EQ(data->items.size(), 6u);
    // The zero-price modifier at index 1 gets empty price text.
    EXPECT_EQ(data->items[1].priceText, QString());
    EXPECT_EQ(data->items[3].name, s("Chargrilled Atlantic Salmon XL"));
    EXPECT_EQ(data->subtotal, cents(10500));
    ASSERT_TRUE(data->customer);
    EXPECT_FALSE(data->customer->crossStreet);  // null: not printed

    // The stand-in customers 1, 2 and 3 print no block, whatever their rows say.
    ASSERT_TRUE(
        db.exec(s("UPDATE GUEST_CHECK_MASTER SET CUSTOMER_ID = 2, GUESTS = NULL, USER_ID = 999 WHERE CHECK_ID = 1042"))
            .ok());
    const std::optional<GuestCheckData> general = readGuestCheckData(db, 1042);
    ASSERT_TRUE(general);
    EXPECT_FALSE(general->customer);
    EXPECT_EQ(general->guestText, s("1 Guest"));
    // A missing user gives an empty server name, and the server line is still printed with nothing
    // after "Server: ".
    EXPECT_EQ(general->serverName, QString());  // no such user
    const auto doc = guestCheckDocument(db, 1042, kAt);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(hasLineContaining(*doc, s("CUSTOMER INFORMATION")));
    EXPECT_TRUE(findLine(*doc, printing::expand_line(s("  Server: "), s("1 Guest "))));

    // A customer the check names but that is gone prints no block either.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET CUSTOMER_ID = 99 WHERE CHECK_ID = 1042")).ok());
    EXPECT_FALSE(readGuestCheckData(db, 1042)->customer);

    // An unknown check gives no data and no document, so nothing is printed for it.
    EXPECT_FALSE(readGuestCheckData(db, 1043));
    EXPECT_FALSE(guestCheckDocument(db, 1043));
}

TEST_P(StoredGuestCheck, ASettledCheckPrintsWhatWasTenderedAndPaid)
{
    auto& db = this->db();
    seedCheck(db);
    if (HasFatalFailure()) return;
    const auto open = guestCheckDocument(db, 1042, kAt);
    ASSERT_TRUE(open);
    EXPECT_FALSE(hasLineContaining(*open, s("PAID")));  // not settled yet

    struct Case {
        const char* tender;
        qint64 tenderedCents;
        bool voided;
        std::vector<const char*> lines;  // printed; an empty list: no paid block
    };
    // The check total is 10500 + 866 = 11366. Cash of 12000 therefore leaves 12000 − 11366 = 634,
    // printed as $6.34 change, and Visa for exactly 11366 leaves $0.00.
    const Case cases[] = {
        {"CASH",
         12000,
         false,
         {"          Tender:   Cash", "   Amt. Tendered:   $120.00", "          Change:   $6.34", "PAID"}},
        {"CC_VISA", 11366, false, {"          Tender:   Visa", "          Change:   $0.00", "PAID"}},
        {"CANADIAN", 15000, false, {"          Tender:   Canadian Cash", "PAID"}},
        {"CASH", 12000, true, {}},  // a void is not paid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tender);
        // Each case overwrites the same check row, so the cases do not add up. The last one leaves
        // the check voided.
        ASSERT_TRUE(
            db.exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE, VOID = ?, TRANSACTION_TYPE = ?, AMT_TENDERED = ? "
                      "WHERE CHECK_ID = 1042"),
                    {c.voided, s(c.tender), QVariant::fromValue(cents(c.tenderedCents))})
                .ok());
        const auto doc = guestCheckDocument(db, 1042, kAt);
        ASSERT_TRUE(doc);
        // A PAID line appears exactly when the case expects a paid block, which no voided check
        // has.
        EXPECT_EQ(hasLineContaining(*doc, s("PAID")), !c.lines.empty());
        for (const char* line : c.lines) EXPECT_TRUE(hasLineContaining(*doc, s(line))) << line;
    }
    // The loop left the check voided, so no tendered amount is printed.
    EXPECT_FALSE(hasLineContaining(*guestCheckDocument(db, 1042, kAt), s("Amt. Tendered")));
}

TEST_P(StoredGuestCheck, ACheckPaidByCardPrintsTheCardsLastFourAndTheApproval)
{
    auto& db = this->db();
    seedCheck(db);
    if (HasFatalFailure()) return;
    // Records one card attempt for the check; only an APPROVED attempt's last four digits and
    // approval code may print.
    const auto attempt = [&](const char* state, const char* lastFour, const char* auth) {
        ASSERT_TRUE(db.insert(s("CARD_TRANSACTIONS"), {{s("CHECK_ID"), 1042},
                                                       {s("STATE"), s(state)},
                                                       {s("CARD_TYPE"), s("CC_VISA")},
                                                       {s("LAST_FOUR"), s(lastFour)},
                                                       {s("AUTH_CODE"), s(auth)}})
                        .ok());
    };
    // The declined attempt is stored first, so choosing the approved one does not depend on insert
    // order.
    attempt("DECLINED", "9999", "");
    attempt("APPROVED", "1789", "A1B2C3");
    const auto lines = [&] {
        const auto doc = guestCheckDocument(db, 1042, kAt);
        return std::pair{hasLineContaining(*doc, s("            Card:   ****1789")),
                         hasLineContaining(*doc, s("        Approval:   A1B2C3"))};
    };
    // Open, or settled and then voided: no payment lines.
    EXPECT_EQ(lines(), std::pair(false, false));
    // Closing the check as a Visa sale for exactly its total makes the card lines appear.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE, TRANSACTION_TYPE = 'CC_VISA', AMT_TENDERED = ? "
                          "WHERE CHECK_ID = 1042"),
                        {money(11366)})
                    .ok());
    EXPECT_EQ(lines(), std::pair(true, true));
    const auto doc = guestCheckDocument(db, 1042, kAt);
    EXPECT_TRUE(hasLineContaining(*doc, s("          Tender:   Visa")));
    EXPECT_FALSE(hasLineContaining(*doc, s("9999")));  // the declined card
    // Voiding the settled check hides the card lines again.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = 1042")).ok());
    EXPECT_EQ(lines(), std::pair(false, false));

    // Card types outside the four print as a credit card.
    EXPECT_EQ(tenderName(s("CC_OTHER")), s("Credit Card"));
}

TEST_P(StoredGuestCheck, WithoutPreferencesEveryOptionIsOffAndTheBarCodeSwitchAloneLeavesTheNumber)
{
    auto& db = this->db();
    seedCheck(db);
    if (HasFatalFailure()) return;

    // With only the bar code switched off, the bar code line goes but the check number line and
    // the other options stay.
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET PRINT_BARCODE = FALSE")).ok());
    auto doc = guestCheckDocument(db, 1042, kAt);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(hasLineContaining(*doc, s("*1042*")));
    EXPECT_TRUE(findLine(*doc, s("            GUEST CHECK# 1042")));
    EXPECT_TRUE(hasLineContaining(*doc, s("TAMZO DEMO DINER")));

    // With no preferences row, readGuestCheckOptions turns every option off.
    ASSERT_TRUE(db.exec(s("DELETE FROM PREFERENCES")).ok());
    const GuestCheckOptions none = readGuestCheckOptions(db);
    EXPECT_FALSE(none.printLogo || none.printBarcode || none.printCreditCardInfo || none.printTimeOnBottom ||
                 none.firstLineEnable);
    doc = guestCheckDocument(db, 1042, kAt);
    ASSERT_TRUE(doc);
    EXPECT_FALSE(hasLineContaining(*doc, s("TAMZO DEMO DINER")));
    EXPECT_FALSE(hasLineContaining(*doc, s("[STORED LOGO]")));
    EXPECT_TRUE(hasLineContaining(*doc, s("CUSTOMER INFORMATION")));  // the customer block has no switch
}

TEST_P(StoredGuestCheck, PrintsOnTheSlipPrinterAndLeavesItCurrent)
{
    auto& db = this->db();
    seedCheck(db);
    if (HasFatalFailure()) return;

    QTemporaryDir config, spool;
    const ConfigStore store(config.path());
    // Both printers are spool printers, so the job is kept in a folder and can be read back.
    store.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
    store.writeText(printing::kPrintersKey.toString(), s("PRINTER_A"), s("spool"));
    printing::Printing printing(store, spool.path(), false);
    // PRINTER_A is current before printing, which shows that print_guest_check picks slipPrinter
    // itself.
    printing.select_printer(s("PRINTER_A"));

    // The check goes to slipPrinter whatever printer is current, and slipPrinter stays current
    // afterwards.
    const printing::PrintOutcome printed = print_guest_check(db, printing, 1042);
    EXPECT_EQ(printed.state, printing::PrintOutcome::State::Kept) << printed.message.toStdString();
    EXPECT_EQ(printed.printer, s("slipPrinter"));
    EXPECT_EQ(printing.currentPrinter(), s("slipPrinter"));
    const QDir folder(printing.folderOf(s("slipPrinter")));
    const QStringList kept = folder.entryList({s("*.txt")});
    ASSERT_EQ(kept.size(), 1);
    QFile transcript(folder.filePath(kept.first()));
    ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
    // The stored check's tax is aligned under its subtotal, as in TheTaxEndsUnderTheSubtotal.
    EXPECT_TRUE(transcript.readAll().contains("        Subtotal:   $105.00\n             Tax:   $  8.66\n"));

    // A check that does not exist prints nothing, and says so.
    printing.select_printer(s("PRINTER_A"));
    // For a missing check, Failed names the check number and no file is kept. slipPrinter is still
    // made current even so.
    const printing::PrintOutcome missing = print_guest_check(db, printing, 1043);
    EXPECT_EQ(missing.state, printing::PrintOutcome::State::Failed);
    EXPECT_TRUE(missing.message.contains(s("1043")));
    EXPECT_EQ(printing.currentPrinter(), s("slipPrinter"));
    EXPECT_EQ(folder.entryList({s("*.txt")}).size(), 1);
}

// One instance per engine in kEngines, each named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, StoredGuestCheck, tamzo::test::kEngines, tamzo::test::engineName);

// ---- the admin tool's printout (golden file) ------------------------------------------

class AdminGuestCheck : public ::testing::TestWithParam<db::Engine> {};

TEST_P(AdminGuestCheck, TheWholePrintoutOfAStoredCheck)
{
    // make returns nullptr when the engine cannot be set up. That is a failure for SQLite, or when
    // CI requires every engine; otherwise PostgreSQL is skipped.
    auto admin = test::AdminDatabase::make(GetParam());
    if (!admin) {
        if (GetParam() == db::Engine::SQLite || test::ciRequiresEngines()) FAIL() << "database engine not available";
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";
    }
    seedCheck(admin->db());
    if (HasFatalFailure()) return;

    // --at fixes the printed time so the output can match the golden file line for line.
    const test::AdminOutput out = admin->run({s("guest-check"), s("1042"), s("--at"), s("2024-03-05 15:07:09")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    test::expectSameLines(out.out, test::readGolden("guest_check_1042.txt"));

    // The receipt printer's bytes carry the bar code command; the PDF is a page.
    const QString escpos = admin->filePath(s("check.bin"));
    // --escpos writes the receipt printer's bytes to a file instead of standard output.
    ASSERT_EQ(admin->run({s("guest-check"), s("1042"), s("--escpos"), escpos}).exitCode, 0);
    QFile bytes(escpos);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray printed = bytes.readAll();
    // Again 3 command bytes, the digits 1042 and a NUL: 8 bytes in all.
    EXPECT_TRUE(
        printed.contains(QByteArray("\x1d\x6b\x04"
                                    "1042\0",
                                    8)));
    EXPECT_TRUE(printed.contains("GUEST CHECK# 1042"));
    const QString pdf = admin->filePath(s("check.pdf"));
    ASSERT_EQ(admin->run({s("guest-check"), s("1042"), s("--pdf"), pdf}).exitCode, 0);
    QFile page(pdf);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.read(5) == "%PDF-");

    // An unknown check exits with 1 and writes only to standard error.
    const test::AdminOutput missing = admin->run({s("guest-check"), s("1043")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(s("check 1043 does not exist"))) << missing.err.toStdString();
    // Asking for --pdf and --escpos together exits with 2.
    EXPECT_EQ(admin->run({s("guest-check"), s("1042"), s("--pdf"), pdf, s("--escpos"), escpos}).exitCode, 2);
}

// Runs the admin tool test once per engine, as for StoredGuestCheck.
INSTANTIATE_TEST_SUITE_P(Engines, AdminGuestCheck, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
