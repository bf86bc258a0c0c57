// The Z-out of a busy drawer: 10,000 closed checks of this terminal with 20
// lines each (plus open checks and another terminal's closed checks, which
// stay), reset in one transaction — figures read, masters and lines archived
// and deleted, the Z_OUT row written, the report laid out (not printed).
// SQLite in a file on disk; PostgreSQL on the server TAMZO_BENCH_PG names (a
// libpq connection text for the maintenance database), in a database made and
// dropped for the run. Prints the time of each run and the median.
//
//   tamzo-bench-zout [--runs N]   (default 3)
#include "core/context.h"
#include "manager/service/drawer.h"
#include "printing/document.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tamzo;

namespace {

[[noreturn]] void die(const QString& what)
{
    std::fprintf(stderr, "tamzo-bench-zout: %s\n", qPrintable(what));
    std::exit(1);
}

void run(db::Database& d, const QString& sql)
{
    if (!d.exec(sql).ok()) die(d.lastError());
}

// The day's sales: built with a few statements on the server itself.
void seed(db::Database& d)
{
    const db::Status s = d.transaction([](db::Database& t) {
        run(t, QStringLiteral("DELETE FROM GUEST_CHECK_DETAILS"));
        run(t, QStringLiteral("DELETE FROM GUEST_CHECK_MASTER"));
        // 10,000 closed checks of TERMINAL01, 500 of TERMINAL02, 300 open ones.
        run(t, QStringLiteral(
                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 10800) "
                   "INSERT INTO GUEST_CHECK_MASTER (CUSTOMER_ID, TABLE_STRING, TERMINAL_ID, GUESTS, USER_ID, DATE, "
                   "ORDER_TYPE, TRANSACTION_TYPE, CLOSED, TIME_CLOSED, AMT_TENDERED, SUB_TOTAL, TAX) "
                   "SELECT 1, '12', CASE WHEN i <= 10000 THEN 'TERMINAL01' ELSE 'TERMINAL02' END, 2, 20002, "
                   "CURRENT_TIMESTAMP, 'DINE IN', "
                   "CASE i % 4 WHEN 0 THEN 'CASH' WHEN 1 THEN 'CC_VISA' WHEN 2 THEN 'COMP' ELSE 'HOUSE_ACCOUNT' END, "
                   "i <= 10500, CURRENT_TIMESTAMP, 3000000, 2500000, 206300 FROM c"));
        run(t, QStringLiteral(
                   "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20) "
                   "INSERT INTO GUEST_CHECK_DETAILS (CHECK_ID, ITEM_NAME, LIST_INDEX, PRICE, ITEM_TYPE, TAX, TAX_TYPE, "
                   "BOUND_ITEM) "
                   "SELECT m.CHECK_ID, 'Menu Item', n.k, 125000, 'REGULAR', 10300, 'TAX_RATE_A', 0 "
                   "FROM GUEST_CHECK_MASTER m, n"));
        return true;
    });
    if (!s) die(s.message);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void measure(const db::ConnectionInfo& info, const char* engine, int runs, const QString& configFolder)
{
    {
        db::Database d(info);
        db::Status s = d.open(true);
        if (s) s = schema::createSchema(d);
        if (s) s = d.transaction([](db::Database& t) { return schema::loadDemo(t).ok; });
        if (!s) die(s.message);
    }
    AppContext context(info, ConfigStore(configFolder));
    context.current_user_id = 10001;
    context.current_terminal_id = QStringLiteral("TERMINAL01");
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        seed(context.database());
        printing::PrintDocument report;
        QElapsedTimer timer;
        timer.start();
        const manager::DrawerReset reset = manager::reset_drawer(context, QDateTime::currentDateTime(), &report);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!reset.ok) die(reset.error);
        const db::Result left = context.database().query(QStringLiteral(
            "SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE TERMINAL_ID = 'TERMINAL01' AND CLOSED = TRUE"));
        const db::Result archived =
            context.database().query(QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS_CLOSED"));
        std::printf("%-10s run %d  %8.1f ms  (closed left %lld, lines archived %lld)\n", engine, r + 1, ms,
                    left.empty() ? -1LL : static_cast<long long>(left.first()->integer(u"N")),
                    archived.empty() ? -1LL : static_cast<long long>(archived.first()->integer(u"N")));
        times.push_back(ms);
        // The next run starts from an empty archive.
        run(context.database(), QStringLiteral("DELETE FROM GUEST_CHECK_DETAILS_CLOSED"));
        run(context.database(), QStringLiteral("DELETE FROM GUEST_CHECK_MASTER_CLOSED"));
        run(context.database(), QStringLiteral("DELETE FROM Z_OUT"));
    }
    std::printf("%-10s median %.1f ms over %d runs\n", engine, median(times), runs);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 3;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < args.size()) runs = std::max(1, args.at(at + 1).toInt());
    QTemporaryDir folder;
    measure(db::ConnectionInfo::sqlite(folder.filePath(QStringLiteral("POS.DBX"))), "SQLite", runs,
            folder.filePath(QStringLiteral("config")));
    const QString pg = qEnvironmentVariable("TAMZO_BENCH_PG");
    if (pg.isEmpty()) return 0;
    QString why;
    const std::optional<db::ConnectionInfo> admin = db::ConnectionInfo::fromConninfo(pg, &why);
    if (!admin) die(why);
    db::Database maintenance(*admin);
    const QString name = QStringLiteral("tamzo_bench_zout_%1").arg(QCoreApplication::applicationPid());
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    if (!maintenance
             .exec(QStringLiteral("CREATE DATABASE ") + name + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"))
             .ok())
        die(maintenance.lastError());
    db::ConnectionInfo info = *admin;
    info.database = name;
    measure(info, "PostgreSQL", runs, folder.filePath(QStringLiteral("config-pg")));
    maintenance.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    return 0;
}
