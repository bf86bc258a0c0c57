/*
 * Builds the paged check lists: it counts the GUEST_CHECK_MASTER rows a condition selects, keeps
 * the requested page within that count, then reads only that page's rows in check number order and
 * turns each into a caption. Both readCheckListPage overloads take that one path. The QChar one
 * passes checkListCaption as the caption maker, while the general one lets a list add columns and
 * write its own captions. checkListPageOf holds the page arithmetic, so lists that count their own
 * rows can reuse it.
 */
#include "orders/service/checklist.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace tamzo::orders {

int checkPageCount(int checkCount)
{
    // Divides rounding up, with a floor of one page: 0 checks give 1 page, 5 give 1, and 6 give 2.
    return std::max(1, (checkCount + kChecksAPage - 1) / kChecksAPage);
}

QString checkDateText(const QDateTime& date)
{
    if (!date.isValid()) return {};
    // The C locale keeps the digits and the AM/PM markers the same whatever the system locale is.
    return QLocale::c().toString(date, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

QString checkListCaption(qint64 checkId, const QDateTime& date, Money subtotal, Money tax, QChar lineBreak)
{
    return QStringLiteral("Order ID: ") + QString::number(checkId) + QStringLiteral(" -- Entered On: ") +
           checkDateText(date) + lineBreak + QStringLiteral(" Subtotal: ") + subtotal.toText() +
           QStringLiteral(" + Tax: ") + tax.toText() + QStringLiteral("  =   Total: ") + (subtotal + tax).toText();
}

CheckListPage readCheckListPage(db::Database& db, const QString& condition, db::Params params, int page,
                                QChar lineBreak)
{
    // Passes no extra columns, so each row holds only CHECK_ID, DATE, SUB_TOTAL and TAX.
    return readCheckListPage(db, condition, std::move(params), page, {}, [lineBreak](const db::Row& row) {
        return checkListCaption(row.integer(u"CHECK_ID"), row.dateTime(u"DATE"), row.money(u"SUB_TOTAL"),
                                row.money(u"TAX"), lineBreak);
    });
}

CheckListPage checkListPageOf(int checkCount, int page)
{
    CheckListPage out;
    out.checkCount = checkCount;
    out.pageCount = checkPageCount(checkCount);
    // 12 checks make 3 pages, so a request for page 7 shows page 3 and a request for page 0 shows
    // page 1.
    out.page = std::clamp(page, 1, out.pageCount);
    out.pageLabel = QStringLiteral("Page %1 Of %2").arg(out.page).arg(out.pageCount);
    return out;
}

CheckListPage readCheckListPage(db::Database& db, const QString& condition, db::Params params, int page,
                                const QString& extraColumns, const std::function<QString(const db::Row&)>& caption)
{
    CheckListPage out;
    const db::Result count =
        db.query(QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER") + condition, params);
    // A failed or empty count returns the default page, page 1 of 1 with no rows.
    if (!count.ok() || count.empty()) return out;
    out.checkCount = static_cast<int>(count.first()->integer(u"N"));
    // With no checks there is no page to read, so the second query is skipped.
    if (out.checkCount == 0) return out;

    out = checkListPageOf(out.checkCount, page);
    // LIMIT and OFFSET bind after the condition's own values, matching the order of ? in the SQL
    // text; page 3 skips 10 rows.
    params.emplace_back(kChecksAPage);
    params.emplace_back(kChecksAPage * (out.page - 1));
    const db::Result rows =
        db.query(QStringLiteral("SELECT CHECK_ID, DATE, SUB_TOTAL, TAX%1 FROM GUEST_CHECK_MASTER").arg(extraColumns) +
                     condition + QStringLiteral(" ORDER BY CHECK_ID ASC LIMIT ? OFFSET ?"),
                 params);
    // A failed page read keeps the count and the label but lists no rows.
    if (!rows.ok()) return out;
    for (const db::Row& row : rows.rows) out.rows.push_back({row.integer(u"CHECK_ID"), caption(row)});
    return out;
}

}  // namespace tamzo::orders
