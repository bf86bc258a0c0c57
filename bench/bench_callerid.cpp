// From a record written into the caller-ID unit's serial line to the order
// screen's listener signalling the call: the window reads the record from a
// pseudo-terminal, broadcasts it on loopback, the listener reads it.
//   bench_callerid [--rounds N]   (200 unless given)
// Prints the median and the 95th percentile in milliseconds.

#include "callerid/frmcallerid.h"
#include "callerid/service/listener.h"
#include "ui/touchbutton.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the samples by value and sorts that copy, so the caller's vector keeps its order. The
// index is p·(n−1) rounded to the nearest sample: with 200 samples and p = 0.95, 0.95·199 + 0.5 =
// 189.55, which truncates to 189; p = 1.0 gives 199, the maximum.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace tamzo;
    int rounds = 200;
    // Stops one short of argc, so a trailing "--rounds" with no count is ignored. A count that is
    // not a number reads as 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--rounds") == 0) rounds = std::max(1, QByteArray(argv[i + 1]).toInt());
    // Uses the offscreen platform so the benchmark runs without a display, unless the caller chose
    // a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int master = -1;
    int slave = -1;
    char name[256] = {};
    termios raw{};
    // Raw mode turns off echo and CR/LF translation, so the record's bytes reach the window's side
    // unchanged and are not echoed back to the master.
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    // Non-blocking so that the drain loop before each write ends once nothing is left, instead of
    // waiting for more.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    callerid::CallListener listener;
    // Port 0 lets the system pick a free port; listener.port() then tells the window where to
    // broadcast.
    if (!listener.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "%s\n", qPrintable(listener.errorString()));
        return 1;
    }
    QTemporaryDir dir;
    const ConfigStore store(dir.path());
    callerid::ListenerSettings settings;
    settings.commDevice = QString::fromLocal8Bit(name);
    settings.broadcastAddress = QStringLiteral("127.0.0.1");
    settings.broadcastPort = listener.port();
    settings.logEnable = true;
    settings.logFile = dir.filePath(QStringLiteral("callerid.log"));
    // The window is built from the store, so the settings must be saved before the window is
    // constructed.
    if (!callerid::saveListenerSettings(store, settings)) return 1;
    callerid::xBO_frmCallerID window(store);
    // The window opens the pseudo-terminal named in the settings; if it could not, its status text
    // carries the reason.
    if (!window.unit().isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(window.statusText()));
        return 1;
    }

    std::vector<double> ms;
    QEventLoop loop;
    QElapsedTimer clock;
    QString expected;
    // The order screen's line button takes the number as its caption.
    ui::TouchButton lineButton;
    // Only a number equal to this round's expected one stops the clock and the loop, so a late
    // broadcast from an earlier round is not counted.
    QObject::connect(&listener, &callerid::CallListener::lineCalled, &loop, [&](int, const QString& number) {
        lineButton.setCaption(number);
        if (lineButton.caption() == expected) {
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            loop.quit();
        }
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    // Exit code 1 marks a timeout; a matching call quits the loop with 0, which the check after
    // exec() tells apart.
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    char drain[256];
    for (int round = 0; round < rounds; ++round) {
        // Round 7 gives "503-555-0007". Taking round % 10000 keeps the number at four digits.
        expected = QStringLiteral("503-555-%1").arg(round % 10000, 4, 10, QLatin1Char('0'));
        // The line field runs 01 to 08: round 9 gives "02".
        const QByteArray record = QStringLiteral("0%1 I S 0000 G A1 03/05 06:32 PM %2   JOHN PARKER    \r\n")
                                      .arg(1 + round % 8)
                                      .arg(expected)
                                      .toLatin1();
        // Empties whatever the window's side wrote back to the terminal, so it cannot pile up
        // across rounds.
        while (::read(master, drain, sizeof drain) > 0) {}
        // The clock starts before the write, so each sample covers the write, the read, the
        // broadcast and the signal.
        clock.start();
        if (::write(master, record.constData(), size_t(record.size())) != record.size()) {
            std::perror("write");
            return 1;
        }
        timeout.start(5000);
        if (loop.exec() != 0) {
            std::fprintf(stderr, "round %d: the call did not arrive within 5 s\n", round);
            return 1;
        }
        timeout.stop();
    }
    // A percentile of 1.0 is the largest sample, printed as the maximum.
    std::printf("caller ID, record written to call signalled, %d rounds: median %.3f ms  p95 %.3f ms  max %.3f ms\n",
                rounds, percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 1.0));
    ::close(master);
    ::close(slave);
    return 0;
}
