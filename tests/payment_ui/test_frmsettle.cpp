// The settlement screen on the demo restaurant: a cashier settles a dine-in
// check in cash with three twenties, the check leaves the open lists, the
// receipt prints and the drawer opens; the amount pad's examples; refusals
// (short tender, a settled check, a check another terminal settles first, a
// check that does not exist); the Canadian tender; the countdown's endings;
// the list's filters, pages, pad and details.

#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/checkpicker.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "orders/service/finishing.h"
#include "orders/service/openchecks.h"
#include "payment/frmsettle.h"
#include "payment/service/settlement.h"
#include "payment/service/voids.h"
#include "printing/drawer.h"
#include "printing/printers.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

namespace picker = tamzo::test::picker;
using tamzo::test::s;
// Wraps Money::fromCents so each amount in these tests is written in whole cents; for example,
// 4730 is $47.30.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
constexpr qint64 kCashier = 40004;  // Cal Hughes, cashier of the demo restaurant
// This is the default owner of stored checks. It differs from kCashier, the current user, so the
// MY ORDERS filter can tell the two apart.
constexpr qint64 kServer = 20002;   // Sam Carter

// One check line in cents. Its price and tax both add to the check's total.
struct Item {
    const char* name;
    std::int64_t price, tax;
};

// Each test gets the demo restaurant in a fresh database and a temporary spool folder. Receipts
// and raw drawer jobs become files that tests read back.
class SettleScreen : public tamzo::test::ScreenTest {
protected:
    QTemporaryDir spoolDir;
    std::unique_ptr<printing::Printing> printing;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // When the base fixture has stopped the test, no printer or demo data is set up.
        if (stopped()) return;
        // slipPrinter is written to config before Printing is built, so the constructor sees it.
        config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
        printing = std::make_unique<printing::Printing>(config, spoolDir.path(), false);
        // Recorded message boxes are cleared, so each test can assert an exact count.
        test::messages().clear();
        // The demo data loads in one transaction; a failed load fails the test here.
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        context().current_user_id = kCashier;
        // The checks come from TERMINAL01. Using TERMINAL02 here lets a test see that settling
        // records the paying terminal.
        context().current_terminal_id = s("TERMINAL02");
    }

    // A check stored as the order screen stores it.
    static qint64 store(db::Database& db, const char* orderType, const std::vector<Item>& items, qint64 user = kServer)
    {
        // Every check gets table 12, two guests, TERMINAL01 and a fixed timestamp. The details
        // panel test reads the table and guest count back.
        orders::CheckLines lines;
        for (const Item& i : items) {
            orders::GuestCheckLine line;
            line.text = s(i.name);
            line.price = cents(i.price);
            line.tax = cents(i.tax);
            line.itemType = s("REGULAR");
            line.taxRate = s("TAX_RATE_A");
            lines.append(line);
        }
        orders::CheckHeader header;
        header.userId = user;
        header.orderType = s(orderType);
        header.table = s("12");
        header.guests = 2;
        header.terminalId = s("TERMINAL01");
        header.now = QDateTime(QDate(2026, 3, 14), QTime(18, 5, 12));
        const orders::StoredCheckOutcome r = orders::storeNewCheck(db, header, lines);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.checkId;
    }
    // The demo dine-in check of $47.30.
    static qint64 dinnerForTwo(db::Database& db)
    {
        // Prices 895 + 1395 + 395 + 1395 + 295 = 4375 and taxes 74 + 115 + 33 + 115 + 18 = 355,
        // for a total of 4730 cents.
        return store(db, "DINE IN",
                     {{"Mozzarella Sticks", 895, 74},
                      {"Cheeseburger", 1395, 115},
                      {"French Fries", 395, 33},
                      {"Fish Tacos", 1395, 115},
                      {"Coke", 295, 18}});
    }
    static qint64 checkOf(db::Database& db, std::int64_t totalCents, const char* orderType = "DINE IN",
                          qint64 user = kServer)
    {
        // The single line carries no tax, so the check total equals totalCents exactly; for
        // example, 1001 is $10.01.
        return store(db, orderType, {{"House Special", totalCents, 0}}, user);
    }
    static std::optional<PaymentCheck> stored(db::Database& db, qint64 id) { return readPaymentCheck(db, id); }
    // A failing query returns -1, so an SQL error is never mistaken for zero rows.
    static int count(db::Database& db, const QString& sql, const db::Params& params = {})
    {
        const db::Result r = db.query(sql, params);
        return r.ok() ? r.size() : -1;
    }
    QStringList kept(const QString& printer, const char* pattern) const
    {
        // Returns the contents of each matching spool file in name order. A file that cannot be
        // opened is skipped, so the list can be shorter than the folder.
        const QDir folder(printing->folderOf(printer));
        QStringList out;
        for (const QString& f : folder.entryList({s(pattern)}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(f));
            if (file.open(QIODevice::ReadOnly)) out << QString::fromUtf8(file.readAll());
        }
        return out;
    }
    int drawerOpenings() const
    {
        int n = 0;
        // Counts *.bin jobs on every installed printer, so a drawer opening is found whichever
        // printer it went to.
        for (const printing::PrinterTarget& p : printing->installedPrinters())
            n += static_cast<int>(kept(p.name, "*.bin").size());
        return n;
    }
    // Presses the buttons named in `actions`: "$20", "3" (pad digit), "EXACT", "NEXT", "ENTER".
    static void act(frmSettle& screen, const QStringList& actions)
    {
        // Each word presses one button, in order. Any word other than EXACT, NEXT or ENTER that
        // does not start with "$" is taken as a pad digit name.
        for (const QString& a : actions) {
            if (a == u"EXACT") {
                test::button(screen, "btnExactChange")->click();
            } else if (a == u"NEXT") {
                test::button(screen, "btnNextDollar")->click();
            } else if (a == u"ENTER") {
                test::button(screen, "btnEnterCash")->click();
            } else if (a.startsWith(u'$')) {
                // "$20" maps to btnBill_20. The caption is then checked against the word itself.
                ui::TouchButton* bill = test::button(screen, ("btnBill_" + a.mid(1)).toLatin1().constData());
                // ASSERT_NE returns from act only, so the remaining actions are skipped while the
                // test goes on.
                ASSERT_NE(bill, nullptr);
                EXPECT_EQ(bill->caption(), a);
                bill->click();
            } else {
                test::button(screen, ("btnEnterCashNumberPad_" + a).toLatin1().constData())->click();
            }
        }
    }
    static std::vector<qint64> listed(frmSettle& screen) { return picker::listed(screen); }
};

TEST_P(SettleScreen, CashierSettlesADineInCheckWithThreeTwenties)
{
    auto& db = this->db();
    auto& context = this->context();
    const qint64 id = dinnerForTwo(db);
    frmSettle screen(context, *printing);
    QSignalSpy settled(&screen, &frmSettle::checkSettled);
    QSignalSpy closed(&screen, &frmSettle::closed);
    // Cash is the tender before any check is chosen.
    EXPECT_EQ(screen.tenderType(), s("CASH"));
    // The test expects the fresh demo to list only this one check.
    ASSERT_EQ(listed(screen), std::vector<qint64>{id});
    EXPECT_TRUE(picker::row(screen, 1)->caption().endsWith(s("=   Total: $47.30")));

    // Clicking the row opens the cash-out panel for that check.
    picker::row(screen, 1)->click();
    ASSERT_FALSE(test::panel(screen, "picCashOut")->isHidden());
    EXPECT_EQ(test::text(screen, "lblCheckID"), QString::number(id));
    EXPECT_EQ(test::text(screen, "lblOrderType"), s("DINE IN"));
    EXPECT_EQ(test::text(screen, "lblServerName"), s("Sam C."));
    EXPECT_EQ(test::text(screen, "lblGratuity"), s("$0.00"));
    EXPECT_EQ(test::text(screen, "lblTotalDue"), s("$47.30"));
    EXPECT_EQ(test::text(screen, "lblBalanceDue"), s("$47.30"));
    EXPECT_EQ(test::text(screen, "lblTotalReceived"), s("$0.00"));
    // A plain check that is not pre-authorized does not show the card finalize panel.
    EXPECT_TRUE(test::panel(screen, "picFinalizeCC")->isHidden());

    test::button(screen, "btnPaymentMethodCash")->click();
    ASSERT_FALSE(test::panel(screen, "picEnterCashAmount")->isHidden());
    EXPECT_TRUE(test::panel(screen, "picPaymentButtons")->isHidden());
    // The bills add up as they are pressed: $20.00, then $40.00, which is still short of $47.30.
    act(screen, {s("$20")});
    EXPECT_EQ(test::control<QLineEdit>(screen, "txtAmountTendered")->text(), s("$20.00"));
    act(screen, {s("$20")});
    EXPECT_EQ(test::control<QLineEdit>(screen, "txtAmountTendered")->text(), s("$40.00"));
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    // The third $20 reaches $60.00 and completes the payment: 60.00 − 47.30 = 12.70 change.
    act(screen, {s("$20")});

    ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_EQ(test::text(screen, "lblChange"), s("$12.70"));
    EXPECT_EQ(test::text(screen, "lblTotalDue_Complete"), s("$47.30"));
    EXPECT_EQ(test::text(screen, "lblAmountTendered_Complete"), s("$60.00"));
    EXPECT_TRUE(test::panel(screen, "picCanadianChange")->isHidden());
    // Once the payment is complete, the field resets and a 30-second countdown starts.
    EXPECT_EQ(test::control<QLineEdit>(screen, "txtAmountTendered")->text(), s("0.00"));
    EXPECT_EQ(test::text(screen, "lblTimer"), s("30"));
    EXPECT_TRUE(test::control<ui::Countdown>(screen, "timer")->isRunning());
    EXPECT_EQ(settled.count(), 1);

    const std::optional<PaymentCheck> check = stored(db, id);
    EXPECT_TRUE(check->closed);
    EXPECT_EQ(check->transactionType, s("CASH"));
    EXPECT_EQ(check->amountTendered, cents(6000));
    // The check now carries TERMINAL02, the paying terminal, in place of TERMINAL01.
    EXPECT_EQ(count(db, s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ? AND TERMINAL_ID = 'TERMINAL02'"), {id}),
              1);
    // The operation is logged against the cashier who paid, not the server who owns the check.
    EXPECT_EQ(
        count(
            db,
            s("SELECT * FROM OPERATIONS WHERE Action = 'CASH OUT - CASH TRANSACTION' AND check_id = ? AND USER_ID = ?"),
            {QString::number(id), kCashier}),
        1);
    // The drawer code went to the receipt printer as one raw job.
    const QStringList raw = kept(printing->currentPrinter(), "*.bin");
    ASSERT_EQ(raw.size(), 1);
    // Its bytes must match what drawerOpeningBytes yields for this config at the current time.
    EXPECT_EQ(raw.front().toLatin1(), printing::drawerOpeningBytes(config, QTime::currentTime()));

    // The check left the open lists.
    for (const char* filter : {"ALL_CHECKS", "DINE IN", "MY-ORDERS"})
        EXPECT_EQ(orders::get_all_checks(db, s(filter), 1, kServer).checkCount, 0) << filter;

    // The receipt is the guest check on the slip printer.
    test::button(screen, "btnPrintReceipt")->click();
    QStringList receipts = kept(s("slipPrinter"), "*.txt");
    // The slip folder also holds a *.txt from the drawer job, so only texts with a check header
    // count as receipts.
    receipts.removeIf(
        [](const QString& text) { return !text.contains(u"GUEST CHECK#"); });  // the drawer's job has a note too
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_TRUE(receipts.front().contains(s("GUEST CHECK# %1").arg(id)));
    EXPECT_TRUE(receipts.front().contains(s("Pay This Amount: $47.30")));

    // Settle another: the list again, without the settled check; the screen stays.
    test::button(screen, "btnNext")->click();
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_FALSE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isHidden());
    EXPECT_FALSE(test::control<ui::Countdown>(screen, "timer")->isRunning());
    EXPECT_EQ(test::text(screen, "lblTimer"), s("30"));
    EXPECT_TRUE(listed(screen).empty());
    EXPECT_FALSE(test::label(screen, "lblNoChecks")->isHidden());
    EXPECT_EQ(closed.count(), 0);
}

TEST_P(SettleScreen, AmountPadExamples)
{
    auto& db = this->db();
    auto& context = this->context();
    struct Case {
        std::int64_t balance;
        QStringList actions;
        const char* tendered;
        const char* change;
    };
    // $47.30 paid with three $20s gives $12.70 change. NEXT on $25.00 gives $26.00, one dollar
    // above an exact amount. $9.99 paid with $1 + $5 + $5 = $11.00 gives $1.01. Typing 1500 then
    // ENTER tenders exactly $15.00.
    const Case cases[] = {
        {4730, {s("$20"), s("$20"), s("$20")}, "$60.00", "$12.70"},
        {1875, {s("3"), s("5"), s("0"), s("$20")}, "$23.00", "$4.25"},  // 23.50 reaches 18.75: $23.00
        {2500, {s("NEXT")}, "$26.00", "$1.00"},
        {1200, {s("EXACT")}, "$12.00", "$0.00"},
        {999, {s("$1"), s("$5"), s("$5")}, "$11.00", "$1.01"},
        {1500, {s("1"), s("5"), s("0"), s("0"), s("ENTER")}, "$15.00", "$0.00"},
    };
    // One screen serves every case. Next at the end of each case returns to the list, so
    // payForCheck starts from there.
    frmSettle screen(context, *printing);
    for (const Case& c : cases) {
        const qint64 id = checkOf(db, c.balance);
        screen.payForCheck(id);
        test::button(screen, "btnPaymentMethodCash")->click();
        act(screen, c.actions);
        ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden()) << c.balance;
        EXPECT_EQ(test::text(screen, "lblAmountTendered_Complete"), s(c.tendered)) << c.balance;
        EXPECT_EQ(test::text(screen, "lblChange"), s(c.change)) << c.balance;
        // The stored tender must equal the amount shown on the completion panel.
        EXPECT_EQ(stored(db, id)->amountTendered, *Money::parse(s(c.tendered)));
        test::button(screen, "btnNext")->click();
    }
    // No case may raise a refusal message.
    EXPECT_TRUE(test::messages().messages().empty());
}

TEST_P(SettleScreen, TheFieldTakesKeysSignsAndItsButtons)
{
    auto& db = this->db();
    auto& context = this->context();
    frmSettle screen(context, *printing);
    screen.payForCheck(checkOf(db, 1200));
    test::button(screen, "btnPaymentMethodCash")->click();
    QLineEdit* field = test::control<QLineEdit>(screen, "txtAmountTendered");
    // Here ctPush12 sets the field to $0.00 with its dollar sign.
    test::button(screen, "ctPush12")->click();
    EXPECT_EQ(field->text(), s("$0.00"));
    QTest::keyClicks(field, s("5"));
    EXPECT_EQ(field->text(), s("$0.05"));
    // A minus sign toggles the sign in front of the amount.
    QTest::keyClicks(field, s("-"));
    EXPECT_EQ(field->text(), s("$-0.05"));
    // "+" clears the sign, while "x" and "." are ignored, giving $0.05 again.
    QTest::keyClicks(field, s("x.+"));
    EXPECT_EQ(field->text(), s("$0.05"));
    // Digits shift in as cents: 0.05 followed by 1234 becomes 512.34. The cursor stays at the end.
    QTest::keyClicks(field, s("1234"));
    EXPECT_EQ(field->text(), s("$512.34"));
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    test::button(screen, "btnEnterCashClear")->click();
    EXPECT_EQ(field->text(), QString());
    // On an empty field, "-" leaves only the "$" prefix.
    QTest::keyClicks(field, s("-"));
    EXPECT_EQ(field->text(), s("$"));
    test::button(screen, "btnEnterCashNumberPad_7")->click();
    EXPECT_EQ(field->text(), s("$0.07"));

    // Changing the payment method resets the field and shows the tenders.
    test::button(screen, "btnChangePaymentMethod")->click();
    EXPECT_EQ(field->text(), s("$0.00"));
    EXPECT_FALSE(test::panel(screen, "picPaymentButtons")->isHidden());
    EXPECT_TRUE(test::panel(screen, "picEnterCashAmount")->isHidden());
    // The tender chosen is what is recorded.
    test::button(screen, "btnPaymentMethodGift")->click();
    EXPECT_EQ(screen.tenderType(), s("GIFT_CERTIFICATE"));
    // Exact change records the gift tender just chosen, not cash.
    test::button(screen, "btnExactChange")->click();
    EXPECT_EQ(stored(db, screen.paymentCheckId())->transactionType, s("GIFT_CERTIFICATE"));
}

TEST_P(SettleScreen, RefusalsLeaveTheCheckAsItWas)
{
    auto& db = this->db();
    auto& context = this->context();
    frmSettle screen(context, *printing);

    // Too little: refused with a message, the check stays open.
    const qint64 open = checkOf(db, 1200);
    screen.payForCheck(open);
    test::button(screen, "btnPaymentMethodCash")->click();
    // The digits 1000 make $10.00, which ENTER offers against $12.00. It is refused with the exact
    // two-line message shown below.
    act(screen, {s("1"), s("0"), s("0"), s("0"), s("ENTER")});
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(
        test::messages().messages().back().text.toStdString(),
        "The amount tendered ($10.00) is less than the balance due ($12.00).\nPlease enter at least the balance due.");
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_FALSE(test::panel(screen, "picEnterCashAmount")->isHidden());
    EXPECT_FALSE(stored(db, open)->closed);

    // A comp closes for the balance whatever is entered.
    test::button(screen, "btnChangePaymentMethod")->click();
    test::button(screen, "btnPaymentMethodComp")->click();
    test::button(screen, "btnEnterCash")->click();
    ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_EQ(test::text(screen, "lblAmountTendered_Complete"), s("$12.00"));
    EXPECT_EQ(test::text(screen, "lblChange"), s("$0.00"));
    EXPECT_EQ(stored(db, open)->transactionType, s("COMP"));
    test::button(screen, "btnNext")->click();

    // A settled check found by its number is shown, not settled again.
    test::messages().clear();
    // Each digit of the check id goes through the picker pad before searching.
    for (const QChar c : QString::number(open)) picker::digit(screen, c.digitValue())->click();
    test::button(screen, "btnSearch")->click();
    ASSERT_FALSE(test::panel(screen, "picCashOut")->isHidden());
    EXPECT_EQ(test::text(screen, "lblBalanceDue"), s("$12.00"));
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(
        test::messages().messages().back().text.startsWith(s("Guest check %1 was already settled on ").arg(open)));
    EXPECT_TRUE(test::messages().messages().back().text.endsWith(s("with Comp ($12.00 tendered).")));
    // A settled check shows its notice and disables Cash, leaving Start Over as the way out.
    EXPECT_FALSE(test::label(screen, "lblSettledNotice")->isHidden());
    EXPECT_FALSE(test::button(screen, "btnPaymentMethodCash")->isEnabled());
    EXPECT_TRUE(test::button(screen, "btnPaymentMethodStartOver")->isEnabled());
    test::button(screen, "btnPaymentMethodStartOver")->click();
    EXPECT_TRUE(test::panel(screen, "picCashOut")->isHidden());
    EXPECT_FALSE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isHidden());

    // Another terminal settles the check while it is on this screen.
    test::messages().clear();
    const qint64 shared = checkOf(db, 2000);
    screen.payForCheck(shared);
    test::button(screen, "btnPaymentMethodCash")->click();
    // A second context on the same database and config acts as another user on TERMINAL05.
    AppContext other(testDatabase().info(), config);
    other.current_user_id = 10001;
    other.current_terminal_id = s("TERMINAL05");
    // It settles the check on house account for 2000 of 2000 cents before this screen pays.
    ASSERT_TRUE(settleCheck(other, {shared, kTenderHouseAccount, cents(2000), cents(2000)}).ok());
    // This screen's exact change is refused, and the check keeps the other terminal's tender.
    test::button(screen, "btnExactChange")->click();
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(test::messages().messages().back().text.contains(s("was already settled on")));
    EXPECT_TRUE(test::messages().messages().back().text.contains(s("with House Account ($20.00 tendered)")));
    EXPECT_EQ(stored(db, shared)->transactionType, s("HOUSE_ACCOUNT"));
    EXPECT_EQ(count(db, s("SELECT * FROM OPERATIONS WHERE Action = 'CASH OUT - CASH TRANSACTION' AND check_id = ?"),
                    {QString::number(shared)}),
              1);

    // A number that is no check: the notice, the field emptied.
    test::button(screen, "btnChangePaymentMethod")->click();
    test::button(screen, "btnPaymentMethodStartOver")->click();
    // The test expects no check numbered 99. The search shows the notice and empties the field.
    picker::digit(screen, 9)->click();
    picker::digit(screen, 9)->click();
    test::button(screen, "btnSearch")->click();
    EXPECT_FALSE(picker::notice(screen)->isHidden());
    EXPECT_TRUE(picker::field(screen)->text().isEmpty());
    test::button(screen, "btnTryAgain")->click();
    EXPECT_TRUE(picker::notice(screen)->isHidden());
    // Two cases here write no drawer file: the check settled elsewhere and the refusals.
    EXPECT_EQ(drawerOpenings(), 1);  // only the comp's
}

TEST_P(SettleScreen, CanadianCurrency)
{
    auto& db = this->db();
    auto& context = this->context();
    // The exchange rate comes from PREFERENCES.CAN_EX_SELL. At 1.32, a $10.00 balance shows as
    // 10.00 × 1.32 = $13.20 Canadian.
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET CAN_EX_SELL = ?"), {1.32}).ok());
    frmSettle screen(context, *printing);
    const qint64 id = checkOf(db, 1000);
    screen.payForCheck(id);
    test::button(screen, "btnPaymentMethodCanadian")->click();
    EXPECT_FALSE(test::panel(screen, "picCanadianCurrency")->isHidden());
    EXPECT_EQ(test::text(screen, "lblCanadianExchangeRate"), s("Exchange Rate: 1.32"));
    EXPECT_EQ(test::text(screen, "lblBalanceDueCanadian"), s("$13.20"));
    EXPECT_EQ(test::text(screen, "lblBalanceDue"), s("$10.00"));
    // Typing 2000 and pressing ENTER tenders $20.00 Canadian.
    act(screen, {s("2"), s("0"), s("0"), s("0"), s("ENTER")});

    ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_FALSE(test::panel(screen, "picCanadianChange")->isHidden());
    EXPECT_EQ(test::text(screen, "lblCanadianExchangeRate2"), s("Exchange Rate: 1.32"));
    // Canadian change is 20.00 − 13.20 = 6.80. US change is 6.80 / 1.32 ≈ 5.15.
    EXPECT_EQ(test::text(screen, "lblChangeDue_Canadian"), s("$6.80"));
    EXPECT_EQ(test::text(screen, "lblChangeDue_US"), s("$5.15"));
    EXPECT_EQ(test::text(screen, "lblTotalDue_Complete"), s("$13.20"));
    EXPECT_EQ(test::text(screen, "lblChange"), s("$6.80"));
    EXPECT_EQ(stored(db, id)->transactionType, s("CANADIAN"));
    // The stored tender is the 2000 cents entered in Canadian currency.
    EXPECT_EQ(stored(db, id)->amountTendered, cents(2000));

    // Exact change in Canadian dollars is the Canadian balance.
    test::button(screen, "btnNext")->click();
    const qint64 second = checkOf(db, 1000);
    screen.payForCheck(second);
    // The Canadian panel stays hidden on the next check until the Canadian tender is picked again.
    EXPECT_TRUE(test::panel(screen, "picCanadianCurrency")->isHidden());
    test::button(screen, "btnPaymentMethodCanadian")->click();
    test::button(screen, "btnExactChange")->click();
    ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    // Exact change tenders the Canadian balance of 1320 cents, leaving no US change.
    EXPECT_EQ(stored(db, second)->amountTendered, cents(1320));
    EXPECT_EQ(test::text(screen, "lblChangeDue_US"), s("$0.00"));
}

TEST_P(SettleScreen, TheCountdownAndItsEndings)
{
    auto& db = this->db();
    auto& context = this->context();
    {
        // Nobody touches the screen: it closes by itself.
        frmSettle screen(context, *printing);
        QSignalSpy closed(&screen, &frmSettle::closed);
        screen.show();
        // A ManualClock moves the countdown only when advanced, so ticks are exact.
        auto* clock = new ui::ManualClock;
        // It is attached before the payment completes, so the countdown that starts on completion
        // runs on it.
        test::control<ui::Countdown>(screen, "timer")->setClock(clock);
        screen.payForCheck(checkOf(db, 500));
        test::button(screen, "btnPaymentMethodCash")->click();
        test::button(screen, "btnExactChange")->click();
        // After 29 seconds the label reads 1. The 30th second closes and hides the screen.
        clock->advance(29);
        EXPECT_EQ(test::text(screen, "lblTimer"), s("1"));
        EXPECT_EQ(closed.count(), 0);
        clock->advance(1);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(screen.isVisible());
    }
    {
        // "FREQUENT DINER TRACK" stops the countdown; "FINISHED" closes.
        frmSettle screen(context, *printing);
        QSignalSpy closed(&screen, &frmSettle::closed);
        screen.show();
        screen.payForCheck(checkOf(db, 500));
        test::button(screen, "btnPaymentMethodCash")->click();
        test::button(screen, "btnExactChange")->click();
        // Frequent Diner stops the countdown and puts the label back to 30. Only Finished then
        // closes the screen.
        test::button(screen, "btnFrequentDiner")->click();
        EXPECT_FALSE(test::control<ui::Countdown>(screen, "timer")->isRunning());
        EXPECT_EQ(test::text(screen, "lblTimer"), s("30"));
        EXPECT_EQ(closed.count(), 0);
        test::button(screen, "btnFinished")->click();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(screen.isVisible());
    }
    {
        // "CANCEL" on the amount panel closes the screen without settling.
        frmSettle screen(context, *printing);
        QSignalSpy closed(&screen, &frmSettle::closed);
        screen.show();
        const qint64 id = checkOf(db, 500);
        screen.payForCheck(id);
        test::button(screen, "btnPaymentMethodCash")->click();
        // Cancel emits closed and leaves the check open.
        test::button(screen, "btnCancelTransaction")->click();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(stored(db, id)->closed);
    }
}

TEST_P(SettleScreen, FiltersPagesPadAndDetails)
{
    auto& db = this->db();
    auto& context = this->context();
    std::vector<qint64> all, dineIn, mine;
    // Seven checks: even i are DINE IN (0, 2, 4, 6), and i < 3 are owned by kCashier (0, 1, 2).
    // Totals are 1000 + i cents.
    for (int i = 0; i < 7; ++i) {
        const char* type = i % 2 == 0 ? "DINE IN" : "QUICK SERVE";
        const qint64 user = i < 3 ? kCashier : kServer;
        const qint64 id = checkOf(db, 1000 + i, type, user);
        all.push_back(id);
        if (i % 2 == 0) dineIn.push_back(id);
        if (user == kCashier) mine.push_back(id);
    }
    const qint64 settled = checkOf(db, 999);
    // A check settled before the screen opens is not listed. The seven open checks fill pages of
    // five, so there are two pages.
    ASSERT_TRUE(settleCheck(context, {settled, kTenderCash, cents(999), cents(1000)}).ok());

    frmSettle screen(context, *printing);
    EXPECT_EQ(picker::pageLabel(screen), s("Page 1 Of 2"));
    EXPECT_EQ(listed(screen), std::vector<qint64>(all.begin(), all.begin() + 5));
    EXPECT_FALSE(test::button(screen, "btnOpenChecksForward")->isHidden());
    test::button(screen, "btnOpenChecksForward")->click();
    EXPECT_EQ(picker::pageLabel(screen), s("Page 2 Of 2"));
    EXPECT_EQ(listed(screen), std::vector<qint64>(all.begin() + 5, all.end()));
    test::button(screen, "btnOpenChecksBack")->click();
    EXPECT_EQ(screen.currentPage(), 1);

    picker::filter(screen, 1)->click();  // Dine-In
    EXPECT_TRUE(picker::filter(screen, 1)->isChecked());
    EXPECT_FALSE(picker::filter(screen, 0)->isChecked());
    EXPECT_EQ(listed(screen), dineIn);
    picker::filter(screen, 6)->click();  // MY ORDERS
    EXPECT_EQ(listed(screen), mine);
    picker::filter(screen, 3)->click();  // Bar Tab: none
    EXPECT_TRUE(listed(screen).empty());
    EXPECT_EQ(picker::pageLabel(screen), s("Page 1 Of 1"));
    // Filter 0 goes back to every open check before the pad is tried.
    picker::filter(screen, 0)->click();

    // The pad takes six digits at most; backspace and clear.
    for (int d : {1, 2, 3, 4, 5, 6, 7}) picker::digit(screen, d)->click();
    EXPECT_EQ(picker::field(screen)->text(), s("123456"));
    test::button(screen, "btnBackspace")->click();
    EXPECT_EQ(picker::field(screen)->text(), s("12345"));
    test::button(screen, "btnClear")->click();
    EXPECT_TRUE(picker::field(screen)->text().isEmpty());
    test::button(screen, "btnSearch")->click();  // nothing typed: nothing happens
    EXPECT_TRUE(picker::notice(screen)->isHidden());
    EXPECT_TRUE(test::panel(screen, "picCashOut")->isHidden());

    // Details of row 2, cancel, then settle from the details.
    picker::second(screen, 2)->click();
    ASSERT_FALSE(test::panel(screen, "picCheckDetails")->isHidden());
    EXPECT_EQ(test::text(screen, "lblDetailsCheckID"), QString::number(all[1]));
    EXPECT_EQ(test::text(screen, "lblDetailsOrderType"), s("QUICK SERVE"));
    EXPECT_EQ(test::text(screen, "lblTable"), s("12"));
    EXPECT_EQ(test::text(screen, "lblGuests"), s("2"));
    EXPECT_EQ(test::text(screen, "lblTotal"), s("$10.01"));
    ASSERT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 1);
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->value(0, ui::GuestCheckList::ITEM_PRICE),
              s("$10.01"));
    test::button(screen, "btnExitCheckDetails")->click();
    EXPECT_TRUE(test::panel(screen, "picCheckDetails")->isHidden());
    picker::second(screen, 2)->click();
    // Accepting from the details panel opens cash-out for the same check.
    test::button(screen, "btnRecallOrderAccept")->click();
    EXPECT_FALSE(test::panel(screen, "picCashOut")->isHidden());
    EXPECT_EQ(screen.paymentCheckId(), all[1]);
    EXPECT_EQ(test::text(screen, "lblBalanceDue"), s("$10.01"));
}

TEST_P(SettleScreen, VoidedChecksWaitForAManagerAndAuthorizedChecksAreFinalizedElsewhere)
{
    auto& db = this->db();
    auto& context = this->context();
    const qint64 voided = checkOf(db, 1500);
    const qint64 authorized = checkOf(db, 2500);
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = ?"), {voided}).ok());
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET PRE_AUTHORIZE = TRUE WHERE CHECK_ID = ?"), {authorized}).ok());

    frmSettle screen(context, *printing);
    // The voided check is left off the list, while the pre-authorized one stays on it.
    EXPECT_EQ(listed(screen), std::vector<qint64>{authorized});
    for (const QChar c : QString::number(voided)) picker::digit(screen, c.digitValue())->click();
    // Searching for the voided check refuses it with kVoidedCheckRefused and opens no cash-out.
    test::button(screen, "btnSearch")->click();
    EXPECT_TRUE(test::panel(screen, "picCashOut")->isHidden());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages().back().text, kVoidedCheckRefused);

    context.current_user_id = 10001;  // the manager
    // With user 10001 current, the voided check opens cash-out at its $15.00 balance.
    screen.payForCheck(voided);
    EXPECT_FALSE(test::panel(screen, "picCashOut")->isHidden());
    EXPECT_EQ(test::text(screen, "lblBalanceDue"), s("$15.00"));

    screen.payForCheck(authorized);
    // A pre-authorized check goes to the card finalize panel, and cancelling there returns to the
    // list.
    EXPECT_FALSE(test::panel(screen, "picFinalizeCC")->isHidden());
    EXPECT_EQ(test::text(screen, "lblCheckIDCC"), QString::number(authorized));
    EXPECT_EQ(test::text(screen, "lblServer"), s("Sam C."));
    test::button(screen, "btnFinalizeCancel")->click();
    EXPECT_TRUE(test::panel(screen, "picCashOut")->isHidden());
    EXPECT_FALSE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isHidden());
}

TEST_P(SettleScreen, Screenshots)
{
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    auto& db = this->db();
    auto& context = this->context();
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET CAN_EX_SELL = ?"), {1.32}).ok());
    QDir().mkpath(folder);
    const qint64 id = dinnerForTwo(db);
    // Six more checks of 1250 + 735·i cents, alternating types, fill the list beside the dinner
    // check.
    for (int i = 0; i < 6; ++i) checkOf(db, 1250 + 735 * i, i % 2 ? "QUICK SERVE" : "DINE IN");
    frmSettle screen(context, *printing);
    screen.resize(800, 600);
    auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    save("frmSettle_list.png");
    picker::second(screen, 1)->click();
    save("frmSettle_details.png");
    test::button(screen, "btnRecallOrderAccept")->click();
    save("frmSettle_tenders.png");
    test::button(screen, "btnPaymentMethodCash")->click();
    act(screen, {s("$20"), s("$20")});
    save("frmSettle_amount.png");
    act(screen, {s("$20")});
    save("frmSettle_complete.png");
    test::button(screen, "btnNext")->click();
    // Paying the dinner check again shows the already-settled view. Its message is cleared before
    // Start Over.
    screen.payForCheck(id);
    save("frmSettle_settled.png");
    test::messages().clear();
    test::button(screen, "btnPaymentMethodStartOver")->click();
    screen.payForCheck(checkOf(db, 1000));
    test::button(screen, "btnPaymentMethodCanadian")->click();
    act(screen, {s("2"), s("0"), s("0"), s("0")});
    save("frmSettle_canadian.png");
    test::button(screen, "btnEnterCash")->click();
    save("frmSettle_canadian_complete.png");
    test::button(screen, "btnNext")->click();
    // 999 is typed on the pad and searched, and the test expects no such check.
    picker::digit(screen, 9)->click();
    picker::digit(screen, 9)->click();
    picker::digit(screen, 9)->click();
    save("frmSettle_pad.png");
    test::button(screen, "btnSearch")->click();
    save("frmSettle_notfound.png");
}

// Runs every SettleScreen test once per engine in kSQLiteOnly, naming each run with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, SettleScreen, tamzo::test::kSQLiteOnly, test::engineName);

}  // namespace
