#pragma once
// A page of stored checks as the check lists show it (the open-check list,
// voids, settlement, split and reprint): five a page, in check number order,
// each row a check number and the two-line caption of its details button.
// Only the count and the page asked for are read from the database.

#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <functional>
#include <vector>

namespace tamzo::orders {

inline constexpr int kChecksAPage = 5;       // rows 1 … 5
inline constexpr int kCheckFilterCount = 7;  // btnQuery(0) … btnQuery(6)

// One filter button of a check list: its caption and the filter text it lists
// with. The lists share the filter texts; each has its own captions.
struct CheckFilter {
    QString caption;     // "All Orders", "Dine-In", …, "MY ORDERS"
    QString filterText;  // "ALL_CHECKS", "DINE IN", …, "MY-ORDERS"
};

// One listed check: the check both buttons of the row carry and the caption
// of its details button.
struct CheckListRow {
    qint64 checkId = 0;
    QString caption;
};

struct CheckListPage {
    int checkCount = 0;                                 // checks the condition finds
    int page = 1;                                       // the page shown, within 1 … pageCount
    int pageCount = 1;                                  // checkCount / 5 rounded up, at least 1
    QString pageLabel = QStringLiteral("Page 1 Of 1");  // lblOpenChecksPage
    std::vector<CheckListRow> rows;                     // at most five
};

// The number of pages for a number of checks: five a page, at least one.
int checkPageCount(int checkCount);
// A page of that many checks without its rows: the count, the page asked for
// kept within 1 … the page count, and its label.
CheckListPage checkListPageOf(int checkCount, int page);

// DATE as the lists and the details panels write it: "3/14/2024 6:05:12 PM".
QString checkDateText(const QDateTime& date);

// "Order ID: <id> -- Entered On: <date>", the line break, then
// " Subtotal: <money> + Tax: <money>  =   Total: <money>".
QString checkListCaption(qint64 checkId, const QDateTime& date, Money subtotal, Money tax, QChar lineBreak);

// The page `page` (kept within 1 … the page count) of the GUEST_CHECK_MASTER
// rows that `condition` selects: empty, or " WHERE …" with ? for each value of
// `params`, which are bound, never spliced. The captions break their lines with
// `lineBreak`. A failed read lists nothing on page 1.
CheckListPage readCheckListPage(db::Database& db, const QString& condition, db::Params params, int page,
                                QChar lineBreak);
// The same page with captions of a list's own: `caption` makes each from its
// row, which holds CHECK_ID, DATE, SUB_TOTAL, TAX and `extraColumns` (", A, B").
CheckListPage readCheckListPage(db::Database& db, const QString& condition, db::Params params, int page,
                                const QString& extraColumns, const std::function<QString(const db::Row&)>& caption);

}  // namespace tamzo::orders
