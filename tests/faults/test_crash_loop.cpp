// Writer processes storing, extending and settling checks through the
// services, killed with SIGKILL at random moments (a fixed seed), round after
// round; then the checks must hold together: every check has its lines and
// its log row, no line without its check, no order stored twice, every check
// a writer was told was stored is there (and closed when it was told it was
// settled), no closed check paid less than its total or without its tender.

#include "common/fixtures.h"
#include "core/context.h"
#include "faults/crashloop.h"
#include "manager/service/drawer.h"
#include "orders/service/finishing.h"
#include "orders/service/openchecks.h"
#include "payment/service/settlement.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>

using namespace tamzo;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A line to stdout, whole, before the next step: what the writer was told.
void say(const QString& text)
{
    // Writes straight to the stdout descriptor with write(2), bypassing stdio buffering, so a line
    // already written is in the pipe even if SIGKILL lands right after; the parent reads it once
    // the writer is dead.
    const QByteArray line = text.toUtf8() + '\n';
    (void)::write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

// Builds one detail line from cent amounts, with a fixed item type and tax rate; the item id is
// the number given, as text.
orders::GuestCheckLine line(const QString& text, std::int64_t priceCents, std::int64_t taxCents, int itemId)
{
    orders::GuestCheckLine l;
    l.text = text;
    l.price = Money::fromCents(priceCents);
    l.tax = Money::fromCents(taxCents);
    l.itemType = s("REGULAR");
    l.itemId = QString::number(itemId);
    l.taxRate = s("TAX_RATE_A");
    return l;
}

// Picks one of the six newest checks whose CLOSED is false or NULL, chosen by random() modulo the
// row count (with 4 rows, random() % 4). It returns nullopt on a failed query or when no check is
// open.
std::optional<qint64> someOpenCheck(db::Database& db, std::mt19937& random)
{
    const db::Result r = db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE CLOSED = ? OR CLOSED IS NULL "
                                    "ORDER BY CHECK_ID DESC LIMIT 6"),
                                  {false});
    if (!r.ok() || r.empty()) return std::nullopt;
    return r.rows[random() % r.rows.size()].integer(u"CHECK_ID");
}

}  // namespace

namespace tamzo::test {

// Child-process body: argv[0] is the engine, then where to connect, the config folder, the seed
// and the tag. It returns 2 on missing or bad arguments, 3 if the database will not open, and 0
// only after a bounded run ends.
int crashLoopWriter(int argc, char** argv)
{
    if (argc < 5) return 2;
    const QString engine = QString::fromUtf8(argv[0]);
    const QString where = QString::fromUtf8(argv[1]);
    const QString configFolder = QString::fromUtf8(argv[2]);
    // The seed fixes the sequence of choices; what they act on still depends on what the other
    // writers left in the database.
    std::mt19937 random(static_cast<unsigned>(std::stoul(argv[3])));
    const QString tag = QString::fromUtf8(argv[4]);
    // A sixth argument bounds the operations (the concurrency run); without it
    // the writer goes on until it is killed.
    const long operations = argc > 5 ? std::stol(argv[5]) : -1;
    db::ConnectionInfo info;
    if (engine == u"sqlite") {
        info = db::ConnectionInfo::sqlite(where);
    } else {
        const auto pg = db::ConnectionInfo::fromConninfo(where);
        if (!pg) return 2;
        info = *pg;
    }
    AppContext context(info, ConfigStore(configFolder));
    // 20002 is the user row the tests insert before starting writers.
    context.current_user_id = 20002;
    context.current_terminal_id = tag;
    db::Database& db = context.database();
    if (!db.open().ok) return 3;
    // READY is printed only after the database opened; the parent's waitForReadyRead waits on this
    // line.
    say(s("READY"));
    for (int n = 0; operations < 0 || n < operations; ++n) {
        // 0 or 1 stores a new check, 2 extends one, 3 settles one: about half new orders and a
        // quarter each of the others.
        const unsigned pick = random() % 4;
        if (pick <= 1) {
            // A new order of two to six lines; the table text names it.
            orders::CheckLines lines;
            // Two to six lines, each priced 100 to 2099 cents with tax 8+i cents.
            const int count = 2 + static_cast<int>(random() % 5);
            for (int i = 0; i < count; ++i)
                lines.append(
                    line(QStringLiteral("Item %1").arg(i), 100 + static_cast<int>(random() % 2000), 8 + i, 10 + i));
            orders::CheckHeader header;
            header.userId = 20002;
            header.guests = 2;
            header.orderType = s("DINE IN");
            // The tag plus the loop counter makes each table text unique per writer and operation,
            // for example W1-2-7. The "order stored twice" rule counts a repeated table text as
            // one order stored twice.
            header.table = QStringLiteral("%1-%2").arg(tag).arg(n);
            header.terminalId = tag;
            header.now = QDateTime::currentDateTime();
            const orders::StoredCheckOutcome out = orders::storeNewCheck(db, header, lines);
            // Only a reported Stored outcome is announced, so every STORED line names a check the
            // service said was written.
            if (out.kind == orders::StoredCheckOutcome::Kind::Stored) say(QStringLiteral("STORED %1").arg(out.checkId));
        } else if (pick == 2) {
            // Another line on an open check, as a recall finished again does.
            const auto id = someOpenCheck(db, random);
            // A skipped step still advances n, so it counts toward the operation bound.
            if (!id) continue;
            const auto stored = orders::readStoredCheck(db, *id);
            if (!stored) continue;
            orders::CheckLines lines;
            // The stored lines are copied and one dessert line is added; the header keeps the
            // check's guests, order type and table text, so the rewritten check stays one order.
            for (const orders::GuestCheckLine& l : stored->lines) lines.append(l);
            lines.append(line(s("Dessert"), 650, 52, 77));
            orders::CheckHeader header;
            header.userId = 20002;
            header.guests = stored->guests;
            header.orderType = stored->orderType;
            header.table = stored->table.value_or(QString());
            header.terminalId = tag;
            header.now = QDateTime::currentDateTime();
            // The stamp read with the check goes back to the rewrite, so the outcome may not be
            // Stored. The EXTENDED line is ignored by readTold: it names no new check.
            const orders::StoredCheckOutcome out = orders::rewriteRecalledCheck(db, *id, stored->stamp, header, lines);
            if (out.kind == orders::StoredCheckOutcome::Kind::Stored) say(QStringLiteral("EXTENDED %1").arg(*id));
        } else {
            // Settled for the balance the panel shows.
            const auto id = someOpenCheck(db, random);
            if (!id) continue;
            const auto check = payment::readPaymentCheck(db, *id);
            // readPaymentCheck may still see the check closed even though someOpenCheck listed it
            // open; such a check is skipped.
            if (!check || check->closed) continue;
            // Both amounts are the check's total, so a settled check is never tendered less than
            // SUB_TOTAL + TAX.
            payment::PaymentRequest request{*id, payment::kTenderCash, check->total(), check->total()};
            request.expectedStamp = check->stamp;
            const payment::SettleOutcome out = payment::settleCheck(context, request);
            if (out.ok()) say(QStringLiteral("SETTLED %1").arg(*id));
        }
    }
    return 0;
}

}  // namespace tamzo::test

namespace {

class CrashLoop : public test::EngineTest {};

// Returns column N of the first row, or -1 when the query fails or has no rows. The EXPECT flags
// the failure, and -1 also fails any comparison with 0 or 1.
qint64 countOf(db::Database& db, const char* sql, const db::Params& params = {})
{
    const db::Result r = db.query(s(sql), params);
    EXPECT_TRUE(r.ok()) << r.status.message.toStdString();
    return r.ok() && !r.empty() ? r.first()->integer(u"N") : -1;
}

// Whatever the writers left, the checks hold together: the live tables and
// the archive a Z-out moved closed checks to, taken as one.
void checksHoldTogether(db::Database& db, const std::set<qint64>& toldStored, const std::set<qint64>& toldSettled)
{
// UNION ALL keeps a check present in both the live and archive tables as two rows, which the
// duplicate-number rule relies on.
#define ALL_CHECKS                                                                                                    \
    "(SELECT CHECK_ID, TABLE_STRING, CLOSED, AMT_TENDERED, SUB_TOTAL, TAX, TRANSACTION_TYPE FROM GUEST_CHECK_MASTER " \
    "UNION ALL SELECT CHECK_ID, TABLE_STRING, CLOSED, AMT_TENDERED, SUB_TOTAL, TAX, TRANSACTION_TYPE "                \
    "FROM GUEST_CHECK_MASTER_CLOSED)"
    struct Rule {
        const char* sql;
        const char* what;
    };
    // Each rule counts violations; every count must be zero, and the text names the broken rule in
    // the failure message.
    const Rule rules[] = {
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER m WHERE NOT EXISTS "
         "(SELECT 1 FROM GUEST_CHECK_DETAILS d WHERE d.CHECK_ID = m.CHECK_ID)",
         "a check without its lines"},
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED m WHERE NOT EXISTS "
         "(SELECT 1 FROM GUEST_CHECK_DETAILS_CLOSED d WHERE d.CHECK_ID = m.CHECK_ID)",
         "an archived check without its lines"},
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS d WHERE NOT EXISTS "
         "(SELECT 1 FROM " ALL_CHECKS " m WHERE m.CHECK_ID = d.CHECK_ID)",
         "a line without its check"},
        {"SELECT COUNT(*) AS N FROM " ALL_CHECKS " m WHERE NOT EXISTS "
         "(SELECT 1 FROM OPERATIONS o WHERE o.check_id = CAST(m.CHECK_ID AS TEXT) AND o.Action = 'NEW_GUEST_CHECK')",
         "a check without its log row"},
        {"SELECT COUNT(*) AS N FROM (SELECT CHECK_ID FROM " ALL_CHECKS " a GROUP BY CHECK_ID HAVING COUNT(*) > 1) x",
         "a check number twice"},
        {"SELECT COUNT(*) AS N FROM (SELECT TABLE_STRING FROM " ALL_CHECKS
         " a GROUP BY TABLE_STRING HAVING COUNT(*) > 1) x",
         "an order stored twice"},
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER m WHERE m.SUB_TOTAL <> "
         "(SELECT SUM(d.PRICE) FROM GUEST_CHECK_DETAILS d WHERE d.CHECK_ID = m.CHECK_ID)",
         "a check whose total is not the sum of its lines"},
        {"SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED m WHERE m.SUB_TOTAL <> "
         "(SELECT SUM(d.PRICE) FROM GUEST_CHECK_DETAILS_CLOSED d WHERE d.CHECK_ID = m.CHECK_ID)",
         "an archived check whose total is not the sum of its lines"},
        {"SELECT COUNT(*) AS N FROM " ALL_CHECKS " a WHERE CLOSED = TRUE AND AMT_TENDERED < SUB_TOTAL + TAX",
         "a closed check paid less than its total"},
        {"SELECT COUNT(*) AS N FROM " ALL_CHECKS " a WHERE CLOSED = TRUE AND "
         "(TRANSACTION_TYPE IS NULL OR TRIM(TRANSACTION_TYPE) = '')",
         "a closed check without its tender"},
        {"SELECT COUNT(*) AS N FROM (SELECT check_id FROM OPERATIONS WHERE Action = 'CASH OUT - CASH TRANSACTION' "
         "GROUP BY check_id HAVING COUNT(*) > 1) x",
         "a check settled twice"},
    };
    for (const Rule& r : rules) EXPECT_EQ(countOf(db, r.sql), 0) << r.what;
    // Every check a writer announced must appear exactly once across live and archive tables,
    // whether or not it was later settled or archived.
    for (const qint64 id : toldStored)
        EXPECT_EQ(countOf(db, "SELECT COUNT(*) AS N FROM " ALL_CHECKS " a WHERE CHECK_ID = ?", {id}), 1)
            << "check " << id << " was reported stored and is missing";
    // A settled announcement requires CLOSED true on that check's row in either table.
    for (const qint64 id : toldSettled)
        EXPECT_EQ(
            countOf(db, "SELECT COUNT(*) AS N FROM " ALL_CHECKS " a WHERE CHECK_ID = ? AND CLOSED = ?", {id, true}), 1)
            << "check " << id << " was reported settled and is not closed";
#undef ALL_CHECKS
}

// What a writer said it was told, added to the sets.
void readTold(QProcess& p, std::set<qint64>& toldStored, std::set<qint64>& toldSettled)
{
    // Only two-word lines are used: READY is skipped, EXTENDED matches neither branch, and a line
    // cut short would not match.
    for (const QByteArray& said : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = said.split(' ');
        if (words.size() != 2) continue;
        if (words[0] == "STORED") toldStored.insert(words[1].toLongLong());
        if (words[0] == "SETTLED") toldSettled.insert(words[1].toLongLong());
    }
}

// SQLite gets the file path. Otherwise it builds a libpq-style conninfo string, and a password is
// appended only when one is set.
QString whereOf(const test::TestDatabase& t, bool sqlite)
{
    const db::ConnectionInfo& info = t.info();
    if (sqlite) return info.path;
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
               .arg(info.host)
               .arg(info.port)
               .arg(info.database, info.user) +
           (info.password.isEmpty() ? QString() : QStringLiteral(" password=") + info.password);
}

TEST_P(CrashLoop, WritersKilledAtRandomMomentsLeaveEveryCheckWhole)
{
    auto& db = this->db();
    ASSERT_TRUE(
        db.insert(s("USERS"), {{s("USER_ID"), 20002}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}})
            .ok());
    const bool sqlite = GetParam() == db::Engine::SQLite;
    const QString where = whereOf(testDatabase(), sqlite);
    // The test's own connection stays closed while writers run; checksHoldTogether queries through
    // the same db object afterwards.
    if (sqlite) db.close();  // the writers alone hold the file while they run
    QTemporaryDir configDir;
    // The fixed seed makes each writer's seed and each kill time repeat from run to run.
    std::mt19937 random(static_cast<unsigned>(test::crashLoopSeed));
    std::set<qint64> toldStored, toldSettled;
    for (unsigned long round = 0; round < test::crashLoopRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < 3; ++w) {
            auto p = std::make_unique<QProcess>();
            // Runs this same test binary with --writer. The tag W<round>-<w> becomes the writer's
            // terminal id and table prefix, so table texts differ across rounds.
            p->start(QCoreApplication::applicationFilePath(),
                     {s("--writer"), sqlite ? s("sqlite") : s("postgresql"), where, configDir.path(),
                      QString::number(random()), QStringLiteral("W%1-%2").arg(round).arg(w)});
            writers.push_back(std::move(p));
        }
        // Each writer dies at its own random moment after it has started work.
        for (auto& p : writers)
            ASSERT_TRUE(p->waitForStarted(10000) && p->waitForReadyRead(20000)) << "a writer did not start";
        std::vector<int> deaths;
        // Each writer gets a death time of 10 to 409 ms. Sorting them lets the loop sleep only the
        // gaps: with times 50, 120 and 300 it sleeps 50, kills, sleeps 70, kills, sleeps 180,
        // kills.
        for (size_t w = 0; w < writers.size(); ++w) deaths.push_back(10 + static_cast<int>(random() % 400));
        std::sort(deaths.begin(), deaths.end());
        int elapsed = 0;
        for (size_t w = 0; w < writers.size(); ++w) {
            QThread::msleep(static_cast<unsigned long>(deaths[w] - elapsed));
            elapsed = deaths[w];
            ::kill(static_cast<pid_t>(writers[w]->processId()), SIGKILL);
        }
        for (auto& p : writers) {
            ASSERT_TRUE(p->waitForFinished(10000));
            // Unbounded writers never return on their own, so a normal exit means one returned
            // early, for example with 2 or 3; its stderr is shown.
            EXPECT_EQ(p->exitStatus(), QProcess::CrashExit)
                << "a writer stopped by itself: " << p->readAllStandardError().toStdString();
            // Output written before the kill stays readable from the finished process.
            readTold(*p, toldStored, toldSettled);
        }
    }
    RecordProperty("checks_told_stored", static_cast<int>(toldStored.size()));
    RecordProperty("checks_told_settled", static_cast<int>(toldSettled.size()));
    // Without any stored check the integrity rules would pass vacuously.
    EXPECT_GT(toldStored.size(), 0u) << "the writers stored nothing: the loop tested nothing";

    checksHoldTogether(db, toldStored, toldSettled);
}

// Four writers at once on the same open checks (each picks among the newest
// six), every one storing, extending and settling, while the Z-out of each
// writer's terminal runs again and again; then the same rules hold.
TEST_P(CrashLoop, FourWritersOnTheSameChecksWithZOutsRunning)
{
    auto& db = this->db();
    ASSERT_TRUE(
        db.insert(s("USERS"), {{s("USER_ID"), 20002}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}})
            .ok());
    const bool sqlite = GetParam() == db::Engine::SQLite;
    const QString where = whereOf(testDatabase(), sqlite);
    QTemporaryDir configDir;
    // Offset by one so this test's writer seeds differ from those in the kill test.
    std::mt19937 random(static_cast<unsigned>(test::crashLoopSeed) + 1);
    std::vector<std::unique_ptr<QProcess>> writers;
    QStringList terminals;
    for (int w = 0; w < 4; ++w) {
        terminals << QStringLiteral("C%1").arg(w);
        auto p = std::make_unique<QProcess>();
        // The sixth argument bounds each writer, so here writers must end by themselves with exit
        // code 0.
        p->start(QCoreApplication::applicationFilePath(),
                 {s("--writer"), sqlite ? s("sqlite") : s("postgresql"), where, configDir.path(),
                  QString::number(random()), terminals.back(), QString::number(test::concurrentOperations)});
        writers.push_back(std::move(p));
    }
    // The Z-outs run on their own connection until the writers are done.
    int resets = 0;
    // waitForFinished(0) lets QProcess notice a finished child without blocking; the lambda is
    // true while any writer is still running.
    const auto running = [&] {
        return std::any_of(writers.begin(), writers.end(),
                           [](const auto& p) { return !p->waitForFinished(0) && p->state() != QProcess::NotRunning; });
    };
    while (running()) {
        for (const QString& terminal : terminals) {
            // Each pass builds a fresh context on the test database for every writer terminal, so
            // each drawer reset runs on its own connection while the writers keep working. Only
            // successful resets are counted.
            AppContext context(testDatabase().info(), ConfigStore(configDir.path()));
            context.current_user_id = 20002;
            context.current_terminal_id = terminal;
            if (manager::reset_drawer(context, QDateTime::currentDateTime(), nullptr).ok) ++resets;
        }
        // A short pause between passes of Z-outs over all four terminals.
        QThread::msleep(20);
    }
    std::set<qint64> toldStored, toldSettled;
    for (auto& p : writers) {
        // A writer still running after the loop gets up to two minutes to finish.
        ASSERT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        readTold(*p, toldStored, toldSettled);
    }
    RecordProperty("zouts", resets);
    EXPECT_GT(resets, 0) << "no Z-out ran alongside the writers";
    EXPECT_GT(toldSettled.size(), 0u) << "nothing was settled: the run tested little";
    // An archived row shows a Z-out actually moved checks, so the archive half of the rules was
    // exercised.
    EXPECT_GT(countOf(db, "SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER_CLOSED"), 0) << "no Z-out archived a check";
    checksHoldTogether(db, toldStored, toldSettled);
}

// Each test runs once per engine in test::kEngines, named by test::engineName.
INSTANTIATE_TEST_SUITE_P(Engines, CrashLoop, test::kEngines, test::engineName);

}  // namespace
