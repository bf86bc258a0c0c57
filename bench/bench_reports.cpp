// Every sales report over a year of archived history ("Previous Sales" of 365
// days) and over its last week, on a database that tamzo-gen-history filled:
// the median, the 99th percentile and the maximum in milliseconds of building
// the report (every statement, the text and the table). With --plans it first
// prints the engine's plan of each statement over the year.
//
//   tamzo-bench-reports FOLDER | --postgres CONNINFO --end YYYY-MM-DD [--runs N] [--plans]
//
// FOLDER holds DATA/POS.DBX. --end is the last day of the history (as given
// to tamzo-gen-history). bench/run_reports.sh makes both databases and runs
// this on each.
#include "backoffice/service/reports.h"
#include "bench/touchbench.h"
#include "schema/reportsql.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tamzo;

namespace {

// Prints the reason after the program's name on standard error and ends with status 1; being
// noreturn, it ends each failed check in main on one line.
[[noreturn]] void die(const QString& what)
{
    std::fprintf(stderr, "tamzo-bench-reports: %s\n", qPrintable(what));
    std::exit(1);
}

// Builds each report statement for the whole-year scope, asks the engine for its plan and prints
// every plan row, cells joined by " | " in the order of the result's columns.
void printPlans(db::Database& db, const QDate& from, const QDate& to)
{
    namespace sql = schema::reportsql;
    const sql::Scope year{true, true};
    const db::Engine e = db.engine();
    const struct {
        const char* name;
        QString statement;
    } statements[] = {{"totals", sql::totals(e, year)},
                      {"item types", sql::itemTypes(e, year)},
                      {"by hour", sql::byHour(e, year)},
                      {"by server", sql::byServer(e, year)},
                      {"by terminal", sql::byTerminal(e, year)},
                      {"serving time", sql::servingTime(e, year)},
                      {"item sales", sql::itemSales(e, year, false)},
                      {"bar sales", sql::itemSales(e, year, true)},
                      {"tables", sql::tableSales(e, year)},
                      {"deliveries", sql::deliveries(e, year)},
                      {"sales tax", sql::salesTax(e, year)},
                      {"voids", sql::voidCount(e, year)}};
    // Both bounds are midnights: the start of `from` and the start of the day after `to`, so every
    // time on the last day falls before the upper bound.
    const db::Params period{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    for (const auto& s : statements) {
        // PostgreSQL takes plain EXPLAIN; SQLite, the other engine here, needs EXPLAIN QUERY PLAN
        // to return the plan as rows.
        const QString explain =
            (e == db::Engine::PostgreSQL ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
            s.statement;
        const db::Result r = db.query(explain, period);
        std::printf("plan of %s:\n", s.name);
        for (const db::Row& row : r.rows) {
            QStringList cells;
            for (const QString& c : r.columns) cells << row.text(c);
            std::printf("    %s\n", qPrintable(cells.join(QStringLiteral(" | "))));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::optional<db::ConnectionInfo> info;
    QDate end;
    int runs = 20;
    bool plans = false;
    // A flag that takes a value matches only when a value follows it; a trailing "--end" with
    // nothing after it falls through to the usage message.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--postgres" && i + 1 < args.size()) {
            QString error;
            info = db::ConnectionInfo::fromConninfo(args[++i], &error);
            if (!info) die(error);
        } else if (a == u"--end" && i + 1 < args.size()) {
            // A date that does not parse leaves `end` invalid, which the check after the loop
            // reports.
            end = QDate::fromString(args[++i], Qt::ISODate);
        } else if (a == u"--runs" && i + 1 < args.size()) {
            // A count that does not parse reads as 0 and is raised to 1, so each report is built
            // at least once.
            runs = std::max(1, args[++i].toInt());
        } else if (a == u"--plans") {
            plans = true;
        } else if (!a.startsWith(u"--") && !info) {
            info = db::ConnectionInfo::sqlite(QDir(a).filePath(QStringLiteral("DATA/POS.DBX")));
        } else {
            die(
                QStringLiteral("usage: tamzo-bench-reports FOLDER | --postgres CONNINFO --end YYYY-MM-DD [--runs N] "
                               "[--plans]"));
        }
    }
    if (!info || !end.isValid()) die(QStringLiteral("a database and --end are needed"));
    db::Database db(*info);
    if (const db::Status s = db.open(); !s) die(s.message);
    const char* engine = db.engine() == db::Engine::SQLite ? "sqlite" : "postgresql";
    // The plans cover the same 365 days as the "year" period below, end-364 through end.
    if (plans) printPlans(db, end.addDays(-364), end);

    const struct {
        const char* name;
        backoffice::ReportPeriod period;
    } periods[] = {{"year", {true, end.addDays(-364), end}}, {"week", {true, end.addDays(-6), end}}};
    for (const auto& p : periods) {
        for (const backoffice::ReportKind kind : backoffice::allReports()) {
            backoffice::ReportOptions options;
            options.period = p.period;
            // The clock is pinned to 09:00 the day after the history ends, so every run and every
            // engine sees the same "now".
            options.now = QDateTime(end.addDays(1), QTime(9, 0));
            std::vector<double> ms;
            qsizetype lines = 0;
            for (int r = 0; r < runs; ++r) {
                QElapsedTimer clock;
                clock.start();
                const backoffice::Report report = backoffice::buildReport(db, kind, options);
                ms.push_back(double(clock.nsecsElapsed()) / 1e6);
                // A failed build is still timed, then ends the whole program with the report's
                // name and error.
                if (!report.ok) die(backoffice::reportName(kind) + QStringLiteral(": ") + report.error);
                // Only the last run's row count is printed, since every run builds the same
                // report.
                lines = report.table.rows.size();
            }
            std::printf("%-10s %-4s %-13s rows %5lld  median %8.2f ms  p99 %8.2f ms  max %8.2f ms\n", engine, p.name,
                        qPrintable(backoffice::reportName(kind)), static_cast<long long>(lines),
                        bench::percentile(ms, 0.5), bench::percentile(ms, 0.99), bench::percentile(ms, 1.0));
        }
    }
    return 0;
}
