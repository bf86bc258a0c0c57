// Paying a check by card: each reply and its attempt row, a check closed once
// on approval, an unknown outcome retried with the same card and refused for
// another, another terminal's attempt, other tenders refused while an attempt
// is open, a manager's word on an unknown attempt, the card entry checked
// before anything is sent, and no card data left in the database.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "core/context.h"
#include "payment/service/cardpayments.h"
#include "payment/service/quickpay.h"
#include "payment/service/split.h"
#include "printing/printers.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <thread>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;
// Shorthand used throughout: figures in whole cents, so 4730 is $47.30.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
// User ids that restaurant() inserts. Only the manager's job type has the manager-screen right.
constexpr qint64 kCashier = 40004;
constexpr qint64 kManager = 50005;

// The test cards: never to be found in the database afterwards.
const QString kVisa = s("4003007654321789");
const QString kMasterCard = s("5499998765123486");
// A swipe of the Visa number carrying both tracks and a cardholder name. The MasterCard stripe
// carries only the second track. Fragments of both stripes are what expectNoCardData looks for.
const QString kVisaStripe =
    s("%B4003007654321789^TESTER/PAT^30121010000000000000?;4003007654321789=30121010000000000000?");
const QString kMasterCardStripe = s(";5499998765123486=30121010000000000000?");
const QString kCvv = s("7391");

// A swiped entry fills only the stripe. A keyed entry fills the number, the MMYY expiry and an
// optional CVV and ZIP, and leaves the stripe empty.
CardEntry swiped(const QString& stripe)
{
    return {stripe, {}, {}, {}, {}};
}
CardEntry keyed(const QString& number, const QString& mmyy, const QString& cvv = {}, const QString& zip = {})
{
    return {{}, number, mmyy, cvv, zip};
}

// Builds a processor reply from its command status, text response and auth code, with a fixed
// AcqRefData. The arguments go in unescaped, so the "two statuses" case can plant a second
// CmdStatus.
QByteArray replyBody(const char* status, const char* text, const char* auth = "")
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?><RStream><CmdResponse><CmdStatus>%1</CmdStatus>"
               "<TextResponse>%2</TextResponse></CmdResponse><TranResponse><AuthCode>%3</AuthCode>"
               "<AcqRefData>KbK00</AcqRefData></TranResponse></RStream>")
        .arg(QLatin1String(status), QLatin1String(text), QLatin1String(auth))
        .toUtf8();
}
// The HTTP status defaults to 200. The "status 500" case pairs a server error with a body that
// reads as approved.
CardExchange replied(QByteArray body, int status = 200)
{
    CardExchange e;
    e.outcome = CardExchange::Outcome::Replied;
    e.httpStatus = status;
    e.body = std::move(body);
    return e;
}
// The default auth code is what the tests later find stored on the attempt.
CardExchange approved(const char* auth = "A1B2C3")
{
    return replied(replyBody("Approved", "AP", auth));
}
CardExchange declined()
{
    return replied(replyBody("Declined", "DECLINED CARD"));
}
// An exchange with no reply body, only an outcome and an error text, used for NotSent and Unknown.
CardExchange fate(CardExchange::Outcome outcome)
{
    CardExchange e;
    e.outcome = outcome;
    e.error = s("connection refused");
    return e;
}

// The seam to the wire: records each request and answers from a script (an
// empty script: nothing sent). `during` runs while a request is out.
class ScriptedSender : public CardSender {
public:
    // Every request is recorded before it is answered, so tests count what went on the wire even
    // when the script has run out.
    std::vector<QString> requests;
    std::deque<CardExchange> script;
    std::function<void()> during;

    CardExchange exchange(const QString& request) override
    {
        requests.push_back(request);
        // Runs after the request is recorded and before the reply returns, that is, while the
        // payment is under way. Tests use it to start a second payment or rename a table at that
        // moment.
        if (during) during();
        if (script.empty()) return fate(CardExchange::Outcome::NotSent);
        CardExchange next = script.front();
        script.pop_front();
        return next;
    }
};

// The text of one element of a request; empty when it is not there.
QString element(const QString& request, const QString& name)
{
    // Matches the first element of that name that holds plain text. An element that is missing and
    // one that is empty both give an empty string.
    const QRegularExpression re(u'<' + name + QStringLiteral(">([^<]*)</") + name + u'>');
    const QRegularExpressionMatch m = re.match(request);
    return m.hasMatch() ? m.captured(1) : QString();
}

class CardPayments : public tamzo::test::EngineTest {
protected:
    CardSettings settings;
    std::unique_ptr<AppContext> cashier;

    void SetUp() override
    {
        EngineTest::SetUp();
        if (stopped()) return;
        // Goes out as MerchantID in every request.
        settings.merchantId = s("595901");
        settings.processors[0] = s("127.0.0.1:1");
        restaurant(db());
        cashier = terminal("TERMINAL01", kCashier);
    }

    // Two job types, of which only MANAGER may use the manager screen, and three users: the server
    // who owns each check, the cashier and the manager. It is run again whenever a test starts on
    // a fresh database.
    static void restaurant(db::Database& db)
    {
        for (const auto& [job, manager] : {std::pair{"CASHIER", false}, std::pair{"MANAGER", true}})
            ASSERT_TRUE(
                db.insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)}, {s("ALLOW_MANAGER_SCREEN"), manager}}).ok());
        const std::tuple<qint64, const char*, const char*> users[] = {
            {20002, "Sam", "SERVER"}, {kCashier, "Cas", "CASHIER"}, {kManager, "Max", "MANAGER"}};
        for (const auto& [id, name, job] : users)
            ASSERT_TRUE(db.insert(s("USERS"), {{s("USER_ID"), id},
                                               {s("FIRST_NAME"), s(name)},
                                               {s("LAST_NAME"), s("Tester")},
                                               {s("JOB_TYPE"), s(job)}})
                            .ok());
    }
    // A check of $47.30 ($43.75 and $3.55 tax).
    qint64 addCheck(bool voided = false)
    {
        // Each check is open, belongs to server 20002 on TERMINAL05, has a blank tender and a
        // fixed opening time, and has a single line. 43.75 + 3.55 tax = 47.30 due.
        return test::CheckBuilder(db())
            .orderType(s("DINE IN"))
            .server(20002.0)
            .tender(s(" "))
            .terminal(s("TERMINAL05"))
            .voided(voided)
            .at(QDateTime(QDate(2026, 3, 14), QTime(18, 5, 12)))
            .totals(QVariant::fromValue(cents(4375)), QVariant::fromValue(cents(355)))
            .line(s("Ribeye"), QVariant::fromValue(cents(4375)), QVariant::fromValue(cents(355)), s("REGULAR"))
            .store();
    }
    // A separate context on the same test database. Two of them act as two terminals, and a thread
    // can use each on its own connection.
    std::unique_ptr<AppContext> terminal(const char* name, qint64 user)
    {
        auto context = std::make_unique<AppContext>(testDatabase().info());
        context->current_user_id = user;
        context->current_terminal_id = s(name);
        return context;
    }
    // Pays the check's balance as the panel shows it now.
    CardPaymentOutcome pay(AppContext& context, CardSender& sender, qint64 checkId, const CardEntry& card)
    {
        // The request carries the total, tax and stamp read here. The stamp lets payByCard refuse
        // a check that changed after it was read, as the last test shows.
        const std::optional<PaymentCheck> check = readPaymentCheck(db(), checkId);
        CardPaymentRequest request;
        request.checkId = checkId;
        // For a check id that does not exist, the request keeps its default figures, which is how
        // the 999999 case is tried.
        if (check) {
            request.balanceDue = check->total();
            request.tax = check->tax;
            request.expectedStamp = check->stamp;
        }
        request.card = card;
        return payByCard(context, sender, settings, request);
    }

    db::Row master(qint64 checkId)
    {
        // Gives an empty row when the check is missing.
        const std::optional<db::Row> row =
            db().queryRow(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
        return row.value_or(db::Row());
    }
    std::vector<CardAttempt> attempts()
    {
        // A range from 2000 through tomorrow, so every attempt written during the test is
        // included.
        return readCardAttempts(db(), QDate(2000, 1, 1), QDate::currentDate().addDays(1));
    }
    int count(const QString& sql, const db::Params& params = {})
    {
        // Gives -1 for a failed query, so a broken query is not mistaken for zero rows.
        const db::Result r = db().query(sql, params);
        return r.ok() ? r.size() : -1;
    }
    int cashOutRows(qint64 checkId)
    {
        // The check id is passed as text to match how it is bound for OPERATIONS.
        return count(s("SELECT * FROM OPERATIONS WHERE Action LIKE 'CASH OUT%' AND check_id = ?"),
                     {QString::number(checkId)});
    }
    void backdate(qint64 attemptId, int seconds)
    {
        // Moves the attempt's start back by that many seconds, so it looks older. Used to make a
        // pending attempt stale.
        ASSERT_TRUE(db().exec(s("UPDATE CARD_TRANSACTIONS SET STARTED = ? WHERE CARD_TRANSACTION_ID = ?"),
                              {db::wholeSeconds(QDateTime::currentDateTime().addSecs(-seconds)), attemptId})
                        .ok());
    }

    // Every value of the tables a payment writes to, searched for the test
    // cards' numbers (beyond the last four), track data, expiry and CVV.
    void expectNoCardData()
    {
        // The first twelve digits of each number, since the last four may be kept, plus fragments
        // of the stripes, the CVV and the cardholder name.
        const QStringList secrets = {kVisa.left(12), kMasterCard.left(12), s("=3012"), s("3012101"),
                                     kCvv,           s("TESTER/PAT")};
        for (const char* table : {"CARD_TRANSACTIONS", "OPERATIONS", "ERRORS_LOG", "GUEST_CHECK_MASTER"}) {
            const db::Result r = db().query(s("SELECT * FROM ") + s(table));
            ASSERT_TRUE(r.ok()) << table;
            // Every column of every row is compared as text against every fragment.
            for (const db::Row& row : r.rows)
                for (int i = 0; i < r.columns.size(); ++i)
                    for (const QString& secret : secrets)
                        EXPECT_FALSE(row.value(i).toString().contains(secret))
                            << table << "." << r.columns[i].toStdString() << " holds card data";
        }
    }
};

TEST_P(CardPayments, EachReplyDecidesTheAttemptAndOnlyAnApprovalClosesTheCheck)
{
    using Kind = CardPaymentOutcome::Kind;
    struct Case {
        const char* name;
        CardExchange exchange;
        Kind kind;
        CardAttemptState state;
        QString message;  // the message begins with it
    };
    // The last two replies read as approvals but are not trusted: a 500 status, and a body with
    // two CmdStatus elements. Both leave the outcome Unknown.
    const Case cases[] = {
        {"approved", approved(), Kind::Approved, CardAttemptState::Approved, {}},
        {"declined", declined(), Kind::Declined, CardAttemptState::Declined, s("Declined: DECLINED CARD")},
        {"not sent", fate(CardExchange::Outcome::NotSent), Kind::NotSent, CardAttemptState::NotSent,
         kCardNotSentMessage},
        {"no answer", fate(CardExchange::Outcome::Unknown), Kind::Unknown, CardAttemptState::Unknown,
         kCardUnknownMessage},
        {"status 500", replied(replyBody("Approved", "AP", "X"), 500), Kind::Unknown, CardAttemptState::Unknown,
         kCardUnknownMessage},
        {"two statuses",
         replied(replyBody("Approved", "AP</TextResponse><CmdStatus>Approved</CmdStatus><TextResponse>")),
         Kind::Unknown, CardAttemptState::Unknown, kCardUnknownMessage},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case after the first starts on a fresh database, so attempts() finds only this
        // case's row.
        if (!first) {
            freshDatabase();
            restaurant(db());
            cashier = terminal("TERMINAL01", kCashier);
        }
        first = false;
        const qint64 id = addCheck();
        ScriptedSender sender;
        sender.script = {c.exchange};
        // Rounded to whole seconds like the stored start time, so STARTED >= before holds even
        // within the same second.
        const QDateTime before = db::wholeSeconds(QDateTime::currentDateTime());
        const CardPaymentOutcome out = pay(*cashier, sender, id, swiped(kVisaStripe));
        EXPECT_EQ(out.kind, c.kind) << out.message.toStdString();
        EXPECT_TRUE(out.message.startsWith(c.message)) << out.message.toStdString();

        // The request: a credit sale of the balance, the check as invoice and reference, never a duplicate.
        ASSERT_EQ(sender.requests.size(), 1u);
        const QString& request = sender.requests.front();
        EXPECT_EQ(element(request, s("MerchantID")), s("595901"));
        EXPECT_EQ(element(request, s("OperatorID")), QString::number(kCashier));
        EXPECT_EQ(element(request, s("TerminalID")), s("TERMINAL01"));
        EXPECT_EQ(element(request, s("TranType")), s("Credit"));
        EXPECT_EQ(element(request, s("TranCode")), s("Sale"));
        EXPECT_EQ(element(request, s("InvoiceNo")), QString::number(id));
        EXPECT_EQ(element(request, s("RefNo")), QString::number(id));
        // Purchase is the whole 47.30 balance, tax included. Tax also goes separately as 3.55.
        EXPECT_EQ(element(request, s("Purchase")), s("47.30"));
        EXPECT_EQ(element(request, s("Tax")), s("3.55"));
        // Track2 is the stripe's second track without its start and end marks. The name TESTER/PAT
        // goes out as PAT TESTER.
        EXPECT_EQ(element(request, s("Track2")), s("4003007654321789=30121010000000000000"));
        EXPECT_EQ(element(request, s("Name")), s("PAT TESTER"));
        EXPECT_FALSE(request.contains(s("Duplicate")));

        // Every kind of reply, even NotSent, leaves exactly one attempt row.
        const std::vector<CardAttempt> rows = attempts();
        ASSERT_EQ(rows.size(), 1u);
        const CardAttempt& a = rows.front();
        EXPECT_EQ(a.state, c.state);
        EXPECT_EQ(a.checkId, id);
        EXPECT_EQ(a.terminalId, s("TERMINAL01"));
        EXPECT_EQ(a.userId, kCashier);
        EXPECT_GE(a.started, before);
        EXPECT_TRUE(a.finished.isValid());
        EXPECT_EQ(a.tranCode, s("Sale"));
        EXPECT_EQ(a.invoice, QString::number(id));
        EXPECT_EQ(a.refNo, QString::number(id));
        EXPECT_EQ(a.amount, cents(4730));
        EXPECT_EQ(a.tax, cents(355));
        EXPECT_EQ(a.cardType, s("CC_VISA"));
        EXPECT_EQ(a.lastFour, s("1789"));
        ASSERT_TRUE(out.attempt);
        EXPECT_EQ(out.attempt->id, a.id);
        // readCardAttempts includes both ends of its range: the attempt's own day finds it, and
        // three days on either side find nothing.
        const QDate day = a.started.date();
        EXPECT_EQ(readCardAttempts(db(), day, day).size(), 1u);
        EXPECT_TRUE(readCardAttempts(db(), day.addDays(1), day.addDays(3)).empty());
        EXPECT_TRUE(readCardAttempts(db(), day.addDays(-3), day.addDays(-1)).empty());

        const db::Row m = master(id);
        // Only an approval closes the check, with one cash-out row and a stored approved attempt.
        const bool paid = c.kind == Kind::Approved;
        EXPECT_EQ(m.yesNo(u"CLOSED"), paid);
        EXPECT_EQ(cashOutRows(id), paid ? 1 : 0);
        EXPECT_EQ(readApprovedCardAttempt(db(), id).has_value(), paid);
        if (paid) {
            EXPECT_EQ(m.text(u"TRANSACTION_TYPE"), s("CC_VISA"));
            EXPECT_EQ(m.money(u"AMT_TENDERED"), cents(4730));
            EXPECT_EQ(m.text(u"TERMINAL_ID"), s("TERMINAL01"));
            EXPECT_TRUE(m.dateTime(u"TIME_CLOSED").isValid());
            EXPECT_EQ(count(s("SELECT * FROM OPERATIONS WHERE Action = 'CASH OUT - CC_VISA TRANSACTION'")), 1);
            EXPECT_EQ(a.cmdStatus, s("Approved"));
            EXPECT_EQ(a.textResponse, s("AP"));
            EXPECT_EQ(a.authCode, s("A1B2C3"));
            EXPECT_EQ(a.acqRefData, s("KbK00"));
            EXPECT_TRUE(out.settle.ok());
            // Paid: the card is not asked again.
            ScriptedSender again;
            const CardPaymentOutcome twice = pay(*cashier, again, id, swiped(kVisaStripe));
            EXPECT_EQ(twice.kind, Kind::Refused);
            EXPECT_TRUE(again.requests.empty());
        } else if (c.kind == Kind::Declined) {
            EXPECT_EQ(a.textResponse, s("DECLINED CARD"));
        }
        // Only an open outcome keeps other tenders away.
        const bool locked = c.state == CardAttemptState::Unknown;
        // Declined and NotSent leave no open attempt, so another tender may follow. Only Unknown
        // keeps one open.
        EXPECT_EQ(readOpenCardAttempt(db(), id).has_value(), locked);
        expectNoCardData();
    }
}

TEST_P(CardPayments, AnUnknownOutcomeIsRetriedWithTheSameCardOnlyAndClosesOnce)
{
    const qint64 id = addCheck();
    ScriptedSender first;
    // The check now has an attempt of unknown outcome on the swiped Visa.
    first.script = {fate(CardExchange::Outcome::Unknown)};
    ASSERT_EQ(pay(*cashier, first, id, swiped(kVisaStripe)).kind, CardPaymentOutcome::Kind::Unknown);

    // Another card, another tender, a split: all refused, nothing sent, nothing written.
    ScriptedSender other;
    // A different card is refused before anything is sent. The message names the card of the
    // unknown attempt by its last four digits.
    const CardPaymentOutcome refused = pay(*cashier, other, id, swiped(kMasterCardStripe));
    EXPECT_EQ(refused.kind, CardPaymentOutcome::Kind::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("Guest check %1 has a card payment of unknown outcome (card ****1789). "
                                              "Swipe that card again, or ask a manager to mark it charged or not "
                                              "charged.")
                                   .arg(id));
    EXPECT_TRUE(other.requests.empty());
    // Cash, quick pay with another tender, and a split are each turned away as CardPending while
    // the attempt is unknown.
    const SettleOutcome cash = settleCheck(*cashier, {id, kTenderCash, cents(4730), cents(5000)});
    EXPECT_EQ(cash.kind, SettleOutcome::Kind::CardPending);
    EXPECT_EQ(cash.message, refused.message);
    QTemporaryDir configDir, spoolDir;
    const ConfigStore config(configDir.path());
    // Quick pay needs a printing object, built here over throwaway config and spool folders.
    printing::Printing printing(config, spoolDir.path(), false);
    EXPECT_EQ(takeQuickPayment(*cashier, printing, id, kTenderAmex, cents(4730), cents(4730)).kind,
              SettleOutcome::Kind::CardPending);
    const std::optional<SplitSource> source = readSplitSource(db(), id);
    ASSERT_TRUE(source);
    SplitRequest split = splitRequestFor(*cashier, *source, {{source->lines.front()}});
    EXPECT_EQ(storeSplit(db(), split).kind, SplitOutcome::Kind::CardPending);
    EXPECT_FALSE(master(id).yesNo(u"CLOSED"));
    EXPECT_EQ(cashOutRows(id), 0);

    // The same card, keyed this time on another terminal: declined by the
    // service leaves it unknown; approved closes the check once.
    auto second = terminal("TERMINAL02", kCashier);
    ScriptedSender retry;
    retry.script = {declined(), approved("Z9Y8X7")};
    // The keyed Visa matches the unknown attempt by its number, whatever the entry method or
    // terminal.
    const CardPaymentOutcome no = pay(*second, retry, id, keyed(kVisa, s("1230")));
    // A decline of the retry comes back as Declined, but its message still speaks of the unknown
    // outcome, and the attempt stays Unknown and open.
    EXPECT_EQ(no.kind, CardPaymentOutcome::Kind::Declined);
    EXPECT_TRUE(no.message.contains(s("unknown outcome"))) << no.message.toStdString();
    ASSERT_TRUE(readOpenCardAttempt(db(), id));
    EXPECT_EQ(readOpenCardAttempt(db(), id)->state, CardAttemptState::Unknown);
    const CardPaymentOutcome yes = pay(*second, retry, id, keyed(kVisa, s("1230"), kCvv));
    EXPECT_EQ(yes.kind, CardPaymentOutcome::Kind::Approved) << yes.message.toStdString();

    // Both retries reuse the first request's invoice and reference numbers and the same amount,
    // with no Duplicate flag.
    ASSERT_EQ(retry.requests.size(), 2u);
    for (const QString& request : retry.requests) {
        EXPECT_EQ(element(request, s("InvoiceNo")), element(first.requests.front(), s("InvoiceNo")));
        EXPECT_EQ(element(request, s("RefNo")), element(first.requests.front(), s("RefNo")));
        EXPECT_EQ(element(request, s("Purchase")), s("47.30"));
        EXPECT_FALSE(request.contains(s("Duplicate")));
    }
    const std::vector<CardAttempt> rows = attempts();
    // The one attempt is taken over by TERMINAL02 and now holds the second approval's code.
    ASSERT_EQ(rows.size(), 1u);  // one attempt, taken over
    EXPECT_EQ(rows.front().state, CardAttemptState::Approved);
    EXPECT_EQ(rows.front().authCode, s("Z9Y8X7"));
    EXPECT_EQ(rows.front().terminalId, s("TERMINAL02"));
    EXPECT_TRUE(master(id).yesNo(u"CLOSED"));
    EXPECT_EQ(master(id).text(u"TERMINAL_ID"), s("TERMINAL02"));
    EXPECT_EQ(cashOutRows(id), 1);
    expectNoCardData();
}

TEST_P(CardPayments, AnotherTerminalsAttemptRefusesUntilItIsStale)
{
    const qint64 id = addCheck();
    // Plants an attempt that TERMINAL03 started just now and left PENDING.
    ASSERT_TRUE(db().insert(s("CARD_TRANSACTIONS"), {{s("CHECK_ID"), id},
                                                     {s("TERMINAL_ID"), s("TERMINAL03")},
                                                     {s("USER_ID"), kCashier},
                                                     {s("STARTED"), db::wholeSeconds(QDateTime::currentDateTime())},
                                                     {s("TRAN_CODE"), s("Sale")},
                                                     {s("INVOICE"), QString::number(id)},
                                                     {s("REF_NO"), QString::number(id)},
                                                     {s("AMOUNT"), QVariant::fromValue(cents(4730))},
                                                     {s("TAX"), QVariant::fromValue(cents(355))},
                                                     {s("CARD_TYPE"), s("CC_VISA")},
                                                     {s("LAST_FOUR"), s("1789")},
                                                     {s("STATE"), s("PENDING")}})
                    .ok());
    const qint64 pending = attempts().front().id;

    // Under way elsewhere: refused even for the same card; no other tender either.
    ScriptedSender sender;
    sender.script = {approved()};
    // While the pending attempt is fresh, even the same card is refused, and the message names the
    // terminal that holds it.
    for (const QString& stripe : {kVisaStripe, kMasterCardStripe}) {
        const CardPaymentOutcome out = pay(*cashier, sender, id, swiped(stripe));
        EXPECT_EQ(out.kind, CardPaymentOutcome::Kind::Refused);
        EXPECT_EQ(out.message, s("This check is being paid by card on terminal TERMINAL03."));
    }
    EXPECT_EQ(settleCheck(*cashier, {id, kTenderCash, cents(4730), cents(5000)}).kind,
              SettleOutcome::Kind::CardPending);
    auto manager = terminal("TERMINAL09", kManager);
    // A manager cannot settle a pending attempt either. Only an unknown one can be resolved.
    EXPECT_EQ(resolveCardAttempt(*manager, pending, CardResolution::NotCharged).kind,
              CardPaymentOutcome::Kind::Refused);
    EXPECT_TRUE(sender.requests.empty());

    // Its terminal stopped long ago: the outcome is unknown; another card is
    // refused, the same card takes it over and closes the check.
    backdate(pending, kStalePendingSeconds + 60);
    EXPECT_EQ(readOpenCardAttempt(db(), id)->state, CardAttemptState::Unknown);
    const CardPaymentOutcome other = pay(*cashier, sender, id, swiped(kMasterCardStripe));
    EXPECT_EQ(other.kind, CardPaymentOutcome::Kind::Refused);
    EXPECT_TRUE(other.message.contains(s("****1789"))) << other.message.toStdString();
    // The single request of the whole test is this one. Every refusal before it sent nothing.
    const CardPaymentOutcome same = pay(*cashier, sender, id, swiped(kVisaStripe));
    EXPECT_EQ(same.kind, CardPaymentOutcome::Kind::Approved) << same.message.toStdString();
    EXPECT_EQ(sender.requests.size(), 1u);
    EXPECT_EQ(attempts().size(), 1u);
    EXPECT_EQ(attempts().front().state, CardAttemptState::Approved);
    EXPECT_TRUE(master(id).yesNo(u"CLOSED"));
}

TEST_P(CardPayments, TwoTerminalsNeverBothChargeACheck)
{
    // While one terminal's request is out its attempt is already on file:
    // a second terminal is refused, even with the same card.
    const qint64 id = addCheck();
    auto second = terminal("TERMINAL02", kCashier);
    ScriptedSender firstSender, secondSender;
    firstSender.script = {approved()};
    secondSender.script = {approved()};
    std::optional<CardPaymentOutcome> meanwhile;
    // The second terminal pays from inside the first terminal's request. By then the first attempt
    // is on file, so the second is refused and sends nothing.
    firstSender.during = [&] { meanwhile = pay(*second, secondSender, id, swiped(kVisaStripe)); };
    EXPECT_TRUE(pay(*cashier, firstSender, id, swiped(kVisaStripe)).ok());
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->kind, CardPaymentOutcome::Kind::Refused);
    EXPECT_EQ(meanwhile->message, s("This check is being paid by card on terminal TERMINAL01."));
    EXPECT_TRUE(secondSender.requests.empty());

    // Both at once, each on its own connection: one request, one close.
    const qint64 raced = addCheck();
    const std::optional<PaymentCheck> check = readPaymentCheck(db(), raced);
    ASSERT_TRUE(check);
    // Built once, so both threads carry the same figures and the same stamp.
    const CardPaymentRequest request{raced, check->total(), check->tax, check->stamp, swiped(kVisaStripe)};
    ScriptedSender senders[2];
    AppContext* contexts[2] = {cashier.get(), second.get()};
    std::optional<CardPaymentOutcome> outcomes[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        senders[i].script = {approved()};
        // Each thread pays with its own context and sender. Exactly one request, one approval, one
        // cash-out and one attempt row may result.
        threads.emplace_back([&, i] { outcomes[i] = payByCard(*contexts[i], senders[i], settings, request); });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(senders[0].requests.size() + senders[1].requests.size(), 1u);
    EXPECT_EQ(int(outcomes[0]->ok()) + int(outcomes[1]->ok()), 1);
    EXPECT_EQ(cashOutRows(raced), 1);
    EXPECT_EQ(count(s("SELECT * FROM CARD_TRANSACTIONS WHERE CHECK_ID = ?"), {raced}), 1);
}

TEST_P(CardPayments, TheDatabaseKeepsOneOpenAttemptACheck)
{
    const qint64 id = addCheck();
    const auto attempt = [&](const char* state) {
        return db().insert(s("CARD_TRANSACTIONS"),
                           {{s("CHECK_ID"), id}, {s("STATE"), s(state)}, {s("LAST_FOUR"), s("1789")}});
    };
    // Declined and not-sent rows do not count as open, so a PENDING row can follow them. After it,
    // a second open row, UNKNOWN or PENDING, is refused, while an APPROVED row is accepted.
    ASSERT_TRUE(attempt("DECLINED").ok());
    ASSERT_TRUE(attempt("NOT_SENT").ok());
    ASSERT_TRUE(attempt("PENDING").ok());
    EXPECT_FALSE(attempt("UNKNOWN").ok());
    EXPECT_FALSE(attempt("PENDING").ok());
    EXPECT_TRUE(attempt("APPROVED").ok());
}

TEST_P(CardPayments, AnApprovalTheDatabaseCouldNotRecordIsClosedByTheSameCardAgain)
{
    const qint64 id = addCheck();
    ScriptedSender sender;
    sender.script = {approved(), approved()};
    // The close fails while the request is out (its token cannot be written).
    sender.during = [&] { ASSERT_TRUE(db().exec(s("ALTER TABLE CHECK_TOKENS RENAME TO CHECK_TOKENS_AWAY")).ok()); };
    const CardPaymentOutcome out = pay(*cashier, sender, id, swiped(kVisaStripe));
    // Reported as Failed, naming the approval code, with the check still open.
    EXPECT_EQ(out.kind, CardPaymentOutcome::Kind::Failed);
    EXPECT_TRUE(out.message.startsWith(s("The card was approved (approval A1B2C3), but guest check")))
        << out.message.toStdString();
    EXPECT_FALSE(master(id).yesNo(u"CLOSED"));
    ASSERT_TRUE(db().exec(s("ALTER TABLE CHECK_TOKENS_AWAY RENAME TO CHECK_TOKENS")).ok());
    // The attempt is left Unknown but keeps the approval code, and it still keeps cash away.
    ASSERT_TRUE(readOpenCardAttempt(db(), id));
    EXPECT_EQ(readOpenCardAttempt(db(), id)->state, CardAttemptState::Unknown);
    EXPECT_EQ(readOpenCardAttempt(db(), id)->authCode, s("A1B2C3"));
    EXPECT_EQ(settleCheck(*cashier, {id, kTenderCash, cents(4730), cents(5000)}).kind,
              SettleOutcome::Kind::CardPending);

    // With the table back, the same card is sent again. Its approval closes the check once, on the
    // one attempt row.
    sender.during = nullptr;
    const CardPaymentOutcome again = pay(*cashier, sender, id, swiped(kVisaStripe));
    EXPECT_EQ(again.kind, CardPaymentOutcome::Kind::Approved) << again.message.toStdString();
    EXPECT_TRUE(master(id).yesNo(u"CLOSED"));
    EXPECT_EQ(cashOutRows(id), 1);
    EXPECT_EQ(attempts().size(), 1u);
    expectNoCardData();
}

TEST_P(CardPayments, AManagerMarksAnUnknownAttemptChargedOrNotCharged)
{
    // Each resolution gets its own check in the same database.
    for (const CardResolution resolution : {CardResolution::Charged, CardResolution::NotCharged}) {
        const bool charged = resolution == CardResolution::Charged;
        SCOPED_TRACE(charged ? "charged" : "not charged");
        const qint64 id = addCheck();
        ScriptedSender sender;
        sender.script = {fate(CardExchange::Outcome::Unknown)};
        ASSERT_EQ(pay(*cashier, sender, id, keyed(kMasterCard, s("0130"))).kind, CardPaymentOutcome::Kind::Unknown);
        const qint64 attemptId = readOpenCardAttempt(db(), id)->id;

        // Without the manager-screen right nothing changes.
        const CardPaymentOutcome refused = resolveCardAttempt(*cashier, attemptId, resolution);
        EXPECT_EQ(refused.kind, CardPaymentOutcome::Kind::Refused);
        EXPECT_EQ(readOpenCardAttempt(db(), id)->state, CardAttemptState::Unknown);

        auto manager = terminal("TERMINAL09", kManager);
        const CardPaymentOutcome out = resolveCardAttempt(*manager, attemptId, resolution);
        // Charged counts as an approval and closes the check as CC_MASTERCARD for 47.30.
        // NotCharged counts as a decline and leaves the check open.
        EXPECT_EQ(out.kind, charged ? CardPaymentOutcome::Kind::Approved : CardPaymentOutcome::Kind::Declined)
            << out.message.toStdString();
        ASSERT_TRUE(out.attempt);
        EXPECT_EQ(out.attempt->state, charged ? CardAttemptState::Approved : CardAttemptState::Declined);
        EXPECT_EQ(out.attempt->resolvedBy, kManager);
        EXPECT_TRUE(out.attempt->resolvedAt.isValid());
        EXPECT_FALSE(readOpenCardAttempt(db(), id));
        // The manager's word is logged as one operation for the check under the manager's user id.
        EXPECT_EQ(
            count(s("SELECT * FROM OPERATIONS WHERE Action = ? AND check_id = ? AND USER_ID = ?"),
                  {charged ? kCardMarkedChargedAction : kCardMarkedNotChargedAction, QString::number(id), kManager}),
            1);
        const db::Row m = master(id);
        EXPECT_EQ(m.yesNo(u"CLOSED"), charged);
        if (charged) {
            EXPECT_EQ(m.text(u"TRANSACTION_TYPE"), s("CC_MASTERCARD"));
            EXPECT_EQ(m.money(u"AMT_TENDERED"), cents(4730));
            EXPECT_EQ(cashOutRows(id), 1);
        } else {
            // Open for another tender.
            EXPECT_TRUE(settleCheck(*cashier, {id, kTenderCash, cents(4730), cents(5000)}).ok());
        }
        // Said once: the attempt is no longer unknown.
        EXPECT_EQ(resolveCardAttempt(*manager, attemptId, resolution).kind, CardPaymentOutcome::Kind::Refused);
    }
    expectNoCardData();
}

TEST_P(CardPayments, TheCardAndTheCheckAreCheckedBeforeAnythingIsSent)
{
    const qint64 id = addCheck();
    struct Case {
        const char* name;
        CardEntry card;
        QString message;
    };
    // A swipe that reads as an error, a stripe with no second track, and a number whose last digit
    // fails the check-digit test are all unreadable. Keyed entries get a message about the field
    // at fault.
    const Case cases[] = {
        {"error read", swiped(s("%E?;E?")), kCardUnreadableMessage},
        {"no track 2", swiped(s("%B4003007654321789^TESTER/PAT^3012101?")), kCardUnreadableMessage},
        {"bad check digit", swiped(s(";4003007654321788=30121010000000000000?")), kCardUnreadableMessage},
        {"keyed number", keyed(s("4003007654321788"), s("1230")), s("The card number is not valid.")},
        {"keyed letters", keyed(s("40030076543217A9"), s("1230")), s("The card number is not valid.")},
        {"expiry month", keyed(kVisa, s("1330")), s("The expiry date is not valid: key it as MMYY.")},
        {"expiry length", keyed(kVisa, s("130")), s("The expiry date is not valid: key it as MMYY.")},
        {"short CVV", keyed(kVisa, s("1230"), s("12")),
         s("The security code (CVV) is not valid: it has 3 or 4 digits.")},
        {"CVV letters", keyed(kVisa, s("1230"), s("12a")),
         s("The security code (CVV) is not valid: it has 3 or 4 digits.")},
        {"long ZIP", keyed(kVisa, s("1230"), {}, s("12345-67890")),
         s("The ZIP code is not valid: it has 10 characters at most.")},
    };
    // Its one scripted approval stays unused until the voided check at the end, since nothing
    // before that reaches the sender.
    ScriptedSender sender;
    sender.script = {approved()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CardPaymentOutcome out = pay(*cashier, sender, id, c.card);
        EXPECT_EQ(out.kind, CardPaymentOutcome::Kind::Unreadable);
        EXPECT_EQ(out.message, c.message);
    }

    // Checks that cannot be paid: refused whatever the card.
    const qint64 closed = addCheck();
    ASSERT_TRUE(settleCheck(*cashier, {closed, kTenderCash, cents(4730), cents(5000)}).ok());
    const qint64 voided = addCheck(true);
    // The check is read before its subtotal is raised to 50.00, so the stamp in the request is
    // stale. The current total is then 50.00 + 3.55 = 53.55.
    const std::optional<PaymentCheck> seen = readPaymentCheck(db(), id);
    ASSERT_TRUE(db().exec(s("UPDATE GUEST_CHECK_MASTER SET SUB_TOTAL = ? WHERE CHECK_ID = ?"),
                          {QVariant::fromValue(cents(5000)), id})
                    .ok());
    CardPaymentRequest changed{id, seen->total(), seen->tax, seen->stamp, swiped(kVisaStripe)};
    const CardPaymentOutcome stale = payByCard(*cashier, sender, settings, changed);
    EXPECT_EQ(stale.kind, CardPaymentOutcome::Kind::Refused);
    EXPECT_EQ(stale.settle.kind, SettleOutcome::Kind::Changed);
    ASSERT_TRUE(stale.settle.current);
    EXPECT_EQ(stale.settle.current->total(), cents(5355));
    // A closed check, a voided one without the override, and a check that does not exist are each
    // refused with a message.
    for (const qint64 check : {closed, voided, qint64(999999)}) {
        const CardPaymentOutcome out = pay(*cashier, sender, check, swiped(kVisaStripe));
        EXPECT_EQ(out.kind, CardPaymentOutcome::Kind::Refused) << check;
        EXPECT_FALSE(out.message.isEmpty());
    }
    EXPECT_TRUE(sender.requests.empty());
    EXPECT_TRUE(attempts().empty());

    // A voided check with the manager override, keyed with CVV and ZIP.
    auto manager = terminal("TERMINAL09", kManager);
    const CardPaymentOutcome out =
        pay(*manager, sender, voided, keyed(s("4003 0076 5432 1789"), s("1230"), kCvv, s("90210")));
    EXPECT_EQ(out.kind, CardPaymentOutcome::Kind::Approved) << out.message.toStdString();
    ASSERT_EQ(sender.requests.size(), 1u);
    const QString& request = sender.requests.front();
    EXPECT_EQ(element(request, s("AcctNo")), kVisa);
    EXPECT_EQ(element(request, s("ExpDate")), s("1230"));
    EXPECT_EQ(element(request, s("CVVData")), kCvv);
    EXPECT_EQ(element(request, s("Zip")), s("90210"));
    // A keyed payment sends no Track2 element.
    EXPECT_TRUE(element(request, s("Track2")).isEmpty());
    expectNoCardData();
}

// Runs every card payment test against each engine in kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, CardPayments, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
