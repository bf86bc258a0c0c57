// Take-out and delivery customers without their panel: the phone as keyed,
// finding a customer by its digits, and storing the panel's fields.

#include "common/fixtures.h"
#include "common/text.h"
#include "orders/service/customers.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// Tests the customer functions behind the take-out and delivery panel, the database ones on every
// engine. The phone pad cases feed phoneAfterDigit one key at a time and show how the shown number
// gains its separators. The Customers fixture then inserts CUSTOMERS rows and exercises
// findCustomer, saveCustomer, readCustomerHistory, readCustomerOrders and readCustomerOrder.
// Lookups and saves accept a phone with or without separators and work on its digits. Check rows
// are written straight into the live and archived tables to build a customer's history.
TEST(PhonePad, DigitsAreShownAsTheyAreKeyed)
{
    struct Case {
        const char* keyed;
        const char* shown;
    };
    // Each case types its digits into an empty display. The area code opens with a parenthesis and
    // closes after three digits, a dash follows the next three, and an eleventh digit is dropped
    // once ten are shown.
    for (const Case c :
         {Case{"7", "(7"}, Case{"716", "(716)"}, Case{"7161", "(716)1"}, Case{"716123", "(716)123-"},
          Case{"7161234", "(716)123-4"}, Case{"7161234567", "(716)123-4567"}, Case{"71612345678", "(716)123-4567"}}) {
        QString shown;
        for (const char d : std::string(c.keyed)) shown = phoneAfterDigit(shown, QChar::fromLatin1(d));
        EXPECT_EQ(shown, s(c.shown)) << c.keyed;
    }
    // Backspace takes a trailing separator together with the digit before it, so (716)123- becomes
    // (716)12 and (7 clears the display; a key that is not a digit leaves the display as it was.
    EXPECT_EQ(phoneAfterBackspace(s("(716)123-")), s("(716)12"));
    EXPECT_EQ(phoneAfterBackspace(s("(7")), QString());
    EXPECT_EQ(phoneAfterBackspace(QString()), QString());
    EXPECT_EQ(phoneAfterDigit(s("(716)"), u'x'), s("(716)"));
    // phoneKey keeps only the digits, which is also the form that saveCustomer stores, as rows()
    // shows further down.
    EXPECT_EQ(phoneKey(s("(716)123-4567")), s("7161234567"));
}

class Customers : public tamzo::test::EngineTest {
protected:
    // Inserts a customer with a fixed street and returns CUSTOMER_ID; PHONE is stored exactly as
    // passed, so callers pass bare digits.
    qint64 add(const QString& phone, const QString& name, std::int64_t chargeCents)
    {
        const db::InsertResult r =
            db().insert(s("CUSTOMERS"),
                        {{s("PHONE"), phone},
                         {s("NAME"), name},
                         {s("ADDRESS_STREET"), s("12 Oak Street")},
                         {s("DELIVERY_CHARGE"), QVariant::fromValue(Money::fromCents(chargeCents))}},
                        s("CUSTOMER_ID"));
        EXPECT_TRUE(r.ok());
        return r.key;
    }
    // Counts rows whose stored PHONE equals the text given, showing whether a save stored one row
    // under the digits; -1 if no row came back.
    qint64 rows(const QString& phone)
    {
        const std::optional<db::Row> r =
            db().queryRow(s("SELECT COUNT(*) AS N FROM CUSTOMERS WHERE PHONE = ?"), {phone});
        return r ? r->integer(u"N") : -1;
    }
};

TEST_P(Customers, FoundByTheDigitsWithOrWithoutSeparators)
{
    const qint64 john = add(s("5035550101"), s("John Parker"), 250);
    add(s("5035550199"), s("O'Brien's Pub"), 0);
    // The shown and the bare form of the same number find the same customer, with its name and
    // $2.50 charge.
    for (const char* shown : {"(503)555-0101", "5035550101"}) {
        const std::optional<Customer> c = findCustomer(db(), s(shown));
        ASSERT_TRUE(c) << shown;
        EXPECT_EQ(c->customerId, john);
        EXPECT_EQ(c->name, s("John Parker"));
        EXPECT_EQ(c->deliveryCharge, Money::fromCents(250));
    }
    EXPECT_EQ(findCustomer(db(), s("(503)555-0199"))->name, s("O'Brien's Pub"));
    // A number that differs only in its last digit finds no one.
    EXPECT_FALSE(findCustomer(db(), s("(503)555-0102")));
    EXPECT_FALSE(findCustomer(db(), QString()));
}

TEST_P(Customers, ContinueAddsThenUpdatesAndRefusesWhatItCannotStore)
{
    Customer fields;
    fields.name = s("Ann O'Neil");
    fields.street = s("4 Elm Street");
    // The first save adds the customer, parsing the charge text "$2.50", and must report a
    // positive key.
    const CustomerSave first = saveCustomer(db(), s("(716)123-4567"), s("$2.50"), fields);
    ASSERT_TRUE(first.ok()) << qPrintable(first.message);
    EXPECT_GT(first.customerId, 0);

    fields.notes = s("Ring twice");
    // The second save, under the same digits without separators, updates that customer: still one
    // row, the new notes kept, and the charge "3" read as $3.00.
    const CustomerSave second = saveCustomer(db(), s("7161234567"), s("3"), fields);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.customerId, first.customerId);
    EXPECT_EQ(rows(s("7161234567")), 1);
    const std::optional<Customer> stored = findCustomer(db(), s("7161234567"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, s("Ann O'Neil"));
    EXPECT_EQ(stored->notes, s("Ring twice"));
    EXPECT_EQ(stored->deliveryCharge, Money::fromCents(300));

    // A save without a phone is refused as NoPhone. A charge that is not a number, or is negative,
    // is refused as BadCharge; the first of these carries a message and stores no row for its
    // phone.
    EXPECT_EQ(saveCustomer(db(), QString(), s("$1.00"), fields).kind, CustomerSave::Kind::NoPhone);
    const CustomerSave bad = saveCustomer(db(), s("(716)999-0000"), s("two dollars"), fields);
    EXPECT_EQ(bad.kind, CustomerSave::Kind::BadCharge);
    EXPECT_FALSE(bad.message.isEmpty());
    EXPECT_EQ(rows(s("7169990000")), 0);
    EXPECT_EQ(saveCustomer(db(), s("(716)999-0000"), s("-1.00"), fields).kind, CustomerSave::Kind::BadCharge);
    // The refused saves were for another phone, so the stored customer's charge still matches a
    // fresh read.
    EXPECT_EQ(stored->deliveryCharge, findCustomer(db(), s("7161234567"))->deliveryCharge);
}

// A customer's orders: live and archived checks, newest first, voided ones
// and other customers' left out; the history labels count the same orders.
TEST_P(Customers, HistoryAndPreviousOrdersCountLiveAndArchivedChecks)
{
    const qint64 john = add(s("5035550101"), s("John Parker"), 250);
    const qint64 other = add(s("5035550199"), s("Someone Else"), 0);
    const QDate today(2026, 12, 14);
    const auto at = [&](int daysAgo) { return QDateTime(today.addDays(-daysAgo), QTime(18, 30)); };
    // CHECK_ID, table, customer, days ago, subtotal and tax in cents, closed, voided.
    struct Check {
        qint64 id;
        bool archived;
        qint64 customer;
        int daysAgo;
        int subtotal;
        int tax;
        bool closed;
        bool voided;
    };
    // For the first customer the counted orders are 11, 12, 30 and 32: 13 belongs to the other
    // customer and 31 is voided.
    const Check checks[] = {
        {11, true, john, 400, 1000, 80, true, false},  // the first order, archived
        {12, true, john, 90, 2000, 160, true, false},  {13, true, other, 5, 9900, 0, true, false},
        {30, false, john, 20, 1500, 120, true, false}, {31, false, john, 2, 500, 40, false, true},  // voided
        {32, false, john, 1, 1250, 100, false, false},                                              // the newest, open
    };
    for (const Check& c : checks) {
        const db::InsertResult r = db().insert(c.archived ? s("GUEST_CHECK_MASTER_CLOSED") : s("GUEST_CHECK_MASTER"),
                                               {{s("CHECK_ID"), c.id},
                                                {s("CUSTOMER_ID"), c.customer},
                                                {s("DATE"), at(c.daysAgo)},
                                                {s("ORDER_TYPE"), s("DELIVERY")},
                                                {s("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(c.subtotal))},
                                                {s("TAX"), QVariant::fromValue(Money::fromCents(c.tax))},
                                                {s("CLOSED"), c.closed},
                                                {s("VOID"), c.voided}},
                                               s("CHECK_ID"));
        ASSERT_TRUE(r.ok()) << c.id;
        // Each check gets two detail lines at half its subtotal and tax, so each check's lines add
        // up to its master row.
        for (const char* item : {"Pizza", "Soda"})
            ASSERT_TRUE(db().insert(c.archived ? s("GUEST_CHECK_DETAILS_CLOSED") : s("GUEST_CHECK_DETAILS"),
                                    {{s("CHECK_ID"), c.id},
                                     {s("ITEM_NAME"), s(item)},
                                     {s("PRICE"), QVariant::fromValue(Money::fromCents(c.subtotal / 2))},
                                     {s("TAX"), QVariant::fromValue(Money::fromCents(c.tax / 2))}},
                                    s("ID"))
                            .ok());
    }

    const std::optional<CustomerHistory> h = readCustomerHistory(db(), john);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->orders, 4);
    // Spent sums subtotal plus tax over the four counted orders: 1080 + 2160 + 1620 + 1350 = 6210
    // cents. First and last are the oldest and newest dates, and lastAmount is the newest order's
    // total.
    EXPECT_EQ(h->spent, Money::fromCents(1080 + 2160 + 1620 + 1350));
    EXPECT_EQ(h->first, at(400));
    EXPECT_EQ(h->last, at(1));
    EXPECT_EQ(h->lastAmount, Money::fromCents(1350));
    EXPECT_EQ(h->average(), Money::fromCents(1553));  // 62.10 / 4 = 15.525
    const std::array<QString, 6> texts = h->texts();
    EXPECT_EQ(texts[1], s("4"));
    EXPECT_EQ(texts[2], at(400).date().toString(s("M/d/yyyy")));
    // A customer id with no orders still yields a history, with zero orders and no first-date
    // text.
    const std::optional<CustomerHistory> none = readCustomerHistory(db(), 999);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->orders, 0);
    EXPECT_EQ(none->texts()[2], QString());

    // Collects the check ids on one page for a filter; the fixed today is what the 30-day window
    // is measured from.
    const auto ids = [&](CustomerOrders filter, int page) {
        std::vector<qint64> out;
        for (const CheckListRow& row : readCustomerOrders(db(), john, filter, page, today, u'\n').rows)
            out.push_back(row.checkId);
        return out;
    };
    // All is newest first. Open keeps only the unclosed check and Settled the closed ones. The
    // last 30 days take 32 and 30 but not 12, which is 90 days old.
    EXPECT_EQ(ids(CustomerOrders::All, 1), (std::vector<qint64>{32, 30, 12, 11}));
    EXPECT_EQ(ids(CustomerOrders::Open, 1), (std::vector<qint64>{32}));
    EXPECT_EQ(ids(CustomerOrders::Settled, 1), (std::vector<qint64>{30, 12, 11}));
    EXPECT_EQ(ids(CustomerOrders::Last30Days, 1), (std::vector<qint64>{32, 30}));
    // Page 7 of a one-page list is brought back to page 1.
    const CheckListPage page = readCustomerOrders(db(), john, CustomerOrders::All, 7, today, u'\n');
    EXPECT_EQ(page.page, 1);
    EXPECT_EQ(page.pageLabel, s("Page 1 Of 1"));

    // The archived order is read from the closed tables with its two lines; its total 2160 is
    // subtotal 2000 plus tax 160.
    const std::optional<CustomerOrder> archived = readCustomerOrder(db(), john, 12);
    ASSERT_TRUE(archived);
    EXPECT_TRUE(archived->archived);
    EXPECT_TRUE(archived->settled);
    ASSERT_EQ(archived->lines.size(), 2U);
    EXPECT_EQ(archived->lines[0].text, s("Pizza"));
    EXPECT_EQ(archived->totals.total, Money::fromCents(2160));
    // The open check 32 is read but not settled, while another customer's check and the voided one
    // are not returned at all.
    EXPECT_FALSE(readCustomerOrder(db(), john, 32)->settled);
    EXPECT_FALSE(readCustomerOrder(db(), john, 13));  // another customer's
    EXPECT_FALSE(readCustomerOrder(db(), john, 31));  // voided
}

// Six orders on consecutive days with subtotals of 100 to 600 cents. At five to a page, newest
// first, page 1 starts with $6.00 and page 2 holds only the oldest, $1.00.
TEST_P(Customers, SixOrdersMakeTwoPagesNewestFirst)
{
    const qint64 ann = add(s("7161234567"), s("Ann"), 0);
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(db().insert(s("GUEST_CHECK_MASTER"),
                                {{s("CUSTOMER_ID"), ann},
                                 {s("DATE"), QDateTime(QDate(2026, 12, 1 + i), QTime(12, 0))},
                                 {s("SUB_TOTAL"), QVariant::fromValue(Money::fromCents(100 * (i + 1)))},
                                 {s("TAX"), QVariant::fromValue(Money())}},
                                s("CHECK_ID"))
                        .ok());
    const CheckListPage first = readCustomerOrders(db(), ann, CustomerOrders::All, 1, QDate(2026, 12, 14), u'\n');
    EXPECT_EQ(first.checkCount, 6);
    EXPECT_EQ(first.pageLabel, s("Page 1 Of 2"));
    ASSERT_EQ(first.rows.size(), 5U);
    EXPECT_TRUE(first.rows[0].caption.contains(s("$6.00"))) << qPrintable(first.rows[0].caption);
    const CheckListPage second = readCustomerOrders(db(), ann, CustomerOrders::All, 2, QDate(2026, 12, 14), u'\n');
    ASSERT_EQ(second.rows.size(), 1U);
    EXPECT_TRUE(second.rows[0].caption.contains(s("$1.00")));
}

}  // namespace

// Customers runs once for every engine in kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, Customers, tamzo::test::kEngines, tamzo::test::engineName);
