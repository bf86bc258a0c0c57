/*
 * Runs the drawer-report admin command. It pulls the --terminal, --user and --at options out of
 * the argument list and checks that exactly one word, x or z, remains. It then builds an
 * AppContext on the configured database, sets the terminal and user on it, and opens the database.
 * z goes through reset_drawer, which fills the print document; x builds the report from refreshed
 * totals and resets nothing. Either document is rendered as a text transcript and written to
 * standard output.
 */
#include "manager/service/drawer_command.h"

#include "core/config_store.h"
#include "core/context.h"
#include "core/db/location.h"
#include "manager/service/drawer.h"
#include "printing/render.h"

#include <QtCore/QDateTime>

#include <cstdio>
#include <optional>

namespace tamzo::manager {

namespace {

// Prints the reason and the usage line to standard error and returns 2, the usage-error exit code,
// so callers can return its result directly.
int usage(const QString& why)
{
    std::fprintf(
        stderr,
        "tamzo-admin: %s\nusage: tamzo-admin drawer-report x|z [--terminal NAME] [--user USER_ID] [--at DATETIME]\n",
        qPrintable(why));
    return 2;
}

// Removes the first occurrence of name and the word after it from args, and stores that word in
// value. An absent option is not an error and leaves value empty. An option given as the last word
// sets *error and returns false. A repeated option leaves its later copy in args, which then fails
// the word-count check.
bool takeOption(QStringList& args, const QString& name, std::optional<QString>& value, QString* error)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0) return true;
    if (i + 1 >= args.size()) {
        *error = name + QStringLiteral(" needs a value");
        return false;
    }
    value = args[i + 1];
    args.remove(i, 2);
    return true;
}

}  // namespace

int drawerReportCommand(QStringList args)
{
    QString error;
    std::optional<QString> terminal, user, at;
    if (!takeOption(args, QStringLiteral("--terminal"), terminal, &error) ||
        !takeOption(args, QStringLiteral("--user"), user, &error) ||
        !takeOption(args, QStringLiteral("--at"), at, &error))
        return usage(error);
    // Whatever remains after the options must be the single word x or z, so stray words or a
    // repeated option end here.
    if (args.size() != 1 || (args[0] != u"x" && args[0] != u"z"))
        return usage(QStringLiteral("drawer-report needs x or z"));
    const bool reset = args[0] == u"z";

    QDateTime now = QDateTime::currentDateTime();
    if (at) {
        // Every space becomes T, so "2024-03-05 15:07:09" is parsed as the ISO form
        // 2024-03-05T15:07:09.
        now = QDateTime::fromString(QString(*at).replace(u' ', u'T'), Qt::ISODate);
        if (!now.isValid())
            return usage(QStringLiteral("%1 is not a date and time such as \"2024-03-05 15:07:09\"").arg(*at));
    }
    AppContext context(db::configuredConnection(ConfigStore()));
    if (terminal) context.current_terminal_id = *terminal;
    if (user) {
        bool isNumber = false;
        // toLongLong reports failure through isNumber; the value is assigned first and checked
        // before the database is opened.
        context.current_user_id = user->toLongLong(&isNumber);
        if (!isNumber) return usage(QStringLiteral("%1 is not a user ID").arg(*user));
    }
    db::Database& db = context.database();
    // A failed open exits with 1 and prints both the database's description and the reason.
    if (const db::Status opened = db.open(); !opened) {
        std::fprintf(stderr, "tamzo-admin: cannot open the database %s: %s\n", qPrintable(db.info().describe()),
                     qPrintable(opened.message));
        return 1;
    }

    printing::PrintDocument doc;
    if (reset) {
        // reset_drawer writes the Z-OUT report into doc itself and returns ok or an error text.
        const DrawerReset r = reset_drawer(context, now, &doc);
        if (!r.ok) {
            std::fprintf(stderr, "tamzo-admin: the drawer was not reset: %s\n", qPrintable(r.error));
            return 1;
        }
    } else {
        // The totals are refreshed from the database for the current terminal and passed straight
        // to the report builder under the X-OUT title.
        doc = drawerReportDocument(db, context.current_terminal_id,
                                   refresh_drawer_totals(db, context.current_terminal_id), kXOutTitle.toString(), now);
    }
    // The transcript goes out as UTF-8 bytes exactly as rendered, with no newline added.
    const QByteArray text = printing::renderTranscript(doc).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    return 0;
}

}  // namespace tamzo::manager
