/*
 * Parses the words after "codec" for tamzo-admin, runs the codec's file encoder or decoder and
 * reports the outcome on stdout or stderr. The optional "--limit BYTES" of decode is taken out of
 * the list first, so that the rest must then be exactly three words.
 */
#include "backup/service/codec_command.h"

#include "backup/service/codec.h"

#include <QFile>

#include <cstdio>

namespace tamzo::backup {

const char* const kCodecUsage =
    "  codec encode IN OUT                compress the file IN into OUT in the backup format\n"
    "  codec decode IN OUT [--limit BYTES]\n"
    "                                     expand the backup file IN into OUT (at most\n"
    "                                     BYTES of it, else the format's largest)\n";

int runCodecCommand(QStringList args)
{
    qint64 limit = kDecodeLimit;
    // With encode, "--limit" is left in the list, so the word count below fails and the usage text
    // is printed. For "decode a b --limit 5000", at is 3, the limit becomes 5000, and removing two
    // words leaves three.
    if (const qsizetype at = args.indexOf(QStringLiteral("--limit"));
        at >= 0 && !args.isEmpty() && args[0] == u"decode") {
        bool ok = false;
        // A "--limit" with no word after it leaves ok false, so it fails the same way as a word
        // that is not a number.
        limit = at + 1 < args.size() ? args[at + 1].toLongLong(&ok) : 0;
        if (!ok || limit < 0 || limit > kDecodeLimit) {
            std::fprintf(stderr, "tamzo-admin: --limit needs a number of bytes up to %lld\n\n%s",
                         static_cast<long long>(kDecodeLimit), kCodecUsage);
            return 2;
        }
        args.remove(at, 2);
    }
    if (args.size() != 3 || (args[0] != u"encode" && args[0] != u"decode")) {
        std::fprintf(stderr, "tamzo-admin: codec needs encode IN OUT or decode IN OUT\n\n%s", kCodecUsage);
        return 2;
    }
    const bool encoding = args[0] == u"encode";
    const QString& in = args[1];
    const QString& out = args[2];
    const CodecResult r = encoding ? EncodeFile(in, out) : DecodeFile(in, out, {}, limit);
    if (!r.ok) {
        std::fprintf(stderr, "tamzo-admin: cannot %s %s: %s\n", encoding ? "encode" : "decode", qPrintable(in),
                     qPrintable(r.error));
        return 1;
    }
    // The size printed is read back from the file just written.
    std::printf("%s %lld bytes to %s\n", encoding ? "encoded" : "decoded", static_cast<long long>(QFile(out).size()),
                qPrintable(out));
    return 0;
}

}  // namespace tamzo::backup
