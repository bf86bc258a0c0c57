/*
 * Reads the pizza sizes, styles, toppings and preparation instructions that the pizza buttons
 * show, and builds priced slip lines for them. Style and topping prices come from the column for
 * the chosen size. Topping prices are scaled by portion multipliers and the quantity toggles, with
 * tax at the row's rate. The slip is a CheckLines that each change repaints with one highlighted
 * line. addSlipToOrder copies its lines onto the guest check and recomputes the totals.
 */
#include "orders/service/pizza.h"

#include "schema/schema.h"

namespace tamzo::orders {

namespace pizza_detail {

// "PIZZA_SIZE_3" → 3; 0 for anything that is not one of the nine.
int sizeNumber(const QString& identifier)
{
    // The identifier is later spliced into SQL as a column name, so it is first checked against
    // the schema's pizza size columns.
    if (!schema::isPizzaSizeColumn(identifier)) return 0;
    return identifier.back().digitValue();
}

PizzaImage imageOf(const QString& imageNumber)
{
    const QString n = imageNumber.trimmed();
    // The text is trimmed first, so " 2 " is still a sheet. Anything other than 1 or 2 has no
    // image.
    if (n == u"1") return PizzaImage::Pie;
    if (n == u"2") return PizzaImage::Sheet;
    return PizzaImage::None;
}

// The rate of a tax-rate column; none for a name that is not one of the five
// or without a PREFERENCES row.
std::optional<double> rateOf(db::Database& db, const QString& taxRate)
{
    const TaxRates rates = readTaxRates(db);
    // A failed rates read gives no rate, the same as an unknown column name.
    if (!rates.read) return std::nullopt;
    return rates.rateOf(taxRate);
}

// The quantity in force: the multiplier d and the text's prefix.
struct Quantity {
    int times = 1;
    QString prefix;
};

Quantity quantityOf(const QuantityToggles& t)
{
    // The order of these tests sets precedence: NO, then LIGHT, then TRIPLE, then DOUBLE. With
    // both double and triple set, triple wins. NO multiplies the price by 0. LIGHT keeps the full
    // price.
    if (t.no) return {0, QStringLiteral("  - *NO* ")};
    if (t.light) return {1, QStringLiteral("  - LIGHT ")};
    if (t.thrice) return {3, QStringLiteral("  - TRIPLE ")};
    if (t.twice) return {2, QStringLiteral("  - DOUBLE ")};
    return {1, QStringLiteral("  ")};
}

bool isHalf(Portion p)
{
    return p == Portion::TopHalf || p == Portion::BottomHalf;
}

QString portionTag(Portion p)
{
    switch (p) {
    case Portion::Whole: break;
    case Portion::TopLeft: return QStringLiteral("- Top L ¼ - ");
    case Portion::TopHalf: return QStringLiteral("- Top ½ - ");
    case Portion::TopRight: return QStringLiteral("- Top R ¼ - ");
    case Portion::BottomLeft: return QStringLiteral("- Bot L ¼ - ");
    case Portion::BottomHalf: return QStringLiteral("- Bot ½ - ");
    case Portion::BottomRight: return QStringLiteral("- Bot R ¼ - ");
    }
    // A whole portion gets just "- ", so an unmodified topping reads "  - Pepperoni".
    return QStringLiteral("- ");
}

GuestCheckLine pizzaLine(const QString& kind, const QString& text, Money price, Money tax)
{
    GuestCheckLine line;
    line.text = text;
    line.kind = kind;
    // A price that rounds to zero is left unset, so the line shows no price. Tax is always set.
    if (!price.roundedToCent().isZero()) line.price = price.roundedToCent();
    line.tax = tax.roundedToCent();
    return line;
}

void paintSlip(CheckLines& slip)
{
    // Every line is recoloured on each call, so only the highlighted line is Highlighted and all
    // the others are New.
    for (int i = 0; i < slip.count(); ++i)
        slip.setColor(i, i == slip.highlighted() ? LineColor::Highlighted : LineColor::New);
}

// A style's or a topping's row as its line needs it: the name, the price for
// the size, the tax-rate column and its rate; or why it cannot be had.
struct PricedRow {
    QString name;
    Money price;
    QString taxRate;
    double rate = 0;
    QString problem;  // empty when read
};

// `sql` reads NAME, TAX_RATE and PRICE of row `id`; `missing` is said when it
// finds nothing, and a tax rate that cannot be read names `what`.
PricedRow readPricedRow(db::Database& db, const QString& sql, qint64 id, const QString& missing, const QString& what)
{
    PricedRow out;
    const std::optional<db::Row> row = db.queryRow(sql, {id});
    if (!row) {
        out.problem = missing;
        return out;
    }
    out.name = row->text(u"NAME");
    out.price = row->money(u"PRICE");
    // TAX_RATE is trimmed and upper-cased before the lookup, so " tax_rate_a" is still found.
    out.taxRate = row->text(u"TAX_RATE").trimmed().toUpper();
    const std::optional<double> rate = rateOf(db, out.taxRate);
    // When problem is set, the row's price, name and rate must not be used.
    if (!rate)
        out.problem = QStringLiteral("The tax rate of this %1 could not be read.").arg(what);
    else
        out.rate = *rate;
    return out;
}

// The slip line of a priced row.
GuestCheckLine pricedLine(const QString& kind, const QString& text, Money price, Money tax, const QString& itemType,
                          qint64 id, const PricedRow& row)
{
    GuestCheckLine line = pizzaLine(kind, text, price, tax);
    line.itemType = itemType;
    line.itemId = QString::number(id);
    line.taxRate = row.taxRate;
    // The line's kind also serves as its route class.
    line.routeClass = kind;
    return line;
}

}  // namespace pizza_detail

std::vector<PizzaSize> pizzaSizes(db::Database& db)
{
    using namespace pizza_detail;
    std::vector<PizzaSize> sizes;
    const db::Result r =
        db.query(QStringLiteral("SELECT ID, PIZZA_SIZE, SIZE_IDENTIFIER, CAPTION, IMAGE_NUMBER, POSITION, ENABLED "
                                "FROM PIZZA_SIZES ORDER BY POSITION ASC, ID ASC"));
    if (!r.ok()) return sizes;
    for (const db::Row& row : r.rows) {
        PizzaSize s;
        s.id = row.integer(u"ID");
        s.position = static_cast<int>(row.integer(u"POSITION"));
        s.button = row.text(u"PIZZA_SIZE");
        s.identifier = row.text(u"SIZE_IDENTIFIER").trimmed().toUpper();
        s.caption = row.text(u"CAPTION");
        s.image = imageOf(row.text(u"IMAGE_NUMBER"));
        s.enabled = row.yesNo(u"ENABLED");
        // Rows outside the button positions or with an unusable identifier are skipped. Disabled
        // sizes are kept and carry enabled false.
        if (s.position < 1 || s.position > kPizzaSizeButtons || sizeNumber(s.identifier) == 0) continue;
        sizes.push_back(std::move(s));
    }
    return sizes;
}

std::vector<PizzaChoice> pizzaStyles(db::Database& db, const QString& sizeIdentifier)
{
    std::vector<PizzaChoice> styles;
    if (pizza_detail::sizeNumber(sizeIdentifier) == 0) return styles;
    // Only enabled styles offered in this size are read, at most one per style button, so each is
    // marked enabled.
    const db::Result r = db.query(QStringLiteral("SELECT ID, PIZZA_OPTION FROM PIZZA_STYLES WHERE %1 = TRUE AND "
                                                 "ENABLED = TRUE ORDER BY POSITION ASC, ID ASC LIMIT %2")
                                      .arg(db.quote(sizeIdentifier))
                                      .arg(kPizzaStyleButtons));
    if (!r.ok()) return styles;
    for (const db::Row& row : r.rows) styles.push_back({row.integer(u"ID"), row.text(u"PIZZA_OPTION"), true});
    return styles;
}

std::vector<PizzaChoice> pizzaToppings(db::Database& db, const QString& sizeIdentifier)
{
    std::vector<PizzaChoice> toppings;
    const int n = pizza_detail::sizeNumber(sizeIdentifier);
    if (n == 0) return toppings;
    // Each size number has its own enable column, for example PIZZA_TYPE_3_ENABLED. Disabled
    // toppings are still listed, carrying their ENABLED flag.
    const db::Result r = db.query(QStringLiteral("SELECT ID, PIZZA_MODIFIER, ENABLED FROM PIZZA_MODIFIERS WHERE %1 = "
                                                 "TRUE ORDER BY POSITION ASC, ID ASC")
                                      .arg(db.quote(QStringLiteral("PIZZA_TYPE_%1_ENABLED").arg(n))));
    if (!r.ok()) return toppings;
    for (const db::Row& row : r.rows)
        toppings.push_back({row.integer(u"ID"), row.text(u"PIZZA_MODIFIER"), row.yesNo(u"ENABLED")});
    return toppings;
}

std::vector<PizzaInstruction> pizzaInstructions(db::Database& db)
{
    std::vector<PizzaInstruction> out;
    const db::Result r = db.query(
        QStringLiteral("SELECT ID, CAPTION, PRICE FROM PIZZA_PREPARATION WHERE ENABLED = TRUE ORDER BY ID ASC LIMIT %1")
            .arg(kPizzaPrepButtons));
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows) out.push_back({row.integer(u"ID"), row.text(u"CAPTION"), row.money(u"PRICE")});
    return out;
}

std::optional<PortionMultipliers> readPortionMultipliers(db::Database& db)
{
    const std::optional<db::Row> row =
        db.queryRow(QStringLiteral("SELECT MODIFIER_HALF, MODIFIER_QUARTER FROM PIZZA_PREFERENCES LIMIT 1"));
    if (!row) return std::nullopt;
    return PortionMultipliers{row->number(u"MODIFIER_HALF"), row->number(u"MODIFIER_QUARTER")};
}

QString portionStatus(Portion portion, PizzaImage image)
{
    switch (portion) {
    case Portion::Whole: break;
    case Portion::TopHalf: return QStringLiteral("Top Half");
    case Portion::BottomHalf: return QStringLiteral("Bottom Half");
    case Portion::TopLeft: return QStringLiteral("Top Left Quarter");
    case Portion::BottomLeft: return QStringLiteral("Bottom Left Quarter");
    case Portion::TopRight: return QStringLiteral("Top Right Quarter");
    case Portion::BottomRight: return QStringLiteral("Bottom Right Quarter");
    }
    // Whole portions are named after the image, and any image other than Sheet counts as a pie.
    return image == PizzaImage::Sheet ? QStringLiteral("Whole Sheet Pizza") : QStringLiteral("Whole Pizza Pie");
}

QString portionPictureName(Portion portion, PizzaImage image)
{
    QString part;
    switch (portion) {
    case Portion::Whole: part = QStringLiteral("WHOLE"); break;
    case Portion::TopHalf: part = QStringLiteral("TOP"); break;
    case Portion::BottomHalf: part = QStringLiteral("BOTTOM"); break;
    case Portion::TopLeft: part = QStringLiteral("TOP_LEFT"); break;
    case Portion::BottomLeft: part = QStringLiteral("BOTTOM_LEFT"); break;
    case Portion::TopRight: part = QStringLiteral("TOP_RIGHT"); break;
    case Portion::BottomRight: part = QStringLiteral("BOTTOM_RIGHT"); break;
    }
    // For example TopLeft on a sheet gives "SHEET_PIZZA_TOP_LEFT".
    return (image == PizzaImage::Sheet ? QStringLiteral("SHEET_PIZZA_") : QStringLiteral("PIZZA_")) + part;
}

ToppingPrice priceTopping(Money wholePrice, double rate, Portion portion, const QuantityToggles& toggles,
                          const PortionMultipliers& multipliers)
{
    using namespace pizza_detail;
    const int times = quantityOf(toggles).times;
    Money amount = wholePrice;
    // The whole price ignores the multipliers. Halves use half and quarters use quarter, and the
    // quantity is applied after that. With whole 2.00, half 0.5 and DOUBLE: 2.00 × 0.5 × 2 = 2.00.
    if (portion != Portion::Whole)
        amount = amount.multipliedBy(isHalf(portion) ? multipliers.half : multipliers.quarter);
    amount = amount.multipliedBy(static_cast<std::int64_t>(times));
    // Tax is taken from the unrounded amount and rounded on its own: 2.00 at 0.08 gives 0.16.
    return {amount.roundedToCent(), amount.multipliedBy(rate).roundedToCent()};
}

QString toppingText(const QString& name, Portion portion, const QuantityToggles& toggles)
{
    // For example "  - DOUBLE " + "- Top ½ - " + name.
    return pizza_detail::quantityOf(toggles).prefix + pizza_detail::portionTag(portion) + name;
}

GuestCheckLine pizzaSizeLine(const PizzaSize& size)
{
    // The size line has no price, and its tax is zero.
    GuestCheckLine line = pizza_detail::pizzaLine(QStringLiteral("PIZZA"), size.caption, Money(), Money());
    line.itemType = QStringLiteral("PIZZA_SIZE");
    line.itemId = QString::number(size.id);
    line.routeClass = QStringLiteral("PIZZA");
    return line;
}

PizzaLine pizzaStyleLine(db::Database& db, qint64 styleId, const QString& sizeIdentifier)
{
    if (pizza_detail::sizeNumber(sizeIdentifier) == 0) return {std::nullopt, QStringLiteral("No size is chosen.")};
    const pizza_detail::PricedRow row = pizza_detail::readPricedRow(
        db,
        QStringLiteral(
            "SELECT PIZZA_OPTION AS NAME, TAX_RATE, %1 AS PRICE FROM PIZZA_STYLES WHERE ID = ? AND %2 = TRUE")
            .arg(db.quote(QStringLiteral("PRICE_") + sizeIdentifier), db.quote(sizeIdentifier)),
        styleId, QStringLiteral("This style is no longer offered in this size."), QStringLiteral("style"));
    if (!row.problem.isEmpty()) return {std::nullopt, row.problem};
    const Money price = row.price.roundedToCent();
    // Tax is computed on the price already rounded to the cent.
    return {pizza_detail::pricedLine(QStringLiteral("PIZZA"), QStringLiteral("  - ") + row.name.toUpper(), price,
                                     lineTax(price, row.rate), QStringLiteral("PIZZA_STYLE"), styleId, row),
            {}};
}

PizzaLine pizzaToppingLine(db::Database& db, qint64 toppingId, const QString& sizeIdentifier, Portion portion,
                           const QuantityToggles& toggles)
{
    if (pizza_detail::sizeNumber(sizeIdentifier) == 0) return {std::nullopt, QStringLiteral("No size is chosen.")};
    const pizza_detail::PricedRow row = pizza_detail::readPricedRow(
        db,
        QStringLiteral("SELECT PIZZA_MODIFIER AS NAME, TAX_RATE, %1 AS PRICE FROM PIZZA_MODIFIERS WHERE ID = ?")
            .arg(db.quote(QStringLiteral("PRICE_") + sizeIdentifier)),
        toppingId, QStringLiteral("This topping could not be read."), QStringLiteral("topping"));
    if (!row.problem.isEmpty()) return {std::nullopt, row.problem};
    PortionMultipliers multipliers;
    // The multipliers are read only for partial portions, so a missing PIZZA_PREFERENCES row never
    // blocks a whole topping.
    if (portion != Portion::Whole) {
        const std::optional<PortionMultipliers> read = readPortionMultipliers(db);
        if (!read)
            return {std::nullopt, QStringLiteral("The half and quarter portion multipliers are not set up; "
                                                 "put the topping on the whole pizza or set them in the pizza menu.")};
        multipliers = *read;
    }
    const ToppingPrice priced = priceTopping(row.price, row.rate, portion, toggles, multipliers);
    return {pizza_detail::pricedLine(QStringLiteral("PIZZA MOD"), toppingText(row.name, portion, toggles), priced.price,
                                     priced.tax, QStringLiteral("PIZZA_MODIFIER"), toppingId, row),
            {}};
}

GuestCheckLine pizzaInstructionLine(const PizzaInstruction& instruction)
{
    GuestCheckLine line;
    line.text = QStringLiteral("  - ") + instruction.caption.toUpper();
    line.kind = QStringLiteral("PIZZA");
    // An instruction line gets a price only when it is non-zero. No tax, item type or route class
    // is set.
    if (!instruction.price.roundedToCent().isZero()) line.price = instruction.price.roundedToCent();
    return line;
}

void addToSlip(CheckLines& slip, GuestCheckLine line)
{
    // A newly added line becomes the highlighted one.
    slip.setHighlighted(slip.append(std::move(line)));
    pizza_detail::paintSlip(slip);
}

void highlightSlipLine(CheckLines& slip, int index)
{
    slip.setHighlighted(index);
    pizza_detail::paintSlip(slip);
}

QString moveSlipHighlight(CheckLines& slip, bool down)
{
    const QString notice = slip.moveHighlight(down);
    pizza_detail::paintSlip(slip);
    return notice;
}

bool removeFromSlip(CheckLines& slip)
{
    const int index = slip.highlighted();
    if (index < 0) return false;
    if (index <= 1) return true;
    slip.removeAt(index);
    // After a removal, the highlight moves to the last line.
    slip.highlightLast();
    pizza_detail::paintSlip(slip);
    return false;
}

int addSlipToOrder(GuestCheck& check)
{
    const CheckLines& slip = check.pizzaLines();
    for (const GuestCheckLine& l : slip.lines()) {
        GuestCheckLine copy = l;
        // The copies take the New colour whatever colour the slip gave them. The slip itself is
        // left as it was.
        copy.color = LineColor::New;
        check.appendLine(std::move(copy));
    }
    check.recompute_guest_check_totals();
    // Returns the number of slip lines that were copied.
    return slip.count();
}

}  // namespace tamzo::orders
