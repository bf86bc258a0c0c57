#pragma once
// The caller-ID settings of this user (application "RIZevevozu") and an order
// screen's receiver of the calls the caller-ID window broadcasts: one UDP
// datagram a record, the record's text without a line end.

#include "core/config_store.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

class QUdpSocket;

namespace tamzo::callerid {

// The per-user settings area of the caller-ID window and the order screens.
inline constexpr QStringView kSettingsApplication = u"RIZevevozu";
inline constexpr quint16 kDefaultPort = 6699;
// The largest datagram an order screen takes; larger ones are dropped.
inline constexpr qsizetype kMaxDatagram = 512;

// Where an order screen listens (section "ClientSettings"): listenAddress
// (empty: every IPv4 address of this machine), listenPort, listenLine ("All"
// = 0, or 1-8) and unitConnected (the unit is wired to this terminal).
struct ClientSettings {
    QString listenAddress;
    quint16 listenPort = kDefaultPort;
    int listenLine = 0;
    bool unitConnected = false;
};
// A value that is missing or out of range reads as its default.
ClientSettings readClientSettings(const ConfigStore& store);
// False when any value could not be written.
bool saveClientSettings(const ConfigStore& store, const ClientSettings& settings);

// The caller-ID window's settings (section "Settings").
struct ListenerSettings {
    bool logEnable = false;
    QString logFile;  // the raw log; defaultLogFile() when not set
    bool broadcastEnable = true;
    int broadcastPort = kDefaultPort;
    int commPort = 1;    // 1 to 4: /dev/ttyS0 to /dev/ttyS3
    QString commDevice;  // a device path; when set it wins over commPort
    QString broadcastAddress = QStringLiteral("255.255.255.255");

    // The serial device the unit is read from.
    QString devicePath() const;
};
// "callerid.log" in the program's data folder ($TAMZO_HOME, else
// $XDG_DATA_HOME/tamzo, else ~/.local/share/tamzo).
QString defaultLogFile();
// The device of a serial port number: 1 is /dev/ttyS0.
QString commPortDevice(int commPort);
// A value that is missing or out of range reads as its default.
ListenerSettings readListenerSettings(const ConfigStore& store);
// False when any value could not be written.
bool saveListenerSettings(const ConfigStore& store, const ListenerSettings& settings);

// An order screen's receiver: a UDP socket bound to the port (shared, so
// several programs on one machine and the window's own sending socket can use
// it). Each datagram of at most kMaxDatagram bytes is read as a record; the
// start of an inbound call on lines 1 to 8 with a number, on the line
// listened for (0: all), is signalled. Everything else is dropped.
class CallListener : public QObject {
    Q_OBJECT
public:
    explicit CallListener(QObject* parent = nullptr);
    ~CallListener() override;

    // Binds anew (an earlier binding is closed first). False: errorString()
    // says why, and nothing is received.
    bool listen(const QHostAddress& address, quint16 port, int lineFilter = 0);
    bool listen(const ClientSettings& settings);
    QString errorString() const;
    // The port bound (the one chosen by the system when 0 was asked for); 0
    // when not listening.
    quint16 port() const;

signals:
    void lineCalled(int line, const QString& number);

private:
    void readDatagrams();

    QUdpSocket* socket_ = nullptr;
    int lineFilter_ = 0;
    QString error_;
};

}  // namespace tamzo::callerid
