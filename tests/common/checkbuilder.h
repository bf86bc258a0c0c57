#pragma once
// Guest checks for tests, stored with plain bound inserts: the master row with
// the columns named and the line rows in order.
//
//   const qint64 id = CheckBuilder(db).orderType("DINE IN").server(20002).table("12")
//                         .totals(cents(1000), cents(83)).line("Burger", cents(1000), cents(83)).store();
//
// Columns not named stay as the table's defaults. store() records a fatal
// failure when a row cannot be written.

#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

namespace tamzo::test {

class CheckBuilder {
public:
    explicit CheckBuilder(db::Database& db) : db_(db) {}

    CheckBuilder& id(qint64 checkId) { return set(QStringLiteral("CHECK_ID"), checkId); }
    CheckBuilder& server(const QVariant& userId) { return set(QStringLiteral("USER_ID"), userId); }
    CheckBuilder& table(const QVariant& table) { return set(QStringLiteral("TABLE_STRING"), table); }
    CheckBuilder& orderType(const QVariant& orderType) { return set(QStringLiteral("ORDER_TYPE"), orderType); }
    CheckBuilder& terminal(const QVariant& terminal) { return set(QStringLiteral("TERMINAL_ID"), terminal); }
    CheckBuilder& guests(int guests) { return set(QStringLiteral("GUESTS"), guests); }
    CheckBuilder& customer(const QVariant& customerId) { return set(QStringLiteral("CUSTOMER_ID"), customerId); }
    CheckBuilder& at(const QDateTime& when) { return set(QStringLiteral("DATE"), when); }
    CheckBuilder& totals(const QVariant& subtotal, const QVariant& tax)
    {
        set(QStringLiteral("SUB_TOTAL"), subtotal);
        return set(QStringLiteral("TAX"), tax);
    }
    CheckBuilder& closed(bool closed = true) { return set(QStringLiteral("CLOSED"), closed); }
    CheckBuilder& voided(bool voided = true) { return set(QStringLiteral("VOID"), voided); }
    CheckBuilder& tender(const QVariant& transactionType)
    {
        return set(QStringLiteral("TRANSACTION_TYPE"), transactionType);
    }
    // Any other column of the master row.
    CheckBuilder& set(const QString& column, const QVariant& value);

    // A line: its name, price, tax and item type (an empty one is not written).
    CheckBuilder& line(const QString& item, const QVariant& price, const QVariant& tax = {},
                       const QString& itemType = {});
    // A line with exactly these columns (CHECK_ID is added).
    CheckBuilder& line(const db::Fields& fields);

    // Writes the rows; the CHECK_ID (the one given, or the generated one), 0
    // when the master row could not be written.
    qint64 store();

private:
    db::Database& db_;
    db::Fields master_;
    std::vector<db::Fields> lines_;
};

}  // namespace tamzo::test
