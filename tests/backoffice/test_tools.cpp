// The shell's outside pieces: messages between terminals (their datagram and a
// loopback receiver), the desktop's tools found by category, and the memory
// figures of the system information page.

#include "backoffice/service/desktoptools.h"
#include "backoffice/service/systeminfo.h"
#include "backoffice/service/terminalmessage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

// The loopback address the receiver binds to in the send test below.
const QHostAddress kHere(QStringLiteral("127.0.0.1"));

TEST(TerminalMessage, DatagramsAreCheckedAndTheirTextKeptPlainAndShort)
{
    // Decodes a datagram as if it came from `from`, which defaults to loopback; the source address
    // decides whether the datagram is accepted and appears in the title.
    const auto back = [](const QByteArray& datagram, const char* from = "127.0.0.1") {
        return decodeTerminalMessage(datagram, QHostAddress(QString::fromLatin1(from)));
    };
    // The markup characters come back unchanged in the text. The title joins the encoded sender
    // name with the source address in parentheses.
    const auto hello = back(encodeTerminalMessage(QStringLiteral("OFFICE-PC"), QStringLiteral("Table 4 <b>now</b>")));
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->text, QStringLiteral("Table 4 <b>now</b>")) << "kept as typed, shown as plain text";
    EXPECT_EQ(hello->title(), QStringLiteral("Message from OFFICE-PC (127.0.0.1)"));

    // A 600-character text built by the encoder comes back cut to kMaxMessageLength, so the limit
    // is enforced inside the codec rather than left to callers.
    const auto longOne = back(encodeTerminalMessage(QStringLiteral("A"), QString(600, u'x')));
    ASSERT_TRUE(longOne);
    EXPECT_EQ(longOne->text.size(), kMaxMessageLength);
    // A sender's datagram cut by hand: a longer text and control characters.
    const auto raw = back(QByteArray("TAMZO-MESSAGE\nbad name!\nline\r\nnext\x1b[2J") + QByteArray(700, 'y'));
    // The name line "bad name!" is not taken as a name, so sender is empty and the title shows
    // only the address. The text keeps "line\nnext[2J": the carriage return and the escape byte
    // are gone but the rest stays, and the 700 trailing bytes are cut back to the limit.
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->sender.isEmpty());
    EXPECT_EQ(raw->title(), QStringLiteral("Message from 127.0.0.1"));
    EXPECT_TRUE(raw->text.startsWith(QStringLiteral("line\nnext[2Jyyy")));
    EXPECT_EQ(raw->text.size(), kMaxMessageLength);

    // Refused: not a message, no name line, from outside the local network.
    EXPECT_FALSE(back("hello"));
    // After the header there is only one line and no newline ending it, so there is no separate
    // name line and nothing is decoded.
    EXPECT_FALSE(back("TAMZO-MESSAGE\nno name line"));
    // A well-formed datagram from a public address is still refused: acceptance depends on the
    // source as well as the contents.
    EXPECT_FALSE(back(encodeTerminalMessage(QStringLiteral("A"), QStringLiteral("hi")), "8.8.8.8"));
    // The accepted sources cover the IPv4 private blocks, IPv4 link-local, IPv6 loopback, IPv6
    // link-local and IPv6 unique-local addresses.
    for (const char* local : {"10.1.2.3", "172.20.0.9", "192.168.1.20", "169.254.4.4", "::1", "fe80::1", "fd00::5"})
        EXPECT_TRUE(back(encodeTerminalMessage(QStringLiteral("A"), QStringLiteral("hi")), local)) << local;
    for (const char* outside : {"172.32.0.1", "11.0.0.1", "2001:db8::1"})
        EXPECT_FALSE(back(encodeTerminalMessage(QStringLiteral("A"), QStringLiteral("hi")), outside)) << outside;
}

TEST(TerminalMessage, SentToALoopbackReceiver)
{
    // Port 0 lets the system pick a free port. receiver.port() then reports the bound port, which
    // the sender uses.
    MessageReceiver receiver;
    ASSERT_TRUE(receiver.listen(kHere, 0)) << receiver.errorString().toStdString();
    std::optional<TerminalMessage> got;
    // The slot copies the message out so the wait below can poll for it.
    QObject::connect(&receiver, &MessageReceiver::received, [&](const TerminalMessage& m) { got = m; });
    MessageSender sender;
    bool sent = false;
    QObject::connect(&sender, &MessageSender::sent, [&] { sent = true; });
    sender.send(QStringLiteral("127.0.0.1"), receiver.port(), QStringLiteral("KITCHEN"), QStringLiteral("86 the fish"));
    // qWaitFor runs the event loop, which the sockets need in order to deliver datagrams and emit
    // signals. Ten seconds is only the upper bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000)) << "nothing arrived";
    // By the time the message has arrived, the sender's sent signal must have fired too.
    EXPECT_TRUE(sent);
    EXPECT_EQ(got->text, QStringLiteral("86 the fish"));
    EXPECT_EQ(got->title(), QStringLiteral("Message from KITCHEN (127.0.0.1)"));

    // A name that does not resolve fails and says so.
    QString reason;
    // Of the two strings that failed carries, only the second (the reason text) is checked.
    QObject::connect(&sender, &MessageSender::failed, [&](const QString&, const QString& r) { reason = r; });
    // The .invalid top-level name never resolves, so the lookup must fail. The 30-second bound
    // allows for a slow resolver.
    sender.send(QStringLiteral("no-such-host.invalid"), receiver.port(), QStringLiteral("KITCHEN"),
                QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reason.isEmpty(); }, 30000));
    EXPECT_EQ(reason, QStringLiteral("The computer no-such-host.invalid cannot be found."));
}

TEST(TerminalMessage, ThePortComesFromTheBackOfficeKey)
{
    QTemporaryDir dir;
    // The config folder is fresh and empty, so no MESSAGE PORT value exists yet.
    const ConfigStore config(dir.path());
    // With nothing written, messagePort falls back to 6700.
    EXPECT_EQ(messagePort(config), 6700);
    // Each case writes MESSAGE PORT under the back office key and reads the port back. 7001 is
    // used as given; 0, 70000 (above 65535) and the non-number "x" all fall back to 6700.
    for (const auto& [value, port] : {std::pair{"7001", 7001}, {"0", 6700}, {"70000", 6700}, {"x", 6700}}) {
        // A nonzero result from writeText means the value was not written, and the port check that
        // follows would then prove nothing.
        ASSERT_EQ(
            config.writeText(kBackOfficeKey.toString(), QStringLiteral("MESSAGE PORT"), QString::fromLatin1(value)), 0);
        EXPECT_EQ(messagePort(config), port) << value;
    }
}

TEST(DesktopTools, ExecLinesAreCutAsTheDesktopEntriesQuoteThem)
{
    // One Exec line paired with the argument list it must split into.
    struct Case {
        const char* exec;
        QStringList words;  // empty: refused
    };
    // The cases cover several splitting rules. Field codes %U, %c and %i are dropped, %% becomes a
    // single %, and double quotes group a path with spaces. Inside quotes, \" gives a literal
    // quote. The sh -c command stays one argument whose ; and ~ are left as text. An empty line or
    // an unclosed quote gives no result.
    const Case cases[] = {
        {"gnome-calculator", {"gnome-calculator"}},
        {"gedit %U", {"gedit"}},
        {"nautilus --new-window %U", {"nautilus", "--new-window"}},
        {R"("/opt/my tools/calc" --mode "a \"b\"" 100%%)", {"/opt/my tools/calc", "--mode", "a \"b\"", "100%"}},
        {"kcalc -caption %c %i", {"kcalc", "-caption"}},
        {R"(sh -c "rm -rf ~; echo")", {"sh", "-c", "rm -rf ~; echo"}},
        {"", {}},
        {R"("unclosed)", {}},
    };
    for (const Case& c : cases) {
        const auto words = splitExecLine(QString::fromUtf8(c.exec));
        // An empty expected list stands for "no result at all", not for an empty list of words.
        if (c.words.isEmpty()) {
            EXPECT_FALSE(words) << c.exec;
            continue;
        }
        ASSERT_TRUE(words) << c.exec;
        EXPECT_EQ(*words, c.words) << c.exec;
    }
}

TEST(DesktopTools, EntriesAreChosenByCategoryInFolderOrder)
{
    QTemporaryDir home;
    QTemporaryDir system;
    // Writes a file under applications/ in the given folder; the sub folder is created each time
    // so an entry can sit one level down. An ASSERT inside this void lambda ends only the lambda,
    // not the test.
    const auto write = [](const QTemporaryDir& dir, const char* name, const QString& body) {
        QDir(dir.path()).mkpath(QStringLiteral("applications/sub"));
        QFile f(QDir(dir.path()).filePath(QStringLiteral("applications/") + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
    };
    // Builds a minimal Application entry. The extra argument appends lines such as Hidden, TryExec
    // or Keywords to the [Desktop Entry] group.
    const auto entry = [](const char* name, const char* categories, const char* exec, const char* extra = "") {
        return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nCategories=%2\nExec=%3\n%4")
            .arg(QString::fromLatin1(name), QString::fromLatin1(categories), QString::fromLatin1(exec),
                 QString::fromLatin1(extra));
    };
    // In the system folder: a calculator, a hidden editor and one whose
    // program is missing, a keyboard, a file manager of another group.
    write(system, "calc.desktop", entry("Calc", "Utility;Calculator;", "/bin/sh -c true"));
    // Editor is hidden and Editor 2 names a program that does not exist, so neither may be chosen
    // as the text editor.
    write(system, "editor.desktop", entry("Editor", "Utility;TextEditor;", "/bin/sh %F", "Hidden=true\n"));
    write(system, "editor2.desktop", entry("Editor 2", "TextEditor;", "/no/such/editor %F"));
    write(system, "sub/osk.desktop", entry("Onboard", "Utility;Accessibility;", "/bin/sh", "Keywords=keyboard;osk;\n"));
    write(system, "magnifier.desktop", entry("Magnifier", "Accessibility;", "/bin/sh"));
    // The FileManager category sits in an action group placed before the main group. Only the
    // [Desktop Entry] group's System category counts, so Files is not a file manager.
    write(system, "files.desktop",
          QStringLiteral("[Desktop Action x]\nCategories=FileManager;\n") + entry("Files", "System;", "/bin/sh"));
    // The home folder's calculator hides the system's entry of the same id
    // and comes first; its TryExec is missing, so no calculator at all.
    write(home, "calc.desktop", entry("My Calc", "Calculator;", "/bin/sh", "TryExec=/no/such/calc\n"));

    // Home is listed first, so for the shared file id calc.desktop the home entry takes precedence
    // over the system entry.
    const QStringList folders{home.path(), system.path()};
    // The home calculator's TryExec names a missing file, so no calculator is found. The system
    // calculator with the same id is not used in its place.
    EXPECT_FALSE(findDesktopTool(DesktopTool::Calculator, folders));
    EXPECT_FALSE(findDesktopTool(DesktopTool::TextEditor, folders)) << "hidden or missing program";
    EXPECT_FALSE(findDesktopTool(DesktopTool::FileManager, folders)) << "the category of another group";
    // Both Onboard and Magnifier list Accessibility; Onboard, found in the sub folder and carrying
    // keyboard keywords, is the one returned.
    const auto keyboard = findDesktopTool(DesktopTool::OnScreenKeyboard, folders);
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(keyboard->name, QStringLiteral("Onboard"));
    // With only the system folder searched, its calculator is found, and the Exec line is split
    // into a program and its arguments.
    const auto calc = findDesktopTool(DesktopTool::Calculator, {system.path()});
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->program, QStringLiteral("/bin/sh"));
    EXPECT_EQ(calc->arguments, (QStringList{QStringLiteral("-c"), QStringLiteral("true")}));
}

TEST(SystemInfo, MemoryFiguresInWholeMegabytes)
{
    // The figures, in kB: MemTotal 8052236, MemFree 512000, MemAvailable 4194816, SwapTotal
    // 2097148, SwapFree 1048064. HugePages_Total carries no unit.
    const QString meminfo = QStringLiteral(
        "MemTotal:        8052236 kB\nMemFree:          512000 kB\nMemAvailable:    4194816 kB\n"
        "HugePages_Total:       0\nSwapTotal:       2097148 kB\nSwapFree:        1048064 kB\n");
    const MemoryFigures m = parseMemInfo(meminfo);
    // 8052236 / 1024 = 7863.5, which rounds half up to 7864.
    EXPECT_EQ(megabytesText(m.totalPhysical), QStringLiteral("7864 MB"));  // 7863.5 rounds up
    // Available physical comes from MemAvailable, not MemFree: 4194816 / 1024 = 4096.5, which
    // rounds to 4097.
    EXPECT_EQ(megabytesText(m.availablePhysical), QStringLiteral("4097 MB"));
    // Total virtual is physical plus swap: (8052236 + 2097148) / 1024 = 9911.5, which rounds to
    // 9912.
    EXPECT_EQ(megabytesText(m.totalVirtual), QStringLiteral("9912 MB"));
    // Available virtual is MemAvailable plus SwapFree: 5242880 / 1024 = 5120 exactly.
    EXPECT_EQ(megabytesText(m.availableVirtual), QStringLiteral("5120 MB"));
    // The page figures are the swap lines: 2097148 / 1024 rounds to 2048 and 1048064 / 1024 =
    // 1023.5 rounds to 1024.
    EXPECT_EQ(megabytesText(m.totalPage), QStringLiteral("2048 MB"));
    EXPECT_EQ(megabytesText(m.availablePage), QStringLiteral("1024 MB"));
    // A value that is not a number, or is not given in kB, counts as missing, and a missing figure
    // prints as Unknown.
    const MemoryFigures none = parseMemInfo(QStringLiteral("MemTotal: lots\nSwapFree: 10 MB\n"));
    EXPECT_EQ(megabytesText(none.totalPhysical), QStringLiteral("Unknown"));
    EXPECT_EQ(megabytesText(none.availablePage), QStringLiteral("Unknown"));
}

}  // namespace
