#include "receipts/service/reprint.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace tamzo::receipts {

namespace reprint_detail {

// The condition of a filter and its value; nullopt for an unknown filter.
std::optional<std::pair<QString, QVariant>> condition(int filter, qint64 userId)
{
    switch (filter) {
    case 0: return std::pair<QString, QVariant>{QString(), QVariant()};
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return std::pair<QString, QVariant>{QStringLiteral(" WHERE ORDER_TYPE = ?"),
                                            reprintFilters()[static_cast<size_t>(filter)].filterText};
    case 6: return std::pair<QString, QVariant>{QStringLiteral(" WHERE USER_ID = ?"), QVariant(userId)};
    default: return std::nullopt;
    }
}

}  // namespace reprint_detail

const std::array<ReprintFilter, kReprintFilterCount>& reprintFilters()
{
    static const std::array<ReprintFilter, kReprintFilterCount> filters = {{
        {QStringLiteral("ALL CHECKS"), QStringLiteral("ALL_CHECKS")},
        {QStringLiteral("DINE IN"), QStringLiteral("DINE IN")},
        {QStringLiteral("DRIVE-THRU"), QStringLiteral("DRIVE-THRU")},
        {QStringLiteral("BAR TAB"), QStringLiteral("BAR TAB")},
        {QStringLiteral("DELIVERY"), QStringLiteral("DELIVERY")},
        {QStringLiteral("QUICK SERVE"), QStringLiteral("QUICK SERVE")},
        {QStringLiteral("MY ORDERS"), QStringLiteral("MY-ORDERS")},
    }};
    return filters;
}

int reprintPageCount(int checkCount)
{
    int pages = checkCount / kReprintChecksAPage;
    if (checkCount > kReprintChecksAPage && checkCount % kReprintChecksAPage != 0) ++pages;
    return std::max(1, pages);
}

QString reprintDateText(const QDateTime& date)
{
    if (!date.isValid()) return {};
    return QLocale::c().toString(date, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

QString reprintCheckCaption(qint64 checkId, const QDateTime& date, Money subtotal, Money tax)
{
    return QStringLiteral("Order ID: ") + QString::number(checkId) + QStringLiteral(" -- Entered On: ") + reprintDateText(date)
           + QLatin1Char('\n') + QStringLiteral(" Subtotal: ") + subtotal.toText() + QStringLiteral(" + Tax: ") + tax.toText()
           + QStringLiteral("  =   Total: ") + (subtotal + tax).toText();
}

ReprintPage listReprintChecks(db::Database& db, int filter, int page, qint64 userId)
{
    ReprintPage out;
    const auto where = reprint_detail::condition(filter, userId);
    if (!where) return out;
    db::Params params;
    if (where->second.isValid()) params.push_back(where->second);

    const db::Result count = db.query(QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER") + where->first, params);
    if (!count.ok() || count.empty()) return out;
    out.checkCount = static_cast<int>(count.first()->integer(u"N"));
    out.pageCount = reprintPageCount(out.checkCount);
    out.page = std::clamp(page, 1, out.pageCount);
    out.pageLabel = QStringLiteral("Page %1 Of %2").arg(out.page).arg(out.pageCount);
    if (out.checkCount == 0) return out;

    db::Params pageParams = params;
    pageParams.emplace_back(kReprintChecksAPage);
    pageParams.emplace_back((out.page - 1) * kReprintChecksAPage);
    const db::Result rows = db.query(QStringLiteral("SELECT CHECK_ID, DATE, SUB_TOTAL, TAX FROM GUEST_CHECK_MASTER") + where->first
                                         + QStringLiteral(" ORDER BY CHECK_ID ASC LIMIT ? OFFSET ?"),
                                     pageParams);
    if (!rows.ok()) return out;
    for (const db::Row& row : rows.rows) {
        const qint64 id = row.integer(u"CHECK_ID");
        out.rows.push_back({id, reprintCheckCaption(id, row.dateTime(u"DATE"), row.money(u"SUB_TOTAL"), row.money(u"TAX"))});
    }
    return out;
}

std::optional<ReprintDetails> readReprintDetails(db::Database& db, qint64 checkId)
{
    // A check whose server is no longer on file is still found.
    const std::optional<db::Row> m = db.queryRow(
        QStringLiteral("SELECT GUEST_CHECK_MASTER.DATE, GUEST_CHECK_MASTER.GUESTS, GUEST_CHECK_MASTER.TABLE_STRING, "
                       "USERS.FIRST_NAME, USERS.LAST_NAME, GUEST_CHECK_MASTER.CHECK_ID, GUEST_CHECK_MASTER.SUB_TOTAL, "
                       "GUEST_CHECK_MASTER.TAX, GUEST_CHECK_MASTER.ORDER_TYPE "
                       "FROM GUEST_CHECK_MASTER LEFT JOIN USERS ON USERS.USER_ID = GUEST_CHECK_MASTER.USER_ID "
                       "WHERE GUEST_CHECK_MASTER.CHECK_ID = ?"),
        {checkId});
    if (!m) return std::nullopt;
    ReprintDetails d;
    d.checkId = checkId;
    d.date = m->dateTime(u"DATE");
    d.table = m->text(u"TABLE_STRING");
    d.guests = m->isNull(u"GUESTS") ? QString() : QString::number(m->integer(u"GUESTS"));
    d.orderType = m->text(u"ORDER_TYPE");
    if (!m->isNull(u"FIRST_NAME") || !m->isNull(u"LAST_NAME"))
        d.serverName = m->text(u"FIRST_NAME") + u' ' + m->text(u"LAST_NAME").left(1) + u'.';
    d.subtotal = m->money(u"SUB_TOTAL");
    d.tax = m->money(u"TAX");

    const db::Result lines =
        db.query(QStringLiteral("SELECT ITEM_NAME, PRICE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"), {checkId});
    if (lines.ok())
        for (const db::Row& line : lines.rows) d.lines.emplace_back(line.text(u"ITEM_NAME"), line.money(u"PRICE"));
    return d;
}

}  // namespace tamzo::receipts
