// Kitchen tickets: the remote header's layout, routing by route class to the
// enabled remote printers in position order, stored and attached lines, the
// delivery and take-out banners, printing through the printers by their ids,
// and the ticket of a stored check as the admin tool renders it (golden file).

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "orders/service/tickets.h"
#include "printing/layout.h"
#include "printing/render.h"
#include "receipts/admin_fixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

// Googletest uses this overload to show a QString in failure messages as quoted text instead of
// raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using tamzo::test::s;

// ---- the remote header's line layout ------------------------------------------

TEST(RemoteHeader, TwoSidedLinesFill35AndNeverCut)
{
    // Each case gives the left and right halves and the 35-column line they must make.
    struct Case {
        const char* left;
        const char* right;
        const char* expected;
    };
    // "Server: Zor Z." (14) and "Table: 12" (9) take 23 columns, so twelve spaces fill the rest to
    // 35; at 34 only one space fits; at 35 or more the halves are joined with none and nothing is
    // cut.
    const Case cases[] = {
        {"Server: Zor Z.", "Table: 12", "Server: Zor Z.            Table: 12"},
        {"RPrint: KITCHEN", "CkID: 57", "RPrint: KITCHEN            CkID: 57"},
        // 34 together: one space.
        {"Server: Abcdefghijklmno O.", "Table: 7", "Server: Abcdefghijklmno O. Table: 7"},
        // 35 and more: joined whole, nothing cut.
        {"Server: Abcdefghijklmnop Q.", "Table: 7", "Server: Abcdefghijklmnop Q.Table: 7"},
        {"Server: Maximiliana O.", "Table: Patio Corner 12", "Server: Maximiliana O.Table: Patio Corner 12"},
    };
    for (const Case& c : cases) {
        const QString line = expand_line_remote_header(s(c.left), s(c.right));
        EXPECT_EQ(line, s(c.expected)) << c.left << " | " << c.right;
        // The width is checked only when padding was possible; longer halves give a line as long
        // as both together.
        if (QString(s(c.left) + s(c.right)).size() < 35) {
            EXPECT_EQ(line.size(), 35);
        }
    }
}

// Leading spaces are (35 − length) / 2 with halves rounded to even, as the table below works out;
// text over 35 is cut to 35.
TEST(RemoteHeader, CentringRoundsHalvesToEvenAndCutsAt35)
{
    struct Case {
        int length;
        int leadingSpaces;
    };
    // (35 − 34) / 2 = 0.5 → 0; (35 − 32) / 2 = 1.5 → 2; (35 − 30) / 2 = 2.5 → 2;
    // (35 − 28) / 2 = 3.5 → 4; (35 − 1) / 2 = 17; (35 − 0) / 2 = 17.5 → 18.
    const Case cases[] = {{35, 0}, {34, 0}, {33, 1}, {32, 2}, {30, 2}, {28, 4}, {1, 17}, {0, 18}};
    for (const Case& c : cases) {
        const QString text(c.length, u'x');
        EXPECT_EQ(center_line_remote_header(text), QString(c.leadingSpaces, u' ') + text) << c.length << " characters";
    }
    // Underscores and macrons are the two rule lines of the ticket header; forty of either come
    // back as exactly 35.
    EXPECT_EQ(center_line_remote_header(QString(40, u'_')), QString(35, u'_'));
    EXPECT_EQ(center_line_remote_header(QString(40, QChar(0x00AF))), QString(35, QChar(0x00AF)));
}

// The date follows each locale's own order and separators, but all three keep the four-digit year
// and the seconds.
TEST(TicketFooter, GeneralDateAndTimeFollowTheLocaleWithTheWholeYearAndSeconds)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(15, 7, 9));
    EXPECT_EQ(generalDateTimeText(at, QLocale(QLocale::English, QLocale::UnitedStates)), s("3/5/2024 3:07:09 PM"));
    EXPECT_EQ(generalDateTimeText(at, QLocale(QLocale::German, QLocale::Germany)), s("05.03.2024 15:07:09"));
    EXPECT_EQ(generalDateTimeText(at, QLocale(QLocale::English, QLocale::UnitedKingdom)), s("05/03/2024 15:07:09"));
}

// ---- routing against a small restaurant ---------------------------------------------

constexpr qint64 kZor = 31337;

// Remote printers: B (position 1) before A (position 2) before C; D disabled.
// Items: a burger for A, a soda for nobody, wings for A and B, a patio salad
// for the disabled D, fish tacos for A (open-price lines of that text go
// where the server sends them), an item with an apostrophe for A; a large
// pizza for C; a draft lager on the bar menu.
void seedRestaurant(db::Database& db)
{
    // Zor Zuvez shows in the header as "Zor Z.": the first name and the initial of the last.
    ASSERT_TRUE(
        db.insert(s("USERS"), {{s("USER_ID"), kZor}, {s("FIRST_NAME"), s("Zor")}, {s("LAST_NAME"), s("Zuvez")}}).ok());
    ASSERT_TRUE(
        db.insert(s("USERS"), {{s("USER_ID"), 4}, {s("FIRST_NAME"), s("Maximiliana")}, {s("LAST_NAME"), s("Oyelaran")}})
            .ok());
    struct Printer {
        const char* id;
        const char* name;
        bool enabled;
        int position;
    };
    // Positions put B before A before C; D is disabled, so items routed only to D get no ticket.
    for (const Printer& p : {Printer{"PRINTER_A", "KITCHEN", true, 2}, Printer{"PRINTER_B", "COLD LINE", true, 1},
                             Printer{"PRINTER_C", "EXPO", true, 3}, Printer{"PRINTER_D", "PATIO", false, 4}})
        ASSERT_TRUE(db.insert(s("PRINTER_SETTINGS"), {{s("PRINTER_ID"), s(p.id)},
                                                      {s("PRINTER_NAME"), s(p.name)},
                                                      {s("ENABLED"), p.enabled},
                                                      {s("POSITION"), p.position}})
                        .ok());
    struct Item {
        const char* name;
        const char* printers;
    };
    // Each letter in an item's printer string sets that item's PRINTER_<letter> column to true;
    // the soda, with none, routes nowhere.
    for (const Item& item : {Item{"Cheeseburger", "A"}, Item{"Soda", ""}, Item{"Wings", "AB"}, Item{"Patio Salad", "D"},
                             Item{"Fish Tacos", "A"}, Item{"Chef's Special", "A"}}) {
        db::Fields f{{s("MENU_ITEM"), s(item.name)}, {s("MENU_CATEGORY"), s("FOOD")}};
        for (const char* p = item.printers; *p; ++p) f.emplace_back(QStringLiteral("PRINTER_") + QLatin1Char(*p), true);
        ASSERT_TRUE(db.insert(s("MENU_ITEMS"), f).ok());
    }
    // The large pizza is found by its size caption "Large 16in" and routes to C.
    ASSERT_TRUE(db.insert(s("PIZZA_SIZES"),
                          {{s("PIZZA_SIZE"), s("LARGE")}, {s("CAPTION"), s("Large 16in")}, {s("PRINTER_C"), true}})
                    .ok());
    // Drinks route by their id: a draft lager (7) for B and a stout (8) for
    // C, both beers; the happy-hour draft special (3) goes where beers go.
    ASSERT_TRUE(db.insert(s("BAR_MENU"), {{s("ID"), 7},
                                          {s("MENU_ITEM"), s("Draft Lager")},
                                          {s("BAR_CATEGORY"), s("BEER")},
                                          {s("PRINTER_B"), true}})
                    .ok());
    ASSERT_TRUE(
        db.insert(s("BAR_MENU"),
                  {{s("ID"), 8}, {s("MENU_ITEM"), s("Stout")}, {s("BAR_CATEGORY"), s("BEER")}, {s("PRINTER_C"), true}})
            .ok());
    ASSERT_TRUE(db.insert(s("BAR_SPECIALS"),
                          {{s("ID"), 3}, {s("SPECIAL_CAPTION"), s("Happy Hour Draft")}, {s("BAR_CATEGORY"), s("BEER")}})
                    .ok());
}

// The defaults make {"Name"} a new, unstored item line with no route class, printer or item id.
struct L {
    const char* text;
    const char* routeClass = "";
    const char* routePrinter = "";
    bool stored = false;
    const char* itemId = "";
    const char* itemType = "";
};

// stored turns a line Stored; every other line is New.
CheckLines linesOf(std::initializer_list<L> wanted)
{
    CheckLines lines;
    for (const L& l : wanted) {
        GuestCheckLine line;
        line.text = s(l.text);
        line.routeClass = s(l.routeClass);
        line.routePrinter = s(l.routePrinter);
        line.itemId = s(l.itemId);
        line.itemType = s(l.itemType);
        line.color = l.stored ? LineColor::Stored : LineColor::New;
        lines.append(line);
    }
    return lines;
}

TicketOrder dineIn()
{
    // Dine-in at table 12 for check 57 by Zor, take-out not pressed; the header shows "Table: 12"
    // and "CkID: 57".
    return {s("DINE IN"), s("12"), s("57"), false, kZor, QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9))};
}

// The item section of a ticket: the item lines (size 12) and attached lines
// (size 10), without the blank lines between items.
QStringList itemSection(const printing::PrintDocument& doc)
{
    // The same filter as the pizza tests use: font sizes 12 and 10, blank lines dropped.
    QStringList lines;
    for (const printing::PrintDocument::Op& op : doc.ops())
        if ((op.font.size == 12 || op.font.size == 10) && !op.text.trimmed().isEmpty()) lines << op.text;
    return lines;
}

// Unlike the pizza fixture, this one loads no demo data: each test seeds its own small restaurant.
class Tickets : public tamzo::test::EngineTest {};

TEST_P(Tickets, RouteByClassToEnabledPrintersInPositionOrder)
{
    auto& db = this->db();
    seedRestaurant(db);
    // The assertions in seedRestaurant return only from that function, so the test must check for
    // a fatal failure itself before going on.
    if (HasFatalFailure()) return;

    struct Expected {
        const char* printer;
        QStringList items;
    };
    struct Case {
        const char* what;
        CheckLines lines;
        std::vector<Expected> tickets;
    };
    // Items get º in front, and attached lines get one more leading space: " - Hot" prints as "  -
    // Hot".
    const QStringList burger{s("ºCheeseburger")};
    const QStringList wings{s("ºWings"), s("  - Hot"), s("  - Blue Cheese")};
    // Each case lists the tickets expected in printer position order, B before A before C, and the
    // item section of each.
    const Case cases[] = {
        {"a burger for A, a soda for nobody", linesOf({{"Cheeseburger"}, {"Soda"}}), {{"PRINTER_A", burger}}},
        {"an item for A and B, with its modifiers on both",
         linesOf({{"Wings"}, {" - Hot"}, {" - Blue Cheese"}}),
         {{"PRINTER_B", wings}, {"PRINTER_A", wings}}},
        {"items keep their order on a ticket",
         linesOf({{"Wings"}, {"Cheeseburger"}, {" - No Onions"}}),
         {{"PRINTER_B", {s("ºWings")}}, {"PRINTER_A", {s("ºWings"), s("ºCheeseburger"), s("  - No Onions")}}}},
        {"an open-price line goes only to its chosen printer",
         linesOf({{"Fish Tacos", "MISC", "PRINTER_C"}}),
         {{"PRINTER_C", {s("ºFish Tacos")}}}},
        {"an open-price line without a printer goes nowhere", linesOf({{"Fish Tacos", "MISC", ""}}), {}},
        {"stored lines were sent before",
         linesOf({{"Cheeseburger", "", "", true}, {" - No Onions", "", "", true}, {"Wings"}}),
         {{"PRINTER_B", {s("ºWings")}}, {"PRINTER_A", {s("ºWings")}}}},
        {"an unsent item prints its attached lines whatever their colour",
         linesOf({{"Cheeseburger"}, {" - No Onions", "", "", true}}),
         {{"PRINTER_A", {s("ºCheeseburger"), s("  - No Onions")}}}},
        {"a disabled printer gets no ticket", linesOf({{"Patio Salad"}}), {}},
        {"a pizza by its size's caption",
         linesOf({{"Large 16in", "PIZZA"}, {"  - THIN CRUST"}}),
         {{"PRINTER_C", {s("ºLarge 16in"), s("   - THIN CRUST")}}}},
        {"a drink by the printers of its bar menu row",
         linesOf({{"Draft Lager", "BAR", "BAR MOD", false, "7", "BAR_MENU_ITEM"}, {" - Frosted Mug"}}),
         {{"PRINTER_B", {s("ºDraft Lager"), s("  - Frosted Mug")}}}},
        {"a double goes where its drink goes",
         linesOf({{"DBL Stout", "BAR", "BAR MOD", false, "8", "BAR_MENU_ITEM"}}),
         {{"PRINTER_C", {s("ºDBL Stout")}}}},
        {"a special goes where the drinks of its category go",
         linesOf({{"Happy Hour Draft", "BAR", "BAR MOD", false, "3", "BAR_SPECIAL"}}),
         {{"PRINTER_B", {s("ºHappy Hour Draft")}}, {"PRINTER_C", {s("ºHappy Hour Draft")}}}},
        {"a special's id is not a drink's",
         linesOf({{"Draft Lager", "BAR", "BAR MOD", false, "3", "BAR_MENU_ITEM"}}),
         {}},
        {"a drink not on the bar menu", linesOf({{"House Punch", "BAR", "PRINTER_B", false, "99"}}), {}},
        {"a surcharge has no menu row", linesOf({{"DELIVERY", "DELIVERY"}}), {}},
        {"a renamed item finds no menu row", linesOf({{"Cheeseburger Deluxe"}}), {}},
        {"a name with an apostrophe", linesOf({{"Chef's Special"}}), {{"PRINTER_A", {s("ºChef's Special")}}}},
        {"attached lines without an item print nowhere", linesOf({{" - Extra Pickles"}, {"Soda"}}), {}},
    };
    // An assertion on the count, so the index loop never reads past the expected tickets.
    for (const Case& c : cases) {
        const std::vector<KitchenTicket> tickets = kitchenTickets(db, c.lines, dineIn());
        ASSERT_EQ(tickets.size(), c.tickets.size()) << c.what;
        for (size_t i = 0; i < tickets.size(); ++i) {
            EXPECT_EQ(tickets[i].printerId, s(c.tickets[i].printer)) << c.what;
            EXPECT_EQ(itemSection(tickets[i].document), c.tickets[i].items) << c.what;
        }
    }
}

TEST_P(Tickets, TheWholeTicketWithItsHeaderAndFooter)
{
    auto& db = this->db();
    seedRestaurant(db);
    if (HasFatalFailure()) return;

    // PRINTER_A gets Wings with its modifier and the cheeseburger; the soda, routed nowhere, is
    // dropped.
    const CheckLines lines = linesOf({{"Wings"}, {" - Hot"}, {"Soda"}, {"Cheeseburger"}});
    const std::optional<printing::PrintDocument> doc = kitchenTicket(db, lines, dineIn(), s("PRINTER_A"));
    ASSERT_TRUE(doc);
    const QString rule(35, u'_');
    const QString macrons(35, QChar(0x00AF));
    const QString date = generalDateTimeText(dineIn().printedAt);
    // A blank first line, the two header lines, the underscore and macron rules, a blank line
    // after each item and its attached lines, one more blank, and the date centred.
    const QString expected = s("\nServer: Zor Z.            Table: 12\nRPrint: KITCHEN            CkID: 57\n") + rule +
                             u'\n' + macrons + s("\n \nºWings\n  - Hot\n \nºCheeseburger\n \n \n") +
                             printing::center_line(date) + u'\n';
    EXPECT_EQ(printing::renderTranscript(*doc), expected);

    // Fonts: Courier New throughout, bold from the header on; 9 for the
    // header and footer, 12 for items, 10 for attached lines.
    const auto& ops = doc->ops();
    // Thirteen ops, one per transcript line; op 0 is the leading blank line, left out of the font
    // checks.
    ASSERT_EQ(ops.size(), 13u);
    for (size_t i = 1; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].font.name, s("Courier New")) << i;
        EXPECT_TRUE(ops[i].font.bold) << i;
    }
    // Sizes for ops 1 to 12: the header lines, the two rules and the blank after them at 9; ºWings
    // 12; "  - Hot" and the blank after it 10; ºCheeseburger and its blank 12; the last blank and
    // the date 9.
    const double sizes[] = {9, 9, 9, 9, 9, 12, 10, 10, 12, 12, 9, 9};
    for (size_t i = 1; i < ops.size(); ++i) EXPECT_EQ(ops[i].font.size, sizes[i - 1]) << "line " << i;

    // Nothing for this order on the bar's printer; any printer id may be asked.
    EXPECT_FALSE(kitchenTicket(db, lines, dineIn(), s("PRINTER_C")));
    // A printer id that matches no printer yields no document either.
    EXPECT_FALSE(kitchenTicket(db, lines, dineIn(), s("KITCHEN'; DROP TABLE USERS; --")));
}

TEST_P(Tickets, DeliveryAndTakeOutBanners)
{
    auto& db = this->db();
    seedRestaurant(db);
    if (HasFatalFailure()) return;
    const CheckLines lines = linesOf({{"Cheeseburger"}});

    struct Case {
        const char* orderType;
        bool takeOutPressed;
        const char* banner;  // nullptr: none
        double size;
    };
    // Delivery is matched whatever its case and wins over a pressed take-out; the take-out banner
    // depends only on the button, so TAKE OUT without it gets none.
    const Case cases[] = {
        {"DELIVERY", false, "   DELIVERY", 24},
        {"delivery", true, "   DELIVERY", 24},  // the delivery banner wins
        {"TAKE OUT", true, "  TAKE OUT ORDER", 18},
        {"DINE IN", true, "  TAKE OUT ORDER", 18},
        {"TAKE OUT", false, nullptr, 0},
        {"DINE IN", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        TicketOrder order = dineIn();
        order.orderType = s(c.orderType);
        order.takeOutPressed = c.takeOutPressed;
        const std::optional<printing::PrintDocument> doc = kitchenTicket(db, lines, order, s("PRINTER_A"));
        ASSERT_TRUE(doc) << c.orderType;
        const auto& ops = doc->ops();
        // Op 0 is always blank; with a banner, ops 1 and 2 are the banner and a two-space line in
        // its font, and the header moves to op 3 at size 9.
        EXPECT_EQ(ops[0].text, QString()) << c.orderType;
        if (!c.banner) {
            EXPECT_TRUE(ops[1].text.startsWith(u"Server: ")) << c.orderType;
            continue;
        }
        EXPECT_EQ(ops[1].text, s(c.banner)) << c.orderType;
        EXPECT_EQ(ops[2].text, s("  ")) << c.orderType;
        for (int i : {1, 2}) {
            EXPECT_EQ(ops[i].font.size, c.size) << c.orderType;
            EXPECT_TRUE(ops[i].font.bold) << c.orderType;
            EXPECT_EQ(ops[i].font.name, s("Courier New")) << c.orderType;
        }
        EXPECT_TRUE(ops[3].text.startsWith(u"Server: ")) << c.orderType;
        EXPECT_EQ(ops[3].font.size, 9) << c.orderType;
    }
}

TEST_P(Tickets, AHeaderTooLongIsPrintedWhole)
{
    auto& db = this->db();
    seedRestaurant(db);
    if (HasFatalFailure()) return;
    TicketOrder order = dineIn();
    order.userId = 4;
    order.table = s("Patio Corner 12");
    const auto doc = kitchenTicket(db, linesOf({{"Cheeseburger"}}), order, s("PRINTER_A"));
    ASSERT_TRUE(doc);
    // "Server: Maximiliana O." and "Table: Patio Corner 12" take more than 35 columns together, so
    // they are joined whole.
    EXPECT_EQ(doc->ops()[1].text, s("Server: Maximiliana O.Table: Patio Corner 12"));

    // A user without a row and a printer without a name leave them empty.
    order.userId = 999;
    ASSERT_TRUE(
        db.exec(s("UPDATE PRINTER_SETTINGS SET PRINTER_NAME = NULL WHERE PRINTER_ID = ?"), {s("PRINTER_A")}).ok());
    const auto unnamed = kitchenTicket(db, linesOf({{"Cheeseburger"}}), order, s("PRINTER_A"));
    ASSERT_TRUE(unnamed);
    // A user ID with no row and a printer with a NULL name leave only the labels, laid out as any
    // other two halves.
    EXPECT_EQ(unnamed->ops()[1].text, expand_line_remote_header(s("Server: "), s("Table: Patio Corner 12")));
    EXPECT_EQ(unnamed->ops()[2].text, expand_line_remote_header(s("RPrint: "), s("CkID: 57")));
}

TEST_P(Tickets, EachTicketGoesToThePrinterOfItsIdOrElseTheOneChosenLast)
{
    auto& db = this->db();
    seedRestaurant(db);
    if (HasFatalFailure()) return;

    // This terminal knows PRINTER_A, PRINTER_B and the disabled PRINTER_D
    // (kept as files), not PRINTER_C.
    QTemporaryDir config, spool;
    // The terminal's configuration lists A, B and D under the printers key, each with "spool", so
    // their output is kept as files in the spool folder.
    const ConfigStore store(config.path());
    for (const char* name : {"PRINTER_A", "PRINTER_B", "PRINTER_D"})
        store.writeText(printing::kPrintersKey.toString(), s(name), s("spool"));
    printing::Printing printing(store, spool.path(), false);

    // A drink for B (position 1); nothing for A (position 2), which is chosen
    // all the same; a pizza for C (position 3), which this terminal lacks.
    const CheckLines lines = linesOf({{"Draft Lager", "BAR", "BAR MOD", false, "7"}, {"Large 16in", "PIZZA"}});
    // The drink goes to B, its own printer; the pizza's printer C is not set up here, so its
    // ticket goes to A, the printer chosen last, while A itself gets no ticket of its own.
    const std::vector<PrintedTicket> printed = print_kitchen_tickets(db, printing, lines, dineIn());
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].printerId, s("PRINTER_B"));
    EXPECT_EQ(printed[0].outcome.printer, s("PRINTER_B"));
    EXPECT_EQ(printed[1].printerId, s("PRINTER_C"));
    EXPECT_EQ(printed[1].outcome.printer, s("PRINTER_A"));
    for (const PrintedTicket& p : printed)
        EXPECT_EQ(p.outcome.state, printing::PrintOutcome::State::Kept) << p.outcome.message.toStdString();
    EXPECT_EQ(printing.currentPrinter(), s("PRINTER_A"));  // the disabled D is never chosen

    // Reads every kept .txt file in a printer's folder, by name.
    const auto keptOn = [&](const char* printer) {
        const QDir folder(printing.folderOf(s(printer)));
        QStringList texts;
        for (const QString& f : folder.entryList({s("*.txt")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(f));
            if (file.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(file.readAll());
        }
        return texts;
    };
    ASSERT_EQ(keptOn("PRINTER_B").size(), 1);
    EXPECT_TRUE(keptOn("PRINTER_B")[0].contains(s("RPrint: COLD LINE")));
    ASSERT_EQ(keptOn("PRINTER_A").size(), 1);
    // A's file holds the pizza ticket routed to C, so its header names EXPO, the routing printer,
    // not the one that printed it.
    EXPECT_TRUE(keptOn("PRINTER_A")[0].contains(s("RPrint: EXPO")));
    EXPECT_TRUE(keptOn("PRINTER_A")[0].contains(s("ºLarge 16in")));
    EXPECT_TRUE(keptOn("PRINTER_D").isEmpty());
}

TEST_P(Tickets, AStoredCheckGivesItsLinesAsUnsentWithRouteClassesByLineType)
{
    auto& db = this->db();
    struct Row {
        const char* name;
        const char* type;
        qint64 cents;
    };
    // Line types map to route classes: REGULAR and MODIFIER to none, PIZZA_SIZE to PIZZA,
    // BAR_MENU_ITEM to BAR, MISC to MISC and SURCHARGE to DELIVERY.
    const Row rows[] = {
        {"Cheeseburger", "REGULAR", 1095},     {" - No Onions", "MODIFIER", 0}, {"Large 16in", "PIZZA_SIZE", 0},
        {"Draft Lager", "BAR_MENU_ITEM", 500}, {"Cake", "MISC", 400},           {"DELIVERY", "SURCHARGE", 300}};
    for (const Row& r : rows)
        ASSERT_TRUE(db.insert(s("GUEST_CHECK_DETAILS"), {{s("CHECK_ID"), 57},
                                                         {s("ITEM_NAME"), s(r.name)},
                                                         {s("ITEM_TYPE"), s(r.type)},
                                                         {s("PRICE"), QVariant::fromValue(Money::fromCents(r.cents))}})
                        .ok());
    // A line of another check, which must not be read for check 57.
    ASSERT_TRUE(db.insert(s("GUEST_CHECK_DETAILS"), {{s("CHECK_ID"), 58}, {s("ITEM_NAME"), s("Soda")}}).ok());

    const CheckLines lines = unsentLinesOfStoredCheck(db, 57);
    ASSERT_EQ(lines.count(), 6);
    const char* classes[] = {"", "", "PIZZA", "BAR", "MISC", "DELIVERY"};
    for (int i = 0; i < lines.count(); ++i) {
        EXPECT_EQ(lines.at(i).text, s(rows[i].name));
        EXPECT_EQ(lines.at(i).routeClass, s(classes[i])) << rows[i].name;
        EXPECT_TRUE(lines.at(i).routePrinter.isEmpty());
        EXPECT_EQ(lines.at(i).color, LineColor::New);
    }
    // 1095 + 0 + 0 + 500 + 400 + 300 = 2295 cents.
    EXPECT_EQ(lines.totals().subtotal, Money::fromCents(2295));
    // A check with no detail rows gives no lines.
    EXPECT_TRUE(unsentLinesOfStoredCheck(db, 99).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Tickets, tamzo::test::kEngines, tamzo::test::engineName);

// ---- the admin tool's ticket of a stored check (golden file) ----------------------------

class AdminTicket : public ::testing::TestWithParam<db::Engine> {};

TEST_P(AdminTicket, TheBurgerWithTwoModifiersAndItsTakeOutLine)
{
    // Builds a database the admin tool can be run against, per engine.
    auto admin = test::AdminDatabase::make(GetParam());
    if (!admin) {
        // SQLite must always be there, as must every engine when CI requires engines; PostgreSQL
        // may otherwise be skipped.
        if (GetParam() == db::Engine::SQLite || test::ciRequiresEngines()) FAIL() << "database engine not available";
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";
    }
    db::Database& db = admin->db();
    seedRestaurant(db);
    if (HasFatalFailure()) return;
    test::CheckBuilder check(db);
    check.id(57).table(s("12")).orderType(s("DINE IN")).server(double(kZor)).customer(1).guests(2);
    // The burger's two modifiers and its take-out line belong with it; the soda routes nowhere.
    const char* details[] = {"Cheeseburger", " - No Onions", " - Extra Pickles", "      ***Take-Out", "Soda"};
    for (const char* name : details) check.line({{s("ITEM_NAME"), s(name)}});
    check.store();
    if (HasFatalFailure()) return;

    // The fixed --at time keeps the footer date, and so the golden file, the same on every run.
    const test::AdminOutput out =
        admin->run({s("kitchen-ticket"), s("57"), s("PRINTER_A"), s("--at"), s("2024-03-05 15:07:09")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    test::expectSameLines(out.out, test::readGolden("kitchen_ticket_57.txt"));

    // No item of the check goes to the bar's printer; a check that is not there.
    const test::AdminOutput none = admin->run({s("kitchen-ticket"), s("57"), s("PRINTER_B")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty());
    EXPECT_TRUE(none.err.contains(s("no item for the printer PRINTER_B"))) << none.err.toStdString();
    const test::AdminOutput missing = admin->run({s("kitchen-ticket"), s("58"), s("PRINTER_A")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(s("check 58 does not exist"))) << missing.err.toStdString();

    // The same ticket as a PDF page.
    const QString pdf = admin->filePath(s("ticket.pdf"));
    const test::AdminOutput asPdf = admin->run({s("kitchen-ticket"), s("57"), s("PRINTER_A"), s("--pdf"), pdf});
    ASSERT_EQ(asPdf.exitCode, 0) << asPdf.err.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the five bytes %PDF-.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

// One instance per engine in kEngines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, AdminTicket, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
