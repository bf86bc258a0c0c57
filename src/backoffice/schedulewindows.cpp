/*
 * Builds three back-office windows: a grid editor for shift definitions, a weekly scheduler with a
 * modal dialog that clones one week's shifts onto another, and a time sheet grid filtered by date
 * range and job type. The scheduler keeps the chosen employee and the week start as its state.
 * Choosing a job type refills the employee list, choosing an employee or moving the week redraws
 * the seven day combos, and every add, delete or clone writes through a service call and then
 * redraws the week. Database failures are logged under fixed error ids and also shown to the user.
 * registerScheduleScreens hands each window to the shell under a key.
 */
#include "backoffice/schedulewindows.h"

#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "core/logs.h"
#include "signin/service/timeclock.h"
#include "ui/widgets.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::backoffice {

namespace schedulewindows_detail {

// Every caption and object name here is written as a UTF-8 literal and passes through this helper.
QString sw(const char* text)
{
    return QString::fromUtf8(text);
}

// Sets the object name and returns the same widget, so a widget can be created, named and stored
// in one expression.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(sw(name));
    return widget;
}

// Places the button at fixed pixel coordinates; the scheduler and clone dialog lay out their
// widgets this way rather than with layouts.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const QRect& at)
{
    auto* b = named(new QPushButton(sw(caption), parent), name);
    b->setGeometry(at);
    return b;
}

// Same as button(), for labels; the text is a QString so callers can pass an empty one and fill it
// later.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& at)
{
    auto* l = named(new QLabel(text, parent), name);
    l->setGeometry(at);
    return l;
}

// Ctrl+Q and the window's other keys work in this window only: several child
// windows of the shell use the same ones.
QAction* windowAction(QWidget* window, QMenu* menu, const char* name, const char* caption, const QKeySequence& key)
{
    // The action is added both to the menu and to the window, so its shortcut fires even when the
    // menu bar does not have focus.
    QAction* a = menu->addAction(sw(caption));
    a->setObjectName(sw(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(a);
    return a;
}

void setPointSize(QWidget* w, int points)
{
    // Changes only the point size of the widget's current font, keeping its family and style.
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

// Logs a grid row the database did not store (the grid has shown its message).
void logGridFailure(AppContext& context, ui::GridEditor* grid, const char* errorId)
{
    using Failure = schema::TableModel::Failure;
    // Only Database and Unknown failures are logged; any other kind returns here, and the grid has
    // already told the user about it.
    const Failure failure = grid->lastFailure();
    if (failure != Failure::Database && failure != Failure::Unknown) return;
    log_error(context, sw(errorId),
              failure == Failure::Database ? sw("A grid row was not stored") : sw("A grid row's outcome is unknown"),
              grid->lastDetail());
}

// Titles shared by several message boxes, so the same wording is used wherever the same error is
// shown.
constexpr QStringView kAddShiftError = u"Add Shift Error";
constexpr QStringView kDeleteError = u"Shift Delete Error";
constexpr QStringView kSchedulerTitle = u"Employee Scheduler";
constexpr QStringView kCloneTitle = u"Clone A Schedule";

}  // namespace schedulewindows_detail

// ---- the shift editor -----------------------------------------------------------

xBO_frmShiftDefinitions::xBO_frmShiftDefinitions(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context)
{
    namespace d = schedulewindows_detail;
    // The object names match the form and widget names the rest of the shell looks up.
    setObjectName(d::sw("xBO_frmShiftDefinitions"));
    setWindowTitle(d::sw("Schedule Shift Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(d::sw("&File"));
    connect(d::windowAction(this, file, "mnuExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered,
            this, [this] { closeShellWindow(this); });
    layout->setMenuBar(bar);
    // Delete removes the selected row (a key of the window, not of a cell being typed into).
    auto* remove = new QAction(this);
    remove->setObjectName(d::sw("actDeleteRow"));
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(remove);
    connect(remove, &QAction::triggered, this, &xBO_frmShiftDefinitions::deleteSelected);

    // The grid talks to the database directly; the rule, columns and binding below must be set
    // before it is shown.
    grid_ = d::named(new ui::GridEditor(context_.database(), this), "GridEX1");
    d::setPointSize(grid_, 10);
    grid_->setRowRule(shiftRule());
    // The database's own refusal of a row is, in practice, hours that are no number.
    grid_->setWriteFailureText(kShiftHoursWarning.toString());
    // Every grid error passes through logGridFailure, which decides whether it is worth logging.
    connect(grid_, &ui::GridEditor::error, this, [this] { d::logGridFailure(context_, grid_, "BO_SHIFT#0101"); });
    layout->addWidget(grid_, 1);

    // Five columns in table order: the hidden key, the two times, the hours and the notes. Widths
    // are in twips; at 15 twips a pixel, 1800 twips is 120 pixels.
    std::vector<ui::GridColumn> columns(5);
    columns[0].column = d::sw("SHIFT_ID");
    columns[0].hidden = true;
    const QStringList quarters = quarterHours();
    // Start and end are filled the same way: both are choices from the same quarter-hour list, so
    // a time can only be picked, not typed.
    for (int i : {1, 2}) {
        columns[static_cast<size_t>(i)].column = i == 1 ? d::sw("START_SHIFT") : d::sw("END_SHIFT");
        columns[static_cast<size_t>(i)].caption = i == 1 ? d::sw("Start Shift") : d::sw("End Shift");
        columns[static_cast<size_t>(i)].kind = ui::GridColumn::Kind::ValueList;
        columns[static_cast<size_t>(i)].values = quarters;
        columns[static_cast<size_t>(i)].widthTwips = 1800;
    }
    columns[3].column = d::sw("TOTAL_HOURS");
    columns[3].caption = d::sw("Total Hours");
    // The same warning as the grid's write failure text, shown when a typed hours value is
    // refused.
    columns[3].refusal = kShiftHoursWarning.toString();
    columns[3].widthTwips = 1500;
    columns[4].column = d::sw("NOTES");
    columns[4].caption = d::sw("Notes");
    columns[4].widthTwips = 4000;
    grid_->setColumns(columns);
    const GridSource src = shiftsSource();
    grid_->bindTable(src.table, src.key, src.where, src.params, src.orderBy);
    grid_->setNewRowAllowed(true);
    // SHIFT_ID is left out of the display order; it stays hidden and only serves as the key.
    grid_->orderColumns({d::sw("START_SHIFT"), d::sw("END_SHIFT"), d::sw("TOTAL_HOURS"), d::sw("NOTES")});
    resize(640, 420);
}

void xBO_frmShiftDefinitions::deleteSelected()
{
    // With no selection model or no whole row selected, the row of the current cell is used
    // instead.
    const QModelIndexList selected =
        grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList{};
    const int row = selected.isEmpty() ? grid_->currentIndex().row() : selected.first().row();
    if (row < 0) return;
    // A row at or past rowCount is the new row still being typed, which has no stored row to
    // delete, so its values are dropped instead.
    if (row >= grid_->rowCount()) {
        grid_->discardPendingRow();
        return;
    }
    grid_->deleteRow(row);  // a refusal is shown by the grid
}

void xBO_frmShiftDefinitions::closeEvent(QCloseEvent* event)
{
    // Leaving the grid adds the new row; one that was refused is given up only when the user agrees.
    grid_->setCurrentIndex({});
    // Closing is cancelled if the user says no, so the pending values stay in the grid for another
    // try.
    if (grid_->hasPendingValues()) {
        if (!ui::askYesNo(this, QStringLiteral("The new shift has not been saved. Close the window and discard it?"),
                          windowTitle())) {
            event->ignore();
            return;
        }
        grid_->discardPendingRow();
    }
    // Reached both when nothing was pending and after the pending row was discarded.
    QWidget::closeEvent(event);
}

// ---- cloning a week -------------------------------------------------------------

xBO_frmCloneSchedule::xBO_frmCloneSchedule(const QDate& from, QWidget* parent) : QDialog(parent)
{
    namespace d = schedulewindows_detail;
    setObjectName(d::sw("frmCloneSchedule"));
    // The dialog is modal; it blocks the scheduler until it is answered.
    setWindowTitle(d::kCloneTitle.toString());
    setModal(true);
    resize(420, 200);
    d::label(this, "lblFrom", d::sw("Copy Schedule From The Week Of"), QRect(12, 12, 220, 24));
    d::label(this, "lblTo", d::sw("To The Week Of"), QRect(12, 44, 220, 24));
    dtFrom_ = d::named(new QDateEdit(from, this), "dtFrom");
    // The target week defaults to the week after the source.
    dtTo_ = d::named(new QDateEdit(from.addDays(7), this), "dtTo");
    for (QDateEdit* e : {dtFrom_, dtTo_}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(d::sw("M/d/yyyy"));
    }
    dtFrom_->setGeometry(240, 12, 160, 24);
    dtTo_->setGeometry(240, 44, 160, 24);
    auto* warning = d::label(this, "lblWarning",
                             d::sw("Important: When a schedule is cloned,any existing shifts already contained in the "
                                   "new schedule's date range will be deleted."),
                             QRect(12, 80, 396, 48));
    warning->setWordWrap(true);
    auto* clone = d::button(this, "cmdClone", "Clone", QRect(196, 150, 100, 30));
    auto* cancel = d::button(this, "cmdCancel", "Cancel", QRect(306, 150, 100, 30));
    // Clone only emits the two chosen dates and leaves the dialog open; the scheduler closes it
    // with accept() when the clone succeeds, so a refusal or failure keeps it on screen for
    // another try.
    connect(clone, &QPushButton::clicked, this, [this] { emit cloneRequested(dtFrom_->date(), dtTo_->date()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- the scheduler --------------------------------------------------------------

xBO_frmSchedule::xBO_frmSchedule(AppContext& context, printing::Printing* printing, std::function<void()> openShifts,
                                 const QDate& today, QWidget* parent)
    : QWidget(parent), context_(context), printing_(printing), openShifts_(std::move(openShifts)), today_(today)
{
    // The order matters: build() must create every widget before fillEmployees and setWeek write
    // into them.
    setObjectName(schedulewindows_detail::sw("xBO_frmSchedule"));
    setWindowTitle(schedulewindows_detail::kSchedulerTitle.toString());
    build();
    // Placed at 150, 50 twips, 8805 by 7165 twips.
    resize(587, 478);
    // Starts on the first job type entry and fills the list with all employees, no job type given;
    // setWeek then aligns today to the start of its week and draws it.
    jobTypes()->setCurrentIndex(0);
    fillEmployees(std::nullopt);
    setWeek(weekStartOn(context_.database(), today_));
}

void xBO_frmSchedule::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // placed_ makes the move happen on the first show only, so later shows keep where the user
    // dragged the window. At 15 twips a pixel (1440 per inch over 96), 150, 50 twips become 10, 3
    // and 8805 by 7165 become 587 by 478.
    if (placed_) return;
    placed_ = true;
    // 150, 50 twips from the top left of the shell's area.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(10, 3);
}

void xBO_frmSchedule::build()
{
    namespace d = schedulewindows_detail;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(d::sw("&File"));
    connect(d::windowAction(this, file, "mnuExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered,
            this, &xBO_frmSchedule::closeWindow);
    QMenu* schedule = bar->addMenu(d::sw("&Schedule"));
    // Define Shifts does nothing when no callback was given; the shell passes one that opens the
    // shift editor.
    connect(d::windowAction(this, schedule, "mnuDefineShifts", "&Define Shifts", QKeySequence(Qt::CTRL | Qt::Key_F5)),
            &QAction::triggered, this, [this] {
                if (openShifts_) openShifts_();
            });
    connect(d::windowAction(this, schedule, "mnuCloneSchedule", "&Clone Schedule", QKeySequence(Qt::CTRL | Qt::Key_F6)),
            &QAction::triggered, this, &xBO_frmSchedule::openClone);
    layout->setMenuBar(bar);
    auto* page = new QWidget(this);
    layout->addWidget(page, 1);

    QLabel* heading = d::label(page, "lblHeading", d::sw("Employee Scheduler"), QRect(8, 4, 300, 30));
    QFont hf = heading->font();
    hf.setBold(true);
    // The heading is 1.6 times the default size, as a fractional point size so it is not rounded
    // first.
    hf.setPointSizeF(hf.pointSizeF() * 1.6);
    heading->setFont(hf);

    d::label(page, "lblWeekOf", d::sw("Week Of "), QRect(8, 40, 60, 24));
    auto* down = d::button(page, "btnWeekDown", "<", QRect(66, 40, 28, 24));
    lblWeekDate_ = d::label(page, "lblWeekDate", {}, QRect(98, 40, 86, 24));
    lblWeekDate_->setAlignment(Qt::AlignCenter);
    auto* up = d::button(page, "btnWeekUp", ">", QRect(188, 40, 28, 24));
    connect(down, &QPushButton::clicked, this, &xBO_frmSchedule::weekDown);
    connect(up, &QPushButton::clicked, this, &xBO_frmSchedule::weekUp);

    cboJobType_ = d::named(new QComboBox(page), "cboJobType");
    cboJobType_->setGeometry(8, 72, 208, 26);
    // The first entry, "Everyone", carries no job id; chooseJobType treats index 0 as no filter.
    cboJobType_->addItem(d::sw("Everyone"), QVariant());
    for (const JobTypeChoice& j : jobTypesByName(context_.database())) cboJobType_->addItem(j.name, j.jobId);
    // activated fires only on a user choice, not on setCurrentIndex, so the constructor's own
    // selection does not refill the list twice.
    connect(cboJobType_, &QComboBox::activated, this, &xBO_frmSchedule::chooseJobType);

    d::label(page, "lblSelectEmployee", d::sw("Select An Employee"), QRect(8, 104, 208, 20));
    lstEmployees_ = d::named(new QListWidget(page), "lstEmployees");
    lstEmployees_->setGeometry(8, 126, 208, 246);
    // currentRowChanged also fires with -1 when the list is cleared; chooseEmployee ignores that.
    connect(lstEmployees_, &QListWidget::currentRowChanged, this, &xBO_frmSchedule::chooseEmployee);

    for (int row = 0; row < 7; ++row) {
        // Each day takes 43 pixels: row 0 has its label at 70 and combo at 87, row 6 its label at
        // 328 and combo at 345, ending at 369, inside the add panel's 66 to 372 span that covers
        // them.
        const int y = 70 + row * 43;
        const QByteArray n = QByteArray::number(row + 1);
        lblDay_[static_cast<size_t>(row)] =
            d::label(page, QByteArray("lblDay_" + n).constData(), {}, QRect(228, y, 250, 16));
        QFont df = lblDay_[static_cast<size_t>(row)]->font();
        df.setBold(true);
        lblDay_[static_cast<size_t>(row)]->setFont(df);
        auto* combo = d::named(new QComboBox(page), QByteArray("cboWeekday_" + n).constData());
        combo->setGeometry(228, y + 17, 270, 24);
        cboWeekday_[static_cast<size_t>(row)] = combo;
        auto* add = d::button(page, QByteArray("btnAddSchedule_" + n).constData(), "+", QRect(504, y + 17, 30, 24));
        auto* remove =
            d::button(page, QByteArray("btnDeleteSchedule_" + n).constData(), "-", QRect(538, y + 17, 30, 24));
        // The row index is captured by value, so each pair of buttons acts on its own day.
        connect(add, &QPushButton::clicked, this, [this, row] { addPressed(row); });
        connect(remove, &QPushButton::clicked, this, [this, row] { deletePressed(row); });
    }

    lblTotalHours_ = d::label(page, "lblTotalHours", {}, QRect(8, 378, 208, 22));
    QFont tf = lblTotalHours_->font();
    tf.setBold(true);
    lblTotalHours_->setFont(tf);
    lblCurrentWeekHours_ = d::label(page, "lblCurrentWeekHours", {}, QRect(8, 400, 570, 22));
    auto* clone = d::button(page, "cmdClone", "Clone", QRect(316, 424, 80, 28));
    auto* print = d::button(page, "cmdPrint", "&Print", QRect(402, 424, 80, 28));
    auto* close = d::button(page, "cmdClose", "&Close", QRect(488, 424, 80, 28));
    connect(clone, &QPushButton::clicked, this, &xBO_frmSchedule::openClone);
    connect(print, &QPushButton::clicked, this, &xBO_frmSchedule::printWeek);
    connect(close, &QPushButton::clicked, this, &xBO_frmSchedule::closeWindow);

    // The add panel lies over the day rows and stays hidden until a "+" is pressed; raise() in
    // addPressed keeps it above the combos.
    picAddShift_ = d::named(new QFrame(page), "picAddShift");
    picAddShift_->setFrameShape(QFrame::Box);
    picAddShift_->setAutoFillBackground(true);
    picAddShift_->setGeometry(224, 66, 350, 306);
    // The form's "&&" is one ampersand on the screen.
    QLabel* prompt =
        d::label(picAddShift_, "lblSelectShift", d::sw("Select A Shift & Click Add"), QRect(10, 6, 330, 22));
    prompt->setFont(tf);
    lblAddShiftDate_ = d::label(picAddShift_, "lblAddShiftDate", {}, QRect(10, 30, 330, 20));
    lblAddShiftName_ = d::label(picAddShift_, "lblAddShiftName", {}, QRect(10, 50, 330, 20));
    lvShifts_ = d::named(new QListWidget(picAddShift_), "lvShifts");
    lvShifts_->setGeometry(10, 74, 330, 184);
    auto* addShift = d::button(picAddShift_, "cmdAddShift", "Add Shift", QRect(10, 266, 120, 30));
    auto* finished = d::button(picAddShift_, "cmdFinished", "Finished", QRect(220, 266, 120, 30));
    connect(addShift, &QPushButton::clicked, this, &xBO_frmSchedule::addShift);
    connect(finished, &QPushButton::clicked, this, &xBO_frmSchedule::finishAdding);
    picAddShift_->hide();
}

qint64 xBO_frmSchedule::chosenUser() const
{
    const QListWidgetItem* item = lstEmployees_->currentItem();
    // 0 stands for "no employee chosen"; showWeek, addPressed and printWeek all test for it.
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

QString xBO_frmSchedule::chosenUserText() const
{
    const QListWidgetItem* item = lstEmployees_->currentItem();
    return item ? item->text() : QString();
}

void xBO_frmSchedule::fillEmployees(const std::optional<QString>& jobType)
{
    bool ok = false;
    // On a failed read the function returns before clearing, so the old list stays rather than
    // showing an empty one.
    const std::vector<EmployeeChoice> people = employeesOf(context_.database(), jobType, &ok);
    if (!ok) {
        log_error(context_, QStringLiteral("BO_SCH#0101"), QStringLiteral("The employees could not be read"),
                  context_.database().lastError());
        return;  // the list stays as it was
    }
    // Signals are blocked while the list is rebuilt, so clearing and setting row -1 do not call
    // chooseEmployee for each change.
    const QSignalBlocker quiet(lstEmployees_);
    lstEmployees_->clear();
    for (const EmployeeChoice& p : people) {
        auto* item = new QListWidgetItem(p.text, lstEmployees_);
        item->setData(Qt::UserRole, p.userId);
    }
    lstEmployees_->setCurrentRow(-1);
}

void xBO_frmSchedule::chooseJobType(int index)
{
    // The job type is passed by its shown name, not by the job id stored as the item's data.
    if (index <= 0)
        fillEmployees(std::nullopt);
    else
        fillEmployees(cboJobType_->itemText(index));
}

void xBO_frmSchedule::chooseEmployee(int index)
{
    if (index < 0) return;
    showWeek();
}

void xBO_frmSchedule::setWeek(const QDate& weekStart)
{
    // The week is taken as given; the "<" and ">" buttons keep it aligned by moving exactly seven
    // days from an aligned start.
    week_ = weekStart;
    lblWeekDate_->setText(shortDate(week_));
    for (int row = 0; row < 7; ++row) {
        lblDay_[static_cast<size_t>(row)]->setText(dayHeading(rowDate(row)));
        lblDay_[static_cast<size_t>(row)]->setToolTip(shortDate(rowDate(row)));
    }
    // The panel is hidden because its date belongs to the week being left.
    picAddShift_->hide();
    showWeek();
}

void xBO_frmSchedule::showWeek()
{
    // The combos are cleared first, so with no employee chosen the seven days show nothing.
    for (QComboBox* c : cboWeekday_) c->clear();
    const qint64 user = chosenUser();
    if (user == 0) {
        lblTotalHours_->clear();
    } else {
        const EmployeeWeek week = employeeWeek(context_.database(), user, week_);
        // A failed read is only logged; the days still come from what the week holds, which may be
        // empty.
        if (!week.ok)
            log_error(context_, QStringLiteral("BO_SCH#0102"), QStringLiteral("The schedule could not be read"),
                      week.error);
        const auto days = week.days();
        for (int row = 0; row < 7; ++row) {
            QComboBox* c = cboWeekday_[static_cast<size_t>(row)];
            // Each combo item carries its schedule id, which deletePressed reads back to delete
            // that exact shift.
            for (const ScheduledShift& s : days[static_cast<size_t>(row)]) c->addItem(s.text, s.scheduleId);
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        }
        lblTotalHours_->setText(totalHoursLabel(week.totalHours));
    }
    // The man-hours line covers the whole week for everyone, so it is refreshed even when no
    // employee is chosen.
    showManHours();
}

void xBO_frmSchedule::showManHours()
{
    const std::optional<double> hours = weekManHours(context_.database(), week_);
    // An absent value means the read failed; the line is cleared rather than left showing another
    // week's total.
    if (!hours) {
        log_error(context_, QStringLiteral("BO_SCH#0103"), QStringLiteral("The week's man-hours could not be read"),
                  context_.database().lastError());
        lblCurrentWeekHours_->clear();
        return;
    }
    lblCurrentWeekHours_->setText(manHoursSentence(week_, *hours));
}

void xBO_frmSchedule::refresh()
{
    showWeek();
}

void xBO_frmSchedule::weekDown()
{
    // Moves back one week; weekUp moves forward the same seven days.
    setWeek(week_.addDays(-7));
}

void xBO_frmSchedule::weekUp()
{
    setWeek(week_.addDays(7));
}

void xBO_frmSchedule::addPressed(int row)
{
    namespace d = schedulewindows_detail;
    if (chosenUser() == 0) {
        ui::showMessage(this, d::sw("Please select an employee first."), d::kAddShiftError.toString(),
                        ui::MessageIcon::Warning);
        return;
    }
    // The date is kept for addShift, which runs later from the panel's button.
    addDate_ = rowDate(row);
    bool ok = false;
    const std::vector<ShiftChoice> shifts = shiftChoices(context_.database(), &ok);
    // A failed read is logged but the panel still opens, possibly with an empty shift list.
    if (!ok)
        log_error(context_, QStringLiteral("BO_SCH#0104"), QStringLiteral("The shifts could not be read"),
                  context_.database().lastError());
    lvShifts_->clear();
    for (const ShiftChoice& s : shifts) {
        auto* item = new QListWidgetItem(s.text, lvShifts_);
        item->setData(Qt::UserRole, s.shiftId);
    }
    lblAddShiftDate_->setText(dayHeading(addDate_) + QStringLiteral(" ") + shortDate(addDate_));
    lblAddShiftName_->setText(chosenUserText());
    picAddShift_->show();
    picAddShift_->raise();
}

void xBO_frmSchedule::addShift()
{
    namespace d = schedulewindows_detail;
    const QListWidgetItem* shift = lvShifts_->currentItem();
    if (!shift) {
        ui::showMessage(this, d::sw("Please select a shift to add."), d::kAddShiftError.toString(),
                        ui::MessageIcon::Warning);
        return;
    }
    const ScheduleWrite w =
        addScheduledShift(context_.database(), chosenUser(), addDate_, shift->data(Qt::UserRole).toLongLong());
    // Refused means the employee already has this shift on that day; it is a warning, not a logged
    // failure, and the panel stays open.
    if (w.kind == ScheduleWrite::Kind::Refused) {
        ui::showMessage(this, shiftExistsText(chosenUserText(), addDate_), d::kAddShiftError.toString(),
                        ui::MessageIcon::Warning);
        return;
    }
    if (!w.ok()) {
        failed("BO_SCH#0105", d::sw("The shift was not added"), w);
        return;
    }
    // Updates are held off so hiding the panel and refilling the combos show as one change.
    setUpdatesEnabled(false);
    picAddShift_->hide();
    showWeek();
    setUpdatesEnabled(true);
}

void xBO_frmSchedule::finishAdding()
{
    picAddShift_->hide();
}

void xBO_frmSchedule::deletePressed(int row)
{
    namespace d = schedulewindows_detail;
    QComboBox* c = cboWeekday_[static_cast<size_t>(row)];
    // currentIndex is -1 only when the day has no shifts, since showWeek selects the first one
    // whenever there is any.
    if (c->currentIndex() < 0) {
        ui::showMessage(this, d::sw("Please select a shift to delete!"), d::kDeleteError.toString(),
                        ui::MessageIcon::Warning);
        return;
    }
    if (!ui::askYesNo(this, d::sw("Are You Sure You Want To Delete The Selected Shift?"), d::sw("Delete Confirmation")))
        return;
    const ScheduleWrite w = deleteScheduledShift(context_.database(), c->currentData().toLongLong());
    // Missing means the shift was no longer in the database. The week is redrawn after every
    // outcome so the combo matches what is stored.
    if (w.ok())
        ui::showMessage(this, d::sw("Shift Deleted"), d::kSchedulerTitle.toString());
    else if (w.kind == ScheduleWrite::Kind::Missing)
        ui::showMessage(this, d::sw("An error has occurred. Cannot find shift in database."),
                        d::kSchedulerTitle.toString(), ui::MessageIcon::Warning);
    else
        failed("BO_SCH#0106", d::sw("The shift was not deleted"), w);
    showWeek();
}

void xBO_frmSchedule::failed(const char* errorId, const QString& step, const ScheduleWrite& outcome)
{
    // Unknown means the write's outcome could not be learned, so the user is told to check rather
    // than given an error text.
    const bool unknown = outcome.kind == ScheduleWrite::Kind::Unknown;
    log_error(context_, QString::fromLatin1(errorId), step, outcome.error);
    ui::showMessage(this,
                    unknown ? QString(step + QStringLiteral(": the database did not say whether it was stored. Check "
                                                            "the schedule before trying again."))
                            : QString(step + QStringLiteral(": ") + outcome.error),
                    schedulewindows_detail::kSchedulerTitle.toString(), ui::MessageIcon::Critical);
}

void xBO_frmSchedule::openClone()
{
    // The dialog is created once and reused; its dates are reset to this week and the next on
    // every open.
    if (!clone_) {
        clone_ = new xBO_frmCloneSchedule(week_, this);
        connect(clone_, &xBO_frmCloneSchedule::cloneRequested, this, &xBO_frmSchedule::cloneWeek);
    }
    clone_->fromWeek()->setDate(week_);
    clone_->toWeek()->setDate(week_.addDays(7));
    clone_->open();
}

void xBO_frmSchedule::cloneWeek(const QDate& from, const QDate& to)
{
    namespace d = schedulewindows_detail;
    // Any day chosen stands for the week that holds it.
    const QDate source = weekStartOn(context_.database(), from);
    const QDate target = weekStartOn(context_.database(), to);
    const ScheduleWrite w = backoffice::cloneWeek(context_.database(), source, target);
    // A refusal is shown over the dialog when it exists, so the user can pick other dates without
    // reopening it.
    if (w.kind == ScheduleWrite::Kind::Refused) {
        ui::showMessage(clone_ ? static_cast<QWidget*>(clone_) : this, kCloneSameWeek.toString(),
                        d::kCloneTitle.toString(), ui::MessageIcon::Warning);
        return;
    }
    if (!w.ok()) {
        failed("BO_SCH#0107", d::sw("The schedule was not cloned"), w);
        return;
    }
    // Only a successful clone closes the dialog; w.rows is the number of shifts copied, shown in
    // the message.
    if (clone_) clone_->accept();
    ui::showMessage(this,
                    QStringLiteral("The schedule of the week of %1 was copied to the week of %2 (%3 shifts).")
                        .arg(shortDate(source), shortDate(target))
                        .arg(w.rows),
                    d::kCloneTitle.toString());
    showWeek();
}

void xBO_frmSchedule::printWeek()
{
    namespace d = schedulewindows_detail;
    if (chosenUser() == 0) {
        ui::showMessage(this, d::sw("Please select an employee first."), d::kSchedulerTitle.toString(),
                        ui::MessageIcon::Warning);
        return;
    }
    // Without a printer service nothing is printed and no message is shown.
    if (!printing_) return;
    const QString text = schedulePrintText(context_.database(), chosenUser(), week_, QDate::currentDate());
    const printing::PrintOutcome out = signin::printText(*printing_, text);
    // Only the Failed state is reported; any other outcome returns silently.
    if (out.state == printing::PrintOutcome::State::Failed) {
        log_error(context_, QStringLiteral("BO_SCH#0108"), QStringLiteral("The schedule was not printed"), out.message);
        ui::showMessage(this, QStringLiteral("The schedule was not printed: %1").arg(out.message),
                        d::kSchedulerTitle.toString(), ui::MessageIcon::Warning);
    }
}

void xBO_frmSchedule::closeWindow()
{
    closeShellWindow(this);
}

// ---- the time sheets ------------------------------------------------------------

xBO_frmTimeSheet::xBO_frmTimeSheet(AppContext& context, const QDate& today, QWidget* parent)
    : QWidget(parent), context_(context)
{
    namespace d = schedulewindows_detail;
    setObjectName(d::sw("xBO_frmTimeSheet"));
    setWindowTitle(d::sw("Time Sheet Editor"));
    auto* layout = new QVBoxLayout(this);
    // Unlike the scheduler, this window uses layouts, so its widgets resize with it.
    QLabel* heading = makeWindowHeading(this, d::sw("lblHeading"));
    heading->setText(d::sw("Time Sheet Editor"));
    layout->addWidget(heading);

    auto* filters = new QHBoxLayout;
    filters->addWidget(d::named(new QLabel(d::sw("Select The Data Range"), this), "lblRange"));
    // The default range comes from the database for the given day; both edits start on it.
    const auto [from, to] = timeSheetRangeOn(context_.database(), today);
    dtStart_ = d::named(new QDateEdit(from, this), "dtStart");
    dtEnd_ = d::named(new QDateEdit(to, this), "dtEnd");
    for (QDateEdit* e : {dtStart_, dtEnd_}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(d::sw("M/d/yyyy"));
    }
    filters->addWidget(dtStart_);
    filters->addWidget(d::named(new QLabel(d::sw("To"), this), "lblTo"));
    filters->addWidget(dtEnd_);
    filters->addSpacing(24);
    filters->addWidget(d::named(new QLabel(d::sw("Filter By Job Type"), this), "lblFilter"));
    cboJobTypes_ = d::named(new QComboBox(this), "cboJobTypes");
    cboJobTypes_->addItem(kAllJobs.toString());
    bool ok = false;
    cboJobTypes_->addItems(enabledJobTypes(context_.database(), &ok));
    // On failure the combo still holds the "all jobs" entry, so the grid can be shown unfiltered.
    if (!ok)
        log_error(context_, d::sw("BO_TS#0101"), d::sw("The job types could not be read"),
                  context_.database().lastError());
    cboJobTypes_->setCurrentIndex(0);
    cboJobTypes_->setMinimumWidth(160);
    filters->addWidget(cboJobTypes_);
    filters->addStretch(1);
    layout->addLayout(filters);

    grid_ = d::named(new ui::GridEditor(context_.database(), this), "GridEX1");
    d::setPointSize(grid_, 10);
    grid_->setRowRule(timeSheetRule());
    connect(grid_, &ui::GridEditor::error, this, [this] { d::logGridFailure(context_, grid_, "BO_TS#0102"); });
    layout->addWidget(grid_, 1);
    resize(760, 480);

    // The signals are connected only after every widget exists, so showRows runs once here and
    // then on each change of the dates or job type.
    connect(dtStart_, &QDateEdit::dateChanged, this, &xBO_frmTimeSheet::showRows);
    connect(dtEnd_, &QDateEdit::dateChanged, this, &xBO_frmTimeSheet::showRows);
    connect(cboJobTypes_, &QComboBox::currentTextChanged, this, &xBO_frmTimeSheet::showRows);
    showRows();
}

void xBO_frmTimeSheet::showRows()
{
    namespace d = schedulewindows_detail;
    // Nothing is bound while the combo shows no text.
    if (cboJobTypes_->currentText().isEmpty()) return;
    const GridSource src = timeSheetSource(dtStart_->date(), dtEnd_->date(), cboJobTypes_->currentText());
    using Kind = ui::GridColumn::Kind;
    // One entry per grid column in table order. JOB_TYPE and SHIFT_DATE are hidden but still read
    // by the grouping below.
    const struct {
        const char* name;
        const char* caption;
        bool hidden;
        double width;
        Kind kind;
    } layout[] = {
        {"JOB_TYPE", "Job Type", true, 1200, Kind::ReadOnly},
        // Shown: without it no row says whose shift it is.
        {"USER_NAME", "User Name", false, 2600, Kind::ReadOnly},
        {"TOTAL_HOURS", "Total Hours", false, 1500, Kind::Number},
        // Wide enough for a date and a time: a shift may end on the next day.
        {"shift_start", "Start", false, 2600, Kind::DateTime},
        {"shift_end", "End", false, 2600, Kind::DateTime},
        {"SHIFT_DATE", "Date", true, 1000, Kind::Date},
        {"ID", "ID", true, 0, Kind::Auto},
        {"USER_ID", "USER_ID", true, 0, Kind::Auto},
    };
    std::vector<ui::GridColumn> columns;
    QStringList order;
    for (const auto& c : layout) {
        ui::GridColumn g;
        g.column = d::sw(c.name);
        g.caption = d::sw(c.caption);
        g.hidden = c.hidden;
        g.widthTwips = c.width;
        g.kind = c.kind;
        // Only the hours column is shown with two decimals.
        if (g.column == u"TOTAL_HOURS") g.decimals = 2;
        columns.push_back(g);
        order << g.column;
    }
    // The columns are rebuilt on every call, before bindView, so each new filter starts from the
    // same layout.
    grid_->setColumns(columns);
    if (!grid_->bindView(src.table, QStringLiteral("TIME_SHEET"), src.key, src.where, src.params, src.orderBy))
        log_error(context_, d::sw("BO_TS#0103"), d::sw("The time sheets could not be read"), grid_->lastError());
    grid_->orderColumns(order);
    // The grouping lambda keeps the grid pointer rather than this, since it only reads grid
    // values.
    ui::GridEditor* g = grid_;
    grid_->setGrouping([g](int row) {
        const QDate day = g->value(row, QStringLiteral("SHIFT_DATE")).toDateTime().date();
        const QString job = g->value(row, QStringLiteral("JOB_TYPE")).toString();
        // The key joins the ISO day, a U+001F character and the job type, so each day and job pair
        // forms its own group; the caption shows the day heading, short date, three spaces and the
        // job.
        return ui::GridGroup{day.toString(Qt::ISODate) + QChar(0x1f) + job,
                             dayHeading(day) + QStringLiteral(" ") + shortDate(day) + QStringLiteral("   ") + job};
    });
}

// ---- the shell's entries ----------------------------------------------------------

void registerScheduleScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing)
{
    // The lambdas keep references to shell, context and printing, so all three must outlive every
    // window the shell opens from these keys.
    shell.registerScreen(QStringLiteral("DefineShifts"), [&context] { return new xBO_frmShiftDefinitions(context); });
    shell.registerScreen(QStringLiteral("scheduler"), [&shell, &context, &printing] {
        // The scheduler's Define Shifts opens the "DefineShifts" entry through the shell rather
        // than creating the editor itself.
        return new xBO_frmSchedule(context, &printing, [&shell] { shell.openEntry(QStringLiteral("DefineShifts")); });
    });
    shell.registerScreen(QStringLiteral("timesheet"), [&context] { return new xBO_frmTimeSheet(context); });
}

}  // namespace tamzo::backoffice
