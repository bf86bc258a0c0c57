// The pizza builder's service on the demo restaurant, both engines: topping
// prices by size, portion and quantity; the four kinds of slip line and the
// slip's totals; what a size offers; removing from the slip; "Add To Order";
// and a finished pizza on the pizza oven's ticket.

#include "common/fixtures.h"
#include "common/text.h"
#include "orders/service/finishing.h"
#include "orders/service/pizza.h"
#include "orders/service/tickets.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// Size identifiers of the demo sizes.
const QString kSmall = QStringLiteral("PIZZA_SIZE_1");
const QString kMedium = QStringLiteral("PIZZA_SIZE_2");
const QString kLarge = QStringLiteral("PIZZA_SIZE_3");
const QString kSheet = QStringLiteral("PIZZA_SIZE_4");

// Each of the characters 2, 3, L and N in the string switches on one toggle, in the order the
// braces list them; other characters and their order in the string do not matter, so "3L" and "L3"
// both give {false, true, true, false}.
QuantityToggles toggles(const char* down)
{
    const QString d = QString::fromLatin1(down);
    return {d.contains(u'2'), d.contains(u'3'), d.contains(u'L'), d.contains(u'N')};
}

// When several toggles are down, the one latest in the order 2X, 3X, Light, NO decides both text
// and price: "23" prints TRIPLE at 3 × $2.00 = $6.00, "23L" prints LIGHT at the plain $2.00, and
// any string with N prints *NO* at $0.00.
TEST(PizzaToppings, TheLaterToggleStandsOverTheEarlier)
{
    struct Case {
        const char* down;  // 2 = "2X", 3 = "3X", L = "Light", N = "NO"
        const char* text;
        std::int64_t cents;  // a $2.00 topping on the whole pizza
    };
    const Case cases[] = {
        {"", "  - Olives", 200},           {"23", "  - TRIPLE - Olives", 600},
        {"3L", "  - LIGHT - Olives", 200}, {"23L", "  - LIGHT - Olives", 200},
        {"2N", "  - *NO* - Olives", 0},    {"23LN", "  - *NO* - Olives", 0},
    };
    for (const Case& c : cases) {
        const QuantityToggles t = toggles(c.down);
        EXPECT_EQ(toppingText(s("Olives"), Portion::Whole, t), s(c.text)) << c.down;
        // 0.0825 is the tax rate and {0.5, 0.25} the half and quarter factors; on the whole pizza
        // neither factor applies, so the price is only $2.00 times the quantity the winning toggle
        // gives.
        EXPECT_EQ(priceTopping(Money::fromCents(200), 0.0825, Portion::Whole, t, {0.5, 0.25}).price,
                  Money::fromCents(c.cents))
            << c.down;
    }
}

// Runs once per database engine: each test gets a fresh database with the demo restaurant loaded,
// and the helpers turn names and size identifiers into the IDs and sizes the service calls take.
class Pizza : public tamzo::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // When the base fixture reports stopped(), the test has already been ended there, so the
        // demo is not loaded.
        if (stopped()) return;
        const db::Status st = schema::loadDemo(db());
        ASSERT_TRUE(st.ok) << st.message.toStdString();
    }
    // The table and column are pasted into the SQL text, while the value is bound as a parameter;
    // -1 comes back when no row matches, and when several rows match, the one queryRow returns is
    // used.
    qint64 idOf(const char* table, const char* column, const char* value)
    {
        const std::optional<db::Row> row = db().queryRow(
            s("SELECT ID FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column)), {s(value)});
        return row ? row->integer(u"ID") : -1;
    }
    qint64 topping(const char* name) { return idOf("PIZZA_MODIFIERS", "PIZZA_MODIFIER", name); }
    qint64 style(const char* name) { return idOf("PIZZA_STYLES", "PIZZA_OPTION", name); }
    PizzaSize size(const QString& identifier)
    {
        for (const PizzaSize& z : pizzaSizes(db()))
            if (z.identifier == identifier) return z;
        // A non-fatal failure, so the test goes on with a default-built size and its later
        // expectations report what went wrong.
        ADD_FAILURE() << "no size " << identifier.toStdString();
        return {};
    }
    // Unwraps a made line: a refused line fails the expectation with its problem text and yields
    // an empty line, so the column comparisons fail instead of reading an empty optional.
    GuestCheckLine line(const PizzaLine& made)
    {
        EXPECT_TRUE(made.ok()) << made.problem.toStdString();
        return made.line.value_or(GuestCheckLine{});
    }
};

// Pepperoni at the demo prices ($1.50 small, $2.00 medium, $2.50 large, $3.50
// sheet), rate A 8.25 %, half 0.50 and quarter 0.25.
TEST_P(Pizza, ToppingLinesByPortionAndQuantity)
{
    struct Case {
        const QString& size;
        Portion portion;
        const char* down;
        const char* text;
        const char* price;
        const char* tax;
    };
    // Worked: small whole is $1.50 with tax 1.50 × 0.0825 = 0.124 → $0.12; top half doubled is
    // 1.50 × 0.5 × 2 = $1.50; a medium quarter is 2.00 × 0.25 = $0.50 with tax $0.04; a large
    // bottom half tripled is 2.50 × 0.5 × 3 = $3.75 with tax 0.309 → $0.31; NO leaves the price
    // column empty and the tax $0.00.
    const Case cases[] = {
        {kSmall, Portion::Whole, "", "  - Pepperoni", "$1.50", "$0.12"},
        {kSmall, Portion::TopHalf, "2", "  - DOUBLE - Top ½ - Pepperoni", "$1.50", "$0.12"},
        {kMedium, Portion::TopLeft, "", "  - Top L ¼ - Pepperoni", "$0.50", "$0.04"},
        {kLarge, Portion::BottomHalf, "3", "  - TRIPLE - Bot ½ - Pepperoni", "$3.75", "$0.31"},
        {kSheet, Portion::BottomHalf, "2N", "  - *NO* - Bot ½ - Pepperoni", "", "$0.00"},
    };
    const qint64 pepperoni = topping("Pepperoni");
    for (const Case& c : cases) {
        const GuestCheckLine l = line(pizzaToppingLine(db(), pepperoni, c.size, c.portion, toggles(c.down)));
        // The eleven columns in order: text, price, tax, line type, the topping's ID, two blanks,
        // tax rate, PIZZA MOD, two blanks.
        EXPECT_EQ(l.columns(), (QStringList{s(c.text),
                                            s(c.price),
                                            s(c.tax),
                                            s("PIZZA_MODIFIER"),
                                            QString::number(pepperoni),
                                            {},
                                            {},
                                            s("TAX_RATE_A"),
                                            s("PIZZA MOD"),
                                            {},
                                            {}}))
            << c.text;
    }
}

// Two rows share a name; the line is built from the ID the test passes, so its price is the 120
// cents of that row, never the 999 of the other, and its tax is 120 × 0.0825 = 9.9 → 10 cents.
TEST_P(Pizza, ToppingsAreFoundByIdWhateverTheirName)
{
    auto& db = this->db();
    ASSERT_TRUE(db.insert(s("PIZZA_MODIFIERS"), {{s("PIZZA_MODIFIER"), s("Chef's Garlic")},
                                                 {s("ENABLED"), true},
                                                 {s("POSITION"), 14},
                                                 {s("TAX_RATE"), s("TAX_RATE_A")},
                                                 {s("PIZZA_TYPE_3_ENABLED"), true},
                                                 {s("PRICE_PIZZA_SIZE_3"), QVariant::fromValue(Money::fromCents(120))}})
                    .ok());
    // A second topping of the same name must not be the one priced.
    ASSERT_TRUE(db.insert(s("PIZZA_MODIFIERS"), {{s("PIZZA_MODIFIER"), s("Chef's Garlic")},
                                                 {s("TAX_RATE"), s("TAX_RATE_A")},
                                                 {s("PRICE_PIZZA_SIZE_3"), QVariant::fromValue(Money::fromCents(999))}})
                    .ok());
    const GuestCheckLine l = line(pizzaToppingLine(db, topping("Chef's Garlic"), kLarge, Portion::Whole, {}));
    EXPECT_EQ(l.text, s("  - Chef's Garlic"));
    EXPECT_EQ(l.price, Money::fromCents(120));
    EXPECT_EQ(l.tax, Money::fromCents(10));

    // Offered in the large size only, after the demo's thirteen.
    QStringList large;
    // The new row is enabled only for type 3 and priced only for size 3, so the large list grows
    // to 14 with it last (position 14), while the small list keeps the demo's 13; the second row,
    // with no ENABLED or type flag, is in neither.
    for (const PizzaChoice& c : pizzaToppings(db, kLarge)) large << c.name;
    EXPECT_EQ(large.size(), 14);
    EXPECT_EQ(large.back(), s("Chef's Garlic"));
    EXPECT_EQ(pizzaToppings(db, kSmall).size(), 13u);
    // A topping that is not there, or no size, puts nothing on the slip.
    EXPECT_FALSE(pizzaToppingLine(db, 999999, kLarge, Portion::Whole, {}).ok());
    // An identifier that matches no size, even one that is a size identifier followed by SQL text,
    // makes the line fail.
    EXPECT_FALSE(pizzaToppingLine(db, topping("Pepperoni"), s("PIZZA_SIZE_1; DROP"), Portion::Whole, {}).ok());
}

TEST_P(Pizza, WhatASizeOffers)
{
    auto& db = this->db();
    QStringList sizes;
    // Joining identifier and position in one string checks the listing order and each size's
    // position with a single comparison.
    for (const PizzaSize& z : pizzaSizes(db)) sizes << z.identifier + u'@' + QString::number(z.position);
    EXPECT_EQ(sizes, (QStringList{s("PIZZA_SIZE_1@1"), s("PIZZA_SIZE_2@2"), s("PIZZA_SIZE_3@3"), s("PIZZA_SIZE_4@4")}));
    EXPECT_EQ(size(kSheet).image, PizzaImage::Sheet);
    EXPECT_EQ(size(kLarge).image, PizzaImage::Pie);

    // Appending " (hidden)" to disabled choices lets one list comparison check order, membership
    // and the enabled flag together.
    const auto names = [](const std::vector<PizzaChoice>& choices) {
        QStringList out;
        for (const PizzaChoice& c : choices) out << c.name + (c.enabled ? QString() : s(" (hidden)"));
        return out;
    };
    // Cauliflower crust is disabled; deep dish has no small size.
    EXPECT_EQ(names(pizzaStyles(db, kSmall)), (QStringList{s("Hand Tossed"), s("Thin Crust"), s("Gluten Free")}));
    EXPECT_EQ(names(pizzaStyles(db, kSheet)), (QStringList{s("Hand Tossed"), s("Deep Dish")}));
    // Anchovies are disabled: listed, their button hidden. Mushrooms not offered on a sheet.
    ASSERT_TRUE(
        db.exec(s("UPDATE PIZZA_MODIFIERS SET PIZZA_TYPE_4_ENABLED = FALSE WHERE PIZZA_MODIFIER = ?"), {s("Mushrooms")})
            .ok());
    // The sheet loses only Mushrooms from the demo's thirteen, leaving twelve, and the disabled
    // Anchovies still come last, marked hidden.
    const QStringList sheet = names(pizzaToppings(db, kSheet));
    EXPECT_EQ(sheet.size(), 12);
    EXPECT_FALSE(sheet.contains(s("Mushrooms")));
    EXPECT_EQ(sheet.back(), s("Anchovies (hidden)"));

    QStringList preps;
    // Caption plus price text per instruction, in the order pizzaInstructions lists them.
    for (const PizzaInstruction& p : pizzaInstructions(db)) preps << p.caption + u' ' + p.price.toText();
    EXPECT_EQ(preps, (QStringList{s("Well Done $0.00"), s("Light Sauce $0.00"), s("Extra Sauce $0.50"),
                                  s("Cut In Squares $0.00"), s("Light Cheese $0.00"), s("Garlic Butter Crust $0.75"),
                                  s("Side Of Ranch $0.60")}));
}

// A large hand-tossed pizza with whole pepperoni and extra sauce: every
// column of the four kinds of line, and the slip's totals.
TEST_P(Pizza, TheSlipOfALargeHandTossed)
{
    auto& db = this->db();
    const PizzaSize large = size(kLarge);
    CheckLines slip;
    // The size line is built from the size alone, with no database call.
    addToSlip(slip, pizzaSizeLine(large));
    addToSlip(slip, line(pizzaStyleLine(db, style("Hand Tossed"), kLarge)));
    addToSlip(slip, line(pizzaToppingLine(db, topping("Pepperoni"), kLarge, Portion::Whole, {})));
    // The instructions are added in the order pizzaInstructions gives them, which is why WELL DONE
    // comes before EXTRA SAUCE below.
    for (const PizzaInstruction& p : pizzaInstructions(db))
        if (p.caption == u"Extra Sauce" || p.caption == u"Well Done") addToSlip(slip, pizzaInstructionLine(p));

    const QString sizeId = QString::number(large.id);
    const QString styleId = QString::number(style("Hand Tossed"));
    const QString pepperoni = QString::number(topping("Pepperoni"));
    // The size line shows tax $0.00 and no price; a zero-priced instruction shows no price; Extra
    // Sauce carries $0.50 but no tax or other columns.
    const std::vector<QStringList> expected = {
        {s("LARGE 14\""), {}, s("$0.00"), s("PIZZA_SIZE"), sizeId, {}, {}, {}, s("PIZZA"), {}, {}},
        {s("  - HAND TOSSED"),
         s("$16.95"),
         s("$1.40"),
         s("PIZZA_STYLE"),
         styleId,
         {},
         {},
         s("TAX_RATE_A"),
         s("PIZZA"),
         {},
         {}},
        {s("  - Pepperoni"),
         s("$2.50"),
         s("$0.21"),
         s("PIZZA_MODIFIER"),
         pepperoni,
         {},
         {},
         s("TAX_RATE_A"),
         s("PIZZA MOD"),
         {},
         {}},
        {s("  - WELL DONE"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {s("  - EXTRA SAUCE"), s("$0.50"), {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    // An assertion, so the index loop below never reads past the expected rows.
    ASSERT_EQ(slip.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < slip.count(); ++i) EXPECT_EQ(slip.at(i).columns(), expected[static_cast<size_t>(i)]) << i;
    // Subtotal 16.95 + 2.50 + 0.50 = $19.95; tax is the sum of the line taxes 1.40 + 0.21 = $1.61,
    // not 8.25 % of the subtotal (which would round to $1.65), because Extra Sauce carries none;
    // total $21.56.
    EXPECT_EQ(slip.totals().subtotalText(), s("$19.95"));
    EXPECT_EQ(slip.totals().taxText(), s("$1.61"));
    EXPECT_EQ(slip.totals().totalText(), s("$21.56"));

    // A style not offered in the size puts nothing on the slip.
    EXPECT_FALSE(pizzaStyleLine(db, style("Gluten Free"), kLarge).ok());
}

TEST_P(Pizza, RemovingTheSizeOrStyleStartsThePizzaOver)
{
    auto& db = this->db();
    // Builds a fresh slip for each case, since removeFromSlip changes the slip it is given.
    const auto slipOf = [&] {
        CheckLines slip;
        addToSlip(slip, pizzaSizeLine(size(kLarge)));
        addToSlip(slip, line(pizzaStyleLine(db, style("Thin Crust"), kLarge)));
        addToSlip(slip, line(pizzaToppingLine(db, topping("Ham"), kLarge, Portion::Whole, {})));
        addToSlip(slip, line(pizzaToppingLine(db, topping("Onions"), kLarge, Portion::Whole, {})));
        return slip;
    };
    struct Case {
        int highlighted;
        bool startsOver;
        int left;
        std::int64_t removedCents;
    };
    // Removing the size (0) or the style (1) returns true and, in this test, leaves all four lines
    // and the subtotal as they were; removing Ham (2) or Onions (3) takes off one line and its
    // $2.50 or $2.00.
    for (const Case c : {Case{0, true, 4, 0}, Case{1, true, 4, 0}, Case{2, false, 3, 250}, Case{3, false, 3, 200}}) {
        CheckLines slip = slipOf();
        const Money before = slip.totals().subtotal;
        slip.setHighlighted(c.highlighted);
        EXPECT_EQ(removeFromSlip(slip), c.startsOver) << c.highlighted;
        EXPECT_EQ(slip.count(), c.left) << c.highlighted;
        EXPECT_EQ(slip.totals().subtotal, before - Money::fromCents(c.removedCents)) << c.highlighted;
    }
    // Moving through the slip: the reached line blue, the rest black.
    CheckLines slip = slipOf();
    // From a fresh slip, one move with true reaches the last line, and the fourth move with false
    // reaches the first; only these ends return a caption.
    EXPECT_EQ(moveSlipHighlight(slip, true), s("Last Item"));
    EXPECT_EQ(moveSlipHighlight(slip, false), QString());
    EXPECT_EQ(moveSlipHighlight(slip, false), QString());
    EXPECT_EQ(moveSlipHighlight(slip, false), QString());
    EXPECT_EQ(moveSlipHighlight(slip, false), s("1st Item"));
    EXPECT_EQ(slip.highlighted(), 0);
    for (int i = 0; i < slip.count(); ++i)
        EXPECT_EQ(slip.at(i).color, i == 0 ? LineColor::Highlighted : LineColor::New) << i;
}

// "Add To Order" puts every column on the check; the totals add up. The
// finished order prints the pizza on the oven's ticket, its parts under the
// size.
TEST_P(Pizza, AddToOrderAndThePizzaOvensTicket)
{
    auto& db = this->db();
    GuestCheck check;
    check.startNewOrder(s("Dine In"));
    check.table = s("12");
    check.guests = 2;
    check.add_guest_check_line(s("REGULAR"), s("Garden Salad"), Money::fromCents(795), Money::fromCents(66));
    const CheckTotals before = check.totals();
    EXPECT_EQ(addSlipToOrder(check), 0);  // an empty slip adds nothing
    EXPECT_EQ(check.lineCount(), 1);

    // The slip is a reference into the check, so addSlipToOrder moves what is filled here.
    CheckLines& slip = check.pizzaLines();
    addToSlip(slip, pizzaSizeLine(size(kLarge)));
    addToSlip(slip, line(pizzaStyleLine(db, style("Hand Tossed"), kLarge)));
    // Large pepperoni on the top half, doubled: 2.50 × 0.5 × 2 = $2.50.
    addToSlip(slip, line(pizzaToppingLine(db, topping("Pepperoni"), kLarge, Portion::TopHalf, toggles("2"))));
    addToSlip(slip, line(pizzaToppingLine(db, topping("Mushrooms"), kLarge, Portion::BottomLeft, {})));
    for (const PizzaInstruction& p : pizzaInstructions(db))
        if (p.caption == u"Extra Sauce") addToSlip(slip, pizzaInstructionLine(p));
    EXPECT_EQ(addSlipToOrder(check), 5);
    ASSERT_EQ(check.lineCount(), 6);
    // The loop and the totals read the slip after adding, so they hold only while the slip keeps
    // its lines; check line i + 1 matches slip line i because of the salad in front.
    for (int i = 0; i < slip.count(); ++i) {
        EXPECT_EQ(check.line(i + 1).columns(), slip.at(i).columns()) << i;
        EXPECT_EQ(check.line(i + 1).color, LineColor::New) << i;
    }
    EXPECT_EQ(check.totals().subtotal, before.subtotal + slip.totals().subtotal);
    EXPECT_EQ(check.totals().tax, before.tax + slip.totals().tax);
    EXPECT_EQ(check.totals().totalText(), (before.total + slip.totals().total).toText());

    // Stored, and printed again from what was stored, as from the screen.
    const QDateTime at(QDate(2024, 3, 5), QTime(18, 30, 0));
    // The header takes check number 10001, a terminal name and the fixed time, and storeNewCheck
    // stores it with every line of the check.
    const StoredCheckOutcome stored = storeNewCheck(db, headerOf(check, 10001, s("TERMINAL01"), at), check.lines());
    ASSERT_TRUE(stored.ok()) << stored.message.toStdString();
    // On the ticket the size line starts with º and each part gets one more leading space than on
    // the slip.
    const QStringList pizza{s("ºLARGE 14\""), s("   - HAND TOSSED"), s("   - DOUBLE - Top ½ - Pepperoni"),
                            s("   - Bot L ¼ - Mushrooms"), s("   - EXTRA SAUCE")};
    // Keeps only the non-blank item lines (font 12) and attached lines (font 10), and gives an
    // empty list when no ticket is made.
    const auto itemsOn = [](const std::optional<printing::PrintDocument>& doc) {
        QStringList lines;
        if (!doc) return lines;
        for (const printing::PrintDocument::Op& op : doc->ops())
            if ((op.font.size == 12 || op.font.size == 10) && !op.text.trimmed().isEmpty()) lines << op.text;
        return lines;
    };
    TicketOrder order = ticketOrderOf(check, false, 10001, at);
    order.checkIdText = QString::number(stored.checkId);
    // The size line is found by its ID: renaming the size's caption since
    // changes nothing.
    ASSERT_TRUE(db.exec(s("UPDATE PIZZA_SIZES SET CAPTION = ? WHERE SIZE_IDENTIFIER = ?"), {s("LARGE"), kLarge}).ok());
    EXPECT_EQ(itemsOn(kitchenTicket(db, check.lines(), order, s("PRINTER_D"))), pizza);
    // The same five lines come out when the lines are read back from the stored check instead of
    // from the screen.
    EXPECT_EQ(itemsOn(kitchenTicket(db, unsentLinesOfStoredCheck(db, stored.checkId), order, s("PRINTER_D"))), pizza);
    // PRINTER_A is not the pizza's printer, so its ticket, if any, has no pizza size line.
    EXPECT_FALSE(itemsOn(kitchenTicket(db, check.lines(), order, s("PRINTER_A"))).contains(pizza.front()));
}

// One instance per engine in kEngines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Pizza, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
