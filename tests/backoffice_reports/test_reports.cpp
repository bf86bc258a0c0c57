// The sales reports over five checks of one day: two servers, two terminals,
// settled by cash and card, one voided, one still open; their text (kept as
// golden files), their export and the admin tool's report command; the same
// sales as previous sales once the drawers are reset, none the next day.

#include "backoffice/service/reports.h"
#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/golden.h"
#include "common/text.h"
#include "core/context.h"
#include "manager/service/drawer.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::s;

// Builds Money from a count of cents, so the fixture writes amounts as integers; 1200 is 12.00.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
// The same amount wrapped in a QVariant, the form db::Fields values take.
QVariant money(std::int64_t c)
{
    return QVariant::fromValue(cents(c));
}

// Every check falls on this day. kNow (20:00) is the moment each report is built for unless the
// options set another.
const QDate kDay(2026, 12, 10);
const QDateTime kNow(kDay, QTime(20, 0));

class Reports : public tamzo::test::ScreenTest {
protected:
    // Fills the database for each test with preferences, two servers, menu and bar categories,
    // time sheets, one customer and five checks. The fixture returns early when the base class
    // reports stopped().
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        db::Database& d = db();
        // Every insert must succeed; a failure names the table and the database's last error.
        const auto add = [&](const char* table, db::Fields fields) {
            ASSERT_TRUE(d.insert(s(table), fields).ok()) << table << " " << d.lastError().toStdString();
        };
        add("PREFERENCES", {{s("RESTAURANT_NAME"), s("Tamzo Demo Diner")},
                            {s("RESTAURANT_ADDRESS"), s("120 Harbor Street")},
                            {s("RESTAURANT_CITY"), s("Portland")},
                            {s("RESTAURANT_STATE"), s("OR")},
                            {s("RESTAURANT_ZIP"), s("97209")},
                            {s("RESTAURANT_PHONE"), s("(503) 555-0142")}});
        // Ids 20002 and 20003 are the numbers the checks' server field and the time sheets refer
        // to.
        add("USERS", {{s("USER_ID"), 20002}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}});
        add("USERS", {{s("USER_ID"), 20003}, {s("FIRST_NAME"), s("Ana")}, {s("LAST_NAME"), s("Silva")}});
        for (const char* c : {"Burgers", "Chef's Specials", "Entrees"})
            add("MENU_CATEGORIES", {{s("MENU_CATEGORY"), s(c)}, {s("VISIBLE"), true}});
        add("MENU_ITEMS", {{s("ID"), 1}, {s("MENU_ITEM"), s("Burger")}, {s("MENU_CATEGORY"), s("Burgers")}});
        add("MENU_ITEMS", {{s("ID"), 2}, {s("MENU_ITEM"), s("Pie")}, {s("MENU_CATEGORY"), s("Chef's Specials")}});
        add("MENU_ITEMS", {{s("ID"), 3}, {s("MENU_ITEM"), s("Steak")}, {s("MENU_CATEGORY"), s("Entrees")}});
        add("BAR_CATEGORIES", {{s("BAR_CATEGORY"), s("Beer")}, {s("ENABLED"), true}});
        add("BAR_MENU", {{s("ID"), 1}, {s("MENU_ITEM"), s("Beer")}, {s("BAR_CATEGORY"), s("Beer")}});
        // Sam works 10:30 to 18:00, which is 7.50 hours. Ana's sheet has no shift_end, so she
        // shows as clocked in.
        add("TIME_SHEET", {{s("USER_ID"), 20002},
                           {s("shift_start"), QDateTime(kDay, QTime(10, 30))},
                           {s("shift_end"), QDateTime(kDay, QTime(18, 0))}});
        add("TIME_SHEET", {{s("USER_ID"), 20003}, {s("shift_start"), QDateTime(kDay, QTime(11, 15))}});

        add("CUSTOMERS", {{s("CUSTOMER_ID"), 4},
                          {s("NAME"), s("John Parker")},
                          {s("PHONE"), s("5035550101")},
                          {s("ADDRESS_STREET"), s("415 NW 11th Avenue")}});
        // One check line. Price and tax are in cents, item goes to LIST_INDEX, and the tax rate
        // defaults to TAX_RATE_A.
        const auto line = [](const char* name, std::int64_t price, std::int64_t tax, const char* type, int item,
                             const char* rate = "TAX_RATE_A") {
            return db::Fields{{s("ITEM_NAME"), s(name)},
                              {s("PRICE"), money(price)},
                              {s("TAX"), money(tax)},
                              {s("TAX_TYPE"), s(rate)},
                              {s("ITEM_TYPE"), s(type)},
                              {s("LIST_INDEX"), item},
                              {s("CHECK_TIME"), QDateTime(kDay, QTime(12, 0))}};
        };
        // Starts a dine-in check on kDay at `at`, closed 25 minutes later. The caller then adds
        // state, tender and lines before store().
        const auto check = [&](qint64 id, qint64 server, const char* terminal, QTime at, std::int64_t sub,
                               std::int64_t tax, int guests, const char* table) {
            test::CheckBuilder b(d);
            b.id(id)
                .server(server)
                .terminal(s(terminal))
                .at(QDateTime(kDay, at))
                .totals(money(sub), money(tax))
                .guests(guests)
                .orderType(s("DINE IN"))
                .table(s(table));
            b.set(s("TIME_CLOSED"), QDateTime(kDay, at.addSecs(25 * 60)));
            return b;
        };
        // Check 1: Sam on T1, paid cash, 20.00 plus 1.65 tax. It holds a burger with a cheddar
        // modifier and a beer on tax rate B.
        ASSERT_GT(check(1, 20002, "T1", QTime(11, 5), 2000, 165, 2, "12")
                      .closed()
                      .tender(s("CASH"))
                      .line(line("Burger", 1200, 99, "REGULAR", 1))
                      .line(line("Cheddar", 200, 17, "MODIFIER", 0))
                      .line(line("Beer", 600, 49, "BAR_MENU_ITEM", 1, "TAX_RATE_B"))
                      .store(),
                  0);
        // Check 2: Ana on T2, paid by Visa, 15.00 plus 1.24 tax.
        ASSERT_GT(check(2, 20003, "T2", QTime(11, 40), 1500, 124, 1, "7")
                      .closed()
                      .tender(s("VISA"))
                      .line(line("Burger", 1200, 99, "REGULAR", 1))
                      .line(line("Pie", 300, 25, "REGULAR", 2))
                      .store(),
                  0);
        // A delivery to John.
        ASSERT_GT(check(3, 20002, "T1", QTime(18, 10), 850, 70, 3, "")
                      .closed()
                      .tender(s("CASH"))
                      .orderType(s("DELIVERY"))
                      .customer(4)
                      .line(line("Pizza", 850, 70, "PIZZA_SIZE", 0))
                      .store(),
                  0);
        // Check 4 is voided: it is the day's one void and adds nothing to sales.
        ASSERT_GT(check(4, 20003, "T1", QTime(18, 20), 3000, 248, 4, "12")
                      .closed()
                      .voided()
                      .line(line("Steak", 3000, 248, "REGULAR", 3))
                      .store(),
                  0);
        // Check 5 is never closed, so it stays out of the sales figures. Only checks 1 to 3 make
        // the order count of 3.
        ASSERT_GT(
            check(5, 20002, "T2", QTime(18, 25), 900, 74, 1, "3").line(line("Burger", 900, 74, "REGULAR", 1)).store(),
            0);
    }

    // Builds the report at kNow unless the caller set a time. A failed build is reported but the
    // Report is still returned.
    Report report(ReportKind kind, ReportOptions options = {})
    {
        if (!options.now.isValid()) options.now = kNow;
        Report r = buildReport(db(), kind, options);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r;
    }
    // Hands the actual text to test::golden for the named file under TAMZO_GOLDEN_DIR and returns
    // the expected text to compare against.
    static QString golden(const QString& name, const QString& actual)
    {
        return QString::fromUtf8(test::golden(s(TAMZO_GOLDEN_DIR), name, actual));
    }
};

// Every report of the current drawers, against its golden text and CSV.
TEST_P(Reports, CurrentDrawersAsLaidOut)
{
    // For each report kind, the text is compared line by line and the CSV of its table as a whole
    // string.
    for (const ReportKind kind : allReports()) {
        SCOPED_TRACE(reportName(kind).toStdString());
        const Report r = report(kind);
        test::expectSameLines(r.text, golden(reportName(kind) + s(".txt"), r.text).toUtf8());
        const QString csv = csvOf(r.table);
        EXPECT_EQ(csv, golden(reportName(kind) + s(".csv"), csv));
    }
    // The category report for the bar menu lists Beer with a count of one. The pizza menu gives
    // empty text for this day.
    ReportOptions bar;
    bar.menu = CategoryMenu::Bar;
    const Report beer = report(ReportKind::Category, bar);
    EXPECT_TRUE(beer.text.contains(s(" Beer(1)"))) << beer.text.toStdString();
    bar.menu = CategoryMenu::Pizza;
    EXPECT_TRUE(report(ReportKind::Category, bar).text.isEmpty());
}

// What a report's line starting with `left` shows on its right (the first
// such line; empty without one).
QString valueOf(const QString& text, const QString& left)
{
    // Only the first line starting with left counts; the rest of that line is trimmed.
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(left)) return line.mid(left.size()).trimmed();
    return {};
}

// The figures the text must carry, stated apart from the golden files.
TEST_P(Reports, FiguresOfTheDay)
{
    // REG MENU 29.00 is 12.00 + 2.00 + 12.00 + 3.00; adding pizza 8.50 and bar 6.00 gives 43.50.
    // Tax is 1.65 + 1.24 + 0.70 = 3.59, so gross is 47.09. The voided steak and the open check are
    // left out.
    const QString revenue = report(ReportKind::Revenue).text;
    const struct {
        const char* left;
        const char* value;
    } revenueFigures[] = {{" REG MENU:", "29.00"},     {" PIZZA:", "8.50"},
                          {" BAR:", "6.00"},           {" NET SUBTOTAL:", "43.50"},
                          {" TAX COLLECTED:", "3.59"}, {" TOTAL ORDER COUNT:", "3"},
                          {" GROSS SALES:", "$47.09"}, {" Sam C.", "7.50 HRS"},
                          {" Ana S.", "CLOCKED IN"},   {" TOTAL ITEM DISCOUNTS:", "(0.00)"}};
    for (const auto& f : revenueFigures) EXPECT_EQ(valueOf(revenue, s(f.left)), s(f.value)) << f.left;

    const QString hourly = report(ReportKind::Hourly).text;
    // The 11AM hour has checks 1 and 2: 21.65 + 16.24 = 37.89. The 6PM hour has only the 18:10
    // delivery, 9.20. Guests are 2 + 1 + 3 = 6.
    EXPECT_EQ(valueOf(hourly, s("11AM - 12PM   (2)")), s("$37.89"));
    EXPECT_EQ(valueOf(hourly, s(" 6PM - 7PM    (1)")), s("$9.20"));
    EXPECT_EQ(valueOf(hourly, s(" 3AM - 4AM    (0)")), s("$0.00"));
    EXPECT_EQ(valueOf(hourly, s(" TOTAL GUESTS:")), s("6"));
    EXPECT_EQ(valueOf(hourly, s(" TOTAL VOIDS:")), s("1"));

    const QString servers = report(ReportKind::Server).text;
    // Sam's checks 1 and 3 give 21.65 + 9.20 = 30.85, and Ana's check 2 gives 16.24. The terminal
    // totals match because T1 holds checks 1 and 3 and T2 holds check 2.
    EXPECT_EQ(valueOf(servers, s("Carter, Sam")), s("$30.85"));
    EXPECT_EQ(valueOf(servers, s("Silva, Ana")), s("$16.24"));
    const QString terminals = report(ReportKind::Terminal).text;
    EXPECT_EQ(valueOf(terminals, s(" T1")), s("$30.85"));
    EXPECT_EQ(valueOf(terminals, s(" T2")), s("$16.24"));
    const QString regular = report(ReportKind::RegularMenu).text;
    // The regular subtotal of 27.00 leaves out the 2.00 cheddar modifier. Burger(2) counts the two
    // 12.00 burgers on closed checks and not check 5's 9.00 burger.
    EXPECT_EQ(valueOf(regular, s(" SUBTOTAL:")), s("$27.00"));
    EXPECT_EQ(valueOf(regular, s(" Burger(2)")), s("$24.00"));

    // A server no longer on file keeps the sales under the number.
    ASSERT_TRUE(db().exec(s("DELETE FROM USERS WHERE USER_ID = 20003")).ok());
    EXPECT_EQ(valueOf(report(ReportKind::Server).text, s("UNKNOWN, #20003")), s("$16.24"));
}

// After the Z-outs of both terminals the day's sales are previous sales;
// the next day has none.
TEST_P(Reports, PreviousSalesAfterTheDrawersAreReset)
{
    // Resets each terminal's drawer in turn, acting as Sam at kNow.
    for (const char* terminal : {"T1", "T2"}) {
        context().current_terminal_id = s(terminal);
        context().current_user_id = 20002;
        printing::PrintDocument printed;
        ASSERT_TRUE(manager::reset_drawer(context(), kNow, &printed).ok) << terminal;
    }
    // The current-drawer figures are now zero.
    EXPECT_EQ(valueOf(report(ReportKind::Server).text, s(" TOTAL SALES:")), s("$0.00"));
    ReportOptions day;
    // A period of kDay to kDay reads the archived checks of that day.
    day.period = {true, kDay, kDay};
    const QString after = report(ReportKind::Server, day).text;
    EXPECT_EQ(valueOf(after, s("Carter, Sam")), s("$30.85")) << after.toStdString();
    EXPECT_EQ(valueOf(after, s("Silva, Ana")), s("$16.24"));
    EXPECT_EQ(valueOf(after, s(" TOTAL SALES:")), s("$47.09"));
    const QString hours = report(ReportKind::Hourly, day).text;
    EXPECT_EQ(valueOf(hours, s("11AM - 12PM   (2)")), s("$37.89"));
    EXPECT_TRUE(hours.contains(s("(Checks of 12/10/2026 TO 12/10/2026)")));
    EXPECT_EQ(valueOf(report(ReportKind::RegularMenu, day).text, s(" SUBTOTAL:")), s("$27.00"));
    // The archive's lines are read from the daily summary the resets wrote;
    // made again from the archived checks it gives the same figures.
    const QString regular = report(ReportKind::RegularMenu, day).text;
    const QString taxes = report(ReportKind::SalesTax, day).text;
    // Deleting SALES_SUMMARY_CLOSED empties the archived menu lines, which shows that they come
    // from that table. rebuildSalesSummary then recreates it from the archived checks, and both
    // texts must match exactly.
    ASSERT_TRUE(db().exec(s("DELETE FROM SALES_SUMMARY_CLOSED")).ok());
    EXPECT_EQ(valueOf(report(ReportKind::RegularMenu, day).text, s(" SUBTOTAL:")), QString());
    ASSERT_TRUE(schema::rebuildSalesSummary(db()).ok);
    EXPECT_EQ(report(ReportKind::RegularMenu, day).text, regular);
    EXPECT_EQ(report(ReportKind::SalesTax, day).text, taxes);
    EXPECT_EQ(valueOf(taxes, s(" TAX COLLECTED:")), s("$3.59"));

    ReportOptions next;
    // The next day has no archived checks, so its total is zero.
    next.period = {true, kDay.addDays(1), kDay.addDays(1)};
    EXPECT_EQ(valueOf(report(ReportKind::Server, next).text, s(" TOTAL SALES:")), s("$0.00"));
}

TEST(ReportCsv, QuotesAndGuardsFormulas)
{
    ReportTable t;
    t.header = {s("Item"), s("Sales")};
    // The rows exercise CSV escaping. Lines end in CRLF, and a field with a quote or comma is
    // quoted with its quotes doubled. A field starting with = or @ gets a leading apostrophe,
    // while -0.05 and +1 are left as they are.
    t.rows = {{s("Chef's \"Special\", large"), s("1234.50")}, {s("=SUM(A1)"), s("-0.05")}, {s("@cmd"), s("+1")}};
    EXPECT_EQ(csvOf(t),
              s("Item,Sales\r\n\"Chef's \"\"Special\"\", large\",1234.50\r\n'=SUM(A1),-0.05\r\n'@cmd,+1\r\n"));
    // Each label is 11 characters long, padded with a leading or trailing space. Hour 24 is out of
    // range and gives an empty string.
    EXPECT_EQ(hourLabel(0), s("12AM - 1AM "));
    EXPECT_EQ(hourLabel(9), s(" 9AM - 10AM"));
    EXPECT_EQ(hourLabel(11), s("11AM - 12PM"));
    EXPECT_EQ(hourLabel(23), s("11PM - 12AM"));
    EXPECT_EQ(hourLabel(24), QString());
}

}  // namespace

// Runs every Reports test once for each engine in kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, Reports, tamzo::test::kEngines, tamzo::test::engineName);
