#pragma once
// The back office's sales reports as text sized for the slip printer (40
// columns), with a table of the same figures for export: revenue, sales by
// hour, by server, by terminal, serving time, regular menu sales, sales by
// menu or bar category, and the voided checks. Each reads either the current
// drawers (the live checks, not yet reset) or previous sales (the archived
// checks of a range of days) through the sales statements of the schema, with
// the period bound. No widgets.

#include "core/context.h"
#include "core/db/database.h"
#include "core/money.h"
#include "printing/document.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <optional>
#include <vector>

namespace tamzo::backoffice {

enum class ReportKind {
    Revenue,
    Hourly,
    Server,
    Terminal,
    ServingTime,
    RegularMenu,
    Category,
    Voids,
    TableSales,
    Deliveries,
    SalesTax
};

enum class CategoryMenu { Regular, Pizza, Bar };

// The name the admin tool knows a report by ("revenue", "hourly", "server",
// "terminal", "serving-time", "regular-menu", "category", "voids",
// "table-sales", "deliveries", "sales-tax").
QString reportName(ReportKind kind);
std::optional<ReportKind> reportKindOf(const QString& name);
// The title its header carries ("Revenue Report", "Sales By Bar Category").
QString reportTitle(ReportKind kind, CategoryMenu menu = CategoryMenu::Regular);
// Every report, in the menu's order.
const std::vector<ReportKind>& allReports();

// Which checks a report reads.
struct ReportPeriod {
    bool previous = false;  // false: the current drawers; true: the archive, from … to (both days included)
    QDate from;
    QDate to;
    // "Previous Sales" of the last seven days up to today.
    static ReportPeriod lastWeek(const QDate& today) { return {true, today.addDays(-7), today}; }
};

struct ReportOptions {
    ReportPeriod period;
    CategoryMenu menu = CategoryMenu::Regular;  // the category report
    QDateTime now;                              // the header's date and the footer's time
};

// A report's figures as rows, for the export: a header row and the rows,
// amounts as plain decimals ("1234.50").
struct ReportTable {
    QStringList header;
    std::vector<QStringList> rows;
};

struct Report {
    ReportKind kind = ReportKind::Revenue;
    QString title;  // the header's title ("Revenue Report")
    QString text;   // the lines, each ended by a line feed
    ReportTable table;
    bool ok = true;
    QString error;  // a reading the database refused (what was read is kept)
};

Report buildReport(db::Database& db, ReportKind kind, const ReportOptions& options);

// The table as CSV (RFC 4180: fields with a comma, quote or line break quoted,
// quotes doubled, CR LF line ends). A text field that begins with "=", "+",
// "-" or "@" and is not a number gets a "'" in front, so a spreadsheet does not
// run it as a formula.
QString csvOf(const ReportTable& table);

// The report as a printout: its lines in a fixed-pitch face ("COURIER NEW",
// 8 points), then its chart, for the printer or a PDF.
printing::PrintDocument documentOf(const Report& report);

// The bars of the report's chart: by hour, server, terminal, category (the
// category report), item, table, day and rate; the revenue report's four
// kinds of sales. At most 30, in the report's order; none for the voids and
// the deliveries.
struct ChartBar {
    QString label;
    Money value;
};
std::vector<ChartBar> chartOf(const Report& report);
// The bars drawn into `area`: a label, a bar in proportion to the largest
// value and the amount, one row each, the text shrinking with the rows.
void paintChart(QPainter& painter, const QRect& area, const std::vector<ChartBar>& bars, QFont font);
// The chart as a picture for a printout; a null picture without bars (or
// without the program's graphics, which drawing text needs).
QImage chartPicture(const std::vector<ChartBar>& bars);

// "Delete Selected" of the voids: the voided check and its lines removed in
// one transaction (live or archived), logged "Delete Voided Check". False,
// with nothing removed, for a check that is not voided or a refused write.
bool deleteVoidedCheck(AppContext& context, qint64 checkId, QString* error = nullptr);

// The hour's label of the hourly report, 11 characters ("11AM - 12PM", " 6PM - 7PM ").
QString hourLabel(int hour);

}  // namespace tamzo::backoffice
