#pragma once
// The back office's grid windows, each a grid editor over one table: the
// read-only logs ("Z Out List", "No Sale Log", "Program Error Log",
// "Transaction Log", "Program Access Log", "Invalid User Logins"), the
// "Customers List" and the "General Settings" of the one PREFERENCES row.
// Every one prints its visible columns through the one grid printer ("Print
// List", F9); the logs delete the selected row (F7) after a question.

#include "backoffice/service/grids.h"
#include "core/context.h"
#include "ui/lists.h"

#include <QtWidgets/QWidget>

#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace tamzo::printing {
class Printing;
}

namespace tamzo::backoffice {

class xBO_frmMain;

enum class GridKind { ZOut, NoSale, ProgramErrors, TransactionLog, UserAccess, InvalidLogins, Customers, Preferences };

class GridWindow : public QWidget {
    Q_OBJECT
public:
    GridWindow(AppContext& context, printing::Printing* printing, GridKind kind, QWidget* parent = nullptr);

    GridKind kind() const { return kind_; }
    ui::GridEditor* grid() const { return grid_; }
    QLabel* status() const { return lblStatus_; }

    // Reads the rows again (the no-sale log: of the view chosen).
    bool reload();
    // The no-sale log's two views: the drawer opened without a sale, or the
    // refused attempts.
    void showRefusedNoSales(bool refused);

    // The selected row deleted after the window's question (the customers:
    // the three default ones refused); the grid's first selected row.
    void deleteSelected();
    // Every row of the operations log deleted after the question; nothing
    // happens on an empty log.
    void deleteAll();
    // The customers' new row: added, its name cell ready to type into.
    void addCustomer();

    // Stores a value typed into a cell, after the settings' checks: a refused
    // value is shown with its reason and nothing is stored. False when refused
    // or not stored.
    bool storeCell(int row, const QString& column, const QVariant& value);

    // The printout of the visible columns, and printing it.
    printing::PrintDocument document() const;
    void printList();

    // The data column shown in view column `section`.
    QString columnAt(int section) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void setUpColumns();
    void closeWindow();

    AppContext& context_;
    printing::Printing* printing_;
    GridKind kind_;
    bool refusedNoSales_ = false;
    std::vector<ui::GridColumn> columns_;
    QLabel* lblHeading_ = nullptr;
    ui::GridEditor* grid_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QAction* mnuSuccessful_ = nullptr;
    QAction* mnuUnsuccessful_ = nullptr;
};

// The grid windows' entries in the shell.
void registerGridScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing);

}  // namespace tamzo::backoffice
