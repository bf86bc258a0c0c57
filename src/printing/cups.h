#pragma once
// CUPS: the printer queues of the machine's print server, and jobs sent to one.
// The server is the usual one (CUPS_SERVER, ~/.cups/client.conf, the local
// socket).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tamzo::printing {

// The queue names the server offers, and its default queue (empty when none
// or no server answers). Never waits long for a server that is not there.
QStringList cupsQueues(QString* defaultQueue = nullptr);

// Sends one job to a queue: a PDF page document ("application/pdf") or raw
// bytes for the printer ("application/vnd.cups-raw"), unchanged. False with a
// reason when the server refuses or cannot be reached.
bool cupsSubmit(const QString& queue, const QByteArray& data, bool raw, const QString& title, QString* error = nullptr);

}  // namespace tamzo::printing
