#include "callerid/service/records.h"

#include <utility>

namespace tamzo::callerid {

namespace {

constexpr char kOnLetters[] = "ecXudASOBKt";
constexpr char kOffLetters[] = "ECxUDasobkT";

// Blanks only: the unit pads its fields with spaces.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ') ++begin;
    while (end > begin && text.at(end - 1) == u' ') --end;
    return text.sliced(begin, end - begin);
}

// How many characters follow the last `mark`; -1 without one.
qsizetype charactersAfterLast(const QString& record, QChar mark)
{
    const qsizetype at = record.lastIndexOf(mark);
    return at < 0 ? -1 : record.size() - 1 - at;
}

// The record's last `length` characters, read by position (1 = the first of
// them). The caller has checked that the record is at least that long.
class Tail {
public:
    Tail(const QString& record, qsizetype length) : record_(record), base_(record.size() - length) {}
    QString at(qsizetype position, qsizetype width) const { return record_.sliced(base_ + position - 1, width); }

private:
    const QString& record_;
    qsizetype base_;
};

// Full, out-of-area and private records share their first 47 positions; the
// name is the record's last nameWidth characters.
CallRecord readCall(const QString& record, Layout layout, qsizetype length, qsizetype nameWidth)
{
    if (record.size() < length) return {};
    const Tail tail(record, length);
    CallRecord call;
    call.layout = layout;
    call.line = tail.at(1, 2);
    call.direction = tail.at(4, 1);
    call.startEnd = tail.at(6, 1);
    call.date = tail.at(18, 5);
    call.time = tail.at(24, 5);
    call.amPm = tail.at(30, 2);
    call.number = trimBlanks(tail.at(33, 15));
    call.name = trimBlanks(record.right(nameWidth));
    return call;
}

CallRecord readAlternate(const QString& record)
{
    constexpr qsizetype kLength = 70;
    if (record.size() < kLength) return {};
    const Tail tail(record, kLength);
    CallRecord call;
    call.layout = Layout::Alternate;
    call.line = tail.at(1, 2);
    call.date = tail.at(8, 5);
    call.time = tail.at(18, 5);
    call.amPm = tail.at(24, 2);
    call.number = trimBlanks(tail.at(33, 15));
    call.direction = tail.at(50, 1);
    call.name = trimBlanks(tail.at(55, 15));
    return call;
}

// "V2.1 eCXudAsObKT  =01-04  /L:01": the version begins 17 before the "=",
// the eleven settings end 3 before it, the monitored lines run from after it
// to 3 before the "/". Read from the end (the last "/", the last "=" before
// it), so noise in front of the reply does not matter.
CallRecord readVersion(const QString& record)
{
    const qsizetype slash = record.lastIndexOf(u'/');
    if (slash < 0) return {};
    const qsizetype equals = record.lastIndexOf(u'=', slash);
    if (equals < 17 || slash - equals - 3 < 0) return {};
    CallRecord reply;
    reply.layout = Layout::Version;
    reply.direction = QStringLiteral("V");
    reply.version = record.sliced(equals - 17, 3);
    reply.lines = record.sliced(equals + 1, slash - equals - 3);
    for (int k = 0; k < kSettingCount; ++k) {
        reply.settings[k] = record.at(equals - 13 + k) == QLatin1Char(kOnLetters[k]);
    }
    return reply;
}

}  // namespace

RecordSplitter::Output RecordSplitter::feed(QByteArrayView bytes)
{
    // Piece by piece up to each LF: the text kept is always the last
    // kPendingLimit characters since the previous line, however the bytes
    // were cut.
    Output out;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', from);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        pending_.append(bytes.sliced(from, end - from));
        from = end;
        if (pending_.size() > kPendingLimit) {
            const qsizetype excess = pending_.size() - kPendingLimit;
            out.noise.append(pending_.first(excess));
            pending_.remove(0, excess);
        }
        if (pending_.endsWith("\r\n")) out.lines.push_back(std::exchange(pending_, QByteArray()));
    }
    return out;
}

QString recordText(QByteArrayView line)
{
    if (line.endsWith("\r\n")) line.chop(2);
    QString text = QString::fromLatin1(line);
    text.remove(u'$');
    text.remove(u'?');
    text.remove(u'#');
    return text;
}

QString CallRecord::shownTime() const
{
    return time + u' ' + amPm;
}

CallRecord parseRecord(const QString& record)
{
    // The first test that holds chooses the layout.
    if (charactersAfterLast(record, u':') == 2) return readVersion(record);
    const qsizetype afterSlash = charactersAfterLast(record, u'/');
    if (afterSlash == 42) return readCall(record, Layout::Full, 62, 15);
    if (record.endsWith(u"OUT-OF-AREA") && afterSlash == 38) return readCall(record, Layout::OutOfArea, 58, 14);
    if (record.endsWith(u"PRIVATE") && afterSlash == 34) return readCall(record, Layout::Private, 54, 10);
    if (charactersAfterLast(record, u':') == 50) return readAlternate(record);
    return {};
}

CallColour callColour(const CallRecord& record)
{
    if (record.startEnd == u"E") return CallColour::Ended;
    if (record.startEnd != u"S") return CallColour::Unchanged;
    if (record.direction == u"I") return CallColour::Inbound;
    if (record.direction == u"O") return CallColour::Outbound;
    return CallColour::Unchanged;
}

std::optional<LineCall> lineButtonCall(const CallRecord& record)
{
    switch (record.layout) {
    case Layout::Full:
    case Layout::OutOfArea:
    case Layout::Private: break;
    default: return std::nullopt;
    }
    if (record.direction != u"I" || record.startEnd != u"S") return std::nullopt;
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (record.line.size() != 2 || !digit(record.line.at(0)) || !digit(record.line.at(1))) return std::nullopt;
    const int line = record.line.toInt();
    if (line < 1 || line > 8) return std::nullopt;
    const QString number = record.number.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (number.isEmpty()) return std::nullopt;
    return LineCall{line, number};
}

QChar settingLetter(int box, bool on)
{
    if (box < 1 || box > kSettingCount) return {};
    return QLatin1Char(on ? kOnLetters[box - 1] : kOffLetters[box - 1]);
}

bool settingEnabled(const std::array<bool, kSettingCount>& settings, int box)
{
    if (box == 10) return settings[3];
    if (box == 7) return !settings[5];
    return box >= 1 && box <= kSettingCount;
}

}  // namespace tamzo::callerid
