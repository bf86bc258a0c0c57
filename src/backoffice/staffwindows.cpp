/*
 * Builds the Employees and Job Type Configuration windows, one StaffWindow class switched by its
 * Kind. The constructor prepares data first (for employees it hashes clear passwords and loads the
 * job type names), then build() creates the menu, heading and GridEditor, and bind() gives the
 * grid its columns and table. The grid does the reading and writing; this class adds deletion with
 * confirmation, a guard against losing an unsaved new row on close, logging of storage failures
 * and maximising its frame the first time it is shown. registerStaffScreens hands the shell a
 * factory for each kind.
 */
#include "backoffice/staffwindows.h"

#include "backoffice/service/staff.h"
#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "core/logs.h"
#include "core/passwords.h"
#include "ui/widgets.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::backoffice {

namespace {

using ColumnKind = ui::GridColumn::Kind;

// Every literal in this file goes through UTF-8 conversion here.
QString sw(const char* text)
{
    return QString::fromUtf8(text);
}

// By default a column has Auto kind and an empty tool tip.
ui::GridColumn column(const char* name, const char* caption, ColumnKind kind = ColumnKind::Auto, const char* tip = "")
{
    ui::GridColumn c;
    c.column = sw(name);
    c.caption = sw(caption);
    c.kind = kind;
    c.toolTip = sw(tip);
    return c;
}

ui::GridColumn hiddenColumn(const char* name, const char* caption)
{
    ui::GridColumn c = column(name, caption);
    c.hidden = true;
    return c;
}

constexpr QStringView kDeleteQuestion = u"Are you sure you want to delete\r this employee. This action is permanent!";
constexpr QStringView kDeleteTitle = u"Confirm Employee Delete";
// Asked on close when the grid still holds values of a row not yet stored.
constexpr QStringView kNewRowLost = u"The new row has not been saved. Close the window and discard it?";

}  // namespace

StaffWindow::StaffWindow(AppContext& context, Kind kind, QWidget* parent)
    : QWidget(parent), context_(context), kind_(kind)
{
    const bool employees = kind == Kind::Employees;
    setObjectName(employees ? sw("xBO_frmEmployees") : sw("xBO_frmJobTypes"));
    setWindowTitle(employees ? sw("Employees") : sw("Job Type Configuration"));
    if (employees) {
        // Clear passwords from older data are replaced by their hashes before anything is shown.
        QString error;
        // A negative count means hashing failed; the failure is only logged and the window still
        // opens.
        if (passwords::hashClearPasswords(context_.database(), &error) < 0)
            log_error(context_, sw("BO_EMP#0101"), sw("Clear passwords could not be hashed"), error);
        // Must come before build and bind, because columns() copies jobTypes_ into the JOB TYPE
        // value list.
        jobTypes_ = jobTypeNames(context_.database(), &error);
    }
    build();
    bind();
}

// The push order is the grid's column order: bind() passes it to setColumns and again to
// orderColumns.
std::vector<ui::GridColumn> StaffWindow::columns() const
{
    std::vector<ui::GridColumn> c;
    if (kind_ == Kind::Employees) {
        ui::GridColumn id = column("USER_ID", "USER ID");
        // The USER ID column carries the same refusal text the grid uses for failed writes.
        id.refusal = kEmployeeRefusal.toString();
        c.push_back(id);
        c.push_back(
            column("UNDER_18", "UNDER 18YO", ColumnKind::CheckBox, "Check The Box If This Employee Is Under 18 YO"));
        c.push_back(
            column("UNDER_21", "UNDER 21YO", ColumnKind::CheckBox, "Check The Box If This Employee Is Under 21 YO"));
        c.push_back(column("LAST_NAME", "LAST NAME"));
        c.push_back(column("FIRST_NAME", "FIRST NAME"));
        ui::GridColumn job = column("JOB_TYPE", "JOB TYPE", ColumnKind::ValueList);
        job.values = jobTypes_;
        c.push_back(job);
        c.push_back(column("DISABLE", "DISABLE", ColumnKind::CheckBox));
        ui::GridColumn clock = column("TIME_CLOCK_TYPE", "Time Clock", ColumnKind::ValueList);
        // Stored values and shown texts match by position: 0 shows "No Prompt", 2 shows
        // "Mandatory".
        clock.values = {sw("0"), sw("1"), sw("2")};
        clock.valueTexts = {sw("No Prompt"), sw("Optional Clock-In"), sw("Mandatory")};
        c.push_back(clock);
        c.push_back(column("PASSWORD", "PASSWORD", ColumnKind::Password));
        for (const auto& [name, caption] :
             {std::pair{"SSN", "SSN"}, std::pair{"NOTES", "NOTES"}, std::pair{"USER_LEVEL", "USER LEVEL"},
              std::pair{"MAILING_ADDRESS", "MAILING ADDRESS"}, std::pair{"ZIP_CODE", "ZIP CODE"},
              std::pair{"PHONE", "PHONE"}})
            c.push_back(column(name, caption, ColumnKind::Text));
        c.push_back(column("DATE_HIRED", "DATE HIRED", ColumnKind::Date));
        c.push_back(column("DATE_RELEASED", "DATE_RELEASED", ColumnKind::Date));
        c.push_back(column("SECURITY_LEVEL", "SECURITY LEVEL", ColumnKind::Text));
        c.push_back(column("ACCESS_CODE", "ACCESS CODE", ColumnKind::Text));
        c.push_back(hiddenColumn("TIPS_RECEIVED", "TIPS RECEIVED"));
        ui::GridColumn basis = column("PAY_BASIS", "PAY BASIS", ColumnKind::ValueList);
        basis.values = {sw("1"), sw("2")};
        basis.valueTexts = {sw("Hourly"), sw("Annual")};
        c.push_back(basis);
        c.push_back(column("PAY_RATE", "PAY RATE"));
        c.push_back(column("FINGERPRINT_CODE", "FINGERPRINT CODE", ColumnKind::Text));
        c.push_back(column("DRIVER_LICENSE", "DRIVER LICENSE", ColumnKind::Text));
        c.push_back(column("DRIVER_LICENSE_EXPIRES", "DRIVER LICENSE EXPIRES", ColumnKind::Date));
        c.push_back(column("CAR_INSURANCE_COMPANY", "CAR INSURANCE COMPANY", ColumnKind::Text));
        c.push_back(column("CAR_INSURANCE_NUMBER", "CAR INSURANCE NUMBER", ColumnKind::Text));
        c.push_back(column("CAR_INSURANCE_EXPIRES", "CAR INSURANCE EXPIRES", ColumnKind::Date));
        c.push_back(hiddenColumn("CAR_INSURANCE_NOTES", "CAR INSURANCE NOTES"));
        c.push_back(hiddenColumn("LANGUAGE_ID", "LANGUAGE ID"));
        c.push_back(column("DRIVER", "DRIVER", ColumnKind::CheckBox));
        c.push_back(column("MANDATORY_SCHEDULE", "MANDATORY SCHEDULE", ColumnKind::CheckBox));
        return c;
    }
    // One row per job type column; the width is in twips (1440 per inch), so the Job Type column's
    // 3500 is about 2.4 inches. Hidden columns still carry a width.
    const struct {
        const char* name;
        const char* caption;
        bool shown;
        double width;
        const char* tip;
    } jobs[] = {
        {"JOB_ID", "ID", false, 0, ""},
        {"JOB_TYPE", "Job Type", true, 3500, "Type A Unique Name For The Job Type"},
        {"DECLARE_TIPS", "Declare Tips", true, 1700,
         "Check Box To Force this Employee Type To Declare Tips On Clock Out"},
        {"ALLOW_CASHIER", "Cashier", true, 1200, "Check Box To Allow This Job Type To Act As A Cashier"},
        {"ALLOW_NO_SALE", "No Sale", true, 1200, "Check Box To Allow This Job Type To Open The Cash Drawer"},
        {"ALLOW_MANAGER_SCREEN", "Manager Screen", true, 1800,
         "Check Box To Allow This Job Type To Use The Manager Screen"},
        {"ALLOW_TIME_CLOCK", "Time Clock", true, 1500, "Check Box To Allow This Job Type To Use The Time Clock"},
        {"ALLOW_MESSAGES", "Messaging", true, 1700, "Check Box To Allow This Job Type To Send & Receive Messages"},
        {"PAY_TYPE", "Pay Type", false, 1200, "Select Hourly or Salaried (Annual) For This Job Type Base Pay"},
        {"PAY_RATE", "Pay Rate", false, 1500, "Enter The Job Type Pay Rate"},
        {"DISABLE", "Disable", false, 1200, "Check Box To Disable This Employee Type"},
        {"ALLOW_REMOVE_ITEMS", "Remove Items", true, 1700,
         "Check Box To Allow This Job Type To Remove Already Completed Items From A Guest Check"},
        {"ALLOW_VOID_SLIP", "Void Slip", true, 1700, "Check Box To Allow This Job Type To Void A Guest Check"},
        {"ALLOW_BACK_OFFICE", "Back Office", true, 1700, "Check Box To Allow This Job Type To Use The Back Office"},
    };
    for (const auto& j : jobs) {
        ui::GridColumn g = column(j.name, j.caption, ColumnKind::Auto, j.tip);
        g.hidden = !j.shown;
        g.widthTwips = j.width;
        // PAY_TYPE is the one column turned into a value list; its texts use "Salaried" where the
        // employee PAY BASIS says "Annual".
        if (QByteArrayView(j.name) == "PAY_TYPE") {
            g.kind = ColumnKind::ValueList;
            g.values = {sw("1"), sw("2")};
            g.valueTexts = {sw("Hourly"), sw("Salaried")};
        }
        c.push_back(g);
    }
    return c;
}

void StaffWindow::build()
{
    const bool employees = kind_ == Kind::Employees;
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(sw("&File"));
    QAction* exit = file->addAction(sw("E&xit"));
    exit->setObjectName(sw("mnuExit"));
    // Only the Employees window binds Ctrl+Q to Exit and F7 to Delete; the job types window has
    // the menu items alone.
    if (employees) exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &StaffWindow::closeWindow);
    QMenu* actions = bar->addMenu(employees ? sw("&Actions") : sw("Actions"));
    QAction* remove = actions->addAction(sw("&Delete Selected"));
    remove->setObjectName(sw("mnuDeleteSelected"));
    if (employees) remove->setShortcut(QKeySequence(Qt::Key_F7));
    connect(remove, &QAction::triggered, this, &StaffWindow::deleteSelected);
    // The keys work in this window only: several child windows of the shell may use the same ones.
    for (QAction* a : {exit, remove}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the actions to the window itself is what anchors the widget-with-children context
        // to this window.
        addAction(a);
    }
    layout->setMenuBar(bar);

    lblName_ = makeWindowHeading(this, sw("lblName"));
    // The trailing spaces are part of the heading text.
    lblName_->setText(employees ? sw("Employees   ") : sw("Job Types  "));
    lblName_->setAlignment(employees ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    layout->addWidget(lblName_);

    // The grid is a child of the window and reads and writes through the context's database.
    grid_ = new ui::GridEditor(context_.database(), this);
    grid_->setObjectName(sw("GridEX1"));
    if (!employees) {
        QFont f = grid_->font();
        f.setPointSize(10);
        grid_->setFont(f);
    }
    grid_->setRowRule(employees ? employeeRule() : jobTypeRule());
    if (employees) {
        // The database's own refusals read as the editor's one message.
        grid_->setWriteFailureText(kEmployeeRefusal.toString());
        ui::GridEditor* g = grid_;
        // Rows with either under-age box ticked are drawn pale red; the predicate reads the grid's
        // current values, so the colour follows edits.
        grid_->setRowHighlight(
            [g](int row) { return g->value(row, sw("UNDER_18")).toBool() || g->value(row, sw("UNDER_21")).toBool(); },
            QColor(255, 192, 192), true);
    }
    connect(grid_, &ui::GridEditor::error, this, [this] {
        using Failure = schema::TableModel::Failure;
        const Failure failure = grid_->lastFailure();
        // Failures of other kinds return without logging.
        if (failure != Failure::Database && failure != Failure::Unknown) return;
        const bool known = failure == Failure::Database;
        // Each kind logs under its own code; the message says whether the row is known not to be
        // stored or its outcome is unknown.
        log_error(context_, kind_ == Kind::Employees ? sw("BO_EMP#0102") : sw("BO_JOB#0102"),
                  known ? sw("A grid row was not stored") : sw("A grid row's outcome is unknown"), grid_->lastDetail());
    });
    layout->addWidget(grid_, 1);
    // The starting size applies until showEvent maximises the frame.
    resize(900, 560);
}

void StaffWindow::bind()
{
    const GridSource src = kind_ == Kind::Employees ? employeesSource() : jobTypesSource();
    const std::vector<ui::GridColumn> cs = columns();
    grid_->setColumns(cs);
    // The table, key, filter, parameters and sort order all come from the kind's GridSource.
    grid_->bindTable(src.table, src.key, src.where, src.params, src.orderBy);
    grid_->setNewRowAllowed(true);
    QStringList order;
    for (const ui::GridColumn& c : cs) order << c.column;
    grid_->orderColumns(order);
    if (kind_ == Kind::Employees) grid_->resizeColumnsToContents();
    // Scrolls back to the first column after the resize, so the view opens at its left edge.
    grid_->horizontalScrollBar()->setValue(0);
}

void StaffWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is maximised only on the first show, so a window the user later restores is not
    // maximised again when shown once more.
    if (maximised_) return;
    maximised_ = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMaximized();
}

void StaffWindow::deleteSelected()
{
    // The selection model may be absent, which counts as no selection.
    const QModelIndexList selected =
        grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList{};
    // Without a selected row the current cell's row is used; -1 when there is neither.
    const int row = selected.isEmpty() ? grid_->currentIndex().row() : selected.first().row();
    if (row < 0) return;
    if (row >= grid_->rowCount()) {  // the new row: what was typed is dropped
        grid_->discardPendingRow();
        return;
    }
    // Only employees are confirmed first; a job type row is deleted at once.
    if (kind_ == Kind::Employees &&
        !ui::askYesNo(this, kDeleteQuestion.toString(), kDeleteTitle.toString(), ui::MessageIcon::Question))
        return;
    grid_->deleteRow(row);  // a refusal is shown by the grid
}

void StaffWindow::closeEvent(QCloseEvent* event)
{
    // Leaving the grid ends the cell being typed into and adds the new row
    // (a refusal has been shown; the row is kept unless the user gives it up).
    grid_->setCurrentIndex({});
    if (grid_->hasPendingValues()) {
        if (!ui::askYesNo(this, kNewRowLost.toString(), windowTitle())) {
            // An ignored event keeps the window open; in the shell the frame's close is refused
            // too.
            event->ignore();
            return;
        }
        // Discarding the row first means the base close finds nothing pending.
        grid_->discardPendingRow();
    }
    QWidget::closeEvent(event);
}

void StaffWindow::closeWindow()
{
    // The Exit action closes through the shell, so the frame goes too and closeEvent still runs.
    closeShellWindow(this);
}

void registerStaffScreens(xBO_frmMain& shell, AppContext& context)
{
    // The context is captured by reference and must outlive every window these factories create;
    // the windows are made without a parent.
    shell.registerScreen(QStringLiteral("Employees"),
                         [&context] { return new StaffWindow(context, StaffWindow::Kind::Employees); });
    shell.registerScreen(QStringLiteral("jobtypes"),
                         [&context] { return new StaffWindow(context, StaffWindow::Kind::JobTypes); });
}

}  // namespace tamzo::backoffice
