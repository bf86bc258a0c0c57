#pragma once
// A fake ESC/POS printer on a loopback port, served on threads of its own so
// that a sender waiting for it to finish reading is answered.

#include "printing/transport.h"

#include <QtCore/QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tamzo::printing::test {

// A printer on a loopback port. What it does with each connection is its mode
// at the moment the connection comes.
class FakePrinter {
public:
    enum class Mode {
        Prints,          // reads everything, closes once the sender has closed
        NeverReads,      // accepts and never reads nor closes
        ClosesAfter16,   // reads 16 bytes and drops the connection
        AnswersStatus,   // as Prints, and answers "DLE EOT 2" with statusByte
        SilentOnStatus,  // as Prints, but never answers the status question
    };

    // On a port of its own, or on the port given (a printer that comes back).
    explicit FakePrinter(int port = 0)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakePrinter()
    {
        stop_ = true;
        thread_.join();
        for (std::thread& t : connections_) t.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    void setMode(Mode mode, unsigned char statusByte = 0x12)
    {
        mode_ = mode;
        status_ = statusByte;
    }
    // Everything printed so far (connections that ended cleanly).
    QByteArray printed()
    {
        std::lock_guard lock(mutex_);
        return printed_;
    }
    // Waits (bounded) until something containing `text` was printed.
    bool waitFor(const QByteArray& text, int ms = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (printed().contains(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

private:
    void serve()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            const Mode mode = mode_;
            const unsigned char status = status_;
            connections_.emplace_back([this, fd, mode, status] { handle(fd, mode, status); });
        }
    }

    void handle(int fd, Mode mode, unsigned char status)
    {
        QByteArray got;
        char buf[4096];
        bool answered = false;
        while (!stop_) {
            if (mode == Mode::NeverReads) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const size_t want = mode == Mode::ClosesAfter16 ? static_cast<size_t>(16 - got.size()) : sizeof buf;
            const ssize_t n = ::recv(fd, buf, want, 0);
            if (n <= 0) break;
            got.append(buf, static_cast<qsizetype>(n));
            if (mode == Mode::ClosesAfter16 && got.size() >= 16) {
                // Drop with unread data waiting: the sender sees a reset.
                ::close(fd);
                return;
            }
            if (mode == Mode::AnswersStatus && !answered && got.endsWith(::tamzo::printing::statusQuery())) {
                answered = true;
                ::send(fd, &status, 1, MSG_NOSIGNAL);
            }
        }
        if (!stop_) {
            std::lock_guard lock(mutex_);
            printed_ += got;
        }
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<Mode> mode_{Mode::Prints};
    std::atomic<unsigned char> status_{0x12};
    std::thread thread_;
    std::vector<std::thread> connections_;  // touched by the serving thread only until the end
    std::mutex mutex_;
    QByteArray printed_;
};

}  // namespace tamzo::printing::test
