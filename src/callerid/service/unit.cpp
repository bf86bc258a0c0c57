/*
 * Runs the caller-ID unit's serial link and the network broadcast of its records. CallerIdUnit
 * opens the port at 9600 8N1, passes whatever arrives through its RecordSplitter, and emits each
 * complete line with its record text and parsed fields. Failures are kept in error_ for
 * errorString(). CallBroadcaster binds its UDP socket the first time it is needed and sends one
 * Latin-1 datagram per record to the target address and port.
 */
#include "callerid/service/unit.h"

#include <QtNetwork/QUdpSocket>
#include <QtSerialPort/QSerialPort>

#include <utility>

namespace tamzo::callerid {

CallerIdUnit::CallerIdUnit(QObject* parent) : QObject(parent) {}

CallerIdUnit::~CallerIdUnit()
{
    close();
}

bool CallerIdUnit::open(const QString& devicePath)
{
    // Closing first disconnects the old port's signals. Resetting the splitter keeps a half line
    // from the earlier device from being joined to the new device's first line.
    close();
    devicePath_ = devicePath;
    splitter_ = RecordSplitter();
    auto* port = new QSerialPort(this);
    port->setPortName(devicePath);
    const bool opened = port->open(QIODevice::ReadWrite);
    // The && chain tries the settings only on an opened port and stops at the first setter that
    // fails. The message then says whether opening or configuring went wrong.
    const bool configured = opened && port->setBaudRate(QSerialPort::Baud9600) &&
                            port->setDataBits(QSerialPort::Data8) && port->setParity(QSerialPort::NoParity) &&
                            port->setStopBits(QSerialPort::OneStop) && port->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        error_ = QStringLiteral("Caller ID: the serial port %1 cannot be %2: %3")
                     .arg(devicePath, opened ? QStringLiteral("set to 9600 8N1") : QStringLiteral("opened"),
                          port->errorString());
        // The port is not yet in port_, so it is closed and deleted here with nothing connected to
        // it.
        port->close();
        delete port;
        return false;
    }
    error_.clear();
    port_ = port;
    connect(port_, &QSerialPort::readyRead, this, &CallerIdUnit::readWaiting);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A NoError report is not a failure, and a null port_ means the port was already closed.
        if (error == QSerialPort::NoError || !port_) return;
        error_ = QStringLiteral("Caller ID: serial port %1: %2").arg(devicePath_, port_->errorString());
        port_->clearError();
        // A device that went away (unplugged, the other end of a
        // pseudo-terminal closed) cannot be read any more.
        const bool gone = error == QSerialPort::ResourceError;
        const QString message = error_;
        if (gone) close();
        emit failed(message);
    });
    return true;
}

void CallerIdUnit::close()
{
    if (!port_) return;
    // port_ is cleared before anything else, so readWaiting and the error handler return early.
    // deleteLater is needed because close() can run inside the port's own errorOccurred emission.
    QSerialPort* port = std::exchange(port_, nullptr);
    port->disconnect(this);
    port->close();
    port->deleteLater();
}

bool CallerIdUnit::isOpen() const
{
    return port_ && port_->isOpen();
}

bool CallerIdUnit::send(QByteArrayView characters)
{
    if (!isOpen()) {
        error_ = QStringLiteral("Caller ID: the serial port is not open; \"%1\" was not sent")
                     .arg(QString::fromLatin1(characters));
        return false;
    }
    // A write that takes fewer bytes than were given counts as a failure.
    if (port_->write(characters.data(), characters.size()) != characters.size()) {
        error_ = QStringLiteral("Caller ID: \"%1\" could not be written to %2: %3")
                     .arg(QString::fromLatin1(characters), devicePath_, port_->errorString());
        return false;
    }
    return true;
}

void CallerIdUnit::readWaiting()
{
    if (!port_) return;
    const QByteArray waiting = port_->readAll();
    // The splitter keeps an unfinished line between calls, so a record split across several
    // readyRead signals is still emitted whole.
    const RecordSplitter::Output out = splitter_.feed(waiting);
    if (!out.noise.isEmpty()) emit noiseDropped(out.noise);
    for (const QByteArray& line : out.lines) {
        const QString record = recordText(line);
        emit lineReceived(line, record, parseRecord(record));
    }
}

CallBroadcaster::CallBroadcaster(QObject* parent) : QObject(parent) {}

CallBroadcaster::~CallBroadcaster() = default;

void CallBroadcaster::setTarget(const QHostAddress& address, quint16 port)
{
    address_ = address;
    port_ = port;
}

bool CallBroadcaster::prepare()
{
    // The socket is made once and reused for every later send.
    if (socket_) return true;
    auto* socket = new QUdpSocket(this);
    // An ephemeral port of its own: the broadcast port stays free for the
    // listeners of this machine.
    if (!socket->bind(QHostAddress::AnyIPv4, 0)) {
        error_ = QStringLiteral("Caller ID: no socket for the broadcast: %1").arg(socket->errorString());
        delete socket;
        return false;
    }
    socket_ = socket;
    return true;
}

bool CallBroadcaster::send(const QString& record)
{
    // Port 0 means no target has been set.
    if (port_ == 0) {
        error_ = QStringLiteral("Caller ID: no broadcast port is set");
        return false;
    }
    if (!prepare()) return false;
    const QByteArray datagram = record.toLatin1();
    if (socket_->writeDatagram(datagram, address_, port_) != datagram.size()) {
        error_ = QStringLiteral("Caller ID: the broadcast to %1 port %2 failed: %3")
                     .arg(address_.toString())
                     .arg(port_)
                     .arg(socket_->errorString());
        return false;
    }
    // The error is cleared on success, so errorString() describes only the latest send.
    error_.clear();
    return true;
}

}  // namespace tamzo::callerid
