// The card panel on the settlement and quick-pay screens: the card button
// shows only when the card service is set up; a keyed card approved closes
// the check with the card's type and no drawer; a decline keeps it open; a
// swipe typed into the amount field is charged, never typed there; an
// unknown outcome offers a manager's word; a double tap on PAY sends once.
// The service's side is a sender that answers as told (the HTTPS client and
// a real service on a loopback port are tested in the card suite).

#include "common/checkbuilder.h"
#include "common/fakecardservice.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/messages.h"
#include "common/widgets/named.h"
#include "core/context.h"
#include "payment/cardpanel.h"
#include "payment/frmquickpay.h"
#include "payment/frmsettle.h"
#include "payment/service/cardclient.h"
#include "payment/service/settlement.h"
#include "printing/printers.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;
constexpr qint64 kCashier = 40004;
constexpr qint64 kManager = 10001;
// Card number keyed one digit at a time through the panel's number buttons. The keyed test expects
// it to show as "Visa ****1111", to be stored as CC_VISA, and to be sent whole in AcctNo.
const QString kVisa = s("4111111111111111");
// Both tracks of one card in a single string, typed as keystrokes into the amount field. The swipe
// test expects the text between ';' and '?' to reach the request as Track2, and the first track's
// "last/first" name to be sent first name first.
const QString kSwipe = s("%B4111111111111111^PARKER/JOHN^2512101000000000?;4111111111111111=25121010000000000000?");

// Builds a reply body with the given status, text and authorization code; the acquirer reference
// is always K123. Declines pass no auth, which leaves AuthCode empty.
QByteArray replyOf(const char* status, const char* text, const char* auth = "")
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?><RStream><CmdResponse><CmdStatus>%1</CmdStatus>"
               "<TextResponse>%2</TextResponse></CmdResponse><TranResponse><AuthCode>%3</AuthCode>"
               "<AcqRefData>K123</AcqRefData></TranResponse></RStream>")
        .arg(QLatin1String(status), QLatin1String(text), QLatin1String(auth))
        .toUtf8();
}

// Answers as told, keeping each request; a repeated invoice is answered with
// its first reply, as the service does.
struct Answers {
    // Exchanges handed out front first; each one answers exactly one request and is then gone.
    std::deque<CardExchange> queue;
    // Every request text in the order sent, including those answered NotSent, so a test counts
    // sends by its size.
    QStringList requests;
    std::function<void()> whileWaiting;  // runs while the screen waits for the answer
};
// Each send the panel makes goes through a sender built by the factory set in panelOf. Every such
// sender shares the fixture's one Answers, so the queue and the request log carry over from one
// send to the next.
class TellingSender : public CardSender {
public:
    explicit TellingSender(Answers& answers) : answers_(answers) {}
    CardExchange exchange(const QString& request) override
    {
        answers_.requests << request;
        if (answers_.whileWaiting) answers_.whileWaiting();
        // An empty queue yields NotSent, so an unplanned send gets a failed outcome instead of
        // some earlier reply.
        if (answers_.queue.empty()) return {CardExchange::Outcome::NotSent, 0, {}, {}, s("no answer told")};
        CardExchange e = answers_.queue.front();
        answers_.queue.pop_front();
        return e;
    }

private:
    Answers& answers_;
};
// A delivered reply: HTTP 200 with the given body, from the host that setUpService names as the
// first processor.
CardExchange replied(QByteArray body)
{
    return {CardExchange::Outcome::Replied, 200, std::move(body), s("pay.example.test"), {}};
}
// No status and no body with outcome Unknown: the case where the charge may or may not have gone
// through, which opens the manager's-word path.
CardExchange unknown()
{
    return {CardExchange::Outcome::Unknown, 0, {}, s("pay.example.test"), s("no answer")};
}

class CardPanelScreen : public tamzo::test::ScreenTest {
protected:
    // Spool folder for the printer output; drawerJobs counts the .bin files under it.
    QTemporaryDir spoolDir;
    std::unique_ptr<printing::Printing> printing;
    Answers answers;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The base setup can stop the test; everything below needs its database and config.
        if (stopped()) return;
        // The slip printer is written to config before Printing is built from that same config.
        config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
        printing = std::make_unique<printing::Printing>(config, spoolDir.path(), false);
        // Messages captured by earlier tests would otherwise be counted here.
        test::messages().clear();
        // Demo data is loaded in one transaction; setup fails unless the load reports ok.
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        // The cashier works at TERMINAL02, while check() stores the checks for TERMINAL01 under
        // server 20002.
        context().current_user_id = kCashier;
        context().current_terminal_id = s("TERMINAL02");
    }
    // Writes the fewest settings that turn the service on: a merchant and the first processor.
    // writeCardSettings returns a value only on failure, so an empty optional means the settings
    // were written. Without this call, btnCC stays hidden.
    void setUpService()
    {
        CardSettings settings;
        settings.merchantId = s("494901");
        settings.processors[0] = s("pay.example.test");
        ASSERT_FALSE(writeCardSettings(config, settings).has_value());
    }
    // Stores a one-line check and returns its id. For check(2000, 165) the panel shows $21.65, and
    // the request carries Purchase 21.65 and Tax 1.65.
    qint64 check(std::int64_t priceCents, std::int64_t taxCents)
    {
        // A dine-in check of one line, as the order screen stores it.
        return test::CheckBuilder(db())
            .orderType(QStringLiteral("DINE IN"))
            .server(20002)
            .terminal(QStringLiteral("TERMINAL01"))
            .at(QDateTime::currentDateTime())
            .totals(QVariant::fromValue(Money::fromCents(priceCents)), QVariant::fromValue(Money::fromCents(taxCents)))
            .line(QStringLiteral("House Special"), QVariant::fromValue(Money::fromCents(priceCents)),
                  QVariant::fromValue(Money::fromCents(taxCents)), QStringLiteral("REGULAR"))
            .store();
    }
    // Replaces the panel's sender factory so that no send leaves the test. Call this before the
    // first PAY, or the panel uses its own sender.
    CardPanel* panelOf(QWidget& screen)
    {
        auto* panel = test::control<CardPanel>(screen, "picCardPayment");
        panel->setSenderFactory([this](const CardSettings&) { return std::make_unique<TellingSender>(answers); });
        return panel;
    }
    // Clicking the field first gives it the focus, so the on-screen keys (btnCardNumber_<char>)
    // type into it. Each character needs a button of that name.
    void key(QWidget& screen, const char* field, const QString& digits)
    {
        QTest::mouseClick(test::control<QLineEdit>(screen, field), Qt::LeftButton);
        for (QChar c : digits) test::button(screen, ("btnCardNumber_" + QString(c)).toLatin1().constData())->click();
    }
    // Reads the check again from the database on every call, so it reflects the screen's latest
    // write.
    std::optional<PaymentCheck> stored(qint64 id) { return readPaymentCheck(db(), id); }
    // Counts drawer jobs as .bin files across every installed printer's folder. A card payment is
    // expected to leave this at 0.
    int drawerJobs() const
    {
        int n = 0;
        for (const printing::PrinterTarget& p : printing->installedPrinters())
            n += static_cast<int>(QDir(printing->folderOf(p.name)).entryList({s("*.bin")}, QDir::Files).size());
        return n;
    }
};

TEST_P(CardPanelScreen, TheCardButtonShowsOnlyWithTheServiceSetUp)
{
    const qint64 id = check(2000, 165);
    // The order matters: settings written in the true pass stay in config, so the false pass must
    // come first. The same check is used in both passes.
    for (const bool setUp : {false, true}) {
        if (setUp) setUpService();
        // A fresh screen in each pass, built after that pass's settings are in place.
        frmSettle screen(context(), *printing);
        screen.payForCheck(id);
        EXPECT_EQ(!test::button(screen, "btnCC")->isHidden(), setUp);
        // Every tender keeps a place inside the panel.
        const QRect panel = test::panel(screen, "picPaymentButtons")->rect();
        // The button that may appear must not push any other tender out of the panel.
        for (const char* name : {"btnPaymentMethodCash", "btnPaymentMethodCanadian", "btnPaymentMethodStartOver"})
            EXPECT_TRUE(panel.contains(test::button(screen, name)->geometry())) << name << setUp;
    }
}

TEST_P(CardPanelScreen, AKeyedCardApprovedClosesTheCheckWithItsTypeAndNoDrawer)
{
    setUpService();
    const qint64 id = check(2000, 165);
    frmSettle screen(context(), *printing);
    CardPanel* panel = panelOf(screen);
    // The spy is made before payment, so the single checkSettled emission is counted.
    QSignalSpy settled(&screen, &frmSettle::checkSettled);
    screen.payForCheck(id);
    test::button(screen, "btnCC")->click();
    ASSERT_FALSE(panel->isHidden());
    // 2000 + 165 cents = $21.65, the check's total with tax.
    EXPECT_EQ(test::text(screen, "lblCardAmount"), s("AMOUNT: $21.65"));

    // Queued before keying, so the one request that gets through is approved with code 004512.
    answers.queue.push_back(replied(replyOf("Approved", "AP", "004512")));
    key(screen, "txtCardNumber", kVisa);
    key(screen, "txtCardExpiry", s("1229"));
    key(screen, "txtCardCVV", s("123"));
    // A double tap sends once: the screen is disabled while the service answers.
    test::button(screen, "btnCardPay")->click();
    // The second tap must not produce a second request; the assertion below allows exactly one.
    test::button(screen, "btnCardPay")->click();

    ASSERT_EQ(answers.requests.size(), 1);
    const QString& request = answers.requests.front();
    EXPECT_TRUE(request.contains(s("<AcctNo>%1</AcctNo><ExpDate>1229</ExpDate>").arg(kVisa)));
    // The check id serves as both invoice and reference number.
    EXPECT_TRUE(request.contains(s("<InvoiceNo>%1</InvoiceNo>").arg(id)));
    EXPECT_TRUE(request.contains(s("<RefNo>%1</RefNo>").arg(id)));
    EXPECT_TRUE(request.contains(s("<Purchase>21.65</Purchase><Tax>1.65</Tax>")));
    EXPECT_TRUE(request.contains(s("<CVVData>123</CVVData>")));
    // A first charge is not marked as a duplicate.
    EXPECT_FALSE(request.contains(s("Duplicate")));

    const std::optional<PaymentCheck> paid = stored(id);
    ASSERT_TRUE(paid);
    EXPECT_TRUE(paid->closed);
    EXPECT_EQ(paid->transactionType, s("CC_VISA"));
    // The card tenders the exact total, 2165 cents, with no change due.
    EXPECT_EQ(paid->amountTendered, Money::fromCents(2165));
    EXPECT_EQ(drawerJobs(), 0);
    EXPECT_EQ(settled.count(), 1);
    EXPECT_FALSE(test::panel(screen, "picTransactionComplete")->isHidden());
    EXPECT_EQ(test::text(screen, "lblPaidWith"), s("Visa ****1111"));
    // Nothing of the card stays on the panel.
    for (const char* f : {"txtCardNumber", "txtCardExpiry", "txtCardCVV", "txtCardZip"})
        EXPECT_TRUE(test::control<QLineEdit>(screen, f)->text().isEmpty()) << f;
}

TEST_P(CardPanelScreen, ADeclineKeepsTheCheckOpenAndSaysWhy)
{
    setUpService();
    const qint64 id = check(1000, 83);
    frmSettle screen(context(), *printing);
    CardPanel* panel = panelOf(screen);
    screen.payForCheck(id);
    test::button(screen, "btnCC")->click();
    // A decline with no authorization code.
    answers.queue.push_back(replied(replyOf("Declined", "DECLINED CVV2")));
    key(screen, "txtCardNumber", kVisa);
    key(screen, "txtCardExpiry", s("1229"));
    test::button(screen, "btnCardPay")->click();
    // The status joins CmdStatus and TextResponse as "status: text".
    EXPECT_EQ(panel->statusText(), s("Declined: DECLINED CVV2"));
    EXPECT_FALSE(stored(id)->closed);
    EXPECT_TRUE(test::panel(screen, "picTransactionComplete")->isHidden());
    // btnCardCharged is offered only after an unknown outcome, never after a clear decline.
    EXPECT_TRUE(test::button(screen, "btnCardCharged")->isHidden());
}

TEST_P(CardPanelScreen, ASwipeIntoTheAmountFieldIsChargedNeverTyped)
{
    setUpService();
    const qint64 id = check(1000, 83);
    frmSettle screen(context(), *printing);
    panelOf(screen);
    // The screen is shown before the keystrokes, unlike the keyed tests, which only click.
    screen.show();
    screen.payForCheck(id);
    // Cash opens the amount field, which starts at 0.00.
    test::button(screen, "btnPaymentMethodCash")->click();
    auto* amount = test::control<QLineEdit>(screen, "txtAmountTendered");
    ASSERT_EQ(amount->text(), s("0.00"));
    answers.queue.push_back(replied(replyOf("Approved", "AP", "778899")));
    // The screen's SwipeCatcher decides whether keystrokes are a swipe; the spy counts finished
    // swipes.
    auto* catcher = screen.findChild<SwipeCatcher*>();
    ASSERT_NE(catcher, nullptr);
    QSignalSpy swipes(catcher, &SwipeCatcher::swiped);
    QTest::keyClicks(amount, kSwipe);
    // After the whole string but before Return, the catcher still reports a swipe in progress.
    EXPECT_TRUE(catcher->swiping());
    // Return ends the swipe: exactly one swiped signal, and the charge is sent.
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(swipes.count(), 1);

    // Not one character of the card reached the field (it was emptied for the card).
    EXPECT_EQ(amount->text(), Money().toText());
    ASSERT_EQ(answers.requests.size(), 1);
    // Track2 is sent without its ';' and '?' markers.
    EXPECT_TRUE(answers.requests.front().contains(s("<Track2>4111111111111111=25121010000000000000</Track2>")));
    EXPECT_TRUE(answers.requests.front().contains(s("<Name>JOHN PARKER</Name>")));
    EXPECT_TRUE(stored(id)->closed);
    EXPECT_EQ(stored(id)->transactionType, s("CC_VISA"));
}

TEST_P(CardPanelScreen, AnUnknownOutcomeTakesTheSameCardOrAManagersWord)
{
    setUpService();
    const qint64 id = check(1000, 83);
    // Quick pay gets the same card panel as settlement.
    frmQuickPay screen(context(), *printing);
    CardPanel* panel = panelOf(screen);
    screen.load_check_data(id);
    // On quick pay, the Visa tender opens the card panel in place of cash amount entry.
    test::button(screen, "btnPaymentMethodVisa")->click();
    ASSERT_FALSE(panel->isHidden());
    EXPECT_TRUE(test::panel(screen, "picEnterCashAmount")->isHidden());

    answers.queue.push_back(unknown());
    key(screen, "txtCardNumber", kVisa);
    key(screen, "txtCardExpiry", s("1229"));
    test::button(screen, "btnCardPay")->click();
    // An unknown outcome leaves the check open and offers btnCardCharged.
    EXPECT_EQ(panel->statusText(), kCardUnknownMessage);
    EXPECT_FALSE(test::button(screen, "btnCardCharged")->isHidden());
    EXPECT_FALSE(stored(id)->closed);

    // Another card is refused without a word to the service.
    key(screen, "txtCardNumber", s("5555555555554444"));
    // A different number with the same expiry.
    key(screen, "txtCardExpiry", s("1229"));
    test::button(screen, "btnCardPay")->click();
    // Still one request: the second card never reached the sender.
    EXPECT_EQ(answers.requests.size(), 1);

    // A cashier may not say it was charged; a manager may.
    test::messages().clear();
    // The cashier's press leaves the check open.
    test::button(screen, "btnCardCharged")->click();
    EXPECT_FALSE(stored(id)->closed);
    // The user changes between presses on the same screen; the manager's press closes the check.
    context().current_user_id = kManager;
    QSignalSpy paid(&screen, &frmQuickPay::paid);
    test::button(screen, "btnCardCharged")->click();
    EXPECT_TRUE(stored(id)->closed);
    // The closed check takes the type of the first card, the one whose outcome was unknown.
    EXPECT_EQ(stored(id)->transactionType, s("CC_VISA"));
    // paid is emitted once, for the manager's press only.
    EXPECT_EQ(paid.count(), 1);
}

// The demo cashier pays by card against the fake card service over TLS,
// through the real client: declined, unknown, then the same card approved.
TEST_P(CardPanelScreen, Screenshots)
{
    const QString folder = test::screenshotFolder();
    // The test fails when no screenshot folder is configured.
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    // A fake service over TLS, reached through CardClient, so the screenshots show real waits and
    // real outcomes.
    test::FakeCardService service(test::FakeCardService::Tls::Service);
    ASSERT_TRUE(service.listening());
    CardSettings settings;
    settings.merchantId = s("494901");
    settings.processors[0] = service.address();
    // The test certificate that the client checks the fake service against.
    settings.caFile = test::cardServiceCertificate();
    ASSERT_FALSE(writeCardSettings(config, settings).has_value());
    const qint64 id = check(4370, 360);
    frmSettle screen(context(), *printing);
    auto* panel = test::control<CardPanel>(screen, "picCardPayment");
    // Waits of a fraction of a second, so the lost answer costs little.
    panel->setSenderFactory([](const CardSettings& s) { return std::make_unique<CardClient>(s, 2000, 500); });
    screen.resize(800, 600);
    screen.show();
    // Saves a grab of the screen under the given name; a failed save fails the test.
    auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    screen.payForCheck(id);
    save("card_settle_tenders.png");
    test::button(screen, "btnCC")->click();
    key(screen, "txtCardNumber", s("5555555555554444"));
    key(screen, "txtCardExpiry", s("1229"));
    save("card_panel_keyed.png");
    bool waitingSaved = false;
    // Called for each request the service receives. Only the first saves a grab, taken while the
    // panel waits on that request.
    service.setOnRequest([&](const test::FakeCardService::Entry&, bool) {
        if (!waitingSaved) save("card_panel_waiting.png");
        waitingSaved = true;
    });
    // The keyed Mastercard number is declined with the text "DECLINED".
    service.setDeclining(true, s("DECLINED"));
    test::button(screen, "btnCardPay")->click();
    save("card_panel_declined.png");
    service.setDeclining(false);
    // Silent gives no answer, so the client's wait runs out and the outcome is unknown.
    service.setAnswer(test::FakeCardService::Answer::Silent);
    // takeSwipe hands the swipe string to the panel directly, with no keystrokes.
    panel->takeSwipe(kSwipe);
    save("card_panel_unknown.png");
    service.setAnswer(test::FakeCardService::Answer::Normal);
    // The same swiped card again, after the unknown outcome, is sent and approved.
    panel->takeSwipe(kSwipe);
    EXPECT_TRUE(stored(id)->closed);
    // Across the decline, the unknown outcome and the approval, the service counts a single
    // charge.
    EXPECT_EQ(service.charges(), 1);
    save("card_panel_approved.png");
}

// Runs on the SQLite engine only.
INSTANTIATE_TEST_SUITE_P(Engines, CardPanelScreen, tamzo::test::kSQLiteOnly, test::engineName);

}  // namespace
