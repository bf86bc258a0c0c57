#pragma once
// The back office's staff time windows: the shift editor
// (xBO_frmShiftDefinitions over SHIFT_DEFINITIONS), the employee scheduler
// (xBO_frmSchedule: one employee's shifts on the seven days of a week, the
// week's man-hours, cloning a week, printing it) and the time-sheet editor
// (xBO_frmTimeSheet: the worked shifts of a date range, grouped by date and
// job type, their start and end corrected in the cell).

#include "backoffice/service/schedules.h"
#include "core/context.h"
#include "printing/printers.h"
#include "ui/lists.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace tamzo::backoffice {

class xBO_frmMain;

// "Schedule Shift Editor": the shifts in one grid; a start and an end from
// the 96 quarter hours, the hours typed (a number from 0 to 24), rows added
// at the bottom and deleted (Delete) unless the schedule uses them.
class xBO_frmShiftDefinitions : public QWidget {
    Q_OBJECT
public:
    explicit xBO_frmShiftDefinitions(AppContext& context, QWidget* parent = nullptr);
    ui::GridEditor* grid() const { return grid_; }
    void deleteSelected();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& context_;
    ui::GridEditor* grid_ = nullptr;
};

// "Clone A Schedule": the week to copy from and the week it replaces.
class xBO_frmCloneSchedule : public QDialog {
    Q_OBJECT
public:
    xBO_frmCloneSchedule(const QDate& from, QWidget* parent = nullptr);
    QDateEdit* fromWeek() const { return dtFrom_; }
    QDateEdit* toWeek() const { return dtTo_; }

signals:
    void cloneRequested(const QDate& from, const QDate& to);

private:
    QDateEdit* dtFrom_ = nullptr;
    QDateEdit* dtTo_ = nullptr;
};

// "Employee Scheduler". The rows are labelled from the week's first day and
// each stands for one date; a schedule row shows in the row of its date.
class xBO_frmSchedule : public QWidget {
    Q_OBJECT
public:
    xBO_frmSchedule(AppContext& context, printing::Printing* printing, std::function<void()> openShifts,
                    const QDate& today = QDate::currentDate(), QWidget* parent = nullptr);

    QDate weekStart() const { return week_; }
    // The row's date (0 to 6).
    QDate rowDate(int row) const { return week_.addDays(row); }
    QComboBox* jobTypes() const { return cboJobType_; }
    QListWidget* employees() const { return lstEmployees_; }
    QComboBox* dayList(int row) const { return cboWeekday_[static_cast<size_t>(row)]; }
    QLabel* dayLabel(int row) const { return lblDay_[static_cast<size_t>(row)]; }
    QLabel* weekLabel() const { return lblWeekDate_; }
    QLabel* totalHours() const { return lblTotalHours_; }
    QLabel* manHours() const { return lblCurrentWeekHours_; }
    QFrame* addShiftPanel() const { return picAddShift_; }
    QListWidget* shiftList() const { return lvShifts_; }
    xBO_frmCloneSchedule* cloneWindow() const { return clone_; }

    void chooseJobType(int index);
    void chooseEmployee(int index);
    void weekDown();
    void weekUp();
    // "+" and "-" of a day row (0 to 6).
    void addPressed(int row);
    void deletePressed(int row);
    void addShift();
    void finishAdding();
    void openClone();
    void cloneWeek(const QDate& from, const QDate& to);
    void printWeek();
    void closeWindow();
    // The week's man-hours and the chosen employee's week read again.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void setWeek(const QDate& weekStart);
    void showWeek();
    void showManHours();
    void fillEmployees(const std::optional<QString>& jobType);
    void failed(const char* errorId, const QString& step, const ScheduleWrite& outcome);
    qint64 chosenUser() const;
    QString chosenUserText() const;

    AppContext& context_;
    printing::Printing* printing_;
    std::function<void()> openShifts_;
    QDate today_;
    QDate week_;
    QDate addDate_;
    QLabel* lblWeekDate_ = nullptr;
    QComboBox* cboJobType_ = nullptr;
    QListWidget* lstEmployees_ = nullptr;
    std::array<QLabel*, 7> lblDay_{};
    std::array<QComboBox*, 7> cboWeekday_{};
    QLabel* lblTotalHours_ = nullptr;
    QLabel* lblCurrentWeekHours_ = nullptr;
    QFrame* picAddShift_ = nullptr;
    QLabel* lblAddShiftDate_ = nullptr;
    QLabel* lblAddShiftName_ = nullptr;
    QListWidget* lvShifts_ = nullptr;
    xBO_frmCloneSchedule* clone_ = nullptr;
    bool placed_ = false;
};

// "Time Sheet Editor": the TIME_SHEET rows of the range and job type chosen.
class xBO_frmTimeSheet : public QWidget {
    Q_OBJECT
public:
    xBO_frmTimeSheet(AppContext& context, const QDate& today = QDate::currentDate(), QWidget* parent = nullptr);
    QDateEdit* startDate() const { return dtStart_; }
    QDateEdit* endDate() const { return dtEnd_; }
    QComboBox* jobTypes() const { return cboJobTypes_; }
    ui::GridEditor* grid() const { return grid_; }
    // Binds the grid to the range and job type chosen (nothing while the job type is empty).
    void showRows();

private:
    AppContext& context_;
    QDateEdit* dtStart_ = nullptr;
    QDateEdit* dtEnd_ = nullptr;
    QComboBox* cboJobTypes_ = nullptr;
    ui::GridEditor* grid_ = nullptr;
};

// The three windows' entries in the shell.
void registerScheduleScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing);

}  // namespace tamzo::backoffice
