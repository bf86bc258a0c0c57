/*
 * Shows the menu items from managerdata in an editable grid and stores each price or disabled
 * change as soon as the cell changes. fillingMenu_ is set while the panel writes cells itself, so
 * that cellChanged from those writes is not taken for a user edit. Each row keeps its item id on
 * the category cell, which menuItemEdited reads back. Close asks the screen to hide its panels,
 * reads the items again and hides this panel.
 */
#include "manager/panels/menuitems.h"

#include "manager/service/managerdata.h"

#include <QtWidgets/QTableWidget>

namespace tamzo::manager {

MenuItemsPanel::MenuItemsPanel(AppContext& context, QWidget* screen)
    : ManagerPanel(screen, s("picMenuItems"), kPanelArea, s("-POS MENU ITEM EDITOR-")), context_(context)
{
    ManagerPanel* p = this;
    label(p, s("lblMenuItemsNote"),
          s("Disable an item or change its price by typing in the grid. Use the back office for all other fields."),
          QRect(10, 36, 644, 40), 10, false, Qt::AlignCenter)
        ->setWordWrap(true);
    menuGrid_ =
        grid(p, s("GridEX1"), {s("CATEGORY"), s("MENU ITEM"), s("PRICE"), s("DISABLED")}, QRect(10, 80, 644, 390));
    connect(menuGrid_, &QTableWidget::cellChanged, this, &MenuItemsPanel::menuItemEdited);
    connect(button(p, s("btnHideMenuItems"), s("Close"), QRect(480, 480, 174, 60), 12), &QAbstractButton::clicked, this,
            [this, p] {
                emit hidePanelsRequested();
                // Reading again on close means the next opening shows what is stored, not leftover
                // edits; the constructor leaves the grid empty.
                readMenuItems();
                p->hide();
            });
}

void MenuItemsPanel::readMenuItems()
{
    // setItem and setCheckState both fire cellChanged; without the flag, every filled price would
    // be sent back to setMenuItemPrice.
    fillingMenu_ = true;
    const std::vector<MenuItemRow> items = menuItemRows(context_.database());
    menuGrid_->setRowCount(static_cast<int>(items.size()));
    int row = 0;
    for (const MenuItemRow& r : items) {
        {
            auto* category = new QTableWidgetItem(r.category);
            // The item id rides on the column-0 cell under Qt::UserRole; menuItemEdited reads it
            // from there for any column.
            category->setData(Qt::UserRole, r.id);
            category->setFlags(category->flags() & ~Qt::ItemIsEditable);
            auto* name = new QTableWidgetItem(r.name);
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            auto* price = new QTableWidgetItem(r.price.toText());
            auto* disabled = new QTableWidgetItem();
            // Checkable but not editable as text, so a tap toggles the check and fires cellChanged
            // for column 3.
            disabled->setFlags((disabled->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            disabled->setCheckState(r.disabled ? Qt::Checked : Qt::Unchecked);
            menuGrid_->setItem(row, 0, category);
            menuGrid_->setItem(row, 1, name);
            menuGrid_->setItem(row, 2, price);
            menuGrid_->setItem(row, 3, disabled);
            ++row;
        }
    }
    fillingMenu_ = false;
}

void MenuItemsPanel::menuItemEdited(int row, int column)
{
    // Skips the panel's own writes and any row whose column-0 cell, and so its id, is missing.
    if (fillingMenu_ || !menuGrid_->item(row, 0)) return;
    const qint64 id = menuGrid_->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (column == 2) {
        // The service gets the cell text as typed and returns the price it kept. That price is
        // written back under the flag so the write does not come back here, and edit.message is
        // shown when edit.ok() is false.
        const PriceEdit edit = setMenuItemPrice(context_.database(), id, menuGrid_->item(row, 2)->text());
        // The cell shows the price as stored: the new one, or the old one again.
        fillingMenu_ = true;
        menuGrid_->item(row, 2)->setText(edit.price.toText());
        fillingMenu_ = false;
        if (!edit.ok()) ui::showWarning(window(), edit.message);
    } else if (column == 3) {
        // Checked stores the item as disabled; unchecked stores it as enabled.
        setMenuItemDisabled(context_.database(), id, menuGrid_->item(row, 3)->checkState() == Qt::Checked);
    }
}

}  // namespace tamzo::manager
