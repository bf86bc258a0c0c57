// The card service's settings and the exchange with it: where a request may
// go, what is saved, and the fate of a request against the fake service —
// answered, never sent (so the next address is tried) or unknown (so no other
// address is tried), with every way an answer can go wrong.

#include "common/fakecardservice.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardmessages.h"
#include "payment/service/cardtest.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;
using tamzo::test::FakeCardService;

namespace {

// Turns a UTF-8 literal into a QString, used for every expected text below.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// The login pair must show up in the Basic header the service receives and must never show up in a
// settings fault's message.
const QString kUser = QStringLiteral("tamzo");
const QString kPassword = QStringLiteral("s3cret-Pa55");

// Fills processor slots 0 to 3 from the list in order and drops anything past four; slots not
// given keep their default. caFile names the test certificate, so TLS connections to the fake
// service verify.
CardSettings settingsFor(const QStringList& addresses)
{
    CardSettings s;
    s.merchantId = q("494901");
    for (qsizetype i = 0; i < addresses.size() && i < 4; ++i) s.processors[static_cast<std::size_t>(i)] = addresses[i];
    s.userId = kUser;
    s.password = kPassword;
    s.caFile = tamzo::test::cardServiceCertificate();
    return s;
}

// The setup window's pre-authorization: a request the fake service books.
QString request(const char* invoice = "3907")
{
    MPStripe stripe;
    stripe.stripe = kTestStripe;
    MPxmlTransaction t;
    t.clear();
    t.merchant = q("494901");
    t.trantype = kTranTypeCredit;
    t.trancode = kTranCodeSale;
    t.Amount = Money::fromUnits(5);
    t.swipetype = kSwipeStripe;
    // Track 2 comes from the reader's stripe, the same way a swiped card supplies it.
    t.track2 = stripe.track2().value;
    // Changing the invoice is what makes the retry test's later request a new charge.
    t.Invoice = q(invoice);
    // When the request cannot be built the value is empty, so an empty text is what gets returned.
    return t.getxml().value;
}

// Waits of a fraction of a second, so a silent service costs little.
CardClient quickClient(const CardSettings& settings)
{
    // Cases where the service stays silent end once these short waits run out.
    return CardClient(settings, 2000, 400);
}

// ---- addresses and settings ---------------------------------------------------------

TEST(CardServiceUrl, BareHostsBecomeHttpsAndPlainHttpStaysOnThisMachine)
{
    // Each row pairs an address as typed with the URL it becomes, or with an empty URL when
    // cardServiceUrl must refuse it.
    const struct {
        const char* address;
        const char* url;  // empty: refused
    } cases[] = {
        {"pay.example.com", "https://pay.example.com/"},
        {"  pay.example.com  ", "https://pay.example.com/"},
        {"pay.example.com:8443", "https://pay.example.com:8443/"},
        {"192.0.2.10", "https://192.0.2.10/"},
        {"https://pay.example.com/tran/x.asmx", "https://pay.example.com/tran/x.asmx"},
        {"HTTPS://pay.example.com", "https://pay.example.com/"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://127.4.5.6/", "http://127.4.5.6/"},
        {"http://localhost:9/x", "http://localhost:9/x"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"http://pay.example.com/", ""},
        {"http://192.0.2.10/", ""},
        {"http://localhost.example.com/", ""},
        {"http://127.0.0.1.example.com/", ""},
        {"ftp://pay.example.com/", ""},
        {"file:///etc/passwd", ""},
        {"https://user:pw@pay.example.com/", ""},
        {"user@pay.example.com", ""},
        {"pay.example.com/path", ""},
        {"pay.example.com:notaport", ""},
        {"pay example.com", ""},
        {"pay.example.com\n", "https://pay.example.com/"},  // trimmed like other blanks
        {"pay.exa\nmple.com", ""},
        {"", ""},
        {"https://", ""},
    };
    for (const auto& c : cases) {
        QString why;
        const std::optional<QUrl> url = cardServiceUrl(q(c.address), &why);
        // An empty expected URL means a refusal, and each refusal must come with a reason in why.
        if (*c.url) {
            ASSERT_TRUE(url.has_value()) << c.address << ": " << qPrintable(why);
            EXPECT_EQ(url->toString(), q(c.url)) << c.address;
        } else {
            EXPECT_FALSE(url.has_value()) << c.address << " gave " << qPrintable(url ? url->toString() : QString());
            EXPECT_FALSE(why.isEmpty()) << c.address;
        }
    }
}

TEST(CardSettingsStore, AddressesInTheOrderTheyAreTried)
{
    const struct {
        std::array<const char*, 4> processors;
        QStringList addresses;
    } cases[] = {
        {{"a.example", "b.example", "c.example", "d.example"},
         {q("a.example"), q("b.example"), q("c.example"), q("d.example")}},
        {{"", "b", "c", "d"}, {q("c")}},  // 2 and 4 count from two characters on, 1 and 3 from one
        {{"a", "", "", "dd"}, {q("a"), q("dd")}},
        {{"", "", "", ""}, {}},
    };
    // addresses() lists the slots in slot order and skips any slot shorter than that slot's
    // minimum length.
    for (const auto& c : cases) {
        CardSettings s;
        for (std::size_t i = 0; i < 4; ++i) s.processors[i] = q(c.processors[i]);
        EXPECT_EQ(s.addresses(), c.addresses);
    }
    CardSettings s = settingsFor({q("a.example")});
    // Card tender needs a non-blank merchant number and at least one usable address; a merchant of
    // spaces, or no addresses, turns it off.
    EXPECT_TRUE(s.cardTenderEnabled());
    s.merchantId = q("  ");
    EXPECT_FALSE(s.cardTenderEnabled());
    EXPECT_FALSE(settingsFor({}).cardTenderEnabled());
}

TEST(CardSettingsStore, WrittenAllTogetherAndReadBack)
{
    // Each QTemporaryDir gives a store with nothing written, so the first read shows the defaults.
    QTemporaryDir dir;
    const ConfigStore config(dir.path());
    // An empty store reads as 15 and 30 for the two timeouts, 20 percent pre-authorization, and
    // pre-authorization on.
    const CardSettings defaults = readCardSettings(config);
    EXPECT_TRUE(defaults.merchantId.isEmpty());
    EXPECT_EQ(defaults.connectTimeout, 15);
    EXPECT_EQ(defaults.replyTimeout, 30);
    EXPECT_EQ(defaults.preAuthorizePercent, 20);
    EXPECT_FALSE(defaults.disablePreAuthorize);

    // The empty third slot and the https URL in the fourth must come back as written, since
    // processors is compared whole.
    CardSettings s = settingsFor({q("a.example"), q("b.example:8443"), q(""), q("https://d.example/x")});
    s.connectTimeout = 60;
    s.replyTimeout = 5;
    s.preAuthorizePercent = 0;
    s.disablePreAuthorize = true;
    s.supportUrl = q("https://support.example/");
    // writeCardSettings returns no value on success and a fault otherwise.
    ASSERT_FALSE(writeCardSettings(config, s).has_value());
    const CardSettings back = readCardSettings(config);
    EXPECT_EQ(back.merchantId, s.merchantId);
    EXPECT_EQ(back.processors, s.processors);
    EXPECT_EQ(back.userId, s.userId);
    EXPECT_EQ(back.password, s.password);
    EXPECT_EQ(back.connectTimeout, 60);
    EXPECT_EQ(back.replyTimeout, 5);
    EXPECT_EQ(back.preAuthorizePercent, 0);
    EXPECT_TRUE(back.disablePreAuthorize);
    EXPECT_EQ(back.caFile, s.caFile);
    EXPECT_EQ(back.supportUrl, s.supportUrl);

    // Values put in by hand outside their bounds are kept within them.
    const QString key = kCardKey.toString();
    // Written under the key readCardSettings reads, bypassing the checks writeCardSettings makes.
    config.writeText(key, q("CONNECT_TIMEOUT"), q("0"));
    config.writeText(key, q("REPLY_TIMEOUT"), q("600"));
    config.writeText(key, q("PRE_AUTHORIZE_PERCENT"), q("twenty"));
    const CardSettings bounded = readCardSettings(config);
    // Reading clamps: a connect wait of 0 becomes the minimum 1, a reply wait of 600 the maximum
    // 120, and a percent that is not a number falls back to the default 20.
    EXPECT_EQ(bounded.connectTimeout, 1);
    EXPECT_EQ(bounded.replyTimeout, 120);
    EXPECT_EQ(bounded.preAuthorizePercent, 20);
}

TEST(CardSettingsStore, ABadFieldIsNamedAndNothingIsWritten)
{
    // Each change breaks one field of otherwise valid settings, and the fault must carry that
    // field's label. The rows bound the connection timeout to 1..60, the command timeout to 5..120
    // and the percent to 0..100, and refuse a line break in the merchant, non-loopback http, ftp
    // and a ":" in the user id.
    const struct {
        std::function<void(CardSettings&)> change;
        const char* field;
    } cases[] = {
        {[](CardSettings& s) { s.merchantId = q("49\n4901"); }, "Merchant Number:"},
        {[](CardSettings& s) { s.processors[0] = q("http://pay.example.com/"); }, "Processing Server:"},
        {[](CardSettings& s) { s.processors[2] = q("ftp://pay.example.com/"); }, "Additional Server:"},
        {[](CardSettings& s) { s.userId = q("a:b"); }, "User ID:"},
        {[](CardSettings& s) { s.connectTimeout = 0; }, "Connection Timeout:"},
        {[](CardSettings& s) { s.connectTimeout = 61; }, "Connection Timeout:"},
        {[](CardSettings& s) { s.replyTimeout = 4; }, "Command Timeout:"},
        {[](CardSettings& s) { s.replyTimeout = 121; }, "Command Timeout:"},
        {[](CardSettings& s) { s.preAuthorizePercent = 101; }, "Pre-Authorize Amount:"},
        {[](CardSettings& s) { s.preAuthorizePercent = -1; }, "Pre-Authorize Amount:"},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, so an empty value list afterwards shows the failed write
        // left nothing behind, not even the fields that were valid.
        QTemporaryDir dir;
        const ConfigStore config(dir.path());
        CardSettings s = settingsFor({q("a.example")});
        c.change(s);
        const auto fault = writeCardSettings(config, s);
        ASSERT_TRUE(fault.has_value()) << c.field;
        EXPECT_EQ(fault->field, q(c.field));
        EXPECT_FALSE(fault->message.isEmpty());
        // The password must be absent from every fault message.
        EXPECT_FALSE(fault->message.contains(kPassword));
        EXPECT_TRUE(config.valueNames(q("HKLM"), kCardKey.toString()).isEmpty()) << c.field;
    }
    // A password with a line break is refused without being shown.
    CardSettings s = settingsFor({q("a.example")});
    s.password = q("pa\nss");
    // checkCardSettings validates without writing; its message must not hold even the fragment
    // "pa" of the refused password.
    const auto fault = checkCardSettings(s);
    ASSERT_TRUE(fault.has_value());
    EXPECT_FALSE(fault->message.contains(q("pa")));
}

// ---- the exchange -----------------------------------------------------------------------

TEST(CardExchangeWithService, ApprovedOverTlsWithTheLoginAndTheRequestAsSent)
{
    // Tls::Service presents the certificate settingsFor trusts, so the exchange goes over TLS to
    // the only address.
    FakeCardService service(FakeCardService::Tls::Service);
    ASSERT_TRUE(service.listening()) << qPrintable(service.listenError());
    // The client's default waits are used here.
    CardClient client(settingsFor({service.address()}));
    const QString sent = request();
    const CardExchange e = client.exchange(sent);
    ASSERT_EQ(e.outcome, CardExchange::Outcome::Replied) << qPrintable(e.error);
    EXPECT_EQ(e.httpStatus, 200);
    EXPECT_EQ(e.address, service.address());
    EXPECT_EQ(readCardReply(e.httpStatus, e.body).kind, CardReply::Kind::Approved);
    ASSERT_EQ(service.requests(), 1);
    // The body arrives byte for byte as the UTF-8 of the request text.
    EXPECT_EQ(service.bodies()[0], sent.toUtf8());
    const QByteArray headers = service.headers()[0];
    // The bare address became https with a "/" path, hence POST to "/".
    EXPECT_TRUE(headers.startsWith("POST / HTTP/1.1\r\n")) << headers.constData();
    EXPECT_TRUE(headers.contains("Content-Type: text/xml; charset=utf-8\r\n"));
    // The Basic login is the base64 of "user:password" in UTF-8.
    const QByteArray login = "Authorization: Basic " + QString(kUser + u':' + kPassword).toUtf8().toBase64();
    EXPECT_TRUE(headers.contains(login));
    // An approval books one charge.
    EXPECT_EQ(service.charges(), 1);
}

TEST(CardExchangeWithService, DeclinedWithItsText)
{
    FakeCardService service;
    // The service declines with this text, which readCardReply hands back as textResponse.
    service.setDeclining(true, q("INSUFFICIENT FUNDS"));
    CardSettings settings = settingsFor({service.address()});
    // With no user id, no login header is sent.
    settings.userId.clear();
    CardClient client(settings);
    const CardExchange e = client.exchange(request());
    ASSERT_EQ(e.outcome, CardExchange::Outcome::Replied) << qPrintable(e.error);
    const CardReply reply = readCardReply(e.httpStatus, e.body);
    EXPECT_EQ(reply.kind, CardReply::Kind::Declined);
    EXPECT_EQ(reply.textResponse, q("INSUFFICIENT FUNDS"));
    ASSERT_EQ(service.requests(), 1);
    EXPECT_FALSE(service.headers()[0].contains("Authorization"));  // no login set, none sent
    // A decline books no charge.
    EXPECT_EQ(service.charges(), 0);
}

TEST(CardExchangeWithService, TheNextAddressOnlyWhileNothingWasSent)
{
    // unusedPort gives a local port with nothing listening, so the connection is refused before
    // anything is sent.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(FakeCardService::unusedPort());
    // A server that takes connections and never speaks: a TLS handshake waits
    // there until the connection wait is over.
    QTcpServer mute;
    // mute accepts connections but never replies, so a TLS handshake to it ends only when the
    // connection wait runs out.
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    // With no scheme the address becomes https, so the client starts the handshake mute never
    // answers.
    const QString muteTls = QStringLiteral("127.0.0.1:%1").arg(mute.serverPort());
    // Tls::Wrong presents a certificate the test trust file does not accept.
    FakeCardService wrong(FakeCardService::Tls::Wrong);

    // Each first address fails before the request can leave, so the client must move on and get
    // its reply from the second service.
    const struct {
        const char* what;
        QString first;
    } unsent[] = {
        {"nothing listening", refused},
        {"http:// to another machine", q("http://card-service.invalid/")},
        {"a certificate not trusted", wrong.address()},
        {"no TLS answer in time", muteTls},
        {"not an address", q("pay service")},
    };
    for (const auto& c : unsent) {
        FakeCardService second;
        // Waits of 400 each keep the mute and unreachable cases short.
        CardClient client(settingsFor({c.first, second.address()}), 400, 400);
        const CardExchange e = client.exchange(request());
        EXPECT_EQ(e.outcome, CardExchange::Outcome::Replied) << c.what << ": " << qPrintable(e.error);
        EXPECT_EQ(e.address, second.address()) << c.what;
        EXPECT_EQ(second.requests(), 1) << c.what;
    }
    // The untrusted service received no request, because the failed handshake came first.
    EXPECT_EQ(wrong.requests(), 0);

    // Every address failing before sending: not sent, each one said why.
    CardClient client(settingsFor({refused, wrong.address()}));
    // With every address failing before sending, the outcome is NotSent and the error names each
    // address tried.
    const CardExchange none = client.exchange(request());
    EXPECT_EQ(none.outcome, CardExchange::Outcome::NotSent);
    EXPECT_TRUE(none.error.contains(refused) && none.error.contains(wrong.address())) << qPrintable(none.error);
    EXPECT_EQ(wrong.requests(), 0);

    // The first closing after it read the request: unknown, the second is
    // never asked.
    FakeCardService closing;
    // Close reads the request and then drops the connection without answering.
    closing.setAnswer(FakeCardService::Answer::Close);
    FakeCardService second;
    CardClient afterSending(settingsFor({closing.address(), second.address()}));
    const CardExchange unknown = afterSending.exchange(request());
    // Once the request may have reached the service a charge may have happened, so the outcome is
    // Unknown and the exchange stops at the address it used.
    EXPECT_EQ(unknown.outcome, CardExchange::Outcome::Unknown) << qPrintable(unknown.error);
    EXPECT_EQ(unknown.address, closing.address());
    EXPECT_EQ(closing.requests(), 1);
    EXPECT_EQ(second.requests(), 0);
}

TEST(CardExchangeWithService, EveryAnswerThatIsNotOneWholeReplyIsUnknownOrUnreadable)
{
    using A = FakeCardService::Answer;
    using O = CardExchange::Outcome;
    // Each row is what the TLS service does after reading the request, and the transport outcome
    // expected; status is compared only for Replied rows.
    const struct {
        const char* what;
        A answer;
        O outcome;
        int status;  // when replied
    } cases[] = {
        {"silent past the reply wait", A::Silent, O::Unknown, 0},
        {"closed after reading the request", A::Close, O::Unknown, 0},
        {"closed halfway through the body", A::Truncated, O::Unknown, 0},
        {"70 KiB", A::Oversize, O::Unknown, 0},
        {"500", A::Status500, O::Replied, 500},
        {"302, not followed", A::Redirect302, O::Replied, 302},
        {"two CmdStatus", A::TwoCmdStatus, O::Replied, 200},
        {"a DTD", A::Dtd, O::Replied, 200},
    };
    // A second service is listed in every case to show that none moves on to it once the first got
    // the request.
    for (const auto& c : cases) {
        FakeCardService service(FakeCardService::Tls::Service);
        service.setAnswer(c.answer);
        FakeCardService second;
        CardClient client = quickClient(settingsFor({service.address(), second.address()}));
        const CardExchange e = client.exchange(request());
        EXPECT_EQ(e.outcome, c.outcome) << c.what << ": " << qPrintable(e.error);
        EXPECT_EQ(service.requests(), 1) << c.what;  // a redirect is not followed
        EXPECT_EQ(second.requests(), 0) << c.what;
        // Even with the Oversize answer the body holds no more than kMaxCardReplyBytes.
        EXPECT_LE(e.body.size(), kMaxCardReplyBytes) << c.what;
        if (e.outcome == O::Replied) {
            EXPECT_EQ(e.httpStatus, c.status) << c.what;
        }
        // Whatever the transport outcome, none of these answers reads as approved or declined, so
        // a payment has nothing to act on.
        EXPECT_NE(readCardReply(e.httpStatus, e.body).kind, CardReply::Kind::Approved) << c.what;
        EXPECT_NE(readCardReply(e.httpStatus, e.body).kind, CardReply::Kind::Declined) << c.what;
        // In these cases an Unknown outcome carries an error text.
        if (e.outcome == O::Unknown) {
            EXPECT_FALSE(e.error.isEmpty()) << c.what;
        }
    }
}

TEST(CardExchangeWithService, ARetryAfterALostAnswerChargesOnce)
{
    FakeCardService service;
    // The first attempt gets no answer within the short reply wait, so its outcome is Unknown.
    service.setAnswer(FakeCardService::Answer::Silent);
    CardClient client = quickClient(settingsFor({service.address()}));
    EXPECT_EQ(client.exchange(request()).outcome, CardExchange::Outcome::Unknown);
    // Normal brings back ordinary replies for the retry with the same invoice, 3907.
    service.setAnswer(FakeCardService::Answer::Normal);
    const CardExchange retry = client.exchange(request());
    ASSERT_EQ(retry.outcome, CardExchange::Outcome::Replied) << qPrintable(retry.error);
    EXPECT_EQ(readCardReply(retry.httpStatus, retry.body).kind, CardReply::Kind::Approved);
    EXPECT_EQ(service.requests(), 2);
    // Two requests with invoice 3907 count as one charge, so repeating a request whose answer was
    // lost does not charge twice.
    EXPECT_EQ(service.charges(), 1);
    // Another invoice is another charge.
    client.exchange(request("3908"));
    // Invoice 3908 is a new charge, making two.
    EXPECT_EQ(service.charges(), 2);
}

TEST(CardExchangeWithService, NothingSentWithoutAUsableTrustStoreOrAddress)
{
    FakeCardService service(FakeCardService::Tls::Service);
    QTemporaryDir dir;
    CardSettings settings = settingsFor({service.address()});
    // A trust file that does not exist stops the exchange before any request is sent.
    settings.caFile = dir.filePath(q("missing.pem"));
    const CardExchange noTrust = CardClient(settings).exchange(request());
    EXPECT_EQ(noTrust.outcome, CardExchange::Outcome::NotSent);
    EXPECT_FALSE(noTrust.error.isEmpty());

    // With no addresses at all the outcome is NotSent, with a reason.
    const CardExchange noAddress = CardClient(settingsFor({})).exchange(request());
    EXPECT_EQ(noAddress.outcome, CardExchange::Outcome::NotSent);
    EXPECT_FALSE(noAddress.error.isEmpty());

    // The system's store alone does not trust the test certificate.
    settings.caFile.clear();
    EXPECT_EQ(CardClient(settings).exchange(request()).outcome, CardExchange::Outcome::NotSent);
    // None of the three attempts reached the service.
    EXPECT_EQ(service.requests(), 0);
}

TEST(CardExchangeWithService, ARequestThatCannotBeBuiltIsNeverSent)
{
    FakeCardService service;
    CardClient client(settingsFor({service.address()}));
    MPxmlTransaction t;
    t.clear();
    t.merchant = q("494901");
    t.trantype = kTranTypeCredit;
    t.trancode = kTranCodeSale;
    // A keyed card with a three-digit expiry cannot be built into a request.
    t.swipetype = kSwipeKeyed;
    t.account = kTestCardNumber;
    t.expiration = q("809");
    // ProcessTransaction builds the text first and, when that fails, returns NotSent with the
    // build error, so the client is never called.
    const CardExchange e = t.ProcessTransaction(client);
    EXPECT_EQ(e.outcome, CardExchange::Outcome::NotSent);
    EXPECT_EQ(e.error, q("invalid expiration"));
    EXPECT_EQ(service.requests(), 0);
}

}  // namespace
