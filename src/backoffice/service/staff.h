#pragma once
// The staff tables as the back office edits them: the employees (USERS) and
// the job types (JOB_TYPES). Here are the rows each editor is bound to, the
// job-type list of the employee editor, and the rules every write of the two
// grids passes. An employee needs both names and a free User ID from 1 to
// 99999; the User ID that checks, time sheets, schedules or messages carry
// does not change, and an employee with open checks stays. A job type needs a
// unique name; renaming it renames it for its employees in the same
// transaction, and one that employees hold is not deleted (they would sign in
// without its rights). No widgets.

#include "backoffice/service/grids.h"
#include "core/db/database.h"
#include "schema/tablemodel.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace tamzo::backoffice {

// The employee editor's message for a row it refuses.
inline constexpr QStringView kEmployeeRefusal =
    u"Please ensure that you have properly filled all required fields (First Name, Last Name & User ID) The User "
    u"ID must be a unique 5 digit number";

GridSource employeesSource();
GridSource jobTypesSource();

// A User ID as typed or stored: a whole number from 1 to 99999 ("00042" is
// 42); nullopt for anything else.
std::optional<qint64> parseUserId(const QVariant& value);

// The job types' names in the order they were added (the "JOB TYPE" list);
// empty, with the reason, when they cannot be read.
QStringList jobTypeNames(db::Database& database, QString* error = nullptr);

// Why this write of the employees grid is refused; nullopt when it may be made.
std::optional<QString> employeeRefusal(db::Database& database, const schema::RowWrite& write);
// Why this write of the job types grid is refused; nullopt when it may be made.
std::optional<QString> jobTypeRefusal(db::Database& database, const schema::RowWrite& write);
// What changes with a job type's new name: its employees' JOB_TYPE.
db::Status jobTypeAlongside(db::Database& database, const schema::RowWrite& write);

// The two grids' rules (the functions above).
schema::RowRule employeeRule();
schema::RowRule jobTypeRule();

}  // namespace tamzo::backoffice
