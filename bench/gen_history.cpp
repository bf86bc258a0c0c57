// Gives a restaurant database a year of a busy restaurant's history, so that the
// programs can be measured on a database that has been in use and not only on a
// fresh one. For each day it writes the archived checks the drawer resets left
// behind (GUEST_CHECK_MASTER_CLOSED and GUEST_CHECK_DETAILS_CLOSED), one Z_OUT
// row per terminal, the operations log of every check and the staff's time
// sheet, and the archive's daily sales summary. Items, modifiers, bar drinks,
// prices, tax rates, terminals, staff, tables and void reasons are the
// database's own (the demo restaurant's, as a rule).
//
//   tamzo-gen-history FOLDER | --postgres CONNINFO
//                     [--days N] [--checks N] [--end YYYY-MM-DD] [--seed N]
//
// FOLDER holds DATA/POS.DBX (tamzo-admin init FOLDER --demo). The history covers
// the N days (default 365) up to --end (default yesterday), about --checks
// checks a day (default 450; more on Fridays and Saturdays, fewer early in the
// week) with lunch and dinner peaks and a few voided. The same seed, end date and
// database give the same rows. Each day is written in one transaction through
// the program's database layer; a progress line per month goes to standard error
// and the counts of rows written and the database's size to standard output.

#include "core/db/database.h"
#include "core/money.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

namespace db = tamzo::db;
using tamzo::Money;

// ---- random numbers -------------------------------------------------------------

// mt19937_64's sequence is fixed by the C++ standard; the helpers below use
// nothing else, so a seed gives the same history with any standard library.
class Random {
public:
    // The whole generator draws from this one engine, in a fixed order, so the seed alone decides
    // every value it returns.
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // Keeps the top 53 bits of the 64-bit draw and scales them by 2^-53, so every result is an
    // exact double in [0, 1).
    double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }  // [0, 1)
    int between(int low, int high)
    {
        // Inclusive on both ends and needs high >= low; for example, between(25, 80) reduces a
        // draw modulo 56 and adds 25.
        return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(double p) { return uniform() < p; }
    double normal(double mean, double sd)
    {
        // Taking 1 - uniform() keeps u1 above zero, so the log below is always finite.
        const double u1 = 1.0 - uniform();  // (0, 1]
        const double u2 = uniform();
        // This is the Box–Muller transform, which turns two uniform draws into one normally
        // distributed value around mean with spread sd.
        return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }
    template <typename T>
    const T& pick(const std::vector<T>& from)
    {
        // Needs a non-empty vector. Every list this is called on is either filled by
        // readRestaurant or checked for emptiness first.
        return from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

// ---- what the restaurant sells ---------------------------------------------------

struct Sellable {
    // Copied from the row's ID column in MODIFIERS, MENU_ITEMS or BAR_MENU, and written to ITEM_ID
    // on each detail line.
    qint64 id = 0;
    QString name;
    // Summed per check into SUB_TOTAL and per terminal into the drawer totals.
    Money price;
    Money tax;                // at its tax rate, to the cent
    QString taxType;          // TAX_RATE_A … TAX_RATE_E
    std::vector<int> groups;  // modifier groups that apply (menu items)
};

// A group from MODIFIER_GROUP_LIST that is enabled and has at least one enabled modifier.
// readRestaurant drops empty groups, so picking from modifiers is always possible.
struct ModifierGroup {
    int number = 0;
    // When set, withModifiers always adds one of the group's modifiers to an item that lists the
    // group. Otherwise it adds one only 20% of the time.
    bool required = false;
    std::vector<Sellable> modifiers;
};

// An enabled user. The job is upper-cased, so the comparisons with SERVER, BARTENDER, CASHIER and
// MANAGER ignore how it was stored.
struct Staff {
    qint64 id = 0;
    QString job;
};

// Filled once by readRestaurant and read-only afterwards. Shift, Line and Check hold pointers into
// its vectors, so the vectors must not grow or change while days are generated.
struct Restaurant {
    std::vector<Sellable> appetizers, mains, kids, sides, desserts, drinks, bar;
    std::vector<ModifierGroup> groups;
    std::vector<Staff> staff;
    QStringList terminals;
    std::vector<QString> tables;
    std::vector<QString> voidReasons;
    // Holds each enabled ORDER_TYPE in POSITION order. Its first entry stands in for any order
    // type the database lacks.
    QStringList orderTypes;  // enabled ones
    qint64 manager = 0;
    // The first CHECK_ID and detail ID to write: one past the highest already used in the live or
    // archived tables.
    qint64 firstCheck = 1;
    qint64 firstLine = 1;

    // A linear search by group number that returns null when nothing matches. Items only list
    // groups kept in groups, so withModifiers normally finds them.
    const ModifierGroup* group(int number) const
    {
        for (const ModifierGroup& g : groups)
            if (g.number == number) return &g;
        return nullptr;
    }
    // Compares case-insensitively, so a stored "Take-Out" still matches the generator's
    // "TAKE-OUT".
    bool has(const QString& orderType) const { return orderTypes.contains(orderType, Qt::CaseInsensitive); }
};

// Builds a "what: reason" message from the failed query's Status.
QString fail(const QString& what, const db::Status& s)
{
    return QStringLiteral("%1: %2").arg(what, s.message);
}

// Returns nullopt on success. Otherwise it returns the reason the database cannot be used, and r
// may then be partly filled.
std::optional<QString> readRestaurant(db::Database& d, Restaurant& r)
{
    // The tax rates are read from the first PREFERENCES row, taking the column named by each
    // item's tax type.
    const db::Result prefs = d.query(QStringLiteral("SELECT * FROM PREFERENCES"));
    if (!prefs.ok() || prefs.empty()) return QStringLiteral("no PREFERENCES row (is this a restaurant database?)");
    // An unknown or empty TAX_RATE value falls back to TAX_RATE_A. The tax is the price times that
    // column's value, rounded to the cent once per item, so check totals add up whole cents.
    const auto taxed = [&](const QString& taxType, qint64 id, const QString& name, Money price) {
        Sellable s;
        s.id = id;
        s.name = name;
        s.price = price;
        s.taxType = tamzo::schema::isTaxRateColumn(taxType) ? taxType.toUpper() : QStringLiteral("TAX_RATE_A");
        s.tax = price.multipliedBy(prefs.first()->number(s.taxType)).roundedToCent();
        return s;
    };

    const db::Result groups = d.query(QStringLiteral("SELECT * FROM MODIFIER_GROUP_LIST"));
    const db::Result modifiers = d.query(QStringLiteral("SELECT * FROM MODIFIERS ORDER BY ID"));
    // Reports whichever of the two queries failed, checking groups first.
    if (!groups.ok() || !modifiers.ok())
        return fail(QStringLiteral("modifiers"), groups.ok() ? modifiers.status : groups.status);
    for (const db::Row& g : groups.rows) {
        // Disabled groups are skipped, so an item naming one gets no modifiers from it.
        if (g.yesNo(u"DISABLE")) continue;
        ModifierGroup group;
        group.number = static_cast<int>(g.integer(u"MODIFIER_GROUP_NUMBER"));
        group.required = g.yesNo(u"REQUIRED");
        for (const db::Row& m : modifiers.rows)
            if (!m.yesNo(u"DISABLE") && m.integer(u"MODIFIER_GROUP_NUMBER") == group.number)
                group.modifiers.push_back(
                    taxed(m.text(u"TAX_RATE"), m.integer(u"ID"), m.text(u"MODIFIER_NAME"), m.money(u"PRICE")));
        // A group whose modifiers are all disabled is dropped, so it can never be picked from
        // empty.
        if (!group.modifiers.empty()) r.groups.push_back(std::move(group));
    }

    const db::Result items = d.query(QStringLiteral("SELECT * FROM MENU_ITEMS ORDER BY ID"));
    if (!items.ok()) return fail(QStringLiteral("MENU_ITEMS"), items.status);
    for (const db::Row& m : items.rows) {
        if (m.yesNo(u"DISABLED")) continue;
        Sellable s = taxed(m.text(u"TAX_RATE"), m.integer(u"ID"), m.text(u"MENU_ITEM"), m.money(u"PRICE"));
        // Only groups kept above are matched. Group 7, for example, is read from the item's
        // MODIFIER_GROUP_007 column.
        for (const ModifierGroup& g : r.groups)
            if (m.yesNo(QStringLiteral("MODIFIER_GROUP_%1").arg(g.number, 3, 10, QLatin1Char('0'))))
                s.groups.push_back(g.number);
        const QString category = m.text(u"MENU_CATEGORY").toLower();
        // The first substring that matches wins. A category "Kids Sides", for example, goes to
        // sides because "side" is tested before "kid". Anything unmatched is a main.
        std::vector<Sellable>& into = category.contains(u"appetizer")                                 ? r.appetizers
                                      : category.contains(u"side")                                    ? r.sides
                                      : category.contains(u"dessert")                                 ? r.desserts
                                      : category.contains(u"beverage") || category.contains(u"drink") ? r.drinks
                                      : category.contains(u"kid")                                     ? r.kids
                                                                                                      : r.mains;
        into.push_back(std::move(s));
    }
    const db::Result bar = d.query(QStringLiteral("SELECT * FROM BAR_MENU ORDER BY ID"));
    if (!bar.ok()) return fail(QStringLiteral("BAR_MENU"), bar.status);
    for (const db::Row& b : bar.rows)
        if (!b.yesNo(u"DISABLE"))
            r.bar.push_back(taxed(b.text(u"TAX_RATE"), b.integer(u"ID"), b.text(u"MENU_ITEM"), b.money(u"PRICE")));
    // Mains are the one course that must exist, because every guest orders a main and empty
    // courses are filled from it.
    if (r.mains.empty()) return QStringLiteral("the menu has no items to sell");
    // A menu without some course still gives checks.
    for (std::vector<Sellable>* course : {&r.appetizers, &r.sides, &r.desserts, &r.drinks, &r.kids})
        if (course->empty()) *course = r.mains;

    const db::Result users = d.query(QStringLiteral("SELECT * FROM USERS ORDER BY USER_ID"));
    if (!users.ok()) return fail(QStringLiteral("USERS"), users.status);
    for (const db::Row& u : users.rows)
        if (!u.yesNo(u"DISABLE")) r.staff.push_back({u.integer(u"USER_ID"), u.text(u"JOB_TYPE").toUpper()});
    if (r.staff.empty()) return QStringLiteral("no employee to write checks");
    // The first user with the MANAGER job voids checks and takes the Z_OUT rows. If there is none,
    // the lowest USER_ID among enabled users does.
    r.manager = r.staff.front().id;
    for (const Staff& s : r.staff)
        if (s.job == u"MANAGER") {
            r.manager = s.id;
            break;
        }

    const db::Result terminals = d.query(QStringLiteral("SELECT TERMINAL_ID FROM TERMINALS ORDER BY ID"));
    // A failed query here is not an error; the fixed name below is used instead.
    if (terminals.ok())
        for (const db::Row& t : terminals.rows) r.terminals << t.text(u"TERMINAL_ID");
    if (r.terminals.isEmpty()) r.terminals << QStringLiteral("TERMINAL01");

    // Only visible tables that are not disabled in chart A are used as table strings for dine-in
    // checks.
    const db::Result places = d.query(QStringLiteral("SELECT * FROM TABLE_CHART_A ORDER BY TABLE_ID"));
    if (places.ok())
        for (const db::Row& p : places.rows)
            if (p.yesNo(u"Visible") && !p.yesNo(u"DISABLED"))
                r.tables.push_back(QString::number(p.integer(u"TABLE_ID")));
    for (int i = 1; r.tables.empty() && i <= 24; ++i) r.tables.push_back(QString::number(i));

    const db::Result reasons = d.query(QStringLiteral("SELECT VOID_REASON FROM VOID_REASONS ORDER BY ID"));
    if (reasons.ok())
        for (const db::Row& v : reasons.rows) r.voidReasons.push_back(v.text(u"VOID_REASON"));
    // A single fallback reason keeps rnd.pick(r.voidReasons) valid on a database with no reasons.
    if (r.voidReasons.empty()) r.voidReasons.push_back(QStringLiteral("Customer Complaint"));

    const db::Result types = d.query(QStringLiteral("SELECT * FROM ORDER_TYPES ORDER BY POSITION"));
    if (types.ok())
        for (const db::Row& t : types.rows)
            if (!t.yesNo(u"DISABLED")) r.orderTypes << t.text(u"ORDER_TYPE");
    if (r.orderTypes.isEmpty()) r.orderTypes << QStringLiteral("DINE IN");

    // Numbers go on from the highest in use, live or archived.
    const auto highest = [&d](const char* column, const char* table) {
        // Yields 0 when the query fails or returns no row, so an empty database starts numbering
        // at 1.
        const db::Result m = d.query(
            QStringLiteral("SELECT MAX(%1) AS N FROM %2").arg(QLatin1StringView(column), QLatin1StringView(table)));
        return m.ok() && m.first() ? m.first()->integer(u"N") : 0;
    };
    r.firstCheck =
        1 + std::max(highest("CHECK_ID", "GUEST_CHECK_MASTER"), highest("CHECK_ID", "GUEST_CHECK_MASTER_CLOSED"));
    r.firstLine = 1 + std::max(highest("ID", "GUEST_CHECK_DETAILS"), highest("ID", "GUEST_CHECK_DETAILS_CLOSED"));
    return std::nullopt;
}

// ---- one day ----------------------------------------------------------------------

struct Shift {
    // Points into Restaurant::staff. Each shift becomes one TIME_SHEET row.
    const Staff* who;
    QDateTime start, end;
};

struct Line {
    const Sellable* what;
    // A literal string, copied into ITEM_TYPE with fromLatin1 when the row is written.
    const char* type;  // REGULAR, MODIFIER, BAR_MENU_ITEM
    // Set by fillLines's add from the line count, so it matches the 1-based LIST_INDEX that
    // writeDay gives the item's own line.
    int boundTo;       // LIST_INDEX of a modifier's item, else 0
};

struct Check {
    QDateTime opened, closed;
    QString orderType;
    int guests = 1;
    // Written to CUSTOMER_ID: 1 for dine-in, 2 for take-out and drive-thru, or 3 to 8 for
    // delivery.
    qint64 customer = 1;
    QString table;
    // An index into Restaurant::terminals and into writeDay's drawers, which are kept in the same
    // order.
    int terminal = 0;
    const Staff* server = nullptr;
    bool voided = false;
    std::vector<Line> lines;
};

// Minutes after midnight at which a check is opened: a lunch and a dinner peak
// over a steady trickle, between 10:30 and 22:30.
int openingMinute(Random& rnd)
{
    // Rejection sampling: a draw outside the opening hours is thrown away and drawn again, so peak
    // tails never spill before 10:30 or past 22:30.
    for (;;) {
        const double p = rnd.uniform();
        // 36% of checks fall around 12:30 (spread 45 minutes), 46% around 19:15 (spread 65
        // minutes), and 18% are spread evenly over the 720 minutes from 10:30.
        const double m = p < 0.36   ? rnd.normal(12 * 60 + 30, 45)
                         : p < 0.82 ? rnd.normal(19 * 60 + 15, 65)
                                    : rnd.uniform() * 720 + 630;
        if (m >= 630 && m < 1350) return static_cast<int>(m);
    }
}

// Each employee works five days a week, the days off depending on who it is.
// Servers work a lunch and a dinner shift, the others one shift.
std::vector<Shift> shiftsOf(const Restaurant& r, QDate day, Random& rnd)
{
    std::vector<Shift> out;
    // Qt numbers days 1 (Monday) to 7 (Sunday). Subtracting 1 makes it match the off-day
    // arithmetic below.
    const int weekday = day.dayOfWeek() - 1;  // Monday 0
    // Moves a clock time by up to jitter minutes either way and adds random seconds. For example,
    // at(600, 8) falls between 09:52:00 and 10:08:59.
    const auto at = [&](int minute, int jitter) {
        return QDateTime(day, QTime(0, 0))
            .addSecs(static_cast<qint64>(minute + rnd.between(-jitter, jitter)) * 60 + rnd.between(0, 59));
    };
    for (std::size_t i = 0; i < r.staff.size(); ++i) {
        const Staff& s = r.staff[i];
        // Each person's two days off follow from their position in the staff list. With i = 2, off
        // is 6, so they skip Sunday (6) and Monday (0).
        const int off = static_cast<int>((i * 3) % 7);
        if (weekday == off || weekday == (off + 1) % 7) continue;
        if (s.job == u"SERVER") {
            // Braced initialisation evaluates its items left to right, so start is always drawn
            // before end and the random sequence stays the same on any compiler.
            out.push_back({&s, at(10 * 60 + 45, 8), at(15 * 60 + 15, 15)});
            out.push_back({&s, at(16 * 60 + 45, 8), at(23 * 60 + 10, 15)});
        } else if (s.job == u"BARTENDER") {
            out.push_back({&s, at(15 * 60 + 45, 8), at(23 * 60 + 30, 10)});
        } else if (s.job == u"CASHIER") {
            out.push_back({&s, at(10 * 60 + 15, 8), at(18 * 60 + 45, 15)});
        } else {
            // Managers, and any job not listed above, work one day shift from about 9:30 to 18:00.
            out.push_back({&s, at(9 * 60 + 30, 10), at(18 * 60, 20)});
        }
    }
    return out;
}

// Who writes a check opened at `when`: someone of the right job on shift then,
// else anyone on shift, else anyone.
const Staff* serverFor(const Restaurant& r, const std::vector<Shift>& shifts, const QDateTime& when, bool dineIn,
                       Random& rnd)
{
    // Two candidate lists: fit holds those on shift whose job suits the order type, and any holds
    // everyone on shift.
    std::vector<const Staff*> fit, any;
    for (const Shift& s : shifts) {
        // A shift covers when on both ends, so a check opened at the exact start or end still
        // finds the worker.
        if (when < s.start || when > s.end) continue;
        any.push_back(s.who);
        const bool serves = s.who->job == u"SERVER" || s.who->job == u"BARTENDER";
        // Dine-in checks go to servers and bartenders. Every other order type goes to cashiers and
        // managers.
        if (dineIn ? serves : s.who->job == u"CASHIER" || s.who->job == u"MANAGER") fit.push_back(s.who);
    }
    if (!fit.empty()) return rnd.pick(fit);
    if (!any.empty()) return rnd.pick(any);
    // No one on shift, for example before the first jittered start, so any employee is taken.
    return &r.staff[static_cast<std::size_t>(rnd.between(0, static_cast<int>(r.staff.size()) - 1))];
}

// An item with its modifiers: one of each required group, now and then one of
// an optional group.
std::vector<Line> withModifiers(const Restaurant& r, const Sellable& item, Random& rnd)
{
    // The item comes first, and its modifiers follow it in the order of the item's groups.
    std::vector<Line> out{{&item, "REGULAR", 0}};
    for (int number : item.groups) {
        const ModifierGroup* g = r.group(number);
        // A group missing from the restaurant is skipped. Otherwise a required group always adds
        // one modifier, and an optional one adds one 20% of the time.
        if (g && (g->required || rnd.chance(0.2))) out.push_back({&rnd.pick(g->modifiers), "MODIFIER", 0});
    }
    return out;
}

void fillLines(const Restaurant& r, Check& c, Random& rnd)
{
    // The comparison ignores case, because the order type may have been replaced by the database's
    // own spelling.
    const bool dineIn = c.orderType.compare(u"DINE IN", Qt::CaseInsensitive) == 0;
    // The line count grows with the party and stays between 4 and 12. Two guests give 7 plus -1 to
    // 2, so 6 to 9 lines; six guests give 15 or more, clamped to 12.
    const int target = std::clamp(3 + 2 * c.guests + rnd.between(-1, 2), 4, 12);
    std::vector<std::vector<Line>> wishes;  // in the order the server keys them
    for (int g = 0; g < c.guests; ++g) {
        // Bar drinks only go to dine-in guests, with a 35% chance each. Otherwise a guest takes a
        // regular drink 80% of the time.
        if (dineIn && !r.bar.empty() && rnd.chance(0.35))
            wishes.push_back({{&rnd.pick(r.bar), "BAR_MENU_ITEM", 0}});
        else if (rnd.chance(0.8))
            wishes.push_back({{&rnd.pick(r.drinks), "REGULAR", 0}});
    }
    // Up to half the party, rounded up, in appetizers. Three guests, for example, give 0 to 2.
    for (int a = rnd.between(0, (c.guests + 1) / 2); a > 0; --a)
        wishes.push_back(withModifiers(r, rnd.pick(r.appetizers), rnd));
    for (int g = 0; g < c.guests; ++g)
        wishes.push_back(withModifiers(r, g >= 2 && rnd.chance(0.3) ? rnd.pick(r.kids) : rnd.pick(r.mains), rnd));
    for (int s = rnd.between(0, c.guests / 2); s > 0; --s) wishes.push_back(withModifiers(r, rnd.pick(r.sides), rnd));
    for (int d = rnd.between(0, c.guests / 2 + 1); d > 0; --d)
        wishes.push_back(withModifiers(r, rnd.pick(r.desserts), rnd));

    // The group is taken by value so it can be cut down. The item is always kept, and modifiers
    // past the remaining room are dropped.
    const auto add = [&c](std::vector<Line> group, std::size_t room) {
        if (group.size() > room) group.resize(room);  // an item keeps as many modifiers as fit
        // The item's LIST_INDEX is the line count before it is added plus one. Each of its
        // modifiers is bound to that index.
        const int item = static_cast<int>(c.lines.size()) + 1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0) group[i].boundTo = item;
            c.lines.push_back(group[i]);
        }
    };
    // Every wish is drawn before any is cut, so the number of random draws per check does not
    // depend on the target.
    for (std::vector<Line>& w : wishes) {
        const std::size_t size = c.lines.size();
        // Wishes beyond the target are dropped whole, so a small check may lose its desserts or
        // sides.
        if (size >= static_cast<std::size_t>(target)) break;
        add(std::move(w), static_cast<std::size_t>(target) - size);
    }
    while (c.lines.size() < 4) add({{rnd.chance(0.5) ? &rnd.pick(r.sides) : &rnd.pick(r.drinks), "REGULAR", 0}}, 1);
}

std::vector<Check> checksOf(const Restaurant& r, QDate day, int perDay, const std::vector<Shift>& shifts, Random& rnd)
{
    // Monday to Sunday; the mean is 1.
    static constexpr std::array<double, 7> kWeekday = {0.85, 0.9, 0.95, 1.0, 1.15, 1.2, 0.95};
    // The day's count is perDay times the weekday weight times a random factor between 0.92 and
    // 1.08, and is at least 1. At 450 a day, a Saturday gives 540 times that factor, so 497 to 583
    // checks.
    const int count =
        std::max(1, static_cast<int>(std::lround(perDay * kWeekday[static_cast<std::size_t>(day.dayOfWeek() - 1)] *
                                                 (0.92 + 0.16 * rnd.uniform()))));
    std::vector<int> minutes(static_cast<std::size_t>(count));
    for (int& m : minutes) m = openingMinute(rnd);
    // Sorting the opening minutes first makes CHECK_IDs increase with the time each check was
    // opened.
    std::sort(minutes.begin(), minutes.end());

    std::vector<Check> out;
    out.reserve(minutes.size());
    const QDateTime midnight(day, QTime(0, 0));
    for (int minute : minutes) {
        Check c;
        // Random seconds are added to the minute, so two checks opened in the same minute still
        // differ.
        c.opened = midnight.addSecs(static_cast<qint64>(minute) * 60 + rnd.between(0, 59));
        const double kind = rnd.uniform();
        // Cumulative shares: 72% dine-in, 14% take-out, 8% delivery and 6% drive-thru.
        c.orderType = kind < 0.72   ? QStringLiteral("DINE IN")
                      : kind < 0.86 ? QStringLiteral("TAKE-OUT")
                      : kind < 0.94 ? QStringLiteral("DELIVERY")
                                    : QStringLiteral("DRIVE-THRU");
        // An order type the restaurant has not enabled becomes its first enabled type.
        if (!r.has(c.orderType)) c.orderType = r.orderTypes.front();
        const bool dineIn = c.orderType.compare(u"DINE IN", Qt::CaseInsensitive) == 0;
        if (dineIn) {
            static constexpr std::array<int, 10> kParty = {1, 2, 2, 2, 2, 3, 3, 4, 4, 5};
            // 5% of parties have six guests. The rest draw from the table below, which gives two
            // guests 40% of the time, three or four 20% each, and one or five 10% each.
            c.guests = rnd.chance(0.05) ? 6 : kParty[static_cast<std::size_t>(rnd.between(0, 9))];
            c.table = rnd.pick(r.tables);
            c.customer = 1;
        } else {
            // Orders that are not dine-in get no table and are for one guest 70% of the time,
            // otherwise two.
            c.guests = rnd.chance(0.7) ? 1 : 2;
            c.customer = c.orderType.compare(u"DELIVERY", Qt::CaseInsensitive) == 0 ? rnd.between(3, 8) : 2;
        }
        // Dine-in checks stay open 25 to 80 minutes; the others 4 to 20.
        const int minutesOpen = dineIn ? rnd.between(25, 80) : rnd.between(4, 20);
        c.closed = c.opened.addSecs(static_cast<qint64>(minutesOpen) * 60 + rnd.between(0, 59));
        c.terminal = rnd.between(0, static_cast<int>(r.terminals.size()) - 1);
        // The server is chosen after the check's times are drawn and before its lines, which keeps
        // the draw order fixed.
        c.server = serverFor(r, shifts, c.opened, dineIn, rnd);
        // About 1.2% of checks are voided. Their lines are still written.
        c.voided = rnd.chance(0.012);
        fillLines(r, c, rnd);
        out.push_back(std::move(c));
    }
    return out;
}

// Cash handed over for a total: exact, or the next dollar, five, ten or twenty.
Money tendered(Money total, Random& rnd)
{
    static constexpr std::array<std::int64_t, 5> kSteps = {1, 100, 500, 1000, 2000};  // cents
    const std::int64_t step = kSteps[static_cast<std::size_t>(rnd.between(0, 4))];
    const std::int64_t cents = total.cents();
    // Rounds the total up to the drawn step in cents. For example, 12.34 with a five-dollar step
    // gives (1234 + 499) / 500 * 500 = 1500, so 15.00. A step of 1 leaves the total exact.
    return Money::fromCents((cents + step - 1) / step * step);
}

struct Counts {
    qint64 checks = 0, voided = 0, lines = 0, operations = 0, zouts = 0, shifts = 0;
    // Voided checks are already counted in checks, so they are not added again here.
    qint64 rows() const { return checks + lines + operations + zouts + shifts; }
};

// The column names, made once.
struct Names {
    QString master = QStringLiteral("GUEST_CHECK_MASTER_CLOSED"),
            details = QStringLiteral("GUEST_CHECK_DETAILS_CLOSED");
    QString checkId = QStringLiteral("CHECK_ID"), customerId = QStringLiteral("CUSTOMER_ID"),
            tableString = QStringLiteral("TABLE_STRING"), terminalId = QStringLiteral("TERMINAL_ID"),
            voidCol = QStringLiteral("VOID"), voidReason = QStringLiteral("VOID_REASON"),
            guests = QStringLiteral("GUESTS"), userId = QStringLiteral("USER_ID"), date = QStringLiteral("DATE"),
            split = QStringLiteral("SPLIT"), orderType = QStringLiteral("ORDER_TYPE"),
            transactionType = QStringLiteral("TRANSACTION_TYPE"), transactionCode = QStringLiteral("TRANSACTION_CODE"),
            closed = QStringLiteral("CLOSED"), timeClosed = QStringLiteral("TIME_CLOSED"),
            amtTendered = QStringLiteral("AMT_TENDERED"), subTotal = QStringLiteral("SUB_TOTAL"),
            tax = QStringLiteral("TAX"), discount = QStringLiteral("DISCOUNT"), coupon = QStringLiteral("COUPON"),
            lastUpdate = QStringLiteral("LAST_UPDATE"), voidedBy = QStringLiteral("VOIDED_BY");
    QString id = QStringLiteral("ID"), checkTime = QStringLiteral("CHECK_TIME"), itemName = QStringLiteral("ITEM_NAME"),
            itemId = QStringLiteral("ITEM_ID"), listIndex = QStringLiteral("LIST_INDEX"),
            price = QStringLiteral("PRICE"), itemType = QStringLiteral("ITEM_TYPE"),
            taxType = QStringLiteral("TAX_TYPE"), boundItem = QStringLiteral("BOUND_ITEM"),
            takeOut = QStringLiteral("TAKE_OUT");
    // The operations log's check id column is written with the check number as text.
    QString operations = QStringLiteral("OPERATIONS"), opCheck = QStringLiteral("check_id"),
            action = QStringLiteral("Action"), timeDate = QStringLiteral("TIME_DATE"),
            newCheck = QStringLiteral("NEW_GUEST_CHECK"), cashOut = QStringLiteral("CASH OUT - CASH TRANSACTION"),
            cash = QStringLiteral("CASH");
    QString zOut = QStringLiteral("Z_OUT"), zDate = QStringLiteral("Z_DATE"), zSubTotal = QStringLiteral("Z_SUBTOTAL"),
            zTax = QStringLiteral("Z_TAX"), zCount = QStringLiteral("Z_CHECK_COUNT");
    QString timeSheet = QStringLiteral("TIME_SHEET"), shiftStart = QStringLiteral("shift_start"),
            shiftEnd = QStringLiteral("shift_end");
};

QVariant money(Money m)
{
    // QVariant::fromValue keeps the Money type itself in the field rather than a plain number.
    return QVariant::fromValue(m);
}

// Writes one day inside the caller's transaction; false at the first failure.
bool writeDay(db::Database& d, const Restaurant& r, const Names& n, QDate day, const std::vector<Shift>& shifts,
              const std::vector<Check>& checks, qint64& nextCheck, qint64& nextLine, Random& rnd, Counts& counts)
{
    // Takings per terminal, summed only over checks that are not voided. They become that
    // terminal's Z_OUT row.
    struct Drawer {
        Money subTotal, tax;
        int count = 0;
    };
    std::vector<Drawer> drawers(static_cast<std::size_t>(r.terminals.size()));
    // An empty QVariant, written wherever a column is left empty.
    const QVariant null;
    for (const Check& c : checks) {
        // The counters are advanced even if a later insert fails; main puts them back when the
        // day's transaction fails.
        const qint64 checkId = nextCheck++;
        Money subTotal, tax;
        for (const Line& l : c.lines) {
            subTotal += l.what->price;
            tax += l.what->tax;
        }
        const QVariant user(c.server->id);
        // The braced list is evaluated in order, so the void reason is drawn before the tendered
        // amount. The random sequence stays fixed.
        const db::Fields master = {
            {n.checkId, checkId},
            {n.customerId, c.customer},
            {n.tableString, c.table.isEmpty() ? null : QVariant(c.table)},
            {n.terminalId, r.terminals[c.terminal]},
            {n.voidCol, c.voided},
            {n.voidReason, c.voided ? QVariant(rnd.pick(r.voidReasons)) : null},
            {n.guests, c.guests},
            {n.userId, user},
            {n.date, c.opened},
            {n.split, false},
            {n.orderType, c.orderType},
            {n.transactionType, c.voided ? null : QVariant(n.cash)},
            {n.transactionCode, null},
            {n.closed, true},
            {n.timeClosed, c.closed},
            {n.amtTendered, money(c.voided ? Money() : tendered(subTotal + tax, rnd))},
            {n.subTotal, money(subTotal)},
            {n.tax, money(tax)},
            {n.discount, money(Money())},
            {n.coupon, money(Money())},
            {n.lastUpdate, c.closed},
            {n.voidedBy, c.voided ? QVariant(r.manager) : null},
        };
        if (!d.insert(n.master, master).ok()) return false;
        // Every line of a check that is not dine-in is marked TAKE_OUT; dine-in lines leave the
        // column empty.
        const QVariant takeOut =
            c.orderType.compare(u"DINE IN", Qt::CaseInsensitive) == 0 ? null : QVariant(QStringLiteral("TAKE_OUT"));
        int index = 0;
        for (const Line& l : c.lines) {
            const db::Fields line = {
                {n.id, nextLine++},
                {n.checkTime, c.opened},
                {n.checkId, checkId},
                {n.itemName, l.what->name},
                {n.itemId, l.what->id},
                {n.listIndex, ++index},
                {n.price, money(l.what->price)},
                {n.itemType, QString::fromLatin1(l.type)},
                {n.tax, money(l.what->tax)},
                {n.taxType, l.what->taxType},
                {n.boundItem, l.boundTo},
                {n.takeOut, takeOut},
            };
            if (!d.insert(n.details, line).ok()) return false;
        }
        // After the loop, index holds the number of lines written for this check.
        counts.lines += index;
        const QString number = QString::number(checkId);
        if (!d.insert(n.operations,
                      {{n.userId, user}, {n.opCheck, number}, {n.action, n.newCheck}, {n.timeDate, c.opened}})
                 .ok())
            return false;
        ++counts.operations;
        // A voided check gets only its NEW_GUEST_CHECK entry and adds nothing to its terminal's
        // drawer.
        if (!c.voided) {
            if (!d.insert(n.operations,
                          {{n.userId, user}, {n.opCheck, number}, {n.action, n.cashOut}, {n.timeDate, c.closed}})
                     .ok())
                return false;
            ++counts.operations;
            Drawer& drawer = drawers[static_cast<std::size_t>(c.terminal)];
            drawer.subTotal += subTotal;
            drawer.tax += tax;
            ++drawer.count;
        }
        ++counts.checks;
        if (c.voided) ++counts.voided;
    }
    for (qsizetype t = 0; t < r.terminals.size(); ++t) {
        const Drawer& drawer = drawers[static_cast<std::size_t>(t)];
        // Z_OUT times run from 23:50 at one minute per terminal, and wrap after ten: terminal 10
        // closes at 23:50 again.
        const QDateTime when(day, QTime(23, 50 + static_cast<int>(t % 10), rnd.between(0, 59)));
        if (!d.insert(n.zOut, {{n.zDate, when},
                               {n.terminalId, r.terminals[t]},
                               {n.zSubTotal, drawer.subTotal.toText()},
                               {n.zTax, drawer.tax.toText()},
                               {n.zCount, QString::number(drawer.count)},
                               {n.userId, r.manager}})
                 .ok())
            return false;
        ++counts.zouts;
    }
    // One TIME_SHEET row is written per shift, so a server working both shifts gets two rows that
    // day.
    for (const Shift& s : shifts) {
        if (!d.insert(n.timeSheet, {{n.userId, s.who->id}, {n.shiftStart, s.start}, {n.shiftEnd, s.end}}).ok())
            return false;
        ++counts.shifts;
    }
    return true;
}

// New checks are numbered past the archive: the live counters move up to it.
db::Status raiseLiveCounters(db::Database& d, qint64 nextCheck, qint64 nextLine)
{
    // Both counters are moved in one transaction, so either both are raised or neither is.
    return d.transaction([&](db::Database& t) {
        const std::array<std::pair<const char*, qint64>, 2> counters = {
            {{"GUEST_CHECK_MASTER", nextCheck}, {"GUEST_CHECK_DETAILS", nextLine}}};
        for (const auto& [table, next] : counters) {
            const QString name = QString::fromLatin1(table);
            if (t.engine() == db::Engine::SQLite) {
                // Adds a sequence row starting at 0 when the table has none yet, so the UPDATE
                // below has something to raise.
                if (!t.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, 0 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
                            {name, name})
                         .ok())
                    return false;
                // seq only ever goes up. With nextCheck 5001, seq becomes 5000 unless it is
                // already higher, and the next AUTOINCREMENT id is then 5001.
                if (!t.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                            {next - 1, name, next - 1})
                         .ok())
                    return false;
            } else {
                // The sequence behind the table's counter column is found by name through
                // pg_get_serial_sequence.
                const tamzo::schema::Table* def = tamzo::schema::findTable(name);
                const QString sequence = QStringLiteral("pg_get_serial_sequence('%1', '%2')")
                                             .arg(name.toLower(), def->counterColumn().toLower());
                // nextval consumes one value, and GREATEST keeps the sequence from going back. The
                // is_called flag false makes the next nextval return exactly that value. With next
                // at 5001 and the sequence at 120, the next id is 5001; if the sequence is already
                // at 9000, it stays there.
                if (!t.query(QStringLiteral("SELECT setval(%1, GREATEST(CAST(? AS BIGINT), nextval(%1)), false)")
                                 .arg(sequence),
                             {next})
                         .ok())
                    return false;
            }
        }
        return true;
    });
}

int usage(const char* problem)
{
    // Exit code 2 means a usage error. Failures after the arguments have been accepted return 1.
    if (problem) std::fprintf(stderr, "tamzo-gen-history: %s\n", problem);
    std::fputs(
        "usage: tamzo-gen-history FOLDER | --postgres CONNINFO [--days N] [--checks N] [--end YYYY-MM-DD] [--seed N]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's own name is dropped, so only options and the folder are left.
    QStringList args = app.arguments().mid(1);
    int days = 365;
    int perDay = 450;
    std::uint64_t seed = 20240101;
    QDate end = QDate::currentDate().addDays(-1);
    std::optional<db::ConnectionInfo> info;
    QString folder;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option given as the last argument has no value. It then falls through to the
        // "unexpected argument" branch.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == u"--postgres" && hasValue) {
            QString error;
            info = db::ConnectionInfo::fromConninfo(args[++i], &error);
            if (!info) return usage(qPrintable(error));
        } else if (a == u"--days" && hasValue) {
            days = args[++i].toInt(&ok);
            ok = ok && days > 0;
        } else if (a == u"--checks" && hasValue) {
            perDay = args[++i].toInt(&ok);
            ok = ok && perDay > 0;
        } else if (a == u"--seed" && hasValue) {
            // Any unsigned 64-bit number is accepted as a seed.
            seed = args[++i].toULongLong(&ok);
        } else if (a == u"--end" && hasValue) {
            // Only an ISO date such as YYYY-MM-DD parses; anything else gives an invalid date and
            // "bad value".
            end = QDate::fromString(args[++i], Qt::ISODate);
            ok = end.isValid();
        } else if (!a.startsWith(u"--") && folder.isEmpty()) {
            folder = a;
        } else {
            return usage(qPrintable(QStringLiteral("unexpected argument %1").arg(a)));
        }
        if (!ok) return usage(qPrintable(QStringLiteral("bad value for %1").arg(a)));
    }
    // The test holds when both a folder and --postgres are given, or neither, so exactly one must
    // be given.
    if (info.has_value() == !folder.isEmpty()) return usage("give a FOLDER or --postgres CONNINFO");
    QString file;
    if (!info) {
        // The folder is the installation folder: the database file lives in its DATA subfolder.
        file = QDir(folder).filePath(QStringLiteral("DATA/POS.DBX"));
        if (!QFileInfo::exists(file)) return usage(qPrintable(QStringLiteral("%1 does not exist").arg(file)));
        info = db::ConnectionInfo::sqlite(file);
    }

    db::Database database(*info);
    if (const db::Status s = database.open(); !s) {
        std::fprintf(stderr, "tamzo-gen-history: %s\n", qPrintable(s.message));
        return 1;
    }
    Restaurant restaurant;
    if (const auto problem = readRestaurant(database, restaurant)) {
        std::fprintf(stderr, "tamzo-gen-history: %s\n", qPrintable(*problem));
        return 1;
    }

    const Names names;
    Random rnd(seed);
    Counts counts;
    qint64 nextCheck = restaurant.firstCheck;
    qint64 nextLine = restaurant.firstLine;
    QElapsedTimer clock;
    clock.start();
    // The range includes both ends, so days = 1 writes only the end day.
    const QDate first = end.addDays(1 - days);
    // One Random runs across all days in date order. The same days, end, seed and database
    // therefore give the same rows, but changing --days shifts every later day's values.
    for (QDate day = first; day <= end; day = day.addDays(1)) {
        // Shifts are drawn before the day's checks, because servers are chosen from the shifts.
        const std::vector<Shift> shifts = shiftsOf(restaurant, day, rnd);
        const std::vector<Check> checks = checksOf(restaurant, day, perDay, shifts, rnd);
        const Counts before = counts;
        const qint64 checkBefore = nextCheck, lineBefore = nextLine;
        // The whole day is committed or rolled back as one transaction, so a failed insert leaves
        // none of that day's rows behind.
        const db::Status s = database.transaction([&](db::Database& d) {
            return writeDay(d, restaurant, names, day, shifts, checks, nextCheck, nextLine, rnd, counts);
        });
        if (!s) {
            counts = before;
            nextCheck = checkBefore;
            nextLine = lineBefore;
            std::fprintf(stderr, "tamzo-gen-history: %s: %s\n", qPrintable(day.toString(Qt::ISODate)),
                         qPrintable(s.message));
            return 1;
        }
        // A progress line goes out on the last day of each month and on the end day. The totals in
        // it are cumulative.
        if (day == end || day.addDays(1).month() != day.month())
            std::fprintf(stderr, "tamzo-gen-history: %s done: %lld checks, %lld lines, %.1f s\n",
                         qPrintable(day.toString(u"yyyy-MM")), static_cast<long long>(counts.checks),
                         static_cast<long long>(counts.lines), clock.elapsed() / 1000.0);
    }
    // Run after every day is written, so checks the program opens later are numbered past all
    // archived ones.
    if (const db::Status s = raiseLiveCounters(database, nextCheck, nextLine); !s) {
        std::fprintf(stderr, "tamzo-gen-history: moving the check counters: %s\n", qPrintable(s.message));
        return 1;
    }
    // The archive's daily sales summary, as the drawer resets would have left it.
    if (const db::Status s = tamzo::schema::rebuildSalesSummary(database); !s) {
        std::fprintf(stderr, "tamzo-gen-history: summing the archived sales: %s\n", qPrintable(s.message));
        return 1;
    }
    const double seconds = clock.elapsed() / 1000.0;

    qint64 bytes = 0;
    if (database.engine() == db::Engine::SQLite) {
        // TRUNCATE copies the write-ahead log into the main file and empties the log before the
        // size is measured.
        database.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        database.close();
        // The size is the main file plus any write-ahead log left after the checkpoint.
        for (const char* suffix : {"", "-wal"}) bytes += QFileInfo(file + QLatin1StringView(suffix)).size();
    } else {
        // On PostgreSQL the size is the server's figure for this database. It stays 0 if the query
        // fails.
        const db::Result size = database.query(QStringLiteral("SELECT pg_database_size(current_database()) AS N"));
        if (size.ok() && size.first()) bytes = size.first()->integer(u"N");
    }

    std::printf("days %d (%s to %s), seed %llu\n", days, qPrintable(first.toString(Qt::ISODate)),
                qPrintable(end.toString(Qt::ISODate)), static_cast<unsigned long long>(seed));
    std::printf("GUEST_CHECK_MASTER_CLOSED   %9lld (%lld voided)\n", static_cast<long long>(counts.checks),
                static_cast<long long>(counts.voided));
    std::printf("GUEST_CHECK_DETAILS_CLOSED  %9lld\n", static_cast<long long>(counts.lines));
    std::printf("OPERATIONS                  %9lld\n", static_cast<long long>(counts.operations));
    std::printf("Z_OUT                       %9lld\n", static_cast<long long>(counts.zouts));
    std::printf("TIME_SHEET                  %9lld\n", static_cast<long long>(counts.shifts));
    // The rate counts only the rows written here. The time also covers moving the counters and
    // rebuilding the summary.
    std::printf("rows %lld in %.1f s (%.0f rows/s)\n", static_cast<long long>(counts.rows()), seconds,
                counts.rows() / seconds);
    // bytes / 1048576 converts the size to MiB; the database is named by its connection
    // description.
    std::printf("database %s: %.1f MiB\n", qPrintable(info->describe()), bytes / 1048576.0);
    return 0;
}
