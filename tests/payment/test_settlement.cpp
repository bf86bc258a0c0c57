// Closing a guest check: the five columns, the log row and the drawer; the
// refusals (short tender, a check already settled, a missing check); a comp;
// two terminals settling the same check; the Canadian tender; quick pay's
// tenders and its drawer.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "core/context.h"
#include "orders/service/checktokens.h"
#include "payment/service/amountentry.h"
#include "payment/service/quickpay.h"
#include "payment/service/settlement.h"
#include "printing/drawer.h"
#include "printing/printers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
constexpr qint64 kCashier = 40004;

class Settlement : public tamzo::test::EngineTest {
protected:
    QTemporaryDir configDir;
    QTemporaryDir spoolDir;
    ConfigStore config{configDir.path()};
    std::unique_ptr<printing::Printing> printing;

    void SetUp() override
    {
        EngineTest::SetUp();
        if (stopped()) return;
        printing = std::make_unique<printing::Printing>(config, spoolDir.path(), false);
    }

    static void restaurant(db::Database& db, bool drawers = true)
    {
        ASSERT_TRUE(
            db.insert(s("USERS"), {{s("USER_ID"), 20002}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}})
                .ok());
        ASSERT_TRUE(db.insert(s("PREFERENCES"), {{s("CASH_DRAWER_A"), drawers}, {s("CAN_EX_SELL"), 1.32}}).ok());
    }
    static qint64 addCheck(db::Database& db, std::int64_t subtotalCents, std::int64_t taxCents, bool closed = false)
    {
        return test::CheckBuilder(db)
            .orderType(s("DINE IN"))
            .server(20002.0)
            .closed(closed)
            .tender(s(" "))
            .terminal(s("TERMINAL01"))
            .at(QDateTime(QDate(2026, 3, 14), QTime(18, 5, 12)))
            .totals(QVariant::fromValue(cents(subtotalCents)), QVariant::fromValue(cents(taxCents)))
            .store();
    }
    std::unique_ptr<AppContext> terminal(const test::TestDatabase& t, const char* name) const
    {
        auto context = std::make_unique<AppContext>(t.info(), config);
        context->current_user_id = kCashier;
        context->current_terminal_id = s(name);
        return context;
    }
    static int count(db::Database& db, const QString& sql, const db::Params& params = {})
    {
        const db::Result r = db.query(sql, params);
        return r.ok() ? r.size() : -1;
    }
    static int logRows(db::Database& db, qint64 checkId)
    {
        return count(db, s("SELECT * FROM OPERATIONS WHERE Action = ? AND check_id = ?"),
                     {kCashOutAction, QString::number(checkId)});
    }
    // The raw jobs (drawer openings) kept for the current printer.
    QList<QByteArray> drawerJobs() const
    {
        const QDir folder(printing->folderOf(printing->currentPrinter()));
        QList<QByteArray> out;
        for (const QString& f : folder.entryList({s("*.bin")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(f));
            if (file.open(QIODevice::ReadOnly)) out << file.readAll();
        }
        return out;
    }
};

TEST_P(Settlement, ClosingWritesTheFiveColumnsTheLogRowAndOpensTheDrawer)
{
    auto& db = this->db();
    restaurant(db);
    const qint64 id = addCheck(db, 4375, 355);  // $47.30
    auto context = terminal(testDatabase(), "TERMINAL07");

    const std::optional<PaymentCheck> check = readPaymentCheck(db, id);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->total(), cents(4730));
    EXPECT_EQ(check->serverName, s("Sam C."));
    EXPECT_EQ(check->orderType, s("DINE IN"));
    EXPECT_FALSE(check->closed);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const SettleOutcome r =
        settleAndOpenDrawer(*context, *printing, {id, kTenderCash, check->total(), cents(6000)}, true);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.recorded, cents(6000));
    EXPECT_EQ(r.change, cents(1270));

    const db::Result row = db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id});
    ASSERT_EQ(row.size(), 1);
    const db::Row& m = row.rows.front();
    EXPECT_TRUE(m.yesNo(u"CLOSED"));
    EXPECT_EQ(m.money(u"AMT_TENDERED"), cents(6000));
    EXPECT_EQ(m.text(u"TRANSACTION_TYPE"), s("CASH"));
    EXPECT_GE(m.dateTime(u"TIME_CLOSED"), before);
    EXPECT_LE(m.dateTime(u"TIME_CLOSED"), after);
    EXPECT_EQ(m.text(u"TERMINAL_ID"), s("TERMINAL07"));  // the settling terminal's drawer report counts it
    EXPECT_EQ(m.money(u"SUB_TOTAL"), cents(4375));       // the rest stays

    const db::Result log = db.query(s("SELECT * FROM OPERATIONS"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.rows.front().text(u"Action"), s("CASH OUT - CASH TRANSACTION"));
    EXPECT_EQ(log.rows.front().text(u"check_id"), QString::number(id));
    EXPECT_EQ(log.rows.front().integer(u"USER_ID"), kCashier);

    EXPECT_EQ(drawerJobs(), QList<QByteArray>{printing::drawerOpeningBytes(config, QTime::currentTime())});
}

TEST_P(Settlement, RefusalsWriteNothing)
{
    auto& db = this->db();
    restaurant(db);
    auto context = terminal(testDatabase(), "TERMINAL02");
    const qint64 open = addCheck(db, 1000, 200);  // $12.00
    const qint64 settled = addCheck(db, 1000, 200);
    ASSERT_TRUE(settleCheck(*context, {settled, kTenderBankCheck, cents(1200), cents(1500)},
                            QDateTime(QDate(2026, 3, 14), QTime(19, 40, 2)))
                    .ok());
    const int logBefore = count(db, s("SELECT * FROM OPERATIONS"));

    struct Case {
        qint64 id;
        QString tender;
        std::int64_t tendered;
        SettleOutcome::Kind kind;
        QString message;
    };
    const Case cases[] = {
        {open, kTenderCash, 1000, SettleOutcome::Kind::ShortTender,
         s("The amount tendered ($10.00) is less than the balance due ($12.00).\rPlease enter at least the balance "
           "due.")},
        {open, kTenderCash, -500, SettleOutcome::Kind::ShortTender, {}},
        {open, kTenderCanadian, 1200, SettleOutcome::Kind::ShortTender, {}},
        {settled, kTenderCash, 2000, SettleOutcome::Kind::AlreadySettled,
         QStringLiteral("Guest check %1 was already settled on 3/14/2026 7:40:02 PM with Bank Check ($15.00 tendered).")
             .arg(settled)},
        {settled, kTenderComp, 0, SettleOutcome::Kind::AlreadySettled, {}},
        {open + 1000, kTenderCash, 2000, SettleOutcome::Kind::Missing,
         s("This guest check does not appear in the database!")},
    };
    for (const Case& c : cases) {
        const Money balance = c.tender == kTenderCanadian
                                  ? balanceInTender(c.tender, cents(1200), CanadianRate::fromMillionths(1'320'000))
                                  : cents(1200);
        const SettleOutcome r =
            settleAndOpenDrawer(*context, *printing, {c.id, c.tender, balance, cents(c.tendered)}, true);
        EXPECT_EQ(r.kind, c.kind) << c.id << " " << c.tender.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.message, c.message);
        }
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_FALSE(readPaymentCheck(db, open)->closed);
    const std::optional<PaymentCheck> still = readPaymentCheck(db, settled);
    EXPECT_EQ(still->transactionType, kTenderBankCheck);
    EXPECT_EQ(still->amountTendered, cents(1500));
    EXPECT_EQ(count(db, s("SELECT * FROM OPERATIONS")), logBefore);
    EXPECT_TRUE(drawerJobs().isEmpty());
}

TEST_P(Settlement, CompClosesForTheBalance)
{
    auto& db = this->db();
    restaurant(db);
    auto context = terminal(testDatabase(), "TERMINAL02");
    const qint64 id = addCheck(db, 1000, 83);
    const SettleOutcome r = settleCheck(*context, {id, kTenderComp, cents(1083), Money()});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.recorded, cents(1083));
    EXPECT_EQ(r.change, Money());
    const std::optional<PaymentCheck> c = readPaymentCheck(db, id);
    EXPECT_TRUE(c->closed);
    EXPECT_EQ(c->transactionType, s("COMP"));
    EXPECT_EQ(c->amountTendered, cents(1083));
}

TEST_P(Settlement, OfTwoTerminalsOnlyOneClosesTheCheck)
{
    auto& db = this->db();
    restaurant(db);
    const qint64 id = addCheck(db, 4375, 355);
    auto first = terminal(testDatabase(), "TERMINAL01");
    auto second = terminal(testDatabase(), "TERMINAL02");
    second->current_user_id = 10001;
    // Both terminals show the check open on their payment panels.
    ASSERT_FALSE(readPaymentCheck(first->database(), id)->closed);
    ASSERT_FALSE(readPaymentCheck(second->database(), id)->closed);

    const SettleOutcome a = settleAndOpenDrawer(*first, *printing, {id, kTenderCash, cents(4730), cents(5000)}, true);
    const SettleOutcome b =
        settleAndOpenDrawer(*second, *printing, {id, kTenderGiftCertificate, cents(4730), cents(4730)}, true);
    EXPECT_TRUE(a.ok());
    EXPECT_EQ(b.kind, SettleOutcome::Kind::AlreadySettled);
    EXPECT_TRUE(b.message.contains(s("was already settled on"))) << b.message.toStdString();
    EXPECT_TRUE(b.message.contains(s("with Cash ($50.00 tendered)"))) << b.message.toStdString();

    const std::optional<PaymentCheck> c = readPaymentCheck(db, id);
    EXPECT_EQ(c->transactionType, kTenderCash);
    EXPECT_EQ(c->amountTendered, cents(5000));
    EXPECT_EQ(count(db, s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ? AND TERMINAL_ID = 'TERMINAL01'"), {id}),
              1);
    EXPECT_EQ(logRows(db, id), 1);
    EXPECT_EQ(drawerJobs().size(), 1);
}

// The close compares the check with what the cashier was shown: a check
// extended on another terminal since is not closed for the old balance (the
// new one comes back), a check voided since is not closed at all, nor is a
// voided check without the manager override. Nothing is written.
TEST_P(Settlement, AChangedOrVoidedCheckIsNotClosedForWhatTheCashierSaw)
{
    auto& db = this->db();
    auto context = terminal(testDatabase(), "TERMINAL02");
    struct Case {
        const char* what;
        const char* change;  // run on the check after the panel read it; empty: nothing
        SettleOutcome::Kind refused;
    };
    const Case cases[] = {
        {"extended", "UPDATE GUEST_CHECK_MASTER SET SUB_TOTAL = SUB_TOTAL + 500000 WHERE CHECK_ID = ?",
         SettleOutcome::Kind::Changed},
        {"voided while shown", "UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = ?",
         SettleOutcome::Kind::Voided},
        {"voided before", "", SettleOutcome::Kind::Voided},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addCheck(db, 4375, 355);  // $47.30
        if (!*c.change) {
            ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = ?"), {id}).ok());
        }
        const std::optional<PaymentCheck> shown = readPaymentCheck(db, id);
        ASSERT_TRUE(shown);
        if (*c.change) {
            ASSERT_TRUE(db.exec(s(c.change), {id}).ok());
        }

        PaymentRequest request{id, kTenderCash, shown->total(), cents(5000)};
        request.expectedStamp = shown->stamp;
        const SettleOutcome r = settleAndOpenDrawer(*context, *printing, request, true);
        EXPECT_EQ(r.kind, c.refused) << r.message.toStdString();
        const std::optional<PaymentCheck> now = readPaymentCheck(db, id);
        EXPECT_FALSE(now->closed);
        EXPECT_EQ(now->transactionType, s(" "));
        EXPECT_EQ(logRows(db, id), 0);
        if (c.refused == SettleOutcome::Kind::Changed) {
            ASSERT_TRUE(r.current);
            EXPECT_EQ(r.current->total(), cents(9730));
            EXPECT_EQ(r.message, s("Guest check %1 was changed on another terminal. Its balance is now $97.30.\r"
                                   "Nothing was recorded: take the payment again.")
                                     .arg(id));
        } else {
            EXPECT_EQ(r.message, s("Guest check %1 has been voided, so it cannot be settled.").arg(id));
        }
    }
    EXPECT_TRUE(drawerJobs().isEmpty());
}

// A payment taken again with its token after the first try closed the check
// (its answer lost) is the same payment: settled, closed once, one log row.
TEST_P(Settlement, APaymentTakenAgainWithItsTokenClosesTheCheckOnce)
{
    auto& db = this->db();
    auto context = terminal(testDatabase(), "TERMINAL02");
    const qint64 id = addCheck(db, 4375, 355);
    const std::optional<PaymentCheck> shown = readPaymentCheck(db, id);
    PaymentRequest request{id, kTenderCash, shown->total(), cents(5000)};
    request.expectedStamp = shown->stamp;
    request.token = orders::newCheckToken();
    ASSERT_TRUE(settleCheck(*context, request).ok());
    const SettleOutcome again = settleCheck(*context, request);
    EXPECT_EQ(again.kind, SettleOutcome::Kind::Settled) << again.message.toStdString();
    EXPECT_EQ(again.change, cents(270));
    EXPECT_EQ(logRows(db, id), 1);
    // Another payment of the same check is refused.
    request.token.clear();
    EXPECT_EQ(settleCheck(*context, request).kind, SettleOutcome::Kind::AlreadySettled);
}

TEST_P(Settlement, CanadianTenderIsEnteredInCanadianDollars)
{
    auto& db = this->db();
    restaurant(db);
    auto context = terminal(testDatabase(), "TERMINAL02");
    const qint64 id = addCheck(db, 1000, 0);  // $10.00
    const CanadianRate rate = readExchangeRate(db);
    const Money due = balanceInTender(kTenderCanadian, cents(1000), rate);
    EXPECT_EQ(due, cents(1320));
    EXPECT_EQ(balanceInTender(kTenderCash, cents(1000), rate), cents(1000));
    const SettleOutcome r = settleCheck(*context, {id, kTenderCanadian, due, cents(2000)});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.change, cents(680));
    EXPECT_EQ(fromCanadian(r.change, rate), cents(515));
    const std::optional<PaymentCheck> c = readPaymentCheck(db, id);
    EXPECT_EQ(c->transactionType, s("CANADIAN"));
    EXPECT_EQ(c->amountTendered, cents(2000));  // as entered, in Canadian dollars
}

TEST_P(Settlement, QuickPayRecordsTheTenderAndOpensTheDrawerForCashOnly)
{
    auto& db = this->db();
    restaurant(db);
    auto context = terminal(testDatabase(), "TERMINAL03");
    const char* codes[] = {"CASH", "CC_VISA", "CC_AMEX", "CC_MASTERCARD", "CC_DISCOVER", "ATM_DEBIT"};
    for (int button = 0; button < kQuickPayButtons; ++button) {
        const qint64 id = addCheck(db, 1100, 100);
        const int drawersBefore = static_cast<int>(drawerJobs().size());
        const SettleOutcome r =
            takeQuickPayment(*context, *printing, id, quickPayTender(button), cents(1200), cents(1200));
        ASSERT_TRUE(r.ok()) << button;
        EXPECT_EQ(r.change, Money());
        const std::optional<PaymentCheck> c = readPaymentCheck(db, id);
        EXPECT_TRUE(c->closed);
        EXPECT_EQ(c->transactionType, s(codes[button]));
        EXPECT_EQ(c->amountTendered, cents(1200));
        // The log row names the tender.
        const QString action = button == 0 ? kCashOutAction : s("CASH OUT - %1 TRANSACTION").arg(s(codes[button]));
        EXPECT_EQ(
            count(db, s("SELECT * FROM OPERATIONS WHERE Action = ? AND check_id = ?"), {action, QString::number(id)}),
            1)
            << codes[button];
        EXPECT_EQ(count(db, s("SELECT * FROM OPERATIONS WHERE check_id = ?"), {QString::number(id)}), 1);
        EXPECT_EQ(static_cast<int>(drawerJobs().size()) - drawersBefore, button == 0 ? 1 : 0) << codes[button];
    }
    EXPECT_EQ(quickPayTender(6), QString());
    // Card payments count on the drawer report's card line.
    EXPECT_EQ(count(db, s("SELECT * FROM GUEST_CHECK_MASTER WHERE TRANSACTION_TYPE LIKE 'CC_%'")), 4);
}

TEST_P(Settlement, NoDrawerWhenTheRestaurantHasNone)
{
    auto& db = this->db();
    restaurant(db, false);
    auto context = terminal(testDatabase(), "TERMINAL02");
    const qint64 id = addCheck(db, 1000, 0);
    EXPECT_TRUE(settleAndOpenDrawer(*context, *printing, {id, kTenderCash, cents(1000), cents(2000)}, true).ok());
    EXPECT_TRUE(drawerJobs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Settlement, test::kEngines, test::engineName);

}  // namespace
