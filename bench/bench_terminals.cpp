// Many terminals storing checks at once on one PostgreSQL server: N processes,
// each a terminal finishing orders of twenty lines through the orders service
// (orders::storeNewCheck: master row, log row and lines in one transaction)
// as fast as it can. Reports, per number of terminals, the orders stored per
// second of wall-clock time over all terminals and the 50th and 99th
// percentile of one order's time from the call to its answer.
//
//   tamzo-bench-terminals [--terminals 1,4,8,20] [--seconds 10]
//
// The server comes from TAMZO_BENCH_PG (a libpq connection text for the
// maintenance database); a database tamzo_terminals_<pid> with the schema is
// created on it and dropped afterwards. bench/run_terminals.sh starts a
// throw-away server with durable commits and runs this.

#include "core/db/database.h"
#include "orders/service/finishing.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tamzo;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A table of four: items and the modifiers bound to them, twenty lines.
orders::CheckLines twentyLines()
{
    struct L {
        const char* name;
        int id;
        int cents;
        int boundTo;
    };
    static const L lines[20] = {
        {"Caesar Salad", 101, 895, 0},      {" No Croutons", 5012, 0, 1},         {"Buffalo Wings", 102, 1050, 0},
        {" Extra Hot", 5003, 50, 3},        {"Ribeye Steak", 210, 2495, 0},       {" Medium Rare", 5101, 0, 5},
        {" Baked Potato", 5120, 0, 5},      {"Grilled Salmon", 214, 1975, 0},     {" Lemon Butter", 5131, 0, 8},
        {"Margherita Pizza", 305, 1350, 0}, {" Extra Cheese", 5201, 150, 10},     {"Carbonara", 221, 1525, 0},
        {"Garlic Bread", 110, 450, 0},      {"Coca-Cola", 401, 275, 0},           {"Iced Tea", 402, 275, 0},
        {"House Red Wine", 450, 750, 0},    {"Draft Beer", 460, 525, 0},          {"Tiramisu", 501, 695, 0},
        {"Cheesecake", 502, 650, 0},        {" Strawberry Topping", 5301, 75, 19}};
    orders::CheckLines out;
    for (const L& l : lines) {
        orders::GuestCheckLine line;
        line.text = s(l.name);
        line.price = Money::fromCents(l.cents);
        line.tax = Money::fromCents(l.cents).multipliedBy(0.0825).roundedToCent();
        line.itemType = l.boundTo ? s("MODIFIER") : s("REGULAR");
        line.itemId = QString::number(l.id);
        if (l.boundTo) line.boundItem = QString::number(l.boundTo);
        line.taxRate = s("TAX_RATE_A");
        out.append(line);
    }
    return out;
}

orders::CheckHeader headerFor(int terminal)
{
    orders::CheckHeader h;
    h.userId = 20002;
    h.guests = 4;
    h.orderType = s("DINE IN");
    h.table = QString::number(terminal);
    h.terminalId = QStringLiteral("TERMINAL%1").arg(terminal, 2, 10, QLatin1Char('0'));
    h.now = QDateTime::currentDateTime();
    return h;
}

// One terminal: waits for the start, stores orders until the end, writes one
// order's time per line (microseconds) to its file.
int terminal(const QString& conninfo, int number, qint64 startAt, qint64 endAt, const QString& file)
{
    const auto info = db::ConnectionInfo::fromConninfo(conninfo);
    if (!info) return 2;
    db::Database db(*info);
    if (!db.open().ok) return 3;
    const orders::CheckLines lines = twentyLines();
    for (int i = 0; i < 3; ++i) orders::storeNewCheck(db, headerFor(number), lines);  // statements prepared
    while (QDateTime::currentMSecsSinceEpoch() < startAt) QThread::msleep(1);
    std::vector<qint64> times;
    times.reserve(20000);
    int failures = 0;
    while (QDateTime::currentMSecsSinceEpoch() < endAt) {
        const auto t0 = std::chrono::steady_clock::now();
        const orders::StoredCheckOutcome out = orders::storeNewCheck(db, headerFor(number), lines);
        const auto t1 = std::chrono::steady_clock::now();
        if (!out.ok()) {
            ++failures;
            continue;
        }
        times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count());
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return 4;
    QByteArray text;
    for (const qint64 t : times) text += QByteArray::number(t) + '\n';
    out.write(text);
    return failures == 0 ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 7 && args[1] == u"--terminal")
        return terminal(args[2], args[3].toInt(), args[4].toLongLong(), args[5].toLongLong(), args[6]);

    QList<int> counts = {1, 4, 8, 20};
    int seconds = 10;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--terminals") {
            counts.clear();
            for (const QString& n : args[i + 1].split(u',')) counts << n.toInt();
        } else if (args[i] == u"--seconds") {
            seconds = args[i + 1].toInt();
        }
    }
    const QString admin = qEnvironmentVariable("TAMZO_BENCH_PG");
    if (admin.isEmpty()) {
        std::fprintf(stderr, "TAMZO_BENCH_PG is not set (bench/run_terminals.sh starts a server)\n");
        return 2;
    }
    const auto adminInfo = db::ConnectionInfo::fromConninfo(admin);
    if (!adminInfo) return 2;
    db::Database adminDb(*adminInfo);
    const QString name = QStringLiteral("tamzo_terminals_%1").arg(QCoreApplication::applicationPid());
    adminDb.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    if (!adminDb.exec(QStringLiteral("CREATE DATABASE ") + name + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"))
             .ok())
        return 3;
    db::ConnectionInfo info = *adminInfo;
    info.database = name;
    {
        db::Database d(info);
        if (!schema::createSchema(d).ok) return 3;
    }
    QString conninfo = QStringLiteral("host=%1 port=%2 dbname=%3").arg(info.host).arg(info.port).arg(name);
    if (!info.user.isEmpty()) conninfo += QStringLiteral(" user=") + info.user;
    if (!info.password.isEmpty()) conninfo += QStringLiteral(" password=") + info.password;

    QTemporaryDir dir;
    std::printf("%-10s %10s %12s %10s %10s\n", "terminals", "orders", "orders/s", "p50 ms", "p99 ms");
    int status = 0;
    for (const int n : counts) {
        const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 2000 + 100 * n;
        const qint64 endAt = startAt + seconds * 1000LL;
        std::vector<std::unique_ptr<QProcess>> terminals;
        for (int t = 0; t < n; ++t) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {s("--terminal"), conninfo, QString::number(t + 1), QString::number(startAt),
                      QString::number(endAt), dir.filePath(QStringLiteral("t%1-%2").arg(n).arg(t))});
            terminals.push_back(std::move(p));
        }
        std::vector<qint64> times;
        for (int t = 0; t < n; ++t) {
            terminals[static_cast<size_t>(t)]->waitForFinished(-1);
            if (terminals[static_cast<size_t>(t)]->exitCode() != 0) status = 1;
            QFile f(dir.filePath(QStringLiteral("t%1-%2").arg(n).arg(t)));
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& l : f.readAll().split('\n'))
                if (!l.isEmpty()) times.push_back(l.toLongLong());
        }
        std::sort(times.begin(), times.end());
        const auto pct = [&](double p) {
            if (times.empty()) return 0.0;
            return times[std::min(times.size() - 1, static_cast<size_t>(p * static_cast<double>(times.size())))] /
                   1000.0;
        };
        std::printf("%-10d %10zu %12.1f %10.1f %10.1f\n", n, times.size(), static_cast<double>(times.size()) / seconds,
                    pct(0.50), pct(0.99));
        std::fflush(stdout);
    }
    adminDb.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    return status;
}
