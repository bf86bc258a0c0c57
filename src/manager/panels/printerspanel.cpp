/*
 * Lists the printers that have waiting jobs, one row per printer, as printing_.waitingPrinters
 * gives them. Retry and Discard act on the printer named in the current row and then read the list
 * again. open refills the grid and asks the screen to show this panel by its object name; Close
 * asks the screen to hide its panels, not just this one.
 */
#include "manager/panels/printerspanel.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>

namespace tamzo::manager {

PrintersPanel::PrintersPanel(printing::Printing& printing, QWidget* screen)
    : ManagerPanel(screen, s("picPrinters"), kPanelArea, s("Printers With Waiting Jobs")), printing_(printing)
{
    printersGrid_ = grid(this, s("gridPrinters"), {s("Printer"), s("Jobs"), s("Waiting Since"), s("Last Try")},
                         QRect(12, 50, 640, 410));
    printersGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::TouchButton* retry = button(this, s("btnPrinterRetry"), s("Retry"), QRect(12, 480, 200, 60), 13);
    ui::TouchButton* discard = button(this, s("btnPrinterDiscard"), s("Discard"), QRect(232, 480, 200, 60), 13);
    ui::TouchButton* close = button(this, s("btnPrintersClose"), s("Close"), QRect(452, 480, 200, 60), 13);
    // With no current row, chosenPrinter gives an empty name and the press does nothing.
    connect(retry, &QAbstractButton::clicked, this, [this] {
        const QString printer = chosenPrinter();
        if (printer.isEmpty()) return;
        printing_.retryPrinter(printer);
        readWaitingPrinters();
    });
    connect(discard, &QAbstractButton::clicked, this, [this] {
        const QString printer = chosenPrinter();
        if (printer.isEmpty()) return;
        // Answering No leaves the waiting jobs in the queue.
        if (!ui::askYesNo(
                window(),
                s("Take the waiting jobs of %1 out of the queue? They are kept in its \"discarded\" folder and "
                  "will not print.")
                    .arg(printer),
                s("Printers")))
            return;
        printing_.discardWaiting(printer);
        readWaitingPrinters();
    });
    connect(close, &QAbstractButton::clicked, this, &ManagerPanel::hidePanelsRequested);
}

void PrintersPanel::open()
{
    readWaitingPrinters();
    // The screen finds the panel by its object name, "picPrinters".
    emit showPanelRequested(objectName());
}

void PrintersPanel::readWaitingPrinters()
{
    const std::vector<printing::WaitingPrinter> waiting = printing_.waitingPrinters();
    printersGrid_->setRowCount(static_cast<int>(waiting.size()));
    // setRowCount above grows or shrinks the grid to the new list, and every cell of every row is
    // replaced.
    for (int r = 0; r < static_cast<int>(waiting.size()); ++r) {
        const printing::WaitingPrinter& w = waiting[static_cast<size_t>(r)];
        const QStringList cells = {w.printer, QString::number(w.jobs), w.oldest.toString(s("yyyy-MM-dd HH:mm:ss")),
                                   w.lastError.isEmpty() ? s("not tried yet") : w.lastError};
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            printersGrid_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Columns are sized after all the cells are filled, so they fit the longest text.
    printersGrid_->resizeColumnsToContents();
    // Row 0 is selected so that Retry and Discard act on the first printer without a tap; with no
    // printers there is no current row.
    if (!waiting.empty()) printersGrid_->selectRow(0);
}

QString PrintersPanel::chosenPrinter() const
{
    const int row = printersGrid_->currentRow();
    // No current row, or no cell in column 0, gives an empty name, which both button handlers
    // treat as no choice.
    if (row < 0 || !printersGrid_->item(row, 0)) return {};
    return printersGrid_->item(row, 0)->text();
}

}  // namespace tamzo::manager
