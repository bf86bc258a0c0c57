// A document script given to tamzo-admin print/render: any text becomes a
// document or a refusal naming the line; a document renders as a transcript
// and as printer bytes.
#include "fuzz.h"
#include "printing/render.h"
#include "printing/script.h"

using namespace tamzo::printing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    QString error;
    const std::optional<PrintDocument> doc = parseDocumentScript(text, &error);
    if (!doc) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    (void)renderTranscript(*doc);
    (void)renderEscPos(*doc);
    return 0;
}
