// The amount-tendered field: cash-register typing with and without the sign
// and currency sign, the bill buttons, exact and next-dollar amounts, and the
// Canadian figures.

#include "common/fixtures.h"
#include "common/text.h"
#include "payment/service/amountentry.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;
// Shorthand used by every table below: figures are written in whole cents, so 4730 is $47.30.
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}

// Types keys one after another; returns the field after each.
QStringList typeKeys(QString field, const QString& keys, AmountStyle style)
{
    QStringList shown;
    // Each key is given the field as the previous key left it, so a case's list traces the display
    // one key at a time.
    for (const QChar k : keys) {
        const AmountKey r = amountKey(field, k, style);
        // Only control keys such as backspace and Enter are meant to pass through, and those are
        // tested on their own, so here a pass-through fails the test and names the key code.
        EXPECT_FALSE(r.passThrough) << int(k.unicode());
        field = r.text;
        shown << field;
    }
    return shown;
}

TEST(AmountEntry, RegisterFieldTakesDigitsAndSigns)
{
    struct Case {
        const char* start;
        const char* keys;
        QStringList shown;
    };
    // Digits enter from the right and shift the amount up one place: typing 1, 2, 5, 0 gives 0.01,
    // 0.12, 1.25, 12.50, with thousands separators past 999.99. '-' turns the amount negative and
    // '+' positive again. Existing money text is read as its digits first, so "$60.00" followed by
    // 1 becomes 6000 then 60001, which is $600.01, and "-$2.00" followed by 1 becomes $-20.01.
    const Case cases[] = {
        {"", "1250", {s("$0.01"), s("$0.12"), s("$1.25"), s("$12.50")}},
        {"$12.50", "3456", {s("$125.03"), s("$1,250.34"), s("$12,503.45"), s("$125,034.56")}},
        {"", "5-+", {s("$0.05"), s("$-0.05"), s("$0.05")}},
        {"$-0.05", "7", {s("$-0.57")}},  // the sign stays while the field holds "-"
        {"", "-", {s("$")}},             // no digits: only "$"
        {"$", "-5", {s("$"), s("$0.05")}},
        {"", "05", {s("$0.00"), s("$0.05")}},  // leading zeros never count
        {"0.00", "5", {s("$0.05")}},           // the field after a payment
        {"$60.00", "1", {s("$600.01")}},       // money text from a bill button
        {"-$2.00", "1", {s("$-20.01")}},       // money text in the negative form
        {"$1.25", "a.$ *", {s("$1.25"), s("$1.25"), s("$1.25"), s("$1.25"), s("$1.25")}},  // dropped
    };
    // The failure message names the starting text and the keys, so a failing row can be found in
    // the table.
    for (const Case& c : cases)
        EXPECT_EQ(typeKeys(s(c.start), s(c.keys), AmountStyle::Register), c.shown) << c.start << " + " << c.keys;
}

TEST(AmountEntry, QuickPayFieldTakesDigitsOnly)
{
    struct Case {
        const char* start;
        const char* keys;
        QStringList shown;
    };
    // Digits style has no sign keys and shows no '$'. A leading '$' left by Change or a bill
    // button is read past, so "$10.00" followed by 5 becomes 1000 then 10005, which is 100.05.
    const Case cases[] = {
        {"0.00", "1250", {s("0.01"), s("0.12"), s("1.25"), s("12.50")}},
        {"0.00", "123456", {s("0.01"), s("0.12"), s("1.23"), s("12.34"), s("123.45"), s("1,234.56")}},
        {"1.25", "-+", {s("1.25"), s("1.25")}},  // no sign at quick pay
        {"$0.00", "5", {s("0.05")}},             // after "Change"
        {"$10.00", "5", {s("100.05")}},          // the currency sign of a bill button is skipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeKeys(s(c.start), s(c.keys), AmountStyle::Digits), c.shown) << c.start << " + " << c.keys;
}

TEST(AmountEntry, ControlKeysPassThroughAndPadButtonsType)
{
    for (const AmountStyle style : {AmountStyle::Register, AmountStyle::Digits}) {
        // Code 8 is backspace. It passes through with the text unchanged, so the editor can do the
        // deleting. Enter (13) also passes through. Esc (27) is taken by the field and dropped.
        const AmountKey back = amountKey(s("$1.25"), QChar(8), style);
        EXPECT_TRUE(back.passThrough);
        EXPECT_EQ(back.text, s("$1.25"));
        EXPECT_TRUE(amountKey(s("$1.25"), QChar(13), style).passThrough);
        EXPECT_FALSE(amountKey(s("$1.25"), QChar(27), style).passThrough);  // Esc is dropped
    }
    // amountDigit types one pad button. A 0 shifts $1.25 to $12.50, while 10 is not a digit and
    // leaves the field as it was.
    EXPECT_EQ(amountDigit(s("$1.25"), 0, AmountStyle::Register), s("$12.50"));
    EXPECT_EQ(amountDigit(s("1.25"), 7, AmountStyle::Digits), s("12.57"));
    EXPECT_EQ(amountDigit(s("1.25"), 10, AmountStyle::Digits), s("1.25"));
}

TEST(AmountEntry, FieldAmounts)
{
    // Text is read back as cents. Empty text, a lone "$" and unreadable text all give zero. Commas
    // are skipped, and a minus before or after the '$' makes the amount negative.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"", 0},
        {"$", 0},
        {"0.00", 0},
        {"$-0.05", -5},
        {"$0.05", 5},
        {"1,234.56", 123456},
        {"$12,503.45", 1250345},
        {"-$2.00", -200},
        {"garbage", 0},
    };
    for (const auto& [text, c] : cases) EXPECT_EQ(fieldAmount(s(text)), cents(c)) << text;
}

TEST(AmountEntry, BillsExactAndNextDollar)
{
    struct Case {
        std::int64_t balance, field, bill;
        std::int64_t after;
        bool enter;
    };
    // addBill adds the bill to the field and enters once the sum reaches the balance. A sum that
    // passes it is cut to whole dollars: 3.50 + 20.00 = 23.50 against 18.75 gives 23.00 and enter.
    // A sum still short stays in the field unentered, as 100.00 does against 100.01.
    const Case cases[] = {
        {4730, 0, 2000, 2000, false},  // $47.30: $20, $40, then $60.00 entered
        {4730, 2000, 2000, 4000, false}, {4730, 4000, 2000, 6000, true},
        {1875, 350, 2000, 2300, true},  // 23.50 reaches 18.75: whole dollars, $23.00
        {745, 0, 500, 500, false},      // $7.45: $5 shows 5.00
        {745, 500, 500, 1000, true},    // … then $10.00 is entered
        {999, 0, 1000, 1000, true},     // 9.99 is not more than 10
        {1000, 500, 500, 1000, true},   // reaching the balance exactly enters
        {10000, 0, 10000, 10000, true},  {10001, 0, 10000, 10000, false},
    };
    for (const Case& c : cases) {
        const BillOutcome r = addBill(cents(c.field), cents(c.bill), cents(c.balance));
        EXPECT_EQ(r.field, cents(c.after)) << c.balance << " " << c.field << " " << c.bill;
        EXPECT_EQ(r.enter, c.enter) << c.balance << " " << c.field << " " << c.bill;
    }
    // nextDollar moves up to the following dollar even from a whole one, so 25.00 gives 26.00.
    // wholeDollars drops the cents toward zero, so -2.50 gives -2.00.
    EXPECT_EQ(nextDollar(cents(2500)), cents(2600));
    EXPECT_EQ(nextDollar(cents(1500)), cents(1600));
    EXPECT_EQ(nextDollar(cents(4730)), cents(4800));
    EXPECT_EQ(wholeDollars(cents(2350)), cents(2300));
    EXPECT_EQ(wholeDollars(cents(-250)), cents(-200));
}

// Parses a rate the test expects to be valid. A failed parse is reported and the default rate is
// returned, so the test goes on.
CanadianRate rate(const char* text)
{
    const std::optional<CanadianRate> r = CanadianRate::fromDecimal(QString::fromLatin1(text));
    EXPECT_TRUE(r) << text;
    return r.value_or(CanadianRate());
}

TEST(AmountEntry, CanadianFigures)
{
    // Here 10.00 at 1.32 is 13.20. canadianChange takes the Canadian amount tendered first and the
    // amount due second: 20.00 less 13.20 leaves 6.80 Canadian, which is 5.15 in local money.
    EXPECT_EQ(toCanadian(cents(1000), rate("1.32")), cents(1320));
    const CanadianChange change = canadianChange(cents(2000), cents(1320), rate("1.32"));
    EXPECT_EQ(change.canadian, cents(680));
    EXPECT_EQ(change.local, cents(515));  // 6.80 / 1.32 = 5.1515…
    EXPECT_EQ(exchangeRateText(rate("1.32")), s("Exchange Rate: 1.32"));
    EXPECT_EQ(exchangeRateText(rate("1")), s("Exchange Rate: 1"));
    // 47.30 × 1.35 = 63.855, which rounds up to 63.86. -1.00 / 1.32 = -0.7575…, which rounds to
    // -0.76.
    EXPECT_EQ(toCanadian(cents(4730), rate("1.35")), cents(6386));  // 63.855 rounds up
    EXPECT_EQ(fromCanadian(cents(-100), rate("1.32")), cents(-76));
    // Exact: rounded to the cent once (1.00495 is $1.00, never $1.0050 and then $1.01).
    EXPECT_EQ(toCanadian(cents(100), rate("1.00495")), cents(100));
    EXPECT_EQ(toCanadian(cents(-100), rate("1.00505")), cents(-101));
    EXPECT_EQ(fromCanadian(cents(4), rate("1.6")), cents(3));  // 0.025 exactly, half away from zero
    // A large amount divides without loss: 900,000,000,000 units over 1.25 is exactly
    // 720,000,000,000.
    EXPECT_EQ(fromCanadian(Money::fromUnits(900'000'000'000), rate("1.25")), Money::fromUnits(720'000'000'000));
}

TEST(AmountEntry, RatesAreReadExactly)
{
    // Rates are kept as whole millionths. Surrounding spaces are trimmed, and a seventh decimal
    // rounds to the nearest millionth: 1.0000005 is 1,000,000.5, which becomes 1,000,001.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1.32", 1'320'000}, {"1", 1'000'000}, {"0.7519", 751'900}, {"1.0000005", 1'000'001}, {" 2.5 ", 2'500'000}};
    for (const auto& [text, millionths] : cases) EXPECT_EQ(rate(text).millionths(), millionths) << text;
    // An empty string, letters, two points, a minus sign or a comma as the decimal mark is not a
    // rate.
    for (const char* bad : {"", "abc", "1..3", "-1.2", "1,32"})
        EXPECT_FALSE(CanadianRate::fromDecimal(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(rate("1.375").toText(), s("1.375"));
    // A rate read from a stored floating-point number equals the same rate parsed from text.
    EXPECT_EQ(CanadianRate::fromStoredNumber(1.32), rate("1.32"));
}

// Runs against each engine in test::kEngines.
class ExchangeRate : public tamzo::test::EngineTest {};

TEST_P(ExchangeRate, FromPreferencesOrOne)
{
    auto& db = this->db();
    // With no row, a null value or a zero, the rate read is 1. Only a positive stored rate is
    // used.
    EXPECT_EQ(readExchangeRate(db), rate("1"));  // no row
    ASSERT_TRUE(db.insert(s("PREFERENCES"), {{s("CAN_EX_SELL"), QVariant()}}).ok());
    EXPECT_EQ(readExchangeRate(db), rate("1"));  // null
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET CAN_EX_SELL = ?"), {1.32}).ok());
    EXPECT_EQ(readExchangeRate(db), rate("1.32"));
    ASSERT_TRUE(db.exec(s("UPDATE PREFERENCES SET CAN_EX_SELL = ?"), {0.0}).ok());
    EXPECT_EQ(readExchangeRate(db), rate("1"));  // no rate to divide by
}

INSTANTIATE_TEST_SUITE_P(Engines, ExchangeRate, test::kEngines, test::engineName);

}  // namespace

TEST(AmountEntry, AFieldTakesAtMostEightDigitsBeforeThePoint)
{
    for (const AmountStyle style : {AmountStyle::Register, AmountStyle::Digits}) {
        QString field;
        bool refused = false;
        // Twenty digits are typed one by one, and refused records whether any key was turned away
        // as too long.
        for (const QChar c : QStringLiteral("12345678901234567890")) {
            const AmountKey r = amountKey(field, c, style);
            refused = refused || r.tooLong;
            field = r.text;
        }
        EXPECT_TRUE(refused);
        // Ten digits kept: never a misread huge figure, never $0.00.
        EXPECT_EQ(fieldAmount(field), Money::fromCents(1234567890)) << field.toStdString();
    }
    // The setting may allow fewer (or more) digits.
    QString field;
    // With a limit of 3, "1234567" keeps 123.45, five digits. The next digit is refused, but a
    // sign adds no digit and is not.
    for (const QChar c : QStringLiteral("1234567")) field = amountKey(field, c, AmountStyle::Digits, 3).text;
    EXPECT_EQ(fieldAmount(field), Money::fromCents(12345));
    EXPECT_TRUE(amountKey(field, u'8', AmountStyle::Digits, 3).tooLong);
    EXPECT_FALSE(amountKey(field, u'-', AmountStyle::Register, 3).tooLong);
}
