/*
 * Reads a check onto the split board, moves lines between its slips, and stores the slips as new
 * checks. readSplitSource takes the check's stamp first, then the master row with its server, then
 * the lines in ID order, numbering each line's sourcePosition from 1. SplitBoard holds four slips
 * and keeps at most one selected line across the whole board. storeSplit writes, in one
 * transaction, a master row, a token, log rows and lines for each non-empty slip, renumbering
 * bound items through renumberBoundItems, then deletes the source check. Tokens let a retried or
 * lost-answer split be recognised instead of being written twice.
 */
#include "payment/service/split.h"

#include "core/logs.h"
#include "orders/service/checktokens.h"

#include "payment/service/cardpayments.h"
#include "payment/service/voids.h"

#include <algorithm>

namespace tamzo::payment {

namespace split_detail {

// A NULL column becomes nullopt rather than 0, so orNull can later write it back as NULL
// unchanged.
std::optional<qint64> integerOrAbsent(const db::Row& row, QStringView column)
{
    if (row.isNull(column)) return std::nullopt;
    return row.integer(column);
}

// The inverse of integerOrAbsent: an absent value becomes a null QVariant, so the column is stored
// as NULL.
QVariant orNull(const std::optional<qint64>& value)
{
    return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant();
}

// Zero gives empty text so the board cell stays blank; any other amount, a negative discount
// included, is shown.
QString nonZeroText(Money m)
{
    return m.isZero() ? QString() : m.toText();
}

}  // namespace split_detail

// ---- lines and the source check --------------------------------------------------

QString SplitLine::priceText() const
{
    return split_detail::nonZeroText(price);
}

QString SplitLine::taxText() const
{
    return split_detail::nonZeroText(tax);
}

// Any failed step (no stamp, no master row joined with its user, a failed line query) gives
// nullopt, never a partly read source.
std::optional<SplitSource> readSplitSource(db::Database& db, qint64 checkId)
{
    // The stamp first: whatever changes after it makes the split refused, so
    // rows read after it can never be split over a newer check.
    orders::CheckStamp stamp = orders::readCheckStamp(db, checkId);
    if (stamp.isEmpty()) return std::nullopt;
    const std::optional<db::Row> master = orders::readMasterWithUser(db, checkId);
    if (!master) return std::nullopt;
    const db::Row& m = *master;

    SplitSource source;
    source.checkId = checkId;
    source.date = m.dateTime(u"DATE");
    source.orderType = m.text(u"ORDER_TYPE");
    source.table = m.text(u"TABLE_STRING");
    source.guests = static_cast<int>(m.integer(u"GUESTS"));
    source.serverName = orders::serverNameOf(m.text(u"FIRST_NAME"), m.text(u"LAST_NAME"));
    source.terminalId = m.text(u"TERMINAL_ID");
    source.customerId = m.integer(u"CUSTOMER_ID");
    source.subtotal = m.money(u"SUB_TOTAL");
    source.tax = m.money(u"TAX");
    source.closed = m.yesNo(u"CLOSED");
    source.voided = m.yesNo(u"VOID");
    source.stamp = std::move(stamp);

    const db::Result lines =
        db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"), {checkId});
    if (!lines.ok()) return std::nullopt;
    // Counts rows in ID order from 1; BOUND_ITEM refers to these positions, so renumberBoundItems
    // maps through sourcePosition. For example, the third row read gets position 3.
    int position = 0;
    for (const db::Row& row : lines.rows) {
        SplitLine line;
        line.text = row.text(u"ITEM_NAME");
        line.price = row.money(u"PRICE");
        line.tax = row.money(u"TAX");
        line.itemType = row.text(u"ITEM_TYPE");
        line.itemId = split_detail::integerOrAbsent(row, u"ITEM_ID");
        line.listIndex = split_detail::integerOrAbsent(row, u"LIST_INDEX");
        line.boundItem = split_detail::integerOrAbsent(row, u"BOUND_ITEM");
        line.takeOut = row.text(u"TAKE_OUT");
        line.taxRate = row.text(u"TAX_TYPE");
        line.checkTime = row.dateTime(u"CHECK_TIME");
        line.sourcePosition = ++position;
        source.lines.push_back(std::move(line));
    }
    return source;
}

// Closed is tested first, so a check that is both closed and voided reports Closed, and the
// override is only looked up for a voided check.
SplitRefusal refusalFor(db::Database& db, const SplitSource& source, qint64 userId)
{
    if (source.closed) return SplitRefusal::Closed;
    if (source.voided && !mayHandleVoidedCheck(db, userId)) return SplitRefusal::Voided;
    return SplitRefusal::None;
}

// ---- the board -------------------------------------------------------------------

void SplitBoard::load(const std::vector<SplitLine>& lines)
{
    // clear also drops every selection; slipCount_ is left as it was.
    clear();
    slips_[0] = lines;
}

void SplitBoard::clear()
{
    for (auto& s : slips_) s.clear();
    selected_.fill(-1);
}

bool SplitBoard::setSlipCount(int count)
{
    // Only 2 to 4 slips are allowed.
    if (count < kMinSlips || count > kMaxSlips) return false;
    // Every slip that would go out of use must be empty; going from 4 to 3 is refused while slip 4
    // holds lines. For 4 the loop is empty, which is why 4 is always accepted.
    for (int slip = count + 1; slip <= kMaxSlips; ++slip)
        if (!slips_[static_cast<size_t>(slip - 1)].empty()) return false;
    slipCount_ = count;
    // Selections on slips going out of use are dropped, so no selection is left on a slip that is
    // no longer in use.
    for (int slip = count + 1; slip <= kMaxSlips; ++slip) selected_[static_cast<size_t>(slip - 1)] = -1;
    return true;
}

const std::vector<SplitLine>& SplitBoard::slip(int slip) const
{
    // A static empty vector gives out-of-range slip numbers a valid reference, so lineCount
    // reports 0 for them.
    static const std::vector<SplitLine> none;
    if (slip < 1 || slip > kMaxSlips) return none;
    return slips_[static_cast<size_t>(slip - 1)];
}

bool SplitBoard::isEmpty() const
{
    return std::all_of(slips_.begin(), slips_.end(), [](const auto& s) { return s.empty(); });
}

int SplitBoard::selected(int slip) const
{
    if (slip < 1 || slip > kMaxSlips) return -1;
    return selected_[static_cast<size_t>(slip - 1)];
}

void SplitBoard::select(int slip, int index)
{
    if (slip < 1 || slip > kMaxSlips) return;
    // Every other selection is cleared first; an out-of-range index leaves nothing selected
    // anywhere on the board.
    const bool inRange = index >= 0 && index < lineCount(slip);
    selected_.fill(-1);
    selected_[static_cast<size_t>(slip - 1)] = inRange ? index : -1;
}

bool SplitBoard::move(int from, int to)
{
    // Both slips must be in use and different; moving a slip onto itself is refused.
    if (!isInUse(from) || !isInUse(to) || from == to) return false;
    std::vector<SplitLine>& source = slips_[static_cast<size_t>(from - 1)];
    std::vector<SplitLine>& target = slips_[static_cast<size_t>(to - 1)];
    const int index = selected(from);
    if (source.empty() || index < 0 || index >= static_cast<int>(source.size())) return false;
    // An attached line cannot move by itself; it only moves along with the item above it.
    if (source[static_cast<size_t>(index)].isAttached()) return false;

    // The item, then every attached line that follows it.
    auto first = source.begin() + index;
    auto last = first + 1;
    while (last != source.end() && last->isAttached()) ++last;
    // The moved item's index in the target is the target's size before the insert; it is selected
    // there so the reverse move picks up the same item.
    const int movedTo = static_cast<int>(target.size());
    // Inserting before erasing is safe because the two slips are different vectors, so first and
    // last still point into source.
    target.insert(target.end(), first, last);
    source.erase(first, last);
    selected_.fill(-1);
    selected_[static_cast<size_t>(to - 1)] = movedTo;
    return true;
}

SlipTotals SplitBoard::totals(int slip) const
{
    SlipTotals t;
    for (const SplitLine& line : this->slip(slip)) {
        t.subtotal += line.price;
        t.tax += line.tax;
    }
    return t;
}

std::vector<std::vector<SplitLine>> SplitBoard::slipsToStore() const
{
    std::vector<std::vector<SplitLine>> out;
    // Empty slips are skipped: using slips 1 and 3 stores two checks, in slip order.
    for (const auto& s : slips_)
        if (!s.empty()) out.push_back(s);
    return out;
}

std::vector<SplitLine> renumberBoundItems(std::vector<SplitLine> slip)
{
    // Where each source line stands on this slip (from 1).
    std::vector<std::pair<int, int>> positions;  // source position, slip position
    positions.reserve(slip.size());
    // Pairs each line's source position with its 1-based position on this slip.
    for (size_t i = 0; i < slip.size(); ++i) positions.emplace_back(slip[i].sourcePosition, static_cast<int>(i) + 1);
    const auto onThisSlip = [&](qint64 sourcePosition) -> std::optional<qint64> {
        for (const auto& [src, here] : positions)
            if (src == sourcePosition) return here;
        return std::nullopt;
    };

    // head is the 1-based position of the latest non-attached line, which is the item that the
    // attached lines after it belong to.
    int head = 0;  // the last item line seen (from 1), 0 before the first
    for (size_t i = 0; i < slip.size(); ++i) {
        SplitLine& line = slip[i];
        if (!line.isAttached()) head = static_cast<int>(i) + 1;
        if (!line.boundItem) continue;
        // Example: slip [item from source 5, " note" from source 6 bound to 5] gives the note
        // bound item 1. A line with no head before it, or a non-attached line, is looked up by
        // source position and loses its binding when that line went to another slip.
        if (line.isAttached() && head > 0)
            line.boundItem = head;  // the item it travels with
        else
            line.boundItem = onThisSlip(*line.boundItem);
    }
    return slip;
}

// ---- storing ---------------------------------------------------------------------

SplitRequest splitRequestFor(const AppContext& context, const SplitSource& source,
                             std::vector<std::vector<SplitLine>> slips, const QDateTime& now)
{
    SplitRequest request;
    request.sourceCheckId = source.checkId;
    request.expectedStamp = source.stamp;
    request.userId = context.current_user_id;
    request.orderType = source.orderType;
    request.table = source.table;
    request.guests = source.guests;
    request.terminalId = context.current_terminal_id;
    request.now = now;
    request.slips = std::move(slips);
    return request;
}

SplitOutcome storeSplit(db::Database& db, const SplitRequest& request)
{
    using Kind = SplitOutcome::Kind;
    namespace d = split_detail;
    SplitOutcome out;
    // A request with no lines returns Nothing without opening a transaction.
    if (request.slips.empty() ||
        std::all_of(request.slips.begin(), request.slips.end(), [](const auto& s) { return s.empty(); })) {
        out.kind = Kind::Nothing;
        return out;
    }
    // Failed is the default that each refusal below overwrites with its own kind.
    out.kind = Kind::Failed;
    const QDateTime stamp = db::wholeSeconds(request.now);
    // With an empty token a new one is made, so a retry that also sends an empty token cannot be
    // matched to this try.
    const QString token = request.token.isEmpty() ? orders::newCheckToken() : request.token;
    bool foundBefore = false;
    const db::Status status = db.transaction([&](db::Database& t) {
        // Tokens already stored mean an earlier try of this split committed; its checks are
        // returned and nothing more is written. An unanswered lookup rolls back as Failed.
        const orders::SlipLookup tried = orders::findSlipTokens(t, token);
        if (!tried.answered) return false;
        if (!tried.checkIds.empty()) {
            out.newChecks = tried.checkIds;
            foundBefore = true;
            return true;
        }
        // Only the check as it was put on the board is split; the stamp is
        // read with the row locked (SQLite's writer holds the database from
        // the start of the transaction).
        const orders::CheckStamp now = orders::readCheckStamp(t, request.sourceCheckId, true);
        if (now.isEmpty()) {
            out.kind = Kind::Missing;
            return false;
        }
        if (now != request.expectedStamp) {
            out.kind = Kind::Changed;
            return false;
        }
        // An empty result here passes on the database's message and leaves the kind as Failed.
        const db::Result state = t.query(
            QStringLiteral("SELECT CLOSED, VOID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {request.sourceCheckId});
        if (!state.ok() || state.empty()) {
            out.message = state.status.message;
            return false;
        }
        if (state.first()->yesNo(u"CLOSED")) {
            out.kind = Kind::Closed;
            return false;
        }
        if (state.first()->yesNo(u"VOID") && !mayHandleVoidedCheck(t, request.userId)) {
            out.kind = Kind::Voided;
            return false;
        }
        // The card may have been charged for this check: it stays as it is
        // until that is settled.
        bool cardAnswered = false;
        // If the read failed (cardAnswered false), the transaction rolls back as Failed rather
        // than assuming no card attempt is open.
        const std::optional<CardAttempt> card = readOpenCardAttempt(t, request.sourceCheckId, &cardAnswered);
        if (!cardAnswered) return false;
        if (card) {
            out.kind = Kind::CardPending;
            out.message = openCardAttemptMessage(*card);
            return false;
        }

        // Skipped empty slips do not use up a number: out.newChecks.size() + 1 is the slip's
        // 1-based index among stored checks, and that index names its slip token.
        for (const std::vector<SplitLine>& slip : request.slips) {
            if (slip.empty()) continue;
            Money subtotal, tax;
            for (const SplitLine& line : slip) {
                subtotal += line.price;
                tax += line.tax;
            }
            const db::InsertResult master =
                t.insert(QStringLiteral("GUEST_CHECK_MASTER"),
                         {{QStringLiteral("DATE"), request.now},
                          {QStringLiteral("USER_ID"), request.userId},
                          {QStringLiteral("GUESTS"), request.guests},
                          {QStringLiteral("SUB_TOTAL"), QVariant::fromValue(subtotal.roundedToCent())},
                          {QStringLiteral("TAX"), QVariant::fromValue(tax.roundedToCent())},
                          {QStringLiteral("TRANSACTION_TYPE"), QStringLiteral(" ")},
                          {QStringLiteral("ORDER_TYPE"), request.orderType},
                          {QStringLiteral("TABLE_STRING"), request.table},
                          {QStringLiteral("TERMINAL_ID"), request.terminalId},
                          {QStringLiteral("LAST_UPDATE"), stamp}},
                         QStringLiteral("CHECK_ID"));
            if (!master.ok()) {
                out.message = master.status.message;
                return false;
            }
            const qint64 checkId = master.key;
            if (!orders::recordCheckToken(t, orders::slipToken(token, static_cast<int>(out.newChecks.size()) + 1),
                                          checkId, &out.message))
                return false;
            if (!insertOperation(t, request.userId, QStringLiteral("NEW_GUEST_CHECK"), QString::number(checkId),
                                 request.now, &out.message))
                return false;
            for (const SplitLine& line : renumberBoundItems(slip)) {
                db::Fields f;
                // CHECK_TIME and TAKE_OUT are left out of the insert when absent; the other
                // optional ids are written as explicit NULLs.
                if (line.checkTime.isValid()) f.emplace_back(QStringLiteral("CHECK_TIME"), line.checkTime);
                f.emplace_back(QStringLiteral("CHECK_ID"), checkId);
                f.emplace_back(QStringLiteral("ITEM_NAME"), line.text);
                f.emplace_back(QStringLiteral("ITEM_ID"), d::orNull(line.itemId));
                f.emplace_back(QStringLiteral("LIST_INDEX"), d::orNull(line.listIndex));
                f.emplace_back(QStringLiteral("PRICE"), QVariant::fromValue(line.price));
                f.emplace_back(QStringLiteral("ITEM_TYPE"), line.itemType);
                f.emplace_back(QStringLiteral("TAX"), QVariant::fromValue(line.tax));
                f.emplace_back(QStringLiteral("TAX_TYPE"), line.taxRate);
                f.emplace_back(QStringLiteral("BOUND_ITEM"), d::orNull(line.boundItem));
                if (!line.takeOut.isEmpty()) f.emplace_back(QStringLiteral("TAKE_OUT"), line.takeOut);
                const db::InsertResult r = t.insert(QStringLiteral("GUEST_CHECK_DETAILS"), f);
                if (!r.ok()) {
                    out.message = r.status.message;
                    return false;
                }
            }
            // Each new check gets its own SPLIT_GUEST_CHECK row naming the source check.
            if (!insertOperation(t, request.userId, QStringLiteral("SPLIT_GUEST_CHECK"),
                                 QString::number(request.sourceCheckId), request.now, &out.message))
                return false;
            out.newChecks.push_back(checkId);
        }

        // The source check is deleted only after every slip is stored; any failure here rolls back
        // the new checks too.
        const db::ExecResult lines =
            t.exec(QStringLiteral("DELETE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {request.sourceCheckId});
        if (!lines.ok()) {
            out.message = lines.status.message;
            return false;
        }
        const db::ExecResult master =
            t.exec(QStringLiteral("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {request.sourceCheckId});
        if (!master.ok()) {
            out.message = master.status.message;
            return false;
        }
        return true;
    });
    if (status.ok) {
        out.kind = Kind::Split;
        return out;
    }
    // The commit's outcome was lost, so the tokens are read again outside the transaction. Found
    // means Split, and no answer means Unknown. An answer with no checks falls through as not
    // stored.
    if (status.unknown) {
        const orders::SlipLookup found = orders::findSlipTokens(db, token);
        if (!found.checkIds.empty()) {
            out.kind = Kind::Split;
            out.newChecks = found.checkIds;
            return out;
        }
        if (!found.answered) {
            out.kind = Kind::Unknown;
            out.newChecks.clear();
            out.message = status.message;
            return out;
        }
    }
    // The rolled-back transaction may have pushed ids of checks that no longer exist.
    out.newChecks.clear();
    // A refusal keeps its own kind; a plain failure with no message takes the database's message.
    if (out.kind == Kind::Failed && out.message.isEmpty()) out.message = status.message;
    return out;
}

}  // namespace tamzo::payment
