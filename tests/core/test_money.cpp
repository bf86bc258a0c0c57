/*
 * Checks the fixed-point amount type. The cases show a raw count in ten-thousandths of a unit, so
 * raw 12345000 is 1234.50. The tests cover rounding to the cent half away from zero, plain and
 * locale text, parsing of money text and of strict decimal text, conversion from double,
 * multiplying by a rate, and arithmetic that stops at the int64 ends instead of wrapping. Each
 * table-driven loop uses SCOPED_TRACE so that a failure names its input.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using tamzo::Money;

namespace {

// Builds an amount from its raw count of ten-thousandths, so the cases can state exact values such
// as 825 for 0.0825.
Money raw(std::int64_t r)
{
    return Money::fromRaw(r);
}

// A fixed US English locale, so the expected "$1,234.50" texts hold whatever locale the machine
// runs in.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

}  // namespace

TEST(Money, RoundsToTheCentHalfAwayFromZero)
{
    struct Case {
        std::int64_t raw;
        std::int64_t cents;
    };
    // Each raw value is in ten-thousandths and each expected value is in cents. For example, 12350
    // is 1.2350, whose last two digits "50" are a half and round up to 124 cents.
    const Case cases[] = {
        {50, 1},         // 0.005
        {-50, -1},       // -0.005
        {49, 0},         // 0.0049
        {-49, 0},        // -0.0049
        {12350, 124},    // 1.2350
        {12349, 123},    // 1.2349
        {-12350, -124},  // -1.2350
        {150, 2},        // 0.015
        {250, 3},        // 0.025: away from zero, not to even
        {-250, -3},
        {0, 0},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() / 100},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() / 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(raw(c.raw).cents(), c.cents);
        // The comparison with roundedToCent runs only for raw values strictly inside half the
        // int64 range, so the two extreme cases check cents() alone.
        if (c.raw > std::numeric_limits<std::int64_t>::min() / 2 &&
            c.raw < std::numeric_limits<std::int64_t>::max() / 2) {
            EXPECT_EQ(raw(c.raw).roundedToCent(), Money::fromCents(c.cents));
        }
    }
}

TEST(Money, PlainTextHasNoSignForZeroAndRoundsLikeMoneyText)
{
    EXPECT_EQ(raw(12345000).toPlain2(), u"1234.50");
    EXPECT_EQ(raw(-500).toPlain2(), u"-0.05");
    EXPECT_EQ(raw(-49).toPlain2(), u"0.00");
    EXPECT_EQ(raw(-50).toPlain2(), u"-0.01");
    EXPECT_EQ(raw(12345000).toPlain4(), u"1234.5000");
    EXPECT_EQ(raw(-825).toPlain4(), u"-0.0825");
    // The most negative raw value prints with its full magnitude, which no positive int64 can
    // hold.
    EXPECT_EQ(raw(std::numeric_limits<std::int64_t>::min()).toPlain4(), u"-922337203685477.5808");
}

TEST(Money, TextInTheDefaultLocale)
{
    struct Case {
        std::int64_t raw;
        const char16_t* text;
    };
    const Case cases[] = {
        {12345000, u"$1,234.50"},
        {0, u"$0.00"},
        {-20000, u"-$2.00"},
        {-49, u"$0.00"},  // rounds to zero: no minus
        {-50, u"-$0.01"},
        {9999950, u"$1,000.00"},
        {922337203685477LL * 10000 + 5477, u"$922,337,203,685,477.55"},
        {std::numeric_limits<std::int64_t>::min(), u"-$922,337,203,685,477.58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(raw(c.raw).toText(kUs), QString::fromUtf16(c.text));
    }
    EXPECT_EQ(raw(12345000).toText(), u"$1,234.50");
}

TEST(Money, TextFollowsOtherLocales)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const Money amount = raw(-12345678900);  // -1,234,567.89
    const QString text = amount.toText(german);
    EXPECT_TRUE(text.startsWith(u"-1.234.567,89")) << qPrintable(text);
    EXPECT_TRUE(text.contains(u"€"));
    // Locale text carries only cents, so a parse gives back the amount rounded to the cent.
    EXPECT_EQ(Money::parse(text, german), amount.roundedToCent());

    const QLocale india(QLocale::Hindi, QLocale::India);
    EXPECT_EQ(Money::parse(amount.toText(india), india), amount.roundedToCent()) << qPrintable(amount.toText(india));

    // A locale with its own digits writes the cents in them too, and reads them back.
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    const QString arabic = amount.toText(egypt);
    EXPECT_TRUE(arabic.contains(u"\u0668\u0669")) << qPrintable(arabic);  // the cents, 89
    EXPECT_FALSE(arabic.contains(u'8')) << qPrintable(arabic);
    EXPECT_EQ(Money::parse(arabic, egypt), amount.roundedToCent()) << qPrintable(arabic);
}

// Amounts in whole cents come back exactly from their money text, large ones too.
TEST(Money, TextRoundTripsExactly)
{
    // Every value is a multiple of 100 raw, which is a whole cent, so locale text loses nothing.
    // The values run up to within 7 raw of either end of the int64 range.
    const std::int64_t amounts[] = {
        0,
        100,
        -100,
        5000,
        12345000,
        -12345000,
        10000000000,
        922337203685400LL,
        92233720368547700LL,
        9223372036854775800LL,
        -9223372036854775800LL,
    };
    for (std::int64_t a : amounts) {
        SCOPED_TRACE(a);
        const Money m = raw(a);
        EXPECT_EQ(Money::parse(m.toText(kUs), kUs), m);
        // toPlain4 keeps all four decimals, so fromDecimal must give back the exact raw count.
        EXPECT_EQ(Money::fromDecimal(m.toPlain4()), m);
    }
}

TEST(Money, ParsesMoneyTextAndRefusesGarbage)
{
    struct Case {
        const char16_t* text;
        std::optional<std::int64_t> raw;
    };
    // Parsed in the US locale. A minus may stand before or after the currency sign or after the
    // digits, and parentheses also mean negative. Grouping commas must sit between digit groups,
    // and more than four decimals round half away from zero.
    const Case cases[] = {
        {u"$1,234.50", 12345000},
        {u"1234.5", 12345000},
        {u"-$2.00", -20000},
        {u"($2.00)", -20000},
        {u"$-2.00", -20000},
        {u"$2.00-", -20000},
        {u" $3 ", 30000},
        {u"12.345", 123450},
        {u"0.00005", 1},  // past the fourth decimal: half away from zero
        {u"-0.00005", -1},
        {u"0.00004999", 0},
        {u"USD 5", 50000},
        {u".5", 5000},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"$", std::nullopt},
        {u"-", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"1,2,3,4x", std::nullopt},
        {u",123", std::nullopt},
        {u"12,", std::nullopt},
        {u"1,,234", std::nullopt},
        {u"1.234,5", std::nullopt},
        {u"$$3", std::nullopt},
        {u"--3", std::nullopt},
        {u"-($3)", std::nullopt},
        {u"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(qPrintable(text));
        const auto parsed = Money::parse(text, kUs);
        ASSERT_EQ(parsed.has_value(), c.raw.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->raw(), *c.raw);
        }
    }
}

TEST(Money, DecimalTextIsPlainOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
    };
    // fromDecimal takes only digits, an optional leading minus and one point, with no currency
    // sign, grouping, spaces or exponent. The largest accepted value is exactly INT64_MAX raw, and
    // one raw more is refused.
    const Case cases[] = {
        {"12", 120000},
        {"12.5", 125000},
        {"-0.0825", -825},
        {"1234.56789", 12345679},
        {"1234.56784", 12345678},
        {"-1.23455", -12346},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"922337203685477.5808", std::nullopt},
        {"$12", std::nullopt},
        {"1,234", std::nullopt},
        {" 12", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Money::fromDecimal(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.raw.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->raw(), *c.raw);
        }
    }
}

TEST(Money, FromDoubleTakesTheFigureAsWritten)
{
    EXPECT_EQ(Money::fromDouble(0.0825), raw(825));
    EXPECT_EQ(Money::fromDouble(1.00005), raw(10001));  // the double lies just below; the figure is a half
    EXPECT_EQ(Money::fromDouble(-1.00005), raw(-10001));
    EXPECT_EQ(Money::fromDouble(19.99), raw(199900));
    EXPECT_EQ(Money::fromDouble(1e300), std::nullopt);
    EXPECT_EQ(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(Money::fromDouble(std::numeric_limits<double>::infinity()), std::nullopt);
}

// Rates arrive as doubles, yet the products below are the exact decimal results rounded half away
// from zero to four decimals.
TEST(Money, MultipliedByARateIsExact)
{
    struct Case {
        std::int64_t raw;
        double factor;
        std::int64_t product;
    };
    // The last case shows that the factor is first rounded to nine decimals. 0.0000000004 becomes
    // 0, so the product is 0 rather than the 4 raw that 10000000000 × 4e-10 would give.
    const Case cases[] = {
        {10000, 0.0825, 825},   // $1.00 at 8.25%
        {19990, 0.0825, 1649},  // 0.16491750 → 0.1649
        {10000, 0.07, 700},     // 0.07 is 0.0700000000000000067 as a double
        {3, 0.5, 2},            // 0.00015 → 0.0002, half away from zero
        {-3, 0.5, -2},
        {3, -0.5, -2},
        {499999999, 0.000000001, 0},  // 0.00004999… → 0
        {500000000, 0.000000001, 1},  // 0.00005 → 0.0001
        {-500000000, 0.000000001, -1},
        {123456789, 1.15, 141975307},    // 12345.6789 × 1.15 = 14197.530735
        {10000000000, 0.0000000004, 0},  // the factor is taken to nine decimals first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " x " << c.factor);
        EXPECT_EQ(raw(c.raw).multipliedBy(c.factor).raw(), c.product);
    }

    // Three items of $1.00 at 8.25%: each line's tax rounds to eight cents.
    Money shownTax;
    // Rounding each line to the cent before summing gives 3 × $0.08 = $0.24. The unrounded sum,
    // 0.2475, would have shown $0.25.
    for (int i = 0; i < 3; ++i) {
        const Money lineTax = Money::fromUnits(1).multipliedBy(0.0825);
        EXPECT_EQ(lineTax.toText(kUs), u"$0.08");
        shownTax += lineTax.roundedToCent();
    }
    EXPECT_EQ(shownTax, Money::fromCents(24));

    // Products out of range stop at the matching end, and a NaN rate gives zero.
    EXPECT_EQ(raw(std::numeric_limits<std::int64_t>::max()).multipliedBy(2.0).raw(),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(raw(-10000).multipliedBy(1e300).raw(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(raw(10000).multipliedBy(std::numeric_limits<double>::quiet_NaN()).isZero());
}

TEST(Money, ArithmeticNeverWrapsAround)
{
    // big is INT64_MAX - 5 raw and one is 10 raw, so big + one is past the top by 5.
    const Money big = Money::fromRaw(INT64_MAX - 5);
    const Money one = Money::fromRaw(10);
    EXPECT_FALSE(big.checkedPlus(one).has_value());
    // -big is INT64_MIN + 6, so subtracting 20 raw goes below the bottom and the checked form
    // gives no value.
    EXPECT_FALSE((-big).checkedMinus(one.multipliedBy(std::int64_t{2})).has_value());
    EXPECT_FALSE(big.checkedTimes(2).has_value());
    // Reaching INT64_MAX exactly is still in range, so the checked sum has a value.
    EXPECT_EQ(big.checkedPlus(Money::fromRaw(5)), Money::max());
    EXPECT_EQ(Money::fromUnits(3).checkedTimes(-4), Money::fromUnits(-12));
    // The operators stop at the ends of the range instead of turning a huge
    // amount into a negative one.
    EXPECT_EQ(big + one, Money::max());
    EXPECT_EQ(-big - one - one, Money::min());
    EXPECT_EQ(big.multipliedBy(std::int64_t{3}), Money::max());
    EXPECT_EQ(big.multipliedBy(std::int64_t{-3}), Money::min());
    // Negating the most negative amount has no int64 result and stops at the maximum instead.
    EXPECT_EQ(-Money::min(), Money::max());
    Money total = big;
    total += one;
    EXPECT_EQ(total, Money::max());
}
