// The back office's grid windows: the settings' checks, the no-sale filter and
// clearing the operations log on both engines, the grid printer's text, the
// customers list's refusals and questions (its card columns never shown or
// written), the settings grid refusing a bad value typed into a cell, and a
// log's "Delete Selected".

#include "backoffice/gridwindows.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "schema/tablemodel.h"

#include <QtCore/QDir>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::s;

// Keeps only the printed text lines of a document, in order, dropping every operation of another
// kind, so a printed grid can be compared line for line with a QStringList.
QStringList linesOf(const printing::PrintDocument& doc)
{
    QStringList lines;
    for (const auto& op : doc.ops())
        if (op.kind == printing::PrintDocument::Kind::Line) lines << op.text;
    return lines;
}

// Table-driven check of preferenceRefusal, where a refusal is a present optional. The cases mark
// out the rules: a tax rate from 0 up to but not including 1, written as a plain decimal (no
// percent sign, empty text or "nan"); a chart number that is a whole number from 1 to 5; a shift
// start in 12- or 24-hour form; at most 3 shifts. The last case shows a column with no such rule
// taking any text.
TEST(GridChecks, SettingsValuesAcceptedAndRefused)
{
    const struct {
        const char* column;
        QVariant value;
        bool refused;
    } cases[] = {
        {"TAX_RATE_A", s("0"), false},
        {"TAX_RATE_B", s("0.0825"), false},
        {"tax_rate_e", 0.999, false},
        {"TAX_RATE_C", s("1"), true},
        {"TAX_RATE_D", s("-0.01"), true},
        {"TAX_RATE_A", s("8.25%"), true},
        {"TAX_RATE_A", s(""), true},
        {"TAX_RATE_A", s("nan"), true},
        {"NUMBERCHARTS", s("1"), false},
        {"DEFAULT_CHART", 5, false},
        {"DEFAULT_CHART", s("0"), true},
        {"NUMBERCHARTS", s("6"), true},
        {"DEFAULT_CHART", s("2.5"), true},
        {"DEFAULT_CHART", s("two"), true},
        {"shift1Start", s("6:00 AM"), false},
        {"shift2Start", s("6:30pm"), false},
        {"shift3Start", s("18:30"), false},
        {"shift1Start", s("25:00"), true},
        {"shift2Start", s("noon"), true},
        {"shift3Start", s(""), true},
        {"shifts", s("3"), false},
        {"shifts", s("4"), true},
        {"RESTAURANT_NAME", s("1.5"), false},
    };
    for (const auto& c : cases) {
        const auto refusal = preferenceRefusal(s(c.column), c.value);
        // Streaming the column and value names the failing case, since every case runs through the
        // same line.
        EXPECT_EQ(refusal.has_value(), c.refused) << c.column << " " << c.value.toString().toStdString();
    }
}

// Only customer ids 1 to 3 carry a refusal, each with its own exact text; 4 and 0 give none, so
// the ids around the defaults stay deletable as far as this check goes.
TEST(GridChecks, OnlyTheThreeDefaultCustomersAreRefused)
{
    EXPECT_EQ(customerDeleteRefusal(1), s("You cannot delete the default DINE IN customer"));
    EXPECT_EQ(customerDeleteRefusal(2), s("You cannot delete the default take-Out customer"));
    EXPECT_EQ(customerDeleteRefusal(3), s("You cannot delete the default delivery customer"));
    EXPECT_FALSE(customerDeleteRefusal(4));
    EXPECT_FALSE(customerDeleteRefusal(0));
}

// Worked example of the column rule: each column but the last is padded to its widest entry plus
// two. "Position" (8) gives 10, "Terminal ID" (11) beats "TERMINAL01" (10) and gives 13, and the
// last column, Tax, is not padded. An empty cell still takes its full width, so "$12,000.00" stays
// under "Tax".
TEST(GridChecks, PrinterLinesLineUpTheColumns)
{
    const QStringList lines = gridLines(s("Z Report Log"), {s("Position"), s("Terminal ID"), s("Tax")},
                                        {{s("1"), s("TERMINAL01"), s("$1.65")}, {s("12"), s(""), s("$12,000.00")}});
    EXPECT_EQ(lines, (QStringList{s("Z Report Log"), s(""), s("Position  Terminal ID  Tax"),
                                  s("---------------------------------"), s("1         TERMINAL01   $1.65"),
                                  s("12                     $12,000.00")}));
}

// Runs its tests once for each engine in test::kEngines (see the instantiation below).
class GridServices : public test::EngineTest {};

TEST_P(GridServices, NoSaleViewsMatchTheActionExactlyAndTheLogClears)
{
    if (stopped()) return;
    // "NO SALE - BAD" is stored twice and "NO SALES" once, so the counts below prove the view
    // matches the action exactly rather than by prefix.
    for (const char* action : {"NO SALE", "NO SALE - BAD", "NO SALE - BAD", "NO SALES", "SERVER LOGIN"})
        ASSERT_TRUE(
            db().insert(s("OPERATIONS"), {{s("USER_ID"), 7}, {s("Action"), s(action)}, {s("check_id"), s("")}}).ok());
    schema::TableModel rows(db());
    // false selects the successful no-sales (1 row, "NO SALE"), true the refused ones (2 rows).
    for (const auto& [refused, count] : {std::pair{false, 1}, std::pair{true, 2}}) {
        const GridSource src = noSaleSource(refused);
        // The source's table, key, where clause and parameters are bound as they are; on failure
        // the model's lastError names the cause.
        ASSERT_TRUE(rows.bindTable(src.table, src.key, src.where, src.params)) << rows.lastError().toStdString();
        EXPECT_EQ(rows.rowCount(), count) << refused;
    }
    QString error;
    // Afterwards the table is queried directly, so the check does not rely on any model's cached
    // rows.
    ASSERT_TRUE(deleteAllOperations(db(), &error)) << error.toStdString();
    EXPECT_EQ(db().query(s("SELECT * FROM OPERATIONS")).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, GridServices, test::kEngines, test::engineName);

// ---- the windows --------------------------------------------------------------

class GridWindows : public test::ScreenTest {
protected:
    // The window has no parent widget and is owned by the returned pointer. Recorded messages are
    // cleared only after construction, so any boxes raised while building it are not counted, and
    // questions are answered Yes unless a test says otherwise.
    std::unique_ptr<GridWindow> open(GridKind kind)
    {
        auto w = std::make_unique<GridWindow>(context(), nullptr, kind);
        test::messages().clear();
        test::messages().setAnswer(true);
        return w;
    }
    // Matches by the database column name from columnAt, ignoring case, not by the header caption;
    // -1 when no column matches, which callers check with ASSERT_GE where it matters.
    static int section(const GridWindow& w, const char* column)
    {
        for (int c = 0; c < w.grid()->model()->columnCount(); ++c)
            if (w.columnAt(c).compare(s(column), Qt::CaseInsensitive) == 0) return c;
        return -1;
    }
    void addCustomers(int count)
    {
        // Every customer carries the same card number and code, so a leak of card data can be
        // spotted by searching printed text for "4111". The fourth insert is later found as
        // CUSTOMER_ID 4.
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(db().insert(s("CUSTOMERS"), {{s("NAME"), s("Customer %1").arg(i)},
                                                     {s("CC_NUMBER"), s("4111111111111111")},
                                                     {s("CC_CODE"), s("123")}})
                            .ok());
    }
    void addPreferences()
    {
        // One settings row; "Mon" and CHART1 = true are there to check how the grid shows them
        // ("Monday", a checked box).
        ASSERT_TRUE(db().insert(s("PREFERENCES"), {{s("TAX_RATE_A"), 0.0825},
                                                   {s("shifts"), 2},
                                                   {s("shift1Start"), s("6:00 AM")},
                                                   {s("WEEK_START"), s("Mon")},
                                                   {s("NUMBERCHARTS"), 2},
                                                   {s("DEFAULT_CHART"), 1},
                                                   {s("CHART1"), true}})
                        .ok());
    }
};

TEST_P(GridWindows, CustomersListRefusesTheDefaultsAsksForOthersAndKeepsCardsOut)
{
    if (stopped()) return;
    addCustomers(4);
    auto w = open(GridKind::Customers);
    ui::GridEditor* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 4);

    // Card details: hidden, not printed, and not writable through the list.
    for (const QString& column : customerCardColumns()) {
        // section takes a const char*, hence the Latin-1 conversion of each card column name.
        const int c = section(*w, column.toLatin1().constData());
        ASSERT_GE(c, 0) << column.toStdString();
        EXPECT_TRUE(grid->isColumnHidden(c)) << column.toStdString();
        // Writing a card column through the list must fail for every card column, even on a row
        // whose name can be written.
        EXPECT_FALSE(grid->setValue(3, column, s("5500000000000004"))) << column.toStdString();
    }
    EXPECT_FALSE(linesOf(w->document()).join(u'\n').contains(s("4111")));
    // Writing the name must leave the card columns as stored: CC_NUMBER unchanged and CC_EXPIRES
    // still null, so saving a row does not write the hidden card values back.
    EXPECT_TRUE(grid->setValue(3, s("NAME"), s("Dana")));
    const auto stored = db().queryRow(s("SELECT NAME, CC_NUMBER, CC_EXPIRES FROM CUSTOMERS WHERE CUSTOMER_ID = 4"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text(u"NAME"), s("Dana"));
    EXPECT_EQ(stored->text(u"CC_NUMBER"), s("4111111111111111"));
    EXPECT_TRUE(stored->isNull(u"CC_EXPIRES"));

    // The first three rows are refused without a question, whatever the answer would be.
    const char* refusals[] = {"You cannot delete the default DINE IN customer",
                              "You cannot delete the default take-Out customer",
                              "You cannot delete the default delivery customer"};
    // Rows 0 to 2 hold customers 1 to 3. Each attempt records exactly one box, the refusal itself,
    // so no Yes/No question is asked first.
    for (int row = 0; row < 3; ++row) {
        test::messages().clear();
        grid->selectRow(row);
        w->deleteSelected();
        ASSERT_EQ(test::messages().messages().size(), 1U);
        EXPECT_EQ(test::messages().messages()[0].text, s(refusals[row]));
    }
    EXPECT_EQ(db().query(s("SELECT * FROM CUSTOMERS")).size(), 4);

    // Another row: asked; No keeps it, Yes deletes it.
    grid->selectRow(3);
    // With No the customer stays; the later Yes brings the total to two boxes, both the same
    // question, whose text ends with a line break.
    test::messages().clear();
    test::messages().setAnswer(false);
    w->deleteSelected();
    EXPECT_EQ(grid->rowCount(), 4);
    test::messages().setAnswer(true);
    w->deleteSelected();
    ASSERT_EQ(test::messages().messages().size(), 2U);
    EXPECT_EQ(test::messages().messages()[0].title, s("Delete A Customer"));
    EXPECT_EQ(test::messages().messages()[0].text,
              s("Are you sure you want to delete this customer?\nPlease do not delete the DEFAULT customers.\n"));
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(db().query(s("SELECT * FROM CUSTOMERS WHERE CUSTOMER_ID = 4")).size(), 0);

    // A new customer: a row to type into.
    w->addCustomer();
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(db().query(s("SELECT * FROM CUSTOMERS")).size(), 4);
}

TEST_P(GridWindows, SettingsGridShowsItsColumnsAndRefusesBadValuesTyped)
{
    if (stopped()) return;
    addPreferences();
    auto w = open(GridKind::Preferences);
    ui::GridEditor* grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 1);
    QAbstractItemModel* m = grid->model();
    // logicalIndex maps each on-screen position to its model column, so the captions are collected
    // in the order the user sees them, with hidden columns skipped.
    QStringList captions;
    for (int v = 0; v < m->columnCount(); ++v) {
        const int c = grid->horizontalHeader()->logicalIndex(v);
        if (!grid->isColumnHidden(c)) captions << m->headerData(c, Qt::Horizontal).toString();
    }
    ASSERT_EQ(captions.size(), 49);
    EXPECT_EQ(captions.first(), s("Number Of Shifts"));
    EXPECT_EQ(captions[10], s("First Day Of Week"));
    EXPECT_EQ(captions.last(), s("Default Chart To Show At Start-Up (Enter 1-5)"));
    // The tool tip role carries the prompt for the cell, separate from the shorter caption.
    EXPECT_EQ(m->headerData(section(*w, "TAX_RATE_C"), Qt::Horizontal, Qt::ToolTipRole).toString(),
              s("Enter The Value For Tax Rate \"C\" (Use Decimal Notation)..."));
    EXPECT_EQ(m->index(0, section(*w, "WEEK_START")).data().toString(), s("Monday"));
    EXPECT_EQ(m->index(0, section(*w, "CHART1")).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // Typed into a cell as the grid's editor hands it over.
    const struct {
        const char* column;
        const char* typed;
        bool stored;
    } cases[] = {{"TAX_RATE_A", "1.5", false},     {"TAX_RATE_A", "0.07", true},  {"shift1Start", "25:00", false},
                 {"shift1Start", "7:00 AM", true}, {"DEFAULT_CHART", "6", false}, {"DEFAULT_CHART", "3", true}};
    for (const auto& c : cases) {
        // The whole row is read before and after so a refused entry can be compared column by
        // column with what was there.
        const auto before = db().queryRow(s("SELECT * FROM PREFERENCES"));
        test::messages().clear();
        QLineEdit editor;
        editor.setText(s(c.typed));
        // Calls the delegate's setModelData directly, the same step the grid takes when a cell's
        // editor commits, without needing a visible editor.
        grid->itemDelegate()->setModelData(&editor, m, m->index(0, section(*w, c.column)));
        const auto after = db().queryRow(s("SELECT * FROM PREFERENCES"));
        ASSERT_TRUE(before && after);
        EXPECT_EQ(test::messages().messages().size(), c.stored ? 0U : 1U) << c.column << " " << c.typed;
        if (c.stored)
            EXPECT_EQ(m->index(0, section(*w, c.column)).data().toString(), s(c.typed)) << c.column;
        else
            EXPECT_EQ(after->value(s(c.column)), before->value(s(c.column))) << c.column << " " << c.typed;
    }
    // 1.5 was refused and 0.07 accepted, so the stored tax rate must be 0.07.
    EXPECT_DOUBLE_EQ(db().queryRow(s("SELECT TAX_RATE_A FROM PREFERENCES"))->number(u"TAX_RATE_A"), 0.07);

    // Closing the window ends the cell being typed into, and stores it.
    w->show();
    const QModelIndex rateB = m->index(0, section(*w, "TAX_RATE_B"));
    grid->setCurrentIndex(rateB);
    grid->edit(rateB);
    // The open cell editor is a QLineEdit child of the grid; findChild returns the first one it
    // finds.
    auto* typing = grid->findChild<QLineEdit*>();
    ASSERT_NE(typing, nullptr);
    typing->setText(s("0.05"));
    // Closing without pressing Enter must still commit the typed 0.05 to the database.
    w->close();
    EXPECT_DOUBLE_EQ(db().queryRow(s("SELECT TAX_RATE_B FROM PREFERENCES"))->number(u"TAX_RATE_B"), 0.05);
}

TEST_P(GridWindows, ZOutLogDeletesTheSelectedRowOnYesAndPrintsItsColumns)
{
    if (stopped()) return;
    for (const auto& [terminal, tax] : {std::pair{"TERMINAL01", "$1.65"}, std::pair{"TERMINAL02", "$0.80"}})
        ASSERT_TRUE(db().insert(s("Z_OUT"), {{s("Z_DATE"), QDateTime(QDate(2026, 12, 10), QTime(23, 5))},
                                             {s("TERMINAL_ID"), s(terminal)},
                                             {s("Z_SUBTOTAL"), s("$20.00")},
                                             {s("Z_TAX"), s(tax)},
                                             {s("Z_CHECK_COUNT"), s("2")},
                                             {s("USER_ID"), 20002}})
                        .ok());
    auto w = open(GridKind::ZOut);
    // The stored 23:05 is printed in 12-hour form as "11:05 PM". Columns follow the same padding
    // rule as gridLines: "Tax" becomes 7 wide because "$1.65" is 5, and the last column, "User
    // ID", is not padded.
    EXPECT_EQ(linesOf(w->document()),
              (QStringList{s("Z Report Log"), s(""),
                           s("Position  Date/Time            Terminal ID  Subtotal  Tax    Check Count  User ID"),
                           s("---------------------------------------------------------------------------------"),
                           s("1         12/10/2026 11:05 PM  TERMINAL01   $20.00    $1.65  2            20002"),
                           s("2         12/10/2026 11:05 PM  TERMINAL02   $20.00    $0.80  2            20002")}));
    ui::GridEditor* grid = w->grid();
    // Log cells cannot be written through the grid.
    EXPECT_FALSE(grid->setValue(0, s("Z_TAX"), s("$0.00")));
    grid->selectRow(0);
    test::messages().clear();
    test::messages().setAnswer(false);
    // No keeps both rows. Yes then deletes the selected first row (TERMINAL01), and the second box
    // is that same confirmation.
    w->deleteSelected();
    EXPECT_EQ(db().query(s("SELECT * FROM Z_OUT")).size(), 2);
    test::messages().setAnswer(true);
    w->deleteSelected();
    ASSERT_EQ(test::messages().messages().size(), 2U);
    EXPECT_EQ(test::messages().messages()[1].title, s("Confirm Delete"));
    EXPECT_EQ(test::messages().messages()[1].text, s("Are you sure you want to delete the selected log entry?"));
    const auto left = db().query(s("SELECT TERMINAL_ID FROM Z_OUT"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.rows[0].text(u"TERMINAL_ID"), s("TERMINAL02"));
}

TEST_P(GridWindows, NoSaleLogTogglesItsViewAndAccessLogClearsOnlyWhenAsked)
{
    if (stopped()) return;
    auto access = open(GridKind::UserAccess);
    // With an empty log, deleteAll returns without asking anything.
    access->deleteAll();  // empty: no question
    EXPECT_TRUE(test::messages().messages().empty());
    for (const char* action : {"NO SALE", "NO SALE - BAD", "SERVER LOGIN"})
        ASSERT_TRUE(db().insert(s("OPERATIONS"), {{s("USER_ID"), 7}, {s("Action"), s(action)}}).ok());

    auto nosale = open(GridKind::NoSale);
    const int action = section(*nosale, "Action");
    ASSERT_EQ(nosale->grid()->rowCount(), 1);
    EXPECT_EQ(nosale->grid()->model()->index(0, action).data().toString(), s("NO SALE"));
    // Triggering the unsuccessful menu action switches the view to the refused no-sales and
    // unchecks the successful one; the grid shows one row either way, since each action is stored
    // once.
    nosale->findChild<QAction*>(s("mnuUnsuccessful"))->trigger();
    ASSERT_EQ(nosale->grid()->rowCount(), 1);
    EXPECT_EQ(nosale->grid()->model()->index(0, action).data().toString(), s("NO SALE - BAD"));
    EXPECT_FALSE(nosale->findChild<QAction*>(s("mnuSuccessful"))->isChecked());

    // The access window was opened before the inserts, so it must reload to show all three
    // operations, which it lists whatever their action.
    access->reload();
    ASSERT_EQ(access->grid()->rowCount(), 3);
    test::messages().setAnswer(false);
    access->deleteAll();
    EXPECT_EQ(db().query(s("SELECT * FROM OPERATIONS")).size(), 3);
    test::messages().setAnswer(true);
    access->deleteAll();
    // The No and the Yes each asked the same question, so two boxes were recorded; the table is
    // empty only after Yes.
    ASSERT_EQ(test::messages().messages().size(), 2U);
    EXPECT_EQ(test::messages().messages()[1].text, s("Are you sure you want to delete the entire operations log?"));
    EXPECT_EQ(access->grid()->rowCount(), 0);
    EXPECT_EQ(db().query(s("SELECT * FROM OPERATIONS")).size(), 0);
}

TEST_P(GridWindows, ScreenshotsOfTheGrids)
{
    if (stopped()) return;
    // The folder must be configured; mkpath creates it if it is missing.
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    addCustomers(5);
    addPreferences();
    for (const char* action : {"NO SALE", "SERVER LOGIN", "MANAGER LOGIN"})
        ASSERT_TRUE(db().insert(s("OPERATIONS"), {{s("USER_ID"), 7},
                                                  {s("Action"), s(action)},
                                                  {s("TIME_DATE"), QDateTime(QDate(2026, 12, 10), QTime(11, 5))}})
                        .ok());
    for (const auto& [kind, name] :
         {std::pair{GridKind::Customers, "grid_customers"}, std::pair{GridKind::Preferences, "grid_preferences"},
          std::pair{GridKind::UserAccess, "grid_access_log"}, std::pair{GridKind::NoSale, "grid_nosale"}}) {
        auto w = open(kind);
        // A fixed size keeps the images comparable between runs; grab renders the shown window
        // into the picture that is saved.
        w->resize(800, 520);
        w->show();
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(s(name) + s(".png"))));
    }
}

}  // namespace

// The window tests run on the SQLite engine only, unlike GridServices, which runs on every engine
// in kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, GridWindows, tamzo::test::kSQLiteOnly, tamzo::test::engineName);
