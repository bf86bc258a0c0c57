/*
 * Reads and writes the manager screen's data in the PREFERENCES and MENU_ITEMS tables, and empties
 * the sales tables. Each function takes an open Database and issues its own SQL. Failures come
 * back as false, an empty list, a PriceEdit kind or a db::Status. The price edit alone re-reads
 * the stored row when it does not store, so the screen can show the value the database still
 * holds.
 */
#include "manager/service/managerdata.h"

#include "core/logs.h"

#include <QtCore/QDateTime>

namespace tamzo::manager {

bool cashDrawersInUse(db::Database& db)
{
    const db::Result r = db.query(QStringLiteral("SELECT CASH_DRAWER_A, CASH_DRAWER_B FROM PREFERENCES"));
    // Only the first PREFERENCES row counts; a failed query or a table with no row gives false.
    return r.ok() && !r.empty() && (r.first()->yesNo(u"CASH_DRAWER_A") || r.first()->yesNo(u"CASH_DRAWER_B"));
}

std::vector<MenuItemRow> menuItemRows(db::Database& db)
{
    std::vector<MenuItemRow> out;
    const db::Result r =
        db.query(QStringLiteral("SELECT ID, MENU_CATEGORY, MENU_ITEM, PRICE, DISABLED FROM MENU_ITEMS ORDER BY ID"));
    // A failed query returns an empty list, which the caller cannot tell apart from a menu with no
    // items.
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows)
        out.push_back({row.integer(u"ID"), row.text(u"MENU_CATEGORY"), row.text(u"MENU_ITEM"), row.money(u"PRICE"),
                       row.yesNo(u"DISABLED")});
    return out;
}

PriceEdit setMenuItemPrice(db::Database& db, qint64 id, const QString& typed)
{
    PriceEdit out;
    // Used only on the refused and failed paths; an id with no row yields nullopt, which becomes a
    // default Money.
    const auto storedPrice = [&db, id]() -> std::optional<Money> {
        const std::optional<db::Row> r = db.queryRow(QStringLiteral("SELECT PRICE FROM MENU_ITEMS WHERE ID = ?"), {id});
        if (!r) return std::nullopt;
        return r->money(u"PRICE");
    };
    const std::optional<Money> price = Money::parse(typed);
    // Text that does not parse, or parses to a negative amount, is refused before anything is
    // written; zero is accepted.
    if (!price || price->isNegative()) {
        out.kind = PriceEdit::Kind::Refused;
        out.price = storedPrice().value_or(Money());
        out.message = QStringLiteral("\"%1\" is not a price. Type an amount of $0.00 or more.").arg(typed.trimmed());
        return out;
    }
    const db::ExecResult w =
        db.exec(QStringLiteral("UPDATE MENU_ITEMS SET PRICE = ? WHERE ID = ?"), {QVariant::fromValue(*price), id});
    // A successful statement that touched no row means no item has this id, so the message reports
    // a vanished item rather than a database error.
    if (!w.ok() || w.rowsAffected == 0) {
        out.kind = PriceEdit::Kind::Failed;
        out.price = storedPrice().value_or(Money());
        out.message =
            QStringLiteral("The price could not be stored.\r\r%1")
                .arg(w.ok() ? QStringLiteral("The menu item is no longer in the database.") : w.status.message);
        return out;
    }
    out.kind = PriceEdit::Kind::Stored;
    out.price = *price;
    return out;
}

bool setMenuItemDisabled(db::Database& db, qint64 id, bool disabled)
{
    return db.exec(QStringLiteral("UPDATE MENU_ITEMS SET DISABLED = ? WHERE ID = ?"), {disabled, id}).ok();
}

db::Status clearSalesHistory(db::Database& db, qint64 userId)
{
    return db.transaction([userId](db::Database& tx) {
        // OPERATIONS is emptied before the "Clear Database" row is inserted, so that row is the
        // only one left in the log.
        for (const char* table : {"GUEST_CHECK_DETAILS", "GUEST_CHECK_MASTER", "GUEST_CHECK_DETAILS_CLOSED",
                                  "GUEST_CHECK_MASTER_CLOSED", "Z_OUT", "OPERATIONS"})
            if (!tx.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)).ok()) return false;
        // The clearing itself stays on record.
        return insertOperation(tx, userId, QStringLiteral("Clear Database"), QString(), QDateTime::currentDateTime());
    });
}

}  // namespace tamzo::manager
