// The demo restaurant on both engines: its staff sign in with the rights the
// README promises, the menu pages and opens its modifier panel as the order
// screen expects, and every name a row uses to find another row (category, tax
// rate, printer, chart, size, group) finds one.

#include "common/fixtures.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <algorithm>

using tamzo::db::Database;
using tamzo::db::Engine;
namespace schema = tamzo::schema;

namespace {

// Parameterised over kEngines; each test starts from a database holding no demo data and loads it
// as needed.
class Demo : public tamzo::test::EngineTest {};

::testing::AssertionResult loaded(Database& db)
{
    // Loads the demo inside one transaction and turns the status into a gtest result, so a failed
    // load's message shows in the output.
    const auto s = db.transaction([](Database& d) { return schema::loadDemo(d).ok; });
    if (s.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.message.toStdString();
}

// The first column of every row.
QStringList values(Database& db, const QString& sql)
{
    // Runs sql and returns the first column of each row as text; a failed query records a failure
    // and yields an empty list.
    QStringList out;
    const auto r = db.query(sql);
    EXPECT_TRUE(r.ok()) << sql.toStdString() << ": " << r.status.message.toStdString();
    for (const auto& row : r.rows) out << row.value(0).toString();
    return out;
}

// Numbers from 1 to n as text, for example 1, 2, 3 for n = 3, so they compare directly with what
// values returns.
QStringList oneToN(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i) out << QString::number(i);
    return out;
}

// Joins a list with commas for failure messages.
std::string str(const QStringList& list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

TEST_P(Demo, StaffSignInWithTheirJobsRights)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    struct Expected {
        int id;
        const char* job;
        int clockType;
        bool cashier, noSale, voidSlip, manager, backOffice, removeItems, timeClock, messages;
    };
    const Expected staff[] = {
        {10001, "MANAGER", 0, true, true, true, true, true, true, true, true},
        {20002, "SERVER", 1, false, false, false, false, false, false, true, true},
        {20003, "SERVER", 2, false, false, false, false, false, false, true, true},
        {30003, "BARTENDER", 1, true, true, false, false, false, false, true, true},
        {40004, "CASHIER", 0, true, true, false, false, false, false, true, true},
    };
    // The sign-in lookup takes only enabled users: the first bound value is false for DISABLE, and
    // the second is the user id. The user's clock type comes back with every column of its job
    // type.
    const QString signIn = QStringLiteral(
        "SELECT U.TIME_CLOCK_TYPE, J.* FROM USERS U INNER JOIN JOB_TYPES J ON J.JOB_TYPE = U.JOB_TYPE "
        "WHERE U.DISABLE = ? AND U.USER_ID = ?");
    for (const Expected& e : staff) {
        SCOPED_TRACE(e.id);
        const auto r = db.query(signIn, {false, e.id});
        ASSERT_TRUE(r.ok()) << r.status.message.toStdString();
        ASSERT_EQ(r.size(), 1);
        const auto& row = r.rows.front();
        EXPECT_EQ(row.text(u"JOB_TYPE"), QString::fromLatin1(e.job));
        // -1 is the value used when the column gives none, and no expected clock type is -1.
        EXPECT_EQ(row.integer(u"TIME_CLOCK_TYPE", -1), e.clockType);
        EXPECT_EQ(row.yesNo(u"ALLOW_CASHIER"), e.cashier);
        EXPECT_EQ(row.yesNo(u"ALLOW_NO_SALE"), e.noSale);
        EXPECT_EQ(row.yesNo(u"ALLOW_VOID_SLIP"), e.voidSlip);
        EXPECT_EQ(row.yesNo(u"ALLOW_MANAGER_SCREEN"), e.manager);
        EXPECT_EQ(row.yesNo(u"ALLOW_BACK_OFFICE"), e.backOffice);
        EXPECT_EQ(row.yesNo(u"ALLOW_REMOVE_ITEMS"), e.removeItems);
        EXPECT_EQ(row.yesNo(u"ALLOW_TIME_CLOCK"), e.timeClock);
        EXPECT_EQ(row.yesNo(u"ALLOW_MESSAGES"), e.messages);
    }
    // The disabled employee exists but is refused.
    EXPECT_EQ(db.query(signIn, {false, 20009}).size(), 0);
    // 20009 is found once the DISABLE filter is dropped, so it is the filter that refuses this
    // user.
    EXPECT_EQ(values(db, QStringLiteral("SELECT USER_ID FROM USERS WHERE USER_ID = 20009")).size(), 1);
    // Every sign-in number has exactly five characters.
    for (const QString& id : values(db, QStringLiteral("SELECT USER_ID FROM USERS")))
        EXPECT_EQ(id.size(), 5) << id.toStdString();
    // Cash Out is offered only while the restaurant uses a drawer.
    EXPECT_EQ(values(db, QStringLiteral("SELECT CASH_DRAWER_A FROM PREFERENCES WHERE CASH_DRAWER_A = TRUE")).size(), 1);
}

TEST_P(Demo, OneSettingsRowAndAMenuTheOrderScreenCanShow)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    // Each of these tables must hold exactly one row.
    for (const char* single : {"PREFERENCES", "LOGIN_BUTTON_PREF", "LANGUAGES", "PIZZA_PREFERENCES", "TIP_STATUS"})
        EXPECT_EQ(values(db, QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(single)),
                  QStringList{QStringLiteral("1")})
            << single;

    // Category button i is the row at POSITION i: no gaps, at most fifteen.
    const QStringList positions = values(db, QStringLiteral("SELECT POSITION FROM MENU_CATEGORIES ORDER BY POSITION"));
    EXPECT_GE(positions.size(), 8);
    EXPECT_LE(positions.size(), 15);
    // Positions must run from 1 to n, with n between 8 and 15; nine categories, for example, must
    // be numbered 1 through 9.
    EXPECT_EQ(positions, oneToN(int(positions.size())));
    const QStringList counts = values(db, QStringLiteral("SELECT COUNT(*) FROM MENU_ITEMS GROUP BY MENU_CATEGORY"));
    // At least one category must hold more than twenty items.
    EXPECT_TRUE(std::any_of(counts.begin(), counts.end(), [](const QString& c) { return c.toInt() > 20; }))
        << str(counts);

    // The modifier panel: an item's enabled groups, each with a modifier to show,
    // and one item whose groups fill two pages.
    const auto groups = db.query(
        QStringLiteral("SELECT MODIFIER_GROUP, MODIFIER_GROUP_NUMBER FROM MODIFIER_GROUP_LIST WHERE DISABLE = FALSE"));
    // The group numbers that have at least one enabled modifier.
    const QStringList stocked =
        values(db, QStringLiteral("SELECT DISTINCT MODIFIER_GROUP_NUMBER FROM MODIFIERS WHERE DISABLE = FALSE"));
    const auto items = db.query(QStringLiteral("SELECT * FROM MENU_ITEMS"));
    ASSERT_TRUE(groups.ok() && items.ok());
    int mostGroups = 0;
    QString itemWithMost;
    // For each item, counts the enabled groups whose flag column is set on it. Each such group
    // must be among the stocked groups, and the highest count is kept along with the item's name
    // for the message.
    for (const auto& item : items.rows) {
        int applying = 0;
        for (const auto& g : groups.rows) {
            const QString column = g.text(u"MODIFIER_GROUP");
            // A group's name is read as a column of the item row, so the schema must accept it as
            // a modifier group column.
            ASSERT_TRUE(schema::isModifierGroupColumn(column)) << column.toStdString();
            if (!item.yesNo(column)) continue;
            ++applying;
            EXPECT_TRUE(stocked.contains(g.text(u"MODIFIER_GROUP_NUMBER")))
                << item.text(u"MENU_ITEM").toStdString() << " opens the empty group " << column.toStdString();
        }
        if (applying > mostGroups) {
            mostGroups = applying;
            itemWithMost = item.text(u"MENU_ITEM");
        }
    }
    EXPECT_EQ(mostGroups, 7) << itemWithMost.toStdString();

    // Rows found by name are unique by name, whatever the case.
    const char* names[][2] = {
        {"MENU_ITEMS", "MENU_ITEM"},
        {"MENU_CATEGORIES", "MENU_CATEGORY"},
        {"BAR_MENU", "MENU_ITEM"},
        {"BAR_CATEGORIES", "BAR_CATEGORY"},
        {"BAR_ITEM_MODIFIERS", "BAR_MODIFIER"},
        {"PIZZA_MODIFIERS", "PIZZA_MODIFIER"},
        {"PIZZA_SIZES", "PIZZA_SIZE"},
        {"PIZZA_SIZES", "CAPTION"},
        {"PIZZA_SIZES", "SIZE_IDENTIFIER"},
        {"JOB_TYPES", "JOB_TYPE"},
        {"BAR_RECIPES", "DRINK_NAME"},
        {"CUSTOMERS", "PHONE"},
    };
    // Names are compared in lower case, so "Fries" and "FRIES" count as a repeat. Nulls are
    // skipped, and every listed column must have at least one value.
    for (const auto& [table, column] : names) {
        QSet<QString> seen;
        for (const QString& name : values(db, QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                                                  .arg(QString::fromLatin1(column), QString::fromLatin1(table)))) {
            EXPECT_FALSE(seen.contains(name.toLower())) << table << "." << column << " repeats " << name.toStdString();
            seen.insert(name.toLower());
        }
        EXPECT_FALSE(seen.isEmpty()) << table;
    }
}

TEST_P(Demo, EveryNameARowKeepsFindsItsRow)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    // Tax-rate references become column names of PREFERENCES.
    for (const char* table : {"MENU_ITEMS", "MODIFIERS", "ORDER_TYPES", "PIZZA_STYLES", "PIZZA_MODIFIERS", "BAR_MENU",
                              "BAR_ITEM_MODIFIERS", "BAR_SPECIALS"}) {
        const QStringList rates = values(db, QStringLiteral("SELECT TAX_RATE FROM ") + QString::fromLatin1(table));
        EXPECT_FALSE(rates.isEmpty()) << table;
        for (const QString& rate : rates)
            EXPECT_TRUE(schema::isTaxRateColumn(rate)) << table << ": " << rate.toStdString();
    }

    // Each query lists what points nowhere.
    const char* dangling[] = {
        "SELECT MENU_ITEM FROM MENU_ITEMS WHERE MENU_CATEGORY NOT IN (SELECT MENU_CATEGORY FROM MENU_CATEGORIES)",
        "SELECT MENU_CATEGORY FROM MENU_CATEGORIES WHERE Caption IS NULL OR Caption <> MENU_CATEGORY",
        "SELECT FORCE_CATEGORY FROM PREFERENCES WHERE FORCE_CATEGORY NOT IN (SELECT MENU_CATEGORY FROM "
        "MENU_CATEGORIES) "
        "OR START_UP_CATEGORY NOT IN (SELECT MENU_CATEGORY FROM MENU_CATEGORIES)",
        "SELECT MODIFIER_NAME FROM MODIFIERS WHERE MODIFIER_GROUP_NUMBER NOT IN (SELECT MODIFIER_GROUP_NUMBER FROM "
        "MODIFIER_GROUP_LIST)",
        "SELECT MENU_ITEM FROM BAR_MENU WHERE BAR_CATEGORY NOT IN (SELECT BAR_CATEGORY FROM BAR_CATEGORIES)",
        "SELECT SPECIAL_CAPTION FROM BAR_SPECIALS WHERE BAR_CATEGORY NOT IN (SELECT BAR_CATEGORY FROM BAR_CATEGORIES)",
        "SELECT BAR_MODIFIER FROM BAR_ITEM_MODIFIERS WHERE SHOW_ALL = FALSE AND (CATEGORY_1 IS NULL "
        "OR CATEGORY_1 NOT IN (SELECT BAR_CATEGORY FROM BAR_CATEGORIES))",
        "SELECT INVENTORY_ITEM FROM INVENTORY_ITEMS WHERE VENDOR_ID NOT IN (SELECT VENDOR_ID FROM INVENTORY_VENDORS) "
        "OR INVENTORY_GROUP_ID NOT IN (SELECT INVENTORY_GROUP_ID FROM INVENTORY_GROUPS)",
        "SELECT MENU_ITEM_ID FROM INVENTORY_MENU_ITEM_INGREDIENTS WHERE INVENTORY_ITEM_ID NOT IN (SELECT "
        "INVENTORY_ITEM_ID FROM INVENTORY_ITEMS) "
        "OR (MENU_TYPE = 0 AND MENU_ITEM_ID NOT IN (SELECT ID FROM MENU_ITEMS)) "
        "OR (MENU_TYPE = 1 AND MENU_ITEM_ID NOT IN (SELECT ID FROM MODIFIERS))",
        "SELECT USER_ID FROM USERS WHERE JOB_TYPE NOT IN (SELECT JOB_TYPE FROM JOB_TYPES)",
        "SELECT NAME FROM CUSTOMERS WHERE CUSTOMER_ID > 3 AND (PHONE IS NULL OR LENGTH(PHONE) <> 10)",
    };
    // Each query returns the rows whose reference finds nothing, so all must come back empty. In
    // the ingredient query, MENU_TYPE 0 points at MENU_ITEMS and 1 at MODIFIERS. Customers after
    // id 3 need a ten-character phone.
    for (const char* sql : dangling) EXPECT_EQ(values(db, QString::fromLatin1(sql)), QStringList()) << sql;

    // Names that become identifiers of statements.
    QStringList printers;
    // Ten ids, PRINTER_A through PRINTER_J, in position order.
    for (char letter = 'A'; letter <= 'J'; ++letter) printers << QStringLiteral("PRINTER_") + QLatin1Char(letter);
    EXPECT_EQ(values(db, QStringLiteral("SELECT PRINTER_ID FROM PRINTER_SETTINGS ORDER BY POSITION")), printers);
    for (const QString& chart : values(db, QStringLiteral("SELECT TABLE_NAME FROM TABLE_ROOMS")))
        EXPECT_TRUE(schema::isChartTable(chart)) << chart.toStdString();
    // Default is quoted by the engine because DEFAULT is an SQL keyword; exactly one enabled chart
    // may have it set.
    EXPECT_EQ(values(db, QStringLiteral("SELECT Caption FROM TABLE_ROOMS WHERE DISABLED = FALSE AND %1 = TRUE")
                             .arg(db.quote(QStringLiteral("Default"))))
                  .size(),
              1);
    // Each pizza size identifier must be a column name that the schema accepts for sizes.
    for (const QString& size : values(db, QStringLiteral("SELECT SIZE_IDENTIFIER FROM PIZZA_SIZES")))
        EXPECT_TRUE(schema::isPizzaSizeColumn(size)) << size.toStdString();
    // Customers 1 to 3 must all exist, since the list must equal exactly 1, 2, 3.
    EXPECT_EQ(
        values(db, QStringLiteral("SELECT CUSTOMER_ID FROM CUSTOMERS WHERE CUSTOMER_ID <= 3 ORDER BY CUSTOMER_ID")),
        oneToN(3));
}

// Five charts, TABLE_CHART_A to TABLE_CHART_E, must each hold places 1 to 72. Every picture must
// be a known kind, and every place that is a real table must have a unique caption and a guest
// count above zero.
TEST_P(Demo, EveryChartHasItsSeventyTwoPlacesWithKnownPictures)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    const QSet<QString> pictures = {QStringLiteral("Round2"),  QStringLiteral("Round4"), QStringLiteral("Square2"),
                                    QStringLiteral("Square4"), QStringLiteral("Rect6"),  QStringLiteral("Rect8"),
                                    QStringLiteral("Booth4"),  QStringLiteral("Booth6"), QStringLiteral("BarStool"),
                                    QStringLiteral("Plant"),   QStringLiteral("Pillar")};
    QSet<QString> captions;  // a check's table text finds its place across all charts
    int tables = 0;
    for (char letter = 'A'; letter <= 'E'; ++letter) {
        const QString chart = QStringLiteral("TABLE_CHART_") + QLatin1Char(letter);
        SCOPED_TRACE(chart.toStdString());
        EXPECT_EQ(values(db, QStringLiteral("SELECT TABLE_ID FROM %1 ORDER BY TABLE_ID").arg(chart)), oneToN(72));
        const auto r = db.query(QStringLiteral("SELECT * FROM %1").arg(chart));
        ASSERT_TRUE(r.ok());
        for (const auto& place : r.rows) {
            const QString image = place.text(u"TABLE_IMAGE");
            // A place with no picture must be hidden; any picture it has must be one of the known
            // kinds.
            EXPECT_TRUE(image.isEmpty() ? !place.yesNo(u"Visible") : pictures.contains(image)) << image.toStdString();
            // Hidden places and picture-only places must have a null caption and are not counted
            // as tables.
            if (!place.yesNo(u"Visible") || place.yesNo(u"IMAGE_ONLY")) {
                EXPECT_TRUE(place.isNull(u"TABLE_CAPTION"));
                continue;
            }
            ++tables;
            const QString caption = place.text(u"TABLE_CAPTION");
            EXPECT_FALSE(caption.isEmpty());
            EXPECT_TRUE(place.yesNo(u"show_caption"));
            EXPECT_GT(place.integer(u"GUESTS"), 0) << caption.toStdString();
            // captions is shared across all five charts, so a caption reused on another chart also
            // fails.
            EXPECT_FALSE(captions.contains(caption)) << caption.toStdString() << " is on two places";
            captions.insert(caption);
        }
    }
    // At least thirty real tables in total across the charts.
    EXPECT_GE(tables, 30);
}

TEST_P(Demo, NewRowsGetKeysPastTheDemosOwn)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));
    // Counters are synced after the load, then a new customer's key must be greater than the
    // highest demo customer id.
    ASSERT_TRUE(schema::syncCounters(db).ok);
    const int highest = values(db, QStringLiteral("SELECT MAX(CUSTOMER_ID) FROM CUSTOMERS")).value(0).toInt();
    EXPECT_GT(highest, 3);
    const auto added =
        db.insert(QStringLiteral("CUSTOMERS"), {{QStringLiteral("NAME"), QStringLiteral("Walk-In Guest")}},
                  QStringLiteral("CUSTOMER_ID"));
    ASSERT_TRUE(added.ok()) << added.status.message.toStdString();
    EXPECT_GT(added.key, highest);
}

TEST_P(Demo, AFailedRowStopsTheLoadNamesItsTableAndLeavesNothing)
{
    auto& db = this->db();
    // The sign-in number is unique, so the demo's own manager cannot be added.
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), 10001}}).ok());
    // loadDemo is called outside a transaction here. It must still fail at USERS and name that
    // table. JOB_TYPES stays empty, and USERS keeps only the row added above, so the failed load
    // left none of its own rows.
    const auto s = schema::loadDemo(db);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.message.contains(QStringLiteral("USERS"))) << s.message.toStdString();
    EXPECT_EQ(values(db, QStringLiteral("SELECT COUNT(*) FROM JOB_TYPES")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(values(db, QStringLiteral("SELECT COUNT(*) FROM USERS")), QStringList{QStringLiteral("1")});
}

// This suite runs on every engine in kEngines, each instance named by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, Demo, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
