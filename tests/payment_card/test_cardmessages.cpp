// Card messages: the stripe a reader types (holder's name, track 2, the card
// it gives or refuses), the request text byte for byte with its errors, the
// reply as text (token) and as a payment reads it (paid only on one
// well-formed "Approved" of a 200 answer).

#include "cardgoldens.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardmessages.h"
#include "payment/service/cardtest.h"
#include "payment/service/settlement.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

// Turns a UTF-8 literal into a QString.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

// Wraps raw reader text as a stripe so each case can ask for its name, track 2 or card.
MPStripe stripeOf(const char* text)
{
    MPStripe m;
    m.stripe = q(text);
    return m;
}

// ---- the stripe -----------------------------------------------------------------

TEST(CardStripe, HolderNameFromTrackOne)
{
    // The name lies between track 1's first two "^". It is trimmed and split at the first "/", and
    // the part after the "/" goes first, with one space between: "SURNAME/JOHN" gives "JOHN
    // SURNAME".
    const struct {
        const char* stripe;
        const char* name;
    } cases[] = {
        {"%B4003000123456781^SURNAME/JOHN^0809?;4003000123456781=0809?", "JOHN SURNAME"},
        {"%B4003000123456781^  DOE/JANE Q  ^0809?", "JANE Q DOE"},  // trimmed before it is split
        {"%B4003000123456781^DOE/JANE/ANN^0809?", "JANE/ANN DOE"},  // the first "/" splits
        {"%B4003000123456781^CARDHOLDER^0809?", " "},               // no "/": one space
        {"%B4003000123456781^^0809?", " "},                         // an empty field has no "/" either
        {"%B4003000123456781^DOE/JANE", ""},                        // one "^"
        {";4003000123456781=0809?", ""},                            // no track 1
        {"", ""},
    };
    // With no "/" the result is a single space, while a track 1 missing its second "^", or no
    // track 1, gives an empty name.
    for (const auto& c : cases) EXPECT_EQ(stripeOf(c.stripe).name(), q(c.name)) << c.stripe;
}

TEST(CardStripe, TrackTwoIsBetweenTheFirstSemicolonAndTheNextQuestionMark)
{
    // Track 2 is everything after the first ";" up to the "?" that follows it.
    EXPECT_EQ(stripeOf("%B4^A/B^1?;4003000123456781=0809101?").track2().value, q("4003000123456781=0809101"));
    // The "?" ending track 1 comes before the ";": it does not end track 2.
    EXPECT_EQ(stripeOf("?;12=34?;56?").track2().value, q("12=34"));
    // ";?" is a readable empty track 2: ok() holds and the value is empty.
    EXPECT_TRUE(stripeOf(";?").track2().ok());
    EXPECT_EQ(stripeOf(";?").track2().value, QString());
    // No ";", no "?" after it, a "?" only before it, or a second ";" inside the track each make
    // track2 fail with an empty value.
    for (const char* broken :
         {"", "%B4003^A/B^0809?", ";4003000123456781=0809", "?4003000123456781;", ";4003;000123456781=0809?"}) {
        const CardText t = stripeOf(broken).track2();
        EXPECT_FALSE(t.ok()) << broken;
        EXPECT_TRUE(t.value.isEmpty()) << broken;
    }
}

TEST(CardStripe, CardOfAReadableSwipeOnly)
{
    // The number is the part before "=", the expiry the four digits after it, lastFour the
    // number's last four digits, and the type follows from the number's leading digits.
    const auto card = stripeOf("%B4003000123456781^TESTCARD/JOHN^0809?;4003000123456781=08091010000?").card();
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->number, q("4003000123456781"));
    EXPECT_EQ(card->expiry, q("0809"));
    EXPECT_EQ(card->lastFour, q("6781"));
    EXPECT_EQ(card->type, kTenderVisa);

    // A card is given only when track 2 is whole, the number is digits with a right check digit,
    // and four digits of expiry follow the "="; each row breaks one of these.
    for (const char* unreadable : {
             ";E?",                           // the reader's error read
             "%B4003000123456781^A/B^0809?",  // no track 2
             ";4003000123456781=0809",        // track 2 without its end
             ";4003000123456781?",            // no "="
             ";40030001234567X1=0809?",       // a character that does not belong
             ";4003000123456781=08A9?",       // nor after the "="
             ";4003000123456781=080?",        // no whole expiry
             ";4003000123456782=0809?",       // check digit wrong
             ";=0809?",                       // no number
         })
        EXPECT_FALSE(stripeOf(unreadable).card().has_value()) << unreadable;
}

TEST(CardNumbers, LengthCheckDigitAndType)
{
    // Validity needs 12 to 19 digits and a right check digit, while the type depends only on the
    // leading digits, so an invalid number still gets a type.
    const struct {
        const char* number;
        bool valid;
        const char* type;
    } cases[] = {
        {"4003000123456781", true, "CC_VISA"},
        {"4003000123456782", false, "CC_VISA"},
        {"378282246310005", true, "CC_AMEX"},
        {"341111111111111", true, "CC_AMEX"},
        {"5555555555554444", true, "CC_MASTERCARD"},
        {"2223003122003222", true, "CC_MASTERCARD"},
        {"2720990000000007", true, "CC_MASTERCARD"},
        {"2721000000000004", true, "CC_OTHER"},
        {"6011111111111117", true, "CC_DISCOVER"},
        {"6445644564456445", true, "CC_DISCOVER"},
        {"6500000000000002", true, "CC_DISCOVER"},
        {"3530111333300000", true, "CC_OTHER"},
        {"000000000000", true, "CC_OTHER"},          // 12 digits
        {"00000000000", false, "CC_OTHER"},          // 11
        {"4000000000000000006", true, "CC_VISA"},    // 19
        {"40000000000000000002", false, "CC_VISA"},  // 20, check digit right
        {"4003 0001 2345 6781", false, "CC_OTHER"},  // spaces are not digits
        {"", false, "CC_OTHER"},
    };
    // The rows pin the bounds: 11 digits fail, 12 and 19 pass, and 20 fail even with a right check
    // digit. 2720… is Mastercard but 2721… is not, and 35… gives CC_OTHER. Spaces make a number
    // invalid and CC_OTHER.
    for (const auto& c : cases) {
        EXPECT_EQ(cardNumberValid(q(c.number)), c.valid) << c.number;
        EXPECT_EQ(cardTypeOf(q(c.number)), q(c.type)) << c.number;
    }
    // CC_OTHER is the text of kTenderOtherCard, the type given to numbers no prefix in these rows
    // matches.
    EXPECT_EQ(kTenderOtherCard, q("CC_OTHER"));
    EXPECT_TRUE(cardNumberValid(kTestCardNumber));
}

TEST(CardNumbers, ExpiryAndMask)
{
    // An expiry is four digits with a month from 01 to 12: 0009 and 1309 fail on the month, 809
    // and 08091 on length, 08/9 on the slash.
    for (const char* good : {"0809", "0130", "1299"}) EXPECT_TRUE(expiryValid(q(good))) << good;
    for (const char* bad : {"0009", "1309", "809", "08091", "08/9", ""}) EXPECT_FALSE(expiryValid(q(bad))) << bad;
    // A mask is four asterisks before the given last four digits.
    EXPECT_EQ(maskedCard(u"1234"), q("****1234"));
}

// ---- the request ------------------------------------------------------------------

// The setup window's pre-authorization of 5 with 20 % more authorized.
MPxmlTransaction testPreAuth()
{
    MPStripe stripe;
    stripe.stripe = kTestStripe;
    MPxmlTransaction t;
    t.clear();
    t.merchant = q("494901");
    t.trantype = kTranTypeCredit;
    // Authorize 6 against a purchase of 5 is the 20 percent more named above.
    t.trancode = kTranCodePreAuth;
    t.Amount = Money::fromUnits(5);
    t.authorize = Money::fromUnits(6);
    // account and expiration are set, but a stripe swipe sends Track2 and Name in Account, which
    // is why the golden has no AcctNo.
    t.account = kTestCardNumber;
    t.expiration = kTestCardExpiry;
    t.swipetype = kSwipeStripe;
    t.track2 = stripe.track2().value;
    t.name = stripe.name();
    t.Invoice = kTestInvoice;
    return t;
}

TEST(CardRequest, TheSetupTestsPreAuthorizationAndCaptureByteForByte)
{
    MPxmlTransaction t = testPreAuth();
    const CardText preAuth = t.getxml();
    ASSERT_TRUE(preAuth.ok()) << qPrintable(preAuth.error);
    EXPECT_EQ(preAuth.value.toUtf8(), QByteArray(tamzo::test::kPreAuthGolden));
    // getxml writes "na" into authcode when it is empty, and the value stays on the transaction.
    EXPECT_EQ(t.authcode, q("na"));  // the property keeps it

    // The capture reuses the pre-authorization's fields, so only the code, the tip and the
    // approval's authcode and acqrefdata change; with no refno set, RefNo becomes "NoRefno".
    t.trancode = kTranCodePreAuthCapture;
    t.gratuity = Money::fromUnits(1);
    t.authcode = q("A00001");
    t.acqrefdata = q("KbE0001");
    const CardText capture = t.getxml();
    ASSERT_TRUE(capture.ok()) << qPrintable(capture.error);
    // Gratuity sits between Purchase and Authorize, and AcqRefData follows AuthCode inside
    // TranInfo.
    EXPECT_EQ(capture.value.toUtf8(), QByteArray(tamzo::test::kCaptureGolden));
}

// The request's text with one field changed from the test's pre-authorization.
QString requestWith(const std::function<void(MPxmlTransaction&)>& change, QString* error = nullptr)
{
    // Each call starts from a fresh testPreAuth, so a change in one case never carries into the
    // next.
    MPxmlTransaction t = testPreAuth();
    change(t);
    const CardText x = t.getxml();
    // error is optional; the returned text is empty whenever building failed.
    if (error) *error = x.error;
    return x.value;
}

TEST(CardRequest, EdgesOfTheRequest)
{
    // Each row changes the test request and lists fragments that must appear in its text and
    // fragments that must not.
    const struct {
        const char* what;
        std::function<void(MPxmlTransaction&)> change;
        std::vector<const char*> contains;
        std::vector<const char*> lacks;
    } cases[] = {
        {"no invoice",
         [](MPxmlTransaction& t) { t.Invoice.clear(); },
         {"<InvoiceNo>NoInvoiceNo</InvoiceNo>\r\n<RefNo>NoInvoiceNo</RefNo>\r\n"},
         {}},
        {"a sale refers to its invoice",
         [](MPxmlTransaction& t) {
             // A sale's RefNo comes from its invoice, so the refno set here does not appear.
             t.trancode = kTranCodeSale;
             t.refno = q("999");
         },
         {"<TranCode>Sale</TranCode>", "<RefNo>3907</RefNo>"},
         {"999"}},
        {"a capture without reference",
         [](MPxmlTransaction& t) { t.trancode = kTranCodePreAuthCapture; },
         {"<RefNo>NoRefno</RefNo>"},
         {}},
        {"a capture's reference",
         [](MPxmlTransaction& t) {
             t.trancode = kTranCodePreAuthCapture;
             t.refno = q("77");
         },
         {"<RefNo>77</RefNo>"},
         {}},
        {"half a unit, tax 0, no authorize",
         [](MPxmlTransaction& t) {
             // Amounts drop the leading zero, so 50 cents prints as ".50"; a zero Tax or authorize
             // leaves its element out, while Purchase is written even at zero.
             t.Amount = Money::fromCents(50);
             t.Tax = Money();
             t.authorize = Money();
         },
         {"<Amount><Purchase>.50</Purchase></Amount>\r\n"},
         {"<Tax>", "<Authorize>"}},
        {"nothing to buy still sends a purchase",
         [](MPxmlTransaction& t) {
             t.Amount = Money();
             t.authorize = Money();
         },
         {"<Amount><Purchase>.00</Purchase></Amount>"},
         {}},
        {"tax and tip, rounded to the cent, in their order",
         [](MPxmlTransaction& t) {
             // fromRaw(12'3456) holds 12.3456, which prints rounded to the cent as "12.35".
             t.Amount = Money::fromRaw(12'3456);
             t.Tax = Money::fromCents(101);
             t.gratuity = Money::fromCents(5);
         },
         {"<Purchase>12.35</Purchase><Tax>1.01</Tax><Gratuity>.05</Gratuity><Authorize>6.00</Authorize>"},
         {}},
        {"keyed card with address check",
         [](MPxmlTransaction& t) {
             // A keyed card sends AcctNo and ExpDate instead of Track2 and Name. AVS and the
             // trimmed CVV go last, just before the closing Transaction tag.
             t.swipetype = kSwipeKeyed;
             t.avs = true;
             t.address = q("1 Main St");
             t.zip = q("97201");
             t.cvv = q(" 123 ");
         },
         {"<Account><AcctNo>4003000123456781</AcctNo><ExpDate>0809</ExpDate></Account>\r\n",
          "<AVS><Address>1 Main St</Address><Zip>97201</Zip></AVS>\r\n<CVVData>123</CVVData></Transaction>"},
         {"<Track2>", "<Name>"}},
        {"optional elements",
         [](MPxmlTransaction& t) {
             // Each optional element has a fixed place: IpPort first, TerminalID after OperatorID,
             // Duplicate as "Override" after TranCode, TerminalName and ShiftID after Amount, and
             // CustomerCode first in TranInfo.
             t.ipport = q("9100");
             t.terminalid = q("T1");
             t.duplicate = true;
             t.terminalname = q("BAR");
             t.shiftid = q("2");
             t.customercode = q("C9");
         },
         {"<TStream><Transaction>\r\n<IpPort>9100</IpPort>\r\n<MerchantID>",
          "</OperatorID>\r\n<TerminalID>T1</TerminalID>\r\n",
          "<TranCode>PreAuth</TranCode>\r\n<Duplicate>Override</Duplicate>\r\n",
          "</Amount>\r\n<TerminalName>BAR</TerminalName><ShiftID>2</ShiftID><TranInfo>\r\n<CustomerCode>C9</"
          "CustomerCode>\r\n"},
         {}},
        {"a holder's name cannot add elements",
         [](MPxmlTransaction& t) { t.name = q("A&B <Duplicate>Override</Duplicate>"); },
         {"<Name>A&amp;B &lt;Duplicate&gt;Override&lt;/Duplicate&gt;</Name>"},
         {"<Duplicate>"}},
        {"no name, no Name element", [](MPxmlTransaction& t) { t.name.clear(); }, {"</Track2></Account>"}, {"<Name>"}},
        {"debit with its PIN",
         [](MPxmlTransaction& t) {
             // A debit's PIN block and derived key follow TranInfo in their own PIN element.
             t.trantype = kTranTypeDebit;
             t.pin = q("P1");
             t.pinkey = q("K1");
         },
         {"<TranType>Debit</TranType>", "</TranInfo>\r\n<PIN><PINBlock>P1</PINBlock><DervdKey>K1</DervdKey></PIN>\r\n"},
         {}},
    };
    // Every case must build without an error.
    for (const auto& c : cases) {
        QString error;
        const QString x = requestWith(c.change, &error);
        EXPECT_TRUE(error.isEmpty()) << c.what << ": " << qPrintable(error);
        for (const char* part : c.contains) EXPECT_TRUE(x.contains(q(part))) << c.what << ": " << part;
        for (const char* part : c.lacks) EXPECT_FALSE(x.contains(q(part))) << c.what << ": " << part;
    }
}

TEST(CardRequest, RequiredFieldsInTheirOrder)
{
    // Each row breaks the request in one way and expects getxml's error text and an empty result.
    const struct {
        std::function<void(MPxmlTransaction&)> change;
        const char* error;
    } cases[] = {
        {[](MPxmlTransaction& t) { t.merchant.clear(); }, "no merchant number specified"},
        {[](MPxmlTransaction& t) {
             // With both merchant and type unset, the merchant is reported: the checks run in a
             // fixed order and the first failure is the one given.
             t.merchant.clear();
             t.trantype = kTranTypeNotSet;
         },
         "no merchant number specified"},
        {[](MPxmlTransaction& t) { t.trantype = kTranTypeNotSet; }, "invalid transaction type"},
        {[](MPxmlTransaction& t) { t.trancode = kTranCodeNotSet; }, "invalid transaction code"},
        {[](MPxmlTransaction& t) { t.swipetype = kSwipeNotSet; }, "invalid swipe type"},
        {[](MPxmlTransaction& t) { t.track2.clear(); }, "invalid track2"},
        {[](MPxmlTransaction& t) {
             t.swipetype = kSwipeKeyed;
             t.expiration = q("809");
         },
         "invalid expiration"},
        {[](MPxmlTransaction& t) {
             t.swipetype = kSwipeKeyed;
             t.account.clear();
         },
         "invalid account number"},
        {[](MPxmlTransaction& t) {
             // A debit with a PIN but no pinkey set is refused.
             t.trantype = kTranTypeDebit;
             t.pin = q("P1");
         },
         "invalid pin info"},
    };
    for (const auto& c : cases) {
        QString error;
        const QString x = requestWith(c.change, &error);
        EXPECT_EQ(error, q(c.error));
        EXPECT_TRUE(x.isEmpty()) << c.error;
    }
}

// Counts what would have been sent.
class CountingSender : public CardSender {
public:
    // Records each request and answers every one with a 200 Approved, so the test sees exactly
    // what ProcessTransaction passes on.
    CardExchange exchange(const QString& request) override
    {
        requests.append(request);
        CardExchange e;
        e.outcome = CardExchange::Outcome::Replied;
        e.httpStatus = 200;
        e.body = reply;
        return e;
    }
    QStringList requests;
    QByteArray reply = "<R><CmdStatus>Approved</CmdStatus></R>";
};

TEST(CardRequest, ProcessTransactionSendsNothingItCannotBuildAndKeepsTheReply)
{
    CountingSender sender;
    MPxmlTransaction t = testPreAuth();
    // Response is preset to show whether a refused build touches it.
    t.Response = q("earlier");
    t.swipetype = kSwipeKeyed;
    // "089" has only three digits, so the keyed request cannot be built.
    t.expiration = q("089");
    const CardExchange refused = t.ProcessTransaction(sender);
    EXPECT_EQ(refused.outcome, CardExchange::Outcome::NotSent);
    EXPECT_EQ(refused.error, q("invalid expiration"));
    EXPECT_TRUE(sender.requests.isEmpty());
    // A refused build sends nothing and leaves Response as it was.
    EXPECT_EQ(t.Response, q("earlier"));

    t.expiration = q("0809");
    const CardExchange sent = t.ProcessTransaction(sender);
    EXPECT_EQ(sent.outcome, CardExchange::Outcome::Replied);
    ASSERT_EQ(sender.requests.size(), 1);
    // After a send, Response holds the reply body as text.
    EXPECT_EQ(t.Response, QString::fromUtf8(sender.reply));
}

TEST(CardRequest, ClearEmptiesTheCardButKeepsWhatBelongsToTheTerminal)
{
    MPxmlTransaction t = testPreAuth();
    t.cvv = q("123");
    t.Tax = Money::fromCents(40);
    t.terminalname = q("BAR");
    t.duplicate = true;
    t.Response = q("reply");
    // clear empties the card, the amounts, the codes and the earlier reply, but keeps Tax and
    // terminalname as they were set.
    t.clear();
    for (const QString* cleared :
         {&t.account, &t.expiration, &t.track2, &t.name, &t.cvv, &t.merchant, &t.Invoice, &t.Response, &t.authcode})
        EXPECT_TRUE(cleared->isEmpty());
    EXPECT_EQ(t.Amount, Money());
    EXPECT_EQ(t.authorize, Money());
    EXPECT_EQ(t.trantype, kTranTypeNotSet);
    EXPECT_EQ(t.trancode, kTranCodeNotSet);
    EXPECT_EQ(t.swipetype, kSwipeNotSet);
    EXPECT_FALSE(t.duplicate);
    EXPECT_EQ(t.Tax, Money::fromCents(40));
    EXPECT_EQ(t.terminalname, q("BAR"));
}

TEST(CardRequest, CodeTexts)
{
    const char* const texts[] = {"Sale",           "Return", "VoidSale", "VoiceAuth", "PreAuth",
                                 "PreAuthCapture", "Adjust", "Issue",    "VoidIssue", "NoNSFSale"};
    // Codes 0 to 9 map to these texts in this order, and a code outside that range gives an empty
    // text.
    for (int code = 0; code < 10; ++code) EXPECT_EQ(tranCodeText(code), q(texts[code]));
    EXPECT_EQ(tranCodeText(10), QString());
    EXPECT_EQ(tranCodeText(-1), QString());
    EXPECT_EQ(MPxmlTransaction::PrintReceipt(false), q("check out"));
}

// ---- the reply ------------------------------------------------------------------

TEST(CardReplyText, TokenAndDisplayForm)
{
    // token finds the first literal "<name>" and returns the text up to the next "</name>". It is
    // case sensitive, does not match a start tag with attributes, ignores nesting, and gives an
    // empty text when the closing tag is missing.
    const struct {
        const char* xml;
        const char* name;
        const char* value;
    } cases[] = {
        {"<R><CmdStatus>Approved</CmdStatus></R>", "CmdStatus", "Approved"},
        {"<R><TextResponse>AP</TextResponse></R>", "CmdStatus", ""},
        {"", "CmdStatus", ""},
        {"<R><CmdStatus>Approved</R>", "CmdStatus", ""},       // no closing tag
        {"<a>1</a><a>2</a>", "a", "1"},                        // the first wins
        {"<a><a>x</a></a>", "a", "<a>x"},                      // nesting ignored
        {"<a x=\"1\">v</a><a>w</a>", "a", "w"},                // attributes are not matched
        {"<CMDSTATUS>Approved</CMDSTATUS>", "CmdStatus", ""},  // case counts
        {"<<a>>v</<a>>", "<a>", ""},                           // a name starting with "<"
        {"<a></a>", "a", ""},
    };
    for (const auto& c : cases) {
        MPxmlParse p;
        p.xml = q(c.xml);
        EXPECT_EQ(p.token(q(c.name)), q(c.value)) << c.xml << " " << c.name;
    }
    // displayForm turns each TAB into four spaces, except a TAB that ends the text, which stays.
    EXPECT_EQ(displayForm(q("a\tb\t\tc")), q("a    b        c"));
    EXPECT_EQ(displayForm(q("\ta\t")), q("    a\t"));  // the TAB that ends it stays
    EXPECT_EQ(displayForm(q("\t")), q("\t"));
    EXPECT_EQ(displayForm(QString()), QString());
}

TEST(CardReplyReading, PaidOnlyOnOneWellFormedApproval)
{
    // A full approval whose AcqRefData holds an escaped "&".
    const QByteArray approved =
        "<?xml version=\"1.0\"?>\r\n<RStream><CmdResponse><CmdStatus>Approved</CmdStatus>"
        "<TextResponse>AP*</TextResponse></CmdResponse><TranResponse><AuthCode>A1</AuthCode>"
        "<AcqRefData>K&amp;2</AcqRefData></TranResponse></RStream>";
    const QByteArray declined =
        "<RStream><CmdStatus>Declined</CmdStatus><TextResponse>DECLINE</TextResponse></RStream>";
    // padded is still well-formed, but a comment of kMaxCardReplyBytes spaces pushes the body past
    // the limit.
    const QByteArray padded = approved + "<!--" + QByteArray(kMaxCardReplyBytes, ' ') + "-->";
    using K = CardReply::Kind;
    // Approved needs status 200 and a body within the limit that is well-formed XML, with no DTD,
    // no unknown entity and nothing after the root. It also needs exactly one CmdStatus holding
    // only text that equals "Approved" in that case. Any other single status text is Declined; the
    // remaining rows are Unreadable.
    const struct {
        const char* what;
        int status;
        QByteArray body;
        K kind;
    } cases[] = {
        {"approved", 200, approved, K::Approved},
        {"declined", 200, declined, K::Declined},
        {"another status text", 200, "<R><CmdStatus>approved</CmdStatus></R>", K::Declined},
        {"an empty status", 200, "<R><CmdStatus></CmdStatus></R>", K::Declined},
        {"no status", 200, "<R><TextResponse>AP</TextResponse></R>", K::Unreadable},
        {"two statuses", 200, "<R><CmdStatus>Approved</CmdStatus><CmdStatus>Approved</CmdStatus></R>", K::Unreadable},
        {"two statuses far apart", 200, "<R><A><CmdStatus>Declined</CmdStatus></A><CmdStatus>Approved</CmdStatus></R>",
         K::Unreadable},
        {"truncated", 200, approved.left(approved.size() - 10), K::Unreadable},
        {"a DTD", 200,
         "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY ok \"Approved\">]><R><CmdStatus>&ok;</CmdStatus></R>",
         K::Unreadable},
        {"a DTD without entities", 200, "<!DOCTYPE R><R><CmdStatus>Approved</CmdStatus></R>", K::Unreadable},
        {"an unknown entity", 200, "<R><CmdStatus>&ok;</CmdStatus></R>", K::Unreadable},
        {"text after the document", 200, approved + "<CmdStatus>Declined</CmdStatus>", K::Unreadable},
        {"markup inside the status", 200, "<R><CmdStatus>Appr<b/>oved</CmdStatus></R>", K::Unreadable},
        {"not XML", 200, "Approved", K::Unreadable},
        {"empty", 200, "", K::Unreadable},
        {"over 64 KiB", 200, padded, K::Unreadable},
        {"500", 500, approved, K::Unreadable},
        {"302", 302, approved, K::Unreadable},
        {"201", 201, approved, K::Unreadable},
        {"no answer", 0, approved, K::Unreadable},
    };
    for (const auto& c : cases) EXPECT_EQ(readCardReply(c.status, c.body).kind, c.kind) << c.what;

    const CardReply yes = readCardReply(200, approved);
    EXPECT_EQ(yes.cmdStatus, q("Approved"));
    EXPECT_EQ(yes.textResponse, q("AP*"));
    EXPECT_EQ(yes.authCode, q("A1"));
    // Entities in the reply are decoded, so "K&amp;2" reads as "K&2".
    EXPECT_EQ(yes.acqRefData, q("K&2"));
    const CardReply no = readCardReply(200, declined);
    EXPECT_EQ(no.textResponse, q("DECLINE"));
    // An unreadable reply gives nothing a payment could act on.
    const CardReply lost = readCardReply(500, approved);
    EXPECT_TRUE(lost.cmdStatus.isEmpty() && lost.authCode.isEmpty());
}

}  // namespace
