// Money text typed on a terminal or read from a file: parse() and fromDecimal()
// accept or refuse any text without a crash or an overflow, and what they
// accept reads back the same from the program's own text forms.
#include "core/money.h"
#include "fuzz.h"

using tamzo::Money;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);

    if (const std::optional<Money> m = Money::parse(text)) {
        // Money text is rounded to the cent: a whole-cent amount comes back exactly.
        if (m->raw() % 100 == 0 && *m != Money::min()) {
            const std::optional<Money> again = Money::parse(m->toText());
            FUZZ_CHECK(again.has_value());
            FUZZ_CHECK(*again == *m);
        }
        const std::optional<Money> plain = Money::fromDecimal(m->toPlain4());
        FUZZ_CHECK(!plain || *plain == *m);
    }
    if (const std::optional<Money> m = Money::fromDecimal(text)) {
        const std::optional<Money> again = Money::fromDecimal(m->toPlain4());
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(*again == *m);
        FUZZ_CHECK(Money::fromDecimal(m->toPlain2()).has_value());
    }
    return 0;
}
