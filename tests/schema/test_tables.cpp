// The table declarations: spot checks of names, types and order, the
// invariants that tie data values to column names, and the fixed-name checks.

#include "schema/schema.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

using namespace tamzo::schema;

namespace {

// Sentinel positions for Spot. kAnywhere skips the position check, and kLast stands for the final
// column index, whatever the table's width.
constexpr int kAnywhere = -2;
constexpr int kLast = -1;

// Throws instead of returning null, so a missing table fails the current test with its name
// instead of dereferencing a null pointer.
const Table& mustFind(const char* name)
{
    const Table* t = findTable(QString::fromLatin1(name));
    if (!t) throw std::runtime_error(std::string("no table ") + name);
    return *t;
}

// Linear search by name without case. Returns -1 when no column has that name.
int indexOf(const Table& t, const QString& column)
{
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Names only, in declared order, so whole column lists compare as one QStringList.
QStringList names(const std::vector<Column>& columns)
{
    QStringList out;
    for (const Column& c : columns) out << c.name;
    return out;
}

}  // namespace

TEST(Tables, SpotChecksHaveTheirTypeAndPlace)
{
    struct Spot {
        const char* table;
        const char* column;
        ColumnType type;
        int position;  // index, kLast or kAnywhere
    };
    using enum ColumnType;
    // Each spot names a column as spelled in its declaration, with its type and index. For
    // example, CAPTURED must be the last column of GUEST_CHECK_MASTER, while takeOutName may sit
    // anywhere.
    const Spot spots[] = {
        {"GUEST_CHECK_MASTER", "CHECK_ID", Counter, 0},
        {"GUEST_CHECK_MASTER", "USER_ID", Number, 7},
        {"GUEST_CHECK_MASTER", "AMT_TENDERED", Money, 15},
        {"GUEST_CHECK_MASTER", "takeOutName", Text, kAnywhere},
        {"GUEST_CHECK_MASTER", "CAPTURED", YesNo, kLast},
        {"GUEST_CHECK_DETAILS", "ID", Counter, 0},
        {"GUEST_CHECK_DETAILS", "TAKE_OUT", Text, kLast},
        {"MENU_CATEGORIES", "Visible", YesNo, kAnywhere},
        {"MENU_ITEMS", "ID", Counter, 0},
        {"MENU_ITEMS", "TAKEOUT", Money, 7},
        {"MENU_ITEMS", "DESCRIPTION", Memo, 8},
        {"MENU_ITEMS", "VAR_DESC_5", Text, kAnywhere},
        {"MENU_ITEMS", "SPC_TIME_END_B", DateTime, kAnywhere},
        {"MENU_ITEMS", "LANGUAGE_3", Text, kLast},
        {"MODIFIER_GROUP_LIST", "EXCLUSIVE", YesNo, 6},
        {"MODIFIER_GROUP_LIST", "REQUIRED", YesNo, 7},
        {"ITEM_OPTIONS", "ID", Counter, 0},
        {"ORDER_OPTIONS", "ID", Counter, 0},
        {"ORDER_TYPES", "PRICE", Number, 4},
        {"ORDER_TYPES", "CONTAINERS", YesNo, 5},
        {"ORDER_TYPES", "TAX_RATE", Text, kLast},
        {"TABLE_ROOMS", "ROOM_ID", Counter, 0},
        {"TABLE_ROOMS", "Default", YesNo, kAnywhere},
        {"PREFERENCES", "TAX_RATE_A", Number, 0},
        {"PREFERENCES", "CAN_EX_SELL", Number, kAnywhere},
        {"PREFERENCES", "shifts", Integer, kAnywhere},
        {"PREFERENCES", "shift3Start", Text, kAnywhere},
        {"PREFERENCES", "NUMBERCHARTS", Integer, kAnywhere},
        {"PREFERENCES", "CHART5", YesNo, kAnywhere},
        {"USERS", "USER_ID", Integer, 0},
        {"USERS", "USER_LEVEL", Text, kAnywhere},
        {"USERS", "MANDATORY_SCHEDULE", YesNo, kLast},
        {"JOB_TYPES", "ALLOW_BACK_OFFICE", YesNo, 13},
        {"TIME_SHEET", "shift_end", DateTime, 3},
        {"MESSAGES", "USER_ID", Text, 1},
        {"MESSAGES", "message", Memo, 4},
        {"OPERATIONS", "check_id", Text, 2},
        {"ERRORS_LOG", "error_extra", Memo, kLast},
        {"LOGIN_BUTTON_PREF", "FONT_ITALIC_4", YesNo, 16},
        {"LOGIN_BUTTON_PREF", "CAPTION_4", Text, 21},
        {"PIZZA_STYLES", "PRICE_PIZZA_SIZE_1", Money, 15},
        {"PIZZA_MODIFIERS", "PIZZA_TYPE_1_DEFAULT", YesNo, 14},
        {"PIZZA_MODIFIERS", "PRICE_PIZZA_SIZE_9", Money, 31},
        {"PIZZA_MODIFIERS", "ALLOW_SPLIT", YesNo, kLast},
        {"PIZZA_PREPARATION", "ID", Counter, kLast},
        {"BAR_MENU", "TRIPLE_PRICE", Money, 7},
        {"BAR_ITEM_MODIFIERS", "CATEGORY_5", Text, kLast},
        {"BAR_SPECIALS", "TIME_OFF", DateTime, kAnywhere},
        {"BAR_RECIPES", "BAR_RECIPE", Memo, 2},
        {"CUSTOMERS", "DELIVERY_CHARGE", Money, kLast},
        {"RESERVATIONS", "AutoID", Counter, 0},
        {"RESERVATIONS", "WheelChairs", Integer, kAnywhere},
        {"RESERVATIONS", "PartyCheckInDate", DateTime, kLast},
        {"Z_OUT", "Z_OUT_ID", Counter, 0},
        {"Z_OUT", "Z_SUBTOTAL", Text, 3},
        {"INVENTORY_ITEMS", "UNIT_COST", Money, 12},
        {"INVENTORY_GROUPS", "DISABLE", YesNo, 2},
        {"INVENTORY_VENDORS", "VENDOR_ID", Integer, 0},
        {"INVENTORY_MENU_ITEM_INGREDIENTS", "UNITS_USED", Number, 3},
        {"QUICKBOOKS_DEFINITIONS", "ACTIVE", YesNo, 3},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(std::string(s.table) + "." + s.column);
        const Table& t = mustFind(s.table);
        // The lookup may ignore case, so the exact spelling is checked separately on the next
        // line.
        const Column* c = t.column(QString::fromLatin1(s.column));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, QString::fromLatin1(s.column));  // spelled as written, case kept
        EXPECT_EQ(c->type, s.type);
        if (s.position != kAnywhere) {
            // kLast becomes the last index, so a table of 12 columns expects 11.
            const int expected = s.position == kLast ? int(t.columns.size()) - 1 : s.position;
            EXPECT_EQ(indexOf(t, c->name), expected);
        }
    }
}

TEST(Tables, NamesAreUniqueIdentifiers)
{
    // Table and column names are collected in upper case, so two names that differ only in case
    // count as duplicates.
    QSet<QString> tableNames;
    for (const Table& t : tables()) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_FALSE(tableNames.contains(t.name.toUpper()));
        tableNames.insert(t.name.toUpper());
        EXPECT_FALSE(t.columns.empty());
        QSet<QString> seen;
        int counters = 0;
        for (const Column& c : t.columns) {
            EXPECT_FALSE(seen.contains(c.name.toUpper())) << c.name.toStdString();
            seen.insert(c.name.toUpper());
            // A name must start with a letter and contain only ASCII letters, digits and
            // underscores. The < 128 test keeps out letters and digits of other scripts, which
            // isLetterOrNumber accepts.
            const bool identifier = !c.name.isEmpty() && c.name.front().isLetter() &&
                                    std::all_of(c.name.begin(), c.name.end(), [](QChar ch) {
                                        return ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == u'_');
                                    });
            EXPECT_TRUE(identifier) << c.name.toStdString();
            // The comparison adds 0 or 1, counting the Counter columns; a table may have none or
            // one.
            counters += c.type == ColumnType::Counter;
        }
        EXPECT_LE(counters, 1);
    }
}

TEST(Tables, LookupsIgnoreCase)
{
    // A lower-case lookup finds the table and returns its declared upper-case name. Column lookups
    // likewise return takeOutName as declared.
    const Table* t = findTable(u"guest_check_master");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, QStringLiteral("GUEST_CHECK_MASTER"));
    EXPECT_EQ(t->counterColumn(), QStringLiteral("CHECK_ID"));
    ASSERT_NE(t->column(u"TAKEOUTNAME"), nullptr);
    EXPECT_EQ(t->column(u"TAKEOUTNAME")->name, QStringLiteral("takeOutName"));
    EXPECT_EQ(t->column(u"NO_SUCH_COLUMN"), nullptr);
    EXPECT_EQ(findTable(u"NO_SUCH_TABLE"), nullptr);
    // counterColumn gives the Counter column's declared name, and an empty string for a table
    // without one, such as TABLE_CHART_A.
    EXPECT_EQ(mustFind("RESERVATIONS").counterColumn(), QStringLiteral("AutoID"));
    EXPECT_TRUE(mustFind("TABLE_CHART_A").counterColumn().isEmpty());
}

TEST(Tables, MenuItemModifierGroupsSitBetweenDaysAndLanguages)
{
    const Table& items = mustFind("MENU_ITEMS");
    // The group columns must follow SUNDAY_ACTIVE directly and end just before
    // MENU_ITEM_SECOND_LANGUAGE.
    const int first = indexOf(items, QStringLiteral("MODIFIER_GROUP_001"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(first, indexOf(items, QStringLiteral("SUNDAY_ACTIVE")) + 1);
    EXPECT_EQ(indexOf(items, QStringLiteral("MODIFIER_GROUP_195")) + 1,
              indexOf(items, QStringLiteral("MENU_ITEM_SECOND_LANGUAGE")));
    // Every group column is one the name check lets into a statement, and none is missing.
    for (int i = first; i < first + 195; ++i) {
        // The name check accepts only 195 names and column names are unique. So 195 accepted
        // columns in the span means none is missing or repeated.
        EXPECT_TRUE(isModifierGroupColumn(items.columns[i].name)) << items.columns[i].name.toStdString();
        EXPECT_EQ(items.columns[i].type, ColumnType::YesNo);
    }
}

TEST(Tables, NamesFromDataNameRealColumns)
{
    // Counts the columns that a name check accepts, and requires each of them to have the given
    // type.
    auto countAccepted = [](const Table& t, bool (*accepts)(QStringView), ColumnType type) {
        int n = 0;
        for (const Column& c : t.columns)
            if (accepts(c.name)) {
                EXPECT_EQ(c.type, type) << t.name.toStdString() << "." << c.name.toStdString();
                ++n;
            }
        return n;
    };
    // Each of these tables needs exactly ten columns accepted by isPrinterColumn, all yes/no. The
    // cases below accept PRINTER_A and PRINTER_J and refuse PRINTER_K.
    for (const char* routed : {"MENU_ITEMS", "PIZZA_SIZES", "BAR_MENU"})
        EXPECT_EQ(countAccepted(mustFind(routed), isPrinterColumn, ColumnType::YesNo), 10) << routed;
    // PREFERENCES needs five columns accepted by isTaxRateColumn, all of type Number.
    EXPECT_EQ(countAccepted(mustFind("PREFERENCES"), isTaxRateColumn, ColumnType::Number), 5);

    // A size identifier names a PIZZA_STYLES column, and with "PRICE_" in front a
    // price column of both styles and toppings.
    const Table& styles = mustFind("PIZZA_STYLES");
    const Table& toppings = mustFind("PIZZA_MODIFIERS");
    // Nine size columns. Each one, for example PIZZA_SIZE_1, gives a name such as
    // PRICE_PIZZA_SIZE_1, which must be a Money column in both tables.
    EXPECT_EQ(countAccepted(styles, isPizzaSizeColumn, ColumnType::YesNo), 9);
    for (const Column& c : styles.columns)
        if (isPizzaSizeColumn(c.name)) {
            const QString price = QStringLiteral("PRICE_") + c.name;
            for (const Table* t : {&styles, &toppings}) {
                ASSERT_NE(t->column(price), nullptr) << price.toStdString();
                EXPECT_EQ(t->column(price)->type, ColumnType::Money);
            }
        }

    int charts = 0;
    // Exactly five declared tables must pass isChartTable.
    for (const Table& t : tables()) charts += isChartTable(t.name);
    EXPECT_EQ(charts, 5);
}

TEST(Tables, SeatingChartsAreAlike)
{
    const Table& a = mustFind("TABLE_CHART_A");
    // Chart A's full column list is spelled out. The other charts must match it by name and type
    // at every position.
    EXPECT_EQ(names(a.columns),
              (QStringList{"TABLE_ID", "TABLE_CAPTION", "show_caption", "IMAGE_ONLY", "GUESTS", "Visible",
                           "TABLE_IMAGE", "Window", "Smoking", "Private", "Booth", "DISABLED"}));
    for (const char* other : {"TABLE_CHART_B", "TABLE_CHART_C", "TABLE_CHART_D", "TABLE_CHART_E"}) {
        const Table& t = mustFind(other);
        ASSERT_EQ(t.columns.size(), a.columns.size()) << other;
        for (std::size_t i = 0; i < a.columns.size(); ++i) {
            EXPECT_EQ(t.columns[i].name, a.columns[i].name) << other;
            EXPECT_EQ(t.columns[i].type, a.columns[i].type) << other;
        }
    }
}

TEST(Tables, ArchivesCopyTheLiveColumnsWithoutCounters)
{
    const Table& master = mustFind("GUEST_CHECK_MASTER_CLOSED");
    // The closed master lists 22 columns. The loop below compares each type with the live table's
    // column at the same index.
    EXPECT_EQ(names(master.columns),
              (QStringList{
                  "CHECK_ID",         "CUSTOMER_ID", "TABLE_STRING", "TERMINAL_ID",  "VOID",       "VOID_REASON",
                  "GUESTS",           "USER_ID",     "DATE",         "SPLIT",        "ORDER_TYPE", "TRANSACTION_TYPE",
                  "TRANSACTION_CODE", "CLOSED",      "TIME_CLOSED",  "AMT_TENDERED", "SUB_TOTAL",  "TAX",
                  "DISCOUNT",         "COUPON",      "LAST_UPDATE",  "VOIDED_BY"}));
    const Table& details = mustFind("GUEST_CHECK_DETAILS_CLOSED");
    EXPECT_EQ(names(details.columns), names(mustFind("GUEST_CHECK_DETAILS").columns));

    for (auto [archiveName, liveName] : {std::pair{"GUEST_CHECK_MASTER_CLOSED", "GUEST_CHECK_MASTER"},
                                         std::pair{"GUEST_CHECK_DETAILS_CLOSED", "GUEST_CHECK_DETAILS"}}) {
        SCOPED_TRACE(archiveName);
        const Table& archive = mustFind(archiveName);
        const Table& live = mustFind(liveName);
        // An archive has no Counter column, and where the live column at the same index is a
        // Counter, the archive's type must be Integer.
        EXPECT_TRUE(archive.counterColumn().isEmpty());
        for (std::size_t i = 0; i < archive.columns.size(); ++i) {
            const ColumnType liveType = live.columns[i].type;
            EXPECT_EQ(archive.columns[i].type, liveType == ColumnType::Counter ? ColumnType::Integer : liveType)
                << archive.columns[i].name.toStdString();
        }
    }
}

TEST(Tables, KeylessTablesGetTheirRowIdLast)
{
    // Each of these tables must have a Counter named ID, and it must be the final column.
    for (const char* name :
         {"VOID_REASONS", "COLOR_CODES", "LANGUAGES", "PREFERENCES", "TERMINALS", "LOGIN_BUTTON_PREF", "TIP_OF_THE_DAY",
          "TIP_OF_THE_DAY_COUNTER", "TIP_STATUS", "PIZZA_PREFERENCES", "BAR_INSTRUCTIONS", "BAR_RECIPES",
          "INVENTORY_MENU_ITEM_INGREDIENTS"}) {
        const Table& t = mustFind(name);
        EXPECT_EQ(t.counterColumn(), QStringLiteral("ID")) << name;
        EXPECT_EQ(t.columns.back().name, QStringLiteral("ID")) << name;
    }
}

TEST(Tables, FixedNameChecksAcceptOnlyTheirLists)
{
    struct Case {
        bool (*check)(QStringView);
        const char* name;
        bool accepted;
    };
    // Each check accepts a fixed list without case, and refuses any extra, missing or surrounding
    // character. Tax rates, printers and charts take one letter from a range. Sizes take one digit
    // from 1 to 9. Groups take three digits from 001 to 195.
    const Case cases[] = {
        {isTaxRateColumn, "TAX_RATE_A", true},
        {isTaxRateColumn, "tax_rate_e", true},
        {isTaxRateColumn, "TAX_RATE_F", false},
        {isTaxRateColumn, "TAX_RATE_", false},
        {isTaxRateColumn, "TAX_RATE_AA", false},
        {isTaxRateColumn, "TAX_RATE", false},
        {isPrinterColumn, "PRINTER_A", true},
        {isPrinterColumn, "Printer_j", true},
        {isPrinterColumn, "PRINTER_K", false},
        {isPrinterColumn, "PRINTER_A; DROP", false},
        {isPrinterColumn, " PRINTER_A", false},
        {isPizzaSizeColumn, "PIZZA_SIZE_1", true},
        {isPizzaSizeColumn, "pizza_size_9", true},
        {isPizzaSizeColumn, "PIZZA_SIZE_0", false},
        {isPizzaSizeColumn, "PIZZA_SIZE_10", false},
        {isPizzaSizeColumn, "PRICE_PIZZA_SIZE_1", false},
        {isChartTable, "TABLE_CHART_A", true},
        {isChartTable, "table_chart_e", true},
        {isChartTable, "TABLE_CHART_F", false},
        {isChartTable, "TABLE_CHART_", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_001", true},
        {isModifierGroupColumn, "modifier_group_195", true},
        {isModifierGroupColumn, "MODIFIER_GROUP_196", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_000", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_0", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_1", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_0001", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_01a", false},
        {isModifierGroupColumn, "MODIFIER_GROUP_NUMBER", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.check(QString::fromLatin1(c.name)), c.accepted) << c.name;
    // Digits of other scripts are not ASCII digits.
    EXPECT_FALSE(isModifierGroupColumn(QStringLiteral("MODIFIER_GROUP_\u0661\u0660\u0660")));
    EXPECT_FALSE(isPizzaSizeColumn(QStringLiteral("PIZZA_SIZE_\u0661")));
}
