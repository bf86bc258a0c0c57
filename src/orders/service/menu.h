#pragma once
// The menu of the order screen without its widgets: which items the twenty item
// buttons show and how up / down page through a category, the start-up category,
// the drink rule, the modifier groups of an item and their panels, prices with
// the two time-of-day specials, tax rates, and the lines that items, modifiers,
// instructions and take-out charges add to the guest check. The menu tables are
// read at the moment of the touch; nothing of them is kept here.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/guestcheck.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtGui/QColor>

#include <array>
#include <optional>
#include <vector>

namespace tamzo::orders {

// ---- lines ----------------------------------------------------------------------

// One call of GuestCheck::add_guest_check_line: the line kind (not stored on
// the line), the text, the price rounded to the cent, the tax as rate × price
// (the line rounds it), and the further columns.
struct LineRequest {
    QString kind = QStringLiteral("REGULAR");
    QString text;
    Money price;
    Money tax;
    LineColumns columns;
};
// Adds the line; returns its index in its list.
int addLine(GuestCheck& check, const LineRequest& request);

// Six spaces and "***Take-Out": the attached line of a take-out charge.
QString takeOutLineText();

// ---- settings -------------------------------------------------------------------

// The drink rule's and the start-up category's settings of PREFERENCES.
struct MenuPreferences {
    bool forceDrinks = false;
    QString forceCategory;    // the drink category
    QString startUpCategory;  // null reads as empty
};
// nullopt without a PREFERENCES row.
std::optional<MenuPreferences> readMenuPreferences(db::Database& db);
// PRINT_CHECK_BUTTON: the guest check prints when an order is finished;
// false without a settings row.
bool readPrintCheckButton(db::Database& db);

// ---- categories and item buttons ------------------------------------------------

inline constexpr int kCategoryButtons = 15;
inline constexpr int kItemButtons = 20;

// Category names compare without regard to case, as the database compares them.
bool sameCategory(const QString& a, const QString& b);

// The MENU_CATEGORY of the category button at this position (1 to 15); nullopt
// when no row has that POSITION (current_category then stays as it was).
std::optional<QString> categoryAtPosition(db::Database& db, int position);

// What an item button carries: the caption (the item's name) and the tag (ID).
// The name is passed back to the services as stored, not as a caption that
// doubles an ampersand.
struct MenuItemButton {
    qint64 id = 0;
    QString name;
};
// A category button's listing: the enabled items in POSITION order.
std::vector<MenuItemButton> categoryItems(db::Database& db, const QString& category);
// up's and down's listing: every item of the category, disabled ones too, in POSITION order.
std::vector<MenuItemButton> categoryItemsForPaging(db::Database& db, const QString& category);
// The start-up category's own listing: every item, in the table's order (ID).
std::vector<MenuItemButton> categoryItemsInTableOrder(db::Database& db, const QString& category);

// What the item area shows after a category button, up or down: buttons 1 to
// `shown` carry rows first … first + shown − 1 (from 0) of the listing in use;
// up and down are visible when that listing has more than twenty rows.
struct ItemPage {
    int first = 0;
    int shown = 0;
    bool paging = false;
    int itemPage = 1;  // item_page afterwards
};
// A category button: the first twenty rows; item_page := 1 unless the listing
// is empty (then the area stays empty and item_page as it was).
ItemPage categoryPage(int itemPage, int rowCount);
// down and up over their listing. nullopt for an empty listing: nothing changes,
// the area is not even cleared.
std::optional<ItemPage> pageDown(int itemPage, int rowCount);
std::optional<ItemPage> pageUp(int itemPage, int rowCount);

// VERIFY_REQUIRED_CATEGORY: the category to show and the category button to
// press in code. Without settings (no PREFERENCES row) the current category
// stays. button is 1 … 15, the first whose caption is the category, or 0: then
// the category's items in table order stay in the item area.
struct StartCategory {
    QString category;
    int button = 0;
};
StartCategory startCategory(const std::optional<MenuPreferences>& prefs, const QString& currentCategory,
                            const QStringList& buttonCaptions);

// ---- the drink rule ------------------------------------------------------------

// A dine-in order needs one item of the drink category per guest before food.
struct DrinkRuleInput {
    QString orderType;  // lblOrderType
    bool forceDrinks = false;
    QString forceCategory;
    bool takeOutOrder = false;
    QString itemCategory;  // the touched item's MENU_CATEGORY (empty when not found)
    int drinkCount = 0;
    int guests = 0;  // lblGuests
};
// True: the item is refused and the three drink panels show together
// ("Before Entering Food Items...", "SELECT A DRINK", "FOR EACH GUEST").
bool drinkRuleRefuses(const DrinkRuleInput& in);

// The MENU_CATEGORY of the first item with this name; empty when none.
QString itemCategory(db::Database& db, const QString& name);

// ---- prices ---------------------------------------------------------------------

struct SpecialWindow {
    bool on = false;  // SPC_TIME_x
    Money price;      // SPC_PRICE_x
    QTime start;      // time of day of SPC_TIME_START_x (invalid when null)
    QTime end;        // time of day of SPC_TIME_END_x
};

// What pricing an item needs of its MENU_ITEMS row.
struct MenuItemPricing {
    qint64 id = 0;
    QString name;
    QString category;
    Money price;
    QString taxRate;
    Money takeOut;
    SpecialWindow a;
    SpecialWindow b;
};
// The first item (lowest ID) with this name; nullopt when there is none.
std::optional<MenuItemPricing> findItemByName(db::Database& db, const QString& name);

// The item's price at this time of day, rounded to the cent. A window applies
// strictly after its start and strictly before its end (whole seconds), so a
// window whose end is before its start (across midnight) never applies. Window
// A is decided first and window B last: with both on, B's outcome stands, and
// outside B the regular price applies even inside A.
Money priceOf(const MenuItemPricing& item, QTime now);

// ---- touching an item -------------------------------------------------------------

// What touching an item adds once the drink rule has let it through.
struct ItemLines {
    LineRequest item;                       // the REGULAR line, for add_guest_check_line
    std::optional<GuestCheckLine> takeOut;  // on a take-out order, when the item is found: appended
    bool forcedCategory = false;            // an item of the drink category: drink_count + 1
    double taxRate = 0;                     // current_tax_rate afterwards
};
// An item whose name finds no row is added with price and tax 0 and no item id.
// A TAX_RATE that names no rate leaves currentTaxRate in force.
ItemLines itemLines(db::Database& db, const QString& name, QTime now, const QString& forceCategory,
                    double currentTaxRate, bool takeOutOrder);

// Take-out lines are appended as they are (GuestCheck::appendLine): the text,
// the charge rounded to the cent (no price column when it is 0) and its tax
// rounded to the cent; no other column.
//
// The take-out line of the item just added on a take-out order: its TAKEOUT
// charge taxed at the item's rate (current_tax_rate); nullopt when the item
// has no row.
std::optional<GuestCheckLine> takeOutLine(db::Database& db, qint64 itemId, double currentTaxRate);

// ToGoButton: the take-out line for the last line of the guest check, looked up
// by that line's text and taxed at TAX_RATE_A; nullopt when no item has that
// name (nothing is added).
std::optional<GuestCheckLine> toGoLine(db::Database& db, const QString& lastLineText);

// ---- modifiers ---------------------------------------------------------------------

inline constexpr int kModifierPanels = 5;   // group panels a page
inline constexpr int kModifiersAPanel = 5;  // buttons a group panel

struct ModifierButton {
    qint64 id = 0;
    QString name;
    Money price;  // what it adds to the check (0: nothing)
};
// The caption of a modifier's button: its name, and for a priced modifier its
// price on a second line ("+$1.50"; a negative price "-$0.50").
QString modifierButtonCaption(const ModifierButton& modifier);
// One group panel: the group's caption and up to five of its modifiers. A group
// with more than five enabled modifiers takes as many panels as it needs, one
// after the other, so that every modifier has a button.
struct ModifierPanel {
    qint64 groupNumber = 0;
    QString caption;
    std::vector<ModifierButton> modifiers;  // 1 … 5
};
// The panels of the item with this ID: the enabled groups (POSITION order) whose
// MENU_ITEMS column is true for it; a group without enabled modifiers has no panel.
std::vector<ModifierPanel> modifierPanels(db::Database& db, qint64 itemId);

// Page p (from 1) of the modifier panel: panels first … first + shown − 1;
// btnModsForward shows when panels lie beyond the page, btnModsBack after page 1.
struct ModifierPage {
    int page = 1;
    int first = 0;
    int shown = 0;
    bool forward = false;
    bool back = false;
};
ModifierPage modifierPage(int panelCount, int page);

// lblModifiersInfo: the first 22 characters of the name in capitals and "...".
QString modifierPanelTitle(const QString& itemName);

// A modifier touched: its line bound to the item line at boundItem (from 1).
// nullopt when the modifier has no row. current_tax_rate becomes the returned
// line's rate, or stays when its TAX_RATE names no rate.
struct ModifierLine {
    LineRequest line;
    double taxRate = 0;
};
std::optional<ModifierLine> modifierLine(db::Database& db, qint64 modifierId, int boundItem, double currentTaxRate);

// ---- instructions ------------------------------------------------------------------

enum class InstructionList { Item, Order };  // ITEM_OPTIONS, ORDER_OPTIONS
inline constexpr int kInstructionButtons = 10;

struct Instruction {
    QString caption;       // BUTTON_CAPTION
    bool enabled = false;  // the button is visible
};
// The first ten rows in table order; button i gets row i, shown when enabled.
std::vector<Instruction> instructions(db::Database& db, InstructionList list);
// The tag of the instruction buttons: "ITEM_OPTIONS" or "ORDER_OPTIONS".
QString instructionTag(InstructionList list);
// The panel's heading.
QString instructionHeading(InstructionList list);
// An item instruction's attached line, appended as it is: " - " and the
// caption, no price, tax or other column.
GuestCheckLine instructionLine(const QString& caption);

// ---- the category buttons of start-up ----------------------------------------

// One MENU_CATEGORIES row as the category buttons take it: a value that is
// null in the row is absent, so the button keeps its designed value.
struct CategoryButtonStyle {
    int position = 0;
    std::optional<QString> caption;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<QString> fontName;
    std::optional<QColor> fontColor;
    std::optional<QColor> fontColorDown;
    std::optional<QString> skin;
    std::optional<QString> skinDown;
    std::optional<bool> italic;
    bool visible = false;  // only a true Visible shows the button
};

// The rows of "SELECT * FROM MENU_CATEGORIES ORDER BY POSITION ASC", in order.
std::vector<CategoryButtonStyle> readCategoryButtons(db::Database& db);
// A colour stored as a 32-bit number: red in the low byte (0x00BBGGRR).
QColor storedColor(qint64 value);

}  // namespace tamzo::orders
