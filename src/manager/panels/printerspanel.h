#pragma once
// "Printers With Waiting Jobs": every printer whose tickets wait, how many,
// since when and why; the one chosen is tried again or its jobs set aside.

#include "manager/panels/managerpanel.h"
#include "printing/printers.h"

class QTableWidget;

namespace tamzo::manager {

class PrintersPanel : public ManagerPanel {
    Q_OBJECT
public:
    PrintersPanel(printing::Printing& printing, QWidget* screen);
    // Lists the printers now and shows the panel.
    void open();
    void readWaitingPrinters();

private:
    QString chosenPrinter() const;

    printing::Printing& printing_;
    QTableWidget* printersGrid_ = nullptr;
};

}  // namespace tamzo::manager
