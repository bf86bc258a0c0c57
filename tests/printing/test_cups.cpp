// The CUPS back end against a real, private cupsd: listing queues, raw and PDF
// jobs arriving byte for byte, refusals, and a server that is not there.
//
// The server runs from a temporary folder, listens on a free loopback port and
// has two raw queues (no driver, so every document passes unchanged). Their
// device is a small backend of this test's own that keeps each job as
// job-<id>.bin next to job-<id>.meta (document format and title). A file:
// device is no use here: cupsd 2.4 writes a raw job to it only through a
// filter ("gziptoany"), which the Debian server packages do not include, so
// raw jobs to a file: queue complete without writing anything.
//
// Run as root, cupsd starts backends as user lp unless the backend file is
// readable by its owner only; the backend is 0700, so it runs as root and can
// write into the (0700) temporary folder. Run as anyone else, cupsd runs
// everything as that user and needs no User setting.

#include "printing/cups.h"

#include <cups/cups.h>

#include <QtCore/QBuffer>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <optional>

using namespace tamzo::printing;

namespace {

QString findProgram(const QString& name)
{
    for (const char* dir : {"/usr/sbin", "/usr/local/sbin", "/usr/bin", "/sbin"}) {
        const QFileInfo info(QDir(QString::fromLatin1(dir)).filePath(name));
        if (info.isExecutable()) return info.filePath();
    }
    return {};
}

// The folder with daemon/cups-exec, which cupsd starts every backend through.
QString findCupsServerBin()
{
    for (const char* dir : {"/usr/lib/cups", "/usr/libexec/cups", "/usr/local/lib/cups"})
        if (QFileInfo(QString::fromLatin1(dir) + QStringLiteral("/daemon/cups-exec")).isExecutable())
            return QString::fromLatin1(dir);
    return {};
}

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) return false;
    file.close();
    return permissions == QFileDevice::Permissions{} || file.setPermissions(permissions);
}

// Keeps each job as job-<id>.bin in the folder its device URI names, with
// job-<id>.meta beside it; the .bin appears only once complete.
constexpr char kBackend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tamzotest "Unknown" "TAMZO test output"'; exit 0; fi
dir=${DEVICE_URI#tamzotest:}
printf '%s\n%s\n' "$CONTENT_TYPE" "$3" > "$dir/job-$1.meta" || exit 1
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$dir/.job-$1" || exit 1
mv "$dir/.job-$1" "$dir/job-$1.bin"
)";

// A cupsd of our own, stopped (and its folder removed) on destruction.
class PrivateCupsd {
public:
    // Empty when running; otherwise why not. missingProgram tells a machine
    // without CUPS apart from a server that would not start.
    QString start(bool* missingProgram)
    {
        *missingProgram = false;
        const QString cupsd = findProgram(QStringLiteral("cupsd"));
        lpadmin_ = findProgram(QStringLiteral("lpadmin"));
        const QString serverBin = findCupsServerBin();
        if (cupsd.isEmpty() || lpadmin_.isEmpty() || serverBin.isEmpty()) {
            *missingProgram = true;
            return QStringLiteral("cupsd, lpadmin or cups-exec is not installed");
        }
        if (!dir_.isValid()) return QStringLiteral("no temporary folder");
        port_ = freeLoopbackPort();
        if (port_ == 0) return QStringLiteral("no free loopback port");

        const QString root = dir_.path();
        QDir(root).mkpath(QStringLiteral("spool/tmp"));
        QDir(root).mkpath(QStringLiteral("cache"));
        QDir(root).mkpath(QStringLiteral("state"));
        QDir(root).mkpath(QStringLiteral("bin/backend"));
        for (const char* queue : {"out-a", "out-b"}) QDir(root).mkpath(QString::fromLatin1(queue));
        // Our backend beside the system's helpers (cupsd runs backends through
        // ServerBin/daemon/cups-exec).
        if (!QFile::link(serverBin + QStringLiteral("/daemon"), root + QStringLiteral("/bin/daemon")))
            return QStringLiteral("cannot link %1/daemon").arg(serverBin);
        if (!writeFile(root + QStringLiteral("/bin/backend/tamzotest"), kBackend,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return QStringLiteral("cannot write the backend");

        const QByteArray files = QStringLiteral(
                                     "ServerRoot %1\n"
                                     "RequestRoot %1/spool\n"
                                     "TempDir %1/spool/tmp\n"
                                     "CacheDir %1/cache\n"
                                     "StateDir %1/state\n"
                                     "DataDir /usr/share/cups\n"
                                     "ServerBin %1/bin\n"
                                     "ErrorLog %1/error_log\n"
                                     "AccessLog %1/access_log\n"
                                     "PageLog %1/page_log\n"
                                     "Printcap %1/printcap\n")
                                     .arg(root)
                                     .toLocal8Bit();
        // Not root: cupsd runs everything as the user that started it.
        // Everything from loopback is allowed without a password; nothing
        // else can connect.
        const QByteArray server = QStringLiteral(
                                      "LogLevel info\n"
                                      "Listen 127.0.0.1:%1\n"
                                      "WebInterface No\n"
                                      "Browsing No\n"
                                      "DefaultAuthType None\n"
                                      "<Location />\n  Order deny,allow\n  Allow from 127.0.0.1\n</Location>\n"
                                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                      "    Allow from 127.0.0.1\n  </Limit>\n</Policy>\n")
                                      .arg(port_)
                                      .toLatin1();
        if (!writeFile(root + QStringLiteral("/cups-files.conf"), files) ||
            !writeFile(root + QStringLiteral("/cupsd.conf"), server))
            return QStringLiteral("cannot write the configuration");

        process_.setProcessChannelMode(QProcess::MergedChannels);
        // The server goes with the test even when the test dies.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                               QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!process_.waitForStarted(5000)) return QStringLiteral("cupsd did not start: ") + process_.errorString();

        const QDeadlineTimer deadline(10000);
        for (;;) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(200)) break;
            if (process_.state() == QProcess::NotRunning || deadline.hasExpired())
                return QStringLiteral("cupsd is not answering on port %1\n%2\n%3")
                    .arg(QString::number(port_), QString::fromLocal8Bit(process_.readAll()), log());
            QThread::msleep(50);
        }

        // Two raw queues (no -m: no driver, documents pass unchanged); the
        // second is the default, so the default is not merely the first name.
        for (const char* queue : {"a", "b"}) {
            const QString error = lpadmin({QStringLiteral("-p"), QStringLiteral("tamzo_%1").arg(QLatin1String(queue)),
                                           QStringLiteral("-E"), QStringLiteral("-v"),
                                           QStringLiteral("tamzotest:%1").arg(outDir(queue))});
            if (!error.isEmpty()) return error;
        }
        return lpadmin({QStringLiteral("-d"), QStringLiteral("tamzo_b")});
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    ~PrivateCupsd() { stop(); }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString outDir(const char* queue) const
    {
        return dir_.filePath(QStringLiteral("out-%1").arg(QLatin1String(queue)));
    }

    QString log() const
    {
        QFile file(dir_.filePath(QStringLiteral("error_log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().right(4000)) : QString();
    }

private:
    QString lpadmin(const QStringList& arguments)
    {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(lpadmin_, QStringList{QStringLiteral("-h"), address()} + arguments);
        if (!run.waitForFinished(10000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return QStringLiteral("lpadmin %1 failed: %2\n%3")
                .arg(arguments.join(u' '), QString::fromLocal8Bit(run.readAll()), log());
        return {};
    }

    QTemporaryDir dir_;
    QProcess process_;
    QString lpadmin_;
    quint16 port_ = 0;
};

// Points libcups (here and in threads started later) at one server, and back
// at the usual one afterwards.
class CupsServerOverride {
public:
    explicit CupsServerOverride(const QString& address)
        : saved_(qEnvironmentVariableIsSet("CUPS_SERVER") ? std::optional(qgetenv("CUPS_SERVER")) : std::nullopt)
    {
        qputenv("CUPS_SERVER", address.toLatin1());
        cupsSetServer(address.toLatin1().constData());
    }
    ~CupsServerOverride()
    {
        if (saved_)
            qputenv("CUPS_SERVER", *saved_);
        else
            qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);  // read the settings again on next use
    }
    CupsServerOverride(const CupsServerOverride&) = delete;
    CupsServerOverride& operator=(const CupsServerOverride&) = delete;

private:
    std::optional<QByteArray> saved_;
};

struct ArrivedJob {
    QByteArray data;
    QString format;
    QString title;
};

// The next job the backend keeps in a queue's folder (removed once read), or
// nothing within ten seconds.
std::optional<ArrivedJob> takeJob(const QString& dir)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QStringList jobs = QDir(dir).entryList({QStringLiteral("job-*.bin")}, QDir::Files);
        if (!jobs.isEmpty()) {
            QFile bin(QDir(dir).filePath(jobs.first()));
            QFile meta(QDir(dir).filePath(jobs.first().chopped(4) + QStringLiteral(".meta")));
            if (!bin.open(QIODevice::ReadOnly) || !meta.open(QIODevice::ReadOnly)) return std::nullopt;
            const QStringList lines = QString::fromUtf8(meta.readAll()).split(u'\n');
            ArrivedJob job{bin.readAll(), lines.value(0), lines.value(1)};
            bin.remove();
            meta.remove();
            return job;
        }
        QThread::msleep(50);
    }
    return std::nullopt;
}

QByteArray onePagePdf()
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(80, 100), QPageSize::Millimeter));
        QPainter painter(&writer);
        painter.drawLine(0, 0, 500, 500);
    }
    return pdf;
}

class CupsQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        bool missing = false;
        const QString error = cupsd_.start(&missing);
        if (missing && !qEnvironmentVariableIsSet("CI")) GTEST_SKIP() << error.toStdString();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        server_.emplace(cupsd_.address());
    }

    void TearDown() override
    {
        cupsd_.stop();
        server_.reset();
    }

    PrivateCupsd cupsd_;
    std::optional<CupsServerOverride> server_;
};

TEST_F(CupsQueue, ListsTheServersQueuesAndItsDefault)
{
    QString defaultQueue = QStringLiteral("stale");
    const QStringList queues = cupsQueues(&defaultQueue);
    EXPECT_TRUE(queues.contains(QStringLiteral("tamzo_a"))) << queues.join(u' ').toStdString();
    EXPECT_TRUE(queues.contains(QStringLiteral("tamzo_b"))) << queues.join(u' ').toStdString();
    EXPECT_EQ(queues.count(QStringLiteral("tamzo_b")), 1);
    EXPECT_EQ(defaultQueue.toStdString(), "tamzo_b");
}

TEST_F(CupsQueue, JobsArriveUnchangedInTheirFormat)
{
    QByteArray everyByte;
    for (int round = 0; round < 300; ++round)  // past any single buffer
        for (int value = 0; value < 256; ++value) everyByte.append(static_cast<char>(value));
    const QByteArray pdf = onePagePdf();
    ASSERT_TRUE(pdf.startsWith("%PDF"));

    struct Case {
        const char* queue;
        QByteArray data;
        bool raw;
        QString title;
        QString format;
    };
    const Case cases[] = {
        {"a", everyByte, true, QStringLiteral("Drawer"), QStringLiteral("application/vnd.cups-raw")},
        {"b", pdf, false, QStringLiteral("Küche 7"), QStringLiteral("application/pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        QString error;
        ASSERT_TRUE(cupsSubmit(QStringLiteral("tamzo_%1").arg(QLatin1String(c.queue)), c.data, c.raw, c.title, &error))
            << error.toStdString();
        const std::optional<ArrivedJob> job = takeJob(cupsd_.outDir(c.queue));
        ASSERT_TRUE(job) << cupsd_.log().toStdString();
        EXPECT_TRUE(job->data == c.data) << job->data.size() << " bytes arrived of " << c.data.size();
        EXPECT_EQ(job->format.toStdString(), c.format.toStdString());
        EXPECT_EQ(job->title.toStdString(), c.title.toStdString());
    }
}

TEST_F(CupsQueue, UnknownQueueIsRefusedWithAReason)
{
    QString error;
    EXPECT_FALSE(cupsSubmit(QStringLiteral("no_such_queue"), "x", true, QStringLiteral("Print"), &error));
    // The queue, then the server's reason (in the server's language).
    EXPECT_TRUE(error.contains(QRegularExpression(QStringLiteral("no_such_queue.*: .+")))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("No such file"))) << error.toStdString();
}

TEST_F(CupsQueue, StoppedServerListsNothingAndRefusesJobs)
{
    ASSERT_FALSE(cupsQueues().isEmpty());
    cupsd_.stop();

    QString defaultQueue = QStringLiteral("stale");
    EXPECT_TRUE(cupsQueues(&defaultQueue).isEmpty());
    EXPECT_TRUE(defaultQueue.isEmpty());
    QString error;
    EXPECT_FALSE(cupsSubmit(QStringLiteral("tamzo_a"), "x", true, QStringLiteral("Print"), &error));
    EXPECT_TRUE(error.contains(cupsd_.address())) << error.toStdString();
}

}  // namespace
