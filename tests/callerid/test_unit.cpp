// The caller-ID unit on a pseudo-terminal: its text cut into records however
// it arrives, commands written to it, and its records broadcast to a listener
// on this machine.

#include "callerid/pty.h"
#include "callerid/service/listener.h"
#include "callerid/service/unit.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::callerid;

namespace {

// Unlike the other files' constants, these already end in CR LF, so each write is a complete line.
const QByteArray kCall = "01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    \r\n";
const QByteArray kEnd = "02 I E 0000 G A1 03/05 06:40 PM 503-555-0199   ANN LEE        \r\n";

// One entry for each lineReceived: the bytes as they arrived, the record text, and its parsed
// fields.
struct Received {
    QByteArray raw;
    QString record;
    CallRecord call;
};

class CallerIdUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        // The unit opens the slave side; the test writes the unit's side into the master.
        ASSERT_TRUE(unit.open(pty.path())) << unit.errorString().toStdString();
        // With the unit as context, the connection goes away when the unit is destroyed.
        QObject::connect(&unit, &CallerIdUnit::lineReceived, &unit,
                         [this](const QByteArray& raw, const QString& record, const CallRecord& call) {
                             received.push_back({raw, record, call});
                         });
        QObject::connect(&unit, &CallerIdUnit::noiseDropped, &unit, [this](const QByteArray& n) { noise += n; });
    }
    bool waitForLines(size_t count)
    {
        return QTest::qWaitFor([&] { return received.size() >= count; }, 10000);
    }

    // Members are destroyed in reverse order, so the unit closes its device before the
    // pseudo-terminal closes both ends.
    test::PseudoTerminal pty;
    CallerIdUnit unit;
    std::vector<Received> received;
    QByteArray noise;
};

TEST_F(CallerIdUnitTest, RecordsHandledOnceEachInOrderHoweverTheyArrive)
{
    // Three pieces, events handled between them: one record, when its CR LF came.
    ASSERT_TRUE(pty.write(kCall.first(20)));
    // The waits let the unit read each piece on its own, so the splitter really sees a record cut
    // into three.
    QTest::qWait(20);
    ASSERT_TRUE(pty.write(kCall.sliced(20, 30)));
    QTest::qWait(20);
    ASSERT_TRUE(pty.write(kCall.sliced(50)));
    ASSERT_TRUE(waitForLines(1));
    // Two records in one write: two lines, in order.
    ASSERT_TRUE(pty.write(kEnd + "$" + kCall));
    ASSERT_TRUE(waitForLines(3));
    // The extra wait gives a duplicated line time to appear before the count is checked as exactly
    // three.
    QTest::qWait(50);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].raw, kCall);
    EXPECT_EQ(received[0].call.number, u"503-555-0101");
    EXPECT_EQ(received[1].raw, kEnd);
    EXPECT_EQ(received[1].call.startEnd, u"E");
    EXPECT_EQ(received[2].raw, "$" + kCall);
    // The record text has neither the leading $ nor the CR LF that the raw line keeps.
    EXPECT_EQ(received[2].record, QString::fromLatin1(kCall.chopped(2)));
    EXPECT_TRUE(noise.isEmpty());

    // Without a line end only the last 1,024 characters are kept.
    ASSERT_TRUE(pty.write(QByteArray(1100, 'z') + kCall));
    ASSERT_TRUE(waitForLines(4));
    // 1,100 + 64 − 1,024 = 140 z's go to noise; the kept 1,024 bytes are 960 z's followed by the
    // record, whose fields are still read from its end.
    EXPECT_EQ(noise, QByteArray(1100 + kCall.size() - 1024, 'z'));
    EXPECT_EQ(received[3].call.number, u"503-555-0101");
}

TEST_F(CallerIdUnitTest, CommandsReachTheUnitAndFailuresAreSaid)
{
    ASSERT_TRUE(unit.send("V"));
    ASSERT_TRUE(unit.send("e"));
    // The commands go out with nothing added, so the two arrive as "Ve".
    EXPECT_EQ(pty.readUntilSize(2), "Ve");

    // A unit that fails to open names the path in errorString(), and a later send fails with "not
    // open".
    CallerIdUnit missing;
    EXPECT_FALSE(missing.open(QStringLiteral("/dev/no-such-caller-id-port")));
    EXPECT_TRUE(missing.errorString().contains(u"/dev/no-such-caller-id-port")) << missing.errorString().toStdString();
    EXPECT_FALSE(missing.send("V"));
    EXPECT_TRUE(missing.errorString().contains(u"not open"));
}

TEST_F(CallerIdUnitTest, BroadcastRecordReachesAListenerOnThisMachine)
{
    CallListener listener;
    ASSERT_TRUE(listener.listen(QHostAddress::AnyIPv4, 0)) << listener.errorString().toStdString();
    CallBroadcaster broadcaster;
    broadcaster.setTarget(QHostAddress::LocalHost, listener.port());
    // For each line, the record text, without the $ and CR LF, is sent to the listener on this
    // machine.
    QObject::connect(&unit, &CallerIdUnit::lineReceived, &broadcaster,
                     [&](const QByteArray&, const QString& record, const CallRecord&) {
                         EXPECT_TRUE(broadcaster.send(record)) << broadcaster.errorString().toStdString();
                     });
    QSignalSpy calls(&listener, &CallListener::lineCalled);
    ASSERT_TRUE(pty.write("$" + kCall));
    ASSERT_TRUE(calls.wait(10000));
    EXPECT_EQ(calls.at(0).at(0).toInt(), 1);
    EXPECT_EQ(calls.at(0).at(1).toString(), u"503-555-0101");
}

}  // namespace
