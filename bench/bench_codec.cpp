// The backup codec's throughput on a database file, next to zlib's
// Huffman-only deflate (the same kind of coding: one byte, one code) on the
// same bytes in the same run.
//
//   tamzo-bench-codec FILE [--mb N] [--runs N]
//
// FILE is read whole and its first N MB (default 100; 1 MB = 10^6 bytes) are
// measured, repeated from the start when the file is shorter. Each coder
// encodes and decodes the data --runs times (default 5); the best run is
// reported in MB/s of uncompressed data per second of processor time, with the output sizes and the data's
// order-0 entropy bound. The codec asks for huge pages for a large output;
// zlib is run with plain output buffers, as a caller would give them, and
// again with huge-page ones. All round trips are checked byte for byte.
#include "backup/service/codec.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// The processor time of this thread: on a busy machine the wall clock also
// counts the time other programs had the processor.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double bestSeconds(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double t0 = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - t0);
    }
    return best;
}

bool hugeOutput = false;  // give zlib's output buffers huge pages as the codec does

void adviseHuge(QByteArray& b)
{
    if (!hugeOutput) return;
    const auto begin = (reinterpret_cast<uintptr_t>(b.data()) + 4095) & ~uintptr_t{4095};
    const auto end = (reinterpret_cast<uintptr_t>(b.data()) + static_cast<uintptr_t>(b.size())) & ~uintptr_t{4095};
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

QByteArray zlibHuffmanOnly(const QByteArray& in)
{
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_HUFFMAN_ONLY) != Z_OK) return {};
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(in.size()))), Qt::Uninitialized);
    adviseHuge(out);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&s, Z_FINISH);
    out.truncate(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return rc == Z_STREAM_END ? out : QByteArray();
}

QByteArray zlibInflate(const QByteArray& in, qsizetype size)
{
    z_stream s{};
    if (inflateInit2(&s, 15) != Z_OK) return {};
    QByteArray out(size, Qt::Uninitialized);
    adviseHuge(out);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return rc == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    double mb = 100;
    int runs = 5;
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args[i] == u"--mb") {
            mb = args[i + 1].toDouble();
            args.remove(i, 2);
        } else if (args[i] == u"--runs") {
            runs = std::max(1, args[i + 1].toInt());
            args.remove(i, 2);
        } else
            ++i;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tamzo-bench-codec FILE [--mb N] [--runs N]\n");
        return 2;
    }
    QFile f(args[0]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QByteArray file = f.readAll();
    if (file.isEmpty()) return 1;
    const auto want = static_cast<qsizetype>(mb * 1e6);
    QByteArray data;
    data.reserve(want);
    while (data.size() < want) data.append(file.left(want - data.size()));
    const double megabytes = static_cast<double>(data.size()) / 1e6;

    double counts[256] = {};
    for (char c : data) ++counts[static_cast<unsigned char>(c)];
    double entropyBits = 0;
    for (double c : counts)
        if (c > 0) entropyBits -= c * std::log2(c / static_cast<double>(data.size()));
    const double entropyBytes = entropyBits / 8;

    QByteArray encoded, decoded, zEncoded, zDecoded;
    const double enc = bestSeconds(runs, [&] { encoded = tamzo::backup::encode(data).data; });
    const double dec = bestSeconds(runs, [&] { decoded = tamzo::backup::decode(encoded).data; });
    const double zEnc = bestSeconds(runs, [&] { zEncoded = zlibHuffmanOnly(data); });
    const double zDec = bestSeconds(runs, [&] { zDecoded = zlibInflate(zEncoded, data.size()); });
    hugeOutput = true;
    QByteArray hEncoded, hDecoded;
    const double hEnc = bestSeconds(runs, [&] { hEncoded = zlibHuffmanOnly(data); });
    const double hDec = bestSeconds(runs, [&] { hDecoded = zlibInflate(hEncoded, data.size()); });
    if (decoded != data || zDecoded != data || hDecoded != data) {
        std::fprintf(stderr, "round trip failed (codec %s, zlib %s)\n", decoded == data ? "ok" : "FAILED",
                     zDecoded == data ? "ok" : "FAILED");
        return 1;
    }

    std::printf("input: %s, %.1f MB (%lld bytes), best of %d runs\n", qPrintable(args[0]), megabytes,
                static_cast<long long>(data.size()), runs);
    std::printf("order-0 entropy bound: %.0f bytes (%.3f bits/byte, %.2f %%)\n", entropyBytes,
                entropyBits / static_cast<double>(data.size()), 100 * entropyBytes / static_cast<double>(data.size()));
    std::printf("%-24s %12s %9s %12s %12s\n", "coder", "output", "of input", "encode MB/s", "decode MB/s");
    auto row = [&](const char* name, const QByteArray& out, double e, double d) {
        std::printf("%-24s %12lld %8.2f%% %12.0f %12.0f\n", name, static_cast<long long>(out.size()),
                    100.0 * static_cast<double>(out.size()) / static_cast<double>(data.size()), megabytes / e,
                    megabytes / d);
    };
    row("backup codec (HE3)", encoded, enc, dec);
    row("zlib Z_HUFFMAN_ONLY", zEncoded, zEnc, zDec);
    row("zlib, huge-page output", hEncoded, hEnc, hDec);
    std::printf("codec / zlib: encode %.2fx, decode %.2fx\n", zEnc / enc, zDec / dec);
    std::printf("codec / zlib with huge-page output: encode %.2fx, decode %.2fx\n", hEnc / enc, hDec / dec);
    return 0;
}
