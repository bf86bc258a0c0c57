#include "orders/service/customers.h"

#include <iterator>

namespace tamzo::orders {

namespace customers_detail {

constexpr qsizetype kPhoneDigits = 10;

// The display of up to ten digits.
QString shownPhone(const QString& digits)
{
    const qsizetype n = digits.size();
    if (n == 0) return {};
    if (n < 3) return QStringLiteral("(") + digits;
    if (n == 3) return QStringLiteral("(") + digits + QStringLiteral(")");
    if (n < 6) return QStringLiteral("(") + digits.left(3) + QStringLiteral(")") + digits.mid(3);
    if (n == 6) return QStringLiteral("(") + digits.left(3) + QStringLiteral(")") + digits.mid(3) + QStringLiteral("-");
    return QStringLiteral("(") + digits.left(3) + QStringLiteral(")") + digits.mid(3, 3) + QStringLiteral("-") +
           digits.mid(6);
}

// A customer's text columns and where they go, the phone first.
const char16_t* const kTextColumns[] = {u"PHONE",        u"NAME",          u"ADDRESS_STREET", u"ADDRESS_CROSS_STREET",
                                        u"ADDRESS_CITY", u"ADDRESS_STATE", u"ADDRESS_ZIP",    u"NOTES",
                                        u"ROUTE"};
QString Customer::*const kTextMembers[] = {&Customer::phone,       &Customer::name,  &Customer::street,
                                           &Customer::crossStreet, &Customer::city,  &Customer::state,
                                           &Customer::zip,         &Customer::notes, &Customer::route};
static_assert(std::size(kTextColumns) == std::size(kTextMembers));

Customer customerOf(const db::Row& row)
{
    Customer c;
    c.customerId = row.integer(u"CUSTOMER_ID");
    c.deliveryCharge = row.money(u"DELIVERY_CHARGE");
    for (size_t i = 0; i < std::size(kTextColumns); ++i) c.*kTextMembers[i] = row.text(QStringView(kTextColumns[i]));
    return c;
}

}  // namespace customers_detail

QString phoneKey(const QString& shown)
{
    QString key;
    for (const QChar c : shown)
        if (c.isDigit() && c.unicode() < 128) key += c;
    return key;
}

QString phoneAfterDigit(const QString& shown, QChar digit)
{
    const QString digits = phoneKey(shown);
    if (!digit.isDigit() || digit.unicode() >= 128 || digits.size() >= customers_detail::kPhoneDigits)
        return customers_detail::shownPhone(digits);
    return customers_detail::shownPhone(digits + digit);
}

QString phoneAfterBackspace(const QString& shown)
{
    return customers_detail::shownPhone(phoneKey(shown).chopped(phoneKey(shown).isEmpty() ? 0 : 1));
}

std::optional<Customer> findCustomer(db::Database& db, const QString& shown)
{
    const QString key = phoneKey(shown);
    if (key.isEmpty()) return std::nullopt;
    QString columns = QStringLiteral("CUSTOMER_ID, DELIVERY_CHARGE");
    for (const char16_t* column : customers_detail::kTextColumns) columns += QStringLiteral(", ") + QStringView(column);
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT %1 FROM CUSTOMERS WHERE PHONE = ? ORDER BY CUSTOMER_ID ASC LIMIT 1").arg(columns),
        {key});
    if (!row) return std::nullopt;
    return customers_detail::customerOf(*row);
}

CustomerSave saveCustomer(db::Database& db, const QString& shownPhone, const QString& shownCharge, Customer fields)
{
    CustomerSave out;
    fields.phone = phoneKey(shownPhone);
    if (fields.phone.isEmpty()) {
        out.kind = CustomerSave::Kind::NoPhone;
        return out;
    }
    const QString charge = shownCharge.trimmed();
    const std::optional<Money> amount = charge.isEmpty() ? std::optional<Money>(Money()) : Money::parse(charge);
    if (!amount || amount->isNegative()) {
        out.kind = CustomerSave::Kind::BadCharge;
        out.message = QStringLiteral("The delivery charge \"%1\" is not an amount. Nothing was saved.").arg(charge);
        return out;
    }
    fields.deliveryCharge = amount->roundedToCent();
    // Every field but the phone, which finds the row (or starts a new one).
    db::Fields values{{QStringLiteral("DELIVERY_CHARGE"), QVariant::fromValue(fields.deliveryCharge)}};
    for (size_t i = 1; i < std::size(customers_detail::kTextColumns); ++i)
        values.emplace_back(QStringView(customers_detail::kTextColumns[i]).toString(),
                            fields.*customers_detail::kTextMembers[i]);
    // The number is looked up and written in one transaction. Two terminals
    // adding one new number at once may still both add it; the lookup then
    // finds the first of the two.
    bool written = false;
    const db::Status status = db.transaction([&](db::Database&) {
        const std::optional<Customer> existing = findCustomer(db, fields.phone);
        if (existing) {
            QString sets;
            db::Params params;
            for (const auto& [column, value] : values) {
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = ?");
                params.push_back(value);
            }
            params.push_back(existing->customerId);
            written = db.exec(QStringLiteral("UPDATE CUSTOMERS SET %1 WHERE CUSTOMER_ID = ?").arg(sets), params).ok();
            out.customerId = existing->customerId;
            return written;
        }
        db::Fields insert = values;
        insert.insert(insert.begin(), {QStringLiteral("PHONE"), fields.phone});
        const db::InsertResult r = db.insert(QStringLiteral("CUSTOMERS"), insert, QStringLiteral("CUSTOMER_ID"));
        written = r.ok();
        out.customerId = r.key;
        return written;
    });
    if (status.unknown) {
        out.kind = CustomerSave::Kind::Unknown;
        out.customerId = 0;
        out.message = QStringLiteral(
            "The connection to the database was lost while the customer was being saved, so "
            "it is not known whether the changes were stored. Touch Continue again when the "
            "database answers.");
        return out;
    }
    if (!status.ok || !written) {
        out.kind = CustomerSave::Kind::Failed;
        out.customerId = 0;
        out.message = QStringLiteral("The customer could not be saved: %1").arg(status.message);
        return out;
    }
    out.kind = CustomerSave::Kind::Saved;
    return out;
}

}  // namespace tamzo::orders
