/*
 * Writes audit rows to OPERATIONS and error rows to ERRORS_LOG through the context's database.
 * log_operation fills in the current user and time, calls insertOperation, and only prints to
 * standard error when the write fails, so the logged action goes on. insertOperation returns its
 * status instead, for callers that write inside their own transaction. log_error prints its line
 * first and then tries the insert.
 */
#include "core/logs.h"

#include <QtCore/QDateTime>

#include <cstdio>

namespace tamzo {

bool insertOperation(db::Database& db, qint64 userId, const QString& action, const QString& checkId,
                     const QDateTime& at, QString* error)
{
    // One row with the user, the check text exactly as given (empty allowed), the action and the
    // time. Success is read from r.ok().
    const db::InsertResult r = db.insert(QStringLiteral("OPERATIONS"), {{QStringLiteral("USER_ID"), userId},
                                                                        {QStringLiteral("check_id"), checkId},
                                                                        {QStringLiteral("Action"), action},
                                                                        {QStringLiteral("TIME_DATE"), at}});
    // *error is touched only on failure.
    if (!r.ok() && error) *error = r.status.message;
    return r.ok();
}

void log_operation(AppContext& context, const QString& action, const QString& checkId)
{
    QString error;
    // The failure is not passed back; the caller goes on regardless.
    if (!insertOperation(context.database(), context.current_user_id, action, checkId, QDateTime::currentDateTime(),
                         &error))
        std::fprintf(stderr, "tamzo: the operations log row \"%s\" was not written: %s\n", qPrintable(action),
                     qPrintable(error));
}

void log_error(AppContext& context, const QString& errorId, const QString& cause, const QString& extra)
{
    // Printed before the insert, so the message is seen even when the database write fails.
    std::fprintf(stderr, "tamzo: %s%s: %s\n", qPrintable(errorId), qPrintable(cause), qPrintable(extra));
    const db::InsertResult r = context.database().insert(QStringLiteral("ERRORS_LOG"),
                                                         {{QStringLiteral("Date"), QDateTime::currentDateTime()},
                                                          {QStringLiteral("USER_ID"), context.current_user_id},
                                                          {QStringLiteral("ERROR_ID"), errorId},
                                                          {QStringLiteral("error_description"), cause},
                                                          {QStringLiteral("error_details"), kErrorDetails.toString()},
                                                          {QStringLiteral("error_extra"), extra}});
    // A failed error-log write is only reported, never retried.
    if (!r.ok()) std::fprintf(stderr, "tamzo: the error log row was not written: %s\n", qPrintable(r.status.message));
}

}  // namespace tamzo
