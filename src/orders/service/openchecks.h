#pragma once
// The open-check list of the order screen without its widgets: the seven
// filters, one page of open checks with its two-line captions and page label,
// reading a stored check back (its master row with the server and its lines)
// for recall, the values of the "Guest Check Details" panel, and a change stamp
// with which the writer of a recalled check finds out whether another terminal
// changed the check after it was read.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/checklist.h"
#include "orders/service/guestcheck.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

namespace tamzo::orders {

// ---- filters --------------------------------------------------------------------

// The seven filters in button order (index = btnQuery's index).
const std::array<CheckFilter, kCheckFilterCount>& checkFilters();
// The filter text of btnQuery(index); empty for an index that is not 0 to 6.
QString filterOfButton(int index);
// The button index (0 to 6) of a filter text, or -1 for a text that is none of
// the seven (compared exactly).
int buttonOfFilter(const QString& filterText);

// ---- the listing ----------------------------------------------------------------

// One row of the list; its caption breaks its lines with "\r".
using OpenCheckRow = CheckListRow;

// One page of the open-check list.
struct OpenCheckPage : CheckListPage {
    bool knownFilter = false;  // false: the filter is none of the seven, nothing listed
    bool showForward = false;  // btnOpenChecksForward is shown (some check was found)
};

// One page of the open checks (CLOSED false; with unvoidedOnly VOID false as
// well) of a filter text, in check number order: the count and that page's
// rows are read from the database, not every check. "MY-ORDERS" lists the
// checks of userId. A page beyond the page count shows the last page (checks
// settled since the page was chosen); a page below 1 shows page 1; with
// nothing listed the page is 1. The forward button shows once a check is
// found. The caller remembers the returned page.
OpenCheckPage listOpenChecks(db::Database& db, const QString& filterText, int currentPage, qint64 userId,
                             bool unvoidedOnly);
// get_all_checks: the open-check list of the order screen (voided checks too).
OpenCheckPage get_all_checks(db::Database& db, const QString& filterText, int currentPage, qint64 userId);

// The caption of one check in the list (lines broken with "\r").
QString openCheckCaption(qint64 checkId, const QDateTime& date, Money subtotal, Money tax);

// ---- a stored check ----------------------------------------------------------------

// The default customers 1, 2 and 3 stand for no real customer.
bool isGeneralCustomer(qint64 customerId);
// "General Customer" for customers 1, 2 and 3; nullopt otherwise (the customer
// name shown keeps its text).
std::optional<QString> generalCustomerName(qint64 customerId);
// The server as the panels show it: first name, a space, the last name's
// initial and ".".
QString serverNameOf(const QString& firstName, const QString& lastName);

// A check's change stamp: a digest over every column of its GUEST_CHECK_MASTER
// row and every column of its GUEST_CHECK_DETAILS rows (in ID order). Any write
// to the check (a recall finished again, settlement, a void, a split, another
// line) changes it. Empty when the check is not in GUEST_CHECK_MASTER.
using CheckStamp = QByteArray;

// The master row joined with its user (found whether the check is closed or
// not) and its lines, as recall loads them.
struct StoredCheck {
    qint64 checkId = 0;
    QDateTime date;
    qint64 customerId = 0;
    QString firstName;
    QString lastName;
    std::optional<QString> terminalId;  // absent when null
    int guests = 0;
    std::optional<QString> table;  // TABLE_STRING; absent when null
    Money subtotal;
    Money tax;
    QString orderType;
    bool closed = false;  // settled: recalled for viewing only
    bool voided = false;
    // In ID order, all Stored (red): text ITEM_NAME, price PRICE, tax TAX as
    // stored, ITEM_TYPE, item id LIST_INDEX, BOUND_ITEM, TAKE_OUT, tax rate
    // TAX_TYPE; route class and printer empty.
    std::vector<GuestCheckLine> lines;
    // The check as it was read; compare with readCheckStamp() before
    // rewriting it.
    CheckStamp stamp;

    QString serverName() const { return serverNameOf(firstName, lastName); }  // "Maria L."
    QString checkIdText() const { return QString::number(checkId); }
};

// Recall's reading of check `checkId`: nullopt when there is no master row for
// it, or its user is gone (the join finds nothing).
std::optional<StoredCheck> readStoredCheck(db::Database& db, qint64 checkId);
// The check's GUEST_CHECK_MASTER row, every column, with its server's
// FIRST_NAME and LAST_NAME; nullopt when the check or its server is not on
// file or the read failed.
std::optional<db::Row> readMasterWithUser(db::Database& db, qint64 checkId);
// The same row for a check whose server may be gone (settling, reprinting):
// FIRST_NAME and LAST_NAME are then null; nullopt when the check is not on
// file or the read failed.
std::optional<db::Row> readMasterAndServer(db::Database& db, qint64 checkId);
// "First L." of such a row; empty when its server is not on file.
QString serverNameOfRow(const db::Row& row);

// The stamp of the check as it is now (empty when the check is gone). Inside
// the writer's transaction pass lockForUpdate: on PostgreSQL the master row is
// then locked until the transaction ends, so no other terminal can change the
// check between the comparison and the rewrite (SQLite's writer already holds
// the database's write lock from the start of the transaction).
CheckStamp readCheckStamp(db::Database& db, qint64 checkId, bool lockForUpdate = false);

// ---- the "Guest Check Details" panel -----------------------------------------------

// What the details button of a row shows. The lines are read even when the
// master row is gone (its lines may still be there).
struct CheckDetails {
    qint64 checkId = 0;
    bool found = false;  // false: "An Error Has Occurred. This check is no longer in the database!"
    // Text ITEM_NAME, price PRICE, tax TAX as stored; in ID order.
    std::vector<GuestCheckLine> lines;
    // lblSubtotal_Edit, lblTax_Edit, lbltotal_Edit: from the lines, as the
    // guest check's totals are.
    CheckTotals totals;

    // The labels (empty when the check was not found).
    QString checkIdText;  // lblCheckID_Recall
    QString serverName;   // lblServerName_Recall ("First L.")
    QString guestsText;   // lblGuests_Recall
    QString table;        // lblOrderTable_Recall (empty when null)
    QString orderType;    // lblOrderType_Recall
    QString location;     // lblLocation_Recall: TERMINAL_ID (empty when null)
    QString discount;     // "$0.00" when found
    int guests = 0;
    qint64 customerId = 0;
};

CheckDetails readCheckDetails(db::Database& db, qint64 checkId);

// A check's lines as the details panels show them (text ITEM_NAME, price
// PRICE, tax TAX as stored, in ID order), from GUEST_CHECK_DETAILS or, for an
// archived check, GUEST_CHECK_DETAILS_CLOSED; nullopt when the read failed.
std::optional<std::vector<GuestCheckLine>> readStoredLines(db::Database& db, qint64 checkId, bool archived = false);

inline const QString kCheckVanishedMessage =
    QStringLiteral("An Error Has Occurred. This check is no longer in the database!");
inline const QString kGeneralCustomer = QStringLiteral("General Customer");

}  // namespace tamzo::orders
