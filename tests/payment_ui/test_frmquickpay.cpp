// Quick pay on the demo restaurant: a quick-serve order paid with the Visa
// button is recorded as a card payment (no drawer); cash opens the drawer;
// the amount pad's examples; "Change"; "Pay Later"; the receipt any number of
// times; refusals and a check that cannot be read.

#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/messages.h"
#include "common/widgets/named.h"
#include "core/context.h"
#include "orders/service/finishing.h"
#include "payment/frmquickpay.h"
#include "payment/service/settlement.h"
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

using tamzo::test::s;
// Wraps Money::fromCents so each price in these tests is written in whole cents; for example, 1110
// is $11.10.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
// This id is both the current user set in SetUp and the owner of every check quickServe stores.
// Operations rows and the open-check list can therefore be matched against it.
constexpr qint64 kCashier = 40004;

// Each test gets the demo restaurant in a fresh database. Print jobs land as files in a temporary
// spool folder, so receipts and drawer openings are counted by listing files.
class QuickPayScreen : public tamzo::test::ScreenTest {
protected:
    // Printing keeps each printer's jobs as files under this folder. The folder goes away with the
    // fixture, so file counts start at zero in every test.
    QTemporaryDir spoolDir;
    std::unique_ptr<printing::Printing> printing;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // When the base fixture has stopped the test, nothing below runs, so no printer or demo
        // data is set up.
        if (stopped()) return;
        // The printer named slipPrinter must be written to config before Printing is constructed,
        // so that the constructor finds it and receipts have a folder.
        config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
        printing = std::make_unique<printing::Printing>(config, spoolDir.path(), false);
        // Message boxes are recorded globally. Clearing them here lets a test assert an exact
        // count of refusals.
        test::messages().clear();
        // The demo data loads in one transaction. A failed load stops the test here instead of
        // surfacing later as confusing screen assertions.
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        // A payment records the current user and terminal. TERMINAL03 differs from the TERMINAL01
        // that quickServe stores, so the Visa test can see the check take on the paying terminal's
        // id.
        context().current_user_id = kCashier;
        context().current_terminal_id = s("TERMINAL03");
    }

    // A quick-serve order as "FINISH ORDER" stores it.
    static qint64 quickServe(db::Database& db, std::int64_t priceCents, std::int64_t taxCents)
    {
        // Builds a single-line check, so its total is price plus tax; for example, 1110 + 90 gives
        // $12.00. EXPECT_TRUE only records a failure, so the caller still receives r.checkId.
        orders::CheckLines lines;
        orders::GuestCheckLine line;
        line.text = s("Classic Burger");
        line.price = cents(priceCents);
        line.tax = cents(taxCents);
        line.itemType = s("REGULAR");
        line.taxRate = s("TAX_RATE_A");
        lines.append(line);
        orders::CheckHeader header;
        header.userId = kCashier;
        header.orderType = s("QUICK SERVE");
        header.terminalId = s("TERMINAL01");
        header.now = QDateTime::currentDateTime();
        const orders::StoredCheckOutcome r = orders::storeNewCheck(db, header, lines);
        EXPECT_TRUE(r.ok()) << r.message.toStdString();
        return r.checkId;
    }
    // A failing query returns -1 rather than 0, so an SQL error can never pass as "no rows".
    static int count(db::Database& db, const QString& sql, const db::Params& params = {})
    {
        const db::Result r = db.query(sql, params);
        return r.ok() ? r.size() : -1;
    }
    // Counts the files matching a wildcard in one printer's spool folder. In these tests, receipts
    // are *.txt files and raw drawer jobs are *.bin files.
    int kept(const QString& printer, const char* pattern) const
    {
        return static_cast<int>(QDir(printing->folderOf(printer)).entryList({s(pattern)}, QDir::Files).size());
    }
    // Sums *.bin files over every installed printer, so a drawer opening counts whichever printer
    // it was sent to.
    int drawerOpenings() const
    {
        int n = 0;
        for (const printing::PrinterTarget& p : printing->installedPrinters()) n += kept(p.name, "*.bin");
        return n;
    }
    static void bill(frmQuickPay& screen, int dollars)
    {
        // The bill button is found by its object name, btnBill_ followed by the dollar value, e.g.
        // btnBill_10.
        ui::TouchButton* b =
            test::button(screen, QByteArray("btnBill_").append(QByteArray::number(dollars)).constData());
        // ASSERT_NE can only return from this helper, so a missing button fails the test but the
        // caller keeps running.
        ASSERT_NE(b, nullptr) << "no $" << dollars << " button";
        // The button's tag must carry the same dollar value its name claims.
        EXPECT_EQ(b->tag().toInt(), dollars);
        b->click();
    }
};

// The check totals $12.00, which Visa exact change pays in full. The result is a CC_VISA close, no
// drawer file, and any number of receipts.
TEST_P(QuickPayScreen, VisaPaymentIsRecordedAsACardAndOpensNoDrawer)
{
    auto& db = this->db();
    auto& context = this->context();
    // 1110 cents of price plus 90 cents of tax.
    const qint64 id = quickServe(db, 1110, 90);  // $12.00
    frmQuickPay screen(context, *printing);
    QSignalSpy paid(&screen, &frmQuickPay::paid);
    QSignalSpy closed(&screen, &frmQuickPay::closed);
    screen.show();
    screen.load_check_data(id);
    EXPECT_EQ(test::text(screen, "lblCheckID"), QString::number(id));
    EXPECT_EQ(test::text(screen, "lblOrderType"), s("QUICK SERVE"));
    EXPECT_EQ(test::text(screen, "lblServerName"), s("Cal H."));
    EXPECT_EQ(test::text(screen, "lblTotalDue"), s("$12.00"));
    EXPECT_EQ(test::text(screen, "lblBalanceDue"), s("$12.00"));
    // Before a tender is picked, the tender buttons show and the change-method button is hidden.
    // Picking Visa reverses both.
    EXPECT_FALSE(test::panel(screen, "picPaymentButtons")->isHidden());
    EXPECT_TRUE(test::button(screen, "btnChangePaymentMethod")->isHidden());
    EXPECT_EQ(test::control<QLineEdit>(screen, "txtAmountTendered")->text(), s("0.00"));
    EXPECT_EQ(test::button(screen, "btnPaymentMethodVisa")->accessibleName(), s("Visa"));

    test::button(screen, "btnPaymentMethodVisa")->click();
    EXPECT_FALSE(test::panel(screen, "picEnterCashAmount")->isHidden());
    EXPECT_FALSE(test::button(screen, "btnChangePaymentMethod")->isHidden());
    // Exact change tenders the balance itself, so $12.00 is tendered and the change is $0.00.
    test::button(screen, "btnExactChange")->click();

    ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_EQ(test::text(screen, "lblChange"), s("$0.00"));
    EXPECT_EQ(test::text(screen, "lblAmountTendered_Complete"), s("$12.00"));
    EXPECT_EQ(test::text(screen, "lblTotalDue_Complete"), s("$12.00"));
    EXPECT_EQ(paid.count(), 1);
    // After payment the stored check is closed, typed CC_VISA, and holds the 1200 cents tendered.
    const std::optional<PaymentCheck> check = readPaymentCheck(db, id);
    EXPECT_TRUE(check->closed);
    EXPECT_EQ(check->transactionType, s("CC_VISA"));
    EXPECT_EQ(check->amountTendered, cents(1200));
    // The check was stored from TERMINAL01. It now carries TERMINAL03, the terminal that took the
    // payment.
    EXPECT_EQ(count(db, s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ? AND TERMINAL_ID = 'TERMINAL03'"), {id}),
              1);
    EXPECT_EQ(count(db, s("SELECT * FROM OPERATIONS WHERE Action = 'CASH OUT - CC_VISA TRANSACTION' AND check_id = ?"),
                    {QString::number(id)}),
              1);
    // A card payment writes no *.bin job to any printer.
    EXPECT_EQ(drawerOpenings(), 0);
    // Counted on the drawer report's card line.
    EXPECT_EQ(count(db, s("SELECT * FROM GUEST_CHECK_MASTER WHERE CLOSED = TRUE AND TRANSACTION_TYPE LIKE 'CC_%'")), 1);

    // The receipt as often as asked; the panel stays.
    test::button(screen, "btnPrintReceipt")->click();
    test::button(screen, "btnPrintReceipt")->click();
    // Each click spools one *.txt file. With no drawer job, the slip folder holds exactly the two
    // receipts.
    EXPECT_EQ(kept(s("slipPrinter"), "*.txt"), 2);
    // Frequent Diner leaves the completion panel up and does not emit closed. Only Finished closes
    // and hides the screen.
    test::button(screen, "btnFrequentDiner")->click();
    EXPECT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_EQ(closed.count(), 0);
    test::button(screen, "btnFinished")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(screen.isVisible());
}

TEST_P(QuickPayScreen, AmountPadExamplesAndCashOpensTheDrawer)
{
    auto& db = this->db();
    auto& context = this->context();
    struct Case {
        std::int64_t price, tax;
        std::vector<int> bills;  // 0: Next $ Amount
        const char* afterFirst;  // the field after the first button, when it does not enter
        const char* change;
    };
    // For $7.45, the first $5 leaves the field at $5.00, short of the total. The second $5 makes
    // $10.00, giving change of 10.00 − 7.45 = 2.55. For $9.99, a single $10 gives $0.01.
    const Case cases[] = {
        {700, 45, {5, 5}, "$5.00", "$2.55"},  // $7.45
        {925, 74, {10}, nullptr, "$0.01"},    // $9.99
        {1400, 100, {0}, nullptr, "$1.00"},   // $15.00: next dollar $16.00
    };
    int drawers = 0;
    // Each case uses a new check and a new screen. Spool files pile up across cases, so the
    // expected drawer count grows by one per cash payment.
    for (const Case& c : cases) {
        const qint64 id = quickServe(db, c.price, c.tax);
        frmQuickPay screen(context, *printing);
        screen.load_check_data(id);
        test::button(screen, "btnPaymentMethodCash")->click();
        for (size_t i = 0; i < c.bills.size(); ++i) {
            if (c.bills[i] == 0)
                test::button(screen, "btnNextDollar")->click();
            else
                bill(screen, c.bills[i]);
            // The field is checked only after the first button, and only in cases where that
            // button does not complete the payment.
            if (i == 0 && c.afterFirst) {
                EXPECT_EQ(test::control<QLineEdit>(screen, "txtAmountTendered")->text(), s(c.afterFirst));
                EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
            }
        }
        ASSERT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden()) << c.price;
        EXPECT_EQ(test::text(screen, "lblChange"), s(c.change)) << c.price;
        EXPECT_EQ(readPaymentCheck(db, id)->transactionType, s("CASH"));
        // Every cash payment adds one *.bin file, so the expected total is the running count of
        // cases so far.
        EXPECT_EQ(drawerOpenings(), ++drawers);
        EXPECT_FALSE(
            test::control<QLineEdit>(screen, "txtAmountTendered")->text().isEmpty());  // the field keeps the amount
    }
}

TEST_P(QuickPayScreen, TheFieldTakesDigitsOnlyAndChangeStartsOver)
{
    auto& db = this->db();
    auto& context = this->context();
    frmQuickPay screen(context, *printing);
    screen.load_check_data(quickServe(db, 2000, 165));
    // The debit button sets the tender that will be recorded as ATM_DEBIT.
    test::button(screen, "btnPaymentMethodDebit")->click();
    EXPECT_EQ(screen.tenderType(), s("ATM_DEBIT"));
    QLineEdit* field = test::control<QLineEdit>(screen, "txtAmountTendered");
    // Typed digits shift in as cents, so "12" shows 0.12.
    QTest::keyClicks(field, s("12"));
    EXPECT_EQ(field->text(), s("0.12"));
    // Signs, currency symbols and letters are dropped, so the field is unchanged.
    QTest::keyClicks(field, s("-+$a"));
    EXPECT_EQ(field->text(), s("0.12"));
    // Four more digits shift the earlier ones left, and grouping appears: 0.12 becomes 1,234.56.
    QTest::keyClicks(field, s("3456"));
    EXPECT_EQ(field->text(), s("1,234.56"));
    // In this screen, ctPush12 resets the field to $0.00.
    test::button(screen, "ctPush12")->click();
    EXPECT_EQ(field->text(), s("$0.00"));
    test::button(screen, "btnEnterCashNumberPad_9")->click();
    EXPECT_EQ(field->text(), s("0.09"));
    test::button(screen, "btnEnterCashClear")->click();
    EXPECT_TRUE(field->text().isEmpty());

    // Changing the method resets the field to $0.00 and brings the tender buttons back.
    test::button(screen, "btnChangePaymentMethod")->click();
    EXPECT_EQ(field->text(), s("$0.00"));
    EXPECT_TRUE(test::button(screen, "btnChangePaymentMethod")->isHidden());
    EXPECT_FALSE(test::panel(screen, "picPaymentButtons")->isHidden());
    EXPECT_TRUE(test::panel(screen, "picEnterCashAmount")->isHidden());
    test::button(screen, "btnPaymentMethodAmex")->click();
    test::button(screen, "btnEnterCashNumberPad_5")->click();
    EXPECT_EQ(field->text(), s("0.05"));

    // Too little is refused; the check stays open.
    test::button(screen, "btnEnterCash")->click();
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages().back().title, s("Quick Pay"));
    EXPECT_TRUE(test::messages().messages().back().text.startsWith(
        s("The amount tendered ($0.05) is less than the balance due ($21.65).")));
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_FALSE(readPaymentCheck(db, screen.checkId())->closed);
    // Next dollar rounds the $21.65 balance up to $22.00. That closes the check as CC_AMEX with
    // $0.35 change.
    test::button(screen, "btnNextDollar")->click();
    EXPECT_EQ(readPaymentCheck(db, screen.checkId())->transactionType, s("CC_AMEX"));
    EXPECT_EQ(test::text(screen, "lblChange"), s("$0.35"));
}

// Cancel on the amount panel closes the screen without paying. The check keeps its open state, no
// operation is logged, no drawer opens, and it still lists under QUICK SERVE.
TEST_P(QuickPayScreen, PayLaterLeavesTheCheckOpen)
{
    auto& db = this->db();
    auto& context = this->context();
    const qint64 id = quickServe(db, 1000, 83);
    frmQuickPay screen(context, *printing);
    QSignalSpy closed(&screen, &frmQuickPay::closed);
    screen.show();
    screen.load_check_data(id);
    test::button(screen, "btnPaymentMethodCash")->click();
    test::button(screen, "btnCancelTransaction")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(readPaymentCheck(db, id)->closed);
    EXPECT_EQ(count(db, s("SELECT * FROM OPERATIONS WHERE Action = 'CASH OUT - CASH TRANSACTION'")), 0);
    EXPECT_EQ(drawerOpenings(), 0);
    EXPECT_EQ(orders::get_all_checks(db, s("QUICK SERVE"), 1, kCashier).checkCount, 1);  // for the settlement screen
}

TEST_P(QuickPayScreen, ChecksThatCannotBePaidHere)
{
    auto& db = this->db();
    auto& context = this->context();
    frmQuickPay screen(context, *printing);
    // The test expects no check with this id in the demo data. The screen shows the notice and
    // disables all six tender buttons.
    screen.load_check_data(999999);
    EXPECT_FALSE(test::label(screen, "lblNotice")->isHidden());
    EXPECT_EQ(test::text(screen, "lblNotice"), s("This guest check does not appear in the database!"));
    for (const char* name : {"btnPaymentMethodCash", "btnPaymentMethodVisa", "btnPaymentMethodAmex",
                             "btnPaymentMethodMasterCard", "btnPaymentMethodDiscover", "btnPaymentMethodDebit"})
        EXPECT_FALSE(test::button(screen, name)->isEnabled()) << name;

    // Settled on another terminal before this one took the payment.
    const qint64 id = quickServe(db, 1000, 83);
    screen.load_check_data(id);
    EXPECT_TRUE(test::label(screen, "lblNotice")->isHidden());
    test::button(screen, "btnPaymentMethodCash")->click();
    // A second context on the same database and config acts as TERMINAL04.
    AppContext other(testDatabase().info(), config);
    other.current_terminal_id = s("TERMINAL04");
    // It settles in cash, tendering 2000 cents against the 1000 + 83 cent balance, before this
    // screen pays.
    ASSERT_TRUE(settleCheck(other, {id, kTenderCash, cents(1083), cents(2000)}).ok());
    // This screen's exact change is refused: no completion panel, one message naming the cash
    // settlement, and no drawer file.
    test::button(screen, "btnExactChange")->click();
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(test::messages().messages().back().text.contains(s("with Cash ($20.00 tendered)")));
    EXPECT_EQ(drawerOpenings(), 0);
    // Loading it again says so at once.
    screen.load_check_data(id);
    EXPECT_FALSE(test::label(screen, "lblNotice")->isHidden());
    EXPECT_FALSE(test::button(screen, "btnPaymentMethodCash")->isEnabled());
    EXPECT_FALSE(test::panel(screen, "picPaymentButtons")->isHidden());
}

TEST_P(QuickPayScreen, Screenshots)
{
    const QString folder = test::screenshotFolder();
    // Screenshots need a folder from test::screenshotFolder. An empty path fails the test before
    // anything is saved.
    ASSERT_FALSE(folder.isEmpty());
    auto& db = this->db();
    auto& context = this->context();
    QDir().mkpath(folder);
    frmQuickPay screen(context, *printing);
    screen.resize(800, 600);
    auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    // 1685 + 139 cents is $18.24. The first $10 leaves it short, and the second brings $20.00,
    // which completes the payment.
    screen.load_check_data(quickServe(db, 1685, 139));
    save("frmQuickPay_buttons.png");
    test::button(screen, "btnPaymentMethodCash")->click();
    bill(screen, 10);
    save("frmQuickPay_amount.png");
    bill(screen, 10);
    save("frmQuickPay_complete.png");
    screen.load_check_data(999999);
    save("frmQuickPay_missing.png");
}

// Runs every QuickPayScreen test once per engine in kSQLiteOnly, naming each run with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, QuickPayScreen, tamzo::test::kSQLiteOnly, test::engineName);

}  // namespace
