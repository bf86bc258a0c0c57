// When a job counts as printed, what happens to one that fails part-way, and
// that one stuck printer holds up nobody else: against fake printers on
// loopback ports and a FIFO standing in for a device printer.

#include "fakeprinter.h"
#include "printing/document.h"
#include "printing/printers.h"
#include "printing/transport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

using namespace tamzo;
using namespace tamzo::printing;
using tamzo::printing::test::FakePrinter;

namespace {

class DeliveryTest : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QTemporaryDir spoolDir;
    ConfigStore config{configDir.path()};

    void map(const QString& name, const QString& value) { config.writeText(kPrintersKey.toString(), name, value); }
    std::unique_ptr<Printing> printing()
    {
        auto p = std::make_unique<Printing>(config, spoolDir.path(), false);
        SendLimits limits;
        limits.connectMs = 500;
        limits.stallMs = 400;
        limits.closeMs = 600;
        limits.statusMs = 400;
        p->setSendLimits(limits);
        return p;
    }
    static PrintDocument ticket(const QString& line)
    {
        PrintDocument doc;
        doc.printLine(line);
        return doc;
    }
    int waitingFor(Printing& p, const QString& printer)
    {
        return static_cast<int>(QDir(p.folderOf(printer) + QStringLiteral("/waiting"))
                                    .entryList({QStringLiteral("*.job")}, QDir::Files)
                                    .size());
    }
};

TEST_F(DeliveryTest, AJobIsPrintedOnlyWhenThePrinterReadItAllAndReportsNoError)
{
    struct Case {
        const char* name;
        FakePrinter::Mode mode;
        bool askStatus;
        unsigned char statusByte;
        bool printed;
        bool reprintNext;  // the job went out part-way: the resend is marked
    };
    const Case cases[] = {
        {"reads all", FakePrinter::Mode::Prints, false, 0x12, true, false},
        {"never reads", FakePrinter::Mode::NeverReads, false, 0x12, false, true},
        {"drops after 16 bytes", FakePrinter::Mode::ClosesAfter16, false, 0x12, false, true},
        {"status fine", FakePrinter::Mode::AnswersStatus, true, 0x12, true, false},
        {"status paper out", FakePrinter::Mode::AnswersStatus, true, 0x12 | 0x20, false, true},
        {"status cover open", FakePrinter::Mode::AnswersStatus, true, 0x12 | 0x04, false, true},
        {"no status answer", FakePrinter::Mode::SilentOnStatus, true, 0x12, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrinter printer;
        const QString name = QStringLiteral("PRINTER_A");
        map(name, QStringLiteral("escpos tcp://127.0.0.1:%1%2").arg(printer.port()).arg(c.askStatus ? " status" : ""));
        auto p = printing();
        p->discardWaiting(name);  // nothing of the previous case
        p->select_printer(name);
        printer.setMode(c.mode, c.statusByte);
        const PrintOutcome outcome = p->print(ticket(QStringLiteral("TABLE 12 BURGER")));
        EXPECT_EQ(outcome.state == PrintOutcome::State::Printed, c.printed) << outcome.message.toStdString();
        if (c.printed) {
            EXPECT_TRUE(printer.waitFor("TABLE 12 BURGER"));
            EXPECT_EQ(waitingFor(*p, name), 0);
            continue;
        }
        EXPECT_EQ(waitingFor(*p, name), 1);  // kept, not lost
        // The printer works again: the kept job goes whole, marked if it may
        // have been printed already.
        printer.setMode(c.askStatus ? FakePrinter::Mode::AnswersStatus : FakePrinter::Mode::Prints, 0x12);
        EXPECT_EQ(p->deliverPending(), 0);
        ASSERT_TRUE(printer.waitFor("TABLE 12 BURGER"));
        const QByteArray got = printer.printed();
        const qsizetype job = got.lastIndexOf(QByteArray("\x1b\x40", 2));
        ASSERT_GE(job, 0);
        EXPECT_EQ(got.mid(job + 2).startsWith("REPRINT\n"), c.reprintNext) << got.mid(job, 40).toHex().toStdString();
        EXPECT_EQ(waitingFor(*p, name), 0);
    }
}

TEST_F(DeliveryTest, AStuckDevicePrinterHoldsUpNoOtherPrinterAndNotTheEnd)
{
    // A FIFO opened by a reader that never reads: an off-line printer on a
    // device file. A job larger than the pipe stalls in the middle.
    const QString fifo = spoolDir.filePath(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FakePrinter kitchen;
    map(QStringLiteral("PRINTER_B"), QStringLiteral("escpos ") + fifo);
    map(QStringLiteral("PRINTER_C"), QStringLiteral("escpos 127.0.0.1:%1").arg(kitchen.port()));

    auto p = printing();
    p->startBackgroundDelivery(100);
    p->select_printer(QStringLiteral("PRINTER_B"));
    EXPECT_EQ(p->print_raw(QByteArray(256 * 1024, 'x')).state, PrintOutcome::State::Waiting);
    p->select_printer(QStringLiteral("PRINTER_C"));
    EXPECT_EQ(p->print(ticket(QStringLiteral("SOUP OF THE DAY"))).state, PrintOutcome::State::Waiting);
    EXPECT_TRUE(kitchen.waitFor("SOUP OF THE DAY"));

    // The stuck printer's job is listed with why it waits.
    bool listed = false;
    for (int i = 0; i < 100 && !listed; ++i) {
        for (const WaitingPrinter& w : p->waitingPrinters())
            listed = listed || (w.printer == u"PRINTER_B" && w.jobs == 1 && !w.lastError.isEmpty());
        if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(listed);

    // Ending the printing does not hang on the stuck printer.
    auto ending = std::async(std::launch::async, [&p] { p.reset(); });
    EXPECT_EQ(ending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ::close(reader);
}

TEST_F(DeliveryTest, APrintoutSendsOnlyItsOwnPrintersJobs)
{
    FakePrinter stuck;
    stuck.setMode(FakePrinter::Mode::NeverReads);
    FakePrinter slip;
    map(QStringLiteral("PRINTER_A"), QStringLiteral("escpos 127.0.0.1:%1").arg(stuck.port()));
    map(QStringLiteral("slipPrinter"), QStringLiteral("escpos 127.0.0.1:%1").arg(slip.port()));
    auto p = printing();
    p->select_printer(QStringLiteral("PRINTER_A"));
    EXPECT_EQ(p->print(ticket(QStringLiteral("FRIES"))).state, PrintOutcome::State::Waiting);

    // The receipt goes at once; the kitchen's job is not tried on the way.
    p->select_printer(QStringLiteral("slipPrinter"));
    EXPECT_EQ(p->print(ticket(QStringLiteral("RECEIPT"))).state, PrintOutcome::State::Printed);
    EXPECT_TRUE(slip.waitFor("RECEIPT"));
    EXPECT_EQ(waitingFor(*p, QStringLiteral("PRINTER_A")), 1);

    // Retry and discard from the waiting list.
    EXPECT_EQ(p->waitingSummary(), QStringLiteral("1 job waits for PRINTER_A"));
    ASSERT_EQ(p->waitingPrinters().size(), 1u);
    EXPECT_EQ(p->waitingPrinters().front().printer, QStringLiteral("PRINTER_A"));
    EXPECT_EQ(p->retryPrinter(QStringLiteral("PRINTER_A")), 1);
    EXPECT_EQ(p->discardWaiting(QStringLiteral("PRINTER_A")), 1);
    EXPECT_TRUE(p->waitingPrinters().empty());
    EXPECT_EQ(p->waitingSummary(), QString());
    EXPECT_EQ(QDir(p->folderOf(QStringLiteral("PRINTER_A")) + QStringLiteral("/discarded"))
                  .entryList({QStringLiteral("*.job")}, QDir::Files)
                  .size(),
              1);
}

TEST(Transport, ReprintMarkAndStatusAnswers)
{
    EXPECT_EQ(markedAsReprint(QByteArray("\x1b\x40"
                                         "ABC",
                                         5)),
              QByteArray("\x1b\x40"
                         "REPRINT\nABC",
                         13));
    EXPECT_EQ(markedAsReprint("ABC"), QByteArray("REPRINT\nABC"));
    EXPECT_TRUE(statusError(0x12).isEmpty());
    EXPECT_TRUE(statusError(0x12 | 0x08).isEmpty());  // paper fed by the button: not an error
    EXPECT_TRUE(statusError(0x12 | 0x20).contains(QStringLiteral("paper out")));
    EXPECT_TRUE(statusError(0x12 | 0x40).contains(QStringLiteral("printer error")));
    EXPECT_FALSE(statusError(0x00).isEmpty());  // not a status answer at all
}

}  // namespace
