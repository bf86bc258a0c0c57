// Printer names, the current printer, and jobs kept, waiting and delivered.

#include "fakeprinter.h"
#include "printing/document.h"
#include "printing/printers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::printing;

namespace {

// Each test gets fresh temporary config and spool folders. config is built from configDir.path(),
// so configDir has to stay declared above config: members are initialised in declaration order.
class PrintersTest : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QTemporaryDir spoolDir;
    ConfigStore config{configDir.path()};

    // Writes one printer setting under kPrintersKey. name is the printer's name, and value is the
    // back-end text that PrinterTarget::parse reads (see SettingsNameTheBackEnds). Tests map their
    // printers before calling printing().
    void map(const QString& name, const QString& value) { config.writeText(kPrintersKey.toString(), name, value); }
    // Builds a new Printing on each call, so each call sees the config as it stands then. The
    // default-printer checks depend on this after they rewrite the config.
    std::unique_ptr<Printing> printing() { return std::make_unique<Printing>(config, spoolDir.path(), false); }

    static PrintDocument receipt(const QString& line)
    {
        PrintDocument doc;
        doc.setBold(true);
        doc.printLine(line);
        return doc;
    }

    // A loopback port nothing listens on (yet).
    static quint16 freePort()
    {
        // Listening on port 0 lets the system pick a free loopback port. The server closes when
        // probe is destroyed at return, so nothing answers on that port until a test opens its own
        // listener there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // Everything the printer receives until it has been quiet for a moment.
    static QByteArray receiveAll(QTcpServer& server)
    {
        // Collects the bytes from every connection for at most 10 s in all. Each pass waits up to
        // 50 ms for a connection. Once something has arrived and 500 ms pass with no new
        // connection, it returns. Example: the only job arrives at 1.2 s, so the loop ends at
        // about 1.7 s. If nothing ever arrives, it returns empty after 10 s.
        QByteArray all;
        QElapsedTimer quiet;
        quiet.start();
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < 10000) {
            if (!server.hasPendingConnections() && !server.waitForNewConnection(50)) {
                if (!all.isEmpty() && quiet.elapsed() > 500) break;
                continue;
            }
            // The unique_ptr deletes each accepted socket before the next pass. The inner read
            // goes on until the peer closes or stays silent for 2 s.
            std::unique_ptr<QTcpSocket> s(server.nextPendingConnection());
            while (s->bytesAvailable() > 0 || s->waitForReadyRead(2000)) all += s->readAll();
            // Only a finished connection resets the quiet clock, so a slow job is never cut short.
            quiet.restart();
        }
        return all;
    }
};

TEST_F(PrintersTest, SettingsNameTheBackEnds)
{
    struct Case {
        const char* value;
        bool ok;
        PrinterTarget::Kind kind;
        const char* address;
        int port;
    };
    const Case cases[] = {
        {"spool", true, PrinterTarget::Kind::Spool, "", 9100},
        {"cups Kitchen_Line", true, PrinterTarget::Kind::Cups, "Kitchen_Line", 9100},
        {"cups", true, PrinterTarget::Kind::Cups, "PRINTER_A", 9100},
        {"escpos tcp://10.0.0.5:9101", true, PrinterTarget::Kind::EscPosTcp, "10.0.0.5", 9101},
        {"ESCPOS 10.0.0.6", true, PrinterTarget::Kind::EscPosTcp, "10.0.0.6", 9100},
        {"escpos /dev/usb/lp0", true, PrinterTarget::Kind::EscPosDevice, "/dev/usb/lp0", 9100},
        {"escpos http://x", false, {}, "", 0},
        {"laser", false, {}, "", 0},
        {"", false, {}, "", 0},
    };
    for (const Case& c : cases) {
        QString error;
        // The first argument is the printer's name, which "cups" alone falls back to, giving
        // PRINTER_A.
        const auto t = PrinterTarget::parse(QStringLiteral("PRINTER_A"), QString::fromLatin1(c.value), &error);
        // ASSERT ends the test on a mismatch, so t-> below is never reached on an empty optional.
        ASSERT_EQ(t.has_value(), c.ok) << c.value;
        // A refused setting must always come with error text.
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(t->kind, c.kind) << c.value;
        EXPECT_EQ(t->address, QString::fromLatin1(c.address)) << c.value;
        // The port is checked only for TCP targets; the 9100 given for the other rows is never
        // compared.
        if (c.kind == PrinterTarget::Kind::EscPosTcp) {
            EXPECT_EQ(t->port, c.port) << c.value;
        }
    }
}

TEST_F(PrintersTest, TheCurrentPrinterChangesOnlyOnAnExactName)
{
    map(QStringLiteral("slipPrinter"), QStringLiteral("spool"));
    map(QStringLiteral("PRINTER_A"), QStringLiteral("spool"));
    // "laser jet" fails to parse, so "broken" never becomes a printer that can be selected.
    map(QStringLiteral("broken"), QStringLiteral("laser jet"));  // unreadable: not a printer
    auto p = printing();
    EXPECT_EQ(p->currentPrinter(), kSpoolPrinterName.toString());  // nothing else named the default
    p->select_printer(QStringLiteral("slipPrinter"));
    EXPECT_EQ(p->currentPrinter(), QStringLiteral("slipPrinter"));
    // Lookup is exact and case-sensitive. Other spellings, unknown names, the unparsable entry and
    // the empty name all leave the selection unchanged.
    for (const char* miss : {"SLIPPRINTER", "slipprinter", "PRINTER_B", "broken", ""}) {
        p->select_printer(QString::fromLatin1(miss));
        EXPECT_EQ(p->currentPrinter(), QStringLiteral("slipPrinter")) << miss;
    }
    p->select_printer(QStringLiteral("PRINTER_A"));
    EXPECT_EQ(p->currentPrinter(), QStringLiteral("PRINTER_A"));

    // The configured default printer is where a fresh program starts.
    config.writeText(kPrintingKey.toString(), QStringLiteral("DEFAULT PRINTER"), QStringLiteral("PRINTER_A"));
    EXPECT_EQ(printing()->currentPrinter(), QStringLiteral("PRINTER_A"));
    // A default that names no configured printer falls back to the spool printer.
    config.writeText(kPrintingKey.toString(), QStringLiteral("DEFAULT PRINTER"), QStringLiteral("gone"));
    EXPECT_EQ(printing()->currentPrinter(), kSpoolPrinterName.toString());
}

TEST_F(PrintersTest, ASpoolPrinterKeepsEveryJobAsPdfTranscriptAndBytes)
{
    map(QStringLiteral("slipPrinter"), QStringLiteral("spool"));
    auto p = printing();
    p->select_printer(QStringLiteral("slipPrinter"));
    // A spool printer returns Kept with a PDF under folderOf(name).
    const PrintOutcome page = p->print(receipt(QStringLiteral("Pay This Amount: $12.50")));
    EXPECT_EQ(page.state, PrintOutcome::State::Kept) << page.message.toStdString();
    EXPECT_TRUE(page.path.endsWith(QStringLiteral(".pdf"))) << page.path.toStdString();
    EXPECT_TRUE(page.path.startsWith(p->folderOf(QStringLiteral("slipPrinter"))));
    QFile pdf(page.path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // The transcript sits beside the PDF, with the same base name and .txt in place of .pdf.
    QFile text(QString(page.path).replace(QStringLiteral(".pdf"), QStringLiteral(".txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text.readAll().contains("Pay This Amount: $12.50"));

    QByteArray bytes;
    // All 256 byte values, NUL and high bytes included, show that print_raw stores the bytes
    // unchanged.
    for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
    const PrintOutcome raw = p->print_raw(bytes);
    EXPECT_EQ(raw.state, PrintOutcome::State::Kept);
    QFile bin(raw.path);
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    EXPECT_EQ(bin.readAll(), bytes);

    // Two jobs never share a file.
    EXPECT_NE(p->print(receipt(QStringLiteral("a"))).path, p->print(receipt(QStringLiteral("a"))).path);
}

TEST_F(PrintersTest, AJobForAnUnreachablePrinterWaitsAndIsDeliveredInOrderLater)
{
    // Nothing listens on this port yet, so every delivery attempt fails until the fake printer
    // starts.
    const quint16 port = freePort();
    map(QStringLiteral("PRINTER_A"), QStringLiteral("escpos tcp://127.0.0.1:%1").arg(port));
    auto p = printing();
    p->select_printer(QStringLiteral("PRINTER_A"));
    // An undeliverable job is Waiting, and its file is kept in the printer's folder until it is
    // sent.
    const PrintOutcome first = p->print(receipt(QStringLiteral("FIRST TICKET")));
    EXPECT_EQ(first.state, PrintOutcome::State::Waiting);
    EXPECT_TRUE(QFile::exists(first.path));
    EXPECT_TRUE(first.path.startsWith(p->folderOf(QStringLiteral("PRINTER_A"))));
    EXPECT_EQ(p->print_raw(QByteArray("\x1b\x70\x00\x19\xfa", 5)).state, PrintOutcome::State::Waiting);
    EXPECT_EQ(p->deliverPending(), 2);  // still nobody there

    // The fake printer must be listening before deliverPending runs. The call then sends both
    // queued jobs and returns 0, the number still waiting.
    test::FakePrinter printer(port);
    EXPECT_EQ(p->deliverPending(), 0);
    ASSERT_TRUE(printer.waitFor("FIRST TICKET"));
    ASSERT_TRUE(printer.waitFor(QByteArray("\x1b\x70\x00\x19\xfa", 5)));
    const QByteArray got = printer.printed();
    // The page job was queued first, so its text must come before the five raw bytes.
    const qsizetype ticket = got.indexOf("FIRST TICKET");
    const qsizetype drawer = got.indexOf(QByteArray("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_TRUE(got.startsWith("\x1b\x40"));  // the page document as ESC/POS
    EXPECT_GE(ticket, 0);
    EXPECT_GT(drawer, ticket);  // the raw job came second, unchanged
    // A delivered job's file is removed from the folder.
    EXPECT_FALSE(QFile::exists(first.path));

    // Once the printer is there, a job goes at once.
    const PrintOutcome now = p->print(receipt(QStringLiteral("SECOND")));
    // With the printer reachable, print() sends at once and reports Printed instead of Waiting.
    EXPECT_EQ(now.state, PrintOutcome::State::Printed) << now.message.toStdString();
    EXPECT_TRUE(printer.waitFor("SECOND"));
}

TEST_F(PrintersTest, BackgroundDeliveryRetriesWithoutBlockingThePrintout)
{
    const quint16 port = freePort();
    map(QStringLiteral("PRINTER_B"), QStringLiteral("escpos 127.0.0.1:%1").arg(port));
    auto p = printing();
    // Background delivery starts before any listener exists. print() therefore returns Waiting
    // straight away, and the job reaches the server only on a later retry.
    p->startBackgroundDelivery(100);
    p->select_printer(QStringLiteral("PRINTER_B"));
    EXPECT_EQ(p->print(receipt(QStringLiteral("LATE TICKET"))).state, PrintOutcome::State::Waiting);

    // A plain server opened only after the job is queued; receiveAll gathers whatever the retry
    // sends.
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, port));
    EXPECT_TRUE(receiveAll(printer).contains("LATE TICKET"));
}

TEST_F(PrintersTest, WithBackgroundDeliveryASpoolPrintoutGetsItsPdfOnThePrintingThread)
{
    map(QStringLiteral("slipPrinter"), QStringLiteral("spool"));
    // The paths are kept outside the block so they can be checked after the Printing is destroyed.
    QStringList pdfs;
    {
        // Leaving this block destroys p, and the checks after the block require that every page
        // still being drawn is finished first.
        auto p = printing();
        p->startBackgroundDelivery();
        p->select_printer(QStringLiteral("slipPrinter"));
        // With background delivery, print() returns Kept and the .pdf path at once, before the
        // page need exist on disk.
        const PrintOutcome first = p->print(receipt(QStringLiteral("CHECK 1")));
        EXPECT_EQ(first.state, PrintOutcome::State::Kept) << first.message.toStdString();
        ASSERT_TRUE(first.path.endsWith(QStringLiteral(".pdf"))) << first.path.toStdString();
        // The transcript is there when print() returns; the page once drawn.
        QFile text(QString(first.path).replace(QStringLiteral(".pdf"), QStringLiteral(".txt")));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_TRUE(text.readAll().contains("CHECK 1"));
        // Blocks until the queued pages are drawn; before this call the PDF file need not be
        // complete.
        p->waitForPages();
        QFile pdf(first.path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-");

        // Printouts still being drawn when the printing ends are finished first.
        for (int i = 0; i < 12; ++i) pdfs << p->print(receipt(QStringLiteral("CHECK %1").arg(i + 2))).path;
    }
    // Each of the twelve PDFs is whole after destruction, so Printing's destructor waits for
    // unfinished pages.
    for (const QString& path : pdfs) {
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << path.toStdString();
    }
}

TEST_F(PrintersTest, ADevicePrinterReceivesTheBytesAppended)
{
    // The device is an ordinary file inside the spool folder, created empty just below.
    const QString device = spoolDir.filePath(QStringLiteral("lp0"));
    // A device printer is a file that is there: a missing one is a printer
    // unplugged, and its jobs wait (no file is made in its place).
    QFile(device).open(QIODevice::WriteOnly);
    map(QStringLiteral("PRINTER_C"), QStringLiteral("escpos ") + device);
    auto p = printing();
    p->select_printer(QStringLiteral("PRINTER_C"));
    // Each job is appended to the device file with nothing between jobs, so two prints leave
    // "onetwo".
    EXPECT_EQ(p->print_raw("one").state, PrintOutcome::State::Printed);
    EXPECT_EQ(p->print_raw("two").state, PrintOutcome::State::Printed);
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("onetwo"));
}

}  // namespace
