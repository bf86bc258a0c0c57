#pragma once
// The caller-ID unit on its serial port (9600 baud, 8 data bits, no parity,
// one stop bit) and the broadcast of its records on the network.
//
// CallerIdUnit reads whatever arrives, cuts it into lines (RecordSplitter) and
// hands out each complete line alone and in order, with its record and fields;
// characters the splitter drops are reported as noise. Commands to the unit
// are single characters: "V" (the unit answers with its version and
// settings), the setting letters, keys typed by the user.
//
// CallBroadcaster sends one UDP datagram a record (its text as Latin-1, no
// line end) from a socket of its own on an ephemeral port, so an order
// screen's listener on the same machine and port receives it.

#include "callerid/service/records.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

class QSerialPort;
class QUdpSocket;

namespace tamzo::callerid {

class CallerIdUnit : public QObject {
    Q_OBJECT
public:
    explicit CallerIdUnit(QObject* parent = nullptr);
    ~CallerIdUnit() override;

    // Opens the device (a full path: /dev/ttyS0, a pseudo-terminal); an open
    // port is closed first. False: errorString() says why.
    bool open(const QString& devicePath);
    void close();
    bool isOpen() const;
    QString devicePath() const { return devicePath_; }
    QString errorString() const { return error_; }

    // Writes characters to the unit. False when the port is not open or the
    // write was refused (errorString() says why); true means the characters
    // were handed to the port, which writes them as the event loop runs.
    bool send(QByteArrayView characters);

signals:
    // One complete line: as it arrived (CR LF included), as a record, read.
    void lineReceived(const QByteArray& raw, const QString& record, const tamzo::callerid::CallRecord& call);
    // Characters dropped because no line end came within the limit.
    void noiseDropped(const QByteArray& noise);
    // A failure while open (a write refused, the device gone); the port is
    // closed when it can no longer be used.
    void failed(const QString& message);

private:
    void readWaiting();

    QSerialPort* port_ = nullptr;
    RecordSplitter splitter_;
    QString devicePath_;
    QString error_;
};

class CallBroadcaster : public QObject {
    Q_OBJECT
public:
    explicit CallBroadcaster(QObject* parent = nullptr);
    ~CallBroadcaster() override;

    void setTarget(const QHostAddress& address, quint16 port);
    QHostAddress address() const { return address_; }
    quint16 port() const { return port_; }

    // Makes the sending socket (an ephemeral port); false when it cannot
    // be made (errorString() says why). send() makes it when needed.
    bool prepare();
    // One datagram of the record's text. False when it could not be sent
    // (errorString() says why).
    bool send(const QString& record);
    QString errorString() const { return error_; }

private:
    QUdpSocket* socket_ = nullptr;
    QHostAddress address_{QHostAddress::Broadcast};
    quint16 port_ = 6699;
    QString error_;
};

}  // namespace tamzo::callerid
