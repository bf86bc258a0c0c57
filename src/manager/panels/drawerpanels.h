#pragma once
// The drawer's panels on the manager screen: the drawer report (X-out and
// Z-out) with its figures, "Cash Drawer Reset" after a Z-out, and the pad
// where a new starting amount is typed.

#include "core/context.h"
#include "manager/panels/managerpanel.h"
#include "manager/service/drawer.h"
#include "printing/printers.h"

#include <map>

class QLineEdit;

namespace tamzo::manager {

// "resetCashDrawer": this terminal's drawer figures; in Z mode "Reset Drawer",
// in X mode "Print Report".
class DrawerReportPanel : public ManagerPanel {
    Q_OBJECT
public:
    DrawerReportPanel(AppContext& context, printing::Printing& printing, QWidget* screen);

    // Switches between the X-out and the Z-out (title and buttons).
    void setZMode(bool zMode);
    // Reads this terminal's figures again and shows them.
    void refresh_drawer_totals();
    const DrawerTotals& totals() const { return totals_; }

signals:
    // The Z-out went through: the screen shows "Cash Drawer Reset".
    // The drawer was reset; the stored starting amount as money text.
    void drawerReset(const QString& startingAmount);

private:
    void printReport();
    void resetDrawer();

    AppContext& context_;
    printing::Printing& printing_;
    DrawerTotals totals_;
    std::map<QString, ui::Label*> figures_;
};

// "picDrawerChanged": the starting amount after a reset, with the way to
// change it.
class DrawerChangedPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit DrawerChangedPanel(QWidget* screen);
    // The starting amount shown.
    void setStartingAmount(const QString& text);

signals:
    // "CHANGE STARTING AMOUNT".
    void changeRequested();

private:
    QLineEdit* startingAmount_ = nullptr;
};

// "picNewAmount": a pad for the new starting amount, saved for this terminal.
class NewAmountPanel : public ManagerPanel {
    Q_OBJECT
public:
    NewAmountPanel(AppContext& context, QWidget* screen);
    // Shows the pad with an empty amount.
    void open();

signals:
    // The amount was saved; its money text.
    void amountSaved(const QString& text);

private:
    void saveStartingAmount();

    AppContext& context_;
    QLineEdit* newAmount_ = nullptr;
};

}  // namespace tamzo::manager
