// Finishing orders on the order screen of the demo restaurant: a dine-in
// order from the seating chart to the stored check, its guest check and
// kitchen tickets; recalling it by number, extending it and finishing it
// again (only the new items reach the kitchen); another terminal's change in
// between; quick serve; an order that cannot be stored; the order-type
// button.

#include "callerid/service/listener.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "orders/customerpanel.h"
#include "orders/frmmenu.h"
#include "orders/service/customers.h"
#include "orders/service/finishing.h"
#include "printing/printers.h"
#include "schema/schema.h"
#include "ui/checkpicker.h"
#include "ui/widgets.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// Runs frmMenu screens against the demo database and checks what FINISH ORDER leaves behind:
// GUEST_CHECK_MASTER and GUEST_CHECK_DETAILS rows, the check id from the orderFinished signal,
// shown messages, and text files spooled for the slip printer and printers A to D. SetUp loads the
// demo data and creates Printing, which prepare then hands to each new screen, so screens must be
// prepared after SetUp. The static helpers press category and item buttons by caption, read the
// check's item names, and finish an order through the signal. kept and storedLines read the
// results back in print order and insertion order.
class FinishOrder : public tamzo::test::ScreenTest {
protected:
    // Owns the screen that startDelivery returns by reference, keeping it alive for the rest of
    // the test; a second call replaces it.
    std::unique_ptr<frmMenu> delivery_;
    QTemporaryDir spoolDir;
    std::unique_ptr<printing::Printing> printing;

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        // Every printer spools to text files in the temporary folder.
        for (const char* name : {"slipPrinter", "PRINTER_A", "PRINTER_B", "PRINTER_C", "PRINTER_D"})
            config.writeText(printing::kPrintersKey.toString(), s(name), s("spool"));
        printing = std::make_unique<printing::Printing>(config, spoolDir.path(), false);
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        // Checks stored in these tests carry TERMINAL02, as the dine-in test asserts.
        context().current_user_id = 20002;
        context().current_terminal_id = s("TERMINAL02");
    }

    // Builds a screen on any context, reads the category buttons from that context's database and
    // attaches the fixture's printing.
    std::unique_ptr<frmMenu> prepare(AppContext& context)
    {
        auto screen = std::make_unique<frmMenu>(context);
        screen->applyCategoryButtons(readCategoryButtons(context.database()));
        screen->setPrinting(printing.get());
        return screen;
    }

    // The screen's controls by the names it gives them.
    template <class T = ui::TouchButton>
    static T* control(const QObject& screen, const char* name)
    {
        return test::control<T>(screen, name);
    }
    template <class T = ui::TouchButton>
    static T* control(const QObject& screen, const QString& name)
    {
        return test::control<T>(screen, name.toLatin1().constData());
    }
    // Buttons name_1 … name_count.
    static std::vector<ui::TouchButton*> numbered(frmMenu& screen, const char* name, int count)
    {
        // Keeps every button in order, hidden ones included. Callers dereference each one, so
        // every numbered name must exist.
        std::vector<ui::TouchButton*> out;
        for (int i = 1; i <= count; ++i) out.push_back(control(screen, s("%1_%2").arg(QLatin1String(name)).arg(i)));
        return out;
    }

    static void category(frmMenu& screen, const QString& caption)
    {
        // Compares the full caption of all fifteen category buttons, hidden or not, and presses
        // the first match.
        for (ui::TouchButton* b : numbered(screen, "btnCategoryButton", 15))
            if (b->caption() == caption) return b->click();
        ADD_FAILURE() << "no category " << caption.toStdString();
    }
    static void item(frmMenu& screen, const QString& name)
    {
        // Only shown item buttons count, matched on the caption as shown.
        for (ui::TouchButton* b : numbered(screen, "btn_menu_item", 20))
            if (!b->isHidden() && b->shownCaption() == name) return b->click();
        ADD_FAILURE() << "no item button " << name.toStdString();
    }
    static void order(frmMenu& screen, const QString& cat, const QString& name)
    {
        category(screen, cat);
        item(screen, name);
        // Closes the modifier panel when the item opened it, leaving the item without modifiers.
        if (!control<ItemModifierPanel>(screen, "pBoxModifiers")->isHidden()) control(screen, "btnModsClose")->click();
    }
    static QStringList lines(frmMenu& screen)
    {
        QStringList out;
        // Reads only the item-name column, one entry per line.
        const auto* list = control<ui::GuestCheckList>(screen, "guestcheck");
        for (int i = 0; i < list->lineCount(); ++i) out << list->value(i, ui::GuestCheckList::ITEM_NAME);
        return out;
    }
    // The texts kept for a printer (kitchen tickets, guest checks), oldest first.
    QStringList kept(const char* printer) const
    {
        const QDir folder(printing->folderOf(s(printer)));
        QStringList out;
        for (const QString& f : folder.entryList({s("*.txt")}, QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile file(folder.filePath(f));
            if (file.open(QIODevice::ReadOnly)) out << QString::fromUtf8(file.readAll());
        }
        return out;
    }
    static QStringList storedLines(db::Database& db, qint64 checkId)
    {
        QStringList out;
        // Ordered by ID, the order in which the lines were inserted.
        for (const db::Row& r :
             db.query(s("SELECT ITEM_NAME FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {checkId}).rows)
            out << r.text(u"ITEM_NAME");
        return out;
    }
    static void chooseFirstTable(frmMenu& screen)
    {
        // Tries places until the chart hides, which happens once a place is taken as the table.
        // The chart is looked up again on each pass.
        for (int place = 1; place <= 72 && !control<SeatingChart>(screen, "picTables")->isHidden(); ++place)
            control<SeatingChart>(screen, "picTables")->chooseTable(place);
    }
    // The order screen on a new delivery, the customer panel in front.
    frmMenu& startDelivery()
    {
        // Replaces any earlier delivery screen.
        delivery_ = prepare(context());
        delivery_->startOrder(StartButton::Delivery, s("Delivery"));
        return *delivery_;
    }
    // FINISH ORDER: the stored check's number (0, and a failure, when none).
    static qint64 finish(frmMenu& screen)
    {
        // The spy is made before the click so a signal emitted during the click is caught. Exactly
        // one emission counts as finished, and its first argument is the check id.
        QSignalSpy finished(&screen, &frmMenu::orderFinished);
        control(screen, "btnFinishOrder")->click();
        if (finished.count() != 1) {
            ADD_FAILURE() << "the order was not finished";
            return 0;
        }
        return finished.at(0).at(0).toLongLong();
    }
    static void typeCheckNumber(frmMenu& screen, qint64 id)
    {
        // Presses one digit button per character, then Search. For example, check 42 presses
        // btnMenuEditNumber_4, then btnMenuEditNumber_2, then Search.
        for (const QChar c : QString::number(id)) control(screen, s("btnMenuEditNumber_%1").arg(c))->click();
        control(screen, "btnSearch")->click();
    }
};

TEST_P(FinishOrder, DineInStoredPrintedRecalledExtended)
{
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::DineIn, s("Dine In"), s("Maria L."));
    ASSERT_FALSE(control<SeatingChart>(screen, "picTables")->isHidden());
    chooseFirstTable(screen);
    const QString table = control<ui::Label>(screen, "lblTable")->text();
    ASSERT_FALSE(table.isEmpty());
    // One guest fewer than the table's default; the count is read back from the order rather than
    // assumed.
    control(screen, "btnGuestsDown")->click();
    const int guests = screen.order().guests;
    order(screen, s("Burgers"), s("Classic Burger"));
    order(screen, s("Beverages"), s("Coke"));
    order(screen, s("Desserts"), s("Apple Pie"));
    const QString subtotal = control<ui::Label>(screen, "lblSubTotal")->text();

    // On a dine-in order, FINISH ORDER emits the check id once, hides the screen and makes that
    // check current.
    QSignalSpy finished(&screen, &frmMenu::orderFinished);
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(screen.isHidden());
    const qint64 id = finished.at(0).at(0).toLongLong();
    EXPECT_EQ(context.current_check_id, id);

    const db::Row m = *db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id}).first();
    EXPECT_EQ(m.text(u"ORDER_TYPE"), s("DINE IN"));
    EXPECT_EQ(m.text(u"TABLE_STRING"), table);
    EXPECT_EQ(m.integer(u"GUESTS"), guests);
    EXPECT_EQ(m.text(u"TERMINAL_ID"), s("TERMINAL02"));
    // The stored subtotal, formatted as money text, matches the label.
    EXPECT_EQ(m.money(u"SUB_TOTAL").toText(), subtotal);
    EXPECT_EQ(storedLines(db, id), (QStringList{s("Classic Burger"), s("Coke"), s("Apple Pie")}));

    // The guest check on the slip printer; the burger to the kitchen (A), the
    // pie to the cold line (B), the Coke nowhere.
    ASSERT_EQ(kept("slipPrinter").size(), 1);
    // The guest check names the check by its id, and the kitchen ticket carries it as CkID.
    EXPECT_TRUE(kept("slipPrinter")[0].contains(s("GUEST CHECK# %1").arg(id)));
    ASSERT_EQ(kept("PRINTER_A").size(), 1);
    EXPECT_TRUE(kept("PRINTER_A")[0].contains(s("\u00baClassic Burger")));
    EXPECT_TRUE(kept("PRINTER_A")[0].contains(s("CkID: %1").arg(id)));
    EXPECT_FALSE(kept("PRINTER_A")[0].contains(s("Coke")));
    ASSERT_EQ(kept("PRINTER_B").size(), 1);
    EXPECT_TRUE(kept("PRINTER_B")[0].contains(s("Apple Pie")));

    // Recalled by its number: the stored lines red, the labels back.
    screen.startRecall();
    // Recall opens the open-check list. Typing the id and pressing Search closes it and loads the
    // check with every line marked stored.
    EXPECT_FALSE(control<OpenCheckList>(screen, "picMenuEdit")->isHidden());
    typeCheckNumber(screen, id);
    EXPECT_TRUE(control<OpenCheckList>(screen, "picMenuEdit")->isHidden());
    EXPECT_EQ(lines(screen), (QStringList{s("Classic Burger"), s("Coke"), s("Apple Pie")}));
    for (const GuestCheckLine& l : screen.order().lines().lines()) EXPECT_EQ(l.color, LineColor::Stored);
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("DINE IN"));
    EXPECT_EQ(control<ui::Label>(screen, "lblTable")->text(), table);
    EXPECT_EQ(control<ui::Label>(screen, "lblSubTotal")->text(), subtotal);

    // Extended with fries and finished again: one check, four lines, and the
    // kitchen gets the fries alone.
    order(screen, s("Sides"), s("French Fries"));
    // Finishing the recalled check appends to it: the same id, four stored lines, and still one
    // master row.
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(1).at(0).toLongLong(), id);
    EXPECT_EQ(context.current_check_id, id);
    EXPECT_EQ(storedLines(db, id), (QStringList{s("Classic Burger"), s("Coke"), s("Apple Pie"), s("French Fries")}));
    EXPECT_EQ(db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER")).size(), 1);
    // Only the new fries reach printer A, B keeps its single pie ticket, and the guest check
    // prints again.
    ASSERT_EQ(kept("PRINTER_A").size(), 2);
    EXPECT_TRUE(kept("PRINTER_A")[1].contains(s("French Fries")));
    EXPECT_FALSE(kept("PRINTER_A")[1].contains(s("Classic Burger")));
    EXPECT_EQ(kept("PRINTER_B").size(), 1);
    EXPECT_EQ(kept("slipPrinter").size(), 2);

    // A number that is no check: the notice.
    screen.startRecall();
    // No check has this number, so the not-found panel shows.
    typeCheckNumber(screen, 99999);
    EXPECT_FALSE(control<ui::Panel>(screen, "picDoesntExist")->isHidden());
}

TEST_P(FinishOrder, AnotherTerminalChangedTheRecalledCheck)
{
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    // Set by hand so the first finish stores a new check. The order type is overwritten before any
    // item is ordered.
    context.menu_edit_mode = MenuEditMode::NewGuestCheck;
    screen.order().orderType = s("DRIVE-THRU");
    order(screen, s("Burgers"), s("Classic Burger"));
    QSignalSpy finished(&screen, &frmMenu::orderFinished);
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(finished.count(), 1);
    const qint64 id = finished.at(0).at(0).toLongLong();

    // The check is recalled here and the fries added before the other connection changes it.
    screen.startRecall();
    typeCheckNumber(screen, id);
    order(screen, s("Sides"), s("French Fries"));

    // Meanwhile terminal 2 recalls the same check, adds a Coke and finishes.
    const std::unique_ptr<db::Database> other = testDatabase().connectAgain();
    // A second connection plays the other terminal. It reads the stored check and its stamp, adds
    // a Coke at $2.95 with $0.24 tax, and rewrites the check against that stamp, so this screen's
    // recalled state is no longer current.
    const std::optional<StoredCheck> theirs = readStoredCheck(*other, id);
    ASSERT_TRUE(theirs);
    GuestCheck t2;
    t2.loadStoredLines(theirs->lines);
    t2.add_guest_check_line(s("REGULAR"), s("Coke"), Money::fromCents(295), Money::fromCents(24));
    ASSERT_TRUE(rewriteRecalledCheck(*other, id, theirs->stamp,
                                     headerOf(t2, 20003, s("TERMINAL05"), QDateTime::currentDateTime()), t2.lines())
                    .ok());

    // This terminal's finish is refused with a message, nothing is lost: the
    // Coke arrives as stored, the fries stay new.
    test::messages().clear();
    // The refused finish emits nothing and keeps the screen open.
    control(screen, "btnFinishOrder")->click();
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(test::messages().messages()[0].text.contains(s("changed on another terminal")));
    EXPECT_FALSE(screen.isHidden());
    // The screen takes the other terminal's lines: its Coke comes in as stored, and this screen's
    // fries stay new after it.
    EXPECT_EQ(lines(screen), (QStringList{s("Classic Burger"), s("Coke"), s("French Fries")}));
    EXPECT_EQ(screen.order().line(1).color, LineColor::Stored);
    EXPECT_EQ(screen.order().line(2).color, LineColor::New);

    // The second finish stores the merged check.
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(storedLines(db, id), (QStringList{s("Classic Burger"), s("Coke"), s("French Fries")}));
}

// A settled check recalled by its number is shown for viewing only: FINISH
// ORDER says so and the check keeps its lines, its total and its tender.
TEST_P(FinishOrder, ASettledCheckRecalledByNumberIsForViewingOnly)
{
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    context.menu_edit_mode = MenuEditMode::NewGuestCheck;
    screen.order().orderType = s("DRIVE-THRU");
    order(screen, s("Burgers"), s("Classic Burger"));
    QSignalSpy finished(&screen, &frmMenu::orderFinished);
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(finished.count(), 1);
    const qint64 id = finished.at(0).at(0).toLongLong();
    // Marks the check closed and paid in cash with $20.00 tendered, then keeps its stamp to prove
    // that nothing is written later.
    ASSERT_TRUE(
        db.exec(
              s("UPDATE GUEST_CHECK_MASTER SET CLOSED = ?, TRANSACTION_TYPE = ?, AMT_TENDERED = ? WHERE CHECK_ID = ?"),
              {true, s("CASH"), QVariant::fromValue(Money::fromCents(2000)), id})
            .ok());
    const CheckStamp settled = readCheckStamp(db, id);

    screen.startRecall();
    typeCheckNumber(screen, id);
    EXPECT_TRUE(control<OpenCheckList>(screen, "picMenuEdit")->isHidden());
    EXPECT_EQ(lines(screen), (QStringList{s("Classic Burger")}));
    // A closed check loads for viewing only.
    EXPECT_TRUE(screen.order().viewOnly);
    // Items can still be added on screen; the refusal comes at FINISH ORDER.
    order(screen, s("Sides"), s("French Fries"));
    test::messages().clear();
    control(screen, "btnFinishOrder")->click();
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("Check %1 is closed. It can be viewed but not changed.").arg(id));
    // The stamp is unchanged, and the lines are too.
    EXPECT_EQ(readCheckStamp(db, id), settled);
    EXPECT_EQ(storedLines(db, id), (QStringList{s("Classic Burger")}));
}

TEST_P(FinishOrder, QuickServeStaysForTheNextOrder)
{
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    qint64 paid = 0;
    // The quick-pay callback only records the id, so 0 means it was never called.
    screen.setQuickPay([&](qint64 id) { paid = id; });
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    // Nothing on the check: nothing happens.
    control(screen, "btnFinishOrder")->click();
    // An empty check is not stored, and quick pay is not called.
    EXPECT_EQ(paid, 0);
    order(screen, s("Burgers"), s("Classic Burger"));
    // Checking btnDontPrint suppresses the guest check but not the kitchen ticket.
    control(screen, "btnDontPrint")->setChecked(true);
    control(screen, "btnFinishOrder")->click();
    // Quick serve hands the stored check to quick pay and stays open, reset to an empty QUICK
    // SERVE order.
    ASSERT_GT(paid, 0);
    EXPECT_FALSE(screen.isHidden());
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("QUICK SERVE"));
    EXPECT_EQ(screen.order().lineCount(), 0);
    EXPECT_EQ(control<ui::Label>(screen, "lblSubTotal")->text(), s("$0.00"));
    EXPECT_EQ(storedLines(db, paid), QStringList{s("Classic Burger")});
    // No guest check with the print button released; the kitchen ticket all the same.
    EXPECT_TRUE(kept("slipPrinter").isEmpty());
    EXPECT_EQ(kept("PRINTER_A").size(), 1);
    // No surcharge on quick serve.
    EXPECT_EQ(db.query(s("SELECT ID FROM GUEST_CHECK_DETAILS WHERE ITEM_TYPE = 'SURCHARGE'")).size(), 0);
}

TEST_P(FinishOrder, SurchargeAndAnOrderThatCannotBeStored)
{
    auto& db = this->db();
    auto& context = this->context();
    auto screenHolder = prepare(context);
    frmMenu& screen = *screenHolder;
    screen.startOrder(StartButton::QuickServe, s("Quick Serve"));
    context.menu_edit_mode = MenuEditMode::NewGuestCheck;
    // The order-type button cycles through the enabled types.
    screen.order().orderType = s("DINE IN");
    // Each press moves to the next enabled order type: from DINE IN one press gives TAKE-OUT, and
    // two more give DELIVERY.
    control(screen, "btnChangeOrderType_0")->click();
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("TAKE-OUT"));
    control(screen, "btnChangeOrderType_0")->click();
    control(screen, "btnChangeOrderType_0")->click();
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("DELIVERY"));
    order(screen, s("Burgers"), s("Classic Burger"));
    const QStringList before = lines(screen);

    // The database refuses the lines: a message, the order as it was, no
    // surcharge left behind, nothing stored.
    ASSERT_TRUE(db.exec(s("ALTER TABLE GUEST_CHECK_DETAILS RENAME TO GUEST_CHECK_DETAILS_AWAY")).ok());
    test::messages().clear();
    // The details table was renamed away just before, so storing the lines fails.
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(test::messages().messages()[0].text.contains(s("could not be stored")));
    EXPECT_FALSE(screen.isHidden());
    EXPECT_TRUE(screen.isEnabled());
    EXPECT_EQ(lines(screen), before);
    // No master row is left either, so the master write was undone along with the failed lines.
    EXPECT_EQ(db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER")).size(), 0);

    // Once the database is back the same order is stored with its $3.00
    // delivery charge.
    ASSERT_TRUE(db.exec(s("ALTER TABLE GUEST_CHECK_DETAILS_AWAY RENAME TO GUEST_CHECK_DETAILS")).ok());
    QSignalSpy finished(&screen, &frmMenu::orderFinished);
    // The same order, untouched by the failure, is stored once the table is back, with the
    // surcharge as its last line at $3.00.
    control(screen, "btnFinishOrder")->click();
    ASSERT_EQ(finished.count(), 1);
    const qint64 id = finished.at(0).at(0).toLongLong();
    EXPECT_EQ(storedLines(db, id), (QStringList{s("Classic Burger"), s("DELIVERY")}));
    const db::Row line = db.query(s("SELECT * FROM GUEST_CHECK_DETAILS WHERE ITEM_TYPE = 'SURCHARGE'")).rows.at(0);
    EXPECT_EQ(line.money(u"PRICE"), Money::fromCents(300));
}

// The phone pad keys a number, the customer fills the panel, "Continue"
// gives the order its customer; the check carries the customer's delivery
// charge, the guest check their block, the tickets the delivery banner.
TEST_P(FinishOrder, DeliveryCustomerFromThePhonePad)
{
    auto& db = this->db();
    frmMenu& screen = startDelivery();
    auto* panel = control<CustomerPanel>(screen, "picCustomerInfo");
    auto* pad = control<ui::Panel>(screen, "picPhoneNumber");
    // A delivery start opens the customer panel with the phone pad in front and a $0.00 delivery
    // charge.
    ASSERT_FALSE(panel->isHidden());
    ASSERT_FALSE(pad->isHidden());
    const auto field = [&](int n) { return control<QLineEdit>(screen, s("txtInfo_%1").arg(n))->text(); };
    EXPECT_EQ(field(2), s("$0.00"));
    // Eleven digits are keyed; the field keeps ten and formats them as (503)555-0101.
    for (const QChar c : s("50355501011")) control(screen, s("btnPhoneNumberPad_%1").arg(c))->click();
    EXPECT_EQ(control<QLineEdit>(screen, "txtPhone")->text(), s("(503)555-0101"));  // the eleventh digit ignored
    // Enter finds the demo customer, and the panel fills in the phone, that customer's $2.50
    // delivery charge and the name.
    control(screen, "btnPhoneEnter")->click();
    EXPECT_TRUE(pad->isHidden());
    EXPECT_EQ(field(1), s("(503)555-0101"));
    EXPECT_EQ(field(2), s("$2.50"));
    EXPECT_EQ(field(3), s("John Parker"));
    EXPECT_EQ(field(10), s("1"));
    const qint64 john = panel->customerId();
    EXPECT_GT(john, 3);

    // Continue hides the panel and gives the order this customer.
    control(screen, "btnContinueInfo")->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(screen.order().order_customer_id, john);
    order(screen, s("Burgers"), s("Classic Burger"));
    const qint64 id = finish(screen);
    const db::Row master = db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id}).rows.at(0);
    EXPECT_EQ(master.integer(u"CUSTOMER_ID"), john);
    EXPECT_FALSE(master.yesNo(u"TAKEOUT"));  // a delivery is not a take-out order
    const db::Row surcharge =
        db.query(s("SELECT * FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? AND ITEM_TYPE = 'SURCHARGE'"), {id})
            .rows.at(0);
    EXPECT_EQ(surcharge.text(u"ITEM_NAME"), s("DELIVERY"));
    // The surcharge is the customer's own $2.50, not the $3.00 of the surcharge test, taxed at
    // $0.21.
    EXPECT_EQ(surcharge.money(u"PRICE"), Money::fromCents(250));
    EXPECT_EQ(surcharge.money(u"TAX"), Money::fromCents(21));
    const QStringList checks = kept("slipPrinter");
    ASSERT_FALSE(checks.isEmpty());
    // The guest check prints the customer's name and street.
    EXPECT_TRUE(checks.last().contains(s("John Parker"))) << qPrintable(checks.last());
    EXPECT_TRUE(checks.last().contains(s("415 NW 11th Avenue")));
    bool banner = false;
    // The delivery banner may land on any kitchen printer, so all four are searched.
    for (const char* printer : {"PRINTER_A", "PRINTER_B", "PRINTER_C", "PRINTER_D"})
        for (const QString& ticket : kept(printer)) banner = banner || ticket.contains(s("   DELIVERY"));
    EXPECT_TRUE(banner);
}

// A caller-ID line keys its number; an unknown number leaves the order with
// no customer until "Continue" stores it; a second "Continue" updates that
// row; carry-out makes a take-out check with the panel's name and phone.
TEST_P(FinishOrder, NewCustomerFromALineButtonAndCarryOut)
{
    auto& db = this->db();
    frmMenu& screen = startDelivery();
    auto* panel = control<CustomerPanel>(screen, "picCustomerInfo");
    panel->setLineCall(2, s("1-716-555-0199"));
    EXPECT_EQ(control(screen, "btnCallerID_2")->caption(), s("1-716-555-0199"));
    control(screen, "btnCallerID_1")->click();  // an empty line keys nothing
    EXPECT_TRUE(control<QLineEdit>(screen, "txtInfo_1")->text().isEmpty());
    // The line's number is formatted into the phone field. It matches no customer, so the id stays
    // 1 until Continue stores a row.
    control(screen, "btnCallerID_2")->click();
    EXPECT_EQ(control<QLineEdit>(screen, "txtInfo_1")->text(), s("(716)555-0199"));
    EXPECT_EQ(panel->customerId(), 1);
    control<QLineEdit>(screen, "txtInfo_3")->setText(s("Ann O'Neil"));
    // Continue stores the new customer from the panel, giving an id above 3 that the order takes.
    control(screen, "btnContinueInfo")->click();
    const qint64 ann = panel->customerId();
    ASSERT_GT(ann, 3);
    EXPECT_EQ(screen.order().order_customer_id, ann);

    // The customer button reopens the panel without the pad, to edit the stored customer.
    control(screen, "btnShowCustomer")->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(control<ui::Panel>(screen, "picPhoneNumber")->isHidden());
    control<QLineEdit>(screen, "txtInfo_4")->setText(s("4 Elm Street"));
    // Carry-out turns the order into TAKE-OUT and presses the to-go button.
    control(screen, "btnCarryOut")->click();
    EXPECT_EQ(control<ui::Label>(screen, "lblOrderType")->text(), s("TAKE-OUT"));
    EXPECT_TRUE(control(screen, "btnOrderToGo")->isChecked());
    // This second Continue updates the same row: one customer for that phone, with the new street.
    control(screen, "btnContinueInfo")->click();
    EXPECT_EQ(panel->customerId(), ann);
    EXPECT_EQ(db.query(s("SELECT * FROM CUSTOMERS WHERE PHONE = '7165550199'")).size(), 1);
    EXPECT_EQ(findCustomer(db, s("7165550199"))->street, s("4 Elm Street"));

    order(screen, s("Burgers"), s("Classic Burger"));
    const qint64 id = finish(screen);
    const db::Row master = db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id}).rows.at(0);
    // The take-out check stores the panel's name and the phone as digits only, along with the
    // customer and the TAKE-OUT type.
    EXPECT_TRUE(master.yesNo(u"TAKEOUT"));
    EXPECT_EQ(master.text(u"takeOutName"), s("Ann O'Neil"));
    EXPECT_EQ(master.text(u"takeOutPhone"), s("7165550199"));
    EXPECT_EQ(master.integer(u"CUSTOMER_ID"), ann);
    EXPECT_EQ(master.text(u"ORDER_TYPE"), s("TAKE-OUT"));

    // The next order starts without a customer; the pad's Cancel gives it up.
    QSignalSpy cancelled(&screen, &frmMenu::orderCancelled);
    // A new delivery start drops the previous customer and take-out flag. The pad's cancel then
    // gives the order up with orderCancelled and hides the screen.
    screen.startOrder(StartButton::Delivery, s("Delivery"));
    EXPECT_EQ(screen.order().order_customer_id, 1);
    EXPECT_FALSE(screen.order().take_out_order);
    control(screen, "btnCancelTakeOutOrder")->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(screen.isHidden());
}

// The order screen listens where this user's settings say: a broadcast
// inbound call puts its number on its line button, and touching the button
// finds the customer; an outbound call changes nothing.
TEST_P(FinishOrder, BroadcastCallsReachTheLineButtons)
{
    quint16 port = 0;
    {
        // Binds port 0 to get a free local port, then frees it at the end of the block so the
        // screen can listen there.
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    callerid::ClientSettings settings;
    settings.listenAddress = s("127.0.0.1");
    settings.listenPort = port;
    // Saved before the screen starts, so the new delivery screen listens on that address and port.
    ASSERT_TRUE(callerid::saveClientSettings(config, settings));
    frmMenu& screen = startDelivery();
    auto* panel = control<CustomerPanel>(screen, "picCustomerInfo");

    QUdpSocket sender;
    const auto send = [&](const char* record) {
        ASSERT_GT(sender.writeDatagram(QByteArray(record), QHostAddress::LocalHost, port), 0);
    };
    send("03 O S 0000 G A1 03/05 06:30 PM 971-555-0103   MARCUS REED    ");
    send("$02 I S 0000 G A1 03/05 06:31 PM 503-555-0102   LINDA CHEN     ");
    send("01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->lineCaption(1).isEmpty(); }, 5000));
    EXPECT_EQ(panel->lineCaption(1), s("503-555-0101"));
    EXPECT_EQ(panel->lineCaption(2), s("503-555-0102"));
    EXPECT_EQ(panel->lineCaption(3), QString());
    // Touching a line button looks the number up and fills the panel with that customer's name.
    control(screen, "btnCallerID_1")->click();
    EXPECT_EQ(control<QLineEdit>(screen, "txtInfo_3")->text(), s("John Parker"));
}

TEST_P(FinishOrder, ScreenshotsOfTheCustomerPanel)
{
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    frmMenu& screen = startDelivery();
    screen.resize(800, 600);
    const auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    const auto key = [&](const QString& digits) {
        for (const QChar c : digits) control(screen, s("btnPhoneNumberPad_%1").arg(c))->click();
    };
    // Two earlier orders of John's for his history.
    for (int i = 0; i < 2; ++i) {
        // Each pass keys the same number, continues with that customer and finishes a burger,
        // leaving two earlier orders for the previous-orders view.
        screen.startOrder(StartButton::Delivery, s("Delivery"));
        key(s("5035550101"));
        control(screen, "btnPhoneEnter")->click();
        control(screen, "btnContinueInfo")->click();
        order(screen, s("Burgers"), s("Classic Burger"));
        finish(screen);
    }
    screen.startOrder(StartButton::Delivery, s("Delivery"));
    auto* panel = control<CustomerPanel>(screen, "picCustomerInfo");
    panel->setLineCall(1, s("503-555-0101"));
    panel->setLineCall(2, s("971-555-0103"));
    panel->setLineCall(4, s("OUT-OF-AREA"));
    key(s("503555"));
    save("frmMenu_customer_phonepad.png");
    control(screen, "btnCallerID_1")->click();
    save("frmMenu_customer_filled.png");
    control(screen, "btnPreviousOrders")->click();
    save("frmMenu_customer_previous_orders.png");
    // Opens the lines of the first previous order in the picker.
    control(*control<ui::CheckPicker>(screen, "picPreviousOrders"), "btnOrderDetails_1")->click();
    save("frmMenu_customer_previous_order_lines.png");
}

// Runs on SQLite only, each instance named by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, FinishOrder, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
