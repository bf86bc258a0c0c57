#include "printing/printers.h"

#include "core/db/location.h"
#include "core/fileaccess.h"
#include "printing/cups.h"
#include "printing/render.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QWaitCondition>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <deque>

namespace tamzo::printing {

namespace {

QAtomicInteger<quint32> jobCounter;

constexpr quint32 kJobMagic = 0x545a4a42;  // "TZJB"
constexpr qint32 kJobVersion = 1;
constexpr int kConnectTimeoutMs = 2000;
constexpr int kWriteTimeoutMs = 10000;
constexpr int kCupsListSeconds = 30;

const QString kWaiting = QStringLiteral("waiting");

// A unique, sortable file stem: time, process and a counter.
QString jobStem()
{
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
        .arg(QCoreApplication::applicationPid())
        .arg(jobCounter.fetchAndAddRelaxed(1), 6, 10, QLatin1Char('0'));
}

// A job rendered for its printer and kept on disk until the printer took it.
struct StoredJob {
    QString printer;
    PrinterTarget target;
    bool raw = false;
    QString title;
    QByteArray data;
};

bool writeJob(const QString& path, const StoredJob& job, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out << kJobMagic << kJobVersion << job.printer << static_cast<qint32>(job.target.kind) << job.target.address
        << static_cast<qint32>(job.target.port) << job.raw << job.title << job.data;
    if (out.status() != QDataStream::Ok || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<StoredJob> readJob(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    if (magic != kJobMagic || version != kJobVersion) return std::nullopt;
    StoredJob job;
    qint32 kind = 0;
    qint32 port = 0;
    in >> job.printer >> kind >> job.target.address >> port >> job.raw >> job.title >> job.data;
    if (in.status() != QDataStream::Ok || kind < 0 || kind > static_cast<qint32>(PrinterTarget::Kind::EscPosDevice))
        return std::nullopt;
    job.target.name = job.printer;
    job.target.kind = static_cast<PrinterTarget::Kind>(kind);
    job.target.port = port;
    return job;
}

bool sendTcp(const QString& host, int port, const QByteArray& data, QString* error)
{
    QTcpSocket socket;
    socket.connectToHost(host, static_cast<quint16>(port));
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        *error = QStringLiteral("cannot reach %1:%2: %3").arg(host).arg(port).arg(socket.errorString());
        return false;
    }
    socket.write(data);
    QElapsedTimer timer;
    timer.start();
    while (socket.bytesToWrite() > 0) {
        if (timer.elapsed() > kWriteTimeoutMs || !socket.waitForBytesWritten(kWriteTimeoutMs)) {
            *error = QStringLiteral("the printer at %1:%2 stopped taking data: %3").arg(host).arg(port).arg(socket.errorString());
            return false;
        }
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

bool sendDevice(const QString& path, const QByteArray& data, QString* error)
{
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, device.errorString());
        return false;
    }
    if (device.write(data) != data.size()) {
        *error = QStringLiteral("cannot write to %1: %2").arg(path, device.errorString());
        return false;
    }
    device.close();
    return true;
}

bool send(const StoredJob& job, QString* error)
{
    switch (job.target.kind) {
    case PrinterTarget::Kind::EscPosTcp:
        return sendTcp(job.target.address, job.target.port, job.data, error);
    case PrinterTarget::Kind::EscPosDevice:
        return sendDevice(job.target.address, job.data, error);
    case PrinterTarget::Kind::Cups:
        return cupsSubmit(job.target.address, job.data, job.raw, job.title, error);
    case PrinterTarget::Kind::Spool:
        break;
    }
    *error = QStringLiteral("a spool printer's jobs are not sent");
    return false;
}

// A raw job's bytes as a readable transcript: printable text kept, other bytes
// as <hex>.
QString rawTranscript(const QByteArray& bytes)
{
    QString out = QStringLiteral("[RAW %1 BYTES]\n").arg(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n' || (b >= 0x20 && b < 0x7f))
            out += QChar(b);
        else
            out += QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    if (!out.endsWith(u'\n')) out += u'\n';
    return out;
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// A spool printout's page as a PDF file.
bool writePdf(const PrintDocument& document, const QString& path, QString* error)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    return renderPdf(document, &buffer, error) && writeFile(path, pdf, error);
}

}  // namespace

// ---------------------------------------------------------------------------
// PrinterTarget

std::optional<PrinterTarget> PrinterTarget::parse(const QString& name, const QString& value, QString* error)
{
    PrinterTarget t;
    t.name = name;
    const QString v = value.trimmed();
    const qsizetype space = v.indexOf(u' ');
    const QString kind = (space < 0 ? v : v.left(space)).toLower();
    const QString rest = space < 0 ? QString() : v.mid(space + 1).trimmed();
    auto refuse = [&](const QString& why) -> std::optional<PrinterTarget> {
        if (error) *error = QStringLiteral("printer \"%1\": %2").arg(name, why);
        return std::nullopt;
    };
    if (kind == u"spool") {
        t.kind = Kind::Spool;
        return t;
    }
    if (kind == u"cups") {
        t.kind = Kind::Cups;
        t.address = rest.isEmpty() ? name : rest;
        return t;
    }
    if (kind == u"escpos") {
        if (rest.startsWith(u'/')) {
            t.kind = Kind::EscPosDevice;
            t.address = rest;
            return t;
        }
        const QUrl url(rest.contains(QStringLiteral("://")) ? rest : QStringLiteral("tcp://") + rest);
        if (url.scheme() != u"tcp" || url.host().isEmpty())
            return refuse(QStringLiteral("\"%1\" is neither tcp://HOST[:PORT] nor a device path").arg(rest));
        t.kind = Kind::EscPosTcp;
        t.address = url.host();
        t.port = url.port(9100);
        return t;
    }
    return refuse(QStringLiteral("\"%1\" is not spool, cups QUEUE or escpos ADDRESS").arg(v));
}

QString PrinterTarget::describe(const QString& spoolRoot) const
{
    switch (kind) {
    case Kind::Spool:
        return spoolRoot.isEmpty() ? QStringLiteral("spool folder") : QStringLiteral("spool folder %1").arg(spoolRoot);
    case Kind::Cups:
        return QStringLiteral("CUPS queue %1").arg(address);
    case Kind::EscPosTcp:
        return QStringLiteral("ESC/POS printer at %1:%2").arg(address).arg(port);
    case Kind::EscPosDevice:
        return QStringLiteral("ESC/POS printer on %1").arg(address);
    }
    return {};
}

// ---------------------------------------------------------------------------
// Delivery: the waiting jobs, sent oldest first per printer.

struct Printing::Delivery {
    QString spoolRoot;
    QMutex mutex;
    QThread* thread = nullptr;
    QObject* worker = nullptr;
    // The machine's CUPS queues, looked up at most every half minute.
    QStringList cupsList;
    QString cupsDefault;
    QDateTime cupsListedAt;

    // Spool printouts whose transcript is kept and whose PDF page is still to
    // be drawn (background delivery only), oldest first.
    struct PendingPdf {
        PrintDocument document;
        QString path;
        QString printer;
    };
    QMutex pdfMutex;
    QWaitCondition pdfsDone;
    std::deque<PendingPdf> pdfs;
    bool drawing = false;

    void drawPendingPdfs()
    {
        QMutexLocker lock(&pdfMutex);
        while (!pdfs.empty()) {
            const PendingPdf job = std::move(pdfs.front());
            pdfs.pop_front();
            drawing = true;
            lock.unlock();
            QString error;
            if (!writePdf(job.document, job.path, &error))
                std::fprintf(stderr, "tamzo: printing: %s: no PDF, the transcript is kept: %s\n", qPrintable(job.printer),
                             qPrintable(error));
            lock.relock();
            drawing = false;
        }
        pdfsDone.wakeAll();
    }

    void waitForPdfs()
    {
        QMutexLocker lock(&pdfMutex);
        while (!pdfs.empty() || drawing) pdfsDone.wait(&pdfMutex);
    }

    int deliverAll()
    {
        QMutexLocker lock(&mutex);
        int left = 0;
        const QDir root(spoolRoot);
        for (const QString& printerDir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir waiting(root.filePath(printerDir + u'/' + kWaiting));
            if (!waiting.exists()) continue;
            const QStringList jobs = waiting.entryList({QStringLiteral("*.job")}, QDir::Files, QDir::Name);
            for (qsizetype i = 0; i < jobs.size(); ++i) {
                const QString path = waiting.filePath(jobs[i]);
                const auto job = readJob(path);
                if (!job) {
                    // Unreadable: set aside, never lost, never in the way.
                    QFile::rename(path, path + QStringLiteral(".unreadable"));
                    std::fprintf(stderr, "tamzo: printing: %s cannot be read; kept as .unreadable\n", qPrintable(path));
                    continue;
                }
                QString error;
                if (send(*job, &error)) {
                    QFile::remove(path);
                    continue;
                }
                std::fprintf(stderr, "tamzo: printing: %s waits: %s\n", qPrintable(job->printer), qPrintable(error));
                left += static_cast<int>(jobs.size() - i);  // later jobs keep their order behind it
                break;
            }
        }
        return left;
    }
};

// ---------------------------------------------------------------------------
// Printing

Printing::Printing(ConfigStore config, QString spoolRoot, bool useCups)
    : config_(std::move(config)), spoolRoot_(std::move(spoolRoot)), useCups_(useCups), delivery_(std::make_unique<Delivery>())
{
    if (spoolRoot_.isEmpty()) spoolRoot_ = defaultSpoolRoot(config_);
    delivery_->spoolRoot = spoolRoot_;
    current_ = defaultPrinter();
}

Printing::~Printing()
{
    if (delivery_->thread) {
        delivery_->thread->quit();
        delivery_->thread->wait();
        delete delivery_->thread;
    }
    // Pages the thread did not get to are drawn now: no printout is left
    // without its PDF.
    delivery_->drawPendingPdfs();
}

QString Printing::defaultSpoolRoot(const ConfigStore& config)
{
    const QString configured = config.readText(kPrintingKey.toString(), QStringLiteral("SPOOL FOLDER"));
    if (!configured.isEmpty()) return configured;
    return db::serverFolder() + QStringLiteral("/SPOOL");
}

QString Printing::folderOf(const QString& printerName) const
{
    QString safe;
    for (const QChar c : printerName)
        safe += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'_' || c == u'-' || c == u' ' ? c : QChar(u'_');
    if (safe.isEmpty() || safe.startsWith(u'.')) safe.prepend(u'_');
    return QDir(spoolRoot_).filePath(safe);
}

std::vector<PrinterTarget> Printing::installedPrinters() const
{
    std::vector<PrinterTarget> out;
    const QString key = kPrintersKey.toString();
    for (const QString& name : config_.valueNames(QStringLiteral("HKLM"), key)) {
        QString error;
        if (auto t = PrinterTarget::parse(name, config_.readText(key, name), &error))
            out.push_back(*t);
        else
            std::fprintf(stderr, "tamzo: printing: %s\n", qPrintable(error));
    }
    if (useCups_) {
        Delivery& d = *delivery_;
        if (!d.cupsListedAt.isValid() || d.cupsListedAt.secsTo(QDateTime::currentDateTime()) > kCupsListSeconds) {
            d.cupsList = cupsQueues(&d.cupsDefault);
            d.cupsListedAt = QDateTime::currentDateTime();
        }
        for (const QString& queue : d.cupsList) {
            const bool named = std::any_of(out.begin(), out.end(), [&](const PrinterTarget& t) { return t.name == queue; });
            if (!named) out.push_back({queue, PrinterTarget::Kind::Cups, queue, 9100});
        }
    }
    out.push_back({kSpoolPrinterName.toString(), PrinterTarget::Kind::Spool, {}, 9100});
    return out;
}

std::optional<PrinterTarget> Printing::findPrinter(const QString& name) const
{
    for (const PrinterTarget& t : installedPrinters())
        if (t.name == name) return t;
    return std::nullopt;
}

QString Printing::defaultPrinter() const
{
    const QString configured = config_.readText(kPrintingKey.toString(), QStringLiteral("DEFAULT PRINTER"));
    if (!configured.isEmpty() && findPrinter(configured)) return configured;
    if (useCups_) {
        installedPrinters();  // refreshes the CUPS list when it is old
        if (!delivery_->cupsDefault.isEmpty()) return delivery_->cupsDefault;
    }
    return kSpoolPrinterName.toString();
}

void Printing::select_printer(const QString& name)
{
    if (findPrinter(name)) current_ = name;
}

PrintOutcome Printing::print(const PrintDocument& document)
{
    PrintJob job;
    job.printer = current_;
    job.documentName = document.name();
    job.document = document;
    return submit(job);
}

PrintOutcome Printing::print_raw(const QByteArray& bytes, const QString& documentName)
{
    PrintJob job;
    job.printer = current_;
    job.documentName = documentName;
    job.raw = true;
    job.bytes = bytes;
    return submit(job);
}

PrintOutcome Printing::submit(const PrintJob& job)
{
    PrintOutcome outcome;
    outcome.printer = job.printer;
    // The current printer may have been removed from the settings meanwhile:
    // its printouts are kept rather than lost.
    const PrinterTarget target =
        findPrinter(job.printer).value_or(PrinterTarget{kSpoolPrinterName.toString(), PrinterTarget::Kind::Spool, {}, 9100});
    const QString folder = folderOf(target.name);
    const QString stem = jobStem();
    QString error;

    if (target.kind == PrinterTarget::Kind::Spool) {
        if (!fileaccess::makeFolder(folder)) {
            outcome.message = QStringLiteral("cannot create the spool folder %1").arg(folder);
            std::fprintf(stderr, "tamzo: printing: %s\n", qPrintable(outcome.message));
            return outcome;
        }
        const QString base = QDir(folder).filePath(stem);
        if (job.raw) {
            if (!writeFile(base + QStringLiteral(".bin"), job.bytes, &error) ||
                !writeFile(base + QStringLiteral(".txt"), rawTranscript(job.bytes).toUtf8(), &error)) {
                outcome.message = error;
                return outcome;
            }
            outcome.path = base + QStringLiteral(".bin");
        } else {
            if (!writeFile(base + QStringLiteral(".txt"), renderTranscript(job.document).toUtf8(), &error)) {
                outcome.message = error;
                return outcome;
            }
            if (delivery_->worker) {
                // The page is drawn on the printing thread; the screen does
                // not wait for it. The transcript is kept already.
                {
                    QMutexLocker lock(&delivery_->pdfMutex);
                    delivery_->pdfs.push_back({job.document, base + QStringLiteral(".pdf"), target.name});
                }
                QMetaObject::invokeMethod(delivery_->worker, [d = delivery_.get()] { d->drawPendingPdfs(); }, Qt::QueuedConnection);
                outcome.path = base + QStringLiteral(".pdf");
            } else if (writePdf(job.document, base + QStringLiteral(".pdf"), &error)) {
                outcome.path = base + QStringLiteral(".pdf");
            } else {
                // The transcript is kept all the same.
                outcome.path = base + QStringLiteral(".txt");
                outcome.message = QStringLiteral("no PDF: %1").arg(error);
            }
        }
        outcome.state = PrintOutcome::State::Kept;
        return outcome;
    }

    // A real printer: the job is rendered for it and kept until it is taken.
    StoredJob stored;
    stored.printer = target.name;
    stored.target = target;
    stored.raw = job.raw;
    stored.title = job.documentName;
    if (job.raw) {
        stored.data = job.bytes;
    } else if (target.kind == PrinterTarget::Kind::Cups) {
        QBuffer buffer(&stored.data);
        buffer.open(QIODevice::WriteOnly);
        if (!renderPdf(job.document, &buffer, &error)) {
            outcome.message = error;
            std::fprintf(stderr, "tamzo: printing: %s: %s\n", qPrintable(target.name), qPrintable(error));
            return outcome;
        }
    } else {
        stored.data = renderEscPos(job.document);
    }
    const QString waiting = QDir(folder).filePath(kWaiting);
    if (!fileaccess::makeFolder(waiting) || !writeJob(QDir(waiting).filePath(stem + QStringLiteral(".job")), stored, &error)) {
        outcome.message = QStringLiteral("cannot keep the job in %1: %2").arg(waiting, error);
        std::fprintf(stderr, "tamzo: printing: %s\n", qPrintable(outcome.message));
        return outcome;
    }
    outcome.path = QDir(waiting).filePath(stem + QStringLiteral(".job"));
    if (delivery_->worker) {
        QMetaObject::invokeMethod(delivery_->worker, [d = delivery_.get()] { d->deliverAll(); }, Qt::QueuedConnection);
        outcome.state = PrintOutcome::State::Waiting;
        outcome.message = QStringLiteral("being sent");
        return outcome;
    }
    delivery_->deliverAll();
    if (QFile::exists(outcome.path)) {
        outcome.state = PrintOutcome::State::Waiting;
        outcome.message = QStringLiteral("%1 cannot be reached; the job waits and is sent again later").arg(target.describe());
    } else {
        outcome.state = PrintOutcome::State::Printed;
        outcome.path.clear();
    }
    return outcome;
}

int Printing::deliverPending()
{
    return delivery_->deliverAll();
}

void Printing::waitForPages()
{
    delivery_->waitForPdfs();
}

void Printing::startBackgroundDelivery(int retryMs)
{
    if (delivery_->thread) return;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("tamzo-printing"));
    auto* worker = new QObject;
    auto* timer = new QTimer(worker);  // moves to the thread with the worker
    timer->setInterval(retryMs);
    QObject::connect(timer, &QTimer::timeout, worker, [d = delivery_.get()] { d->deliverAll(); });
    QObject::connect(thread, &QThread::started, timer, qOverload<>(&QTimer::start));
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, [d = delivery_.get()] { d->deliverAll(); });
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    delivery_->thread = thread;
    delivery_->worker = worker;
    thread->start();
}

}  // namespace tamzo::printing
