#include "payment/service/voids.h"

#include <algorithm>

namespace tamzo::payment {

// ---- voided checks and the manager override -------------------------------------

bool isVoided(db::Database& db, qint64 checkId)
{
    const db::Result r = db.query(QStringLiteral("SELECT VOID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
    return r.ok() && !r.empty() && r.first()->yesNo(u"VOID");
}

bool mayHandleVoidedCheck(db::Database& db, qint64 userId)
{
    const db::Result r = db.query(QStringLiteral("SELECT JOB_TYPES.ALLOW_MANAGER_SCREEN AS ALLOW_MANAGER_SCREEN FROM JOB_TYPES "
                                                 "INNER JOIN USERS ON JOB_TYPES.JOB_TYPE = USERS.JOB_TYPE WHERE USERS.USER_ID = ? "
                                                 "ORDER BY JOB_TYPES.JOB_ID ASC"),
                                  {userId});
    return r.ok() && !r.empty() && r.first()->yesNo(u"ALLOW_MANAGER_SCREEN");
}

bool mayHandleCheck(db::Database& db, qint64 checkId, qint64 userId)
{
    return !isVoided(db, checkId) || mayHandleVoidedCheck(db, userId);
}

orders::OpenCheckPage listUnvoidedOpenChecks(db::Database& db, const QString& filterText, int currentPage, qint64 userId)
{
    orders::OpenCheckPage page;
    if (orders::buttonOfFilter(filterText) < 0) return page;
    page.knownFilter = true;

    QString sql = QStringLiteral("SELECT CHECK_ID, DATE, SUB_TOTAL, TAX FROM GUEST_CHECK_MASTER WHERE CLOSED = FALSE AND VOID = FALSE");
    db::Params params;
    if (filterText == QStringLiteral("MY-ORDERS")) {
        sql += QStringLiteral(" AND USER_ID = ?");
        params.push_back(userId);
    } else if (filterText != QStringLiteral("ALL_CHECKS")) {
        sql += QStringLiteral(" AND ORDER_TYPE = ?");
        params.push_back(filterText);
    }
    sql += QStringLiteral(" ORDER BY CHECK_ID ASC");
    const db::Result r = db.query(sql, params);
    if (!r.ok() || r.empty()) return page;

    page.checkCount = r.size();
    page.pageCount = std::max(1, (page.checkCount + orders::kChecksAPage - 1) / orders::kChecksAPage);
    page.page = std::clamp(currentPage, 1, page.pageCount);
    page.pageLabel = QStringLiteral("Page %1 Of %2").arg(page.page).arg(page.pageCount);
    page.showForward = page.checkCount > orders::kChecksAPage;
    const int first = orders::kChecksAPage * (page.page - 1);
    for (int i = first; i < page.checkCount && i < first + orders::kChecksAPage; ++i) {
        const db::Row& row = r.rows[static_cast<size_t>(i)];
        const qint64 id = row.integer(u"CHECK_ID");
        page.rows.push_back({id, orders::openCheckCaption(id, row.dateTime(u"DATE"), row.money(u"SUB_TOTAL"), row.money(u"TAX"))});
    }
    return page;
}

// ---- the void screen ----------------------------------------------------------------

QStringList readVoidReasons(db::Database& db)
{
    QStringList reasons;
    const db::Result r = db.query(QStringLiteral("SELECT VOID_REASON FROM VOID_REASONS ORDER BY ID ASC"));
    if (!r.ok()) return reasons;
    for (const db::Row& row : r.rows) reasons << row.text(u"VOID_REASON");
    return reasons;
}

QString voidReasonOf(const QString& typed, const QString& chosen)
{
    return typed.isEmpty() ? chosen : typed;
}

std::optional<VoidCheckDetails> readVoidCheck(db::Database& db, qint64 checkId)
{
    const db::Result master = db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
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
        db.query(QStringLiteral("SELECT ITEM_NAME, PRICE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"), {checkId});
    if (lines.ok()) {
        for (const db::Row& row : lines.rows) {
            const Money price = row.money(u"PRICE");
            details.lines.push_back({row.text(u"ITEM_NAME"), price > Money() ? price.toText() : QString()});
        }
    }
    return details;
}

VoidOutcome voidCheck(db::Database& db, qint64 checkId, const QString& reason, qint64 userId)
{
    VoidOutcome out;
    const db::ExecResult r =
        db.exec(QStringLiteral("UPDATE GUEST_CHECK_MASTER SET VOID = ?, VOID_REASON = ?, VOIDED_BY = ? WHERE CHECK_ID = ?"),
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

namespace voidCheckField {

QString appendDigit(const QString& field, int digit)
{
    if (digit < 0 || digit > 9 || field.size() > 5) return field;
    return field + QChar(u'0' + digit);
}

QString backspace(const QString& field)
{
    return field.left(std::max<qsizetype>(0, field.size() - 1));
}

std::optional<qint64> checkId(const QString& field)
{
    if (field.trimmed().isEmpty()) return std::nullopt;
    return orders::checkIdField::value(field);
}

}  // namespace voidCheckField

}  // namespace tamzo::payment
