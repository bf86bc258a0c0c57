#pragma once
// The manager screen: the drawer report (X-out and Z-out), the open checks
// with printing and deleting, the drawer's starting amount, the Canadian
// exchange rate, the menu-item grid, the database backup, workstation
// utilities and shutting down.

#include "core/context.h"
#include "manager/service/drawer.h"
#include "printing/printers.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <functional>
#include <map>

class QLineEdit;
class QTableWidget;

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
    const DrawerTotals& shownTotals() const { return totals_; }
    // The panel or control of that object name (tests, screenshots).
    template <class T = QWidget>
    T* part(const QString& name) const { return findChild<T*>(name); }

    // The memory panel's 500 ms timer: it runs only while that panel is open.
    const QTimer& memoryTimer() const { return memoryTimer_; }

    // The names of the panels hide_manager_panels hides.
    static QStringList managerPanelNames();

signals:
    // "Close": the screen closed itself; the sign-in screen shows again.
    void closed();
    // Shutdown option 1: end the program.
    void quitRequested();
    // Shutdown options 2 and 3, before the computer is shut down or restarted:
    // the manager and sign-in screens close.
    void closeAllRequested();

private:
    ui::Panel* panel(const QString& name, const QString& title, const QRect& rect);
    ui::TouchButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                            double points = 11);
    ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points = 11,
                     bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    void hide_manager_panels();
    void showPanel(const QString& name);

    void buildMainButtons();
    void buildDrawerPanel();
    void buildDrawerChanged();
    void buildNewAmount();
    void buildOpenChecks();
    void buildExchangeRates();
    void buildMenuItems();
    void buildBackup();
    void buildDataSource();
    void buildLanguages();
    void buildMultimedia();
    void buildWorkstation();
    void buildMemory();
    void buildRegistry();
    void buildShutdown();
    void buildDisplay();

    void openDrawer(bool zMode);
    void refresh_drawer_totals();
    void printReport();
    void resetDrawer();
    void readOpenChecks();
    void sum_open_checks();
    void printSelected();
    void printAll();
    void voidSelected();
    void voidAll();
    void saveStartingAmount();
    void saveExchangeRate();
    void readMenuItems();
    void menuItemEdited(int row, int column);
    void fillMemory();
    void shutdown(int option);
    void clearDatabase();
    void openDisplayPanel();
    bool run(const QString& program, const QStringList& args);

    AppContext& context_;
    printing::Printing& printing_;
    CommandRunner runner_;
    DrawerTotals totals_;
    std::map<QString, ui::Label*> figures_;
    QTableWidget* openGrid_ = nullptr;
    QTableWidget* menuGrid_ = nullptr;
    bool fillingMenu_ = false;
    QLineEdit* startingAmount_ = nullptr;
    QLineEdit* newAmount_ = nullptr;
    QLineEdit* exchangeRate_ = nullptr;
    QLineEdit* backupFolder_ = nullptr;
    QTimer memoryTimer_;
};

}  // namespace tamzo::manager
