#pragma once
// The printers this terminal knows, the current printer, and handing a printout
// to its printer.
//
// Printer names map to back ends in the configuration store, one text value
// per printer name under Software\KELDO\TAMZOPOS\POS\PRINTERS:
//   slipPrinter = escpos tcp://192.168.1.50:9100   an ESC/POS printer on the network
//   PRINTER_A   = escpos /dev/usb/lp0             … or on a device file
//   PRINTER_B   = cups Kitchen                    a CUPS queue (page documents as PDF)
//   PRINTER_C   = spool                           kept as files only
// The CUPS queues of the machine are printers too, by their own names. Under
// Software\KELDO\TAMZOPOS\POS\PRINTING, "DEFAULT PRINTER" names the machine's
// default printer and "SPOOL FOLDER" where printouts are kept.
//
// Every job is kept before it is sent: a spool printer's jobs stay in its
// folder as a PDF and a text transcript (and the bytes of a raw job); a job for
// a printer that cannot be reached waits in that printer's folder and is sent
// again later, in order. Nothing is dropped, and the screen never waits for a
// printer: with background delivery on, sending happens on a thread of its own,
// and so does drawing a spool printout's PDF page (its transcript is written
// before print() returns; the PDF follows on that thread, and at the latest
// when the Printing object ends; a page that cannot be drawn is reported on
// standard error and the transcript stays).

#include "core/config_store.h"
#include "printing/document.h"
#include "printing/transport.h"

#include <QtCore/QDateTime>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tamzo::printing {

inline constexpr QStringView kPrintersKey = u"Software\\KELDO\\TAMZOPOS\\POS\\PRINTERS";
inline constexpr QStringView kPrintingKey = u"Software\\KELDO\\TAMZOPOS\\POS\\PRINTING";

// The printer every terminal has: printouts kept as files, the default when the
// machine has no other.
inline constexpr QStringView kSpoolPrinterName = u"TAMZO Spool";

struct PrinterTarget {
    enum class Kind { Spool, Cups, EscPosTcp, EscPosDevice };
    QString name;  // the device name printouts choose it by
    Kind kind = Kind::Spool;
    QString address;  // CUPS queue, host name, or device path
    int port = 9100;
    // An ESC/POS printer that answers status ("… status" after its address):
    // a job is printed only once the printer reports no error after it.
    bool askStatus = false;

    // Reads a PRINTERS value ("spool", "cups QUEUE", "escpos tcp://HOST[:PORT]",
    // "escpos /dev/…", either ESC/POS form optionally followed by "status");
    // nullopt with a reason when it is none of these.
    static std::optional<PrinterTarget> parse(const QString& name, const QString& value, QString* error = nullptr);
    // "ESC/POS printer at 10.0.0.5:9100", "CUPS queue Kitchen", "spool folder …".
    QString describe(const QString& spoolRoot = {}) const;
};

// What became of one job.
struct PrintOutcome {
    enum class State { Printed, Kept, Waiting, Failed };
    State state = State::Failed;
    QString printer;
    QString path;     // the kept PDF, or the waiting job's file
    QString message;  // why it waits or failed
};

// A printer with jobs that wait for it.
struct WaitingPrinter {
    QString printer;
    QString folder;
    int jobs = 0;
    QDateTime oldest;   // when the oldest waiting job was kept
    QString lastError;  // why the last try failed (empty before a try)
};

class Printing {
public:
    // spoolRoot: where printouts are kept (default: the SPOOL FOLDER setting, else
    // <server folder>/SPOOL). useCups: look at the machine's CUPS queues.
    explicit Printing(ConfigStore config, QString spoolRoot = {}, bool useCups = true);
    ~Printing();
    Printing(const Printing&) = delete;
    Printing& operator=(const Printing&) = delete;

    // Configured printers first (in the order of the settings), then CUPS queues
    // that no setting names, then the spool printer.
    std::vector<PrinterTarget> installedPrinters() const;
    std::optional<PrinterTarget> findPrinter(const QString& name) const;  // exact, case counts
    // DEFAULT PRINTER when it names a printer here, else the CUPS default queue,
    // else the spool printer.
    QString defaultPrinter() const;

    // The printer printouts go to: the machine's default at first.
    const QString& currentPrinter() const { return current_; }
    // Makes the first installed printer whose name equals the given one exactly
    // (case counts) current; without a match the current printer stays.
    void select_printer(const QString& name);

    // Ends a document: it goes to the current printer as one job.
    PrintOutcome print(const PrintDocument& document);
    // Writes bytes unchanged to the current printer as one job.
    PrintOutcome print_raw(const QByteArray& bytes, const QString& documentName = QStringLiteral("Print"));

    // Tries every waiting job now, oldest first per printer, every printer at
    // once (a stuck printer costs its own time-out); returns how many still wait.
    int deliverPending();
    // The time-outs of sending (tests, and the admin tool's --timeout).
    void setSendLimits(const SendLimits& limits);

    // The printers that have jobs waiting, with their counts.
    std::vector<WaitingPrinter> waitingPrinters() const;
    // A short note for the screens while jobs wait ("2 jobs wait for
    // PRINTER_A"; several printers: "5 jobs wait for 2 printers"); empty
    // when none waits.
    QString waitingSummary() const;
    // Tries a printer's waiting jobs again now; how many still wait (with
    // background delivery the try runs on that printer's worker).
    int retryPrinter(const QString& printerName);
    // Takes a printer's waiting jobs out of the queue (they are kept in its
    // "discarded" folder); how many.
    int discardWaiting(const QString& printerName);
    // From now on each printer's jobs are sent by a worker thread of its own
    // and waiting jobs are tried again every few seconds; print() returns at
    // once. A CUPS queue's page is drawn on the printing thread too. A spool
    // printout's PDF page is drawn on that thread too: print() names the PDF
    // it will be.
    void startBackgroundDelivery(int retryMs = 5000);
    // Returns once every spool printout handed over so far has its PDF page
    // on disk (at once without background delivery).
    void waitForPages();

    const QString& spoolRoot() const { return spoolRoot_; }
    // The folder that keeps a printer's printouts (and its waiting jobs).
    QString folderOf(const QString& printerName) const;

    static QString defaultSpoolRoot(const ConfigStore& config);

private:
    PrintOutcome submit(const PrintJob& job);
    std::vector<PrinterTarget> configuredPrinters() const;
    // The machine's CUPS queues as last listed (looked up in the background;
    // only the very first look-up is waited for, and briefly).
    QStringList cupsQueueList(QString* defaultQueue = nullptr) const;

    ConfigStore config_;
    QString spoolRoot_;
    bool useCups_;
    QString current_;
    struct Delivery;
    std::unique_ptr<Delivery> delivery_;
};

}  // namespace tamzo::printing
