/*
 * Builds and reads the card service's XML messages and checks card data. MPxmlTransaction::getxml
 * turns its fields into a TStream request, refusing it when a required field is missing, and
 * ProcessTransaction sends that text through a CardSender, keeping the reply body in Response.
 * cardNumberValid, cardTypeOf, expiryValid and MPStripe check and split a typed or swiped card.
 * readCardReply reads a reply body with QXmlStreamReader into a CardReply, and MPxmlParse::token
 * takes single values out of text by plain search.
 */
#include "payment/service/cardmessages.h"

#include "payment/service/cardclient.h"
#include "payment/service/settlement.h"

#include <QtCore/QXmlStreamReader>

namespace tamzo::payment {

namespace cardmessages_detail {

// Each element line ends in CR LF.
constexpr QStringView kCrLf = u"\r\n";

bool allDigits(QStringView s)
{
    // An empty text is not a number, so card numbers and expiries given as "" fail.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The leading digits as a number (at most `count` of them).
int prefix(QStringView digits, int count)
{
    // Exactly `count` digits or -1: for a one-digit text the two, three and four digit prefixes
    // are all -1 and match no range below.
    if (digits.size() < count) return -1;
    return digits.left(count).toInt();
}

// XML text: the five characters that could end a value or start markup.
QString escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // All five characters are escaped, so a value can appear inside element text and inside quotes
    // alike.
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

QString element(const char* name, const QString& value)
{
    const QString n = QString::fromLatin1(name);
    // The name comes from this file as a literal and is not escaped; only the value is.
    return u'<' + n + u'>' + escaped(value) + QStringLiteral("</") + n + u'>';
}

// "#.00": two decimals, the whole part only when it is not 0 (5 → "5.00",
// 0.5 → ".50").
QString amountText(Money amount)
{
    const std::int64_t cents = amount.cents();
    // Works on the absolute cents and puts the sign in front: -150 gives "-1.50", -50 gives
    // "-.50", 0 gives ".00".
    const std::int64_t whole = (cents < 0 ? -cents : cents) / 100;
    const std::int64_t part = (cents < 0 ? -cents : cents) % 100;
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    if (whole != 0) text += QString::number(whole);
    // The cents are padded to two digits: 5 cents gives ".05".
    text += u'.' + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
    return text;
}

}  // namespace cardmessages_detail

namespace cd = cardmessages_detail;

// ---- card numbers ------------------------------------------------------------

bool cardNumberValid(QStringView digits)
{
    // A number needs 12 to 19 digits and nothing else before the check sum is tried.
    if (digits.size() < 12 || digits.size() > 19 || !cd::allDigits(digits)) return false;
    int sum = 0;
    bool twice = false;
    // Walks from the rightmost digit; every second one going left is doubled, starting with the
    // second from the right.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i].unicode() - u'0';
        if (twice) {
            d *= 2;
            // A doubled digit above 9 counts as its digit sum: 7 doubles to 14, which counts as 5.
            if (d > 9) d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    // The number passes when the total is a multiple of 10.
    return sum % 10 == 0;
}

QString cardTypeOf(QStringView digits)
{
    // Any non-digit, or an empty text, gives the other-card tender.
    if (!cd::allDigits(digits)) return kTenderOtherCard;
    const int two = cd::prefix(digits, 2);
    const int three = cd::prefix(digits, 3);
    const int four = cd::prefix(digits, 4);
    // Checked in this order, so a leading 4 is Visa before any range below is tried.
    if (digits.startsWith(u'4')) return kTenderVisa;
    if (two == 34 || two == 37) return kTenderAmex;
    // Either 51 to 55 in the first two digits or 2221 to 2720 in the first four: 2221 and 2720
    // both count.
    if ((two >= 51 && two <= 55) || (four >= 2221 && four <= 2720)) return kTenderMasterCard;
    // 6011, any 65, or 644 to 649 in the first three digits.
    if (four == 6011 || two == 65 || (three >= 644 && three <= 649)) return kTenderDiscover;
    return kTenderOtherCard;
}

bool expiryValid(QStringView mmyy)
{
    // The month is the first two digits and must be 01 to 12; any two digits pass as the year.
    if (mmyy.size() != 4 || !cd::allDigits(mmyy)) return false;
    const int month = mmyy.left(2).toInt();
    return month >= 1 && month <= 12;
}

QString maskedCard(QStringView lastFour)
{
    // Shows only the last four digits behind four stars; the caller passes just those four.
    return QStringLiteral("****") + lastFour.toString();
}

// ---- the stripe -----------------------------------------------------------------

CardText MPStripe::track2() const
{
    // Track 2 runs from the first ';' to the next '?', both left out of the value.
    const qsizetype start = stripe.indexOf(u';');
    if (start < 0) return {QString(), QStringLiteral("The stripe holds no track 2.")};
    const qsizetype end = stripe.indexOf(u'?', start + 1);
    if (end < 0) return {QString(), QStringLiteral("The stripe's track 2 has no end.")};
    // A second start sentinel inside is a garbled read, never card data.
    const QString track = stripe.mid(start + 1, end - start - 1);
    if (track.contains(u';')) return {QString(), QStringLiteral("The stripe's track 2 is garbled.")};
    return {track, QString()};
}

QString MPStripe::name() const
{
    // The name field lies between the first two '^'; with fewer than two it is empty.
    const qsizetype first = stripe.indexOf(u'^');
    if (first < 0) return {};
    const qsizetype second = stripe.indexOf(u'^', first + 1);
    if (second < 0) return {};
    const QString field = stripe.mid(first + 1, second - first - 1).trimmed();
    const qsizetype slash = field.indexOf(u'/');
    // A name field without '/' gives a single space rather than an empty name.
    if (slash < 0) return QStringLiteral(" ");
    // "LAST/FIRST" becomes "FIRST LAST"; only the whole field is trimmed, not each part.
    return field.mid(slash + 1) + u' ' + field.left(slash);
}

std::optional<CardNumber> MPStripe::card() const
{
    const CardText t2 = track2();
    if (!t2.ok()) return std::nullopt;
    // Track 2 holds the number before '=' and the rest after it.
    const qsizetype equals = t2.value.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    const QStringView number = QStringView(t2.value).left(equals);
    const QStringView rest = QStringView(t2.value).mid(equals + 1);
    // At least four digits must follow '=', since the expiry is taken from them.
    if (!cd::allDigits(number) || !cd::allDigits(rest) || rest.size() < 4) return std::nullopt;
    // A swiped number must also pass the check sum, so a misread stripe yields no card.
    if (!cardNumberValid(number)) return std::nullopt;
    CardNumber c;
    c.number = number.toString();
    // The first four digits after '=' are kept as they stand, with no reordering or check of their
    // month.
    c.expiry = rest.left(4).toString();
    c.lastFour = number.right(4).toString();
    c.type = cardTypeOf(number);
    return c;
}

// ---- the transaction --------------------------------------------------------------

QString tranCodeText(int code)
{
    static const char* const kCodes[] = {"Sale",           "Return", "VoidSale", "VoiceAuth", "PreAuth",
                                         "PreAuthCapture", "Adjust", "Issue",    "VoidIssue", "NoNSFSale"};
    // A code outside the table gives an empty text, so TranCode is sent empty.
    if (code < 0 || code >= static_cast<int>(std::size(kCodes))) return {};
    return QString::fromLatin1(kCodes[code]);
}

void MPxmlTransaction::clear()
{
    // Each of these texts is emptied; the amounts go back to zero and the three codes back to not
    // set.
    for (QString* s : {&ipport, &account, &expiration, &merchant, &Operator, &Invoice, &refno, &track2, &address, &zip,
                       &pin, &pinkey, &terminalid, &Response, &name, &authcode, &acqrefdata, &cvv})
        s->clear();
    Amount = Money();
    authorize = Money();
    gratuity = Money();
    trantype = kTranTypeNotSet;
    trancode = kTranCodeNotSet;
    swipetype = kSwipeNotSet;
    duplicate = false;
    avs = false;
}

CardText MPxmlTransaction::getxml()
{
    const QStringView crlf = cd::kCrLf;
    QString x = QStringLiteral("<?xml version=\"1.0\"?>") + crlf + QStringLiteral("<TStream><Transaction>") + crlf;
    // An IpPort element is added before the checks, but when a check fails all of this text is
    // dropped.
    if (!ipport.isEmpty()) x += cd::element("IpPort", ipport) + crlf;

    // Merchant, type, code and swipe are required; each missing one returns its own message and no
    // request.
    if (merchant.isEmpty()) return {QString(), QStringLiteral("no merchant number specified")};
    if (trantype == kTranTypeNotSet) return {QString(), QStringLiteral("invalid transaction type")};
    if (trancode == kTranCodeNotSet) return {QString(), QStringLiteral("invalid transaction code")};
    if (swipetype == kSwipeNotSet) return {QString(), QStringLiteral("invalid swipe type")};

    x += cd::element("MerchantID", merchant) + crlf;
    x += cd::element("OperatorID", Operator) + crlf;
    if (!terminalid.isEmpty()) x += cd::element("TerminalID", terminalid) + crlf;

    static const char* const kTypes[] = {"Credit", "Debit", "EBT", "PrePaid"};
    // A type that is set but outside the table adds no TranType element at all.
    if (trantype >= 0 && trantype < static_cast<int>(std::size(kTypes)))
        x += cd::element("TranType", QString::fromLatin1(kTypes[trantype])) + crlf;

    x += cd::element("TranCode", tranCodeText(trancode)) + crlf;
    if (duplicate) x += QStringLiteral("<Duplicate>Override</Duplicate>") + crlf;

    // Without an invoice "NoInvoiceNo" is sent.
    const QString invoice = Invoice.isEmpty() ? QStringLiteral("NoInvoiceNo") : Invoice;
    x += cd::element("InvoiceNo", invoice) + crlf;
    // Sale and PreAuth send the invoice as RefNo; every other code sends refno, or "NoRefno" when
    // it is empty.
    const bool invoiceIsReference = trancode == kTranCodeSale || trancode == kTranCodePreAuth;
    x += cd::element("RefNo", invoiceIsReference ? invoice : (refno.isEmpty() ? QStringLiteral("NoRefno") : refno)) +
         crlf;

    // A keyed card needs a four-character expiry and an account; a swiped one needs track 2. Any
    // other swipe type adds no Account element.
    if (swipetype == kSwipeKeyed) {
        if (expiration.size() != 4) return {QString(), QStringLiteral("invalid expiration")};
        if (account.isEmpty()) return {QString(), QStringLiteral("invalid account number")};
        x += QStringLiteral("<Account>") + cd::element("AcctNo", account) + cd::element("ExpDate", expiration) +
             QStringLiteral("</Account>") + crlf;
    } else if (swipetype == kSwipeStripe) {
        if (track2.isEmpty()) return {QString(), QStringLiteral("invalid track2")};
        x += QStringLiteral("<Account>") + cd::element("Track2", track2);
        if (!name.isEmpty()) x += cd::element("Name", name);
        x += QStringLiteral("</Account>") + crlf;
    }

    // Purchase is always sent, even at zero.
    x += QStringLiteral("<Amount>") + cd::element("Purchase", cd::amountText(Amount));
    // Tax, gratuity and the authorize amount appear only when above zero.
    if (Tax > Money()) x += cd::element("Tax", cd::amountText(Tax));
    if (gratuity > Money()) x += cd::element("Gratuity", cd::amountText(gratuity));
    if (authorize > Money()) x += cd::element("Authorize", cd::amountText(authorize));
    x += QStringLiteral("</Amount>") + crlf;

    if (!terminalname.isEmpty()) x += cd::element("TerminalName", terminalname);
    if (!shiftid.isEmpty()) x += cd::element("ShiftID", shiftid);
    if (!signature.isEmpty()) x += cd::element("Signature", signature);

    // Stores "na" in the member itself when no authorization code is set, so the transaction keeps
    // it after this call.
    if (authcode.isEmpty()) authcode = QStringLiteral("na");

    x += QStringLiteral("<TranInfo>") + crlf;
    if (!customercode.isEmpty()) x += cd::element("CustomerCode", customercode) + crlf;
    x += cd::element("AuthCode", authcode) + crlf;
    if (!acqrefdata.isEmpty()) x += cd::element("AcqRefData", acqrefdata) + crlf;
    x += QStringLiteral("</TranInfo>") + crlf;

    // A debit request without both PIN block and key is refused.
    if (trantype == kTranTypeDebit) {
        if (pin.isEmpty() || pinkey.isEmpty()) return {QString(), QStringLiteral("invalid pin info")};
        x += QStringLiteral("<PIN>") + cd::element("PINBlock", pin) + cd::element("DervdKey", pinkey) +
             QStringLiteral("</PIN>") + crlf;
    }
    // Address lines are added only for a keyed credit card with avs set and a zip given; the
    // address may be empty.
    if (trantype == kTranTypeCredit && swipetype == kSwipeKeyed && avs && !zip.isEmpty())
        x += QStringLiteral("<AVS>") + cd::element("Address", address) + cd::element("Zip", zip) +
             QStringLiteral("</AVS>") + crlf;
    // Surrounding spaces are trimmed from the CVV; a CVV of spaces alone still adds an empty
    // element.
    if (!cvv.isEmpty()) x += cd::element("CVVData", cvv.trimmed());
    x += QStringLiteral("</Transaction></TStream>");
    return {x, QString()};
}

CardExchange MPxmlTransaction::ProcessTransaction(CardSender& sender)
{
    // A refused request becomes NotSent with getxml's message, and the sender is never called.
    const CardText request = getxml();
    if (!request.ok()) {
        CardExchange refused;
        refused.outcome = CardExchange::Outcome::NotSent;
        refused.error = request.error;
        return refused;
    }
    CardExchange exchange = sender.exchange(request.value);
    // Response is set only when an answer came; after NotSent or Unknown it keeps whatever it held
    // before.
    if (exchange.outcome == CardExchange::Outcome::Replied) Response = QString::fromUtf8(exchange.body);
    return exchange;
}

QString MPxmlTransaction::PrintReceipt(bool /*fullAccountNumber*/)
{
    return QStringLiteral("check out");
}

QString displayForm(const QString& reply)
{
    if (reply.isEmpty()) return reply;
    // Tabs become four spaces, except a single trailing tab which stays: "a\tb\t" gives "a
    // b\t".
    const bool endsWithTab = reply.endsWith(u'\t');
    QString body = endsWithTab ? reply.left(reply.size() - 1) : reply;
    body.replace(u'\t', QStringLiteral("    "));
    if (endsWithTab) body += u'\t';
    return body;
}

// ---- the reply ------------------------------------------------------------------

QString MPxmlParse::token(const QString& name) const
{
    // A name that starts with '<' is refused, since it would already carry markup.
    if (xml.isEmpty() || name.startsWith(u'<')) return {};
    const QString open = u'<' + name + u'>';
    // Only the first opening tag counts, and the text between it and the next closing tag of the
    // same name is returned as is, not unescaped.
    const qsizetype start = xml.indexOf(open);
    if (start < 0) return {};
    const qsizetype from = start + open.size();
    const qsizetype end = xml.indexOf(QStringLiteral("</") + name + u'>', from);
    if (end < 0) return {};
    return xml.mid(from, end - from);
}

CardReply readCardReply(int httpStatus, const QByteArray& body)
{
    CardReply reply;  // Unreadable until proven otherwise
    // A status other than 200, an oversized body or an empty one leaves the reply unreadable
    // without parsing.
    if (httpStatus != 200 || body.size() > kMaxCardReplyBytes || body.isEmpty()) return reply;

    QXmlStreamReader xml(body);
    int statuses = 0;
    bool sawText = false, sawAuth = false, sawAcq = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A DTD or an entity reference makes the whole reply unreadable.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) return reply;
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView n = xml.name();
        // Every CmdStatus is counted and the last one's text kept; only exactly one makes the
        // reply readable.
        if (n == u"CmdStatus") {
            ++statuses;
            // ErrorOnUnexpectedElement turns any child element inside these values into a parse
            // error, which makes the reply unreadable.
            reply.cmdStatus = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (n == u"TextResponse" && !sawText) {
            sawText = true;
            reply.textResponse = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (n == u"AuthCode" && !sawAuth) {
            sawAuth = true;
            reply.authCode = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        } else if (n == u"AcqRefData" && !sawAcq) {
            sawAcq = true;
            reply.acqRefData = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        }
    }
    // A fresh CardReply is returned so none of the values read before the error are kept.
    if (xml.hasError() || statuses != 1) {
        CardReply unreadable;
        return unreadable;
    }
    // Only a status of exactly "Approved" approves; any other text, empty included, is a decline.
    reply.kind = reply.cmdStatus == u"Approved" ? CardReply::Kind::Approved : CardReply::Kind::Declined;
    return reply;
}

}  // namespace tamzo::payment
