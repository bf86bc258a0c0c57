// The customer panel's readings on a large customer file, on SQLite (a file on
// disk) and on PostgreSQL:
//   lookup    a number keyed on the phone pad found among 100,000 customers
//             ("(503)555-0123" form, the way the panel looks it up);
//   history   the six history labels of a customer with 500 orders among
//             200,000 checks (150,000 live, 50,000 archived);
//   orders    the first page of that customer's previous orders;
//   lines     one of the orders with its lines.
// Prints per engine and figure the median, the 99th percentile and the
// maximum in milliseconds.
//
//   tamzo-bench-customers [--runs N] [--engine sqlite|postgresql]
//
// PostgreSQL: a database tamzo_bench_cu_<pid> on the server TAMZO_BENCH_PG
// names, dropped afterwards; without TAMZO_BENCH_PG only SQLite runs.
// bench/run_customers.sh builds this and starts a throw-away server.
#include "bench/benchdb.h"
#include "bench/touchbench.h"
#include "orders/service/customers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

using namespace tamzo;

namespace {

constexpr int kCustomers = 100000;
constexpr int kLiveChecks = 150000;
constexpr int kArchivedChecks = 50000;
// The fill gives this customer 500 checks of its own, and the check after filling allows for a few
// more.
constexpr int kTargetOrders = 500;  // of the customer whose history is read
constexpr qint64 kTarget = 4242;    // that customer

[[noreturn]] void die(const QString& what)
{
    std::fprintf(stderr, "tamzo-bench-customers: %s\n", qPrintable(what));
    std::exit(1);
}

// Ten digits: 123 gives "5030000123".
QString phoneOf(int n)
{
    return QStringLiteral("503%1").arg(n, 7, 10, QLatin1Char('0'));
}

// Rows written many to a statement, in one transaction per table.
void insertRows(db::Database& db, const QString& table, const QStringList& columns, int count,
                const std::function<db::Params(int)>& row)
{
    // 400 rows per INSERT. With the eight check columns that is 3,200 bound parameters per
    // statement.
    constexpr int kBatch = 400;
    // One placeholder group per row: for five columns, "(?,?,?,?,?)".
    const QString marks = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    const db::Status s = db.transaction([&](db::Database& d) {
        for (int first = 0; first < count; first += kBatch) {
            // The last batch may be shorter: the 500 archived lines go in as 400 and then 100.
            const int n = std::min(kBatch, count - first);
            QStringList values;
            db::Params params;
            for (int i = first; i < first + n; ++i) {
                values << marks;
                // row(i) returns a fresh Params, so its values are moved into the statement's list
                // rather than copied.
                for (QVariant& v : row(i)) params.push_back(std::move(v));
            }
            if (!d.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(table, columns.join(QStringLiteral(", ")), values.join(u',')),
                        params)
                     .ok())
                return false;
        }
        // Returning false at the first failed INSERT stops filling the table; the status is
        // checked just below.
        return true;
    });
    if (!s) die(QStringLiteral("filling %1: %2").arg(table, s.message));
}

void fill(db::Database& db)
{
    insertRows(db, QStringLiteral("CUSTOMERS"),
               {QStringLiteral("CUSTOMER_ID"), QStringLiteral("PHONE"), QStringLiteral("NAME"),
                QStringLiteral("ADDRESS_STREET"), QStringLiteral("DELIVERY_CHARGE")},
               kCustomers, [](int i) {
                   // Customer ids run 1 to 100,000, each with phone phoneOf(id); street numbers
                   // cycle 1 to 900.
                   return db::Params{i + 1, phoneOf(i + 1), QStringLiteral("Customer %1").arg(i + 1),
                                     QStringLiteral("%1 Main Street").arg(i % 900 + 1),
                                     QVariant::fromValue(Money::fromCents(250))};
               });
    // Every 400th check is the target's (375 live, 125 archived); the rest
    // belong to customers spread over the file.
    const QDateTime start(QDate(2025, 1, 1), QTime(11, 0));
    // Multiples of 400 go to the target: 125 of the 50,000 archived indices and 375 of the 150,000
    // live ones. Other indices map to i % 100000 + 1, so the target also gets i = 4241 (archived)
    // and i = 4241 and 104241 (live), 503 in all. That is why the history check allows 10 either
    // way.
    const auto customerOf = [](int i) { return i % 400 == 0 ? kTarget : qint64(i % kCustomers + 1); };
    // Offsets keep the check ids unique across both tables: archived 1 to 50,000, live 50,001 to
    // 200,000. Checks are 157 s apart. One live check in ten stays open, archived ones are all
    // closed, and every 97th is void.
    const auto master = [&](int i, int offset) {
        return db::Params{i + offset,
                          customerOf(i),
                          start.addSecs(qint64(i + offset) * 157),
                          QStringLiteral("DELIVERY"),
                          QVariant::fromValue(Money::fromCents(1000 + i % 5000)),
                          QVariant::fromValue(Money::fromCents(80 + i % 400)),
                          offset == 0 ? (i % 10 != 0) : true,
                          i % 97 == 0};
    };
    const QStringList masterColumns{QStringLiteral("CHECK_ID"),   QStringLiteral("CUSTOMER_ID"), QStringLiteral("DATE"),
                                    QStringLiteral("ORDER_TYPE"), QStringLiteral("SUB_TOTAL"),   QStringLiteral("TAX"),
                                    QStringLiteral("CLOSED"),     QStringLiteral("VOID")};
    insertRows(db, QStringLiteral("GUEST_CHECK_MASTER_CLOSED"), masterColumns, kArchivedChecks,
               [&](int i) { return master(i, 1); });
    insertRows(db, QStringLiteral("GUEST_CHECK_MASTER"), masterColumns, kLiveChecks,
               [&](int i) { return master(i, 1 + kArchivedChecks); });
    // The target's orders carry four lines each.
    const auto lineColumns = QStringList{QStringLiteral("CHECK_ID"), QStringLiteral("ITEM_NAME"),
                                         QStringLiteral("PRICE"), QStringLiteral("TAX")};
    // Four consecutive indices share one check: live i = 5 gives 1·400 + 50001 = 50401, which is
    // master index 400, a target check.
    const auto line = [](int i, int offset) {
        const int check = (i / 4) * 400;
        return db::Params{check + offset, QStringLiteral("Item %1").arg(i % 4),
                          QVariant::fromValue(Money::fromCents(450)), QVariant::fromValue(Money::fromCents(37))};
    };
    // 50,000 / 400 · 4 = 500 archived lines; the live table gets 1,500.
    insertRows(db, QStringLiteral("GUEST_CHECK_DETAILS_CLOSED"), lineColumns, kArchivedChecks / 400 * 4,
               [&](int i) { return line(i, 1); });
    insertRows(db, QStringLiteral("GUEST_CHECK_DETAILS"), lineColumns, kLiveChecks / 400 * 4,
               [&](int i) { return line(i, 1 + kArchivedChecks); });
    // Gives PostgreSQL's planner statistics for the freshly loaded tables before anything is
    // timed.
    if (db.engine() == db::Engine::PostgreSQL) db.exec(QStringLiteral("ANALYZE"));
}

void report(const char* engine, const char* what, const std::vector<double>& v)
{
    std::printf("%-10s %-8s runs %5zu  median %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", engine, what, v.size(),
                bench::percentile(v, 0.5), bench::percentile(v, 0.99), bench::percentile(v, 1.0));
}

void runEngine(db::Engine engine, const QString& folder, int runs)
{
    const char* name = engine == db::Engine::SQLite ? "sqlite" : "postgresql";
    bench::BenchDatabase database(engine, folder, QStringLiteral("tamzo_bench_cu"), false);
    db::Database db(database.info());
    if (const db::Status s = db.open(); !s) die(s.message);
    QElapsedTimer clock;
    clock.start();
    fill(db);
    std::printf("%-10s filled in %.1f s\n", name, double(clock.elapsed()) / 1000.0);

    // Checked before any timing, so a wrongly filled file fails at once rather than skewing the
    // figures.
    const std::optional<orders::CustomerHistory> check = orders::readCustomerHistory(db, kTarget);
    if (!check || std::abs(check->orders - kTargetOrders) > 10)
        die(QStringLiteral("the target has %1 orders, not about %2")
                .arg(check ? check->orders : -1)
                .arg(kTargetOrders));

    // A fixed seed, built anew for each engine, so both engines look up the same sequence of
    // customers.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, kCustomers);
    std::vector<double> lookup, history, orders, lines;
    // A fixed day, so what readCustomerOrders is given does not depend on when the benchmark runs.
    const QDate today(2026, 12, 14);
    for (int r = 0; r < runs; ++r) {
        const QString digits = phoneOf(pick(random));
        // Looks the customer up by the displayed form; the comparison below checks that the stored
        // digits came back.
        const QString shown = orders::phoneDisplay(digits);
        clock.restart();
        const std::optional<orders::Customer> c = orders::findCustomer(db, shown);
        lookup.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!c || c->phone != digits) die(QStringLiteral("%1 not found").arg(shown));

        clock.restart();
        const std::optional<orders::CustomerHistory> h = orders::readCustomerHistory(db, kTarget);
        history.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!h) die(QStringLiteral("no history"));

        clock.restart();
        const orders::CheckListPage page =
            orders::readCustomerOrders(db, kTarget, orders::CustomerOrders::All, 1 + r % 3, today, u'\n');
        orders.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (page.rows.size() != 5) die(QStringLiteral("a page of %1 orders").arg(page.rows.size()));

        clock.restart();
        // r % 5 walks through the five orders on the page.
        const std::optional<orders::CustomerOrder> order =
            orders::readCustomerOrder(db, kTarget, page.rows[size_t(r % 5)].checkId);
        lines.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!order) die(QStringLiteral("an order not found"));
    }
    report(name, "lookup", lookup);
    report(name, "history", history);
    report(name, "orders", orders);
    report(name, "lines", lines);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 500;
    QString only;
    const QStringList args = app.arguments();
    // An unknown argument, or a flag with no value after it, stops with the usage text.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--runs" && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == u"--engine" && i + 1 < args.size())
            only = args[++i];
        else
            die(QStringLiteral("usage: tamzo-bench-customers [--runs N] [--engine sqlite|postgresql]"));
    }
    QTemporaryDir folder;
    if (!folder.isValid()) die(QStringLiteral("no temporary folder"));
    // Both engines use the same temporary folder, which is removed when it goes out of scope.
    if (only.isEmpty() || only == u"sqlite") runEngine(db::Engine::SQLite, folder.path(), runs);
    if (only.isEmpty() || only == u"postgresql") {
        if (qEnvironmentVariableIsEmpty("TAMZO_BENCH_PG"))
            std::printf("postgresql skipped: TAMZO_BENCH_PG is not set (bench/run_customers.sh starts a server)\n");
        else
            runEngine(db::Engine::PostgreSQL, folder.path(), runs);
    }
    return 0;
}
