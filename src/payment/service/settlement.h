#pragma once
// Settling a guest check: the tenders and the codes stored for them, reading
// the check the payment panel shows, and closing it. A check is paid in one
// tender for its whole balance. Closing writes CLOSED, AMT_TENDERED,
// TRANSACTION_TYPE, TIME_CLOSED and TERMINAL_ID and the "CASH OUT - CASH
// TRANSACTION" log row in one transaction, and only while the check is still
// open: of two terminals settling the same check at once exactly one closes
// it, the other is told when and how it was settled. A tender below the
// balance is refused (a comp closes for the balance). The drawer opens after
// the check is closed. No widgets: the settlement and quick-pay screens draw
// this.

#include "core/context.h"
#include "core/money.h"
#include "orders/service/openchecks.h"
#include "payment/service/amountentry.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

namespace tamzo::printing {
class Printing;
}

namespace tamzo::payment {

// ---- tenders --------------------------------------------------------------------

// TRANSACTION_TYPE of a settled check.
inline const QString kTenderCash = QStringLiteral("CASH");
inline const QString kTenderBankCheck = QStringLiteral("BANK_CHECK");
inline const QString kTenderGiftCertificate = QStringLiteral("GIFT_CERTIFICATE");
inline const QString kTenderHouseAccount = QStringLiteral("HOUSE_ACCOUNT");
inline const QString kTenderDebit = QStringLiteral("ATM_DEBIT");
inline const QString kTenderComp = QStringLiteral("COMP");
inline const QString kTenderCanadian = QStringLiteral("CANADIAN");
// Cards taken at quick pay (the drawer report counts "CC_%" on its card line).
inline const QString kTenderVisa = QStringLiteral("CC_VISA");
inline const QString kTenderAmex = QStringLiteral("CC_AMEX");
inline const QString kTenderMasterCard = QStringLiteral("CC_MASTERCARD");
inline const QString kTenderDiscover = QStringLiteral("CC_DISCOVER");
// Any other card taken through the card service.
inline const QString kTenderOtherCard = QStringLiteral("CC_OTHER");

// The settlement screen's seven tenders, in button order (Cash, Check, Gift,
// House, Debit, Comp, Canadian).
const std::vector<QString>& settlementTenders();
// The quick-pay screen's six payment buttons, in order (Cash, Visa, Amex,
// MasterCard, Discover, Debit).
const std::vector<QString>& quickPayTenders();
// A tender as people read it: "Cash", "Bank Check", "Visa", "Canadian
// Currency"…; an unknown code as stored.
QString tenderName(const QString& transactionType);

// The log row of every settlement.
inline const QString kCashOutAction = QStringLiteral("CASH OUT - CASH TRANSACTION");

// ---- the check on the payment panel ------------------------------------------------

struct PaymentCheck {
    qint64 checkId = 0;
    QDateTime date;
    QString orderType;   // ORDER_TYPE (empty when null)
    QString serverName;  // "First L." (empty when the server is not on file)
    Money subtotal;
    Money tax;
    bool preAuthorize = false;
    bool captured = false;
    // How it stands now: a closed check is shown but not settled again.
    bool closed = false;
    QDateTime timeClosed;
    QString transactionType;
    Money amountTendered;
    bool voided = false;  // a voided check is shown but not settled
    // The check as it was read: the close compares it with the check as it
    // is then, so a check changed since (lines added on another terminal) is
    // never closed for the balance read before.
    orders::CheckStamp stamp;

    Money total() const { return subtotal + tax; }
};

// The check with its server, whether open or closed; nullopt when there is
// no such check.
std::optional<PaymentCheck> readPaymentCheck(db::Database& db, qint64 checkId);

// "Guest check 12 was already settled on 3/14/2026 6:05:12 PM with Cash
// ($60.00 tendered)."
QString alreadySettledMessage(const PaymentCheck& check);
// The refusal of a short tender.
QString shortTenderMessage(Money tendered, Money balance);
inline const QString kCheckMissingMessage = QStringLiteral("This guest check does not appear in the database!");
// The check changed since the panel showed it.
QString checkChangedMessage(const PaymentCheck& now);
// A voided check offered for payment.
QString checkVoidedMessage(qint64 checkId);

// ---- closing a check ------------------------------------------------------------------

// The balance a tender is paid against: for the Canadian tender the balance in
// Canadian dollars at `rate` (the amount is entered in Canadian dollars), for
// every other tender the balance itself.
Money balanceInTender(const QString& transactionType, Money balance, CanadianRate rate);

struct PaymentRequest {
    qint64 checkId = 0;
    QString transactionType;  // one of the tender codes
    Money balanceDue;         // in the tender's currency (Canadian dollars for the Canadian tender)
    Money tendered;           // as entered, in the same currency
    QString logAction{};      // the OPERATIONS row's action; empty: kCashOutAction
    // The check as the cashier was shown it (PaymentCheck::stamp); empty: not
    // compared.
    orders::CheckStamp expectedStamp{};
    // This payment's token (orders::newCheckToken), kept while the panel shows
    // the check: a close tried again after its answer was lost is found, not
    // written twice. Empty: a token of its own for this one try.
    QString token{};
    // The card attempt (CARD_TRANSACTION_ID) this close completes: its own
    // open attempt does not stand in the way. 0: none, and any open card
    // attempt of the check refuses the close (CardPending).
    qint64 cardAttemptId = 0;
    // Written in the close's transaction once the check is closed (the card
    // attempt's outcome); false undoes the whole close. Empty: nothing more.
    std::function<bool(db::Database&)> alsoWrite{};
};

struct SettleOutcome {
    enum class Kind {
        Settled,         // closed now; recorded and change are set
        ShortTender,     // less than the balance: nothing written
        AlreadySettled,  // closed before (on this or another terminal): nothing written; `settled` says how
        Missing,         // no such check: nothing written
        Changed,         // the check changed since it was shown (a new balance): nothing written; `current` is it now
        Voided,          // voided while shown, or voided and the user lacks the manager override: nothing written
        CardPending,     // a card payment of the check is under way or of unknown outcome: nothing written
        Failed,          // the database refused: nothing written, the check stays open
        Unknown          // the answer to COMMIT was lost and the database could not be asked
                         // afterwards: the check may or may not be closed (message says so)
    };
    Kind kind = Kind::Failed;
    Money recorded;                       // AMT_TENDERED as written: what was tendered, the balance for a comp
    Money change;                         // recorded − balance
    std::optional<PaymentCheck> settled;  // AlreadySettled: the check as it was settled
    std::optional<PaymentCheck> current;  // Changed: the check as it is now
    QString message;                      // the text to show when the check was not closed

    bool ok() const { return kind == Kind::Settled; }
};

// Closes the check for the context's terminal and user at `now`: the five
// columns, the log row and the request's token in one transaction, only if
// the check is still open, (with an expected stamp) as the cashier was shown
// it, not voided unless the user has the manager override, and has no card
// payment under way or of unknown outcome (other than the request's own).
// When the answer to COMMIT is lost the token says whether the check was
// closed; a request tried again with the same token after its close was
// stored is Settled, never closed twice. Opens no drawer.
SettleOutcome settleCheck(AppContext& context, const PaymentRequest& request, const QDateTime& now);
SettleOutcome settleCheck(AppContext& context, const PaymentRequest& request);

// settleCheck, then, once the check is closed and openDrawer is set, the
// cash drawer due now (on the current printer).
SettleOutcome settleAndOpenDrawer(AppContext& context, printing::Printing& printing, const PaymentRequest& request,
                                  bool openDrawer);

}  // namespace tamzo::payment
