// The miscellaneous item's amount as typed on the cash-register keypad, the
// amount read as money, and the tax note.

#include "orders/service/misc.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

// N and C let the key lists below read as one row of keypad presses; unlike the digits 0 to 9, N
// never adds a digit and C empties the amount.
constexpr int N = kAmountKeyNone;
constexpr int C = kAmountKeyClear;

// Each case pairs a key sequence with the text expected after each key, so keys and shown must
// have the same length, which the loop asserts before typing.
struct EntryCase {
    const char* name;
    std::vector<int> keys;
    std::vector<const char*> shown;  // the amount after each key
};

TEST(MiscAmount, CashRegisterEntry)
{
    const EntryCase cases[] = {
        {"digits shift in from the right",
         {1, 2, 3, 4, 5, 6, 7, 8},
         {"0.01", "0.12", "1.23", "12.34", "123.45", "1,234.56", "12,345.67", "123,456.78"}},
        {"leading zeros are never kept", {0, 0, 5, 0, 0}, {"0.00", "0.00", "0.05", "0.50", "5.00"}},
        {"zeros inside stay",
         {1, 0, 0, 0, 0, 0, 0},
         {"0.01", "0.10", "1.00", "10.00", "100.00", "1,000.00", "10,000.00"}},
        {"key 10 changes nothing", {N, 4, N, 2}, {"", "0.04", "0.04", "0.42"}},
        {"clear empties, typing starts over", {9, 9, 9, C, 7, C, C}, {"0.09", "0.99", "9.99", "", "0.07", "", ""}},
        {"keys out of range change nothing", {3, -1, 12}, {"0.03", "0.03", "0.03"}},
        {"eleven digits at most",
         {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
         {"0.09", "0.99", "9.99", "99.99", "999.99", "9,999.99", "99,999.99", "999,999.99", "9,999,999.99",
          "99,999,999.99", "999,999,999.99", "999,999,999.99"}},
    };
    // The amount starts empty for each case and each result is fed back as the next input, so the
    // entry's whole state is the string itself: e.g. "1.23" plus key 4 gives "12.34".
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.keys.size(), c.shown.size());
        QString amount;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            amount = cashRegisterEntry(amount, c.keys[i]);
            EXPECT_EQ(amount, QString::fromLatin1(c.shown[i])) << "after key " << i;
        }
    }
}

TEST(MiscAmount, ValueAndTaxNote)
{
    // Reading ignores the thousands commas, and both "" and "." read as zero; the largest entry,
    // "999,999,999.99", is 99999999999 cents, the eleven-digit cap from the entry test.
    const struct {
        const char* amount;
        qint64 cents;
    } values[] = {
        {"", 0}, {".", 0}, {"0.00", 0}, {"12.34", 1234}, {"12,345.67", 1234567}, {"999,999,999.99", 99999999999}};
    for (const auto& v : values)
        EXPECT_EQ(miscAmountValue(QString::fromLatin1(v.amount)), Money::fromCents(v.cents)) << v.amount;

    // The rate comes in as a fraction and is printed as a percent without trailing zeros: 0.0825
    // gives "8.25%", 0.07125 gives "7.125%", and 0 gives "0%".
    EXPECT_EQ(
        miscTaxNote(0.0825),
        QStringLiteral("Note: This item will be taxed at TAX RATE A - 8.25% (as specified on the manager screen)."));
    EXPECT_EQ(
        miscTaxNote(0.07125),
        QStringLiteral("Note: This item will be taxed at TAX RATE A - 7.125% (as specified on the manager screen)."));
    EXPECT_EQ(miscTaxNote(0),
              QStringLiteral("Note: This item will be taxed at TAX RATE A - 0% (as specified on the manager screen)."));
}

}  // namespace
