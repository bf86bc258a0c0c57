#pragma once
// The rooms and tables of the seating chart without its widgets: the rooms a
// dine-in order can start in, the 72 places of a room's chart with their
// captions, seat counts and pictures, and which places carry an open check.
// Everything is read at the moment it is asked for; nothing is kept here.

#include "core/db/database.h"

#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tamzo::orders {

inline constexpr int kTablePlaces = 72;  // places 1 to 72 of every chart
inline constexpr int kRoomButtons = 5;   // at most five rooms are offered

// ---- rooms ------------------------------------------------------------------

struct Room {
    QString caption;    // TABLE_ROOMS.Caption
    QString tableName;  // TABLE_ROOMS.TABLE_NAME: the room's chart table
    bool isDefault = false;
};

struct RoomList {
    std::vector<Room> rooms;  // the enabled rooms by POSITION, five at most
    // The room shown first (index into rooms): the last default room in
    // POSITION order, the first room when none is the default.
    int defaultRoom = 0;
};

// The enabled rooms of TABLE_ROOMS in POSITION order, the first five of them.
RoomList loadRooms(db::Database& db);

// ---- a room's chart ---------------------------------------------------------

struct TablePlace {
    int id = 0;       // TABLE_ID, 1 to 72
    QString caption;  // TABLE_CAPTION; empty when null
    bool showCaption = false;
    bool imageOnly = false;  // a decoration (a plant, a pillar) that cannot be chosen
    int guests = 0;          // the seats: the guest count a chosen table starts with
    bool visible = false;
    QString image;  // TABLE_IMAGE: a picture name without extension

    // What the place shows on its button: the caption only when show_caption.
    QString shownCaption() const { return showCaption ? caption : QString(); }
};

// The rows of a chart table (TABLE_CHART_A … TABLE_CHART_E) in TABLE_ID order,
// rows outside 1 to 72 left out. nullopt when the name is not a chart table or
// the table cannot be read: the room then shows no places.
std::optional<std::vector<TablePlace>> loadChart(db::Database& db, const QString& chartTable);

// The captions of a chart by place: entry n - 1 holds place n's caption (shown
// or not), empty for a place the chart has no row for. Choosing place n makes
// this caption the check's table.
using ChartCaptions = std::array<QString, kTablePlaces>;
ChartCaptions chartCaptions(const std::vector<TablePlace>& places);

// ---- busy tables ------------------------------------------------------------

// The table texts (TABLE_STRING) of the open checks, each text once, blank
// texts left out (an order without a table marks nothing).
QStringList openCheckTables(db::Database& db);

// The place of a table text: the first TABLE_ID, in ascending order, at which
// any of the five charts has that caption, counting only places that all five
// charts have. 0 when there is none.
int tablePlaceOf(db::Database& db, const QString& tableText);

// The places of the current chart to mark busy: place n is marked when an open
// check's table text T has its place at n and the current chart's caption at
// n is T (so a check at a table of another room marks nothing here). Ascending.
std::vector<int> busyPlaces(db::Database& db, const ChartCaptions& currentChart);

// ---- pictures ---------------------------------------------------------------

// The table pictures of the room-image folder (<images>/ROOMS/<name>.bmp).
// Names are compared without regard to case, the folder's and the extension's
// included, so pictures copied from another system are found as they are.
class TablePictures {
public:
    // imagesFolder: the program's picture folder (the one that holds ROOMS).
    explicit TablePictures(const QString& imagesFolder);
    // The file of a picture name, or empty when there is none (an empty name,
    // "Blank Image", a file that does not exist).
    QString path(const QString& imageName) const;

private:
    QDir rooms_;
    QHash<QString, QString> files_;  // lower-case file name -> file name
};

}  // namespace tamzo::orders
