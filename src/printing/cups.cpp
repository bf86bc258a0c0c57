#include "printing/cups.h"

#include <cups/cups.h>

#include <memory>

namespace tamzo::printing {

namespace {

// How long to wait for the server to accept a connection, and then for each
// answer. A server that is not there must not hold up the screen that asked.
constexpr int kCupsConnectMs = 1500;
constexpr double kCupsListAnswerSeconds = 2.0;
constexpr double kCupsJobAnswerSeconds = 15.0;
// Any address family: IPv4, IPv6 or the local socket, as the server name says.
constexpr int kCupsAnyFamily = 0;

struct CupsHttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using CupsHttp = std::unique_ptr<http_t, CupsHttpClose>;

// Giving up is the only answer once a wait has run out.
int cupsGiveUpWaiting(http_t*, void*)
{
    return 0;
}

// Never ask anyone for a password: a terminal has nobody at a console to type
// one, and the prompt would block. A server that wants one refuses the job.
const char* cupsNoPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}

QString cupsErrorText()
{
    const char* text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

QString cupsServerName()
{
    const char* server = cupsServer();
    if (server && server[0] == '/') return QString::fromLocal8Bit(server);
    return QStringLiteral("%1:%2").arg(QString::fromLocal8Bit(server ? server : ""), QString::number(ippPort()));
}

CupsHttp cupsConnect(double answerSeconds, QString* error)
{
    cupsSetPasswordCB2(cupsNoPassword, nullptr);
    CupsHttp http(
        httpConnect2(cupsServer(), ippPort(), nullptr, kCupsAnyFamily, cupsEncryption(), 1, kCupsConnectMs, nullptr));
    if (!http) {
        if (error)
            *error = QStringLiteral("Cannot reach the print server %1: %2").arg(cupsServerName(), cupsErrorText());
        return http;
    }
    httpSetTimeout(http.get(), answerSeconds, cupsGiveUpWaiting, nullptr);
    return http;
}

}  // namespace

QStringList cupsQueues(QString* defaultQueue)
{
    if (defaultQueue) defaultQueue->clear();
    const CupsHttp http = cupsConnect(kCupsListAnswerSeconds, nullptr);
    if (!http) return {};

    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        const QString name = QString::fromUtf8(dest.name);
        // Instances (lpoptions "queue/instance") are option sets of a queue,
        // not queues of their own.
        if (!dest.instance && !names.contains(name)) names.append(name);
        if (dest.is_default && defaultQueue) *defaultQueue = name;
    }
    cupsFreeDests(count, dests);
    return names;
}

bool cupsSubmit(const QString& queue, const QByteArray& data, bool raw, const QString& title, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (queue.isEmpty()) return fail(QStringLiteral("No CUPS queue given"));

    QString connectError;
    const CupsHttp http = cupsConnect(kCupsJobAnswerSeconds, &connectError);
    if (!http) return fail(connectError);

    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(http.get(), name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0) {
        QString why = cupsErrorText();
        // cupsCreateJob looks the queue up first and, when that fails, says
        // only "No such file or directory"; the lookup itself has the server's
        // own words.
        if (cups_dest_t* dest = cupsGetNamedDest(http.get(), name.constData(), nullptr))
            cupsFreeDests(1, dest);
        else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            why = cupsErrorText();
        return fail(QStringLiteral("CUPS queue %1 refused the job: %2").arg(queue, why));
    }

    const char* format = raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    QString problem;
    if (cupsStartDocument(http.get(), name.constData(), job, jobTitle.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
        problem = cupsErrorText();
    } else {
        const bool written = cupsWriteRequestData(http.get(), data.constData(), static_cast<size_t>(data.size())) ==
                             HTTP_STATUS_CONTINUE;
        // Finishing reads the server's answer, so it runs even after a failed
        // write: the answer says why.
        const ipp_status_t finished = cupsFinishDocument(http.get(), name.constData());
        if (!written || finished > IPP_STATUS_OK_CONFLICTING) problem = cupsErrorText();
    }
    if (!problem.isEmpty()) {
        cupsCancelJob2(http.get(), name.constData(), job, 0);
        return fail(QStringLiteral("CUPS queue %1 did not take job %2: %3").arg(queue, QString::number(job), problem));
    }
    if (error) error->clear();
    return true;
}

}  // namespace tamzo::printing
