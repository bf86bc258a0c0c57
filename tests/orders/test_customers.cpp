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

TEST(PhonePad, DigitsAreShownAsTheyAreKeyed)
{
    struct Case {
        const char* keyed;
        const char* shown;
    };
    for (const Case c :
         {Case{"7", "(7"}, Case{"716", "(716)"}, Case{"7161", "(716)1"}, Case{"716123", "(716)123-"},
          Case{"7161234", "(716)123-4"}, Case{"7161234567", "(716)123-4567"}, Case{"71612345678", "(716)123-4567"}}) {
        QString shown;
        for (const char d : std::string(c.keyed)) shown = phoneAfterDigit(shown, QChar::fromLatin1(d));
        EXPECT_EQ(shown, s(c.shown)) << c.keyed;
    }
    EXPECT_EQ(phoneAfterBackspace(s("(716)123-")), s("(716)12"));
    EXPECT_EQ(phoneAfterBackspace(s("(7")), QString());
    EXPECT_EQ(phoneAfterBackspace(QString()), QString());
    EXPECT_EQ(phoneAfterDigit(s("(716)"), u'x'), s("(716)"));
    EXPECT_EQ(phoneKey(s("(716)123-4567")), s("7161234567"));
}

class Customers : public tamzo::test::EngineTest {
protected:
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
    for (const char* shown : {"(503)555-0101", "5035550101"}) {
        const std::optional<Customer> c = findCustomer(db(), s(shown));
        ASSERT_TRUE(c) << shown;
        EXPECT_EQ(c->customerId, john);
        EXPECT_EQ(c->name, s("John Parker"));
        EXPECT_EQ(c->deliveryCharge, Money::fromCents(250));
    }
    EXPECT_EQ(findCustomer(db(), s("(503)555-0199"))->name, s("O'Brien's Pub"));
    EXPECT_FALSE(findCustomer(db(), s("(503)555-0102")));
    EXPECT_FALSE(findCustomer(db(), QString()));
}

TEST_P(Customers, ContinueAddsThenUpdatesAndRefusesWhatItCannotStore)
{
    Customer fields;
    fields.name = s("Ann O'Neil");
    fields.street = s("4 Elm Street");
    const CustomerSave first = saveCustomer(db(), s("(716)123-4567"), s("$2.50"), fields);
    ASSERT_TRUE(first.ok()) << qPrintable(first.message);
    EXPECT_GT(first.customerId, 0);

    fields.notes = s("Ring twice");
    const CustomerSave second = saveCustomer(db(), s("7161234567"), s("3"), fields);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.customerId, first.customerId);
    EXPECT_EQ(rows(s("7161234567")), 1);
    const std::optional<Customer> stored = findCustomer(db(), s("7161234567"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, s("Ann O'Neil"));
    EXPECT_EQ(stored->notes, s("Ring twice"));
    EXPECT_EQ(stored->deliveryCharge, Money::fromCents(300));

    EXPECT_EQ(saveCustomer(db(), QString(), s("$1.00"), fields).kind, CustomerSave::Kind::NoPhone);
    const CustomerSave bad = saveCustomer(db(), s("(716)999-0000"), s("two dollars"), fields);
    EXPECT_EQ(bad.kind, CustomerSave::Kind::BadCharge);
    EXPECT_FALSE(bad.message.isEmpty());
    EXPECT_EQ(rows(s("7169990000")), 0);
    EXPECT_EQ(saveCustomer(db(), s("(716)999-0000"), s("-1.00"), fields).kind, CustomerSave::Kind::BadCharge);
    EXPECT_EQ(stored->deliveryCharge, findCustomer(db(), s("7161234567"))->deliveryCharge);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, Customers, tamzo::test::kEngines, tamzo::test::engineName);
