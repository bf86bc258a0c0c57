// tamzo-fake-card-service: the tests' fake card service on a port of this
// machine, for trying the card tender by hand. It approves every new
// transaction (or declines those above an amount) and prints one line a
// request, with the card's last four digits only.
//
//   tamzo-fake-card-service --port 8443 [--decline-above 50] [--tls]
//
// Plain: set the processing server to http://127.0.0.1:PORT/. With --tls:
// 127.0.0.1:PORT and the CA file tests/common/cardcerts/service.pem.
#include "common/fakecardservice.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    quint16 port = 0;
    std::optional<tamzo::Money> declineAbove;
    bool tls = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--tls") {
            tls = true;
        } else if ((a == u"--port" || a == u"--decline-above") && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == u"--port") {
                bool ok = false;
                const uint n = value.toUInt(&ok);
                if (!ok || n < 1 || n > 65535) {
                    std::fprintf(stderr, "the port is a number from 1 to 65535\n");
                    return 2;
                }
                port = static_cast<quint16>(n);
            } else {
                declineAbove = tamzo::Money::fromDecimal(value);
                if (!declineAbove) {
                    std::fprintf(stderr, "--decline-above takes an amount such as 50 or 12.50\n");
                    return 2;
                }
            }
        } else {
            std::fprintf(stderr, "usage: tamzo-fake-card-service --port N [--decline-above AMOUNT] [--tls]\n");
            return 2;
        }
    }
    if (port == 0) {
        std::fprintf(stderr, "usage: tamzo-fake-card-service --port N [--decline-above AMOUNT] [--tls]\n");
        return 2;
    }

    using tamzo::test::FakeCardService;
    FakeCardService service(tls ? FakeCardService::Tls::Service : FakeCardService::Tls::None, port);
    if (!service.listening()) {
        std::fprintf(stderr, "cannot listen on port %u: %s\n", unsigned(port), qPrintable(service.listenError()));
        return 1;
    }
    if (declineAbove) service.setDeclineAbove(*declineAbove);
    service.setOnRequest([](const FakeCardService::Entry& e, bool booked) {
        std::printf("%s invoice %s %s ****%s: %s%s\n", qPrintable(e.tranCode), qPrintable(e.invoice),
                    qPrintable(e.amount), qPrintable(e.card.right(4)), e.approved ? "approved" : "declined",
                    booked ? "" : " (repeated, not charged again)");
        std::fflush(stdout);
    });
    std::printf("card service at %s\n", qPrintable(service.address()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
