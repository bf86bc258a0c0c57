/*
 * Writes finished orders to the database: the order type's surcharge line, a new check (master
 * row, log row, line rows and token in one transaction), and the rewrite of a recalled check,
 * allowed only while its stamp is still the one that was recalled. Both writers settle a lost or
 * failed commit by looking up the order's token outside the transaction, so a retried order leads
 * to the check already stored rather than a second one. insertLines and nextStamp are shared by
 * both writers. mergeAfterChange and nextOrderType are separate helpers for the order screen.
 */
#include "orders/service/finishing.h"

#include "core/logs.h"
#include "orders/service/checktokens.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace tamzo::orders {

namespace {

// The operations-log action that storeNewCheck and rewriteRecalledCheck both write, with the check
// number as its detail.
constexpr QStringView kNewCheckAction = u"NEW_GUEST_CHECK";

// Wraps a Money as a QVariant for a bound parameter or field value.
QVariant money(Money m)
{
    return QVariant::fromValue(m);
}

// An item id column: the number the line carries, or null.
QVariant numberOrNull(const QString& text)
{
    // The text is trimmed first, so " 12" gives 12. Empty or non-numeric text fails toLongLong and
    // gives a null QVariant.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The line rows of a check, several to a statement (one round trip for up
// to kLinesAStatement lines). checkTime: CHECK_TIME of every row (a rewrite),
// or null (a new check). A column a line leaves empty is null, as an insert
// without it leaves it.
constexpr int kLinesAStatement = 40;

// Stops at the first statement that fails and puts its message in *error, so error must not be
// null. Statements already run are not undone here: both shown callers run this inside a
// transaction, whose rollback covers them. An empty line list runs no statement and returns true.
bool insertLines(db::Database& db, qint64 checkId, const CheckLines& lines, const QDateTime& checkTime, QString* error)
{
    // The values below are pushed in exactly this column order, so a column added here needs its
    // value added at the same position in the row loop.
    static const char* const kColumns[] = {"CHECK_TIME", "CHECK_ID",   "ITEM_NAME",  "PRICE",    "TAX",
                                           "ITEM_TYPE",  "LIST_INDEX", "BOUND_ITEM", "TAX_TYPE", "TAKE_OUT"};
    constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
    QString head =
        QStringLiteral("INSERT INTO ") + db.quote(QStringLiteral("GUEST_CHECK_DETAILS")) + QStringLiteral(" (");
    for (int c = 0; c < kColumnCount; ++c)
        head += (c ? QStringLiteral(", ") : QString()) + db.quote(QString::fromLatin1(kColumns[c]));
    head += QStringLiteral(") VALUES ");
    // One placeholder group per line, "(?, ?, …)" with one "?" per column. It is appended once for
    // each line of a chunk.
    QString row = QStringLiteral("(");
    for (int c = 0; c < kColumnCount; ++c) row += c ? QStringLiteral(", ?") : QStringLiteral("?");
    row += u')';

    const std::vector<GuestCheckLine>& all = lines.lines();
    // Lines are sent in chunks of kLinesAStatement. For example, 95 lines give three statements of
    // 40, 40 and 15 rows, each with one bound value per column per row.
    for (size_t from = 0; from < all.size(); from += kLinesAStatement) {
        const size_t to = std::min(all.size(), from + kLinesAStatement);
        QString sql = head;
        db::Params values;
        values.reserve((to - from) * kColumnCount);
        for (size_t i = from; i < to; ++i) {
            const GuestCheckLine& line = all[i];
            if (i > from) sql += QStringLiteral(", ");
            sql += row;
            // storeNewCheck passes an invalid QDateTime, so CHECK_TIME is null. A rewrite passes
            // the time it is written.
            values.push_back(checkTime.isValid() ? QVariant(checkTime) : QVariant());
            values.push_back(checkId);
            values.push_back(line.text);
            values.push_back(money(line.priceOrZero()));
            values.push_back(money(line.taxOrZero()));
            values.push_back(line.itemType);
            // Item and bound-item numbers are stored as numbers when the text parses, and as null
            // otherwise.
            values.push_back(numberOrNull(line.itemId));
            values.push_back(numberOrNull(line.boundItem));
            values.push_back(line.taxRate);
            // An empty take-out mark is stored as null, not as an empty string.
            values.push_back(line.takeOut.isEmpty() ? QVariant() : QVariant(line.takeOut));
        }
        const db::ExecResult r = db.exec(sql, values);
        if (!r.ok()) {
            *error = r.status.message;
            return false;
        }
    }
    return true;
}

// Stamps are kept to the second; a rewrite always moves the stamp on, even
// twice within one second, so a reader can tell that the check changed.
QDateTime nextStamp(const std::optional<QDateTime>& previous, const QDateTime& now)
{
    // For example, if the previous stamp is 12:00:05 and n is 12:00:05, the result is 12:00:06. If
    // the previous stamp was already bumped to 12:00:06, the result is 12:00:07. An absent or
    // invalid previous stamp gives n.
    const QDateTime n = db::wholeSeconds(now);
    if (previous && previous->isValid() && *previous >= n) return previous->addSecs(1);
    return n;
}

}  // namespace

// For example, 0.075 is held as 750 ten-thousandths: 750 / 100 = 7 with 50 left over, which gives
// "7.50" and then "7.5". 0.0705 gives "7.05". A remainder of 0 adds no decimals, and only one zero
// can ever trail.
QString percentText(Money fraction)
{
    // A fraction held to the ten-thousandth is a percentage to the hundredth.
    const std::int64_t hundredths = fraction.raw();
    QString text = QString::number(hundredths / 100);
    const std::int64_t rest = std::abs(hundredths % 100);
    if (rest != 0) {
        text += u'.' + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        if (text.endsWith(u'0')) text.chop(1);
    }
    return text;
}

// When several ORDER_TYPES rows share the type, the one with the lowest POSITION is used. A failed
// read returns nothing, even for a customer's own delivery charge.
std::optional<LineRequest> surchargeLine(db::Database& db, const QString& orderType, Money subtotal,
                                         std::optional<Money> customerCharge)
{
    const db::Result r =
        db.query(QStringLiteral("SELECT * FROM ORDER_TYPES WHERE ORDER_TYPE = ? ORDER BY POSITION ASC"), {orderType});
    if (!r.ok()) return std::nullopt;
    const db::Row* row = r.empty() ? nullptr : &*r.first();
    // A delivery to a customer with a delivery charge of their own carries
    // that charge instead of the order type's.
    const bool customersCharge = customerCharge && *customerCharge > Money() &&
                                 orderType.compare(QStringLiteral("DELIVERY"), Qt::CaseInsensitive) == 0;
    // Past this point, the FIXED and fraction branches always have a row: without one, only the
    // customer's charge could have reached them.
    if (!row && !customersCharge) return std::nullopt;
    Money amount;
    QString suffix;
    if (customersCharge) {
        amount = customerCharge->roundedToCent();
    } else if (row->text(u"CHARGE_TYPE").compare(QStringLiteral("FIXED"), Qt::CaseInsensitive) == 0) {
        // PRICE is a number column: taken once as an exact decimal to the
        // ten-thousandth (an amount, or a fraction of the subtotal).
        amount = Money::fromDouble(row->number(u"PRICE")).value_or(Money()).roundedToCent();
    } else {
        const Money price = Money::fromDouble(row->number(u"PRICE")).value_or(Money());
        // Both raw values are in ten-thousandths, so the product is scaled twice. Dividing by
        // kScale with half rounded away from zero brings it back. For example, $25.00 (250000)
        // times 0.1 (1000) is 250000000; (250000000 + 5000) / 10000 = 25000, which is $2.50.
        const std::int64_t product = subtotal.roundedToCent().raw() * price.raw();
        const std::int64_t half = Money::kScale / 2;
        amount = Money::fromRaw(product >= 0 ? (product + half) / Money::kScale : -((-product + half) / Money::kScale))
                     .roundedToCent();
        suffix = QStringLiteral(" (") + percentText(price) + QStringLiteral("%)");
    }
    // A zero or negative amount, such as a FIXED price of 0 or a fraction of an empty subtotal,
    // adds no line.
    if (amount <= Money()) return std::nullopt;
    const QString rateName = row ? row->text(u"TAX_RATE") : QString();
    // Without a row, the rate name is empty. When the tax rates have no rate for a name, the
    // surcharge is taxed at 0.
    const double rate = readTaxRates(db).rateOf(rateName).value_or(0.0);
    LineRequest line;
    line.kind = QStringLiteral("SURCHARGE");
    // The text uses the type as spelled in its row, or the requested type upper-cased when there
    // is no row. Only the fraction branch adds the " (n%)" suffix.
    line.text = (row ? row->text(u"ORDER_TYPE") : orderType.toUpper()) + suffix;
    line.price = amount;
    line.tax = lineTax(amount, rate);
    line.columns.itemType = QStringLiteral("SURCHARGE");
    line.columns.itemId = 0;
    line.columns.taxRate = rateName;
    line.columns.routeClass = QStringLiteral("DELIVERY");
    return line;
}

// Copies the order's fields only. The token is left empty, so callers that need the order's token
// set it afterwards.
CheckHeader headerOf(const GuestCheck& check, qint64 userId, const QString& terminalId, const QDateTime& now)
{
    CheckHeader h;
    h.userId = userId;
    h.customerId = check.order_customer_id;
    h.guests = check.guests;
    h.orderType = check.orderType;
    h.table = check.table;
    h.terminalId = terminalId;
    h.takeOut = check.take_out_order;
    h.takeOutName = check.takeOutName;
    h.takeOutPhone = check.takeOutPhone;
    h.barTabName = check.barTabName;
    h.now = now;
    return h;
}

StoredCheckOutcome storeNewCheck(db::Database& db, const CheckHeader& header, const CheckLines& lines)
{
    StoredCheckOutcome out;
    // LAST_UPDATE and the returned stamp are cut to whole seconds, while DATE is written from
    // header.now as given.
    const QDateTime stamp = db::wholeSeconds(header.now);
    // Without a token from the caller, this write gets a token of its own, which only lets it find
    // itself after a lost answer.
    const QString token = header.token.isEmpty() ? newCheckToken() : header.token;
    const db::Status status = db.transaction([&](db::Database& d) {
        db::Fields f;
        // The take-out name and phone are written only for a take-out order, and only when they
        // are not empty.
        if (header.takeOut) {
            f.emplace_back(QStringLiteral("TAKEOUT"), true);
            if (!header.takeOutName.isEmpty()) f.emplace_back(QStringLiteral("takeOutName"), header.takeOutName);
            if (!header.takeOutPhone.isEmpty()) f.emplace_back(QStringLiteral("takeOutPhone"), header.takeOutPhone);
        }
        f.emplace_back(QStringLiteral("DATE"), header.now);
        f.emplace_back(QStringLiteral("USER_ID"), header.userId);
        f.emplace_back(QStringLiteral("CUSTOMER_ID"), header.customerId);
        f.emplace_back(QStringLiteral("SUB_TOTAL"), money(lines.totals().subtotal.roundedToCent()));
        f.emplace_back(QStringLiteral("GUESTS"), header.guests);
        f.emplace_back(QStringLiteral("TAX"), money(lines.totals().tax.roundedToCent()));
        f.emplace_back(QStringLiteral("TRANSACTION_TYPE"), QStringLiteral(" "));
        f.emplace_back(QStringLiteral("ORDER_TYPE"), header.orderType);
        f.emplace_back(QStringLiteral("TABLE_STRING"), header.table);
        f.emplace_back(QStringLiteral("TERMINAL_ID"), header.terminalId);
        if (!header.barTabName.isEmpty()) f.emplace_back(QStringLiteral("BAR_TAB_NAME"), header.barTabName);
        f.emplace_back(QStringLiteral("LAST_UPDATE"), stamp);
        // CHECK_ID is taken from the insert as the new check's number. That number is then used by
        // the log row, the line rows and the token.
        const db::InsertResult master = d.insert(QStringLiteral("GUEST_CHECK_MASTER"), f, QStringLiteral("CHECK_ID"));
        if (!master.ok()) {
            out.message = master.status.message;
            return false;
        }
        out.checkId = master.key;
        // Chained with &&, so the first step that fails stops the rest. Its message stays in
        // out.message, and returning false rolls the whole check back.
        return insertOperation(d, header.userId, kNewCheckAction.toString(), QString::number(out.checkId), header.now,
                               &out.message) &&
               insertLines(d, out.checkId, lines, QDateTime(), &out.message) &&
               recordCheckToken(d, token, out.checkId, &out.message);
    });
    // The answer was lost, or the write failed on a connection that still
    // stands (the token may be stored by an earlier try of the same order):
    // the token says. A connection lost inside the transaction stored
    // nothing, and the server is not asked again at once.
    if (status.unknown || (!status.ok && db.isOpen())) {
        // Asked on db, outside the finished transaction. A check with this token means it was
        // stored, by this write or an earlier try, so its number is reported and foundByToken is
        // set.
        const TokenLookup found = findCheckToken(db, token);
        if (found.checkId) {
            out.kind = StoredCheckOutcome::Kind::Stored;
            out.checkId = *found.checkId;
            out.stamp = stamp;
            out.foundByToken = true;
            out.message.clear();
            return out;
        }
        // Only an unanswered lookup after a lost answer is Unknown. If the lookup answered and
        // found no check, nothing was stored, and the result is reported as a failure below.
        if (status.unknown && !found.answered) {
            out.kind = StoredCheckOutcome::Kind::Unknown;
            out.message = status.message;
            out.checkId = 0;
            return out;
        }
    }
    if (!status.ok) {
        out.kind = StoredCheckOutcome::Kind::Failed;
        // A message set by a step inside the transaction is kept over the transaction's own
        // message.
        if (out.message.isEmpty()) out.message = status.message;
        out.checkId = 0;
        return out;
    }
    out.kind = StoredCheckOutcome::Kind::Stored;
    out.stamp = stamp;
    return out;
}

StoredCheckOutcome rewriteRecalledCheck(db::Database& db, qint64 checkId, const CheckStamp& expectedStamp,
                                        const CheckHeader& header, const CheckLines& lines)
{
    StoredCheckOutcome out;
    out.checkId = checkId;
    // Starts as Failed, so any early false inside the transaction that sets no kind is reported as
    // Failed.
    out.kind = StoredCheckOutcome::Kind::Failed;
    const QString token = header.token.isEmpty() ? newCheckToken() : header.token;
    bool foundBefore = false;
    const db::Status status = db.transaction([&](db::Database& d) {
        // Tried before with its answer lost: already written.
        const TokenLookup tried = findCheckToken(d, token);
        // If the token cannot be looked up, the rewrite is aborted rather than risking a second
        // write.
        if (!tried.answered) return false;
        // The token is already on this check, so an earlier try of this rewrite committed.
        // Returning true commits nothing new. A token found on another check does not stop the
        // rewrite.
        if (tried.checkId == checkId) {
            foundBefore = true;
            return true;
        }
        // Only the check as it was recalled may be rewritten. The stamp is
        // read with the row locked (SQLite's writer holds the database from
        // the start of the transaction), so nobody changes it in between.
        const CheckStamp now = readCheckStamp(d, checkId, true);
        if (now.isEmpty()) {
            out.kind = StoredCheckOutcome::Kind::Missing;
            return false;
        }
        const db::Result state =
            d.query(QStringLiteral("SELECT CLOSED, VOID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
        if (!state.ok() || state.empty()) return false;
        // CLOSED is checked before the stamp, so a settled check reports Closed even when its
        // stamp also changed. A stamp mismatch reports Voided when VOID is set, and Changed
        // otherwise.
        if (state.first()->yesNo(u"CLOSED")) {
            out.kind = StoredCheckOutcome::Kind::Closed;
            return false;
        }
        if (now != expectedStamp) {
            out.kind =
                state.first()->yesNo(u"VOID") ? StoredCheckOutcome::Kind::Voided : StoredCheckOutcome::Kind::Changed;
            return false;
        }
        const db::Result previous =
            d.query(QStringLiteral("SELECT LAST_UPDATE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
        std::optional<QDateTime> before;
        // A failed read or a null LAST_UPDATE leaves before empty, so the new stamp is simply now
        // to the second.
        if (previous.ok() && !previous.empty() && !previous.first()->isNull(u"LAST_UPDATE"))
            before = previous.first()->dateTime(u"LAST_UPDATE");
        out.stamp = nextStamp(before, header.now);
        // The WHERE clause repeats the open-check condition. If the check is closed between the
        // read and the update, no row matches, and that is reported as Closed below.
        const db::ExecResult updated = d.exec(
            QStringLiteral(
                "UPDATE GUEST_CHECK_MASTER SET DATE = ?, USER_ID = ?, CUSTOMER_ID = ?, SUB_TOTAL = ?, GUESTS = ?, "
                "TAX = ?, TRANSACTION_TYPE = ?, LAST_UPDATE = ? WHERE CHECK_ID = ? AND (CLOSED = FALSE OR CLOSED IS "
                "NULL)"),
            {header.now, header.userId, header.customerId, money(lines.totals().subtotal.roundedToCent()),
             header.guests, money(lines.totals().tax.roundedToCent()), QStringLiteral(" "), out.stamp, checkId});
        if (!updated.ok()) {
            out.message = updated.status.message;
            return false;
        }
        if (updated.rowsAffected != 1) {
            out.kind = StoredCheckOutcome::Kind::Closed;
            return false;
        }
        // All line rows are deleted and written again from the screen's lines, each with
        // CHECK_TIME set to header.now. Then the log row and the token are written, with the first
        // failure rolling everything back.
        const db::ExecResult removed =
            d.exec(QStringLiteral("DELETE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {checkId});
        if (!removed.ok()) {
            out.message = removed.status.message;
            return false;
        }
        return insertLines(d, checkId, lines, header.now, &out.message) &&
               insertOperation(d, header.userId, kNewCheckAction.toString(), QString::number(checkId), header.now,
                               &out.message) &&
               recordCheckToken(d, token, checkId, &out.message);
    });
    if (status.ok) {
        out.kind = StoredCheckOutcome::Kind::Stored;
        out.foundByToken = foundBefore;
    } else if (status.unknown) {
        const TokenLookup found = findCheckToken(db, token);
        if (found.checkId == checkId) {
            out.kind = StoredCheckOutcome::Kind::Stored;
            out.foundByToken = true;
            out.message.clear();
        } else if (found.answered) {
            out.kind = StoredCheckOutcome::Kind::Failed;
            out.message = status.message;
        } else {
            out.kind = StoredCheckOutcome::Kind::Unknown;
            out.message = status.message;
        }
    } else if (out.kind == StoredCheckOutcome::Kind::Failed && out.message.isEmpty()) {
        out.message = status.message;
    }
    return out;
}

std::vector<GuestCheckLine> mergeAfterChange(const CheckLines& onScreen, std::vector<GuestCheckLine> storedNow)
{
    // storedBefore counts the stored lines on the screen. shift is how many stored lines were
    // added (or, when negative, removed) on another terminal since.
    int storedBefore = 0;
    for (const GuestCheckLine& l : onScreen.lines())
        if (l.color == LineColor::Stored) ++storedBefore;
    const int shift = static_cast<int>(storedNow.size()) - storedBefore;
    std::vector<GuestCheckLine> out = std::move(storedNow);
    for (GuestCheckLine line : onScreen.lines()) {
        if (line.color == LineColor::Stored) continue;
        bool ok = false;
        const int bound = line.boundItem.toInt(&ok);
        // Only bound items above storedBefore follow the shift. For example, with 3 stored lines
        // on screen and 5 now, a new line bound to 4 becomes bound to 6, while one bound to 2
        // stays at 2.
        if (ok && bound > storedBefore) line.boundItem = QString::number(bound + shift);
        // The appended lines are marked New, while the stored lines keep the colors they were
        // given.
        line.color = LineColor::New;
        out.push_back(std::move(line));
    }
    return out;
}

std::optional<QString> nextOrderType(db::Database& db, const QString& current)
{
    const db::Result r = db.query(
        QStringLiteral("SELECT ORDER_TYPE FROM ORDER_TYPES WHERE DISABLED = ? ORDER BY POSITION ASC"), {false});
    if (!r.ok() || r.empty()) return std::nullopt;
    // For example, with enabled types A, B, C, current B gives C, and both C and an unknown type
    // give A. When a type appears twice, its first row decides.
    for (int i = 0; i + 1 < r.size(); ++i)
        if (r.rows[static_cast<size_t>(i)].text(u"ORDER_TYPE") == current)
            return r.rows[static_cast<size_t>(i) + 1].text(u"ORDER_TYPE");
    return r.rows.front().text(u"ORDER_TYPE");
}

}  // namespace tamzo::orders
