/*
 * Builds the manager screen: a column of main buttons, panel widgets laid over one another, and a
 * mark for waiting print jobs. Each panel goes through adopt, so its requests to show or hide
 * panels reach showPanel and hide_manager_panels, which look panels up by object name. Requests
 * from one panel to another are connected here. Most main buttons first hide the listed panels,
 * then refresh and show the one they open. System commands for display resolution, power-off and
 * reboot go through the replaceable runner_, and run turns a failure into a message box.
 */
#include "manager/frmmanager.h"
#include "manager/service/managerdata.h"

#include <QtCore/QProcess>

namespace tamzo::manager {

namespace {

// Makes a QString from a UTF-8 literal; used for every object name and caption here.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Used for both skin arguments of each main button.
constexpr QStringView kMainSkin = u"CATEGORY_BUTTON_PURPLE";

}  // namespace

// hide_manager_panels hides only panels with these six object names, plus printers_ by pointer.
QStringList frmManager::managerPanelNames()
{
    return {s("picWorkstationOptions"), s("resetCashDrawer"),  s("picmanageClosedChecks"),
            s("picSeatingChart"),       s("picExchangeRates"), s("picSetDisplay")};
}

frmManager::frmManager(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmManager", u"Manager"), context_(context), printing_(printing)
{
    // Even with a parent, the screen stays a top-level window of its own.
    if (parent) setWindowFlags(Qt::Window);
    // The default runner starts the program with no shell, waits up to 5000 ms for it to start and
    // up to 30000 ms for it to finish, and requires a normal exit with code 0. The reason is its
    // trimmed stderr or, if that is empty, a fallback; exit code 3 gives "<program> ended with
    // code 3".
    runner_ = [](const QString& program, const QStringList& args, QString* error) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForStarted(5000)) {
            *error = p.errorString();
            return false;
        }
        p.waitForFinished(30000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            if (error->isEmpty()) *error = s("%1 ended with code %2").arg(program).arg(p.exitCode());
            return false;
        }
        return true;
    };

    // The header label shows this terminal's id.
    auto* terminal = ui::makeLabel(this, s("lblTerminalName"), context_.current_terminal_id, QRect(130, 6, 400, 28), 14,
                                   true, Qt::AlignLeft | Qt::AlignVCenter);
    ui::setTextColour(terminal, Qt::white);

    buildMainButtons();
    // The panels, in the order they lie over one another.
    adopt(drawer_ = new DrawerReportPanel(context_, printing_, this));
    adopt(openChecks_ = new OpenChecksPanel(context_, printing_, this));
    adopt(exchangeRate_ = new ExchangeRatePanel(context_, this));
    adopt(menuItems_ = new MenuItemsPanel(context_, this));
    adopt(backup_ = new BackupPanel(context_, this));
    adopt(dataSource_ = new DataSourcePanel(this));
    adopt(languages_ = new NoticePanel(NoticePanel::kLanguages, this));
    adopt(multimedia_ = new NoticePanel(NoticePanel::kMultimedia, this));
    adopt(workstation_ = new WorkstationPanel(context_, this));
    adopt(memory_ = new MemoryPanel(this));
    adopt(registry_ = new NoticePanel(NoticePanel::kRegistry, this));
    adopt(shutdown_ = new ShutdownPanel(this));
    adopt(display_ = new DisplayPanel(this));
    adopt(drawerChanged_ = new DrawerChangedPanel(this));
    adopt(newAmount_ = new NewAmountPanel(context_, this));
    adopt(printers_ = new PrintersPanel(printing_, this));

    // Tickets that wait for a printer are seen, not silent: the mark opens
    // the list of printers with waiting jobs.
    printersWaiting_ = new ui::StatusMark([this] { return printing_.waitingSummary(); }, 3000, this);
    // The object name lets part() find the mark.
    printersWaiting_->setObjectName(s("btnPrintersWaiting"));
    ui::place(printersWaiting_, QRect(540, 4, 254, 32), 10);
    // Refreshed once now so the mark reflects the print queue as soon as the screen is built.
    printersWaiting_->refresh();
    // Clears the other panels first so the printers list is not covered.
    connect(printersWaiting_, &QAbstractButton::clicked, this, [this] {
        hide_manager_panels();
        printers_->open();
    });

    // What one panel asks of another goes through the screen.
    connect(drawer_, &DrawerReportPanel::drawerReset, this, [this](const QString& startingAmount) {
        // The amount is set before the panel is shown, so it never shows the previous value.
        drawerChanged_->setStartingAmount(startingAmount);
        showPanel(s("picDrawerChanged"));
    });
    // Together with the next line this forms a loop: the change request opens the keypad panel,
    // and its saved amount returns to the drawer-changed panel.
    connect(drawerChanged_, &DrawerChangedPanel::changeRequested, newAmount_, &NewAmountPanel::open);
    connect(newAmount_, &NewAmountPanel::amountSaved, drawerChanged_, &DrawerChangedPanel::setStartingAmount);
    // Voided checks change the drawer totals, so the report is read again.
    connect(openChecks_, &OpenChecksPanel::checksVoided, drawer_, &DrawerReportPanel::refresh_drawer_totals);
    connect(workstation_, &WorkstationPanel::memoryUsageRequested, memory_, &MemoryPanel::open);
    connect(shutdown_, &ShutdownPanel::optionChosen, this, &frmManager::shutdown);
    connect(display_, &DisplayPanel::setResolutionRequested, this, [this] {
        // The panel is told only when the command succeeded; run has already shown the reason for
        // a failure.
        if (run(s("xrandr"), {s("-s"), s("800x600")})) display_->resolutionSet();
    });

    // The Z-out only where the restaurant uses a cash drawer.
    auto* z = part<ui::TouchButton>(s("btnDrawerZ"));
    z->setEnabled(false);
    // Whether drawers are in use is read from the database when the screen is built.
    z->setEnabled(cashDrawersInUse(context_.database()));
}

void frmManager::adopt(ManagerPanel* panel)
{
    connect(panel, &ManagerPanel::showPanelRequested, this, &frmManager::showPanel);
    connect(panel, &ManagerPanel::hidePanelsRequested, this, &frmManager::hide_manager_panels);
}

void frmManager::hide_manager_panels()
{
    // Names with no matching child are skipped.
    for (const QString& name : managerPanelNames())
        if (QWidget* w = part(name)) w->hide();
    // printers_ is hidden by pointer because its name is not in managerPanelNames.
    if (printers_) printers_->hide();
}

void frmManager::showPanel(const QString& name)
{
    // A name with no matching child, or one that is not a ui::Panel, does nothing.
    if (auto* p = part<ui::Panel>(name)) p->showOver();
}

// ---- main buttons -------------------------------------------------------------------

void frmManager::buildMainButtons()
{
    // One main button: object name, caption and click action.
    struct Main {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    // The order here is the order of the buttons from top to bottom.
    const std::vector<Main> mains = {
        {"btnDrawerX", "Drawer (X)", [this] { openDrawer(false); }},
        {"btnDrawerZ", "Drawer (Z)", [this] { openDrawer(true); }},
        {"btnOpenChecks", "Open Checks",
         [this] {
             hide_manager_panels();
             drawer_->refresh_drawer_totals();
             openChecks_->readOpenChecks();
             showPanel(s("picmanageClosedChecks"));
         }},
        {"ISButtonLW6", "Exchange Rate",
         [this] {
             hide_manager_panels();
             exchangeRate_->open();
         }},
        {"btnShowMenu", "Menu Items",
         [this] {
             hide_manager_panels();
             menuItems_->readMenuItems();
             showPanel(s("picMenuItems"));
         }},
        {"btnBackupDB", "Backup",
         [this] {
             hide_manager_panels();
             showPanel(s("picDBBackup"));
         }},
        {"btnDataSource", "Data Source",
         [this] {
             hide_manager_panels();
             showPanel(s("picBackup"));
         }},
        {"btnLanguages", "Languages",
         [this] {
             hide_manager_panels();
             showPanel(s("picLanguages"));
         }},
        {"ctPush4", "Multimedia",
         [this] {
             hide_manager_panels();
             showPanel(s("picMultimedia"));
         }},
        {"btnDiagnostics", "Workstation",
         [this] {
             hide_manager_panels();
             showPanel(s("picWorkstationOptions"));
         }},
        {"btnShutDown_Program", "Shutdown",
         [this] {
             hide_manager_panels();
             showPanel(s("picShutdown"));
         }},
        {"btnDisplay800x600", "Display",
         [this] {
             hide_manager_panels();
             display_->open();
         }},
        {"btnUnload", "Close",
         [this] {
             // The memory timer is stopped before closing so it does not keep running after the
             // screen goes.
             memory_->stopTimer();
             close();
         }},
    };
    // Each button sits 42 px below the last, starting at y = 40; the 13th, "Close", lands at 40 +
    // 12 × 42 = 544.
    int y = 40;
    for (const Main& m : mains) {
        ui::TouchButton* b = ui::makeButton(this, s(m.name), s(m.caption), kMainSkin.toString(), kMainSkin.toString(),
                                            QRect(6, y, 118, 40), 10);
        connect(b, &QAbstractButton::clicked, this, m.action);
        y += 42;
    }
}

// ---- the drawer report and shutting down ---------------------------------------------

void frmManager::openDrawer(bool zMode)
{
    // The mode is set first so the title and the visible button match before the panel shows.
    drawer_->setZMode(zMode);
    hide_manager_panels();
    drawer_->refresh_drawer_totals();
    showPanel(s("resetCashDrawer"));
}

bool frmManager::run(const QString& program, const QStringList& args)
{
    QString error;
    if (runner_(program, args, &error)) return true;
    // The message reads "<program> <args> did not work." followed by the reason on a new line.
    ui::showMessage(this, s("%1 %2 did not work.\r%3").arg(program, args.join(u' '), error), windowTitle(),
                    ui::MessageIcon::Critical);
    return false;
}

void frmManager::shutdown(int option)
{
    // Option 1 ends the program, option 2 powers off, and any other value reboots.
    if (option == 1) {
        emit quitRequested();
        return;
    }
    const QStringList args =
        option == 2 ? QStringList{s("poweroff"), s("--force")} : QStringList{s("reboot"), s("--force")};
    // The screens are asked to close before systemctl runs the forced power-off or reboot.
    emit closeAllRequested();
    memory_->stopTimer();
    close();
    run(s("systemctl"), args);
}

}  // namespace tamzo::manager
