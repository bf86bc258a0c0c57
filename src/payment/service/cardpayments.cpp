/*
 * Records each card payment as a row of CARD_TRANSACTIONS and drives it from the cashier's entry
 * to a closed check. payByCard checks the check, reads the card, then commits an attempt before
 * anything is sent: either a new PENDING row or the check's attempt of unknown outcome taken over
 * for the same card. It then sends the request, reads the reply and writes the outcome, but only
 * while the row is still PENDING. An approval writes APPROVED inside the same settlement that
 * closes the check. resolveCardAttempt lets a manager close an attempt of unknown outcome as
 * charged, which settles the check, or as not charged, which leaves the check open; both use the
 * same take-over condition as a retry.
 */
#include "payment/service/cardpayments.h"

#include "core/logs.h"
#include "payment/service/quickpay.h"
#include "payment/service/voids.h"

namespace tamzo::payment {

// Helpers in a namespace of their own: the library is built as one
// translation unit with its neighbours.
namespace cardpayments_detail {

// Pairs each attempt state with the text stored in the STATE column. The table below serves both
// directions, cardStateText and cardStateOf.
struct StateName {
    CardAttemptState state;
    const char* text;
};
// One entry per state. A state without an entry would be written as an empty text and read back as
// nullopt, which attemptOf turns into Unknown.
const StateName kStates[] = {
    {CardAttemptState::Pending, "PENDING"},   {CardAttemptState::Approved, "APPROVED"},
    {CardAttemptState::Declined, "DECLINED"}, {CardAttemptState::Unknown, "UNKNOWN"},
    {CardAttemptState::NotSent, "NOT_SENT"},
};

// An attempt is still open while its outcome is not known: PENDING (being
// sent) or UNKNOWN. A PENDING row older than this was left by a terminal that
// stopped before it wrote the outcome.
constexpr QLatin1StringView kOpenStates("STATE IN ('PENDING', 'UNKNOWN')");
// The rows a retry or a manager may take over: unknown, or pending since before `?`.
constexpr QLatin1StringView kTakeOver(
    "(STATE = 'UNKNOWN' OR (STATE = 'PENDING' AND (STARTED IS NULL OR STARTED < ?)))");

// The cutoff for a stale PENDING row is computed from now in the same db::wholeSeconds form in
// which STARTED is written, so the comparison in kTakeOver and stillOpen works on like values.
QDateTime staleBefore(const QDateTime& now)
{
    return db::wholeSeconds(now).addSecs(-kStalePendingSeconds);
}

// Copies a CARD_TRANSACTIONS row into a CardAttempt column by column. The STATE text is mapped
// through cardStateOf.
CardAttempt attemptOf(const db::Row& r)
{
    CardAttempt a;
    a.id = r.integer(u"CARD_TRANSACTION_ID");
    a.checkId = r.integer(u"CHECK_ID");
    a.terminalId = r.text(u"TERMINAL_ID");
    a.userId = r.integer(u"USER_ID");
    a.started = r.dateTime(u"STARTED");
    a.finished = r.dateTime(u"FINISHED");
    a.tranCode = r.text(u"TRAN_CODE");
    a.invoice = r.text(u"INVOICE");
    a.refNo = r.text(u"REF_NO");
    a.amount = r.money(u"AMOUNT");
    a.tax = r.money(u"TAX");
    a.cardType = r.text(u"CARD_TYPE");
    a.lastFour = r.text(u"LAST_FOUR");
    // A state this program does not know is treated as the cautious one.
    a.state = cardStateOf(r.text(u"STATE")).value_or(CardAttemptState::Unknown);
    a.cmdStatus = r.text(u"CMD_STATUS");
    a.textResponse = r.text(u"TEXT_RESPONSE");
    a.authCode = r.text(u"AUTH_CODE");
    a.acqRefData = r.text(u"ACQ_REF_DATA");
    a.resolvedBy = r.integer(u"RESOLVED_BY");
    a.resolvedAt = r.dateTime(u"RESOLVED_TIME");
    return a;
}

// Returns nullopt when no row comes back for the id.
std::optional<CardAttempt> readAttempt(db::Database& db, qint64 attemptId)
{
    const std::optional<db::Row> row =
        db.queryRow(QStringLiteral("SELECT * FROM CARD_TRANSACTIONS WHERE CARD_TRANSACTION_ID = ?"), {attemptId});
    if (!row) return std::nullopt;
    return attemptOf(*row);
}

// A pending attempt whose terminal stopped long ago is one of unknown outcome.
bool stillOpen(const CardAttempt& a, const QDateTime& now)
{
    // Mirrors kTakeOver in C++: UNKNOWN, or PENDING with no start time or a start before the
    // cutoff. The two must agree, or a row this code treats as open could be refused by the
    // guarded UPDATE.
    return a.state == CardAttemptState::Unknown ||
           (a.state == CardAttemptState::Pending && (!a.started.isValid() || a.started < staleBefore(now)));
}

// The card as the cashier gave it, checked; never kept beyond the payment.
struct EnteredCard {
    // Empty when the entry cannot be used, and then error says why.
    std::optional<CardNumber> card;
    // True only for a readable stripe. It chooses whether track2 and name or the keyed number,
    // expiry, cvv and zip go into the request.
    bool swiped = false;
    QString track2;
    QString name;
    // Set only for a keyed card; a swipe leaves cvv and zip empty.
    QString cvv;
    QString zip;
    QString error;  // why it cannot be used
};

bool allDigits(QStringView text)
{
    // Accepts only ASCII 0 to 9. An empty text passes, so callers rely on their other checks for
    // length.
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

EnteredCard readEntry(const CardEntry& entry)
{
    EnteredCard out;
    // A non-empty stripe takes precedence: the keyed account, expiry, CVV and ZIP of the same
    // entry are ignored.
    if (!entry.stripe.isEmpty()) {
        const MPStripe stripe{entry.stripe};
        out.card = stripe.card();
        const CardText track2 = stripe.track2();
        // Both results must be readable. On either failure the card is dropped, so the caller sees
        // no card next to the error.
        if (!out.card || !track2.ok()) {
            out.card.reset();
            out.error = kCardUnreadableMessage;
            return out;
        }
        out.swiped = true;
        // The text between ";" and "?" is sent to the service as it stands.
        out.track2 = track2.value;
        out.name = stripe.name();
        return out;
    }
    // Keyed: the number as typed, blanks and dashes between its groups allowed.
    QString digits;
    // For example "4111 1111-1111 1111" becomes 16 digits. Any other character stays in and fails
    // the digit check below.
    for (const QChar c : entry.account)
        if (c != u' ' && c != u'-') digits += c;
    // A typed letter survives the stripping above and is refused here, before the check-digit
    // test.
    if (!allDigits(digits) || !cardNumberValid(digits)) {
        out.error = QStringLiteral("The card number is not valid.");
        return out;
    }
    if (!expiryValid(entry.expiration)) {
        out.error = QStringLiteral("The expiry date is not valid: key it as MMYY.");
        return out;
    }
    // The CVV is optional: empty passes. Otherwise it needs 3 or 4 ASCII digits, so "12a" and
    // "12345" are refused.
    if (!entry.cvv.isEmpty() && (entry.cvv.size() < 3 || entry.cvv.size() > 4 || !allDigits(entry.cvv))) {
        out.error = QStringLiteral("The security code (CVV) is not valid: it has 3 or 4 digits.");
        return out;
    }
    // Only the trimmed length is checked, not the characters: "12345-6789" has 10 and passes.
    const QString zip = entry.zip.trimmed();
    if (zip.size() > 10) {
        out.error = QStringLiteral("The ZIP code is not valid: it has 10 characters at most.");
        return out;
    }
    // Number and last four come from the cleaned digits. The expiry is kept as typed, since
    // expiryValid has just accepted it.
    out.card = CardNumber{digits, entry.expiration, digits.right(4), cardTypeOf(digits)};
    out.cvv = entry.cvv;
    out.zip = zip;
    return out;
}

// The attempt's outcome, written only while it is this payment's (PENDING).
// reply: the reply's four elements to keep, if any.
bool writeOutcome(db::Database& d, qint64 attemptId, CardAttemptState state, const CardReply* reply,
                  const QDateTime& now)
{
    // The STATE = 'PENDING' guard keeps this from overwriting a row that has already left PENDING,
    // for instance one a manager resolved. Such a row is left alone and the call returns false.
    const db::ExecResult r =
        reply ? d.exec(QStringLiteral("UPDATE CARD_TRANSACTIONS SET STATE = ?, FINISHED = ?, CMD_STATUS = ?, "
                                      "TEXT_RESPONSE = ?, AUTH_CODE = ?, ACQ_REF_DATA = ? "
                                      "WHERE CARD_TRANSACTION_ID = ? AND STATE = 'PENDING'"),
                       {cardStateText(state), db::wholeSeconds(now), reply->cmdStatus, reply->textResponse,
                        reply->authCode, reply->acqRefData, attemptId})
              : d.exec(QStringLiteral("UPDATE CARD_TRANSACTIONS SET STATE = ?, FINISHED = ? "
                                      "WHERE CARD_TRANSACTION_ID = ? AND STATE = 'PENDING'"),
                       {cardStateText(state), db::wholeSeconds(now), attemptId});
    // True only when exactly one row changed. A failed statement, or a row no longer PENDING,
    // gives false.
    return r.ok() && r.rowsAffected == 1;
}

// A manager's word: the attempt is closed as `state` with who and when, if
// it is still of unknown outcome.
bool writeResolution(db::Database& d, qint64 attemptId, CardAttemptState state, qint64 userId, const QDateTime& now)
{
    // Guarded by kTakeOver, so only an unknown or stale pending row is resolved. COALESCE keeps a
    // FINISHED time already written. The last parameter, staleBefore(now), fills the "?" in
    // kTakeOver.
    const db::ExecResult r = d.exec(
        QStringLiteral("UPDATE CARD_TRANSACTIONS SET STATE = ?, RESOLVED_BY = ?, RESOLVED_TIME = ?, "
                       "FINISHED = COALESCE(FINISHED, ?) WHERE CARD_TRANSACTION_ID = ? AND ") +
            kTakeOver,
        {cardStateText(state), userId, db::wholeSeconds(now), db::wholeSeconds(now), attemptId, staleBefore(now)});
    return r.ok() && r.rowsAffected == 1;
}

// Why a check cannot be paid now, as settlement says it.
struct Gate {
    // Reuses settlement's kinds, plus CardPending for an attempt in the way. Settled means nothing
    // blocks the payment.
    SettleOutcome::Kind kind = SettleOutcome::Kind::Settled;  // Settled: it can
    std::optional<CardAttempt> open;                          // the attempt in the way, or the one taken over
};

// A refusal that carries only the message. Its settle part stays at its defaults.
CardPaymentOutcome refused(QString message)
{
    CardPaymentOutcome out;
    out.kind = CardPaymentOutcome::Kind::Refused;
    out.message = std::move(message);
    return out;
}

// The refusal of a check that cannot be paid: the settlement's words, and
// (for a check changed meanwhile) the check as it is now.
CardPaymentOutcome refusedCheck(db::Database& db, SettleOutcome::Kind kind, qint64 checkId)
{
    // The check is read again so the message fits its current state rather than the kind passed
    // in. Called with Changed for a check that has since closed, it reports AlreadySettled. Called
    // with AlreadySettled for a check that is open again, it reports Changed. Missing, or a check
    // no longer found, always reports missing.
    CardPaymentOutcome out = refused({});
    out.settle.kind = kind;
    const std::optional<PaymentCheck> now = readPaymentCheck(db, checkId);
    if (!now || kind == SettleOutcome::Kind::Missing) {
        out.settle.kind = SettleOutcome::Kind::Missing;
        out.message = kCheckMissingMessage;
    } else if (now->closed) {
        out.settle.kind = SettleOutcome::Kind::AlreadySettled;
        out.settle.settled = now;
        out.message = alreadySettledMessage(*now);
    } else if (kind == SettleOutcome::Kind::Voided) {
        out.message = checkVoidedMessage(checkId);
    } else {
        out.settle.kind = SettleOutcome::Kind::Changed;
        out.settle.current = now;
        out.message = checkChangedMessage(*now);
    }
    // The settle message repeats the outcome's message, so a caller that reads either one shows
    // the same words.
    out.settle.message = out.message;
    return out;
}

// "The card was approved (approval 123456), but guest check 12 could not be
// closed: …"
QString approvedNotClosedMessage(const CardReply& reply, qint64 checkId, const QString& why)
{
    // "\r" separates the lines of the message. An empty approval code prints as "no code", so
    // check 12 gives "approval no code … guest check 12".
    return QStringLiteral(
               "The card was approved (approval %1), but guest check %2 could not be closed: %3\r"
               "Swipe the same card again to close it (it is not charged twice), or ask a manager to "
               "mark the card payment charged.")
        .arg(reply.authCode.isEmpty() ? QStringLiteral("no code") : reply.authCode)
        .arg(checkId)
        .arg(why);
}

}  // namespace cardpayments_detail

// Searches the table linearly. A state without an entry gives an empty text.
QString cardStateText(CardAttemptState state)
{
    for (const auto& s : cardpayments_detail::kStates)
        if (s.state == state) return QString::fromLatin1(s.text);
    return {};
}

// Matching ignores case, so "approved" reads as Approved. Empty or unknown text gives nullopt.
std::optional<CardAttemptState> cardStateOf(QStringView text)
{
    for (const auto& s : cardpayments_detail::kStates)
        if (text.compare(QLatin1StringView(s.text), Qt::CaseInsensitive) == 0) return s.state;
    return std::nullopt;
}

// Returns the oldest open attempt, ordered by ascending id. A stale PENDING row is reported as
// Unknown so callers may take it over. answered is false when the query failed, which lets a
// caller tell "no open attempt" from "no answer", since both return nullopt.
std::optional<CardAttempt> readOpenCardAttempt(db::Database& db, qint64 checkId, bool* answered)
{
    using namespace cardpayments_detail;
    const db::Result r = db.query(QStringLiteral("SELECT * FROM CARD_TRANSACTIONS WHERE CHECK_ID = ? AND ") +
                                      kOpenStates + QStringLiteral(" ORDER BY CARD_TRANSACTION_ID ASC"),
                                  {checkId});
    if (answered) *answered = r.ok();
    if (!r.ok() || r.empty()) return std::nullopt;
    CardAttempt a = attemptOf(r.rows.front());
    // Staleness is judged against the current clock, not a time the caller holds.
    if (stillOpen(a, QDateTime::currentDateTime())) a.state = CardAttemptState::Unknown;
    return a;
}

// Returns the newest approved attempt of the check, ordered by descending id, or nullopt when
// there is none or the query failed.
std::optional<CardAttempt> readApprovedCardAttempt(db::Database& db, qint64 checkId)
{
    const db::Result r = db.query(QStringLiteral("SELECT * FROM CARD_TRANSACTIONS WHERE CHECK_ID = ? AND STATE = "
                                                 "'APPROVED' ORDER BY CARD_TRANSACTION_ID DESC"),
                                  {checkId});
    if (!r.ok() || r.empty()) return std::nullopt;
    return cardpayments_detail::attemptOf(r.rows.front());
}

// Covers midnight of `from` up to, but not including, midnight after `to`, so from == to gives
// that whole day. Rows with a NULL STARTED fail both comparisons and are left out.
std::vector<CardAttempt> readCardAttempts(db::Database& db, const QDate& from, const QDate& to, bool* answered)
{
    const db::Result r = db.query(QStringLiteral("SELECT * FROM CARD_TRANSACTIONS WHERE STARTED >= ? AND STARTED < ? "
                                                 "ORDER BY STARTED ASC, CARD_TRANSACTION_ID ASC"),
                                  {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    if (answered) *answered = r.ok();
    std::vector<CardAttempt> out;
    if (!r.ok()) return out;
    out.reserve(r.rows.size());
    for (const db::Row& row : r.rows) out.push_back(cardpayments_detail::attemptOf(row));
    return out;
}

// A PENDING attempt names the terminal sending it. Any other state is described as unknown
// outcome, showing the card only as "****" and its last four.
QString openCardAttemptMessage(const CardAttempt& attempt)
{
    if (attempt.state == CardAttemptState::Pending)
        return QStringLiteral("This check is being paid by card on terminal %1.").arg(attempt.terminalId);
    return QStringLiteral(
               "Guest check %1 has a card payment of unknown outcome (card %2). Swipe that card again, or ask a "
               "manager to mark it charged or not charged.")
        .arg(attempt.checkId)
        .arg(maskedCard(attempt.lastFour));
}

// Resolving card attempts needs the same permission as handling a voided check.
bool mayResolveCardAttempts(db::Database& db, qint64 userId)
{
    return mayHandleVoidedCheck(db, userId);
}

// Card data is read only after the check passes, the attempt is on file before anything is sent,
// and every outcome is written back to the attempt.
CardPaymentOutcome payByCard(AppContext& context, CardSender& sender, const CardSettings& settings,
                             const CardPaymentRequest& request)
{
    using namespace cardpayments_detail;
    using Kind = CardPaymentOutcome::Kind;
    db::Database& db = context.database();
    // This one time stamps STARTED and sets the stale cutoff for the whole call. Outcome writes
    // take a fresh clock reading.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 checkId = request.checkId;

    // The check first: nothing is read of the card for a check that cannot be paid.
    const std::optional<PaymentCheck> check = readPaymentCheck(db, checkId);
    if (!check) return refusedCheck(db, SettleOutcome::Kind::Missing, checkId);
    if (check->closed) return refusedCheck(db, SettleOutcome::Kind::AlreadySettled, checkId);
    // A voided check may be paid only by a user allowed to handle voided checks.
    if (check->voided && !mayHandleVoidedCheck(db, context.current_user_id))
        return refusedCheck(db, SettleOutcome::Kind::Voided, checkId);
    // An empty expected stamp skips the comparison.
    if (!request.expectedStamp.isEmpty() && check->stamp != request.expectedStamp)
        return refusedCheck(db, SettleOutcome::Kind::Changed, checkId);

    const EnteredCard entered = readEntry(request.card);
    // An unusable entry is refused as Unreadable before anything is written to the database.
    if (!entered.card) {
        CardPaymentOutcome out;
        out.kind = Kind::Unreadable;
        out.message = entered.error;
        return out;
    }
    const CardNumber& card = *entered.card;

    // The attempt is committed before anything is sent: a new one PENDING, or
    // the check's attempt of unknown outcome taken over for the same card
    // (PENDING again while this terminal sends it, with the same invoice,
    // reference and amount, so the service answers with its first outcome
    // instead of charging twice). Checked with the check's row locked, as a
    // settlement is, so no other tender closes the check meanwhile.
    Gate gate;
    bool retry = false;
    qint64 attemptId = 0;
    // The lambda returns false only for a database failure. A refusal returns true with gate.kind
    // set, so it is committed and told apart from a failure.
    const db::Status opened = db.transaction([&](db::Database& d) {
        const orders::CheckStamp stamp = orders::readCheckStamp(d, checkId, true);
        const db::Result state =
            d.query(QStringLiteral("SELECT CLOSED, VOID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
        if (!state.ok()) return false;
        // No stamp or no row means the check is gone.
        if (stamp.isEmpty() || state.empty()) {
            gate.kind = SettleOutcome::Kind::Missing;
            return true;
        }
        // Under the lock the order is closed, changed, then voided, while the unlocked checks
        // above test voided before the stamp.
        if (state.first()->yesNo(u"CLOSED")) {
            gate.kind = SettleOutcome::Kind::AlreadySettled;
            return true;
        }
        if (!request.expectedStamp.isEmpty() && stamp != request.expectedStamp) {
            gate.kind = SettleOutcome::Kind::Changed;
            return true;
        }
        if (state.first()->yesNo(u"VOID") && !mayHandleVoidedCheck(d, context.current_user_id)) {
            gate.kind = SettleOutcome::Kind::Voided;
            return true;
        }
        // Without an answer about open attempts, nothing is started.
        bool answered = false;
        gate.open = readOpenCardAttempt(d, checkId, &answered);
        if (!answered) return false;
        if (gate.open) {
            // A fresh PENDING attempt blocks, and so does an unknown one for another card. For
            // example, an open attempt ending 1234 and a swipe ending 9876 give a CardPending
            // refusal. Cards are compared only by their last four digits.
            if (gate.open->state == CardAttemptState::Pending || gate.open->lastFour != card.lastFour) {
                gate.kind = SettleOutcome::Kind::CardPending;
                return true;
            }
            // The take-over is guarded by kTakeOver. If another terminal took the row first, no
            // row changes and false is returned. The refusal path below then reports that row, now
            // PENDING on the other terminal, because attemptId is still 0.
            const db::ExecResult taken =
                d.exec(QStringLiteral("UPDATE CARD_TRANSACTIONS SET STATE = 'PENDING', STARTED = ?, FINISHED = NULL, "
                                      "TERMINAL_ID = ?, USER_ID = ? WHERE CARD_TRANSACTION_ID = ? AND ") +
                           kTakeOver,
                       {db::wholeSeconds(now), context.current_terminal_id, context.current_user_id, gate.open->id,
                        staleBefore(now)});
            if (!taken.ok() || taken.rowsAffected != 1) return false;
            retry = true;
            attemptId = gate.open->id;
            return true;
        }
        // Invoice and reference are both the check number as text, so check 12 sends "12". A retry
        // keeps the ones stored with its attempt.
        const QString invoice = QString::number(checkId);
        // The amount is the request's balance due, as the caller gives it.
        const db::InsertResult added = d.insert(QStringLiteral("CARD_TRANSACTIONS"),
                                                {{QStringLiteral("CHECK_ID"), checkId},
                                                 {QStringLiteral("TERMINAL_ID"), context.current_terminal_id},
                                                 {QStringLiteral("USER_ID"), context.current_user_id},
                                                 {QStringLiteral("STARTED"), db::wholeSeconds(now)},
                                                 {QStringLiteral("TRAN_CODE"), tranCodeText(kTranCodeSale)},
                                                 {QStringLiteral("INVOICE"), invoice},
                                                 {QStringLiteral("REF_NO"), invoice},
                                                 {QStringLiteral("AMOUNT"), QVariant::fromValue(request.balanceDue)},
                                                 {QStringLiteral("TAX"), QVariant::fromValue(request.tax)},
                                                 {QStringLiteral("CARD_TYPE"), card.type},
                                                 {QStringLiteral("LAST_FOUR"), card.lastFour},
                                                 {QStringLiteral("STATE"), cardStateText(CardAttemptState::Pending)}},
                                                QStringLiteral("CARD_TRANSACTION_ID"));
        if (!added.ok()) return false;
        attemptId = added.key;
        return true;
    });
    if (!opened.ok) {
        // Another terminal may just have started its own attempt (the index
        // allows one open attempt a check): that is the reason to give.
        const std::optional<CardAttempt> other = readOpenCardAttempt(db, checkId);
        // The own attempt id is excluded, so a row this call inserted before the commit failed is
        // not reported as another terminal's.
        if (other && other->id != attemptId) return refused(openCardAttemptMessage(*other));
        log_error(context, QStringLiteral("FR_CARD#0100"), QStringLiteral("Card payment not started"), opened.message);
        CardPaymentOutcome out;
        out.kind = Kind::Failed;
        // unknown tells a lost connection apart from a refusal by the database.
        out.message = opened.unknown ? QStringLiteral(
                                           "The connection to the database was lost while the card payment was being "
                                           "started. Nothing was sent: try again when the database answers.")
                                     : QStringLiteral(
                                           "The card payment could not be started: the database refused. Nothing "
                                           "was sent.");
        return out;
    }
    // Returns the attempt in the way, so the caller can offer it to a manager.
    if (gate.kind == SettleOutcome::Kind::CardPending && gate.open) {
        CardPaymentOutcome out = refused(openCardAttemptMessage(*gate.open));
        out.attempt = gate.open;
        out.settle.kind = SettleOutcome::Kind::CardPending;
        out.settle.message = out.message;
        return out;
    }
    // Any other refusal goes through refusedCheck, which reads the check again.
    if (gate.kind != SettleOutcome::Kind::Settled) return refusedCheck(db, gate.kind, checkId);

    // Invoice, reference and amount are taken from the stored row, so a retry sends what was first
    // sent, not this request's balance.
    std::optional<CardAttempt> attempt = readAttempt(db, attemptId);
    if (!attempt) {
        // Committed a moment ago and not readable now: nothing is sent
        // without the attempt on file.
        CardPaymentOutcome out;
        out.kind = Kind::Failed;
        out.message =
            QStringLiteral("The card payment could not be started: the database did not answer. Nothing was sent.");
        return out;
    }

    MPxmlTransaction tx;
    tx.merchant = settings.merchantId;
    // The operator is sent as the user's id in text.
    tx.Operator = QString::number(context.current_user_id);
    tx.terminalid = context.current_terminal_id;
    tx.trantype = kTranTypeCredit;
    tx.trancode = kTranCodeSale;
    tx.Invoice = attempt->invoice;
    tx.refno = attempt->refNo;
    tx.Amount = attempt->amount;
    tx.Tax = attempt->tax;
    // A swipe sends track 2 and the holder's name. A keyed card sends number, expiry and CVV, and
    // asks for address verification only when a ZIP was given.
    if (entered.swiped) {
        tx.swipetype = kSwipeStripe;
        tx.track2 = entered.track2;
        tx.name = entered.name;
    } else {
        tx.swipetype = kSwipeKeyed;
        tx.account = card.number;
        tx.expiration = card.expiry;
        tx.cvv = entered.cvv;
        if (!entered.zip.isEmpty()) {
            tx.avs = true;
            tx.zip = entered.zip;
        }
    }
    const CardExchange exchange = tx.ProcessTransaction(sender);
    // Emptied at once, so the number, track and CVV are not held while the reply is handled and
    // written.
    tx.clear();

    CardPaymentOutcome out;
    // What stays of a retried attempt that was not approved: still unknown.
    const CardAttemptState notPaidState = CardAttemptState::Unknown;
    // Sets the kind and message, writes the outcome, and notes a failed write in the message. It
    // then re-reads the attempt so the caller sees what is on file.
    const auto finish = [&](Kind kind, CardAttemptState state, const CardReply* reply, QString message) {
        out.kind = kind;
        out.message = std::move(message);
        if (!writeOutcome(db, attemptId, state, reply, QDateTime::currentDateTime())) {
            log_error(context, QStringLiteral("FR_CARD#0102"), QStringLiteral("Card payment outcome not recorded"),
                      db.lastError());
            out.message += QStringLiteral(
                "\rThe outcome could not be recorded: the check stays locked to this card "
                "until a manager marks the payment charged or not charged.");
        }
        // The case of a retry that was not sent or was declined. The Unknown kind already carries
        // its own message.
        if (retry && state == CardAttemptState::Unknown && kind != Kind::Unknown) {
            CardAttempt still = *attempt;
            still.state = CardAttemptState::Unknown;
            out.message += u'\r' + openCardAttemptMessage(still);
        }
        out.attempt = readAttempt(db, attemptId);
    };

    switch (exchange.outcome) {
    case CardExchange::Outcome::NotSent:
        log_error(context, QStringLiteral("FR_CARD#0103"), QStringLiteral("Card service not reached"), exchange.error);
        // A first attempt that was never sent becomes NOT_SENT. That is not an open state, so the
        // check can be paid again.
        finish(Kind::NotSent, retry ? notPaidState : CardAttemptState::NotSent, nullptr, kCardNotSentMessage);
        return out;
    case CardExchange::Outcome::Unknown:
        log_error(context, QStringLiteral("FR_CARD#0104"), QStringLiteral("Card payment outcome unknown"),
                  exchange.error);
        // No answer means the charge may or may not have happened, so the attempt stays open.
        finish(Kind::Unknown, CardAttemptState::Unknown, nullptr, kCardUnknownMessage);
        return out;
    case CardExchange::Outcome::Replied: break;
    }

    const CardReply reply = readCardReply(exchange.httpStatus, exchange.body);
    if (reply.kind == CardReply::Kind::Unreadable) {
        log_error(context, QStringLiteral("FR_CARD#0105"), QStringLiteral("Card service reply unreadable"),
                  QStringLiteral("HTTP status %1, %2 bytes").arg(exchange.httpStatus).arg(exchange.body.size()));
        // A reply that cannot be read is treated as no answer, never as paid or declined.
        finish(Kind::Unknown, CardAttemptState::Unknown, nullptr, kCardUnknownMessage);
        return out;
    }
    if (reply.kind == CardReply::Kind::Declined) {
        // The service's text is shown after "Declined: ", so a text response "DECLINED" gives
        // "Declined: DECLINED".
        finish(Kind::Declined, retry ? notPaidState : CardAttemptState::Declined, &reply,
               QStringLiteral("Declined: ") + reply.textResponse);
        return out;
    }

    // Approved: the attempt and the check's close in one transaction.
    PaymentRequest close;
    close.checkId = checkId;
    // The check is closed with the attempt's card type and amount, and the attempt is linked
    // through cardAttemptId.
    close.transactionType = attempt->cardType;
    close.balanceDue = attempt->amount;
    close.tendered = attempt->amount;
    close.logAction = quickPayAction(attempt->cardType);
    close.cardAttemptId = attemptId;
    const QDateTime closedAt = QDateTime::currentDateTime();
    // Hands writeOutcome's result to the settlement. A row no longer PENDING makes it false.
    close.alsoWrite = [&](db::Database& d) {
        return writeOutcome(d, attemptId, CardAttemptState::Approved, &reply, closedAt);
    };
    out.settle = settleCheck(context, close, closedAt);
    if (out.settle.ok()) {
        out.kind = Kind::Approved;
        out.attempt = readAttempt(db, attemptId);
        return out;
    }
    out.kind = Kind::Failed;
    // The settlement could not be recorded: the charge stands but the check is not closed.
    if (out.settle.kind == SettleOutcome::Kind::Failed || out.settle.kind == SettleOutcome::Kind::Unknown) {
        // The card is charged and the database would not record it. The
        // attempt is left open (unknown if that much can be written): the
        // same card swiped again gets the service's first answer and closes
        // the check.
        log_error(context, QStringLiteral("FR_CARD#0106"), QStringLiteral("Card approved, check not closed"),
                  out.settle.message);
        // The result is not checked. If even this write fails, the row stays PENDING, which
        // stillOpen counts as unknown once it is stale.
        writeOutcome(db, attemptId, CardAttemptState::Unknown, &reply, QDateTime::currentDateTime());
        out.message = approvedNotClosedMessage(reply, checkId,
                                               out.settle.kind == SettleOutcome::Kind::Unknown
                                                   ? QStringLiteral("the connection to the database was lost.")
                                                   : QStringLiteral("the database refused."));
    } else {
        // Closed, voided or gone meanwhile: the charge stays open for a manager.
        writeOutcome(db, attemptId, CardAttemptState::Unknown, &reply, QDateTime::currentDateTime());
        // The check was closed, voided or removed meanwhile, and settlement's own message says
        // which.
        out.message = approvedNotClosedMessage(reply, checkId, out.settle.message);
    }
    // Re-read so the caller sees the state actually on file.
    out.attempt = readAttempt(db, attemptId);
    return out;
}

// A manager closes an attempt of unknown outcome. Charged settles the check with it; not charged
// only closes the attempt.
CardPaymentOutcome resolveCardAttempt(AppContext& context, qint64 attemptId, CardResolution resolution)
{
    using namespace cardpayments_detail;
    using Kind = CardPaymentOutcome::Kind;
    db::Database& db = context.database();
    const qint64 userId = context.current_user_id;
    // Permission is checked before anything is read.
    if (!mayResolveCardAttempts(db, userId))
        return refused(QStringLiteral("Only a manager can mark a card payment charged or not charged."));
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<CardAttempt> attempt = readAttempt(db, attemptId);
    if (!attempt) return refused(QStringLiteral("This card payment is no longer on file."));
    // A fresh PENDING attempt is refused with the terminal still sending it. A closed one is
    // refused as no longer unknown.
    if (!stillOpen(*attempt, now)) {
        CardPaymentOutcome out = refused(attempt->state == CardAttemptState::Pending
                                             ? openCardAttemptMessage(*attempt)
                                             : QStringLiteral("The card payment of guest check %1 is no longer of "
                                                              "unknown outcome.")
                                                   .arg(attempt->checkId));
        out.attempt = attempt;
        return out;
    }
    // The check number as text is the detail written with the manager's operation.
    const QString checkText = QString::number(attempt->checkId);

    CardPaymentOutcome out;
    if (resolution == CardResolution::Charged) {
        PaymentRequest close;
        close.checkId = attempt->checkId;
        // An attempt with no card type is closed as the other-card tender.
        close.transactionType = attempt->cardType.isEmpty() ? kTenderOtherCard : attempt->cardType;
        close.balanceDue = attempt->amount;
        close.tendered = attempt->amount;
        close.logAction = quickPayAction(close.transactionType);
        close.cardAttemptId = attemptId;
        // The resolution and its operation record are written inside the settlement. If another
        // user resolved the row first, writeResolution returns false.
        close.alsoWrite = [&](db::Database& d) {
            return writeResolution(d, attemptId, CardAttemptState::Approved, userId, now) &&
                   insertOperation(d, userId, kCardMarkedChargedAction, checkText, now);
        };
        out.settle = settleCheck(context, close, now);
        out.attempt = readAttempt(db, attemptId);
        if (out.settle.ok()) {
            out.kind = Kind::Approved;
            return out;
        }
        // A database failure or lost connection counts as Failed. Any other settlement refusal
        // counts as Refused.
        out.kind = out.settle.kind == SettleOutcome::Kind::Failed || out.settle.kind == SettleOutcome::Kind::Unknown
                       ? Kind::Failed
                       : Kind::Refused;
        out.message = out.settle.message;
        return out;
    }

    // Not charged touches only the attempt and the operation log. DECLINED is not an open state,
    // so the check can then be paid again.
    const db::Status status = db.transaction([&](db::Database& d) {
        return writeResolution(d, attemptId, CardAttemptState::Declined, userId, now) &&
               insertOperation(d, userId, kCardMarkedNotChargedAction, checkText, now);
    });
    // Read before the status check, so the caller gets the row on file whether or not the write
    // went through.
    out.attempt = readAttempt(db, attemptId);
    if (!status.ok) {
        log_error(context, QStringLiteral("FR_CARD#0107"), QStringLiteral("Card payment not marked"), status.message);
        out.kind = Kind::Failed;
        out.message = QStringLiteral("The card payment could not be marked: the database refused.");
        return out;
    }
    out.kind = Kind::Declined;
    out.message = QStringLiteral(
                      "The card payment of guest check %1 was marked not charged: the check stays open for "
                      "another payment.")
                      .arg(attempt->checkId);
    return out;
}

}  // namespace tamzo::payment
