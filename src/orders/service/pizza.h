#pragma once
// The pizza builder without its widgets: the sizes, the styles and toppings a
// size offers, the cooking instructions, the half and quarter multipliers, and
// the four kinds of slip line (size, style, topping, instruction) with their
// texts, prices, taxes and columns. The slip itself is GuestCheck's pizza
// list; moving through it, removing from it and copying it onto the check are
// here too. Every row is found by its ID or by the size's identifier column,
// never by a caption, and every value is bound.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/guestcheck.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::orders {

inline constexpr int kPizzaSizeButtons = 9;
inline constexpr int kPizzaStyleButtons = 21;
inline constexpr int kPizzaToppingButtons = 18;  // a page
inline constexpr int kPizzaPrepButtons = 15;

// IMAGE_NUMBER: "1" the pie's portions, "2" the sheet's, anything else none.
enum class PizzaImage { None, Pie, Sheet };

struct PizzaSize {
    qint64 id = 0;
    int position = 0;    // the size button it fills, 1 … 9
    QString button;      // PIZZA_SIZE: the button's caption
    QString identifier;  // SIZE_IDENTIFIER: "PIZZA_SIZE_1" … "PIZZA_SIZE_9"
    QString caption;     // CAPTION: the size line and the style panel's heading
    PizzaImage image = PizzaImage::None;
    bool enabled = false;
};
// The rows of PIZZA_SIZES by POSITION; rows whose POSITION is no button (1 …
// 9) or whose identifier is none of the nine are left out. Empty when the
// table cannot be read.
std::vector<PizzaSize> pizzaSizes(db::Database& db);

struct PizzaChoice {
    qint64 id = 0;
    QString name;
    bool enabled = true;
};
// The enabled styles offered in the size, by POSITION, the first 21.
std::vector<PizzaChoice> pizzaStyles(db::Database& db, const QString& sizeIdentifier);
// The toppings offered in the size (PIZZA_TYPE_n_ENABLED of size n), by
// POSITION; a disabled one is listed with enabled false (its button hides).
std::vector<PizzaChoice> pizzaToppings(db::Database& db, const QString& sizeIdentifier);

struct PizzaInstruction {
    qint64 id = 0;
    QString caption;
    Money price;
};
// The enabled instructions in ID order, the first 15.
std::vector<PizzaInstruction> pizzaInstructions(db::Database& db);

// The shares of a topping's whole price charged for a half and a quarter
// (PIZZA_PREFERENCES); nullopt without a row.
struct PortionMultipliers {
    double half = 0;
    double quarter = 0;
};
std::optional<PortionMultipliers> readPortionMultipliers(db::Database& db);

// Where a topping goes. The pie offers the whole and the six parts, the sheet
// the same; each panel shows its own status text.
enum class Portion { Whole, TopHalf, BottomHalf, TopLeft, BottomLeft, TopRight, BottomRight };
// The status texts: "Top Half" …, and for the whole "Whole Pizza Pie" or
// "Whole Sheet Pizza".
QString portionStatus(Portion portion, PizzaImage image);
// The picture of the portion: PIZZA_WHOLE, PIZZA_TOP_LEFT …, SHEET_PIZZA_WHOLE …
QString portionPictureName(Portion portion, PizzaImage image);

// The quantity toggles that are down. NO stands over LIGHT, LIGHT over 3X and
// 3X over 2X.
struct QuantityToggles {
    bool twice = false;   // "2X"
    bool thrice = false;  // "3X"
    bool light = false;
    bool no = false;
};

// A topping's line before it is put on the slip.
struct ToppingPrice {
    Money price;  // rounded to the cent
    Money tax;    // rounded to the cent
};
// Whole: d × P; a portion: P × multiplier × d; taxed rate × that (unrounded)
// amount; each rounded to the cent. d is 2, 3, 1 (light) or 0 (no).
ToppingPrice priceTopping(Money wholePrice, double rate, Portion portion, const QuantityToggles& toggles,
                          const PortionMultipliers& multipliers);
// "  - Pepperoni", "  - DOUBLE - Top ½ - Pepperoni", "  - *NO* - Bot R ¼ - Ham".
QString toppingText(const QString& name, Portion portion, const QuantityToggles& toggles);

// A slip line, or why it could not be made (a row not there or not readable:
// nothing is put on the slip then).
struct PizzaLine {
    std::optional<GuestCheckLine> line;
    QString problem;
    bool ok() const { return line.has_value(); }
};

// The size line: its CAPTION, no price, tax $0.00, PIZZA_SIZE, the size's ID,
// route class "PIZZA".
GuestCheckLine pizzaSizeLine(const PizzaSize& size);
// The style line: "  - " and the name in capitals, its price in the size, the
// rate of its TAX_RATE × the price, PIZZA_STYLE, the style's ID, route class
// "PIZZA".
PizzaLine pizzaStyleLine(db::Database& db, qint64 styleId, const QString& sizeIdentifier);
// A topping line (portion Whole when no portion panel is shown): PIZZA_MODIFIER,
// the topping's ID, route class "PIZZA MOD".
PizzaLine pizzaToppingLine(db::Database& db, qint64 toppingId, const QString& sizeIdentifier, Portion portion,
                           const QuantityToggles& toggles);
// An instruction line: "  - " and the caption in capitals, its price (none
// when 0), no tax and no other column.
GuestCheckLine pizzaInstructionLine(const PizzaInstruction& instruction);

// Puts a line at the end of the slip and highlights it.
void addToSlip(CheckLines& slip, GuestCheckLine line);

// Touching a slip line: it is highlighted (blue), the others black.
void highlightSlipLine(CheckLines& slip, int index);
// Moves the slip's highlight as the guest check's moves
// (CheckLines::moveHighlight, with its "1st Item" / "Last Item"); the
// highlighted line stays blue at either end.
QString moveSlipHighlight(CheckLines& slip, bool down);
// Removes the highlighted line. True when it was the size or the style line:
// the pizza starts over (the caller resets the builder, which clears the slip).
bool removeFromSlip(CheckLines& slip);

// "Add To Order": every slip line, all its columns, appended to the guest
// check as a new line; the check's totals follow. Returns how many.
int addSlipToOrder(GuestCheck& check);

}  // namespace tamzo::orders
