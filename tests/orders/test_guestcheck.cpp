// The guest check model: line columns, totals from rounded line taxes, moving
// through the list, removing items with their attached lines, the remove
// privilege, drink counting, bound items, the reset; and its database lookups.

#include "common/fixtures.h"
#include "orders/service/guestcheck.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
namespace tamzo {
// gtest looks up PrintTo by argument-dependent lookup, so this overload has to sit in Money's
// namespace. It prints the four-decimal plain form, which keeps sub-cent raw amounts such as
// fromRaw(825) readable in failure messages.
inline void PrintTo(Money m, std::ostream* os)
{
    *os << m.toPlain4().toStdString();
}
}  // namespace tamzo

using namespace tamzo;
using namespace tamzo::orders;

namespace {

// Whole cents, so cents(595) is the $5.95 that the expected column texts show.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}

// Line texts in list order, for comparing what is left after a removal.
QStringList texts(const GuestCheck& check)
{
    QStringList out;
    // Only the main list is read here; lines routed to the pizza slip never appear.
    for (const GuestCheckLine& l : check.lines().lines()) out.append(l.text);
    return out;
}

// Line colours in list order, for checking which line a move painted.
std::vector<LineColor> colors(const GuestCheck& check)
{
    std::vector<LineColor> out;
    for (const GuestCheckLine& l : check.lines().lines()) out.push_back(l.color);
    return out;
}

// An item, then its lines: " - x" modifiers and "take-out" for the take-out line.
void addItem(GuestCheck& check, const QString& name, Money price = cents(100), const QStringList& attached = {})
{
    // The item line is taxed here through lineTax at 0.0825, so items built by this helper carry a
    // tax already rounded to the cent. Its attached lines carry neither price nor tax.
    check.add_guest_check_line(
        QStringLiteral("REGULAR"), name, price, lineTax(price, 0.0825),
        {.itemType = QStringLiteral("REGULAR"), .itemId = 7, .taxRate = QStringLiteral("TAX_RATE_A")});
    // Attached lines follow in the order given, right after their item, which is the layout the
    // removal tests depend on.
    for (const QString& a : attached) {
        // The marker word "take-out" becomes the take-out text with no columns. Any other entry
        // becomes a modifier bound to the item count at that moment, so it binds to the item just
        // added.
        if (a == u"take-out")
            check.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("      ***Take-Out"), {}, {});
        else
            check.add_guest_check_line(
                QStringLiteral("REGULAR"), a, {}, {},
                {.itemType = QStringLiteral("MODIFIER"), .boundItem = check.boundItemForModifier()});
    }
}

// Each line is $1.00 with $0.08 tax and no columns. After loadStoredLines these lines come back
// coloured Stored, like a recalled order.
std::vector<GuestCheckLine> storedLines(const QStringList& names)
{
    std::vector<GuestCheckLine> out;
    for (const QString& n : names) {
        GuestCheckLine l;
        l.text = n;
        l.price = cents(100);
        l.tax = cents(8);
        out.push_back(l);
    }
    return out;
}

// Each case adds one line to an empty check and reads back all eleven columns, the colour, the
// kind and which of the two lists it landed in.
TEST(GuestCheckLines, AddingWritesTheColumnsAsTheListShowsThem)
{
    struct Case {
        QString kind, text;
        Money price, tax;
        LineColumns columns;
        QStringList expected;  // the eleven columns
        bool toPizzaSlip;
    };
    // The cases show how the columns render. A doubled ampersand shows as one in the text column.
    // Raw 4909 shows as $0.49 and raw 10181 as $1.02, so the tax column rounds to the cent. An
    // empty price shows as "" while an empty tax shows "$0.00". A PIZZA kind goes to the pizza
    // slip and not to the check.
    const Case cases[] = {
        {"REGULAR",
         "Fish && Chips",
         cents(595),
         Money::fromRaw(4909),
         {.itemType = "REGULAR", .itemId = 12, .taxRate = "TAX_RATE_A"},
         {"Fish & Chips", "$5.95", "$0.49", "REGULAR", "12", "", "", "TAX_RATE_A", "", "", ""},
         false},
        {"REGULAR",
         " - No Onions",
         {},
         {},
         {.itemType = "MODIFIER", .itemId = 3, .boundItem = 2, .taxRate = "TAX_RATE_B"},
         {" - No Onions", "", "$0.00", "MODIFIER", "3", "2", "", "TAX_RATE_B", "", "", ""},
         false},
        {"SURCHARGE",
         "DELIVERY",
         cents(250),
         cents(20),
         {.itemType = "SURCHARGE", .itemId = 0, .taxRate = "TAX_RATE_A", .routeClass = "DELIVERY"},
         {"DELIVERY", "$2.50", "$0.20", "SURCHARGE", "0", "", "", "TAX_RATE_A", "DELIVERY", "", ""},
         false},
        {"MISC",
         "Cake",
         cents(1234),
         Money::fromRaw(10181),
         {.itemType = "MISC", .itemId = 0, .taxRate = "TAX_RATE_A", .routeClass = "MISC", .routePrinter = "4"},
         {"Cake", "$12.34", "$1.02", "MISC", "0", "", "", "TAX_RATE_A", "MISC", "4", ""},
         false},
        {"PIZZA",
         "Large",
         {},
         {},
         {.itemType = "PIZZA_SIZE", .itemId = 1, .routeClass = "PIZZA"},
         {"Large", "", "$0.00", "PIZZA_SIZE", "1", "", "", "", "PIZZA", "", ""},
         true},
    };
    // A fresh check per case, so the returned index and the highlight both have to be 0.
    for (const Case& c : cases) {
        GuestCheck check;
        // The return value is the new line's index, and adding also highlights that line.
        const int index = check.add_guest_check_line(c.kind, c.text, c.price, c.tax, c.columns);
        const CheckLines& target = c.toPizzaSlip ? check.pizzaLines() : check.lines();
        const CheckLines& other = c.toPizzaSlip ? check.lines() : check.pizzaLines();
        ASSERT_EQ(target.count(), 1) << c.text.toStdString();
        EXPECT_EQ(other.count(), 0) << c.text.toStdString();
        EXPECT_EQ(index, 0);
        EXPECT_EQ(target.highlighted(), 0);
        EXPECT_EQ(target.at(0).columns(), c.expected) << c.text.toStdString();
        EXPECT_EQ(target.at(0).color, LineColor::New);
        EXPECT_EQ(target.at(0).kind, c.kind);
        // The slip has its own totals.
        EXPECT_EQ(target.totals().subtotal, c.price);
        // Totals are kept per list, so the list that received nothing stays at zero.
        EXPECT_EQ(other.totals().total, Money());
    }
}

// The point is that totals add the rounded line taxes rather than rounding the sum of raw taxes.
TEST(GuestCheckLines, EachLineCarriesItsRoundedTaxAndTheTotalsAddThem)
{
    GuestCheck check;
    // Each tax comes in as 1.00 × 0.0825 = 0.0825 and shows as $0.08. Three lines total $0.24.
    // Summing the raw taxes first would give 0.2475, which rounds to $0.25.
    for (int i = 0; i < 3; ++i)  // the tax handed in unrounded, as the menu computes it
        check.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Soda"), cents(100),
                                   cents(100).multipliedBy(0.0825));
    for (const GuestCheckLine& l : check.lines().lines()) EXPECT_EQ(l.column(ITEM_TAX), u"$0.08");
    EXPECT_EQ(check.totals().subtotalText(), u"$3.00");
    EXPECT_EQ(check.totals().taxText(), u"$0.24");
    EXPECT_EQ(check.totals().totalText(), u"$3.24");

    // A line of price 0 adds nothing; an instruction line without columns neither.
    check.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral(" - Extra Ice"), {}, {});
    // A line added through appendLine without columns shows an empty tax column. The " - Extra
    // Ice" line above went through add_guest_check_line with an empty tax and shows "$0.00".
    GuestCheckLine instruction;
    instruction.text = QStringLiteral(" - Well Done");
    check.appendLine(instruction);
    EXPECT_EQ(check.line(4).column(ITEM_TAX), u"");
    // appendLine also moves the highlight to the appended line, so index 4 is highlighted.
    EXPECT_EQ(check.highlighted(), 4);
    EXPECT_EQ(check.totals().total, cents(324));

    struct TaxCase {
        Money price;
        double rate;
        Money tax;
    };
    // Worked roundings: 0.50 × 0.07 = 0.035 rounds to 4 cents, -1.00 × 0.0825 = -0.0825 gives -8
    // cents, and a zero rate gives zero whatever the price.
    const TaxCase taxCases[] = {
        {cents(100), 0.0825, cents(8)},
        {cents(50), 0.07, cents(4)},  // 0.035: half a cent rounds up
        {cents(-100), 0.0825, cents(-8)},
        {Money::fromRaw(9995), 0.08, cents(8)},  // the price is rounded to $1.00 first
        {cents(1999), 0.0, {}},
    };
    for (const TaxCase& c : taxCases)
        EXPECT_EQ(lineTax(c.price, c.rate), c.tax) << c.price.toPlain4().toStdString() << " at " << c.rate;
}

// Moving tests: a move past either end returns a notice and keeps the index. A successful move
// paints only the newly reached line Highlighted and repaints the rest New.
TEST(GuestCheckLines, MovingStopsAtTheEndsAndOnlyNewLinesTurnBlue)
{
    GuestCheck check;
    // On an empty check both directions still give their end notices, and nothing becomes
    // highlighted.
    EXPECT_EQ(check.lvDown(), u"Last Item");
    EXPECT_EQ(check.lvUp(), u"1st Item");
    EXPECT_EQ(check.highlighted(), -1);

    addItem(check, QStringLiteral("A"));
    addItem(check, QStringLiteral("B"));
    addItem(check, QStringLiteral("C"));
    using enum LineColor;
    struct Step {
        bool down;
        QString notice;
        int highlighted;
        std::vector<LineColor> colors;
    };
    // After three adds the last line is already highlighted but coloured New. A down move from
    // there reports "Last Item" and paints nothing. Up from 0 reports "1st Item", leaves the index
    // at 0 and clears the blue.
    const Step steps[] = {
        {true, "Last Item", 2, {New, New, New}}, {false, "", 1, {New, Highlighted, New}},
        {false, "", 0, {Highlighted, New, New}}, {false, "1st Item", 0, {New, New, New}},
        {true, "", 1, {New, Highlighted, New}},  {true, "", 2, {New, New, Highlighted}},
        {true, "Last Item", 2, {New, New, New}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.down ? check.lvDown() : check.lvUp(), s.notice);
        EXPECT_EQ(check.highlighted(), s.highlighted);
        EXPECT_EQ(colors(check), s.colors);
    }

    // Recalled lines keep their Stored colour through every move, while the index itself still
    // moves and stops at the last line.
    GuestCheck recalled;
    recalled.loadStoredLines(storedLines({"A", "B", "C"}));
    for (bool down : {false, false, true, true, true}) {
        down ? recalled.lvDown() : recalled.lvUp();
        EXPECT_EQ(colors(recalled), (std::vector<LineColor>{Stored, Stored, Stored}));
    }
    EXPECT_EQ(recalled.highlighted(), 2);
}

TEST(GuestCheckLines, AnItemGoesWithItsAttachedLinesAndAnAttachedLineAlone)
{
    struct Case {
        int highlighted;
        int removed;
        QStringList left;
    };
    // Lines are A(0), Mayo(1), Pickles(2), Take-Out(3), B(4). Removing A takes its three attached
    // lines with it, for 4 lines. Removing an attached line or B takes one line.
    const Case cases[] = {
        {0, 4, {"B"}},
        {1, 1, {"A", " - Pickles", "      ***Take-Out", "B"}},
        {3, 1, {"A", " - Mayo", " - Pickles", "B"}},
        {4, 1, {"A", " - Mayo", " - Pickles", "      ***Take-Out"}},
    };
    for (const Case& c : cases) {
        GuestCheck check;
        addItem(check, QStringLiteral("A"), cents(500), {" - Mayo", " - Pickles", "take-out"});
        addItem(check, QStringLiteral("B"), cents(300));
        check.setHighlighted(c.highlighted);
        const RemoveOutcome out = check.removeHighlighted(false);
        EXPECT_EQ(out.kind, RemoveOutcome::Kind::Removed);
        EXPECT_EQ(out.linesRemoved, c.removed) << c.highlighted;
        EXPECT_EQ(texts(check), c.left) << c.highlighted;
        // After any removal the highlight goes to the last remaining line.
        EXPECT_EQ(check.highlighted(), check.lineCount() - 1);
        Money subtotal;
        // The subtotal must equal the sum of the remaining prices, so removal also takes the
        // removed prices out of the totals.
        for (const GuestCheckLine& l : check.lines().lines()) subtotal += l.priceOrZero();
        EXPECT_EQ(check.totals().subtotal, subtotal);
    }

    // Nothing highlighted: nothing removed, the last line highlighted.
    GuestCheck check;
    addItem(check, QStringLiteral("A"));
    addItem(check, QStringLiteral("B"));
    // With no highlight, even a caller holding the privilege removes nothing, and the highlight
    // jumps to the last line.
    check.setHighlighted(-1);
    EXPECT_EQ(check.removeHighlighted(true).kind, RemoveOutcome::Kind::Nothing);
    EXPECT_EQ(check.lineCount(), 2);
    EXPECT_EQ(check.highlighted(), 1);
}

// Lines are stored X(0), stored Y(1) and, in some cases, a new Z(2). A new line can be removed
// without the privilege; a stored line needs it, including when it is the last line.
TEST(GuestCheckLines, StoredLinesNeedTheRemovePrivilege)
{
    using enum RemoveOutcome::Kind;
    struct Case {
        bool withNewLine;
        int highlighted;
        bool privilege;
        RemoveOutcome::Kind kind;
    };
    // Stored X, stored Y, and with a new line Z after them.
    const Case cases[] = {
        {true, 0, false, NotAuthorized},  {true, 2, false, Removed}, {true, 0, true, Removed}, {true, 2, true, Removed},
        {false, 1, false, NotAuthorized}, {false, 1, true, Removed},  // a stored last line
    };
    for (const Case& c : cases) {
        GuestCheck check;
        check.loadStoredLines(storedLines({"X", "Y"}));
        if (c.withNewLine) addItem(check, QStringLiteral("Z"));
        const int before = check.lineCount();
        check.setHighlighted(c.highlighted);
        EXPECT_EQ(check.removeHighlighted(c.privilege).kind, c.kind) << c.highlighted << " " << c.privilege;
        // Stored lines have no attached lines here, so a permitted removal drops exactly one line.
        EXPECT_EQ(check.lineCount(), before - (c.kind == Removed ? 1 : 0));
    }
}

TEST(GuestCheckLines, DrinksOfTheForcedCategoryAreCounted)
{
    // The predicate only tests a prefix here. The counting rules under test belong to GuestCheck.
    const ForcedDrinkTest isDrink = [](const QString& text) { return text.startsWith(u"Cola"); };
    GuestCheck check;
    // "Cola" and "Cola Zero" count; " - Cola Ice" does not, because an attached line is never
    // counted as an item. Loading stored lines also sets the screen state to RecalledOrder.
    check.loadStoredLines(storedLines({"Cola", "Burger", " - Cola Ice", "Cola Zero"}), isDrink);
    EXPECT_EQ(check.drink_count, 2);
    EXPECT_EQ(check.state(), ScreenState::RecalledOrder);

    struct Step {
        int highlighted;
        int drinks;
    };
    // Lines start as Cola, Burger, " - Cola Ice", Cola Zero. Removing index 2 takes the attached
    // line and keeps 2 drinks. Index 1 is then Burger (still 2), then Cola Zero (1), then Cola
    // (0).
    const Step steps[] = {
        {2, 2},  // an attached line is never an item
        {1, 2},  // not a drink
        {1, 1},  // the last line, a drink
        {0, 0},
    };
    for (const Step& s : steps) {
        check.setHighlighted(s.highlighted);
        // Every line is stored, so the privilege is passed in order to reach the drink counting at
        // all.
        ASSERT_EQ(check.removeHighlighted(true, isDrink).kind, RemoveOutcome::Kind::Removed);
        EXPECT_EQ(check.drink_count, s.drinks) << s.highlighted;
    }
    EXPECT_EQ(check.lineCount(), 0);
}

TEST(GuestCheckLines, AModifierIsBoundToTheItemAboveIt)
{
    GuestCheck check;
    // The bound number is the count of item lines so far, from 1 on, with 0 on an empty check.
    EXPECT_EQ(check.boundItemForModifier(), 0);
    addItem(check, QStringLiteral("A"));
    EXPECT_EQ(check.boundItemForModifier(), 1);
    addItem(check, QStringLiteral("B"));
    EXPECT_EQ(check.boundItemForModifier(), 2);
    // The count stays at 2 although this line's item type column says REGULAR. Only its text
    // differs from an item, so the attached form of the text keeps it from counting.
    addItem(check, QStringLiteral(" - Mayo"));  // added as a modifier would be
    EXPECT_EQ(check.boundItemForModifier(), 2);
    check.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("      ***Take-Out"), {}, {});
    EXPECT_EQ(check.boundItemForModifier(), 2);

    // The modifier lines carry it.
    GuestCheck other;
    addItem(other, QStringLiteral("A"));
    addItem(other, QStringLiteral("B"), cents(100), {" - Mayo", " - Pickles"});
    EXPECT_EQ(other.line(2).column(BOUND_ITEM), u"2");
    EXPECT_EQ(other.line(3).column(BOUND_ITEM), u"2");
}

TEST(GuestCheckLines, ANewOrderCarriesNothingOfTheOneBefore)
{
    GuestCheck check;
    // Without an id the check number shows as six zeros.
    EXPECT_EQ(check.checkIdText(), u"000000");
    check.startNewOrder(QStringLiteral("Dine In"));
    // startNewOrder stores the order type upper-cased.
    EXPECT_EQ(check.orderType, u"DINE IN");
    EXPECT_EQ(check.state(), ScreenState::NewOrder);
    addItem(check, QStringLiteral("A"), cents(500), {" - Mayo"});
    check.pizzaLines().append(GuestCheckLine{.text = QStringLiteral("Large")});
    check.setCheckId(57);
    check.table = QStringLiteral("12");
    check.guests = 4;
    check.order_customer_id = 9;
    check.take_out_order = true;
    check.drink_count = 3;
    check.orderInstruction = QStringLiteral("Rush");
    EXPECT_EQ(check.checkIdText(), u"57");

    // beginFinishing only succeeds when there are lines. It must come before endFinishing, which
    // resets the order.
    ASSERT_TRUE(check.beginFinishing());
    EXPECT_TRUE(check.finishing_order);
    // false is the ordinary path: the screen goes Hidden and the order type is cleared. The loop
    // then repeats with true, which reopens a new order typed QUICK SERVE.
    check.endFinishing(false);
    for (bool quickServe : {false, true}) {
        SCOPED_TRACE(quickServe);
        EXPECT_EQ(check.lineCount(), 0);
        EXPECT_EQ(check.highlighted(), -1);
        EXPECT_EQ(check.totals().subtotalText(), u"$0.00");
        EXPECT_EQ(check.totals().taxText(), u"$0.00");
        EXPECT_EQ(check.totals().totalText(), u"$0.00");
        EXPECT_EQ(check.checkIdText(), u"000000");
        EXPECT_EQ(check.table, u"");
        EXPECT_EQ(check.guests, 0);
        // The customer id resets to 1, not 0.
        EXPECT_EQ(check.order_customer_id, 1);
        EXPECT_FALSE(check.take_out_order);
        EXPECT_EQ(check.drink_count, 0);
        EXPECT_EQ(check.orderInstruction, u"");
        EXPECT_FALSE(check.finishing_order);
        EXPECT_EQ(check.state(), quickServe ? ScreenState::NewOrder : ScreenState::Hidden);
        EXPECT_EQ(check.orderType, quickServe ? u"QUICK SERVE" : u"");
        // The pizza slip line added above survives both resets.
        EXPECT_EQ(check.pizzaLines().count(), 1);  // the builder resets its own slip

        addItem(check, QStringLiteral("B"));
        check.beginFinishing();
        check.endFinishing(true);
    }
    // Nothing to finish without lines.
    EXPECT_FALSE(check.beginFinishing());
}

// Stored amounts are shown as stored. A stored tax of raw 825 reads "0.0825", unrounded and
// without a dollar sign. The totals add raw 800 + 825 = 1625, shown rounded as $0.16.
TEST(GuestCheckLines, StoredAmountsReadBackAsThemselves)
{
    GuestCheck check;
    std::vector<GuestCheckLine> stored = storedLines({"A", " - Mayo"});
    stored[1].price = Money();
    stored[1].tax = Money::fromRaw(825);  // a fraction of a cent
    check.loadStoredLines(stored);
    EXPECT_EQ(check.line(1).column(ITEM_PRICE), u"$0.00");
    EXPECT_EQ(check.line(1).column(ITEM_TAX), u"0.0825");
    EXPECT_EQ(check.totals().tax, Money::fromRaw(800 + 825));
    EXPECT_EQ(check.totals().taxText(), u"$0.16");
}

// Parameterised over the database engines listed in test::kEngines, so each lookup runs against
// every engine.
class GuestCheckLookups : public tamzo::test::EngineTest {};

TEST_P(GuestCheckLookups, RatesPrivilegeAndForcedDrinks)
{
    auto& db = this->db();
    // With no PREFERENCES row, all five rates read as zero.
    EXPECT_EQ(readTaxRates(db).rates, (std::array<double, 5>{}));
    ASSERT_TRUE(
        db.insert(QStringLiteral("PREFERENCES"), {{"TAX_RATE_A", 0.0825}, {"TAX_RATE_C", 0.07}, {"TAX_RATE_E", 0.1}})
            .ok());
    const TaxRates rates = readTaxRates(db);
    struct RateCase {
        QString name;
        std::optional<double> rate;
    };
    // Rate names match case-insensitively. TAX_RATE_B, known but never set, reads as 0.0.
    // TAX_RATE_F and the empty name are not rates at all and give nullopt.
    const RateCase rateCases[] = {
        {"TAX_RATE_A", 0.0825}, {"tax_rate_c", 0.07},         {"TAX_RATE_E", 0.1},
        {"TAX_RATE_B", 0.0},    {"TAX_RATE_F", std::nullopt}, {"", std::nullopt},
    };
    for (const RateCase& c : rateCases) EXPECT_EQ(rates.rateOf(c.name), c.rate) << c.name.toStdString();

    // The privilege comes through the user's job type. A job type without a JOB_TYPES row, or a
    // user without a USERS row, both give false.
    ASSERT_TRUE(db.insert(QStringLiteral("JOB_TYPES"), {{"JOB_TYPE", "MANAGER"}, {"ALLOW_REMOVE_ITEMS", true}}).ok());
    ASSERT_TRUE(db.insert(QStringLiteral("JOB_TYPES"), {{"JOB_TYPE", "SERVER"}, {"ALLOW_REMOVE_ITEMS", false}}).ok());
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{"USER_ID", 10001}, {"JOB_TYPE", "MANAGER"}}).ok());
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{"USER_ID", 10002}, {"JOB_TYPE", "SERVER"}}).ok());
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{"USER_ID", 10003}, {"JOB_TYPE", "NOBODY"}}).ok());
    EXPECT_TRUE(readRemovePrivilege(db, 10001));
    EXPECT_FALSE(readRemovePrivilege(db, 10002));
    EXPECT_FALSE(readRemovePrivilege(db, 10003));
    EXPECT_FALSE(readRemovePrivilege(db, 99999));

    ASSERT_TRUE(db.insert(QStringLiteral("MENU_ITEMS"), {{"MENU_ITEM", "Cola"}, {"MENU_CATEGORY", "Drinks"}}).ok());
    ASSERT_TRUE(
        db.insert(QStringLiteral("MENU_ITEMS"), {{"MENU_ITEM", "Joe's Tea"}, {"MENU_CATEGORY", "DRINKS"}}).ok());
    ASSERT_TRUE(db.insert(QStringLiteral("MENU_ITEMS"), {{"MENU_ITEM", "Burger"}, {"MENU_CATEGORY", "Food"}}).ok());
    // The category match ignores case, so "DRINKS" counts as "Drinks". A name missing from
    // MENU_ITEMS is never a drink, and an empty category matches nothing.
    const ForcedDrinkTest isDrink = forcedDrinkTest(db, QStringLiteral("Drinks"));
    EXPECT_TRUE(isDrink(QStringLiteral("Cola")));
    EXPECT_TRUE(isDrink(QStringLiteral("Joe's Tea")));
    EXPECT_FALSE(isDrink(QStringLiteral("Burger")));
    EXPECT_FALSE(isDrink(QStringLiteral("Water")));
    EXPECT_FALSE(forcedDrinkTest(db, QString())(QStringLiteral("Cola")));
}

// Runs the lookup suite once per engine, named by test::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, GuestCheckLookups, test::kEngines, test::engineName);

}  // namespace
