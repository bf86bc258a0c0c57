/*
 * Serves a fake card-payment endpoint over HTTP or TLS on loopback. `accept()` wires each socket.
 * `read()` gathers bytes in socket properties until the headers and a Content-Length body are
 * complete. `handle()` records the request, books it in the ledger through `book()`, tells the
 * `onRequest_` hook and writes the reply chosen by `answer_`. The decline settings and the ledger
 * are shared by every connection, so earlier requests decide how a repeat is answered.
 */
#include "common/fakecardservice.h"

#include <QtCore/QFile>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>

namespace tamzo::test {

namespace {

// A request that grows past 1 MiB without completing aborts its connection.
constexpr qsizetype kMaxRequestBytes = 1024 * 1024;

// What has arrived on a connection is kept in these properties of its socket.
const char* const kBuffer = "fakeCardServiceBuffer";
// Once set, later bytes on that socket are read and discarded, so each connection gets at most one
// answer.
const char* const kAnswered = "fakeCardServiceAnswered";

QString certificateDir()
{
    // The folder comes from a string macro that must be defined at compile time.
    return QStringLiteral(TAMZO_CARD_CERT_DIR);
}

// Returns the text between the first `<name>` and the next `</name>`, or empty when either tag is
// missing. For `<A>5</A>`, `element(xml, "A")` gives "5". A tag with attributes is not matched.
QByteArray element(const QByteArray& xml, const char* name)
{
    const QByteArray open = QByteArray("<") + name + '>';
    const QByteArray close = QByteArray("</") + name + '>';
    const qsizetype from = xml.indexOf(open);
    if (from < 0) return {};
    const qsizetype start = from + open.size();
    const qsizetype end = xml.indexOf(close, start);
    return end < 0 ? QByteArray() : xml.mid(start, end - start);
}

// Escapes &, <, > and " so the values can sit inside XML elements.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// With `withLength` false the body's size is not stated, and because of `Connection: close` the
// client can only find the end when the connection closes. A 10-byte body otherwise gets
// "Content-Length: 10".
QByteArray response(const QByteArray& statusLine, const QByteArray& body, const QByteArray& extraHeaders = {},
                    bool withLength = true)
{
    QByteArray out = "HTTP/1.1 " + statusLine + "\r\nContent-Type: text/xml; charset=utf-8\r\n" + extraHeaders;
    if (withLength) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + body;
}

}  // namespace

QString cardServiceCertificate()
{
    return certificateDir() + QStringLiteral("/service.pem");
}

QString wrongCardServiceCertificate()
{
    return certificateDir() + QStringLiteral("/wrong.pem");
}

// If a certificate or key cannot be read, the constructor returns before creating a server.
// `listening()` is then false and `port()` is 0.
FakeCardService::FakeCardService(Tls tls, quint16 port) : tls_(tls)
{
    if (tls == Tls::None) {
        server_ = std::make_unique<QTcpServer>();
    } else {
        const QString name = tls == Tls::Service ? QStringLiteral("service") : QStringLiteral("wrong");
        QFile keyFile(certificateDir() + u'/' + name + QStringLiteral(".key"));
        const QList<QSslCertificate> certificates =
            QSslCertificate::fromPath(certificateDir() + u'/' + name + QStringLiteral(".pem"));
        if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
            listenError_ = QStringLiteral("the test certificate %1 could not be read").arg(name);
            return;
        }
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(certificates.first());
        conf.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
        // VerifyNone: clients are not asked for a certificate of their own.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto ssl = std::make_unique<QSslServer>();
        ssl->setSslConfiguration(conf);
        server_ = std::move(ssl);
    }
    // One signal can stand for several queued connections, so all of them are drained.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (server_->hasPendingConnections()) accept(server_->nextPendingConnection());
    });
    if (!server_->listen(QHostAddress::LocalHost, port)) listenError_ = server_->errorString();
}

FakeCardService::~FakeCardService()
{
    // The sockets are the server's children and go with it.
    server_.reset();
}

bool FakeCardService::listening() const
{
    return server_ && server_->isListening();
}

QString FakeCardService::listenError() const
{
    return listenError_;
}

quint16 FakeCardService::port() const
{
    return server_ ? server_->serverPort() : 0;
}

// The TLS form has no scheme and no trailing slash.
QString FakeCardService::address() const
{
    return tls_ == Tls::None ? QStringLiteral("http://127.0.0.1:%1/").arg(port())
                             : QStringLiteral("127.0.0.1:%1").arg(port());
}

// Only new connections are refused; sockets already accepted stay as they are.
void FakeCardService::stopListening()
{
    if (server_) server_->close();
}

// Only transactions booked afterwards are affected, because a repeat returns its recorded outcome.
void FakeCardService::setDeclining(bool declining, const QString& textResponse)
{
    declining_ = declining;
    declineText_ = textResponse;
}

// Declines only amounts strictly above `amount`; an equal amount is approved. There is no call
// that clears this again.
void FakeCardService::setDeclineAbove(Money amount)
{
    declineAboveSet_ = true;
    declineAbove_ = amount;
}

// Repeats add no ledger entry, so they are never counted twice.
int FakeCardService::charges() const
{
    return static_cast<int>(std::count_if(ledger_.begin(), ledger_.end(), [](const Entry& e) { return e.approved; }));
}

// Port 0 lets the system pick a free port. Closing the probe leaves nothing listening there.
// Returns 0 if the probe cannot listen.
quint16 FakeCardService::unusedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void FakeCardService::accept(QTcpSocket* socket)
{
    if (!socket) return;
    socket->setProperty(kBuffer, QByteArray());
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes that arrived before `readyRead` was connected would not trigger it, so they are read
    // now.
    if (socket->bytesAvailable() > 0) read(socket);
}

// The header block is split on '\n', so each line keeps its '\r' until `trimmed()`. A missing or
// non-numeric Content-Length counts as 0, and the last such header wins. For example, with headers
// ending at index 100 the body starts at 104; a length of 20 waits until the buffer holds 124
// bytes. Bytes past the body are dropped.
void FakeCardService::read(QTcpSocket* socket)
{
    if (socket->property(kAnswered).toBool()) {
        socket->readAll();
        return;
    }
    const QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
    socket->setProperty(kBuffer, buffer);
    if (buffer.size() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QByteArray headerBlock = buffer.left(headerEnd);
    qsizetype length = 0;
    for (const QByteArray& line : headerBlock.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < length) return;
    socket->setProperty(kAnswered, true);
    socket->setProperty(kBuffer, QByteArray());
    handle(socket, headerBlock, buffer.mid(bodyStart, length));
}

// A request matching an earlier entry's invoice, code, card and amount returns that entry with
// `booked` false and adds nothing; `Override` skips this check. A Purchase that `Money` cannot
// parse is never "above", so only `declining_` decides. The codes use the entry's ordinal: the
// third booked entry gets "A00003" and "KbE0003". Declined entries also take an ordinal but carry
// no codes.
FakeCardService::Entry FakeCardService::book(const QByteArray& body, bool* booked)
{
    Entry entry;
    entry.invoice = QString::fromUtf8(element(body, "InvoiceNo"));
    entry.tranCode = QString::fromUtf8(element(body, "TranCode"));
    const QByteArray track2 = element(body, "Track2");
    // The card is taken from Track2 up to its '='; when Track2 is absent, AcctNo is used.
    entry.card = QString::fromUtf8(track2.isEmpty() ? element(body, "AcctNo") : track2.left(track2.indexOf('=')));
    entry.amount = QString::fromUtf8(element(body, "Purchase"));
    const bool duplicate = element(body, "Duplicate") == "Override";

    if (!duplicate) {
        const auto same = std::find_if(ledger_.begin(), ledger_.end(), [&](const Entry& e) {
            return e.invoice == entry.invoice && e.tranCode == entry.tranCode && e.card == entry.card &&
                   e.amount == entry.amount;
        });
        if (same != ledger_.end()) {
            *booked = false;
            return *same;
        }
    }
    const std::optional<Money> amount = Money::fromDecimal(entry.amount);
    const bool above = declineAboveSet_ && amount && *amount > declineAbove_;
    entry.approved = !declining_ && !above;
    const int n = static_cast<int>(ledger_.size()) + 1;
    if (entry.approved) {
        entry.textResponse = QStringLiteral("AP");
        entry.authCode = QStringLiteral("A%1").arg(n, 5, 10, QLatin1Char('0'));
        entry.acqRefData = QStringLiteral("KbE%1").arg(n, 4, 10, QLatin1Char('0'));
    } else {
        entry.textResponse = declineText_;
    }
    ledger_.push_back(entry);
    *booked = true;
    return entry;
}

QByteArray FakeCardService::replyBody(const Entry& e) const
{
    // Indented with TABs, as the setup window's display form expects replies.
    return "<?xml version=\"1.0\"?>\r\n<RStream>\r\n\t<CmdResponse>\r\n\t\t<CmdStatus>" +
           QByteArray(e.approved ? "Approved" : "Declined") + "</CmdStatus>\r\n\t\t<TextResponse>" +
           escaped(e.textResponse) + "</TextResponse>\r\n\t</CmdResponse>\r\n\t<TranResponse>\r\n\t\t<InvoiceNo>" +
           escaped(e.invoice) + "</InvoiceNo>\r\n\t\t<TranCode>" + escaped(e.tranCode) +
           "</TranCode>\r\n\t\t<Purchase>" + escaped(e.amount) + "</Purchase>\r\n\t\t<AuthCode>" + escaped(e.authCode) +
           "</AuthCode>\r\n\t\t<AcqRefData>" + escaped(e.acqRefData) +
           "</AcqRefData>\r\n\t</TranResponse>\r\n</RStream>\r\n";
}

// Bodies and headers are recorded before booking, so `requests()` counts repeats that the ledger
// does not. Only Normal reports the booked outcome; every other answer carries an approval
// whatever was booked.
void FakeCardService::handle(QTcpSocket* socket, const QByteArray& headerBlock, const QByteArray& body)
{
    bodies_.push_back(body);
    headers_.push_back(headerBlock);
    bool booked = false;
    const Entry entry = book(body, &booked);
    if (onRequest_) onRequest_(entry, booked);

    Entry approval = entry;
    approval.approved = true;
    approval.textResponse = QStringLiteral("AP");
    switch (answer_) {
    case Answer::Normal: socket->write(response("200 OK", replyBody(entry))); break;
    // Returns before `disconnectFromHost()`; Silent also returns there and leaves the client
    // waiting.
    case Answer::Close: socket->close(); return;
    case Answer::Silent: return;
    case Answer::Status500: socket->write(response("500 Internal Server Error", replyBody(approval))); break;
    case Answer::Redirect302:
        socket->write(response("302 Found", replyBody(approval), "Location: " + address().toUtf8() + "elsewhere\r\n"));
        break;
    case Answer::Oversize: {
        QByteArray padded = replyBody(approval);
        // The comment wrapper "<!-- " and " -->\r\n" is 11 bytes, so the padded body is exactly 70
        // × 1024 = 71680 bytes.
        padded += "<!-- " + QByteArray(70 * 1024 - padded.size() - 11, 'x') + " -->\r\n";
        socket->write(response("200 OK", padded, {}, false));
        break;
    }
    case Answer::TwoCmdStatus: {
        QByteArray twice = replyBody(approval);
        twice.replace("<CmdStatus>Approved</CmdStatus>",
                      "<CmdStatus>Approved</CmdStatus><CmdStatus>Approved</CmdStatus>");
        socket->write(response("200 OK", twice));
        break;
    }
    case Answer::Dtd: {
        QByteArray withDtd = replyBody(approval);
        withDtd.replace("<?xml version=\"1.0\"?>\r\n",
                        "<?xml version=\"1.0\"?>\r\n<!DOCTYPE RStream [<!ENTITY ok \"Approved\">]>\r\n");
        // The status text now comes only through the entity declared in the DOCTYPE.
        withDtd.replace("<CmdStatus>Approved</CmdStatus>", "<CmdStatus>&ok;</CmdStatus>");
        socket->write(response("200 OK", withDtd));
        break;
    }
    case Answer::Truncated: {
        const QByteArray whole = response("200 OK", replyBody(approval));
        // Cuts half the body, rounded down, from the end: a 401-byte body keeps 201 bytes, while
        // Content-Length still states 401.
        socket->write(whole.left(whole.size() - replyBody(approval).size() / 2));
        break;
    }
    }
    socket->disconnectFromHost();
}

}  // namespace tamzo::test
