/*
 * Reads the seating chart from the database and the picture folder from disk: the enabled rooms, a
 * room's chart rows and their captions by place, the tables of open checks, and where table
 * pictures lie. busyPlaces ties the database parts together: openCheckTables gives each open
 * check's table text, tablePlaceOf finds that text's place across the five charts joined on
 * TABLE_ID, and the place is marked only when the current chart's caption there matches.
 * TablePictures lists the ROOMS folder once at construction, and path answers from that listing.
 */
#include "orders/service/tables.h"

#include "schema/schema.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <set>

namespace tamzo::orders {

namespace tables_detail {

// One chart table per letter; tablePlaceOf joins all five, in this order.
constexpr QStringView kChartLetters = u"ABCDE";

QString chartName(QChar letter)
{
    return QStringLiteral("TABLE_CHART_") + letter;
}

}  // namespace tables_detail

RoomList loadRooms(db::Database& db)
{
    RoomList out;
    // A room whose DISABLED was never set counts as enabled.
    const db::Result rows =
        db.query(QStringLiteral("SELECT Caption, TABLE_NAME, ") + db.quote(QStringLiteral("default")) +
                 QStringLiteral(" AS IS_DEFAULT FROM TABLE_ROOMS WHERE COALESCE(DISABLED, FALSE) = FALSE "
                                "ORDER BY POSITION, ROOM_ID"));
    // A failed query gives no rooms and defaultRoom 0.
    if (!rows.ok()) return out;
    for (const db::Row& row : rows.rows) {
        // Rows after the fifth in POSITION order are never offered.
        if (static_cast<int>(out.rooms.size()) == kRoomButtons) break;
        Room room;
        room.caption = row.text(u"Caption");
        room.tableName = row.text(u"TABLE_NAME");
        room.isDefault = row.yesNo(u"IS_DEFAULT");
        // Each default overwrites the index, so with defaults at indexes 0 and 2 the room at 2 is
        // shown first.
        if (room.isDefault) out.defaultRoom = static_cast<int>(out.rooms.size());
        out.rooms.push_back(room);
    }
    return out;
}

std::optional<std::vector<TablePlace>> loadChart(db::Database& db, const QString& chartTable)
{
    // The table name is concatenated into the SQL rather than bound, so only names
    // schema::isChartTable accepts go on.
    if (!schema::isChartTable(chartTable)) return std::nullopt;
    const db::Result rows = db.query(QStringLiteral("SELECT * FROM ") + db.quote(chartTable.toUpper()) +
                                     QStringLiteral(" ORDER BY TABLE_ID ASC"));
    if (!rows.ok()) return std::nullopt;
    std::vector<TablePlace> places;
    places.reserve(rows.rows.size());
    for (const db::Row& row : rows.rows) {
        TablePlace p;
        p.id = static_cast<int>(row.integer(u"TABLE_ID"));
        // Dropping ids outside 1 to 72 keeps chartCaptions' index id - 1 inside the 72-entry
        // array.
        if (p.id < 1 || p.id > kTablePlaces) continue;
        p.caption = row.text(u"TABLE_CAPTION");
        p.showCaption = row.yesNo(u"show_caption");
        p.imageOnly = row.yesNo(u"IMAGE_ONLY");
        p.guests = static_cast<int>(row.integer(u"GUESTS"));
        p.visible = row.yesNo(u"Visible");
        p.image = row.text(u"TABLE_IMAGE");
        places.push_back(p);
    }
    return places;
}

ChartCaptions chartCaptions(const std::vector<TablePlace>& places)
{
    ChartCaptions captions;
    for (const TablePlace& p : places)
        if (p.id >= 1 && p.id <= kTablePlaces) captions[static_cast<size_t>(p.id - 1)] = p.caption;
    return captions;
}

QStringList openCheckTables(db::Database& db)
{
    QStringList out;
    const db::Result rows =
        db.query(QStringLiteral("SELECT TABLE_STRING FROM GUEST_CHECK_MASTER WHERE CLOSED = FALSE "
                                "ORDER BY CHECK_ID"));
    if (!rows.ok()) return out;
    for (const db::Row& row : rows.rows) {
        const QString table = row.text(u"TABLE_STRING");
        // A text seen before in another case is kept once, in the spelling of the lowest CHECK_ID.
        if (table.trimmed().isEmpty()) continue;
        if (!out.contains(table, Qt::CaseInsensitive)) out << table;
    }
    return out;
}

int tablePlaceOf(db::Database& db, const QString& tableText)
{
    namespace d = tables_detail;
    // Only places that every chart has count: the five charts are joined on
    // the place number, and any of them may carry the caption.
    QString sql = QStringLiteral("SELECT TABLE_CHART_A.TABLE_ID FROM TABLE_CHART_A");
    QString where;
    db::Params params;
    for (const QChar letter : d::kChartLetters) {
        const QString chart = d::chartName(letter);
        // A is the FROM table and B to E are inner-joined on TABLE_ID, so a place missing from any
        // one chart never matches.
        if (letter != u'A')
            sql += QStringLiteral(" INNER JOIN ") + chart + QStringLiteral(" ON TABLE_CHART_A.TABLE_ID = ") + chart +
                   QStringLiteral(".TABLE_ID");
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" OR ")) + chart +
                 QStringLiteral(".TABLE_CAPTION = ?");
        // One bound copy of the text per chart, five in all, one for each "?" in the OR list.
        params.emplace_back(tableText);
    }
    sql += where + QStringLiteral(" ORDER BY TABLE_CHART_A.TABLE_ID");
    const db::Result rows = db.query(sql, params);
    // 0 stands for no place; busyPlaces skips it.
    if (!rows.ok() || rows.empty()) return 0;
    const qint64 place = rows.first()->integer(u"TABLE_ID");
    return place >= 1 && place <= kTablePlaces ? static_cast<int>(place) : 0;
}

std::vector<int> busyPlaces(db::Database& db, const ChartCaptions& currentChart)
{
    std::set<int> marked;
    for (const QString& table : openCheckTables(db)) {
        const int place = tablePlaceOf(db, table);
        if (place == 0) continue;
        // Captions compare as the database compares them: without regard to case.
        if (currentChart[static_cast<size_t>(place - 1)].compare(table, Qt::CaseInsensitive) == 0) marked.insert(place);
    }
    // The set drops a place two checks share and yields the places ascending.
    return {marked.begin(), marked.end()};
}

TablePictures::TablePictures(const QString& imagesFolder)
{
    if (imagesFolder.isEmpty()) return;
    const QDir images(imagesFolder);
    // The ROOMS folder itself may be spelled in any case.
    QString roomsName;
    for (const QString& entry : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.compare(QStringLiteral("ROOMS"), Qt::CaseInsensitive) == 0) {
            roomsName = entry;
            // An exact "ROOMS" ends the search; without one, the last case variant in the listing
            // is used.
            if (entry == QStringLiteral("ROOMS")) break;
        }
    }
    if (roomsName.isEmpty()) return;
    rooms_ = QDir(images.filePath(roomsName));
    for (const QString& file : rooms_.entryList(QDir::Files | QDir::Readable)) {
        // Keys are lower-case, so a later lookup in any case finds the listed file.
        const QString key = file.toLower();
        // Two files that differ only in case: the exact spelling "Name.bmp" wins
        // when asked for, else the first in the listing.
        if (!files_.contains(key)) files_.insert(key, file);
    }
}

QString TablePictures::path(const QString& imageName) const
{
    // An empty name, or a ROOMS folder with no readable files, gives no path.
    if (imageName.isEmpty() || files_.isEmpty()) return {};
    const QString wanted = imageName + QStringLiteral(".bmp");
    // The exact spelling on disk wins over the listing; a name containing '/' skips this step.
    if (QFileInfo(rooms_.filePath(wanted)).isFile() && !wanted.contains(u'/')) return rooms_.filePath(wanted);
    const auto found = files_.constFind(wanted.toLower());
    // Files added to the folder after construction are not in the listing and are not found here.
    return found == files_.constEnd() ? QString() : rooms_.filePath(*found);
}

}  // namespace tamzo::orders
