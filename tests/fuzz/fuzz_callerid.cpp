// The caller-ID unit's serial text and the datagrams of its broadcast: the
// splitter cuts any bytes, in pieces of any size, into the same lines and
// keeps within its limit; every line it hands out is read without leaving the
// record and with fields within their widths, and only inbound starts of
// lines 1 to 8 reach a line button.
#include "callerid/service/records.h"
#include "fuzz.h"
#include "recordproperties.h"

using namespace tamzo::callerid;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte sets the size of the pieces the rest arrives in.
    const qsizetype piece = 1 + data[0] % 97;
    const QByteArray stream = fuzzBytes(data + 1, size - 1);

    RecordSplitter cut;
    RecordSplitter whole;
    std::vector<QByteArray> lines;
    for (qsizetype from = 0; from < stream.size(); from += piece) {
        const auto out = cut.feed(stream.sliced(from, std::min(piece, stream.size() - from)));
        lines.insert(lines.end(), out.lines.begin(), out.lines.end());
        FUZZ_CHECK(cut.pending().size() <= kPendingLimit);
    }
    FUZZ_CHECK(whole.feed(stream).lines == lines);
    FUZZ_CHECK(whole.pending() == cut.pending());
    for (const QByteArray& line : lines) {
        const QString broken = test::brokenRecordProperty(line);
        if (!broken.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(broken));
        FUZZ_CHECK(broken.isEmpty());
    }
    // The same bytes as one datagram, as an order screen reads it.
    const CallRecord datagram = parseRecord(recordText(stream));
    if (const auto call = lineButtonCall(datagram)) FUZZ_CHECK(call->line >= 1 && call->line <= 8);
    return 0;
}
