#pragma once
// The back office's staff editors: "Employees" (xBO_frmEmployees over USERS)
// and "Job Type Configuration" (xBO_frmJobTypes over JOB_TYPES). Each is a
// heading and one grid: a cell edited is written at once, a row typed into
// the new row at the bottom is added when the user leaves it, and every write
// passes the staff rules (a refusal shows its message and the cell shows its
// stored value again). Passwords are typed masked and kept only as hashes.

#include "core/context.h"
#include "ui/lists.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace tamzo::backoffice {

class xBO_frmMain;

class StaffWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Employees, JobTypes };
    StaffWindow(AppContext& context, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    ui::GridEditor* grid() const { return grid_; }
    QLabel* heading() const { return lblName_; }
    // The values of the employee editor's "JOB TYPE" list (filled when it opens).
    const QStringList& jobTypeList() const { return jobTypes_; }

    // "&Delete Selected": the employee after the question, a job type at once.
    void deleteSelected();
    void closeWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void bind();
    std::vector<ui::GridColumn> columns() const;

    AppContext& context_;
    Kind kind_;
    QStringList jobTypes_;
    QLabel* lblName_ = nullptr;
    ui::GridEditor* grid_ = nullptr;
    bool maximised_ = false;
};

// The two editors' entries in the shell.
void registerStaffScreens(xBO_frmMain& shell, AppContext& context);

}  // namespace tamzo::backoffice
