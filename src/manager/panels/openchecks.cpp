/*
 * Lists the open checks from the drawer service in a read-only grid. Each row keeps its check id
 * on the column-0 cell and its Money subtotal on the column-3 cell, and sum_open_checks adds those
 * Money values, not the shown text. Selecting a row turns on the two single-check buttons.
 * Printing sends each chosen id to print_guest_check. Voiding asks first, deletes through
 * delete_open_check, emits checksVoided and reads the grid and total again. The constructor leaves
 * the grid empty until readOpenChecks is called.
 */
#include "manager/panels/openchecks.h"

#include "manager/service/drawer.h"
#include "orders/service/tickets.h"
#include "receipts/service/guestcheckprint.h"

#include <QtWidgets/QTableWidget>

namespace tamzo::manager {

OpenChecksPanel::OpenChecksPanel(AppContext& context, printing::Printing& printing, QWidget* screen)
    : ManagerPanel(screen, s("picmanageClosedChecks"), kPanelArea, s("Current Open Slips")),
      context_(context),
      printing_(printing)
{
    ManagerPanel* p = this;
    openGrid_ =
        grid(p, s("GridEX2"), {s("CHECK"), s("SERVER"), s("DATE/TIME"), s("SUBTOTAL")}, QRect(10, 40, 644, 360));
    // The grid is only for choosing rows; no cell can be edited in place.
    openGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    openGrid_->setColumnWidth(0, 90);
    openGrid_->setColumnWidth(1, 90);
    openGrid_->setColumnWidth(2, 280);
    label(p, s("lblOpenChecksCaption"), s("Open Checks Subtotal:"), QRect(300, 406, 200, 28), 12, true,
          Qt::AlignRight | Qt::AlignVCenter);
    label(p, s("lblOpenChecksTotal"), s("$0.00"), QRect(506, 406, 140, 28), 12, true,
          Qt::AlignRight | Qt::AlignVCenter);
    auto* voidSelected = button(p, s("btnVoidSelected"), s("Void Selected"), QRect(10, 450, 150, 60));
    auto* printSelected = button(p, s("printSelectedCheck"), s("Print Selected"), QRect(170, 450, 150, 60));
    auto* printAll = button(p, s("printOpenChecks"), s("Print All"), QRect(330, 450, 100, 60));
    auto* voidAll = button(p, s("btnVoidAllChecks"), s("Void All"), QRect(440, 450, 100, 60));
    auto* close = button(p, s("btnHideOpenCheck"), s("Close"), QRect(550, 450, 104, 60));
    // Nothing is selected at the start; the selection handler below turns both buttons on or off
    // together.
    voidSelected->setEnabled(false);
    printSelected->setEnabled(false);
    connect(openGrid_, &QTableWidget::itemSelectionChanged, this, [this, voidSelected, printSelected] {
        const bool any = !openGrid_->selectedItems().isEmpty();
        voidSelected->setEnabled(any);
        printSelected->setEnabled(any);
    });
    connect(voidSelected, &QAbstractButton::clicked, this, &OpenChecksPanel::voidSelected);
    connect(printSelected, &QAbstractButton::clicked, this, &OpenChecksPanel::printSelected);
    connect(printAll, &QAbstractButton::clicked, this, &OpenChecksPanel::printAll);
    connect(voidAll, &QAbstractButton::clicked, this, &OpenChecksPanel::voidAll);
    connect(close, &QAbstractButton::clicked, p, &QWidget::hide);
}

void OpenChecksPanel::readOpenChecks()
{
    const std::vector<OpenCheck> checks = open_checks(context_.database());
    // Clearing the selection fires itemSelectionChanged when rows were selected, which turns both
    // single-check buttons off before the rows are replaced.
    openGrid_->clearSelection();
    openGrid_->setRowCount(static_cast<int>(checks.size()));
    int row = 0;
    for (const OpenCheck& c : checks) {
        auto* id = new QTableWidgetItem(QString::number(c.checkId));
        // The id is kept as data so the print and void actions can read it without parsing the
        // shown text.
        id->setData(Qt::UserRole, c.checkId);
        openGrid_->setItem(row, 0, id);
        openGrid_->setItem(row, 1, new QTableWidgetItem(QString::number(c.userId)));
        openGrid_->setItem(row, 2,
                           new QTableWidgetItem(c.date.isValid() ? orders::generalDateTimeText(c.date) : QString()));
        auto* sub = new QTableWidgetItem(c.subtotal.toText());
        // The subtotal is kept as Money, so the total is summed from the values themselves, not
        // from parsing toText.
        sub->setData(Qt::UserRole, QVariant::fromValue(c.subtotal));
        sub->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        openGrid_->setItem(row, 3, sub);
        ++row;
    }
    sum_open_checks();
}

void OpenChecksPanel::sum_open_checks()
{
    Money sum;
    // Each row read by readOpenChecks has a column-3 cell; subtotals of 12.50 and 7.25 give 19.75,
    // and an empty grid leaves sum at Money's default.
    for (int r = 0; r < openGrid_->rowCount(); ++r) sum += openGrid_->item(r, 3)->data(Qt::UserRole).value<Money>();
    // The total label is looked up by its object name each time, as no pointer to it is kept.
    findChild<ui::Label*>(s("lblOpenChecksTotal"))->setText(sum.toText());
}

void OpenChecksPanel::printSelected()
{
    const QList<QTableWidgetItem*> selected = openGrid_->selectedItems();
    if (selected.isEmpty()) return;
    // selectedItems can return every cell of the selected row; the first cell's row is used and
    // the id is read from column 0 of that row.
    const qint64 id = openGrid_->item(selected.first()->row(), 0)->data(Qt::UserRole).toLongLong();
    receipts::print_guest_check(context_.database(), printing_, id);
    // Print Selected stays off after printing until the selection changes again.
    findChild<QWidget*>(s("printSelectedCheck"))->setEnabled(false);
}

void OpenChecksPanel::printAll()
{
    // One guest check is printed per row, in grid order, using the ids from the last read.
    for (int r = 0; r < openGrid_->rowCount(); ++r)
        receipts::print_guest_check(context_.database(), printing_,
                                    openGrid_->item(r, 0)->data(Qt::UserRole).toLongLong());
}

void OpenChecksPanel::voidSelected()
{
    const QList<QTableWidgetItem*> selected = openGrid_->selectedItems();
    // The button is turned off before the question, so it stays off even after No, until the
    // selection changes.
    findChild<QWidget*>(s("btnVoidSelected"))->setEnabled(false);
    if (selected.isEmpty()) return;
    const qint64 id = openGrid_->item(selected.first()->row(), 0)->data(Qt::UserRole).toLongLong();
    if (!confirmDeletion(
            "Are You Sure You Want To Permanently Delete This Check? Once You Void A Check, IT CANNOT BE RECOVERED!"))
        return;
    delete_open_check(context_, id);
    // Emitted before the grid is read again, so the screen can bring its drawer figures up to
    // date.
    emit checksVoided();
    readOpenChecks();
}

void OpenChecksPanel::voidAll()
{
    if (!confirmDeletion(
            "Are You Sure You Want To Permanently Delete All Open Checks? Once You Void A Check, IT CANNOT BE "
            "RECOVERED!"))
        return;
    // The ids come from the grid as last read; rows are not removed during the loop, because the
    // grid is read again only afterwards.
    for (int r = 0; r < openGrid_->rowCount(); ++r)
        delete_open_check(context_, openGrid_->item(r, 0)->data(Qt::UserRole).toLongLong());
    emit checksVoided();
    readOpenChecks();
}

}  // namespace tamzo::manager
