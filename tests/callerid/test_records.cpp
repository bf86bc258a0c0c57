// The caller-ID unit's records: cutting the serial text into lines, reading
// each layout's fields from the end, the version reply's settings, which calls
// reach a line button, and a seeded fuzz run over all of it.

#include "callerid/service/records.h"
#include "recordproperties.h"

#include <gtest/gtest.h>

#include <QtCore/QList>

#include <algorithm>
#include <random>

using namespace tamzo::callerid;

namespace {

const QByteArray kFull = "01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    ";
const QByteArray kOutbound = "01 O S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    ";
const QByteArray kEnded = "01 I E 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN PARKER    ";
// The out-of-area record has 11 name characters after the blank number field, giving 58
// characters; PRIVATE makes the private layout 54.
const QByteArray kOutOfArea = "01 I S 0000 G A1 03/05 06:32 PM                OUT-OF-AREA";
const QByteArray kOutOfAreaNumber = "01 I S 0000 G A1 03/05 06:32 PM 716-555-0199   OUT-OF-AREA";
const QByteArray kPrivate = "04 I S 0000 G A1 12/31 11:59 AM                PRIVATE";
// In the alternate layout the direction comes after the number and there is no start/end field, so
// it never gets a call colour or a line button.
const QByteArray kAlternate = "01     03/05     06:32 PM       503-555-0101     I    JOHN PARKER     ";
const QByteArray kVersion = "V2.1 eCXudAsObKT  =01-04  /L:01";
const QByteArray kCrLf = "\r\n";

QByteArray withLine(QByteArray record, const char* line)
{
    return record.replace(0, 2, line);
}

// The fields of the last line the splitter hands out for `stream`.
CallRecord lastRecord(const QByteArray& stream)
{
    RecordSplitter splitter;
    const auto out = splitter.feed(stream);
    if (out.lines.empty()) {
        ADD_FAILURE() << "no line in " << stream.toStdString();
        return {};
    }
    return parseRecord(recordText(out.lines.back()));
}

std::string describe(const CallRecord& r)
{
    // The eight fields fill %2 to %9 in one multi-argument arg() call; used only in failure
    // messages.
    return QStringLiteral("layout %1 [%2|%3|%4|%5|%6|%7|%8|%9]")
        .arg(int(r.layout))
        .arg(r.line, r.direction, r.startEnd, r.date, r.time, r.amPm, r.number, r.name)
        .toStdString();
}

TEST(CallerIdRecords, EachLayoutReadFromTheEnd)
{
    struct Case {
        const char* what;
        QByteArray stream;
        Layout layout;
        const char* line;
        const char* direction;
        const char* startEnd;
        const char* date;
        const char* time;
        const char* number;
        const char* name;
        CallColour colour;
        int button;  // 0: no line button changes
    };
    // Cases worth noting: # and ? inside the record are dropped, but a / makes it unrecognised.
    // kFull.mid(3) is 59 characters, too short for the full layout's 62. Out of area only reaches
    // a button when it has a number.
    const Case cases[] = {
        {"full, inbound start", kFull + kCrLf, Layout::Full, "01", "I", "S", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Inbound, 1},
        {"outbound start", kOutbound + kCrLf, Layout::Full, "01", "O", "S", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Outbound, 0},
        {"call end", kEnded + kCrLf, Layout::Full, "01", "I", "E", "03/05", "06:32 PM", "503-555-0101", "JOHN PARKER",
         CallColour::Ended, 0},
        {"leading $", "$" + kFull + kCrLf, Layout::Full, "01", "I", "S", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Inbound, 1},
        {"marks inside the record", "$01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN# PARKER?    \r\n",
         Layout::Full, "01", "I", "S", "03/05", "06:32 PM", "503-555-0101", "JOHN PARKER", CallColour::Inbound, 1},
        {"after a garbage line", "x7:!/ 12\r\n" + kFull + kCrLf, Layout::Full, "01", "I", "S", "03/05", "06:32 PM",
         "503-555-0101", "JOHN PARKER", CallColour::Inbound, 1},
        {"noise in front, no line end between", "\x01\xff/9:30 $=#" + kFull + kCrLf, Layout::Full, "01", "I", "S",
         "03/05", "06:32 PM", "503-555-0101", "JOHN PARKER", CallColour::Inbound, 1},
        {"line 00", withLine(kFull, "00") + kCrLf, Layout::Full, "00", "I", "S", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Inbound, 0},
        {"line 09", withLine(kFull, "09") + kCrLf, Layout::Full, "09", "I", "S", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Inbound, 0},
        {"line 08", withLine(kFull, "08") + kCrLf, Layout::Full, "08", "I", "S", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Inbound, 8},
        {"line not digits", withLine(kFull, " 1") + kCrLf, Layout::Full, " 1", "I", "S", "03/05", "06:32 PM",
         "503-555-0101", "JOHN PARKER", CallColour::Inbound, 0},
        {"out of area, no number", kOutOfArea + kCrLf, Layout::OutOfArea, "01", "I", "S", "03/05", "06:32 PM", "",
         "OUT-OF-AREA", CallColour::Inbound, 0},
        {"out of area with a number", kOutOfAreaNumber + kCrLf, Layout::OutOfArea, "01", "I", "S", "03/05", "06:32 PM",
         "716-555-0199", "OUT-OF-AREA", CallColour::Inbound, 1},
        {"private", kPrivate + kCrLf, Layout::Private, "04", "I", "S", "12/31", "11:59 AM", "", "PRIVATE",
         CallColour::Inbound, 0},
        {"alternate layout", kAlternate + kCrLf, Layout::Alternate, "01", "I", "", "03/05", "06:32 PM", "503-555-0101",
         "JOHN PARKER", CallColour::Unchanged, 0},
        {"shorter than its layout", kFull.mid(3) + kCrLf, Layout::Unrecognised, "", "", "", "", " ", "", "",
         CallColour::Unchanged, 0},
        {"a / in the name", "01 I S 0000 G A1 03/05 06:32 PM 503-555-0101   JOHN/PARKER    \r\n", Layout::Unrecognised,
         "", "", "", "", " ", "", "", CallColour::Unchanged, 0},
        {"empty line", "\r\n", Layout::Unrecognised, "", "", "", "", " ", "", "", CallColour::Unchanged, 0},
        {"version reply", kVersion + kCrLf, Layout::Version, "", "V", "", "", " ", "", "", CallColour::Unchanged, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a whole stream, so the leading $, noise and garbage lines also go through
        // the splitter, not just the parser.
        const CallRecord r = lastRecord(c.stream);
        EXPECT_EQ(r.layout, c.layout) << describe(r);
        EXPECT_EQ(r.line, QLatin1String(c.line));
        EXPECT_EQ(r.direction, QLatin1String(c.direction));
        EXPECT_EQ(r.startEnd, QLatin1String(c.startEnd));
        EXPECT_EQ(r.date, QLatin1String(c.date));
        // shownTime joins the time and AM/PM with a space, so a record with neither shows a single
        // space.
        EXPECT_EQ(r.shownTime(), QLatin1String(c.time));
        EXPECT_EQ(r.number, QLatin1String(c.number));
        EXPECT_EQ(r.name, QLatin1String(c.name));
        // Only full, out-of-area and private records get Inbound, Outbound or Ended; the alternate
        // layout and unrecognised or version records are Unchanged.
        EXPECT_EQ(callColour(r), c.colour);
        const auto call = lineButtonCall(r);
        // A case's button of 0 means lineButtonCall gave nothing.
        EXPECT_EQ(call ? call->line : 0, c.button);
        if (call) {
            EXPECT_EQ(call->number, QLatin1String(c.number));
        }
    }
}

TEST(CallerIdRecords, VersionReplySettings)
{
    struct Case {
        const char* what;
        QByteArray record;
        bool recognised;
        const char* version;
        const char* lines;
        QList<int> on;        // boxes on
        QList<int> disabled;  // boxes not offered
    };
    // The second reply flips the case of every letter in the first, and the boxes on are
    // different. "settings begin before the record" is refused because the 13 characters before
    // "=" would reach in front of the V.
    const Case cases[] = {
        {"as sent", kVersion, true, "2.1", "01-04", {1, 3, 4, 5, 6, 8, 10}, {7}},
        {"the other way round", "V3.0 EcxUDaSoBkt  =01-08  /L:02", true, "3.0", "01-08", {2, 7, 9, 11}, {10}},
        {"noise in front", "=/x:" + kVersion, true, "2.1", "01-04", {1, 3, 4, 5, 6, 8, 10}, {7}},
        {"settings begin before the record", "V2.1=01-04  /L:01", false, "", "", {}, {10}},
        {"\"/\" before the \"=\"", "V2.1 eCXudAsObKT/ =01-04L:01", false, "", "", {}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallRecord r = parseRecord(recordText(c.record));
        ASSERT_EQ(r.layout, c.recognised ? Layout::Version : Layout::Unrecognised) << describe(r);
        EXPECT_EQ(r.version, QLatin1String(c.version));
        EXPECT_EQ(r.lines, QLatin1String(c.lines));
        for (int box = 1; box <= kSettingCount; ++box) {
            // Boxes are numbered from 1, while settings is indexed from 0.
            EXPECT_EQ(r.settings[box - 1], c.on.contains(box)) << "box " << box;
            EXPECT_EQ(settingEnabled(r.settings, box), !c.disabled.contains(box)) << "box " << box;
        }
        // An unrecognised reply has no letters of its own to compare with.
        if (!c.recognised) continue;
        // The letters that set each box as it is now are the reply's own.
        QString letters;
        // settingLetter gives the letter that would set a box to its present state; joined over
        // all boxes, these letters must give back the reply's own string.
        for (int box = 1; box <= kSettingCount; ++box) letters += settingLetter(box, r.settings[box - 1]);
        // The letters end two spaces before the "=": in kVersion the "=" is at 18, so they start
        // at 5, just after "V2.1 ".
        const qsizetype equals = c.record.lastIndexOf('=');
        EXPECT_EQ(letters, QString::fromLatin1(c.record.mid(equals - 13, kSettingCount)));
    }
}

TEST(CallerIdRecords, SplitterHandsOutEachLineOnce)
{
    const QByteArray xs(1000, 'x');
    const QByteArray ys(600, 'y');
    struct Case {
        const char* what;
        QList<QByteArray> writes;
        QList<QByteArray> lines;
        qsizetype noise;
        QByteArray pending;
    };
    // The 1,500 z's keep their last 1,024 pending and send 476 to noise. A lone CR or LF ends
    // nothing; only CR LF does. The record after 1,600 x's and y's is handed out as the last
    // kPendingLimit bytes of everything, and the rest is counted as noise.
    const Case cases[] = {
        {"one record in three writes",
         {kFull.first(20), kFull.sliced(20, 30), kFull.sliced(50) + kCrLf},
         {kFull + kCrLf},
         0,
         {}},
        {"two records in one write", {kFull + kCrLf + kOutbound + kCrLf}, {kFull + kCrLf, kOutbound + kCrLf}, 0, {}},
        {"CR and LF in separate writes", {kFull + "\r", "\n" + kEnded.first(5)}, {kFull + kCrLf}, 0, kEnded.first(5)},
        {"a lone CR or LF ends nothing", {"ab\ncd\r", "ef\n\r"}, {}, 0, "ab\ncd\ref\n\r"},
        {"1,500 characters without a line end", {QByteArray(1500, 'z')}, {}, 476, QByteArray(1024, 'z')},
        {"a record after more than fits",
         {xs, ys, kFull + kCrLf},
         {QByteArray(xs + ys + kFull + kCrLf).right(kPendingLimit)},
         xs.size() + ys.size() + kFull.size() + 2 - kPendingLimit,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordSplitter splitter;
        QList<QByteArray> lines;
        QByteArray noise;
        for (const QByteArray& w : c.writes) {
            const auto out = splitter.feed(w);
            for (const QByteArray& line : out.lines) lines << line;
            noise += out.noise;
            // The limit must hold after every single feed, not only at the end.
            EXPECT_LE(splitter.pending().size(), kPendingLimit);
        }
        EXPECT_EQ(lines, c.lines);
        // Only the amount of noise is compared, not its bytes.
        EXPECT_EQ(noise.size(), c.noise);
        EXPECT_EQ(splitter.pending(), c.pending);
    }
}

// Random bytes, mutated records and whole records, cut at random points: the
// splitter keeps within its limit and does not depend on the cuts, no field is
// wider than its layout, only inbound starts of lines 1 to 8 reach a button,
// and a record after all that is read as if it came alone.
TEST(CallerIdRecords, FuzzedSerialText)
{
    // A fixed seed makes every round repeatable; the traced round number says which round to
    // replay.
    std::mt19937 rng(20261214);
    // below(n) gives a value from 0 to n − 1.
    const auto below = [&](int n) { return int(rng() % unsigned(n)); };
    const QByteArray records[] = {kFull,    kOutbound,  kEnded,   kOutOfArea,           kOutOfAreaNumber,
                                  kPrivate, kAlternate, kVersion, withLine(kFull, "09")};
    // A third of the random bytes come from these characters, the ones the cases above show
    // affecting splitting or parsing, so that they turn up far more often than they would by
    // chance.
    const QByteArray marks = "\r\n$?#/:= IS";
    const auto randomByte = [&]() -> char {
        return below(3) == 0 ? marks.at(below(int(marks.size()))) : char(below(256));
    };
    // Zero to three edits: overwrite a byte, insert one, remove one to three, or insert a CR LF;
    // at can equal the size, so inserts can also append.
    const auto mutate = [&](QByteArray r) {
        for (int n = below(4); n > 0; --n) {
            const int at = below(int(r.size()) + 1);
            switch (below(4)) {
            case 0:
                if (at < r.size()) r[at] = randomByte();
                break;
            case 1: r.insert(at, randomByte()); break;
            case 2:
                if (at < r.size()) r.remove(at, 1 + below(3));
                break;
            default: r.insert(at, kCrLf); break;
            }
        }
        return r;
    };

    for (int round = 0; round < 10000; ++round) {
        SCOPED_TRACE(round);
        QByteArray stream;
        // One to six pieces: up to 399 random bytes, a mutated record or a whole one, each
        // followed by CR LF half of the time.
        for (int piece = 1 + below(6); piece > 0; --piece) {
            switch (below(3)) {
            case 0:
                for (int n = below(400); n > 0; --n) stream += randomByte();
                break;
            case 1: stream += mutate(records[below(std::size(records))]); break;
            default: stream += records[below(std::size(records))]; break;
            }
            if (below(2) == 0) stream += kCrLf;
        }

        RecordSplitter cut;
        RecordSplitter whole;
        std::vector<QByteArray> lines;
        QByteArray noise;
        for (qsizetype from = 0; from < stream.size();) {
            // Chunks of 1 to 80 bytes; min keeps the last chunk inside the stream.
            const qsizetype n = std::min<qsizetype>(1 + below(80), stream.size() - from);
            const auto out = cut.feed(stream.sliced(from, n));
            from += n;
            lines.insert(lines.end(), out.lines.begin(), out.lines.end());
            noise += out.noise;
            ASSERT_LE(cut.pending().size(), kPendingLimit);
        }
        // Feeding the same stream in one piece must give the same lines, noise and pending text,
        // so where the stream is cut makes no difference.
        const auto once = whole.feed(stream);
        ASSERT_EQ(lines, once.lines);
        ASSERT_EQ(noise, once.noise);
        ASSERT_EQ(cut.pending(), whole.pending());
        // Every byte of the stream ends up in exactly one of the noise, the pending text or a
        // line.
        qsizetype total = noise.size() + cut.pending().size();
        for (const QByteArray& line : lines) total += line.size();
        ASSERT_EQ(total, stream.size());

        for (const QByteArray& line : lines) {
            const QString broken = test::brokenRecordProperty(line);
            EXPECT_TRUE(broken.isEmpty()) << broken.toStdString() << " in " << line.toStdString() << " read as "
                                          << describe(parseRecord(recordText(line)));
        }

        // Whatever came before, the next complete record is read whole.
        const QByteArray next = records[below(std::size(records))];
        // The pending text is at most the limit and fields are read from the end, so old bytes
        // left in front of this record cannot change what is read from it.
        const auto out = cut.feed(QByteArray(next + kCrLf));
        ASSERT_FALSE(out.lines.empty());
        // The whole CallRecord is compared, so every field, the layout and the settings must match
        // the record read on its own.
        EXPECT_EQ(parseRecord(recordText(out.lines.back())), parseRecord(recordText(next)));
        EXPECT_TRUE(cut.pending().isEmpty());
    }
}

}  // namespace
