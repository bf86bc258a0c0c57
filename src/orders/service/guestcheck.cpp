/*
 * Implements the guest check model: each line rendered as its column texts, the line lists with
 * their highlight and totals, the order's check with its screen states, and the few database
 * lookups the screen hands in. add_guest_check_line sends a line to the guest check or the pizza
 * slip by its kind. Every change to a CheckLines list recomputes its totals and keeps its
 * highlight on a valid line. The start, load and finish calls move state_ and reset the order's
 * values. The lookups read PREFERENCES, JOB_TYPES joined to USERS, and MENU_ITEMS.
 */
#include "orders/service/guestcheck.h"

#include "schema/schema.h"

#include <QtCore/QLocale>

namespace tamzo::orders {

namespace guestcheck_detail {

// Money text for a whole number of cents; plain decimals otherwise, so a
// stored amount with a fraction of a cent reads back as itself.
QString amountText(const std::optional<Money>& amount)
{
    if (!amount) return {};
    // Example: 1.25 equals its rounding and reads as money text; 1.2550 does not, so it reads back
    // with four decimals.
    if (amount->roundedToCent() == *amount) return amount->toText();
    return amount->toPlain4();
}

bool isGuestCheckKind(const QString& kind)
{
    // Only these four kinds belong to the guest check; add_guest_check_line sends any other kind,
    // pizza kinds included, to the pizza slip.
    return kind == u"REGULAR" || kind == u"BAR" || kind == u"MISC" || kind == u"SURCHARGE";
}

}  // namespace guestcheck_detail

// --- GuestCheckLine ----------------------------------------------------------

QString GuestCheckLine::column(Column c) const
{
    switch (c) {
    case ITEM_NAME: return text;
    case ITEM_PRICE: return guestcheck_detail::amountText(price);
    case ITEM_TAX: return guestcheck_detail::amountText(tax);
    case ITEM_TYPE: return itemType;
    case ITEM_ID: return itemId;
    case BOUND_ITEM: return boundItem;
    case TAKE_OUT: return takeOut;
    case TAX_RATE: return taxRate;
    case ROUTE_CLASS: return routeClass;
    case ROUTE_PRINTER: return routePrinter;
    // These have no field behind them and show as empty text.
    case COLUMN_10:
    case ColumnCount: break;
    }
    return {};
}

QStringList GuestCheckLine::columns() const
{
    QStringList values;
    values.reserve(ColumnCount);
    // Walks the enum from 0 up to ColumnCount, so the list holds every column in enum order, empty
    // ones included.
    for (int c = 0; c < ColumnCount; ++c) values.append(column(static_cast<Column>(c)));
    return values;
}

// --- CheckLines --------------------------------------------------------------

void CheckLines::setHighlighted(int index)
{
    // Covers -1 from highlightLast on an empty list, which leaves no highlight.
    highlighted_ = index >= 0 && index < count() ? index : -1;
}

void CheckLines::setColor(int index, LineColor color)
{
    if (index >= 0 && index < count()) lines_[static_cast<size_t>(index)].color = color;
}

QString CheckLines::moveHighlight(bool down)
{
    // Clearing every unstored line to New first leaves at most one blue line after the move.
    for (int i = 0; i < count(); ++i)
        if (at(i).color != LineColor::Stored) setColor(i, LineColor::New);
    const int reached = highlighted() + (down ? 1 : -1);
    if (down && reached >= count()) return QStringLiteral("Last Item");
    if (!down && reached < 0) return QStringLiteral("1st Item");
    setHighlighted(reached);
    if (at(reached).color != LineColor::Stored) setColor(reached, LineColor::Highlighted);
    return {};
}

int CheckLines::append(GuestCheckLine line)
{
    lines_.push_back(std::move(line));
    recomputeTotals();
    return count() - 1;
}

void CheckLines::removeAt(int index)
{
    if (index < 0 || index >= count()) return;
    lines_.erase(lines_.begin() + index);
    if (highlighted_ == index)
        highlighted_ = -1;
    else if (highlighted_ > index)
        --highlighted_;
    recomputeTotals();
}

void CheckLines::clear()
{
    lines_.clear();
    highlighted_ = -1;
    recomputeTotals();
}

void CheckLines::recomputeTotals()
{
    // Absent prices and taxes count as zero, and the sums are not rounded; only the total texts
    // round to the cent.
    Money subtotal;
    Money tax;
    for (const GuestCheckLine& line : lines_) {
        subtotal += line.priceOrZero();
        tax += line.taxOrZero();
    }
    totals_ = {subtotal, tax, subtotal + tax};
}

// --- GuestCheck --------------------------------------------------------------

GuestCheck::GuestCheck() = default;

int GuestCheck::add_guest_check_line(const QString& kind, const QString& text, Money price, Money tax,
                                     const LineColumns& columns)
{
    GuestCheckLine line;
    line.text = text;
    // Example: "Fish && Chips" is stored as "Fish & Chips".
    line.text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // A price that rounds to zero leaves ITEM_PRICE empty, but the tax is always set, even at
    // zero.
    if (!price.roundedToCent().isZero()) line.price = price.roundedToCent();
    line.tax = tax.roundedToCent();
    line.itemType = columns.itemType;
    if (columns.itemId) line.itemId = QString::number(*columns.itemId);
    if (columns.boundItem) line.boundItem = QString::number(*columns.boundItem);
    line.takeOut = columns.takeOut;
    line.taxRate = columns.taxRate;
    line.routeClass = columns.routeClass;
    line.routePrinter = columns.routePrinter;
    line.kind = kind;

    CheckLines& target = guestcheck_detail::isGuestCheckKind(kind) ? guestcheck_ : lvPizza_;
    const int index = target.append(std::move(line));
    target.setHighlighted(index);
    return index;
}

int GuestCheck::appendLine(GuestCheckLine line)
{
    const int index = guestcheck_.append(std::move(line));
    guestcheck_.setHighlighted(index);
    return index;
}

RemoveOutcome GuestCheck::removeHighlighted(bool mayRemoveStored, const ForcedDrinkTest& isForcedDrink)
{
    const int index = highlighted();
    // With nothing selected, the default outcome (Nothing) is returned after the highlight moves
    // to the last line.
    if (index < 0) {
        highlightLast();
        return {};
    }
    if (line(index).color == LineColor::Stored && !mayRemoveStored) return {RemoveOutcome::Kind::NotAuthorized, 0};

    int removed = 0;
    // An attached line goes alone. An item also removes the attached lines after it, always at the
    // same index, because each erase shifts the next line up. Example: Burger, " no onion", "
    // extra cheese", Fries: removing Burger removes 3 lines and leaves Fries.
    if (line(index).isAttached()) {
        guestcheck_.removeAt(index);
        removed = 1;
    } else {
        // Only an unattached line can lower drink_count, and never below zero. The test is skipped
        // when no ForcedDrinkTest is given.
        if (isForcedDrink && isForcedDrink(line(index).text) && drink_count > 0) --drink_count;
        guestcheck_.removeAt(index);
        removed = 1;
        while (index < lineCount() && line(index).isAttached()) {
            guestcheck_.removeAt(index);
            ++removed;
        }
    }
    highlightLast();
    return {RemoveOutcome::Kind::Removed, removed};
}

int GuestCheck::boundItemForModifier() const
{
    // Example: A, " m1", B, " m2": the last unattached line is at index 2, so the result is 3.
    for (int i = lineCount() - 1; i >= 0; --i)
        if (!line(i).isAttached()) return i + 1;
    return lineCount() > 0 ? 1 : 0;
}

QString GuestCheck::checkIdText() const
{
    return checkId_ > 0 ? QString::number(checkId_) : QStringLiteral("000000");
}

void GuestCheck::reset_all_controls()
{
    guestcheck_.clear();
    checkId_ = 0;
    orderType.clear();
    orderInstruction.clear();
    // A new order carries nothing of the one before; its start sets what it has.
    table.clear();
    guests = 0;
    // The default customer id is 1, not 0.
    order_customer_id = 1;
    take_out_order = false;
    takeOutName.clear();
    takeOutPhone.clear();
    drink_count = 0;
    orderInfo = {};
    orderToken.clear();
    viewOnly = false;
    barTabName.clear();
}

void GuestCheck::startNewOrder(const QString& caption)
{
    reset_all_controls();
    orderType = caption.toUpper();
    state_ = ScreenState::NewOrder;
}

void GuestCheck::startChoosingCheck()
{
    reset_all_controls();
    state_ = ScreenState::ChoosingCheck;
}

void GuestCheck::loadStoredLines(std::vector<GuestCheckLine> stored, const ForcedDrinkTest& isForcedDrink)
{
    // Every loaded line is marked stored (red) before the shared load path runs.
    for (GuestCheckLine& l : stored) l.color = LineColor::Stored;
    loadLinesAsGiven(std::move(stored), isForcedDrink);
}

void GuestCheck::loadLinesAsGiven(std::vector<GuestCheckLine> stored, const ForcedDrinkTest& isForcedDrink)
{
    guestcheck_.clear();
    drink_count = 0;
    for (GuestCheckLine& l : stored) {
        // A blue line from before becomes black, because the highlight is set again on the last
        // line. Drinks are counted afresh, only on unattached lines.
        if (l.color == LineColor::Highlighted) l.color = LineColor::New;
        if (isForcedDrink && !l.isAttached() && isForcedDrink(l.text)) ++drink_count;
        guestcheck_.append(std::move(l));
    }
    guestcheck_.highlightLast();
    // Both load paths put the screen in RecalledOrder, whatever the state before.
    state_ = ScreenState::RecalledOrder;
}

bool GuestCheck::beginFinishing()
{
    // An empty check is refused and the state is left unchanged.
    if (guestcheck_.isEmpty()) return false;
    finishing_order = true;
    state_ = ScreenState::Finishing;
    return true;
}

void GuestCheck::endFinishing(bool quickServe)
{
    take_out_order = false;
    reset_all_controls();
    finishing_order = false;
    if (quickServe) {
        // The reset has just cleared orderType; only quick serve sets it again, so the next order
        // starts as quick serve.
        orderType = QStringLiteral("QUICK SERVE");
        state_ = ScreenState::NewOrder;
    } else {
        state_ = ScreenState::Hidden;
    }
}

OrderInfo GuestCheck::newCheckInfo(const QString& firstName, const QString& lastName, const QDateTime& start)
{
    OrderInfo info;
    info.checkId = QStringLiteral("New Guest Check");
    // The server shows as the first name, the first letter of the last name and a period; an empty
    // last name leaves just the period.
    info.serverName = firstName + u' ' + lastName.left(1) + u'.';
    info.startTime = QLocale().toString(start.time(), QLocale::ShortFormat);
    info.orderType = QStringLiteral("DINE IN Order");
    info.customerName = QStringLiteral("DINE IN Customer");
    return info;
}

// --- Lookups -----------------------------------------------------------------

std::optional<double> TaxRates::rateOf(QStringView name) const
{
    if (!schema::isTaxRateColumn(name)) return std::nullopt;
    // The last character, upper-cased, gives the array index: TAX_RATE_C and tax_rate_c both give
    // 2.
    const int letter = name.back().toUpper().unicode() - u'A';
    return rates[static_cast<size_t>(letter)];
}

TaxRates readTaxRates(db::Database& db)
{
    TaxRates taxRates;
    const db::Result r = db.query(QStringLiteral(
        "SELECT TAX_RATE_A, TAX_RATE_B, TAX_RATE_C, TAX_RATE_D, TAX_RATE_E FROM PREFERENCES ORDER BY ID ASC LIMIT 1"));
    // A failed query or a missing row returns all rates at 0 with read still false.
    if (!r.ok() || r.empty()) return taxRates;
    const db::Row& row = r.rows.front();
    taxRates.read = true;
    const char16_t* names[] = {u"TAX_RATE_A", u"TAX_RATE_B", u"TAX_RATE_C", u"TAX_RATE_D", u"TAX_RATE_E"};
    for (size_t i = 0; i < taxRates.rates.size(); ++i) taxRates.rates[i] = row.number(names[i]);
    return taxRates;
}

Money lineTax(Money price, double rate)
{
    // Example: a price of 10.00 at 0.0825 gives 0.825, which rounds to 0.83.
    return price.roundedToCent().multipliedBy(rate).roundedToCent();
}

bool readRemovePrivilege(db::Database& db, qint64 userId)
{
    const db::Result r =
        db.query(QStringLiteral("SELECT JOB_TYPES.ALLOW_REMOVE_ITEMS AS ALLOW_REMOVE_ITEMS FROM JOB_TYPES "
                                "INNER JOIN USERS ON JOB_TYPES.JOB_TYPE = USERS.JOB_TYPE WHERE USERS.USER_ID = ?"),
                 {userId});
    // A failed query, no user row or a "no" all give false.
    return r.ok() && !r.empty() && r.rows.front().yesNo(u"ALLOW_REMOVE_ITEMS");
}

ForcedDrinkTest forcedDrinkTest(db::Database& db, const QString& forceCategory)
{
    // db is captured by reference, so the test must not outlive it; forceCategory is copied. Each
    // call runs one query, except with an empty category, which returns false at once.
    return [&db, forceCategory](const QString& text) {
        if (forceCategory.isEmpty()) return false;
        const db::Result r =
            db.query(QStringLiteral("SELECT MENU_CATEGORY, MENU_ITEM FROM MENU_ITEMS WHERE MENU_ITEM = ?"), {text});
        if (!r.ok() || r.empty()) return false;
        return r.rows.front().text(u"MENU_CATEGORY").compare(forceCategory, Qt::CaseInsensitive) == 0;
    };
}

}  // namespace tamzo::orders
