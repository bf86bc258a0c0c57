#pragma once
// A loopback TCP proxy between the program and a PostgreSQL server that
// breaks connections on purpose. Every connection made to port() is carried
// to the server until the client sends bytes containing the trap's marker
// (an SQL text such as "COMMIT"); then the trap's action happens once:
//   CutBefore      the message is dropped and both sides are closed
//   DropAnswer     the message reaches the server, its answer is read and
//                  thrown away, then both sides are closed
//   CutAfterAnswer the message and its answer pass, then both sides are closed
//   Freeze         the message reaches the server, and nothing passes either
//                  way from then on; the sockets stay open (a frozen server)
// A proxy made with a null target is a port that accepts and never answers.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tamzo::test {

class FaultProxy {
public:
    enum class Action { None, CutBefore, DropAnswer, CutAfterAnswer, Freeze };

    // targetPort 0: accept and never answer.
    explicit FaultProxy(int targetPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }

    // Arms the trap for the next time any connection sends marker.
    void arm(const std::string& marker, Action action);
    bool fired() const { return fired_; }
    // Closes every connection now (a server that dropped them while idle).
    void cutAll();
    // While set, a new connection is closed as soon as it is made (a server
    // that is down).
    void refuseNew(bool on) { refusing_ = on; }
    int connections() const { return connections_; }
    // How many client messages containing text passed to the server (or were
    // dropped by CutBefore), over all connections.
    int seen(const std::string& text) const;

private:
    void acceptLoop();
    void carry(int client);

    int listener_ = -1;
    int port_ = 0;
    int target_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> fired_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> cutGeneration_{0};
    mutable std::mutex mutex_;
    std::string marker_;
    Action action_ = Action::None;
    std::vector<std::string> clientBytes_;  // what each connection sent, for seen()
    std::vector<int> sockets_;
    std::thread acceptor_;
    std::vector<std::thread> carriers_;
};

}  // namespace tamzo::test
