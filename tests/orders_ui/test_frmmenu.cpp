// The order screen on the demo menu: categories and item pages, items and
// their totals, the modifier panel and its pages, moving through and removing
// lines, instructions, take-out lines, the drink rule, cancelling.

#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "core/context.h"
#include "orders/frmmenu.h"
#include "schema/schema.h"
#include "ui/widgets.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include "common/widgets/touch.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;
// Formats a cent amount through Money, the same way the screen's labels are formatted, so expected
// totals compare as exact text.
QString money(std::int64_t cents)
{
    return Money::fromCents(cents).toText();
}

// Fixture for the order screen: each test gets a database loaded with the demo menu and a
// signed-in user, and drives the screen only through its named controls.
class OrderScreen : public tamzo::test::ScreenTest {
protected:
    // Runs the base set-up first; if that stopped the test, nothing more is prepared.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        // Loads the demo menu inside one transaction, and needs both the load and the transaction
        // to report ok.
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        // User 10001 is the one that the sent-line test later lets remove a stored line, while
        // 20002 is refused.
        context().current_user_id = 10001;
    }

    // The screen as start-up prepares it: category buttons from the menu.
    static std::unique_ptr<frmMenu> prepare(AppContext& context)
    {
        // Category buttons are applied before startOrder, so the category tests and the start-up
        // category press find them in place.
        auto screen = std::make_unique<frmMenu>(context);
        screen->applyCategoryButtons(readCategoryButtons(context.database()));
        return screen;
    }

    // The screen's controls by the names it gives them.
    template <class T = ui::TouchButton>
    static T* control(const QObject& screen, const QString& name)
    {
        // For names built with s().arg(): converts them to Latin-1, the form the underlying lookup
        // takes.
        return test::control<T>(screen, name.toLatin1().constData());
    }
    template <class T = ui::TouchButton>
    static T* control(const QObject& screen, const char* name)
    {
        return test::control<T>(screen, name);
    }
    // The guest check list.
    static ui::GuestCheckList* check(frmMenu& screen) { return control<ui::GuestCheckList>(screen, "guestcheck"); }
    // Clicks only when the lookup returns a control, so a name with no button does nothing instead
    // of failing.
    static void touch(frmMenu& screen, const QString& name)
    {
        if (auto* b = control(screen, name)) b->click();
    }
    // Positions count from one, matching btnCategoryButton_1 and up.
    static void category(frmMenu& screen, int position) { touch(screen, s("btnCategoryButton_%1").arg(position)); }

    // Buttons name_1 … name_count.
    static std::vector<ui::TouchButton*> numbered(frmMenu& screen, const char* name, int count)
    {
        std::vector<ui::TouchButton*> out;
        // Slots are looked up whether or not they are shown; callers filter on visibility
        // themselves.
        for (int i = 1; i <= count; ++i) out.push_back(control(screen, s("%1_%2").arg(QLatin1String(name)).arg(i)));
        return out;
    }
    // The visible item buttons' captions as shown, in button order.
    static QStringList items(frmMenu& screen)
    {
        QStringList out;
        // Twenty slots make one page; hidden slots on a short page are skipped, so a six-item page
        // yields six captions.
        for (ui::TouchButton* b : numbered(screen, "btn_menu_item", 20))
            if (!b->isHidden()) out << b->shownCaption();
        return out;
    }
    // Clicks the first visible item button whose shown caption matches; the failure is non-fatal,
    // so later checks still run.
    static void item(frmMenu& screen, const QString& name)
    {
        for (ui::TouchButton* b : numbered(screen, "btn_menu_item", 20)) {
            if (!b->isHidden() && b->shownCaption() == name) {
                b->click();
                return;
            }
        }
        // Reached only when no visible button on the current page matches, for example an item on
        // another page or category.
        ADD_FAILURE() << "no item button " << name.toStdString();
    }
    static void modifier(frmMenu& screen, const QString& name)
    {
        for (ui::TouchButton* b : numbered(screen, "btn_item_modifier", 25)) {
            // A priced modifier shows its price on a second line.
            if (!b->isHidden() && b->shownCaption().section(u'\n', 0, 0) == name) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no modifier button " << name.toStdString();
    }
    // The list as drawn: each line's text, price column and colour.
    static QStringList lines(frmMenu& screen)
    {
        // Reads only the ITEM_NAME column; tests read price, tax, type and colour separately
        // through value() and lineColor().
        QStringList out;
        for (int i = 0; i < check(screen)->lineCount(); ++i)
            out << check(screen)->value(i, ui::GuestCheckList::ITEM_NAME);
        return out;
    }
    static QStringList totals(frmMenu& screen)
    {
        // Always in the order subtotal, tax, total.
        return {control<ui::Label>(screen, "lblSubTotal")->text(), control<ui::Label>(screen, "lblTax")->text(),
                control<ui::Label>(screen, "lblTotal")->text()};
    }
    // The modifier groups shown (pic_mod_1 … _5) and their captions (lblMods_1 … _5).
    static std::vector<int> shownPanels(frmMenu& screen)
    {
        std::vector<int> out;
        // Panels are numbered one to five, so a second modifier page with two groups reports {1,
        // 2}.
        for (int k = 1; k <= 5; ++k)
            if (!control<ui::Panel>(screen, s("pic_mod_%1").arg(k))->isHidden()) out.push_back(k);
        return out;
    }
    // Captions of the shown panels only, in panel order, which is the order of the groups on the
    // current page.
    static QStringList panelCaptions(frmMenu& screen)
    {
        QStringList out;
        for (int k : shownPanels(screen)) out << control<ui::Label>(screen, s("lblMods_%1").arg(k))->text();
        return out;
    }
};

TEST_P(OrderScreen, CategoriesShowTheirItemsAndBeveragesPage)
{
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    // Delivery is given no start-up category, unlike Quick Serve.
    screen.startOrder(StartButton::Delivery, s("Delivery"));  // no start-up category: the area is empty
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("DELIVERY"));
    // Starting an order puts the shared context into new-check edit mode.
    EXPECT_EQ(context.menu_edit_mode, MenuEditMode::NewGuestCheck);
    EXPECT_TRUE(items(screen).isEmpty());
    // Ninth shown and tenth hidden: category buttons appear only for positions that have a menu
    // row.
    EXPECT_FALSE(control(screen, "btnCategoryButton_9")->isHidden());  // nine categories on the menu
    EXPECT_TRUE(control(screen, "btnCategoryButton_10")->isHidden());

    category(screen, 1);
    EXPECT_EQ(items(screen),
              (QStringList{s("Buffalo Wings"), s("Mozzarella Sticks"), s("Loaded Nachos"), s("Onion Rings"),
                           s("Spinach Artichoke Dip"), s("Fried Calamari"), s("Potato Skins"), s("Chips and Salsa")}));
    // Eight appetizers fit on one page, so neither paging button is offered.
    EXPECT_TRUE(control(screen, "up")->isHidden());
    EXPECT_TRUE(control(screen, "down")->isHidden());
    category(screen, 5);
    EXPECT_TRUE(items(screen).contains(s("Fish & Chips")));  // the stored "&" shows as one

    // Beverages: 26 items, pages of twenty; down repeats the last page.
    category(screen, 8);
    EXPECT_EQ(screen.currentCategory(), s("Beverages"));
    ASSERT_EQ(items(screen).size(), 20);
    EXPECT_EQ(items(screen).front(), s("Coke"));
    EXPECT_FALSE(control(screen, "up")->isHidden());
    EXPECT_FALSE(control(screen, "down")->isHidden());
    // Pressing down on the last page stays there: both presses show the same six items, and down
    // remains visible.
    for (int i = 0; i < 2; ++i) {
        // 26 items with twenty to a page leave six on the second page.
        control(screen, "down")->click();
        EXPECT_EQ(items(screen), (QStringList{s("Milk"), s("Chocolate Milk"), s("Bottled Water"), s("Sparkling Water"),
                                              s("Club Soda"), s("Shirley Temple")}));
        EXPECT_FALSE(control(screen, "down")->isHidden());
    }
    control(screen, "up")->click();
    EXPECT_EQ(items(screen).size(), 20);
    EXPECT_EQ(items(screen).front(), s("Coke"));
    // A position without a category row keeps the category shown before.
    category(screen, 12);
    EXPECT_EQ(screen.currentCategory(), s("Beverages"));
    EXPECT_EQ(items(screen).size(), 20);
}

TEST_P(OrderScreen, ItemsAddLinesAndTheTotalsAreExactToTheCent)
{
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    EXPECT_FALSE(screen.isHidden());
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("QUICK SERVE"));
    // The start-up category (Appetizers) is pressed in code.
    EXPECT_EQ(screen.currentCategory(), s("Appetizers"));
    EXPECT_EQ(items(screen).value(0), s("Buffalo Wings"));
    EXPECT_EQ(totals(screen), (QStringList{money(0), money(0), money(0)}));

    category(screen, 8);
    // 295 × 6 % = 17.7, rounded to 18 cents.
    item(screen, s("Coke"));  // $2.95 at rate B (6 %): $0.18
    category(screen, 4);
    // 1850 × 8.25 % = 152.625, rounded to 153 cents.
    item(screen, s("Chicken Parmesan"));  // $18.50 at rate A (8.25 %): $1.53
    EXPECT_EQ(lines(screen), (QStringList{s("Coke"), s("Chicken Parmesan")}));
    EXPECT_EQ(check(screen)->value(1, ui::GuestCheckList::ITEM_PRICE), money(1850));
    EXPECT_EQ(check(screen)->value(1, ui::GuestCheckList::ITEM_TAX), money(153));
    EXPECT_EQ(check(screen)->value(1, ui::GuestCheckList::ITEM_TYPE), s("REGULAR"));
    // Each line keeps the name of its own tax rate, which is why the two lines are taxed
    // differently.
    EXPECT_EQ(check(screen)->value(0, ui::GuestCheckList::TAX_RATE), s("TAX_RATE_B"));
    // Subtotal 295 + 1850 = 2145, tax 18 + 153 = 171, total 2145 + 171 = 2316 cents.
    EXPECT_EQ(totals(screen), (QStringList{money(2145), money(171), money(2316)}));
    // The line just added becomes the current line of the list.
    EXPECT_EQ(check(screen)->currentItem(), check(screen)->topLevelItem(1));
    // Neither item has modifier groups, so the modifier panel stays closed.
    EXPECT_TRUE(control<ItemModifierPanel>(screen, "pBoxModifiers")->isHidden());

    // TO GO adds the last item's take-out charge ($0.50, taxed at rate A) once.
    ASSERT_FALSE(control(screen, "ToGoButton")->isHidden());
    control(screen, "ToGoButton")->click();
    // The button hides after one use, which keeps the charge from being added twice.
    EXPECT_TRUE(control(screen, "ToGoButton")->isHidden());
    EXPECT_EQ(lines(screen).value(2), s("      ***Take-Out"));
    // 50 × 8.25 % = 4.125, rounded to 4: subtotal 2145 + 50 = 2195, tax 171 + 4 = 175, total 2370.
    EXPECT_EQ(totals(screen), (QStringList{money(2195), money(175), money(2370)}));

    // CANCEL ORDER hides the screen; the lines stay until the next order.
    QSignalSpy cancelled(&screen, &frmMenu::orderCancelled);
    control(screen, "btnCancelOrder")->click();
    // Cancelling hides the screen and emits orderCancelled once.
    EXPECT_TRUE(screen.isHidden());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(lines(screen).size(), 3);
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    // The next startOrder is what clears the lines and zeroes the totals.
    EXPECT_TRUE(lines(screen).isEmpty());
    EXPECT_EQ(totals(screen), (QStringList{money(0), money(0), money(0)}));
}

TEST_P(OrderScreen, ModifierGroupsOpenWithTheItemAndPageFiveAtATime)
{
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    category(screen, 3);
    item(screen, s("Classic Burger"));
    // An item with modifier groups opens the modifier panel and the cover behind it as soon as its
    // line is added.
    ASSERT_FALSE(control<ItemModifierPanel>(screen, "pBoxModifiers")->isHidden());
    EXPECT_FALSE(control<QWidget>(screen, "picModHide")->isHidden());
    // The info label shows the item name upper-cased and followed by "...".
    EXPECT_EQ(control<ui::Label>(screen, "lblModifiersInfo")->text(), s("CLASSIC BURGER..."));
    EXPECT_EQ(panelCaptions(screen), (QStringList{s("Meat Temperature"), s("Cheese"), s("Sides Choice")}));
    // Three groups fit on one page, so neither paging button shows.
    EXPECT_TRUE(control(screen, "btnModsForward")->isHidden());
    EXPECT_TRUE(control(screen, "btnModsBack")->isHidden());
    modifier(screen, s("Medium Rare"));
    modifier(screen, s("Cheddar"));  // $0.75 at 8.25 %: $0.06
    // Modifier lines are indented with " - " under the item they were chosen for.
    EXPECT_EQ(lines(screen), (QStringList{s("Classic Burger"), s(" - Medium Rare"), s(" - Cheddar")}));
    EXPECT_EQ(check(screen)->value(2, ui::GuestCheckList::ITEM_TYPE), s("MODIFIER"));
    // The bound value counts lines from one: the burger is row 0 and is stored as "1".
    EXPECT_EQ(check(screen)->value(2, ui::GuestCheckList::BOUND_ITEM), s("1"));
    // Medium Rare has no price, so its price cell stays empty instead of showing zero.
    EXPECT_EQ(check(screen)->value(1, ui::GuestCheckList::ITEM_PRICE), QString());
    // Burger 1295 + Cheddar 75 = 1370; tax 107 + 6 = 113; total 1483 cents.
    EXPECT_EQ(totals(screen), (QStringList{money(1370), money(113), money(1483)}));
    // While the modifier panel is open, TO GO is not offered.
    EXPECT_TRUE(control(screen, "ToGoButton")->isHidden());
    control(screen, "btnModsClose")->click();
    EXPECT_TRUE(control<ItemModifierPanel>(screen, "pBoxModifiers")->isHidden());
    EXPECT_TRUE(control<QWidget>(screen, "picModHide")->isHidden());
    // Closing the panel clears the captions of all 25 modifier buttons, not only hides them.
    for (ui::TouchButton* b : numbered(screen, "btn_item_modifier", 25)) EXPECT_TRUE(b->caption().isEmpty());

    // Build Your Burger: seven groups, five to a page; the second item's
    // modifiers bind to it (line 4).
    item(screen, s("Build Your Burger"));
    // Seven groups: the first page fills all five panels.
    EXPECT_EQ(shownPanels(screen), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(control(screen, "btnModsForward")->isHidden());
    EXPECT_TRUE(control(screen, "btnModsBack")->isHidden());
    control(screen, "btnModsForward")->click();
    EXPECT_EQ(screen.modifierPage(), 2);
    // The second page holds the remaining two of seven groups, Sides Choice and Extras.
    EXPECT_EQ(panelCaptions(screen), (QStringList{s("Sides Choice"), s("Extras")}));
    EXPECT_TRUE(control(screen, "btnModsForward")->isHidden());
    EXPECT_FALSE(control(screen, "btnModsBack")->isHidden());
    EXPECT_TRUE(control(screen, "btn_item_modifier_11")->isHidden());
    modifier(screen, s("Add Bacon"));
    EXPECT_EQ(lines(screen).back(), s(" - Add Bacon"));
    // Build Your Burger is row 3, so its modifier is bound to "4".
    EXPECT_EQ(check(screen)->value(4, ui::GuestCheckList::BOUND_ITEM), s("4"));
    control(screen, "btnModsBack")->click();
    EXPECT_EQ(panelCaptions(screen).front(), s("Meat Temperature"));
    EXPECT_EQ(shownPanels(screen).size(), 5u);
    EXPECT_TRUE(control(screen, "btnModsBack")->isHidden());
    control(screen, "btnModsClose")->click();

    // Removing the first burger takes its two modifiers; removing one
    // modifier leaves the rest.
    for (int i = 0; i < 3; ++i) control(screen, "lvUp")->click();
    EXPECT_EQ(screen.order().highlighted(), 1);
    control(screen, "lvUp")->click();
    EXPECT_EQ(screen.order().highlighted(), 0);
    // Only the highlighted line changes colour; unsent lines keep the New colour.
    EXPECT_EQ(check(screen)->lineColor(0), ui::GuestCheckList::LineColor::Highlighted);
    EXPECT_EQ(check(screen)->lineColor(1), ui::GuestCheckList::LineColor::New);
    EXPECT_TRUE(control<ui::Label>(screen, "lblGUEST_CHECK_POSITION")->isHidden());
    // Pressing up on the first line stays on row 0 but shows the position label "1st Item".
    control(screen, "lvUp")->click();
    EXPECT_FALSE(control<ui::Label>(screen, "lblGUEST_CHECK_POSITION")->isHidden());
    EXPECT_EQ(control<ui::Label>(screen, "lblGUEST_CHECK_POSITION")->text(), s("1st Item"));
    EXPECT_EQ(screen.order().highlighted(), 0);
    ASSERT_FALSE(control(screen, "btnRemoveFromGuestCheck")->isHidden());
    // Removing an item also removes the modifier lines bound to it: rows 0 to 2 go, and Build Your
    // Burger and its bacon remain.
    control(screen, "btnRemoveFromGuestCheck")->click();
    EXPECT_EQ(lines(screen), (QStringList{s("Build Your Burger"), s(" - Add Bacon")}));
    // After a removal the remove button and the position label hide until the user navigates
    // again.
    EXPECT_TRUE(control(screen, "btnRemoveFromGuestCheck")->isHidden());
    EXPECT_TRUE(control<ui::Label>(screen, "lblGUEST_CHECK_POSITION")->isHidden());
    // $11.95 + $1.50 at 8.25 %: $0.99 + $0.12.
    EXPECT_EQ(totals(screen), (QStringList{money(1345), money(111), money(1456)}));
    control(screen, "lvDown")->click();
    // Down from the top reaches the last line, and the label reads "Last Item".
    EXPECT_EQ(control<ui::Label>(screen, "lblGUEST_CHECK_POSITION")->text(), s("Last Item"));
    control(screen, "btnRemoveFromGuestCheck")->click();
    // Removing a modifier line leaves its item in place.
    EXPECT_EQ(lines(screen), (QStringList{s("Build Your Burger")}));
}

TEST_P(OrderScreen, ADoubleTapOnDoneDoesNotReachWhatTheClosingPanelUncovers)
{
    // The suite is instantiated for SQLite only, so this guard matters only if more engines are
    // added.
    if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "a screen's touch: one engine is enough";
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    // The screen is shown at design size so that childAt() and the tap positions match the real
    // layout.
    screen.resize(ui::kDesignWidth, ui::kDesignHeight);
    screen.show();
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    category(screen, 3);
    item(screen, s("Classic Burger"));
    ASSERT_FALSE(control<ItemModifierPanel>(screen, "pBoxModifiers")->isHidden());
    test::TouchClock clock;

    // The tap point is the centre of DONE, taken while the panel is still open.
    const QPoint finger = test::centreIn(screen, *control(screen, "btnModsClose"));
    test::tapAt(screen, finger);  // DONE
    ASSERT_TRUE(control<ItemModifierPanel>(screen, "pBoxModifiers")->isHidden());
    // Looked up after the panel closed, at the same point, so the spy watches exactly the button a
    // second tap would otherwise hit.
    auto* uncovered = qobject_cast<ui::TouchButton*>(screen.childAt(finger));
    ASSERT_NE(uncovered, nullptr);
    QSignalSpy touched(uncovered, &ui::TouchButton::clicked);
    clock.advance(100);  // the second tap of a double tap
    test::tapAt(screen, finger);
    EXPECT_EQ(touched.count(), 0) << uncovered->objectName().toStdString();
    // No stored check master row means the second tap did not finish the order.
    EXPECT_EQ(db().query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER")).size(), 0);  // nothing finished
    EXPECT_EQ(lines(screen), (QStringList{s("Classic Burger")}));
}

TEST_P(OrderScreen, InstructionsForTheItemAndTheOrder)
{
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    // Nothing on the check: an item instruction adds nothing.
    control(screen, "btnItemOptions")->click();
    ASSERT_FALSE(control<InstructionPanel>(screen, "pBoxOrderPreferences")->isHidden());
    control(screen, "btnOrderPreferences_1")->click();
    EXPECT_TRUE(control<InstructionPanel>(screen, "pBoxOrderPreferences")->isHidden());
    EXPECT_TRUE(lines(screen).isEmpty());

    category(screen, 6);
    item(screen, s("French Fries"));
    control(screen, "btnItemOptions")->click();
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderPreferences")->text(),
              s("Select A Special Instruction For This Item"));
    // Panel buttons list the instruction captions in position order; the second is "Extra Crispy".
    EXPECT_EQ(control(screen, "btnOrderPreferences_2")->shownCaption(), s("Extra Crispy"));
    EXPECT_TRUE(control(screen, "btnOrderPreferences_6")->isHidden());  // "Kids Portion" is disabled
    EXPECT_FALSE(control<QWidget>(screen, "picModHide")->isHidden());
    control(screen, "btnOrderPreferences_2")->click();
    EXPECT_TRUE(control<QWidget>(screen, "picModHide")->isHidden());
    // The instruction is added as an indented line under the current item.
    EXPECT_EQ(lines(screen), (QStringList{s("French Fries"), s(" - Extra Crispy")}));
    // Instruction lines carry no tax value.
    EXPECT_EQ(check(screen)->value(1, ui::GuestCheckList::ITEM_TAX), QString());
    EXPECT_TRUE(control(screen, "ToGoButton")->isHidden());

    control(screen, "btnOrderOptions")->click();
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderPreferences")->text(),
              s("Select A Special Instruction For This Order"));
    control(screen, "btnOrderPreferences_3")->click();
    // An order instruction is shown in the order label and adds no line, so the count stays at
    // two.
    EXPECT_EQ(control<ui::Label>(screen, "lblorderOptions")->text(), s("VIP"));
    EXPECT_EQ(lines(screen).size(), 2);
    control(screen, "btnOrderOptions")->click();
    // Cancelling the panel closes it and also clears the order instruction chosen before.
    control(screen, "btnOrderOptionsCancel")->click();
    EXPECT_TRUE(control<InstructionPanel>(screen, "pBoxOrderPreferences")->isHidden());
    EXPECT_EQ(control<ui::Label>(screen, "lblorderOptions")->text(), QString());
}

TEST_P(OrderScreen, TheDrinkRuleAndSentLines)
{
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    // The drink rule is switched on in preferences before the order starts, so this order is
    // checked against it.
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET FORCE_DRINKS = TRUE")).ok());
    screen.startOrder(StartButton::DineIn, s("Dine In"), s("Maria L."));
    // A dine-in order starts at the seating chart; the menu follows the table.
    ASSERT_FALSE(control<SeatingChart>(screen, "picTables")->isHidden());
    // Tries table places in turn until one is accepted and the chart hides; the loop bound only
    // keeps it from running forever.
    for (int place = 1; place <= 72 && !control<SeatingChart>(screen, "picTables")->isHidden(); ++place)
        control<SeatingChart>(screen, "picTables")->chooseTable(place);
    ASSERT_TRUE(control<SeatingChart>(screen, "picTables")->isHidden());
    EXPECT_FALSE(control<ui::Label>(screen, "lblTable")->text().isEmpty());
    EXPECT_EQ(screen.currentCategory(), s("Beverages"));  // the drink category comes first
    // With guests set to two, the two drinks added below are enough for the pie to be accepted.
    screen.order().guests = 2;
    category(screen, 7);
    item(screen, s("Apple Pie"));
    EXPECT_FALSE(control<ui::Panel>(screen, "pboxNoDrinks")->isHidden());
    EXPECT_FALSE(control<ui::Panel>(screen, "pboxNoDrinks2")->isHidden());
    EXPECT_FALSE(control<ui::Panel>(screen, "pboxNoDrinks3")->isHidden());
    // While drinks are lacking, the dessert is refused: three prompt panels show and no line is
    // added.
    EXPECT_TRUE(lines(screen).isEmpty());
    control(screen, "btnHidePicInvalidID")->click();
    EXPECT_TRUE(control<ui::Panel>(screen, "pboxNoDrinks")->isHidden());
    category(screen, 8);
    item(screen, s("Coke"));
    item(screen, s("Sprite"));
    category(screen, 7);
    item(screen, s("Apple Pie"));
    EXPECT_TRUE(control<ui::Panel>(screen, "pboxNoDrinks")->isHidden());
    EXPECT_EQ(lines(screen), (QStringList{s("Coke"), s("Sprite"), s("Apple Pie")}));
    // Removing a drink counts it off again.
    control(screen, "lvUp")->click();
    control(screen, "lvUp")->click();
    control(screen, "btnRemoveFromGuestCheck")->click();
    // drink_count drops from two to one when the Coke line is removed.
    EXPECT_EQ(screen.order().drink_count, 1);

    control(screen, "btnOrderInfo")->click();
    EXPECT_FALSE(control<OrderInfoPanel>(screen, "picOrderInfo")->isHidden());
    EXPECT_EQ(control<ui::Label>(screen, "lblServerName_Edit")->text(), s("Maria L."));
    // The customer name defaults to the order type in upper case followed by "Customer".
    EXPECT_EQ(control<ui::Label>(screen, "lblCustomerName_Edit")->text(), s("DINE IN Customer"));
    control(screen, "btnHideCheckDetails")->click();
    EXPECT_TRUE(control<OrderInfoPanel>(screen, "picOrderInfo")->isHidden());

    // A sent (red) line needs the remove privilege: a server is refused.
    GuestCheckLine sent;
    sent.text = s("Coke");
    sent.price = Money::fromCents(295);
    sent.tax = Money::fromCents(18);
    // After the redraw the check holds only this line, so loading stored lines replaces Sprite and
    // Apple Pie.
    screen.order().loadStoredLines({sent});
    // User 20002 is refused removing a stored line.
    context.current_user_id = 20002;
    control(screen, "lvDown")->click();  // draws the stored line; it stays red
    EXPECT_EQ(check(screen)->lineColor(0), ui::GuestCheckList::LineColor::Stored);
    control(screen, "btnRemoveFromGuestCheck")->click();
    // The refusal shows the delete error panel and leaves the line on the check.
    EXPECT_FALSE(control<ui::Panel>(screen, "picDeleteError")->isHidden());
    EXPECT_EQ(lines(screen), QStringList{s("Coke")});
    control(screen, "btnDeleteErrorContinue")->click();
    EXPECT_TRUE(control<ui::Panel>(screen, "picDeleteError")->isHidden());
    // Back to user 10001, the same stored line can be removed.
    context.current_user_id = 10001;
    control(screen, "btnRemoveFromGuestCheck")->click();
    EXPECT_TRUE(lines(screen).isEmpty());
}

// Pictures of the screen for review (scripts/screenshots.sh).
TEST_P(OrderScreen, Screenshots)
{
    const QString folder = test::screenshotFolder();
    // The folder comes from the test helper; the test stops here if none is set.
    ASSERT_FALSE(folder.isEmpty());
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    QDir().mkpath(folder);
    // Fixed size so that pictures from different runs compare.
    screen.resize(800, 600);
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    // Each picture is grabbed from the screen's current state and saved under the given file name
    // in the folder.
    auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    category(screen, 3);
    item(screen, s("Classic Burger"));
    modifier(screen, s("Medium Rare"));
    modifier(screen, s("Cheddar"));
    control(screen, "btnModsClose")->click();
    category(screen, 6);
    item(screen, s("French Fries"));
    category(screen, 5);
    item(screen, s("Fish & Chips"));
    control(screen, "ToGoButton")->click();
    category(screen, 8);
    item(screen, s("Coke"));
    control(screen, "btnOrderOptions")->click();
    control(screen, "btnOrderPreferences_1")->click();
    control(screen, "lvUp")->click();
    control(screen, "lvUp")->click();
    save("frmMenu_check.png");
    category(screen, 3);
    item(screen, s("Build Your Burger"));
    save("frmMenu_modifiers_1.png");
    control(screen, "btnModsForward")->click();
    save("frmMenu_modifiers_2.png");
    control(screen, "btnModsClose")->click();
    control(screen, "btnItemOptions")->click();
    save("frmMenu_instructions.png");
    control(screen, "btnOrderOptionsCancel")->click();
    // Switches the running order to dine-in directly, without the seating chart, and mirrors that
    // in the order type label.
    screen.order().orderType = s("DINE IN");
    control<ui::Label>(screen, "lblOrderType")->setText(s("DINE IN"));
    screen.order().guests = 4;
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET FORCE_DRINKS = TRUE")).ok());
    // Called directly so that the drink rule, set just above, applies to the order already
    // running.
    screen.VERIFY_REQUIRED_CATEGORY();
    category(screen, 1);
    // With four guests and no drinks on the check, this item brings up the drink prompt captured
    // below.
    item(screen, s("Onion Rings"));
    save("frmMenu_drinks.png");
    control(screen, "btnHidePicInvalidID")->click();
    // Starting a dine-in order with a server name fills the order info panel captured last.
    screen.startOrder(StartButton::DineIn, s("Dine In"), s("Maria L."));
    control(screen, "btnOrderInfo")->click();
    save("frmMenu_orderinfo.png");
}

// Each TEST_P runs once per engine in kSQLiteOnly, with engineName naming each instance.
INSTANTIATE_TEST_SUITE_P(Engines, OrderScreen, tamzo::test::kSQLiteOnly, test::engineName);

}  // namespace
