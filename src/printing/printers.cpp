/*
 * Turns print requests into files under a spool root and gets them to printers. A spool printer
 * gets a text transcript plus a PDF, or raw bytes plus a hex transcript. Any other printer gets a
 * rendered job written to "<printer folder>/waiting/<stem>.job", which deliverFolder sends oldest
 * first, deleting each job that went out and stopping at the first failure. Jobs are sent in one
 * of three ways: on the caller's thread, by one PrinterWorker thread per printer once
 * startBackgroundDelivery has run, or for every folder in parallel through deliverPending. A
 * separate QThread draws PDFs away from the caller, and CupsDirectory caches the CUPS queue list,
 * which detached threads refresh.
 */
#include "printing/printers.h"

#include "core/db/location.h"
#include "core/fileaccess.h"
#include "printing/cups.h"
#include "printing/render.h"
#include "printing/transport.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QWaitCondition>
#include <QtNetwork/QTcpSocket>

#include <QtCore/QLockFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace tamzo::printing {

namespace {

// Shared by every jobStem call in this process; the atomic fetch-and-add gives each call its own
// number, even across threads.
QAtomicInteger<quint32> jobCounter;

// Written first in every job file; readJob rejects any file whose first word differs.
constexpr quint32 kJobMagic = 0x545a4a42;  // "TZJB"
// readJob accepts every version from 1 up to this one, and reads the two trailing fields only from
// version 2 on.
constexpr qint32 kJobVersion = 2;          // 1: without the reprint and status marks
// While the last CUPS list is younger than this many seconds, refreshCups starts no new lookup.
constexpr int kCupsListSeconds = 30;
// How long a caller waits for the first list of CUPS queues; later lists are
// fetched in the background and the last one is used meanwhile.
constexpr int kCupsFirstListWaitMs = 1000;
// How long the end of the program waits for printers still being sent to.
constexpr int kExitWaitMs = 1000;

// Sub-folder of each printer folder that holds the .job files the printer has not yet taken.
constexpr QStringView kWaiting = u"waiting";

// A unique, sortable file stem: time, process and a counter.
QString jobStem()
{
    // The counter is zero-padded to six digits, so counter 42 gives "000042". Stems made in the
    // same millisecond by one process therefore stay distinct and sort in the order they were
    // made.
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
        .arg(QCoreApplication::applicationPid())
        .arg(jobCounter.fetchAndAddRelaxed(1), 6, 10, QLatin1Char('0'));
}

}  // namespace

// A job rendered for its printer and kept on disk until the printer took it.
struct StoredJob {
    // Printer name the job was made for. The file keeps no separate target name, so readJob copies
    // this into target.name.
    QString printer;
    PrinterTarget target;
    // True when data holds the caller's own bytes. For a CUPS queue it is passed on to cupsSubmit,
    // and it also decides whether send adds the reprint mark.
    bool raw = false;
    QString title;
    // The bytes that are sent: the caller's raw bytes, ESC/POS output from renderEscPos, or a PDF
    // for a CUPS queue.
    QByteArray data;
    // A send that failed part-way: the printer may have printed some of it,
    // so the next send says "REPRINT" first.
    bool reprint = false;
};

namespace {

// Writes through QSaveFile, so a failed write leaves any earlier file at path as it was. That is
// what lets deliverFolder rewrite a waiting job in place. The field order here must match
// readJob's exactly.
bool writeJob(const QString& path, const StoredJob& job, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out << kJobMagic << kJobVersion << job.printer << static_cast<qint32>(job.target.kind) << job.target.address
        << static_cast<qint32>(job.target.port) << job.raw << job.title << job.data << job.reprint
        << job.target.askStatus;
    // Stream errors are checked before commit; returning without commit discards the temporary
    // file instead of committing a truncated job.
    if (out.status() != QDataStream::Ok || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Returns nullopt if the file cannot be opened, has the wrong magic or version, fails to stream,
// or holds a kind outside 0..EscPosDevice. deliverFolder sets any such file aside as unreadable.
std::optional<StoredJob> readJob(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 version = 0;
    in >> magic >> version;
    if (magic != kJobMagic || version < 1 || version > kJobVersion) return std::nullopt;
    StoredJob job;
    qint32 kind = 0;
    qint32 port = 0;
    in >> job.printer >> kind >> job.target.address >> port >> job.raw >> job.title >> job.data;
    // Version-1 files end here, so reprint and askStatus keep the defaults given by StoredJob and
    // PrinterTarget.
    if (version >= 2) in >> job.reprint >> job.target.askStatus;
    // Accepts only kind values from 0 up to EscPosDevice's value.
    if (in.status() != QDataStream::Ok || kind < 0 || kind > static_cast<qint32>(PrinterTarget::Kind::EscPosDevice))
        return std::nullopt;
    job.target.name = job.printer;
    job.target.kind = static_cast<PrinterTarget::Kind>(kind);
    job.target.port = port;
    return job;
}

// Dispatches on the target kind to the transport functions. A Spool target falls out of the switch
// and gets a result carrying only an error text.
SendResult send(const StoredJob& job, const SendLimits& limits)
{
    // The reprint mark goes into raw and ESC/POS data but never into a CUPS page, whose data is a
    // PDF. For example, a CUPS job with raw=true and reprint=true is marked, while the same job
    // with raw=false is sent unchanged.
    const QByteArray data = job.reprint && !(job.target.kind == PrinterTarget::Kind::Cups && !job.raw)
                                ? markedAsReprint(job.data)
                                : job.data;
    switch (job.target.kind) {
    case PrinterTarget::Kind::EscPosTcp:
        return sendTcp(job.target.address, job.target.port, data, job.target.askStatus, limits);
    case PrinterTarget::Kind::EscPosDevice: return sendDevice(job.target.address, data, job.target.askStatus, limits);
    case PrinterTarget::Kind::Cups: {
        SendResult r;
        r.ok = cupsSubmit(job.target.address, data, job.raw, job.title, &r.error);
        return r;
    }
    case PrinterTarget::Kind::Spool: break;
    }
    SendResult r;
    r.error = QStringLiteral("a spool printer's jobs are not sent");
    return r;
}

// A raw job's bytes as a readable transcript: printable text kept, other bytes
// as <hex>.
QString rawTranscript(const QByteArray& bytes)
{
    // Example: the bytes 'A', 0x1B, '\n' give "[RAW 3 BYTES]\nA<1B>\n".
    QString out = QStringLiteral("[RAW %1 BYTES]\n").arg(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Only newline and ASCII 0x20..0x7E pass through as they are; tab, carriage return and
        // every byte above 0x7E become upper-case hex.
        if (b == '\n' || (b >= 0x20 && b < 0x7f))
            out += QChar(b);
        else
            out += QStringLiteral("<%1>").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    // Makes sure the transcript always ends in a newline, even when the last byte was shown as
    // hex.
    if (!out.endsWith(u'\n')) out += u'\n';
    return out;
}

// Fails on open, on a short write or on commit, with an error text that names the path; because
// QSaveFile is used, a failure leaves no partial file at path.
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
    // The PDF is rendered into memory first, so a render failure writes nothing and a success is
    // written in a single commit.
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
    // The first word, in any case, picks the kind. Examples: "cups" alone uses the printer's own
    // name as the queue; "escpos till nostatus" gives EscPosTcp on host "till", port 9100,
    // askStatus false; "escpos /dev/usb/lp0" gives EscPosDevice.
    const QString v = value.trimmed();
    const qsizetype space = v.indexOf(u' ');
    const QString kind = (space < 0 ? v : v.left(space)).toLower();
    const QString rest = space < 0 ? QString() : v.mid(space + 1).trimmed();
    const QString& escposRest = rest;
    // Writes the reason only when error is non-null, and returns nullopt in every case.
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
        // With no queue named, the queue takes the printer's name.
        t.address = rest.isEmpty() ? name : rest;
        return t;
    }
    if (kind == u"escpos") {
        // "status" after the address: the printer answers status questions,
        // and a job is printed only once it reports no error after it.
        QString rest = escposRest;
        // Only the last word can be the status option; any other last word stays part of the
        // address, and without the option askStatus keeps its default.
        const qsizetype lastSpace = rest.lastIndexOf(u' ');
        const QString option = lastSpace < 0 ? QString() : rest.mid(lastSpace + 1).toLower();
        if (option == u"status" || option == u"nostatus") {
            t.askStatus = option == u"status";
            rest = rest.left(lastSpace).trimmed();
        }
        // A leading slash marks a device path, which is used exactly as written.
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
        // Port 9100 is used when the URL gives none.
        t.port = url.port(9100);
        return t;
    }
    // Reached for an empty value or any other first word.
    return refuse(QStringLiteral("\"%1\" is not spool, cups QUEUE or escpos ADDRESS").arg(v));
}

// Builds the human-readable label used in outcome messages. The spool root appears only for Spool,
// and the status note only for ESC/POS targets.
QString PrinterTarget::describe(const QString& spoolRoot) const
{
    switch (kind) {
    case Kind::Spool:
        return spoolRoot.isEmpty() ? QStringLiteral("spool folder") : QStringLiteral("spool folder %1").arg(spoolRoot);
    case Kind::Cups: return QStringLiteral("CUPS queue %1").arg(address);
    case Kind::EscPosTcp:
        return QStringLiteral("ESC/POS printer at %1:%2%3")
            .arg(address)
            .arg(port)
            .arg(askStatus ? QStringLiteral(", answers status") : QString());
    case Kind::EscPosDevice:
        return QStringLiteral("ESC/POS printer on %1%2")
            .arg(address, askStatus ? QStringLiteral(", answers status") : QString());
    }
    // Reached only for a kind value outside the enum.
    return {};
}

// ---------------------------------------------------------------------------
// Delivery: the waiting jobs, sent oldest first per printer, each printer by a
// worker of its own so that a printer that does not answer holds up nobody
// else's tickets.

namespace {

// A printer's folder is delivered by one thread of this process at a time
// (and, through the lock file, by one process at a time).
std::mutex& folderMutex(const QString& folder)
{
    // Mutexes are made on first request and never removed, so the returned reference stays valid
    // for the whole process. guard protects only the map, not the folders themselves.
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<std::mutex>> mutexes;
    std::lock_guard lock(guard);
    auto& m = mutexes[folder];
    if (!m) m = std::make_unique<std::mutex>();
    return *m;
}

QStringList waitingJobFiles(const QDir& waiting)
{
    // Sorted by name, which for jobStem names follows the order the jobs were made, so the oldest
    // comes first.
    return waiting.entryList({QStringLiteral("*.job")}, QDir::Files, QDir::Name);
}

// left counts the jobs still waiting after a try, including the one that failed.
struct FolderResult {
    int left = 0;
    QString lastError;  // why the first job left waits
};

// Sends one printer's waiting jobs in order until one fails; the ones behind
// it keep their order. A job that failed part-way is kept, marked as a reprint.
FolderResult deliverFolder(const QString& printerFolder, const SendLimits& limits)
{
    FolderResult result;
    const QDir waiting(printerFolder + u'/' + kWaiting);
    // With no waiting folder nothing has waited: the result is zero left and no error.
    if (!waiting.exists()) return result;
    // Both locks are only tried, never waited for, so a busy folder is reported instead of
    // blocking the caller.
    std::unique_lock inProcess(folderMutex(printerFolder), std::try_to_lock);
    QLockFile otherProcess(waiting.filePath(QStringLiteral(".deliver.lock")));
    otherProcess.setStaleLockTime(0);
    if (!inProcess.owns_lock() || !otherProcess.tryLock(0)) {
        // Somebody else is sending this printer's jobs right now.
        result.left = static_cast<int>(waitingJobFiles(waiting).size());
        result.lastError = QStringLiteral("being sent");
        return result;
    }
    const QStringList jobs = waitingJobFiles(waiting);
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const QString path = waiting.filePath(jobs[i]);
        auto job = readJob(path);
        // The renamed file no longer ends in .job, so later listings skip it and the jobs behind
        // it still go out.
        if (!job) {
            // Unreadable: set aside, never lost, never in the way.
            QFile::rename(path, path + QStringLiteral(".unreadable"));
            std::fprintf(stderr, "tamzo: printing: %s cannot be read; kept as .unreadable\n", qPrintable(path));
            continue;
        }
        const SendResult sent = send(*job, limits);
        // Deleting the file is the only mark of success; submit and retryPrinter look at what is
        // left on disk.
        if (sent.ok) {
            QFile::remove(path);
            continue;
        }
        // partial() separates a send that may have printed something from one that printed
        // nothing. Only the first partial failure rewrites the file; if that rewrite fails, the
        // job stays on disk unmarked.
        if (sent.partial() && !job->reprint) {
            job->reprint = true;
            QString error;
            if (!writeJob(path, *job, &error))
                std::fprintf(stderr, "tamzo: printing: %s: cannot mark %s as a reprint: %s\n", qPrintable(job->printer),
                             qPrintable(path), qPrintable(error));
        }
        std::fprintf(stderr, "tamzo: printing: %s waits: %s\n", qPrintable(job->printer), qPrintable(sent.error));
        // Example: with five jobs where the third fails (i = 2), left is 3 — the failed job plus
        // the two behind it, which wait for the next try.
        result.left = static_cast<int>(jobs.size() - i);
        result.lastError = sent.error;
        break;
    }
    return result;
}

}  // namespace

// The machine's CUPS queues, looked up off the caller's thread and kept.
struct CupsDirectory {
    std::mutex mutex;
    // Notified when a lookup ends; only callers still waiting for the very first list wait on it.
    std::condition_variable listed;
    QStringList queues;
    QString defaultQueue;
    // When the last lookup finished. Together with kCupsListSeconds it decides whether the cached
    // list is fresh.
    std::chrono::steady_clock::time_point listedAt{};
    bool everListed = false;
    // True while a lookup thread runs, so refreshCups never starts a second one.
    bool listing = false;
};

namespace {

// The detached thread holds its own shared_ptr, so the directory stays alive even if Printing is
// destroyed before the lookup ends.
void refreshCups(const std::shared_ptr<CupsDirectory>& cups)
{
    {
        std::lock_guard lock(cups->mutex);
        const bool fresh = cups->everListed &&
                           std::chrono::steady_clock::now() - cups->listedAt < std::chrono::seconds(kCupsListSeconds);
        if (cups->listing || fresh) return;
        cups->listing = true;
    }
    std::thread([cups] {
        QString def;
        // cupsQueues runs without the mutex, so readers keep getting the previous list while it
        // works.
        const QStringList queues = cupsQueues(&def);
        std::lock_guard lock(cups->mutex);
        cups->queues = queues;
        cups->defaultQueue = def;
        cups->listedAt = std::chrono::steady_clock::now();
        cups->everListed = true;
        cups->listing = false;
        cups->listed.notify_all();
    }).detach();
}

}  // namespace

// One printer's delivery thread: it sends when kicked and every few seconds
// while jobs wait. It shares its state with the Printing object so that a
// thread still stuck in a send when the program ends can be left behind.
struct PrinterWorker {
    QString folder;
    QString printer;
    SendLimits limits;
    std::shared_ptr<std::atomic<bool>> abort;
    int retryMs = 5000;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finishedCv;
    // Set by kick under mutex. It is cleared at the start of each pass, so a kick that arrives
    // during deliverFolder causes another pass without waiting retryMs.
    bool kicked = true;
    bool stop = false;
    // Set only when run returns; stopWorkers waits on finishedCv for it.
    bool finished = false;
    // Results of the last pass, read by waitingPrinters under mutex.
    QString lastError;
    int left = 0;

    // Each pass calls deliverFolder without holding mutex, so kick and stopWorkers never block
    // behind a send. Passes repeat every retryMs even when nothing waits, because deliverFolder
    // returns quickly on an empty folder.
    void run()
    {
        std::unique_lock lock(mutex);
        while (!stop) {
            kicked = false;
            lock.unlock();
            const FolderResult r = deliverFolder(folder, limits);
            lock.lock();
            left = r.left;
            lastError = r.lastError;
            // Checked again after the pass, so a stop that came during a send ends the thread
            // without one more wait.
            if (stop) break;
            if (!kicked) wake.wait_for(lock, std::chrono::milliseconds(retryMs), [this] { return kicked || stop; });
        }
        finished = true;
        finishedCv.notify_all();
    }
};

struct Printing::Delivery {
    QString spoolRoot;
    SendLimits limits;
    // Shared with every worker and attached to every send by currentLimits; stopWorkers raises it.
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<CupsDirectory> cups = std::make_shared<CupsDirectory>();
    // Set by startBackgroundDelivery. When true, submit and retryPrinter kick workers instead of
    // sending on the caller's thread.
    bool background = false;
    int retryMs = 5000;

    std::mutex workersMutex;
    std::map<QString, std::shared_ptr<PrinterWorker>> workers;  // by printer folder
    // Why the last try without a worker failed, by printer folder.
    std::map<QString, QString> lastErrors;

    // Sends on the calling thread. The folder locks keep it from overlapping a worker on the same
    // folder; in that case it reports "being sent".
    FolderResult deliverNow(const QString& folder)
    {
        FolderResult r = deliverFolder(folder, currentLimits());
        std::lock_guard lock(workersMutex);
        lastErrors[folder] = r.lastError;
        return r;
    }
    // One thread per worker, joined or detached by stopWorkers.
    std::vector<std::thread> threads;

    // Pages drawn on the printing thread: spool printouts' PDFs, and the
    // PDFs of jobs for CUPS queues (which then wait for their worker).
    QThread* thread = nullptr;
    QObject* worker = nullptr;
    struct PendingPdf {
        PrintDocument document;
        QString path;  // spool: the PDF to write; CUPS: the .job file to keep
        QString printer;
        // Set only for CUPS pages: the job whose data receives the drawn PDF before the job file
        // is written.
        std::optional<StoredJob> cupsJob;
        QString folder;  // CUPS: the printer's folder, whose worker is kicked
    };
    QMutex pdfMutex;
    QWaitCondition pdfsDone;
    std::deque<PendingPdf> pdfs;
    // True while a popped entry is drawn outside pdfMutex, so waitForPdfs cannot return between
    // the pop and the file write.
    bool drawing = false;

    // Copies limits and attaches the shared abort flag. Workers keep the copy made at their
    // creation, so a later setSendLimits reaches only new workers and direct sends.
    SendLimits currentLimits() const
    {
        SendLimits l = limits;
        l.abort = abort.get();
        return l;
    }

    // Starts (once) and wakes the worker of a printer's folder.
    void kick(const QString& folder, const QString& printer)
    {
        std::lock_guard lock(workersMutex);
        auto& w = workers[folder];
        if (!w) {
            w = std::make_shared<PrinterWorker>();
            w->folder = folder;
            w->printer = printer;
            w->limits = currentLimits();
            w->abort = abort;
            w->retryMs = retryMs;
            threads.emplace_back([w] { w->run(); });
            return;
        }
        // workersMutex is still held while the worker's mutex is taken; waitingPrinters takes the
        // two in the same order.
        std::lock_guard wl(w->mutex);
        w->kicked = true;
        w->wake.notify_all();
    }

    // Runs on the printing thread through a queued call, and once more from the destructor. Each
    // call drains the whole queue, so extra queued calls find it empty. Drawing happens outside
    // pdfMutex, so submit can queue more in the meantime.
    void drawPendingPdfs()
    {
        QMutexLocker lock(&pdfMutex);
        while (!pdfs.empty()) {
            PendingPdf job = std::move(pdfs.front());
            pdfs.pop_front();
            drawing = true;
            lock.unlock();
            QString error;
            if (job.cupsJob) {
                // The PDF is rendered straight into the job's data. The job file is written only
                // after the PDF is complete, and only then is the worker kicked, so a worker never
                // finds a job without its page.
                QBuffer buffer(&job.cupsJob->data);
                buffer.open(QIODevice::WriteOnly);
                if (!renderPdf(job.document, &buffer, &error) || !writeJob(job.path, *job.cupsJob, &error))
                    std::fprintf(stderr, "tamzo: printing: %s: the job could not be kept: %s\n",
                                 qPrintable(job.printer), qPrintable(error));
                else
                    kick(job.folder, job.printer);
            } else if (!writePdf(job.document, job.path, &error)) {
                std::fprintf(stderr, "tamzo: printing: %s: no PDF, the transcript is kept: %s\n",
                             qPrintable(job.printer), qPrintable(error));
            }
            lock.relock();
            drawing = false;
        }
        // Wakes waitForPdfs once the queue is empty and nothing is being drawn.
        pdfsDone.wakeAll();
    }

    void waitForPdfs()
    {
        // Returns at once when nothing is queued or drawing.
        QMutexLocker lock(&pdfMutex);
        while (!pdfs.empty() || drawing) pdfsDone.wait(&pdfMutex);
    }

    // The folders of printers that have jobs waiting.
    QStringList foldersWithJobs() const
    {
        // Counts only direct sub-folders of the spool root whose waiting folder holds at least one
        // .job, so a spool printer's folder of PDFs is not listed.
        QStringList out;
        const QDir root(spoolRoot);
        for (const QString& printerDir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir waiting(root.filePath(printerDir + u'/' + kWaiting));
            if (waiting.exists() && !waitingJobFiles(waiting).isEmpty()) out << root.filePath(printerDir);
        }
        return out;
    }

    // Every printer at once, each on a thread of its own: a stuck printer
    // costs its own time-out, not the others'.
    int deliverAll()
    {
        // Blocks until every folder's run ends and returns the total left. A folder that a worker
        // is busy with counts all its jobs as left, with the error "being sent".
        const QStringList folders = foldersWithJobs();
        std::vector<std::future<FolderResult>> runs;
        runs.reserve(static_cast<size_t>(folders.size()));
        const SendLimits l = currentLimits();
        for (const QString& folder : folders)
            runs.push_back(std::async(std::launch::async, [folder, l] { return deliverFolder(folder, l); }));
        int left = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            // Results are collected in folder order, whatever order the runs finish in.
            const FolderResult r = runs[i].get();
            left += r.left;
            std::lock_guard lock(workersMutex);
            lastErrors[folders[static_cast<qsizetype>(i)]] = r.lastError;
        }
        return left;
    }

    // Stops every worker; waits for them at most kExitWaitMs in all. A worker
    // still inside a send then is left to end with the program.
    void stopWorkers()
    {
        // Raised before any waiting, since every worker's limits point at this flag.
        abort->store(true);
        std::vector<std::shared_ptr<PrinterWorker>> all;
        {
            std::lock_guard lock(workersMutex);
            // Copied out so that workersMutex is not held while waiting on workers.
            for (auto& [folder, w] : workers) all.push_back(w);
        }
        for (auto& w : all) {
            std::lock_guard wl(w->mutex);
            w->stop = true;
            w->wake.notify_all();
        }
        // One deadline for all: three stuck workers together cost kExitWaitMs, not three times
        // that.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitWaitMs);
        bool allFinished = true;
        for (auto& w : all) {
            std::unique_lock wl(w->mutex);
            if (!w->finishedCv.wait_until(wl, deadline, [&] { return w->finished; })) allFinished = false;
        }
        // All threads are joined only if every worker finished; otherwise all are detached. Each
        // detached thread keeps its PrinterWorker alive through the shared_ptr its lambda
        // captured.
        for (std::thread& t : threads) {
            if (allFinished)
                t.join();
            else
                t.detach();
        }
        threads.clear();
    }
};

// ---------------------------------------------------------------------------
// Printing

Printing::Printing(ConfigStore config, QString spoolRoot, bool useCups)
    : config_(std::move(config)),
      spoolRoot_(std::move(spoolRoot)),
      useCups_(useCups),
      delivery_(std::make_unique<Delivery>())
{
    // An empty spoolRoot means the configured folder, or else SPOOL under db::serverFolder().
    if (spoolRoot_.isEmpty()) spoolRoot_ = defaultSpoolRoot(config_);
    delivery_->spoolRoot = spoolRoot_;
    // Starts the first CUPS lookup early. defaultPrinter below may still wait up to
    // kCupsFirstListWaitMs for it.
    if (useCups_) refreshCups(delivery_->cups);
    current_ = defaultPrinter();
}

Printing::~Printing()
{
    // Sends are aborted and waited for at most kExitWaitMs; then the drawing thread's event loop
    // is stopped and waited for. The QObject on that thread goes through deleteLater once the
    // thread finishes.
    delivery_->stopWorkers();
    if (delivery_->thread) {
        delivery_->thread->quit();
        delivery_->thread->wait();
        delete delivery_->thread;
    }
    // Pages the thread did not get to are drawn now: no printout is left
    // without its PDF (a CUPS job rendered now waits for the next start).
    delivery_->drawPendingPdfs();
}

void Printing::setSendLimits(const SendLimits& limits)
{
    // Affects only sends that call currentLimits afterwards; running workers keep their own copy.
    delivery_->limits = limits;
}

QString Printing::defaultSpoolRoot(const ConfigStore& config)
{
    // The configured spool folder wins; otherwise SPOOL under the server folder is used.
    const QString configured = config.readText(kPrintingKey.toString(), QStringLiteral("SPOOL FOLDER"));
    if (!configured.isEmpty()) return configured;
    return db::serverFolder() + QStringLiteral("/SPOOL");
}

QString Printing::folderOf(const QString& printerName) const
{
    // Keeps ASCII letters and digits, '_', '-' and space; every other character becomes '_'. For
    // example, "Café 1" gives "Caf_ 1" and an empty name gives "_". Names that differ only in
    // replaced characters share one folder.
    QString safe;
    for (const QChar c : printerName)
        safe += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'_' || c == u'-' || c == u' ' ? c : QChar(u'_');
    if (safe.isEmpty() || safe.startsWith(u'.')) safe.prepend(u'_');
    return QDir(spoolRoot_).filePath(safe);
}

std::vector<PrinterTarget> Printing::configuredPrinters() const
{
    std::vector<PrinterTarget> out;
    const QString key = kPrintersKey.toString();
    // Each value under the printers key is parsed. A bad entry is reported on stderr and left out,
    // while the rest still count.
    for (const QString& name : config_.valueNames(QStringLiteral("HKLM"), key)) {
        QString error;
        if (auto t = PrinterTarget::parse(name, config_.readText(key, name), &error))
            out.push_back(*t);
        else
            std::fprintf(stderr, "tamzo: printing: %s\n", qPrintable(error));
    }
    return out;
}

QStringList Printing::cupsQueueList(QString* defaultQueue) const
{
    // Never looks up CUPS on the calling thread. It waits at most kCupsFirstListWaitMs, and only
    // before the first list exists; after that it returns the cached list at once. If the first
    // lookup takes longer than the wait, the result is empty.
    if (defaultQueue) defaultQueue->clear();
    if (!useCups_) return {};
    CupsDirectory& cups = *delivery_->cups;
    refreshCups(delivery_->cups);
    std::unique_lock lock(cups.mutex);
    if (!cups.everListed)
        cups.listed.wait_for(lock, std::chrono::milliseconds(kCupsFirstListWaitMs), [&] { return cups.everListed; });
    if (defaultQueue) *defaultQueue = cups.defaultQueue;
    return cups.queues;
}

std::vector<PrinterTarget> Printing::installedPrinters() const
{
    // Configured printers come first, then each CUPS queue not already named in the settings, and
    // the spool printer always last. A configured entry named like a queue hides that queue.
    std::vector<PrinterTarget> out = configuredPrinters();
    for (const QString& queue : cupsQueueList()) {
        const bool named = std::any_of(out.begin(), out.end(), [&](const PrinterTarget& t) { return t.name == queue; });
        if (!named) out.push_back({queue, PrinterTarget::Kind::Cups, queue, 9100});
    }
    out.push_back({kSpoolPrinterName.toString(), PrinterTarget::Kind::Spool, {}, 9100});
    return out;
}

std::optional<PrinterTarget> Printing::findPrinter(const QString& name) const
{
    // The settings and the spool printer first: they never wait on CUPS.
    for (const PrinterTarget& t : configuredPrinters())
        if (t.name == name) return t;
    if (name == kSpoolPrinterName) return PrinterTarget{name, PrinterTarget::Kind::Spool, {}, 9100};
    for (const QString& queue : cupsQueueList())
        if (queue == name) return PrinterTarget{queue, PrinterTarget::Kind::Cups, queue, 9100};
    return std::nullopt;
}

QString Printing::defaultPrinter() const
{
    // Order of choice: the configured default if findPrinter knows it, then the CUPS default, then
    // the spool printer.
    const QString configured = config_.readText(kPrintingKey.toString(), QStringLiteral("DEFAULT PRINTER"));
    if (!configured.isEmpty() && findPrinter(configured)) return configured;
    QString cupsDefault;
    cupsQueueList(&cupsDefault);
    if (!cupsDefault.isEmpty()) return cupsDefault;
    return kSpoolPrinterName.toString();
}

void Printing::select_printer(const QString& name)
{
    // An unknown name is ignored, and current_ keeps its old value.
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
        findPrinter(job.printer)
            .value_or(PrinterTarget{kSpoolPrinterName.toString(), PrinterTarget::Kind::Spool, {}, 9100});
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
            // Raw bytes go to .bin and a readable transcript to .txt, both with the same stem. If
            // the .txt fails after the .bin was written, the .bin stays on disk.
            if (!writeFile(base + QStringLiteral(".bin"), job.bytes, &error) ||
                !writeFile(base + QStringLiteral(".txt"), rawTranscript(job.bytes).toUtf8(), &error)) {
                outcome.message = error;
                return outcome;
            }
            outcome.path = base + QStringLiteral(".bin");
        } else {
            // The transcript is written before any PDF, so a page whose PDF fails still leaves its
            // text.
            if (!writeFile(base + QStringLiteral(".txt"), renderTranscript(job.document).toUtf8(), &error)) {
                outcome.message = error;
                return outcome;
            }
            if (delivery_->worker) {
                // The page is drawn on the printing thread; the screen does
                // not wait for it. The transcript is kept already.
                {
                    QMutexLocker lock(&delivery_->pdfMutex);
                    delivery_->pdfs.push_back(
                        {job.document, base + QStringLiteral(".pdf"), target.name, std::nullopt, {}});
                }
                QMetaObject::invokeMethod(
                    delivery_->worker, [d = delivery_.get()] { d->drawPendingPdfs(); }, Qt::QueuedConnection);
                // The PDF path is reported before the file exists; waitForPages waits until it has
                // been written.
                outcome.path = base + QStringLiteral(".pdf");
            } else if (writePdf(job.document, base + QStringLiteral(".pdf"), &error)) {
                outcome.path = base + QStringLiteral(".pdf");
            } else {
                // The transcript is kept all the same.
                outcome.path = base + QStringLiteral(".txt");
                outcome.message = QStringLiteral("no PDF: %1").arg(error);
            }
        }
        // Kept covers every successful path here, including the one that produced no PDF.
        outcome.state = PrintOutcome::State::Kept;
        return outcome;
    }

    // A real printer: the job is rendered for it and kept until it is taken.
    StoredJob stored;
    stored.printer = target.name;
    stored.target = target;
    stored.raw = job.raw;
    stored.title = job.documentName;
    const QString waiting = QDir(folder).filePath(kWaiting.toString());
    const QString jobPath = QDir(waiting).filePath(stem + QStringLiteral(".job"));
    if (!fileaccess::makeFolder(waiting)) {
        outcome.message = QStringLiteral("cannot keep the job in %1").arg(waiting);
        std::fprintf(stderr, "tamzo: printing: %s\n", qPrintable(outcome.message));
        return outcome;
    }
    // Only a non-raw job for a CUPS queue is a PDF page. A raw job for CUPS is sent as given, and
    // ESC/POS pages are rendered below by renderEscPos.
    const bool cupsPage = target.kind == PrinterTarget::Kind::Cups && !job.raw;
    if (cupsPage && delivery_->worker) {
        // Drawn on the printing thread, kept, then sent by the queue's worker.
        {
            QMutexLocker lock(&delivery_->pdfMutex);
            // The entry carries stored without data. drawPendingPdfs fills the data, writes the
            // job and kicks the worker, so Waiting is reported before any send has been tried.
            delivery_->pdfs.push_back({job.document, jobPath, target.name, stored, folder});
        }
        QMetaObject::invokeMethod(
            delivery_->worker, [d = delivery_.get()] { d->drawPendingPdfs(); }, Qt::QueuedConnection);
        outcome.path = jobPath;
        outcome.state = PrintOutcome::State::Waiting;
        outcome.message = QStringLiteral("being sent");
        return outcome;
    }
    if (job.raw) {
        stored.data = job.bytes;
    } else if (cupsPage) {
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
    if (!writeJob(jobPath, stored, &error)) {
        outcome.message = QStringLiteral("cannot keep the job in %1: %2").arg(waiting, error);
        std::fprintf(stderr, "tamzo: printing: %s\n", qPrintable(outcome.message));
        return outcome;
    }
    outcome.path = jobPath;
    // Only startBackgroundDelivery sets background, and it also sets worker.
    if (delivery_->background) {
        delivery_->kick(folder, target.name);
        outcome.state = PrintOutcome::State::Waiting;
        outcome.message = QStringLiteral("being sent");
        return outcome;
    }
    // Only this printer's jobs are sent now: a new job never waits for
    // another printer.
    const FolderResult sent = delivery_->deliverNow(folder);
    // Success is judged by the file being gone, not by sent: deliverFolder deletes each job once
    // it has been sent.
    if (QFile::exists(outcome.path)) {
        outcome.state = PrintOutcome::State::Waiting;
        outcome.message =
            QStringLiteral("%1: %2; the job waits and is sent again later")
                .arg(target.describe(), sent.lastError.isEmpty() ? QStringLiteral("not reached") : sent.lastError);
    } else {
        outcome.state = PrintOutcome::State::Printed;
        // The path is cleared because the job file no longer exists.
        outcome.path.clear();
    }
    return outcome;
}

int Printing::deliverPending()
{
    // Blocks until every printer has been tried; returns the number of jobs still waiting across
    // all printers.
    return delivery_->deliverAll();
}

void Printing::waitForPages()
{
    delivery_->waitForPdfs();
}

std::vector<WaitingPrinter> Printing::waitingPrinters() const
{
    std::vector<WaitingPrinter> out;
    for (const QString& folder : delivery_->foldersWithJobs()) {
        const QDir waiting(folder + u'/' + kWaiting);
        const QStringList jobs = waitingJobFiles(waiting);
        WaitingPrinter w;
        w.folder = folder;
        w.jobs = static_cast<int>(jobs.size());
        // The printer name comes from the oldest job; if that job cannot be read, the folder name
        // is used instead.
        if (const auto first = readJob(waiting.filePath(jobs.front()))) w.printer = first->printer;
        if (w.printer.isEmpty()) w.printer = QFileInfo(folder).fileName();
        // The modification time of the oldest file; for a job rewritten as a reprint, that is when
        // it was rewritten.
        w.oldest = QFileInfo(waiting.filePath(jobs.front())).lastModified();
        {
            // Same lock order as kick: workersMutex first, then the worker's own mutex.
            std::lock_guard lock(delivery_->workersMutex);
            const auto it = delivery_->workers.find(folder);
            if (it != delivery_->workers.end()) {
                std::lock_guard wl(it->second->mutex);
                w.lastError = it->second->lastError;
            } else if (const auto e = delivery_->lastErrors.find(folder); e != delivery_->lastErrors.end()) {
                w.lastError = e->second;
            }
        }
        out.push_back(std::move(w));
    }
    return out;
}

QString Printing::waitingSummary() const
{
    const std::vector<WaitingPrinter> waiting = waitingPrinters();
    if (waiting.empty()) return {};
    int jobs = 0;
    for (const WaitingPrinter& w : waiting) jobs += w.jobs;
    // Example: three jobs for Bar give "3 jobs wait for Bar"; one job each for two printers gives
    // "2 jobs wait for 2 printers".
    const QString count = jobs == 1 ? QStringLiteral("1 job waits") : QStringLiteral("%1 jobs wait").arg(jobs);
    if (waiting.size() == 1) return QStringLiteral("%1 for %2").arg(count, waiting.front().printer);
    return QStringLiteral("%1 for %2 printers").arg(count).arg(waiting.size());
}

int Printing::retryPrinter(const QString& printerName)
{
    const QString folder = folderOf(printerName);
    // In background mode it only wakes the worker and returns the count on disk before the worker
    // has run; otherwise it sends now and returns what is left.
    if (delivery_->background) {
        delivery_->kick(folder, printerName);
        return static_cast<int>(waitingJobFiles(QDir(folder + u'/' + kWaiting)).size());
    }
    return delivery_->deliverNow(folder).left;
}

int Printing::discardWaiting(const QString& printerName)
{
    // Set aside, not deleted: a discarded ticket can still be looked at.
    const QString folder = folderOf(printerName);
    // Waits for the in-process folder mutex, unlike deliverFolder's try, so no thread of this
    // process sends from the folder while files move.
    std::lock_guard inProcess(folderMutex(folder));
    const QDir waiting(folder + u'/' + kWaiting);
    const QString discarded = folder + QStringLiteral("/discarded");
    // The result is not checked; if the folder cannot be made, every rename fails and 0 is
    // returned.
    fileaccess::makeFolder(discarded);
    int moved = 0;
    for (const QString& job : waitingJobFiles(waiting))
        if (QFile::rename(waiting.filePath(job), QDir(discarded).filePath(job))) ++moved;
    return moved;
}

void Printing::startBackgroundDelivery(int retryMs)
{
    // Runs only once; later calls return at once, and the retry interval of the first call stays
    // in force.
    if (delivery_->thread) return;
    delivery_->retryMs = retryMs;
    delivery_->background = true;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("tamzo-printing"));
    // A plain QObject that lives on the thread only as the target of queued drawPendingPdfs calls.
    auto* worker = new QObject;
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    delivery_->thread = thread;
    delivery_->worker = worker;
    thread->start();
    // Jobs left waiting by an earlier run start on their way at once.
    for (const QString& folder : delivery_->foldersWithJobs()) delivery_->kick(folder, QFileInfo(folder).fileName());
}

}  // namespace tamzo::printing
