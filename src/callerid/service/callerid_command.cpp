/*
 * Carries out tamzo-admin's "callerid" words: runCallerIdCommand takes the first word and hands
 * the rest to parse or send in command_detail. parse cleans each input line with recordText and
 * prints describeRecord's summary, which reads the record through parseRecord and lineButtonCall,
 * the same path CallListener takes for each datagram. send checks its options and writes the
 * record as one UDP datagram. Every wrong argument goes through usageError.
 */
#include "callerid/service/callerid_command.h"

#include "callerid/service/listener.h"
#include "callerid/service/records.h"

#include <QtNetwork/QUdpSocket>

namespace tamzo::callerid {

const char* const kCallerIdUsage =
    "  callerid parse                     caller-ID records on standard input, one a line: their\n"
    "                                     fields, one record a line (button=N: the order screens'\n"
    "                                     line button the call reaches)\n"
    "  callerid send RECORD [--address A] [--port N]\n"
    "                                     send RECORD as the caller-ID window's broadcast, one\n"
    "                                     datagram (255.255.255.255 port 6699 unless given)\n";

namespace command_detail {

// Unrecognised breaks out of the switch to the fallback, so it and any value outside the listed
// layouts print "unrecognised".
QString layoutName(Layout layout)
{
    switch (layout) {
    case Layout::Version: return QStringLiteral("version");
    case Layout::Full: return QStringLiteral("full");
    case Layout::OutOfArea: return QStringLiteral("out-of-area");
    case Layout::Private: return QStringLiteral("private");
    case Layout::Alternate: return QStringLiteral("alternate");
    case Layout::Unrecognised: break;
    }
    return QStringLiteral("unrecognised");
}

// Prints the problem, then the usage lines, on stderr; the 2 it returns lets callers return it
// directly as the exit code.
int usageError(const char* problem)
{
    std::fprintf(stderr, "tamzo-admin: %s\n\nusage:\n%s", problem, kCallerIdUsage);
    return 2;
}

// fgets takes at most 4095 characters a call, so a longer line arrives in pieces that are appended
// to `line` until one ends in '\n'.
int parse(std::FILE* in, std::FILE* out)
{
    QByteArray line;
    char buffer[4096];
    // Drops LF, then CR: "abc\r\n" becomes "abc". An empty input line still prints
    // "layout=unrecognised".
    const auto flush = [&] {
        if (line.endsWith('\n')) line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        std::fprintf(out, "%s\n", describeRecord(recordText(line)).toUtf8().constData());
        line.clear();
    };
    while (std::fgets(buffer, sizeof buffer, in)) {
        line.append(buffer);
        if (line.endsWith('\n')) flush();
    }
    // A last line without a line end is still described; empty input prints nothing.
    if (!line.isEmpty()) flush();
    return 0;
}

int send(QStringList args)
{
    QString address = QStringLiteral("255.255.255.255");
    int port = kDefaultPort;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Checked before the `++i` below, so a flag given as the last word never reads past the
        // end of args.
        if ((args[i] == u"--address" || args[i] == u"--port") && i + 1 >= args.size())
            return usageError("--address and --port take a value");
        if (args[i] == u"--address") {
            address = args[++i];
        } else if (args[i] == u"--port") {
            bool ok = false;
            port = args[++i].toInt(&ok);
            // Bounds are inclusive: "0", "70000" and "abc" are all refused.
            if (!ok || port < 1 || port > 65535) return usageError("the port is a number from 1 to 65535");
        } else {
            // Any other word, even an unknown one starting with "--", is taken as the record.
            rest.append(args[i]);
        }
    }
    if (rest.size() != 1) return usageError("callerid send takes one RECORD");
    const QHostAddress host(address);
    // Only numeric addresses are accepted; a host name is not looked up and gives a null address.
    if (host.isNull()) return usageError("the address is not an IP address");
    const QByteArray datagram = rest.first().toLatin1();
    // toLatin1 gives one byte a character, so this is the same limit the receiving side drops
    // datagrams over.
    if (datagram.size() > kMaxDatagram) return usageError("a record is at most 512 characters");
    QUdpSocket socket;
    // writeDatagram returns the bytes written or -1; anything short of the whole record exits with
    // 1.
    if (socket.writeDatagram(datagram, host, static_cast<quint16>(port)) != datagram.size()) {
        std::fprintf(stderr, "tamzo-admin: the record could not be sent to %s port %d: %s\n", qPrintable(address), port,
                     qPrintable(socket.errorString()));
        return 1;
    }
    std::printf("sent %lld characters to %s port %d\n", static_cast<long long>(datagram.size()), qPrintable(address),
                port);
    return 0;
}

}  // namespace command_detail

QString describeRecord(const QString& record)
{
    const CallRecord call = parseRecord(record);
    QString text = QStringLiteral("layout=") + command_detail::layoutName(call.layout);
    if (call.layout == Layout::Version) {
        QString settings;
        // Boxes are numbered from 1, so box 1 reads settings[0]; each prints its on or off letter.
        for (int box = 1; box <= kSettingCount; ++box) settings += settingLetter(box, call.settings[size_t(box - 1)]);
        return text + QStringLiteral(" version=%1 lines=%2 settings=%3").arg(call.version, call.lines, settings);
    }
    // An unrecognised record prints only its layout.
    if (call.layout == Layout::Unrecognised) return text;
    text += QStringLiteral(" line=%1 io=%2 se=%3 date=%4 time=%5 number=%6 name=%7")
                .arg(call.line, call.direction, call.startEnd, call.date, call.shownTime(), call.number, call.name);
    if (const auto button = lineButtonCall(call)) text += QStringLiteral(" button=%1").arg(button->line);
    return text;
}

int runCallerIdCommand(QStringList args, std::FILE* in, std::FILE* out)
{
    if (args.isEmpty()) return command_detail::usageError("callerid takes parse or send");
    // takeFirst removes the subcommand, so parse and send see only their own words.
    const QString sub = args.takeFirst();
    if (sub == u"parse") {
        if (!args.isEmpty()) return command_detail::usageError("callerid parse takes no arguments");
        return command_detail::parse(in, out);
    }
    if (sub == u"send") return command_detail::send(args);
    return command_detail::usageError("callerid takes parse or send");
}

}  // namespace tamzo::callerid
