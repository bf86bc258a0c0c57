/*
 * Encodes, decodes, sends and receives the one-datagram messages between terminals. The encoder
 * and decoder share the header and the name and text checks in terminalmessage_detail, so text is
 * cleaned on both ends and a name that fails isComputerName travels or shows as empty.
 * MessageSender looks up the computer name without blocking and writes one datagram from its own
 * socket. MessageReceiver binds a fresh socket on each listen and emits received for every pending
 * datagram that decodes.
 */
#include "backoffice/service/terminalmessage.h"

#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

namespace tamzo::backoffice {

namespace terminalmessage_detail {

constexpr char kMagic[] = "TAMZO-MESSAGE\n";

// A computer name as DNS and NetBIOS write them; anything else is not shown.
bool isComputerName(const QString& name)
{
    // Names are refused when empty, over 63 characters, or holding any character besides ASCII
    // letters, digits, '-', '.' and '_'.
    if (name.isEmpty() || name.size() > 63) return false;
    for (const QChar c : name) {
        const bool fine = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'.' || c == u'_';
        if (!fine) return false;
    }
    return true;
}

// Line ends as LF, other control characters dropped, cut to the longest text.
QString cleanText(const QString& raw)
{
    QString text = raw;
    // CRLF is replaced first so that it becomes a single LF, then any lone CR: "a\r\nb\rc" becomes
    // "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        // LF and tab are kept although they are control characters.
        if (c == u'\n' || c == u'\t' || !(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format))
            clean.append(c);
        // Only kept characters count toward kMaxMessageLength, so dropped controls do not shorten
        // the text.
        if (clean.size() == kMaxMessageLength) break;
    }
    return clean;
}

}  // namespace terminalmessage_detail

quint16 messagePort(const ConfigStore& config)
{
    bool ok = false;
    const int port = config.readText(kBackOfficeKey.toString(), QStringLiteral("MESSAGE PORT")).trimmed().toInt(&ok);
    // A missing value, non-numeric text, 0, a negative number or anything above 65535 gives
    // kDefaultMessagePort.
    return ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : kDefaultMessagePort;
}

QString TerminalMessage::title() const
{
    const QString where = address.toString();
    if (sender.isEmpty()) return QStringLiteral("Message from ") + where;
    return QStringLiteral("Message from %1 (%2)").arg(sender, where);
}

bool isLocalNetworkAddress(const QHostAddress& address)
{
    bool isV4 = false;
    // An IPv4-mapped IPv6 address converts here, so it is checked against the IPv4 ranges.
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        const QHostAddress a(v4);
        // Loopback, the three private ranges, and link-local.
        for (const auto& [net, bits] :
             {std::pair{"127.0.0.0", 8}, {"10.0.0.0", 8}, {"172.16.0.0", 12}, {"192.168.0.0", 16}, {"169.254.0.0", 16}})
            if (a.isInSubnet(QHostAddress(QString::fromLatin1(net)), bits)) return true;
        return false;
    }
    return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast();
}

QByteArray encodeTerminalMessage(const QString& senderName, const QString& text)
{
    using namespace terminalmessage_detail;
    const QString name = isComputerName(senderName) ? senderName : QString();
    return QByteArray(kMagic) + name.toUtf8() + '\n' + cleanText(text).toUtf8();
}

std::optional<TerminalMessage> decodeTerminalMessage(const QByteArray& datagram, const QHostAddress& from)
{
    using namespace terminalmessage_detail;
    // Oversized datagrams and those without the header are refused before the sender is looked at.
    if (datagram.size() > kMaxMessageDatagram || !datagram.startsWith(kMagic)) return std::nullopt;
    if (!isLocalNetworkAddress(from)) return std::nullopt;
    // sizeof kMagic counts the closing NUL, hence the -1 that skips just the header text.
    const QByteArray rest = datagram.mid(qsizetype(sizeof kMagic) - 1);
    const qsizetype end = rest.indexOf('\n');
    // Without the LF after the name, the datagram is not taken as a message.
    if (end < 0) return std::nullopt;
    TerminalMessage message;
    const QString name = QString::fromUtf8(rest.left(end));
    message.sender = isComputerName(name) ? name : QString();
    bool isV4 = false;
    const quint32 v4 = from.toIPv4Address(&isV4);
    // A mapped IPv6 sender is stored as its plain IPv4 address, which is the form title() shows.
    message.address = isV4 ? QHostAddress(v4) : from;
    message.text = cleanText(QString::fromUtf8(rest.mid(end + 1)));
    return message;
}

MessageReceiver::MessageReceiver(QObject* parent) : QObject(parent) {}

MessageReceiver::~MessageReceiver() = default;

bool MessageReceiver::listen(const QHostAddress& address, quint16 port)
{
    // A second listen drops the earlier socket, so only one binding is open at a time.
    delete socket_;
    socket_ = new QUdpSocket(this);
    // ShareAddress lets several programs on one machine bind the same port.
    if (!socket_->bind(address, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        error_ = QStringLiteral("The message port %1 cannot be opened: %2").arg(port).arg(socket_->errorString());
        delete socket_;
        socket_ = nullptr;
        return false;
    }
    error_.clear();
    // Connected only after a successful bind; a failed listen leaves socket_ null and port() at 0.
    connect(socket_, &QUdpSocket::readyRead, this, &MessageReceiver::readDatagrams);
    return true;
}

quint16 MessageReceiver::port() const
{
    return socket_ ? socket_->localPort() : 0;
}

void MessageReceiver::readDatagrams()
{
    while (socket_ && socket_->hasPendingDatagrams()) {
        // Asks for one byte more than the limit, so a datagram over the limit comes back longer
        // than kMaxMessageDatagram and decode refuses it.
        const QNetworkDatagram datagram = socket_->receiveDatagram(kMaxMessageDatagram + 1);
        if (auto message = decodeTerminalMessage(datagram.data(), datagram.senderAddress())) emit received(*message);
    }
}

MessageSender::MessageSender(QObject* parent) : QObject(parent), socket_(new QUdpSocket(this)) {}

MessageSender::~MessageSender() = default;

void MessageSender::send(const QString& computer, quint16 port, const QString& senderName, const QString& text)
{
    // Encoded once before the lookup; the lambda keeps its own copy of the bytes, the port and the
    // name.
    const QByteArray datagram = encodeTerminalMessage(senderName, text);
    QHostInfo::lookupHost(computer, this, [this, computer, port, datagram](const QHostInfo& info) {
        const QList<QHostAddress> addresses = info.addresses();
        if (info.error() != QHostInfo::NoError || addresses.isEmpty()) {
            emit failed(computer, QStringLiteral("The computer %1 cannot be found.").arg(computer));
            return;
        }
        // Takes the first IPv4 address in the list, or the first address of any kind when there is
        // no IPv4 one.
        QHostAddress to = addresses.front();
        for (const QHostAddress& a : addresses)
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                to = a;
                break;
            }
        // A failed write (-1) or a short write reports failed with the socket's error text.
        if (socket_->writeDatagram(datagram, to, port) != datagram.size()) {
            emit failed(
                computer,
                QStringLiteral("The message could not be sent to %1: %2").arg(computer, socket_->errorString()));
            return;
        }
        emit sent(computer);
    });
}

}  // namespace tamzo::backoffice
