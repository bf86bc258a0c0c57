#pragma once
// Paying a check by card through the card service, and the attempts kept in
// CARD_TRANSACTIONS (one row an attempt: check, terminal, user, times, code,
// invoice, reference, amount, tax, card type, last four, STATE and the
// reply's CmdStatus, TextResponse, AuthCode and AcqRefData; never the card's
// number, track, expiry or CVV).
//
// An attempt is committed PENDING before its request is sent, so a check has
// one PENDING or UNKNOWN attempt at most and two terminals never charge it at
// once. A Sale: Credit, Invoice (so RefNo) the check ID, Amount the balance,
// Tax the check's, Operator the user. Approved: the attempt and the check's
// close (as the settlement screen closes it, TRANSACTION_TYPE the card's type,
// no drawer) in one transaction. Declined or not sent: the check stays open.
// No usable answer: UNKNOWN, the check stays open and takes no other tender;
// the same card (its last four) may be swiped again, sent with the same
// invoice and reference and never as a duplicate, so the service answers
// with the first outcome instead of charging twice; an approval closes the
// check, anything else keeps it unknown until a manager marks it charged (the
// check closes) or not charged. No widgets.

#include "core/context.h"
#include "core/money.h"
#include "orders/service/openchecks.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardmessages.h"
#include "payment/service/settlement.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::payment {

// STATE of an attempt.
enum class CardAttemptState { Pending, Approved, Declined, Unknown, NotSent };
// "PENDING", "APPROVED", "DECLINED", "UNKNOWN", "NOT_SENT".
QString cardStateText(CardAttemptState state);
std::optional<CardAttemptState> cardStateOf(QStringView text);

struct CardAttempt {
    qint64 id = 0;  // CARD_TRANSACTION_ID
    qint64 checkId = 0;
    QString terminalId;
    qint64 userId = 0;
    QDateTime started;
    QDateTime finished;  // invalid while PENDING
    QString tranCode;    // "Sale"
    QString invoice;
    QString refNo;
    Money amount;
    Money tax;
    QString cardType;  // one of the CC_ codes
    QString lastFour;
    CardAttemptState state = CardAttemptState::Pending;
    QString cmdStatus;
    QString textResponse;
    QString authCode;
    QString acqRefData;
    qint64 resolvedBy = 0;  // the manager who marked an unknown attempt; 0: none
    QDateTime resolvedAt;
};

// The check's PENDING or UNKNOWN attempt, if any (a PENDING one older than
// kStalePendingSeconds counts as UNKNOWN: its terminal stopped before writing
// the outcome).
// *answered (when given) is false when the database could not be read.
std::optional<CardAttempt> readOpenCardAttempt(db::Database& db, qint64 checkId, bool* answered = nullptr);
inline constexpr int kStalePendingSeconds = 600;
// Why an open attempt stands in the way of another payment: "This check is
// being paid by card on terminal X." while it is under way, else that the
// check has a card payment of unknown outcome (with the card as "****1234")
// and what to do about it.
QString openCardAttemptMessage(const CardAttempt& attempt);
// The right to mark an unknown attempt charged or not charged: the
// manager-screen right of the user's job type (the same that allows settling
// a voided check).
bool mayResolveCardAttempts(db::Database& db, qint64 userId);
// The OPERATIONS rows of a manager's word on an attempt.
inline const QString kCardMarkedChargedAction = QStringLiteral("CARD PAYMENT MARKED CHARGED");
inline const QString kCardMarkedNotChargedAction = QStringLiteral("CARD PAYMENT MARKED NOT CHARGED");
// The approved attempt that paid a check, if any.
std::optional<CardAttempt> readApprovedCardAttempt(db::Database& db, qint64 checkId);
// The attempts started within [from, to] (whole days), oldest first.
// `answered` (when given) says whether the database answered: an empty list
// may be no attempts or no answer.
std::vector<CardAttempt> readCardAttempts(db::Database& db, const QDate& from, const QDate& to,
                                          bool* answered = nullptr);

// What the cashier gave: a swipe, or a keyed number with its expiry (MMYY),
// an optional CVV and ZIP. Lives for one payment; never stored.
struct CardEntry {
    QString stripe;  // the whole swipe; empty when keyed
    QString account;
    QString expiration;
    QString cvv;
    QString zip;
};

struct CardPaymentRequest {
    qint64 checkId = 0;
    Money balanceDue;  // the Amount sent
    Money tax;         // the check's tax, sent as Tax
    orders::CheckStamp expectedStamp{};
    CardEntry card;
};

struct CardPaymentOutcome {
    enum class Kind {
        Approved,    // the check is closed; attempt says how
        Declined,    // the service said no: message "Declined: " + TextResponse; the check stays open
        Unknown,     // no usable answer: the card may have been charged; the check stays open, locked to this card
        NotSent,     // the service could not be reached: nothing charged; the check stays open
        Unreadable,  // the card could not be read or keyed data is wrong: nothing sent
        Refused,     // the check cannot be paid now (closed, voided, changed, another attempt open,
                     // another card than the unknown attempt's): nothing sent; message says why
        Failed       // the database refused: nothing sent, or (after an approval) see message
    };
    Kind kind = Kind::Failed;
    QString message;
    std::optional<CardAttempt> attempt;
    // Approved: how the check was closed. Refused for the check's sake: the
    // settlement's reason (Changed with the check as it is now, AlreadySettled,
    // Voided, Missing, CardPending).
    SettleOutcome settle;

    bool ok() const { return kind == Kind::Approved; }
};

inline const QString kCardUnknownMessage = QStringLiteral(
    "No answer from the card service; the card may have been charged. Swipe the same card to retry: it is "
    "not charged twice.");
inline const QString kCardNotSentMessage = QStringLiteral("The card service could not be reached.");

// Pays the check's balance by card for the context's terminal and user.
CardPaymentOutcome payByCard(AppContext& context, CardSender& sender, const CardSettings& settings,
                             const CardPaymentRequest& request);

// A manager's word on an unknown attempt: charged closes the check with the
// attempt's card type and amount (state APPROVED), not charged leaves it open
// (state DECLINED); both record who and when. Refused without the
// manager-screen right, or when the attempt is not unknown any more.
enum class CardResolution { Charged, NotCharged };
CardPaymentOutcome resolveCardAttempt(AppContext& context, qint64 attemptId, CardResolution resolution);

}  // namespace tamzo::payment
