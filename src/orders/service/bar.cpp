/*
 * Reads the bar's buttons, check lines and open tabs from the database for the order screen. It
 * covers paged categories, a category's drinks and modifiers, preparation words, the specials
 * running at a given moment, and recipes. The line builders turn a drink, special or modifier row
 * into a check line taxed at the row's rate and routed to the bar class. Paging helpers work out
 * which slice of a row list to show and which page number follows. Open tabs are unclosed checks
 * of the bar-tab order type, captioned in three lines for the check list.
 */
#include "orders/service/bar.h"

#include <QtCore/QTime>

#include <algorithm>

namespace tamzo::orders {

namespace bar_detail {

QTime wholeSeconds(QTime t)
{
    // Dropping milliseconds keeps the special-time comparisons to whole seconds; an invalid time
    // stays invalid.
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime();
}

Money rateTax(const TaxRates& rates, const QString& rateName, Money price)
{
    // A rate name not found in rates taxes at 0.
    return lineTax(price, rates.rateOf(rateName).value_or(0));
}

BarPage pageAt(int first, int rows, int perPage)
{
    BarPage p;
    p.first = std::max(0, first);
    // Example with 25 rows and 10 per page: first 20 shows 5, and first 30 shows 0. Paging is on
    // only when rows exceed one page.
    p.shown = std::clamp(rows - p.first, 0, perPage);
    p.paging = rows > perPage;
    return p;
}

// A drink's or a special's line from its row (ID, TAX_RATE): the text, the
// price and its tax at the row's rate, the bar's route.
LineRequest barLine(const db::Row& row, const QString& text, Money price, const QString& itemType,
                    const TaxRates& rates)
{
    LineRequest l;
    l.kind = kBarRouteClass;
    l.text = text;
    l.price = price;
    const QString rate = row.text(u"TAX_RATE");
    l.tax = rateTax(rates, rate, price);
    l.columns.itemType = itemType;
    l.columns.itemId = row.integer(u"ID");
    l.columns.taxRate = rate;
    l.columns.routeClass = kBarRouteClass;
    l.columns.routePrinter = QStringLiteral("BAR MOD");
    return l;
}

}  // namespace bar_detail

// ---- categories ----------------------------------------------------------------------

std::vector<BarCategoryButton> barCategoryPage(db::Database& db, int page)
{
    std::vector<BarCategoryButton> out;
    // The page is clamped to 1 to kBarCategoryPages; page 2 skips the first kBarCategoryButtons
    // rows.
    const int p = std::clamp(page, 1, kBarCategoryPages);
    const db::Result r =
        db.query(QStringLiteral("SELECT ID, BAR_CATEGORY, ENABLED FROM BAR_CATEGORIES ORDER BY POSITION ASC, ID ASC "
                                "LIMIT ? OFFSET ?"),
                 {kBarCategoryButtons, (p - 1) * kBarCategoryButtons});
    // A failed query yields an empty page.
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows)
        out.push_back({row.integer(u"ID"), row.text(u"BAR_CATEGORY"), row.yesNo(u"ENABLED")});
    return out;
}

std::optional<BarCategory> readBarCategory(db::Database& db, const QString& name)
{
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT BAR_CATEGORY, SHOW_DOUBLE, CAPTION FROM BAR_CATEGORIES WHERE BAR_CATEGORY = ?"), {name});
    if (!row) return std::nullopt;
    return BarCategory{row->text(u"BAR_CATEGORY"), row->yesNo(u"SHOW_DOUBLE"), row->text(u"CAPTION")};
}

// ---- paging ------------------------------------------------------------------------------

BarPage barFirstPage(int rows, int perPage)
{
    return bar_detail::pageAt(0, rows, perPage);
}

BarPage barPageForward(int page, int rows, int perPage)
{
    const int p = std::max(1, page);
    BarPage out = bar_detail::pageAt(p * perPage, rows, perPage);
    // Example with 25 rows and 10 per page: page 1 shows rows 10 to 19 and moves to page 2 because
    // 20 < 25; page 2 shows rows 20 to 24 and stays at 2 because 30 is not below 25.
    out.page = p * perPage + perPage < rows ? p + 1 : p;
    return out;
}

BarPage barPageBack(int page, int rows, int perPage)
{
    const int p = std::max(1, page);
    BarPage out = bar_detail::pageAt((p - 1) * perPage, rows, perPage);
    // Example with 25 rows and 10 per page: page 2 shows rows 10 to 19 and goes to 1; page 1 shows
    // from row 0, and the result is held at 1.
    out.page = std::max(1, p * perPage < rows ? p - 1 : p);
    return out;
}

// ---- drinks, modifiers, preparation words, specials -------------------------------------

std::vector<BarButton> barDrinks(db::Database& db, const QString& category)
{
    return db::readRows(
        db, QStringLiteral("SELECT ID, MENU_ITEM FROM BAR_MENU WHERE BAR_CATEGORY = ? ORDER BY POSITION ASC, ID ASC"),
        {category}, [](const db::Row& row) {
            return BarButton{row.integer(u"ID"), row.text(u"MENU_ITEM")};
        });
}

std::vector<BarButton> barModifiers(db::Database& db, const QString& category)
{
    // A modifier appears when any of its five category columns names the category, or when
    // SHOW_ALL is set; NULL categories sort as empty text.
    return db::readRows(
        db,
        QStringLiteral("SELECT ID, BAR_MODIFIER FROM BAR_ITEM_MODIFIERS WHERE CATEGORY_1 = ? OR CATEGORY_2 = ? OR "
                       "CATEGORY_3 = ? OR CATEGORY_4 = ? OR CATEGORY_5 = ? OR SHOW_ALL = ? ORDER BY "
                       "COALESCE(CATEGORY_1, ''), COALESCE(CATEGORY_2, ''), COALESCE(CATEGORY_3, ''), "
                       "COALESCE(CATEGORY_4, ''), COALESCE(CATEGORY_5, ''), POSITION, ID"),
        {category, category, category, category, category, true}, [](const db::Row& row) {
            return BarButton{row.integer(u"ID"), row.text(u"BAR_MODIFIER")};
        });
}

std::vector<BarInstruction> barInstructions(db::Database& db)
{
    return db::readRows(
        db, QStringLiteral("SELECT BAR_INSTRUCTION, DISABLED FROM BAR_INSTRUCTIONS ORDER BY BUTTON_NUMBER ASC LIMIT ?"),
        {kBarInstructionButtons}, [](const db::Row& row) {
            // A button is enabled when its row's DISABLED is false.
            return BarInstruction{row.text(u"BAR_INSTRUCTION"), !row.yesNo(u"DISABLED")};
        });
}

std::vector<BarButton> barSpecialsAt(db::Database& db, const QDateTime& now)
{
    // Monday is day 1.
    static const char* const days[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    std::vector<BarButton> out;
    // dayOfWeek runs from 1 (Monday) to 7 and is 0 for an invalid date, which returns no specials.
    const int day = now.date().dayOfWeek();
    if (day < 1 || day > 7) return out;
    const db::Result r =
        db.query(QStringLiteral("SELECT ID, SPECIAL_CAPTION, TIME_ON, TIME_OFF FROM BAR_SPECIALS WHERE %1 = ? "
                                "ORDER BY SPECIAL_ID ASC, ID ASC")
                     .arg(QLatin1String(days[day - 1])),
                 {true});
    if (!r.ok()) return out;
    const QTime t = bar_detail::wholeSeconds(now.time());
    for (const db::Row& row : r.rows) {
        // Collection stops once kBarSpecialButtons specials are found.
        if (static_cast<int>(out.size()) == kBarSpecialButtons) break;
        // A special without both times is skipped.
        if (row.isNull(u"TIME_ON") || row.isNull(u"TIME_OFF")) continue;
        const QTime on = bar_detail::wholeSeconds(row.dateTime(u"TIME_ON").time());
        const QTime off = bar_detail::wholeSeconds(row.dateTime(u"TIME_OFF").time());
        // The window includes both ends: a special from 17:00:00 to 19:00:00 shows at 19:00:00 but
        // not at 19:00:01.
        if (on <= t && t <= off) out.push_back({row.integer(u"ID"), row.text(u"SPECIAL_CAPTION")});
    }
    return out;
}

// ---- lines ---------------------------------------------------------------------------------

std::optional<LineRequest> barDrinkLine(db::Database& db, qint64 drinkId, bool pouredDouble, const TaxRates& rates)
{
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT ID, MENU_ITEM, PRICE, DOUBLE_PRICE, TAX_RATE FROM BAR_MENU WHERE ID = ?"), {drinkId});
    if (!row) return std::nullopt;
    const QString name = row->text(u"MENU_ITEM");
    // A double gets the "DBL " prefix and DOUBLE_PRICE; otherwise it gets the plain name and
    // PRICE.
    return bar_detail::barLine(*row, pouredDouble ? QStringLiteral("DBL ") + name : name,
                               row->money(pouredDouble ? u"DOUBLE_PRICE" : u"PRICE"), kBarDrinkType, rates);
}

std::optional<BarSpecialLine> barSpecialLine(db::Database& db, qint64 specialId, const TaxRates& rates)
{
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT ID, SPECIAL_CAPTION, PRICE, TAX_RATE, BAR_CATEGORY FROM BAR_SPECIALS WHERE ID = ?"),
        {specialId});
    if (!row) return std::nullopt;
    BarSpecialLine out;
    out.line = bar_detail::barLine(*row, row->text(u"SPECIAL_CAPTION"), row->money(u"PRICE"), kBarSpecialType, rates);
    // The special's bar category is returned alongside its line.
    out.category = row->text(u"BAR_CATEGORY");
    return out;
}

std::optional<GuestCheckLine> barModifierLine(db::Database& db, qint64 modifierId, const QString& word,
                                              const TaxRates& rates)
{
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT BAR_MODIFIER, PRICE, TAX_RATE FROM BAR_ITEM_MODIFIERS WHERE ID = ?"), {modifierId});
    if (!row) return std::nullopt;
    GuestCheckLine l;
    l.kind = kBarRouteClass;
    // Example: the word "EXTRA" and the modifier "LIME" give " - EXTRA LIME"; without a word it is
    // " - LIME".
    l.text = QStringLiteral(" - ") + (word.isEmpty() ? QString() : word + u' ') + row->text(u"BAR_MODIFIER");
    l.text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const Money price = row->money(u"PRICE");
    // A zero-price modifier leaves the line's price, tax and rate at their defaults.
    if (!price.isZero()) {
        const QString rate = row->text(u"TAX_RATE");
        l.price = price;
        l.tax = bar_detail::rateTax(rates, rate, price);
        l.taxRate = rate;
    }
    return l;
}

int barGuestCount(const CheckLines& lines)
{
    // Each line that is not attached to another counts as one guest.
    return static_cast<int>(std::count_if(lines.lines().begin(), lines.lines().end(),
                                          [](const GuestCheckLine& l) { return !l.isAttached(); }));
}

// ---- open tabs ----------------------------------------------------------------------------

namespace bar_detail {

// The column list and the condition are shared, so readOpenBarTabs and listOpenBarTabs select the
// same checks with the same bound values.
constexpr QStringView kTabColumns = u"SELECT CHECK_ID, DATE, SUB_TOTAL, TAX, BAR_TAB_NAME FROM GUEST_CHECK_MASTER";
constexpr QStringView kTabCondition = u" WHERE CLOSED = ? AND ORDER_TYPE = ?";

BarTab tabOf(const db::Row& row)
{
    return {row.integer(u"CHECK_ID"), row.text(u"BAR_TAB_NAME"), row.dateTime(u"DATE"), row.money(u"SUB_TOTAL"),
            row.money(u"TAX")};
}

}  // namespace bar_detail

std::vector<BarTab> readOpenBarTabs(db::Database& db)
{
    std::vector<BarTab> out;
    const db::Result r =
        db.query(bar_detail::kTabColumns.toString() + bar_detail::kTabCondition + u" ORDER BY CHECK_ID ASC",
                 {false, kBarTabOrderType});
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows) out.push_back(bar_detail::tabOf(row));
    return out;
}

QString barTabCaption(const BarTab& tab)
{
    // A blank name reads NO NAME; otherwise the name is upper-cased, and '\r' splits the caption
    // into three lines.
    const QString name = tab.name.trimmed().isEmpty() ? QStringLiteral("NO NAME") : tab.name.toUpper();
    return QStringLiteral("<<<   ") + name + QStringLiteral("   >>>   Order ID: ") + QString::number(tab.checkId) +
           u'\r' + QStringLiteral("Entered On: ") + checkDateText(tab.date) + u'\r' + QStringLiteral(" Subtotal: ") +
           tab.subtotal.toText() + QStringLiteral(" + Tax: ") + tab.tax.toText() + QStringLiteral("  =   Total: ") +
           tab.total().toText();
}

CheckListPage listOpenBarTabs(db::Database& db, int page)
{
    // BAR_TAB_NAME is added to the selected columns so that tabOf can read it.
    return readCheckListPage(db, bar_detail::kTabCondition.toString(), {false, kBarTabOrderType}, page,
                             QStringLiteral(", BAR_TAB_NAME"),
                             [](const db::Row& row) { return barTabCaption(bar_detail::tabOf(row)); });
}

// ---- recipes ----------------------------------------------------------------------------

std::vector<BarRecipe> readBarRecipes(db::Database& db)
{
    return db::readRows(
        db, QStringLiteral("SELECT DRINK_NAME, DRINK_INGREDIENTS, BAR_RECIPE FROM BAR_RECIPES ORDER BY DRINK_NAME ASC"),
        {}, [](const db::Row& row) {
            return BarRecipe{row.text(u"DRINK_NAME"), row.text(u"DRINK_INGREDIENTS"), row.text(u"BAR_RECIPE")};
        });
}

bool recipeInFilter(const QString& name, RecipeFilter filter)
{
    // The first character is upper-cased, so "mojito" files under K to P. An empty name gives a
    // null character, which falls in A to J, as do digits.
    const QChar first = name.isEmpty() ? QChar() : name.at(0).toUpper();
    switch (filter) {
    case RecipeFilter::All: return true;
    case RecipeFilter::AToJ: return first <= u'J';
    case RecipeFilter::KToP: return first >= u'K' && first <= u'P';
    case RecipeFilter::QToZ: return first >= u'Q' && first <= u'Z';
    }
    // Reached only for a value outside the four cases, which counts as in the filter.
    return true;
}

}  // namespace tamzo::orders
