#pragma once
// "Current Open Slips" on the manager screen: every open check with its
// subtotal, printing one or all of them, voiding one or all of them after a
// question.

#include "core/context.h"
#include "manager/panels/managerpanel.h"
#include "printing/printers.h"

class QTableWidget;

namespace tamzo::manager {

class OpenChecksPanel : public ManagerPanel {
    Q_OBJECT
public:
    OpenChecksPanel(AppContext& context, printing::Printing& printing, QWidget* screen);
    // Reads the open checks into the grid and sums them.
    void readOpenChecks();

signals:
    // Checks were voided: the drawer figures change.
    void checksVoided();

private:
    void sum_open_checks();
    void printSelected();
    void printAll();
    void voidSelected();
    void voidAll();

    AppContext& context_;
    printing::Printing& printing_;
    QTableWidget* openGrid_ = nullptr;
};

}  // namespace tamzo::manager
