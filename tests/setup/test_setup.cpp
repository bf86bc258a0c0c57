// The terminal setup window and the Cash Drawer Setup window: every value
// shown from the store and saved back, the defaults of a fresh machine, the
// messages, the drawer code boxes that follow their count, and the test button
// that opens the drawer with the stored settings.

#include "setup/frmcashdrawers.h"
#include "setup/frmsetup.h"

#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "printing/printers.h"
#include "ui/widgets.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using tamzo::ConfigStore;
using tamzo::ui::MessageIcon;
// Gives the messages the shared test recorder has collected; SetUp clears the recorder, so each
// test sees only the messages its own clicks produced.
static const std::vector<tamzo::ui::MessageRecord>& recordedMessages()
{
    return tamzo::test::messages().messages();
}
using tamzo::setup::frmSetup;
using tamzo::setup::xBO_frmCashDrawers;
namespace test = tamzo::test;
namespace ui = tamzo::ui;

namespace {

// The four keys the store groups values under, passed to ConfigStore exactly as written; every
// SettingRow names one of them as its key.
const QString kDb = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB");
const QString kConfig = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\CONFIG");
const QString kDrawers = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\EQUIP\\CASH DRAWERS");
const QString kChart = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\SEATINGCHART");

// One stored value and the control that shows it: what a test stores before
// opening the window, what it puts into the control before saving, and what a
// fresh machine shows.
struct SettingRow {
    QString key;
    QString name;
    QString control;
    // All three values are compared as text in the store's terms, so a radio pair or the engine
    // list is written the way shown() reports it: DB ROLE 1 means the second radio button is
    // checked.
    QString loaded;
    QString saved;
    QString fresh;
};

// Builds 53 rows: 13 named settings, then 24 hour rows, then 16 drawer code rows.
std::vector<SettingRow> settingRows()
{
    std::vector<SettingRow> rows = {
        {kDb, "DB ROLE", "Option1", "1", "0", "1"},
        // Saving as the server still stores the path, empty or not.
        {kDb, "DB PATH", "txtServerPath", "/mnt/tamzo", "", ""},
        // A name typed by hand, not in the list, is stored as typed.
        {kConfig, "TOUCH SCREEN ID", "cboTerminalName", "TERMINAL07", "KITCHEN PC", "TERMINAL01"},
        {kConfig, "RESTAURANT NAME", "txtRestaurantName", "Chez Nous", "Luigi's & Sons", "Demo Restaurant"},
        {kDrawers, "OPEN_CODE_A_CODES", "cboCashDrawerOneCodes", "5", "8", "1"},
        {kDrawers, "OPEN_CODE_B_CODES", "cboCashDrawerTwoCodes", "3", "2", "1"},
        {kDrawers, "NUMBER_DRAWERS", "cboNumberDrawers", "2", "1", "0"},
        {kChart, "DEFAULT", "cboDefaultSeatingChart", "4", "5", "1"},
        {kDb, "DB ENGINE", "cboDbEngine", "POSTGRESQL", "SQLITE", "SQLITE"},
        {kDb, "PG HOST", "txtPgHost", "db.local", "10.0.0.5", "localhost"},
        {kDb, "PG PORT", "txtPgPort", "5433", "6543", "5432"},
        {kDb, "PG DATABASE", "txtPgDatabase", "pos", "pos2", "tamzo"},
        {kDb, "PG USER", "txtPgUser", "tamzo", "cashier", ""},
    };
    // Hours alternate so that a swapped or shifted control fails: HOUR_07 loads 1 and saves 0,
    // HOUR_08 loads 0 and saves 1, and a fresh machine shows 0 for every hour.
    for (int h = 0; h < 24; ++h) {
        // The stored name is padded to two digits (HOUR_05), but the control number is not
        // (cbo_5).
        const QString name = QStringLiteral("HOUR_%1").arg(h, 2, 10, QLatin1Char('0'));
        const bool odd = h % 2 == 1;
        rows.push_back({kDrawers, name, QStringLiteral("cbo_%1").arg(h), odd ? "1" : "0", odd ? "0" : "1", "0"});
    }
    // Drawer A's codes use boxes 1 to 8 and drawer B's boxes 9 to 16. Loaded values are 21–28 and
    // 41–48, and saved values are 201–208 and 101–108, except that A's first code saves "abc" and
    // B's eighth saves empty.
    for (int i = 1; i <= 8; ++i) {
        // Codes are stored as typed, numbers or not.
        rows.push_back({kDrawers, QStringLiteral("OPEN_CODE_A_%1").arg(i),
                        QStringLiteral("txtCashDrawerCode_%1").arg(i), QString::number(20 + i),
                        i == 1 ? "abc" : QString::number(200 + i), "0"});
        // The B box number is offset by eight, so OPEN_CODE_B_3 lives in txtCashDrawerCode_11.
        rows.push_back({kDrawers, QStringLiteral("OPEN_CODE_B_%1").arg(i),
                        QStringLiteral("txtCashDrawerCode_%1").arg(8 + i), QString::number(40 + i),
                        i == 8 ? "" : QString::number(100 + i), "0"});
    }
    return rows;
}

// The "<missing>" default tells a value that was never written apart from one stored empty, such
// as DB PATH saved as "".
QString stored(const ConfigStore& config, const SettingRow& row)
{
    return config.readText(row.key, row.name, QStringLiteral("<missing>"));
}

// The value a control shows, in the store's terms.
QString shown(QWidget* form, const QString& control)
{
    // Option1 is two radio buttons: a checked Option1_0 reads as "0" and anything else as "1",
    // which matches how DB ROLE is stored.
    if (control == u"Option1")
        return form->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->isChecked() ? QStringLiteral("0")
                                                                                        : QStringLiteral("1");
    // The engine list is read by index, not text: index 1 is POSTGRESQL and every other index is
    // SQLITE.
    if (control == u"cboDbEngine")
        return form->findChild<QComboBox*>(control)->currentIndex() == 1 ? QStringLiteral("POSTGRESQL")
                                                                         : QStringLiteral("SQLITE");
    // A combo box wins over a line edit of the same name; a name that matches neither control
    // records a failure and returns empty.
    if (auto* list = form->findChild<QComboBox*>(control)) return list->currentText();
    if (auto* field = form->findChild<QLineEdit*>(control)) return field->text();
    ADD_FAILURE() << "no control " << control.toStdString();
    return {};
}

void setShown(QWidget* form, const QString& control, const QString& value)
{
    if (control == u"Option1") {
        // click() emits clicked just as a user's press would, which setChecked does not, so the
        // window's own reactions to the role choice run.
        form->findChild<QRadioButton*>(value == u"0" ? QStringLiteral("Option1_0") : QStringLiteral("Option1_1"))
            ->click();
        return;
    }
    if (control == u"cboDbEngine") {
        form->findChild<QComboBox*>(control)->setCurrentIndex(value == u"POSTGRESQL" ? 1 : 0);
        return;
    }
    if (auto* list = form->findChild<QComboBox*>(control)) {
        // An editable list accepts any text, which is how a terminal name that is not in the list
        // reaches the store; a fixed list must already contain the value.
        if (list->isEditable()) {
            list->setCurrentText(value);
        } else {
            // Inside a void helper, ASSERT only returns from the helper: the failure is recorded
            // and the calling test continues.
            ASSERT_GE(list->findText(value), 0) << control.toStdString() << " has no entry " << value.toStdString();
            list->setCurrentIndex(list->findText(value));
        }
        return;
    }
    auto* field = form->findChild<QLineEdit*>(control);
    ASSERT_NE(field, nullptr) << control.toStdString();
    field->setText(value);
}

// The counts must match before any pair is compared, so one extra or one missing message fails the
// test; the pairs are then checked in the order they were shown.
void expectMessages(const std::vector<std::tuple<QString, QString, MessageIcon>>& expected)
{
    const auto& records = recordedMessages();
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].text, std::get<0>(expected[i]));
        EXPECT_EQ(records[i].title, std::get<1>(expected[i]));
        EXPECT_EQ(records[i].icon, std::get<2>(expected[i]));
    }
}

// These are the exact texts and titles the windows show, compared as whole strings.
const QString kSaved = QStringLiteral("Registry Update Successful. Please restart Tamzo POS to use the new settings.");
const QString kSavedTitle = QStringLiteral("Tamzo POS Update Status");
const QString kSaveError = QStringLiteral("An error has occurred. Please check the values and try again.");
const QString kErrorTitle = QStringLiteral("Tamzo POS Registry Update Error");

class SetupWindow : public ::testing::Test {
protected:
    // Clears the shared recorder before each test; left over messages from earlier tests would
    // break the counts in expectMessages.
    void SetUp() override { tamzo::test::messages().clear(); }

    // dir is declared before config, so the store is built from a folder that already exists.
    QTemporaryDir dir;
    ConfigStore config{dir.path()};

    // A configuration folder that cannot be written: its path is a file.
    ConfigStore unwritableConfig()
    {
        // Creates a plain file and hands its path to the store as the folder, so writes under it
        // cannot succeed; EXPECT rather than ASSERT still returns a store if the open fails.
        QFile file(dir.filePath(QStringLiteral("not-a-folder")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return ConfigStore(file.fileName());
    }
};

// Every row is written first and must report 0, so the window reads all 53 values when it is
// built.
TEST_F(SetupWindow, ShowsEveryStoredValueAndSavesEveryValueBack)
{
    const auto rows = settingRows();
    for (const SettingRow& row : rows) ASSERT_EQ(config.writeText(row.key, row.name, row.loaded), 0);

    frmSetup window(config);
    for (const SettingRow& row : rows) EXPECT_EQ(shown(&window, row.control), row.loaded) << row.name.toStdString();

    // Every control is set to its saved value, then Save is pressed once; this must show exactly
    // one information message.
    for (const SettingRow& row : rows) setShown(&window, row.control, row.saved);
    test::control<ui::TouchButton>(window, "btnSave")->click();

    expectMessages({{kSaved, kSavedTitle, MessageIcon::Information}});
    for (const SettingRow& row : rows) EXPECT_EQ(stored(config, row), row.saved) << row.name.toStdString();
    // Shown again from the store after saving.
    for (const SettingRow& row : rows) EXPECT_EQ(shown(&window, row.control), row.saved) << row.name.toStdString();
}

TEST_F(SetupWindow, FreshMachineShowsTheDefaultsAndSavesThemUnderTheirNames)
{
    frmSetup window(config);
    // The trailing space is part of the expected title; the second constructor argument set to
    // true, checked at the end, gives a different title.
    EXPECT_EQ(window.windowTitle(), "Tamzo POS Setup ");
    EXPECT_EQ(test::control<QTabWidget>(window, "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(test::control<QTabWidget>(window, "SSTab1")->tabText(0), "Database");
    EXPECT_FALSE(test::control<ui::Panel>(window, "Picture1")->isHidden());  // "Terminal"
    const auto rows = settingRows();
    for (const SettingRow& row : rows) EXPECT_EQ(shown(&window, row.control), row.fresh) << row.name.toStdString();

    test::control<ui::TouchButton>(window, "btnSave")->click();
    for (const SettingRow& row : rows) EXPECT_EQ(stored(config, row), row.fresh) << row.name.toStdString();
    // Lists the value names under the drawer key and keeps those containing HOUR_. There must be
    // 24 of them with padded names, so HOUR_05 is present and HOUR_5 is not.
    const QStringList hours = config.valueNames("HKLM", kDrawers).filter(QStringLiteral("HOUR_"));
    EXPECT_EQ(hours.size(), 24);
    EXPECT_TRUE(hours.contains("HOUR_05"));
    EXPECT_TRUE(hours.contains("HOUR_17"));
    // No password was typed: none is stored.
    EXPECT_EQ(config.readText(kDb, "PG PASSWORD", "<missing>"), "<missing>");

    // A temporary window built with the flag is enough to read its title.
    EXPECT_EQ(frmSetup(config, true).windowTitle(), "Tamzo Setup");
}

// Each bad value (9, -1, abc) is written to all five lists. The window must fall back to the
// list's default, e.g. cbo_3 shows 0 and the seating chart shows 1.
TEST_F(SetupWindow, ListValuesThatAreNotEntriesShowTheDefault)
{
    const std::tuple<QString, QString, QString, QString> cases[] = {
        {kDrawers, "HOUR_03", "cbo_3", "0"},
        {kDrawers, "OPEN_CODE_A_CODES", "cboCashDrawerOneCodes", "1"},
        {kDrawers, "OPEN_CODE_B_CODES", "cboCashDrawerTwoCodes", "1"},
        {kDrawers, "NUMBER_DRAWERS", "cboNumberDrawers", "0"},
        {kChart, "DEFAULT", "cboDefaultSeatingChart", "1"},
    };
    for (const QString& bad : {QStringLiteral("9"), QStringLiteral("-1"), QStringLiteral("abc")}) {
        // A new window is built for each bad value, so each round is read afresh from the store.
        for (const auto& [key, name, control, fallback] : cases) config.writeText(key, name, bad);
        frmSetup window(config);
        for (const auto& [key, name, control, fallback] : cases)
            EXPECT_EQ(shown(&window, control), fallback) << name.toStdString() << " = " << bad.toStdString();
    }
}

// The stored password never reaches any field's text or placeholder. Saving with the field empty
// keeps it, and typing a new one replaces it.
TEST_F(SetupWindow, PasswordIsNeverShownAndWrittenOnlyWhenTyped)
{
    config.writeText(kDb, "DB ENGINE", "POSTGRESQL");
    config.writeText(kDb, "PG PASSWORD", "s3cret");
    frmSetup window(config);
    EXPECT_EQ(test::control<QLineEdit>(window, "txtPgPassword")->echoMode(), QLineEdit::Password);
    for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
        EXPECT_FALSE(field->text().contains("s3cret")) << field->objectName().toStdString();
        EXPECT_FALSE(field->placeholderText().contains("s3cret"));
    }
    test::control<ui::TouchButton>(window, "btnSave")->click();
    EXPECT_EQ(config.readText(kDb, "PG PASSWORD"), "s3cret");

    // keyClicks types character by character, as a user would, so any edit handlers on the field
    // run.
    QTest::keyClicks(test::control<QLineEdit>(window, "txtPgPassword"), "n3w");
    test::control<ui::TouchButton>(window, "btnSave")->click();
    EXPECT_EQ(config.readText(kDb, "PG PASSWORD"), "n3w");
    // The new password is stored, yet the field is empty again once the save has shown the values
    // from the store.
    EXPECT_TRUE(test::control<QLineEdit>(window, "txtPgPassword")->text().isEmpty());  // shown again: not in clear
}

TEST_F(SetupWindow, RoleShowsTheServerPathPanelAndEngineTheServerFields)
{
    frmSetup window(config);
    // Option1_0, the server role stored as 0, hides the Picture1 panel and shows the server label;
    // Option1_1 does the reverse.
    test::control<QRadioButton>(window, "Option1_0")->click();
    EXPECT_TRUE(test::control<ui::Panel>(window, "Picture1")->isHidden());
    EXPECT_FALSE(test::control<QLabel>(window, "lblServerRole")->isHidden());
    test::control<QRadioButton>(window, "Option1_1")->click();
    EXPECT_FALSE(test::control<ui::Panel>(window, "Picture1")->isHidden());
    EXPECT_TRUE(test::control<QLabel>(window, "lblServerRole")->isHidden());

    // Index 1 must enable all five server fields and index 0 disable them; going 1 then 0 checks
    // both directions of the switch.
    for (const int engine : {1, 0}) {
        test::control<QComboBox>(window, "cboDbEngine")->setCurrentIndex(engine);
        for (const QWidget* field :
             {test::control<QLineEdit>(window, "txtPgHost"), test::control<QLineEdit>(window, "txtPgPort"),
              test::control<QLineEdit>(window, "txtPgDatabase"), test::control<QLineEdit>(window, "txtPgUser"),
              test::control<QLineEdit>(window, "txtPgPassword")})
            EXPECT_EQ(field->isEnabled(), engine == 1) << field->objectName().toStdString();
    }
}

TEST_F(SetupWindow, BrowseSetsTheChosenFolderAndCancelEmptiesTheField)
{
    frmSetup window(config);
    QString answer;
    QString prompt;
    // Replaces the folder dialog with a lambda that records the prompt and returns whatever answer
    // holds for the current case.
    window.setFolderChooser([&](QWidget*, const QString& p, const QString&) {
        prompt = p;
        return answer;
    });
    // The middle case is 13 UTF-16 units with a NUL as the ninth, so the field keeps the 8
    // characters before it. An empty answer, a cancel, empties the field rather than keeping
    // "/old".
    const std::pair<QString, QString> cases[] = {
        {"/srv/tamzo", "/srv/tamzo"},
        {QString::fromUtf16(u"/mnt/pos\0rest", 13), "/mnt/pos"},  // cut at the first NUL
        {"", ""},                                                 // cancelled
    };
    for (const auto& [chosen, expected] : cases) {
        test::control<QLineEdit>(window, "txtServerPath")->setText("/old");
        answer = chosen;
        test::control<ui::TouchButton>(window, "btnOpenFolder")->click();
        EXPECT_EQ(test::control<QLineEdit>(window, "txtServerPath")->text(), expected);
    }
    EXPECT_EQ(prompt, "Select the Application Path");
}

TEST_F(SetupWindow, MapDriveExplainsMountingAndExitSavesNothing)
{
    frmSetup window(config);
    // The window is shown first so that isVisible can later prove that Exit hid it.
    window.show();
    test::control<ui::TouchButton>(window, "btnMapDrive")->click();
    ASSERT_EQ(recordedMessages().size(), 1u);
    EXPECT_EQ(recordedMessages()[0].title, "How To Map A Network Drive");
    EXPECT_EQ(recordedMessages()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(recordedMessages()[0].text.contains("/etc/fstab"));

    // A name typed but not saved: Exit must leave RESTAURANT NAME absent from the store.
    test::control<QLineEdit>(window, "txtRestaurantName")->setText("Not Saved");
    test::control<ui::TouchButton>(window, "btnExit")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(config.readText(kConfig, "RESTAURANT NAME", "<missing>"), "<missing>");
}

TEST_F(SetupWindow, SaveThatCannotWriteSaysSo)
{
    // A store whose folder is a file makes Save show exactly one critical error and no success
    // message.
    frmSetup window(unwritableConfig());
    test::control<ui::TouchButton>(window, "btnSave")->click();
    expectMessages({{kSaveError, kErrorTitle, MessageIcon::Critical}});
}

// ---------------------------------------------------------------------------

class CashDrawerWindow : public SetupWindow {
protected:
    // Adds a SQLite test database and a spool folder to the base fixture; ASSERT stops the test
    // here if the database could not be made.
    void SetUp() override
    {
        SetupWindow::SetUp();
        database = tamzo::test::makeTestDatabase(tamzo::db::Engine::SQLite);
        ASSERT_TRUE(database);
    }

    std::unique_ptr<tamzo::test::TestDatabase> database;
    // Printing writes its jobs under this folder, and the test then reads them from its "TAMZO
    // Spool" subfolder.
    QTemporaryDir spool;
};

TEST_F(CashDrawerWindow, ShowsAndSavesCountsCodesAndHours)
{
    const auto rows = settingRows();
    // Keeps drawer rows except NUMBER_DRAWERS: the two code counts, 16 codes and 24 hours, 42 in
    // all, which the count check below guards.
    const auto drawerRow = [](const SettingRow& row) { return row.key == kDrawers && row.name != u"NUMBER_DRAWERS"; };
    for (const SettingRow& row : rows) config.writeText(row.key, row.name, row.loaded);
    tamzo::AppContext context(database->info(), config);
    tamzo::printing::Printing printing(config, spool.path(), false);
    xBO_frmCashDrawers window(context, printing);
    EXPECT_EQ(window.windowTitle(), "Cash Drawer Setup");

    int checked = 0;
    for (const SettingRow& row : rows) {
        if (!drawerRow(row)) continue;
        ++checked;
        EXPECT_EQ(shown(&window, row.control), row.loaded) << row.name.toStdString();
        setShown(&window, row.control, row.saved);
    }
    EXPECT_EQ(checked, 2 + 16 + 24);
    test::control<ui::TouchButton>(window, "btnSaveChanges")->click();
    expectMessages({{"The Cash Drawer Settings Have Been Updated Successfully", "Tamzo POS Registry Updated",
                     MessageIcon::Information}});
    for (const SettingRow& row : rows) {
        if (drawerRow(row)) {
            EXPECT_EQ(stored(config, row), row.saved) << row.name.toStdString();
        }
    }

    // A spot check of hour labels; the texts for 11 and 23 have no space before AM or PM, exactly
    // as compared.
    const std::pair<int, const char*> labels[] = {
        {0, "12 AM - 1 AM"},  {9, "9 AM - 10 AM"}, {10, "10 AM - 11 AM"}, {11, "11AM - 12 PM"},
        {12, "12 PM - 1 PM"}, {13, "1 PM - 2 PM"}, {22, "10 PM - 11 PM"}, {23, "11PM - 12 AM"},
    };
    for (const auto& [hour, text] : labels)
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblHour_%1").arg(hour))->text(), text);
}

TEST_F(CashDrawerWindow, CodeBoxesFollowTheChosenCount)
{
    // Drawer A's count is stored as 3 and B's is left unset, so B shows the fresh default of 1.
    config.writeText(kDrawers, "OPEN_CODE_A_CODES", "3");
    tamzo::AppContext context(database->info(), config);
    tamzo::printing::Printing printing(config, spool.path(), false);
    xBO_frmCashDrawers window(context, printing);

    // Checks the eight boxes starting at first: the first count boxes are enabled on white, and
    // the rest are disabled on grey 200,200,200.
    const auto expectEnabled = [&](int first, int count) {
        for (int box = first; box < first + 8; ++box) {
            const QLineEdit* field = window.findChild<QLineEdit*>(QStringLiteral("txtCashDrawerCode_%1").arg(box));
            const bool on = box < first + count;
            EXPECT_EQ(field->isEnabled(), on) << "box " << box << " count " << count;
            EXPECT_EQ(field->palette().color(QPalette::Base), on ? QColor(Qt::white) : QColor(0xc8, 0xc8, 0xc8)) << box;
        }
    };
    expectEnabled(1, 3);  // as loaded
    expectEnabled(9, 1);

    const std::tuple<const char*, int, int> cases[] = {
        {"cboCashDrawerOneCodes", 1, 8}, {"cboCashDrawerOneCodes", 1, 1}, {"cboCashDrawerOneCodes", 1, 5},
        {"cboCashDrawerTwoCodes", 9, 8}, {"cboCashDrawerTwoCodes", 9, 2},
    };
    for (const auto& [list, first, count] : cases) {
        // The list index is the count minus one, so index 4 picks five codes: boxes 1–5 are
        // enabled and 6–8 greyed.
        window.findChild<QComboBox*>(list)->setCurrentIndex(count - 1);
        expectEnabled(first, count);
    }
    // Drawer A's last case set five, and the two changes to drawer B since then must not have
    // touched boxes 1–8.
    expectEnabled(1, 5);  // drawer B's list leaves drawer A's boxes alone

    // The terminal setup window shows every box.
    frmSetup setup(config);
    // frmSetup enables all 16 boxes even though A's stored count is 3.
    for (int box = 1; box <= 16; ++box)
        EXPECT_TRUE(setup.findChild<QLineEdit*>(QStringLiteral("txtCashDrawerCode_%1").arg(box))->isEnabled()) << box;
}

TEST_F(CashDrawerWindow, SaveThatCannotWriteSaysSoOnTwoLines)
{
    // Only the context gets the unwritable store, so the failure comes from the drawer save, which
    // must show both lines joined by a newline.
    tamzo::AppContext context(database->info(), unwritableConfig());
    tamzo::printing::Printing printing(config, spool.path(), false);
    xBO_frmCashDrawers window(context, printing);
    test::control<ui::TouchButton>(window, "btnSaveChanges")->click();
    expectMessages({{"The Cash Drawer Settings Have Not Been Updated!\nPlease Check The Settings & Try Again",
                     "Tamzo POS Registry Update Error", MessageIcon::Critical}});
}

TEST_F(CashDrawerWindow, TestDrawerSendsTheStoredCodesToTheCurrentPrinter)
{
    // Turns drawer A on in PREFERENCES, and together with the default hours that lets the test
    // open drawer A now.
    ASSERT_TRUE(database->db().insert("PREFERENCES", {{"CASH_DRAWER_A", true}}).ok());
    // Drawer A at every hour (the default), three of its codes counted.
    config.writeText(kDrawers, "OPEN_CODE_A_CODES", "3");
    for (int i = 1; i <= 4; ++i)
        config.writeText(kDrawers, QStringLiteral("OPEN_CODE_A_%1").arg(i), QStringList{"27", "112", "0", "99"}[i - 1]);
    tamzo::AppContext context(database->info(), config);
    tamzo::printing::Printing printing(config, spool.path(), false);
    xBO_frmCashDrawers window(context, printing);

    // Unsaved changes play no part.
    window.findChild<QComboBox*>("cboCashDrawerOneCodes")->setCurrentIndex(0);
    // The list and first box are changed without saving, just before Test; these edits must not
    // affect what is sent.
    window.findChild<QLineEdit*>("txtCashDrawerCode_1")->setText("1");
    test::control<ui::TouchButton>(window, "btnTestDrawer")->click();

    // Exactly one .bin job must be spooled, and its whole content must equal these nine bytes,
    // built from the stored count and codes; no message may be shown.
    const QDir folder(spool.filePath(QStringLiteral("TAMZO Spool")));
    const QStringList jobs = folder.entryList({QStringLiteral("*.bin")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile job(folder.filePath(jobs.front()));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(job.readAll(), QByteArray("\x1B\x3D\x01\x1B\x21\x00\x1B\x70\x00", 9));
    EXPECT_TRUE(recordedMessages().empty());
}

// Pictures of the windows for review (scripts/screenshots.sh).
TEST_F(CashDrawerWindow, Screenshots)
{
    // An empty folder means no screenshot run is set up, so the test stops here.
    const QString folder = tamzo::test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    for (const SettingRow& row : settingRows()) config.writeText(row.key, row.name, row.loaded);
    // Stores a password so that its field is pictured with content, which it never shows in clear.
    config.writeText(kDb, "PG PASSWORD", "x");
    frmSetup setup(config);
    setup.saveScreenshots(folder);
    config.writeText(kDb, "DB ROLE", "0");
    frmSetup server(config, true);
    server.show();
    // Processes pending events so the shown window is laid out before grab() paints it.
    QCoreApplication::processEvents();
    server.grab().save(QDir(folder).filePath("setup_1_database_server.png"));

    // The Map Drive help as it is shown.
    {
        const tamzo::test::ShownMessages shown;
        // Fires 300 ms later, while the message from the click below is open: grabs the active
        // modal widget and closes it to end the wait. If no modal widget is active, nothing is
        // saved.
        QTimer::singleShot(300, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->grab().save(QDir(folder).filePath("setup_map_drive.png"));
                box->close();
            }
        });
        test::control<ui::TouchButton>(server, "btnMapDrive")->click();
    }

    tamzo::AppContext context(database->info(), config);
    tamzo::printing::Printing printing(config, spool.path(), false);
    xBO_frmCashDrawers window(context, printing);
    // The drawer window is built last, reading the same stored rows, and saves its own pictures
    // into the same folder.
    window.saveScreenshots(folder);
}

}  // namespace
