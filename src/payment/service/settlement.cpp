/*
 * Closes a guest check with a tender and explains every way a close can be refused. settleCheck
 * runs one database transaction: a payment token already recorded for the check makes a retry
 * count as settled, the check stamp detects changes since the cashier read it, a voided check
 * needs the override, and an open card attempt blocks other tenders. The UPDATE closes only an
 * open check, so a concurrent close leaves zero rows. Refusals, and closes that did not happen,
 * re-read the check so the reported reason reflects the check as it is now.
 */
#include "payment/service/settlement.h"

#include "core/logs.h"
#include "orders/service/checktokens.h"
#include "orders/service/openchecks.h"
#include "payment/service/amountentry.h"
#include "payment/service/cardpayments.h"
#include "payment/service/voids.h"
#include "printing/drawer.h"

namespace tamzo::payment {

namespace settlement_detail {

// Pairs a pointer to a tender-code constant with its Latin-1 display name.
struct NamedTender {
    const QString* code;
    const char* name;
};

// tenderName scans this list in order and takes the first matching code.
const NamedTender kNames[] = {
    {&kTenderCash, "Cash"},
    {&kTenderBankCheck, "Bank Check"},
    {&kTenderGiftCertificate, "Gift Certificate"},
    {&kTenderHouseAccount, "House Account"},
    {&kTenderDebit, "ATM/Debit"},
    {&kTenderComp, "Comp"},
    {&kTenderCanadian, "Canadian Currency"},
    {&kTenderVisa, "Visa"},
    {&kTenderAmex, "American Express"},
    {&kTenderMasterCard, "MasterCard"},
    {&kTenderDiscover, "Discover"},
    {&kTenderOtherCard, "Credit Card"},
};

}  // namespace settlement_detail

// Built on first call and kept for the program's life.
const std::vector<QString>& settlementTenders()
{
    static const std::vector<QString> tenders = {kTenderCash,         kTenderBankCheck, kTenderGiftCertificate,
                                                 kTenderHouseAccount, kTenderDebit,     kTenderComp,
                                                 kTenderCanadian};
    return tenders;
}

// The order is the button index quickPayTender reads: 0 is cash, 5 is debit.
const std::vector<QString>& quickPayTenders()
{
    static const std::vector<QString> tenders = {kTenderCash,       kTenderVisa,     kTenderAmex,
                                                 kTenderMasterCard, kTenderDiscover, kTenderDebit};
    return tenders;
}

QString tenderName(const QString& transactionType)
{
    for (const auto& t : settlement_detail::kNames)
        if (*t.code == transactionType) return QString::fromLatin1(t.name);
    // A code missing from the list is shown as itself, trimmed: "XYZ " gives "XYZ"; an empty code
    // stays empty, so alreadySettledMessage leaves out its " with …" part.
    return transactionType.trimmed();
}

std::optional<PaymentCheck> readPaymentCheck(db::Database& db, qint64 checkId)
{
    // The stamp is read first: a check changed after it and before the
    // balance is read then fails the comparison at the close, never the
    // other way round.
    orders::CheckStamp stamp = orders::readCheckStamp(db, checkId);
    // A check whose server is no longer on file can still be paid.
    const std::optional<db::Row> row = orders::readMasterAndServer(db, checkId);
    if (!row) return std::nullopt;
    PaymentCheck c;
    // The requested ID serves as the default when the row gives none.
    c.checkId = row->integer(u"CHECK_ID", checkId);
    c.date = row->dateTime(u"DATE");
    c.orderType = row->text(u"ORDER_TYPE");
    c.serverName = orders::serverNameOfRow(*row);
    c.subtotal = row->money(u"SUB_TOTAL");
    c.tax = row->money(u"TAX");
    c.preAuthorize = row->yesNo(u"PRE_AUTHORIZE");
    c.captured = row->yesNo(u"CAPTURED");
    c.closed = row->yesNo(u"CLOSED");
    c.timeClosed = row->dateTime(u"TIME_CLOSED");
    c.transactionType = row->text(u"TRANSACTION_TYPE");
    c.amountTendered = row->money(u"AMT_TENDERED");
    c.voided = row->yesNo(u"VOID");
    c.stamp = std::move(stamp);
    return c;
}

QString alreadySettledMessage(const PaymentCheck& check)
{
    // Gives, for example, "Guest check 12 was already settled on <date> with Cash (20.00
    // tendered)."; the date and tender parts are left out when unknown.
    QString text = QStringLiteral("Guest check %1 was already settled").arg(check.checkId);
    if (check.timeClosed.isValid()) text += QStringLiteral(" on ") + orders::checkDateText(check.timeClosed);
    const QString tender = tenderName(check.transactionType);
    if (!tender.isEmpty()) text += QStringLiteral(" with ") + tender;
    text += QStringLiteral(" (%1 tendered).").arg(check.amountTendered.toText());
    return text;
}

QString shortTenderMessage(Money tendered, Money balance)
{
    return QStringLiteral(
               "The amount tendered (%1) is less than the balance due (%2).\rPlease enter at least the balance due.")
        .arg(tendered.toText(), balance.toText());
}

QString checkChangedMessage(const PaymentCheck& now)
{
    return QStringLiteral(
               "Guest check %1 was changed on another terminal. Its balance is now %2.\r"
               "Nothing was recorded: take the payment again.")
        .arg(now.checkId)
        .arg(now.total().toText());
}

QString checkVoidedMessage(qint64 checkId)
{
    return QStringLiteral("Guest check %1 has been voided, so it cannot be settled.").arg(checkId);
}

Money balanceInTender(const QString& transactionType, Money balance, CanadianRate rate)
{
    // Only the Canadian tender is converted at the rate; every other tender is compared in the
    // home currency.
    return transactionType == kTenderCanadian ? toCanadian(balance, rate) : balance;
}

SettleOutcome settleCheck(AppContext& context, const PaymentRequest& request, const QDateTime& now)
{
    SettleOutcome out;
    const bool comp = request.transactionType == kTenderComp;
    // A comp skips the shortfall check: balance 12.50 with 0 tendered records 12.50 and gives 0
    // change, while cash of 20 on 12.50 records 20 and gives 7.50 change.
    if (!comp && request.tendered < request.balanceDue) {
        out.kind = SettleOutcome::Kind::ShortTender;
        out.message = shortTenderMessage(request.tendered, request.balanceDue);
        return out;
    }
    const Money recorded = comp ? request.balanceDue : request.tendered;

    // The update closes the check only while it is open, so two terminals
    // settling it at once cannot both close it; the log row and the token go
    // with it. A check that changed since the cashier saw it (extended or
    // voided) is left alone, as is a voided one without the override.
    db::Database& db = context.database();
    // A caller that passes its own token on each try lets a retry find the earlier close instead
    // of recording it twice.
    const QString token = request.token.isEmpty() ? orders::newCheckToken() : request.token;
    enum class Refusal { None, Missing, Closed, Voided, Changed, CardPending } refusal = Refusal::None;
    std::optional<CardAttempt> openCard;
    bool foundBefore = false;
    qint64 closed = 0;
    const db::Status status = db.transaction([&](db::Database& d) {
        const orders::TokenLookup before = orders::findCheckToken(d, token);
        if (!before.answered) return false;
        // This token is already stored for this check, so an earlier try closed it: nothing is
        // written and the outcome is Settled.
        if (before.checkId == request.checkId) {
            foundBefore = true;
            return true;
        }
        const orders::CheckStamp stampNow = orders::readCheckStamp(d, request.checkId, true);
        const db::Result state = d.query(
            QStringLiteral("SELECT CLOSED, VOID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {request.checkId});
        if (!state.ok()) return false;
        // No stamp or no master row means the check is gone.
        if (stampNow.isEmpty() || state.empty()) {
            refusal = Refusal::Missing;
            return true;
        }
        if (state.first()->yesNo(u"CLOSED")) {
            refusal = Refusal::Closed;
            return true;
        }
        const bool voided = state.first()->yesNo(u"VOID");
        // The stamp is compared only when the caller read one; an empty expected stamp skips this.
        if (!request.expectedStamp.isEmpty() && stampNow != request.expectedStamp) {
            // Voided or extended while the cashier looked at it.
            refusal = voided ? Refusal::Voided : Refusal::Changed;
            return true;
        }
        // A voided check is settled only with the manager override.
        if (voided && !mayHandleVoidedCheck(d, context.current_user_id)) {
            refusal = Refusal::Voided;
            return true;
        }
        // A card payment under way or of unknown outcome may have charged the
        // card: no other tender until it is settled one way or the other.
        bool cardAnswered = false;
        openCard = readOpenCardAttempt(d, request.checkId, &cardAnswered);
        if (!cardAnswered) return false;
        // The request's own card attempt passes, which lets a card payment close the check while
        // its attempt is still open; any other open attempt blocks.
        if (openCard && openCard->id != request.cardAttemptId) {
            refusal = Refusal::CardPending;
            return true;
        }
        const db::ExecResult r = d.exec(
            QStringLiteral(
                "UPDATE GUEST_CHECK_MASTER SET CLOSED = ?, AMT_TENDERED = ?, TRANSACTION_TYPE = ?, TIME_CLOSED = ?, "
                "TERMINAL_ID = ? WHERE CHECK_ID = ? AND (CLOSED = FALSE OR CLOSED IS NULL)"),
            {true, QVariant::fromValue(recorded), request.transactionType, db::wholeSeconds(now),
             context.current_terminal_id, request.checkId});
        if (!r.ok()) return false;
        // Zero rows means another terminal closed the check first; the transaction ends without a
        // log row or token, and the re-read below reports AlreadySettled.
        closed = r.rowsAffected;
        if (closed != 1) return true;
        log_operation(context, request.logAction.isEmpty() ? kCashOutAction : request.logAction,
                      QString::number(request.checkId));
        // The token and alsoWrite run on the transaction's connection; false from either gives up
        // the transaction.
        return orders::recordCheckToken(d, token, request.checkId, nullptr) &&
               (!request.alsoWrite || request.alsoWrite(d));
    });

    // The commit's fate is unknown: a stored token proves the close; an answer without the token
    // falls through to the status check below; no answer at all is reported as Unknown.
    if (status.unknown) {
        // Whether the close is stored: the token says, once the database answers.
        const orders::TokenLookup found = orders::findCheckToken(db, token);
        if (found.checkId == request.checkId) {
            foundBefore = true;
        } else if (!found.answered) {
            out.kind = SettleOutcome::Kind::Unknown;
            out.message = QStringLiteral(
                              "The connection to the database was lost while the payment was being recorded, so it is "
                              "not known yet whether guest check %1 was settled.\r"
                              "Take the payment again when the database answers: it will not be recorded twice.")
                              .arg(request.checkId);
            log_error(context, QStringLiteral("FR_SET#0101"), QStringLiteral("Settlement outcome unknown"),
                      status.message);
            return out;
        }
    }
    if (foundBefore) {
        out.kind = SettleOutcome::Kind::Settled;
        out.recorded = recorded;
        out.change = recorded - request.balanceDue;
        return out;
    }
    if (!status.ok) {
        out.kind = SettleOutcome::Kind::Failed;
        out.message = QStringLiteral("The payment could not be recorded. The guest check stays open.");
        log_error(context, QStringLiteral("FR_SET#0100"), QStringLiteral("Settlement Error"), status.message);
        return out;
    }
    // Only here did this call itself close the check.
    if (refusal == Refusal::None && closed == 1) {
        out.kind = SettleOutcome::Kind::Settled;
        out.recorded = recorded;
        out.change = recorded - request.balanceDue;
        return out;
    }
    // Reads the check outside the transaction; a closed check outranks the recorded refusal,
    // because another terminal may have settled it meanwhile.
    const std::optional<PaymentCheck> current = readPaymentCheck(db, request.checkId);
    if (!current) {
        out.kind = SettleOutcome::Kind::Missing;
        out.message = kCheckMissingMessage;
    } else if (current->closed) {
        out.kind = SettleOutcome::Kind::AlreadySettled;
        out.settled = current;
        out.message = alreadySettledMessage(*current);
    } else if (refusal == Refusal::CardPending && openCard) {
        out.kind = SettleOutcome::Kind::CardPending;
        out.message = openCardAttemptMessage(*openCard);
    } else if (refusal == Refusal::Voided) {
        out.kind = SettleOutcome::Kind::Voided;
        out.message = checkVoidedMessage(request.checkId);
    } else if (refusal == Refusal::Changed) {
        out.kind = SettleOutcome::Kind::Changed;
        out.current = current;
        out.message = checkChangedMessage(*current);
    } else {
        out.kind = SettleOutcome::Kind::Failed;
        out.message = QStringLiteral("The payment could not be recorded. The guest check stays open.");
    }
    return out;
}

SettleOutcome settleCheck(AppContext& context, const PaymentRequest& request)
{
    // The three-argument overload lets callers fix the close time, which the UPDATE stores in
    // whole seconds.
    return settleCheck(context, request, QDateTime::currentDateTime());
}

SettleOutcome settleAndOpenDrawer(AppContext& context, printing::Printing& printing, const PaymentRequest& request,
                                  bool openDrawer)
{
    SettleOutcome out = settleCheck(context, request);
    // The drawer opens only after a successful close and only when asked; any refusal or failure
    // leaves it shut.
    if (out.ok() && openDrawer) printing::open_cash_drawer(context, printing);
    return out;
}

}  // namespace tamzo::payment
