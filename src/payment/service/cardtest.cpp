/*
 * Runs the setup window's card-service test as two transactions on one MPxmlTransaction: a credit
 * pre-authorization for the typed amount raised by the pre-authorize percent, then its capture
 * with the tip. Each step is sent through a RecordingSender, so the exact request text is kept
 * beside the exchange, the parsed reply and a status line. The capture takes its approval code and
 * acquirer data from the first reply only when that reply approved. progress hears each step's
 * message and any transport error.
 */
#include "payment/service/cardtest.h"

#include <utility>

namespace tamzo::payment {

// A standard test card number (it passes the check digit; no bank issues it).
const QString kTestCardNumber = QStringLiteral("4003000123456781");
const QString kTestStripe = QStringLiteral(
    "%B4003000123456781^TESTCARD/JOHN^0809101000000000000000000000000?"
    ";4003000123456781=08091010000000000000?");

namespace cardtest_detail {

// What the window's amount fields hold as money: 0 when not a number.
Money typedAmount(const QString& text)
{
    // Tries the decimal form first and then Money::parse; a text neither accepts, including an
    // empty one, gives zero Money, so " 5 " gives 5.00 and "abc" gives 0.
    const QString t = text.trimmed();
    if (auto m = Money::fromDecimal(t)) return *m;
    if (auto m = Money::parse(t)) return *m;
    return Money();
}

// Keeps the request a transaction hands over, as it was sent.
class RecordingSender : public CardSender {
public:
    // Wraps the caller's sender for one step: the request is kept in `sent` and then passed on
    // unchanged, and the inner sender's exchange is returned as it came.
    explicit RecordingSender(CardSender& inner) : inner_(inner) {}
    CardExchange exchange(const QString& request) override
    {
        sent = request;
        return inner_.exchange(request);
    }
    QString sent;

private:
    CardSender& inner_;
};

}  // namespace cardtest_detail

CardTestResult runCardTest(const CardSettings& settings, CardSender& sender, const QString& amountText,
                           const QString& tipText, const std::function<void(const QString&)>& progress)
{
    using namespace cardtest_detail;
    const auto say = [&](const QString& text) {
        if (progress && !text.isEmpty()) progress(text);
    };
    const Money amount = typedAmount(amountText);
    // The sum is taken before dividing by 100.0, so an amount of 5 at 20 % gives 5 × 1.2 = 6.00,
    // rounded to the cent.
    const Money authorize = amount.multipliedBy((100 + settings.preAuthorizePercent) / 100.0).roundedToCent();
    const Money tip = typedAmount(tipText);
    MPStripe stripe;
    stripe.stripe = kTestStripe;
    MPxmlTransaction t;

    // clear() runs first so nothing from the previous step carries into the next; both steps then
    // send the same amount, authorization, test card, track 2, name and invoice.
    const auto prepare = [&](int tranCode) {
        t.clear();
        t.merchant = settings.merchantId;
        t.trantype = kTranTypeCredit;
        t.trancode = tranCode;
        t.Amount = amount;
        t.authorize = authorize;
        t.account = kTestCardNumber;
        t.expiration = kTestCardExpiry;
        t.swipetype = kSwipeStripe;
        t.track2 = stripe.track2().value;
        t.name = stripe.name();
        t.Invoice = kTestInvoice;
    };
    const auto send = [&](CardTestStep& step) {
        // A fresh recorder for each step, so `request` holds only that step's text.
        RecordingSender recorder(sender);
        step.exchange = t.ProcessTransaction(recorder);
        step.request = recorder.sent;
        // say drops empty text, so only an exchange that carries an error reports one.
        say(step.exchange.error);
        if (step.exchange.outcome == CardExchange::Outcome::Replied)
            step.reply = readCardReply(step.exchange.httpStatus, step.exchange.body);
        if (step.approved())
            step.status = MPxmlTransaction::PrintReceipt(false) + u'\n' + displayForm(t.Response);
        else
            step.status = QStringLiteral("Declined: ") + step.reply.textResponse;
    };

    CardTestResult result;
    result.authorization.message = QStringLiteral("Performing Pre-Authorization for ") + amountText;
    say(result.authorization.message);
    prepare(kTranCodePreAuth);
    send(result.authorization);
    // These stay empty unless the authorization was approved; the capture is sent either way.
    QString authCode;
    QString acqRefData;
    if (result.authorization.approved()) {
        authCode = result.authorization.reply.authCode;
        acqRefData = result.authorization.reply.acqRefData;
    }

    result.capture.message = QStringLiteral("Performing Post-Authorization with Tip Amount ") + tipText;
    say(result.capture.message);
    prepare(kTranCodePreAuthCapture);
    // Set after prepare, whose clear() would otherwise wipe them.
    t.gratuity = tip;
    t.authcode = authCode;
    t.acqrefdata = acqRefData;
    send(result.capture);
    return result;
}

}  // namespace tamzo::payment
