// The backup decoder reads files from anywhere (a restore picks any .BAK): any
// bytes decode to data or to a failure, never a crash or an overrun; encoded
// data decodes back to itself; and damaged encoded data fails or decodes, but
// never crashes.
#include "backup/service/codec.h"
#include "fuzz.h"

using namespace tamzo::backup;

namespace {
constexpr qint64 kLimit = 1 << 20;  // decoded sizes past this fail at once (the test's memory)
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input = fuzzBytes(data, size);

    const CodecResult decoded = decode(input, {}, kLimit);
    FUZZ_CHECK(decoded.ok != !decoded.error.isEmpty());
    FUZZ_CHECK(decoded.ok ? decoded.data.size() <= kLimit : decoded.data.isEmpty());

    const CodecResult encoded = encode(input);
    FUZZ_CHECK(encoded.ok);
    const CodecResult back = decode(encoded.data, {}, kLimit);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.data == input);

    // The same encoded data with one byte changed, at a place and to a value
    // the input chooses.
    if (!input.isEmpty() && encoded.data.size() > 4) {
        QByteArray damaged = encoded.data;
        const auto choice = static_cast<qsizetype>(static_cast<unsigned char>(input.front()) * 131u + input.size());
        const qsizetype at = 4 + choice % (damaged.size() - 4);
        damaged[at] = static_cast<char>(damaged[at] ^ (static_cast<unsigned char>(input.back()) | 1));
        const CodecResult r = decode(damaged, {}, kLimit);
        FUZZ_CHECK(r.ok || r.data.isEmpty());

        QByteArray inPlace = damaged;
        QString error;
        if (!DecodeByte(inPlace, &error)) FUZZ_CHECK(inPlace == damaged && !error.isEmpty());
    }
    return 0;
}
