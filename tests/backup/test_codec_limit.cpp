// Decoding stops at a size limit: an endless or oversized input ends with an
// error instead of filling the memory.
#include "backup/service/codec.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

using namespace tamzo::backup;

namespace {

// The result repeats a ten-character pattern up to n bytes. For example, n = 12 gives
// "abcabcaabzab".
QByteArray mixed(int n)
{
    QByteArray data;
    for (int i = 0; i < n; ++i) data += static_cast<char>("abcabcaabz"[i % 10]);
    return data;
}

}  // namespace

TEST(CodecLimit, DataBeyondTheLimitFailsWithTheLimitNamed)
{
    const QByteArray data = mixed(1000);
    const QByteArray coded = encode(data).data;
    ASSERT_TRUE(coded.startsWith("HE3\r"));
    // stored is built by hand as the "HE0\r" header followed by the raw bytes, beside the coded
    // "HE3\r" form. Both must decode to the same 1000 bytes.
    const QByteArray stored = QByteArray("HE0\r") + data;
    struct Case {
        const char* what;
        QByteArray input;
        qint64 limit;
        bool ok;
    };
    // A limit equal to the decoded size, 1000, passes. One byte less, 999, must fail with
    // tooLargeText naming that limit.
    const QList<Case> cases = {
        {"coded, at the limit", coded, 1000, true},
        {"coded, one byte over", coded, 999, false},
        {"stored, at the limit", stored, 1000, true},
        {"stored, one byte over", stored, 999, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodecResult r = decode(c.input, {}, c.limit);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error, c.ok ? QString() : tooLargeText(c.limit));
        if (c.ok) {
            EXPECT_EQ(r.data, data);
        }
        // The same through a file, which is read no further than the limit allows.
        const QString in = dir.filePath(QStringLiteral("in.bak"));
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.input);
        f.close();
        // DecodeFile must give the same verdict for each case when reading from a file.
        const CodecResult file = DecodeFile(in, dir.filePath(QStringLiteral("out")), {}, c.limit);
        EXPECT_EQ(file.ok, c.ok) << file.error.toStdString();
    }
    EXPECT_TRUE(tooLargeText(999).contains(u"999"));
}

// An endless input: refused at its first bytes when it is not a backup, and
// stopped at the limit when it begins like one.
TEST(CodecLimit, TheAdminCommandEndsOnAnEndlessInput)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    {
        // /dev/zero never begins like a backup. The admin command must stop at once with exit code
        // 1 and the identification error, well within 60 seconds.
        QProcess admin;
        admin.start(QStringLiteral(TAMZO_ADMIN_PATH),
                    {QStringLiteral("codec"), QStringLiteral("decode"), QStringLiteral("/dev/zero"), out});
        ASSERT_TRUE(admin.waitForFinished(60000));
        EXPECT_EQ(admin.exitCode(), 1);
        EXPECT_TRUE(
            QString::fromUtf8(admin.readAllStandardError()).contains(QString::fromLatin1(kErrorIdentification)));
    }
    {
        // The feeder pipes "HE0\r" and then endless zeros into the admin's input. With a limit of
        // 1000000, the command must stop with the too-large message and leave no output file.
        QProcess feeder;
        QProcess admin;
        feeder.setStandardOutputProcess(&admin);
        feeder.start(QStringLiteral("/bin/sh"),
                     {QStringLiteral("-c"), QStringLiteral("printf 'HE0\\r'; exec cat /dev/zero")});
        admin.start(QStringLiteral(TAMZO_ADMIN_PATH),
                    {QStringLiteral("codec"), QStringLiteral("decode"), QStringLiteral("/dev/stdin"), out,
                     QStringLiteral("--limit"), QStringLiteral("1000000")});
        ASSERT_TRUE(admin.waitForFinished(60000));
        // The admin ends while the feeder is still writing, so the feeder is killed and reaped
        // here.
        feeder.kill();
        feeder.waitForFinished();
        EXPECT_EQ(admin.exitCode(), 1);
        const QString err = QString::fromUtf8(admin.readAllStandardError());
        EXPECT_TRUE(err.contains(tooLargeText(1000000))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}
