/*
 * ReportWindow shows one database report three ways, as monospaced text, a table and a bar chart,
 * and lets the user pick the period and, in the Extended style, the category menu. rebuild() is
 * the single path from controls to output: it reads options(), asks buildReport for a report,
 * keeps it in report_ and fills the text, grid and chart from it. Printing, PDF and CSV all work
 * from that stored report_, so they output what was last built. registerReportScreens gives the
 * shell, for each key, a function that creates a window and one that shows a report kind and
 * caption on a given window.
 */
#include "backoffice/reportwindows.h"

#include "backoffice/service/entries.h"
#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "printing/printers.h"
#include "printing/render.h"
#include "ui/widgets.h"

#include <QtCore/QFile>
#include <QtCore/QSignalBlocker>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QShortcut>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tamzo::backoffice {

namespace reportwindows_detail {

// The text reports of the "Reports" menu by their keys.
std::optional<ReportKind> kindOfKey(const QString& key)
{
    // Each menu key maps to one report kind, and two of the keys come from the keys:: constants. A
    // key not in the table gives nullopt, and registerReportScreens skips that entry. If a key
    // were listed twice, the first match would win.
    const struct {
        QStringView key;
        ReportKind kind;
    } keys[] = {{u"Revenue", ReportKind::Revenue},
                {u"Sales By Hour", ReportKind::Hourly},
                {u"Sales By Server", ReportKind::Server},
                {u"Sales By Terminal", ReportKind::Terminal},
                {keys::servingTime, ReportKind::ServingTime},
                {keys::regularMenuSales, ReportKind::RegularMenu}};
    // A linear, exact and case-sensitive comparison of each QStringView with the given QString.
    for (const auto& k : keys)
        if (k.key == key) return k.kind;
    return std::nullopt;
}

}  // namespace reportwindows_detail

// ---- the chart ------------------------------------------------------------------

ReportChart::ReportChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chtReport"));
    setMinimumHeight(200);
}

// Only stores the bars and schedules a repaint with update(); the drawing happens later in
// paintEvent.
void ReportChart::setBars(std::vector<ChartBar> bars)
{
    bars_ = std::move(bars);
    update();
}

void ReportChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole widget rectangle is redrawn each time with the widget's own font, so the event's
    // exposed region is not needed.
    paintChart(p, rect(), bars_, font());
}

// ---- the window -----------------------------------------------------------------

ReportWindow::ReportWindow(AppContext& context, printing::Printing* printing, Style style, ReportKind kind,
                           QWidget* parent)
    : QWidget(parent), context_(context), printing_(printing), style_(style), kind_(kind), clock_([] {
          return QDateTime::currentDateTime();
      })
{
    // The Log style takes its title from the report kind, while the Text and Extended styles each
    // use one fixed title whatever the kind.
    switch (style) {
    case Style::Text: setWindowTitle(QStringLiteral("Mini Reports")); break;
    case Style::Extended: setWindowTitle(QStringLiteral("Extended Reports")); break;
    case Style::Log: setWindowTitle(reportTitle(kind)); break;
    }
    // The controls must exist before options() or rebuild() run, because both dereference them.
    build();
}

void ReportWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    lblCaption = makeWindowHeading(this, QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    if (style_ == Style::Text) {
        auto* note = new QLabel(QStringLiteral("This report is optimized for the slip printer "), this);
        note->setObjectName(QStringLiteral("lblNote"));
        layout->addWidget(note);
    }

    // The period: the current drawers, or the previous sales of a range.
    auto* period = new QHBoxLayout;
    // The caption depends on the style; the '&' in the Log caption makes Alt+C a mnemonic.
    optCurrent = new QRadioButton(
        style_ == Style::Log ? QStringLiteral("&Current Drawer(s)") : QStringLiteral("Current Drawers"), this);
    optCurrent->setObjectName(QStringLiteral("optCurrentDrawers"));
    optPrevious = new QRadioButton(
        style_ == Style::Log ? QStringLiteral("Past Drawer(s)") : QStringLiteral("Previous Sales"), this);
    optPrevious->setObjectName(QStringLiteral("optPreviousSales"));
    // Current drawers is the default, which is why the date controls are hidden at the end of
    // build().
    optCurrent->setChecked(true);
    // The range defaults to the last seven days; for example, today the 10th gives from the 3rd to
    // the 10th.
    const QDate today = clock_().date();
    dateFrom = new QDateEdit(today.addDays(-7), this);
    dateFrom->setObjectName(QStringLiteral("dtFrom"));
    dateFrom->setCalendarPopup(true);
    lblTo = new QLabel(QStringLiteral("TO"), this);
    dateTo = new QDateEdit(today, this);
    dateTo->setObjectName(QStringLiteral("dtTo"));
    dateTo->setCalendarPopup(true);
    period->addWidget(optCurrent);
    period->addWidget(optPrevious);
    period->addWidget(dateFrom);
    period->addWidget(lblTo);
    period->addWidget(dateTo);
    period->addStretch(1);
    layout->addLayout(period);
    auto* drawersNote =
        new QLabel(QStringLiteral("Current Drawers Reflect Guest Checks That Have Not Had a Z-Out"), this);
    drawersNote->setObjectName(QStringLiteral("lblDrawersNote"));
    layout->addWidget(drawersNote);
    if (style_ == Style::Extended) {
        auto* menus = new QHBoxLayout;
        // optMenu keeps the order of this list, and options() casts the checked position to
        // CategoryMenu, so the order must match that enum. Removing the spaces gives object names
        // such as "optRegularMenu".
        for (const char* caption : {"Regular Menu", "Pizza Menu", "Bar Menu"}) {
            auto* o = new QRadioButton(QString::fromLatin1(caption), this);
            o->setObjectName(QStringLiteral("opt") + QString::fromLatin1(caption).remove(u' '));
            menus->addWidget(o);
            optMenu.push_back(o);
            connect(o, &QRadioButton::toggled, this, [this](bool on) {
                if (on) rebuild();
            });
        }
        {
            // Blocking the signal stops this first check from calling rebuild(), which would
            // dereference Text1, grid and lblStatus before they are created further down.
            const QSignalBlocker quiet(optMenu.front());
            optMenu.front()->setChecked(true);
        }
        menus->addStretch(1);
        layout->addLayout(menus);
    }

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabReport"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grid = new QTableWidget(this);
    grid->setObjectName(QStringLiteral("grdReport"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    chart = new ReportChart(this);
    // In the Log style the grid comes first, so the list is the tab that opens.
    if (style_ == Style::Log) {
        tabs->addTab(grid, QStringLiteral("List"));
        tabs->addTab(Text1, QStringLiteral("Report"));
    } else {
        tabs->addTab(Text1, QStringLiteral("Report"));
        tabs->addTab(grid, QStringLiteral("Table"));
    }
    tabs->addTab(chart, QStringLiteral("Chart"));
    layout->addWidget(tabs, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    QPushButton* print = button("cmdPrint", style_ == Style::Log ? "Print List" : "&Print");
    QPushButton* pdf = button("cmdSavePdf", "Save PDF");
    QPushButton* csv = button("cmdExportCsv", "Export CSV");
    // Deleting rows is offered only in the voids log; F7 triggers the same slot as the button.
    if (kind_ == ReportKind::Voids && style_ == Style::Log) {
        QPushButton* remove = button("cmdDeleteSelected", "Delete Selected");
        connect(remove, &QPushButton::clicked, this, &ReportWindow::deleteSelected);
        auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
        connect(f7, &QShortcut::activated, this, &ReportWindow::deleteSelected);
    }
    buttons->addStretch(1);
    QPushButton* exit = button("cmdExit", "E&xit");
    layout->addLayout(buttons);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(lblStatus);

    // F11 the current drawers, F12 the past ones (the previous sales of the period).
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // Checking optCurrent unchecks optPrevious, whose toggled signal then runs periodChanged, so
    // both keys lead to a rebuild.
    connect(f11, &QShortcut::activated, optCurrent, [this] { optCurrent->setChecked(true); });
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, optPrevious, [this] { optPrevious->setChecked(true); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &ReportWindow::printReport);
    connect(print, &QPushButton::clicked, this, &ReportWindow::printReport);
    connect(pdf, &QPushButton::clicked, this, [this] { askAndSave(true); });
    connect(csv, &QPushButton::clicked, this, [this] { askAndSave(false); });
    connect(exit, &QPushButton::clicked, this, [this] { closeShellWindow(this); });
    // It is connected only to optPrevious, whose toggled signal fires on both checking and
    // unchecking, so this one connection covers both period radios.
    const auto periodChanged = [this] {
        const bool previous = optPrevious->isChecked();
        dateFrom->setVisible(previous);
        dateTo->setVisible(previous);
        lblTo->setVisible(previous);
        rebuild();
    };
    connect(optPrevious, &QRadioButton::toggled, this, periodChanged);
    // Every date change rebuilds; a start after the end is refused inside rebuild().
    connect(dateFrom, &QDateEdit::dateChanged, this, [this] { rebuild(); });
    connect(dateTo, &QDateEdit::dateChanged, this, [this] { rebuild(); });
    dateFrom->hide();
    dateTo->hide();
    lblTo->hide();
    // build() never calls rebuild(), so no report is read until showReport() or a control change.
    resize(720, 560);
}

ReportOptions ReportWindow::options() const
{
    ReportOptions o;
    o.now = clock_();
    // The period is filled only for Previous Sales; otherwise the default period of ReportOptions
    // stands.
    if (optPrevious->isChecked()) o.period = {true, dateFrom->date(), dateTo->date()};
    if (style_ == Style::Extended)
        for (size_t i = 0; i < optMenu.size(); ++i)
            if (optMenu[i]->isChecked()) o.menu = static_cast<CategoryMenu>(i);
    return o;
}

// An empty caption keeps the current heading; the new kind is built at once.
void ReportWindow::showReport(ReportKind kind, const QString& caption)
{
    kind_ = kind;
    if (!caption.isEmpty()) lblCaption->setText(caption);
    rebuild();
}

void ReportWindow::rebuild()
{
    const ReportOptions o = options();
    // For example, from the 12th to the 5th only sets this message, and the previously built
    // report stays on screen.
    if (o.period.previous && o.period.from > o.period.to) {
        lblStatus->setText(
            QStringLiteral("The period starts after it ends: choose a \"TO\" date on or after the first."));
        return;
    }
    report_ = buildReport(context_.database(), kind_, o);
    // The report title is used only while the heading is still empty, so a caption set once stays.
    if (lblCaption->text().isEmpty()) lblCaption->setText(report_.title);
    Text1->setPlainText(report_.text);
    // clear() drops the old items and headers; the column count then follows the new header, and
    // the row count follows the new rows.
    grid->clear();
    grid->setColumnCount(static_cast<int>(report_.table.header.size()));
    grid->setHorizontalHeaderLabels(report_.table.header);
    grid->setRowCount(static_cast<int>(report_.table.rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(report_.table.rows[static_cast<size_t>(r)].value(c)));
    grid->resizeColumnsToContents();
    chart->setBars(chartOf(report_));
    // A partly failed report is still shown, with its error on the status line; success clears
    // that line.
    lblStatus->setText(report_.ok ? QString()
                                  : QStringLiteral("Part of the report could not be read: %1").arg(report_.error));
}

void ReportWindow::printReport()
{
    // Without a printing object the button and F9 do nothing.
    if (!printing_) return;
    // Any outcome other than Failed is reported as printed on the named printer.
    const printing::PrintOutcome out = printing_->print(documentOf(report_));
    lblStatus->setText(out.state == printing::PrintOutcome::State::Failed
                           ? QStringLiteral("Not printed: %1").arg(out.message)
                           : QStringLiteral("Printed on %1").arg(out.printer));
}

bool ReportWindow::savePdf(const QString& path)
{
    QFile file(path);
    QString error;
    // If opening fails, the renderer is not called; its error text is preferred, and the file's
    // own error is used when the renderer gave none.
    if (!file.open(QIODevice::WriteOnly) || !printing::renderPdf(documentOf(report_), &file, &error)) {
        lblStatus->setText(QStringLiteral("Not saved: %1").arg(error.isEmpty() ? file.errorString() : error));
        return false;
    }
    lblStatus->setText(QStringLiteral("Saved %1").arg(path));
    return true;
}

bool ReportWindow::exportCsv(const QString& path)
{
    QFile file(path);
    // The table is written as UTF-8, and a short write counts as a failure.
    const QByteArray bytes = csvOf(report_.table).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        lblStatus->setText(QStringLiteral("Not exported: %1").arg(file.errorString()));
        return false;
    }
    lblStatus->setText(QStringLiteral("Exported %1").arg(path));
    return true;
}

void ReportWindow::askAndSave(bool pdf)
{
    // The suggested name is the report's name plus the extension; a cancelled dialog returns an
    // empty path, and nothing is saved.
    const QString name = reportName(kind_) + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
    const QString path =
        QFileDialog::getSaveFileName(this, pdf ? QStringLiteral("Save PDF") : QStringLiteral("Export CSV"), name,
                                     pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    // Both return values are dropped here because the status line already shows the outcome.
    pdf ? savePdf(path) : exportCsv(path);
}

void ReportWindow::deleteSelected()
{
    const QList<QTableWidgetItem*> selected = grid->selectedItems();
    if (selected.isEmpty()) return;
    // The grid allows a single row to be selected, so the first selected item gives the row.
    const int row = selected.front()->row();
    // The Check ID column is found by its header text; indexOf gives -1 when it is absent, and
    // then nothing is deleted.
    const int idColumn = static_cast<int>(report_.table.header.indexOf(QStringLiteral("Check ID")));
    if (idColumn < 0 || !grid->item(row, idColumn)) return;
    const qint64 checkId = grid->item(row, idColumn)->text().toLongLong();
    if (!ui::askYesNo(this, kConfirmDeleteSelected.toString(), kConfirmDeleteTitle.toString())) return;
    QString error;
    if (!deleteVoidedCheck(context_, checkId, &error)) {
        lblStatus->setText(error);
        return;
    }
    // rebuild() rewrites the status line, so the deletion message must be set after it.
    rebuild();
    lblStatus->setText(QStringLiteral("Check %1 deleted").arg(checkId));
}

// ---- the shell's keys -------------------------------------------------------------

void registerReportScreens(xBO_frmMain& shell, AppContext& context, printing::Printing& printing)
{
    namespace d = reportwindows_detail;
    using Style = ReportWindow::Style;
    // One text report window serves every entry of the "Reports" menu.
    for (const ReportEntry& entry : reportEntries()) {
        // Menu entries without a text-report kind are not registered here.
        const std::optional<ReportKind> kind = d::kindOfKey(entry.key);
        if (!kind) continue;
        // The factory creates a Text-style window; the second function puts the entry's kind and
        // heading on a window, and qobject_cast leaves any other widget untouched.
        shell.registerScreen(
            entry.key,
            [&context, &printing, k = *kind] { return new ReportWindow(context, &printing, Style::Text, k); },
            [k = *kind, heading = entry.heading](QWidget* window) {
                if (auto* w = qobject_cast<ReportWindow*>(window)) w->showReport(k, heading);
            });
    }
    // The category sales report is the only one opened in the Extended style, with the menu
    // choice.
    shell.registerScreen(
        QStringLiteral("sales_by_category"),
        [&context, &printing] { return new ReportWindow(context, &printing, Style::Extended, ReportKind::Category); },
        [](QWidget* window) {
            if (auto* w = qobject_cast<ReportWindow*>(window))
                w->showReport(ReportKind::Category, QStringLiteral("Extended Reports"));
        });
    const struct {
        const char* key;
        ReportKind kind;
        const char* caption;
    } logs[] = {{"voidsLog", ReportKind::Voids, "Guest Check Voids"},
                {"tablessales", ReportKind::TableSales, "Table Sales List"},
                {"deliveries", ReportKind::Deliveries, "Deliveries Log"},
                {"salestax", ReportKind::SalesTax, "Sales Tax Log"}};
    // The factories capture context and printing by reference, so both must outlive every use of
    // these registered functions.
    for (const auto& l : logs)
        shell.registerScreen(
            QString::fromLatin1(l.key),
            [&context, &printing, k = l.kind] { return new ReportWindow(context, &printing, Style::Log, k); },
            [k = l.kind, caption = QString::fromLatin1(l.caption)](QWidget* window) {
                if (auto* w = qobject_cast<ReportWindow*>(window)) w->showReport(k, caption);
            });
}

}  // namespace tamzo::backoffice
