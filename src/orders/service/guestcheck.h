#pragma once
// The guest check of the order screen as a model: its lines (the eleven
// columns the list shows, with their colours), the totals recomputed from the
// lines after every change, moving through and removing lines, the pizza
// slip's line list, and the order's own values (order type, table, guests,
// check number, customer, take-out, drink count, order instruction). No
// widgets and no database: the screen draws the model and the few lookups the
// model needs are handed in (see the functions at the end).

#include "core/checkcolumns.h"
#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tamzo::orders {

// The columns of a guest check line (core/checkcolumns.h).
using Column = CheckColumn;
using enum CheckColumn;

// Red: stored in the database (a recalled check). Black: new. Blue: where
// lvUp or lvDown stopped (black lines only). Same order as
// ui::GuestCheckList::LineColor.
enum class LineColor { New, Stored, Highlighted };

// One line. price and tax are absent when their column is empty; otherwise
// the column shows them as money text (a value with a fraction of a cent, as
// a stored check may hold, as plain decimals).
struct GuestCheckLine {
    QString text{};                // ITEM_NAME
    std::optional<Money> price{};  // ITEM_PRICE
    std::optional<Money> tax{};    // ITEM_TAX
    QString itemType{};            // "REGULAR", "MODIFIER", "SURCHARGE", "MISC", pizza and bar types, or empty
    QString itemId{};              // MENU_ITEMS.ID, MODIFIERS.ID, 0, or empty
    QString boundItem{};           // a modifier's item line (position from 1)
    QString takeOut{};             // carried through from a stored check
    QString taxRate{};             // TAX_RATE_A … TAX_RATE_E
    QString routeClass{};          // "8"
    QString routePrinter{};        // "9"
    QString kind{};                // the kind it was added with ("REGULAR", "BAR", "PIZZA" …); not a column
    LineColor color = LineColor::New;

    // A line whose text begins with a space belongs to the nearest line above
    // it that does not (modifiers, options, pizza parts, the take-out line).
    bool isAttached() const { return text.startsWith(QLatin1Char(' ')); }
    Money priceOrZero() const { return price.value_or(Money()); }
    Money taxOrZero() const { return tax.value_or(Money()); }

    QString column(Column c) const;
    // The eleven columns as the list shows them.
    QStringList columns() const;
};

// The three total labels: sums of the lines' prices and taxes, exact to the
// ten-thousandth; the texts round to the cent.
struct CheckTotals {
    Money subtotal;
    Money tax;
    Money total;
    QString subtotalText() const { return subtotal.toText(); }
    QString taxText() const { return tax.toText(); }
    QString totalText() const { return total.toText(); }
};

// A list of lines with its own totals: the guest check, and the pizza slip
// (which has the same columns). Every change recomputes the totals.
class CheckLines {
public:
    const std::vector<GuestCheckLine>& lines() const { return lines_; }
    int count() const { return static_cast<int>(lines_.size()); }
    bool isEmpty() const { return lines_.empty(); }
    const GuestCheckLine& at(int index) const { return lines_.at(static_cast<size_t>(index)); }
    const CheckTotals& totals() const { return totals_; }

    // The line the list highlights (selects), -1 for none.
    int highlighted() const { return highlighted_; }
    // Out of range: none.
    void setHighlighted(int index);
    void highlightLast() { setHighlighted(count() - 1); }

    void setColor(int index, LineColor color);
    // Moves the highlight one line down or up. Lines that are not stored turn
    // black, the reached one blue unless stored. Returns the position notice
    // to show: "Last Item" / "1st Item" when the highlight cannot move (it
    // stays), otherwise empty (hide the notice).
    QString moveHighlight(bool down);
    // Appends a line; returns its index.
    int append(GuestCheckLine line);
    void removeAt(int index);
    void clear();
    void recomputeTotals();

private:
    std::vector<GuestCheckLine> lines_;
    CheckTotals totals_;
    int highlighted_ = -1;
};

// The further columns of add_guest_check_line; each may be absent.
struct LineColumns {
    QString itemType{};
    std::optional<qint64> itemId{};
    std::optional<int> boundItem{};
    QString takeOut{};
    QString taxRate{};
    QString routeClass{};
    QString routePrinter{};
};

// The text of a line on the guest check: true when the line is an item of the
// forced drink category. Used when a line is removed and when a stored check
// is loaded; see forcedDrinkTest().
using ForcedDrinkTest = std::function<bool(const QString& text)>;

struct RemoveOutcome {
    enum class Kind {
        Removed,        // linesRemoved lines went
        NotAuthorized,  // a stored line without the remove privilege: show the refusal
        Nothing         // nothing was selected
    };
    Kind kind = Kind::Nothing;
    int linesRemoved = 0;
};

// "Guest Check Details" (ORDER INFO).
struct OrderInfo {
    QString checkId;
    QString serverName;
    QString startTime;
    QString orderType;
    QString customerName;
    QString discount = QStringLiteral("$0.00");
};

// The states of the order screen.
enum class ScreenState { Hidden, NewOrder, ChoosingCheck, RecalledOrder, Finishing };

class GuestCheck {
public:
    GuestCheck();

    // --- Lines ---------------------------------------------------------------
    const CheckLines& lines() const { return guestcheck_; }
    int lineCount() const { return guestcheck_.count(); }
    const GuestCheckLine& line(int index) const { return guestcheck_.at(index); }
    const CheckTotals& totals() const { return guestcheck_.totals(); }
    int highlighted() const { return guestcheck_.highlighted(); }
    // Touching the list.
    void setHighlighted(int index) { guestcheck_.setHighlighted(index); }
    void highlightLast() { guestcheck_.highlightLast(); }

    // The pizza builder's slip.
    const CheckLines& pizzaLines() const { return lvPizza_; }
    CheckLines& pizzaLines() { return lvPizza_; }

    // Adds a line: "&&" in the text becomes "&"; the price shows as money text
    // unless it is 0; the tax shows always, rounded to the cent. Kinds
    // "REGULAR", "BAR", "MISC" and "SURCHARGE" go to the guest check, any
    // other to the pizza slip. The new line is highlighted in its list.
    // Returns its index there.
    int add_guest_check_line(const QString& kind, const QString& text, Money price, Money tax,
                             const LineColumns& columns = {});
    // Appends a line as given (an item instruction, a take-out line without
    // tax) to the guest check and highlights it.
    int appendLine(GuestCheckLine line);

    void recompute_guest_check_totals() { guestcheck_.recomputeTotals(); }
    // Takes one line out (a surcharge added for an order that could not be
    // stored); the totals follow.
    void removeLine(int index) { guestcheck_.removeAt(index); }

    // Move the check's highlight one line down or up (CheckLines::moveHighlight).
    QString lvDown() { return guestcheck_.moveHighlight(true); }
    QString lvUp() { return guestcheck_.moveHighlight(false); }

    // Removes the highlighted line; an item takes its attached lines with it.
    // A stored line needs the remove privilege. Removing an item of the forced
    // drink category lowers drink_count. Afterwards the last line is
    // highlighted (also when nothing was selected).
    RemoveOutcome removeHighlighted(bool mayRemoveStored, const ForcedDrinkTest& isForcedDrink = {});

    // BOUND_ITEM for a modifier added now: the position (from 1) of the last
    // line that is not attached; 1 when every line is attached, 0 for an empty
    // list.
    int boundItemForModifier() const;

    // --- The order -----------------------------------------------------------
    QString orderType;         // lblOrderType
    QString table;             // lblTable
    int guests = 0;            // lblGuests
    QString orderInstruction;  // lblorderOptions
    qint64 order_customer_id = 1;
    bool take_out_order = false;
    // A take-out order's customer as the customer panel shows them (stored
    // with a take-out check).
    QString takeOutName;
    QString takeOutPhone;
    int drink_count = 0;
    bool finishing_order = false;
    OrderInfo orderInfo;
    // The order's identity while it is on the screen: written with the check
    // when it is stored, so a finish whose answer was lost is found again
    // instead of stored twice. Empty until the first FINISH ORDER; a reset
    // clears it.
    QString orderToken;
    // A recalled check that is closed: shown, never written.
    bool viewOnly = false;
    // The customer's name of a bar tab opened on this order (BAR_TAB_NAME).
    QString barTabName;

    // CHECK_ID of the check on the screen; 0 for none ("000000").
    qint64 checkId() const { return checkId_; }
    void setCheckId(qint64 id) { checkId_ = id < 0 ? 0 : id; }
    QString checkIdText() const;  // lblCheckID

    ScreenState state() const { return state_; }

    // Clears the check for a new order: no lines, totals "$0.00", check id
    // "000000", no order type, instruction, table or guests, the default
    // customer, not take-out, no drinks counted. The pizza slip is left alone.
    void reset_all_controls();

    // A start button: reset, order type := the caption in capitals.
    void startNewOrder(const QString& caption);
    // The recall start button: reset, then a check is chosen.
    void startChoosingCheck();
    // A recalled check: its lines, all stored (red), with the totals from them;
    // drink_count := its lines of the forced drink category.
    void loadStoredLines(std::vector<GuestCheckLine> stored, const ForcedDrinkTest& isForcedDrink = {});
    // The same with lines whose colours are kept: a recalled check loaded
    // again after another terminal changed it, with this terminal's new lines.
    void loadLinesAsGiven(std::vector<GuestCheckLine> lines, const ForcedDrinkTest& isForcedDrink = {});
    // "FINISH ORDER" begins writing (false with no lines: nothing to finish).
    bool beginFinishing();
    // Finishing ended: not take-out, reset; hidden, or for quick serve ready
    // for the next quick-serve order.
    void endFinishing(bool quickServe);
    // "CANCEL ORDER" and the Cancel buttons: hidden; the lines stay until the
    // next reset, nothing is written.
    void cancelOrder() { state_ = ScreenState::Hidden; }

    // ORDER INFO of a new check: server "First L.", the short time of day.
    static OrderInfo newCheckInfo(const QString& firstName, const QString& lastName, const QDateTime& start);

private:
    CheckLines guestcheck_;
    CheckLines lvPizza_;
    qint64 checkId_ = 0;
    ScreenState state_ = ScreenState::Hidden;
};

// The five tax rates of PREFERENCES (fractions: 0.0825 is 8.25 %), read once
// per order.
struct TaxRates {
    std::array<double, 5> rates{};  // TAX_RATE_A … TAX_RATE_E
    bool read = false;              // a PREFERENCES row was read (else every rate is 0)
    // nullopt for a name that is not one of the five columns.
    std::optional<double> rateOf(QStringView name) const;
};
TaxRates readTaxRates(db::Database& db);

// The tax of a line: rate × the price rounded to the cent, rounded to the cent
// (half away from zero).
Money lineTax(Money price, double rate);

// JOB_TYPES.ALLOW_REMOVE_ITEMS of the user's job type; false without a row.
bool readRemovePrivilege(db::Database& db, qint64 userId);

// Looks up a line's text as an item name (the first MENU_ITEMS row of that
// name) and compares its category with FORCE_CATEGORY, without regard to
// case. An empty forced category matches nothing. Holds db by reference.
ForcedDrinkTest forcedDrinkTest(db::Database& db, const QString& forceCategory);

}  // namespace tamzo::orders
