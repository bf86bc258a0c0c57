/*
 * Keeps customer records keyed by their phone digits and reads a customer's order history.
 * phoneKey reduces on-screen phone text to ASCII digits, and shownPhone formats up to ten of them
 * as the keypad builds the number. findCustomer and saveCustomer match rows by those digits. The
 * kTextColumns and kTextMembers tables pair each text column with its Customer member for reading,
 * for the SELECT list and for the saved fields. The history functions read ordersOf's union of
 * live and archived checks for totals, a filtered paged list, and a single order's lines.
 */
#include "orders/service/customers.h"

#include "orders/service/openchecks.h"

#include <QtCore/QLocale>

#include <iterator>

namespace tamzo::orders {

namespace customers_detail {

constexpr qsizetype kPhoneDigits = 10;

// The display of up to ten digits.
QString shownPhone(const QString& digits)
{
    const qsizetype n = digits.size();
    if (n == 0) return {};
    // Partial numbers take their shape as they are typed: "41" shows as "(41", "415" as "(415)",
    // "4155" as "(415)5", six digits add the trailing dash, and ten digits give "(415)555-1234".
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
// Member pointers listed in the same order as kTextColumns. Index 0 is the phone, which
// saveCustomer skips because the phone is what finds the row.
QString Customer::*const kTextMembers[] = {&Customer::phone,       &Customer::name,  &Customer::street,
                                           &Customer::crossStreet, &Customer::city,  &Customer::state,
                                           &Customer::zip,         &Customer::notes, &Customer::route};
// Keeps the two tables the same length, so a column added to one table must also be added to the
// other.
static_assert(std::size(kTextColumns) == std::size(kTextMembers));

Customer customerOf(const db::Row& row)
{
    Customer c;
    c.customerId = row.integer(u"CUSTOMER_ID");
    c.deliveryCharge = row.money(u"DELIVERY_CHARGE");
    // Copies each text column into its member, matched by the shared index.
    for (size_t i = 0; i < std::size(kTextColumns); ++i) c.*kTextMembers[i] = row.text(QStringView(kTextColumns[i]));
    return c;
}

// The customer's checks that count as orders, live and archived, each with
// the columns a reading needs and ARCHIVED 0 or 1; `live` and `archived` add
// a filter's condition to each side (" AND …"). Two ? for the customer.
QString ordersOf(const QString& columns, const QString& live = {}, const QString& archived = {})
{
    // Voided checks never count as orders, in either the live table or the archived one.
    const QString notVoided = QStringLiteral(" AND (VOID IS NULL OR VOID = FALSE)");
    // The two ? are the customer id for each half of the UNION ALL. A filter's own ? follow within
    // its half, so its values bind right after that half's customer id.
    return QStringLiteral(
               "SELECT %1, 0 AS ARCHIVED FROM GUEST_CHECK_MASTER WHERE CUSTOMER_ID = ?%2%3 "
               "UNION ALL SELECT %1, 1 AS ARCHIVED FROM GUEST_CHECK_MASTER_CLOSED WHERE CUSTOMER_ID = ?%2%4")
        .arg(columns, notVoided, live, archived);
}

QString dateText(const QDateTime& when)
{
    // History dates use the US form, such as "3/14/2024", whatever the system locale is.
    return when.isValid()
               ? QLocale(QLocale::English, QLocale::UnitedStates).toString(when.date(), QStringLiteral("M/d/yyyy"))
               : QString();
}

}  // namespace customers_detail

QString phoneKey(const QString& shown)
{
    QString key;
    for (const QChar c : shown)
        if (c.isDigit() && c.unicode() < 128) key += c;
    return key;
}

QString phoneDisplay(const QString& number)
{
    // A number longer than ten digits is cut to its first ten before it is formatted.
    return customers_detail::shownPhone(phoneKey(number).left(customers_detail::kPhoneDigits));
}

QString phoneAfterDigit(const QString& shown, QChar digit)
{
    const QString digits = phoneKey(shown);
    // A non-digit key, or an eleventh digit, leaves the number as it was and only reformats it.
    if (!digit.isDigit() || digit.unicode() >= 128 || digits.size() >= customers_detail::kPhoneDigits)
        return customers_detail::shownPhone(digits);
    return customers_detail::shownPhone(digits + digit);
}

QString phoneAfterBackspace(const QString& shown)
{
    // Removes the last digit rather than the last character, so backspace on "(415)" takes away
    // the 5 and shows "(41". An empty number stays empty.
    return customers_detail::shownPhone(phoneKey(shown).chopped(phoneKey(shown).isEmpty() ? 0 : 1));
}

std::optional<Customer> findCustomer(db::Database& db, const QString& shown)
{
    const QString key = phoneKey(shown);
    // Text with no digits never matches a row.
    if (key.isEmpty()) return std::nullopt;
    QString columns = QStringLiteral("CUSTOMER_ID, DELIVERY_CHARGE");
    for (const char16_t* column : customers_detail::kTextColumns) columns += QStringLiteral(", ") + QStringView(column);
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral("SELECT %1 FROM CUSTOMERS WHERE PHONE = ? ORDER BY CUSTOMER_ID ASC LIMIT 1").arg(columns),
        {key});
    if (!row) return std::nullopt;
    return customers_detail::customerOf(*row);
}

std::optional<Money> customerDeliveryCharge(db::Database& db, qint64 customerId)
{
    // Ids that isGeneralCustomer accepts get no charge, and no query is made.
    if (isGeneralCustomer(customerId)) return std::nullopt;
    const std::optional<db::Row> row =
        db.queryRow(QStringLiteral("SELECT DELIVERY_CHARGE FROM CUSTOMERS WHERE CUSTOMER_ID = ?"), {customerId});
    // A customer not on file and a NULL charge both read as no charge, which differs from a stored
    // zero.
    if (!row || row->isNull(u"DELIVERY_CHARGE")) return std::nullopt;
    return row->money(u"DELIVERY_CHARGE");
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
    // A blank charge saves as zero. A charge that does not parse, or parses as negative, stops the
    // save before the database is touched.
    const std::optional<Money> amount = charge.isEmpty() ? std::optional<Money>(Money()) : Money::parse(charge);
    if (!amount || amount->isNegative()) {
        out.kind = CustomerSave::Kind::BadCharge;
        out.message = QStringLiteral("The delivery charge \"%1\" is not an amount. Nothing was saved.").arg(charge);
        return out;
    }
    fields.deliveryCharge = amount->roundedToCent();
    // Every field but the phone, which finds the row (or starts a new one).
    db::Fields values{{QStringLiteral("DELIVERY_CHARGE"), QVariant::fromValue(fields.deliveryCharge)}};
    // Starts at index 1 to leave out PHONE.
    for (size_t i = 1; i < std::size(customers_detail::kTextColumns); ++i)
        values.emplace_back(QStringView(customers_detail::kTextColumns[i]).toString(),
                            fields.*customers_detail::kTextMembers[i]);
    // The number is looked up and written in one transaction. Two terminals
    // adding one new number at once may still both add it; the lookup then
    // finds the first of the two.
    bool written = false;
    const db::Status status = db.transaction([&](db::Database&) {
        const std::optional<Customer> existing = findCustomer(db, fields.phone);
        // A number already on file is updated in place and keeps its CUSTOMER_ID; only a number
        // not on file is inserted.
        if (existing) {
            QString sets;
            db::Params params;
            for (const auto& [column, value] : values) {
                // Builds "DELIVERY_CHARGE = ?, NAME = ?, …" with the values pushed in the same
                // order; the id binds last, for the WHERE.
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = ?");
                params.push_back(value);
            }
            params.push_back(existing->customerId);
            written = db.exec(QStringLiteral("UPDATE CUSTOMERS SET %1 WHERE CUSTOMER_ID = ?").arg(sets), params).ok();
            out.customerId = existing->customerId;
            return written;
        }
        db::Fields insert = values;
        // PHONE is written only on insert, as the first field.
        insert.insert(insert.begin(), {QStringLiteral("PHONE"), fields.phone});
        const db::InsertResult r = db.insert(QStringLiteral("CUSTOMERS"), insert, QStringLiteral("CUSTOMER_ID"));
        written = r.ok();
        // r.key is the generated CUSTOMER_ID, the column named in the third argument.
        out.customerId = r.key;
        return written;
    });
    // A lost answer is reported apart from a failure, because the row may or may not exist.
    // customerId is set to zero so the caller uses no id.
    if (status.unknown) {
        out.kind = CustomerSave::Kind::Unknown;
        out.customerId = 0;
        out.message = QStringLiteral(
            "The connection to the database was lost while the customer was being saved, so "
            "it is not known whether the changes were stored. Touch Continue again when the "
            "database answers.");
        return out;
    }
    // written also catches a statement that failed inside a transaction that still reported
    // success.
    if (!status.ok || !written) {
        out.kind = CustomerSave::Kind::Failed;
        out.customerId = 0;
        out.message = QStringLiteral("The customer could not be saved: %1").arg(status.message);
        return out;
    }
    out.kind = CustomerSave::Kind::Saved;
    return out;
}

// ---- the customer's orders ------------------------------------------------------

Money CustomerHistory::average() const
{
    // With no orders the average is zero, so there is no division by zero.
    if (orders <= 0) return {};
    const std::int64_t raw = spent.raw();
    const std::int64_t half = orders / 2;
    // Rounds half away from zero in raw units before rounding to cents: a raw total of 11 over 2
    // orders gives (11 + 1) / 2 = 6, and -11 gives -6.
    return Money::fromRaw(raw >= 0 ? (raw + half) / orders : -((-raw + half) / orders)).roundedToCent();
}

std::array<QString, 6> CustomerHistory::texts() const
{
    return {spent.toText(),
            QString::number(orders),
            customers_detail::dateText(first),
            orders > 0 ? lastAmount.toText() : Money().toText(),
            customers_detail::dateText(last),
            average().toText()};
}

std::optional<CustomerHistory> readCustomerHistory(db::Database& db, qint64 customerId)
{
    using customers_detail::ordersOf;
    // Sums of money stay whole numbers of ten-thousandths on both engines.
    const QString spent = db.engine() == db::Engine::PostgreSQL ? QStringLiteral("CAST(SUM(AMOUNT) AS BIGINT)")
                                                                : QStringLiteral("SUM(AMOUNT)");
    // A NULL subtotal or tax counts as zero, so a missing column does not drop the order's amount
    // from the sum.
    const QString amount = QStringLiteral("CHECK_ID, DATE, COALESCE(SUB_TOTAL, 0) + COALESCE(TAX, 0) AS AMOUNT");
    const std::optional<db::Row> totals =
        db.queryRow(QStringLiteral("SELECT COUNT(*) AS ORDERS, %1 AS SPENT, MIN(DATE) AS FIRST_DATE FROM (%2) H")
                        .arg(spent, ordersOf(amount)),
                    {customerId, customerId});
    if (!totals) return std::nullopt;
    CustomerHistory h;
    h.orders = static_cast<int>(totals->integer(u"ORDERS"));
    // A customer with no orders returns early with zero totals and invalid dates, which texts()
    // shows as empty dates.
    if (h.orders == 0) return h;
    h.spent = totals->money(u"SPENT");
    h.first = totals->dateTime(u"FIRST_DATE");
    const std::optional<db::Row> last =
        db.queryRow(QStringLiteral("SELECT DATE, AMOUNT FROM (%1) H ORDER BY DATE DESC, CHECK_ID DESC LIMIT 1")
                        .arg(ordersOf(amount)),
                    {customerId, customerId});
    // If the second read fails, the whole history is withheld rather than shown half filled.
    if (!last) return std::nullopt;
    h.last = last->dateTime(u"DATE");
    h.lastAmount = last->money(u"AMOUNT");
    return h;
}

QString customerOrdersCaption(CustomerOrders filter)
{
    switch (filter) {
    case CustomerOrders::All: return QStringLiteral("All Orders");
    case CustomerOrders::Open: return QStringLiteral("Open");
    case CustomerOrders::Settled: return QStringLiteral("Settled");
    case CustomerOrders::Last30Days: return QStringLiteral("Last 30 Days");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

CheckListPage readCustomerOrders(db::Database& db, qint64 customerId, CustomerOrders filter, int page,
                                 const QDate& today, QChar lineBreak)
{
    using customers_detail::ordersOf;
    QString live;
    QString archived;
    db::Params params{customerId};
    db::Params archivedParams{customerId};
    switch (filter) {
    case CustomerOrders::All: break;
    case CustomerOrders::Open:
        live = QStringLiteral(" AND (CLOSED IS NULL OR CLOSED = FALSE)");
        // No archived check is read for Open, because the archived half gets a condition that is
        // always false.
        archived = QStringLiteral(" AND 1 = 0");
        break;
    // Settled leaves the archived half unfiltered, so every archived check is listed, just as
    // readCustomerOrder counts archived as settled.
    case CustomerOrders::Settled: live = QStringLiteral(" AND CLOSED = TRUE"); break;
    case CustomerOrders::Last30Days: {
        // Counts back thirty days from today's midnight; today 31 March gives 1 March at 0:00.
        const QDateTime from(today.addDays(-30), QTime(0, 0));
        live = archived = QStringLiteral(" AND DATE >= ?");
        params.push_back(from);
        archivedParams.push_back(from);
        break;
    }
    }
    // Archived values are appended after the live ones, so they bind in SQL order: customer, live
    // values, customer, archived values.
    for (const QVariant& v : archivedParams) params.push_back(v);
    const QString rows = ordersOf(QStringLiteral("CHECK_ID, DATE, SUB_TOTAL, TAX"), live, archived);

    const std::optional<db::Row> count =
        db.queryRow(QStringLiteral("SELECT COUNT(*) AS N FROM (%1) H").arg(rows), params);
    // A failed count returns an empty default page.
    if (!count) return {};
    CheckListPage out = checkListPageOf(static_cast<int>(count->integer(u"N")), page);
    db::Params pageParams = params;
    // Only the OFFSET is bound; the page size is written into the SQL as kChecksAPage.
    pageParams.push_back((out.page - 1) * kChecksAPage);
    const db::Result r =
        db.query(QStringLiteral("SELECT * FROM (%1) H ORDER BY DATE DESC, CHECK_ID DESC LIMIT %2 OFFSET ?")
                     .arg(rows)
                     .arg(kChecksAPage),
                 pageParams);
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows) {
        const qint64 id = row.integer(u"CHECK_ID");
        out.rows.push_back(
            {id, checkListCaption(id, row.dateTime(u"DATE"), row.money(u"SUB_TOTAL"), row.money(u"TAX"), lineBreak)});
    }
    return out;
}

std::optional<CustomerOrder> readCustomerOrder(db::Database& db, qint64 customerId, qint64 checkId)
{
    const std::optional<db::Row> master =
        db.queryRow(QStringLiteral("SELECT * FROM (%1) H WHERE CHECK_ID = ? ORDER BY ARCHIVED ASC LIMIT 1")
                        .arg(customers_detail::ordersOf(QStringLiteral("CHECK_ID, DATE, ORDER_TYPE, CLOSED"))),
                    {customerId, customerId, checkId});
    if (!master) return std::nullopt;
    CustomerOrder order;
    order.checkId = checkId;
    order.date = master->dateTime(u"DATE");
    order.orderType = master->text(u"ORDER_TYPE");
    order.archived = master->integer(u"ARCHIVED") != 0;
    // An archived order counts as settled whatever its CLOSED says.
    order.settled = order.archived || master->yesNo(u"CLOSED");
    // The lines are read from the live or the archived store, matching where the master row was
    // found.
    const std::optional<std::vector<GuestCheckLine>> lines = readStoredLines(db, checkId, order.archived);
    if (!lines) return std::nullopt;
    CheckLines list;
    // Rebuilding through CheckLines gives the lines and totals the way CheckLines computes them.
    for (const GuestCheckLine& l : *lines) list.append(l);
    order.lines = list.lines();
    order.totals = list.totals();
    return order;
}

}  // namespace tamzo::orders
