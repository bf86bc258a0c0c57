/*
 * Builds the text of each sales report statement for SQLite or PostgreSQL out of a few
 * engine-aware fragments: integer sums and counts, hour expressions and the sold-check filter.
 * Each report takes its master and detail tables from the Scope and adds the two period
 * placeholders when asked. Where an archived report groups by line, it reads SALES_SUMMARY_CLOSED
 * in place of the detail table. summaryInsert fills that summary with the grouping the archive
 * reports later read, so its columns and its midnight day must stay in step with them.
 */
#include "schema/reportsql.h"

namespace tamzo::schema::reportsql {

using db::Engine;

namespace {

// A settled check that counts as a sale: closed and not voided.
constexpr QStringView kSoldCheck = u"M.CLOSED = TRUE AND (M.VOID IS NULL OR M.VOID = FALSE)";

// DATE is an SQL keyword, so the column name goes through the engine's own identifier quoting and
// is prefixed with the alias, as in M. followed by the quoted DATE.
QString dateOf(const QString& alias, Engine e)
{
    return alias + u'.' + db::Database::quoteIdentifier(QStringLiteral("DATE"), e);
}

// The condition of the sold checks of the scope, " AND " the period's.
QString sold(Engine e, Scope scope)
{
    QString where = kSoldCheck.toString();
    // The range is half-open: from midnight of one day to midnight of the next takes exactly that
    // day, and a check written at the second bound belongs to the next period.
    if (scope.period) where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(dateOf(QStringLiteral("M"), e));
    return where;
}

QString dayOf(const QString& expr, Engine e)
{
    // Truncates to midnight but keeps a date-time: PostgreSQL's date_trunc returns a timestamp,
    // and SQLite's datetime(date(x)) turns a time of 14:35 into that day's 00:00:00. SALE_DAY can
    // then be compared with the same bounds as DATE.
    return e == Engine::PostgreSQL ? QStringLiteral("date_trunc('day', %1)").arg(expr)
                                   : QStringLiteral("datetime(date(%1))").arg(expr);
}

// The archive's summed lines of the period.
QString summaryWhere(Scope scope)
{
    // The leading space lets callers append this right after the alias S. It is empty without a
    // period, so a caller that adds its own condition must choose WHERE or AND itself, as
    // itemSales does.
    return scope.period ? QStringLiteral(" WHERE S.SALE_DAY >= ? AND S.SALE_DAY < ?") : QString();
}

QString checkTotal(Engine e)
{
    // Each part is wrapped in COALESCE because a NULL tax would otherwise make the whole row NULL,
    // and SUM would then drop that check's subtotal as well.
    return sumMoney(QStringLiteral("COALESCE(M.SUB_TOTAL, 0) + COALESCE(M.TAX, 0)"), e);
}

}  // namespace

QString sumMoney(const QString& expr, Engine e)
{
    // On PostgreSQL, SUM over a bigint column returns numeric. The cast keeps the result an
    // integer, as SQLite already gives for integer input.
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(expr)
                                   : QStringLiteral("SUM(%1)").arg(expr);
}

QString countOf(const QString& expr, Engine e)
{
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(COUNT(%1) AS BIGINT)").arg(expr)
                                   : QStringLiteral("COUNT(%1)").arg(expr);
}

QString sumInt(const QString& expr, Engine e)
{
    // The text is the same as sumMoney. It is a separate function only so that sums of whole
    // things, such as guests, read as such at the call site.
    return sumMoney(expr, e);
}

QString hourOf(const QString& expr, Engine e)
{
    // SQLite's '%H' gives two-digit text such as '09', and the cast turns it into 9 to match
    // PostgreSQL's integer.
    return e == Engine::PostgreSQL ? QStringLiteral("CAST(EXTRACT(HOUR FROM %1) AS INTEGER)").arg(expr)
                                   : QStringLiteral("CAST(strftime('%H', %1) AS INTEGER)").arg(expr);
}

QString hoursBetween(const QString& from, const QString& to, Engine e)
{
    // The placeholders are reversed (%2 - %1), so the result is to minus from and is positive when
    // to is later. With a 90-minute gap, both engines divide the seconds by 3600.0 and give 1.5.
    return e == Engine::PostgreSQL ? QStringLiteral("EXTRACT(EPOCH FROM (%2 - %1)) / 3600.0").arg(from, to)
                                   : QStringLiteral("(strftime('%s', %2) - strftime('%s', %1)) / 3600.0").arg(from, to);
}

QString masterTable(Scope scope)
{
    // Only the archive flag picks the table; the period flag has no effect here.
    return scope.archive ? QStringLiteral("GUEST_CHECK_MASTER_CLOSED") : QStringLiteral("GUEST_CHECK_MASTER");
}

QString detailTable(Scope scope)
{
    return scope.archive ? QStringLiteral("GUEST_CHECK_DETAILS_CLOSED") : QStringLiteral("GUEST_CHECK_DETAILS");
}

QString totals(Engine e, Scope scope)
{
    // With no sold checks the sums come back NULL and CountofCHECK_ID comes back 0.
    return QStringLiteral(
               "SELECT %1 AS SumOfSUB_TOTAL, %2 AS SumOfTAX, %3 AS CountofCHECK_ID, %4 AS SumOfDiscount, %5 AS Total "
               "FROM %6 M WHERE %7")
        .arg(sumMoney(QStringLiteral("M.SUB_TOTAL"), e), sumMoney(QStringLiteral("M.TAX"), e),
             countOf(QStringLiteral("M.CHECK_ID"), e), sumMoney(QStringLiteral("M.DISCOUNT"), e), checkTotal(e),
             masterTable(scope), sold(e, scope));
}

QString itemTypes(Engine e, Scope scope)
{
    // This branch applies no sold-check filter, because the rows summaryInsert adds are already
    // limited to sold checks.
    if (scope.archive)
        return QStringLiteral(
                   "SELECT S.ITEM_TYPE AS ITEM_TYPE, %1 AS SumOfPRICE FROM SALES_SUMMARY_CLOSED S%2 "
                   "GROUP BY S.ITEM_TYPE")
            .arg(sumMoney(QStringLiteral("S.PRICE"), e), summaryWhere(scope));
    // The inner join to the master table is what drops lines of open or voided checks, since
    // sold() only tests M columns.
    return QStringLiteral(
               "SELECT D.ITEM_TYPE AS ITEM_TYPE, %1 AS SumOfPRICE FROM %2 D INNER JOIN %3 M ON M.CHECK_ID = D.CHECK_ID "
               "WHERE %4 GROUP BY D.ITEM_TYPE")
        .arg(sumMoney(QStringLiteral("D.PRICE"), e), detailTable(scope), masterTable(scope), sold(e, scope));
}

QString byHour(Engine e, Scope scope)
{
    // The hour is taken from the check's DATE, when it was written, not from when it was closed.
    // The same expression fills both the SELECT and the GROUP BY, and an hour without sales has no
    // row.
    const QString hour = hourOf(dateOf(QStringLiteral("M"), e), e);
    return QStringLiteral(
               "SELECT %1 AS HOUR_OF_DAY, %2 AS check_count, %3 AS Total, %4 AS guest_count FROM %5 M WHERE %6 "
               "GROUP BY %1")
        .arg(hour, countOf(QStringLiteral("M.CHECK_ID"), e), checkTotal(e), sumInt(QStringLiteral("M.GUESTS"), e),
             masterTable(scope), sold(e, scope));
}

QString byServer(Engine e, Scope scope)
{
    // The LEFT JOIN keeps checks whose USER_ID has no USERS row. Grouping by M.USER_ID as well
    // keeps two servers with the same names apart.
    return QStringLiteral(
               "SELECT U.LAST_NAME AS LAST_NAME, U.FIRST_NAME AS FIRST_NAME, %1 AS Total, %2 AS check_count, "
               "%3 AS guests_count, M.USER_ID AS USER_ID FROM %4 M LEFT JOIN USERS U ON U.USER_ID = M.USER_ID "
               "WHERE %5 GROUP BY M.USER_ID, U.LAST_NAME, U.FIRST_NAME")
        .arg(checkTotal(e), countOf(QStringLiteral("M.CHECK_ID"), e), sumInt(QStringLiteral("M.GUESTS"), e),
             masterTable(scope), sold(e, scope));
}

QString byTerminal(Engine e, Scope scope)
{
    return QStringLiteral(
               "SELECT M.TERMINAL_ID AS TERMINAL_ID, %1 AS Total, %2 AS check_count, %3 AS guests_count "
               "FROM %4 M WHERE %5 GROUP BY M.TERMINAL_ID")
        .arg(checkTotal(e), countOf(QStringLiteral("M.CHECK_ID"), e), sumInt(QStringLiteral("M.GUESTS"), e),
             masterTable(scope), sold(e, scope));
}

QString servingTime(Engine e, Scope scope)
{
    // A check written at 12:00 and closed at 12:45 gives 0.75 hours, which is 45.0 minutes. A NULL
    // TIME_CLOSED makes the value NULL, and AVG skips it.
    const QString minutes = QStringLiteral("(%1) * 60.0")
                                .arg(hoursBetween(dateOf(QStringLiteral("M"), e), QStringLiteral("M.TIME_CLOSED"), e));
    return QStringLiteral(
               "SELECT M.TERMINAL_ID AS TERMINAL_ID, %1 AS Total, %2 AS check_count, %3 AS guests_count, "
               "AVG(%4) AS avg_minutes FROM %5 M WHERE %6 GROUP BY M.TERMINAL_ID")
        .arg(checkTotal(e), countOf(QStringLiteral("M.CHECK_ID"), e), sumInt(QStringLiteral("M.GUESTS"), e), minutes,
             masterTable(scope), sold(e, scope));
}

QString voidCount(Engine e, Scope scope)
{
    // Only VOID = TRUE is tested, so voided checks count whether or not they were closed. The
    // period placeholders are the same as in sold().
    QString where = QStringLiteral("M.VOID = TRUE");
    if (scope.period) where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(dateOf(QStringLiteral("M"), e));
    return QStringLiteral("SELECT %1 AS N FROM %2 M WHERE %3")
        .arg(countOf(QStringLiteral("M.CHECK_ID"), e), masterTable(scope), where);
}

QString itemSales(Engine e, Scope scope, bool bar)
{
    // The bar flag switches the item table, the category column and the line type together.
    const QString items = bar ? QStringLiteral("BAR_MENU") : QStringLiteral("MENU_ITEMS");
    const QString category = bar ? QStringLiteral("I.BAR_CATEGORY") : QStringLiteral("I.MENU_CATEGORY");
    const QString itemType = bar ? QStringLiteral("BAR_MENU_ITEM") : QStringLiteral("REGULAR");
    // The summary has no categories, so it is joined to the item table on LIST_INDEX. Without a
    // period, %6 is empty and %7 is WHERE, giving "S.LIST_INDEX WHERE S.ITEM_TYPE = 'REGULAR'".
    // With a period, %7 becomes AND after the SALE_DAY bounds. LINE_COUNT is summed because each
    // summary row already counts several lines.
    if (scope.archive)
        return QStringLiteral(
                   "SELECT %1 AS CATEGORY, S.ITEM_NAME AS ITEM_NAME, %2 AS CountOfITEM_NAME, %3 AS SumOfPRICE, "
                   "%4 AS SumOfTAX FROM SALES_SUMMARY_CLOSED S INNER JOIN %5 I ON I.ID = S.LIST_INDEX%6 %7 "
                   "S.ITEM_TYPE = '%8' GROUP BY %1, S.ITEM_NAME")
            .arg(category, sumInt(QStringLiteral("S.LINE_COUNT"), e), sumMoney(QStringLiteral("S.PRICE"), e),
                 sumMoney(QStringLiteral("S.TAX"), e), items, summaryWhere(scope),
                 scope.period ? QStringLiteral("AND") : QStringLiteral("WHERE"), itemType);
    // Live lines are counted one row at a time. COUNT(D.ITEM_NAME) skips lines whose name is NULL.
    return QStringLiteral(
               "SELECT %1 AS CATEGORY, D.ITEM_NAME AS ITEM_NAME, %2 AS CountOfITEM_NAME, %3 AS SumOfPRICE, "
               "%4 AS SumOfTAX FROM %5 D INNER JOIN %6 M ON M.CHECK_ID = D.CHECK_ID "
               "INNER JOIN %7 I ON I.ID = D.LIST_INDEX WHERE D.ITEM_TYPE = '%8' AND %9 "
               "GROUP BY %1, D.ITEM_NAME")
        .arg(category, countOf(QStringLiteral("D.ITEM_NAME"), e), sumMoney(QStringLiteral("D.PRICE"), e),
             sumMoney(QStringLiteral("D.TAX"), e), detailTable(scope), masterTable(scope), items, itemType,
             sold(e, scope));
}

QString tableSales(Engine e, Scope scope)
{
    return QStringLiteral(
               "SELECT M.TABLE_STRING AS TABLE_STRING, %1 AS check_count, %2 AS guests_count, %3 AS Total "
               "FROM %4 M WHERE %5 GROUP BY M.TABLE_STRING")
        .arg(countOf(QStringLiteral("M.CHECK_ID"), e), sumInt(QStringLiteral("M.GUESTS"), e), checkTotal(e),
             masterTable(scope), sold(e, scope));
}

QString deliveries(Engine e, Scope scope)
{
    // There is one row per check, so Total needs no aggregate. Charge sums only the check's
    // SURCHARGE lines and is NULL when it has none. The DATE alias is quoted for the same reason
    // as the column.
    return QStringLiteral(
               "SELECT M.CHECK_ID AS CHECK_ID, %1 AS %2, M.CUSTOMER_ID AS CUSTOMER_ID, C.NAME AS NAME, "
               "C.ADDRESS_STREET AS ADDRESS_STREET, C.PHONE AS PHONE, "
               "COALESCE(M.SUB_TOTAL, 0) + COALESCE(M.TAX, 0) AS Total, "
               "(SELECT %3 FROM %4 D WHERE D.CHECK_ID = M.CHECK_ID AND D.ITEM_TYPE = 'SURCHARGE') AS Charge "
               "FROM %5 M LEFT JOIN CUSTOMERS C ON C.CUSTOMER_ID = M.CUSTOMER_ID "
               "WHERE M.ORDER_TYPE = 'DELIVERY' AND %6 ORDER BY %1, M.CHECK_ID")
        .arg(dateOf(QStringLiteral("M"), e), db::Database::quoteIdentifier(QStringLiteral("DATE"), e),
             sumMoney(QStringLiteral("D.PRICE"), e), detailTable(scope), masterTable(scope), sold(e, scope));
}

QString salesTax(Engine e, Scope scope)
{
    // This is a template whose %1 is filled below. Both engines yield the day as 'YYYY-MM-DD'
    // text.
    const QString day =
        e == Engine::PostgreSQL ? QStringLiteral("CAST(CAST(%1 AS DATE) AS TEXT)") : QStringLiteral("date(%1)");
    if (scope.archive)
        return QStringLiteral(
                   "SELECT %1 AS DAY, S.TAX_TYPE AS TAX_TYPE, %2 AS SumOfPRICE, %3 AS SumOfTAX "
                   "FROM SALES_SUMMARY_CLOSED S%4 GROUP BY %1, S.TAX_TYPE")
            .arg(day.arg(QStringLiteral("S.SALE_DAY")), sumMoney(QStringLiteral("S.PRICE"), e),
                 sumMoney(QStringLiteral("S.TAX"), e), summaryWhere(scope));
    // Live lines are grouped by the calendar day of their check's DATE.
    return QStringLiteral(
               "SELECT %1 AS DAY, D.TAX_TYPE AS TAX_TYPE, %2 AS SumOfPRICE, %3 AS SumOfTAX FROM %4 D "
               "INNER JOIN %5 M ON M.CHECK_ID = D.CHECK_ID WHERE %6 GROUP BY %1, D.TAX_TYPE")
        .arg(day.arg(dateOf(QStringLiteral("M"), e)), sumMoney(QStringLiteral("D.PRICE"), e),
             sumMoney(QStringLiteral("D.TAX"), e), detailTable(scope), masterTable(scope), sold(e, scope));
}

QString summaryInsert(Engine e, Scope scope, const QString& extra)
{
    // SALE_DAY is stored as midnight through dayOf, so the archive reports' period bounds on
    // SALE_DAY fall on day starts.
    const QString day = dayOf(dateOf(QStringLiteral("M"), e), e);
    // countOf("*") becomes LINE_COUNT, the number of lines in each group, which itemSales later
    // sums. The extra text is appended straight after the sold conditions, so it must begin with "
    // AND".
    return QStringLiteral(
               "INSERT INTO SALES_SUMMARY_CLOSED (SALE_DAY, ITEM_TYPE, ITEM_NAME, LIST_INDEX, TAX_TYPE, LINE_COUNT, "
               "PRICE, TAX) SELECT %1, D.ITEM_TYPE, D.ITEM_NAME, D.LIST_INDEX, D.TAX_TYPE, %2, %3, %4 "
               "FROM %5 D INNER JOIN %6 M ON M.CHECK_ID = D.CHECK_ID WHERE %7%8 "
               "GROUP BY %1, D.ITEM_TYPE, D.ITEM_NAME, D.LIST_INDEX, D.TAX_TYPE")
        .arg(day, countOf(QStringLiteral("*"), e), sumMoney(QStringLiteral("D.PRICE"), e),
             sumMoney(QStringLiteral("D.TAX"), e), detailTable(scope), masterTable(scope), sold(e, scope), extra);
}

}  // namespace tamzo::schema::reportsql
