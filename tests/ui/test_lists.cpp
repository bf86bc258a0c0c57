// The guest-check line list and the grid editor: line colours and columns; a
// grid that writes each edit to its table at once, in the column's own type,
// refuses what does not fit and never binds to a name it does not know; the
// screen's rule around every write, the pending new row, passwords, a saved
// query edited in its table and rows in groups.

#include "common/fixtures.h"
#include "common/widgets/messages.h"
#include "core/passwords.h"
#include "schema/schema.h"
#include "ui/lists.h"
#include "ui/skins.h"

#include <QtCore/QDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>

#include <gtest/gtest.h>

using tamzo::Money;
using tamzo::db::Database;
using tamzo::db::Engine;
using tamzo::ui::GridColumn;
using tamzo::ui::GridEditor;
using tamzo::ui::GuestCheckList;

namespace {

// Eleven columns of which only the name and the price show. Each line takes its colour from a
// LineColor state, New by default, and that colour is the only sign of the state.
TEST(GuestCheckList, ElevenColumnsTwoShownAndLinesColouredByState)
{
    GuestCheckList list;
    ASSERT_EQ(list.columnCount(), 11);
    // The last three headers are numbers: columns 8 to 10 carry no name.
    const QStringList names = {"ITEM_NAME", "ITEM_PRICE", "ITEM_TAX", "ITEM_TYPE", "ITEM_ID", "BOUND_ITEM",
                               "TAKE_OUT",  "TAX_RATE",   "8",        "9",         "10"};
    for (int c = 0; c < 11; ++c) {
        EXPECT_EQ(list.headerItem()->text(c), names[c]);
        EXPECT_EQ(list.isColumnHidden(c), c > 1) << c;
    }
    // Widths are given in twips for the two shown columns. The results match 15 twips a pixel with
    // the fraction dropped: 2450 / 15 = 163.3 gives 163, and 1200 / 15 = 80.
    list.setVisibleColumnWidthsTwips(2450, 1200);
    EXPECT_EQ(list.columnWidth(0), 163);
    EXPECT_EQ(list.columnWidth(1), 80);

    // addLine takes values in column order and returns the line's row; the tenth value is read
    // back as ROUTE_PRINTER.
    const int burger = list.addLine({"Burger", "$5.00", "$0.41", "REGULAR", "7", "", "", "TAX_RATE_A", "MISC", "P1"});
    // A line given fewer values than there are columns reads the rest as empty, so TAX_RATE of
    // this six-value line is "".
    const int cheese =
        list.addLine({" - Cheese", "", "$0.00", "MODIFIER", "3", "1"}, GuestCheckList::LineColor::Stored);
    EXPECT_EQ(list.lineCount(), 2);
    EXPECT_EQ(list.value(burger, GuestCheckList::ROUTE_PRINTER), "P1");
    EXPECT_EQ(list.value(cheese, GuestCheckList::BOUND_ITEM), "1");
    EXPECT_EQ(list.value(cheese, GuestCheckList::TAX_RATE), "");

    // Reads the text colour of a line's first column.
    const auto textColour = [&](int row) { return list.topLevelItem(row)->foreground(0).color(); };
    EXPECT_EQ(list.lineColor(burger), GuestCheckList::LineColor::New);
    EXPECT_EQ(textColour(burger), QColor(Qt::black));
    EXPECT_EQ(textColour(cheese), tamzo::ui::palette::stored);
    list.setLineColor(burger, GuestCheckList::LineColor::Highlighted);
    EXPECT_EQ(list.lineColor(burger), GuestCheckList::LineColor::Highlighted);
    EXPECT_EQ(textColour(burger), tamzo::ui::palette::highlighted);

    // The colour is the only mark: selecting a line does not change how it looks.
    list.resize(300, 200);
    list.show();
    // Comparing grabs before and after selection checks that selecting draws nothing of its own.
    const QImage before = list.grab().toImage();
    list.setCurrentItem(list.topLevelItem(cheese));
    ASSERT_TRUE(list.topLevelItem(cheese)->isSelected());
    EXPECT_EQ(list.grab().toImage(), before);
}

// Each test runs once per database engine from kEngines, with db() from EngineTest.
class GridEditorTest : public tamzo::test::EngineTest {
protected:
    // Finds a column by its header text, ignoring case, so a caption set through setColumns is
    // looked up by that caption. An unknown name records a non-fatal failure and returns an
    // invalid index.
    static QModelIndex cell(GridEditor& grid, int row, const char* column)
    {
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (grid.model()
                    ->headerData(c, Qt::Horizontal)
                    .toString()
                    .compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return grid.model()->index(row, c);
        ADD_FAILURE() << "no column " << column;
        return {};
    }
    static QString shown(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }
    // Scrolling first puts the cell inside the viewport, so the click at its visual centre lands
    // on it.
    static void click(GridEditor& grid, const QModelIndex& index)
    {
        grid.scrollTo(index);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    }
};

// Every accepted setData writes its cell to the table at once, converted to the column's type. An
// entry that cannot be converted is refused with an error signal, and the stored and shown values
// stay as before.
TEST_P(GridEditorTest, CellsAreWrittenAtOnceInTheirColumnsTypeAndBadEntriesRefused)
{
    auto& db = this->db();
    // insert returns the new row's key through customer.key.
    const auto customer = db.insert(
        "CUSTOMERS", {{"NAME", "Ann"}, {"DELIVERY_CHARGE", QVariant::fromValue(Money::fromUnits(2))}}, "CUSTOMER_ID");
    ASSERT_TRUE(customer.ok()) << db.lastError().toStdString();
    const auto readCustomer = [&] {
        return db.query("SELECT NAME, DELIVERY_CHARGE FROM CUSTOMERS WHERE CUSTOMER_ID = ?", {customer.key}).rows.at(0);
    };

    GridEditor grid(db);
    QSignalSpy errors(&grid, &GridEditor::error);
    // Bound to one customer by a filter with a parameter, so the grid has exactly that row.
    ASSERT_TRUE(grid.bindTable("CUSTOMERS", "CUSTOMER_ID", "CUSTOMER_ID = ?", {customer.key}));
    ASSERT_EQ(grid.rowCount(), 1);
    QAbstractItemModel& m = *grid.model();

    EXPECT_TRUE(m.setData(cell(grid, 0, "NAME"), "Jane Roe"));
    EXPECT_EQ(readCustomer().text(u"NAME"), "Jane Roe");

    const QModelIndex charge = cell(grid, 0, "DELIVERY_CHARGE");
    // A money text with a sign and a thousands separator is parsed. 1234.50 is stored raw as
    // 12345000, ten thousand raw units to the unit, and shown back in the same form.
    EXPECT_TRUE(m.setData(charge, "$1,234.50"));
    EXPECT_EQ(readCustomer().money(u"DELIVERY_CHARGE").raw(), 12345000);
    EXPECT_EQ(shown(charge), "$1,234.50");
    // Column names given to value are matched regardless of case.
    EXPECT_EQ(grid.value(0, "delivery_charge").value<Money>(), Money::fromCents(123450));
    EXPECT_EQ(errors.count(), 0);

    // A refused entry emits error once and sets lastError, and both the table and the cell's text
    // stay at 1234.50.
    EXPECT_FALSE(m.setData(charge, "abc"));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_FALSE(grid.lastError().isEmpty());
    EXPECT_EQ(readCustomer().money(u"DELIVERY_CHARGE").raw(), 12345000);
    EXPECT_EQ(shown(charge), "$1,234.50");

    // The counter is the row's identity: shown, never edited.
    EXPECT_FALSE(cell(grid, 0, "CUSTOMER_ID").flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setValue(0, "CUSTOMER_ID", 99));

    // Dates, times and whole numbers.
    const auto booking = db.insert("RESERVATIONS", {{"PartyName", "Lee"}, {"Adults", 2}}, "AutoID");
    ASSERT_TRUE(booking.ok()) << db.lastError().toStdString();
    ASSERT_TRUE(grid.bindTable("RESERVATIONS", "AutoID"));
    ASSERT_EQ(grid.rowCount(), 1);
    // Marking ReserveTime as a Time column makes it show and accept a time alone.
    grid.setColumns({{.column = "ReserveTime", .kind = GridColumn::Kind::Time}});
    struct Case {
        const char* column;
        QVariant entered;
        bool accepted;
        const char* shownAfter;
    };
    // Each case enters a value and checks whether it was accepted and what the cell shows
    // afterwards. Refused entries keep the last accepted text, and an empty entry clears a number
    // column.
    const Case cases[] = {
        {"ReserveDate", "3/6/2024 9:30 PM", true, "3/6/2024 9:30 PM"},
        {"ReserveDate", "someday", false, "3/6/2024 9:30 PM"},
        {"ReserveDate", QDateTime(QDate(2025, 1, 2), QTime(8, 5)), true, "1/2/2025 8:05 AM"},
        {"ReserveTime", "7:15 PM", true, "7:15 PM"},
        {"Adults", "4", true, "4"},
        {"Adults", "four", false, "4"},
        {"Adults", "", true, ""},
    };
    for (const Case& c : cases) {
        const QModelIndex index = cell(grid, 0, c.column);
        EXPECT_EQ(m.setData(index, c.entered), c.accepted) << c.column << " " << c.entered.toString().toStdString();
        EXPECT_EQ(shown(index), c.shownAfter) << c.column;
    }
    // The table holds the last accepted values: the QDateTime case overwrote the typed date, the
    // typed time is 19:15, and the cleared Adults is NULL.
    const auto stored = db.query("SELECT * FROM RESERVATIONS WHERE AutoID = ?", {booking.key}).rows.at(0);
    EXPECT_EQ(stored.dateTime(u"ReserveDate"), QDateTime(QDate(2025, 1, 2), QTime(8, 5)));
    EXPECT_EQ(stored.dateTime(u"ReserveTime").time(), QTime(19, 15));
    EXPECT_TRUE(stored.isNull(u"Adults"));
}

// Yes/no columns become check boxes, and a value-list column edits through a drop-down of texts
// while storing the values. setColumns also sets captions, tool tips, widths and hidden columns.
TEST_P(GridEditorTest, CheckBoxesValueListsAndColumnSettings)
{
    auto& db = this->db();
    ASSERT_TRUE(db.insert("MENU_CATEGORIES",
                          {{"MENU_CATEGORY", "Drinks"}, {"Visible", false}, {"BUTTON_COLOR", "CATEGORY_BUTTON_RED"}})
                    .ok());
    const auto readDrinks = [&] {
        return db.query("SELECT * FROM MENU_CATEGORIES WHERE MENU_CATEGORY = ?", {"Drinks"}).rows.at(0);
    };

    GridEditor grid(db);
    ASSERT_TRUE(grid.bindTable("MENU_CATEGORIES", "MENU_CATEGORY", "MENU_CATEGORY = ?", {"Drinks"}));
    // Columns are named in any case; widthTwips 1500 gives 100 pixels, at the 15 twips a pixel
    // seen in the line list.
    grid.setColumns({
        {.column = "button_color",
         .caption = "COLOR",
         .toolTip = "The button's skin",
         .widthTwips = 1500,
         .kind = GridColumn::Kind::ValueList,
         .values = {"CATEGORY_BUTTON_RED", "CATEGORY_BUTTON_GREEN"},
         .valueTexts = {"Red", "Green"}},
        {.column = "LANGUAGE_2", .hidden = true},
    });
    // The column is now found by its caption COLOR, not by its name.
    const QModelIndex colour = cell(grid, 0, "COLOR");
    ASSERT_TRUE(colour.isValid());
    EXPECT_EQ(grid.model()->headerData(colour.column(), Qt::Horizontal, Qt::ToolTipRole).toString(),
              "The button's skin");
    EXPECT_EQ(grid.columnWidth(colour.column()), 100);
    EXPECT_TRUE(grid.isColumnHidden(cell(grid, 0, "LANGUAGE_2").column()));
    // The cell shows the text paired with its stored value: Red for CATEGORY_BUTTON_RED.
    EXPECT_EQ(shown(colour), "Red");

    grid.resize(780, 400);
    grid.show();
    // The grid must be on screen before mouse clicks reach its viewport.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // A touch anywhere in a yes/no cell turns it over and writes it.
    const QModelIndex visible = cell(grid, 0, "Visible");
    ASSERT_TRUE(visible.flags() & Qt::ItemIsUserCheckable);
    // A click at the cell's centre, not on a box, flips the value and writes it to the table; the
    // second click flips it back.
    click(grid, visible);
    EXPECT_TRUE(readDrinks().yesNo(u"Visible"));
    EXPECT_EQ(visible.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    click(grid, visible);
    EXPECT_FALSE(readDrinks().yesNo(u"Visible"));

    // The drop-down shows the texts and stores the values.
    grid.setCurrentIndex(colour);
    grid.edit(colour);
    // The editor opened by edit is a QComboBox inside the viewport, starting on the text of the
    // stored value.
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "Red");
    combo->setCurrentIndex(combo->findText("Green"));
    // Return closes the editor, which commits the value paired with Green.
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits on its way out
    EXPECT_EQ(readDrinks().text(u"BUTTON_COLOR"), "CATEGORY_BUTTON_GREEN");
    EXPECT_EQ(shown(colour), "Green");
}

// addRow writes the row at once, appends it to the grid and makes it current; deleteRow removes
// the row from both the table and the grid.
TEST_P(GridEditorTest, RowsAreAddedWithTheirKeyAndDeletedByIt)
{
    auto& db = this->db();
    const auto count = [&](const char* sql, const QVariant& value) {
        return db.query(sql, {value}).rows.at(0).integer(u"N");
    };

    // A counter key comes from the database.
    GridEditor reasons(db);
    // rowChanged fires once per written row.
    QSignalSpy written(&reasons, &GridEditor::rowChanged);
    ASSERT_TRUE(reasons.bindTable("VOID_REASONS", "ID"));
    const int before = reasons.rowCount();
    ASSERT_TRUE(reasons.addRow({{"VOID_REASON", "Spilled"}}));
    ASSERT_EQ(reasons.rowCount(), before + 1);
    const int row = before;
    EXPECT_EQ(reasons.currentIndex().row(), row);
    EXPECT_EQ(written.count(), 1);
    const auto stored = db.query("SELECT ID FROM VOID_REASONS WHERE VOID_REASON = ?", {"Spilled"});
    ASSERT_EQ(stored.size(), 1);
    // keyOf returns the counter the database gave the new row.
    EXPECT_EQ(reasons.keyOf(row).toLongLong(), stored.rows[0].integer(u"ID"));
    EXPECT_EQ(reasons.value(row, "VOID_REASON").toString(), "Spilled");
    ASSERT_TRUE(reasons.addRow({{"VOID_REASON", "Cold"}}));
    EXPECT_NE(reasons.keyOf(row + 1), reasons.keyOf(row));

    // After the delete the rows below move up, so row now holds Cold and the count is back to
    // before + 1.
    EXPECT_TRUE(reasons.deleteRow(row));
    EXPECT_EQ(count("SELECT COUNT(*) AS N FROM VOID_REASONS WHERE VOID_REASON = ?", "Spilled"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS N FROM VOID_REASONS WHERE VOID_REASON = ?", "Cold"), 1);
    EXPECT_EQ(reasons.rowCount(), before + 1);
    EXPECT_EQ(reasons.value(row, "VOID_REASON").toString(), "Cold");

    // A key that is not a counter must be given with the new row.
    GridEditor categories(db);
    ASSERT_TRUE(categories.bindTable("MENU_CATEGORIES", "MENU_CATEGORY"));
    const int n = categories.rowCount();
    // Without MENU_CATEGORY, its key, the row is refused and nothing is added.
    EXPECT_FALSE(categories.addRow({{"POSITION", 3}}));
    ASSERT_TRUE(categories.addRow({{"MENU_CATEGORY", "Desserts"}, {"POSITION", 3}}));
    EXPECT_EQ(categories.keyOf(n).toString(), "Desserts");
    EXPECT_EQ(categories.value(n, "POSITION").toLongLong(), 3);
    EXPECT_TRUE(categories.deleteRow(n));
    EXPECT_EQ(count("SELECT COUNT(*) AS N FROM MENU_CATEGORIES WHERE MENU_CATEGORY = ?", "Desserts"), 0);
}

// bindTable accepts only a known table and a key that is one of its columns. Anything else is
// refused, leaves the grid empty and unbound, and writes nothing. A bound query is shown but never
// written.
TEST_P(GridEditorTest, UnknownNamesAreRefusedAndQueriesAreReadOnly)
{
    auto& db = this->db();
    ASSERT_TRUE(db.insert("VOID_REASONS", {{"VOID_REASON", "Cold"}}).ok());

    GridEditor grid(db);
    QSignalSpy errors(&grid, &GridEditor::error);
    // An unknown table, a table name with a statement after it, a query name, an unknown key
    // column and a key expression.
    const std::pair<const char*, const char*> refused[] = {
        {"NO_SUCH_TABLE", "ID"},          {"VOID_REASONS; DROP TABLE VOID_REASONS", "ID"},
        {"qryModifiers", "ID"},           {"VOID_REASONS", "NO_COLUMN"},
        {"VOID_REASONS", "ID = ID OR 1"},
    };
    for (const auto& [table, key] : refused) {
        // Binding a good table first shows that a refused bind drops it: no rows remain and addRow
        // is refused too.
        ASSERT_TRUE(grid.bindTable("VOID_REASONS", "ID"));
        EXPECT_FALSE(grid.bindTable(table, key)) << table << " " << key;
        EXPECT_EQ(grid.rowCount(), 0);
        EXPECT_FALSE(grid.addRow({{"VOID_REASON", "x"}}));
    }
    // Each pair gives two errors, one from the bind and one from addRow.
    EXPECT_EQ(errors.count(), 2 * static_cast<int>(std::size(refused)));
    // The table still holds its one row, so the name with DROP TABLE ran nothing.
    EXPECT_EQ(db.query("SELECT VOID_REASON FROM VOID_REASONS").size(), 1);

    // bindQuery takes a SELECT with parameters and shows its rows.
    ASSERT_TRUE(grid.bindQuery("SELECT VOID_REASON, ID FROM VOID_REASONS WHERE VOID_REASON = ?", {"Cold"}));
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.value(0, "VOID_REASON").toString(), "Cold");
    const QModelIndex reason = grid.model()->index(0, 0);
    // All four ways to change a query's rows are refused, and the table keeps Cold.
    EXPECT_FALSE(reason.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->setData(reason, "Hot"));
    EXPECT_FALSE(grid.setValue(0, "VOID_REASON", "Hot"));
    EXPECT_FALSE(grid.addRow({{"VOID_REASON", "Hot"}}));
    EXPECT_FALSE(grid.deleteRow(0));
    EXPECT_EQ(db.query("SELECT VOID_REASON FROM VOID_REASONS").rows.at(0).text(u"VOID_REASON"), "Cold");
    EXPECT_FALSE(grid.bindQuery("SELECT * FROM NO_SUCH_TABLE"));

    // Rows that cannot be read are told, not shown in a box; a refused write is shown.
    tamzo::test::messages().clear();
    EXPECT_FALSE(grid.bindTable("NO_SUCH_TABLE", "ID"));
    EXPECT_TRUE(tamzo::test::messages().messages().empty());
    ASSERT_TRUE(grid.bindTable("VOID_REASONS", "ID"));
    EXPECT_FALSE(grid.setValue(0, "ID", 5));
    EXPECT_EQ(tamzo::test::messages().messages().size(), 1U);
}

// The row rule's check runs before each insert, update and delete and may refuse with a message.
// Its alongside write runs with the change, and a failure there refuses the change too. Either
// refusal shows the message and leaves the cell at its stored value.
TEST_P(GridEditorTest, TheRuleRunsBeforeEveryWriteAndARefusalLeavesTheCellAsStored)
{
    auto& db = this->db();
    for (const char* reason : {"Cold", "Spilled"})
        ASSERT_TRUE(db.insert("VOID_REASONS", {{"VOID_REASON", reason}}).ok());
    const auto reasons = [&] {
        QStringList out;
        for (const auto& r : db.query("SELECT VOID_REASON FROM VOID_REASONS ORDER BY ID").rows)
            out << r.text(u"VOID_REASON");
        return out;
    };
    // Refuses names with "x"; every write also logs itself, and "boom" makes that fail.
    std::vector<tamzo::schema::RowWrite::Kind> seen;
    tamzo::schema::RowRule rule;
    // Returning a text refuses the write with that text; nullopt lets it through.
    rule.check = [&](Database&, const tamzo::schema::RowWrite& w) -> std::optional<QString> {
        seen.push_back(w.kind);
        if (w.value(u"VOID_REASON").toString().contains(u'x')) return QStringLiteral("No x, please");
        // On a delete, w.stored holds the row as it is in the table.
        if (w.kind == tamzo::schema::RowWrite::Kind::Delete && w.stored->text(u"VOID_REASON") == "Cold")
            return QStringLiteral("Cold stays");
        return std::nullopt;
    };
    // Returns the status of the extra write; a failure status refuses the change with its message.
    rule.alongside = [&](Database& d, const tamzo::schema::RowWrite& w) {
        if (w.value(u"VOID_REASON").toString() == "boom") return tamzo::db::Status::failure("log full");
        return d.insert("OPERATIONS", {{"Action", "REASON EDITED"}}).status;
    };
    GridEditor grid(db);
    grid.setRowRule(rule);
    ASSERT_TRUE(grid.bindTable("VOID_REASONS", "ID"));
    QAbstractItemModel& m = *grid.model();
    tamzo::test::messages().clear();

    const struct {
        const char* typed;
        bool stored;
        const char* message;
    } cases[] = {{"Late", true, ""}, {"Taxed", false, "No x, please"}, {"boom", false, "log full"}};
    for (const auto& c : cases) {
        tamzo::test::messages().clear();
        const QModelIndex first = cell(grid, 0, "VOID_REASON");
        EXPECT_EQ(m.setData(first, c.typed), c.stored) << c.typed;
        EXPECT_EQ(shown(first), c.stored ? c.typed : "Late") << c.typed;
        // reasons() lists by ID, so its first entry is the row edited through grid row 0, first
        // inserted as Cold.
        EXPECT_EQ(reasons().at(0), c.stored ? c.typed : "Late") << c.typed;
        const auto& boxes = tamzo::test::messages().messages();
        ASSERT_EQ(boxes.size(), c.stored ? 0U : 1U) << c.typed;
        if (!c.stored) {
            EXPECT_EQ(boxes[0].text, c.message);
        }
    }
    // The alongside write stood or fell with its change.
    EXPECT_EQ(db.query("SELECT * FROM OPERATIONS").size(), 1);

    // Deleting passes the rule too.
    ASSERT_TRUE(grid.setValue(0, "VOID_REASON", "Cold"));
    // The check refuses deleting Cold; lastError holds the rule's text and lastFailure reports
    // Refused.
    EXPECT_FALSE(grid.deleteRow(0));
    EXPECT_EQ(grid.lastError(), "Cold stays");
    EXPECT_EQ(grid.lastFailure(), tamzo::schema::TableModel::Failure::Refused);
    // Row 1, Spilled, passes the check and is deleted.
    EXPECT_TRUE(grid.deleteRow(1));
    EXPECT_EQ(reasons(), QStringList{"Cold"});
    EXPECT_EQ(seen.back(), tamzo::schema::RowWrite::Kind::Delete);
}

// With new rows allowed, the model shows one pending row after the stored ones. Values typed there
// are kept, not written, until the current index leaves the row. The row is then inserted through
// the rule, and a refused row keeps its values.
TEST_P(GridEditorTest, ThePendingRowIsAddedOnceWhenLeftAndKeptWhenRefused)
{
    auto& db = this->db();
    ASSERT_TRUE(db.insert("MENU_CATEGORIES", {{"MENU_CATEGORY", "Drinks"}, {"POSITION", 1}}).ok());
    const auto categories = [&] { return db.query("SELECT * FROM MENU_CATEGORIES").size(); };
    tamzo::schema::RowRule rule;
    rule.check = [](Database&, const tamzo::schema::RowWrite& w) -> std::optional<QString> {
        if (w.kind == tamzo::schema::RowWrite::Kind::Insert && w.value(u"POSITION").isNull())
            return QStringLiteral("A category needs its position");
        return std::nullopt;
    };
    GridEditor grid(db);
    grid.setRowRule(rule);
    // rowCount counts stored rows only; the model's rowCount adds the pending one.
    grid.setNewRowAllowed(true);
    // refusal is the message shown when an entry does not fit this column.
    grid.setColumns({{.column = "POSITION", .refusal = "Type the position as a number"}});
    ASSERT_TRUE(grid.bindTable("MENU_CATEGORIES", "MENU_CATEGORY"));
    ASSERT_EQ(grid.rowCount(), 1);
    ASSERT_EQ(grid.model()->rowCount(), 2);  // the stored row and the pending one
    tamzo::test::messages().clear();

    // Typed into the pending row: kept, not written; a value that does not fit is refused at once.
    grid.setCurrentIndex(cell(grid, 1, "MENU_CATEGORY"));
    ASSERT_TRUE(grid.setValue(1, "MENU_CATEGORY", "Desserts"));
    // "third" is not a number, so it is refused at once with the column's refusal message.
    EXPECT_FALSE(grid.setValue(1, "POSITION", "third"));
    ASSERT_EQ(tamzo::test::messages().messages().size(), 1U);
    EXPECT_EQ(tamzo::test::messages().messages()[0].text, "Type the position as a number");
    EXPECT_EQ(shown(cell(grid, 1, "MENU_CATEGORY")), "Desserts");
    EXPECT_EQ(categories(), 1);

    // Leaving it: the rule refuses, the row keeps what was typed.
    grid.setCurrentIndex(cell(grid, 0, "MENU_CATEGORY"));
    // Moving to row 0 tries the insert. POSITION is still null, so the rule refuses and its
    // message is the second one shown.
    EXPECT_EQ(tamzo::test::messages().messages().size(), 2U);
    EXPECT_EQ(tamzo::test::messages().messages()[1].text, "A category needs its position");
    EXPECT_EQ(categories(), 1);
    EXPECT_TRUE(grid.hasPendingValues());

    // Mended and left again: added once, and a new pending row waits below it.
    grid.setCurrentIndex(cell(grid, 1, "POSITION"));
    ASSERT_TRUE(grid.setValue(1, "POSITION", "3"));
    // Leaving inserts Desserts. Entering and leaving the now stored row again must not insert it
    // twice, which the count of 2 checks.
    grid.setCurrentIndex(cell(grid, 0, "MENU_CATEGORY"));
    grid.setCurrentIndex(cell(grid, 1, "MENU_CATEGORY"));
    grid.setCurrentIndex(cell(grid, 0, "MENU_CATEGORY"));
    EXPECT_EQ(categories(), 2);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.keyOf(1).toString(), "Desserts");
    EXPECT_EQ(grid.value(1, "POSITION").toLongLong(), 3);
    EXPECT_FALSE(grid.hasPendingValues());
    // The new pending row waits empty at view row 2.
    EXPECT_EQ(shown(cell(grid, 2, "MENU_CATEGORY")), "");

    // Deleting the pending row empties it; nothing is written.
    ASSERT_TRUE(grid.setValue(2, "MENU_CATEGORY", "Sides"));
    // Deleting the pending row only clears its values.
    EXPECT_TRUE(grid.deleteRow(2));
    EXPECT_FALSE(grid.hasPendingValues());
    EXPECT_EQ(categories(), 2);
}

// A Password column stores a hash of what is typed, never the text, and shows only whether a
// password is set.
TEST_P(GridEditorTest, PasswordsAreStoredAsHashesAndShowOnlyThatOneIsSet)
{
    auto& db = this->db();
    ASSERT_TRUE(db.insert("USERS", {{"USER_ID", 10001}, {"FIRST_NAME", "Maria"}, {"LAST_NAME", "Lopez"}}).ok());
    GridEditor grid(db);
    grid.setColumns({{.column = "PASSWORD", .kind = GridColumn::Kind::Password}});
    ASSERT_TRUE(grid.bindTable("USERS", "USER_ID"));
    const QModelIndex password = cell(grid, 0, "PASSWORD");
    // With no password set, the cell is empty.
    EXPECT_EQ(shown(password), "");
    const auto stored = [&] { return db.query("SELECT PASSWORD FROM USERS").rows.at(0).text(u"PASSWORD"); };

    ASSERT_TRUE(grid.model()->setData(password, "s3cret"));
    const QString hash = stored();
    EXPECT_TRUE(tamzo::passwords::isHash(hash)) << hash.toStdString();
    EXPECT_FALSE(hash.contains("s3cret"));
    // matches checks typed text against the hash, case-sensitively.
    EXPECT_TRUE(tamzo::passwords::matches(hash, "s3cret"));
    EXPECT_FALSE(tamzo::passwords::matches(hash, "S3cret"));
    // Once a password is set, the cell shows a non-empty text that does not reveal the hash.
    EXPECT_FALSE(shown(password).isEmpty());
    EXPECT_FALSE(shown(password).contains("argon"));
    EXPECT_EQ(password.data(Qt::EditRole).toString(), "");  // the editor starts empty

    // Nothing typed leaves it as it is.
    ASSERT_TRUE(grid.model()->setData(password, ""));
    EXPECT_EQ(stored(), hash);
}

// bindView shows a view's rows and writes edits to the named table by the key; the view's computed
// columns are read-only.
TEST_P(GridEditorTest, AViewIsShownWithItsEditsWrittenToItsTableByKey)
{
    auto& db = this->db();
    ASSERT_TRUE(
        db.insert("USERS", {{"USER_ID", 20002}, {"FIRST_NAME", "Sam"}, {"LAST_NAME", "Carter"}, {"JOB_TYPE", "SERVER"}})
            .ok());
    for (int day : {14, 15})
        ASSERT_TRUE(db.insert("TIME_SHEET", {{"USER_ID", 20002},
                                             {"shift_start", QDateTime(QDate(2024, 5, day), QTime(9, 0))},
                                             {"shift_end", QDateTime(QDate(2024, 5, day), QTime(13, 0))}})
                        .ok());
    GridEditor grid(db);
    // The arguments are the view, the table written to, and the key column the two share.
    ASSERT_TRUE(grid.bindView("qryTimeSheetEdit", "TIME_SHEET", "ID")) << grid.lastError().toStdString();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(shown(cell(grid, 0, "USER_NAME")), "Sam Carter");
    // TOTAL_HOURS comes from the view: 9:00 to 13:00 gives 4, and after the edit to 17:30, 8.5.
    EXPECT_EQ(shown(cell(grid, 0, "TOTAL_HOURS")), "4");

    // The table's column is written by the key and the row read back through the view.
    ASSERT_TRUE(grid.setValue(0, "shift_end", QDateTime(QDate(2024, 5, 14), QTime(17, 30))));
    EXPECT_EQ(shown(cell(grid, 0, "TOTAL_HOURS")), "8.5");
    EXPECT_EQ(
        db.query("SELECT shift_end FROM TIME_SHEET WHERE ID = ?", {grid.keyOf(0)}).rows.at(0).dateTime(u"shift_end"),
        QDateTime(QDate(2024, 5, 14), QTime(17, 30)));
    // Only the keyed row changed; the shift on the 15th keeps 13:00.
    EXPECT_EQ(
        db.query("SELECT shift_end FROM TIME_SHEET WHERE ID = ?", {grid.keyOf(1)}).rows.at(0).dateTime(u"shift_end"),
        QDateTime(QDate(2024, 5, 15), QTime(13, 0)));
    // The view's own columns are not the table's: they cannot be changed.
    for (const char* column : {"USER_NAME", "JOB_TYPE", "TOTAL_HOURS"}) {
        EXPECT_FALSE(cell(grid, 0, column).flags() & Qt::ItemIsEditable) << column;
        EXPECT_FALSE(grid.setValue(0, column, "x")) << column;
    }
    // deleteRow deletes the keyed row from TIME_SHEET.
    EXPECT_TRUE(grid.deleteRow(1));
    EXPECT_EQ(db.query("SELECT * FROM TIME_SHEET").size(), 1);
    // A filter and an order may name the view's own columns.
    for (const auto& [job, rows] : {std::pair{"SERVER", 1}, std::pair{"HOST", 0}}) {
        // The one user is a SERVER, so the SERVER filter keeps the one remaining row and HOST
        // finds none.
        EXPECT_TRUE(grid.bindView("qryTimeSheetEdit", "TIME_SHEET", "ID", "JOB_TYPE = ?", {QString::fromLatin1(job)},
                                  "SHIFT_DATE, USER_NAME"))
            << job << ": " << grid.lastError().toStdString();
        EXPECT_EQ(grid.rowCount(), rows) << job;
    }
    // The key must be a column of the table.
    EXPECT_FALSE(grid.bindView("qryTimeSheetEdit", "TIME_SHEET", "shift_date"));  // not a column of the table
    // The first name must be a view.
    EXPECT_FALSE(grid.bindView("TIME_SHEET", "TIME_SHEET", "ID"));                // not a view
}

// setGrouping maps each row to a group key and caption. Groups appear in key order, each under a
// heading row, with rows in row order inside a group; a folded group keeps only its heading.
TEST_P(GridEditorTest, RowsAreShownInGroupsInTheOrderOfTheirKeysAndFoldUp)
{
    auto& db = this->db();
    ASSERT_TRUE(
        db.insert("USERS", {{"USER_ID", 20002}, {"FIRST_NAME", "Sam"}, {"LAST_NAME", "Carter"}, {"JOB_TYPE", "SERVER"}})
            .ok());
    // Rows 0 and 2 fall on the 15th and row 1 falls on the 14th, so the 14th's group, holding row
    // 1, comes first.
    for (int day : {15, 14, 15})
        ASSERT_TRUE(db.insert("TIME_SHEET", {{"USER_ID", 20002},
                                             {"shift_start", QDateTime(QDate(2024, 5, day), QTime(9, 0))},
                                             {"shift_end", QDateTime(QDate(2024, 5, day), QTime(13, 0))}})
                        .ok());
    GridEditor grid(db);
    ASSERT_TRUE(grid.bindView("qryTimeSheetEdit", "TIME_SHEET", "ID"));
    grid.setGrouping([&grid](int row) {
        const QDate day = grid.value(row, "shift_start").toDateTime().date();
        // The ISO date as the key sorts the groups by day.
        return tamzo::ui::GridGroup{day.toString(Qt::ISODate), day.toString("M/d/yyyy")};
    });
    QAbstractItemModel& m = *grid.model();
    // Lists each view row as its data row number or, for a heading row, where rowAt is negative,
    // as the heading's text.
    const auto layout = [&] {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << (grid.rowAt(r) < 0 ? m.index(r, 0).data().toString() : QString::number(grid.rowAt(r)));
        return out;
    };
    // A heading's text is its caption followed by its row count in brackets.
    EXPECT_EQ(layout(), (QStringList{"\u25BE 5/14/2024 (1)", "1", "\u25BE 5/15/2024 (2)", "0", "2"}));
    EXPECT_EQ(m.headerData(cell(grid, 0, "USER_NAME").column(), Qt::Horizontal).toString(), "USER_NAME");
    // View row 0 is a heading, and its cells cannot be edited.
    EXPECT_FALSE(m.index(0, 3).flags() & Qt::ItemIsEditable);

    // A cell edited in the grouped view is its row's; a new date moves the row to its group.
    const int endColumn = grid.columnOf("shift_end");
    // viewRowOf maps data row 2 to its view row, so the edit lands on that row; 13:00 becomes
    // 17:00 and the total reads 8.
    ASSERT_TRUE(m.setData(m.index(grid.viewRowOf(2), endColumn), QDateTime(QDate(2024, 5, 15), QTime(17, 0))));
    EXPECT_EQ(shown(grid.model()->index(grid.viewRowOf(2), grid.columnOf("TOTAL_HOURS"))), "8");
    // Moving row 0 to the 13th makes a new first group and leaves the 15th with one row.
    ASSERT_TRUE(grid.setValue(0, "shift_start", QDateTime(QDate(2024, 5, 13), QTime(9, 0))));
    EXPECT_EQ(layout(),
              (QStringList{"\u25BE 5/13/2024 (1)", "0", "\u25BE 5/14/2024 (1)", "1", "\u25BE 5/15/2024 (1)", "2"}));

    // Folded up: the heading stays, its rows go; a touch on the heading opens it again.
    grid.setGroupCollapsed("2024-05-14", true);
    // The folded heading keeps its place with a different mark, and its row leaves the view.
    EXPECT_EQ(layout(),
              (QStringList{"\u25BE 5/13/2024 (1)", "0", "\u25B8 5/14/2024 (1)", "\u25BE 5/15/2024 (1)", "2"}));
    // A row in a folded group has no view row, so viewRowOf gives -1.
    EXPECT_EQ(grid.viewRowOf(1), -1);
    grid.resize(700, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // View row 2 is the folded heading. Clicking it unfolds the group, so six view rows return and
    // row 1 is back at view row 3.
    click(grid, m.index(2, 0));
    EXPECT_EQ(layout().size(), 6);
    EXPECT_EQ(grid.rowAt(3), 1);
}

// Saves a picture of a grouped grid with a folded group and its pending row into the screenshot
// folder, which must be set.
TEST_P(GridEditorTest, ScreenshotsOfAGroupedGridWithItsNewRow)
{
    const QString folder = tamzo::test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    auto& db = this->db();
    ASSERT_TRUE(
        db.insert("USERS", {{"USER_ID", 20002}, {"FIRST_NAME", "Sam"}, {"LAST_NAME", "Carter"}, {"JOB_TYPE", "SERVER"}})
            .ok());
    for (int day : {15, 14, 15, 16})
        ASSERT_TRUE(db.insert("TIME_SHEET", {{"USER_ID", 20002},
                                             {"shift_start", QDateTime(QDate(2024, 5, day), QTime(9, 0))},
                                             {"shift_end", QDateTime(QDate(2024, 5, day), QTime(13, 30))}})
                        .ok());
    GridEditor grid(db);
    ASSERT_TRUE(grid.bindView("qryTimeSheetEdit", "TIME_SHEET", "ID"));
    grid.setNewRowAllowed(true);
    grid.setGrouping([&grid](int row) {
        const QDate day = grid.value(row, "shift_start").toDateTime().date();
        return tamzo::ui::GridGroup{day.toString(Qt::ISODate), day.toString("dddd M/d/yyyy")};
    });
    // The 16th's group starts folded.
    grid.setGroupCollapsed("2024-05-16", true);
    grid.resize(760, 420);
    grid.show();
    // Lets the shown grid lay out and paint before it is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.grab().save(QDir(folder).filePath("grid_grouped.png")));
}

// Runs each GridEditorTest once per engine in kEngines, naming each run with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, GridEditorTest, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
