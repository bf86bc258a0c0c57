/*
 * Implements the fault proxy with one accepting thread and one carrier thread per connection. The
 * carrier forwards bytes both ways, records what the client sent, and runs the armed action once
 * on the first client chunk that holds the marker. Shared state is either atomics or guarded by
 * mutex_. The destructor raises stopping_ and joins every thread before closing the sockets. The
 * carriers only shut their sockets down and never close them.
 */
#include "faults/proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace tamzo::test {

namespace {

// Repeats send until every byte is out, resuming after EINTR. MSG_NOSIGNAL turns a write to a
// closed peer into an error instead of SIGPIPE. Returns false on any error or a zero-byte send.
bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// What the server sends within a moment of the first byte: its answer to one
// message (the last part of an answer is ReadyForQuery, 'Z').
std::string readAnswer(int server)
{
    std::string answer;
    char buffer[65536];
    // Waits up to 10 s for the first bytes of the answer, then 2 s for each later part.
    int wait = 10000;
    for (;;) {
        pollfd p{server, POLLIN, 0};
        if (::poll(&p, 1, wait) <= 0) break;
        const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
        // ReadyForQuery is 'Z', length 5, and the status byte: the answer ends there.
        if (answer.size() >= 6 && answer[answer.size() - 6] == 'Z') break;
        wait = 2000;
    }
    return answer;
}

}  // namespace

// Binds the listener to loopback with port 0 so the kernel picks a free port, and getsockname then
// reads that port into port_.
FaultProxy::FaultProxy(int targetPort) : target_(targetPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The accepting thread starts last, once the listener and port_ are ready.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy()
{
    // stopping_ is set first so that every loop, each polling at most 100 ms at a time, sees it
    // and returns. The acceptor is joined before the carriers so carriers_ no longer grows while
    // it is being walked.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    for (auto& t : carriers_) t.join();
    std::lock_guard lock(mutex_);
    for (int fd : sockets_) ::close(fd);
}

void FaultProxy::arm(const std::string& marker, Action action)
{
    std::lock_guard lock(mutex_);
    marker_ = marker;
    action_ = action;
    // Clearing fired_ lets a newly armed trap fire once more.
    fired_ = false;
}

void FaultProxy::cutAll()
{
    // Each carrier compares this counter with the value it saw on starting and closes both sides
    // when they differ.
    ++cutGeneration_;
    // The carriers notice within their poll interval; wait until they have.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

int FaultProxy::seen(const std::string& text) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& bytes : clientBytes_)
        for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + text.size())) ++n;
    return n;
}

void FaultProxy::acceptLoop()
{
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 100 ms bound lets the loop notice stopping_ without a connection arriving.
        if (::poll(&p, 1, 100) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        // A refused connection is closed at once and is not counted in connections_.
        if (refusing_) {
            ::close(client);
            continue;
        }
        ++connections_;
        {
            std::lock_guard lock(mutex_);
            sockets_.push_back(client);
        }
        // With no target, the accepted socket stays open in sockets_ until the destructor and is
        // never read.
        if (target_ == 0) continue;  // accepted, never answered
        carriers_.emplace_back([this, client] { carry(client); });
    }
}

void FaultProxy::carry(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(target_));
    int yes = 1;
    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // The index stays valid as other carriers append to clientBytes_, while a reference into the
    // vector might not.
    size_t slot = 0;
    {
        std::lock_guard lock(mutex_);
        sockets_.push_back(server);
        slot = clientBytes_.size();
        clientBytes_.emplace_back();
    }
    // Taken before connecting, so a cutAll from this point on ends this connection.
    const int generation = cutGeneration_;
    bool frozen = false;
    const auto closeBoth = [&] {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(server, SHUT_RDWR);
    };
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        closeBoth();
        return;
    }
    char buffer[65536];
    while (!stopping_) {
        if (cutGeneration_ != generation) {
            closeBoth();
            return;
        }
        // A frozen carrier reads nothing and keeps both sockets open. It still ends on stopping_
        // or on a cut.
        if (frozen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(p, 2, 100) <= 0) continue;
        // Server bytes are forwarded before client bytes. A hang-up or error also sets revents,
        // and recv then returns zero or less, which ends the connection.
        if (p[1].revents) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0 || !sendAll(client, buffer, static_cast<size_t>(n))) {
                closeBoth();
                return;
            }
        }
        if (p[0].revents) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closeBoth();
                return;
            }
            const std::string chunk(buffer, static_cast<size_t>(n));
            Action action = Action::None;
            {
                std::lock_guard lock(mutex_);
                clientBytes_[slot] += chunk;
                // The trap fires only once across all connections. It is checked inside the lock
                // so that two carriers cannot both claim it.
                if (action_ != Action::None && !fired_ && chunk.find(marker_) != std::string::npos) {
                    action = action_;
                    fired_ = true;
                }
            }
            switch (action) {
            case Action::CutBefore: closeBoth(); return;
            case Action::DropAnswer:
                if (sendAll(server, chunk.data(), chunk.size())) readAnswer(server);
                closeBoth();
                return;
            case Action::CutAfterAnswer:
                if (sendAll(server, chunk.data(), chunk.size())) {
                    const std::string answer = readAnswer(server);
                    sendAll(client, answer.data(), answer.size());
                }
                closeBoth();
                return;
            // The chunk has already gone to the server, so continue skips the normal forwarding
            // below and the next turn sees frozen set.
            case Action::Freeze:
                sendAll(server, chunk.data(), chunk.size());
                frozen = true;
                continue;
            case Action::None: break;
            }
            if (!sendAll(server, chunk.data(), chunk.size())) {
                closeBoth();
                return;
            }
        }
    }
    // Reached only when stopping_ ends the loop.
    closeBoth();
}

}  // namespace tamzo::test
