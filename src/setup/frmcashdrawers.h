#pragma once
// The back office's "Cash Drawer Setup" window: the codes that open drawers A
// and B, the drawer that opens at each hour, and a button that opens the drawer
// due now with the stored settings.

#include "core/context.h"

#include <QtWidgets/QWidget>

class QTabWidget;

namespace tamzo::printing {
class Printing;
}

namespace tamzo::setup {

class DrawerCodesGroup;
class DrawerHoursGroup;

class xBO_frmCashDrawers : public QWidget {
    Q_OBJECT
public:
    xBO_frmCashDrawers(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Shows the stored values.
    void loadSettings();
    // Writes the hours and each drawer's count and codes in one write; says
    // how it went.
    void saveSettings();
    // Opens the drawer due now, as stored (unsaved changes play no part).
    void testDrawer();

    // Saves a picture of the window as <dir>/cash_drawer_setup.png.
    void saveScreenshots(const QString& dir);

private:
    DrawerCodesGroup* drawerCodes = nullptr;
    DrawerHoursGroup* drawerHours = nullptr;
    QTabWidget* SSTab1 = nullptr;

    AppContext& context_;
    printing::Printing& printing_;
};

}  // namespace tamzo::setup
