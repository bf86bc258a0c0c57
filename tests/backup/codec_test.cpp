// The backup codec against hand-worked files and a small bit-by-bit encoder
// and decoder kept here, on edge cases, random and structured data, and a
// run of randomly damaged files.
#include "backup/service/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace tamzo::backup {
namespace {

// Builds bytes from ints so headers can be written as numbers.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) b.append(static_cast<char>(v));
    return b;
}

// ---- The reference: one node, one bit at a time -------------------------

struct RefNode {
    // Indices into the node vector, with -1 meaning none. value holds the byte for a leaf and is
    // -1 for an inner node.
    int parent = -1, right = -1, left = -1, value = -1;
    long long weight = 0;
};

// Reference encoder. It counts each byte, repeatedly joins the two lightest parentless nodes until
// one root remains, and gives each leaf its path (left 0, right 1). Empty input, or coded data
// that would be longer than the input, gives the stored form.
QByteArray refEncode(const QByteArray& in)
{
    const QByteArray stored = QByteArray("HE0\r") + in;
    if (in.isEmpty()) return stored;
    long long counts[256] = {};
    for (char c : in) ++counts[static_cast<uint8_t>(c)];
    std::vector<RefNode> nodes;
    for (int v = 0; v < 256; ++v)
        if (counts[v]) nodes.push_back({-1, -1, -1, v, counts[v]});
    // Scans every node each round to count those without a parent.
    auto parentless = [&] {
        int k = 0;
        for (auto& n : nodes) k += n.parent == -1;
        return k;
    };
    while (parentless() > 1) {
        // Scanning in node order, s0 and s1 keep the two lightest parentless nodes. A node
        // replaces one of them only when strictly lighter, so on ties the earlier nodes are kept,
        // which fixes the exact codes.
        int s0 = -1, s1 = -1;
        for (int i = 0; i < int(nodes.size()); ++i) {
            if (nodes[i].parent != -1) continue;
            if (s0 == -1)
                s0 = i;
            else if (s1 == -1)
                s1 = i;
            else {
                const long long w = nodes[i].weight;
                // When w is lighter than s0, the heavier of s0 and s1 is dropped, and s0 when they
                // tie. Otherwise w displaces s1 only if it is lighter than s1.
                if (w < nodes[s0].weight) {
                    if (w < nodes[s1].weight && nodes[s0].weight < nodes[s1].weight)
                        s1 = i;
                    else
                        s0 = i;
                } else if (w < nodes[s1].weight)
                    s1 = i;
            }
        }
        // s0 becomes the left (bit 0) child and s1 the right. The new inner node is appended, so
        // it comes after every existing node in scan order.
        nodes.push_back({-1, s1, s0, -1, nodes[s0].weight + nodes[s1].weight});
        nodes[s0].parent = nodes[s1].parent = int(nodes.size()) - 1;
    }
    std::vector<int> code[256];
    // The path is copied at every level. A root that is itself a leaf gets an empty code, which
    // makes d zero.
    std::function<void(int, std::vector<int>)> give = [&](int at, std::vector<int> path) {
        if (nodes[at].value >= 0) {
            code[nodes[at].value] = path;
            return;
        }
        auto l = path;
        l.push_back(0);
        give(nodes[at].left, l);
        auto r = path;
        r.push_back(1);
        give(nodes[at].right, r);
    };
    give(int(nodes.size()) - 1, {});
    long long d = 0;
    for (int v = 0; v < 256; ++v) d += counts[v] * (long long)code[v].size();
    // d is the coded data's length in bits. Zero (only one distinct byte) or more bytes than the
    // input gives the stored form; an equal length still codes.
    if ((d + 7) / 8 == 0 || (d + 7) / 8 > in.size()) return stored;

    // The header is "HE3\r", the XOR of all input bytes, the length as 4 little-endian bytes, the
    // count of distinct values as 2 little-endian bytes, then one value and code-length pair per
    // used byte in ascending value order.
    QByteArray out("HE3\r");
    uint8_t sum = 0;
    // For "aab" this is 0x61 ^ 0x61 ^ 0x62 = 0x62.
    for (char c : in) sum ^= uint8_t(c);
    out.append(char(sum));
    const uint32_t len = uint32_t(in.size());
    for (int b = 0; b < 4; ++b) out.append(char(len >> (8 * b)));
    int n = 0;
    for (int v = 0; v < 256; ++v) n += counts[v] > 0;
    out.append(char(n & 0xFF)).append(char(n >> 8));
    for (int v = 0; v < 256; ++v)
        if (counts[v]) out.append(char(v)).append(char(code[v].size()));
    // Packs bits least significant first within each byte, zero-padding the last byte.
    auto pack = [&](const std::vector<int>& bits) {
        QByteArray p((bits.size() + 7) / 8, '\0');
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) p[qsizetype(i / 8)] = char(uint8_t(p[qsizetype(i / 8)]) | (1 << (i % 8)));
        return p;
    };
    // The table bits are every used value's code in value order. The data bits are the codes of
    // the input bytes in input order.
    std::vector<int> table, data;
    for (int v = 0; v < 256; ++v)
        if (counts[v]) table.insert(table.end(), code[v].begin(), code[v].end());
    for (char c : in) data.insert(data.end(), code[uint8_t(c)].begin(), code[uint8_t(c)].end());
    return out + pack(table) + pack(data);
}

// Decodes bit by bit; header damage gives the identification error, damage
// in the coded data (a branch no code defines, too few codes) the checksum error.
CodecResult refDecode(const QByteArray& in)
{
    // Every failure returns bad. Its error is the identification error until the trie is built and
    // the checksum error from then on.
    CodecResult bad;
    auto at = [&](qsizetype i) { return int(uint8_t(in[i])); };
    // Requires "HE", then '0' or '3', then a carriage return.
    if (in.size() < 4 || in[0] != 'H' || in[1] != 'E' || in[3] != '\r' || (in[2] != '0' && in[2] != '3')) {
        bad.error = kErrorIdentification;
        return bad;
    }
    // Stored form: the rest of the file is the data as it stands.
    if (in[2] == '0') return {true, in.mid(4), {}};
    bad.error = kErrorIdentification;
    // The fixed header is 11 bytes: 4 identification, 1 checksum, 4 length and 2 count.
    if (in.size() < 11) return bad;
    const int sum = at(4);
    // The length is read as signed, so a top byte of 0x80 or more makes it negative and the file
    // is refused.
    const int32_t len = int32_t(uint32_t(at(5)) | uint32_t(at(6)) << 8 | uint32_t(at(7)) << 16 | uint32_t(at(8)) << 24);
    if (len < 0) return bad;
    // An empty coded file is accepted only with checksum 0, and its table is never read.
    if (len == 0) {
        if (sum == 0) return {true, {}, {}};
        bad.error = kErrorChecksum;
        return bad;
    }
    // The count is read as signed 16-bit and must be 1 to 256, with all of its pairs present.
    const int n = int16_t(at(9) | at(10) << 8);
    if (n < 1 || n > 256 || in.size() < 11 + 2 * n) return bad;
    double kraft = 0;
    long long tableBits = 0;
    // Each code length must be nonzero and the values strictly ascending. kraft sums 2^-length;
    // "abc" gives 1/4 + 1/4 + 1/2 = 1, a complete code, and a sum above 1 cannot form a prefix
    // code.
    for (int i = 0; i < n; ++i) {
        if (at(12 + 2 * i) == 0) return bad;
        if (i > 0 && at(11 + 2 * i) <= at(9 + 2 * i)) return bad;
        tableBits += at(12 + 2 * i);
        kraft += std::ldexp(1.0, -at(12 + 2 * i));
    }
    if (kraft > 1.0) return bad;
    const qsizetype tableAt = 11 + 2 * n;
    // All bytes of the table must be present.
    if (in.size() < tableAt + (tableBits + 7) / 8) return bad;
    auto bit = [&](qsizetype base, long long i) { return (at(base + i / 8) >> (i % 8)) & 1; };
    // Trie node: child indices for bit 0 and bit 1, plus mark, the byte value a code ends with
    // here.
    struct T {
        int child[2] = {-1, -1};
        int mark = -1;
    };
    std::vector<T> tree(1);
    long long b = 0;
    // Each code is walked from the root, adding nodes as needed. Passing through a leaf, or ending
    // on a node that is already a leaf or has children, means one code is a prefix of another.
    for (int i = 0; i < n; ++i) {
        int node = 0;
        for (int k = 0; k < at(12 + 2 * i); ++k) {
            if (tree[node].mark >= 0) return bad;
            const int x = bit(tableAt, b++);
            if (tree[node].child[x] < 0) {
                tree[node].child[x] = int(tree.size());
                tree.emplace_back();
            }
            node = tree[node].child[x];
        }
        if (tree[node].mark >= 0 || tree[node].child[0] >= 0 || tree[node].child[1] >= 0) return bad;
        tree[node].mark = at(11 + 2 * i);
    }
    const qsizetype dataAt = tableAt + (tableBits + 7) / 8;
    // The data runs to the end of the file; padding bits after the len-th byte are never read.
    const long long dataBits = (in.size() - dataAt) * 8LL;
    bad.error = kErrorChecksum;
    QByteArray out;
    int node = 0;
    // A bit that leads to no child is a branch no code defines and gives the checksum error, as do
    // short data and a wrong XOR.
    for (long long i = 0; i < dataBits && out.size() < len; ++i) {
        node = tree[node].child[bit(dataAt, i)];
        if (node < 0) return bad;
        if (tree[node].mark >= 0) {
            out.append(char(tree[node].mark));
            node = 0;
        }
    }
    if (out.size() != len) return bad;
    uint8_t x = 0;
    for (char c : out) x ^= uint8_t(c);
    if (x != sum) return bad;
    return {true, out, {}};
}

// ---- Hand-worked files ---------------------------------------------------

TEST(BackupCodec, HandWorkedFilesEncodeAndDecode)
{
    struct Case {
        QByteArray data;
        QByteArray file;
    };
    // Each case pairs an input with its exact file. The codec and the reference must both produce
    // that file, and decode must give the input back. "zzzzz" and "z" have one distinct value and
    // so are stored.
    const Case cases[] = {
        // a=2 b=1: a is the left child "0", b the right "1"; table 0,1; data 0,0,1.
        {"aab", bytes({0x48, 0x45, 0x33, 0x0D, 0x62, 3, 0, 0, 0, 2, 0, 0x61, 1, 0x62, 1, 0x02, 0x04})},
        // Equal weights: a and b (first in node order) join first; c="0" a="10" b="11".
        {"abc", bytes({0x48, 0x45, 0x33, 0x0D, 0x60, 3, 0, 0, 0, 3, 0, 0x61, 2, 0x62, 2, 0x63, 1, 0x0D, 0x0D})},
        {"", bytes({0x48, 0x45, 0x30, 0x0D})},
        {"zzzzz", QByteArray("HE0\rzzzzz")},
        {"z", QByteArray("HE0\rz")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        const CodecResult e = encode(c.data);
        ASSERT_TRUE(e.ok);
        // Compared as hex text so a failure prints readable bytes.
        EXPECT_EQ(e.data.toHex(' '), c.file.toHex(' '));
        EXPECT_EQ(refEncode(c.data).toHex(' '), c.file.toHex(' '));
        const CodecResult d = decode(c.file);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        EXPECT_EQ(d.data, c.data);
    }
}

TEST(BackupCodec, AllByteValuesAndTableBoundaries)
{
    // 256 values once each: every code 8 bits, the data as long as the input.
    QByteArray all;
    // With 2048 data bits for 256 bytes, the coded size equals the input size, which is not
    // larger, so the coded form is still chosen.
    for (int v = 0; v < 256; ++v) all.append(char(v));
    // 8 values: 3-bit codes, a 24-bit table that ends on a byte boundary;
    // 3 values: a 5-bit table whose last byte is only partly used.
    const QByteArray eight = QByteArray("abcdefgh").repeated(5);
    const QByteArray three = QByteArray("aabbbc").repeated(3);
    for (const QByteArray& in : {all, eight, three}) {
        const CodecResult e = encode(in);
        ASSERT_TRUE(e.ok);
        ASSERT_TRUE(e.data.startsWith("HE3\r"));
        EXPECT_EQ(e.data, refEncode(in));
        EXPECT_EQ(decode(e.data).data, in);
    }
    const QByteArray e8 = encode(eight).data;
    // 11 header bytes + 8 pairs × 2 bytes + 24 table bits (3 bytes) + 40 × 3 = 120 data bits (15
    // bytes).
    EXPECT_EQ(e8.size(), 11 + 16 + 3 + 15);  // table of 3 bytes, data of 40*3 bits
    const QByteArray e3 = encode(three).data;
    // The counts are a=6, b=9, c=3. a and c join first, so b gets 1 bit and a and c 2 bits each.
    // That makes 2 + 1 + 2 table bits and 12 + 9 + 6 data bits.
    EXPECT_EQ(e3.size(), 11 + 6 + 1 + 4);  // 5 table bits in one byte; 27 data bits
}

// ---- Errors ---------------------------------------------------------------

TEST(BackupCodec, BadDataFailsWithItsErrorAndNoOutput)
{
    // Text long and varied enough to give the coded form; the single-byte edits below start from
    // it.
    const QByteArray good = encode(QByteArray("the quick brown fox jumps over the lazy dog").repeated(3)).data;
    ASSERT_TRUE(good.startsWith("HE3\r"));
    // Copies good with one byte replaced.
    auto changed = [&](qsizetype at, int value) {
        QByteArray b = good;
        b[at] = char(value);
        return b;
    };
    const QByteArray abc = encode("abc").data;  // codes c=0 a=10 b=11, complete
    const QByteArray aab = encode("aab").data;
    struct Case {
        const char* name;
        QByteArray data;
        const char* error;
    };
    // Offsets follow the header: 4 checksum, 5 to 8 length, 9 to 10 count, pairs from 11. "header
    // cut" leaves fewer than 11 bytes, "pairs cut" stops inside the pairs, and "table cut" ends
    // abc's file at the start of its table.
    const Case cases[] = {
        {"nothing", {}, kErrorIdentification},
        {"too short", "HE", kErrorIdentification},
        {"other identification", QByteArray("HE1\r") + good.mid(4), kErrorIdentification},
        {"no carriage return", QByteArray("HE3\n") + good.mid(4), kErrorIdentification},
        {"not a backup", "SQLite format 3", kErrorIdentification},
        {"header cut", good.left(9), kErrorIdentification},
        {"pairs cut", good.left(14), kErrorIdentification},
        {"table cut", abc.left(17), kErrorIdentification},
        {"negative length", changed(8, 0x80), kErrorIdentification},
        {"no codes", changed(9, 0), kErrorIdentification},
        {"too many codes", changed(10, 0x7F), kErrorIdentification},
        {"a code of no bits", changed(12, 0), kErrorIdentification},
        {"values out of order",
         [&] {
             // Changing the first value to 'd' puts it after the second value, 'b', so the values
             // are no longer ascending.
             QByteArray b = abc;
             b[11] = 'd';
             return b;
         }(),
         kErrorIdentification},
        // Three codes of one bit cannot form a code.
        {"lengths too short",
         [&] {
             // Lengths 1, 1 and 1 sum to 3/2 on the Kraft check, which is above 1.
             QByteArray b = abc;
             b[12] = 1;
             b[14] = 1;
             return b;
         }(),
         kErrorIdentification},
        // a=10 b=11 c=1: c's code is where a's and b's begin.
        {"a code inside another",
         [&] {
             QByteArray b = abc;
             b[17] = char(0x0D | 0x00);
             b[14] = 2;
             b[16] = 1;
             // Read least significant bit first, the table gives a=10, b=11 and c=1. The lengths
             // still sum to exactly 1, so only the trie walk catches c ending on an inner node.
             b[17] = char(0b11101);
             return b;
         }(),
         kErrorIdentification},
        {"checksum", changed(4, good[4] ^ 1), kErrorChecksum},
        {"data cut", good.left(good.size() - 2), kErrorChecksum},
        {"length too long", changed(5, good[5] + 1), kErrorChecksum},
        {"length far too long", changed(7, 0x7F), kErrorChecksum},
        // aab with codes a=0, b=1 changed to b=11: data bit "1" then "0" has no code.
        {"a branch no code defines",
         [&] {
             // The table bits 0,1,1 give a=0 and b=11. The data bits 0,1,0 read a, then 1 followed
             // by 0, which no code has.
             QByteArray b = aab;
             b[14] = 2;
             b[15] = char(0b110);
             b[16] = char(0b010);
             return b;
         }(),
         kErrorChecksum},
    };
    // The codec, the reference and the in-place DecodeByte must all fail with the same error.
    // decode must return no data, and DecodeByte must leave its buffer unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CodecResult r = decode(c.data);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.data.isEmpty());
        EXPECT_EQ(r.error.toStdString(), c.error);
        const CodecResult ref = refDecode(c.data);
        EXPECT_FALSE(ref.ok);
        EXPECT_EQ(ref.error.toStdString(), c.error);
        QByteArray inPlace = c.data;
        QString error;
        EXPECT_FALSE(DecodeByte(inPlace, &error));
        EXPECT_EQ(inPlace, c.data);
        EXPECT_EQ(error.toStdString(), c.error);
    }
}

TEST(BackupCodec, EmptyCompressedHeaderDecodesToNothing)
{
    // The length is 0 and the checksum 0, so the pair and the zero table byte after them are never
    // read.
    const QByteArray header = bytes({0x48, 0x45, 0x33, 0x0D, 0, 0, 0, 0, 0, 1, 0, 0x61, 1, 0});
    const CodecResult r = decode(header);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.data.isEmpty());
    QByteArray wrongSum = header;
    // The same empty file with a nonzero checksum is a checksum error.
    wrongSum[4] = 7;
    EXPECT_EQ(decode(wrongSum).error.toStdString(), kErrorChecksum);
}

// ---- Progress -----------------------------------------------------------

TEST(BackupCodec, ProgressRisesInWholePerCentOnlyOnChange)
{
    // A fixed seed repeats the input run to run; the skewed letters give a coded file rather than
    // a stored one.
    std::mt19937 rng(7);
    QByteArray in(250000, '\0');
    for (auto& c : in) c = char('a' + std::geometric_distribution<int>(0.3)(rng) % 26);
    for (bool encoding : {true, false}) {
        std::vector<int> seen;
        // The callback records every percentage it receives.
        const Progress p = [&](int percent) { seen.push_back(percent); };
        const QByteArray file = encode(in).data;
        const CodecResult r = encoding ? encode(in, p) : decode(file, p);
        ASSERT_TRUE(r.ok);
        // There must be more than 20 reports, none starting at 0, each strictly above the one
        // before and the last exactly 100.
        ASSERT_GT(seen.size(), 20u);
        EXPECT_NE(seen.front(), 0);
        EXPECT_EQ(seen.back(), 100);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]);
    }
    // Counting reports round(index / length * 7) every 1000 bytes: 7000 bytes
    // give 1..6 there (index 500 of 7000 -> 0.5 -> 0, halves to even).
    std::vector<int> seen;
    const QByteArray small = QByteArray("abcab").repeated(1400);
    encode(small, [&](int p) { seen.push_back(p); });
    ASSERT_GE(seen.size(), 7u);
    // Only the first six reports are checked exactly.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// ---- Round trips against the reference -------------------------------------

std::vector<QByteArray> sampleInputs()
{
    // A fixed seed makes the samples repeat run to run.
    std::mt19937 rng(20261213);
    std::vector<QByteArray> out;
    auto make = [&](int n, auto gen) {
        QByteArray b(n, '\0');
        for (auto& c : b) c = char(gen());
        out.push_back(b);
    };
    // Five generators for each size from 2 to 70000 bytes.
    for (int n : {2, 3, 7, 64, 1000, 9999, 10001, 70000}) {
        make(n, [&] { return rng() & 0xFF; });                                        // uniform
        make(n, [&] { return std::geometric_distribution<int>(0.05)(rng) & 0xFF; });  // skewed
        make(n, [&] { return std::geometric_distribution<int>(0.6)(rng); });          // very skewed
        make(n, [&] { return (rng() % 2) ? 0 : 0xFF; });                              // two values
        // Mostly 'x' with a rare random byte, so the rare bytes get long codes.
        make(n, [&] { return rng() % 1000 == 0 ? int(rng() & 0xFF) : 'x'; });         // long codes
    }
    // Fibonacci counts: the deepest tree a few thousand bytes can give.
    QByteArray fib;
    int a = 1, b = 1;
    // Counts follow 1, 1, 2, 3, 5 for 20 values. Each join pairs one leaf with the previous inner
    // node, so the tree is a chain and the deepest codes reach 19 bits.
    for (int v = 0; v < 20; ++v) {
        fib.append(QByteArray(a, char(v)));
        int t = a + b;
        a = b;
        b = t;
    }
    out.push_back(fib);
    // Mixes digits, runs of zero bytes and repeated text.
    QByteArray page;  // something like a database page: records, zeros, text
    for (int i = 0; i < 3000; ++i)
        page += QByteArray::number(i * 37) + '\0' + "GUEST_CHECK" + QByteArray(i % 13, '\0') + char(i & 0xFF);
    out.push_back(page);
    return out;
}

TEST(BackupCodec, RoundTripsGiveTheReferenceBytes)
{
    // Each sample must encode to the reference's exact bytes and decode back. EncodeByte then
    // DecodeByte must also restore the buffer in place.
    for (const QByteArray& in : sampleInputs()) {
        SCOPED_TRACE(in.size());
        const CodecResult e = encode(in);
        ASSERT_TRUE(e.ok);
        ASSERT_EQ(e.data, refEncode(in));
        const CodecResult d = decode(e.data);
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        ASSERT_EQ(d.data, in);
        QByteArray inPlace = in;
        ASSERT_TRUE(EncodeByte(inPlace));
        ASSERT_TRUE(DecodeByte(inPlace));
        ASSERT_EQ(inPlace, in);
    }
}

// ---- Damaged files --------------------------------------------------------

TEST(BackupCodec, DamagedFilesFailCleanlyOrDecodeAsTheReferenceDoes)
{
    std::mt19937 rng(424242);
    std::vector<QByteArray> seeds;
    // Coded files of the samples up to 10001 bytes serve as the starting points for damage.
    for (const QByteArray& in : sampleInputs())
        if (in.size() <= 10001) seeds.push_back(encode(in).data);
    int failures = 0, decoded = 0;
    // Each round picks one kind of damage and applies it 1 to 4 times: flip one bit, set a random
    // byte, truncate, insert a byte, or remove 1 to 8 bytes.
    for (int round = 0; round < 6000; ++round) {
        QByteArray b = seeds[rng() % seeds.size()];
        const int kind = int(rng() % 5);
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits && !b.isEmpty(); ++e) {
            // Damage near the header more often: that is where the structure is.
            const qsizetype at =
                (rng() % 2) ? qsizetype(rng() % std::min<qsizetype>(b.size(), 40)) : qsizetype(rng() % b.size());
            switch (kind) {
            case 0: b[at] = char(b[at] ^ (1 << (rng() % 8))); break;
            case 1: b[at] = char(rng()); break;
            case 2: b.truncate(at); break;
            case 3: b.insert(at, char(rng())); break;
            default: b.remove(at, 1 + qsizetype(rng() % 8)); break;
            }
        }
        const CodecResult fast = decode(b);
        const CodecResult ref = refDecode(b);
        // Both decoders must agree on success. When they succeed the bytes must match; when they
        // fail the error must match and decode must give no data.
        ASSERT_EQ(fast.ok, ref.ok) << b.left(40).toHex().toStdString();
        if (fast.ok) {
            ASSERT_EQ(fast.data, ref.data);
            ++decoded;
        } else {
            ASSERT_TRUE(fast.data.isEmpty());
            ASSERT_EQ(fast.error, ref.error);
            ++failures;
        }
    }
    // Both outcomes must occur often, so the run has compared the decoders on damaged files that
    // fail and on files that still decode.
    EXPECT_GT(failures, 1000);
    EXPECT_GT(decoded, 10);
}

}  // namespace
}  // namespace tamzo::backup
