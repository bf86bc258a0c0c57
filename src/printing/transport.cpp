/*
 * Hands job bytes to an ESC/POS printer, either over TCP or through a device file, and reports the
 * outcome in a SendResult. Every descriptor is non-blocking. All waiting goes through waitFor,
 * which polls in short slices so that the abort flag in SendLimits is noticed during any connect,
 * write, status read or close wait. After the job, a printer set to answer status is sent the
 * status question, and its answer is checked by statusError. Both senders count a job as printed
 * only once the printer has had everything: for TCP the peer must close its side, and for a device
 * the final close must succeed.
 */
#include "printing/transport.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <algorithm>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tamzo::printing {

namespace {

// Waits are cut into slices this long so that a stop request is seen soon.
constexpr int kSliceMs = 50;

// Status answer bits (DLE EOT 2): the fixed bits, and the ones that mean the
// printer is not printing.
constexpr unsigned char kStatusFixedMask = 0x93;
constexpr unsigned char kStatusFixedBits = 0x12;
constexpr unsigned char kCoverOpen = 0x04;
constexpr unsigned char kPaperEndStop = 0x20;
constexpr unsigned char kErrorOccurred = 0x40;
// The first byte of an automatic status back block (four bytes), which a
// printer may send at any time: bits 0 and 1 clear, bit 4 set.
constexpr unsigned char kAsbMask = 0x93;
constexpr unsigned char kAsbBits = 0x10;
constexpr int kAsbLength = 4;

// Turns an errno value into the C library's message, decoded from the local 8-bit encoding.
QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Owns one descriptor and closes it when it goes out of scope, so every early return and every
// continue in the connect loop closes what it opened. release() hands ownership out without
// closing.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; the close's own result (a device may report a failed
    // flush only here).
    int reset()
    {
        int rc = 0;
        if (fd_ >= 0) rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// A null abort pointer means the sender can never be stopped.
bool aborted(const SendLimits& limits)
{
    return limits.abort && limits.abort->load(std::memory_order_relaxed);
}

// Polls one descriptor for events until they come, the time runs out (0) or
// the sender is stopped (-2); -1 on a poll failure.
int waitFor(int fd, short events, int ms, const SendLimits& limits, short* revents)
{
    // With ms at 0 the deadline has already expired, so there is exactly one zero-length poll and
    // then 0 is returned.
    QDeadlineTimer deadline(ms);
    for (;;) {
        if (aborted(limits)) return -2;
        // Each slice is at most 50 ms and never longer than what is left: a 120 ms wait polls for
        // 50, 50, then 20 ms.
        const int slice = static_cast<int>(std::min<qint64>(kSliceMs, std::max<qint64>(0, deadline.remainingTime())));
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, slice);
        if (rc < 0) {
            // A signal only interrupts the poll, so the loop simply tries again; the deadline
            // still bounds the total wait.
            if (errno == EINTR) continue;
            return -1;
        }
        if (rc > 0) {
            *revents = p.revents;
            return 1;
        }
        if (deadline.hasExpired()) return 0;
    }
}

// Writes everything, giving up when nothing moves for stallMs.
bool writeAll(int fd, const QByteArray& data, bool socket, const SendLimits& limits, SendResult& result,
              const QString& where)
{
    // done counts this call's bytes for the messages, while result.written also adds them to
    // whatever the result already holds.
    qint64 done = 0;
    while (done < data.size()) {
        const char* at = data.constData() + done;
        const size_t left = static_cast<size_t>(data.size() - done);
        // MSG_NOSIGNAL makes a peer that has gone away return EPIPE here instead of raising
        // SIGPIPE and ending the process.
        const ssize_t n = socket ? ::send(fd, at, left, MSG_NOSIGNAL) : ::write(fd, at, left);
        if (n > 0) {
            done += n;
            result.written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write or EAGAIN is not an error; control falls through to wait until the
        // descriptor can take more.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result.error = QStringLiteral("%1 stopped taking the job after %2 of %3 bytes: %4")
                               .arg(where)
                               .arg(done)
                               .arg(data.size())
                               .arg(errnoText(errno));
            return false;
        }
        short revents = 0;
        // The stall limit applies to each wait, not to the whole job, so a slow printer that keeps
        // taking data is never cut off.
        const int w = waitFor(fd, POLLOUT, limits.stallMs, limits, &revents);
        if (w == -2) {
            result.error = QStringLiteral("%1: stopped while sending").arg(where);
            return false;
        }
        if (w <= 0) {
            // The limit is shown in seconds, for example 5000 ms reads "5 s".
            result.error = QStringLiteral("%1 took no data for %2 s (%3 of %4 bytes sent)")
                               .arg(where)
                               .arg(limits.stallMs / 1000.0)
                               .arg(done)
                               .arg(data.size());
            return false;
        }
        // When POLLOUT comes together with an error, the loop writes again and lets the write's
        // errno give the reason.
        if ((revents & (POLLERR | POLLHUP)) && !(revents & POLLOUT)) {
            result.error = QStringLiteral("%1 went away after %2 of %3 bytes").arg(where).arg(done).arg(data.size());
            return false;
        }
    }
    return true;
}

// Reads the printer's answer to the status question, passing over automatic
// status blocks; the answer byte, or -1 with the reason.
int readStatus(int fd, const SendLimits& limits, QString* error, const QString& where)
{
    // One deadline covers the whole answer, automatic status blocks skipped on the way included.
    QDeadlineTimer deadline(limits.statusMs);
    // The number of bytes of an automatic status block still to be passed over.
    int skip = 0;
    for (;;) {
        short revents = 0;
        const int w =
            waitFor(fd, POLLIN, static_cast<int>(std::max<qint64>(0, deadline.remainingTime())), limits, &revents);
        if (w <= 0) {
            *error = QStringLiteral("%1 did not answer the status question").arg(where);
            return -1;
        }
        unsigned char b = 0;
        const ssize_t n = ::read(fd, &b, 1);
        // A poll can wake with no byte ready, so EAGAIN loops back to wait again within the same
        // deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            *error = QStringLiteral("%1 closed before answering the status question").arg(where);
            return -1;
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        // A real status answer has bit 1 set (its fixed bits are 0x12), so it never matches: 0x14
        // & 0x93 is 0x10 and counts as a block, while 0x12 & 0x93 is 0x12 and does not.
        if ((b & kAsbMask) == kAsbBits) {
            // The byte just read is the first of the four, so three more are passed over.
            skip = kAsbLength - 1;
            continue;
        }
        return b;
    }
}

bool printerReportsNoError(int fd, bool socket, const SendLimits& limits, SendResult& result, const QString& where);

}  // namespace

QByteArray statusQuery()
{
    return QByteArray("\x10\x04\x02", 3);
}

QString statusError(unsigned char answer)
{
    // An answer whose fixed bits are wrong is rejected as a whole. Otherwise each problem bit adds
    // a phrase: 0x16 passes the check and gives "the printer reports: cover open", and 0x12 gives
    // an empty string, meaning no error.
    if ((answer & kStatusFixedMask) != kStatusFixedBits)
        return QStringLiteral("the printer's status answer (0x%1) is not a status")
            .arg(answer, 2, 16, QLatin1Char('0'));
    QStringList problems;
    if (answer & kCoverOpen) problems << QStringLiteral("cover open");
    if (answer & kPaperEndStop) problems << QStringLiteral("paper out");
    if (answer & kErrorOccurred) problems << QStringLiteral("printer error");
    return problems.isEmpty() ? QString()
                              : QStringLiteral("the printer reports: %1").arg(problems.join(QStringLiteral(", ")));
}

namespace {

// Asks the printer for its status after the job; false with the reason when
// it does not answer or reports an error.
bool printerReportsNoError(int fd, bool socket, const SendLimits& limits, SendResult& result, const QString& where)
{
    // The question goes through its own SendResult, so its bytes do not add to the job's written
    // count; only its error is carried over.
    SendResult question;
    if (!writeAll(fd, statusQuery(), socket, limits, question, where)) {
        result.error = question.error;
        return false;
    }
    const int answer = readStatus(fd, limits, &result.error, where);
    if (answer < 0) return false;
    // An empty message from statusError means the printer reports no error, so success is read off
    // the error text.
    result.error = statusError(static_cast<unsigned char>(answer));
    return result.error.isEmpty();
}

}  // namespace

// The REPRINT line goes just after the initialise sequence that renderEscPos starts with, so the
// printer's reset does not come after it; data without that start gets the line in front.
QByteArray markedAsReprint(const QByteArray& data)
{
    static const QByteArray init("\x1b\x40", 2);
    static const QByteArray line("REPRINT\n");
    if (data.startsWith(init)) return init + line + data.mid(init.size());
    return line + data;
}

SendResult sendTcp(const QString& host, int port, const QByteArray& data, bool askStatus, const SendLimits& limits)
{
    SendResult result;
    const QString where = QStringLiteral("the printer at %1:%2").arg(host).arg(port);

    addrinfo hints{};
    // AF_UNSPEC lets the resolver return both IPv4 and IPv6 addresses, and they are tried in the
    // order given.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = QByteArray::number(port);
    const int gai = ::getaddrinfo(hostBytes.constData(), portBytes.constData(), &hints, &found);
    if (gai != 0 || !found) {
        result.error = QStringLiteral("cannot find %1: %2").arg(host, QString::fromLocal8Bit(gai_strerror(gai)));
        return result;
    }
    int chosen = -1;
    QString connectError;
    // Each address is tried until one connects; connectError keeps only the last failure's reason
    // for the message.
    for (addrinfo* a = found; a && chosen < 0; a = a->ai_next) {
        Fd s(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (s.get() < 0) continue;
        // A non-blocking connect normally returns EINPROGRESS. Completion shows up as the socket
        // becoming writable, and then SO_ERROR tells whether it worked.
        if (::connect(s.get(), a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            connectError = errnoText(errno);
            continue;
        }
        short revents = 0;
        const int w = waitFor(s.get(), POLLOUT, limits.connectMs, limits, &revents);
        if (w <= 0) {
            connectError = w == -2 ? QStringLiteral("stopped") : QStringLiteral("no answer");
            continue;
        }
        int soError = 0;
        socklen_t len = sizeof soError;
        if (::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
            connectError = errnoText(soError ? soError : errno);
            continue;
        }
        // release() stops this loop's Fd from closing the socket that connected; sock takes
        // ownership below.
        chosen = s.release();
    }
    ::freeaddrinfo(found);
    Fd sock(chosen);
    if (sock.get() < 0) {
        result.error = QStringLiteral("cannot reach %1: %2").arg(where, connectError);
        return result;
    }
    const int one = 1;
    ::setsockopt(sock.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

    if (!writeAll(sock.get(), data, true, limits, result, where)) return result;
    // The status question has to be written, so it is asked before the write side is shut down.
    if (askStatus && !printerReportsNoError(sock.get(), true, limits, result, where)) return result;

    // Our side is done; the printer ends the connection once it has read
    // everything. Whatever it still says is read and passed over.
    ::shutdown(sock.get(), SHUT_WR);
    // One deadline covers the whole drain, however much the printer still sends.
    QDeadlineTimer deadline(limits.closeMs);
    char sink[512];
    for (;;) {
        short revents = 0;
        const int w = waitFor(sock.get(), POLLIN, static_cast<int>(std::max<qint64>(0, deadline.remainingTime())),
                              limits, &revents);
        if (w <= 0) {
            result.error = w == -2 ? QStringLiteral("%1: stopped while the printer was reading").arg(where)
                                   : QStringLiteral("%1 did not finish reading the job").arg(where);
            return result;
        }
        const ssize_t n = ::recv(sock.get(), sink, sizeof sink, 0);
        if (n == 0) break;  // the printer closed its side: it has it all
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            result.error = QStringLiteral("%1 dropped the connection: %2").arg(where, errnoText(errno));
            return result;
        }
    }
    // Success is reported only after the printer has closed its side.
    result.ok = true;
    return result;
}

SendResult sendDevice(const QString& path, const QByteArray& data, bool askStatus, const SendLimits& limits)
{
    SendResult result;
    const QString where = QStringLiteral("the printer on %1").arg(path);
    const QByteArray name = QFile::encodeName(path);
    // Never blocks on opening: a FIFO or a port nobody serves refuses at once.
    const int flags = (askStatus ? O_RDWR : O_WRONLY) | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // O_RDWR is used only when the status answer must be read back from the same descriptor.
    Fd fd(::open(name.constData(), flags));
    if (fd.get() < 0) {
        result.error = QStringLiteral("cannot open %1: %2").arg(path, errnoText(errno));
        return result;
    }
    if (!writeAll(fd.get(), data, false, limits, result, where)) return result;
    if (askStatus && !printerReportsNoError(fd.get(), false, limits, result, where)) return result;
    // A device may report a failed flush only at close, so the job is not counted as printed until
    // reset() returns 0; the reason then comes from the errno that close set.
    if (fd.reset() != 0) {
        result.error = QStringLiteral("%1 did not take the end of the job: %2").arg(where, errnoText(errno));
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace tamzo::printing
