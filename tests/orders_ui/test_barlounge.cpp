// The bar screen of the demo restaurant: from the bar start button to drinks,
// doubles, garnishes with their preparation words, specials and paging; the
// slip moving to the dining check and back with every column; removing a drink
// with its garnishes and a stored line only with the remove privilege; a tab
// opened for "Ann", two rounds, reopened and closed through quick pay as one
// check; the open-tab list's pages; the new-tab window from the seating chart;
// the recipes.

#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "core/context.h"
#include "orders/barrecipes.h"
#include "orders/frmmenu.h"
#include "orders/frmnewbartab.h"
#include "payment/service/settlement.h"
#include "printing/printers.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// Drives the order screen's bar lounge against the demo database, with each printer's output
// spooled as text files into a temporary folder so the tests can read tickets back. SetUp builds a
// fresh frmMenu as a bartender without the remove privilege and fixes the bar's clock. The helpers
// press buttons by their numbered object names and captions, read the slip's rows column by
// column, and count stored checks. Tests press directive buttons by index and compare the slip,
// labels, GUEST_CHECK_MASTER and GUEST_CHECK_DETAILS rows and spooled tickets with what each step
// should leave.
constexpr qint64 kBartender = 30003;  // no remove privilege
// The removal test switches to this user once the bartender is refused, and the same removal then
// succeeds.
constexpr qint64 kManager = 10001;

class BarScreen : public tamzo::test::ScreenTest {
protected:
    // Declared before printing, so it is destroyed after it and outlives the Printing that writes
    // into its folder.
    QTemporaryDir spoolDir;
    std::unique_ptr<printing::Printing> printing;
    // Destroyed first of the three members, before the Printing it was given.
    std::unique_ptr<frmMenu> screen;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // Nothing below is prepared when the base fixture has stopped.
        if (stopped()) return;
        // Registers every printer the demo routes to as a spool printer, so each ticket or guest
        // check lands as a text file that kept() reads back.
        for (const char* name : {"slipPrinter", "PRINTER_A", "PRINTER_B", "PRINTER_C", "PRINTER_D"})
            config.writeText(printing::kPrintersKey.toString(), s(name), s("spool"));
        printing = std::make_unique<printing::Printing>(config, spoolDir.path(), false);
        // The demo data loads inside one transaction, and the test stops here if loading fails,
        // before any screen exists.
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        // The bartender without the remove privilege stays the user for every test until the
        // removal test switches.
        context().current_user_id = kBartender;
        context().current_terminal_id = s("TERMINAL02");
        screen = std::make_unique<frmMenu>(context());
        // Category buttons come from the loaded demo data and are applied before printing is
        // attached.
        screen->applyCategoryButtons(readCategoryButtons(db()));
        screen->setPrinting(printing.get());
        // A Friday at five in the afternoon: the happy-hour specials.
        bar().setClock([] { return QDateTime(QDate(2026, 12, 11), QTime(17, 0)); });
    }

    // Looks the bar panel up by name on each call, so it always refers to the current screen's
    // child.
    BarLounge& bar() { return *control<BarLounge>("picBarLounge"); }

    template <class T = ui::TouchButton>
    T* control(const QString& name)
    {
        // Object names are passed on as Latin-1 bytes, and every name used in this file is plain
        // ASCII.
        return test::control<T>(*screen, name.toLatin1().constData());
    }
    // Directive buttons are addressed by index alone. The tests show that 1 returns to the dining
    // check, 5 marks tab mode, 6 lists open tabs, 7 removes the selected line, 13 to 17 hold the
    // listed tabs, 18 opens the specials, 22 lists tabs in tab mode and 23 opens the new-tab
    // window.
    ui::TouchButton* directive(int index) { return control(s("btnBarDirective_%1").arg(index)); }

    // Touches the shown button among name_1 … name_count with this caption.
    void touch(const char* name, int count, const QString& caption)
    {
        // Stops at the first shown match, so a hidden button with the same caption is never
        // pressed. With no match the test is marked failed but goes on.
        for (int i = 1; i <= count; ++i) {
            ui::TouchButton* b = control(s("%1_%2").arg(QLatin1String(name)).arg(i));
            if (b && !b->isHidden() && b->shownCaption() == caption) return b->click();
        }
        ADD_FAILURE() << "no " << name << " " << caption.toStdString();
    }
    // Each helper searches its own button family up to its count constant; for example, drink()
    // checks btn_bar_item_1 to btn_bar_item_kBarDrinkButtons.
    void category(const QString& name) { touch("btn_bar_category", kBarCategoryButtons, name); }
    void drink(const QString& name) { touch("btn_bar_item", kBarDrinkButtons, name); }
    void garnish(const QString& name) { touch("btn_bar_item_mod", kBarModifierButtons, name); }
    // How many of btnBarDirective_from … _to are shown.
    int shownDirectives(int from, int to)
    {
        int n = 0;
        // For example, shownDirectives(13, 17) is 5 on a full page of tabs and 1 on the second
        // page of six.
        for (int i = from; i <= to; ++i) n += directive(i)->isHidden() ? 0 : 1;
        return n;
    }
    void special(const QString& caption)
    {
        // Specials sit on directive buttons 30 to 34, and only shown ones with the exact caption
        // count.
        for (int i = 30; i <= 34; ++i)
            if (!directive(i)->isHidden() && directive(i)->shownCaption() == caption) return directive(i)->click();
        ADD_FAILURE() << "no special " << caption.toStdString();
    }
    int shown(const char* name, int count)
    {
        int n = 0;
        // Unlike touch, this dereferences every button, so all of name_1 to name_count must exist.
        for (int i = 1; i <= count; ++i) n += control(s("%1_%2").arg(QLatin1String(name)).arg(i))->isHidden() ? 0 : 1;
        return n;
    }

    // The rows of a list, every column of each.
    static std::vector<QStringList> rowsOf(const ui::GuestCheckList& list)
    {
        std::vector<QStringList> rows;
        // Row order and column order follow the list, so comparing two results checks every column
        // of every line, the bound item and tax rate included.
        for (int r = 0; r < list.lineCount(); ++r) {
            QStringList values;
            for (int c = 0; c < ui::GuestCheckList::ColumnCount; ++c)
                values << list.value(r, static_cast<ui::GuestCheckList::Column>(c));
            rows.push_back(values);
        }
        return rows;
    }
    QStringList slipTexts()
    {
        QStringList out;
        // Only the first column is kept, where garnish lines show indented with " - ".
        for (const QStringList& row : rowsOf(*control<ui::GuestCheckList>("barGuestCheck"))) out << row.front();
        return out;
    }
    // Counts every check row whatever its state; the tab tests use it to show that further rounds
    // never add a second check.
    qint64 masters() { return db().queryRow(s("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER"))->integer(u"N"); }
    QStringList kept(const char* printer) const
    {
        const QDir folder(printing->folderOf(s(printer)));
        QStringList out;
        // Sorted by modification time and reversed to oldest first, so index 0 is the first ticket
        // printed. Files that cannot be opened are skipped.
        for (const QString& f : folder.entryList({s("*.txt")}, QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile file(folder.filePath(f));
            if (file.open(QIODevice::ReadOnly)) out << QString::fromUtf8(file.readAll());
        }
        return out;
    }
    // The new-tab window: the name typed, Next, the first table.
    void startTabFor(const QString& name)
    {
        auto* window = screen->findChild<frmNewBarTab*>();
        ASSERT_TRUE(window);
        // Each letter key is its place in the alphabet: 'n' becomes 'N', and 78 - 65 + 1 = 14
        // gives btnKeyboard_14. CAPS is pressed only when its state differs from the letter's
        // case, and btnKeyboard_40 types a space.
        for (const QChar c : name) {
            if (c == u' ') {
                test::control<ui::TouchButton>(*window, "btnKeyboard_40")->click();
                continue;
            }
            auto* caps = test::control<ui::TouchButton>(*window, "btnCAPS");
            if (caps->isChecked() != c.isUpper()) caps->click();
            test::control<ui::TouchButton>(
                *window, QStringLiteral("btnKeyboard_%1").arg(c.toUpper().unicode() - u'A' + 1).toLatin1().constData())
                ->click();
        }
        EXPECT_EQ(window->typedName(), name);
        test::control<ui::TouchButton>(*window, "btnContinue")->click();
        // After Next the window shows its own seating chart.
        auto* chart = test::control<SeatingChart>(*window, "picBarTabTables");
        ASSERT_FALSE(chart->isHidden());
        // Tries places 1 to 72 until the window is gone. A place that starts the tab has the
        // window deleted later, so deferred deletions run after each try; otherwise findChild
        // would still see the window and keep choosing tables.
        for (int place = 1; place <= 72 && screen->findChild<frmNewBarTab*>(); ++place) {
            chart->chooseTable(place);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(screen->findChild<frmNewBarTab*>());
    }
};

TEST_P(BarScreen, DrinksDoublesGarnishesSpecialsAndPaging)
{
    // The bar start button shows the bar panel in plain bar mode with five shown categories.
    screen->startOrder(StartButton::Bar, s("Bar"));
    ASSERT_FALSE(bar().isHidden());
    EXPECT_EQ(control<ui::Label>("lblBarMode")->text(), s("BAR"));
    EXPECT_EQ(shown("btn_bar_category", kBarCategoryButtons), 5);

    // Sixteen spirits: fourteen and paging; the double toggle.
    category(s("Spirits"));
    EXPECT_FALSE(control<ui::Panel>("picBarMenuItems")->isHidden());
    EXPECT_EQ(control<ui::Label>("lblBarPrompt")->text(), s("Select A Spirit"));
    EXPECT_EQ(shown("btn_bar_item", kBarDrinkButtons), 14);
    EXPECT_FALSE(control("btnBarDrinksForward")->isHidden());
    // With sixteen spirits at fourteen a page, forward leaves 16 - 14 = 2 and back returns the
    // first fourteen.
    control("btnBarDrinksForward")->click();
    EXPECT_EQ(shown("btn_bar_item", kBarDrinkButtons), 2);
    control("btnBarDrinksBack")->click();
    EXPECT_EQ(shown("btn_bar_item", kBarDrinkButtons), 14);
    ASSERT_FALSE(control("btn_bar_double")->isHidden());
    // Double is pressed before the drink and turns it into "DBL Bourbon" at the double price.
    control("btn_bar_double")->click();
    drink(s("Bourbon"));
    EXPECT_FALSE(control("btn_bar_double")->isChecked());  // for one drink only
    // A word before the garnish, for that garnish only.
    touch("btn_bar_item_mod_instructions", kBarInstructionButtons, s("On The Rocks"));
    garnish(s("Coke"));
    // The subtotal below adds up to $25.50 only if Lime and the preparation word cost nothing,
    // while Coke costs $0.50.
    garnish(s("Lime"));

    // Eight beers: no paging, no double; four garnishes (three for every category).
    control("btnBarAddToSlip")->click();
    EXPECT_FALSE(control<ui::Panel>("pBoxMenuCategories")->isHidden());
    category(s("Beer"));
    EXPECT_TRUE(control("btnBarDrinksForward")->isHidden());
    EXPECT_TRUE(control("btn_bar_double")->isHidden());
    drink(s("Draft Lager"));
    // A beer shows four garnishes, all on one page, since the modifier forward button stays
    // hidden.
    EXPECT_EQ(shown("btn_bar_item_mod", kBarModifierButtons), 4);
    EXPECT_TRUE(control("btnBarModsForward")->isHidden());

    // At five on a Friday two specials; one brings its category's garnishes.
    directive(18)->click();
    EXPECT_EQ(shownDirectives(30, 34), 2);
    // Choosing a special closes the specials panel and opens its category's garnishes, so Tonic is
    // pressed straight away.
    special(s("Happy Hour Well Drink"));
    EXPECT_TRUE(control<ui::Panel>("picBarSpecials")->isHidden());
    garnish(s("Tonic"));

    // Each drink is followed by its own garnishes, and the preparation word is joined to the
    // garnish it preceded.
    EXPECT_EQ(slipTexts(), (QStringList{s("DBL Bourbon"), s(" - On The Rocks Coke"), s(" - Lime"), s("Draft Lager"),
                                        s("Happy Hour Well Drink"), s(" - Tonic")}));
    // Bourbon double $15.00, Coke $0.50, Lager $5.50, special $4.00, Tonic $0.50 at the demo rate B of 6 %.
    EXPECT_EQ(control<ui::Label>("lblBarSubTotal")->text(), s("$25.50"));
    // Tax is 6 % of 25.50 = 1.53, and the total is 25.50 + 1.53 = 27.03.
    EXPECT_EQ(control<ui::Label>("lblBarTax")->text(), s("$1.53"));
    EXPECT_EQ(control<ui::Label>("lblBarTotal")->text(), s("$27.03"));
}

TEST_P(BarScreen, DiningToBarToDiningKeepsEveryColumnAndColour)
{
    // A quick-serve order builds the dining check first: a burger with the Cheddar modifier, so
    // the slip has a modifier line bound to its item to carry over.
    screen->startOrder(StartButton::QuickServe, s("Quick Serve"));
    for (ui::TouchButton* b : {control("btnCategoryButton_3")}) b->click();
    // Item buttons are searched by caption over all twenty, hidden or not.
    for (int i = 1; i <= 20; ++i)
        if (control(s("btn_menu_item_%1").arg(i))->shownCaption() == s("Classic Burger")) {
            control(s("btn_menu_item_%1").arg(i))->click();
            break;
        }
    for (int i = 1; i <= 25; ++i) {
        auto* b = screen->findChild<ui::TouchButton*>(s("btn_item_modifier_%1").arg(i));
        // Modifier captions can carry further lines, so only the text before the first newline is
        // compared.
        if (b && !b->isHidden() && b->shownCaption().section(u'\n', 0, 0) == s("Cheddar")) {
            b->click();
            break;
        }
    }
    // The close button is pressed only when the modifier panel is still shown.
    if (auto* close = screen->findChild<ui::TouchButton*>(s("btnModsClose")); close && !close->isHidden())
        close->click();
    const std::vector<QStringList> dining = rowsOf(*control<ui::GuestCheckList>("guestcheck"));
    ASSERT_EQ(dining.size(), 2u);
    EXPECT_FALSE(dining[1][ui::GuestCheckList::BOUND_ITEM].isEmpty());  // the modifier's item
    EXPECT_FALSE(dining[0][ui::GuestCheckList::TAX_RATE].isEmpty());

    control("btnBarLounge")->click();
    ASSERT_FALSE(bar().isHidden());
    // Opening the bar copies the dining check line for line and column for column.
    EXPECT_EQ(rowsOf(*control<ui::GuestCheckList>("barGuestCheck")), dining);
    category(s("Beer"));
    drink(s("Stout"));
    const std::vector<QStringList> slip = rowsOf(*control<ui::GuestCheckList>("barGuestCheck"));
    ASSERT_EQ(slip.size(), 3u);
    // The new bar line carries its own item type and the BAR route class, and both survive the
    // trip back.
    EXPECT_EQ(slip[2][ui::GuestCheckList::ITEM_TYPE], s("BAR_MENU_ITEM"));
    EXPECT_EQ(slip[2][ui::GuestCheckList::ROUTE_CLASS], s("BAR"));

    // Index 1 leaves the bar. The dining check then holds the slip's three lines unchanged, and
    // its total label matches the bar's.
    directive(1)->click();
    EXPECT_TRUE(bar().isHidden());
    EXPECT_EQ(rowsOf(*control<ui::GuestCheckList>("guestcheck")), slip);
    EXPECT_EQ(control<ui::Label>("lblTotal")->text(), control<ui::Label>("lblBarTotal")->text());
}

TEST_P(BarScreen, RemovingADrinkTakesItsGarnishesAndAStoredLineNeedsThePrivilege)
{
    auto& db = this->db();
    // Ann's tab: a lager with a frosted mug, stored.
    screen->startOrder(StartButton::Bar, s("Bar"));
    // Index 23 opens the new-tab window, which startTabFor fills and then closes by choosing a
    // table.
    directive(23)->click();
    startTabFor(s("Ann"));
    category(s("Beer"));
    drink(s("Draft Lager"));
    garnish(s("Frosted Mug"));
    // Finishing in tab mode stores the tab as one check.
    control("btnBarFinishOrder")->click();
    ASSERT_EQ(masters(), 1);

    // Index 6 lists the open tabs and 13 reopens the first, bringing its lines back as stored.
    directive(6)->click();
    directive(13)->click();
    EXPECT_EQ(slipTexts(), (QStringList{s("Draft Lager"), s(" - Frosted Mug")}));
    auto* slip = control<ui::GuestCheckList>("barGuestCheck");
    EXPECT_EQ(slip->lineColor(0), ui::GuestCheckList::LineColor::Stored);
    category(s("Beer"));
    drink(s("Stout"));
    garnish(s("Lime"));
    garnish(s("Lemon"));

    // A new drink goes with its garnishes; a new garnish alone.
    directive(8)->click();  // " - Lime"
    // Removing the selected garnish takes that line alone. Removing the new drink next takes its
    // remaining garnish with it, leaving only the two stored lines.
    directive(7)->click();
    EXPECT_EQ(slipTexts(), (QStringList{s("Draft Lager"), s(" - Frosted Mug"), s("Stout"), s(" - Lemon")}));
    directive(8)->click();  // "Stout"
    directive(7)->click();
    EXPECT_EQ(slipTexts(), (QStringList{s("Draft Lager"), s(" - Frosted Mug")}));

    // The stored garnish, the last line: refused to the bartender …
    slip->setFocus();
    // A mouse click on the second row selects the stored garnish, the last line of the slip.
    QTest::mouseClick(slip->viewport(), Qt::LeftButton, {}, slip->visualItemRect(slip->topLevelItem(1)).center());
    ASSERT_FALSE(directive(7)->isHidden());
    // The bartender lacks the privilege, so the removal shows the refusal panel and both lines
    // stay.
    directive(7)->click();
    EXPECT_FALSE(control<ui::Panel>("picDeleteError")->isHidden());
    EXPECT_EQ(slipTexts().size(), 2);
    // The selection stays on the stored garnish after Continue, as the manager's removal below
    // shows.
    control("btnDeleteErrorContinue")->click();
    // … and taken off for the manager.
    context().current_user_id = kManager;
    // The user changes after the screen was built, yet the same removal now succeeds: the
    // privilege is checked at each press.
    directive(7)->click();
    EXPECT_EQ(slipTexts(), (QStringList{s("Draft Lager")}));
    EXPECT_EQ(db.queryRow(s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS"))->integer(u"N"), 2);  // not yet stored
}

// Bartender 30003 opens "Ann", two rounds, reopens it, adds a double and closes
// it through quick pay: one check throughout, drinks on the bar's printer.
TEST_P(BarScreen, AReopenedTabStaysOneCheckThroughQuickPay)
{
    auto& db = this->db();
    std::vector<qint64> paid;
    // Quick pay records the id and settles the check in cash for exactly its total, passing the
    // stamp read just before so the settlement applies to that state of the check.
    screen->setQuickPay([&](qint64 checkId) {
        paid.push_back(checkId);
        const std::optional<payment::PaymentCheck> check = payment::readPaymentCheck(db, checkId);
        ASSERT_TRUE(check);
        payment::PaymentRequest request;
        request.checkId = checkId;
        request.transactionType = payment::kTenderCash;
        request.balanceDue = check->total();
        request.tendered = check->total();
        request.expectedStamp = check->stamp;
        EXPECT_TRUE(payment::settleCheck(context(), request).ok());
    });
    screen->startOrder(StartButton::Bar, s("Bar"));
    directive(23)->click();
    startTabFor(s("Ann"));
    // Tab mode shows on the mode label and as a checked directive 5.
    EXPECT_EQ(control<ui::Label>("lblBarMode")->text(), s("BAR TAB"));
    EXPECT_TRUE(directive(5)->isChecked());

    // Round one opens the tab: stored, the lager on the bar's printer, no
    // guest check, no payment.
    category(s("Beer"));
    drink(s("Draft Lager"));
    garnish(s("Frosted Mug"));
    control("btnBarFinishOrder")->click();
    ASSERT_EQ(masters(), 1);
    const db::Row tab = *db.queryRow(s("SELECT * FROM GUEST_CHECK_MASTER"));
    const qint64 id = tab.integer(u"CHECK_ID");
    EXPECT_EQ(tab.text(u"ORDER_TYPE"), s("BAR TAB"));
    EXPECT_EQ(tab.text(u"BAR_TAB_NAME"), s("Ann"));
    EXPECT_EQ(tab.text(u"TABLE_STRING"), s("Bar"));
    EXPECT_EQ(tab.integer(u"GUESTS"), 1);
    EXPECT_TRUE(paid.empty());
    // The tab's first round prints no guest check, only the ticket on the bar's PRINTER_C.
    EXPECT_TRUE(kept("slipPrinter").isEmpty());
    ASSERT_EQ(kept("PRINTER_C").size(), 1);
    EXPECT_TRUE(kept("PRINTER_C")[0].contains(s("ºDraft Lager")));
    EXPECT_FALSE(directive(5)->isChecked());  // tab mode ended with the order
    EXPECT_TRUE(slipTexts().isEmpty());

    // Round two in tab mode (index 22): the tab from the list, a stout.
    directive(22)->click();
    EXPECT_EQ(control<ui::Label>("lblBarTabsPage")->text(), s("Page 1 Of 1"));
    EXPECT_TRUE(directive(13)->caption().startsWith(s("<<<   ANN   >>>   Order ID: %1\r").arg(id)));
    directive(13)->click();
    category(s("Beer"));
    drink(s("Stout"));
    control("btnBarFinishOrder")->click();
    // The second round joins the same check and still triggers no payment.
    EXPECT_EQ(masters(), 1);
    EXPECT_TRUE(paid.empty());
    // Counts the bar tickets containing a text, so a reprint of an earlier item would count 2.
    const auto tickets = [&](const QString& text) {
        const QStringList all = kept("PRINTER_C");
        return std::count_if(all.begin(), all.end(), [&](const QString& t) { return t.contains(text); });
    };
    EXPECT_EQ(kept("PRINTER_C").size(), 2);
    EXPECT_EQ(tickets(s("ºStout")), 1);
    EXPECT_EQ(tickets(s("ºDraft Lager")), 1);  // sent before, not again

    // Reopened outside tab mode, a double added: closed through quick pay.
    directive(6)->click();
    directive(13)->click();
    EXPECT_EQ(slipTexts(), (QStringList{s("Draft Lager"), s(" - Frosted Mug"), s("Stout")}));
    category(s("Spirits"));
    control("btn_bar_double")->click();
    drink(s("Bourbon"));
    control("btnBarFinishOrder")->click();
    // Quick pay ran once, with the tab's own id.
    EXPECT_EQ(paid, std::vector<qint64>{id});
    EXPECT_EQ(masters(), 1);
    const db::Row closed = *db.queryRow(s("SELECT * FROM GUEST_CHECK_MASTER"));
    EXPECT_TRUE(closed.yesNo(u"CLOSED"));
    // GUESTS was 1 after the first round and is 3 after three finishes on the same check.
    EXPECT_EQ(closed.integer(u"GUESTS"), 3);
    // Lager $5.50, stout $6.50, double bourbon $15.00.
    EXPECT_EQ(closed.money(u"SUB_TOTAL"), Money::fromCents(2700));
    // Four lines are stored: lager, frosted mug, stout and the double bourbon. The mug is free,
    // which is why the subtotal is 5.50 + 6.50 + 15.00 = 27.00.
    EXPECT_EQ(db.queryRow(s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {id})->integer(u"N"),
              4);
    ASSERT_EQ(kept("slipPrinter").size(), 1);  // the guest check
    EXPECT_EQ(tickets(s("ºDBL Bourbon")), 1);
    // Three rounds gave three bar tickets, and only the new bourbon went on the third.
    EXPECT_EQ(kept("PRINTER_C").size(), 3);
    // After settlement no open tab is left to list.
    EXPECT_TRUE(listOpenBarTabs(db, 1).rows.empty());
}

TEST_P(BarScreen, SixTabsGiveTwoPagesAndTheChartStartsATab)
{
    auto& db = this->db();
    // Six open tabs for the bartender, the last with a null name.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(db.insert(s("GUEST_CHECK_MASTER"), {{s("ORDER_TYPE"), s("BAR TAB")},
                                                        {s("CLOSED"), false},
                                                        {s("USER_ID"), kBartender},
                                                        {s("BAR_TAB_NAME"), i == 5 ? QVariant() : QVariant(s("Joe"))}})
                        .ok());
    screen->startOrder(StartButton::Bar, s("Bar"));
    directive(6)->click();
    // With five tab buttons (13 to 17) per page, six tabs give two pages: five on the first and 6
    // - 5 = 1 on the second.
    EXPECT_EQ(control<ui::Label>("lblBarTabsPage")->text(), s("Page 1 Of 2"));
    EXPECT_EQ(shownDirectives(13, 17), 5);
    control("btnBarTabsForward")->click();
    EXPECT_EQ(control<ui::Label>("lblBarTabsPage")->text(), s("Page 2 Of 2"));
    EXPECT_EQ(shownDirectives(13, 17), 1);
    // The tab with a null name is listed as NO NAME.
    EXPECT_TRUE(directive(13)->caption().startsWith(s("<<<   NO NAME   >>>   ")));
    // Index 10 closes the tab list.
    directive(10)->click();
    EXPECT_TRUE(control<ui::Panel>("picBarTabs")->isHidden());

    // The seating chart's "NEW BAR TAB": the window, typing, and the bar in tab mode.
    screen->startOrder(StartButton::DineIn, s("Dine In"), s("Bea N."));
    EXPECT_TRUE(bar().isHidden());
    control<SeatingChart>("picTables")->findChild<ui::TouchButton*>(s("btnTableOption_1"))->click();
    auto* window = screen->findChild<frmNewBarTab*>();
    ASSERT_TRUE(window);
    const auto key = [&](const char* name) { test::control<ui::TouchButton>(*window, name)->click(); };
    key("btnKeyboard_10");  // J, caps down
    key("btnCAPS");
    key("btnKeyboard_15");  // o
    // Key 40 types a space, and the expected "Jo" shows that key 41 takes it back.
    key("btnKeyboard_40");
    key("btnKeyboard_41");
    EXPECT_EQ(window->typedName(), s("Jo"));
    // CLEAR empties the typed name, so startTabFor starts from nothing.
    key("btnCLEAR");
    EXPECT_EQ(window->typedName(), QString());
    startTabFor(s("Max"));
    EXPECT_FALSE(bar().isHidden());
    // Choosing a table hides the seating chart and shows the bar in tab mode, with the typed name
    // on the order.
    EXPECT_TRUE(control<SeatingChart>("picTables")->isHidden());
    EXPECT_EQ(control<ui::Label>("lblBarMode")->text(), s("BAR TAB"));
    EXPECT_EQ(screen->order().barTabName, s("Max"));
}

TEST_P(BarScreen, RecipesInCapitalsFilteredMovedAndPrinted)
{
    // The recipe printer comes from the default-printer entry, written before the panel is built.
    config.writeText(printing::kPrintingKey.toString(), s("DEFAULT PRINTER"), s("PRINTER_D"));
    BarRecipesPanel panel(context());
    panel.setPrinting(printing.get());
    // Names are listed in capitals and alphabetical order, while the shown recipe keeps its stored
    // spelling.
    EXPECT_EQ(panel.listedNames(),
              (QStringList{s("BLOODY MARY"), s("MARGARITA"), s("MOJITO"), s("MOSCOW MULE"), s("OLD FASHIONED")}));
    ASSERT_TRUE(panel.shownRecipe());
    EXPECT_EQ(panel.shownRecipe()->name, s("Bloody Mary"));
    test::control<ui::TouchButton>(panel, "btnRecipeDown")->click();
    EXPECT_EQ(panel.shownRecipe()->name, s("Margarita"));
    // Each filter button narrows the list: btnAJ leaves one name, btnQZ none and btnKP four.
    test::control<ui::TouchButton>(panel, "btnAJ")->click();
    EXPECT_EQ(panel.listedNames(), QStringList{s("BLOODY MARY")});
    test::control<ui::TouchButton>(panel, "btnRecipeUp")->click();
    EXPECT_EQ(panel.shownRecipe()->name, s("Bloody Mary"));
    test::control<ui::TouchButton>(panel, "btnQZ")->click();
    EXPECT_TRUE(panel.listedNames().isEmpty());
    // With nothing listed, nothing is shown to print and printShown reports false.
    EXPECT_FALSE(panel.printShown());
    test::control<ui::TouchButton>(panel, "btnKP")->click();
    EXPECT_EQ(panel.listedNames().size(), 4);
    // After btnKP the first of the four, Margarita, is shown in the name box.
    EXPECT_EQ(test::control<QPlainTextEdit>(panel, "txtDrinkName")->toPlainText(), s("Margarita"));

    // Printing sends the shown recipe to PRINTER_D as one spooled text, with its name in capitals
    // and its ingredients.
    ASSERT_TRUE(panel.printShown());
    const QStringList printed = kept("PRINTER_D");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].contains(s("MARGARITA")));
    EXPECT_TRUE(printed[0].contains(s("2 oz silver tequila")));
    const printing::PrintDocument doc = recipeDocument(*panel.shownRecipe());
    // The recipe document uses side margins of 200 twips.
    EXPECT_EQ(doc.sideMarginsTwips(), std::optional<double>(200));
}

TEST_P(BarScreen, Screenshots)
{
    const QString folder = test::screenshotFolder();
    // The test fails without a screenshot folder.
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    screen->resize(800, 600);
    const auto save = [&](QWidget& w, const char* name) { EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s(name)))); };
    screen->startOrder(StartButton::Bar, s("Bar"));
    save(*screen, "bar-categories.png");
    category(s("Cocktails"));
    drink(s("Margarita"));
    touch("btn_bar_item_mod_instructions", kBarInstructionButtons, s("Extra"));
    garnish(s("Salt Rim"));
    garnish(s("Extra Shot"));
    control("btn_bar_double")->click();
    save(*screen, "bar-drinks.png");
    control("btn_bar_double")->click();
    directive(18)->click();
    save(*screen, "bar-specials.png");
    directive(27)->click();
    control("btnBarFinishOrder")->click();
    // Six tabs, the last with an empty name, so the open-tab list runs to a second page.
    for (const char* name : {"Ann", "Joe", "Max", "Sue", "Lee", ""}) {
        directive(23)->click();
        startTabFor(s(name));
        category(s("Beer"));
        drink(s("Stout"));
        control("btnBarFinishOrder")->click();
    }
    directive(6)->click();
    save(*screen, "bar-open-tabs.png");
    directive(13)->click();  // Ann's tab, stored lines in red, and a new round
    category(s("Spirits"));
    drink(s("Bourbon"));
    garnish(s("Water Back"));
    save(*screen, "bar-reopened-tab.png");
    // Two steps up from the new garnish reach the last stored line, whose removal is then refused.
    directive(8)->click();
    directive(8)->click();
    directive(7)->click();  // a stored line: refused to the bartender
    save(*screen, "bar-remove-refused.png");
    control("btnDeleteErrorContinue")->click();
    control("btnBarCancelOrder")->click();
    screen->startOrder(StartButton::Bar, s("Bar"));
    directive(23)->click();
    auto* window = screen->findChild<frmNewBarTab*>();
    ASSERT_TRUE(window);
    window->resize(800, 600);
    // Types a capital letter, releases CAPS, then types the 14th letter twice in lower case.
    for (const char* k : {"btnKeyboard_1", "btnCAPS", "btnKeyboard_14", "btnKeyboard_14"})
        test::control<ui::TouchButton>(*window, k)->click();
    save(*window, "bar-new-tab-name.png");
    test::control<ui::TouchButton>(*window, "btnContinue")->click();
    save(*window, "bar-new-tab-tables.png");
    window->close();
    frmBarRecipes recipes(context(), printing.get());
    recipes.resize(800, 600);
    save(recipes, "bar-recipes.png");
}

// Runs every test on SQLite only, each instance named by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, BarScreen, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
