/*
 * Runs the order screen's menu logic as free functions over a db::Database. Each call runs its own
 * queries on the menu tables and returns plain values: item buttons, pages, prices, guest check
 * lines, modifier panels, instruction rows and category button styles. Paging and modifier-page
 * functions are pure arithmetic, so the caller keeps item_page and feeds each returned value into
 * the next call. Pricing flows from findItemByName to priceOf. itemLines combines that with
 * readTaxRates and the take-out charge, and every take-out line is built by
 * menu_detail::takeOutLineFor.
 */
#include "orders/service/menu.h"

#include "schema/schema.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tamzo::orders {

namespace menu_detail {

// Whole seconds of a time of day: the special windows compare hours, minutes
// and seconds only.
QTime wholeSeconds(QTime t)
{
    // Dropping milliseconds makes 14:00:00.500 count as 14:00:00, so it is not after a window
    // ending at 14:00:00. An invalid time stays invalid, which insideWindow then rejects.
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime();
}

QTime timeOfDay(const db::Row& row, QStringView column)
{
    const QDateTime dt = row.dateTime(column);
    // A column that gives no valid date-time yields an invalid time, and a window with an invalid
    // bound never applies.
    return dt.isValid() ? wholeSeconds(dt.time()) : QTime();
}

bool insideWindow(const SpecialWindow& w, QTime now)
{
    const QTime start = wholeSeconds(w.start);
    const QTime end = wholeSeconds(w.end);
    // Both bounds are exclusive. With start 11:00:00 and end 14:00:00, both 11:00:00 and 14:00:00
    // get the regular price, while 11:00:01 gets the special. When end is earlier than start, no
    // time satisfies both tests.
    return start.isValid() && end.isValid() && now > start && now < end;
}

// An item of the drink category; an unset drink category names none.
bool isDrinkCategory(const QString& category, const QString& forceCategory)
{
    // The empty check stops an item with an empty MENU_CATEGORY from matching an unset drink
    // category.
    return !forceCategory.isEmpty() && sameCategory(category, forceCategory);
}

std::vector<MenuItemButton> itemButtons(const db::Result& r)
{
    std::vector<MenuItemButton> out;
    // A failed query yields an empty list, just like a category with no items.
    if (!r.ok()) return out;
    out.reserve(r.rows.size());
    for (const db::Row& row : r.rows) out.push_back({row.integer(u"ID"), row.text(u"MENU_ITEM")});
    return out;
}

GuestCheckLine takeOutLineFor(Money takeOutCharge, double taxRate)
{
    GuestCheckLine line;
    line.text = takeOutLineText();
    const Money price = takeOutCharge.roundedToCent();
    if (!price.isZero()) line.price = price;
    line.tax = lineTax(price, taxRate);
    return line;
}

}  // namespace menu_detail

// ---- lines ----------------------------------------------------------------------

int addLine(GuestCheck& check, const LineRequest& request)
{
    return check.add_guest_check_line(request.kind, request.text, request.price, request.tax, request.columns);
}

QString takeOutLineText()
{
    return QStringLiteral("      ***Take-Out");
}

// ---- settings -------------------------------------------------------------------

bool readPrintCheckButton(db::Database& db)
{
    const db::Result r = db.query(QStringLiteral("SELECT PRINT_CHECK_BUTTON FROM PREFERENCES ORDER BY ID ASC"));
    return r.ok() && !r.empty() && r.first()->yesNo(u"PRINT_CHECK_BUTTON", false);
}

std::optional<MenuPreferences> readMenuPreferences(db::Database& db)
{
    const std::optional<db::Row> row = db.queryRow(QStringLiteral(
        "SELECT FORCE_DRINKS, FORCE_CATEGORY, START_UP_CATEGORY FROM PREFERENCES ORDER BY ID ASC LIMIT 1"));
    if (!row) return std::nullopt;
    MenuPreferences p;
    p.forceDrinks = row->yesNo(u"FORCE_DRINKS");
    p.forceCategory = row->text(u"FORCE_CATEGORY");
    p.startUpCategory = row->text(u"START_UP_CATEGORY");
    return p;
}

// ---- categories and item buttons ------------------------------------------------

bool sameCategory(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> categoryAtPosition(db::Database& db, int position)
{
    const std::optional<db::Row> r =
        db.queryRow(QStringLiteral("SELECT MENU_CATEGORY FROM MENU_CATEGORIES WHERE POSITION = ?"), {position});
    if (!r) return std::nullopt;
    return r->text(u"MENU_CATEGORY");
}

std::vector<MenuItemButton> categoryItems(db::Database& db, const QString& category)
{
    return menu_detail::itemButtons(
        db.query(QStringLiteral("SELECT MENU_ITEM, ID FROM MENU_ITEMS WHERE DISABLED = FALSE AND MENU_CATEGORY = ? "
                                "ORDER BY POSITION ASC, ID ASC"),
                 {category}));
}

std::vector<MenuItemButton> categoryItemsForPaging(db::Database& db, const QString& category)
{
    // Unlike categoryItems, disabled items are kept, so page offsets count them. The row count
    // given to pageDown and pageUp must come from this listing.
    return menu_detail::itemButtons(db.query(
        QStringLiteral("SELECT MENU_ITEM, ID FROM MENU_ITEMS WHERE MENU_CATEGORY = ? ORDER BY POSITION ASC, ID ASC"),
        {category}));
}

std::vector<MenuItemButton> categoryItemsInTableOrder(db::Database& db, const QString& category)
{
    return menu_detail::itemButtons(db.query(
        QStringLiteral("SELECT MENU_ITEM, ID FROM MENU_ITEMS WHERE MENU_CATEGORY = ? ORDER BY ID ASC"), {category}));
}

ItemPage categoryPage(int itemPage, int rowCount)
{
    // An empty listing leaves itemPage untouched.
    if (rowCount <= 0) return {0, 0, false, itemPage};
    // With 45 rows this gives first 0, shown 20, paging true and itemPage 1. With 12 rows it gives
    // shown 12 and paging false.
    return {0, std::min(rowCount, kItemButtons), rowCount > kItemButtons, 1};
}

// down skips the pages before item_page and one more; item_page moves on only
// while a page lies beyond the one now shown, so the last page repeats.
std::optional<ItemPage> pageDown(int itemPage, int rowCount)
{
    if (rowCount <= 0) return std::nullopt;
    // An itemPage below 1 is treated as page 1.
    const int page = std::max(itemPage, 1);
    ItemPage out;
    out.first = kItemButtons * page;
    out.shown = std::clamp(rowCount - out.first, 0, kItemButtons);
    out.paging = rowCount > kItemButtons;
    // Trace with 45 rows: from itemPage 1, the rows start at 20 and 20 are shown; since 40 < 45,
    // itemPage becomes 2. The next down starts at 40 and shows 5; since 60 is not below 45,
    // itemPage stays 2 and rows 40 to 44 show again. With 15 rows and itemPage 1, shown clamps to
    // 0.
    out.itemPage = kItemButtons * page + kItemButtons < rowCount ? page + 1 : page;
    return out;
}

// up shows the page item_page stands for and then steps back one, never below 1.
std::optional<ItemPage> pageUp(int itemPage, int rowCount)
{
    if (rowCount <= 0) return std::nullopt;
    const int page = std::max(itemPage, 1);
    ItemPage out;
    out.first = kItemButtons * (page - 1);
    out.shown = std::clamp(rowCount - out.first, 0, kItemButtons);
    out.paging = rowCount > kItemButtons;
    // Trace with 45 rows: from itemPage 2, rows 20 to 39 show and itemPage drops to 1. From
    // itemPage 1, rows 0 to 19 show and the max keeps itemPage at 1.
    out.itemPage = std::max(kItemButtons * page < rowCount ? page - 1 : page, 1);
    return out;
}

StartCategory startCategory(const std::optional<MenuPreferences>& prefs, const QString& currentCategory,
                            const QStringList& buttonCaptions)
{
    StartCategory out;
    out.category = currentCategory;
    // When settings exist they replace currentCategory even if the chosen name is empty:
    // forceCategory when forceDrinks is set, otherwise startUpCategory.
    if (prefs) out.category = prefs->forceDrinks ? prefs->forceCategory : prefs->startUpCategory;
    if (out.category.isEmpty()) return out;  // an empty category has no button
    // Only the first kCategoryButtons captions are searched; any further ones are ignored.
    const int buttons = std::min<int>(static_cast<int>(buttonCaptions.size()), kCategoryButtons);
    for (int i = 0; i < buttons; ++i) {
        if (sameCategory(buttonCaptions[i], out.category)) {
            // Buttons are numbered from 1, and the first matching caption wins.
            out.button = i + 1;
            break;
        }
    }
    return out;
}

// ---- the drink rule ------------------------------------------------------------

bool drinkRuleRefuses(const DrinkRuleInput& in)
{
    // The order type must equal "DINE IN" exactly, case included. Example: with 4 guests and 3
    // drinks, a food item is refused. An item of the drink category is never refused, and at 4
    // drinks food passes.
    return in.orderType == u"DINE IN" && in.forceDrinks && !in.takeOutOrder &&
           !menu_detail::isDrinkCategory(in.itemCategory, in.forceCategory) && in.drinkCount < in.guests;
}

QString itemCategory(db::Database& db, const QString& name)
{
    const db::Result r = db.query(
        QStringLiteral("SELECT MENU_CATEGORY FROM MENU_ITEMS WHERE MENU_ITEM = ? ORDER BY ID ASC LIMIT 1"), {name});
    // A failed query and a name with no row both give an empty category.
    if (!r.ok() || r.empty()) return {};
    return r.rows.front().text(u"MENU_CATEGORY");
}

// ---- prices ---------------------------------------------------------------------

std::optional<MenuItemPricing> findItemByName(db::Database& db, const QString& name)
{
    // When names repeat, the lowest ID wins, matching itemCategory and toGoLine.
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT ID, MENU_ITEM, PRICE, TAX_RATE, TAKEOUT, SPC_TIME_A, SPC_PRICE_A, SPC_TIME_START_A, "
                       "SPC_TIME_END_A, SPC_TIME_B, SPC_PRICE_B, SPC_TIME_START_B, SPC_TIME_END_B, MENU_CATEGORY "
                       "FROM MENU_ITEMS WHERE MENU_ITEM = ? ORDER BY ID ASC LIMIT 1"),
        {name});
    if (!row) return std::nullopt;
    MenuItemPricing item;
    item.id = row->integer(u"ID");
    item.name = row->text(u"MENU_ITEM");
    item.category = row->text(u"MENU_CATEGORY");
    item.price = row->money(u"PRICE");
    // Trimming lets a padded TAX_RATE still match a rate name in readTaxRates.
    item.taxRate = row->text(u"TAX_RATE").trimmed();
    item.takeOut = row->money(u"TAKEOUT");
    item.a = {row->yesNo(u"SPC_TIME_A"), row->money(u"SPC_PRICE_A"), menu_detail::timeOfDay(*row, u"SPC_TIME_START_A"),
              menu_detail::timeOfDay(*row, u"SPC_TIME_END_A")};
    item.b = {row->yesNo(u"SPC_TIME_B"), row->money(u"SPC_PRICE_B"), menu_detail::timeOfDay(*row, u"SPC_TIME_START_B"),
              menu_detail::timeOfDay(*row, u"SPC_TIME_END_B")};
    return item;
}

Money priceOf(const MenuItemPricing& item, QTime now)
{
    // Truncating now to whole seconds matches the whole-second window bounds.
    const QTime t = menu_detail::wholeSeconds(now);
    const Money regular = item.price.roundedToCent();
    Money price = regular;
    if (item.a.on) price = menu_detail::insideWindow(item.a, t) ? item.a.price.roundedToCent() : regular;
    // B runs after A and overwrites it. Example: A is on with a 5.00 special from 11:00 to 14:00,
    // and B is on for 17:00 to 19:00. At 12:00, A sets 5.00, but B is outside its window and
    // resets the price to regular.
    if (item.b.on) price = menu_detail::insideWindow(item.b, t) ? item.b.price.roundedToCent() : regular;
    return price;
}

// ---- touching an item -------------------------------------------------------------

ItemLines itemLines(db::Database& db, const QString& name, QTime now, const QString& forceCategory,
                    double currentTaxRate, bool takeOutOrder)
{
    ItemLines out;
    // These defaults stand when the name finds no row: the name as text, type REGULAR, empty price
    // and tax, and the caller's rate.
    out.taxRate = currentTaxRate;
    out.item.text = name;
    out.item.columns.itemType = QStringLiteral("REGULAR");

    const std::optional<MenuItemPricing> item = findItemByName(db, name);
    if (!item) return out;

    out.forcedCategory = menu_detail::isDrinkCategory(item->category, forceCategory);
    // A TAX_RATE that names no rate keeps whatever rate the previous touch left.
    if (const std::optional<double> rate = readTaxRates(db).rateOf(item->taxRate)) out.taxRate = *rate;
    out.item.price = priceOf(*item, now);
    out.item.tax = out.item.price.multipliedBy(out.taxRate);
    out.item.columns.itemId = item->id;
    out.item.columns.taxRate = item->taxRate;
    // The take-out charge is taxed at the same rate just chosen for the item.
    if (takeOutOrder) out.takeOut = menu_detail::takeOutLineFor(item->takeOut, out.taxRate);
    return out;
}

std::optional<GuestCheckLine> takeOutLine(db::Database& db, qint64 itemId, double currentTaxRate)
{
    const std::optional<db::Row> r =
        db.queryRow(QStringLiteral("SELECT TAKEOUT FROM MENU_ITEMS WHERE ID = ?"), {itemId});
    if (!r) return std::nullopt;
    return menu_detail::takeOutLineFor(r->money(u"TAKEOUT"), currentTaxRate);
}

std::optional<GuestCheckLine> toGoLine(db::Database& db, const QString& lastLineText)
{
    const std::optional<db::Row> r = db.queryRow(
        QStringLiteral("SELECT TAKEOUT FROM MENU_ITEMS WHERE MENU_ITEM = ? ORDER BY ID ASC LIMIT 1"), {lastLineText});
    if (!r) return std::nullopt;
    // Unlike takeOutLine, this uses the first rate regardless of the item's own TAX_RATE.
    const double rateA = readTaxRates(db).rates[0];
    return menu_detail::takeOutLineFor(r->money(u"TAKEOUT"), rateA);
}

// ---- modifiers ---------------------------------------------------------------------

QString modifierButtonCaption(const ModifierButton& modifier)
{
    if (modifier.price.isZero()) return modifier.name;
    // The sign is written separately and the magnitude comes from the negated price. A price of
    // -0.50 therefore gives "-" followed by the text of 0.50.
    const QString amount = modifier.price.isNegative() ? QStringLiteral("-") + (-modifier.price).toText()
                                                       : QStringLiteral("+") + modifier.price.toText();
    return modifier.name + u'\n' + amount;
}

std::vector<ModifierPanel> modifierPanels(db::Database& db, qint64 itemId)
{
    std::vector<ModifierPanel> panels;
    const db::Result groups = db.query(QStringLiteral(
        "SELECT MODIFIER_GROUP, MODIFIER_GROUP_NUMBER, Caption FROM MODIFIER_GROUP_LIST WHERE DISABLE = FALSE "
        "ORDER BY POSITION ASC, MODIFIER_GROUP_NUMBER ASC"));
    if (!groups.ok()) return panels;

    // Only the item's columns the enabled groups name (fixed names, checked).
    QStringList columns;
    for (const db::Row& g : groups.rows) {
        // Group names are trimmed, upper-cased and checked with schema::isModifierGroupColumn
        // before they reach SQL, and duplicates are dropped.
        const QString column = g.text(u"MODIFIER_GROUP").trimmed().toUpper();
        if (schema::isModifierGroupColumn(column) && !columns.contains(column)) columns << column;
    }
    if (columns.isEmpty()) return panels;
    QStringList quoted;
    // Each column name is quoted by the database before being joined into the select list.
    for (const QString& c : columns) quoted << db.quote(c);
    const db::Result item =
        db.query(QStringLiteral("SELECT %1 FROM MENU_ITEMS WHERE ID = ?").arg(quoted.join(u", ")), {itemId});
    // When no item has this ID, no panels result.
    if (!item.ok() || item.empty()) return panels;
    const db::Row& itemRow = item.rows.front();

    struct Group {
        qint64 number;
        QString caption;
    };
    std::vector<Group> applying;
    // This second pass walks the groups again in POSITION order, so panels follow group order. It
    // keeps only those groups whose column is true on the item row.
    for (const db::Row& g : groups.rows) {
        const QString column = g.text(u"MODIFIER_GROUP").trimmed();
        if (!schema::isModifierGroupColumn(column) || !itemRow.yesNo(column)) continue;
        applying.push_back({g.integer(u"MODIFIER_GROUP_NUMBER"), g.text(u"Caption")});
    }
    if (applying.empty()) return panels;

    // The enabled modifiers of every applying group in one statement.
    QStringList marks;
    db::Params params;
    for (const Group& g : applying) {
        marks << QStringLiteral("?");
        // There is one placeholder and one bound value per applying group, so group numbers never
        // enter the SQL text.
        params.emplace_back(g.number);
    }
    const db::Result mods = db.query(
        QStringLiteral("SELECT ID, MODIFIER_NAME, MODIFIER_GROUP_NUMBER, PRICE FROM MODIFIERS WHERE DISABLE = FALSE "
                       "AND MODIFIER_GROUP_NUMBER IN (%1) ORDER BY POSITION ASC, ID ASC")
            .arg(marks.join(u", ")),
        params);
    if (!mods.ok()) return panels;
    QHash<qint64, std::vector<ModifierButton>> byGroup;
    // Bucketing by group number keeps the POSITION, ID order of the query inside each group.
    for (const db::Row& m : mods.rows)
        byGroup[m.integer(u"MODIFIER_GROUP_NUMBER")].push_back(
            {m.integer(u"ID"), m.text(u"MODIFIER_NAME"), m.money(u"PRICE").roundedToCent()});

    for (const Group& g : applying) {
        // value() returns an empty vector for a group with no enabled modifiers, so that group
        // produces no panel.
        const std::vector<ModifierButton> list = byGroup.value(g.number);
        // Example: 12 modifiers produce panels of 5, 5 and 2, all with the group's caption.
        for (size_t start = 0; start < list.size(); start += kModifiersAPanel) {
            ModifierPanel panel;
            panel.groupNumber = g.number;
            panel.caption = g.caption;
            const size_t end = std::min(list.size(), start + kModifiersAPanel);
            panel.modifiers.assign(list.begin() + static_cast<std::ptrdiff_t>(start),
                                   list.begin() + static_cast<std::ptrdiff_t>(end));
            panels.push_back(std::move(panel));
        }
    }
    return panels;
}

ModifierPage modifierPage(int panelCount, int page)
{
    ModifierPage out;
    out.page = std::max(page, 1);
    out.first = kModifierPanels * (out.page - 1);
    out.shown = std::clamp(panelCount - out.first, 0, kModifierPanels);
    out.forward = panelCount > kModifierPanels * out.page;
    // With 12 panels, page 2 gives first 5, shown 5, forward true (12 > 10) and back true. Page 3
    // gives first 10, shown 2 and forward false.
    out.back = out.page > 1;
    return out;
}

QString modifierPanelTitle(const QString& itemName)
{
    // A name shorter than 22 characters is kept whole, and "..." is appended in every case.
    return itemName.left(22).toUpper() + QStringLiteral("...");
}

std::optional<ModifierLine> modifierLine(db::Database& db, qint64 modifierId, int boundItem, double currentTaxRate)
{
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT ID, MODIFIER_NAME, PRICE, TAX_RATE FROM MODIFIERS WHERE ID = ?"), {modifierId});
    if (!row) return std::nullopt;
    ModifierLine out;
    out.taxRate = currentTaxRate;
    const QString taxRate = row->text(u"TAX_RATE").trimmed();
    // The rate comes from the modifier's own TAX_RATE, not the bound item's.
    if (const std::optional<double> rate = readTaxRates(db).rateOf(taxRate)) out.taxRate = *rate;
    LineRequest& line = out.line;
    line.text = QStringLiteral(" - ") + row->text(u"MODIFIER_NAME");
    line.price = row->money(u"PRICE").roundedToCent();
    line.tax = line.price.multipliedBy(out.taxRate);
    line.columns.itemType = QStringLiteral("MODIFIER");
    line.columns.itemId = modifierId;
    // boundItem is stored as given; it is not checked against the guest check.
    line.columns.boundItem = boundItem;
    line.columns.taxRate = taxRate;
    return out;
}

// ---- instructions ------------------------------------------------------------------

QString instructionTag(InstructionList list)
{
    // Any value other than Item yields ORDER_OPTIONS.
    return list == InstructionList::Item ? QStringLiteral("ITEM_OPTIONS") : QStringLiteral("ORDER_OPTIONS");
}

QString instructionHeading(InstructionList list)
{
    return list == InstructionList::Item ? QStringLiteral("Select A Special Instruction For This Item")
                                         : QStringLiteral("Select A Special Instruction For This Order");
}

std::vector<Instruction> instructions(db::Database& db, InstructionList list)
{
    // The table name is one of two fixed names, never data.
    const db::Result r = db.query(QStringLiteral("SELECT BUTTON_CAPTION, ENABLED FROM %1 ORDER BY ID ASC LIMIT %2")
                                      .arg(instructionTag(list))
                                      .arg(kInstructionButtons));
    std::vector<Instruction> out;
    if (!r.ok()) return out;
    // With fewer than ten rows, the later buttons receive no entry.
    for (const db::Row& row : r.rows) out.push_back({row.text(u"BUTTON_CAPTION"), row.yesNo(u"ENABLED")});
    return out;
}

GuestCheckLine instructionLine(const QString& caption)
{
    GuestCheckLine line;
    line.text = QStringLiteral(" - ") + caption;
    return line;
}

// ---- the category buttons of start-up ------------------------------------------------

QColor storedColor(qint64 value)
{
    const auto v = static_cast<quint32>(value);
    // Only the low 24 bits are used: byte 0 is red, byte 1 green and byte 2 blue, and the top byte
    // is ignored. For example, 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255).
    return QColor(static_cast<int>(v & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>((v >> 16) & 0xff));
}

std::vector<CategoryButtonStyle> readCategoryButtons(db::Database& db)
{
    std::vector<CategoryButtonStyle> out;
    // SELECT * is used because most of the style columns are read; each is looked up by name.
    const db::Result r = db.query(QStringLiteral("SELECT * FROM MENU_CATEGORIES ORDER BY POSITION ASC"));
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows) {
        CategoryButtonStyle s;
        s.position = static_cast<int>(row.integer(u"POSITION"));
        // Each null check leaves its optional empty rather than filling in a default.
        if (!row.isNull(u"Caption")) s.caption = row.text(u"Caption");
        if (!row.isNull(u"FONT_SIZE")) s.fontSize = row.number(u"FONT_SIZE");
        if (!row.isNull(u"FONT_BOLD")) s.bold = row.yesNo(u"FONT_BOLD");
        if (!row.isNull(u"FONT_NAME")) s.fontName = row.text(u"FONT_NAME");
        if (!row.isNull(u"FONT_COLOR")) s.fontColor = storedColor(row.integer(u"FONT_COLOR"));
        if (!row.isNull(u"FONT_COLOR_DOWN")) s.fontColorDown = storedColor(row.integer(u"FONT_COLOR_DOWN"));
        if (!row.isNull(u"BUTTON_COLOR")) s.skin = row.text(u"BUTTON_COLOR");
        if (!row.isNull(u"BUTTON_COLOR_DOWN")) s.skinDown = row.text(u"BUTTON_COLOR_DOWN");
        if (!row.isNull(u"FONT_ITALIC")) s.italic = row.yesNo(u"FONT_ITALIC");
        s.visible = row.yesNo(u"Visible", false);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace tamzo::orders
