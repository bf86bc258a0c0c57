#pragma once
// The caller-ID unit's records. The unit sends text lines, each ending in
// CR LF: call records in one of four fixed layouts and its reply to "V"
// (version, monitored lines, the eleven settings). The text arrives in pieces
// of any size; RecordSplitter hands out each complete line alone, in order.
// parseRecord reads a line's fields by their distance from its end, so noise
// or a leading "$" in front of a record does not move them, and it never reads
// outside the text: a record shorter than its layout is unrecognised.
// lineButtonCall says which calls put their number on an order screen's line
// button. No widgets, no I/O: the caller-ID window and the order screens use
// these.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QChar>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

namespace tamzo::callerid {

// The most text kept while no CR LF has come (a line's CR LF included).
inline constexpr qsizetype kPendingLimit = 1024;

// Cuts the unit's text into lines. What arrives is kept until a CR LF ends a
// line; each line is handed out alone, CR LF included, in order of arrival.
// Without a CR LF at most kPendingLimit characters are kept: the oldest are
// dropped as noise, so a record that follows garbage is still whole. The
// result does not depend on how the text was cut into pieces.
class RecordSplitter {
public:
    struct Output {
        std::vector<QByteArray> lines;  // complete lines, each ending in CR LF, oldest first
        QByteArray noise;               // characters dropped because they did not fit
    };

    Output feed(QByteArrayView bytes);
    // The text of the line not yet complete.
    const QByteArray& pending() const { return pending_; }

private:
    QByteArray pending_;
};

// A line as a record: without its final CR LF and with every "$", "?" and "#"
// removed (the unit's leading "$", its marks for unknown characters).
QString recordText(QByteArrayView line);

enum class Layout {
    Unrecognised,  // every field empty
    Version,       // the reply to "V"
    Full,          // 62 characters: number and a 15-character name
    OutOfArea,     // 58 characters, ending "OUT-OF-AREA"
    Private,       // 54 characters, ending "PRIVATE"
    Alternate,     // 70 characters, no start/end field
};

inline constexpr int kSettingCount = 11;

// One record's fields, trimmed of blanks where they are shown trimmed.
struct CallRecord {
    Layout layout = Layout::Unrecognised;
    QString line;       // two digits
    QString direction;  // "I" inbound, "O" outbound; "V" for a version reply
    QString startEnd;   // "S" call start, "E" call end; empty in the alternate layout
    QString date;       // 5 characters, "03/05"
    QString time;       // 5 characters, "06:32"
    QString amPm;       // "AM" or "PM"
    QString number;     // up to 15 characters, as the unit sent it
    QString name;       // up to 15 characters; "OUT-OF-AREA" or "PRIVATE" in those layouts

    // The version reply.
    QString version;                             // "2.1"
    QString lines;                               // monitored lines, "01-04"
    std::array<bool, kSettingCount> settings{};  // setting k + 1 on

    // The time as the window shows it: "06:32 PM".
    QString shownTime() const;

    bool operator==(const CallRecord&) const = default;
};

CallRecord parseRecord(const QString& record);

// The colour of the window's call fields after a record.
enum class CallColour {
    Unchanged,  // version reply, unrecognised, alternate layout, anything else
    Inbound,    // an inbound call started: blue
    Outbound,   // an outbound call started: green
    Ended,      // a call ended: grey
};
CallColour callColour(const CallRecord& record);

// A number for an order screen's line button.
struct LineCall {
    int line = 0;  // 1 to 8
    QString number;
};
// Only the start of an inbound call on lines 1 to 8 that carries a number
// reaches a line button; the number is its first blank-separated piece.
std::optional<LineCall> lineButtonCall(const CallRecord& record);

// The letter that turns setting box (1 to 11) on or off at the unit.
QChar settingLetter(int box, bool on);
// Box 10 is offered only while box 4 is on, box 7 only while box 6 is off.
bool settingEnabled(const std::array<bool, kSettingCount>& settings, int box);

}  // namespace tamzo::callerid
