#pragma once
// The operations log (OPERATIONS, the audit trail of sensitive actions) and the
// program error log (ERRORS_LOG). Writing a log row never stops the action
// being logged: a failure is only reported on standard error.

#include "core/context.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tamzo {

// One OPERATIONS row for the context's current user at the current time.
// checkId: the check concerned as text, or empty / blanks.
void log_operation(AppContext& context, const QString& action, const QString& checkId);

// One OPERATIONS row written through `db` — inside the caller's transaction,
// so that it stands or falls with what it records. False, with *error set
// when one is given, when it was not written.
bool insertOperation(db::Database& db, qint64 userId, const QString& action, const QString& checkId,
                     const QDateTime& at, QString* error = nullptr);

// The details text every error row carries.
inline constexpr QStringView kErrorDetails = u"An error has occurred. Please inform your manager && click continue";

// One ERRORS_LOG row (now, the current user, the error ID such as "FR_ME#0872",
// a short cause, the fixed details and the extra information) and a line on
// standard error, for a step that failed and was skipped.
void log_error(AppContext& context, const QString& errorId, const QString& cause, const QString& extra);

}  // namespace tamzo
