/*
 * Builds the back office's sales reports as slip text and as a table, charts them, exports a table
 * as CSV and deletes voided checks. buildReport creates a Reader over the period and writes the
 * restaurant header into a Lines buffer. It then hands the buffer to one body function per
 * ReportKind; each body both appends slip lines and fills report.table. Last it adds the footer.
 * The Reader keeps the first failed statement's error, which becomes report.error and decides
 * report.ok. documentOf prints the text and adds the chart that chartOf derives from the table,
 * drawn by paintChart through chartPicture.
 */
#include "backoffice/service/reports.h"

#include "core/logs.h"
#include "printing/layout.h"
#include "schema/reportsql.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <map>

namespace tamzo::backoffice {

namespace reports_detail {

using printing::LineWidth;
namespace sql = schema::reportsql;

// A fixed US English locale, built once, so the dates and times in a report do not follow the
// machine's locale.
const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The report's lines as the slip printer lays them out.
class Lines {
public:
    // Lines gathers the report one line at a time. c and e lay text out at report width through
    // the printing helpers; raw and blank add lines unchanged.
    void c(const QString& text) { lines_ << printing::center_line(text, LineWidth::Report); }
    void e(const QString& left, const QString& right)
    {
        lines_ << printing::expand_line(left, right, LineWidth::Report);
    }
    void raw(const QString& line) { lines_ << line; }
    void blank(int n)
    {
        for (int i = 0; i < n; ++i) lines_ << QString();
    }
    // rule10 puts ten dashes at the right edge, under the amounts. rules() draws underscores
    // followed by a line of macrons (U+00AF), which together print as a double rule.
    void rule10() { e(QStringLiteral(" "), QStringLiteral("----------")); }
    void rules()
    {
        e(QStringLiteral(" "), QStringLiteral("__________"));
        e(QStringLiteral(" "), QString(10, QChar(0x00AF)));
    }
    // These rules are one space plus 38 characters, added raw so they are not re-centered.
    void dash38() { raw(u' ' + QString(38, u'-')); }
    void star38() { raw(u' ' + QString(38, u'*')); }
    // A block's caption between two rules of 38 characters.
    void boxed(const QString& caption, bool stars)
    {
        stars ? star38() : dash38();
        c(caption);
        stars ? star38() : dash38();
    }
    // Gives an empty string when nothing was written; otherwise every line, the last included,
    // ends in a newline.
    QString text() const { return lines_.isEmpty() ? QString() : lines_.join(u'\n') + u'\n'; }

private:
    QStringList lines_;
};

QString currency(Money m)
{
    return m.toText();
}

// The amount in the currency format without its currency sign ("1,234.50",
// "-0.05").
QString unsigned_(Money m)
{
    QString text = m.toText();
    // Removes whatever symbol the Money text locale uses, then the blanks left around it.
    text.remove(Money::textLocale().currencySymbol(QLocale::CurrencySymbol));
    return text.trimmed();
}

QString plain(Money m)
{
    // Rounds to the cent first; table cells and the revenue figures use this form.
    return m.roundedToCent().toPlain2();
}

// The statements of a report run over its checks: the scope and the period's
// two values after any of the statement's own. The first refusal is kept.
class Reader {
public:
    // For current sales, previous is false and no period values are bound, so each statement takes
    // only its own parameters. For previous sales the range runs from midnight of from up to, but
    // not including, midnight after to. So from 3/1 to 3/2 binds 3/1 00:00 and 3/3 00:00.
    Reader(db::Database& db, const ReportPeriod& period) : db_(db)
    {
        scope_.archive = period.previous;
        scope_.period = period.previous;
        if (period.previous) {
            period_ = {QDateTime(period.from, QTime(0, 0)), QDateTime(period.to.addDays(1), QTime(0, 0))};
        }
    }
    sql::Scope scope() const { return scope_; }
    db::Engine engine() const { return db_.engine(); }
    db::Result run(const QString& statement, db::Params own = {})
    {
        // The period values go after the statement's own, matching statements whose period
        // placeholders come last.
        for (const QVariant& v : period_) own.push_back(v);
        db::Result r = db_.query(statement, own);
        // Only the first failure is kept, and the result is still returned so the body goes on.
        // Statements run through database() directly never reach this record.
        if (!r.ok() && error_.isEmpty()) error_ = db_.lastError();
        return r;
    }
    db::Database& database() { return db_; }
    const QString& error() const { return error_; }

private:
    db::Database& db_;
    sql::Scope scope_;
    db::Params period_;
    QString error_;
};

struct HourRow {
    int checks = 0;
    Money total;
    std::optional<qint64> guests;
};

// The hours with sales, by their value: a row without an hour (a check with
// no date) is left out.
std::map<int, HourRow> readHours(Reader& r)
{
    // Keyed by hour, so iteration runs from the earliest hour to the latest. A repeated hour
    // overwrites the earlier row.
    std::map<int, HourRow> hours;
    for (const db::Row& row : r.run(sql::byHour(r.engine(), r.scope())).rows) {
        if (row.isNull(u"HOUR_OF_DAY")) continue;
        const int hour = static_cast<int>(row.integer(u"HOUR_OF_DAY"));
        HourRow h{static_cast<int>(row.integer(u"check_count")), row.money(u"Total"), std::nullopt};
        // A null guest count stays nullopt. The revenue block shows it blank and the totals count
        // it as 0.
        if (!row.isNull(u"guest_count")) h.guests = row.integer(u"guest_count");
        hours[hour] = h;
    }
    return hours;
}

qint64 readVoids(Reader& r)
{
    const db::Result res = r.run(sql::voidCount(r.engine(), r.scope()));
    // Gives 0 when the statement fails or returns no row; the Reader has already recorded any
    // failure.
    return res.ok() && !res.empty() ? res.rows.front().integer(u"N") : 0;
}

void header(Reader& r, Lines& out, const QString& title, bool stars, const QDateTime& now)
{
    // Read directly rather than through the Reader, so a failure here never sets report.error.
    // Without the row, the date and the title are skipped along with the address.
    const std::optional<db::Row> prefs = r.database().queryRow(QStringLiteral("SELECT * FROM PREFERENCES"));
    // Without the restaurant's row the report starts with its body.
    if (!prefs) return;
    for (const QString& line : printing::restaurantLines(printing::RestaurantAddress::of(*prefs), LineWidth::Report))
        out.raw(line);
    out.blank(2);
    out.c(english().toString(now.date(), QLocale::LongFormat));
    // Category reports frame the title with stars, and all others with dashes.
    const QString rule(38, stars ? u'*' : u'-');
    out.c(rule);
    out.c(title.toUpper());
    out.c(rule);
}

void footer(Lines& out, const QDateTime& now)
{
    out.c(QStringLiteral("Report Current As Of ") + english().toString(now.time(), QStringLiteral("h:mm:ss AP")));
    out.c(QStringLiteral("*** END OF REPORT ***"));
}

// "First L." of a name.
QString shortName(const QString& first, const QString& last)
{
    // "Ann" and "Lee" give "Ann L."; an empty last name gives "Ann .".
    return first + u' ' + last.left(1) + u'.';
}

// Who worked in the period: the current drawers take today's shifts and
// every shift still open.
void timeCards(Reader& r, Lines& out, const ReportOptions& o)
{
    QString where;
    db::Params params;
    // For previous sales, only shifts starting inside the period are listed. For current sales,
    // shifts started since today's midnight are listed, and the OR adds every open shift whatever
    // day it began. These parameters are bound here directly, so the Reader appends no period
    // values.
    if (o.period.previous) {
        where = QStringLiteral("T.shift_start >= ? AND T.shift_start < ?");
        params = {QDateTime(o.period.from, QTime(0, 0)), QDateTime(o.period.to.addDays(1), QTime(0, 0))};
    } else {
        where = QStringLiteral("T.shift_start >= ? OR T.shift_end IS NULL");
        params = {QDateTime(o.now.date(), QTime(0, 0))};
    }
    const db::Result shifts = r.database().query(
        QStringLiteral("SELECT U.FIRST_NAME, U.LAST_NAME, T.shift_start, T.shift_end FROM TIME_SHEET T "
                       "LEFT JOIN USERS U ON U.USER_ID = T.USER_ID WHERE %1 ORDER BY T.shift_start, T.ID")
            .arg(where),
        params);
    for (const db::Row& s : shifts.rows) {
        const QString who = u' ' + shortName(s.text(u"FIRST_NAME"), s.text(u"LAST_NAME"));
        const QDateTime start = s.dateTime(u"shift_start");
        if (s.isNull(u"shift_end")) {
            out.e(who, QStringLiteral("CLOCKED IN"));
            out.c(english().toString(start.time(), QStringLiteral("h:mm AP")) + QStringLiteral(" - STILL WORKING..."));
        } else {
            // Closed shifts show decimal hours: 8 h 30 min is 30600 s / 3600 = 8.50 HRS.
            const double hours = static_cast<double>(start.secsTo(s.dateTime(u"shift_end"))) / 3600.0;
            out.e(who, QString::number(hours, 'f', 2) + QStringLiteral(" HRS"));
        }
    }
}

// ---- the bodies ------------------------------------------------------------------

void revenue(Reader& r, Lines& out, ReportTable& table, const ReportOptions& o)
{
    Money regular, pizza, bar, delivery;
    for (const db::Row& row : r.run(sql::itemTypes(r.engine(), r.scope())).rows) {
        const QString type = row.text(u"ITEM_TYPE").toUpper();
        const Money sum = row.money(u"SumOfPRICE");
        // Types are upper-cased, so the prefixes match any case. REG and MOD count as regular
        // menu, PIZZA and BAR by prefix, and only an exact SURCHARGE as delivery. Any other type
        // is counted under none of the four.
        if (type.startsWith(u"REG") || type.startsWith(u"MOD"))
            regular += sum;
        else if (type.startsWith(u"PIZZA"))
            pizza += sum;
        else if (type.startsWith(u"BAR"))
            bar += sum;
        else if (type == u"SURCHARGE")
            delivery += sum;
    }
    const db::Result totals = r.run(sql::totals(r.engine(), r.scope()));
    table.header = {QStringLiteral("Figure"), QStringLiteral("Value")};
    // Without a totals row, the figure block and the first nine table rows are left out, while the
    // guest and time-card blocks still follow.
    if (totals.ok() && !totals.empty()) {
        const db::Row& t = totals.rows.front();
        const Money discount = t.money(u"SumOfDiscount");
        out.e(QStringLiteral(" REG MENU:"), plain(regular));
        out.e(QStringLiteral(" PIZZA:"), plain(pizza));
        out.e(QStringLiteral(" BAR:"), plain(bar));
        out.e(QStringLiteral(" DELIVERY:"), plain(delivery));
        out.rule10();
        out.e(QStringLiteral(" NET SUBTOTAL:"), unsigned_(t.money(u"SumOfSUB_TOTAL")));
        out.rule10();
        out.e(QStringLiteral(" TAX COLLECTED:"), unsigned_(t.money(u"SumOfTAX")));
        out.rules();
        out.blank(2);
        out.e(QStringLiteral(" TOTAL ORDER COUNT:"), QString::number(t.integer(u"CountofCHECK_ID")));
        // Discounts print in parentheses, as an amount taken off.
        out.e(QStringLiteral(" TOTAL ITEM DISCOUNTS:"), u'(' + plain(discount) + u')');
        out.blank(1);
        out.boxed(QStringLiteral("TOTAL RECEIPTS"), true);
        out.e(QStringLiteral(" GROSS SALES:"), currency(t.money(u"Total")));
        table.rows = {{QStringLiteral("REG MENU"), plain(regular)},
                      {QStringLiteral("PIZZA"), plain(pizza)},
                      {QStringLiteral("BAR"), plain(bar)},
                      {QStringLiteral("DELIVERY"), plain(delivery)},
                      {QStringLiteral("NET SUBTOTAL"), plain(t.money(u"SumOfSUB_TOTAL"))},
                      {QStringLiteral("TAX COLLECTED"), plain(t.money(u"SumOfTAX"))},
                      {QStringLiteral("TOTAL ORDER COUNT"), QString::number(t.integer(u"CountofCHECK_ID"))},
                      {QStringLiteral("TOTAL ITEM DISCOUNTS"), plain(discount)},
                      {QStringLiteral("GROSS SALES"), plain(t.money(u"Total"))}};
    }
    out.blank(3);
    out.boxed(QStringLiteral("Guest Count Report"), false);
    // Only hours that have sales appear here, unlike the hourly report.
    for (const auto& [hour, h] : readHours(r)) {
        const QString guests = h.guests ? QString::number(*h.guests) : QString();
        out.e(hourLabel(hour), guests);
        // The table label trims hourLabel's padding: hour 13 gives "GUESTS 1PM - 2PM".
        table.rows.push_back({QStringLiteral("GUESTS ") + hourLabel(hour).trimmed(), guests});
    }
    out.rules();
    out.blank(2);
    out.boxed(QStringLiteral("EMPLOYEE TIME CARD ACTIVITIES"), false);
    timeCards(r, out, o);
    out.blank(3);
}

// The closing blocks of the hourly, server, terminal and regular-menu
// reports.
void guestsAndVoids(Lines& out, qint64 guests, qint64 voids, bool stars)
{
    out.blank(2);
    out.boxed(QStringLiteral("GUEST COUNT"), false);
    out.e(QStringLiteral(" TOTAL GUESTS:"), QString::number(guests));
    out.blank(2);
    out.boxed(QStringLiteral("VOIDED GUEST CHECKS"), stars);
    out.e(QStringLiteral(" TOTAL VOIDS:"), QString::number(voids));
}

void hourly(Reader& r, Lines& out, ReportTable& table, const ReportPeriod& period)
{
    out.c(QStringLiteral(" "));
    // Previous sales name their days.
    if (period.previous)
        out.c(QStringLiteral("(Checks of %1 TO %2)")
                  .arg(english().toString(period.from, QStringLiteral("M/d/yyyy")),
                       english().toString(period.to, QStringLiteral("M/d/yyyy"))));
    else
        out.c(QStringLiteral("(Checks closed after the last z-out)"));
    out.c(QStringLiteral(" "));
    const std::map<int, HourRow> hours = readHours(r);
    Money sales;
    qint64 orders = 0;
    qint64 guests = 0;
    table.header = {QStringLiteral("Hour"), QStringLiteral("Checks"), QStringLiteral("Total"),
                    QStringLiteral("Guests")};
    // All 24 hours are listed, with hours that have no sales filled from a default HourRow. The
    // table therefore always has 24 rows.
    for (int hour = 0; hour < 24; ++hour) {
        const auto found = hours.find(hour);
        const HourRow h = found != hours.end() ? found->second : HourRow{};
        out.e(hourLabel(hour) + QStringLiteral("   (") + QString::number(h.checks) + u')', currency(h.total));
        sales += h.total;
        orders += h.checks;
        guests += h.guests.value_or(0);
        table.rows.push_back({hourLabel(hour).trimmed(), QString::number(h.checks), plain(h.total),
                              QString::number(h.guests.value_or(0))});
    }
    out.rule10();
    out.e(QStringLiteral(" TOTAL SALES:"), currency(sales));
    out.rules();
    out.blank(1);
    out.e(QStringLiteral(" TOTAL ORDER COUNT:"), QString::number(orders));
    out.blank(2);
    out.boxed(QStringLiteral("Guest Count Report"), false);
    out.e(QStringLiteral(" TOTAL GUESTS:"), QString::number(guests));
    out.blank(2);
    out.boxed(QStringLiteral("VOIDED GUEST CHECKS"), true);
    out.e(QStringLiteral(" TOTAL VOIDS:"), QString::number(readVoids(r)));
    out.dash38();
    out.blank(1);
}

struct Group {
    QString name;
    Money total;
    qint64 checks = 0;
    qint64 guests = 0;
    std::optional<double> minutes;
};

void groups(Reader& r, Lines& out, ReportTable& table, ReportKind kind)
{
    std::vector<Group> rows;
    // The server and terminal reports each have their own statement. The serving-time report names
    // its groups by terminal, like the terminal report.
    const QString statement = kind == ReportKind::Server     ? sql::byServer(r.engine(), r.scope())
                              : kind == ReportKind::Terminal ? sql::byTerminal(r.engine(), r.scope())
                                                             : sql::servingTime(r.engine(), r.scope());
    for (const db::Row& row : r.run(statement).rows) {
        Group g;
        if (kind == ReportKind::Server) {
            // A server no longer on file keeps the sales under the number.
            g.name = row.isNull(u"LAST_NAME") && row.isNull(u"FIRST_NAME")
                         ? QStringLiteral("UNKNOWN, #%1").arg(row.integer(u"USER_ID"))
                         : row.text(u"LAST_NAME") + QStringLiteral(", ") + row.text(u"FIRST_NAME");
        } else {
            g.name = u' ' + row.text(u"TERMINAL_ID");
        }
        g.total = row.money(u"Total");
        g.checks = row.integer(u"check_count");
        g.guests = row.integer(u"guests_count");
        if (kind == ReportKind::ServingTime && !row.isNull(u"avg_minutes")) g.minutes = row.number(u"avg_minutes");
        rows.push_back(g);
    }
    // Groups are sorted by name, ignoring case. The leading space on terminal names is shared by
    // every name, so it does not change the order.
    std::sort(rows.begin(), rows.end(),
              [](const Group& a, const Group& b) { return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0; });
    Money sales;
    qint64 checks = 0;
    qint64 guests = 0;
    table.header = {kind == ReportKind::Server ? QStringLiteral("Server") : QStringLiteral("Terminal"),
                    QStringLiteral("Checks"), QStringLiteral("Guests"), QStringLiteral("Total")};
    if (kind == ReportKind::ServingTime) table.header << QStringLiteral("Average Minutes To Settle");
    for (const Group& g : rows) {
        out.e(g.name, currency(g.total));
        if (kind == ReportKind::ServingTime)
            out.e(QStringLiteral("   minutes to settle:"),
                  g.minutes ? QString::number(*g.minutes, 'f', 1) : QStringLiteral("-"));
        sales += g.total;
        checks += g.checks;
        guests += g.guests;
        QStringList cells{g.name.trimmed(), QString::number(g.checks), QString::number(g.guests), plain(g.total)};
        if (kind == ReportKind::ServingTime) cells << (g.minutes ? QString::number(*g.minutes, 'f', 1) : QString());
        table.rows.push_back(cells);
    }
    const qint64 voids = readVoids(r);
    // The server report closes with starred voids and a final dash rule; the terminal and
    // serving-time reports put the double rule before the total instead.
    if (kind == ReportKind::Server) {
        out.rule10();
        out.e(QStringLiteral(" TOTAL SALES:"), currency(sales));
        out.rules();
        out.blank(1);
        out.e(QStringLiteral(" TOTAL ORDER COUNT:"), QString::number(checks));
        guestsAndVoids(out, guests, voids, true);
        out.dash38();
        out.blank(1);
        return;
    }
    out.rules();
    out.e(QStringLiteral(" TOTAL SALES:"), currency(sales));
    out.blank(2);
    out.e(QStringLiteral(" TOTAL ORDER COUNT:"), QString::number(checks));
    guestsAndVoids(out, guests, voids, false);
    out.blank(2);
}

struct ItemSale {
    QString category;
    QString name;
    qint64 count = 0;
    Money price;
    Money tax;
};

std::vector<ItemSale> readItems(Reader& r, bool bar)
{
    std::vector<ItemSale> items;
    // The bar flag selects bar items instead of regular-menu items. The rows are then sorted by
    // item name, ignoring case.
    for (const db::Row& row : r.run(sql::itemSales(r.engine(), r.scope(), bar)).rows)
        items.push_back({row.text(u"CATEGORY"), row.text(u"ITEM_NAME"), row.integer(u"CountOfITEM_NAME"),
                         row.money(u"SumOfPRICE"), row.money(u"SumOfTAX")});
    std::sort(items.begin(), items.end(), [](const ItemSale& a, const ItemSale& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return items;
}

void itemsTable(ReportTable& table)
{
    table.header = {QStringLiteral("Category"), QStringLiteral("Item"), QStringLiteral("Count"),
                    QStringLiteral("Sales"), QStringLiteral("Tax")};
}

void itemLine(Lines& out, ReportTable& table, const ItemSale& i, Money& price, Money& tax)
{
    out.e(u' ' + i.name + u'(' + QString::number(i.count) + u')', currency(i.price));
    price += i.price;
    tax += i.tax;
    table.rows.push_back({i.category, i.name, QString::number(i.count), plain(i.price), plain(i.tax)});
}

void salesTotals(Lines& out, Money price, Money tax)
{
    out.e(QStringLiteral(" SUBTOTAL:"), currency(price));
    out.e(QStringLiteral("      TAX:"), currency(tax));
    out.rules();
    out.e(QStringLiteral(" TOTAL SALES:"), currency(price + tax));
}

void regularMenu(Reader& r, Lines& out, ReportTable& table)
{
    itemsTable(table);
    const std::vector<ItemSale> items = readItems(r, false);
    // With no item sales the table keeps only its header, and the text holds just the report
    // header and footer.
    if (items.empty()) return;
    Money price, tax;
    for (const ItemSale& i : items) itemLine(out, table, i, price, tax);
    out.rules();
    salesTotals(out, price, tax);
    qint64 guests = 0;
    // Guests are summed over the hours; hours with a null count add 0.
    for (const auto& [hour, h] : readHours(r)) guests += h.guests.value_or(0);
    guestsAndVoids(out, guests, readVoids(r), false);
    out.blank(2);
}

void category(Reader& r, Lines& out, ReportTable& table, CategoryMenu menu)
{
    itemsTable(table);
    const bool bar = menu == CategoryMenu::Bar;
    // Bar categories must be enabled and menu categories visible. This list is read directly, so
    // its failure never sets report.error.
    const db::Result categories = r.database().query(
        bar ? QStringLiteral("SELECT BAR_CATEGORY AS CATEGORY FROM BAR_CATEGORIES WHERE ENABLED = TRUE")
            : QStringLiteral("SELECT MENU_CATEGORY AS CATEGORY FROM MENU_CATEGORIES WHERE VISIBLE = TRUE"));
    QStringList names;
    for (const db::Row& row : categories.rows) names << row.text(u"CATEGORY");
    // The names are sorted ignoring case, then exact repeats are dropped.
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    std::multimap<QString, ItemSale> byCategory;
    // Keyed by the case-folded category, so "Desserts" items match a "DESSERTS" name. Items under
    // one key keep readItems' name order, because the multimap inserts equal keys in order.
    for (const ItemSale& i : readItems(r, bar)) byCategory.emplace(i.category.toCaseFolded(), i);
    Money price, tax;
    for (const QString& name : names) {
        const auto [first, last] = byCategory.equal_range(name.toCaseFolded());
        // Categories without sales are skipped. Sales in a category missing from the list are
        // neither printed nor added to the totals.
        if (first == last) continue;
        out.blank(2);
        out.c(QString(38, u'-'));
        out.c(name);
        out.c(QString(38, u'-'));
        for (auto it = first; it != last; ++it) itemLine(out, table, it->second, price, tax);
    }
    out.blank(2);
    out.c(QString(38, u'_'));
    out.c(QString(38, QChar(0x00AF)));
    salesTotals(out, price, tax);
    out.blank(1);
}

void voids(Reader& r, Lines& out, ReportTable& table, const ReportPeriod& period)
{
    table.header = {QStringLiteral("Date"),        QStringLiteral("Check ID"),      QStringLiteral("Sub Total"),
                    QStringLiteral("Tax"),         QStringLiteral("Total"),         QStringLiteral("Server"),
                    QStringLiteral("Customer ID"), QStringLiteral("Customer Name"), QStringLiteral("No. Guests"),
                    QStringLiteral("Table"),       QStringLiteral("Void Reason"),   QStringLiteral("Voided By")};
    // DATE is an SQL keyword, so it is quoted the way the current engine needs.
    const QString date = db::Database::quoteIdentifier(QStringLiteral("DATE"), r.engine());
    const QString statement =
        period.previous
            ? QStringLiteral("SELECT * FROM qryVoidsAll WHERE %1 >= ? AND %1 < ? ORDER BY %1, CHECK_ID").arg(date)
            : QStringLiteral("SELECT * FROM qryVoidsCurrent ORDER BY %1, CHECK_ID").arg(date);
    Money sum;
    for (const db::Row& v : r.run(statement).rows) {
        const Money total = v.money(u"TOTAL");
        out.e(QStringLiteral(" #%1 %2").arg(v.integer(u"CHECK_ID")).arg(v.text(u"SERVER")), currency(total));
        if (!v.text(u"VOID_REASON").isEmpty()) out.raw(QStringLiteral("    ") + v.text(u"VOID_REASON"));
        sum += total;
        table.rows.push_back({v.dateTime(u"DATE").toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                              QString::number(v.integer(u"CHECK_ID")), plain(v.money(u"SUB_TOTAL")),
                              plain(v.money(u"TAX")), plain(total), v.text(u"SERVER"),
                              v.isNull(u"CUSTOMER_ID") ? QString() : QString::number(v.integer(u"CUSTOMER_ID")),
                              v.text(u"CUSTOMER_NAME"), QString::number(v.integer(u"GUESTS")), v.text(u"TABLE_STRING"),
                              v.text(u"VOID_REASON"),
                              v.isNull(u"VOIDED_BY") ? QString() : QString::number(v.integer(u"VOIDED_BY"))});
    }
    out.rules();
    // One table row is added per void, so the row count is the number of voids.
    out.e(QStringLiteral(" TOTAL VOIDS:"), QString::number(table.rows.size()));
    out.e(QStringLiteral(" VOIDED AMOUNT:"), currency(sum));
    out.blank(2);
}

void tableSales(Reader& r, Lines& out, ReportTable& table)
{
    struct Row {
        QString table;
        qint64 checks = 0;
        qint64 guests = 0;
        Money total;
    };
    std::vector<Row> rows;
    for (const db::Row& row : r.run(sql::tableSales(r.engine(), r.scope())).rows)
        rows.push_back({row.text(u"TABLE_STRING").trimmed(), row.integer(u"check_count"), row.integer(u"guests_count"),
                        row.money(u"Total")});
    // Numbered tables in their numbers' order, the others after them by name.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        bool aNumber = false;
        bool bNumber = false;
        const int an = a.table.toInt(&aNumber);
        const int bn = b.table.toInt(&bNumber);
        if (aNumber && bNumber) return an < bn;
        if (aNumber != bNumber) return aNumber;
        return QString::compare(a.table, b.table, Qt::CaseInsensitive) < 0;
    });
    table.header = {QStringLiteral("Table"), QStringLiteral("Checks"), QStringLiteral("Guests"),
                    QStringLiteral("Total")};
    Money sales;
    qint64 checks = 0;
    qint64 guests = 0;
    for (const Row& t : rows) {
        const QString name = t.table.isEmpty() ? QStringLiteral("(no table)") : t.table;
        out.e(u' ' + name + QStringLiteral("   (") + QString::number(t.checks) + u')', currency(t.total));
        sales += t.total;
        checks += t.checks;
        guests += t.guests;
        table.rows.push_back({name, QString::number(t.checks), QString::number(t.guests), plain(t.total)});
    }
    out.rules();
    out.e(QStringLiteral(" TOTAL SALES:"), currency(sales));
    out.e(QStringLiteral(" TOTAL ORDER COUNT:"), QString::number(checks));
    out.e(QStringLiteral(" TOTAL GUESTS:"), QString::number(guests));
    out.blank(2);
}

void deliveries(Reader& r, Lines& out, ReportTable& table)
{
    table.header = {QStringLiteral("Date"),    QStringLiteral("Check ID"), QStringLiteral("Customer"),
                    QStringLiteral("Address"), QStringLiteral("Phone"),    QStringLiteral("Delivery Charge"),
                    QStringLiteral("Total")};
    Money sales;
    Money charges;
    qint64 count = 0;
    for (const db::Row& d : r.run(sql::deliveries(r.engine(), r.scope())).rows) {
        const Money total = d.money(u"Total");
        const Money charge = d.money(u"Charge");
        out.e(QStringLiteral(" #%1 %2").arg(d.integer(u"CHECK_ID")).arg(d.text(u"NAME")), currency(total));
        if (!d.text(u"ADDRESS_STREET").isEmpty()) out.raw(QStringLiteral("    ") + d.text(u"ADDRESS_STREET"));
        sales += total;
        charges += charge;
        ++count;
        table.rows.push_back({d.dateTime(u"DATE").toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                              QString::number(d.integer(u"CHECK_ID")), d.text(u"NAME"), d.text(u"ADDRESS_STREET"),
                              d.text(u"PHONE"), plain(charge), plain(total)});
    }
    out.rules();
    out.e(QStringLiteral(" DELIVERIES:"), QString::number(count));
    out.e(QStringLiteral(" DELIVERY CHARGES:"), currency(charges));
    out.e(QStringLiteral(" TOTAL SALES:"), currency(sales));
    out.blank(2);
}

void salesTax(Reader& r, Lines& out, ReportTable& table)
{
    struct Row {
        QString day;
        QString rate;
        Money sales;
        Money tax;
    };
    std::vector<Row> rows;
    for (const db::Row& row : r.run(sql::salesTax(r.engine(), r.scope())).rows)
        rows.push_back({row.text(u"DAY"), row.text(u"TAX_TYPE"), row.money(u"SumOfPRICE"), row.money(u"SumOfTAX")});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Days compare as strings, which is chronological for ISO yyyy-MM-dd text; rates within a
        // day compare ignoring case.
        return a.day != b.day ? a.day < b.day : QString::compare(a.rate, b.rate, Qt::CaseInsensitive) < 0;
    });
    table.header = {QStringLiteral("Day"), QStringLiteral("Tax Rate"), QStringLiteral("Sales"), QStringLiteral("Tax")};
    Money taxed;
    Money tax;
    QString day;
    for (const Row& t : rows) {
        // A day heading prints once each time the day changes, which needs the sort above. A day
        // that does not parse as an ISO date is shown as it stands.
        if (t.day != day) {
            day = t.day;
            const QDate date = QDate::fromString(day, Qt::ISODate);
            out.c(date.isValid() ? english().toString(date, QStringLiteral("ddd M/d/yyyy")) : day);
        }
        const QString rate = t.rate.isEmpty() ? QStringLiteral("(no rate)") : t.rate;
        out.e(u' ' + rate + QStringLiteral(" on ") + currency(t.sales), currency(t.tax));
        taxed += t.sales;
        tax += t.tax;
        table.rows.push_back({day, rate, plain(t.sales), plain(t.tax)});
    }
    out.rules();
    out.e(QStringLiteral(" SALES:"), currency(taxed));
    out.e(QStringLiteral(" TAX COLLECTED:"), currency(tax));
    out.blank(2);
}

QString titleOf(ReportKind kind, CategoryMenu menu)
{
    switch (kind) {
    case ReportKind::Revenue: return QStringLiteral("Revenue Report");
    case ReportKind::Hourly: return QStringLiteral("Sales By Hour");
    case ReportKind::Server: return QStringLiteral("Sales By Server");
    case ReportKind::Terminal: return QStringLiteral("Sales By Terminal");
    case ReportKind::ServingTime: return QStringLiteral("Serving Time Report");
    case ReportKind::RegularMenu: return QStringLiteral("Regular Menu Sales");
    case ReportKind::Category:
        return menu == CategoryMenu::Bar ? QStringLiteral("Sales By Bar Category")
                                         : QStringLiteral("Sales By Menu Category");
    case ReportKind::Voids: return QStringLiteral("Guest Check Voids");
    case ReportKind::TableSales: return QStringLiteral("Table Sales List");
    case ReportKind::Deliveries: return QStringLiteral("Deliveries Log");
    case ReportKind::SalesTax: return QStringLiteral("Sales Tax Log");
    }
    // Reached only for a value outside the enumerators, which gets an empty title.
    return {};
}

}  // namespace reports_detail

QString hourLabel(int hour)
{
    // Hours outside 0 to 23 give an empty label.
    if (hour < 0 || hour > 23) return {};
    const auto twelve = [](int h) -> QString {
        const int shown = h % 12 == 0 ? 12 : h % 12;
        return QString::number(shown) + (h % 24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    };
    // Hour 13 gives " 1PM - 2PM " and hour 23 gives "11PM - 12AM", since h % 24 turns hour 24 into
    // an AM hour.
    return twelve(hour).rightJustified(4) + QStringLiteral(" - ") + twelve(hour + 1).leftJustified(4);
}

QString reportTitle(ReportKind kind, CategoryMenu menu)
{
    return reports_detail::titleOf(kind, menu);
}

QString reportName(ReportKind kind)
{
    switch (kind) {
    case ReportKind::Revenue: return QStringLiteral("revenue");
    case ReportKind::Hourly: return QStringLiteral("hourly");
    case ReportKind::Server: return QStringLiteral("server");
    case ReportKind::Terminal: return QStringLiteral("terminal");
    case ReportKind::ServingTime: return QStringLiteral("serving-time");
    case ReportKind::RegularMenu: return QStringLiteral("regular-menu");
    case ReportKind::Category: return QStringLiteral("category");
    case ReportKind::Voids: return QStringLiteral("voids");
    case ReportKind::TableSales: return QStringLiteral("table-sales");
    case ReportKind::Deliveries: return QStringLiteral("deliveries");
    case ReportKind::SalesTax: return QStringLiteral("sales-tax");
    }
    return {};
}

const std::vector<ReportKind>& allReports()
{
    // The order in which the reports are listed; reportKindOf searches it.
    static const std::vector<ReportKind> all = {
        ReportKind::Revenue,     ReportKind::Hourly,      ReportKind::Server,   ReportKind::Terminal,
        ReportKind::ServingTime, ReportKind::RegularMenu, ReportKind::Category, ReportKind::Voids,
        ReportKind::TableSales,  ReportKind::Deliveries,  ReportKind::SalesTax};
    return all;
}

std::optional<ReportKind> reportKindOf(const QString& name)
{
    // A linear search with a case-sensitive match, so "Revenue" finds nothing and gives nullopt.
    for (ReportKind k : allReports())
        if (reportName(k) == name) return k;
    return std::nullopt;
}

Report buildReport(db::Database& db, ReportKind kind, const ReportOptions& options)
{
    namespace d = reports_detail;
    Report report;
    report.kind = kind;
    report.title = reportTitle(kind, options.menu);
    // A pizza menu has no categories of its own to report.
    if (kind == ReportKind::Category && options.menu == CategoryMenu::Pizza) return report;
    d::Reader reader(db, options.period);
    d::Lines out;
    const bool stars = kind == ReportKind::Category;
    // The header must come before the body, and the footer after it, because Lines only appends.
    d::header(reader, out, report.title, stars, options.now);
    switch (kind) {
    case ReportKind::Revenue: d::revenue(reader, out, report.table, options); break;
    case ReportKind::Hourly: d::hourly(reader, out, report.table, options.period); break;
    case ReportKind::Server:
    case ReportKind::Terminal:
    case ReportKind::ServingTime: d::groups(reader, out, report.table, kind); break;
    case ReportKind::RegularMenu: d::regularMenu(reader, out, report.table); break;
    case ReportKind::Category: d::category(reader, out, report.table, options.menu); break;
    case ReportKind::Voids: d::voids(reader, out, report.table, options.period); break;
    case ReportKind::TableSales: d::tableSales(reader, out, report.table); break;
    case ReportKind::Deliveries: d::deliveries(reader, out, report.table); break;
    case ReportKind::SalesTax: d::salesTax(reader, out, report.table); break;
    }
    d::footer(out, options.now);
    report.text = out.text();
    report.error = reader.error();
    // ok depends only on the Reader's record, so failures of direct queries never clear it.
    report.ok = report.error.isEmpty();
    return report;
}

printing::PrintDocument documentOf(const Report& report)
{
    printing::PrintDocument doc(report.title);
    doc.setFontName(QStringLiteral("COURIER NEW"));
    doc.setFontSize(8);
    QString text = report.text;
    // The final newline is dropped so that split does not yield an empty last line.
    if (text.endsWith(u'\n')) text.chop(1);
    for (const QString& line : text.split(u'\n')) doc.printLine(line);
    // The chart goes below the text. chartPicture gives an empty image when there is nothing to
    // chart.
    doc.printPicture(chartPicture(chartOf(report)));
    return doc;
}

std::vector<ChartBar> chartOf(const Report& report)
{
    // Voids and deliveries list single checks, so they are never charted even though they have a
    // Total column.
    if (report.kind == ReportKind::Voids || report.kind == ReportKind::Deliveries) return {};
    const ReportTable& t = report.table;
    qsizetype valueColumn = -1;
    // The value column is the first of Total, Sales and Value that the header has. Items tables
    // use Sales, the revenue report Value, and the hourly, group and table reports Total.
    for (const char* name : {"Total", "Sales", "Value"}) {
        valueColumn = t.header.indexOf(QString::fromLatin1(name));
        if (valueColumn >= 0) break;
    }
    if (valueColumn < 0) return {};
    std::vector<ChartBar> bars;
    const auto add = [&](const QString& label, Money value) {
        for (ChartBar& b : bars)
            if (b.label == label) return void(b.value += value);
        if (bars.size() < 30) bars.push_back({label, value});
    };
    for (const QStringList& row : t.rows) {
        if (row.size() <= valueColumn) continue;
        // The revenue report charts its four kinds of sales.
        if (report.kind == ReportKind::Revenue && bars.size() == 4) break;
        // Sales-tax bars join day and rate, so each rate on each day gets its own bar.
        const QString label = report.kind == ReportKind::SalesTax ? row.value(0) + u' ' + row.value(1) : row.value(0);
        // A value that does not parse counts as zero.
        add(label, Money::fromDecimal(row.value(valueColumn)).value_or(Money()));
    }
    return bars;
}

void paintChart(QPainter& p, const QRect& area, const std::vector<ChartBar>& bars, QFont font)
{
    p.fillRect(area, Qt::white);
    if (bars.empty()) {
        p.setPen(QColor(0x55, 0x5b, 0x66));
        p.drawText(area, Qt::AlignCenter, QStringLiteral("Nothing to chart"));
        return;
    }
    // In a chartPicture image, 10 bars give a height of 260, so rows are (260 - 16) / 10 = 24 px.
    // The font is 24 - 4 = 20, clamped to 14.
    const int rowHeight = std::max(6, (area.height() - 16) / static_cast<int>(bars.size()));
    font.setPixelSize(std::clamp(rowHeight - 4, 6, 14));
    p.setFont(font);
    const QFontMetrics fm(font);
    int labelWidth = 0;
    for (const ChartBar& b : bars) labelWidth = std::max(labelWidth, fm.horizontalAdvance(b.label));
    // The label column is never wider than a third of the area; longer labels are elided.
    labelWidth = std::min(labelWidth + 12, area.width() / 3);
    const int valueWidth = fm.horizontalAdvance(QStringLiteral("$000,000.00")) + 8;
    Money most;
    for (const ChartBar& b : bars) most = std::max(most, b.value);
    // Bars always keep at least 10 px of room, even in a narrow area.
    const int barSpace = std::max(10, area.width() - labelWidth - valueWidth - 16);
    int y = area.top() + 8;
    for (const ChartBar& b : bars) {
        const QRect row(area.left() + 8, y, area.width() - 16, rowHeight);
        p.setPen(QColor(0x1a, 0x1a, 0x1a));
        p.drawText(QRect(row.left(), row.top(), labelWidth - 8, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(b.label, Qt::ElideRight, labelWidth - 8));
        // Each bar is scaled to the largest value, and negatives draw at zero width. With a
        // largest value of 200.00, a value of 50.00 fills a quarter of barSpace. When nothing is
        // above zero, every bar is empty.
        const double share =
            most.raw() > 0 ? static_cast<double>(std::max<qint64>(b.value.raw(), 0)) / static_cast<double>(most.raw())
                           : 0.0;
        const QRect bar(row.left() + labelWidth, row.top() + 2, static_cast<int>(share * barSpace), row.height() - 4);
        p.fillRect(bar, QColor(0x2f, 0x6f, 0xb8));
        p.drawText(QRect(bar.right() + 6, row.top(), valueWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   b.value.toText());
        y += rowHeight;
    }
}

QImage chartPicture(const std::vector<ChartBar>& bars)
{
    // Drawing text with a QFont needs a QGuiApplication, so a plain core application gets no
    // picture.
    if (bars.empty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    // The image is 720 px wide, with 22 px per bar plus 40 px of margin.
    QImage picture(720, 40 + 22 * static_cast<int>(bars.size()), QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paintChart(p, picture.rect(), bars, QFont(QStringLiteral("Liberation Sans")));
    return picture;
}

bool deleteVoidedCheck(AppContext& context, qint64 checkId, QString* error)
{
    db::Database& db = context.database();
    bool found = false;
    const db::Status s = db.transaction([&](db::Database& d) {
        // A check is looked for among the open tables and then the closed ones. Its details are
        // deleted only after its master row was deleted as a voided check.
        for (const auto& [master, details] :
             {std::pair{QStringLiteral("GUEST_CHECK_MASTER"), QStringLiteral("GUEST_CHECK_DETAILS")},
              std::pair{QStringLiteral("GUEST_CHECK_MASTER_CLOSED"), QStringLiteral("GUEST_CHECK_DETAILS_CLOSED")}}) {
            const db::ExecResult gone =
                d.exec(QStringLiteral("DELETE FROM %1 WHERE CHECK_ID = ? AND VOID = TRUE").arg(master), {checkId});
            if (!gone.ok()) return false;
            // No row deleted means this table has no voided check with that id, so the next pair
            // is tried.
            if (gone.rowsAffected == 0) continue;
            found = true;
            if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE CHECK_ID = ?").arg(details), {checkId}).ok()) return false;
        }
        // Returning false when no voided check was deleted makes the transaction's status not ok;
        // the message below then reads as "not a voided check".
        return found;
    });
    if (!s.ok) {
        if (error)
            *error = s.unknown
                         ? QStringLiteral("The connection was lost: it is not known whether the check was deleted.")
                     : found ? s.message
                             : QStringLiteral("Check %1 is not a voided check.").arg(checkId);
        return false;
    }
    // The operation is logged only after a successful deletion.
    log_operation(context, QStringLiteral("Delete Voided Check"), QString::number(checkId));
    return true;
}

QString csvOf(const ReportTable& table)
{
    const auto field = [](QString f) {
        bool number = false;
        f.toDouble(&number);
        // Text starting with =, +, - or @ gets a leading apostrophe so spreadsheets read it as
        // text rather than a formula. Numbers such as "-12.50" are left as they are.
        if (!number && !f.isEmpty() && QStringLiteral("=+-@").contains(f.front())) f.prepend(u'\'');
        // A field with a comma, quote or line break is quoted, and its inner quotes are doubled:
        // a"b becomes "a""b".
        if (f.contains(u',') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r'))
            f = u'"' + f.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        return f;
    };
    QString out;
    const auto row = [&](const QStringList& cells) {
        QStringList fields;
        for (const QString& c : cells) fields << field(c);
        // Every row ends in CRLF, including the last one.
        out += fields.join(u',') + QStringLiteral("\r\n");
    };
    row(table.header);
    for (const QStringList& r : table.rows) row(r);
    return out;
}

}  // namespace tamzo::backoffice
