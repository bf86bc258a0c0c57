// The manager screen: the Z-out button following the cash drawer setting, the
// drawer panel's X and Z modes with their printouts and the reset, the open
// checks grid with its questions, the starting amount and exchange-rate pads,
// the menu-item grid writing prices, shutting down through systemctl with its
// failure reported, the memory figures, and pictures of every panel.

#include "backup/service/backup.h"
#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "manager/frmmanager.h"
#include "printing/printers.h"
#include "ui/widgets.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::manager;

// gtest uses this printer for QString values, so failed comparisons show the strings as quoted
// text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using tamzo::test::s;
// Wraps a cent amount as a Money QVariant, the form the check builder and the database inserts
// take.
QVariant money(qint64 c)
{
    return QVariant::fromValue(Money::fromCents(c));
}

class ManagerScreen : public tamzo::test::ScreenTest {
protected:
    // Temporary spool root given to every Printing object, so each test's printouts land in a
    // folder of their own.
    QTemporaryDir spool;

    // Each test starts with every question answered "yes" and no recorded messages; the slip
    // printer is set to "spool", so printouts become .txt files that spooled() counts.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        test::messages().setAnswer(true);
        test::messages().clear();
        config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
    }
    // Static, so gtest's assertions return only from here; callers check HasFatalFailure
    // afterwards. The drawer flag goes to CASH_DRAWER_A, which decides whether the Z-out button is
    // enabled.
    static void seed(db::Database& db, bool drawer = true)
    {
        ASSERT_TRUE(db.insert(s("PREFERENCES"), {{s("RESTAURANT_NAME"), s("Harbourside Grill")},
                                                 {s("CASH_DRAWER_A"), drawer},
                                                 {s("CASH_DRAWER_B"), false},
                                                 {s("CAN_EX_SELL"), 1.25}})
                        .ok());
        struct C {
            qint64 id;
            const char* terminal;
            bool closed;
            const char* tender;
            qint64 sub, tax;
        };
        // TERMINAL01 has closed checks 11 (cash 10.00 + 0.80) and 12 (card 20.00 + 1.60) and open
        // check 14; TERMINAL02 has closed check 13 and open check 15. The drawer and open-check
        // figures below come from these rows.
        const C checks[] = {{11, "TERMINAL01", true, "CASH", 1000, 80},
                            {12, "TERMINAL01", true, "CC_VISA", 2000, 160},
                            {13, "TERMINAL02", true, "CASH", 500, 40},
                            {14, "TERMINAL01", false, "", 1500, 120},
                            {15, "TERMINAL02", false, "", 700, 56}};
        for (const C& c : checks) {
            test::CheckBuilder(db)
                .id(c.id)
                .terminal(s(c.terminal))
                .closed(c.closed)
                .tender(s(c.tender))
                .totals(money(c.sub), money(c.tax))
                .server(20002.0)
                .table(s("5"))
                .orderType(s("Dine In"))
                .at(QDateTime(QDate(2026, 5, 2), QTime(19, 30, 0)))
                .line(s("Chowder"), money(c.sub))
                .store();
            // Inside a static member the unqualified HasFatalFailure cannot be called, so the
            // gtest one is named in full; a failed store stops seeding.
            if (::testing::Test::HasFatalFailure()) return;
        }
        // Only TERMINAL01 gets a TERMINALS row, with a starting amount of 1000.00, which the
        // starting-amount pad later overwrites.
        ASSERT_TRUE(
            db.insert(s("TERMINALS"), {{s("TERMINAL_ID"), s("TERMINAL01")}, {s("STARTING_AMOUNT"), s("1000.00")}})
                .ok());
        ASSERT_TRUE(db.insert(s("MENU_ITEMS"), {{s("MENU_CATEGORY"), s("Soups")},
                                                {s("MENU_ITEM"), s("Chowder")},
                                                {s("PRICE"), money(650)},
                                                {s("DISABLED"), false}})
                        .ok());
    }
    // The screen runs as user 30003 on TERMINAL01; the Z_OUT USER_ID check and the per-terminal
    // drawer figures rely on both values.
    std::unique_ptr<AppContext> contextFor(const test::TestDatabase& t)
    {
        auto c = std::make_unique<AppContext>(t.info(), config);
        c->current_terminal_id = s("TERMINAL01");
        c->current_user_id = 30003;
        return c;
    }
    // Returns column N of the first row, or -1 when the query fails or returns nothing, so a
    // broken query shows as a wrong count as well as a failed expectation.
    static qint64 count(db::Database& db, const QString& sql)
    {
        const db::Result r = db.query(sql);
        EXPECT_TRUE(r.ok()) << r.status.message.toStdString();
        return r.ok() && !r.empty() ? r.first()->integer(u"N") : -1;
    }
    static QString text(frmManager& m, const char* name) { return m.part<QLabel>(s(name))->text(); }
    // A missing button fails the test with its name rather than crashing on a null pointer.
    static void press(frmManager& m, const QString& name)
    {
        auto* b = m.part<ui::TouchButton>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->press();
    }
    // Counts the .txt files in the slip printer's folder, one for each document printed.
    int spooled(printing::Printing& p) const
    {
        return QDir(p.folderOf(s("slipPrinter"))).entryList({s("*.txt")}).size();
    }
};

TEST_P(ManagerScreen, OpensWithPanelsHiddenAndTheZOutFollowingTheCashDrawer)
{
    // Each pass gets a fresh database so the second seeding does not collide with the first one's
    // rows.
    for (const bool drawer : {true, false}) {
        auto& db = freshDatabase();
        seed(db, drawer);
        if (HasFatalFailure()) return;
        auto context = contextFor(testDatabase());
        printing::Printing printing(config, spool.path(), false);
        frmManager m(*context, printing);
        // The Z-out button is enabled exactly when CASH_DRAWER_A is set.
        EXPECT_EQ(m.part<ui::TouchButton>(s("btnDrawerZ"))->isEnabled(), drawer);
        EXPECT_EQ(text(m, "lblTerminalName"), s("TERMINAL01"));
        for (const char* panel : {"resetCashDrawer", "picmanageClosedChecks", "picExchangeRates", "picMenuItems",
                                  "picShutdown", "picWorkstationOptions", "picDrawerChanged"})
            EXPECT_TRUE(m.part(s(panel))->isHidden()) << panel;
    }
}

TEST_P(ManagerScreen, TicketsWaitingForAPrinterAreMarkedListedRetriedAndDiscarded)
{
    // The test checks only printer state, so one database engine is enough.
    if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "no database in it: one engine is enough";
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    // A kitchen printer nobody answers for: its ticket waits.
    config.writeText(printing::kPrintersKey.toString(), s("PRINTER_A"), s("escpos /nonexistent/lp9"));
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    auto* mark = m.part<ui::StatusMark>(s("btnPrintersWaiting"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isHidden());  // nothing waits

    printing.select_printer(s("PRINTER_A"));
    printing::PrintDocument ticket;
    ticket.printLine(s("2 CLAM CHOWDER"));
    ASSERT_EQ(printing.print(ticket).state, printing::PrintOutcome::State::Waiting);
    // The mark is refreshed after the print and again after the discard so that it reflects the
    // current waiting count.
    mark->refresh();
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(mark->shownCaption(), s("1 job waits for PRINTER_A"));

    // Pressing the mark opens the printers panel, whose grid holds one row per printer with jobs
    // waiting: name, count, and the last error in column 3.
    mark->press();
    EXPECT_FALSE(m.part(s("picPrinters"))->isHidden());
    auto* grid = m.part<QTableWidget>(s("gridPrinters"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), s("PRINTER_A"));
    EXPECT_EQ(grid->item(0, 1)->text(), s("1"));

    press(m, s("btnPrinterRetry"));  // still nobody there
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_TRUE(grid->item(0, 3)->text().contains(s("/nonexistent/lp9"))) << grid->item(0, 3)->text().toStdString();

    // Discarding asks first; with "No" the job stays and the row remains.
    test::messages().setAnswer(false);
    press(m, s("btnPrinterDiscard"));
    EXPECT_EQ(grid->rowCount(), 1);  // "No": nothing set aside
    test::messages().setAnswer(true);
    press(m, s("btnPrinterDiscard"));
    EXPECT_EQ(grid->rowCount(), 0);
    mark->refresh();
    EXPECT_TRUE(mark->isHidden());
    press(m, s("btnPrintersClose"));
    EXPECT_TRUE(m.part(s("picPrinters"))->isHidden());
}

TEST_P(ManagerScreen, DrawerPanelXAndZ)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    // The window must be shown for the isVisible checks below to be true.
    m.show();

    press(m, s("btnDrawerX"));
    EXPECT_TRUE(m.part(s("resetCashDrawer"))->isVisible());
    EXPECT_EQ(text(m, "lblResetDrawer"), s("Drawer Report (X)"));
    EXPECT_TRUE(m.part(s("cmdPrintReport"))->isVisible());
    EXPECT_FALSE(m.part(s("cmdResetDrawer"))->isVisible());
    // Drawer X for TERMINAL01: cash 1000+80 = $10.80, card 2000+160 = $21.60, subtotal 1000+2000 =
    // $30.00, grand total $32.40; open total is checks 14 and 15, 1620+756 = $23.76; all
    // terminals' closed totals are 1080+2160+540 = $37.80.
    EXPECT_EQ(text(m, "resetCash"), s("$10.80"));
    EXPECT_EQ(text(m, "resetCredit"), s("$21.60"));
    EXPECT_EQ(text(m, "lblResetSubtotal"), s("$30.00"));
    EXPECT_EQ(text(m, "resetGrandTotal"), s("$32.40"));
    EXPECT_EQ(text(m, "resetOpenTotal"), s("$23.76"));
    EXPECT_EQ(text(m, "totalAllTerminals"), s("$37.80"));
    EXPECT_EQ(text(m, "lblClosedOrders"), s("2"));
    EXPECT_EQ(text(m, "lblOpenOrders"), s("2"));
    press(m, s("cmdPrintReport"));
    // Printing the X report spools one slip and leaves all five checks in place.
    EXPECT_EQ(spooled(printing), 1);
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 5);

    press(m, s("btnDrawerZ"));
    EXPECT_EQ(text(m, "lblResetDrawer"), s("Drawer Report (Z)"));
    EXPECT_TRUE(m.part(s("cmdResetDrawer"))->isVisible());
    EXPECT_FALSE(m.part(s("cmdPrintReport"))->isVisible());
    // The reset prints the Z report as a second slip, shows the drawer-changed panel and zeroes
    // the figures, and its Z_OUT row keeps the $30.00 subtotal from before the reset.
    press(m, s("cmdResetDrawer"));
    EXPECT_EQ(spooled(printing), 2);
    EXPECT_TRUE(m.part(s("picDrawerChanged"))->isVisible());
    EXPECT_EQ(text(m, "lblClosedOrders"), s("0"));
    EXPECT_EQ(text(m, "lblResetSubtotal"), s("$0.00"));
    EXPECT_EQ(text(m, "lblResetDrawer"), s("Drawer Report (Z)"));
    const db::Result z = db.query(s("SELECT * FROM Z_OUT"));
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z.first()->text(u"Z_SUBTOTAL"), s("$30.00"));
    EXPECT_EQ(z.first()->integer(u"USER_ID"), 30003);

    // The starting amount: a wrong text is not saved and the pad stays.
    press(m, s("btnChangeStartingAmount"));
    EXPECT_TRUE(m.part(s("picNewAmount"))->isVisible());
    // Key 10 types a decimal point, so 2, 5, 10, 10 gives "25..", which is refused, and the pad
    // stays open.
    for (const char* key : {"btnAmtNum_2", "btnAmtNum_5", "btnAmtNum_10", "btnAmtNum_10"}) press(m, s(key));
    EXPECT_EQ(m.part<QLineEdit>(s("txtNewStartingAmount"))->text(), s("25.."));
    press(m, s("btnNewStartingAmount"));
    EXPECT_TRUE(m.part(s("picNewAmount"))->isVisible());
    // Backspace removes the second point; adding 5 gives "25.5", which is saved to TERMINALS as
    // "25.5" and shown as $25.50.
    press(m, s("btnAmtBack"));
    press(m, s("btnAmtNum_5"));
    press(m, s("btnNewStartingAmount"));
    EXPECT_FALSE(m.part(s("picNewAmount"))->isVisible());
    EXPECT_EQ(m.part<QLineEdit>(s("txtStartingAmount"))->text(), s("$25.50"));
    EXPECT_EQ(db.query(s("SELECT STARTING_AMOUNT FROM TERMINALS")).first()->text(u"STARTING_AMOUNT"), s("25.5"));
    // Acknowledging the shift change closes the drawer-changed panel.
    press(m, s("btnShiftChanged"));
    EXPECT_FALSE(m.part(s("picDrawerChanged"))->isVisible());
}

TEST_P(ManagerScreen, OpenChecksPrintAndVoid)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    m.show();
    press(m, s("btnOpenChecks"));
    // The grid lists the open checks of every terminal, 14 then 15; row 1 is check 15 with $7.00,
    // and the total 15.00 + 7.00 = $22.00 is made of subtotals without tax.
    auto* grid = m.part<QTableWidget>(s("GridEX2"));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), s("14"));
    EXPECT_EQ(grid->item(1, 3)->text(), s("$7.00"));
    EXPECT_EQ(text(m, "lblOpenChecksTotal"), s("$22.00"));
    // Voiding needs a selected row, so the button starts disabled.
    EXPECT_FALSE(m.part(s("btnVoidSelected"))->isEnabled());

    grid->selectRow(1);
    EXPECT_TRUE(m.part(s("printSelectedCheck"))->isEnabled());
    // Printing the selected check uses up the selection and disables the button again; printing
    // all open checks then adds one slip for each of the two checks, making three.
    press(m, s("printSelectedCheck"));
    EXPECT_EQ(spooled(printing), 1);
    EXPECT_FALSE(m.part(s("printSelectedCheck"))->isEnabled());
    press(m, s("printOpenChecks"));
    EXPECT_EQ(spooled(printing), 3);

    // No: nothing is deleted.
    test::messages().setAnswer(false);
    grid->selectRow(1);
    press(m, s("btnVoidSelected"));
    EXPECT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].title, s("Void Check Confirmation"));
    // Yes: check 15 goes with its line.
    test::messages().setAnswer(true);
    EXPECT_FALSE(m.part(s("btnVoidSelected"))->isEnabled());  // disabled until a row is chosen again
    grid->clearSelection();
    grid->selectRow(1);
    // Voiding check 15 removes its row and its detail lines, and the total falls to check 14's
    // $15.00.
    press(m, s("btnVoidSelected"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(text(m, "lblOpenChecksTotal"), s("$15.00"));
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = 15")), 0);
    // Voiding all removes check 14; each void is logged as one OPERATIONS row, giving two, and the
    // three closed checks remain.
    press(m, s("btnVoidAllChecks"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(text(m, "lblOpenChecksTotal"), s("$0.00"));
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = 'Delete Closed Check'")), 2);
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 3);
}

TEST_P(ManagerScreen, ExchangeRateAndMenuPrices)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    m.show();
    // Opens the exchange-rate pad, which shows the stored CAN_EX_SELL of 1.25.
    press(m, s("ISButtonLW6"));
    auto* rate = m.part<QLineEdit>(s("txtCanadianExchangeRate"));
    EXPECT_EQ(rate->text(), s("1.25"));
    // Two backspaces leave "1.", then 4 and 0 give "1.40"; Enter saves 1.4 and closes the pad.
    press(m, s("btnBKSP"));
    press(m, s("btnBKSP"));
    press(m, s("btnNumberPad_4"));
    press(m, s("btnNumberPad_0"));
    press(m, s("btnEnter"));
    EXPECT_FALSE(m.part(s("picExchangeRates"))->isVisible());
    EXPECT_DOUBLE_EQ(db.query(s("SELECT CAN_EX_SELL FROM PREFERENCES")).first()->number(u"CAN_EX_SELL"), 1.4);

    // The menu grid has price in column 2 and the disabled flag as a check box in column 3;
    // editing either cell writes to MENU_ITEMS at once, with no message.
    press(m, s("btnShowMenu"));
    auto* grid = m.part<QTableWidget>(s("GridEX1"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), s("$6.50"));
    test::messages().clear();
    grid->item(0, 2)->setText(s("7.25"));
    grid->item(0, 3)->setCheckState(Qt::Checked);
    const db::Result item = db.query(s("SELECT PRICE, DISABLED FROM MENU_ITEMS"));
    EXPECT_EQ(item.first()->money(u"PRICE"), Money::fromCents(725));
    EXPECT_TRUE(item.first()->yesNo(u"DISABLED"));
    EXPECT_TRUE(test::messages().messages().empty());

    // A price that is refused: a message, and the cell shows the stored price again.
    grid->item(0, 2)->setText(s("seven"));
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("\"seven\" is not a price. Type an amount of $0.00 or more."));
    EXPECT_EQ(grid->item(0, 2)->text(), s("$7.25"));
    EXPECT_EQ(db.query(s("SELECT PRICE FROM MENU_ITEMS")).first()->money(u"PRICE"), Money::fromCents(725));
}

TEST_P(ManagerScreen, ShutdownRunsSystemctlAndReportsFailure)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    std::vector<QStringList> ran;
    bool works = true;
    // The runner records each command instead of running it; when works is false it reports
    // "Access denied" through the error out-parameter.
    m.setCommandRunner([&](const QString& program, const QStringList& args, QString* error) {
        ran.push_back(QStringList{program} + args);
        if (!works) *error = s("Access denied");
        return works;
    });
    QSignalSpy quit(&m, &frmManager::quitRequested), all(&m, &frmManager::closeAllRequested);
    m.show();
    // Button 1 only asks the program to quit, with no command; buttons 2 and 3 power off and
    // reboot through systemctl with --force, each also asking every window to close.
    press(m, s("btnShutDown_Program"));
    press(m, s("btnShutdownSequence_1"));
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(ran.empty());
    press(m, s("btnShutdownSequence_2"));
    press(m, s("btnShutdownSequence_3"));
    EXPECT_EQ(all.count(), 2);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0], (QStringList{s("systemctl"), s("poweroff"), s("--force")}));
    EXPECT_EQ(ran[1], (QStringList{s("systemctl"), s("reboot"), s("--force")}));
    EXPECT_TRUE(test::messages().messages().empty());
    // A failing command shows one message that includes the runner's error text.
    works = false;
    press(m, s("btnShutdownSequence_2"));
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(test::messages().messages()[0].text.contains(s("Access denied")));
}

TEST_P(ManagerScreen, MemoryFiguresAndTheTimerOnlyWhileOpen)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    m.show();
    press(m, s("btnDiagnostics"));
    press(m, s("btnMemoryUsage"));
    // The memory timer runs only while the memory panel is open; closing the panel stops it.
    const QTimer* timer = &m.memoryTimer();
    EXPECT_TRUE(timer->isActive());
    // Field 0 holds a percentage and field 1 a positive amount; both come from the running
    // machine, so only their ranges are checked.
    const qint64 percent = m.part<QLineEdit>(s("txtMemory_0"))->text().toLongLong();
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    EXPECT_GT(m.part<QLineEdit>(s("txtMemory_1"))->text().toLongLong(), 0);
    press(m, s("btnClose"));
    EXPECT_FALSE(timer->isActive());

    // Opening the data sources is logged as a "Configure ODBC Data Sources" operation.
    press(m, s("btnDataSources"));
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = 'Configure ODBC Data Sources'")), 1);
}

TEST_P(ManagerScreen, ClearDatabaseEmptiesTheSalesHistoryAfterABackupOnYes)
{
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    // A Z reset before the screen opens leaves a Z_OUT row, so the clearing has more than checks
    // to remove.
    ASSERT_TRUE(reset_drawer(*context, QDateTime::currentDateTime(), nullptr).ok);
    frmManager m(*context, printing);
    m.show();
    press(m, s("btnDiagnostics"));
    // Sums the rows of the five sales tables, open and closed checks and their details plus Z_OUT.
    const auto sales = [&] {
        int n = 0;
        for (const char* table : {"GUEST_CHECK_MASTER", "GUEST_CHECK_DETAILS", "GUEST_CHECK_MASTER_CLOSED",
                                  "GUEST_CHECK_DETAILS_CLOSED", "Z_OUT"})
            n += count(db, s("SELECT COUNT(*) AS N FROM ") + s(table));
        return n;
    };
    const int before = sales();
    ASSERT_GT(before, 0);

    // No: nothing changes.
    test::messages().setAnswer(false);
    press(m, s("btnClearDatabase"));
    EXPECT_EQ(sales(), before);

    // Yes, but no backup can be made: nothing is cleared.
    test::messages().setAnswer(true);
    // A folder under /proc cannot be created, so the backup fails; the messages are the question
    // and then the failure report, and nothing is cleared.
    backup::storeBackupPath(config, s("/proc/tamzo-no-such-folder"));
    test::messages().clear();
    press(m, s("btnClearDatabase"));
    EXPECT_EQ(sales(), before);
    ASSERT_EQ(test::messages().messages().size(), 2u);
    EXPECT_TRUE(test::messages().messages()[1].text.contains(s("no backup could be made")));

    // Yes with a backup: the sales history goes, menu, staff and settings stay,
    // and the clearing is on record.
    QTemporaryDir backups;
    backup::storeBackupPath(config, backups.path());
    const int items = count(db, s("SELECT COUNT(*) AS N FROM MENU_ITEMS"));
    const int users = count(db, s("SELECT COUNT(*) AS N FROM USERS"));
    test::messages().clear();
    // With a working backup folder the sales tables are emptied, OPERATIONS keeps only the
    // clearing record, menu items and users stay, and a .BAK file appears in the folder.
    press(m, s("btnClearDatabase"));
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM OPERATIONS")), 1);
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = 'Clear Database'")), 1);
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM MENU_ITEMS")), items);
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM USERS")), users);
    EXPECT_FALSE(QDir(backups.path()).entryList({s("*.BAK")}, QDir::Files).isEmpty());
    ASSERT_EQ(test::messages().messages().size(), 2u);
    EXPECT_EQ(test::messages().messages()[1].text, s("Database Cleared!"));
}

// Pictures for review (scripts/screenshots.sh).
TEST_P(ManagerScreen, Screenshots)
{
    // The screenshot folder must be set for this test to run.
    const QString shots = test::screenshotFolder();
    ASSERT_FALSE(shots.isEmpty());
    auto& db = this->db();
    seed(db);
    if (HasFatalFailure()) return;
    QDir().mkpath(shots);
    auto context = contextFor(testDatabase());
    printing::Printing printing(config, spool.path(), false);
    frmManager m(*context, printing);
    // The runner reports success without running anything, so opening the shutdown panel can never
    // reach systemctl.
    m.setCommandRunner([](const QString&, const QStringList&, QString*) { return true; });
    m.resize(800, 600);
    m.show();
    auto shot = [&](const char* button, const char* file) {
        if (button) press(m, s(button));
        EXPECT_TRUE(m.grab().save(shots + s("/manager_") + s(file) + s(".png")));
    };
    shot(nullptr, "start");
    shot("btnDrawerX", "drawer_x");
    shot("btnOpenChecks", "open_checks");
    shot("ISButtonLW6", "exchange_rate");
    shot("btnShowMenu", "menu_items");
    press(m, s("btnHideMenuItems"));
    shot("btnBackupDB", "backup");
    press(m, s("btnHidePicDBBackup"));
    shot("btnDataSource", "data_source");
    press(m, s("btnHideSettings"));
    shot("btnLanguages", "languages");
    press(m, s("btnHidePicLanguage"));
    shot("ctPush4", "multimedia");
    press(m, s("btnHideMultimedia"));
    shot("btnDiagnostics", "workstation");
    shot("btnMemoryUsage", "memory");
    press(m, s("btnClose"));
    shot("btnTerminalSettings", "terminal_settings");
    press(m, s("btnHideRegistry"));
    shot("btnShutDown_Program", "shutdown");
    press(m, s("btnHidePicShutdown"));
    shot("btnDisplay800x600", "display");
    // Z mode is selected before the reset so the reset picture shows the drawer-changed panel, and
    // the starting-amount pad is opened from that state.
    press(m, s("btnDrawerZ"));
    shot("cmdResetDrawer", "drawer_reset");
    shot("btnChangeStartingAmount", "starting_amount");
}

// The suite is instantiated for SQLite only, with each parameter named by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, ManagerScreen, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
