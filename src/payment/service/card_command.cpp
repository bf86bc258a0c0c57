#include "payment/service/card_command.h"

#include "payment/service/cardclient.h"
#include "payment/service/cardtest.h"

namespace tamzo::payment {

const char* const kCardUsage =
    "  card test [--amount A] [--tip T]   the card setup window's test against this machine's\n"
    "                                     card service: a pre-authorization of A (5) and its\n"
    "                                     capture with a tip of T (1); exit 0 when both are\n"
    "                                     approved, 1 otherwise\n";

namespace card_command_detail {

int usageError(std::FILE* err, const char* problem)
{
    std::fprintf(err, "tamzo-admin: %s\n\nusage:\n%s", problem, kCardUsage);
    return 2;
}

void printLines(std::FILE* out, const QString& text)
{
    std::fprintf(out, "%s\n", text.toUtf8().constData());
}

int test(QStringList args, const ConfigStore& config, std::FILE* out, std::FILE* err)
{
    QString amount = QStringLiteral("5");
    QString tip = QStringLiteral("1");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool isAmount = args[i] == u"--amount";
        if (!isAmount && args[i] != u"--tip") return usageError(err, "card test takes --amount A and --tip T only");
        if (i + 1 >= args.size()) return usageError(err, "--amount and --tip take a value");
        (isAmount ? amount : tip) = args[++i];
    }
    const CardSettings settings = readCardSettings(config);
    if (!settings.cardTenderEnabled())
        std::fprintf(err, "tamzo-admin: no merchant number or no processing server is set; the test cannot pass\n");
    CardClient client(settings);
    const CardTestResult result = runCardTest(settings, client, amount, tip, [out](const QString& message) {
        printLines(out, message);
        std::fflush(out);
    });
    printLines(out, QStringLiteral("Pre-Authorization: ") + result.authorization.status);
    printLines(out, QStringLiteral("Post-Authorization: ") + result.capture.status);
    return result.authorization.approved() && result.capture.approved() ? 0 : 1;
}

}  // namespace card_command_detail

int runCardCommand(QStringList args, const ConfigStore& config, std::FILE* out, std::FILE* err)
{
    if (args.isEmpty()) return card_command_detail::usageError(err, "card takes a command");
    const QString sub = args.takeFirst();
    if (sub == u"test") return card_command_detail::test(args, config, out, err);
    // Further card commands are dispatched here.
    return card_command_detail::usageError(err, "unknown card command");
}

}  // namespace tamzo::payment
