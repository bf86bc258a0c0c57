#pragma once
// The back office's grids over single tables: the Z-out log, the no-sale and
// access logs over OPERATIONS, the program error log, the customers, the
// refused sign-ins and the one PREFERENCES row. Here are the rows each grid
// is bound to, the checks a value must pass before the settings grid stores
// it, the deletions that are refused, and a grid's rows as a printout. No
// widgets.

#include "core/db/database.h"
#include "printing/document.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>
#include <vector>

namespace tamzo::backoffice {

// The rows a grid shows: SELECT * FROM table [WHERE where] [ORDER BY orderBy],
// each row edited (or deleted) by its key column.
struct GridSource {
    QString table;
    QString key;
    QString where{};
    db::Params params{};
    QString orderBy{};
};

GridSource zOutSource();
// The successful openings of the drawer without a sale ("NO SALE") or the
// refused attempts ("NO SALE - BAD"): the action matched exactly.
GridSource noSaleSource(bool refusedAttempts);
GridSource operationsSource();
GridSource errorLogSource();
GridSource customersSource();
GridSource invalidLoginsSource();
GridSource preferencesSource();

// The no-sale log's action text for each of its two views.
QString noSaleAction(bool refusedAttempts);

// Why the customer with this key may not be deleted (the three default
// customers stand for no real customer and every order screen needs them);
// nullopt when it may.
std::optional<QString> customerDeleteRefusal(qint64 customerId);

// The card columns of a customer: never shown in the list, never written by it.
const QStringList& customerCardColumns();

// Why `value`, typed into `column` of the settings grid, is not stored; nullopt
// when it may be. Tax rates are fractions from 0 up to (not including) 1, the
// chart numbers 1 to 5, a shift's start a time of day ("6:00 AM", "18:30").
std::optional<QString> preferenceRefusal(const QString& column, const QVariant& value);

// Deletes every row of the operations log in one statement; false (and the
// reason) when the database refuses or the outcome is unknown.
bool deleteAllOperations(db::Database& database, QString* error);

// A grid printed: its title, an empty line, the header and a rule, then one
// line per row, each column as wide as its widest text (cells cut at 40
// characters), two spaces between columns.
QStringList gridLines(const QString& title, const QStringList& header, const std::vector<QStringList>& rows);
printing::PrintDocument gridDocument(const QString& title, const QStringList& header,
                                     const std::vector<QStringList>& rows);

}  // namespace tamzo::backoffice
