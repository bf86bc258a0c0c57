#pragma once
// Sending a job's bytes to an ESC/POS printer on the network or on a device
// file, with every wait bounded. Nothing here blocks longer than the limits
// say, and a sender that is told to stop gives up within a few tens of
// milliseconds.
//
// A job counts as sent only when every byte was written and the connection
// ended cleanly: on the network the printer must close its side after ours
// (a printer that takes the bytes into a buffer and never reads them, or that
// drops the connection part-way, has not printed the job); on a device file
// the last write and the close must succeed. A printer that answers status is
// asked after the job ("DLE EOT 2", its off-line cause) and must report no
// error: cover open, paper out or an error stop leave the job unprinted.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <atomic>

namespace tamzo::printing {

struct SendLimits {
    int connectMs = 2000;  // to reach a network printer
    int stallMs = 5000;    // without any progress while writing
    int closeMs = 5000;    // for the printer to end the connection after the job
    int statusMs = 2000;   // for a status answer
    // Set from another thread to give up at once (the program ends).
    const std::atomic<bool>* abort = nullptr;
};

struct SendResult {
    bool ok = false;
    qint64 written = 0;  // bytes the printer or the device took
    QString error;       // why not, when !ok
    // True when the printer may have printed some or all of the job: bytes
    // went out before the failure. Such a job is marked as a reprint.
    bool partial() const { return !ok && written > 0; }
};

// The status question sent after a job, and what the printer's one-byte
// answer means (an error text, or empty when the printer is fine).
QByteArray statusQuery();
QString statusError(unsigned char answer);

SendResult sendTcp(const QString& host, int port, const QByteArray& data, bool askStatus, const SendLimits& limits);
SendResult sendDevice(const QString& path, const QByteArray& data, bool askStatus, const SendLimits& limits);

// The same job marked as a repeat: "REPRINT" as its first printed line, after
// the printer's initialisation (ESC @) when the job starts with one.
QByteArray markedAsReprint(const QByteArray& data);

}  // namespace tamzo::printing
