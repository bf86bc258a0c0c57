// The caller-ID window against a unit on a pseudo-terminal: what it asks the
// unit, what it shows, logs and broadcasts for each record, and its settings.

#include "callerid/frmcallerid.h"
#include "callerid/pty.h"
#include "common/fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <memory>

using namespace tamzo;
using namespace tamzo::callerid;

namespace {

const QByteArray kInbound = "01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    \r\n";
const QByteArray kOutbound = "02 O S 0000 G A1 03/05 06:35 PM 503-555-0142   ACME SUPPLY    \r\n";
const QByteArray kEnded = "01 I E 0000 G A1 03/05 06:40 PM 503-555-0101   JOHN PARKER    \r\n";
const QByteArray kPrivate = "04 I S 0000 G A1 12/31 11:59 AM                PRIVATE\r\n";
const QByteArray kNoise = "garbled text\r\n";
const QByteArray kVersion = "V2.1 eCXudAsObKT  =01-04  /L:01\r\n";

class CallerIdWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0)) << listener.errorString().toStdString();
        ListenerSettings s;
        s.commDevice = pty.path();
        s.broadcastAddress = QStringLiteral("127.0.0.1");
        s.broadcastPort = listener.port();
        s.logEnable = true;
        s.logFile = logPath;
        ASSERT_TRUE(saveListenerSettings(store, s));
        window = std::make_unique<xBO_frmCallerID>(store);
        received = std::make_unique<QSignalSpy>(&window->unit(), &CallerIdUnit::lineReceived);
    }

    template <typename T>
    T* part(const char* name) const
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (!found) ADD_FAILURE() << "no " << name;
        return found;
    }
    QString text(const char* field) const { return part<QLineEdit>(field)->text(); }
    QColor colour(const char* field) const { return part<QLineEdit>(field)->palette().color(QPalette::Text); }
    QCheckBox* box(int k) const { return window->findChild<QCheckBox*>(QStringLiteral("CheckToggle_%1").arg(k)); }
    // The unit sends a line; true once the window has handled it.
    bool unitSends(const QByteArray& line)
    {
        const qsizetype before = received->size();
        return pty.write(line) && QTest::qWaitFor([&] { return received->size() > before; }, 10000);
    }

    QTemporaryDir dir;
    ConfigStore store{dir.path()};
    QString logPath = dir.filePath(QStringLiteral("calls.log"));
    test::PseudoTerminal pty;
    CallListener listener;
    std::unique_ptr<xBO_frmCallerID> window;
    std::unique_ptr<QSignalSpy> received;
};

TEST_F(CallerIdWindowTest, EachRecordShownLoggedAndBroadcast)
{
    EXPECT_EQ(window->windowTitle(), u"Caller ID Listener V2.1");
    EXPECT_EQ(pty.readUntilSize(1), "V");
    QSignalSpy calls(&listener, &CallListener::lineCalled);

    const QColor blue(0, 0, 255), green(0, 102, 0), grey(100, 100, 100);
    struct Case {
        const char* what;
        QByteArray line;
        const char* number;
        const char* time;
        QColor colour;
    } cases[] = {
        {"inbound start", "$" + kInbound, "503-555-0101", "06:32 PM", blue},
        {"outbound start", kOutbound, "503-555-0142", "06:35 PM", green},
        {"private inbound", kPrivate, "", "11:59 AM", blue},
        {"call end", kEnded, "503-555-0101", "06:40 PM", grey},
    };
    QByteArray sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(unitSends(c.line));
        sent += c.line;
        EXPECT_EQ(text("callPhone"), QLatin1String(c.number));
        EXPECT_EQ(text("callTime"), QLatin1String(c.time));
        EXPECT_EQ(colour("callName"), c.colour);
        EXPECT_EQ(colour("callLine"), c.colour);
    }
    // The version reply changes no call field; an unrecognised line empties
    // them and leaves their colour.
    ASSERT_TRUE(unitSends(kVersion));
    EXPECT_EQ(text("callIo"), u"I");
    EXPECT_EQ(text("callName"), u"JOHN PARKER");
    ASSERT_TRUE(unitSends(kNoise));
    sent += kVersion + kNoise;
    for (const char* field : {"callLine", "callIo", "callDate", "callTime", "callPhone", "callName"})
        EXPECT_EQ(text(field), u"") << field;
    EXPECT_EQ(colour("callPhone"), grey);

    // The receive window: newest first, every line as it came.
    const QString shown = part<QPlainTextEdit>("Text1")->toPlainText();
    EXPECT_TRUE(shown.startsWith(u"garbled text\nV2.1 eCX")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"$01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    \n"));

    // Text without a line end beyond the limit is dropped, logged and said.
    const QByteArray garbage(1100, 'z');
    ASSERT_TRUE(unitSends(garbage + kPrivate));
    sent += garbage + kPrivate;
    EXPECT_TRUE(window->statusText().contains(u"dropped")) << window->statusText().toStdString();
    ASSERT_TRUE(unitSends(kNoise));
    sent += kNoise;
    // The log holds exactly what came, the dropped text included.
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), sent);

    // The order screens heard the one inbound start with a number (the
    // private call has none).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.isEmpty(); }, 10000));
    EXPECT_EQ(calls.at(0).at(0).toInt(), 1);
    EXPECT_EQ(calls.at(0).at(1).toString(), u"503-555-0101");
    QTest::qWait(50);
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(CallerIdWindowTest, VersionReplyFillsTheBoxesAndAReleasedBoxSendsItsLetterThenV)
{
    ASSERT_EQ(pty.readUntilSize(1), "V");
    pty.forget();
    ASSERT_TRUE(unitSends(kVersion));
    EXPECT_EQ(part<QLabel>("LabelVersion")->text(), u"Current Version: 2.1");
    EXPECT_EQ(part<QLabel>("LabelLines")->text(), u"Monitored Line(s): 01-04");
    EXPECT_EQ(part<QLabel>("LabelVerStr")->text(), u"V2.1 eCXudAsObKT  =01-04  /L:01");
    const bool on[] = {true, false, true, true, true, true, false, true, false, true, false};
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(box(k)->isChecked(), on[k - 1]) << "box " << k;
    EXPECT_TRUE(box(10)->isEnabled());  // box 4 on
    EXPECT_FALSE(box(7)->isEnabled());  // box 6 on

    // Box 2 released: its on letter, then "V". Filling the boxes sent nothing.
    box(2)->click();
    EXPECT_EQ(pty.readUntilSize(2), "cV");
    pty.forget();
    box(1)->click();
    EXPECT_EQ(pty.readUntilSize(2), "EV");

    // Box 4 off, box 6 off: box 10 is offered no more, box 7 is.
    ASSERT_TRUE(unitSends("V2.1 eCXUdasObKT  =01-04  /L:01\r\n"));
    EXPECT_FALSE(box(10)->isEnabled());
    EXPECT_TRUE(box(7)->isEnabled());
    EXPECT_FALSE(box(4)->isChecked());
}

TEST_F(CallerIdWindowTest, TypedKeysGoToTheUnitExceptInThePortBox)
{
    ASSERT_EQ(pty.readUntilSize(1), "V");
    pty.forget();
    auto* clear = window->findChild<QWidget*>(QStringLiteral("Command3"));
    clear->setFocus();
    QTest::keyClicks(clear, QStringLiteral("d"));
    auto* port = part<QLineEdit>("TextPort");
    const QString before = port->text();
    port->setFocus();
    QTest::keyClicks(port, QStringLiteral("7"));
    clear->setFocus();
    QTest::keyClicks(clear, QStringLiteral("D"));
    EXPECT_EQ(pty.readUntilSize(2), "dD");
    EXPECT_EQ(port->text(), before + u"7");
}

TEST_F(CallerIdWindowTest, PortRefusedAndSettingsSavedOnClose)
{
    auto* port = part<QLineEdit>("TextPort");
    port->setText(QStringLiteral("70000"));
    EXPECT_TRUE(window->statusText().contains(u"1 to 65535")) << window->statusText().toStdString();
    port->setText(QStringLiteral("7001"));
    part<QCheckBox>("Check2")->setChecked(false);
    // Another Com option while the port is open: the port is opened again
    // there (whether or not this machine has it).
    ASSERT_TRUE(window->unit().isOpen());
    part<QRadioButton>("commPort_2")->click();
    EXPECT_EQ(window->unit().devicePath(), u"/dev/ttyS1");
    window->close();
    const ListenerSettings saved = readListenerSettings(store);
    EXPECT_EQ(saved.broadcastPort, 7001);
    EXPECT_FALSE(saved.broadcastEnable);
    EXPECT_TRUE(saved.logEnable);
    EXPECT_EQ(saved.logFile, logPath);
    EXPECT_EQ(saved.commPort, 2);
    EXPECT_EQ(saved.devicePath(), u"/dev/ttyS1");

    // A port that cannot be opened and a log that cannot be written are said.
    ListenerSettings broken = saved;
    broken.commDevice = dir.filePath(QStringLiteral("no-such-port"));
    broken.logFile = dir.filePath(QStringLiteral("calls.log/inside-a-file"));
    ASSERT_TRUE(saveListenerSettings(store, broken));
    xBO_frmCallerID other(store);
    EXPECT_TRUE(other.statusText().contains(u"cannot be opened")) << other.statusText().toStdString();
    EXPECT_FALSE(other.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());
}

TEST_F(CallerIdWindowTest, MinimisedHiddenAndACallShowsItWithPopUps)
{
    window->show();
    window->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10000));
    ASSERT_TRUE(unitSends(kInbound));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(text("callPhone"), u"503-555-0101");  // hidden, it goes on receiving
    part<QCheckBox>("callPop")->setChecked(true);
    ASSERT_TRUE(unitSends(kVersion));
    EXPECT_FALSE(window->isVisible());  // a version reply is not a call
    ASSERT_TRUE(unitSends(kOutbound));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CallerIdWindowTest, Screenshots)
{
    ASSERT_TRUE(unitSends(kVersion));
    ASSERT_TRUE(unitSends(kOutbound));
    ASSERT_TRUE(unitSends(kInbound));
    part<QCheckBox>("ckEnable")->setChecked(true);
    window->saveScreenshots(test::screenshotFolder());
}

}  // namespace
