#pragma once
// Card messages: the stripe a card reader types (MPStripe), one card
// transaction and the request text it builds for the card service
// (MPxmlTransaction::getxml), the reply as text (MPxmlParse::token) and the
// reply as a payment reads it (readCardReply: paid only on one well-formed
// "Approved"). Card data (track, number, expiry, CVV) lives in these objects
// for one transaction and is never stored, logged or shown back; only the
// card's type and last four digits leave them. No widgets, no network: the
// exchange itself is cardclient.h's.

#include "core/money.h"
#include "payment/service/settlement.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace tamzo::payment {

class CardSender;
struct CardExchange;

// ---- card numbers ------------------------------------------------------------

// A check paid by card stores its type as TRANSACTION_TYPE: quick pay's four
// card codes or kTenderOtherCard (settlement.h).

// A swipe that cannot be used: an error read (";E?"), no track 2, a track 2
// character that does not belong there, a number that fails its check digit.
inline const QString kCardUnreadableMessage =
    QStringLiteral("The card could not be read. Swipe it again or key the number.");

// 12 to 19 digits whose mod-10 check digit is right.
bool cardNumberValid(QStringView digits);
// CC_VISA (4), CC_AMEX (34, 37), CC_MASTERCARD (51–55, 2221–2720),
// CC_DISCOVER (6011, 644–649, 65), else CC_OTHER.
QString cardTypeOf(QStringView digits);
// Four digits MMYY with a month 01–12.
bool expiryValid(QStringView mmyy);
// "****1234" for a card whose last four digits are 1234.
QString maskedCard(QStringView lastFour);

// What a transaction needs of a card and what may be kept of it.
struct CardNumber {
    QString number;  // the digits; never stored, logged or shown
    QString expiry;  // four digits: keyed MMYY, or as track 2 holds them after "="; never stored, logged or shown
    QString lastFour;
    QString type;  // one of the CC_ codes
};

// A value or the error that stopped it (error empty: ok).
struct CardText {
    QString value;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// ---- the stripe -----------------------------------------------------------------

// The text a keyboard card reader types: track 1 "%…^SURNAME/FIRST^…?" then
// track 2 ";NUMBER=YYMM…?".
class MPStripe {
public:
    QString stripe;

    // The text strictly between the first ";" and the next "?"; an error when
    // either is missing or another ";" lies between them.
    CardText track2() const;
    // The holder's name from track 1: the field between the first two "^",
    // trimmed; SURNAME/JOHN gives "JOHN SURNAME", a field without "/" a single
    // space, fewer than two "^" an empty text.
    QString name() const;
    // The card of a readable swipe: track 2's number before "=" (12–19 digits,
    // check digit right) and the four digits after it; nullopt for an error
    // read (";E?"), no track 2, or a track 2 with anything but digits before
    // "=" and digits after it.
    std::optional<CardNumber> card() const;
};

// ---- the transaction --------------------------------------------------------------

// trantype
inline constexpr int kTranTypeCredit = 0;
inline constexpr int kTranTypeDebit = 1;
inline constexpr int kTranTypeEbt = 2;
inline constexpr int kTranTypePrePaid = 3;
inline constexpr int kTranTypeNotSet = 4;
// trancode
inline constexpr int kTranCodeSale = 0;
inline constexpr int kTranCodePreAuth = 4;
inline constexpr int kTranCodePreAuthCapture = 5;
inline constexpr int kTranCodeNotSet = 10;
// swipetype
inline constexpr int kSwipeStripe = 0;
inline constexpr int kSwipeKeyed = 1;
inline constexpr int kSwipeNotSet = 2;

// "Sale", "Return", … "NoNSFSale" for 0–9; empty for any other code.
QString tranCodeText(int code);

class MPxmlTransaction {
public:
    QString merchant;
    QString Operator;
    QString terminalid;
    int trantype = kTranTypeNotSet;
    int trancode = kTranCodeNotSet;
    int swipetype = kSwipeNotSet;
    QString account;
    QString expiration;
    QString track2;
    QString name;
    QString Invoice;
    QString refno;
    bool duplicate = false;  // the card tender never sets it
    Money Amount;
    Money Tax;
    Money gratuity;
    Money authorize;
    QString authcode;
    QString acqrefdata;
    bool avs = false;
    QString address;
    QString zip;
    QString pin;
    QString pinkey;
    QString cvv;
    QString customercode;
    QString terminalname;
    QString shiftid;
    QString signature;
    QString ipport;
    QString Response;  // the last reply's body

    // Empties the transaction for the next one. Unlike the card service's own
    // sample it also empties cvv, which must not outlive its transaction; Tax,
    // customercode, terminalname, shiftid and signature stay.
    void clear();

    // The request: the XML declaration, <TStream><Transaction>, the elements
    // in their fixed order with CR LF where the service expects them. Every
    // value is XML-escaped (&, <, >, " and '), so a holder's name cannot add
    // elements. Errors, nothing built: "no merchant number specified",
    // "invalid transaction type", "invalid transaction code", "invalid swipe
    // type", "invalid expiration", "invalid account number", "invalid
    // track2", "invalid pin info". An empty authcode becomes "na" and keeps
    // that value.
    CardText getxml();

    // Builds the request and hands it to the sender; the reply's body is kept
    // in Response when there is one (a request that could not be built, or
    // was not answered, leaves Response as it was). The exchange says what
    // happened; an error of getxml comes back as NotSent with that message.
    CardExchange ProcessTransaction(CardSender& sender);

    // What printing the card service's receipt shows: "check out".
    static QString PrintReceipt(bool fullAccountNumber);
};

// A reply as the setup window shows it: every TAB, except one that ends the
// text, replaced by four spaces.
QString displayForm(const QString& reply);

// ---- the reply ------------------------------------------------------------------

// The reply as text: token(name) is the text between the first "<name>" and
// the next "</name>"; empty when either is missing, the reply is empty or the
// name starts with "<". Exact, case counts, attributes and nesting ignored.
class MPxmlParse {
public:
    QString xml;
    QString token(const QString& name) const;
};

// The reply as a payment reads it. Approved only for an HTTP 200 answer whose
// body is well-formed XML (no DTD, at most 64 KiB) with exactly one CmdStatus,
// exactly "Approved". A well-formed 200 answer with one other CmdStatus is a
// decline. Anything else (another status, a body that is not well-formed, a
// DTD, no or two CmdStatus) is unreadable: the payment's outcome is unknown,
// never paid and never declined.
struct CardReply {
    enum class Kind { Approved, Declined, Unreadable };
    Kind kind = Kind::Unreadable;
    QString cmdStatus;
    QString textResponse;
    QString authCode;
    QString acqRefData;
};
inline constexpr qsizetype kMaxCardReplyBytes = 64 * 1024;
CardReply readCardReply(int httpStatus, const QByteArray& body);

}  // namespace tamzo::payment
