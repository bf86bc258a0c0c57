#pragma once
// The reprint screen's data without its widgets: the seven filters over every
// stored check (open and settled), pages of five read a page at a time, and a
// check's details as the screen shows them before printing.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/checklist.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tamzo::receipts {

// The seven filters in button order (index = btnQuery's index): "ALL CHECKS",
// "DINE IN", …, "MY ORDERS" over the open-check list's filter texts.
const std::array<orders::CheckFilter, orders::kCheckFilterCount>& reprintFilters();

// One listed check; its caption breaks its lines with "\n".
using ReprintRow = orders::CheckListRow;
using ReprintPage = orders::CheckListPage;

// The checks of filter button `filter` (0 to 6), open and settled, in check
// number order; "MY-ORDERS" lists the checks of userId. The page is kept
// within 1 … the page count. An unknown filter lists nothing.
ReprintPage listReprintChecks(db::Database& db, int filter, int page, qint64 userId);

// A stored check as the details panel shows it.
struct ReprintDetails {
    qint64 checkId = 0;
    QDateTime date;
    QString table;       // TABLE_STRING (empty when null)
    QString guests;      // GUESTS as text (empty when null)
    QString orderType;   // ORDER_TYPE
    QString serverName;  // "First L."; empty when the server is not on file
    Money subtotal;
    Money tax;
    // ITEM_NAME and PRICE of each line, in the order they were written.
    std::vector<std::pair<QString, Money>> lines;

    Money total() const { return subtotal + tax; }
};
// nullopt when the check is not in GUEST_CHECK_MASTER.
std::optional<ReprintDetails> readReprintDetails(db::Database& db, qint64 checkId);

}  // namespace tamzo::receipts
