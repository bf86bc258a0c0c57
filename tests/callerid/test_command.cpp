// tamzo-admin callerid: records read from text as the window reads them, and
// a record sent as the window's broadcast.

#include "callerid/service/callerid_command.h"
#include "callerid/service/listener.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tamzo::callerid;

namespace {

// Writes the input to a temporary file, runs the parse subcommand with that file as input and a
// second temporary file as output, then reads the whole output back as UTF-8; a non-zero exit code
// fails the calling test but still returns whatever was written.
QString runParse(const QByteArray& input)
{
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fwrite(input.constData(), 1, size_t(input.size()), in);
    // fwrite leaves the position at the end of the file, so without this rewind the command would
    // read nothing.
    std::rewind(in);
    EXPECT_EQ(runCallerIdCommand({QStringLiteral("parse")}, in, out), 0);
    std::rewind(out);
    QByteArray text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, qsizetype(n));
    std::fclose(in);
    std::fclose(out);
    return QString::fromUtf8(text);
}

TEST(CallerIdCommand, ParseOneRecordALine)
{
    const QString out = runParse(
        "$01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    \r\n"
        "V2.1 eCXudAsObKT  =01-04  /L:01\n"
        "01 O S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    \n"
        "noise");
    EXPECT_EQ(out,
              u"layout=full line=01 io=I se=S date=03/05 time=06:32 PM number=503-555-0101 name=JOHN PARKER button=1\n"
              "layout=version version=2.1 lines=01-04 settings=eCXudAsObKT\n"
              "layout=full line=01 io=O se=S date=03/05 time=06:32 PM number=503-555-0101 name=JOHN PARKER\n"
              "layout=unrecognised\n");
}

TEST(CallerIdCommand, SendReachesAListenerAndBadArgumentsAreRefused)
{
    CallListener listener;
    // Port 0 lets the system pick a free port; port() gives the chosen one for the command's
    // --port.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    QSignalSpy calls(&listener, &CallListener::lineCalled);
    const QString port = QString::number(listener.port());
    EXPECT_EQ(
        runCallerIdCommand({QStringLiteral("send"),
                            QStringLiteral("03 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    "),
                            QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), port}),
        0);
    // wait() runs the event loop so the listener can take the datagram the command sent.
    ASSERT_TRUE(calls.wait(10000));
    EXPECT_EQ(calls.at(0).at(0).toInt(), 3);

    // Exit code 2 means refused arguments: a port of 0, a send with no record, and an unknown
    // subcommand.
    EXPECT_EQ(runCallerIdCommand(
                  {QStringLiteral("send"), QStringLiteral("x"), QStringLiteral("--port"), QStringLiteral("0")}),
              2);
    EXPECT_EQ(runCallerIdCommand({QStringLiteral("send")}), 2);
    EXPECT_EQ(runCallerIdCommand({QStringLiteral("other")}), 2);
}

}  // namespace
