// The bar without its screen: pages of drinks and modifiers, the specials of
// the hour, the lines a drink, a double, a special and a modifier make, the
// open tabs with their captions and pages, and FINISH storing a bar check or a
// tab (and a reopened tab staying one check).

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "core/context.h"
#include "orders/service/bar.h"
#include "orders/service/finishorder.h"
#include "orders/service/openchecks.h"
#include "receipts/admin_fixture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// Exercises the bar's service functions against a database on each engine, with no screen
// involved. The pure paging and recipe-filter functions are checked from tables of cases. The Bar
// fixture seeds a user, two tax rates, a category that shows doubles and two drinks. Tests then
// build guest-check lines with barDrinkLine, barModifierLine and barSpecialLine and pass them to
// FinishOrder::runBar. A failed ASSERT_TRUE inside seed() can only leave seed itself, so every
// test that seeds checks stopped() before going on. Open tabs are made with CheckBuilder and read
// back through listOpenBarTabs, readOpenBarTabs and the admin tool's bar-tabs command.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}

// Wraps a cent amount in a QVariant so a Money value can go straight into an insert's field list.
QVariant money(std::int64_t c)
{
    return QVariant::fromValue(cents(c));
}

// Reads column N of the first row, so every query passed here must alias its result AS N; -1 means
// no row came back, a value no COUNT can produce.
qint64 count(db::Database& db, const QString& sql, const db::Params& params = {})
{
    const std::optional<db::Row> row = db.queryRow(sql, params);
    return row ? row->integer(u"N") : -1;
}

class Bar : public tamzo::test::EngineTest {
protected:
    // Rate B 8.25 %; "Spirits" pours doubles.
    void seed()
    {
        auto& db = this->db();
        ASSERT_TRUE(
            db.insert(s("USERS"), {{s("USER_ID"), 30003}, {s("FIRST_NAME"), s("Bo")}, {s("LAST_NAME"), s("Tender")}})
                .ok());
        // Rate A at 5 % is used only by the special in the line test; every drink and modifier
        // made by the helpers below is taxed at rate B.
        ASSERT_TRUE(db.insert(s("PREFERENCES"), {{s("TAX_RATE_A"), 0.05}, {s("TAX_RATE_B"), 0.0825}}).ok());
        ASSERT_TRUE(db.insert(s("BAR_CATEGORIES"), {{s("POSITION"), 1},
                                                    {s("BAR_CATEGORY"), s("Spirits")},
                                                    {s("ENABLED"), true},
                                                    {s("SHOW_DOUBLE"), true},
                                                    {s("CAPTION"), s("Select A Spirit")}})
                        .ok());
        // Only the Bourbon key is kept: its $9.00 single and $15.00 double are the prices the line
        // and finish tests work from.
        spirit_ = addDrink("Bourbon", "Spirits", 1, 900, 1500);
        addDrink("Gin's Finest", "Spirits", 2, 850, 1400);
    }

    // Inserts a BAR_MENU row at rate B and returns the key reported under ID; prices are in cents,
    // and a drink without a double gets a zero DOUBLE_PRICE. EXPECT rather than ASSERT lets the
    // helper still return a value when the insert fails.
    qint64 addDrink(const QString& name, const QString& category, int position, int price, int doublePrice = 0)
    {
        const db::InsertResult r = db().insert(s("BAR_MENU"),
                                               {{s("MENU_ITEM"), name},
                                                {s("BAR_CATEGORY"), category},
                                                {s("POSITION"), position},
                                                {s("PRICE"), money(price)},
                                                {s("DOUBLE_PRICE"), money(doublePrice)},
                                                {s("TAX_RATE"), s("TAX_RATE_B")}},
                                               s("ID"));
        EXPECT_TRUE(r.ok());
        return r.key;
    }

    // Inserts a BAR_ITEM_MODIFIERS row and returns its ID. SHOW_ALL marks it for every category. A
    // non-empty category is written to the named category column. An empty category sets no
    // column, which is how the show-all modifiers are made.
    qint64 addModifier(const QString& name, int position, int price, bool all, const char* column = "CATEGORY_1",
                       const QString& category = {})
    {
        db::Fields f{{s("BAR_MODIFIER"), name},
                     {s("POSITION"), position},
                     {s("PRICE"), money(price)},
                     {s("TAX_RATE"), s("TAX_RATE_B")},
                     {s("SHOW_ALL"), all}};
        if (!category.isEmpty()) f.emplace_back(s(column), category);
        const db::InsertResult r = db().insert(s("BAR_ITEM_MODIFIERS"), f, s("ID"));
        EXPECT_TRUE(r.ok());
        return r.key;
    }

    // Key of the Bourbon row, set by seed(); it stays zero in tests that do not seed.
    qint64 spirit_ = 0;
};

// Table-driven check of the three paging functions, with 14 rows per page in the drink cases and
// 17 in the modifier cases.
TEST(BarPaging, FirstForwardAndBackFollowTheScreensArithmetic)
{
    struct Case {
        const char* what;
        enum { First, Forward, Back } step;
        int page, rows, perPage;
        BarPage expected;  // first, shown, paging, page
    };
    // Forward from page 1 with 20 rows starts at row 14, shows the remaining 6 and stays on page 1
    // because nothing follows. With 40 rows it moves to page 2. Forward again from page 2 starts
    // at 28, shows the last 12 and does not advance. Back from page 2 starts at row 14 but reports
    // page 1.
    const Case cases[] = {
        {"14 drinks: one page, no paging", Case::First, 1, 14, 14, {0, 14, false, 1}},
        {"15 drinks: the first 14 and paging", Case::First, 1, 15, 14, {0, 14, true, 1}},
        {"17 modifiers: all, no paging", Case::First, 1, 17, 17, {0, 17, false, 1}},
        {"18 modifiers: 17 and paging", Case::First, 1, 18, 17, {0, 17, true, 1}},
        {"no drinks", Case::First, 1, 0, 14, {0, 0, false, 1}},
        {"forward to the last page stays on page 1", Case::Forward, 1, 20, 14, {14, 6, true, 1}},
        {"forward with a page after it moves on", Case::Forward, 1, 40, 14, {14, 14, true, 2}},
        {"forward from page 2 of 40 shows the rest", Case::Forward, 2, 40, 14, {28, 12, true, 2}},
        {"back from page 2 shows page 2 and moves back", Case::Back, 2, 40, 14, {14, 14, true, 1}},
        {"back from page 1 shows page 1", Case::Back, 1, 40, 14, {0, 14, true, 1}},
        {"modifiers forward by 17", Case::Forward, 1, 18, 17, {17, 1, true, 1}},
    };
    // Each case runs exactly one of the three functions; c.what labels the failing case, since all
    // cases share one test.
    for (const Case& c : cases) {
        const BarPage p = c.step == Case::First     ? barFirstPage(c.rows, c.perPage)
                          : c.step == Case::Forward ? barPageForward(c.page, c.rows, c.perPage)
                                                    : barPageBack(c.page, c.rows, c.perPage);
        EXPECT_EQ(p.first, c.expected.first) << c.what;
        EXPECT_EQ(p.shown, c.expected.shown) << c.what;
        EXPECT_EQ(p.paging, c.expected.paging) << c.what;
        EXPECT_EQ(p.page, c.expected.page) << c.what;
    }
}

// The first character is upper-cased before the range is chosen, so lower-case m lands in K to P,
// and the digit-led name is expected in A to J. Each name matches exactly one of the three
// filters.
TEST(BarRecipes, FiltersByTheFirstLetterInCapitals)
{
    struct Case {
        const char* name;
        bool aj, kp, qz;
    };
    const Case cases[] = {{"margarita", false, true, false}, {"Jager Bomb", true, false, false},
                          {"7 and 7", true, false, false},   {"Kir", false, true, false},
                          {"Zombie", false, false, true},    {"Paloma", false, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(recipeInFilter(s(c.name), RecipeFilter::AToJ), c.aj) << c.name;
        EXPECT_EQ(recipeInFilter(s(c.name), RecipeFilter::KToP), c.kp) << c.name;
        EXPECT_EQ(recipeInFilter(s(c.name), RecipeFilter::QToZ), c.qz) << c.name;
    }
}

// Category i gets position 15 - i, so Cat 14 at position 1 sorts first. Page 1 takes twelve and
// page 2 the last two, Cat 2 then Cat 1. The disabled Cat 2 is still returned, but with shown
// false.
TEST_P(Bar, CategoriesInTwoPagesOfTwelveAndDrinksAndModifiersOfACategory)
{
    auto& db = this->db();
    for (int i = 1; i <= 14; ++i)
        ASSERT_TRUE(db.insert(s("BAR_CATEGORIES"), {{s("POSITION"), 15 - i},
                                                    {s("BAR_CATEGORY"), QStringLiteral("Cat %1").arg(i)},
                                                    {s("ENABLED"), i != 2}})
                        .ok());
    const std::vector<BarCategoryButton> first = barCategoryPage(db, 1);
    ASSERT_EQ(first.size(), 12u);
    EXPECT_EQ(first.front().name, s("Cat 14"));  // by POSITION
    EXPECT_EQ(barCategoryPage(db, 2).size(), 2u);
    EXPECT_FALSE(barCategoryPage(db, 2).front().shown);  // "Cat 2" is not enabled

    // A name with an apostrophe is found like any other.
    for (int i = 1; i <= 15; ++i) addDrink(QStringLiteral("Beer %1").arg(i), s("Pub's Own"), 16 - i, 500);
    // Beer i is given position 16 - i, so Beer 15 at position 1 leads the list.
    const std::vector<BarButton> drinks = barDrinks(db, s("Pub's Own"));
    ASSERT_EQ(drinks.size(), 15u);
    EXPECT_EQ(drinks.front().caption, s("Beer 15"));

    // Offered for a category: any of the five category columns, or every
    // category; ordered by the category columns, then position.
    addModifier(s("Lime"), 2, 0, true);
    // Lime has position 2 and no category column, yet it is expected ahead of Salt at position 1,
    // because the category columns are sorted before position. Olive is set for another category
    // and is not offered for Pub's Own.
    addModifier(s("Salt"), 1, 0, false, "CATEGORY_4", s("Pub's Own"));
    addModifier(s("Olive"), 3, 0, false, "CATEGORY_1", s("Martinis"));
    QStringList offered;
    for (const BarButton& b : barModifiers(db, s("Pub's Own"))) offered << b.caption;
    EXPECT_EQ(offered, QStringList({s("Lime"), s("Salt")}));
    offered.clear();
    // For Martinis, Salt drops out and Olive follows the show-all Lime.
    for (const BarButton& b : barModifiers(db, s("Martinis"))) offered << b.caption;
    EXPECT_EQ(offered, QStringList({s("Lime"), s("Olive")}));
}

// All three specials are on for Monday, and only the first two for Friday. The Late Night window
// has an off time earlier than its on time, and the cases expect it to be offered neither at 23:00
// nor at 01:00.
TEST_P(Bar, SpecialsAreOfferedInsideTheirWindowOnTheirDayOnly)
{
    auto& db = this->db();
    struct Special {
        const char* caption;
        QTime on, off;
        bool friday;
    };
    const Special specials[] = {{"Happy Hour", QTime(16, 0), QTime(18, 0), true},
                                {"Late Night", QTime(22, 0), QTime(2, 0), true},  // crosses midnight
                                {"Weekday Only", QTime(0, 0), QTime(23, 59, 59), false}};
    int n = 0;
    for (const Special& sp : specials)
        ASSERT_TRUE(db.insert(s("BAR_SPECIALS"), {{s("SPECIAL_ID"), ++n},
                                                  {s("SPECIAL_CAPTION"), s(sp.caption)},
                                                  {s("FRIDAY"), sp.friday},
                                                  {s("MONDAY"), true},
                                                  {s("TIME_ON"), sp.on},
                                                  {s("TIME_OFF"), sp.off}})
                        .ok());
    // This day is a Friday; the Monday check further down uses the date three days later.
    const QDate friday(2026, 12, 11);
    struct Case {
        QTime at;
        QStringList offered;
    };
    // Both ends of the 16:00 to 18:00 window count: Happy Hour is offered at 16:00:00 and at
    // 18:00:00, and nothing is offered one second outside either end.
    const Case cases[] = {{QTime(15, 59, 59), {}},
                          {QTime(16, 0, 0), {s("Happy Hour")}},
                          {QTime(18, 0, 0), {s("Happy Hour")}},
                          {QTime(18, 0, 1), {}},
                          {QTime(23, 0, 0), {}},
                          {QTime(1, 0, 0), {}}};
    for (const Case& c : cases) {
        QStringList offered;
        for (const BarButton& b : barSpecialsAt(db, QDateTime(friday, c.at))) offered << b.caption;
        EXPECT_EQ(offered, c.offered) << c.at.toString().toStdString();
    }
    QStringList monday;
    // On Monday at 17:00 the Weekday Only special, which is off on Fridays, joins Happy Hour.
    for (const BarButton& b : barSpecialsAt(db, QDateTime(QDate(2026, 12, 14), QTime(17, 0)))) monday << b.caption;
    EXPECT_EQ(monday, QStringList({s("Happy Hour"), s("Weekday Only")}));
}

// Builds one check holding a single Bourbon with Tonic, a double Bourbon with Lime, and a special,
// then compares each line's text, price, tax, type, route and item id. Drinks and the special go
// through addLine, modifiers through appendLine.
TEST_P(Bar, DrinkDoubleSpecialAndModifierLines)
{
    seed();
    if (stopped()) return;
    auto& db = this->db();
    const TaxRates rates = readTaxRates(db);
    // The special carries its own $4.00 price at rate A and names Spirits as its category, which
    // barSpecialLine returns beside the line.
    ASSERT_TRUE(db.insert(s("BAR_SPECIALS"), {{s("SPECIAL_CAPTION"), s("Happy Hour Well")},
                                              {s("PRICE"), money(400)},
                                              {s("TAX_RATE"), s("TAX_RATE_A")},
                                              {s("BAR_CATEGORY"), s("Spirits")}})
                    .ok());
    // This insert asks for no key back, so the special's ID is read afterwards as the largest one
    // in the table.
    const qint64 special = count(db, s("SELECT MAX(ID) AS N FROM BAR_SPECIALS"));
    // Tonic costs $0.50 and is offered only for Spirits; Lime is free and offered for every
    // category.
    const qint64 tonic = addModifier(s("Tonic"), 1, 50, false, "CATEGORY_1", s("Spirits"));
    const qint64 lime = addModifier(s("Lime"), 2, 0, true);

    GuestCheck check;
    check.startNewOrder(s("Bar"));
    // The dereferences rely on the seeded drink existing; for an unknown id barDrinkLine returns
    // nothing, as the last assertion checks.
    addLine(check, *barDrinkLine(db, spirit_, false, rates));
    check.appendLine(*barModifierLine(db, tonic, s("On The Rocks"), rates));
    addLine(check, *barDrinkLine(db, spirit_, true, rates));
    check.appendLine(*barModifierLine(db, lime, QString(), rates));
    const std::optional<BarSpecialLine> sp = barSpecialLine(db, special, rates);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->category, s("Spirits"));
    addLine(check, sp->line);

    struct Expected {
        const char *text, *price, *tax, *type, *route;
        bool itemId;
    };
    // Tax is figured per line at the line's own rate. 900 at 8.25 % is 74.25, shown as $0.74; 50
    // gives $0.04; the 1500 double gives 123.75, shown as $1.24; the special's 400 at 5 % gives
    // $0.20. The free Lime shows neither price nor tax. Modifier lines start with " - ", put the
    // given prefix before the name, and have no type, route or item id.
    const Expected expected[] = {
        {"Bourbon", "$9.00", "$0.74", "BAR_MENU_ITEM", "BAR", true},
        {" - On The Rocks Tonic", "$0.50", "$0.04", "", "", false},
        {"DBL Bourbon", "$15.00", "$1.24", "BAR_MENU_ITEM", "BAR", true},
        {" - Lime", "", "", "", "", false},
        {"Happy Hour Well", "$4.00", "$0.20", "BAR_SPECIAL", "BAR", true},
    };
    ASSERT_EQ(check.lineCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const GuestCheckLine& l = check.line(i);
        EXPECT_EQ(l.text, s(expected[i].text));
        EXPECT_EQ(l.column(ITEM_PRICE), s(expected[i].price)) << expected[i].text;
        EXPECT_EQ(l.column(ITEM_TAX), s(expected[i].tax)) << expected[i].text;
        EXPECT_EQ(l.itemType, s(expected[i].type)) << expected[i].text;
        EXPECT_EQ(l.routeClass, s(expected[i].route)) << expected[i].text;
        EXPECT_EQ(!l.itemId.isEmpty(), expected[i].itemId) << expected[i].text;
    }
    EXPECT_EQ(check.line(0).itemId, QString::number(spirit_));
    EXPECT_EQ(check.line(4).itemId, QString::number(special));
    // Subtotal is 900 + 50 + 1500 + 0 + 400 = 2850 cents; tax matches the shown line taxes, 74 + 4
    // + 124 + 0 + 20 = 222.
    EXPECT_EQ(check.totals().subtotal, cents(2850));
    EXPECT_EQ(check.totals().tax, cents(222));
    // Guests count the two drinks and the special, not the two modifier lines.
    EXPECT_EQ(barGuestCount(check.lines()), 3);
    EXPECT_FALSE(barDrinkLine(db, 9999, false, rates));
}

// Five open tabs fill one page and a sixth makes a second. Each caption is three lines joined by
// carriage returns: first the name in capitals between markers (NO NAME when BAR_TAB_NAME is null)
// with the order id, then the entry time, then subtotal, tax and total, where 1000 + 83 cents
// gives $10.83.
TEST_P(Bar, OpenTabsFiveAPageWithThreeLineCaptions)
{
    auto& db = this->db();
    const QDateTime at(QDate(2026, 3, 14), QTime(18, 5, 12));
    // A closed tab and an open dine-in check are no open tabs.
    tamzo::test::CheckBuilder(db).orderType(s("BAR TAB")).closed().store();
    tamzo::test::CheckBuilder(db).orderType(s("DINE IN")).store();
    // Keys in the order the tabs are stored; the first tab is the only one with no name.
    std::vector<qint64> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(tamzo::test::CheckBuilder(db)
                          .orderType(s("BAR TAB"))
                          .at(at)
                          .totals(money(1000 + i), money(83))
                          .set(s("BAR_TAB_NAME"), i == 0 ? QVariant() : QVariant(s("Ann")))
                          .store());
    // All five are on page 1, in the order they were stored, as the captions for ids[0] and ids[1]
    // show.
    CheckListPage five = listOpenBarTabs(db, 1);
    EXPECT_EQ(five.checkCount, 5);
    EXPECT_EQ(five.pageLabel, s("Page 1 Of 1"));
    ASSERT_EQ(five.rows.size(), 5u);
    EXPECT_EQ(five.rows[0].caption, QStringLiteral("<<<   NO NAME   >>>   Order ID: %1\rEntered On: 3/14/2026 6:05:12 "
                                                   "PM\r Subtotal: $10.00 + Tax: $0.83  =   Total: $10.83")
                                        .arg(ids[0]));
    EXPECT_TRUE(five.rows[1].caption.startsWith(QStringLiteral("<<<   ANN   >>>   Order ID: %1\r").arg(ids[1])));

    ids.push_back(tamzo::test::CheckBuilder(db).orderType(s("BAR TAB")).store());
    const CheckListPage first = listOpenBarTabs(db, 1);
    EXPECT_EQ(first.pageLabel, s("Page 1 Of 2"));
    EXPECT_EQ(first.rows.size(), 5u);
    const CheckListPage second = listOpenBarTabs(db, 7);  // kept within the pages
    EXPECT_EQ(second.pageLabel, s("Page 2 Of 2"));
    ASSERT_EQ(second.rows.size(), 1u);
    EXPECT_EQ(second.rows[0].checkId, ids.back());
    // readOpenBarTabs is not paged and returns all six open tabs.
    EXPECT_EQ(readOpenBarTabs(db).size(), 6u);
}

// FINISH of the bar: GUESTS counts drinks and specials, the table is "Bar";
// a tab keeps its name; a reopened tab is rewritten, never stored twice.
TEST_P(Bar, FinishStoresOneCheckAndAReopenedTabStaysOne)
{
    seed();
    if (stopped()) return;
    auto& db = this->db();
    const TaxRates rates = readTaxRates(db);
    const qint64 lime = addModifier(s("Lime"), 1, 0, true);
    // AppContext is given a throwaway config directory that QTemporaryDir deletes at the end. The
    // user, terminal and edit mode set here are what runBar works with; TERMINAL02 is read back
    // from TERMINAL_ID below.
    QTemporaryDir configDir;
    AppContext context(testDatabase().info(), ConfigStore(configDir.path()));
    context.current_user_id = 30003;
    context.current_terminal_id = s("TERMINAL02");
    context.menu_edit_mode = MenuEditMode::NewGuestCheck;
    // Counts every master row, so it shows that neither the empty finish nor the rewrite of the
    // reopened tab adds one.
    const auto masters = [&] { return count(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")); };

    // Nothing on the slip: nothing happens.
    GuestCheck check;
    check.startNewOrder(s("Bar"));
    CheckStamp stamp;
    // A check with no lines yields NothingToFinish and writes no master row.
    EXPECT_EQ(FinishOrder(context).runBar(check, stamp).kind, FinishOutcome::Kind::NothingToFinish);
    EXPECT_EQ(masters(), 0);

    // A tab for Ann: two rounds.
    check.orderType = kBarTabOrderType;
    check.barTabName = s("Ann");
    // Each round is one Bourbon and a free Lime, so two rounds store GUESTS 2 and a subtotal of 2
    // x 900 = 1800.
    for (int round = 0; round < 2; ++round) {
        addLine(check, *barDrinkLine(db, spirit_, false, rates));
        check.appendLine(*barModifierLine(db, lime, QString(), rates));
    }
    const FinishOutcome opened = FinishOrder(context).runBar(check, stamp);
    ASSERT_TRUE(opened.ok()) << opened.message.toStdString();
    const qint64 tab = opened.checkId;
    std::optional<db::Row> master = db.queryRow(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {tab});
    ASSERT_TRUE(master);
    EXPECT_EQ(master->text(u"ORDER_TYPE"), s("BAR TAB"));
    EXPECT_EQ(master->text(u"BAR_TAB_NAME"), s("Ann"));
    // The table text is the "Bar" passed to startNewOrder.
    EXPECT_EQ(master->text(u"TABLE_STRING"), s("Bar"));
    EXPECT_EQ(master->integer(u"GUESTS"), 2);
    EXPECT_EQ(master->text(u"TERMINAL_ID"), s("TERMINAL02"));
    EXPECT_EQ(master->money(u"SUB_TOTAL"), cents(1800));
    EXPECT_EQ(listOpenBarTabs(db, 1).rows.size(), 1u);

    // Reopened from the tab list, a double added: the same check, rewritten.
    GuestCheck again;
    // The tab is rebuilt from what was stored: its lines, check id, order type and stamp. With
    // MenuEdit mode set, runBar rewrites the existing check under the same id.
    const std::optional<StoredCheck> stored = readStoredCheck(db, tab);
    ASSERT_TRUE(stored);
    again.loadStoredLines(stored->lines);
    again.setCheckId(tab);
    again.orderType = stored->orderType;
    stamp = stored->stamp;
    context.menu_edit_mode = MenuEditMode::MenuEdit;
    addLine(again, *barDrinkLine(db, spirit_, true, rates));
    const FinishOutcome rewritten = FinishOrder(context).runBar(again, stamp);
    ASSERT_TRUE(rewritten.ok()) << rewritten.message.toStdString();
    EXPECT_EQ(rewritten.checkId, tab);
    EXPECT_EQ(masters(), 1);
    // Five detail rows are the four stored lines plus the new double, so the old details are not
    // kept twice. GUESTS becomes 3 and the subtotal 1800 + 1500 = 3300.
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {tab}), 5);
    master = db.queryRow(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {tab});
    EXPECT_EQ(master->integer(u"GUESTS"), 3);
    EXPECT_EQ(master->money(u"SUB_TOTAL"), cents(3300));
    EXPECT_EQ(master->text(u"BAR_TAB_NAME"), s("Ann"));

    // A bar check outside tab mode: the order type shown, no name; a
    // surcharge of that order type is not added at the bar.
    ASSERT_TRUE(db.insert(s("ORDER_TYPES"), {{s("ORDER_TYPE"), s("BAR")},
                                             {s("CHARGE_TYPE"), s("FIXED")},
                                             {s("PRICE"), 2.0},
                                             {s("TAX_RATE"), s("TAX_RATE_A")}})
                    .ok());
    // New-check mode with an empty stamp, so this walk-in check gets an id of its own.
    context.menu_edit_mode = MenuEditMode::NewGuestCheck;
    GuestCheck walkIn;
    walkIn.startNewOrder(s("Bar"));
    addLine(walkIn, *barDrinkLine(db, spirit_, false, rates));
    CheckStamp none;
    const FinishOutcome bar = FinishOrder(context).runBar(walkIn, none);
    ASSERT_TRUE(bar.ok());
    EXPECT_NE(bar.checkId, tab);
    master = db.queryRow(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {bar.checkId});
    EXPECT_EQ(master->text(u"ORDER_TYPE"), s("BAR"));
    EXPECT_TRUE(master->isNull(u"BAR_TAB_NAME"));
    // Only the drink line is stored: the FIXED 2.0 charge defined for the BAR order type adds no
    // detail row here.
    EXPECT_EQ(count(db, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {bar.checkId}), 1);
}

// Runs over the engines like Bar, but without EngineTest: each test makes its own admin database
// and decides for itself whether to skip or fail.
class AdminBarTabs : public ::testing::TestWithParam<db::Engine> {};

// tamzo-admin bar-tabs: the open tabs with number, name (or none), date and total.
TEST_P(AdminBarTabs, ListsTheOpenTabs)
{
    // With no database available, SQLite always fails, and another engine fails only when
    // ciRequiresEngines() says every engine is required; otherwise the test is skipped.
    auto admin = test::AdminDatabase::make(GetParam());
    if (!admin) {
        if (GetParam() == db::Engine::SQLite || test::ciRequiresEngines()) FAIL() << "database engine not available";
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";
    }
    db::Database& db = admin->db();
    const QDateTime at(QDate(2026, 12, 14), QTime(18, 5, 12));
    // Checks 41 and 42 are open tabs, 43 is a closed tab and 44 is dine-in, so only the first two
    // should be listed.
    tamzo::test::CheckBuilder(db)
        .id(41)
        .orderType(s("BAR TAB"))
        .at(at)
        .totals(money(1850), money(111))
        .set(s("BAR_TAB_NAME"), s("Ann"))
        .store();
    tamzo::test::CheckBuilder(db).id(42).orderType(s("BAR TAB")).at(at).totals(money(650), money(39)).store();
    tamzo::test::CheckBuilder(db).id(43).orderType(s("BAR TAB")).at(at).closed().store();
    tamzo::test::CheckBuilder(db).id(44).orderType(s("DINE IN")).at(at).store();
    // Stops here if any store above raised a fatal failure, before running the tool on an
    // incomplete set of checks.
    if (HasFatalFailure()) return;

    const test::AdminOutput out = admin->run({s("bar-tabs")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    const QStringList lines = QString::fromUtf8(out.out).split(u'\n', Qt::SkipEmptyParts);
    // Three output lines, of which lines[0] is not compared. simplified() collapses the column
    // spacing. Each total is subtotal plus tax: 1850 + 111 gives $19.61 and 650 + 39 gives $6.89.
    ASSERT_EQ(lines.size(), 3) << out.out.toStdString();
    EXPECT_EQ(lines[1].simplified(), s("41 Ann 12/14/2026 6:05:12 PM $19.61"));
    EXPECT_EQ(lines[2].simplified(), s("42 (no name) 12/14/2026 6:05:12 PM $6.89"));
    // An extra argument after bar-tabs is refused with exit code 2.
    EXPECT_EQ(admin->run({s("bar-tabs"), s("extra")}).exitCode, 2);
}

// Each fixture runs once for every engine in kEngines, and engineName labels the runs.
INSTANTIATE_TEST_SUITE_P(Engines, Bar, tamzo::test::kEngines, tamzo::test::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, AdminBarTabs, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
