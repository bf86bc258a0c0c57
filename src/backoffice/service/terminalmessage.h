#pragma once
// Messages between terminals: "Send Message To A Terminal" sends one UDP
// datagram to the named computer, and every running TAMZO receives them on
// the back office's message port and shows the text as plain text.
//
// A datagram is "TAMZO-MESSAGE" LF, the sender's computer name LF, then the
// text in UTF-8. Only datagrams from this machine and the local network
// (private, link-local and unique-local addresses) are taken; the text is cut
// to kMaxMessageLength characters and control characters but line ends and
// tabs are dropped.

#include "core/config_store.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <optional>

class QUdpSocket;

namespace tamzo::backoffice {

// The back office's machine settings; "MESSAGE PORT" is the port messages
// are sent to and received on.
inline constexpr QStringView kBackOfficeKey = u"Software\\KELDO\\TAMZOPOS\\POS\\BACKOFFICE";
inline constexpr quint16 kDefaultMessagePort = 6700;
inline constexpr qsizetype kMaxMessageLength = 500;
// Larger datagrams are dropped unread.
inline constexpr qsizetype kMaxMessageDatagram = 4096;

// The message port; a value that is missing or no port number reads as 6700.
quint16 messagePort(const ConfigStore& config);

struct TerminalMessage {
    QString sender;        // the computer name the datagram gives (checked), or empty
    QHostAddress address;  // where it came from
    QString text;

    // "Message from NAME (ADDRESS)", or "Message from ADDRESS" without a name:
    // the name is the sender's own claim, the address what the network says.
    QString title() const;
};

QByteArray encodeTerminalMessage(const QString& senderName, const QString& text);
// None for a datagram that is not a message or comes from outside the local
// network.
std::optional<TerminalMessage> decodeTerminalMessage(const QByteArray& datagram, const QHostAddress& from);
// This machine, or the private, link-local and unique-local ranges.
bool isLocalNetworkAddress(const QHostAddress& address);

// Receives messages on a UDP port (shared, so the back office of several
// programs on one machine may listen).
class MessageReceiver : public QObject {
    Q_OBJECT
public:
    explicit MessageReceiver(QObject* parent = nullptr);
    ~MessageReceiver() override;
    // False: errorString() says why, and nothing is received.
    bool listen(const QHostAddress& address, quint16 port);
    QString errorString() const { return error_; }
    quint16 port() const;

signals:
    void received(const tamzo::backoffice::TerminalMessage& message);

private:
    void readDatagrams();
    QUdpSocket* socket_ = nullptr;
    QString error_;
};

// Sends a message: the computer's name is looked up without blocking, then one
// datagram goes to its first address. sent() means the datagram left this
// machine (UDP says nothing of its arrival); failed() says why it did not.
class MessageSender : public QObject {
    Q_OBJECT
public:
    explicit MessageSender(QObject* parent = nullptr);
    ~MessageSender() override;
    // senderName: this computer's name, carried in the datagram.
    void send(const QString& computer, quint16 port, const QString& senderName, const QString& text);

signals:
    void sent(const QString& computer);
    void failed(const QString& computer, const QString& reason);

private:
    QUdpSocket* socket_ = nullptr;
};

}  // namespace tamzo::backoffice
