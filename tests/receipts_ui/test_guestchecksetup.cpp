// The back office's "Guest Check Setup" window: it shows the stored guest
// check options, saves every line, switch and option into the first
// PREFERENCES row and shows what was stored, and its test print is the guest
// check layout with sample data as the options are stored.

#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "core/context.h"
#include "printing/printers.h"
#include "receipts/xbo_frmguestchecksetup.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::receipts;

namespace {

using tamzo::test::s;

// Fixture for the window's tests: each test gets the base's db(), context() and config, plus its
// own temporary spool folder that Printing writes jobs into.
class GuestCheckSetup : public tamzo::test::ScreenTest {
protected:
    // Handed to Printing as its spool path; since gtest builds the fixture anew for each test, a
    // test print finds only its own job files.
    QTemporaryDir spool;

    // Two settings rows: only the first is the restaurant's.
    static void addPreferences(db::Database& db)
    {
        // The restaurant's row is inserted first so that it gets the lower ID; storedRow then
        // finds it with ORDER BY ID ASC and the other row with DESC. SECOND_LINE is stored as
        // null, and the other enable switches are left unset. ASSERT_TRUE inside this void helper
        // returns only from the helper, so the calling test keeps going after a failed insert.
        for (const char* first : {"Tamzo Grill", "Second Row"})
            ASSERT_TRUE(db.insert(s("PREFERENCES"),
                                  {{s("FIRST_LINE"), s(first)},
                                   {s("FIRST_LINE_ENABLE"), true},
                                   {s("SECOND_LINE"), QVariant()},
                                   {s("THIRD_LINE"), s("Springfield")},
                                   {s("LAST_LINE"), s("Thank You!")},
                                   {s("LAST_LINE_ENABLE"), true},
                                   {s("PRINT_BARCODE"), true},
                                   {s("TAX_RATE_A"), 0.0825}},
                                  s("ID"))
                            .ok());
    }
    // Returns the first row of PREFERENCES in the given ID order, so "ASC" is the restaurant's row
    // and "DESC" the second one. The order text is pasted into the SQL, so only those two words
    // are passed. On a failed or empty query it records a failure and returns an empty Row, so
    // later checks fail on values rather than dereferencing nothing.
    static db::Row storedRow(db::Database& db, const char* order)
    {
        const db::Result r = db.query(s("SELECT * FROM PREFERENCES ORDER BY ID ") + s(order));
        EXPECT_TRUE(r.ok() && !r.empty());
        return r.empty() ? db::Row() : r.rows.front();
    }
};

// Covers the whole load, save and reload cycle against the first row, then checks that the exit
// button emits closed and hides the window.
TEST_P(GuestCheckSetup, ShowsSavesAndReloadsTheFirstSettingsRow)
{
    auto& db = this->db();
    addPreferences(db);
    auto& context = this->context();
    // The window needs a Printing, which is built on the spool folder even though nothing is
    // printed here.
    printing::Printing printing(config, spool.path(), false);
    // Building the window loads the first row into the controls, so the checks right after it need
    // no other step.
    xBO_frmGuestCheckSetup window(context, printing);
    EXPECT_EQ(window.windowTitle(), s("Guest Check Setup"));

    EXPECT_EQ(test::control<QLineEdit>(window, "txtGuestCheckFirstLine")->text(), s("Tamzo Grill"));
    EXPECT_TRUE(test::control<QCheckBox>(window, "ckGuestCheckFirstLine")->isChecked());
    EXPECT_TRUE(test::control<QLineEdit>(window, "txtGuestCheckSecondLine")->text().isEmpty());  // null
    // SECOND_LINE_ENABLE and PRINT_LOGO were never written by addPreferences, so their boxes start
    // unchecked.
    EXPECT_FALSE(test::control<QCheckBox>(window, "ckGuestCheckSecondLine")->isChecked());
    EXPECT_EQ(test::control<QLineEdit>(window, "txtGuestCheckThirdLine")->text(), s("Springfield"));
    EXPECT_EQ(test::control<QLineEdit>(window, "txtGuestCheckLastLine")->text(), s("Thank You!"));
    EXPECT_TRUE(test::control<QCheckBox>(window, "ckPrintBarcode")->isChecked());
    EXPECT_FALSE(test::control<QCheckBox>(window, "ckPrintLogo")->isChecked());

    // Every box and text changes; the stored row follows and the window shows it.
    const std::vector<std::pair<QLineEdit*, const char*>> texts = {
        {test::control<QLineEdit>(window, "txtGuestCheckFirstLine"), "Joe's Diner"},
        {test::control<QLineEdit>(window, "txtGuestCheckSecondLine"), "12 Main St"},
        {test::control<QLineEdit>(window, "txtGuestCheckThirdLine"), ""},
        {test::control<QLineEdit>(window, "txtGuestCheckThirdLastLine"), "Tips are welcome"},
        {test::control<QLineEdit>(window, "txtGuestCheckSecondLastLine"), "See you soon"},
        {test::control<QLineEdit>(window, "txtGuestCheckLastLine"), "www.joes.example"},
    };
    // The third line is emptied on purpose: the save must store empty text and not keep the old
    // value.
    for (const auto& [box, text] : texts) box->setText(s(text));
    // toggle flips each box from its loaded state, so the expected switches are the inverse of the
    // start. The first-line and last-line enables and PRINT_BARCODE were true and become false;
    // the rest were unset and become true.
    for (QCheckBox* box :
         {test::control<QCheckBox>(window, "ckGuestCheckFirstLine"),
          test::control<QCheckBox>(window, "ckGuestCheckSecondLine"),
          test::control<QCheckBox>(window, "ckGuestCheckThirdLine"),
          test::control<QCheckBox>(window, "ckGuestCheckThirdLastLine"),
          test::control<QCheckBox>(window, "ckGuestCheckSecondLastLine"),
          test::control<QCheckBox>(window, "ckGuestCheckLastLine"),
          test::control<QCheckBox>(window, "ckPrintModifiers"),
          test::control<QCheckBox>(window, "ckPrintCreditCardInfo"),
          test::control<QCheckBox>(window, "ckPrintTimeOnBottom"), test::control<QCheckBox>(window, "ckPrintLogo"),
          test::control<QCheckBox>(window, "ckPrintBarcode")})
        box->toggle();
    // Saving writes every text and box into the first row, and the window then shows the stored
    // values again.
    test::control<ui::TouchButton>(window, "btnSaveChanges")->click();

    const db::Row row = storedRow(db, "ASC");
    const struct {
        const char* column;
        const char* text;
    } expectedTexts[] = {{"FIRST_LINE", "Joe's Diner"},
                         {"SECOND_LINE", "12 Main St"},
                         {"THIRD_LINE", ""},
                         {"THIRD_LAST_LINE", "Tips are welcome"},
                         {"SECOND_LAST_LINE", "See you soon"},
                         {"LAST_LINE", "www.joes.example"}};
    for (const auto& e : expectedTexts) EXPECT_EQ(row.text(s(e.column)), s(e.text)) << e.column;
    const struct {
        const char* column;
        bool on;
    } expectedSwitches[] = {{"FIRST_LINE_ENABLE", false},      {"SECOND_LINE_ENABLE", true},
                            {"THIRD_LINE_ENABLE", true},       {"THIRD_LAST_LINE_ENABLE", true},
                            {"SECOND_LAST_LINE_ENABLE", true}, {"LAST_LINE_ENABLE", false},
                            {"PRINT_MODIFIERS", true},         {"PRINT_CREDIT_CARD_INFO", true},
                            {"PRINT_TIME_ON_BOTTOM", true},    {"PRINT_LOGO", true},
                            {"PRINT_BARCODE", false}};
    // yesNo reads each stored switch back as a bool, and the streamed column name identifies the
    // failing entry.
    for (const auto& e : expectedSwitches) EXPECT_EQ(row.yesNo(s(e.column)), e.on) << e.column;
    // The rest of the row and the second row are untouched.
    EXPECT_DOUBLE_EQ(row.number(u"TAX_RATE_A"), 0.0825);
    // DESC picks the higher ID, the second row, whose first line must still be its own.
    EXPECT_EQ(storedRow(db, "DESC").text(u"FIRST_LINE"), s("Second Row"));

    // The window shows what is stored: another terminal's change shows after a save.
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET PRINT_LOGO = FALSE")).ok());
    // The UPDATE turned PRINT_LOGO off in the database while the box was still checked. This save
    // writes the box's true back over it, and the reloaded window then agrees with the stored row.
    test::control<ui::TouchButton>(window, "btnSaveChanges")->click();
    EXPECT_TRUE(test::control<QCheckBox>(window, "ckPrintLogo")->isChecked());
    EXPECT_TRUE(storedRow(db, "ASC").yesNo(u"PRINT_LOGO"));
    EXPECT_EQ(test::control<QLineEdit>(window, "txtGuestCheckFirstLine")->text(), s("Joe's Diner"));

    // The spy is attached before the click so the emitted closed signal is counted; show() comes
    // first so that the isVisible check means something.
    QSignalSpy closed(&window, &xBO_frmGuestCheckSetup::closed);
    window.show();
    test::control<ui::TouchButton>(window, "btnExit")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
}

// With PREFERENCES empty, the window loads blank controls and a save finds no row to write. No row
// appears, the typed values give way to the stored nothing, and lblStatus carries a message.
TEST_P(GuestCheckSetup, WithoutASettingsRowNothingIsSaved)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    xBO_frmGuestCheckSetup window(context, printing);
    EXPECT_TRUE(test::control<QLineEdit>(window, "txtGuestCheckFirstLine")->text().isEmpty());
    test::control<QLineEdit>(window, "txtGuestCheckFirstLine")->setText(s("Lost"));
    test::control<QCheckBox>(window, "ckPrintLogo")->setChecked(true);
    test::control<ui::TouchButton>(window, "btnSaveChanges")->click();
    const db::Result count = db.query(s("SELECT COUNT(*) AS N FROM PREFERENCES"));
    ASSERT_TRUE(count.ok());
    // COUNT(*) always returns one row, so first() has a row to read.
    EXPECT_EQ(count.first()->integer(u"N"), 0);
    // The window shows what is stored: nothing.
    EXPECT_TRUE(test::control<QLineEdit>(window, "txtGuestCheckFirstLine")->text().isEmpty());
    EXPECT_FALSE(test::control<QCheckBox>(window, "ckPrintLogo")->isChecked());
    EXPECT_FALSE(test::control<QLabel>(window, "lblStatus")->text().isEmpty());
}

// The test print reads the stored row and not the controls. The unsaved first line is ignored, and
// the stored first and last lines appear. Springfield, whose THIRD_LINE_ENABLE was never set, is
// absent.
TEST_P(GuestCheckSetup, TestPrintIsTheSampleCheckWithTheStoredOptions)
{
    auto& db = this->db();
    addPreferences(db);
    // One printer, slipPrinter, is written into config before the context and Printing are made
    // from it.
    config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    xBO_frmGuestCheckSetup window(context, printing);

    // An unsaved change plays no part.
    test::control<QLineEdit>(window, "txtGuestCheckFirstLine")->setText(s("Not Saved Yet"));
    test::control<ui::TouchButton>(window, "btnTestPrint")->click();
    // The test print makes the configured printer the current one.
    EXPECT_EQ(printing.currentPrinter(), s("slipPrinter"));

    const QDir folder(printing.folderOf(s("slipPrinter")));
    // Exactly one .txt job must be in the printer's folder; the spool is new for each test, so no
    // older job can be counted.
    const QStringList jobs = folder.entryList({s("*.txt")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile job(folder.filePath(jobs.front()));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(job.readAll());
    // The sample check carries fixed sample values for the table, service type, server, guest
    // count and check number. The check number also appears between asterisks as the barcode text,
    // since PRINT_BARCODE is stored true.
    for (const char* expected : {"Tamzo Grill", "Table: 21", "QUICK SERVE", "Server: Jane Doe", "1 Guest",
                                 "GUEST CHECK# 123456", "*123456*", "Thank You!"})
        EXPECT_TRUE(text.contains(s(expected))) << expected << "\n" << text.toStdString();
    // The sample check lists the test menu item four times.
    EXPECT_EQ(text.count(s("Test Menu Item")), 4) << text.toStdString();
    for (const char* absent : {"Not Saved Yet", "Springfield", "CUSTOMER INFORMATION"})
        EXPECT_FALSE(text.contains(s(absent))) << absent;
    // After printing, the status line names the printer used.
    EXPECT_TRUE(test::control<QLabel>(window, "lblStatus")->text().contains(s("slipPrinter")));
}

// This suite is instantiated for SQLite only, each instance named by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, GuestCheckSetup, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace

// A picture of the window on the demo restaurant for review
// (scripts/screenshots.sh).
TEST(GuestCheckSetupPicture, Screenshots)
{
    // Draws the window on a fresh SQLite database filled with the demo data and saves it as a PNG;
    // it fails if no screenshot folder is given.
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    auto holder = tamzo::test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(holder);
    // The demo is loaded in one transaction, so a failed load leaves the database as it was.
    ASSERT_TRUE(holder->db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
    QTemporaryDir configDir, spool;
    ConfigStore config(configDir.path());
    // The context is built from the database's connection info and a config kept in a temporary
    // folder.
    AppContext context(holder->info(), config);
    printing::Printing printing(config, spool.path(), false);
    xBO_frmGuestCheckSetup window(context, printing);
    window.show();
    // mkpath creates the folder and any missing parents before the image is saved into it.
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(s("guest_check_setup.png"))));
}
