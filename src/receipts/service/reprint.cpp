/*
 * Turns the reprint screen's seven filter buttons into a WHERE clause and one bound value, then
 * leaves the paging to the open-check list's page reader. A check's details come from its master
 * row (with its server's fields) and its GUEST_CHECK_DETAILS lines in ID order.
 */
#include "receipts/service/reprint.h"

#include "orders/service/openchecks.h"

#include <utility>

namespace tamzo::receipts {

namespace reprint_detail {

// The condition of a filter and its value; nullopt for an unknown filter.
std::optional<std::pair<QString, QVariant>> condition(int filter, qint64 userId)
{
    // Filter 0 has no condition: an empty clause and an invalid QVariant, which listReprintChecks
    // reads as nothing to bind.
    switch (filter) {
    case 0: return std::pair<QString, QVariant>{QString(), QVariant()};
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        // Filters 1 to 5 match ORDER_TYPE against the filter text at the same index. For example,
        // filter 2 binds reprintFilters()[2].filterText; the caption plays no part.
        return std::pair<QString, QVariant>{QStringLiteral(" WHERE ORDER_TYPE = ?"),
                                            reprintFilters()[static_cast<size_t>(filter)].filterText};
    // Filter 6 binds the user id instead of a text.
    case 6: return std::pair<QString, QVariant>{QStringLiteral(" WHERE USER_ID = ?"), QVariant(userId)};
    default: return std::nullopt;
    }
}

}  // namespace reprint_detail

const std::array<orders::CheckFilter, orders::kCheckFilterCount>& reprintFilters()
{
    // This screen's captions over the open-check list's filters.
    static const std::array<orders::CheckFilter, orders::kCheckFilterCount> filters = [] {
        // The loop reads kCaptions at every index of out, so this list needs one caption per
        // filter, in button order.
        constexpr const char* kCaptions[] = {"ALL CHECKS", "DINE IN",     "DRIVE-THRU", "BAR TAB",
                                             "DELIVERY",   "QUICK SERVE", "MY ORDERS"};
        std::array<orders::CheckFilter, orders::kCheckFilterCount> out;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = {QString::fromLatin1(kCaptions[i]), orders::checkFilters()[i].filterText};
        return out;
    }();
    return filters;
}

ReprintPage listReprintChecks(db::Database& db, int filter, int page, qint64 userId)
{
    const auto where = reprint_detail::condition(filter, userId);
    // An unknown filter returns an empty page without a query.
    if (!where) return {};
    db::Params params;
    // Filter 0 runs with no parameters; every other filter binds exactly one.
    if (where->second.isValid()) params.push_back(where->second);
    // The newline is the separator placed between the lines of each row's caption.
    return orders::readCheckListPage(db, where->first, std::move(params), page, u'\n');
}

std::optional<ReprintDetails> readReprintDetails(db::Database& db, qint64 checkId)
{
    // A check whose server is no longer on file is still found.
    const std::optional<db::Row> m = orders::readMasterAndServer(db, checkId);
    if (!m) return std::nullopt;
    ReprintDetails d;
    d.checkId = checkId;
    d.date = m->dateTime(u"DATE");
    d.table = m->text(u"TABLE_STRING");
    // A null GUESTS stays empty rather than becoming "0", so a missing count shows blank.
    d.guests = m->isNull(u"GUESTS") ? QString() : QString::number(m->integer(u"GUESTS"));
    d.orderType = m->text(u"ORDER_TYPE");
    d.serverName = orders::serverNameOfRow(*m);
    d.subtotal = m->money(u"SUB_TOTAL");
    d.tax = m->money(u"TAX");

    const db::Result lines =
        db.query(QStringLiteral("SELECT ITEM_NAME, PRICE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"),
                 {checkId});
    // If the line query fails, the check is still returned, with an empty line list; subtotal and
    // tax still come from the master row.
    if (lines.ok())
        for (const db::Row& line : lines.rows) d.lines.emplace_back(line.text(u"ITEM_NAME"), line.money(u"PRICE"));
    return d;
}

}  // namespace tamzo::receipts
