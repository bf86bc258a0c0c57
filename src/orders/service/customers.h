#pragma once
// Take-out and delivery customers without their panel: the phone number as it
// is keyed on the phone pad ("(716)123-4567"), the key it is stored and found
// by (digits only), finding a customer by that key and storing the panel's
// fields as a new customer or over the one with that number.

#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QString>

#include <optional>

namespace tamzo::orders {

// The phone pad's display after a digit is keyed: at most ten digits, shown
// as "(716", "(716)", "(716)12", "(716)123-", "(716)123-4567"; an eleventh
// digit is ignored.
QString phoneAfterDigit(const QString& shown, QChar digit);
// The display after backspace: the last digit gone, the rest shown again.
QString phoneAfterBackspace(const QString& shown);
// The key of a phone number: its digits only ("(716)123-4567" → "7161234567").
QString phoneKey(const QString& shown);

// A customer's row as the panel shows it (fields 2 to 10).
struct Customer {
    qint64 customerId = 0;
    QString phone;  // the key
    Money deliveryCharge;
    QString name;
    QString street;
    QString crossStreet;
    QString city;
    QString state;
    QString zip;
    QString notes;
    QString route;
};

// The customer whose PHONE is the key of `shown` (the first by CUSTOMER_ID when
// two share it); none for an empty key, no such customer or a failed read.
std::optional<Customer> findCustomer(db::Database& db, const QString& shown);

// "Continue": the fields stored over the customer with this phone key, or as a
// new customer. The delivery charge is the text as shown ("$2.50", "2.5", empty
// for none); text that is not an amount stores nothing.
struct CustomerSave {
    enum class Kind { Saved, NoPhone, BadCharge, Failed, Unknown };
    Kind kind = Kind::Failed;
    qint64 customerId = 0;  // the row stored (new or updated)
    QString message;        // why nothing was stored
    bool ok() const { return kind == Kind::Saved; }
};
CustomerSave saveCustomer(db::Database& db, const QString& shownPhone, const QString& shownCharge, Customer fields);

}  // namespace tamzo::orders
