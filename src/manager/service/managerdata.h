#pragma once
// What the manager screen reads and writes besides the drawer: whether the
// restaurant uses cash drawers, the menu items' prices and switches, and
// clearing the sales history.

#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QString>

#include <vector>

namespace tamzo::manager {

// CASH_DRAWER_A or CASH_DRAWER_B of PREFERENCES; false without a row.
bool cashDrawersInUse(db::Database& db);

struct MenuItemRow {
    qint64 id = 0;
    QString category;
    QString name;
    Money price;
    bool disabled = false;
};
// Every menu item in ID order.
std::vector<MenuItemRow> menuItemRows(db::Database& db);
// A price typed into the grid for menu item id, and what became of it.
struct PriceEdit {
    enum class Kind {
        Stored,   // written; price is the new price
        Refused,  // not an amount of money, or below 0: nothing written
        Failed    // the database refused, or the item is gone: nothing written
    };
    Kind kind = Kind::Failed;
    Money price;      // the item's price as stored now (what the grid shows again when not Stored)
    QString message;  // why not, for the screen to say
    bool ok() const { return kind == Kind::Stored; }
};
PriceEdit setMenuItemPrice(db::Database& db, qint64 id, const QString& typed);
bool setMenuItemDisabled(db::Database& db, qint64 id, bool disabled);

// Empties the sales history in one transaction — live and archived checks
// with their lines, the drawer resets, the operations log — and records the
// clearing itself ("Clear Database" by userId). Menu, staff and settings stay.
db::Status clearSalesHistory(db::Database& db, qint64 userId);

}  // namespace tamzo::manager
