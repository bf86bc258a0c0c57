/*
 * Runs the "card" subcommands of the tamzo-admin tool. runCardCommand takes the first argument as
 * the subcommand and passes the rest to test or transactions. test reads the card settings from
 * the configuration and runs a pre-authorization and capture, writing the service's messages to
 * out as they arrive. transactions opens the configured database and writes one range of days'
 * attempts as tab-separated lines. The exit code is 0 for success, 1 for an unapproved test or a
 * database failure, and 2 for bad arguments, with this usage text on err.
 */
#include "payment/service/card_command.h"

#include "core/db/database.h"
#include "core/db/location.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardpayments.h"
#include "payment/service/cardtest.h"

#include <QtCore/QDate>

namespace tamzo::payment {

const char* const kCardUsage =
    "  card test [--amount A] [--tip T]   the card setup window's test against this machine's\n"
    "                                     card service: a pre-authorization of A (5) and its\n"
    "                                     capture with a tip of T (1); exit 0 when both are\n"
    "                                     approved, 1 otherwise\n"
    "  card transactions [--from DATE --to DATE]\n"
    "                                     the card payment attempts started on those days (today\n"
    "                                     unless given), one a line, tab-separated: started,\n"
    "                                     check, terminal, user, state, card, amount, approval,\n"
    "                                     the service's text\n";

namespace card_command_detail {

// Returns 2, the exit code every argument check in this file uses.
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
    // Options come as name-value pairs, and a repeated option keeps its last value. The values go
    // on as text, unchecked here.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool isAmount = args[i] == u"--amount";
        if (!isAmount && args[i] != u"--tip") return usageError(err, "card test takes --amount A and --tip T only");
        if (i + 1 >= args.size()) return usageError(err, "--amount and --tip take a value");
        (isAmount ? amount : tip) = args[++i];
    }
    const CardSettings settings = readCardSettings(config);
    // Only a warning: the test still runs, so the result lines show how the service answered.
    if (!settings.cardTenderEnabled())
        std::fprintf(err, "tamzo-admin: no merchant number or no processing server is set; the test cannot pass\n");
    CardClient client(settings);
    // Flushing after each message makes progress visible while the test is still waiting on the
    // service.
    const CardTestResult result = runCardTest(settings, client, amount, tip, [out](const QString& message) {
        printLines(out, message);
        std::fflush(out);
    });
    printLines(out, QStringLiteral("Pre-Authorization: ") + result.authorization.status);
    printLines(out, QStringLiteral("Post-Authorization: ") + result.capture.status);
    // Exit 1 unless both steps are approved; both statuses are printed either way.
    return result.authorization.approved() && result.capture.approved() ? 0 : 1;
}

// The attempts of the days asked for; nothing of a card but its type and last four is on file.
int transactions(QStringList args, const ConfigStore& config, std::FILE* out, std::FILE* err)
{
    // With no options both ends are today. Giving only a --from later than today therefore fails
    // the to < from check below.
    QDate from = QDate::currentDate();
    QDate to = from;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool isFrom = args[i] == u"--from";
        if (!isFrom && args[i] != u"--to")
            return usageError(err, "card transactions takes --from DATE and --to DATE only");
        if (i + 1 >= args.size()) return usageError(err, "--from and --to take a date");
        // Dates must be ISO year-month-day. Any other form, or an impossible day, is a usage
        // error.
        const QDate date = QDate::fromString(args[++i], Qt::ISODate);
        if (!date.isValid()) return usageError(err, "a date is written 2026-12-14");
        (isFrom ? from : to) = date;
    }
    if (to < from) return usageError(err, "--to is before --from");
    db::Database database(db::configuredConnection(config));
    if (const db::Status opened = database.open(); !opened.ok) {
        std::fprintf(err, "tamzo-admin: the database could not be opened: %s\n", opened.message.toUtf8().constData());
        return 1;
    }
    bool answered = false;
    // answered separates a failed read from a range with no attempts. Only the failure exits 1; an
    // empty range prints just the header.
    const std::vector<CardAttempt> attempts = readCardAttempts(database, from, to, &answered);
    if (!answered) {
        std::fprintf(err, "tamzo-admin: the card payments could not be read\n");
        return 1;
    }
    printLines(out,
               QStringLiteral("STARTED\tCHECK_ID\tTERMINAL\tUSER_ID\tSTATE\tCARD\tAMOUNT\tAUTH_CODE\tTEXT_RESPONSE"));
    for (const CardAttempt& a : attempts) {
        const QStringList fields = {a.started.toString(Qt::ISODate),
                                    QString::number(a.checkId),
                                    a.terminalId,
                                    QString::number(a.userId),
                                    cardStateText(a.state),
                                    tenderName(a.cardType) + u' ' + maskedCard(a.lastFour),
                                    a.amount.toText(),
                                    a.authCode,
                                    a.textResponse};
        QStringList clean;
        // f is a copy, so replace can change it. Tabs and line breaks inside any field become
        // spaces, so each attempt stays on one line with nine columns.
        for (QString f : fields) clean << f.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        printLines(out, clean.join(u'\t'));
    }
    return 0;
}

}  // namespace card_command_detail

int runCardCommand(QStringList args, const ConfigStore& config, std::FILE* out, std::FILE* err)
{
    if (args.isEmpty()) return card_command_detail::usageError(err, "card takes a command");
    // takeFirst removes the subcommand, so each handler sees only its own options.
    const QString sub = args.takeFirst();
    if (sub == u"test") return card_command_detail::test(args, config, out, err);
    if (sub == u"transactions") return card_command_detail::transactions(args, config, out, err);
    return card_command_detail::usageError(err, "unknown card command");
}

}  // namespace tamzo::payment
