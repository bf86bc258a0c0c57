#pragma once
// The back office's report windows: "Mini Reports" (xBO_frmTextReports, the
// text reports of the "Reports" menu), "Extended Reports"
// (xBO_frmExtendedReports, sales by menu or bar category) and the logs built
// the same way ("Guest Check Voids", "Table Sales List", "Deliveries Log",
// "Sales Tax Log"). Each shows its report for the current drawers or the
// previous sales of a period, as text, as a grid and as a chart, rebuilt on
// every change of a choice; "&Print" (F9) prints the text, "Save PDF" and
// "Export CSV" write it. The voids add "Delete Selected".

#include "backoffice/service/reports.h"
#include "core/context.h"

#include <QtWidgets/QWidget>

#include <vector>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace tamzo::printing {
class Printing;
}

namespace tamzo::backoffice {

// The bars of a report's chart, painted.
class ReportChart : public QWidget {
    Q_OBJECT
public:
    explicit ReportChart(QWidget* parent = nullptr);
    void setBars(std::vector<ChartBar> bars);
    const std::vector<ChartBar>& bars() const { return bars_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ChartBar> bars_;
};

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    enum class Style {
        Text,      // the text reports: any kind the menu picks
        Extended,  // the category report with its menu choice
        Log        // one kind, the grid first (voids, tables, deliveries, sales tax)
    };
    ReportWindow(AppContext& context, printing::Printing* printing, Style style, ReportKind kind,
                 QWidget* parent = nullptr);

    // Shows `kind` (the text reports) with its caption, built again.
    void showReport(ReportKind kind, const QString& caption = {});
    // Builds the report again from the choices.
    void rebuild();

    const Report& report() const { return report_; }
    ReportOptions options() const;
    // The clock of the header and footer (tests fix it).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Writes the report as PDF or CSV to `path`; false with the reason shown.
    bool savePdf(const QString& path);
    bool exportCsv(const QString& path);
    // "Delete Selected" of the voids: the grid's selected check.
    void deleteSelected();

private:
    void build();
    void printReport();
    void askAndSave(bool pdf);

    AppContext& context_;
    printing::Printing* printing_;
    Style style_;
    ReportKind kind_;
    Report report_;
    std::function<QDateTime()> clock_;

    QLabel* lblCaption = nullptr;
    QRadioButton* optCurrent = nullptr;
    QRadioButton* optPrevious = nullptr;
    QDateEdit* dateFrom = nullptr;
    QDateEdit* dateTo = nullptr;
    QLabel* lblTo = nullptr;
    std::vector<QRadioButton*> optMenu;  // Regular, Pizza, Bar
    QTabWidget* tabs = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QTableWidget* grid = nullptr;
    ReportChart* chart = nullptr;
    QLabel* lblStatus = nullptr;
};

// The report windows' keys in the shell.
class xBO_frmMain;
void registerReportScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing);

}  // namespace tamzo::backoffice
