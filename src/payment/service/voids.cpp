/*
 * Decides whether a check is voided and whether a user may still handle it, and lists, reads and
 * voids checks for the void screen. Every function takes the database handle and runs its own
 * queries, so nothing is shared between calls. A failed query counts as "no": not voided, no
 * manager right, no reasons, no check. mayHandleCheck combines the first two checks, and voidCheck
 * is the only function that writes.
 */
#include "payment/service/voids.h"

#include <algorithm>

namespace tamzo::payment {

// ---- voided checks and the manager override -------------------------------------

bool isVoided(db::Database& db, qint64 checkId)
{
    // Reads only the VOID flag; a failed query or a missing row both give false.
    const db::Result r = db.query(QStringLiteral("SELECT VOID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
    return r.ok() && !r.empty() && r.first()->yesNo(u"VOID");
}

bool mayHandleVoidedCheck(db::Database& db, qint64 userId)
{
    // A user can match several job-type rows, and only the first by JOB_ID decides the right.
    const db::Result r =
        db.query(QStringLiteral("SELECT JOB_TYPES.ALLOW_MANAGER_SCREEN AS ALLOW_MANAGER_SCREEN FROM JOB_TYPES "
                                "INNER JOIN USERS ON JOB_TYPES.JOB_TYPE = USERS.JOB_TYPE WHERE USERS.USER_ID = ? "
                                "ORDER BY JOB_TYPES.JOB_ID ASC"),
                 {userId});
    return r.ok() && !r.empty() && r.first()->yesNo(u"ALLOW_MANAGER_SCREEN");
}

bool mayHandleCheck(db::Database& db, qint64 checkId, qint64 userId)
{
    // The second query runs only for a voided check, because the || stops early. A missing check
    // reads as not voided, so it passes here.
    return !isVoided(db, checkId) || mayHandleVoidedCheck(db, userId);
}

orders::OpenCheckPage listUnvoidedOpenChecks(db::Database& db, const QString& filterText, int currentPage,
                                             qint64 userId)
{
    // showForward is recomputed from the total count. With five checks a page, six checks show the
    // forward button and exactly five do not.
    orders::OpenCheckPage page = orders::listOpenChecks(db, filterText, currentPage, userId, true);
    page.showForward = page.checkCount > orders::kChecksAPage;
    return page;
}

// ---- the void screen ----------------------------------------------------------------

QStringList readVoidReasons(db::Database& db)
{
    QStringList reasons;
    const db::Result r = db.query(QStringLiteral("SELECT VOID_REASON FROM VOID_REASONS ORDER BY ID ASC"));
    // On a failed query the screen gets an empty list, not an error.
    if (!r.ok()) return reasons;
    for (const db::Row& row : r.rows) reasons << row.text(u"VOID_REASON");
    return reasons;
}

QString voidReasonOf(const QString& typed, const QString& chosen)
{
    // Any non-empty typed text wins, even if it is only spaces.
    return typed.isEmpty() ? chosen : typed;
}

std::optional<VoidCheckDetails> readVoidCheck(db::Database& db, qint64 checkId)
{
    const db::Result master =
        db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
    // No lines are read when the master row is absent.
    if (!master.ok() || master.empty()) return std::nullopt;
    const db::Row& m = *master.first();
    VoidCheckDetails details;
    details.checkId = checkId;
    details.subtotal = m.money(u"SUB_TOTAL");
    details.tax = m.money(u"TAX");
    details.closed = m.yesNo(u"CLOSED");
    details.voided = m.yesNo(u"VOID");
    details.voidReason = m.text(u"VOID_REASON");
    const db::Result lines =
        db.query(QStringLiteral("SELECT ITEM_NAME, PRICE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"),
                 {checkId});
    // A failed lines query still returns the master details, just with no lines.
    if (lines.ok()) {
        for (const db::Row& row : lines.rows) {
            const Money price = row.money(u"PRICE");
            // A price of zero or less leaves priceText empty, so such lines show no amount.
            details.lines.push_back({row.text(u"ITEM_NAME"), price > Money() ? price.toText() : QString()});
        }
    }
    return details;
}

VoidOutcome voidCheck(db::Database& db, qint64 checkId, const QString& reason, qint64 userId)
{
    VoidOutcome out;
    const db::ExecResult r = db.exec(
        QStringLiteral("UPDATE GUEST_CHECK_MASTER SET VOID = ?, VOID_REASON = ?, VOIDED_BY = ? WHERE CHECK_ID = ?"),
        {true, reason, userId, checkId});
    if (!r.ok()) {
        out.kind = VoidOutcome::Kind::Failed;
        out.message = r.status.message;
    } else if (r.rowsAffected == 0) {
        out.kind = VoidOutcome::Kind::Missing;
    } else {
        out.kind = VoidOutcome::Kind::Voided;
    }
    return out;
}

}  // namespace tamzo::payment
