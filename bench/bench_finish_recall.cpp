// Finishing an order and recalling a check, as the order screen does them, on
// the demo restaurant in SQLite (a file on disk) and in PostgreSQL.
//
// Finishing: a new 20-line TAKE-OUT check of demo items (two burgers, wings, a
// salad, a steak, two desserts, two drinks, with their modifiers, a take-out
// line and an open-price item for the bar) is finished the way FINISH ORDER
// does it: the order type's surcharge joins the check, the check is stored
// (master row, log row and line rows in one transaction), its guest check
// prints on slipPrinter and the kitchen tickets on the remote printers: the
// kitchen (PRINTER_A), the cold line (PRINTER_B) and the bar (PRINTER_C) each
// get one. Every printer is a spool printer in a temporary folder (a PDF and a
// transcript kept per printout). The parts are also measured alone:
//   finish          surcharge, store, guest check and tickets
//   store           surcharge and store
//   guest check     the stored check's guest check printed
//   tickets         the kitchen tickets printed
// Recalling: a stored 50-line check read back and loaded into the guest check
// model with the drink count (what the order screen does without its widgets),
// and the order screen's own recall with its widgets (offscreen).
//
// With the program's background delivery on, the PDF pages of the spool
// printouts are drawn on the printing thread: "pages after" is how much longer
// than finishing that takes (waited for after every part, untimed, so that it
// does not spill into the next one).
//
// The parts take turns within every round, so that a slow spell of the machine
// does not fall on one of them only. Prints per engine and figure the median,
// the 99th percentile and the maximum in milliseconds of wall-clock time, and
// the median processor time of this thread (the client's side only).
//
//   tamzo-bench-finish-recall [--runs N] [--warmup N] [--engine sqlite|postgresql]
//
// PostgreSQL: a database tamzo_bench_fr_<pid> on the server TAMZO_BENCH_PG
// names (a libpq connection text for the maintenance database), dropped
// afterwards; without TAMZO_BENCH_PG only SQLite runs.
// bench/run_finish_recall.sh builds this and starts a throw-away server.
#include "bench/benchdb.h"
#include "bench/touchbench.h"
#include "core/context.h"
#include "orders/frmmenu.h"
#include "orders/service/finishing.h"
#include "orders/service/guestcheck.h"
#include "orders/service/menu.h"
#include "orders/service/misc.h"
#include "orders/service/openchecks.h"
#include "orders/service/tickets.h"
#include "printing/printers.h"
#include "receipts/service/guestcheckprint.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using bench::percentile;

const QString kConfigKey = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\CONFIG");
constexpr qint64 kUserId = 20002;

[[noreturn]] void die(const QString& what)
{
    std::fprintf(stderr, "tamzo-bench-finish-recall: %s\n", qPrintable(what));
    std::exit(1);
}

// ---- the orders --------------------------------------------------------------------

qint64 modifierId(db::Database& db, const char* name)
{
    const db::Result r = db.query(QStringLiteral("SELECT ID FROM MODIFIERS WHERE MODIFIER_NAME = ? ORDER BY ID"),
                                  {QString::fromUtf8(name)});
    if (!r.ok() || r.empty()) die(QStringLiteral("no modifier %1").arg(QString::fromUtf8(name)));
    return r.rows.front().integer(u"ID");
}

// Touching items, modifiers, the take-out button and the open-price item on
// the order screen, through the same services the screen calls.
class OrderBuilder {
public:
    explicit OrderBuilder(db::Database& db) : db_(db) { prefs_ = readMenuPreferences(db).value_or(MenuPreferences{}); }
    void item(GuestCheck& check, const char* name)
    {
        const ItemLines lines =
            itemLines(db_, QString::fromUtf8(name), QTime(12, 0), prefs_.forceCategory, rate_, check.take_out_order);
        if (!lines.item.columns.itemId) die(QStringLiteral("no item %1").arg(QString::fromUtf8(name)));
        rate_ = lines.taxRate;
        addLine(check, lines.item);
        if (lines.forcedCategory) ++check.drink_count;
        if (lines.takeOut) check.appendLine(*lines.takeOut);
    }
    void modifier(GuestCheck& check, const char* name)
    {
        const std::optional<ModifierLine> line =
            modifierLine(db_, modifierId(db_, name), check.boundItemForModifier(), rate_);
        if (!line) die(QStringLiteral("no modifier line %1").arg(QString::fromUtf8(name)));
        rate_ = line->taxRate;
        addLine(check, line->line);
    }
    void toGo(GuestCheck& check)
    {
        const std::optional<GuestCheckLine> line = toGoLine(db_, check.line(check.lineCount() - 1).text);
        if (!line) die(QStringLiteral("no take-out line"));
        check.appendLine(*line);
    }
    void misc(GuestCheck& check, const char* text, const char* amount, const char* printer)
    {
        MiscItem m;
        m.text = QString::fromUtf8(text);
        m.amount = QString::fromUtf8(amount);
        m.routePrinter = QString::fromUtf8(printer);
        addMiscItem(check, m, readTaxRateA(db_));
    }
    const MenuPreferences& prefs() const { return prefs_; }

private:
    db::Database& db_;
    MenuPreferences prefs_;
    double rate_ = 0;
};

// The 20-line order: the kitchen gets the burgers, the wings and the steak,
// the cold line the salad and the desserts, the bar the open-price pitcher;
// the drinks go nowhere.
GuestCheck twentyLineOrder(db::Database& db)
{
    OrderBuilder b(db);
    GuestCheck check;
    check.startNewOrder(QStringLiteral("Take-Out"));
    check.table = QStringLiteral("12");
    check.guests = 3;
    b.item(check, "Classic Burger");
    b.modifier(check, "Medium Rare");
    b.modifier(check, "Cheddar");
    b.modifier(check, "Fries");
    b.item(check, "Bacon Burger");
    b.modifier(check, "Well Done");
    b.modifier(check, "Swiss");
    b.modifier(check, "Onion Rings");
    b.item(check, "Caesar Salad");
    b.modifier(check, "Ranch");
    b.item(check, "Buffalo Wings");
    b.toGo(check);
    b.item(check, "Ribeye Steak");
    b.modifier(check, "Medium");
    b.modifier(check, "Side Salad");
    b.item(check, "Apple Pie");
    b.item(check, "Chocolate Cake");
    b.item(check, "Coke");
    b.item(check, "Iced Tea");
    b.misc(check, "Pitcher Of Lemonade", "12.00", "PRINTER_C");
    if (check.lineCount() != 20) die(QStringLiteral("the order has %1 lines, not 20").arg(check.lineCount()));
    return check;
}

// A 50-line check: the items and modifiers of a party of ten.
GuestCheck fiftyLineOrder(db::Database& db)
{
    OrderBuilder b(db);
    GuestCheck check;
    check.startNewOrder(QStringLiteral("Dine In"));
    check.table = QStringLiteral("7");
    check.guests = 10;
    const char* drinks[] = {"Coke", "Iced Tea", "Lemonade", "Sprite", "Coffee"};
    for (int guest = 0; guest < 10; ++guest) {
        b.item(check, drinks[guest % 5]);
        if (guest % 2 == 0) {
            b.item(check, "Classic Burger");
            b.modifier(check, "Medium");
            b.modifier(check, "Cheddar");
            b.modifier(check, "Fries");
        } else {
            b.item(check, "Ribeye Steak");
            b.modifier(check, "Medium Rare");
            b.modifier(check, "Side Salad");
            b.item(check, "Apple Pie");
        }
    }
    if (check.lineCount() != 50) die(QStringLiteral("the party's order has %1 lines, not 50").arg(check.lineCount()));
    return check;
}

// ---- figures -----------------------------------------------------------------------

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// Runs work once, timed; record false: a warm-up run.
template <typename Work>
void timed(Samples& s, bool record, Work&& work)
{
    QElapsedTimer timer;
    const double cpu0 = threadCpuMs();
    timer.start();
    work();
    const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double cpu = threadCpuMs() - cpu0;
    if (!record) return;
    s.wall.push_back(wall);
    s.cpu.push_back(cpu);
}

// ---- one engine --------------------------------------------------------------------

struct Figure {
    const char* name;
    Samples samples;
};

void runEngine(db::Engine engine, const QString& folder, int runs, int warmup)
{
    const char* engineName = engine == db::Engine::SQLite ? "sqlite" : "postgresql";
    const QString place = folder + u'/' + QString::fromLatin1(engineName);
    QDir().mkpath(place + QStringLiteral("/spool"));
    QDir().mkpath(place + QStringLiteral("/config"));
    bench::BenchDatabase database(engine, place, QStringLiteral("tamzo_bench_fr"), true);

    // The terminal's configuration: every printer a spool printer, and a
    // terminal name for the check.
    ConfigStore config(place + QStringLiteral("/config"));
    for (const char* name : {"slipPrinter", "PRINTER_A", "PRINTER_B", "PRINTER_C", "PRINTER_D"})
        config.writeText(printing::kPrintersKey.toString(), QString::fromLatin1(name), QStringLiteral("spool"));
    config.writeText(kConfigKey, QStringLiteral("TOUCH SCREEN ID"), QStringLiteral("TERMINAL02"));
    printing::Printing printing(config, place + QStringLiteral("/spool"), false);
    printing.startBackgroundDelivery();  // as the program runs it

    AppContext context(database.info(), config);
    context.current_user_id = kUserId;
    db::Database& db = context.database();

    const GuestCheck order = twentyLineOrder(db);
    const GuestCheck party = fiftyLineOrder(db);
    const MenuPreferences prefs = readMenuPreferences(db).value_or(MenuPreferences{});

    // The party's check, stored once and recalled again and again.
    const StoredCheckOutcome partyStored = storeNewCheck(
        db, headerOf(party, kUserId, QStringLiteral("TERMINAL02"), QDateTime::currentDateTime()), party.lines());
    if (!partyStored.ok()) die(QStringLiteral("cannot store the party's check: ") + partyStored.message);

    orders::frmMenu screen(context);
    screen.setPrinting(&printing);
    screen.applyCategoryButtons(readCategoryButtons(db));
    screen.startRecall();
    QApplication::processEvents();

    Figure figures[] = {{"finish", {}},  {"pages after", {}}, {"store", {}},        {"guest check", {}},
                        {"tickets", {}}, {"recall", {}},      {"recall screen", {}}};
    Samples& finish = figures[0].samples;
    Samples& pages = figures[1].samples;
    Samples& storeOnly = figures[2].samples;
    Samples& guestCheckOnly = figures[3].samples;
    Samples& ticketsOnly = figures[4].samples;
    Samples& recall = figures[5].samples;
    Samples& recallScreen = figures[6].samples;

    int tickets = 0;
    for (int round = 0; round < warmup + runs; ++round) {
        const bool record = round >= warmup;

        // FINISH ORDER on a new check: surcharge, store, guest check, tickets.
        {
            GuestCheck check = order;
            timed(finish, record, [&] {
                if (const std::optional<LineRequest> line = surchargeLine(db, check.orderType, check.totals().subtotal))
                    addLine(check, *line);
                const QString terminal =
                    context.config().readText(kConfigKey, QStringLiteral("TOUCH SCREEN ID"), QString());
                const StoredCheckOutcome stored =
                    storeNewCheck(db, headerOf(check, kUserId, terminal, QDateTime::currentDateTime()), check.lines());
                if (!stored.ok()) die(QStringLiteral("finish: ") + stored.message);
                check.setCheckId(stored.checkId);
                receipts::print_guest_check(db, printing, stored.checkId);
                TicketOrder t = ticketOrderOf(check, false, kUserId, QDateTime::currentDateTime());
                t.checkIdText = QString::number(stored.checkId);
                tickets = static_cast<int>(print_kitchen_tickets(db, printing, check.lines(), t).size());
            });
            if (tickets != 3) die(QStringLiteral("%1 kitchen tickets printed, not 3").arg(tickets));
            // The PDF pages the printing thread still draws: not part of what
            // the screen waits for, but they must not spill into the next part.
            timed(pages, record, [&] { printing.waitForPages(); });
        }

        // The parts alone.
        GuestCheck check = order;
        StoredCheckOutcome stored;
        timed(storeOnly, record, [&] {
            if (const std::optional<LineRequest> line = surchargeLine(db, check.orderType, check.totals().subtotal))
                addLine(check, *line);
            stored =
                storeNewCheck(db, headerOf(check, kUserId, QStringLiteral("TERMINAL02"), QDateTime::currentDateTime()),
                              check.lines());
        });
        if (!stored.ok()) die(QStringLiteral("store: ") + stored.message);
        timed(guestCheckOnly, record, [&] { receipts::print_guest_check(db, printing, stored.checkId); });
        printing.waitForPages();
        TicketOrder t = ticketOrderOf(check, false, kUserId, QDateTime::currentDateTime());
        t.checkIdText = QString::number(stored.checkId);
        timed(ticketsOnly, record,
              [&] { tickets = static_cast<int>(print_kitchen_tickets(db, printing, check.lines(), t).size()); });
        if (tickets != 3) die(QStringLiteral("%1 kitchen tickets printed, not 3").arg(tickets));
        printing.waitForPages();

        // Recall without widgets: read the check, load it with the drink count.
        GuestCheck recalled;
        recalled.startChoosingCheck();
        timed(recall, record, [&] {
            const std::optional<StoredCheck> s = readStoredCheck(db, partyStored.checkId);
            if (!s) die(QStringLiteral("the party's check cannot be read"));
            recalled.loadStoredLines(s->lines, forcedDrinkTest(db, prefs.forceCategory));
            recalled.setCheckId(s->checkId);
        });
        if (recalled.lineCount() != 50 || recalled.drink_count != 10)
            die(QStringLiteral("recall loaded %1 lines and %2 drinks")
                    .arg(recalled.lineCount())
                    .arg(recalled.drink_count));

        // The order screen's recall, drawn.
        screen.startRecall();
        QApplication::processEvents();
        timed(recallScreen, record, [&] {
            if (!screen.recallCheck(partyStored.checkId)) die(QStringLiteral("the screen did not recall the check"));
            QApplication::processEvents();
        });
        if (screen.order().lineCount() != 50)
            die(QStringLiteral("the screen recalled %1 lines").arg(screen.order().lineCount()));
    }

    for (const Figure& f : figures)
        std::printf("%-10s %-13s runs %4zu  median %7.2f ms  p99 %7.2f ms  max %7.2f ms  cpu median %7.2f ms\n",
                    engineName, f.name, f.samples.wall.size(), percentile(f.samples.wall, 0.5),
                    percentile(f.samples.wall, 0.99), percentile(f.samples.wall, 1.0), percentile(f.samples.cpu, 0.5));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen screen cannot raise a window; the order screen asks it to
    // on every recall.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.contains(QLatin1String("does not support raise()"))) std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    if (!folder.isValid()) die(QStringLiteral("cannot make a temporary folder"));
    qputenv("TAMZO_CONFIG_DIR", (folder.path() + QStringLiteral("/config")).toUtf8());
    QApplication app(argc, argv);

    int runs = 200;
    int warmup = 20;
    QString only;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == u"--runs")
            runs = next.toInt(), ++i;
        else if (a == u"--warmup")
            warmup = next.toInt(), ++i;
        else if (a == u"--engine")
            only = next, ++i;
        else
            die(QStringLiteral(
                "usage: tamzo-bench-finish-recall [--runs N] [--warmup N] [--engine sqlite|postgresql]"));
    }
    if (runs < 1 || warmup < 0) die(QStringLiteral("--runs must be at least 1 and --warmup at least 0"));

    std::printf("load average %s", qPrintable(QString::fromLatin1([] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    return f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray("?\n");
                }())));
    if (only.isEmpty() || only == u"sqlite") runEngine(db::Engine::SQLite, folder.path(), runs, warmup);
    if (only.isEmpty() || only == u"postgresql") {
        if (qEnvironmentVariableIsEmpty("TAMZO_BENCH_PG"))
            std::printf("postgresql skipped: TAMZO_BENCH_PG is not set (bench/run_finish_recall.sh starts a server)\n");
        else
            runEngine(db::Engine::PostgreSQL, folder.path(), runs, warmup);
    }
    std::printf("load average %s", qPrintable(QString::fromLatin1([] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    return f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray("?\n");
                }())));
    return 0;
}
