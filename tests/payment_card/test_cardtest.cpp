// The setup window's test of the card service: the two requests it sends,
// what it makes of the typed amount and tip, and the status texts it shows
// whether the service approves, declines or cannot be reached.

#include "cardgoldens.h"
#include "common/fakecardservice.h"
#include "payment/service/card_command.h"
#include "payment/service/cardtest.h"

#include <QtCore/QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;
using tamzo::test::FakeCardService;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Only the merchant number and the first processor address are set; everything else keeps its
// default, so clearing the merchant later is enough to make the test build nothing.
CardSettings settingsFor(const QString& address)
{
    CardSettings s;
    s.merchantId = q("494901");
    s.processors[0] = address;
    return s;
}

// Sends nothing; keeps the requests.
class NoService : public CardSender {
public:
    // Records each request text in the order it is given and answers with only an error text set,
    // so the tests can inspect both built requests without any network.
    CardExchange exchange(const QString& request) override
    {
        requests.append(request);
        CardExchange e;
        e.error = q("The card service could not be reached.");
        return e;
    }
    // Index 0 is the pre-authorization and index 1 the capture, as the table and unreachable tests
    // read them.
    QStringList requests;
};

// Both steps run against the live fake service: the progress callback gets one message per step,
// equal to that step's message, and each request body must match its golden text byte for byte.
TEST(CardServiceTest, ApprovedPairAgainstTheService)
{
    FakeCardService service;
    CardClient client(settingsFor(service.address()));
    QStringList progress;
    const CardTestResult r = runCardTest(settingsFor(service.address()), client, q("5"), q("1"),
                                         [&](const QString& m) { progress.append(m); });
    EXPECT_EQ(progress, QStringList({q("Performing Pre-Authorization for 5"),
                                     q("Performing Post-Authorization with Tip Amount 1")}));
    EXPECT_EQ(r.authorization.message, progress.value(0));
    EXPECT_EQ(r.capture.message, progress.value(1));
    EXPECT_EQ(r.authorization.request.toUtf8(), QByteArray(tamzo::test::kPreAuthGolden));
    EXPECT_EQ(r.capture.request.toUtf8(), QByteArray(tamzo::test::kCaptureGolden));
    ASSERT_EQ(service.requests(), 2);
    EXPECT_EQ(service.bodies()[1], QByteArray(tamzo::test::kCaptureGolden));

    // Each approved step's status is the header line "check out" followed by the reply in display
    // form.
    for (const CardTestStep* step : {&r.authorization, &r.capture}) {
        EXPECT_TRUE(step->approved());
        EXPECT_TRUE(step->status.startsWith(q("check out\n"))) << qPrintable(step->status);
        // The reply in display form: its TABs shown as four spaces.
        EXPECT_TRUE(step->status.contains(q("\n    <CmdResponse>"))) << qPrintable(step->status);
        EXPECT_FALSE(step->status.contains(u'\t'));
    }
    EXPECT_TRUE(r.capture.status.contains(q("<TranCode>PreAuthCapture</TranCode>")));
}

// The capture goes out even after a declined authorization, carrying the placeholder AuthCode "na"
// and no AcqRefData, and both steps show the decline text after "Declined: ".
TEST(CardServiceTest, ADeclinedAuthorizationStillSendsTheCaptureWithoutItsCodes)
{
    FakeCardService service;
    service.setDeclining(true, q("DECLINE"));
    CardClient client(settingsFor(service.address()));
    const CardTestResult r = runCardTest(settingsFor(service.address()), client, q("5"), q("1"));
    EXPECT_EQ(r.authorization.status, q("Declined: DECLINE"));
    EXPECT_EQ(r.capture.status, q("Declined: DECLINE"));
    EXPECT_EQ(service.requests(), 2);
    EXPECT_TRUE(r.capture.request.contains(q("<TranInfo>\r\n<AuthCode>na</AuthCode>\r\n</TranInfo>")));
    EXPECT_FALSE(r.capture.request.contains(q("AcqRefData")));
}

// The amount and tip are typed text; percent becomes preAuthorizePercent. For example "5.555"
// gives Purchase 5.56 and Authorize 6.67 (5.56 × 1.2 = 6.672). With percent 0, "10" authorizes
// 10.00 and leaves out the .50 tip. "0.125" at 100% gives Purchase .13 but Authorize .25 (0.125 ×
// 2). " 12 " at 15% gives 13.80. Whole-dollar-less values drop the leading zero (".00", ".50").
TEST(CardServiceTest, TypedAmountTipAndPercent)
{
    const struct {
        const char* amount;
        const char* tip;
        int percent;
        const char* captureAmounts;
    } cases[] = {
        {"5", "1", 20,
         "<Amount><Purchase>5.00</Purchase><Gratuity>1.00</Gratuity><Authorize>6.00</Authorize></Amount>"},
        {"5", "abc", 20, "<Amount><Purchase>5.00</Purchase><Authorize>6.00</Authorize></Amount>"},
        {"5", "", 20, "<Amount><Purchase>5.00</Purchase><Authorize>6.00</Authorize></Amount>"},
        {"5", "-1", 20, "<Amount><Purchase>5.00</Purchase><Authorize>6.00</Authorize></Amount>"},
        {"abc", "1", 20, "<Amount><Purchase>.00</Purchase><Gratuity>1.00</Gratuity></Amount>"},
        {"10", "0.5", 0,
         "<Amount><Purchase>10.00</Purchase><Gratuity>.50</Gratuity><Authorize>10.00</Authorize></Amount>"},
        {"5.555", "1", 20,
         "<Amount><Purchase>5.56</Purchase><Gratuity>1.00</Gratuity><Authorize>6.67</Authorize></Amount>"},
        {"0.125", "$2.00", 100,
         "<Amount><Purchase>.13</Purchase><Gratuity>2.00</Gratuity><Authorize>.25</Authorize></Amount>"},
        {" 12 ", "1", 15,
         "<Amount><Purchase>12.00</Purchase><Gratuity>1.00</Gratuity><Authorize>13.80</Authorize></Amount>"},
    };
    for (const auto& c : cases) {
        NoService none;
        CardSettings settings = settingsFor(q("pay.example.com"));
        settings.preAuthorizePercent = c.percent;
        // Tips of "abc", "" or "-1" leave out the Gratuity element but still authorize 6.00 (5 ×
        // 1.2); an unreadable amount leaves Purchase at .00 and drops Authorize, while "$2.00" is
        // read as a 2.00 tip.
        const CardTestResult r = runCardTest(settings, none, q(c.amount), q(c.tip));
        ASSERT_EQ(none.requests.size(), 2) << c.amount;
        EXPECT_TRUE(none.requests[1].contains(q(c.captureAmounts))) << c.amount << " " << c.tip << "\n"
                                                                    << qPrintable(none.requests[1]);
        EXPECT_FALSE(none.requests[0].contains(q("<Gratuity>"))) << c.amount;
        EXPECT_EQ(r.authorization.request, none.requests[0]);
        // The capture message repeats the tip exactly as typed, even when it was not used.
        EXPECT_EQ(r.capture.message, q("Performing Post-Authorization with Tip Amount ") + q(c.tip));
    }
}

// A port with nothing listening makes both exchanges NotSent. Progress then holds four lines, each
// step message followed by that step's error text, and no line may contain the test card number.
TEST(CardServiceTest, UnreachableServiceShowsBothDeclinedAndTellsWhy)
{
    CardSettings settings = settingsFor(QStringLiteral("http://127.0.0.1:%1/").arg(FakeCardService::unusedPort()));
    CardClient client(settings);
    QStringList progress;
    const CardTestResult r =
        runCardTest(settings, client, q("5"), q("1"), [&](const QString& m) { progress.append(m); });
    EXPECT_EQ(r.authorization.status, q("Declined: "));
    EXPECT_EQ(r.capture.status, q("Declined: "));
    EXPECT_EQ(r.authorization.exchange.outcome, CardExchange::Outcome::NotSent);
    ASSERT_EQ(progress.size(), 4) << qPrintable(progress.join(u'|'));
    EXPECT_EQ(progress[0], q("Performing Pre-Authorization for 5"));
    EXPECT_EQ(progress[1], r.authorization.exchange.error);
    EXPECT_EQ(progress[2], q("Performing Post-Authorization with Tip Amount 1"));
    EXPECT_EQ(progress[3], r.capture.exchange.error);
    for (const QString& line : progress) EXPECT_FALSE(line.contains(kTestCardNumber));

    // Without a merchant nothing is built, so nothing is sent; the test goes on.
    NoService none;
    // With no merchant number neither request is built, yet both steps still report, the capture
    // as a bare "Declined: ".
    settings.merchantId.clear();
    progress.clear();
    const CardTestResult bare =
        runCardTest(settings, none, q("5"), q("1"), [&](const QString& m) { progress.append(m); });
    EXPECT_TRUE(none.requests.isEmpty());
    EXPECT_EQ(bare.capture.status, q("Declined: "));
    EXPECT_TRUE(progress.contains(q("no merchant number specified")));
}

// What a command printed on a stream.
QString printed(std::FILE* f)
{
    // The command wrote up to the end of the temporary file, so the stream must be rewound before
    // reading it back.
    std::rewind(f);
    QByteArray text;
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns 0, at end of file or on error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, static_cast<qsizetype>(n));
    return QString::fromUtf8(text);
}

// The command reads this machine's settings from the config folder. Exit code 0 means both steps
// ran, 1 a decline, and 2 a usage error: a missing value after --amount, an unknown --cvv option,
// an unknown command or no arguments.
TEST(CardServiceTest, AdminCommandWithThisMachinesSettings)
{
    FakeCardService service;
    QTemporaryDir dir;
    const ConfigStore config(dir.path());
    CardSettings settings = settingsFor(service.address());
    settings.userId = q("tamzo");
    settings.password = q("s3cret-Pa55");
    ASSERT_FALSE(writeCardSettings(config, settings).has_value());

    const struct {
        QStringList args;
        bool declining;
        int exit;
        const char* shows;
    } cases[] = {
        {{q("test")}, false, 0, "Performing Pre-Authorization for 5\n"},
        {{q("test"), q("--amount"), q("12.50"), q("--tip"), q("2")},
         false,
         0,
         "Performing Post-Authorization with Tip Amount 2\n"},
        // Another amount: the service answers a repeated invoice as it did before.
        {{q("test"), q("--amount"), q("7")}, true, 1, "Post-Authorization: Declined: DECLINED\n"},
        {{q("test"), q("--amount")}, false, 2, ""},
        {{q("test"), q("--cvv"), q("1")}, false, 2, ""},
        {{q("charge")}, false, 2, ""},
        {{}, false, 2, ""},
    };
    for (const auto& c : cases) {
        // One service is shared by all cases, so declining is set anew for each one.
        service.setDeclining(c.declining);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(out && err);
        EXPECT_EQ(runCardCommand(c.args, config, out, err), c.exit) << qPrintable(c.args.join(u' '));
        // Output and error text are joined because the expected text may be on either stream.
        const QString shown = printed(out) + printed(err);
        std::fclose(out);
        std::fclose(err);
        EXPECT_TRUE(shown.contains(q(c.shows))) << qPrintable(shown);
        EXPECT_FALSE(shown.contains(kTestCardNumber));
        // The stored password must never be printed, even in part.
        EXPECT_FALSE(shown.contains(q("s3cret")));
        // Only successful runs are required to show the pre-authorization status line.
        if (c.exit == 0) {
            EXPECT_TRUE(shown.contains(q("Pre-Authorization: check out\n")));
        }
    }
}

}  // namespace
