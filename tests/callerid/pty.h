#pragma once
// A pseudo-terminal pair standing in for the caller-ID unit: the program opens
// the slave's path as its serial device; the test writes the unit's text into
// the master and reads what the program sent to the unit.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtTest/QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace tamzo::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
        path_ = QString::fromLocal8Bit(name);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return !path_.isEmpty(); }
    // The device path the program opens.
    const QString& path() const { return path_; }

    // The unit sends text.
    bool write(const QByteArray& bytes) const
    {
        return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // What the program has sent to the unit so far (events run while waiting
    // until `until` holds for it, at most `seconds`).
    template <typename Until>
    QByteArray readUntil(Until until, int seconds = 10)
    {
        (void)QTest::qWaitFor(
            [&] {
                drain();
                return until(received_);
            },
            seconds * 1000);
        return received_;
    }
    QByteArray readUntilSize(qsizetype size)
    {
        return readUntil([size](const QByteArray& r) { return r.size() >= size; });
    }
    void forget() { received_.clear(); }

private:
    void drain()
    {
        char buffer[256];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            received_.append(buffer, n);
        }
    }

    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QByteArray received_;
};

}  // namespace tamzo::test
