/*
 * Builds the back office's grid windows, each a GridEditor bound to one table. A GridKind chooses
 * three things: a look (object name, title and heading), a GridSource (table, key, filter and
 * order) and a column list. The constructor builds the widgets once, and reload() binds the table
 * and moves the visible columns into the listed order. reload() runs again when the no-sale view
 * changes, after Delete All, and when the shell brings a log back. Logs are read-only, while
 * customers and settings are edited in place, the settings through a row rule that checks each
 * change before it is stored. columnAt() maps a view column back to its data column by caption,
 * and both reload() and addCustomer() rely on it.
 */
#include "backoffice/gridwindows.h"

#include "backoffice/service/entries.h"
#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "printing/printers.h"
#include "schema/schema.h"
#include "ui/widgets.h"

#include <QtGui/QActionGroup>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::backoffice {

namespace {

using Kind = ui::GridColumn::Kind;

// Turns a UTF-8 literal into a QString, so the tables below can be written as plain const char*
// literals.
QString gw(const char* text)
{
    return QString::fromUtf8(text);
}

// The question asked before Delete All empties the operations log; the single-row questions use
// shared constants.
constexpr QStringView kConfirmAll = u"Are you sure you want to delete the entire operations log?";

// The window's object name, its title bar text, and the right-aligned heading above the grid,
// which also titles the printout.
struct Look {
    const char* objectName;
    const char* title;
    const char* heading;
};

// One look per kind. The Preferences heading keeps its padding spaces on screen, and document()
// trims them off for the printout.
Look lookOf(GridKind kind)
{
    switch (kind) {
    case GridKind::ZOut: return {"xBO_frmZOut", "Z Out List", "Z Report Log"};
    case GridKind::NoSale: return {"xBO_frmNoSale", "No Sale Log", "No Sale Log"};
    case GridKind::ProgramErrors: return {"xBO_frmProgramErrors", "Program Error Log", "Program Error Log"};
    case GridKind::TransactionLog: return {"xBO_frmTransactionLog", "Transaction Log", "Transaction Log"};
    case GridKind::UserAccess: return {"xBO_frmUserAccess", "Program Access Log", "Program Access Log"};
    case GridKind::InvalidLogins: return {"xBO_frmInvalidLogins", "Invalid User Logins", "Invalid User Logins"};
    case GridKind::Customers: return {"xBO_frmCustomers", "Customers List", "Customers List"};
    case GridKind::Preferences: return {"xBO_frmPreferences", "System Preferences", " Preferences  "};
    }
    // Reached only for a value outside the enumeration; such a window gets empty names.
    return {"", "", ""};
}

// refusedNoSales matters only for the no-sale log, where it picks between its two views. The
// transaction log and the program access log read the same operations source and differ only in
// columns and buttons.
GridSource sourceOf(GridKind kind, bool refusedNoSales)
{
    switch (kind) {
    case GridKind::ZOut: return zOutSource();
    case GridKind::NoSale: return noSaleSource(refusedNoSales);
    case GridKind::ProgramErrors: return errorLogSource();
    case GridKind::TransactionLog:
    case GridKind::UserAccess: return operationsSource();
    case GridKind::InvalidLogins: return invalidLoginsSource();
    case GridKind::Customers: return customersSource();
    case GridKind::Preferences: return preferencesSource();
    }
    return {};
}

// The six logs are read-only grids: build() turns off their edit triggers and the shell reloads
// them each time they are shown again.
bool isLog(GridKind kind)
{
    return kind != GridKind::Customers && kind != GridKind::Preferences;
}

// A visible column; the tip defaults to empty. An empty caption leaves the header showing the data
// column's own name, which columnAt() then returns as it stands.
ui::GridColumn shown(const char* column, const char* caption, Kind kind = Kind::Auto, const char* tip = "")
{
    ui::GridColumn c;
    c.column = gw(column);
    c.caption = gw(caption);
    c.kind = kind;
    c.toolTip = gw(tip);
    return c;
}

// A column bound but kept out of view, out of the printout and read-only. It has no caption, so
// columnAt() matches it by the header's own text.
ui::GridColumn hidden(const QString& column)
{
    ui::GridColumn c;
    c.column = column;
    c.hidden = true;
    c.kind = Kind::ReadOnly;
    return c;
}

// Shared by the no-sale log and the program access log. The leading space in " Transaction" is
// part of the caption, and therefore part of what columnAt() compares.
std::vector<ui::GridColumn> accessColumns()
{
    return {shown("OPERATION_ID", " Transaction", Kind::ReadOnly), shown("USER_ID", "User ID", Kind::ReadOnly),
            shown("check_id", "Check ID", Kind::ReadOnly), shown("Action", "Action", Kind::ReadOnly),
            shown("TIME_DATE", "Date", Kind::ReadOnly)};
}

// The settings grid: its columns in order, then every other column hidden.
std::vector<ui::GridColumn> preferenceColumns()
{
    std::vector<ui::GridColumn> c;
    // Shifts per day are chosen from the fixed list 1 to 3, which matches the three shift start
    // columns added below.
    ui::GridColumn shifts =
        shown("shifts", "Number Of Shifts", Kind::ValueList, "Enter The Number Of Shifts Per Day...");
    shifts.values = {gw("1"), gw("2"), gw("3")};
    c.push_back(shifts);
    c.push_back(shown("BACKUP_LOCATION", "DB Backup Location", Kind::Text,
                      "Enter The Location Of The Folder Used To Store The Backup Database..."));
    // Five Number columns, TAX_RATE_A to TAX_RATE_E; for 'C' the column is TAX_RATE_C, the caption
    // is Tax Rate C and the tip asks for Tax Rate "C".
    for (const char letter : {'A', 'B', 'C', 'D', 'E'}) {
        ui::GridColumn rate;
        rate.column = QStringLiteral("TAX_RATE_%1").arg(QChar::fromLatin1(letter));
        rate.caption = QStringLiteral("Tax Rate %1").arg(QChar::fromLatin1(letter));
        rate.toolTip = QStringLiteral("Enter The Value For Tax Rate \"%1\" (Use Decimal Notation)...")
                           .arg(QChar::fromLatin1(letter));
        rate.kind = Kind::Number;
        c.push_back(rate);
    }
    // Three shift start times, shift1Start to shift3Start, edited as free text.
    for (int n = 1; n <= 3; ++n) {
        ui::GridColumn start;
        start.column = QStringLiteral("shift%1Start").arg(n);
        start.caption = QStringLiteral("Shift %1 Start").arg(n);
        start.toolTip = QStringLiteral("What Time Does Shift #%1 Start?").arg(n);
        start.kind = Kind::Text;
        c.push_back(start);
    }
    // The seven three-letter values and their full day names are listed in the same order, Mon
    // with Monday through Sun with Sunday.
    ui::GridColumn week =
        shown("WEEK_START", "First Day Of Week", Kind::ValueList, "What is the first day of the work week?");
    week.values = {gw("Mon"), gw("Tue"), gw("Wed"), gw("Thu"), gw("Fri"), gw("Sat"), gw("Sun")};
    week.valueTexts = {gw("Monday"), gw("Tuesday"),  gw("Wednesday"), gw("Thursday"),
                       gw("Friday"), gw("Saturday"), gw("Sunday")};
    c.push_back(week);
    // Caption and column pairs for the remaining settings, shown in this order with the default
    // Auto kind.
    const struct {
        const char* caption;
        const char* column;
    } rest[] = {{"Restaurant Name", "RESTAURANT_NAME"},
                {"Restaurant Address", "RESTAURANT_ADDRESS"},
                {"Restaurant City", "RESTAURANT_CITY"},
                {"Restaurant State", "RESTAURANT_STATE"},
                {"Restaurant Postal Code", "RESTAURANT_ZIP"},
                {"Restaurant Phone", "RESTAURANT_PHONE"},
                {"PC Anywhere (Local Path)", "PC_ANYWHERE"},
                {"Start-Up Mode", "START_UP_MODE"},
                {"Automatically Set Screen Resolution?", "SET_RESOLUTION"},
                {"Force Server To Enter Drinks?", "FORCE_DRINKS"},
                {"Drinks Category", "FORCE_CATEGORY"},
                {"Start-Up Category", "START_UP_CATEGORY"},
                {"Allow Server To Delete Items?", "ALLOW_SERVER_DELETE"},
                {"Allow Server To Void Checks?", "ALLOW_SERVER_VOID"},
                {"Allow Server To Use No Sale", "ALLOW_NO_SALE"},
                {"Force Table Selection", "FORCE_TABLE"},
                {"Cash Drawer A", "CASH_DRAWER_A"},
                {"Cash Drawer B", "CASH_DRAWER_B"},
                {"Slip Printer", "SLIP_PRINTER"},
                {"Bar Code Scanner", "BAR_CODE_SCANNER"},
                {"Pole Display", "POLE_DISPLAY"},
                {"Show Mouse Pointer?", "DISPLAY_MOUSE_POINTER"},
                {"Beep On Screen Touch?", "SYSTEM_BEEP"},
                {"Server Login", "SERVER_LOGIN"},
                {"Manager Login", "MANAGER_LOGIN"},
                {"Allow Server To Use No Sale?", "SERVER_NO_SALE"},
                {"Allow Server To Split Check?", "SPLIT_CHECK"},
                {"Allow Server To Edit Check?", "EDIT_CHECK"},
                {"Allow Server To Void Check?", "VOID_CHECK"},
                {"Enable Time Clock", "TIME_CLOCK"},
                {"Print Guest Check By Default?", "PRINT_CHECK_BUTTON"},
                {"Use Seating Chart 1?", "CHART1"},
                {"Use Seating Chart 2?", "CHART2"},
                {"Use Seating Chart 3?", "CHART3"},
                {"Use Seating Chart 4?", "CHART4"},
                {"Use Seating Chart 5?", "CHART5"},
                {"Number Of Seating Charts", "NUMBERCHARTS"},
                {"Default Chart To Show At Start-Up (Enter 1-5)", "DEFAULT_CHART"}};
    // Yes/no columns are check boxes by their declared type.
    for (const auto& r : rest) c.push_back(shown(r.column, r.caption));
    // Every other PREFERENCES column the schema knows is appended as hidden, with names compared
    // without regard to case, so only the listed columns show. If the schema has no such table,
    // the list stays as built.
    if (const schema::Table* table = schema::findTable(u"PREFERENCES")) {
        for (const schema::Column& col : table->columns) {
            const bool listed = std::any_of(c.begin(), c.end(), [&](const ui::GridColumn& g) {
                return g.column.compare(col.name, Qt::CaseInsensitive) == 0;
            });
            if (!listed) c.push_back(hidden(col.name));
        }
    }
    return c;
}

// Each kind's columns in display order; reload() moves the header sections to follow this order,
// whatever order the table declares.
std::vector<ui::GridColumn> columnsOf(GridKind kind)
{
    switch (kind) {
    case GridKind::ZOut:
        return {shown("Z_OUT_ID", "Position", Kind::ReadOnly),
                shown("Z_DATE", "Date/Time", Kind::ReadOnly),
                shown("TERMINAL_ID", "Terminal ID", Kind::ReadOnly),
                shown("Z_SUBTOTAL", "Subtotal", Kind::ReadOnly),
                shown("Z_TAX", "Tax", Kind::ReadOnly),
                shown("Z_CHECK_COUNT", "Check Count", Kind::ReadOnly),
                shown("USER_ID", "User ID", Kind::ReadOnly)};
    case GridKind::NoSale:
    case GridKind::UserAccess: return accessColumns();
    case GridKind::TransactionLog: {
        // The table's own names as captions.
        std::vector<ui::GridColumn> c;
        // Each column gets an empty caption, so the header shows the table's names and columnAt()
        // returns them unchanged.
        for (const char* n : {"OPERATION_ID", "USER_ID", "check_id", "Action", "TIME_DATE"})
            c.push_back(shown(n, "", Kind::ReadOnly));
        return c;
    }
    // The error log's ID column is listed first but hidden, so it is bound without taking a place
    // on screen or in the printout.
    case GridKind::ProgramErrors:
        return {hidden(gw("ERROR_LOG_ID")),
                shown("Date", "Date", Kind::ReadOnly),
                shown("USER_ID", "User", Kind::ReadOnly),
                shown("ERROR_ID", "Error ID", Kind::ReadOnly),
                shown("error_description", "Error Cause", Kind::ReadOnly),
                shown("error_details", "Error Details", Kind::ReadOnly),
                shown("error_extra", "Extra Information", Kind::ReadOnly)};
    case GridKind::InvalidLogins:
        return {shown("ID", "Position", Kind::ReadOnly), shown("LOGIN_DATE", "Date/Time", Kind::ReadOnly),
                shown("TERMINAL_ID", "Terminal ID", Kind::ReadOnly),
                shown("USER_ID_TYPED", "User ID Typed", Kind::ReadOnly)};
    case GridKind::Customers: {
        // The customer ID is read-only, while the customer's own fields use Auto and can be edited
        // in place.
        std::vector<ui::GridColumn> c{shown("CUSTOMER_ID", "Customer ID", Kind::ReadOnly),
                                      shown("NAME", "Name"),
                                      shown("NICK_NAME", "Nick Name"),
                                      shown("PHONE", "Phone"),
                                      shown("PHONE_2", "Phone 2"),
                                      shown("ADDRESS_STREET", "Street"),
                                      shown("ADDRESS_CROSS_STREET", "Cross Street"),
                                      shown("ADDRESS_CITY", "City"),
                                      shown("ADDRESS_STATE", "State"),
                                      shown("ADDRESS_ZIP", "Zip"),
                                      shown("ROUTE", "Route"),
                                      shown("NOTES", "Notes"),
                                      shown("TRANSACTION_TYPE", "Transaction Type"),
                                      shown("DELIVERY_CHARGE", "Delivery Charge")};
        // Card details are kept out of the list: hidden, and read-only so
        // that nothing the list does can write them.
        for (const QString& n : customerCardColumns()) c.push_back(hidden(n));
        return c;
    }
    case GridKind::Preferences: return preferenceColumns();
    }
    // Reached only for a value outside the enumeration.
    return {};
}

}  // namespace

// columns_ is built in the initializer so that build() and reload() can use it. The heading text
// is set only after build() has created its label, and the first reload() then binds the table.
GridWindow::GridWindow(AppContext& context, printing::Printing* printing, GridKind kind, QWidget* parent)
    : QWidget(parent), context_(context), printing_(printing), kind_(kind), columns_(columnsOf(kind))
{
    const Look look = lookOf(kind);
    setObjectName(gw(look.objectName));
    setWindowTitle(gw(look.title));
    build();
    lblHeading_->setText(gw(look.heading));
    reload();
}

// Lays out, top to bottom: an optional menu bar, the heading, the grid (given all spare height),
// the button row and the status line. Which buttons and shortcuts exist depends on the kind.
void GridWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    lblHeading_ = makeWindowHeading(this, QStringLiteral("lblName"));
    lblHeading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Only the no-sale log gets a View menu. Its two checkable actions share a QActionGroup, which
    // is exclusive by default, and each switches the view through showRefusedNoSales().
    if (kind_ == GridKind::NoSale) {
        auto* bar = new QMenuBar(this);
        QMenu* view = bar->addMenu(QStringLiteral("&View"));
        auto* group = new QActionGroup(this);
        mnuSuccessful_ = view->addAction(QStringLiteral("Successful No Sale Login"));
        mnuSuccessful_->setObjectName(QStringLiteral("mnuSuccessful"));
        mnuUnsuccessful_ = view->addAction(QStringLiteral("Unsuccessful No Sale Attempts"));
        mnuUnsuccessful_->setObjectName(QStringLiteral("mnuUnsuccessful"));
        for (QAction* a : {mnuSuccessful_, mnuUnsuccessful_}) {
            a->setCheckable(true);
            group->addAction(a);
        }
        mnuSuccessful_->setChecked(true);
        connect(mnuSuccessful_, &QAction::triggered, this, [this] { showRefusedNoSales(false); });
        connect(mnuUnsuccessful_, &QAction::triggered, this, [this] { showRefusedNoSales(true); });
        layout->setMenuBar(bar);
    }
    layout->addWidget(lblHeading_);

    // The grid reads and writes through the program's database connection from the context.
    grid_ = new ui::GridEditor(context_.database(), this);
    grid_->setObjectName(QStringLiteral("GridEX1"));
    // Log rows can still be selected and printed but never edited from the view.
    if (isLog(kind_)) grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (kind_ == GridKind::Preferences) {
        // The settings' checks run before every value the grid stores.
        schema::RowRule rule;
        // Only a Change write is checked, and only its first value: preferenceRefusal gets that
        // column and value, and a returned message refuses the write. Other write kinds, and a
        // change with no values, pass without a check.
        rule.check = [](db::Database&, const schema::RowWrite& write) -> std::optional<QString> {
            if (write.kind != schema::RowWrite::Kind::Change || write.values.empty()) return std::nullopt;
            return preferenceRefusal(write.values.front().first, write.values.front().second);
        };
        grid_->setRowRule(rule);
    }
    // Applies the columns before any table is bound; reload() applies them again after each bind.
    grid_->setColumns(columns_);
    // The grid shows its refusals itself; the status line keeps the last one.
    connect(grid_, &ui::GridEditor::error, this, [this](const QString& message) { lblStatus_->setText(message); });
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    // Each button is parented to the window, named so it can be found, and appended to the row in
    // call order. The order of the calls below is therefore the order on screen.
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(gw(name));
        buttons->addWidget(b);
        return b;
    };
    if (kind_ == GridKind::Customers) {
        connect(button("cmdAddNew", QStringLiteral("Add &New Customer")), &QPushButton::clicked, this,
                &GridWindow::addCustomer);
    }
    // The settings grid gets neither a delete button nor F7. For every other kind, F7 and the
    // button both go through deleteSelected().
    if (kind_ != GridKind::Preferences) {
        const QString caption = kind_ == GridKind::ProgramErrors ? QStringLiteral("&Delete Selected Entry")
                                : kind_ == GridKind::Customers   ? QStringLiteral("&Delete Customer")
                                                                 : QStringLiteral("Delete Selected");
        connect(button("cmdDeleteSelected", caption), &QPushButton::clicked, this, &GridWindow::deleteSelected);
        auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
        connect(f7, &QShortcut::activated, this, &GridWindow::deleteSelected);
    }
    // Only the two operations-log windows offer Delete All, matching the guard at the top of
    // deleteAll().
    if (kind_ == GridKind::UserAccess || kind_ == GridKind::TransactionLog) {
        connect(button("cmdDeleteAll", QStringLiteral("Delete All")), &QPushButton::clicked, this,
                &GridWindow::deleteAll);
    }
    const QString printCaption =
        kind_ == GridKind::UserAccess ? QStringLiteral("Print Grid") : QStringLiteral("Print List");
    connect(button("cmdPrint", printCaption), &QPushButton::clicked, this, &GridWindow::printList);
    // F9 prints from every kind, the same as the print button.
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &GridWindow::printList);
    // The stretch pushes Exit to the right-hand end of the row, after the other buttons.
    buttons->addStretch(1);
    connect(button("cmdExit", QStringLiteral("E&xit")), &QPushButton::clicked, this, &GridWindow::closeWindow);
    layout->addLayout(buttons);

    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus_);
    resize(760, 520);
}

void GridWindow::closeEvent(QCloseEvent* event)
{
    // Leaving the cell ends an edit in progress and stores it (after the checks).
    grid_->setCurrentIndex({});
    QWidget::closeEvent(event);
}

// Inside the shell's MDI area the window is the child of a QMdiSubWindow, so closing that frame
// removes the frame as well. A window standing alone closes itself.
void GridWindow::closeWindow()
{
    if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

// Binds the grid to the kind's source, which for the no-sale log is the view now chosen, and
// applies the columns again. It then moves header sections so each visible listed column takes the
// next visual position. A listed column the header lacks is skipped without using a position.
// Returns the result of bindTable, but the column steps run even when binding failed.
bool GridWindow::reload()
{
    const GridSource src = sourceOf(kind_, refusedNoSales_);
    const bool ok = grid_->bindTable(src.table, src.key, src.where, src.params, src.orderBy);
    grid_->setColumns(columns_);
    // The columns in the window's order, whatever the table's.
    QHeaderView* header = grid_->horizontalHeader();
    // The next free visual slot. For ZOut, Z_OUT_ID moves to 0, Z_DATE to 1 and so on through
    // USER_ID at 6.
    int visual = 0;
    for (const ui::GridColumn& c : columns_) {
        if (c.hidden) continue;
        // Finds the logical section whose header names this data column, compared without regard
        // to case.
        for (int logical = 0; logical < header->count(); ++logical) {
            if (columnAt(logical).compare(c.column, Qt::CaseInsensitive) != 0) continue;
            // moveSection changes only visual positions; the model's logical column numbers stay
            // as the table put them, which is why document() maps visual to logical.
            header->moveSection(header->visualIndex(logical), visual++);
            break;
        }
    }
    grid_->resizeColumnsToContents();
    return ok;
}

// Does nothing for other kinds. It sets both checks here too, so a call made from code leaves the
// menu matching the view, and then reads the rows again.
void GridWindow::showRefusedNoSales(bool refused)
{
    if (kind_ != GridKind::NoSale) return;
    refusedNoSales_ = refused;
    if (mnuSuccessful_) {
        mnuSuccessful_->setChecked(!refused);
        mnuUnsuccessful_->setChecked(refused);
    }
    reload();
}

// Reads the header caption of a logical section and returns the listed column with that caption,
// taking the first match if two share one. If no listed caption matches, the caption itself is
// returned.
QString GridWindow::columnAt(int section) const
{
    const QString caption = grid_->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    for (const ui::GridColumn& c : columns_)
        if (!c.caption.isEmpty() && c.caption == caption) return c.column;
    return caption;  // a column without a caption of its own is headed by its name
}

void GridWindow::deleteSelected()
{
    // The settings window has no delete, so a call from elsewhere does nothing.
    if (kind_ == GridKind::Preferences) return;
    // Only the first selected row is deleted, even when several are selected. Without a selection
    // model or a selection, nothing happens.
    const QModelIndexList selected =
        grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList{};
    if (selected.isEmpty()) return;
    const int row = selected.first().row();
    if (kind_ == GridKind::Customers) {
        // If the service refuses to delete the customer with this row's key, its reason is shown
        // and the row is kept. Otherwise the customer question is asked before deleting.
        if (const std::optional<QString> refusal = customerDeleteRefusal(grid_->keyOf(row).toLongLong())) {
            ui::showMessage(this, *refusal, QStringLiteral("Delete A Customer"), ui::MessageIcon::Warning);
            return;
        }
        if (!ui::askYesNo(this,
                          QStringLiteral("Are you sure you want to delete this customer?\r"
                                         "Please do not delete the DEFAULT customers.\r"),
                          QStringLiteral("Delete A Customer")))
            return;
    } else if (!ui::askYesNo(this, kConfirmDeleteSelected.toString(), kConfirmDeleteTitle.toString())) {
        return;
    }
    // On success only the status line changes; the grid removes the row itself.
    if (grid_->deleteRow(row)) lblStatus_->setText(QStringLiteral("Deleted"));
    // A refusal was shown by the grid's error.
}

// Guarded the same way as the Delete All button. An empty grid returns before the question is
// asked.
void GridWindow::deleteAll()
{
    if (kind_ != GridKind::UserAccess && kind_ != GridKind::TransactionLog) return;
    if (grid_->rowCount() == 0) return;
    if (!ui::askYesNo(this, kConfirmAll.toString(), kConfirmDeleteTitle.toString())) return;
    QString error;
    // Deletes through the service rather than the grid, then reloads whether or not that worked,
    // so the list shows what the database now holds. A failure goes to both the status line and a
    // warning box.
    const bool ok = deleteAllOperations(context_.database(), &error);
    reload();
    if (!ok) {
        lblStatus_->setText(error);
        ui::showWarning(this, error);
        return;
    }
    lblStatus_->setText(QStringLiteral("The log is empty"));
}

// Adds a row and opens its NAME cell, found through the header, for typing. If no NAME column is
// found, the row is still added but no cell is opened.
void GridWindow::addCustomer()
{
    if (kind_ != GridKind::Customers) return;
    if (!grid_->addRow()) return;  // the grid showed why
    // The new row is taken to be the model's last row.
    const int row = grid_->rowCount() - 1;
    for (int c = 0; c < grid_->model()->columnCount(); ++c) {
        if (columnAt(c).compare(u"NAME", Qt::CaseInsensitive) != 0) continue;
        const QModelIndex cell = grid_->model()->index(row, c);
        grid_->setCurrentIndex(cell);
        grid_->scrollTo(cell);
        grid_->edit(cell);
        break;
    }
    lblStatus_->setText(QStringLiteral("Type the new customer's information into the new row."));
}

// The grid runs its row rule before storing, which only the settings window has; a refusal leaves
// the cell unstored and returns false.
bool GridWindow::storeCell(int row, const QString& column, const QVariant& value)
{
    return grid_->setValue(row, column, value);  // a refusal is shown by the grid
}

// Walks the header in visual order, so the printout's columns match what is on screen, and skips
// hidden columns. A cell with a check state prints as Yes or No; any other cell prints its display
// text. Every model row is printed, under the heading with its spaces trimmed.
printing::PrintDocument GridWindow::document() const
{
    const QAbstractItemModel* m = grid_->model();
    QStringList header;
    std::vector<int> visible;
    for (int v = 0; v < m->columnCount(); ++v) {
        // Maps visual position v to the model column; after reload()'s moves the two differ.
        const int c = grid_->horizontalHeader()->logicalIndex(v);
        if (grid_->isColumnHidden(c)) continue;
        visible.push_back(c);
        header << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    std::vector<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList line;
        for (const int c : visible) {
            const QModelIndex i = m->index(r, c);
            const QVariant check = m->data(i, Qt::CheckStateRole);
            line << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("Yes") : QStringLiteral("No"))
                                     : m->data(i, Qt::DisplayRole).toString());
        }
        rows.push_back(line);
    }
    return gridDocument(lblHeading_->text().trimmed(), header, rows);
}

// Without a printer the status line says so and nothing is printed. Otherwise each outcome goes to
// the status line: printed on the named printer, kept as a file at its path, waiting for a printer
// with its message, or not printed with the reason.
void GridWindow::printList()
{
    if (!printing_) {
        lblStatus_->setText(QStringLiteral("No printer is set up"));
        return;
    }
    const printing::PrintOutcome out = printing_->print(document());
    switch (out.state) {
    case printing::PrintOutcome::State::Printed:
        lblStatus_->setText(QStringLiteral("Printed on %1").arg(out.printer));
        break;
    case printing::PrintOutcome::State::Kept: lblStatus_->setText(QStringLiteral("Kept as %1").arg(out.path)); break;
    case printing::PrintOutcome::State::Waiting:
        lblStatus_->setText(QStringLiteral("Waiting for %1: %2").arg(out.printer, out.message));
        break;
    case printing::PrintOutcome::State::Failed:
        lblStatus_->setText(QStringLiteral("Not printed: %1").arg(out.message));
        break;
    }
}

// Registers one shell screen per kind under its key. The factories capture context and printing by
// reference, so both must outlive every window the shell creates.
void registerGridScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing)
{
    const struct {
        QString key;
        GridKind kind;
    } entries[] = {{QStringLiteral("z_out"), GridKind::ZOut},
                   {QStringLiteral("nosalelog"), GridKind::NoSale},
                   {QStringLiteral("error_log"), GridKind::ProgramErrors},
                   {keys::transactionLog.toString(), GridKind::TransactionLog},
                   {QStringLiteral("UserAccess"), GridKind::UserAccess},
                   {QStringLiteral("InvalidLogins"), GridKind::InvalidLogins},
                   {QStringLiteral("CustomerInfo"), GridKind::Customers},
                   {QStringLiteral("preferences"), GridKind::Preferences}};
    // The first callback makes a new window of the entry's kind; the second runs when the shell
    // shows that window again.
    for (const auto& e : entries)
        shell.registerScreen(
            e.key, [&context, &printing, k = e.kind] { return new GridWindow(context, &printing, k); },
            [](QWidget* window) {
                // A log brought up again shows its rows as the database holds
                // them now; an editable grid keeps the cell being typed into.
                if (auto* w = qobject_cast<GridWindow*>(window); w && isLog(w->kind())) w->reload();
            });
}

}  // namespace tamzo::backoffice
