// tamzo-admin: the scriptable form of what a restaurant's IT person does.
#include "backoffice/service/reports.h"
#include "backoffice/service/schedules.h"
#include "backup/service/backup_command.h"
#include "backup/service/codec_command.h"
#include "callerid/service/callerid_command.h"
#include "core/config_store.h"
#include "core/context.h"
#include "core/db/location.h"
#include "manager/service/drawer_command.h"
#include "orders/service/bar.h"
#include "orders/service/customers.h"
#include "orders/service/tickets.h"
#include "payment/service/card_command.h"
#include "printing/drawer.h"
#include "printing/fileaccess_start.h"
#include "printing/printers.h"
#include "printing/render.h"
#include "printing/script.h"
#include "receipts/service/guestcheckprint.h"
#include "schema/dbtool.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// printUsage prints this text first, then the card commands' usage lines, then kUsageNotes, so the
// text ends just before the card lines.
const char* kUsage =
    "usage: tamzo-admin COMMAND [ARGUMENTS]\n"
    "\n"
    "  init FOLDER [--demo]               create FOLDER/DATA/POS.DBX (SQLite)\n"
    "  init --postgres CONNINFO [--demo]  create the schema in a PostgreSQL database\n"
    "  migrate [FOLDER | --postgres CONNINFO]\n"
    "                                     upgrade a database to this program's schema\n"
    "  check [FOLDER | --postgres CONNINFO]\n"
    "                                     check that every table, column and view exists\n"
    "  setting KEYPATH NAME [VALUE]       read (exit 3 when not set) or write a text\n"
    "                                     setting of this machine (root HKLM)\n"
    "  setting KEYPATH NAME -             write a password (a NAME with PASSWORD in it)\n"
    "                                     read from standard input, or typed unseen\n"
    "                                     at a prompt; reading one says only\n"
    "                                     \"(set)\" or \"(not set)\"\n"
    "\n"
    "  printers                           the printers this terminal knows and where each goes\n"
    "  print-test [PRINTER]               print the test page (on the default printer)\n"
    "  print FILE [PRINTER]               print a document script (see below)\n"
    "  render FILE [--escpos | --pdf OUT] a document script as its text transcript,\n"
    "                                     its ESC/POS bytes (standard output) or a PDF\n"
    "  drawer                             open the cash drawer due now on the default printer\n"
    "  store-logo PRINTER PICTURE         store a picture as the receipt printer's logo\n"
    "  deliver                            send the jobs that wait for their printers now\n"
    "  (print-test, print, drawer, store-logo and deliver take --timeout SECONDS: the\n"
    "   longest wait on a printer that does not answer; 5 when not given)\n"
    "\n"
    "  codec encode IN OUT                compress the file IN into OUT in the backup format\n"
    "  codec decode IN OUT [--limit BYTES]\n"
    "                                     expand the backup file IN into OUT (at most\n"
    "                                     BYTES of it, else the format's largest)\n"
    "  backup FOLDER [--compressed]       copy this machine's database into FOLDER as POS.DBX\n"
    "                                     (and, compressed, a .BAK file beside it)\n"
    "  restore FILE                       put a .BAK backup in place of this machine's database\n"
    "                                     (checked first; nothing replaced on failure)\n"
    "\n"
    "  drawer-report x|z [--terminal NAME] [--user USER_ID] [--at DATETIME]\n"
    "                                     the X-OUT report (nothing changes), or the drawer\n"
    "                                     reset with its Z-OUT report, as text\n"
    "  guest-check CHECK_ID [--pdf OUT | --escpos OUT] [--at DATETIME]\n"
    "                                     a stored check's guest check: its text transcript\n"
    "                                     (standard output), a PDF or its ESC/POS bytes\n"
    "  kitchen-ticket CHECK_ID PRINTER_ID [--pdf OUT] [--at DATETIME]\n"
    "                                     the kitchen ticket a stored check's lines give for\n"
    "                                     the remote printer PRINTER_ID (exit 1 when none)\n"
    "  bar-tabs                           the open bar tabs: number, name, date and total\n"
    "  customer PHONE                     the customer with that number (\"(503)555-0101\" or\n"
    "                                     digits only) and the history of their orders\n"
    "\n"
    "  report NAME [--past | --from DATE --to DATE] [--menu regular|pizza|bar]\n"
    "              [--csv OUT | --pdf OUT] [--at DATETIME]\n"
    "                                     a sales report of the current drawers, or with --past,\n"
    "                                     --from or --to of the archived checks of those days\n"
    "                                     (the last 7 unless given); NAME is revenue, hourly,\n"
    "                                     server, terminal, serving-time, regular-menu,\n"
    "                                     category, voids, table-sales, deliveries or\n"
    "                                     sales-tax; text, CSV or PDF\n"
    "  schedule USER_ID [--week DATE]     an employee's week as the scheduler prints it (the\n"
    "                                     week holding DATE, such as 2024-05-15, else this week)\n"
    "  timesheet FROM TO [--job TYPE]     the time sheets of the shifts started from FROM to TO\n"
    "                                     (dates, both at midnight) as CSV for payroll, of one\n"
    "                                     job type when given\n"
    "  callerid parse                     caller-ID records on standard input, one a line: their\n"
    "                                     fields, one record a line\n"
    "  callerid send RECORD [--address A] [--port N]\n"
    "                                     send RECORD as the caller-ID window's broadcast\n"
    "                                     (255.255.255.255 port 6699 unless given)\n";
// After the card commands' own lines.
const char* kUsageNotes =
    "\n"
    "guest-check, kitchen-ticket, bar-tabs, customer and report read the database this machine's\n"
    "configuration names and print nothing; DATETIME (\"2024-03-05 15:07:09\") stands for now.\n"
    "\n"
    "Without FOLDER or --postgres, migrate and check use the database this\n"
    "machine's configuration names. CONNINFO is a libpq connection text such as\n"
    "\"host=127.0.0.1 port=5432 dbname=tamzo user=tamzo\" (a password may be\n"
    "given as PGPASSWORD in the environment instead of in the text).\n"
    "--demo loads the demo restaurant.\n"
    "\n"
    "A document script is text printed line by line; lines starting with @ set\n"
    "the page: @font NAME, @size POINTS, @bold on|off, @logo, @control G|A|a|F|P;\n"
    "@@ prints a line starting with @; # starts a comment line.\n";

// Writes the whole usage in its three parts in a fixed order: kUsage, the card usage and
// kUsageNotes. The same text goes to standard output for help and to standard error for a bad
// command line.
void printUsage(std::FILE* to)
{
    std::fputs(kUsage, to);
    std::fputs(tamzo::payment::kCardUsage, to);
    std::fputs(kUsageNotes, to);
}

// Every mistake on the command line returns through here, so exit status 2 always means a bad
// command line. Callers write "return usage(...)". With no problem text only the usage is printed,
// as when tamzo-admin runs without arguments.
int usage(const QString& problem = {})
{
    if (!problem.isEmpty()) std::fprintf(stderr, "tamzo-admin: %s\n\n", qPrintable(problem));
    printUsage(stderr);
    return 2;
}

// Turns a schema tool result into the exit status. On success the message goes to standard output
// unprefixed and the status is 0. On failure it goes to standard error after "tamzo-admin: " and
// the status is 1.
int report(const tamzo::schema::ToolResult& r)
{
    std::fprintf(r.ok ? stdout : stderr, "%s%s\n", r.ok ? "" : "tamzo-admin: ", qPrintable(r.message));
    return r.ok ? 0 : 1;
}

// Where init, migrate and check work. postgres is set only for --postgres, and folder only when a
// FOLDER argument was given. info is always filled, also for the configured database.
struct Target {
    bool postgres = false;
    QString folder;
    tamzo::db::ConnectionInfo info;
};

// FOLDER | --postgres CONNINFO | nothing (the configured database).
std::optional<Target> parseTarget(QStringList& args, bool required, QString* error)
{
    // --postgres is looked for first and wins over any folder argument. Arguments that start with
    // "--" but are not --postgres are skipped here and left in args, so the caller can report them
    // as unexpected.
    Target t;
    const qsizetype pg = args.indexOf(QStringLiteral("--postgres"));
    if (pg >= 0) {
        if (pg + 1 >= args.size()) {
            *error = QStringLiteral("--postgres needs a connection text");
            return std::nullopt;
        }
        // Parsing errors in the connection text come back through error and end the command with
        // usage. PGPASSWORD is read only when the text itself names no password.
        auto info = tamzo::db::ConnectionInfo::fromConninfo(args[pg + 1], error);
        if (!info) return std::nullopt;
        if (info->password.isEmpty()) info->password = qEnvironmentVariable("PGPASSWORD");
        t.postgres = true;
        t.info = *info;
        // Removes both the flag and its connection text so that only unused arguments remain for
        // the caller's emptiness check.
        args.remove(pg, 2);
        return t;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The first argument not starting with "--" becomes the folder and is removed from args.
        // For example, ["/srv/pos"] gives folder "/srv/pos" and a SQLite connection on the file
        // databaseFilePath builds from it.
        if (!args[i].startsWith(QStringLiteral("--"))) {
            t.folder = args.takeAt(i);
            t.info = tamzo::db::ConnectionInfo::sqlite(tamzo::db::databaseFilePath(QStringLiteral("1"), t.folder, {}));
            return t;
        }
    }
    // init passes required as true and so never falls back. migrate and check use the connection
    // this machine's configuration names.
    if (required) {
        *error = QStringLiteral("a FOLDER or --postgres CONNINFO is needed");
        return std::nullopt;
    }
    t.info = tamzo::db::configuredConnection(tamzo::ConfigStore());
    return t;
}

// One line per outcome for the print commands. Kept and Waiting also show the file path the job
// was left in; Waiting and Failed show the printer's message. A state outside the four gives an
// empty text.
QString stateText(const tamzo::printing::PrintOutcome& o)
{
    using S = tamzo::printing::PrintOutcome::State;
    switch (o.state) {
    case S::Printed: return QStringLiteral("sent to %1").arg(o.printer);
    case S::Kept: return QStringLiteral("kept for %1: %2").arg(o.printer, o.path);
    case S::Waiting: return QStringLiteral("waiting for %1 (%2): %3").arg(o.printer, o.message, o.path);
    case S::Failed: return QStringLiteral("not printed on %1: %2").arg(o.printer, o.message);
    }
    return {};
}

// Only Failed is an error. A job kept or still waiting for its printer prints on standard output
// and exits with 0.
int reportPrint(const tamzo::printing::PrintOutcome& o)
{
    const bool ok = o.state != tamzo::printing::PrintOutcome::State::Failed;
    std::fprintf(ok ? stdout : stderr, "%s\n", qPrintable(stateText(o)));
    return ok ? 0 : 1;
}

// Chooses the printer as every printout does; says so when the name is unknown.
void choosePrinter(tamzo::printing::Printing& printing, const QString& name)
{
    if (name.isEmpty()) return;
    if (!printing.findPrinter(name))
        std::fprintf(stderr,
                     "tamzo-admin: no printer is named \"%s\" here; the current printer \"%s\" prints instead\n",
                     qPrintable(name), qPrintable(printing.currentPrinter()));
    printing.select_printer(name);
}

// Reads the whole file as UTF-8 and parses it as a document script. A read error or a parse error
// is printed with the path, and the result is then empty, which callers turn into exit status 1.
std::optional<tamzo::printing::PrintDocument> readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tamzo-admin: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return std::nullopt;
    }
    QString error;
    auto doc = tamzo::printing::parseDocumentScript(QString::fromUtf8(file.readAll()), &error);
    if (!doc) std::fprintf(stderr, "tamzo-admin: %s: %s\n", qPrintable(path), qPrintable(error));
    return doc;
}

// A password's value: typed at a prompt that does not show it when standard
// input is a terminal, else the first line piped in. Empty when none came.
std::optional<QString> secretFromInput(const QString& name)
{
    // On a terminal the prompt goes to standard error, so standard output stays free for the
    // caller. If the terminal settings cannot be read or changed, nothing is read and the result
    // is empty.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s: ", qPrintable(name));
        std::fflush(stderr);
        if (::tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
        termios quiet = saved;
        // ECHO off hides the typed characters; ECHONL still echoes the final newline, so the
        // cursor moves on after the hidden input.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) return std::nullopt;
    }
    std::string line;
    bool ended = false;
    // Reads one line byte by byte up to the newline or end of input; only the first line is used
    // even if more is piped in.
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    // The saved terminal settings are put back before anything else happens, including when the
    // input ended without a newline.
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // Drops a trailing carriage return, so a line ending in CR LF gives the same value as one
    // ending in LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // End of input with nothing read gives no value, while a lone newline gives an empty text.
    // settingCommand treats both as nothing to write.
    if (line.empty() && !ended) return std::nullopt;
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// Reads or writes one text setting of type S under root HKLM. Exit statuses: 0 done, 1 not
// written, 2 bad arguments, 3 not set on reading.
int settingCommand(const QStringList& args)
{
    if (args.size() < 2 || args.size() > 3) return usage(QStringLiteral("setting needs KEYPATH NAME [VALUE]"));
    const tamzo::ConfigStore config;
    // A password never goes on the command line, where every user of the
    // machine may see it (ps, the shell's history).
    const bool secret = args[1].contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive);
    if (args.size() == 3) {
        QString value = args[2];
        // For a secret, any value other than "-" is refused with exit 2 before anything is
        // written.
        if (secret && value != u"-") {
            std::fprintf(stderr,
                         "tamzo-admin: %s is not taken from the command line; pipe it in instead:\n"
                         "  printf '%%s\\n' \"$SECRET\" | tamzo-admin setting '%s' '%s' -\n"
                         "or give - and type it at the prompt\n",
                         qPrintable(args[1]), qPrintable(args[0]), qPrintable(args[1]));
            return 2;
        }
        // "-" reads the value from standard input for any NAME, not only secrets. An empty value
        // is refused, so this path cannot clear a setting.
        if (value == u"-") {
            const std::optional<QString> typed = secretFromInput(args[1]);
            if (!typed || typed->isEmpty()) {
                std::fprintf(stderr, "tamzo-admin: no value for %s came on standard input; nothing written\n",
                             qPrintable(args[1]));
                return 1;
            }
            value = *typed;
        }
        if (config.write_setting(QStringLiteral("HKLM"), args[0], args[1], QStringLiteral("S"), value) !=
            tamzo::setting_status::ok) {
            std::fprintf(stderr, "tamzo-admin: cannot write the setting in %s\n", qPrintable(config.folder()));
            return 1;
        }
        return 0;
    }
    const auto r = config.read_setting(QStringLiteral("HKLM"), args[0], args[1], QStringLiteral("S"), QString());
    // A password is a secret: it is written, never read back here.
    if (secret)
        std::puts(r.status == tamzo::setting_status::ok && !r.value.toString().isEmpty() ? "(set)" : "(not set)");
    // A setting that is not there prints nothing more and exits with 3. For a secret, "(not set)"
    // has already been printed; "(set)" needs both a successful read and a non-empty value.
    if (r.status != tamzo::setting_status::ok) return 3;
    if (!secret) std::printf("%s\n", qPrintable(r.value.toString()));
    return 0;
}

// Returns -1 for a command that is not one of its seven, so main can go on and report it as
// unknown. Every other result is the command's exit status.
int printingCommand(const QString& command, QStringList args)
{
    using namespace tamzo::printing;
    static const QStringList kCommands = {
        QStringLiteral("printers"), QStringLiteral("print-test"), QStringLiteral("print"),  QStringLiteral("render"),
        QStringLiteral("drawer"),   QStringLiteral("store-logo"), QStringLiteral("deliver")};
    if (!kCommands.contains(command)) return -1;
    // Every wait on a printer is bounded: a printer that does not answer
    // never makes the command hang.
    SendLimits limits;
    // --timeout is taken out before any command checks its argument count. For example, 2.5
    // seconds gives 2500 ms: the stall, close and status waits become exactly that, while the
    // connect wait only shrinks to it, never grows. Values outside (0, 3600] are refused.
    if (const qsizetype at = args.indexOf(QStringLiteral("--timeout")); at >= 0) {
        bool ok = false;
        const double seconds = args.value(at + 1).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 3600) return usage(QStringLiteral("--timeout needs a number of seconds"));
        const int ms = static_cast<int>(seconds * 1000);
        limits.connectMs = std::min(limits.connectMs, ms);
        limits.stallMs = limits.closeMs = limits.statusMs = ms;
        args.remove(at, 2);
    }
    const tamzo::ConfigStore config;
    Printing printing(config);
    printing.setSendLimits(limits);
    // Each installed printer appears on one line with its description, and the spool folder is
    // added only for spool printers. The default printer is marked.
    if (command == u"printers") {
        if (!args.isEmpty()) return usage(QStringLiteral("printers takes no arguments"));
        const QString def = printing.defaultPrinter();
        for (const PrinterTarget& t : printing.installedPrinters())
            std::printf(
                "%-20s %s%s\n", qPrintable(t.name),
                qPrintable(t.describe(t.kind == PrinterTarget::Kind::Spool ? printing.folderOf(t.name) : QString())),
                t.name == def ? " (default)" : "");
        return 0;
    }
    if (command == u"print-test") {
        if (args.size() > 1) return usage(QStringLiteral("print-test takes one printer name at most"));
        choosePrinter(printing, args.value(0));
        // The test page is built for the printer current after choosePrinter, so it names the
        // printer that actually prints it.
        return reportPrint(printing.print(testPage(printing.currentPrinter())));
    }
    if (command == u"print") {
        if (args.isEmpty() || args.size() > 2) return usage(QStringLiteral("print needs FILE [PRINTER]"));
        const auto doc = readScript(args[0]);
        if (!doc) return 1;
        choosePrinter(printing, args.value(1));
        return reportPrint(printing.print(*doc));
    }
    if (command == u"render") {
        if (args.isEmpty()) return usage(QStringLiteral("render needs FILE"));
        const QString file = args.takeFirst();
        const auto doc = readScript(file);
        if (!doc) return 1;
        // Exactly three forms are accepted after FILE: nothing (the transcript), "--escpos" alone
        // (raw bytes), or "--pdf OUT". Any other arguments end in usage.
        if (args.isEmpty()) {
            std::fputs(renderTranscript(*doc).toUtf8().constData(), stdout);
            return 0;
        }
        if (args.size() == 1 && args[0] == u"--escpos") {
            const QByteArray bytes = renderEscPos(*doc);
            std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
            return 0;
        }
        if (args.size() == 2 && args[0] == u"--pdf") {
            QFile out(args[1]);
            QString error;
            // The message prefers renderPdf's own error and falls back to the file's error text,
            // so a failed open still explains itself.
            if (!out.open(QIODevice::WriteOnly) || !renderPdf(*doc, &out, &error)) {
                std::fprintf(stderr, "tamzo-admin: cannot write %s: %s\n", qPrintable(args[1]),
                             qPrintable(error.isEmpty() ? out.errorString() : error));
                return 1;
            }
            return 0;
        }
        return usage(QStringLiteral("render takes --escpos or --pdf OUT"));
    }
    if (command == u"drawer") {
        if (!args.isEmpty()) return usage(QStringLiteral("drawer takes no arguments"));
        // When PREFERENCES cannot be read, the command exits with 1 without sending anything. No
        // row, or CASH_DRAWER_A off, counts as no drawer and exits with 0.
        tamzo::AppContext context(tamzo::db::configuredConnection(config), config);
        const tamzo::db::Result r = context.database().query(QStringLiteral("SELECT CASH_DRAWER_A FROM PREFERENCES"));
        if (!r.ok()) return 1;
        if (r.empty() || !r.rows.front().yesNo(u"CASH_DRAWER_A")) {
            std::puts("this restaurant uses no cash drawer (PREFERENCES.CASH_DRAWER_A is off): nothing sent");
            return 0;
        }
        // The bytes shown in hex are computed from the configuration and the current time by
        // drawerOpeningBytes, separately from the send done by open_cash_drawer.
        const QByteArray bytes = drawerOpeningBytes(config, QTime::currentTime());
        open_cash_drawer(context, printing);
        std::printf("sent %s to %s\n", bytes.toHex(' ').constData(), qPrintable(printing.currentPrinter()));
        return 0;
    }
    if (command == u"store-logo") {
        if (args.size() != 2) return usage(QStringLiteral("store-logo needs PRINTER PICTURE"));
        // The picture is loaded before the printer is chosen, so an unreadable file sends nothing
        // and selects no printer.
        const QImage picture(args[1]);
        if (picture.isNull()) {
            std::fprintf(stderr, "tamzo-admin: %s is not a picture this program reads\n", qPrintable(args[1]));
            return 1;
        }
        choosePrinter(printing, args[0]);
        const int result =
            reportPrint(printing.print_raw(storedLogoDefinition(picture), QStringLiteral("Advanced Sample Program")));
        if (result == 0) std::puts("Please wait while resetting printer.");
        return result;
    }
    if (command == u"deliver") {
        // deliverPending returns how many jobs are still waiting; the exit status is 1 while any
        // remains.
        const int left = printing.deliverPending();
        std::printf("%d job(s) still waiting\n", left);
        return left == 0 ? 0 : 1;
    }
    return -1;
}

// Takes "--NAME VALUE" out of args; false with a message when VALUE is missing.
bool takeOption(QStringList& args, const QString& name, std::optional<QString>& value, QString* error)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0) return true;
    if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value").arg(name);
        return false;
    }
    value = args[i + 1];
    args.remove(i, 2);
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // A short write counts as a failure, just like a file that does not open.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "tamzo-admin: cannot write %s: %s\n", qPrintable(path), qPrintable(out.errorString()));
        return false;
    }
    return true;
}

bool writePdf(const QString& path, const tamzo::printing::PrintDocument& doc)
{
    QFile out(path);
    QString error;
    if (!out.open(QIODevice::WriteOnly) || !tamzo::printing::renderPdf(doc, &out, &error)) {
        std::fprintf(stderr, "tamzo-admin: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(error.isEmpty() ? out.errorString() : error));
        return false;
    }
    return true;
}

// Opens the database this machine's configuration names; says why not.
bool openConfigured(tamzo::db::Database& db)
{
    // A failed open prints the connection's description and the reason; callers then exit with 1.
    const tamzo::db::Status opened = db.open();
    if (!opened)
        std::fprintf(stderr, "tamzo-admin: cannot open the database %s: %s\n", qPrintable(db.info().describe()),
                     qPrintable(opened.message));
    return opened.ok;
}

// guest-check and kitchen-ticket: printouts of a stored check, rendered and
// not printed.
int checkCommand(const QString& command, QStringList args)
{
    using namespace tamzo;
    // kitchen-ticket needs CHECK_ID and PRINTER_ID; guest-check needs only CHECK_ID. Both open the
    // configured database only after every argument has been checked.
    const bool ticket = command == u"kitchen-ticket";
    QString error;
    std::optional<QString> pdf, escpos, at;
    // --escpos is taken out only for guest-check. For kitchen-ticket it stays in args and makes
    // the argument count wrong, which ends in usage.
    if (!takeOption(args, QStringLiteral("--pdf"), pdf, &error) ||
        !takeOption(args, QStringLiteral("--at"), at, &error) ||
        (!ticket && !takeOption(args, QStringLiteral("--escpos"), escpos, &error)))
        return usage(error);
    if (pdf && escpos) return usage(QStringLiteral("guest-check takes --pdf or --escpos, not both"));
    const qsizetype wanted = ticket ? 2 : 1;
    if (args.size() != wanted)
        return usage(ticket ? QStringLiteral("kitchen-ticket needs CHECK_ID PRINTER_ID")
                            : QStringLiteral("guest-check needs CHECK_ID"));
    bool isNumber = false;
    // CHECK_ID must be a whole number as a 64-bit integer; any other text ends in usage before the
    // database is opened.
    const qint64 checkId = args[0].toLongLong(&isNumber);
    if (!isNumber) return usage(QStringLiteral("%1 is not a check number").arg(args[0]));
    QDateTime now = QDateTime::currentDateTime();
    if (at) {
        // The space is turned into the ISO "T", so "2024-03-05 15:07:09" is read as
        // "2024-03-05T15:07:09". Without --at, the current time is used.
        now = QDateTime::fromString(QString(*at).replace(u' ', u'T'), Qt::ISODate);
        if (!now.isValid())
            return usage(QStringLiteral("%1 is not a date and time such as \"2024-03-05 15:07:09\"").arg(*at));
    }

    db::Database db(db::configuredConnection(ConfigStore()));
    if (!openConfigured(db)) return 1;

    std::optional<printing::PrintDocument> doc;
    if (ticket) {
        // A missing order means the check does not exist. kitchenTicket gets only the check's
        // unsent lines, and gives no document when none of them goes to PRINTER_ID, which exits
        // with 1.
        const std::optional<orders::TicketOrder> order = orders::ticketOrderOfStoredCheck(db, checkId, now);
        if (!order) {
            std::fprintf(stderr, "tamzo-admin: check %lld does not exist\n", static_cast<long long>(checkId));
            return 1;
        }
        doc = orders::kitchenTicket(db, orders::unsentLinesOfStoredCheck(db, checkId), *order, args[1]);
        if (!doc) {
            std::fprintf(stderr, "tamzo-admin: check %lld has no item for the printer %s\n",
                         static_cast<long long>(checkId), qPrintable(args[1]));
            return 1;
        }
    } else {
        doc = receipts::guestCheckDocument(db, checkId, now);
        if (!doc) {
            std::fprintf(stderr, "tamzo-admin: check %lld does not exist\n", static_cast<long long>(checkId));
            return 1;
        }
    }

    // --pdf and then --escpos decide the output; without either, the text transcript goes to
    // standard output.
    if (pdf) return writePdf(*pdf, *doc) ? 0 : 1;
    if (escpos) return writeFile(*escpos, printing::renderEscPos(*doc)) ? 0 : 1;
    std::fputs(printing::renderTranscript(*doc).toUtf8().constData(), stdout);
    return 0;
}

// bar-tabs: the open tabs, one a line.
int barTabsCommand(const QStringList& args)
{
    using namespace tamzo;
    if (!args.isEmpty()) return usage(QStringLiteral("bar-tabs takes no arguments"));
    db::Database db(db::configuredConnection(ConfigStore()));
    if (!openConfigured(db)) return 1;
    // Opens the configured database and prints the open tabs under a header line, in the order
    // readOpenBarTabs returns them.
    const std::vector<orders::BarTab> tabs = orders::readOpenBarTabs(db);
    std::printf("%-8s  %-20s  %-22s  %12s\n", "CHECK", "NAME", "DATE", "TOTAL");
    for (const orders::BarTab& tab : tabs)
        std::printf("%-8lld  %-20s  %-22s  %12s\n", static_cast<long long>(tab.checkId),
                    qPrintable(tab.name.trimmed().isEmpty() ? QStringLiteral("(no name)") : tab.name),
                    qPrintable(orders::checkDateText(tab.date)), qPrintable(tab.total().toText()));
    return 0;
}

// customer PHONE: the customer with that number (any separators) and their
// orders so far.
int customerCommand(const QStringList& args)
{
    using namespace tamzo;
    if (args.size() != 1) return usage(QStringLiteral("customer takes one phone number"));
    db::Database db(db::configuredConnection(ConfigStore()));
    if (!openConfigured(db)) return 1;
    // The number is passed as typed; findCustomer does the matching.
    const std::optional<orders::Customer> c = orders::findCustomer(db, args[0]);
    if (!c) {
        std::fprintf(stderr, "tamzo-admin: no customer has the number %s\n", qPrintable(args[0]));
        return 1;
    }
    // The history is read before any output, but its failure is reported only after the customer's
    // fields are printed. A failed read therefore exits with 1 and still leaves the customer's
    // fields on standard output.
    const std::optional<orders::CustomerHistory> h = orders::readCustomerHistory(db, c->customerId);
    const std::pair<const char*, QString> rows[] = {
        {"CUSTOMER_ID", QString::number(c->customerId)},
        {"PHONE", orders::phoneDisplay(c->phone)},
        {"NAME", c->name},
        {"ADDRESS", c->street},
        {"CROSS ST", c->crossStreet},
        {"CITY", c->city},
        {"STATE", c->state},
        {"POSTAL", c->zip},
        {"DELIVERY CHARGE", c->deliveryCharge.toText()},
        {"NOTES", c->notes},
        {"ROUTE", c->route},
    };
    for (const auto& [caption, value] : rows) std::printf("%-16s %s\n", caption, qPrintable(value));
    if (!h) {
        std::fprintf(stderr, "tamzo-admin: the customer's orders could not be read\n");
        return 1;
    }
    // The six captions pair by position with the six texts that CustomerHistory::texts returns.
    const char* const captions[] = {"TOTAL SPENT",    "TOTAL ORDERS",    "CUSTOMER SINCE",
                                    "LAST ORDER AMT", "LAST ORDER DATE", "AVG ORDER"};
    const std::array<QString, 6> texts = h->texts();
    for (size_t i = 0; i < texts.size(); ++i) std::printf("%-16s %s\n", captions[i], qPrintable(texts[i]));
    return 0;
}

// report NAME: a sales report as text, CSV or PDF.
int reportCommand(QStringList args)
{
    using namespace tamzo;
    QString error;
    std::optional<QString> from, to, menu, csv, pdf, at;
    // Every --past is removed, so repeating it is harmless; each of the other options is taken
    // only once.
    const bool past = args.removeAll(QStringLiteral("--past")) > 0;
    if (!takeOption(args, QStringLiteral("--from"), from, &error) ||
        !takeOption(args, QStringLiteral("--to"), to, &error) ||
        !takeOption(args, QStringLiteral("--menu"), menu, &error) ||
        !takeOption(args, QStringLiteral("--csv"), csv, &error) ||
        !takeOption(args, QStringLiteral("--pdf"), pdf, &error) ||
        !takeOption(args, QStringLiteral("--at"), at, &error))
        return usage(error);
    if (args.size() != 1) return usage(QStringLiteral("report needs one report name"));
    const std::optional<backoffice::ReportKind> kind = backoffice::reportKindOf(args[0]);
    if (!kind) return usage(QStringLiteral("%1 is not a report").arg(args[0]));
    if (csv && pdf) return usage(QStringLiteral("report takes --csv or --pdf, not both"));
    backoffice::ReportOptions options;
    options.now = QDateTime::currentDateTime();
    if (at) {
        options.now = QDateTime::fromString(QString(*at).replace(u' ', u'T'), Qt::ISODate);
        if (!options.now.isValid())
            return usage(QStringLiteral("%1 is not a date and time such as \"2024-03-05 15:07:09\"").arg(*at));
    }
    // Without --past, --from or --to, the period is left as ReportOptions has it, which per the
    // usage is the current drawers. With any of them, the period starts as ReportPeriod::lastWeek
    // of the report's date, and --from and --to then replace its ends one by one.
    if (past || from || to) {
        options.period = backoffice::ReportPeriod::lastWeek(options.now.date());
        for (const auto& [given, day] : {std::pair{&from, &options.period.from}, std::pair{&to, &options.period.to}}) {
            if (!*given) continue;
            *day = QDate::fromString(**given, Qt::ISODate);
            if (!day->isValid()) return usage(QStringLiteral("%1 is not a date such as 2024-03-05").arg(**given));
        }
        // A period whose start falls after its end is refused before the database is opened.
        if (options.period.from > options.period.to) return usage(QStringLiteral("the period starts after it ends"));
    }
    if (menu) {
        if (*menu == u"regular")
            options.menu = backoffice::CategoryMenu::Regular;
        else if (*menu == u"pizza")
            options.menu = backoffice::CategoryMenu::Pizza;
        else if (*menu == u"bar")
            options.menu = backoffice::CategoryMenu::Bar;
        else
            return usage(QStringLiteral("--menu is regular, pizza or bar"));
    }
    db::Database db(db::configuredConnection(ConfigStore()));
    if (!openConfigured(db)) return 1;
    const backoffice::Report report = backoffice::buildReport(db, *kind, options);
    if (!report.ok) {
        std::fprintf(stderr, "tamzo-admin: the report could not be read: %s\n", qPrintable(report.error));
        return 1;
    }
    // --csv writes the report's table as CSV and --pdf its document; otherwise the report's text
    // goes to standard output.
    if (csv) return writeFile(*csv, backoffice::csvOf(report.table).toUtf8()) ? 0 : 1;
    if (pdf) return writePdf(*pdf, backoffice::documentOf(report)) ? 0 : 1;
    std::fputs(report.text.toUtf8().constData(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Printouts are rendered without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // For example, a temporary folder /tmp and user id 1000 give /tmp/tamzo-runtime-1000, made
        // with owner-only permissions, and it is used only when XDG_RUNTIME_DIR was unset.
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/tamzo-runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        QFile::setPermissions(QString::fromUtf8(runtime),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    // Both variables must be set before this line, because the application object reads them when
    // it is built.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // No arguments is a usage error on standard error with exit 2, while --help, -h or help prints
    // the usage on standard output and exits with 0.
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        if (args.isEmpty()) return usage();
        printUsage(stdout);
        return 0;
    }
    const QString command = args.takeFirst();
    QString error;
    // File access is tightened once, before any command runs, including the backup commands that
    // follow.
    tamzo::printing::tightenFileAccessAtStart(tamzo::ConfigStore());

    // Commands are tried in this order, so a name the backup commands claim never reaches the
    // checks below.
    if (tamzo::backup::isBackupCommand(command)) return tamzo::backup::runBackupCommand(command, args);
    if (command == u"init") {
        // --demo is removed first, so it is not left over for the unexpected-argument check.
        const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
        auto target = parseTarget(args, true, &error);
        if (!target) return usage(error);
        if (!args.isEmpty()) return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        return report(target->postgres ? tamzo::schema::initPostgres(target->info, demo)
                                       : tamzo::schema::initSqlite(target->folder, demo));
    }
    if (command == u"migrate" || command == u"check") {
        auto target = parseTarget(args, false, &error);
        if (!target) return usage(error);
        if (!args.isEmpty()) return usage(QStringLiteral("unexpected argument %1").arg(args.first()));
        return report(command == u"migrate" ? tamzo::schema::migrateDatabase(target->info)
                                            : tamzo::schema::checkDatabase(target->info));
    }
    if (command == u"setting") return settingCommand(args);
    if (command == u"guest-check" || command == u"kitchen-ticket") return checkCommand(command, args);
    if (command == u"bar-tabs") return barTabsCommand(args);
    if (command == u"customer") return customerCommand(args);
    if (command == u"report") return reportCommand(args);
    if (tamzo::backoffice::isStaffTimeCommand(command)) return tamzo::backoffice::runStaffTimeCommand(command, args);
    if (command == u"codec") return tamzo::backup::runCodecCommand(args);
    if (command == u"drawer-report") return tamzo::manager::drawerReportCommand(args);
    if (command == u"callerid") return tamzo::callerid::runCallerIdCommand(args);
    if (command == u"card") return tamzo::payment::runCardCommand(args, tamzo::ConfigStore());
    // The printing commands come last; -1 from printingCommand means no command matched, which
    // ends in usage with exit 2.
    if (const int r = printingCommand(command, args); r >= 0) return r;
    return usage(QStringLiteral("unknown command %1").arg(command));
}
