// The drawer report: the figures of this terminal and of all terminals, the
// printout line by line (golden files of the X-out and Z-out), the drawer
// reset moving exactly one set of checks with their lines, atomically, and
// deleting open checks with their lines.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/golden.h"
#include "common/text.h"
#include "core/context.h"
#include "manager/service/drawer.h"
#include "manager/service/managerdata.h"
#include "orders/service/finishorder.h"
#include "payment/service/split.h"
#include "printing/layout.h"
#include "printing/render.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace tamzo;
using namespace tamzo::manager;

// Gives gtest a way to print a QString in a failed comparison, as quoted UTF-8 text; without it
// gtest would fall back to its generic printing of the object.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using tamzo::test::s;
// Amounts in the tests are written in whole cents: cents(1083) is $10.83.
Money cents(qint64 c)
{
    return Money::fromCents(c);
}
// The same amount wrapped in a QVariant, as the database insert and update parameters take it.
QVariant money(qint64 c)
{
    return QVariant::fromValue(cents(c));
}
// A fixed locale passed to every report, so the amounts and dates in the printouts do not depend
// on the machine's locale and the golden files stay valid.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
// A fixed time for the reports and resets; each seeded check is stamped one hour before it.
const QDateTime kAt(QDate(2024, 3, 5), QTime(23, 15, 4));

// One seeded check in compact form; the expected figures in the tests below are sums of these
// subtotal and tax fields.
struct Check {
    qint64 id;
    const char* terminal;
    bool closed;
    const char* tender;  // TRANSACTION_TYPE, may be empty
    qint64 subtotal, tax;
    // Every seeded check has two detail lines unless told otherwise, so the 13 seeded checks carry
    // 26 lines, and the ten archived checks carry 20.
    int lines = 2;
};

// Builds one check and its lines through CheckBuilder; the line prices (1.00, 1.01, ...) are
// unrelated to the subtotal, so the drawer figures expected below come from the check's own
// totals.
void addCheck(db::Database& db, const Check& c)
{
    test::CheckBuilder check(db);
    // An open check has an empty tender, which is stored as an empty TRANSACTION_TYPE.
    check.id(c.id).terminal(s(c.terminal)).closed(c.closed).tender(s(c.tender)).totals(money(c.subtotal), money(c.tax));
    // Server 20001 is also the user of the contexts that terminal() builds.
    check.server(20001.0).table(s("7")).at(kAt.addSecs(-3600)).orderType(s("Dine In"));
    // LIST_INDEX numbers the lines from 0 in the order they are added.
    for (int i = 0; i < c.lines; ++i)
        check.line({{s("ITEM_NAME"), s("Item %1").arg(i)}, {s("PRICE"), money(100 + i)}, {s("LIST_INDEX"), i}});
    check.store();
}

// This terminal (TERMINAL01) has a check for each tender, and checks settled
// as ATM_DEBIT, CANADIAN and plain "CC"; TERMINAL02 has a closed and an open
// check; TERMINAL01 one open check.
const Check kChecks[] = {
    {101, "TERMINAL01", true, "CASH", 1000, 83},
    {102, "TERMINAL01", true, "CC_VISA", 2000, 165},
    {103, "TERMINAL01", true, "CC_MASTERCARD", 123456, 0},
    {104, "TERMINAL01", true, "HOUSE_ACCOUNT", 500, 41},
    {105, "TERMINAL01", true, "COMP", 700, 0},
    {106, "TERMINAL01", true, "GIFT_CERTIFICATE", 300, 25},
    {107, "TERMINAL01", true, "BANK_CHECK", 400, 33},
    {108, "TERMINAL01", true, "ATM_DEBIT", 900, 74},
    {109, "TERMINAL01", true, "CANADIAN", 800, 66},
    {110, "TERMINAL01", true, "CC", 600, 50},
    {201, "TERMINAL02", true, "CASH", 5000, 413},
    {202, "TERMINAL02", false, "", 1500, 124},
    {111, "TERMINAL01", false, "", 2500, 206},
};

// Writes the PREFERENCES row (the report header and CAN_EX_SELL, the exchange rate 1.25 read back
// later) and then every check of kChecks.
void seed(db::Database& db, bool withPreferences = true)
{
    if (withPreferences) {
        // A failed ASSERT inside a void helper only returns from the helper, so every caller
        // checks HasFatalFailure() afterwards.
        ASSERT_TRUE(
            db.insert(s("PREFERENCES"), {{s("RESTAURANT_NAME"), s("The Harbourside Grill and Oyster Bar Company")},
                                         {s("RESTAURANT_ADDRESS"), s("12 Harbour Road")},
                                         {s("RESTAURANT_CITY"), s("Portsmouth")},
                                         {s("RESTAURANT_STATE"), s("NH")},
                                         {s("RESTAURANT_ZIP"), s("03801")},
                                         {s("RESTAURANT_PHONE"), s("(603) 555-0142")},
                                         {s("CASH_DRAWER_A"), true},
                                         {s("CAN_EX_SELL"), 1.25}})
                .ok());
    }
    for (const Check& c : kChecks) {
        addCheck(db, c);
        // Stops at the first check that fails to store, so no test runs on a half-seeded database.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Runs a COUNT query whose column is aliased N; returns -1 when the query fails or gives no row,
// so a failure shows as a wrong count instead of a crash.
qint64 countOf(db::Database& db, const QString& sql, const db::Params& params = {})
{
    const db::Result r = db.query(sql, params);
    EXPECT_TRUE(r.ok()) << r.status.message.toStdString();
    return r.ok() && !r.empty() ? r.first()->integer(u"N") : -1;
}

// Compares against the named file in the golden folder the build passes as TAMZO_GOLDEN_DIR.
QByteArray golden(const char* name, const QString& actual)
{
    return test::golden(s(TAMZO_GOLDEN_DIR), s(name), actual);
}

using test::expectSameLines;

// Runs once per database engine (see INSTANTIATE_TEST_SUITE_P at the end); EngineTest supplies
// db(), freshDatabase() and testDatabase().
class Drawer : public tamzo::test::EngineTest {
protected:
    // An application context that acts as the named terminal, logged in as user 20001, with its
    // configuration in this test's own empty folder.
    std::unique_ptr<AppContext> terminal(const test::TestDatabase& t, const char* name)
    {
        auto context = std::make_unique<AppContext>(t.info(), ConfigStore(config_.path()));
        context->current_terminal_id = s(name);
        context->current_user_id = 20001;
        return context;
    }
    // A temporary folder per test, removed when the test ends, so settings written by one test
    // never reach another.
    QTemporaryDir config_;
};

// ---- figures -----------------------------------------------------------------

TEST_P(Drawer, FiguresOfThisTerminalAndOfAllTerminals)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;

    const DrawerTotals t = refresh_drawer_totals(db, s("TERMINAL01"));
    // Cash is only check 101 (1000 + 83); check 201 is TERMINAL02's and does not count here.
    EXPECT_EQ(t.cash, cents(1083));
    EXPECT_EQ(t.credit, cents(2165 + 123456));  // CC_VISA and CC_MASTERCARD; plain "CC" is not a card
    // Check 104: 500 + 41.
    EXPECT_EQ(t.houseAccount, cents(541));
    EXPECT_EQ(t.comps, cents(700));
    // Check 106: 300 + 25.
    EXPECT_EQ(t.giftCertificates, cents(325));
    // Check 107: 400 + 33.
    EXPECT_EQ(t.bankChecks, cents(433));
    // ATM_DEBIT, CANADIAN and CC count in the subtotal, tax and count only.
    const qint64 sub = 1000 + 2000 + 123456 + 500 + 700 + 300 + 400 + 900 + 800 + 600;
    const qint64 tax = 83 + 165 + 0 + 41 + 0 + 25 + 33 + 74 + 66 + 50;
    EXPECT_EQ(t.subtotal, cents(sub));
    EXPECT_EQ(t.tax, cents(tax));
    EXPECT_EQ(t.grandTotal, cents(sub + tax));
    // Checks 101 to 110; the open check 111 is not counted.
    EXPECT_EQ(t.closedCount, 10);
    const Money tenders = t.cash + t.credit + t.houseAccount + t.comps + t.giftCertificates + t.bankChecks;
    // What no tender line shows is exactly the three uncounted tenders: ATM_DEBIT 900 + 74,
    // CANADIAN 800 + 66 and CC 600 + 50.
    EXPECT_EQ(t.grandTotal - tenders, cents(974 + 866 + 650));
    // Open checks and the gross total span every terminal.
    EXPECT_EQ(t.openCount, 2);
    // Check 202 (1500 + 124) on TERMINAL02 and check 111 (2500 + 206) on TERMINAL01.
    EXPECT_EQ(t.openTotal, cents(1624 + 2706));
    // The gross total adds TERMINAL02's closed check 201 (5000 + 413) to this terminal's grand
    // total; open checks are not in it.
    EXPECT_EQ(t.grossTotal, cents(sub + tax + 5413));

    // Each check's amounts are rounded to the cent before they are added.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET SUB_TOTAL = ?, TAX = ? WHERE CHECK_ID = 101"),
                        {QVariant::fromValue(Money::fromRaw(100050)), QVariant::fromValue(Money::fromRaw(8349))})
                    .ok());
    // Raw amounts carry four decimals: 100050 is 10.0050 and 8349 is 0.8349, which round to 10.01
    // and 0.83, so cash becomes 1001 + 83 and the subtotal grows by one cent.
    const DrawerTotals r = refresh_drawer_totals(db, s("TERMINAL01"));
    EXPECT_EQ(r.cash, cents(1001 + 83));
    EXPECT_EQ(r.subtotal, cents(sub + 1));
}

TEST_P(Drawer, NoClosedChecksGiveZerosAndAFullPrintout)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    // TERMINAL09 has no checks at all, yet the open count is still 2 because open checks are
    // counted over every terminal.
    const DrawerTotals t = refresh_drawer_totals(db, s("TERMINAL09"));
    EXPECT_EQ(t.closedCount, 0);
    for (Money m :
         {t.cash, t.credit, t.houseAccount, t.comps, t.giftCertificates, t.bankChecks, t.subtotal, t.tax, t.grandTotal})
        EXPECT_TRUE(m.isZero());
    EXPECT_EQ(t.openCount, 2);
    // An empty shift still prints every line of the report, with zero amounts.
    const QString text =
        printing::renderTranscript(drawerReportDocument(db, s("TERMINAL09"), t, kXOutTitle.toString(), kAt, kUs));
    EXPECT_TRUE(text.contains(s("0 Checks This Shift")));
    EXPECT_TRUE(text.contains(s("  Bank Checks:         0.00\n")));
    EXPECT_TRUE(text.contains(s("     Total: $0.00\n")));
}

TEST(DrawerTexts, TenderAmounts)
{
    // Amounts are right-aligned in seven characters; longer ones, such as "1,234.56" (eight) and
    // "12,345.67" (nine), are printed in full rather than cut.
    EXPECT_EQ(tenderAmountText(cents(500)), s("   5.00"));
    EXPECT_EQ(tenderAmountText(cents(123456)), s("1,234.56"));
    EXPECT_EQ(tenderAmountText(Money()), s("   0.00"));
    EXPECT_EQ(tenderAmountText(cents(1234567)), s("12,345.67"));
}

// ---- printouts -----------------------------------------------------------------

TEST_P(Drawer, XOutPrintoutAndNothingChanges)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    const DrawerTotals t = refresh_drawer_totals(db, s("TERMINAL01"));
    const printing::PrintDocument doc = drawerReportDocument(db, s("TERMINAL01"), t, kXOutTitle.toString(), kAt, kUs);
    const QString xText = printing::renderTranscript(doc);
    // The X-out printout must match x_out.txt line by line.
    expectSameLines(xText, golden("x_out.txt", xText));
    // Courier New, bold throughout.
    for (const auto& op : doc.ops()) {
        EXPECT_EQ(op.font.name, s("Courier New"));
        EXPECT_TRUE(op.font.bold);
    }
    // All 13 seeded checks are still live: an X-out only reports, it never archives.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 13);

    // Without PREFERENCES the report has no header.
    ASSERT_TRUE(db.exec(s("DELETE FROM PREFERENCES")).ok());
    const QString bare =
        printing::renderTranscript(drawerReportDocument(db, s("TERMINAL01"), t, kXOutTitle.toString(), kAt, kUs));
    EXPECT_FALSE(bare.contains(s("X-OUT REPORT")));
    // Without the header, the printout opens with an empty line and then the centered terminal
    // title.
    EXPECT_TRUE(bare.startsWith(s("\n") + printing::center_line(s("TOTALS FOR TERMINAL01")) + s("\n")));
}

TEST_P(Drawer, PrintedOnTheSlipPrinter)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    // The spool folder where the printers configured as "spool" write their output.
    QTemporaryDir spool;
    const ConfigStore store(config_.path());
    store.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
    store.writeText(printing::kPrintersKey.toString(), s("PRINTER_A"), s("spool"));
    printing::Printing printing(store, spool.path(), false);
    // PRINTER_A is the selected printer, yet the drawer report goes to the slip printer, as the
    // checks below show.
    printing.select_printer(s("PRINTER_A"));
    const printing::PrintOutcome out = print_drawer_report(
        db, printing, s("TERMINAL01"), refresh_drawer_totals(db, s("TERMINAL01")), kXOutTitle.toString(), kAt, kUs);
    EXPECT_EQ(out.printer, s("slipPrinter"));
    // Exactly one printout file lands in the slip printer's folder.
    EXPECT_EQ(QDir(printing.folderOf(s("slipPrinter"))).entryList({s("*.txt")}).size(), 1);
}

// ---- the reset -----------------------------------------------------------------

TEST_P(Drawer, ZOutArchivesThisTerminalsClosedChecksWithTheirLines)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = terminal(testDatabase(), "TERMINAL01");
    // The figures before the reset, to compare with what the reset prints and logs.
    const DrawerTotals before = refresh_drawer_totals(db, s("TERMINAL01"));

    printing::PrintDocument doc;
    // Passing a document makes the reset fill it with the Z-out printout; this overload prints
    // nothing itself.
    const DrawerReset r = reset_drawer(*context, kAt, &doc, kUs);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The vector comparison checks the order of the ids as well as the ids themselves.
    EXPECT_EQ(r.archived, (std::vector<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
    EXPECT_EQ(r.printed.subtotal, before.subtotal);
    EXPECT_EQ(r.printed.closedCount, 10);
    const QString zText = printing::renderTranscript(doc);
    expectSameLines(zText, golden("z_out.txt", zText));

    // Live tables: no closed check of this terminal, nor its lines.
    EXPECT_EQ(
        countOf(db,
                s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE TERMINAL_ID = 'TERMINAL01' AND CLOSED = TRUE")),
        0);
    // The lines of the archived checks leave the live table with them.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID BETWEEN 101 AND 110")), 0);
    // Open checks and other terminals' checks stay, with their lines.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 3);
    // The three remaining checks (111, 201, 202) keep two lines each.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS")), 6);
    // The archive holds the checks and their lines, values kept.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED")), 10);
    // Ten archived checks with two lines each.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS_CLOSED")), 20);
    const db::Result archived = db.query(s("SELECT * FROM GUEST_CHECK_MASTER_CLOSED WHERE CHECK_ID = 103"));
    ASSERT_TRUE(archived.ok() && !archived.empty());
    EXPECT_EQ(archived.first()->money(u"SUB_TOTAL"), cents(123456));
    EXPECT_EQ(archived.first()->text(u"TRANSACTION_TYPE"), s("CC_MASTERCARD"));

    // The Z_OUT row carries the printed figures, not the zeros read after.
    EXPECT_EQ(r.after.closedCount, 0);
    EXPECT_TRUE(r.after.subtotal.isZero());
    EXPECT_EQ(r.after.openCount, 2);
    const db::Result z = db.query(s("SELECT * FROM Z_OUT"));
    ASSERT_TRUE(z.ok());
    ASSERT_EQ(z.size(), 1);
    // Z_OUT keeps its amounts as money text, as Money::toText() writes them.
    EXPECT_EQ(z.first()->text(u"Z_SUBTOTAL"), before.subtotal.toText());
    EXPECT_EQ(z.first()->text(u"Z_TAX"), before.tax.toText());
    EXPECT_EQ(z.first()->text(u"Z_CHECK_COUNT"), s("10"));
    EXPECT_EQ(z.first()->text(u"TERMINAL_ID"), s("TERMINAL01"));
    EXPECT_EQ(z.first()->integer(u"USER_ID"), 20001);
    EXPECT_TRUE(doc.ops().size() > 10);
    const QString text = printing::renderTranscript(doc);
    EXPECT_TRUE(text.contains(s("   Subotal: ") + before.subtotal.toText() + s("\n")));

    // A second reset finds nothing to archive, still prints and logs zeros.
    const DrawerReset again = reset_drawer(*context, kAt.addSecs(60), &doc, kUs);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_TRUE(again.archived.empty());
    EXPECT_TRUE(printing::renderTranscript(doc).contains(s("0 Checks This Shift")));
    const db::Result z2 = db.query(s("SELECT * FROM Z_OUT ORDER BY Z_OUT_ID"));
    ASSERT_EQ(z2.size(), 2);
    // Zero amounts are logged as "$0.00", not left empty.
    EXPECT_EQ(z2.rows[1].text(u"Z_SUBTOTAL"), s("$0.00"));
    EXPECT_EQ(z2.rows[1].text(u"Z_TAX"), s("$0.00"));
    EXPECT_EQ(z2.rows[1].text(u"Z_CHECK_COUNT"), s("0"));
}

// A step that fails mid-way (the lines' archive or the Z_OUT row) leaves every
// table as it was and prints nothing.
TEST_P(Drawer, ZOutFailingMidWayChangesNothing)
{
    // Each statement renames a table that the reset writes to, so the reset fails at that step
    // after the earlier steps have run.
    const char* breakers[] = {
        "ALTER TABLE GUEST_CHECK_DETAILS_CLOSED RENAME TO GCD_CLOSED_AWAY",
        "ALTER TABLE Z_OUT RENAME TO Z_OUT_AWAY",
    };
    for (const char* breaker : breakers) {
        SCOPED_TRACE(breaker);
        // A new database for each breaker, so the first rename does not affect the second run.
        auto& db = freshDatabase();
        seed(db);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(db.exec(s(breaker)).ok());
        auto context = terminal(testDatabase(), "TERMINAL01");
        QTemporaryDir spool;
        const ConfigStore store(config_.path());
        store.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
        printing::Printing printing(store, spool.path(), false);

        // This overload prints the report itself; on failure it gives no print outcome.
        const DrawerReset r = reset_drawer(*context, printing, kAt, kUs);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.archived.empty());
        EXPECT_FALSE(r.outcome.has_value());
        // The figures after the failed reset still show all ten closed checks, so nothing moved.
        EXPECT_EQ(r.after.closedCount, 10);
        EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 13);
        // All 13 checks and their 26 lines are still live.
        EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS")), 26);
        EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED")), 0);
        // Nothing was printed for a reset that did not take place.
        EXPECT_TRUE(QDir(printing.folderOf(s("slipPrinter"))).entryList({s("*.txt")}).isEmpty());
    }
}

// A check another terminal closes while this one resets is archived whole or
// stays live whole: the live and archived tables together keep every check
// and every line exactly once, and the Z_OUT count is the archived count.
TEST_P(Drawer, ACheckClosedDuringTheResetIsNeverSplit)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = terminal(testDatabase(), "TERMINAL01");
    // A second connection of its own, so the update below runs alongside the reset instead of
    // after it.
    auto other = testDatabase().connectAgain();
    ASSERT_TRUE(other->open());

    // The other terminal closes check 111 on TERMINAL01's name while the reset
    // is under way, on a connection of its own, from a thread.
    std::atomic<bool> closedOk{false};
    std::thread closer([&] {
        const db::ExecResult e = other->exec(
            s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE, TRANSACTION_TYPE = 'CASH' WHERE CHECK_ID = 111"));
        closedOk = e.ok();
    });
    // No document is passed, so nothing is printed; only the archive matters here.
    const DrawerReset r = reset_drawer(*context, kAt, nullptr, kUs);
    // The thread is joined before any result is checked, so the update has finished either way.
    closer.join();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(closedOk.load());

    // Either outcome is allowed, depending on which side ran first; the test only requires that
    // check 111 and its lines are never split between the tables.
    const bool archived = std::find(r.archived.begin(), r.archived.end(), 111) != r.archived.end();
    const qint64 live = countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE CHECK_ID = 111"));
    const qint64 liveLines = countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = 111"));
    const qint64 kept = countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED WHERE CHECK_ID = 111"));
    const qint64 keptLines =
        countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS_CLOSED WHERE CHECK_ID = 111"));
    if (archived) {
        EXPECT_EQ(live + liveLines, 0);
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(keptLines, 2);
    } else {
        EXPECT_EQ(live, 1);
        EXPECT_EQ(liveLines, 2);
        EXPECT_EQ(kept + keptLines, 0);
    }
    const db::Result z = db.query(s("SELECT Z_CHECK_COUNT FROM Z_OUT"));
    ASSERT_EQ(z.size(), 1);
    // Whichever way the race went, the logged count is the number of checks actually archived.
    EXPECT_EQ(z.first()->text(u"Z_CHECK_COUNT"), QString::number(r.archived.size()));
}

// ---- open checks, starting amount, exchange rate ----------------------------------

TEST_P(Drawer, DeletingOpenChecksLogsEachAndTakesTheirLines)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    // Five more open checks on a third terminal, to show that open checks are listed over every
    // terminal.
    for (qint64 id = 301; id <= 305; ++id) {
        addCheck(db, {id, "TERMINAL03", false, "", 1000, 80});
        if (HasFatalFailure()) return;
    }
    auto context = terminal(testDatabase(), "TERMINAL01");
    std::vector<OpenCheck> open = open_checks(context->database());
    // Seven open checks: 111, 202 and 301 to 305.
    ASSERT_EQ(open.size(), 7u);
    EXPECT_EQ(open.front().checkId, 111);
    // The sum takes subtotals only: 2500 + 1500 + 5 × 1000, with no tax.
    EXPECT_EQ(sum_open_checks(open), cents(2500 + 1500 + 5 * 1000));

    for (const OpenCheck& c : open) EXPECT_TRUE(delete_open_check(*context, c.checkId));
    EXPECT_TRUE(open_checks(context->database()).empty());
    // A second delete of the same check reports false.
    EXPECT_FALSE(delete_open_check(*context, 301));  // already gone
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID IN (111, 202, 301, 305)")),
              0);
    // 26 seeded lines + 10 for checks 301 to 305, minus 14 lines of the seven deleted checks,
    // leaves 22.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS")), 22);  // closed checks' lines stay
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = 'Delete Closed Check'")), 8);
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE check_id = '305'")), 1);
}

TEST_P(Drawer, StartingAmountAndExchangeRate)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        db.insert(s("TERMINALS"), {{s("TERMINAL_ID"), s("TERMINAL01")}, {s("STARTING_AMOUNT"), s("1000.00")}}).ok());
    // Text that is not a decimal number, and empty text, are refused, and the stored amount stays
    // 1000.00.
    EXPECT_FALSE(save_starting_amount(db, s("TERMINAL01"), s("12a")));
    EXPECT_FALSE(save_starting_amount(db, s("TERMINAL01"), s("")));
    EXPECT_EQ(read_starting_amount(db, s("TERMINAL01")), *Money::fromDecimal(u"1000.00"));
    EXPECT_TRUE(save_starting_amount(db, s("TERMINAL01"), s("250.5")));
    // The amount is stored as it was typed, "250.5", and is not normalized to "250.50".
    EXPECT_EQ(db.query(s("SELECT STARTING_AMOUNT FROM TERMINALS")).first()->text(u"STARTING_AMOUNT"), s("250.5"));
    // Saving for a terminal without a row succeeds but inserts nothing, as the count below shows.
    EXPECT_TRUE(save_starting_amount(db, s("TERMINAL07"), s("300")));  // no row: nothing stored
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM TERMINALS")), 1);
    // The Z-out shows the amount stored, whatever it is.
    const struct {
        const char* terminal;
        const char* expected;
    } amounts[] = {{"TERMINAL01", "250.50"}, {"TERMINAL07", "1000.00"}};  // no row: the usual amount
    for (const auto& a : amounts)
        EXPECT_EQ(read_starting_amount(db, s(a.terminal)), *Money::fromDecimal(s(a.expected))) << a.terminal;

    // 1.25 comes from CAN_EX_SELL in the seeded PREFERENCES row.
    ASSERT_TRUE(read_exchange_rate(db).has_value());
    EXPECT_DOUBLE_EQ(*read_exchange_rate(db), 1.25);
    EXPECT_TRUE(save_exchange_rate(db, s("1.3725")));
    EXPECT_DOUBLE_EQ(*read_exchange_rate(db), 1.3725);
    // A malformed rate is refused.
    EXPECT_FALSE(save_exchange_rate(db, s("1..3")));
    ASSERT_TRUE(db.exec(s("DELETE FROM PREFERENCES")).ok());
    // Without the PREFERENCES row the rate cannot be read, and a new rate cannot be saved either.
    EXPECT_FALSE(read_exchange_rate(db).has_value());
    EXPECT_FALSE(save_exchange_rate(db, s("1.4")));
}

TEST_P(Drawer, ChecksAndSlipsCarryTheContextsTerminalAndItsZOutArchivesThem)
{
    auto& db = this->db();
    ASSERT_TRUE(
        db.insert(s("USERS"), {{s("USER_ID"), 20001}, {s("FIRST_NAME"), s("Dana")}, {s("LAST_NAME"), s("Reed")}}).ok());
    // The terminal's name is the context's; the store holds no TOUCH SCREEN ID.
    auto context = terminal(testDatabase(), "TERMINAL07");
    ASSERT_EQ(
        context->config().readText(s("Software\\KELDO\\TAMZOPOS\\POS\\CONFIG"), s("TOUCH SCREEN ID"), s("<unset>")),
        s("<unset>"));
    // The orders below are finished as new guest checks.
    context->menu_edit_mode = MenuEditMode::NewGuestCheck;
    std::vector<qint64> stored;
    for (int i = 0; i < 2; ++i) {
        orders::GuestCheck check;
        check.startNewOrder(s("Quick Serve"));
        check.add_guest_check_line(s("REGULAR"), s("Burger"), cents(995), cents(82),
                                   {.itemType = s("REGULAR"), .itemId = 31});
        check.add_guest_check_line(s("REGULAR"), s("Soda"), cents(250), cents(21),
                                   {.itemType = s("REGULAR"), .itemId = 40});
        orders::CheckStamp none;
        // Each finished check is stored under the context's terminal and user.
        const orders::FinishOutcome out = orders::FinishOrder(*context).run(check, none, std::nullopt);
        ASSERT_TRUE(out.ok()) << out.message.toStdString();
        stored.push_back(out.checkId);
    }
    // The second check is split in two slips.
    const std::optional<payment::SplitSource> source = payment::readSplitSource(db, stored[1]);
    ASSERT_TRUE(source);
    payment::SplitBoard board;
    board.load(source->lines);
    board.select(1, 1);
    ASSERT_TRUE(board.move(1, 2));
    const payment::SplitOutcome split =
        payment::storeSplit(db, payment::splitRequestFor(*context, *source, board.slipsToStore()));
    ASSERT_TRUE(split.ok()) << split.message.toStdString();
    // The split check is replaced by two new checks.
    ASSERT_EQ(split.newChecks.size(), 2u);
    // 3 = the first check and the two new ones; the check that was split is no longer there.
    EXPECT_EQ(
        countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE TERMINAL_ID = 'TERMINAL07' AND USER_ID = ?"),
                {qint64(20001)}),
        3);

    // Settled, they are this terminal's shift: the Z-out archives all three.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE, TRANSACTION_TYPE = 'CASH'")).ok());
    printing::PrintDocument doc;
    const DrawerReset r = reset_drawer(*context, kAt, &doc, kUs);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archived, (std::vector<qint64>{stored[0], split.newChecks[0], split.newChecks[1]}));
    // Every check was archived, so no live check remains.
    EXPECT_EQ(countOf(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 0);
}

TEST_P(Drawer, MenuItemPriceEditsSayWhatWasStored)
{
    auto& db = this->db();
    ASSERT_TRUE(db.insert(s("MENU_ITEMS"), {{s("ID"), 7},
                                            {s("MENU_CATEGORY"), s("Soups")},
                                            {s("MENU_ITEM"), s("Chowder")},
                                            {s("PRICE"), QVariant::fromValue(Money::fromCents(650))}})
                    .ok());
    // Each price edit in turn, with the price the item holds after it; refused edits leave the
    // last stored price (8.00), and an unknown item reports zero.
    const struct {
        qint64 id;
        const char* typed;
        PriceEdit::Kind kind;
        qint64 cents;  // the price stored afterwards
    } cases[] = {
        {7, "7.25", PriceEdit::Kind::Stored, 725}, {7, "$8.00", PriceEdit::Kind::Stored, 800},
        {7, "abc", PriceEdit::Kind::Refused, 800}, {7, "-1.00", PriceEdit::Kind::Refused, 800},
        {7, "", PriceEdit::Kind::Refused, 800},    {99, "5.00", PriceEdit::Kind::Failed, 0},
    };
    for (const auto& c : cases) {
        const PriceEdit edit = manager::setMenuItemPrice(db, c.id, s(c.typed));
        EXPECT_EQ(edit.kind, c.kind) << c.typed;
        EXPECT_EQ(edit.price, Money::fromCents(c.cents)) << c.typed;
        // A message is given exactly when the edit did not succeed.
        EXPECT_EQ(edit.message.isEmpty(), edit.ok()) << c.typed;
    }
    // After the whole sequence, item 7 holds the last price that was accepted.
    EXPECT_EQ(db.query(s("SELECT PRICE FROM MENU_ITEMS WHERE ID = 7")).first()->money(u"PRICE"), Money::fromCents(800));

    // The database refuses the write.
    ASSERT_TRUE(db.exec(s("ALTER TABLE MENU_ITEMS RENAME TO MENU_ITEMS_AWAY")).ok());
    const PriceEdit failed = manager::setMenuItemPrice(db, 7, s("9.00"));
    EXPECT_EQ(failed.kind, PriceEdit::Kind::Failed);
    // A failure of the database itself is reported as Failed, with a message that opens with this
    // fixed sentence.
    EXPECT_TRUE(failed.message.startsWith(s("The price could not be stored.")));
}

// Every Drawer test runs once for each engine in kEngines, with engineName naming each run.
INSTANTIATE_TEST_SUITE_P(Engines, Drawer, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
