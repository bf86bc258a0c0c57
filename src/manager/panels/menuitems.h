#pragma once
// "-POS MENU ITEM EDITOR-": every menu item with its category, price and
// disabled switch; a price or the switch changed in the grid is stored.

#include "core/context.h"
#include "manager/panels/managerpanel.h"

class QTableWidget;

namespace tamzo::manager {

class MenuItemsPanel : public ManagerPanel {
    Q_OBJECT
public:
    MenuItemsPanel(AppContext& context, QWidget* screen);
    // Reads the menu items into the grid.
    void readMenuItems();

private:
    void menuItemEdited(int row, int column);

    AppContext& context_;
    QTableWidget* menuGrid_ = nullptr;
    bool fillingMenu_ = false;
};

}  // namespace tamzo::manager
