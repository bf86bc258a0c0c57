/*
 * Lists open checks a page at a time, reads a stored check back for recall or for the details
 * panel, and computes a change stamp for a check. listOpenChecks turns a filter into a WHERE
 * clause and leaves counting and paging to readCheckListPage. readStoredCheck reads the master row
 * joined with its server, then the detail rows, and stamps exactly the rows it loaded.
 * readCheckStamp later recomputes the same digest, optionally under a row lock, so a writer can
 * see whether the check changed since recall.
 */
#include "orders/service/openchecks.h"

#include "schema/schema.h"

#include <QtCore/QCryptographicHash>

#include <utility>

namespace tamzo::orders {

namespace openchecks_detail {

// These two must equal the filter texts in checkFilters. Every other filter text is matched
// against ORDER_TYPE.
constexpr QStringView kAllChecks = u"ALL_CHECKS";
constexpr QStringView kMyOrders = u"MY-ORDERS";

// A line of a stored check from a GUEST_CHECK_DETAILS row: the text, the price
// and the tax as stored (absent when null).
GuestCheckLine storedLine(const db::Row& row)
{
    GuestCheckLine line;
    line.text = row.text(u"ITEM_NAME");
    // A null PRICE or TAX leaves that field unset rather than zero.
    if (!row.isNull(u"PRICE")) line.price = row.money(u"PRICE");
    if (!row.isNull(u"TAX")) line.tax = row.money(u"TAX");
    return line;
}

std::vector<db::Row> detailRows(db::Database& db, qint64 checkId)
{
    db::Result r =
        db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"), {checkId});
    // A failed read looks the same as a check with no lines. A stamp built from it then covers
    // only the master row.
    if (!r.ok()) return {};
    return std::move(r.rows);
}

// The digest of a master row and its lines: every declared column, each value
// written in one canonical form per logical type, so the same row gives the
// same stamp whichever statement read it.
class StampWriter {
public:
    void table(const db::Row& row, QStringView tableName)
    {
        // Columns come from the schema, not from the row, so column order in the SELECT does not
        // matter. Joined extras such as FIRST_NAME are left out. An unknown table adds nothing,
        // not even the separator.
        const schema::Table* t = schema::findTable(tableName);
        if (!t) return;
        for (const schema::Column& c : t->columns) value(row, c);
        // The separator marks where each row ends, so a value cannot slide from one row into the
        // next.
        field('|', {});
    }
    // The hex of a SHA-256 digest, 64 characters.
    CheckStamp result() const { return hash_.result().toHex(); }

private:
    void field(char tag, const QByteArray& bytes)
    {
        // Each field is written as a tag byte, the decimal length, ':' and the bytes. This keeps
        // "ab","c" (t2:ab t1:c) apart from "a","bc" (t1:a t2:bc).
        hash_.addData(QByteArrayView(&tag, 1));
        const QByteArray length = QByteArray::number(bytes.size()) + ':';
        hash_.addData(length);
        hash_.addData(bytes);
    }
    void value(const db::Row& row, const schema::Column& c)
    {
        using enum schema::ColumnType;
        if (row.isNull(c.name)) {
            // Null has its own tag, so it differs from empty text, which is written as t0:.
            field('0', {});
            return;
        }
        switch (c.type) {
        case Counter:
        case Integer: field('i', QByteArray::number(row.integer(c.name))); break;
        // Seventeen significant digits let each double be written back exactly, so two reads of
        // the same value give the same text.
        case Number: field('n', QByteArray::number(row.number(c.name), 'g', 17)); break;
        // Money is hashed through its raw integer, so no decimal formatting comes into it.
        case Money: field('m', QByteArray::number(static_cast<qlonglong>(row.money(c.name).raw()))); break;
        case Text:
        case Memo: field('t', row.text(c.name).toUtf8()); break;
        case YesNo: field('b', row.yesNo(c.name) ? "1" : "0"); break;
        case DateTime: field('d', row.dateTime(c.name).toString(Qt::ISODateWithMs).toUtf8()); break;
        }
    }
    QCryptographicHash hash_{QCryptographicHash::Sha256};
};

CheckStamp stampOf(const db::Row& master, const std::vector<db::Row>& lines)
{
    StampWriter w;
    // The master row goes first, then the lines in the order given, which is ID order from
    // detailRows.
    w.table(master, u"GUEST_CHECK_MASTER");
    for (const db::Row& line : lines) w.table(line, u"GUEST_CHECK_DETAILS");
    return w.result();
}

std::optional<QString> textOrAbsent(const db::Row& row, QStringView column)
{
    if (row.isNull(column)) return std::nullopt;
    return row.text(column);
}

}  // namespace openchecks_detail

// ---- filters --------------------------------------------------------------------

const std::array<CheckFilter, kCheckFilterCount>& checkFilters()
{
    // Built once on first use. The array order is the button index.
    static const std::array<CheckFilter, kCheckFilterCount> filters = {{
        {QStringLiteral("All Orders"), QStringLiteral("ALL_CHECKS")},
        {QStringLiteral("Dine-In"), QStringLiteral("DINE IN")},
        {QStringLiteral("Drive Thru"), QStringLiteral("DRIVE-THRU")},
        {QStringLiteral("Bar Tab"), QStringLiteral("BAR TAB")},
        {QStringLiteral("Delivery"), QStringLiteral("DELIVERY")},
        {QStringLiteral("Quick Serve"), QStringLiteral("QUICK SERVE")},
        {QStringLiteral("MY ORDERS"), QStringLiteral("MY-ORDERS")},
    }};
    return filters;
}

QString filterOfButton(int index)
{
    // Out-of-range indexes, negative or 7 and above, give an empty text.
    if (index < 0 || index >= kCheckFilterCount) return {};
    return checkFilters()[static_cast<size_t>(index)].filterText;
}

int buttonOfFilter(const QString& filterText)
{
    const auto& filters = checkFilters();
    // A linear, exact and case-sensitive search; "dine in" gives -1.
    for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i].filterText == filterText) return static_cast<int>(i);
    return -1;
}

// ---- the listing ----------------------------------------------------------------

QString openCheckCaption(qint64 checkId, const QDateTime& date, Money subtotal, Money tax)
{
    // "\r" is the line break that the open-check list's captions use.
    return checkListCaption(checkId, date, subtotal, tax, u'\r');
}

OpenCheckPage listOpenChecks(db::Database& db, const QString& filterText, int currentPage, qint64 userId,
                             bool unvoidedOnly)
{
    // Nothing listed: "Page 1 Of 1", and the page starts over at 1.
    OpenCheckPage page;
    // An unknown filter returns the default page without touching the database.
    if (buttonOfFilter(filterText) < 0) return page;
    page.knownFilter = true;

    QString condition = QStringLiteral(" WHERE CLOSED = FALSE");
    if (unvoidedOnly) condition += QStringLiteral(" AND VOID = FALSE");
    db::Params params;
    if (filterText == openchecks_detail::kMyOrders) {
        condition += QStringLiteral(" AND USER_ID = ?");
        params.push_back(userId);
    } else if (filterText != openchecks_detail::kAllChecks) {
        condition += QStringLiteral(" AND ORDER_TYPE = ?");
        // The filter text is bound as a parameter, not spliced into the SQL, and must equal the
        // stored ORDER_TYPE, for example "DINE IN".
        params.push_back(filterText);
    }
    // Only the base part is assigned, so knownFilter set above survives.
    static_cast<CheckListPage&>(page) = readCheckListPage(db, condition, std::move(params), currentPage, u'\r');
    page.showForward = page.checkCount > 0;
    return page;
}

OpenCheckPage get_all_checks(db::Database& db, const QString& filterText, int currentPage, qint64 userId)
{
    return listOpenChecks(db, filterText, currentPage, userId, false);
}

// ---- a stored check ----------------------------------------------------------------

bool isGeneralCustomer(qint64 customerId)
{
    // Customer ids 1, 2 and 3 are the only general customers.
    return customerId >= 1 && customerId <= 3;
}

std::optional<QString> generalCustomerName(qint64 customerId)
{
    if (!isGeneralCustomer(customerId)) return std::nullopt;
    return kGeneralCustomer;
}

QString serverNameOf(const QString& firstName, const QString& lastName)
{
    // "Maria", "Lopez" gives "Maria L.". An empty last name gives "Maria .".
    return firstName + u' ' + lastName.left(1) + u'.';
}

// Recall's query: the master row joined with its user, every master column so
// that the stamp covers the row as read.
namespace {

std::optional<db::Row> readMasterJoined(db::Database& db, qint64 checkId, bool serverMayBeGone)
{
    // GUEST_CHECK_MASTER.* makes every master column available to the stamp. A LEFT join keeps a
    // check whose USERS row is gone, with null names. An INNER join drops it. %1 is only ever one
    // of the two literals.
    const db::Result r = db.query(
        QStringLiteral("SELECT GUEST_CHECK_MASTER.*, USERS.FIRST_NAME AS FIRST_NAME, USERS.LAST_NAME AS LAST_NAME "
                       "FROM GUEST_CHECK_MASTER %1 JOIN USERS ON USERS.USER_ID = GUEST_CHECK_MASTER.USER_ID "
                       "WHERE GUEST_CHECK_MASTER.CHECK_ID = ?")
            .arg(serverMayBeGone ? QStringLiteral("LEFT") : QStringLiteral("INNER")),
        {checkId});
    // A failed query and a missing check both give nullopt.
    if (!r.ok() || r.empty()) return std::nullopt;
    return r.rows.front();
}

}  // namespace

std::optional<db::Row> readMasterWithUser(db::Database& db, qint64 checkId)
{
    return readMasterJoined(db, checkId, false);
}

std::optional<db::Row> readMasterAndServer(db::Database& db, qint64 checkId)
{
    return readMasterJoined(db, checkId, true);
}

QString serverNameOfRow(const db::Row& row)
{
    // Empty only when both names are null. If just one is null, the other still goes into
    // serverNameOf.
    if (row.isNull(u"FIRST_NAME") && row.isNull(u"LAST_NAME")) return {};
    return serverNameOf(row.text(u"FIRST_NAME"), row.text(u"LAST_NAME"));
}

std::optional<StoredCheck> readStoredCheck(db::Database& db, qint64 checkId)
{
    const std::optional<db::Row> master = readMasterWithUser(db, checkId);
    if (!master) return std::nullopt;
    // The master row and the lines are read by two separate queries.
    const std::vector<db::Row> rows = openchecks_detail::detailRows(db, checkId);

    StoredCheck check;
    check.checkId = master->integer(u"CHECK_ID");
    check.date = master->dateTime(u"DATE");
    check.customerId = master->integer(u"CUSTOMER_ID");
    check.firstName = master->text(u"FIRST_NAME");
    check.lastName = master->text(u"LAST_NAME");
    check.terminalId = openchecks_detail::textOrAbsent(*master, u"TERMINAL_ID");
    check.guests = static_cast<int>(master->integer(u"GUESTS"));
    check.table = openchecks_detail::textOrAbsent(*master, u"TABLE_STRING");
    check.subtotal = master->money(u"SUB_TOTAL");
    check.tax = master->money(u"TAX");
    check.orderType = master->text(u"ORDER_TYPE");
    check.closed = master->yesNo(u"CLOSED");
    check.voided = master->yesNo(u"VOID");

    check.lines.reserve(rows.size());
    for (const db::Row& row : rows) {
        GuestCheckLine line = openchecks_detail::storedLine(row);
        line.itemType = row.text(u"ITEM_TYPE");
        // LIST_INDEX and BOUND_ITEM are stored as integers but kept on the line as decimal text.
        // Null leaves them unset.
        if (!row.isNull(u"LIST_INDEX")) line.itemId = QString::number(row.integer(u"LIST_INDEX"));
        if (!row.isNull(u"BOUND_ITEM")) line.boundItem = QString::number(row.integer(u"BOUND_ITEM"));
        line.takeOut = row.text(u"TAKE_OUT");
        line.taxRate = row.text(u"TAX_TYPE");
        line.color = LineColor::Stored;
        check.lines.push_back(std::move(line));
    }
    // The stamp is taken from the same rows that built the check, so it describes exactly what
    // recall loaded.
    check.stamp = openchecks_detail::stampOf(*master, rows);
    return check;
}

CheckStamp readCheckStamp(db::Database& db, qint64 checkId, bool lockForUpdate)
{
    QString sql = QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?");
    // FOR UPDATE is added only on PostgreSQL. Every other engine gets a plain read.
    if (lockForUpdate && db.engine() == db::Engine::PostgreSQL) sql += QStringLiteral(" FOR UPDATE");
    const db::Result master = db.query(sql, {checkId});
    // A failed read and a missing check both give an empty stamp.
    if (!master.ok() || master.empty()) return {};
    return openchecks_detail::stampOf(master.rows.front(), openchecks_detail::detailRows(db, checkId));
}

// ---- the "Guest Check Details" panel -----------------------------------------------

CheckDetails readCheckDetails(db::Database& db, qint64 checkId)
{
    CheckDetails details;
    details.checkId = checkId;
    CheckLines lines;
    // The lines are read before the master row, so they are shown even when the master row is
    // gone.
    for (const db::Row& row : openchecks_detail::detailRows(db, checkId))
        lines.append(openchecks_detail::storedLine(row));
    details.lines = lines.lines();
    details.totals = lines.totals();

    const std::optional<db::Row> master = readMasterWithUser(db, checkId);
    // Without a master row, found stays false and every label stays empty, but the lines and
    // totals are still filled.
    if (!master) return details;
    details.found = true;
    details.checkIdText = QString::number(master->integer(u"CHECK_ID"));
    details.serverName = serverNameOf(master->text(u"FIRST_NAME"), master->text(u"LAST_NAME"));
    details.guests = static_cast<int>(master->integer(u"GUESTS"));
    details.guestsText = QString::number(details.guests);
    details.table = master->text(u"TABLE_STRING");
    details.orderType = master->text(u"ORDER_TYPE");
    details.location = master->text(u"TERMINAL_ID");
    // The discount label is always "$0.00" for a found check.
    details.discount = QStringLiteral("$0.00");
    details.customerId = master->integer(u"CUSTOMER_ID");
    return details;
}

std::optional<std::vector<GuestCheckLine>> readStoredLines(db::Database& db, qint64 checkId, bool archived)
{
    const db::Result r = db.query(
        archived
            ? QStringLiteral(
                  "SELECT ITEM_NAME, PRICE, TAX FROM GUEST_CHECK_DETAILS_CLOSED WHERE CHECK_ID = ? ORDER BY ID ASC")
            : QStringLiteral(
                  "SELECT ITEM_NAME, PRICE, TAX FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"),
        {checkId});
    // Unlike detailRows, a failed read here is reported as nullopt rather than as an empty list.
    if (!r.ok()) return std::nullopt;
    std::vector<GuestCheckLine> lines;
    for (const db::Row& row : r.rows) lines.push_back(openchecks_detail::storedLine(row));
    return lines;
}

}  // namespace tamzo::orders
