#pragma once
// The setup window's test of the card service: a pre-authorization and its
// capture with a tip, sent with the window's merchant and addresses, a
// built-in test card and stripe and the invoice "3907". The authorization is
// the amount plus the pre-authorize percent ("5" at 20 % authorizes 6.00).
// The capture is sent whatever became of the authorization, with its
// approval code and acquirer data (none after a decline, so "na"). Nothing is
// written to the database or the configuration store. No widgets.

#include "payment/service/cardclient.h"
#include "payment/service/cardmessages.h"

#include <QtCore/QString>

#include <functional>

namespace tamzo::payment {

inline const QString kTestInvoice = QStringLiteral("3907");
// The built-in test card: 16 digits, expiry "0809".
extern const QString kTestCardNumber;
inline const QString kTestCardExpiry = QStringLiteral("0809");
// The built-in sample stripe (both tracks, the holder as SURNAME/FIRST).
extern const QString kTestStripe;

struct CardTestStep {
    QString message;  // "Performing Pre-Authorization for 5", "Performing Post-Authorization with Tip Amount 1"
    QString request;  // the request as sent (the test card only)
    CardExchange exchange;
    CardReply reply;
    // "check out" then the reply in display form when approved; else
    // "Declined: " + TextResponse (empty when no reply came).
    QString status;
    bool approved() const { return reply.kind == CardReply::Kind::Approved; }
};

struct CardTestResult {
    CardTestStep authorization;
    CardTestStep capture;
};

// amountText, tipText as typed ("5", "1"); a text that is not a number is 0
// (no Gratuity element). progress is told each step's message before it is
// sent (the window shows it in "System Messages").
CardTestResult runCardTest(const CardSettings& settings, CardSender& sender, const QString& amountText,
                           const QString& tipText, const std::function<void(const QString&)>& progress = {});

}  // namespace tamzo::payment
