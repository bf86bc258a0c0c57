// The menu of the order screen: item pages and up / down, the start-up
// category, the drink rule, prices in and out of the special windows, the
// modifier panels and their pages, and the lines of items, modifiers,
// instructions and take-out charges, read from the demo menu on both engines.

#include "common/fixtures.h"
#include "common/text.h"
#include "orders/service/menu.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

// Whole cents, so cents(1395) is the $13.95 regular price of the pricing cases.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
using tamzo::test::s;

// ---- item pages -----------------------------------------------------------------

enum class Touch { Category, Down, Up };

// One touch and what the item area then shows: items firstItem … lastItem
// (from 1; 0 … 0 for none) and item_page afterwards.
struct PageStep {
    // firstItem and lastItem count from 1; itemPage is the counter after the touch.
    Touch touch;
    int firstItem, lastItem, itemPage;
};

// Twenty items a page. Down shows the page after the counter and advances the counter only if
// another page follows. Up shows the page the counter names, then lowers it to no less than 1. For
// 50 items from counter 2, Down shows 41–50 and keeps 2, and Up then shows 21–40 again.
TEST(ItemPages, UpAndDownFollowTheItemPageCounter)
{
    struct Sequence {
        int items;
        std::vector<PageStep> steps;
    };
    const Sequence sequences[] = {
        {50,
         {{Touch::Category, 1, 20, 1},
          {Touch::Down, 21, 40, 2},
          {Touch::Down, 41, 50, 2},
          {Touch::Down, 41, 50, 2},
          {Touch::Up, 21, 40, 1},
          {Touch::Up, 1, 20, 1}}},
        // down then up at once shows the same page again before going back.
        {50, {{Touch::Category, 1, 20, 1}, {Touch::Down, 21, 40, 2}, {Touch::Up, 21, 40, 1}, {Touch::Up, 1, 20, 1}}},
        {21, {{Touch::Category, 1, 20, 1}, {Touch::Down, 21, 21, 1}, {Touch::Down, 21, 21, 1}, {Touch::Up, 1, 20, 1}}},
        {40, {{Touch::Category, 1, 20, 1}, {Touch::Down, 21, 40, 1}, {Touch::Up, 1, 20, 1}}},
        {20, {{Touch::Category, 1, 20, 1}}},
    };
    for (const Sequence& seq : sequences) {
        // categoryPage ignores this leftover counter and always starts over at page 1.
        int page = 7;  // whatever the category shown before left
        for (size_t i = 0; i < seq.steps.size(); ++i) {
            const PageStep& step = seq.steps[i];
            std::optional<ItemPage> shown;
            switch (step.touch) {
            case Touch::Category: shown = categoryPage(page, seq.items); break;
            case Touch::Down: shown = pageDown(page, seq.items); break;
            case Touch::Up: shown = pageUp(page, seq.items); break;
            }
            ASSERT_TRUE(shown) << seq.items << " items, step " << i;
            EXPECT_EQ(shown->first + 1, step.firstItem) << seq.items << " items, step " << i;
            // first counts from 0, so first + shown is the 1-based last item; 0 + 0 means none.
            EXPECT_EQ(shown->first + shown->shown, step.lastItem) << seq.items << " items, step " << i;
            EXPECT_EQ(shown->itemPage, step.itemPage) << seq.items << " items, step " << i;
            // The up and down buttons are only live when the category holds more than one page of
            // 20.
            EXPECT_EQ(shown->paging, seq.items > 20) << seq.items << " items, step " << i;
            page = shown->itemPage;
        }
    }
}

// With no items categoryPage keeps the old counter and shows nothing, and both moves return
// nullopt.
TEST(ItemPages, AnEmptyListingChangesNothing)
{
    const ItemPage empty = categoryPage(3, 0);
    EXPECT_EQ(empty.shown, 0);
    EXPECT_FALSE(empty.paging);
    EXPECT_EQ(empty.itemPage, 3);
    EXPECT_FALSE(pageDown(3, 0));
    EXPECT_FALSE(pageUp(3, 0));
}

// ---- prices -----------------------------------------------------------------------

TEST(ItemPrices, SpecialWindowsApplyStrictlyInsideAndWindowBLast)
{
    // Cases for priceOf. A window applies strictly between its start and end, compared to the
    // whole second, so 11:00:00.900 still counts as the start. A switched-off window is ignored. A
    // window whose end comes before its start never applies.
    const SpecialWindow lunch{true, cents(1095), QTime(11, 0), QTime(14, 0)};
    const SpecialWindow evening{true, cents(995), QTime(17, 0), QTime(19, 0)};
    const SpecialWindow lateLunch{true, cents(895), QTime(12, 0), QTime(13, 0)};
    const SpecialWindow overnight{true, cents(1195), QTime(22, 0), QTime(2, 0)};
    SpecialWindow lunchOff = lunch;
    lunchOff.on = false;

    struct Case {
        const char* what;
        SpecialWindow a, b;
        QTime now;
        int expectedCents;
    };
    // When B is set it decides alone: inside B gives B's price, and outside B gives the regular
    // price even inside A, as at 12:00 with lunch and evening.
    const Case cases[] = {
        {"A at its start", lunch, {}, QTime(11, 0, 0), 1395},
        {"A a second after its start", lunch, {}, QTime(11, 0, 1), 1095},
        {"A a fraction after its start", lunch, {}, QTime(11, 0, 0, 900), 1395},
        {"A a second before its end", lunch, {}, QTime(13, 59, 59), 1095},
        {"A at its end", lunch, {}, QTime(14, 0, 0), 1395},
        {"A switched off", lunchOff, {}, QTime(12, 0), 1395},
        {"across midnight, late", overnight, {}, QTime(23, 0), 1395},
        {"across midnight, early", overnight, {}, QTime(1, 0), 1395},
        {"inside A, outside B", lunch, evening, QTime(12, 0), 1395},
        {"outside A, inside B", lunch, evening, QTime(18, 0), 995},
        {"inside both", lunch, lateLunch, QTime(12, 30), 895},
        {"inside A, before B", lunch, lateLunch, QTime(11, 30), 1395},
    };
    for (const Case& c : cases) {
        MenuItemPricing item;
        item.price = cents(1395);
        item.a = c.a;
        item.b = c.b;
        EXPECT_EQ(priceOf(item, c.now), cents(c.expectedCents)) << c.what;
    }

    // Prices are rounded to the cent after the choice: raw 139550 ($13.955) gives $13.96 and raw
    // 109450 ($10.945) gives $10.95.
    MenuItemPricing fraction;  // a stored price with a half cent
    fraction.price = Money::fromRaw(139550);
    fraction.a = {true, Money::fromRaw(109450), QTime(11, 0), QTime(14, 0)};
    EXPECT_EQ(priceOf(fraction, QTime(10, 0)), cents(1396));
    EXPECT_EQ(priceOf(fraction, QTime(12, 0)), cents(1095));
}

// ---- the drink rule and the start-up category -------------------------------------

TEST(DrinkRule, ADineInOrderNeedsADrinkPerGuestBeforeFood)
{
    // Fields in order are order type, rule on, forced category, take-out, item category, drinks so
    // far and guests. This dine-in order for two guests touches a burger with no drinks yet.
    const DrinkRuleInput food{s("DINE IN"), true, s("Beverages"), false, s("Burgers"), 0, 2};
    struct Case {
        const char* what;
        DrinkRuleInput in;
        bool refused;
    };
    std::vector<Case> cases = {{"no drink yet", food, true}};
    // Each added case copies the refused base and changes one field, so each line shows one
    // condition that lifts the refusal.
    auto with = [&](const char* what, bool refused, auto change) {
        DrinkRuleInput in = food;
        change(in);
        cases.push_back({what, in, refused});
    };
    with("one drink for two guests", true, [](DrinkRuleInput& in) { in.drinkCount = 1; });
    with("two drinks for two guests", false, [](DrinkRuleInput& in) { in.drinkCount = 2; });
    // The category comparison ignores case, so "beverages" is the forced category.
    with("a drink itself", false, [](DrinkRuleInput& in) { in.itemCategory = s("beverages"); });
    with("a take-out order", false, [](DrinkRuleInput& in) { in.takeOutOrder = true; });
    with("another order type", false, [](DrinkRuleInput& in) { in.orderType = s("QUICK SERVE"); });
    with("the rule off", false, [](DrinkRuleInput& in) { in.forceDrinks = false; });
    with("no guests", false, [](DrinkRuleInput& in) { in.guests = 0; });
    for (const Case& c : cases) EXPECT_EQ(drinkRuleRefuses(c.in), c.refused) << c.what;
}

TEST(StartCategory, TheDrinkOrStartUpCategoryAndItsButton)
{
    // Beverages appears twice, and the expected button is the first, 8, counting from 1.
    const QStringList captions = {s("Appetizers"), s("Salads"),   s("Burgers"),   s("Entrees"), s("Seafood"),
                                  s("Sides"),      s("Desserts"), s("Beverages"), s("Kids"),    s("Beverages")};
    auto prefs = [](bool forceDrinks, const char* startUp) {
        return std::optional<MenuPreferences>(MenuPreferences{forceDrinks, s("Beverages"), s(startUp)});
    };
    struct Case {
        const char* what;
        std::optional<MenuPreferences> prefs;
        const char* category;
        int button;
    };
    // With the rule on, the forced category wins over the start-up one. A case-insensitive match
    // finds a button but keeps the given capitals. A category without a button gives button 0.
    // Without settings the fallback "Salads" is used.
    const Case cases[] = {
        {"the drink rule on", prefs(true, "Appetizers"), "Beverages", 8},
        {"the drink rule off", prefs(false, "Appetizers"), "Appetizers", 1},
        {"a category without a button", prefs(false, "Specials"), "Specials", 0},
        {"a category in other capitals", prefs(false, "SIDES"), "SIDES", 6},
        {"no start-up category", prefs(false, ""), "", 0},
        {"no settings", std::nullopt, "Salads", 2},
    };
    for (const Case& c : cases) {
        const StartCategory start = startCategory(c.prefs, s("Salads"), captions);
        EXPECT_EQ(start.category, s(c.category)) << c.what;
        EXPECT_EQ(start.button, c.button) << c.what;
    }
}

// ---- modifier pages -----------------------------------------------------------------

TEST(ModifierPages, FivePanelsAPage)
{
    struct Case {
        int panels, page;
        int first, shown;
        bool forward, back;
    };
    // Five panels a page. forward means panels remain after this page; back means the page is
    // above 1. For 11 panels, page 2 shows 5–9 with both arrows, and page 3 shows panel 10 alone.
    const Case cases[] =
        {
            {7, 1, 0, 5, true, false},  {7, 2, 5, 2, false, true}, {5, 1, 0, 5, false, false},
            {10, 2, 5, 5, false, true}, {11, 2, 5, 5, true, true}, {11, 3, 10, 1, false, true},
            {2, 0, 0, 2, false, false},  // back never goes below page 1
        };
    for (const Case& c : cases) {
        const ModifierPage p = modifierPage(c.panels, c.page);
        EXPECT_EQ(p.first, c.first) << c.panels << " panels, page " << c.page;
        EXPECT_EQ(p.shown, c.shown) << c.panels << " panels, page " << c.page;
        EXPECT_EQ(p.forward, c.forward) << c.panels << " panels, page " << c.page;
        EXPECT_EQ(p.back, c.back) << c.panels << " panels, page " << c.page;
    }
    // The caption is upper-cased and, in this case, cut to its first 22 characters with "..."
    // added.
    EXPECT_EQ(modifierPanelTitle(s("Extra Large Loaded Nachos Platter")), s("EXTRA LARGE LOADED NAC..."));
}

// ---- the demo menu on both engines ---------------------------------------------------

class MenuDb : public tamzo::test::EngineTest {};

::testing::AssertionResult loaded(db::Database& db)
{
    // The status message travels into the assertion so a failed demo load explains itself.
    const db::Status st = schema::loadDemo(db);
    if (st.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << st.message.toStdString();
}

// -1 when no row has that name.
qint64 itemId(db::Database& db, const char* name)
{
    const db::Result r = db.query(s("SELECT ID FROM MENU_ITEMS WHERE MENU_ITEM = ?"), {s(name)});
    return r.empty() ? -1 : r.rows.front().integer(u"ID");
}

QStringList names(const std::vector<MenuItemButton>& items)
{
    QStringList out;
    for (const MenuItemButton& i : items) out << i.name;
    return out;
}

QStringList captions(const std::vector<ModifierPanel>& panels)
{
    QStringList out;
    for (const ModifierPanel& p : panels) out << p.caption;
    return out;
}

QStringList modifierNames(const ModifierPanel& panel)
{
    QStringList out;
    for (const ModifierButton& m : panel.modifiers) out << m.name;
    return out;
}

// Joins a list for failure messages.
std::string str(const QStringList& list)
{
    return list.join(s(", ")).toStdString();
}

// Listing tests: categoryItems orders by POSITION and leaves out Holiday Turkey Dinner, which the
// paging listing keeps. The table-order listing ignores POSITION.
TEST_P(MenuDb, CategoryListings)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));
    // Ribeye Steak moves to the end of its category; the table keeps it first.
    ASSERT_TRUE(db.exec(s("UPDATE MENU_ITEMS SET POSITION = 99 WHERE MENU_ITEM = ?"), {s("Ribeye Steak")}).ok());

    EXPECT_EQ(categoryAtPosition(db, 4), s("Entrees"));
    // Position 15 holds no category, so the lookup is empty.
    EXPECT_FALSE(categoryAtPosition(db, 15));

    const QStringList enabled = {s("Grilled Chicken"), s("BBQ Ribs"),        s("Chicken Parmesan"),
                                 s("Pasta Primavera"), s("Meatloaf Dinner"), s("Ribeye Steak")};
    EXPECT_EQ(names(categoryItems(db, s("Entrees"))), enabled);
    EXPECT_EQ(names(categoryItems(db, s("ENTREES"))), enabled);
    QStringList all = enabled;
    // Holiday Turkey Dinner sits just before Ribeye Steak, which moved last with POSITION 99.
    all.insert(5, s("Holiday Turkey Dinner"));
    EXPECT_EQ(names(categoryItemsForPaging(db, s("Entrees"))), all);
    QStringList tableOrder = all;
    // In table order Ribeye Steak comes first again.
    tableOrder.move(6, 0);
    EXPECT_EQ(names(categoryItemsInTableOrder(db, s("Entrees"))), tableOrder);

    const std::vector<MenuItemButton> drinks = categoryItems(db, s("Beverages"));
    ASSERT_EQ(drinks.size(), 26u);
    // With 26 drinks, the page after the first starts at index 20 and shows the remaining 6.
    const std::optional<ItemPage> second = pageDown(categoryPage(1, 26).itemPage, 26);
    ASSERT_TRUE(second);
    EXPECT_EQ(drinks[static_cast<size_t>(second->first)].name, s("Milk"));
    EXPECT_EQ(second->shown, 6);
    EXPECT_EQ(drinks.front().id, itemId(db, "Coke"));
}

TEST_P(MenuDb, ItemLinesArePricedAtTheTimeOfDayAndTaxedAtTheirRate)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    struct Case {
        const char* item;
        QTime now;
        int priceCents;
        int taxCents;  // as the line shows it
        const char* rate;
    };
    // Taxes at rate A 0.0825: 13.95 gives 1.1509, shown as 1.15; 10.95 gives 0.9034, shown as
    // 0.90. Fish Tacos take the special only strictly inside its window. Coke is taxed at rate B:
    // 2.95 × 0.06 = 0.177, shown as 0.18.
    const Case cases[] = {
        {"Fish Tacos", QTime(11, 0, 0), 1395, 115, "TAX_RATE_A"},
        {"Fish Tacos", QTime(11, 0, 1), 1095, 90, "TAX_RATE_A"},
        {"Fish Tacos", QTime(14, 0, 0), 1395, 115, "TAX_RATE_A"},
        {"Pasta Primavera", QTime(23, 0), 1595, 132, "TAX_RATE_A"},
        {"Loaded Nachos", QTime(22, 0), 695, 57, "TAX_RATE_A"},
        {"Chef's Salad", QTime(12, 0), 1195, 99, "TAX_RATE_A"},
        {"Coke", QTime(12, 0), 295, 18, "TAX_RATE_B"},
    };
    for (const Case& c : cases) {
        // The rate 0.5 is only a fallback. These items find their own rate, while the missing item
        // below hands its passed rate back.
        const ItemLines lines = itemLines(db, s(c.item), c.now, s("Beverages"), 0.5, false);
        GuestCheck check;
        addLine(check, lines.item);
        const GuestCheckLine& line = check.line(0);
        EXPECT_EQ(line.text, s(c.item));
        EXPECT_EQ(line.price, cents(c.priceCents)) << c.item << " at " << c.now.toString().toStdString();
        EXPECT_EQ(line.tax, cents(c.taxCents)) << c.item << " at " << c.now.toString().toStdString();
        EXPECT_EQ(line.itemType, s("REGULAR"));
        EXPECT_EQ(line.itemId, QString::number(itemId(db, c.item))) << c.item;
        EXPECT_EQ(line.taxRate, s(c.rate));
        // Of these items only Coke is in the forced category "Beverages".
        EXPECT_EQ(lines.forcedCategory, std::strcmp(c.item, "Coke") == 0) << c.item;
        EXPECT_FALSE(lines.takeOut);
    }
    EXPECT_EQ(itemCategory(db, s("Chef's Salad")), s("Salads"));

    // An unknown item still yields a line, with zero amounts, no item id, no take-out line and the
    // passed-in rate.
    const ItemLines missing = itemLines(db, s("No Such Dish"), QTime(12, 0), s("Beverages"), 0.0825, true);
    EXPECT_TRUE(missing.item.price.isZero());
    EXPECT_TRUE(missing.item.tax.isZero());
    EXPECT_FALSE(missing.item.columns.itemId);
    EXPECT_FALSE(missing.takeOut);
    EXPECT_EQ(missing.taxRate, 0.0825);
}

TEST_P(MenuDb, TakeOutLinesTaxAtTheItemsRateAndToGoAtRateA)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));
    // Gives Coke a $1.00 take-out charge so its line tests rate B against rate A.
    ASSERT_TRUE(db.exec(s("UPDATE MENU_ITEMS SET TAKEOUT = ? WHERE MENU_ITEM = ?"),
                        {QVariant::fromValue(cents(100)), s("Coke")})
                    .ok());

    struct Case {
        const char* item;
        int priceCents;  // 0: no price column
        int itemRateTaxCents, rateATaxCents;
    };
    // Classic Burger: 0.50 × 0.0825 = 0.04125 rounds to 4 cents. Chef's Salad: 0.25 × 0.0825 =
    // 0.0206 rounds to 2 cents. Mashed Potatoes still gets a take-out line, but with no price and
    // no tax.
    const Case cases[] = {
        {"Classic Burger", 50, 4, 4},  // 0.50 × 0.0825
        {"Coke", 100, 6, 8},           // rate B 0.06 for the item, A for ToGo
        {"Chef's Salad", 25, 2, 2},
        {"Mashed Potatoes", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Passing true for take-out makes itemLines build the take-out line next to the item. The
        // rate 0 is only a fallback.
        const ItemLines lines = itemLines(db, s(c.item), QTime(12, 0), s("Beverages"), 0, true);
        ASSERT_TRUE(lines.takeOut) << c.item;
        const std::optional<GuestCheckLine> toGo = toGoLine(db, s(c.item));
        ASSERT_TRUE(toGo) << c.item;
        // Both ways of building the line show the same text and price and carry no item columns.
        // Only their taxes differ.
        for (const GuestCheckLine* line : {&*lines.takeOut, &*toGo}) {
            EXPECT_EQ(line->text, s("      ***Take-Out"));
            EXPECT_EQ(line->price, c.priceCents ? std::optional<Money>(cents(c.priceCents)) : std::nullopt) << c.item;
            EXPECT_TRUE(line->itemType.isEmpty() && line->itemId.isEmpty() && line->taxRate.isEmpty());
        }
        EXPECT_EQ(lines.takeOut->tax, cents(c.itemRateTaxCents)) << c.item;
        EXPECT_EQ(toGo->tax, cents(c.rateATaxCents)) << c.item;
        // Looking up by id with the rate itemLines reported reproduces the same take-out tax.
        const std::optional<GuestCheckLine> byId = takeOutLine(db, itemId(db, c.item), lines.taxRate);
        ASSERT_TRUE(byId);
        EXPECT_EQ(byId->tax, lines.takeOut->tax);
    }
    // A modifier name is not a menu item, and an unknown id has no line, so both lookups give
    // nothing.
    EXPECT_FALSE(toGoLine(db, s(" - Cheddar")));
    EXPECT_FALSE(takeOutLine(db, 999999, 0.0825));
}

TEST_P(MenuDb, TheDrinkRuleForTwoGuests)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));
    // Turns the rule on; the demo settings keep Appetizers as the start-up category.
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET FORCE_DRINKS = ?"), {true}).ok());
    const std::optional<MenuPreferences> prefs = readMenuPreferences(db);
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->forceDrinks);
    EXPECT_EQ(prefs->startUpCategory, s("Appetizers"));

    // Touches in order on a dine-in order for two guests: refused or added.
    struct Touch {
        const char* item;
        bool takeOutOrder;
        bool refused;
    };
    // Trace: with 0 drinks the burger is refused. Coke makes 1, and the burger is refused again.
    // Iced Tea makes 2, and from then on food is allowed. On a take-out order the burger is
    // allowed at 0 drinks.
    const Touch touches[] = {
        {"Classic Burger", false, true}, {"Coke", false, false},           {"Classic Burger", false, true},
        {"Iced Tea", false, false},      {"Classic Burger", false, false}, {"Chef's Salad", false, false},
    };
    const Touch takeOut[] = {{"Classic Burger", true, false}};
    for (const auto& order : {std::vector<Touch>(std::begin(touches), std::end(touches)),
                              std::vector<Touch>(std::begin(takeOut), std::end(takeOut))}) {
        int drinkCount = 0;
        for (const Touch& t : order) {
            const DrinkRuleInput in{s("DINE IN"),
                                    prefs->forceDrinks,
                                    prefs->forceCategory,
                                    t.takeOutOrder,
                                    itemCategory(db, s(t.item)),
                                    drinkCount,
                                    2};
            EXPECT_EQ(drinkRuleRefuses(in), t.refused) << t.item << " after " << drinkCount << " drinks";
            // A refused touch adds no line, so it must not count as a drink either.
            if (drinkRuleRefuses(in)) continue;
            // Only lines that itemLines reports in the forced category raise the count, as
            // drink_count does on the check.
            if (itemLines(db, s(t.item), QTime(12, 0), prefs->forceCategory, 0, t.takeOutOrder).forcedCategory)
                ++drinkCount;
        }
    }

    // Without a PREFERENCES row the settings read as nullopt.
    ASSERT_TRUE(db.exec(s("DELETE FROM PREFERENCES")).ok());
    EXPECT_FALSE(readMenuPreferences(db));
}

TEST_P(MenuDb, ModifierGroupsFillPanelsInPositionOrder)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    // Seven enabled groups (an eighth is disabled): two pages.
    const std::vector<ModifierPanel> burger = modifierPanels(db, itemId(db, "Build Your Burger"));
    EXPECT_EQ(captions(burger), (QStringList{s("Meat Temperature"), s("Cheese"), s("Bun"), s("Toppings"), s("Sauces"),
                                             s("Sides Choice"), s("Extras")}))
        << str(captions(burger));
    ASSERT_EQ(burger.size(), 7u);
    EXPECT_EQ(modifierNames(burger[1]),
              (QStringList{s("American"), s("Cheddar"), s("Swiss"), s("Pepper Jack"), s("Blue Cheese")}));
    // The groups' POSITION, not their number, orders them.
    EXPECT_EQ(captions(modifierPanels(db, itemId(db, "Chef's Salad"))), (QStringList{s("Extras"), s("Dressing")}));
    // An item without modifier groups gets no panels.
    EXPECT_TRUE(modifierPanels(db, itemId(db, "Coke")).empty());

    // Groups of three, none enabled, two and seven modifiers, listed by POSITION.
    struct Group {
        int number;
        const char* caption;
        std::vector<const char*> modifiers;  // in POSITION order; "-x": disabled
    };
    const Group groups[] = {
        {11, "Three", {"Small", "Medium", "-Huge", "Large"}},
        {10, "Steak Butters", {}},  // the demo's group whose modifiers are all disabled
        {12, "Two", {"Hot", "Cold"}},
        {13, "Seven", {"S1", "S2", "S3", "S4", "S5", "S6", "S7"}},
    };
    // Positions 21 to 24 go to groups 11, 10, 12 and 13 in that order, so POSITION order differs
    // from number order.
    int groupPosition = 20;
    db::Fields item = {
        {s("MENU_ITEM"), s("Test Platter")}, {s("MENU_CATEGORY"), s("Entrees")}, {s("TAX_RATE"), s("TAX_RATE_A")}};
    for (const Group& g : groups) {
        // The item flags each group through a column named by the zero-padded number,
        // MODIFIER_GROUP_011 and so on.
        const QString column = s("MODIFIER_GROUP_%1").arg(g.number, 3, 10, QLatin1Char('0'));
        item.emplace_back(column, true);
        // Group 10 is already in the demo, so only its POSITION is moved between groups 11 and 12.
        if (g.number == 10) {
            ASSERT_TRUE(db.exec(s("UPDATE MODIFIER_GROUP_LIST SET POSITION = ? WHERE MODIFIER_GROUP_NUMBER = 10"),
                                {++groupPosition})
                            .ok());
            continue;
        }
        ASSERT_TRUE(db.insert(s("MODIFIER_GROUP_LIST"), {{s("MODIFIER_GROUP"), column},
                                                         {s("MODIFIER_GROUP_NUMBER"), g.number},
                                                         {s("POSITION"), ++groupPosition},
                                                         {s("Caption"), s(g.caption)},
                                                         {s("DISABLE"), false}})
                        .ok());
        // Inserted last to first, so the table's order is not POSITION order.
        for (int i = static_cast<int>(g.modifiers.size()); i >= 1; --i) {
            const QString name = s(g.modifiers[static_cast<size_t>(i - 1)]);
            // A leading '-' marks a disabled modifier, stored without the dash.
            const bool disabled = name.startsWith(u'-');
            ASSERT_TRUE(db.insert(s("MODIFIERS"), {{s("MODIFIER_NAME"), disabled ? name.mid(1) : name},
                                                   {s("MODIFIER_GROUP_NUMBER"), g.number},
                                                   {s("POSITION"), i},
                                                   {s("PRICE"), QVariant::fromValue(cents(25))},
                                                   {s("TAX_RATE"), s("TAX_RATE_A")},
                                                   {s("DISABLE"), disabled}})
                            .ok());
        }
    }
    // The item row goes in last, carrying every group flag gathered above.
    ASSERT_TRUE(db.insert(s("MENU_ITEMS"), item).ok());

    const std::vector<ModifierPanel> panels = modifierPanels(db, itemId(db, "Test Platter"));
    // Huge is dropped as disabled, and Steak Butters gets no panel since none of its modifiers are
    // enabled. Seven's modifiers fill a panel of five and a second panel of two, both titled
    // Seven.
    EXPECT_EQ(captions(panels), (QStringList{s("Three"), s("Two"), s("Seven"), s("Seven")})) << str(captions(panels));
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_EQ(modifierNames(panels[0]), (QStringList{s("Small"), s("Medium"), s("Large")}));
    EXPECT_EQ(modifierNames(panels[1]), (QStringList{s("Hot"), s("Cold")}));
    EXPECT_EQ(modifierNames(panels[2]), (QStringList{s("S1"), s("S2"), s("S3"), s("S4"), s("S5")}));
    EXPECT_EQ(modifierNames(panels[3]), (QStringList{s("S6"), s("S7")}));
    // A priced modifier's button says what it adds.
    EXPECT_EQ(panels[1].modifiers[0].price, cents(25));
    // The caption is the name, a newline, then the signed price.
    EXPECT_EQ(modifierButtonCaption(panels[1].modifiers[0]), s("Hot\n+$0.25"));
}

TEST(ModifierButtons, APricedModifierShowsItsPriceOnASecondLine)
{
    // A zero price adds no second line. A negative price shows its minus sign instead of '+', and
    // large amounts get thousands separators.
    const struct {
        Money price;
        const char* caption;
    } cases[] = {
        {Money(), "Swiss"},
        {Money::fromCents(150), "Swiss\n+$1.50"},
        {Money::fromCents(-50), "Swiss\n-$0.50"},
        {Money::fromCents(123456), "Swiss\n+$1,234.56"},
    };
    for (const auto& c : cases) EXPECT_EQ(modifierButtonCaption({1, s("Swiss"), c.price}), s(c.caption)) << c.caption;
}

TEST_P(MenuDb, AModifierLineIsBoundAndTaxedAtItsRate)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));
    // Sets rate C to 0.07 for the new modifier's TAX_RATE_C.
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET TAX_RATE_C = ?"), {0.07}).ok());
    const db::InsertResult ins = db.insert(s("MODIFIERS"),
                                           {{s("MODIFIER_NAME"), s("Add Guac")},
                                            {s("MODIFIER_GROUP_NUMBER"), 8},
                                            {s("POSITION"), 9},
                                            {s("PRICE"), QVariant::fromValue(cents(50))},
                                            {s("TAX_RATE"), s("TAX_RATE_C")},
                                            {s("DISABLE"), false}},
                                           s("ID"));
    ASSERT_TRUE(ins.ok());

    // The arguments are the modifier id, the bound item number 2 and the fallback rate 0.0825.
    const std::optional<ModifierLine> mod = modifierLine(db, ins.key, 2, 0.0825);
    ASSERT_TRUE(mod);
    EXPECT_EQ(mod->taxRate, 0.07);
    GuestCheck check;
    addLine(check, mod->line);
    const GuestCheckLine& line = check.line(0);
    EXPECT_EQ(line.text, s(" - Add Guac"));
    EXPECT_EQ(line.column(ITEM_PRICE), s("$0.50"));
    // 0.50 × 0.07 = 0.035, shown as $0.04.
    EXPECT_EQ(line.column(ITEM_TAX), s("$0.04"));
    EXPECT_EQ(line.itemType, s("MODIFIER"));
    EXPECT_EQ(line.itemId, QString::number(ins.key));
    EXPECT_EQ(line.boundItem, s("2"));
    EXPECT_EQ(line.taxRate, s("TAX_RATE_C"));

    // A rate name that names no rate keeps the rate in force.
    ASSERT_TRUE(db.exec(s("UPDATE MODIFIERS SET TAX_RATE = ? WHERE ID = ?"), {s("TAX_RATE_Z"), ins.key}).ok());
    const std::optional<ModifierLine> stale = modifierLine(db, ins.key, 2, 0.0825);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->taxRate, 0.0825);
    // 0.50 × 0.0825 = 0.04125, raw 412.5, kept to the ten-thousandth as raw 413 rather than cut to
    // the cent.
    EXPECT_EQ(stale->line.tax, Money::fromRaw(413));  // 0.50 × 0.0825 to the ten-thousandth
    // An unknown modifier id gives no line.
    EXPECT_FALSE(modifierLine(db, 999999, 1, 0.0825));
}

TEST_P(MenuDb, TheFirstTenInstructionsInTableOrder)
{
    auto& db = this->db();
    ASSERT_TRUE(loaded(db));

    // Only the first ten rows in table order are listed. A disabled instruction keeps its place
    // with enabled false.
    const std::vector<Instruction> item = instructions(db, InstructionList::Item);
    ASSERT_EQ(item.size(), 10u);  // of twelve
    EXPECT_EQ(item.front().caption, s("No Onions"));
    EXPECT_EQ(item.back().caption, s("Extra Hot"));
    EXPECT_EQ(item[5].caption, s("Kids Portion"));
    EXPECT_FALSE(item[5].enabled);
    EXPECT_TRUE(item[6].enabled);
    const std::vector<Instruction> order = instructions(db, InstructionList::Order);
    // The order list holds nine, and its last one is disabled.
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order.front().caption, s("Rush"));
    EXPECT_FALSE(order.back().enabled);

    GuestCheck check;
    // instructionLine prefixes " - " and sets no price or tax, so appending it leaves both columns
    // empty and the total at zero.
    check.appendLine(instructionLine(item.front().caption));
    EXPECT_EQ(check.line(0).text, s(" - No Onions"));
    EXPECT_TRUE(check.line(0).column(ITEM_PRICE).isEmpty());
    EXPECT_TRUE(check.line(0).column(ITEM_TAX).isEmpty());
    EXPECT_EQ(check.totals().total, Money());
}

// Runs the menu suite once per engine, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, MenuDb, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
