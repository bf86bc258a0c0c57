// The backup codec.  Encoding counts the byte values, builds the code tree
// with the two-candidate scan, gives codes left 0 / right 1 and packs them
// from the low bit of each byte up.  Both directions are table-driven: the
// encoder puts whole codes into a 64-bit accumulator, the decoder looks the
// next bits up in a table built from the same tree a bit-by-bit walk would
// follow, so the bytes and the failures are the same as walking bit by bit.
#include "backup/service/codec.h"

#include <QFile>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tamzo::backup {

namespace codec_impl {

constexpr char kCompressedId[4] = {'H', 'E', '3', '\r'};
constexpr char kStoredId[4] = {'H', 'E', '0', '\r'};
constexpr int kHeaderSize = 11;

// Whole per cent, reported only when it differs from the last one.
class Reporter {
public:
    explicit Reporter(const Progress& p) : progress_(p) {}
    bool active() const { return static_cast<bool>(progress_); }
    void report(double value)
    {
        if (!progress_) return;
        const int percent = static_cast<int>(std::nearbyint(value));  // halves to even
        if (percent != last_) {
            last_ = percent;
            progress_(percent);
        }
    }

private:
    const Progress& progress_;
    int last_ = 0;
};

inline void store64(uint8_t* p, uint64_t v)
{
    std::memcpy(p, &v, 8);
}
inline uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// A large output buffer is asked for in huge pages: on a virtual machine the
// first touch of every small page costs more than coding its bytes.
void preferHugePages(QByteArray& buffer)
{
#ifdef __linux__
    if (buffer.size() < (qsizetype{8} << 20)) return;
    const auto begin = (reinterpret_cast<uintptr_t>(buffer.data()) + 4095) & ~uintptr_t{4095};
    const auto end =
        (reinterpret_cast<uintptr_t>(buffer.data()) + static_cast<uintptr_t>(buffer.size())) & ~uintptr_t{4095};
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)buffer;
#endif
}

CodecResult failure(const char* text)
{
    CodecResult r;
    r.error = QString::fromLatin1(text);
    return r;
}

CodecResult failure(const QString& text)
{
    CodecResult r;
    r.error = text;
    return r;
}

CodecResult stored(const QByteArray& input, Reporter& reporter)
{
    CodecResult r;
    r.ok = true;
    r.data.reserve(input.size() + 4);
    r.data.append(kStoredId, 4);
    r.data.append(input);
    reporter.report(100);
    return r;
}

struct Code {
    uint64_t bits = 0;  // first bit (next to the root) in bit 0
    int length = 0;
    std::vector<uint8_t> path;  // the bits from the root down, for codes longer than 64
};

// Counts, with progress at every index that is a multiple of 1000.
void countBytes(const uint8_t* data, int64_t n, std::array<int64_t, 256>& counts, Reporter& reporter)
{
    std::array<std::array<uint32_t, 256>, 4> part{};
    auto flush = [&] {
        for (int v = 0; v < 256; ++v) {
            counts[v] += part[0][v] + part[1][v] + part[2][v] + part[3][v];
            part[0][v] = part[1][v] = part[2][v] = part[3][v] = 0;
        }
    };
    const int64_t step = reporter.active() ? 1000 : (int64_t{1} << 30);
    int64_t i = 0;
    while (i < n) {
        reporter.report(static_cast<double>(i) / static_cast<double>(n) * 7.0);
        const int64_t end = std::min(n, i + step);
        int64_t j = i;
        for (; j + 4 <= end; j += 4) {
            ++part[0][data[j]];
            ++part[1][data[j + 1]];
            ++part[2][data[j + 2]];
            ++part[3][data[j + 3]];
        }
        for (; j < end; ++j) ++part[0][data[j]];
        i = end;
        if (step > 1000 || (i % (int64_t{1} << 28)) < step) flush();
    }
    flush();
}

}  // namespace codec_impl

CodecResult encode(const QByteArray& input, const Progress& progress)
{
    using namespace codec_impl;
    Reporter reporter(progress);
    const int64_t n = input.size();
    if (n == 0) return stored(input, reporter);
    if (n > INT32_MAX) return failure("The data is too large for a backup file");
    const auto* src = reinterpret_cast<const uint8_t*>(input.constData());

    std::array<int64_t, 256> counts{};
    countBytes(src, n, counts, reporter);

    // Leaves in ascending order of value, then joins.
    struct Node {
        int parent = -1, right = -1, left = -1, value = -1;
        int64_t weight = 0;
    };
    std::vector<Node> nodes;
    nodes.reserve(511);
    for (int v = 0; v < 256; ++v)
        if (counts[v] > 0) nodes.push_back(Node{-1, -1, -1, v, counts[v]});
    const int leaves = static_cast<int>(nodes.size());
    int free = leaves;
    while (free > 1) {
        int slot0 = -1, slot1 = -1;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[i].parent != -1) continue;
            if (slot0 < 0) {
                slot0 = i;
                continue;
            }
            if (slot1 < 0) {
                slot1 = i;
                continue;
            }
            const int64_t w = nodes[i].weight;
            if (w < nodes[slot0].weight) {
                if (w < nodes[slot1].weight && nodes[slot0].weight < nodes[slot1].weight)
                    slot1 = i;
                else
                    slot0 = i;
            } else if (w < nodes[slot1].weight) {
                slot1 = i;
            }
        }
        const int join = static_cast<int>(nodes.size());
        nodes.push_back(Node{-1, slot1, slot0, -1, nodes[slot0].weight + nodes[slot1].weight});
        nodes[slot0].parent = join;
        nodes[slot1].parent = join;
        --free;
    }

    // Codes: from the root, left 0 then right 1.
    std::array<Code, 256> codes{};
    {
        struct Visit {
            int node;
            std::vector<uint8_t> path;
        };
        std::vector<Visit> stack;
        stack.push_back({static_cast<int>(nodes.size()) - 1, {}});
        while (!stack.empty()) {
            Visit v = std::move(stack.back());
            stack.pop_back();
            const Node& nd = nodes[v.node];
            if (nd.value >= 0) {
                Code& c = codes[nd.value];
                c.length = static_cast<int>(v.path.size());
                for (int b = 0; b < c.length && b < 64; ++b) c.bits |= uint64_t{v.path[b]} << b;
                c.path = std::move(v.path);
                continue;
            }
            auto right = v.path;
            right.push_back(1);
            v.path.push_back(0);
            stack.push_back({nd.right, std::move(right)});  // right after left
            stack.push_back({nd.left, std::move(v.path)});
        }
    }

    int64_t dataBits = 0;
    int maxLength = 0;
    int64_t tableBits = 0;
    for (int v = 0; v < 256; ++v) {
        if (counts[v] == 0) continue;
        dataBits += counts[v] * codes[v].length;
        tableBits += codes[v].length;
        maxLength = std::max(maxLength, codes[v].length);
    }
    const int64_t dataBytes = (dataBits + 7) / 8;
    if (dataBytes == 0 || dataBytes > n) return stored(input, reporter);

    // The checksum: a value that occurs an odd number of times stays in the
    // exclusive-or of all bytes, one that occurs an even number cancels out.
    uint8_t checksum = 0;
    for (int v = 0; v < 256; ++v)
        if (counts[v] & 1) checksum ^= static_cast<uint8_t>(v);
    if (reporter.active())
        for (int64_t i = 0; i < n; i += 10000)
            reporter.report(static_cast<double>(i) / static_cast<double>(n) * 5.0 + 7.0);

    const int64_t tableBytes = (tableBits + 7) / 8;
    const int64_t headerBytes = kHeaderSize + 2 * int64_t{leaves} + tableBytes;
    CodecResult r;
    r.data.resize(headerBytes + dataBytes + 16);
    preferHugePages(r.data);
    auto* out = reinterpret_cast<uint8_t*>(r.data.data());
    std::memcpy(out, kCompressedId, 4);
    out[4] = checksum;
    const uint32_t length = static_cast<uint32_t>(n);
    for (int b = 0; b < 4; ++b) out[5 + b] = static_cast<uint8_t>(length >> (8 * b));
    out[9] = static_cast<uint8_t>(leaves & 0xFF);
    out[10] = static_cast<uint8_t>(leaves >> 8);
    uint8_t* p = out + kHeaderSize;
    for (int v = 0; v < 256; ++v) {
        if (counts[v] == 0) continue;
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(codes[v].length);
    }
    std::memset(p, 0, static_cast<size_t>(tableBytes));
    {
        int64_t bit = 0;
        for (int v = 0; v < 256; ++v) {
            if (counts[v] == 0) continue;
            for (uint8_t b : codes[v].path) {
                if (b) p[bit >> 3] |= static_cast<uint8_t>(1u << (bit & 7));
                ++bit;
            }
        }
    }
    p += tableBytes;

    // The data: whole codes into a 64-bit accumulator, eight bytes stored at a
    // time and the pointer moved on by the whole bytes filled.
    uint8_t* const dataStart = p;
    {
        const int64_t step = reporter.active() ? 10000 : n;
        std::array<uint64_t, 256> packed{};  // code in the low bits, length from bit 56
        for (int v = 0; v < 256; ++v)
            if (codes[v].length <= 56) packed[v] = codes[v].bits | (uint64_t(codes[v].length) << 56);
        constexpr uint64_t kBitsMask = (uint64_t{1} << 56) - 1;
        uint64_t acc = 0;
        unsigned filled = 0;  // bits in acc, below 8 after each store
        int64_t i = 0;
        while (i < n) {
            reporter.report(static_cast<double>(i) / static_cast<double>(n) * 88.0 + 12.0);
            const int64_t end = std::min(n, i + step);
            int64_t j = i;
            if (maxLength <= 14) {
                for (; j + 4 <= end; j += 4) {
                    const uint64_t a = packed[src[j]], b = packed[src[j + 1]];
                    const uint64_t c = packed[src[j + 2]], d = packed[src[j + 3]];
                    acc |= (a & kBitsMask) << filled;
                    filled += static_cast<unsigned>(a >> 56);
                    acc |= (b & kBitsMask) << filled;
                    filled += static_cast<unsigned>(b >> 56);
                    acc |= (c & kBitsMask) << filled;
                    filled += static_cast<unsigned>(c >> 56);
                    acc |= (d & kBitsMask) << filled;
                    filled += static_cast<unsigned>(d >> 56);
                    store64(p, acc);
                    p += filled >> 3;
                    acc = (filled >= 64) ? 0 : acc >> (filled & ~7u);
                    filled &= 7;
                }
            } else if (maxLength <= 28) {
                for (; j + 2 <= end; j += 2) {
                    const uint64_t a = packed[src[j]];
                    const uint64_t b = packed[src[j + 1]];
                    acc |= (a & kBitsMask) << filled;
                    filled += static_cast<unsigned>(a >> 56);
                    acc |= (b & kBitsMask) << filled;
                    filled += static_cast<unsigned>(b >> 56);
                    store64(p, acc);
                    p += filled >> 3;
                    acc = (filled >= 64) ? 0 : acc >> (filled & ~7u);
                    filled &= 7;
                }
            } else if (maxLength <= 56) {
                for (; j < end; ++j) {
                    const uint64_t a = packed[src[j]];
                    acc |= (a & kBitsMask) << filled;
                    filled += static_cast<unsigned>(a >> 56);
                    store64(p, acc);
                    p += filled >> 3;
                    acc = (filled >= 64) ? 0 : acc >> (filled & ~7u);
                    filled &= 7;
                }
            }
            for (; j < end; ++j) {
                const Code& c = codes[src[j]];
                int left = c.length;
                int at = 0;
                while (left > 0) {
                    const int take = std::min(left, 48);
                    uint64_t chunk;
                    if (c.length <= 64) {
                        chunk = (c.bits >> at) & ((uint64_t{1} << take) - 1);
                    } else {
                        chunk = 0;
                        for (int b = 0; b < take; ++b) chunk |= uint64_t{c.path[at + b]} << b;
                    }
                    acc |= chunk << filled;
                    filled += take;
                    store64(p, acc);
                    p += filled >> 3;
                    acc = (filled >= 64) ? 0 : acc >> (filled & ~7u);
                    filled &= 7;
                    at += take;
                    left -= take;
                }
            }
            i = end;
        }
        if (filled > 0) *p++ = static_cast<uint8_t>(acc);
    }
    r.data.truncate(headerBytes + (p - dataStart));
    r.ok = true;
    reporter.report(100);
    return r;
}

namespace codec_impl {

constexpr int kLookupBits = 12;
constexpr uint32_t kEntrySymbol = 1u << 31;
constexpr uint32_t kEntryBroken = 1u << 30;  // a branch no code defines
// Otherwise the entry is the node reached after kLookupBits bits.

struct DecodeTree {
    // child[2 * node + bit]; -1 where no code goes; mark[node] the value or -1.
    std::vector<int32_t> child;
    std::vector<int32_t> mark;
    int add()
    {
        child.push_back(-1);
        child.push_back(-1);
        mark.push_back(-1);
        return static_cast<int>(mark.size()) - 1;
    }
};

}  // namespace codec_impl

QString tooLargeText(qint64 limit)
{
    using namespace codec_impl;
    return QStringLiteral("The data is larger than the limit of %1 bytes once decoded").arg(limit);
}

CodecResult decode(const QByteArray& encoded, const Progress& progress, qint64 limit)
{
    using namespace codec_impl;
    Reporter reporter(progress);
    const int64_t size = encoded.size();
    const auto* in = reinterpret_cast<const uint8_t*>(encoded.constData());
    if (size < 4 || in[0] != 'H' || in[1] != 'E' || in[3] != '\r' || (in[2] != '0' && in[2] != '3'))
        return failure(kErrorIdentification);
    if (in[2] == '0') {
        if (size - 4 > limit) return failure(tooLargeText(limit));
        CodecResult r;
        r.ok = true;
        r.data = encoded.mid(4);
        reporter.report(100);
        return r;
    }
    if (size < kHeaderSize) return failure(kErrorIdentification);
    const uint8_t checksum = in[4];
    const int32_t length =
        static_cast<int32_t>(uint32_t(in[5]) | uint32_t(in[6]) << 8 | uint32_t(in[7]) << 16 | uint32_t(in[8]) << 24);
    if (length < 0) return failure(kErrorIdentification);
    if (length > limit) return failure(tooLargeText(limit));
    if (length == 0) {
        // Nothing was compressed: the data is empty, and so must its checksum be.
        if (checksum != 0) return failure(kErrorChecksum);
        CodecResult r;
        r.ok = true;
        reporter.report(100);
        return r;
    }
    const int n = static_cast<int16_t>(uint16_t(in[9]) | uint16_t(in[10]) << 8);
    if (n < 1 || n > 256) return failure(kErrorIdentification);
    if (size < kHeaderSize + 2 * n) return failure(kErrorIdentification);
    const uint8_t* pairs = in + kHeaderSize;
    int64_t tableBits = 0;
    // Kraft sum in units of 2^-255 would overflow; lengths above 64 are
    // checked by the tree below.
    long double kraft = 0;
    for (int i = 0; i < n; ++i) {
        const int value = pairs[2 * i];
        const int len = pairs[2 * i + 1];
        if (len == 0) return failure(kErrorIdentification);
        if (i > 0 && value <= pairs[2 * (i - 1)]) return failure(kErrorIdentification);
        tableBits += len;
        kraft += std::ldexp(1.0L, -len);
    }
    if (kraft > 1.0L) return failure(kErrorIdentification);
    const int64_t tableStart = kHeaderSize + 2 * int64_t{n};
    const int64_t tableBytes = (tableBits + 7) / 8;
    if (size < tableStart + tableBytes) return failure(kErrorIdentification);

    // The tree: each code followed from the root; a code that runs into or
    // onto another one cannot be part of a code.
    DecodeTree tree;
    tree.child.reserve(static_cast<size_t>(2 * (tableBits + 1)));
    tree.mark.reserve(static_cast<size_t>(tableBits + 1));
    tree.add();
    {
        const uint8_t* table = in + tableStart;
        int64_t bit = 0;
        for (int i = 0; i < n; ++i) {
            const int len = pairs[2 * i + 1];
            int node = 0;
            for (int k = 0; k < len; ++k, ++bit) {
                if (tree.mark[node] >= 0) return failure(kErrorIdentification);
                const int b = (table[bit >> 3] >> (bit & 7)) & 1;
                int next = tree.child[2 * node + b];
                if (next < 0) {
                    next = tree.add();
                    tree.child[2 * node + b] = next;
                }
                node = next;
            }
            if (tree.mark[node] >= 0 || tree.child[2 * node] >= 0 || tree.child[2 * node + 1] >= 0)
                return failure(kErrorIdentification);
            tree.mark[node] = pairs[2 * i];
        }
    }

    const uint8_t* data = in + tableStart + tableBytes;
    const int64_t dataBytes = size - (tableStart + tableBytes);
    const int64_t dataBits = dataBytes * 8;
    // Every code is at least one bit long.
    if (int64_t{length} > dataBits) return failure(kErrorChecksum);

    // The lookup table: for every kLookupBits-bit window, the first value the
    // walk reaches, a broken branch, or the node reached after the window.
    std::vector<uint32_t> lookup(size_t{1} << kLookupBits);
    for (uint32_t w = 0; w < lookup.size(); ++w) {
        int node = 0;
        uint32_t entry = 0;
        int k = 0;
        for (; k < kLookupBits; ++k) {
            node = tree.child[2 * node + ((w >> k) & 1)];
            if (node < 0) {
                entry = kEntryBroken;
                break;
            }
            if (tree.mark[node] >= 0) {
                entry = kEntrySymbol | uint32_t(k + 1) << 8 | uint32_t(tree.mark[node]);
                break;
            }
        }
        if (k == kLookupBits) entry = static_cast<uint32_t>(node);
        lookup[w] = entry;
    }

    // Up to three whole codes per window: the values, how many, and the bits
    // they take; 0 values where the first code is longer than the window or
    // runs into a broken branch (the single table then decides).
    std::vector<uint32_t> multi(size_t{1} << kLookupBits);
    for (uint32_t w = 0; w < multi.size(); ++w) {
        uint32_t values = 0;
        int count = 0;
        int used = 0;
        while (count < 3) {
            const uint32_t e = lookup[(w >> used) & ((1u << (kLookupBits - used)) - 1)];
            if (!(e & kEntrySymbol)) break;
            const int len = static_cast<int>((e >> 8) & 0xFF);
            if (used + len > kLookupBits) break;
            // The entry looked at bits beyond the window's remaining ones as zeros;
            // it only counts when the code ended inside the window.
            values |= (e & 0xFF) << (8 * count);
            ++count;
            used += len;
            if (used == kLookupBits) break;
        }
        multi[w] = values | uint32_t(count) << 24 | uint32_t(used) << 26;
    }

    QByteArray output(length + 8, Qt::Uninitialized);
    preferHugePages(output);
    auto* out = reinterpret_cast<uint8_t*>(output.data());
    int64_t produced = 0;
    int64_t bitPos = 0;
    bool broken = false;
    constexpr uint32_t kMask = (1u << kLookupBits) - 1;

    // Walks one code bit by bit from the given node; false on a broken branch
    // or when the data runs out.
    auto walk = [&](int node) -> bool {
        for (;;) {
            if (bitPos >= dataBits) return false;
            const int b = (data[bitPos >> 3] >> (bitPos & 7)) & 1;
            ++bitPos;
            node = tree.child[2 * node + b];
            if (node < 0) {
                broken = true;
                return false;
            }
            if (tree.mark[node] >= 0) {
                out[produced++] = static_cast<uint8_t>(tree.mark[node]);
                return true;
            }
        }
    };

    const int64_t step = reporter.active() ? 10000 : dataBytes + 8;
    int64_t nextReport = step;  // data byte position (counted from 1)
    while (produced < length) {
        const int64_t fastBitsEnd = std::min((dataBytes - 8) * 8, nextReport * 8);
        // Four windows of up to 12 bits fit in the 57 bits one load gives; each
        // gives up to three values.
        for (;;) {
            // Local copies: stores through the output pointer could otherwise
            // stand for any of these, and they would be reloaded at every value.
            int64_t prod = produced;
            int64_t bp = bitPos;
            const int64_t prodEnd = int64_t{length} - 12;
            uint8_t* const o = out;
            uint32_t stop = 0;  // 0: out of the fast range
            while (prod <= prodEnd && bp < fastBitsEnd) {
                const uint64_t w = load64(data + (bp >> 3)) >> (bp & 7);
                int used = 0;
                int k = 0;
                for (; k < 4; ++k) {
                    const uint32_t e = multi[(w >> used) & kMask];
                    const int count = static_cast<int>((e >> 24) & 3);
                    if (count == 0) break;
                    std::memcpy(o + prod, &e, 4);
                    prod += count;
                    used += static_cast<int>(e >> 26);
                }
                bp += used;
                if (k == 4) continue;
                const uint32_t e = lookup[(w >> used) & kMask];
                if (e & kEntrySymbol) {
                    o[prod++] = static_cast<uint8_t>(e);
                    bp += (e >> 8) & 0xFF;
                    continue;
                }
                stop = e | 0x20000000u;  // broken, or a code longer than the table
                break;
            }
            produced = prod;
            bitPos = bp;
            if (stop == 0) break;
            const uint32_t e = stop & ~0x20000000u;
            if (e & kEntryBroken) {
                broken = true;
                break;
            }
            bitPos += kLookupBits;
            if (!walk(static_cast<int>(e))) break;
        }
        if (broken) break;
        // Fewer than twelve values left: one code at a time.
        while (produced < length && produced + 12 > length && bitPos < fastBitsEnd) {
            const uint64_t w = load64(data + (bitPos >> 3)) >> (bitPos & 7);
            const uint32_t e = lookup[w & kMask];
            if (e & kEntryBroken) {
                broken = true;
                break;
            }
            if (e & kEntrySymbol) {
                out[produced++] = static_cast<uint8_t>(e);
                bitPos += (e >> 8) & 0xFF;
                continue;
            }
            bitPos += kLookupBits;
            if (!walk(static_cast<int>(e))) break;
        }
        if (broken) break;
        if (produced >= length) break;
        if (bitPos >= dataBits) break;
        if (bitPos >= fastBitsEnd) {
            // Near a progress point or the end: one code bit by bit.
            if (bitPos >= nextReport * 8 && reporter.active()) {
                while (bitPos >= nextReport * 8) {
                    reporter.report(static_cast<double>(nextReport) / static_cast<double>(size) * 89.0);
                    nextReport += step;
                }
                continue;
            }
            if (!walk(0)) break;
            continue;
        }
        // Fewer than four values left: bit by bit.
        if (!walk(0)) break;
    }
    if (broken || produced != length) return failure(kErrorChecksum);

    uint8_t sum = 0;
    {
        const int64_t step2 = reporter.active() ? 10000 : length;
        uint64_t wide = 0;
        int64_t i = 0;
        while (i < length) {
            reporter.report(static_cast<double>(i) / static_cast<double>(length) * 11.0 + 89.0);
            const int64_t end = std::min<int64_t>(length, i + step2);
            int64_t j = i;
            for (; j + 8 <= end; j += 8) wide ^= load64(out + j);
            for (; j < end; ++j) sum ^= out[j];
            i = end;
        }
        for (int b = 0; b < 8; ++b) sum ^= static_cast<uint8_t>(wide >> (8 * b));
    }
    if (sum != checksum) return failure(kErrorChecksum);
    output.truncate(length);
    CodecResult r;
    r.ok = true;
    r.data = std::move(output);
    reporter.report(100);
    return r;
}

bool EncodeByte(QByteArray& data, const Progress& progress)
{
    CodecResult r = encode(data, progress);
    if (!r.ok) return false;
    data = std::move(r.data);
    return true;
}

bool DecodeByte(QByteArray& data, QString* error, const Progress& progress)
{
    CodecResult r = decode(data, progress);
    if (!r.ok) {
        if (error) *error = r.error;
        return false;
    }
    data = std::move(r.data);
    return true;
}

namespace codec_impl {

CodecResult codeFile(const QString& source, const QString& destination, bool encoding, const Progress& progress,
                     qint64 limit)
{
    QByteArray bytes;
    if (encoding) {
        QFile in(source);
        if (!in.exists()) return failure(kErrorSourceMissing);
        if (!in.open(QIODevice::ReadOnly)) {
            CodecResult r;
            r.error = in.errorString();
            return r;
        }
        bytes = in.readAll();
    } else {
        CodecResult read = readEncodedFile(source, limit);
        if (!read.ok) return read;
        bytes = std::move(read.data);
    }
    CodecResult r = encoding ? encode(bytes, progress) : decode(bytes, progress, limit);
    if (!r.ok) return r;
    if (QFile::exists(destination)) QFile::remove(destination);
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly) || out.write(r.data) != r.data.size() || !out.flush()) {
        CodecResult f;
        f.error = out.errorString();
        out.close();
        QFile::remove(destination);
        return f;
    }
    out.close();
    r.data.clear();
    return r;
}

}  // namespace codec_impl

CodecResult EncodeFile(const QString& source, const QString& destination, const Progress& progress)
{
    using namespace codec_impl;
    return codeFile(source, destination, true, progress, kDecodeLimit);
}

CodecResult DecodeFile(const QString& source, const QString& destination, const Progress& progress, qint64 limit)
{
    using namespace codec_impl;
    return codeFile(source, destination, false, progress, limit);
}

CodecResult readEncodedFile(const QString& source, qint64 limit)
{
    using namespace codec_impl;
    QFile in(source);
    if (!in.exists()) return failure(kErrorSourceMissing);
    CodecResult r;
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        r.error = in.errorString();
        return r;
    }
    // The identification first: anything else is refused after four bytes.
    QByteArray bytes;
    while (bytes.size() < 4) {
        const QByteArray part = in.read(4 - bytes.size());
        if (part.isEmpty()) break;
        bytes += part;
    }
    if (bytes.size() < 4 || !bytes.startsWith("HE") || bytes.at(3) != '\r' ||
        (bytes.at(2) != '0' && bytes.at(2) != '3'))
        return failure(kErrorIdentification);
    // The header, the code table and the coded part (never longer than the
    // data, or the data would have been stored) of data of at most limit bytes.
    const qint64 most = 4 + limit + kHeaderSize + 2 * 256 + 256 * 255 / 8 + 16;
    const qint64 known = in.size();
    if (known > most) return failure(tooLargeText(limit));
    if (known > 0) bytes.reserve(static_cast<qsizetype>(known));
    for (;;) {
        const QByteArray part = in.read(std::min<qint64>(qint64{1} << 20, most + 1 - bytes.size()));
        if (part.isEmpty()) break;
        bytes += part;
        if (bytes.size() > most) return failure(tooLargeText(limit));
    }
    if (in.error() != QFileDevice::NoError) {
        r.error = in.errorString();
        return r;
    }
    r.ok = true;
    r.data = std::move(bytes);
    return r;
}

}  // namespace tamzo::backup
