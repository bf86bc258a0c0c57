#pragma once
// The bar screen without its widgets: the beverage categories in two pages of
// twelve buttons, a category's drinks fourteen a page, the garnishes and
// mixers offered for a category seventeen a page, the five preparation words,
// the specials of the hour, the lines a drink, a double, a special and a
// modifier add to the slip, the open bar tabs five a page, and the drink
// recipes. The slip itself is the order's GuestCheck: the bar draws the same
// lines the dining screen draws, so nothing is lost moving between the two.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/checklist.h"
#include "orders/service/guestcheck.h"
#include "orders/service/menu.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::orders {

inline constexpr int kBarCategoryButtons = 12;  // btn_bar_category_1 … _12
inline constexpr int kBarCategoryPages = 2;
inline constexpr int kBarDrinkButtons = 14;          // btn_bar_item_1 … _14
inline constexpr int kBarModifierButtons = 17;       // btn_bar_item_mod_1 … _17
inline constexpr int kBarInstructionButtons = 5;     // btn_bar_item_mod_instructions_1 … _5
inline constexpr int kBarSpecialButtons = 5;         // btnBarDirective_30 … _34
inline constexpr int kBarTabButtons = kChecksAPage;  // btnBarDirective_13 … _17

// The item types of the slip's drink and special lines, and the route class
// both carry.
inline const QString kBarDrinkType = QStringLiteral("BAR_MENU_ITEM");
inline const QString kBarSpecialType = QStringLiteral("BAR_SPECIAL");
inline const QString kBarRouteClass = QStringLiteral("BAR");
// What the bar stores as a check's table, and the order type of a tab.
inline const QString kBarTable = QStringLiteral("Bar");
inline const QString kBarTabOrderType = QStringLiteral("BAR TAB");

// ---- categories ------------------------------------------------------------------

// One category button: shown when its row is enabled.
struct BarCategoryButton {
    qint64 id = 0;
    QString name;  // BAR_CATEGORY, the caption
    bool shown = false;
};
// Page 1 or 2 of the categories by POSITION: the rows of that page, at most
// twelve (buttons past the last row are hidden). Read afresh each time.
std::vector<BarCategoryButton> barCategoryPage(db::Database& db, int page);

struct BarCategory {
    QString name;
    bool showDouble = false;  // the "Regular" toggle appears
    QString prompt;           // CAPTION: the drink panel's heading
};
std::optional<BarCategory> readBarCategory(db::Database& db, const QString& name);

// ---- paging ----------------------------------------------------------------------

// A page of buttons over a listing: the rows first … first + shown - 1 fill
// the buttons, paging shows the forward and back buttons, page is the page
// number kept afterwards.
struct BarPage {
    int first = 0;
    int shown = 0;
    bool paging = false;
    int page = 1;
};
// A category (or a drink, for the modifiers) was chosen: the first page.
BarPage barFirstPage(int rows, int perPage);
// Forward from page P: skip P pages and fill the rest up to a page; P moves
// on only while a further page follows.
BarPage barPageForward(int page, int rows, int perPage);
// Back from page P: skip P - 1 pages; P moves back while P pages lie below
// the end, never below 1.
BarPage barPageBack(int page, int rows, int perPage);
// Either of the two, as the paging key touched says.
inline BarPage barPageTurned(bool forward, int page, int rows, int perPage)
{
    return forward ? barPageForward(page, rows, perPage) : barPageBack(page, rows, perPage);
}

// ---- drinks, modifiers, preparation words, specials --------------------------------

struct BarButton {
    qint64 id = 0;
    QString caption;
};
// The drinks of a category by POSITION (disabled ones too).
std::vector<BarButton> barDrinks(db::Database& db, const QString& category);
// The modifiers offered for a category: named in any of CATEGORY_1 … _5, or
// SHOW_ALL; by CATEGORY_1 … _5 and POSITION.
std::vector<BarButton> barModifiers(db::Database& db, const QString& category);

struct BarInstruction {
    QString caption;
    bool shown = false;  // not DISABLED
};
// The first five preparation words by BUTTON_NUMBER.
std::vector<BarInstruction> barInstructions(db::Database& db);

// The specials offered at `now`: its weekday's column true and TIME_ON <= the
// time of day <= TIME_OFF (to the second; a window that crosses midnight is
// never offered), by SPECIAL_ID, the first five.
std::vector<BarButton> barSpecialsAt(db::Database& db, const QDateTime& now);

// ---- lines -------------------------------------------------------------------------

// A drink (or a double when pouredDouble): "DBL " and DOUBLE_PRICE for a
// double. nullopt when the drink is not on file.
std::optional<LineRequest> barDrinkLine(db::Database& db, qint64 drinkId, bool pouredDouble, const TaxRates& rates);

// A special and the category whose modifiers follow it.
struct BarSpecialLine {
    LineRequest line;
    QString category;
};
std::optional<BarSpecialLine> barSpecialLine(db::Database& db, qint64 specialId, const TaxRates& rates);

// A modifier under the drink above it: " - ", the preparation word and a
// space when one is down, the name. Price and tax are left empty when the
// modifier costs nothing.
std::optional<GuestCheckLine> barModifierLine(db::Database& db, qint64 modifierId, const QString& word,
                                              const TaxRates& rates);

// GUESTS of a bar check: the lines that are not attached to another (drinks
// and specials, not their modifiers).
int barGuestCount(const CheckLines& lines);

// ---- open tabs ---------------------------------------------------------------------

// One open tab (an open check of order type "BAR TAB").
struct BarTab {
    qint64 checkId = 0;
    QString name;  // BAR_TAB_NAME as stored
    QDateTime date;
    Money subtotal;
    Money tax;
    Money total() const { return subtotal + tax; }
};
// Every open tab by check number.
std::vector<BarTab> readOpenBarTabs(db::Database& db);

// The three lines of a tab button, broken by "\r": the name in capitals
// between "<<<   " and "   >>>   " ("<<<   NO NAME   >>>   " for none) and
// "Order ID: " with the number; "Entered On: " and the date; the subtotal,
// tax and total.
QString barTabCaption(const BarTab& tab);

// Page `page` (kept within 1 … the page count) of the open tabs, five a page as
// every check list reads them, with the tabs' three-line captions.
CheckListPage listOpenBarTabs(db::Database& db, int page);

// ---- recipes -----------------------------------------------------------------------

struct BarRecipe {
    QString name;  // DRINK_NAME
    QString ingredients;
    QString method;  // BAR_RECIPE
};
// Every recipe by DRINK_NAME.
std::vector<BarRecipe> readBarRecipes(db::Database& db);

// The filter buttons: all, names up to "J" (digits and signs too), "K" to
// "P", "Q" to "Z" (by the first letter in capitals).
enum class RecipeFilter { All, AToJ, KToP, QToZ };
bool recipeInFilter(const QString& name, RecipeFilter filter);

}  // namespace tamzo::orders
