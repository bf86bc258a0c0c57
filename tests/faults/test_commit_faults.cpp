// Connections broken on purpose between the program and PostgreSQL (a proxy
// in between): before, during and after COMMIT, with COMMIT's answer lost, and
// a server that stops answering. Every outcome is stored and reported as
// stored, not stored and reported as such, or unknown and then resolved by
// looking for what was written; never a silent loss or a second copy. Also the
// bounds on waiting: a port that never answers, a row locked by another
// terminal.

#include "common/testdb.h"
#include "core/context.h"
#include "faults/proxy.h"
#include "orders/service/checktokens.h"
#include "orders/service/finishing.h"
#include "payment/service/settlement.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QUuid>

#include <gtest/gtest.h>

#include <future>

using namespace tamzo;
using Action = test::FaultProxy::Action;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The test database reached through the proxy, with short bounds on waiting.
db::ConnectionInfo through(const test::TestDatabase& t, const test::FaultProxy& proxy)
{
    db::ConnectionInfo info = t.info();
    info.host = s("127.0.0.1");
    info.port = proxy.port();
    info.connectTimeout = 2;
    info.statementTimeout = 1;
    return info;
}

// Waits until no other session is connected to the database: a session the
// proxy cut has then ended, and whatever it committed is visible.
void waitForOtherSessionsToEnd(db::Database& db)
{
    for (int i = 0; i < 300; ++i) {
        const db::Result r =
            db.query(s("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid()"));
        ASSERT_TRUE(r.ok()) << r.status.message.toStdString();
        if (r.first()->integer(u"N") == 0) return;
        QThread::msleep(100);
    }
    FAIL() << "a cut session did not end";
}

qint64 countOf(db::Database& db, const QString& sql, const db::Params& params = {})
{
    const db::Result r = db.query(sql, params);
    EXPECT_TRUE(r.ok()) << r.status.message.toStdString();
    return r.ok() && !r.empty() ? r.first()->integer(u"N") : -1;
}

enum class Expect { Ok, Failed, Unknown };

struct Fault {
    const char* name;
    const char* marker;  // what the client sends when the trap fires; empty: cut while idle
    Action action;
    Expect reported;
    int storedAfter;  // 0 or 1, as found once the cut session has ended
};

std::string faultName(const ::testing::TestParamInfo<Fault>& info)
{
    return info.param.name;
}

bool postgresAvailable()
{
    return test::postgresAdmin().has_value();
}

#define NEED_POSTGRES()                                                                 \
    if (!postgresAvailable()) {                                                         \
        if (test::ciRequiresEngines()) FAIL() << "PostgreSQL test cluster not running"; \
        GTEST_SKIP() << "PostgreSQL test cluster not running (TAMZO_TEST_PG unset)";    \
    }

// ---- the layer: a transaction of two inserts ------------------------------------------

const Fault kLayerFaults[] = {
    {"CutWhileIdleBeforeBegin", "", Action::None, Expect::Ok, 1},
    {"CutDuringTheSecondInsert", "NOTE)", Action::CutBefore, Expect::Failed, 0},
    {"FrozenDuringTheSecondInsert", "NOTE)", Action::Freeze, Expect::Failed, 0},
    {"CutBeforeCommitReachesTheServer", "COMMIT", Action::CutBefore, Expect::Unknown, 0},
    {"CommitAnswerDropped", "COMMIT", Action::DropAnswer, Expect::Unknown, 1},
    {"FrozenAfterCommit", "COMMIT", Action::Freeze, Expect::Unknown, 1},
    {"CutAfterCommitAnswer", "COMMIT", Action::CutAfterAnswer, Expect::Ok, 1},
};

class LayerFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(LayerFaults, ATransactionIsStoredFailedOrUnknownAndCommitIsNeverSentAgain)
{
    NEED_POSTGRES();
    const Fault& f = GetParam();
    auto t = test::makeTestDatabase(db::Engine::PostgreSQL, false);
    ASSERT_TRUE(t);
    db::Database& direct = t->db();
    ASSERT_TRUE(direct.exec(s("CREATE TABLE FAULTS (ID INTEGER PRIMARY KEY, NOTE TEXT)")).ok());

    auto proxy = std::make_unique<test::FaultProxy>(t->info().port);
    db::Database db(through(*t, *proxy));
    ASSERT_TRUE(db.query(s("SELECT 1 AS N")).ok());
    if (*f.marker)
        proxy->arm(f.marker, f.action);
    else
        proxy->cutAll();

    const db::Status status = db.transaction([](db::Database& d) {
        return d.exec(s("INSERT INTO FAULTS (ID) VALUES (?)"), {1}).ok() &&
               d.exec(s("INSERT INTO FAULTS (ID, NOTE) VALUES (?, ?)"), {2, s("second")}).ok();
    });
    switch (f.reported) {
    case Expect::Ok: EXPECT_TRUE(status.ok) << status.message.toStdString(); break;
    case Expect::Failed: EXPECT_TRUE(status.failed()) << status.message.toStdString(); break;
    case Expect::Unknown:
        EXPECT_TRUE(status.unknown) << status.message.toStdString();
        EXPECT_FALSE(status.ok);
        break;
    }
    // Nothing of the transaction went over a second session, COMMIT least of all.
    EXPECT_LE(proxy->seen("COMMIT"), 1);
    EXPECT_EQ(proxy->connections(), *f.marker ? 1 : 2);

    proxy.reset();  // ends a frozen session
    waitForOtherSessionsToEnd(direct);
    EXPECT_EQ(countOf(direct, s("SELECT COUNT(*) AS N FROM FAULTS")), 2 * f.storedAfter);

    // The layer goes on with a new session.
    test::FaultProxy again(t->info().port);
    db::Database next(through(*t, again));
    EXPECT_TRUE(next.exec(s("INSERT INTO FAULTS (ID) VALUES (?)"), {3}).ok());
}

INSTANTIATE_TEST_SUITE_P(Proxy, LayerFaults, ::testing::ValuesIn(kLayerFaults), faultName);

// A change outside a transaction whose answer is lost is unknown too, and is
// not sent again; a reading is sent again on a new session.
TEST(LayerFaultsOutsideATransaction, ALostChangeIsUnknownAndAReadingIsRepeated)
{
    NEED_POSTGRES();
    auto t = test::makeTestDatabase(db::Engine::PostgreSQL, false);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->db().exec(s("CREATE TABLE FAULTS (ID INTEGER PRIMARY KEY, NOTE TEXT)")).ok());
    test::FaultProxy proxy(t->info().port);
    db::Database db(through(*t, proxy));

    // Without values the statement goes as text, so the marker is in what is sent.
    proxy.arm("INSERT INTO FAULTS", Action::DropAnswer);
    const db::ExecResult lost = db.exec(s("INSERT INTO FAULTS (ID) VALUES (1)"));
    EXPECT_TRUE(lost.status.unknown) << lost.status.message.toStdString();
    EXPECT_EQ(proxy.seen("INSERT INTO FAULTS"), 1);

    proxy.arm("SELECT COUNT", Action::CutBefore);
    const db::Result read = db.query(s("SELECT COUNT(*) AS N FROM FAULTS"));
    ASSERT_TRUE(read.ok()) << read.status.message.toStdString();
    EXPECT_EQ(read.first()->integer(u"N"), 1);
}

// ---- the services: a check stored, a check settled ------------------------------------

// The service asks for the order's token on a new session when COMMIT's
// answer is lost, so what it reports is what was stored.
const Fault kCheckFaults[] = {
    {"CutWhileIdle", "", Action::None, Expect::Ok, 1},
    {"CutDuringALine", "guest_check_details", Action::CutBefore, Expect::Failed, 0},
    {"FrozenDuringALine", "guest_check_details", Action::Freeze, Expect::Failed, 0},
    {"CutBeforeCommit", "COMMIT", Action::CutBefore, Expect::Failed, 0},
    {"CommitAnswerDropped", "COMMIT", Action::DropAnswer, Expect::Ok, 1},
    {"FrozenAfterCommit", "COMMIT", Action::Freeze, Expect::Ok, 1},
    {"CutAfterCommitAnswer", "COMMIT", Action::CutAfterAnswer, Expect::Ok, 1},
};

class CheckFaults : public ::testing::TestWithParam<Fault> {};

orders::GuestCheck threeLines(const QString& table)
{
    orders::GuestCheck check;
    check.startNewOrder(s("Dine In"));
    check.table = table;
    check.guests = 2;
    check.add_guest_check_line(s("REGULAR"), s("Burger"), Money::fromCents(995), Money::fromCents(82),
                               {.itemType = s("REGULAR"), .itemId = 31, .taxRate = s("TAX_RATE_B")});
    check.add_guest_check_line(s("REGULAR"), s(" - Bacon"), Money::fromCents(150), Money::fromCents(12),
                               {.itemType = s("MODIFIER"), .itemId = 501, .boundItem = 1, .taxRate = s("TAX_RATE_B")});
    check.add_guest_check_line(s("REGULAR"), s("Soda"), Money::fromCents(250), Money::fromCents(21),
                               {.itemType = s("REGULAR"), .itemId = 40, .taxRate = s("TAX_RATE_B")});
    return check;
}

TEST_P(CheckFaults, AFinishedOrderIsStoredOnceOrNotAtAllAndSaysWhich)
{
    NEED_POSTGRES();
    using Kind = orders::StoredCheckOutcome::Kind;
    const Fault& f = GetParam();
    auto t = test::makeTestDatabase(db::Engine::PostgreSQL, true);
    ASSERT_TRUE(t);
    db::Database& direct = t->db();
    auto proxy = std::make_unique<test::FaultProxy>(t->info().port);
    db::Database db(through(*t, *proxy));
    ASSERT_TRUE(db.query(s("SELECT 1 AS N")).ok());
    if (*f.marker)
        proxy->arm(f.marker, f.action);
    else
        proxy->cutAll();

    // The table text tells this order from any other.
    const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(10);
    const orders::GuestCheck order = threeLines(mark);
    const orders::StoredCheckOutcome out = orders::storeNewCheck(
        db, orders::headerOf(order, 20002, s("TERMINAL09"), QDateTime::currentDateTime()), order.lines());
    const Kind expected = f.reported == Expect::Ok       ? Kind::Stored
                          : f.reported == Expect::Failed ? Kind::Failed
                                                         : Kind::Unknown;
    EXPECT_EQ(static_cast<int>(out.kind), static_cast<int>(expected)) << out.message.toStdString();
    EXPECT_LE(proxy->seen("COMMIT"), 1);

    proxy.reset();
    waitForOtherSessionsToEnd(direct);
    const db::Result found = direct.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE TABLE_STRING = ?"), {mark});
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found.size(), f.storedAfter);
    if (f.storedAfter == 1) {
        const qint64 id = found.first()->integer(u"CHECK_ID");
        if (out.kind == Kind::Stored) {
            EXPECT_EQ(id, out.checkId);
        }
        EXPECT_EQ(countOf(direct, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {id}), 3);
        EXPECT_EQ(countOf(direct, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE check_id = ?"), {QString::number(id)}),
                  1);
    }
    EXPECT_EQ(countOf(direct, s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS d WHERE NOT EXISTS "
                                "(SELECT 1 FROM GUEST_CHECK_MASTER m WHERE m.CHECK_ID = d.CHECK_ID)")),
              0);
}

INSTANTIATE_TEST_SUITE_P(Proxy, CheckFaults, ::testing::ValuesIn(kCheckFaults), faultName);

// COMMIT's answer lost and the server out of reach afterwards: the order is
// unknown. Finished again with the same token once the server answers, it is
// found (stored by the first try) or stored now (not stored before), once.
TEST(CheckFaultsUnresolved, AnUnknownOrderFinishedAgainIsStoredOnce)
{
    NEED_POSTGRES();
    using Kind = orders::StoredCheckOutcome::Kind;
    for (const Action action : {Action::DropAnswer, Action::CutBefore}) {
        const bool storedFirst = action == Action::DropAnswer;
        SCOPED_TRACE(storedFirst ? "answer dropped" : "COMMIT cut");
        auto t = test::makeTestDatabase(db::Engine::PostgreSQL, true);
        ASSERT_TRUE(t);
        auto proxy = std::make_unique<test::FaultProxy>(t->info().port);
        db::Database db(through(*t, *proxy));
        ASSERT_TRUE(db.query(s("SELECT 1 AS N")).ok());
        proxy->arm("COMMIT", action);
        proxy->refuseNew(true);

        const QString mark = QUuid::createUuid().toString(QUuid::Id128).left(10);
        const orders::GuestCheck order = threeLines(mark);
        orders::CheckHeader header = orders::headerOf(order, 20002, s("TERMINAL09"), QDateTime::currentDateTime());
        header.token = orders::newCheckToken();
        const orders::StoredCheckOutcome first = orders::storeNewCheck(db, header, order.lines());
        EXPECT_EQ(static_cast<int>(first.kind), static_cast<int>(Kind::Unknown)) << first.message.toStdString();

        proxy->refuseNew(false);
        waitForOtherSessionsToEnd(t->db());
        const orders::StoredCheckOutcome again = orders::storeNewCheck(db, header, order.lines());
        ASSERT_EQ(static_cast<int>(again.kind), static_cast<int>(Kind::Stored)) << again.message.toStdString();
        EXPECT_EQ(again.foundByToken, storedFirst);
        const db::Result found =
            t->db().query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE TABLE_STRING = ?"), {mark});
        ASSERT_TRUE(found.ok());
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first()->integer(u"CHECK_ID"), again.checkId);
        EXPECT_EQ(
            countOf(t->db(), s("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {again.checkId}),
            3);
    }
}

// A settlement whose COMMIT is cut: settled (its answer lost, the token
// found) or not (COMMIT lost); settling again closes an open check and is
// refused for a closed one, so the check is never closed twice.
TEST(SettlementFaults, AnUnknownCloseIsResolvedAndSettlingAgainNeverClosesTwice)
{
    NEED_POSTGRES();
    using Kind = payment::SettleOutcome::Kind;
    struct Case {
        Action action;
        bool closedAfter;
    };
    for (const Case c : {Case{Action::DropAnswer, true}, Case{Action::CutBefore, false}}) {
        SCOPED_TRACE(c.closedAfter ? "answer dropped" : "COMMIT cut");
        auto t = test::makeTestDatabase(db::Engine::PostgreSQL, true);
        ASSERT_TRUE(t);
        db::Database& direct = t->db();
        const db::InsertResult check = direct.insert(s("GUEST_CHECK_MASTER"),
                                                     {{s("USER_ID"), 20002.0},
                                                      {s("CLOSED"), false},
                                                      {s("TRANSACTION_TYPE"), s(" ")},
                                                      {s("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(4375))},
                                                      {s("TAX"), QVariant::fromValue(Money::fromCents(355))}},
                                                     s("CHECK_ID"));
        ASSERT_TRUE(check.ok());
        QTemporaryDir configDir;
        auto proxy = std::make_unique<test::FaultProxy>(t->info().port);
        AppContext context(through(*t, *proxy), ConfigStore(configDir.path()));
        context.current_user_id = 20002;
        context.current_terminal_id = s("TERMINAL05");
        ASSERT_TRUE(context.database().query(s("SELECT 1 AS N")).ok());
        proxy->arm("COMMIT", c.action);
        const payment::PaymentRequest request{
            check.key, payment::kTenderCash, Money::fromCents(4730), Money::fromCents(5000), {}};
        const payment::SettleOutcome first = payment::settleCheck(context, request);
        // The token, asked for on a new session, tells how the close went.
        EXPECT_EQ(static_cast<int>(first.kind), static_cast<int>(c.closedAfter ? Kind::Settled : Kind::Failed))
            << first.message.toStdString();

        proxy.reset();
        waitForOtherSessionsToEnd(direct);
        const auto now = payment::readPaymentCheck(direct, check.key);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->closed, c.closedAfter);

        test::FaultProxy healthy(t->info().port);
        AppContext again(through(*t, healthy), ConfigStore(configDir.path()));
        again.current_user_id = 20002;
        again.current_terminal_id = s("TERMINAL05");
        const payment::SettleOutcome second = payment::settleCheck(again, request);
        EXPECT_EQ(static_cast<int>(second.kind),
                  static_cast<int>(c.closedAfter ? Kind::AlreadySettled : Kind::Settled));
        EXPECT_EQ(countOf(direct, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = ? AND check_id = ?"),
                          {payment::kCashOutAction, QString::number(check.key)}),
                  1);
        const auto closed = payment::readPaymentCheck(direct, check.key);
        ASSERT_TRUE(closed);
        EXPECT_TRUE(closed->closed);
        EXPECT_EQ(closed->amountTendered, Money::fromCents(5000));
        EXPECT_EQ(closed->transactionType, payment::kTenderCash);
    }
}

// COMMIT's answer lost with the server out of reach afterwards: unknown.
// Taken again with the same token, the payment is found (closed by the first
// try) or recorded now, and the check is closed once.
TEST(SettlementFaults, AnUnknownCloseTakenAgainClosesTheCheckOnce)
{
    NEED_POSTGRES();
    using Kind = payment::SettleOutcome::Kind;
    for (const Action action : {Action::DropAnswer, Action::CutBefore}) {
        SCOPED_TRACE(action == Action::DropAnswer ? "answer dropped" : "COMMIT cut");
        auto t = test::makeTestDatabase(db::Engine::PostgreSQL, true);
        ASSERT_TRUE(t);
        db::Database& direct = t->db();
        const db::InsertResult check = direct.insert(s("GUEST_CHECK_MASTER"),
                                                     {{s("USER_ID"), 20002.0},
                                                      {s("CLOSED"), false},
                                                      {s("TRANSACTION_TYPE"), s(" ")},
                                                      {s("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(4375))},
                                                      {s("TAX"), QVariant::fromValue(Money::fromCents(355))}},
                                                     s("CHECK_ID"));
        ASSERT_TRUE(check.ok());
        QTemporaryDir configDir;
        test::FaultProxy proxy(t->info().port);
        AppContext context(through(*t, proxy), ConfigStore(configDir.path()));
        context.current_user_id = 20002;
        context.current_terminal_id = s("TERMINAL05");
        const auto shown = payment::readPaymentCheck(context.database(), check.key);
        ASSERT_TRUE(shown);
        payment::PaymentRequest request{check.key, payment::kTenderCash, shown->total(), Money::fromCents(5000)};
        request.expectedStamp = shown->stamp;
        request.token = orders::newCheckToken();
        proxy.arm("COMMIT", action);
        proxy.refuseNew(true);
        const payment::SettleOutcome first = payment::settleCheck(context, request);
        EXPECT_EQ(static_cast<int>(first.kind), static_cast<int>(Kind::Unknown)) << first.message.toStdString();

        proxy.refuseNew(false);
        waitForOtherSessionsToEnd(direct);
        const payment::SettleOutcome again = payment::settleCheck(context, request);
        EXPECT_EQ(static_cast<int>(again.kind), static_cast<int>(Kind::Settled)) << again.message.toStdString();
        EXPECT_EQ(countOf(direct, s("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = ? AND check_id = ?"),
                          {payment::kCashOutAction, QString::number(check.key)}),
                  1);
        const auto closed = payment::readPaymentCheck(direct, check.key);
        ASSERT_TRUE(closed);
        EXPECT_TRUE(closed->closed);
    }
}

// ---- bounds on waiting ------------------------------------------------------------------

// A port that takes the connection and never says a word: opening gives up at
// the connect bound instead of holding the screen.
TEST(WaitBounds, APortThatNeverAnswersFailsTheConnection)
{
    test::FaultProxy silent(0);
    db::ConnectionInfo info;
    info.engine = db::Engine::PostgreSQL;
    info.host = s("127.0.0.1");
    info.port = silent.port();
    info.database = s("tamzo");
    info.user = s("tamzo");
    info.connectTimeout = 2;
    auto opening = std::async(std::launch::async, [info] {
        db::Database db(info);
        return db.open();
    });
    // Far beyond the bound: a wait without one never returns.
    ASSERT_EQ(opening.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "opening did not give up";
    const db::Status status = opening.get();
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.message.contains(s("timeout"), Qt::CaseInsensitive)) << status.message.toStdString();
    EXPECT_EQ(silent.connections(), 1);
}

// A statement waiting for a row another terminal holds ends at the statement
// bound with the server's reason, and the connection goes on.
TEST(WaitBounds, AStatementOnALockedRowEndsAtTheStatementBound)
{
    NEED_POSTGRES();
    auto t = test::makeTestDatabase(db::Engine::PostgreSQL, false);
    ASSERT_TRUE(t);
    db::Database& holder = t->db();
    ASSERT_TRUE(holder.exec(s("CREATE TABLE FAULTS (ID INTEGER PRIMARY KEY, NOTE TEXT)")).ok());
    ASSERT_TRUE(holder.exec(s("INSERT INTO FAULTS (ID, NOTE) VALUES (?, ?)"), {1, s("held")}).ok());

    db::ConnectionInfo info = t->info();
    info.statementTimeout = 1;
    db::Database waiter(info);
    std::promise<void> release;
    std::future<void> released = release.get_future();
    std::promise<void> locked;
    std::thread other([&] {
        holder.transaction([&](db::Database& d) {
            d.query(s("SELECT ID FROM FAULTS WHERE ID = ? FOR UPDATE"), {1});
            locked.set_value();
            released.wait_for(std::chrono::seconds(60));
            return false;
        });
    });
    locked.get_future().wait();
    // The wait is told while it lasts (past half a second) and when it ends.
    std::vector<bool> told;
    const std::thread::id waiting = std::this_thread::get_id();
    db::setWaitObserver([&](bool on) {
        if (std::this_thread::get_id() == waiting) told.push_back(on);
    });
    const db::ExecResult blocked = waiter.exec(s("UPDATE FAULTS SET NOTE = ? WHERE ID = ?"), {s("changed"), 1});
    db::setWaitObserver({});
    release.set_value();
    other.join();
    ASSERT_GE(told.size(), 2u);
    EXPECT_TRUE(told.front());
    EXPECT_FALSE(told.back());
    EXPECT_TRUE(blocked.status.failed());
    EXPECT_TRUE(blocked.status.message.contains(s("statement timeout"))) << blocked.status.message.toStdString();
    EXPECT_TRUE(waiter.exec(s("UPDATE FAULTS SET NOTE = ? WHERE ID = ?"), {s("changed"), 1}).ok());
}

}  // namespace
