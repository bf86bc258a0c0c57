#pragma once
// Take-out and delivery customers without their panel: the phone number as it
// is keyed on the phone pad ("(716)123-4567"), the key it is stored and found
// by (digits only), finding a customer by that key and storing the panel's
// fields as a new customer or over the one with that number.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/checklist.h"
#include "orders/service/guestcheck.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

namespace tamzo::orders {

// The phone pad's display after a digit is keyed: at most ten digits, shown
// as "(716", "(716)", "(716)12", "(716)123-", "(716)123-4567"; an eleventh
// digit is ignored.
QString phoneAfterDigit(const QString& shown, QChar digit);
// The display after backspace: the last digit gone, the rest shown again.
QString phoneAfterBackspace(const QString& shown);
// The display of a number's digits as if keyed one by one (the first ten).
QString phoneDisplay(const QString& number);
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

// The delivery charge of a customer on file; nullopt for the general
// customers 1 to 3, a customer not on file or a failed read.
std::optional<Money> customerDeliveryCharge(db::Database& db, qint64 customerId);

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

// ---- the customer's orders ------------------------------------------------------
// A customer's orders are their checks, live and archived, that are not voided.

// The panel's history labels.
struct CustomerHistory {
    int orders = 0;
    Money spent;       // subtotal and tax of every order
    QDateTime first;   // the first order (invalid without one)
    QDateTime last;    // the newest order
    Money lastAmount;  // its subtotal and tax
    // The spent amount over the orders, to the cent ($0.00 without orders).
    Money average() const;
    // "TOTAL SPENT:", "TOTAL ORDERS:", "CUSTOMER SINCE:", "LAST ORDER AMT:",
    // "LAST ORDER DATE:", "AVG ORDER:" values in that order (dates empty
    // without orders).
    std::array<QString, 6> texts() const;
};
// Nullopt when the database does not answer.
std::optional<CustomerHistory> readCustomerHistory(db::Database& db, qint64 customerId);

// The previous-orders list's filters: every order, the open ones, the settled
// ones, those of the last 30 days (counted back from `today`).
enum class CustomerOrders { All, Open, Settled, Last30Days };
inline constexpr int kCustomerOrderFilters = 4;
QString customerOrdersCaption(CustomerOrders filter);

// One page of the customer's orders, newest first, five a page; a failed
// read lists nothing on page 1.
CheckListPage readCustomerOrders(db::Database& db, qint64 customerId, CustomerOrders filter, int page,
                                 const QDate& today, QChar lineBreak);

// One of the customer's orders with its lines (ITEM_NAME, PRICE, TAX as
// stored, in ID order) and their totals; nullopt when the check is not the
// customer's (live or archived) or the read failed.
struct CustomerOrder {
    qint64 checkId = 0;
    QDateTime date;
    QString orderType;
    bool archived = false;
    bool settled = false;
    std::vector<GuestCheckLine> lines;
    CheckTotals totals;
};
std::optional<CustomerOrder> readCustomerOrder(db::Database& db, qint64 customerId, qint64 checkId);

}  // namespace tamzo::orders
