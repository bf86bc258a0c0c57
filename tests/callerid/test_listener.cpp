// The order screen's receiver of broadcast calls and the caller-ID settings.

#include "callerid/service/listener.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::callerid;

namespace {

const QByteArray kCall = "01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    ";

// Replaces the first two characters, the line number; the record is taken by value, so the
// constant it is called with is left untouched.
QByteArray onLine(QByteArray record, const char* line)
{
    return record.replace(0, 2, line);
}

// ASSERT_EQ in a void helper only returns from the helper; the failure is still recorded against
// the running test.
void send(quint16 port, const QByteArray& datagram)
{
    QUdpSocket out;
    ASSERT_EQ(out.writeDatagram(datagram, QHostAddress::LocalHost, port), datagram.size())
        << out.errorString().toStdString();
}

// The calls signalled for `datagrams`, sent in order and followed by a
// sentinel call (on `sentinelLine`), which is waited for and left out.
QList<QPair<int, QString>> callsFor(CallListener& listener, const QList<QByteArray>& datagrams,
                                    const char* sentinelLine = "08")
{
    // The spy is made before anything is sent so no signal can be missed.
    QSignalSpy spy(&listener, &CallListener::lineCalled);
    for (const QByteArray& d : datagrams) send(listener.port(), d);
    // The sentinel must itself pass the listener's filters, which is why the second test passes
    // line "03"; its unique number is what the wait below looks for.
    send(listener.port(), onLine(kCall, sentinelLine).replace("503-555-0101", "999-555-0000"));
    const bool sentinel =
        QTest::qWaitFor([&] { return !spy.isEmpty() && spy.last().at(1).toString() == u"999-555-0000"; }, 10000);
    EXPECT_TRUE(sentinel) << "the sentinel datagram did not arrive";
    QList<QPair<int, QString>> calls;
    // i + 1 < size leaves out the last signal, the sentinel.
    for (qsizetype i = 0; i + 1 < spy.size(); ++i) calls.append({spy.at(i).at(0).toInt(), spy.at(i).at(1).toString()});
    return calls;
}

TEST(CallerIdListener, OnlyInboundStartsOfLinesOneToEightArrive)
{
    CallListener listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0)) << listener.errorString().toStdString();
    ASSERT_NE(listener.port(), 0);

    // A record's fields are read from its end, so a call behind a long run of
    // noise would be read if the size limit were not kept.
    const QByteArray atLimit = QByteArray(kMaxDatagram - kCall.size(), 'x') + onLine(kCall, "02");
    // atLimit is exactly kMaxDatagram bytes and still yields its line-02 call; overLimit is one
    // byte more and must yield nothing.
    const QByteArray overLimit = QByteArray(kMaxDatagram + 1 - kCall.size(), 'x') + onLine(kCall, "03");
    struct Case {
        const char* what;
        QByteArray datagram;
        int line;  // 0: nothing arrives
    } cases[] = {
        {"inbound start", kCall, 1},
        {"outbound", QByteArray(kCall).replace(3, 1, "O"), 0},
        {"call end", QByteArray(kCall).replace(5, 1, "E"), 0},
        {"line 09", onLine(kCall, "09"), 0},
        {"line 00", onLine(kCall, "00"), 0},
        {"leading $", "$" + onLine(kCall, "04"), 4},
        {"512 bytes", atLimit, 2},
        {"513 bytes", overLimit, 0},
        {"alternate layout", "01     03/05     06:32 PM       503-555-0101     I    JOHN PARKER     ", 0},
        {"version reply", "V2.1 eCXudAsObKT  =01-04  /L:01", 0},
    };
    // Every case ends with a sentinel, so a case expecting nothing is still given time for a stray
    // call to show up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto calls = callsFor(listener, {c.datagram});
        if (c.line == 0) {
            EXPECT_TRUE(calls.isEmpty());
        } else {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].first, c.line);
            EXPECT_EQ(calls[0].second, u"503-555-0101");
        }
    }
}

TEST(CallerIdListener, LineFilterAndSettings)
{
    QTemporaryDir dir;
    // A store in a fresh temporary directory has nothing saved, so the first read gives the
    // defaults.
    const ConfigStore store(dir.path());
    ClientSettings client = readClientSettings(store);
    EXPECT_EQ(client.listenPort, 6699);
    EXPECT_EQ(client.listenLine, 0);
    EXPECT_FALSE(client.unitConnected);

    client.listenAddress = QStringLiteral("127.0.0.1");
    client.listenPort = 0;  // not stored: a port out of range reads as 6699
    client.listenLine = 3;
    client.unitConnected = true;
    ASSERT_TRUE(saveClientSettings(store, client));
    const ClientSettings back = readClientSettings(store);
    EXPECT_EQ(back.listenAddress, u"127.0.0.1");
    EXPECT_EQ(back.listenPort, 6699);
    EXPECT_EQ(back.listenLine, 3);
    EXPECT_TRUE(back.unitConnected);

    CallListener listener;
    ASSERT_TRUE(listener.listen(client)) << listener.errorString().toStdString();
    const auto calls = callsFor(listener, {onLine(kCall, "02"), onLine(kCall, "03")}, "03");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].first, 3);

    client.listenAddress = QStringLiteral("not-an-address");
    // A failed listen leaves port() at 0 and names the bad address in errorString().
    EXPECT_FALSE(listener.listen(client));
    EXPECT_TRUE(listener.errorString().contains(u"not-an-address"));
    EXPECT_EQ(listener.port(), 0);
}

TEST(CallerIdListener, WindowSettingsReadBackAndOutOfRangeAsDefault)
{
    QTemporaryDir dir;
    const ConfigStore store(dir.path());
    const ListenerSettings fresh = readListenerSettings(store);
    EXPECT_FALSE(fresh.logEnable);
    EXPECT_EQ(fresh.logFile, defaultLogFile());
    EXPECT_TRUE(fresh.broadcastEnable);
    EXPECT_EQ(fresh.broadcastPort, 6699);
    // With no commPort saved the number reads as 1, shown here as /dev/ttyS0.
    EXPECT_EQ(fresh.devicePath(), u"/dev/ttyS0");
    EXPECT_EQ(fresh.broadcastAddress, u"255.255.255.255");

    ListenerSettings s;
    s.logEnable = true;
    s.logFile = dir.filePath(QStringLiteral("calls.log"));
    s.broadcastEnable = false;
    s.broadcastPort = 7000;
    s.commPort = 3;
    s.broadcastAddress = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(saveListenerSettings(store, s));
    ListenerSettings back = readListenerSettings(store);
    EXPECT_TRUE(back.logEnable);
    EXPECT_EQ(back.logFile, s.logFile);
    EXPECT_FALSE(back.broadcastEnable);
    EXPECT_EQ(back.broadcastPort, 7000);
    // commPort 3 gives /dev/ttyS2: the device number is the port number minus one, as the default
    // 1 gives ttyS0.
    EXPECT_EQ(back.devicePath(), u"/dev/ttyS2");
    EXPECT_EQ(back.broadcastAddress, u"127.0.0.1");

    // A device path wins over the port number; numbers out of range are the defaults.
    const QString app = kSettingsApplication.toString();
    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("commDevice"),
                                        QStringLiteral("/dev/pts/7")));
    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("settings"), QStringLiteral("BROADCASTPORT"), 70000));
    // A commDevice is saved before this, so the device path stays /dev/pts/7 whatever the port
    // number reads as.
    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("commPort"), 5));
    back = readListenerSettings(store);
    EXPECT_EQ(back.devicePath(), u"/dev/pts/7");
    EXPECT_EQ(back.broadcastPort, 6699);
    EXPECT_EQ(back.commPort, 1);
}

}  // namespace
