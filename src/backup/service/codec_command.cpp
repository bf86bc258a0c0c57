#include "backup/service/codec_command.h"

#include "backup/service/codec.h"

#include <QFile>

#include <cstdio>

namespace tamzo::backup {

const char* const kCodecUsage =
    "  codec encode IN OUT                compress the file IN into OUT in the backup format\n"
    "  codec decode IN OUT                expand the backup file IN into OUT\n";

int runCodecCommand(const QStringList& args)
{
    if (args.size() != 3 || (args[0] != u"encode" && args[0] != u"decode")) {
        std::fprintf(stderr, "tamzo-admin: codec needs encode IN OUT or decode IN OUT\n\n%s", kCodecUsage);
        return 2;
    }
    const bool encoding = args[0] == u"encode";
    const QString& in = args[1];
    const QString& out = args[2];
    const CodecResult r = encoding ? EncodeFile(in, out) : DecodeFile(in, out);
    if (!r.ok) {
        std::fprintf(stderr, "tamzo-admin: cannot %s %s: %s\n", encoding ? "encode" : "decode", qPrintable(in),
                     qPrintable(r.error));
        return 1;
    }
    std::printf("%s %lld bytes to %s\n", encoding ? "encoded" : "decoded",
                static_cast<long long>(QFile(out).size()), qPrintable(out));
    return 0;
}

}  // namespace tamzo::backup
