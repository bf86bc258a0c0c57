#pragma once
// The properties every line the caller-ID splitter hands out keeps, whatever
// the unit sent: it ends in its only CR LF and fits the splitter's limit; no
// field is wider than its layout or holds text that is not in the record;
// nothing is read from outside the record; an unrecognised record has no
// fields; only the start of an inbound call on lines 1 to 8 with a number
// reaches a line button, checked on the text itself. Shared by the seeded
// fuzz test and the fuzz target.

#include "callerid/service/records.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tamzo::callerid::test {

inline qsizetype layoutLength(Layout layout)
{
    switch (layout) {
    case Layout::Full: return 62;
    case Layout::OutOfArea: return 58;
    case Layout::Private: return 54;
    case Layout::Alternate: return 70;
    default: return 0;
    }
}

// The first property the line breaks, described; empty when all hold.
inline QString brokenRecordProperty(const QByteArray& line)
{
    if (line.size() > kPendingLimit) return QStringLiteral("a line longer than the limit");
    if (line.indexOf("\r\n") != line.size() - 2) return QStringLiteral("a line not ended by its only CR LF");
    const QString text = recordText(line);
    const CallRecord r = parseRecord(text);
    const struct {
        const QString& field;
        qsizetype width;
        const char* name;
    } widths[] = {{r.line, 2, "line"},      {r.direction, 1, "direction"}, {r.startEnd, 1, "start/end"},
                  {r.date, 5, "date"},      {r.time, 5, "time"},           {r.amPm, 2, "AM/PM"},
                  {r.number, 15, "number"}, {r.name, 15, "name"}};
    for (const auto& w : widths)
        if (w.field.size() > w.width)
            return QStringLiteral("the %1 is wider than %2").arg(QLatin1String(w.name)).arg(w.width);
    if (text.size() < layoutLength(r.layout)) return QStringLiteral("a record shorter than its layout was read");
    const QString direction = r.layout == Layout::Version ? QString() : r.direction;
    for (const QString& field : {r.line, direction, r.date, r.time, r.amPm, r.number, r.name, r.version, r.lines})
        if (!text.contains(field)) return QStringLiteral("the field \"%1\" is not in the record").arg(field);
    if (r.layout == Layout::Unrecognised && !(r == CallRecord()))
        return QStringLiteral("an unrecognised record has fields");
    if (r.layout == Layout::Version && r.version.size() != 3)
        return QStringLiteral("a version that is not 3 characters");
    if (const auto call = lineButtonCall(r)) {
        if (r.layout != Layout::Full && r.layout != Layout::OutOfArea && r.layout != Layout::Private)
            return QStringLiteral("a button call from a layout without start and direction");
        const QString tail = text.right(layoutLength(r.layout));
        if (tail.at(3) != u'I' || tail.at(5) != u'S')
            return QStringLiteral("a button call that is not an inbound start");
        if (call->line != tail.left(2).toInt() || call->line < 1 || call->line > 8)
            return QStringLiteral("a button call on line %1").arg(call->line);
        if (call->number.isEmpty() || call->number.contains(u' ') || !tail.mid(32, 15).contains(call->number))
            return QStringLiteral("a button call with the number \"%1\"").arg(call->number);
    }
    return {};
}

}  // namespace tamzo::callerid::test
