/*
 * Reads and writes this user's caller-ID settings in the config store under kSettingsApplication,
 * in two sections: "ClientSettings" for the order screens and "Settings" for the caller-ID window.
 * Reads go through numberIn and textOr, so a missing or out-of-range value becomes the field's
 * default; saves write every value and report false if any write failed. CallListener binds a
 * shared UDP socket, and readDatagrams passes each datagram through recordText, parseRecord and
 * lineButtonCall, emitting lineCalled for calls on the line listened for.
 */
#include "callerid/service/listener.h"

#include "callerid/service/records.h"
#include "core/db/location.h"

#include <QtCore/QDir>
#include <QtNetwork/QUdpSocket>

namespace tamzo::callerid {

namespace listener_detail {

constexpr QStringView kClientSection = u"ClientSettings";
constexpr QStringView kSettingsSection = u"Settings";

QVariant userValue(const ConfigStore& store, QStringView section, const QString& name)
{
    // The invalid QVariant default lets numberIn and textOr tell a missing value from a stored
    // one.
    return store.get_user_setting(kSettingsApplication.toString(), section.toString(), name, QVariant());
}

// A whole number in [low, high], else the default.
int numberIn(const QVariant& value, int low, int high, int defaultValue)
{
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    // Surrounding spaces are ignored: " 7 " reads as 7, while "7.5" or "x" gives the default; both
    // bounds are inclusive.
    const int number = value.toString().trimmed().toInt(&ok);
    return ok && number >= low && number <= high ? number : defaultValue;
}

QString textOr(const QVariant& value, const QString& defaultValue)
{
    // Only a missing value gets the default; a stored empty string stays empty, and callers deal
    // with that themselves.
    return value.isValid() ? value.toString() : defaultValue;
}

bool saveAll(const ConfigStore& store, QStringView section, const std::vector<std::pair<QString, QVariant>>& values)
{
    bool all = true;
    for (const auto& [name, value] : values)
        all = store.save_user_setting(kSettingsApplication.toString(), section.toString(), name, value) && all;
    return all;
}

}  // namespace listener_detail

ClientSettings readClientSettings(const ConfigStore& store)
{
    namespace ld = listener_detail;
    ClientSettings s;
    s.listenAddress = ld::textOr(ld::userValue(store, ld::kClientSection, QStringLiteral("listenAddress")), {});
    s.listenPort = static_cast<quint16>(
        ld::numberIn(ld::userValue(store, ld::kClientSection, QStringLiteral("listenPort")), 1, 65535, kDefaultPort));
    const QVariant line = ld::userValue(store, ld::kClientSection, QStringLiteral("listenLine"));
    s.listenLine =
        line.toString().trimmed().compare(u"All", Qt::CaseInsensitive) == 0 ? 0 : ld::numberIn(line, 1, 8, 0);
    s.unitConnected =
        ld::numberIn(ld::userValue(store, ld::kClientSection, QStringLiteral("unitConnected")), 0, 1, 0) == 1;
    return s;
}

bool saveClientSettings(const ConfigStore& store, const ClientSettings& settings)
{
    namespace ld = listener_detail;
    // A line outside 1 to 8, 0 included, is stored as "All", which readClientSettings reads back
    // as 0.
    const QVariant line = settings.listenLine >= 1 && settings.listenLine <= 8 ? QVariant(settings.listenLine)
                                                                               : QVariant(QStringLiteral("All"));
    return ld::saveAll(store, ld::kClientSection,
                       {{QStringLiteral("listenAddress"), settings.listenAddress},
                        {QStringLiteral("listenPort"), int(settings.listenPort)},
                        {QStringLiteral("listenLine"), line},
                        {QStringLiteral("unitConnected"), settings.unitConnected ? 1 : 0}});
}

QString ListenerSettings::devicePath() const
{
    // A non-empty commDevice wins; otherwise the port number maps to a ttyS device.
    return commDevice.isEmpty() ? commPortDevice(commPort) : commDevice;
}

QString defaultLogFile()
{
    return QDir(db::serverFolder()).filePath(QStringLiteral("callerid.log"));
}

QString commPortDevice(int commPort)
{
    // Port numbers count from 1 and device numbers from 0: 4 gives /dev/ttyS3. No range check is
    // made here; readListenerSettings keeps commPort in 1 to 4.
    return QStringLiteral("/dev/ttyS%1").arg(commPort - 1);
}

ListenerSettings readListenerSettings(const ConfigStore& store)
{
    namespace ld = listener_detail;
    const auto value = [&](const char* name) {
        return ld::userValue(store, ld::kSettingsSection, QLatin1String(name));
    };
    ListenerSettings s;
    s.logEnable = ld::numberIn(value("logEnable"), 0, 1, 0) == 1;
    s.logFile = ld::textOr(value("logFile"), {});
    // A blank or spaces-only log file name falls back to the default path.
    if (s.logFile.trimmed().isEmpty()) s.logFile = defaultLogFile();
    // Broadcasting defaults to on when the value is missing.
    s.broadcastEnable = ld::numberIn(value("broadcastEnable"), 0, 1, 1) == 1;
    s.broadcastPort = ld::numberIn(value("broadcastPort"), 1, 65535, kDefaultPort);
    s.commPort = ld::numberIn(value("commPort"), 1, 4, 1);
    // Trimmed, so a value of only spaces counts as no device and devicePath() uses commPort.
    s.commDevice = ld::textOr(value("commDevice"), {}).trimmed();
    const QString address = ld::textOr(value("broadcastAddress"), {}).trimmed();
    // An empty address keeps the struct's default, the limited broadcast address.
    if (!address.isEmpty()) s.broadcastAddress = address;
    return s;
}

bool saveListenerSettings(const ConfigStore& store, const ListenerSettings& settings)
{
    namespace ld = listener_detail;
    return ld::saveAll(store, ld::kSettingsSection,
                       {{QStringLiteral("logEnable"), settings.logEnable ? 1 : 0},
                        {QStringLiteral("logFile"), settings.logFile},
                        {QStringLiteral("broadcastEnable"), settings.broadcastEnable ? 1 : 0},
                        {QStringLiteral("broadcastPort"), settings.broadcastPort},
                        {QStringLiteral("commPort"), settings.commPort},
                        {QStringLiteral("commDevice"), settings.commDevice},
                        {QStringLiteral("broadcastAddress"), settings.broadcastAddress}});
}

CallListener::CallListener(QObject* parent) : QObject(parent) {}

CallListener::~CallListener() = default;

bool CallListener::listen(const QHostAddress& address, quint16 port, int lineFilter)
{
    // The earlier socket goes first, so after any failure below nothing is bound and port()
    // returns 0.
    delete socket_;
    socket_ = nullptr;
    lineFilter_ = lineFilter;
    // 0 means every line; other values outside 1 to 8 are refused before a socket is made.
    if (lineFilter < 0 || lineFilter > 8) {
        error_ = QStringLiteral("Line %1 cannot be listened for (All or 1 to 8)").arg(lineFilter);
        return false;
    }
    auto* socket = new QUdpSocket(this);
    // ShareAddress with ReuseAddressHint lets several sockets on this machine bind the same port.
    if (!socket->bind(address, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        error_ = QStringLiteral("Caller ID: cannot listen on %1 port %2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(socket->errorString());
        delete socket;
        return false;
    }
    // A successful binding clears the message left by an earlier failure.
    error_.clear();
    socket_ = socket;
    connect(socket_, &QUdpSocket::readyRead, this, &CallListener::readDatagrams);
    // A datagram may have come between the binding and the connection.
    readDatagrams();
    return true;
}

bool CallListener::listen(const ClientSettings& settings)
{
    const QString text = settings.listenAddress.trimmed();
    QHostAddress address(QHostAddress::AnyIPv4);
    // A bad address also closes the earlier binding, the same as a failed bind in the other
    // overload.
    if (!text.isEmpty() && !address.setAddress(text)) {
        delete socket_;
        socket_ = nullptr;
        error_ = QStringLiteral("Caller ID: the listen address \"%1\" is not an IP address").arg(text);
        return false;
    }
    return listen(address, settings.listenPort, settings.listenLine);
}

QString CallListener::errorString() const
{
    return error_;
}

quint16 CallListener::port() const
{
    return socket_ ? socket_->localPort() : 0;
}

void CallListener::readDatagrams()
{
    // socket_ is tested on each pass, not only once, so the loop stops if the socket is cleared
    // while it runs.
    while (socket_ && socket_->hasPendingDatagrams()) {
        const qint64 size = socket_->pendingDatagramSize();
        // pendingDatagramSize is -1 when nothing is pending. The bytes read into skip are never
        // parsed, so a 600-byte datagram is dropped whole rather than read cut short.
        if (size < 0 || size > kMaxDatagram) {
            // Read at most the limit; the rest of the datagram is discarded.
            char skip[kMaxDatagram];
            socket_->readDatagram(skip, sizeof skip);
            continue;
        }
        QByteArray datagram(size, Qt::Uninitialized);
        // A read that returns fewer bytes than announced is skipped.
        if (socket_->readDatagram(datagram.data(), size) != size) continue;
        // recordText removes a trailing CR LF and the '$', '?' and '#' characters before the
        // layout is chosen.
        const auto call = lineButtonCall(parseRecord(recordText(datagram)));
        if (!call || (lineFilter_ != 0 && call->line != lineFilter_)) continue;
        emit lineCalled(call->line, call->number);
    }
}

}  // namespace tamzo::callerid
