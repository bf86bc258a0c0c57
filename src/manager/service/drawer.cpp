/*
 * Computes the drawer figures from GUEST_CHECK_MASTER, lays them out as the X-OUT or Z-OUT
 * printout, and performs the Z-out that moves one terminal's closed checks to the archive tables.
 * refresh_drawer_totals feeds both drawerReportDocument and reset_drawer. reset_drawer reads the
 * figures and archives inside a single transaction, so the Z_OUT row and the report describe the
 * checks archived. Only after a successful transaction does it build the document and reread the
 * figures. The remaining functions read and write open checks, the terminal's starting amount and
 * the exchange rate in PREFERENCES.
 */
#include "manager/service/drawer.h"

#include "core/logs.h"
#include "orders/service/tickets.h"
#include "printing/layout.h"
#include "schema/reportsql.h"

#include <QtCore/QStringList>

namespace tamzo::manager {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// SUB_TOTAL + TAX of a row, each rounded to the cent.
Money rowTotal(const db::Row& row)
{
    // Each part is rounded before adding, so the sum is made of cent-rounded figures, like the
    // subtotal and tax lines of the report.
    return row.money(u"SUB_TOTAL").roundedToCent() + row.money(u"TAX").roundedToCent();
}

Money sumOfTotals(const db::Result& result)
{
    Money sum;
    // A failed query yields a zero sum instead of an error.
    if (!result.ok()) return sum;
    for (const db::Row& row : result.rows) sum += rowTotal(row);
    return sum;
}

}  // namespace

DrawerTotals refresh_drawer_totals(db::Database& db, const QString& terminalId)
{
    DrawerTotals t;
    const db::Params terminal{terminalId};

    // Subtotal and tax of this terminal's closed checks.
    const db::Result closed =
        db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE TERMINAL_ID = ? AND CLOSED = TRUE"), terminal);
    // Subtotal and tax are summed separately, each rounded to the cent per check, so grandTotal
    // later equals the sum of rowTotal over the same checks.
    if (closed.ok())
        for (const db::Row& row : closed.rows) {
            t.subtotal += row.money(u"SUB_TOTAL").roundedToCent();
            t.tax += row.money(u"TAX").roundedToCent();
        }

    // The tender lines, in this order.
    struct Tender {
        const char* pattern;
        // Points to the DrawerTotals member that the pattern's sum goes into, so one query loop
        // fills all six tender fields.
        Money DrawerTotals::*total;
    };
    static const Tender tenders[] = {
        {"CASH", &DrawerTotals::cash},
        {"CC_%", &DrawerTotals::credit},
        {"HOUSE_ACCOUNT", &DrawerTotals::houseAccount},
        {"COMP", &DrawerTotals::comps},
        {"GIFT_CERTIFICATE", &DrawerTotals::giftCertificates},
        {"BANK_CHECK", &DrawerTotals::bankChecks},
    };
    // Each tender runs its own LIKE query on TRANSACTION_TYPE. % matches any run of characters, so
    // every CC_ type such as CC_VISA adds into credit.
    for (const Tender& tender : tenders)
        t.*tender.total = sumOfTotals(db.query(
            s("SELECT * FROM GUEST_CHECK_MASTER WHERE TERMINAL_ID = ? AND TRANSACTION_TYPE LIKE ? AND CLOSED = TRUE"),
            {terminalId, s(tender.pattern)}));

    // Open checks of all terminals.
    const db::Result open =
        db.query(s("SELECT CLOSED, TRANSACTION_TYPE, SUB_TOTAL, TAX FROM GUEST_CHECK_MASTER WHERE CLOSED = FALSE"));
    // There is no terminal filter here: the open count and open total span every terminal.
    if (open.ok()) {
        t.openCount = open.size();
        t.openTotal = sumOfTotals(open);
    }

    // Covers only this terminal's closed checks: for example, a subtotal of 100.00 and tax of 8.25
    // give 108.25.
    t.grandTotal = t.subtotal + t.tax;

    // Gross spans every terminal's closed checks, unlike grandTotal.
    t.grossTotal = sumOfTotals(
        db.query(s("SELECT CLOSED, TRANSACTION_TYPE, SUB_TOTAL, TAX FROM GUEST_CHECK_MASTER WHERE CLOSED = TRUE")));

    const db::Result count = db.query(s("SELECT CLOSED, TRANSACTION_TYPE, SUB_TOTAL, TAX FROM GUEST_CHECK_MASTER WHERE "
                                        "CLOSED = TRUE AND TERMINAL_ID = ?"),
                                      terminal);
    // closedCount comes from its own query; reset_drawer compares it with the IDs it archives.
    if (count.ok()) t.closedCount = count.size();
    return t;
}

QString tenderAmountText(Money amount)
{
    QString text = amount.toText();
    // Removes the currency symbol of Money's text locale, then pads on the left to 7 characters.
    // Longer texts such as "12,345.67" are kept whole, not cut.
    text.remove(Money::textLocale().currencySymbol());
    return text.trimmed().rightJustified(7, u' ');
}

printing::PrintDocument drawerReportDocument(db::Database& db, const QString& terminalId, const DrawerTotals& totals,
                                             const QString& title, const QDateTime& at, const QLocale& locale)
{
    using printing::center_line;
    printing::PrintDocument doc(title);
    doc.setFontName(s("Courier New"));
    doc.setBold(true);
    doc.printLine();
    doc.setFontSize(10);

    const db::Result prefs = db.query(s("SELECT * FROM PREFERENCES"));
    // The header uses the first PREFERENCES row; without a row, the report starts at the terminal
    // totals.
    if (prefs.ok() && !prefs.empty()) {
        const db::Row& p = *prefs.first();
        const QString hyphens(38, u'-');
        doc.printLine(center_line(p.text(u"RESTAURANT_NAME")));
        doc.printLine(center_line(p.text(u"RESTAURANT_ADDRESS")));
        doc.printLine(center_line(p.text(u"RESTAURANT_CITY") + s(", ") + p.text(u"RESTAURANT_STATE") + s(" ") +
                                  p.text(u"RESTAURANT_ZIP")));
        doc.printLine(center_line(p.text(u"RESTAURANT_PHONE")));
        doc.printLine();
        doc.printLine(center_line(locale.toString(at.date(), QLocale::LongFormat)));
        doc.printLine(center_line(hyphens));
        doc.printLine(center_line(title.toUpper()));
        doc.printLine(center_line(hyphens));
    }

    doc.setFontSize(10);
    doc.printLine(center_line(s("TOTALS FOR ") + terminalId));
    doc.printLine();
    doc.printLine(center_line(QString::number(totals.closedCount) + s(" Checks This Shift")));
    doc.printLine(center_line(QString::number(totals.openCount) + s(" Checks Still Open")));
    doc.printLine();

    doc.setFontSize(12);
    doc.printLine(s("  Cash Total:       ") + tenderAmountText(totals.cash));
    doc.printLine(s("  Credit & Debit:   ") + tenderAmountText(totals.credit));
    doc.printLine(s("  Gift Cert:        ") + tenderAmountText(totals.giftCertificates));
    doc.printLine(s("  Comps:            ") + tenderAmountText(totals.comps));
    doc.printLine(s("  House Account:    ") + tenderAmountText(totals.houseAccount));
    doc.printLine(s("  Bank Checks:      ") + tenderAmountText(totals.bankChecks));

    const QString underscores(30, u'_');
    // U+00AF is the macron, printed as an overline under the row of underscores to draw a double
    // rule.
    const QString overline(30, QChar(0x00AF));
    doc.setFontSize(10);
    doc.printLine(center_line(underscores));
    doc.printLine(center_line(overline));

    doc.setFontSize(15);
    doc.printLine(s("   Subotal: ") + totals.subtotal.toText());
    doc.printLine(s("       Tax: ") + totals.tax.toText());
    doc.printLine(s("            _______"));
    doc.printLine(s("            ") + QString(7, QChar(0x00AF)));
    doc.printLine(s("     Total: ") + totals.grandTotal.toText());

    doc.setFontSize(10);
    doc.printLine(center_line(underscores));
    doc.printLine(center_line(overline));
    doc.printLine();
    doc.setFontSize(10);
    doc.printLine(center_line(orders::generalDateTimeText(at, locale)));
    return doc;
}

printing::PrintOutcome print_drawer_report(db::Database& db, printing::Printing& printing, const QString& terminalId,
                                           const DrawerTotals& totals, const QString& title, const QDateTime& at,
                                           const QLocale& locale)
{
    // Nothing here restores the previous printer after printing.
    printing.select_printer(s("slipPrinter"));
    return printing.print(drawerReportDocument(db, terminalId, totals, title, at, locale));
}

namespace {

// The same list names both the INSERT columns and the SELECT columns, so archive rows are filled
// column for column from the live rows.
const char* const kMasterColumns =
    "CHECK_ID, CUSTOMER_ID, TABLE_STRING, TERMINAL_ID, VOID, VOID_REASON, GUESTS, USER_ID, DATE, SPLIT, ORDER_TYPE, "
    "TRANSACTION_TYPE, TRANSACTION_CODE, CLOSED, TIME_CLOSED, AMT_TENDERED, SUB_TOTAL, TAX, DISCOUNT, COUPON, "
    "LAST_UPDATE, VOIDED_BY";
const char* const kDetailColumns =
    "ID, CHECK_TIME, CHECK_ID, ITEM_NAME, ITEM_ID, LIST_INDEX, PRICE, ITEM_TYPE, TAX, TAX_TYPE, BOUND_ITEM, TAKE_OUT";

}  // namespace

DrawerReset reset_drawer(AppContext& context, const QDateTime& at, printing::PrintDocument* document,
                         const QLocale& locale)
{
    db::Database& db = context.database();
    const QString terminal = context.current_terminal_id;
    DrawerReset r;
    QString failed;
    // Keeps only the first failure's text, so the reported error names the step that stopped the
    // reset; it returns whether that step succeeded.
    auto step = [&](const db::ExecResult& result, const QString& what) {
        if (!result.ok() && failed.isEmpty()) failed = what + s(": ") + result.status.message;
        return result.ok();
    };

    // A false return from this lambda makes the transaction report failure; failed then supplies
    // the message when a step has set it.
    const db::Status stored = db.transaction([&](db::Database& tx) {
        // Every read below sees the database as it was when the reset began,
        // so the figures printed are those of the checks archived.
        if (tx.engine() == db::Engine::PostgreSQL &&
            !step(tx.exec(s("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")), s("isolation")))
            return false;
        // Read through tx, so the figures come from the same transaction that archives the checks.
        r.printed = refresh_drawer_totals(tx, terminal);
        const db::Result ids = tx.query(
            s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE CLOSED = TRUE AND TERMINAL_ID = ? ORDER BY CHECK_ID"),
            {terminal});
        if (!ids.ok()) {
            failed = s("reading the closed checks: ") + ids.status.message;
            return false;
        }
        for (const db::Row& row : ids.rows) r.archived.push_back(row.integer(u"CHECK_ID"));
        // The figures must be those of the archived checks.
        if (static_cast<int>(r.archived.size()) != r.printed.closedCount) {
            // Both counts come from this transaction: 12 IDs against a closedCount of 11 stop the
            // reset before anything is written.
            failed = s("the closed checks changed while they were read");
            return false;
        }

        // Archived and deleted as one set: the same closed checks of this
        // terminal that the figures were read from (SQLite's writer holds the
        // database from the start; PostgreSQL sees one snapshot, and a row
        // another terminal changes meanwhile makes the whole reset fail, so a
        // check is archived whole or stays live).
        const QString master = QString::fromLatin1(kMasterColumns);
        const QString detail = QString::fromLatin1(kDetailColumns);
        // This subquery picks this terminal's closed checks; each statement that embeds it binds
        // terminal once for its single ?.
        const QString mine = s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE CLOSED = TRUE AND TERMINAL_ID = ?");
        const qint64 expected = static_cast<qint64>(r.archived.size());
        // The order is masters first, then lines by check ID, then the summary, then deletes of
        // lines before masters; all of them select the same closed checks of this terminal.
        const db::ExecResult archivedMasters =
            tx.exec(s("INSERT INTO GUEST_CHECK_MASTER_CLOSED (") + master + s(") SELECT ") + master +
                        s(" FROM GUEST_CHECK_MASTER WHERE CLOSED = TRUE AND TERMINAL_ID = ?"),
                    {terminal});
        if (!step(archivedMasters, s("archiving the checks"))) return false;
        if (!step(tx.exec(s("INSERT INTO GUEST_CHECK_DETAILS_CLOSED (") + detail + s(") SELECT ") + detail +
                              s(" FROM GUEST_CHECK_DETAILS WHERE CHECK_ID IN (") + mine + s(")"),
                          {terminal}),
                  s("archiving the lines")))
            return false;
        // The archive's daily sales summary takes the sold lines of these checks.
        if (!step(tx.exec(schema::reportsql::summaryInsert(tx.engine(), {}, s(" AND M.TERMINAL_ID = ?")), {terminal}),
                  s("summing the archived sales")))
            return false;
        if (!step(tx.exec(s("DELETE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID IN (") + mine + s(")"), {terminal}),
                  s("deleting the lines")))
            return false;
        const db::ExecResult gone =
            tx.exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CLOSED = TRUE AND TERMINAL_ID = ?"), {terminal});
        if (!step(gone, s("deleting the checks"))) return false;
        // The copy and the delete must each touch as many masters as IDs were read: with 12 IDs,
        // 12 are copied and 12 deleted.
        if (archivedMasters.rowsAffected != expected || gone.rowsAffected != expected) {
            failed = s("the closed checks changed during the reset");
            return false;
        }

        // The Z_OUT row stores, as text, the figures read at the start, together with the reset
        // time and the context's terminal and user.
        const db::InsertResult zout =
            tx.insert(s("Z_OUT"), {{s("Z_SUBTOTAL"), r.printed.subtotal.toText()},
                                   {s("Z_TAX"), r.printed.tax.toText()},
                                   {s("Z_CHECK_COUNT"), QString::number(r.printed.closedCount)},
                                   {s("Z_DATE"), at},
                                   {s("TERMINAL_ID"), terminal},
                                   {s("USER_ID"), context.current_user_id}});
        if (!zout.ok()) {
            failed = s("adding the Z_OUT row: ") + zout.status.message;
            return false;
        }
        return true;
    });

    // The error is the first step's text when there is one, otherwise the transaction's own
    // message. archived is emptied, and after is read again outside the transaction.
    if (!stored) {
        r.ok = false;
        r.error = failed.isEmpty() ? stored.message : failed;
        r.archived.clear();
        r.after = refresh_drawer_totals(db, terminal);
        return r;
    }
    r.ok = true;
    // The document is built only after the transaction succeeds, from r.printed, so it carries the
    // figures read before the checks were archived.
    if (document) *document = drawerReportDocument(db, terminal, r.printed, kZOutTitle.toString(), at, locale);
    r.after = refresh_drawer_totals(db, terminal);
    r.startingAmount = read_starting_amount(db, terminal);
    return r;
}

Money read_starting_amount(db::Database& db, const QString& terminalId)
{
    // Falls back to 1000.00 when the query fails, the terminal has no row, or the stored text does
    // not parse.
    const Money fallback = Money::fromDecimal(s("1000.00")).value_or(Money());
    const db::Result r = db.query(s("SELECT STARTING_AMOUNT FROM TERMINALS WHERE TERMINAL_ID = ?"), {terminalId});
    if (!r.ok() || r.empty()) return fallback;
    return Money::fromDecimal(r.rows.front().text(u"STARTING_AMOUNT").trimmed()).value_or(fallback);
}

DrawerReset reset_drawer(AppContext& context, printing::Printing& printing, const QDateTime& at, const QLocale& locale)
{
    printing::PrintDocument doc;
    DrawerReset r = reset_drawer(context, at, &doc, locale);
    // Prints only after a successful reset; otherwise outcome stays empty.
    if (r.ok) {
        printing.select_printer(s("slipPrinter"));
        r.outcome = printing.print(doc);
    }
    return r;
}

std::vector<OpenCheck> open_checks(db::Database& db)
{
    return db::readRows(
        db,
        s("SELECT CHECK_ID, USER_ID, DATE, SUB_TOTAL FROM GUEST_CHECK_MASTER WHERE CLOSED = FALSE ORDER BY CHECK_ID"),
        {}, [](const db::Row& row) {
            // USER_ID is read as a number and cast to qint64.
            return OpenCheck{row.integer(u"CHECK_ID"), static_cast<qint64>(row.number(u"USER_ID")),
                             row.dateTime(u"DATE"), row.money(u"SUB_TOTAL")};
        });
}

Money sum_open_checks(const std::vector<OpenCheck>& checks)
{
    Money sum;
    for (const OpenCheck& c : checks) sum += c.subtotal;
    return sum;
}

bool delete_open_check(AppContext& context, qint64 checkId)
{
    // Logged before the transaction, so the entry exists even when nothing is deleted.
    log_operation(context, s("Delete Closed Check"), QString::number(checkId));
    bool deleted = false;
    const db::Status done = context.database().transaction([&](db::Database& tx) {
        // Lines go first, then the master. The lambda returns true even when no master matched;
        // deleted then stays false.
        if (!tx.exec(s("DELETE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {checkId}).ok()) return false;
        const db::ExecResult gone = tx.exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {checkId});
        if (!gone.ok()) return false;
        deleted = gone.rowsAffected > 0;
        return true;
    });
    // True only when the transaction succeeded and a master row was removed.
    return done.ok && deleted;
}

namespace {
std::optional<double> numberOf(const QString& typed)
{
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}
}  // namespace

bool save_starting_amount(db::Database& db, const QString& terminalId, const QString& typed)
{
    if (!numberOf(typed)) return false;
    // The typed text is stored as typed, not as the parsed value; read_starting_amount trims it
    // when reading.
    db.exec(s("UPDATE TERMINALS SET STARTING_AMOUNT = ? WHERE TERMINAL_ID = ?"), {typed, terminalId});
    return true;
}

std::optional<double> read_exchange_rate(db::Database& db)
{
    const db::Result r = db.query(s("SELECT CAN_EX_SELL FROM PREFERENCES"));
    if (!r.ok() || r.empty()) return std::nullopt;
    // Uses the first PREFERENCES row.
    return r.first()->number(u"CAN_EX_SELL");
}

bool save_exchange_rate(db::Database& db, const QString& typed)
{
    const std::optional<double> value = numberOf(typed);
    if (!value) return false;
    // The row check comes first because an UPDATE that matches no rows still succeeds. The UPDATE
    // has no WHERE, so it sets every PREFERENCES row.
    const db::Result r = db.query(s("SELECT CAN_EX_SELL FROM PREFERENCES"));
    if (!r.ok() || r.empty()) return false;
    return db.exec(s("UPDATE PREFERENCES SET CAN_EX_SELL = ?"), {*value}).ok();
}

}  // namespace tamzo::manager
