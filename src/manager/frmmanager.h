#pragma once
// The manager screen: the drawer report (X-out and Z-out), the open checks
// with printing and deleting, the drawer's starting amount, the Canadian
// exchange rate, the menu-item grid, the database backup, workstation
// utilities and shutting down. Each of those is a panel class of its own
// (src/manager/panels); the screen holds the main buttons and switches the
// panels, and runs the system's commands for them.

#include "core/context.h"
#include "manager/panels/drawerpanels.h"
#include "manager/panels/exchangerate.h"
#include "manager/panels/infopanels.h"
#include "manager/panels/menuitems.h"
#include "manager/panels/openchecks.h"
#include "manager/panels/printerspanel.h"
#include "manager/panels/systempanels.h"
#include "manager/panels/workstation.h"
#include "manager/service/drawer.h"
#include "printing/printers.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <functional>

namespace tamzo::manager {

class frmManager : public ui::Screen {
    Q_OBJECT
public:
    frmManager(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Runs a program with its arguments (no shell); false with the reason when
    // it could not run or ended with an error. Tests put their own in.
    using CommandRunner = std::function<bool(const QString& program, const QStringList& args, QString* error)>;
    void setCommandRunner(CommandRunner runner) { runner_ = std::move(runner); }

    // The figures the drawer panel shows now.
    const DrawerTotals& shownTotals() const { return drawer_->totals(); }
    // The panel or control of that object name (tests, screenshots).
    template <class T = QWidget>
    T* part(const QString& name) const
    {
        return findChild<T*>(name);
    }

    // The memory panel's 500 ms timer: it runs only while that panel is open.
    const QTimer& memoryTimer() const { return memory_->timer(); }

    // The names of the panels hide_manager_panels hides.
    static QStringList managerPanelNames();

signals:
    // closed() after "Close": the sign-in screen shows again.
    // Shutdown option 1: end the program.
    void quitRequested();
    // Shutdown options 2 and 3, before the computer is shut down or restarted:
    // the manager and sign-in screens close.
    void closeAllRequested();

private:
    void hide_manager_panels();
    void showPanel(const QString& name);
    // Wires a panel's requests to show or hide panels.
    void adopt(ManagerPanel* panel);
    void buildMainButtons();

    void openDrawer(bool zMode);
    void shutdown(int option);
    bool run(const QString& program, const QStringList& args);

    AppContext& context_;
    printing::Printing& printing_;
    CommandRunner runner_;

    // The panels, each shown over the others by the screen.
    DrawerReportPanel* drawer_ = nullptr;
    DrawerChangedPanel* drawerChanged_ = nullptr;
    NewAmountPanel* newAmount_ = nullptr;
    OpenChecksPanel* openChecks_ = nullptr;
    ExchangeRatePanel* exchangeRate_ = nullptr;
    MenuItemsPanel* menuItems_ = nullptr;
    BackupPanel* backup_ = nullptr;
    DataSourcePanel* dataSource_ = nullptr;
    NoticePanel* languages_ = nullptr;
    NoticePanel* multimedia_ = nullptr;
    WorkstationPanel* workstation_ = nullptr;
    MemoryPanel* memory_ = nullptr;
    NoticePanel* registry_ = nullptr;
    ShutdownPanel* shutdown_ = nullptr;
    DisplayPanel* display_ = nullptr;
    PrintersPanel* printers_ = nullptr;
    ui::StatusMark* printersWaiting_ = nullptr;  // shown while printers have jobs waiting
};

}  // namespace tamzo::manager
