#include "core/logs.h"

#include <QtCore/QDateTime>

#include <cstdio>

namespace tamzo {

void log_operation(AppContext& context, const QString& action, const QString& checkId)
{
    const db::InsertResult r = context.database().insert(QStringLiteral("OPERATIONS"),
                                                         {{QStringLiteral("USER_ID"), context.current_user_id},
                                                          {QStringLiteral("check_id"), checkId},
                                                          {QStringLiteral("Action"), action},
                                                          {QStringLiteral("TIME_DATE"), QDateTime::currentDateTime()}});
    if (!r.ok())
        std::fprintf(stderr, "tamzo: the operations log row \"%s\" was not written: %s\n", qPrintable(action),
                     qPrintable(r.status.message));
}

void log_error(AppContext& context, const QString& errorId, const QString& cause, const QString& extra)
{
    std::fprintf(stderr, "tamzo: %s%s: %s\n", qPrintable(errorId), qPrintable(cause), qPrintable(extra));
    const db::InsertResult r = context.database().insert(QStringLiteral("ERRORS_LOG"),
                                                         {{QStringLiteral("Date"), QDateTime::currentDateTime()},
                                                          {QStringLiteral("USER_ID"), context.current_user_id},
                                                          {QStringLiteral("ERROR_ID"), errorId},
                                                          {QStringLiteral("error_description"), cause},
                                                          {QStringLiteral("error_details"), kErrorDetails.toString()},
                                                          {QStringLiteral("error_extra"), extra}});
    if (!r.ok()) std::fprintf(stderr, "tamzo: the error log row was not written: %s\n", qPrintable(r.status.message));
}

}  // namespace tamzo
