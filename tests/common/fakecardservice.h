#pragma once
// A card service for tests and demos: an HTTP/1.1 responder on a loopback
// port, plain or over TLS with the test certificates of cardcerts/. It reads
// each POSTed request, keeps a ledger (invoice, transaction code, card,
// amount, outcome) and answers as it is told. A request repeating an
// invoice's code, card and amount without <Duplicate>Override</Duplicate> is
// answered with the first outcome and charges nothing new. Runs in the thread
// that made it: a client waiting in a local event loop of the same thread is
// served.

#include "core/money.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace tamzo::test {

// The certificate the fake service presents (trust it as the client's CA
// file) and another one for the same names that nobody trusts.
QString cardServiceCertificate();
QString wrongCardServiceCertificate();

class FakeCardService : public QObject {
public:
    enum class Tls {
        None,     // plain HTTP: address() is http://127.0.0.1:PORT/
        Service,  // TLS with cardServiceCertificate(): address() is the bare 127.0.0.1:PORT
        Wrong     // TLS with wrongCardServiceCertificate()
    };
    // How a request is answered once it has been read (and booked).
    enum class Answer {
        Normal,        // 200 with the booked outcome
        Close,         // the connection closed, nothing answered
        Silent,        // nothing answered, the connection kept open
        Status500,     // 500 with an approval in the body
        Redirect302,   // 302 to another path, an approval in the body
        Oversize,      // 200 with an approval padded to 70 KiB, no length given
        TwoCmdStatus,  // 200 with two CmdStatus elements
        Dtd,           // 200 with a DOCTYPE declaring an entity
        Truncated      // 200 whose body stops halfway, the connection closed
    };

    struct Entry {
        QString invoice;
        QString tranCode;
        QString card;    // track 2's number or the keyed AcctNo
        QString amount;  // the Purchase text
        bool approved = false;
        QString textResponse;
        QString authCode;
        QString acqRefData;
    };

    // Listens on 127.0.0.1, on the given port or (0) one of the system's.
    explicit FakeCardService(Tls tls = Tls::None, quint16 port = 0);
    ~FakeCardService() override;
    FakeCardService(const FakeCardService&) = delete;
    FakeCardService& operator=(const FakeCardService&) = delete;

    bool listening() const;
    QString listenError() const;
    quint16 port() const;
    QString address() const;
    // Stops listening: later connections are refused.
    void stopListening();

    // New transactions are declined (with this TextResponse) instead of
    // approved; or declined only when the Purchase is above an amount.
    void setDeclining(bool declining, const QString& textResponse = QStringLiteral("DECLINED"));
    void setDeclineAbove(Money amount);
    void setAnswer(Answer answer) { answer_ = answer; }

    // Requests read whole, their bodies and header blocks as received.
    int requests() const { return static_cast<int>(bodies_.size()); }
    const std::vector<QByteArray>& bodies() const { return bodies_; }
    const std::vector<QByteArray>& headers() const { return headers_; }
    // The booked transactions (a repeat adds no entry) and how many of them
    // charged the card.
    const std::vector<Entry>& ledger() const { return ledger_; }
    int charges() const;

    // Told of every request read: its entry and whether it was new.
    void setOnRequest(std::function<void(const Entry&, bool booked)> onRequest) { onRequest_ = std::move(onRequest); }

    // A loopback port nothing listens on.
    static quint16 unusedPort();

private:
    void accept(QTcpSocket* socket);
    void read(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const QByteArray& headerBlock, const QByteArray& body);
    Entry book(const QByteArray& body, bool* booked);
    QByteArray replyBody(const Entry& entry) const;

    Tls tls_;
    std::unique_ptr<QTcpServer> server_;
    QString listenError_;
    Answer answer_ = Answer::Normal;
    bool declining_ = false;
    QString declineText_ = QStringLiteral("DECLINED");
    bool declineAboveSet_ = false;
    Money declineAbove_;
    std::vector<QByteArray> bodies_;
    std::vector<QByteArray> headers_;
    std::vector<Entry> ledger_;
    std::function<void(const Entry&, bool)> onRequest_;
};

}  // namespace tamzo::test
