#pragma once
// The statements behind the sales reports, one a report, written once for
// both engines: each takes the checks it reads (the live tables, not yet
// reset, or the archive) and, when asked, a period bound as two values
// (DATE from, DATE before). The database's report views are these statements
// over the live tables without a period; the reports and the admin tool run
// them with the period bound. A check counts as a sale when it is settled and
// not voided.

#include "core/db/database.h"

#include <QtCore/QString>

namespace tamzo::schema::reportsql {

// Sums of money stay whole numbers of ten-thousandths in both engines, counts
// and sums of whole numbers are integers.
QString sumMoney(const QString& expr, db::Engine e);
QString countOf(const QString& expr, db::Engine e);
QString sumInt(const QString& expr, db::Engine e);
// The hour of the day (0 to 23) of a date-time.
QString hourOf(const QString& expr, db::Engine e);
// Hours between two date-times, as a number.
QString hoursBetween(const QString& from, const QString& to, db::Engine e);

// The checks a statement reads. The archive's lines are read from their
// daily summary (SALES_SUMMARY_CLOSED), so a period of archived sales is
// whole days.
struct Scope {
    bool archive = false;  // GUEST_CHECK_MASTER_CLOSED and GUEST_CHECK_DETAILS_CLOSED
    bool period = false;   // DATE >= ? AND DATE < ?, bound after any other value
};
QString masterTable(Scope scope);
QString detailTable(Scope scope);

// One row: SumOfSUB_TOTAL, SumOfTAX, CountofCHECK_ID, SumOfDiscount, Total.
QString totals(db::Engine e, Scope scope);
// ITEM_TYPE, SumOfPRICE: the sales by line type.
QString itemTypes(db::Engine e, Scope scope);
// HOUR_OF_DAY, check_count, Total, guest_count: one row an hour with sales.
QString byHour(db::Engine e, Scope scope);
// LAST_NAME, FIRST_NAME, Total, check_count, guests_count, USER_ID: one row a
// server; a server no longer on file has empty names.
QString byServer(db::Engine e, Scope scope);
// TERMINAL_ID, Total, check_count, guests_count.
QString byTerminal(db::Engine e, Scope scope);
// The same with avg_minutes, the average minutes from writing a check to
// settling it.
QString servingTime(db::Engine e, Scope scope);
// N: the voided checks.
QString voidCount(db::Engine e, Scope scope);
// CATEGORY, ITEM_NAME, CountOfITEM_NAME, SumOfPRICE, SumOfTAX: the sold lines
// of the menu's items (REGULAR lines joined to MENU_ITEMS) or of the bar's
// drinks (BAR_MENU_ITEM lines joined to BAR_MENU), by category and name.
QString itemSales(db::Engine e, Scope scope, bool bar);

// TABLE_STRING, check_count, guests_count, Total: the sales by table.
QString tableSales(db::Engine e, Scope scope);
// One row a sold delivery: CHECK_ID, DATE, CUSTOMER_ID, NAME, ADDRESS_STREET,
// PHONE, Total and Charge (its delivery charge lines), by date.
QString deliveries(db::Engine e, Scope scope);
// DAY ("2026-12-10"), TAX_TYPE, SumOfPRICE, SumOfTAX: the sold lines by day
// and tax rate.
QString salesTax(db::Engine e, Scope scope);

// Adds the sold lines of the scope's checks to SALES_SUMMARY_CLOSED, summed by
// day, line type, name, item and tax rate; `extra` narrows the checks
// (" AND M.TERMINAL_ID = ?", its values bound by the caller).
QString summaryInsert(db::Engine e, Scope scope, const QString& extra = {});

}  // namespace tamzo::schema::reportsql
