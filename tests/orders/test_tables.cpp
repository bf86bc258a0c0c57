// The seating chart's data: the rooms offered and the one shown first, a
// room's places, the busy marks that open checks give the current room, and
// table pictures found whatever the case of their file names.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "orders/service/tables.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

class TablesDb : public tamzo::test::EngineTest {
protected:
    struct RoomRow {
        const char* caption;
        int position;
        bool disabled;
        bool isDefault;
        const char* chart;
    };
    static void addRooms(db::Database& db, std::initializer_list<RoomRow> rooms)
    {
        for (const RoomRow& r : rooms)
            ASSERT_TRUE(db.insert(s("TABLE_ROOMS"), {{s("Caption"), s(r.caption)},
                                                     {s("POSITION"), r.position},
                                                     {s("DISABLED"), r.disabled},
                                                     {s("Default"), r.isDefault},
                                                     {s("TABLE_NAME"), s(r.chart)}})
                            .ok());
    }
    // Every chart gets its 72 rows; the given places carry captions (a table
    // with four seats, caption shown), the others none.
    using Captions = std::map<int, const char*>;
    static void addCharts(db::Database& db, const std::map<char, Captions>& charts)
    {
        ASSERT_TRUE(db.transaction([&](db::Database& d) {
                          for (const char letter : {'A', 'B', 'C', 'D', 'E'}) {
                              const auto chart = charts.find(letter);
                              for (int id = 1; id <= kTablePlaces; ++id) {
                                  QVariant caption;
                                  if (chart != charts.end()) {
                                      const auto c = chart->second.find(id);
                                      if (c != chart->second.end()) caption = s(c->second);
                                  }
                                  const bool table = caption.isValid();
                                  if (!d.insert(s("TABLE_CHART_") + QLatin1Char(letter),
                                                {{s("TABLE_ID"), id},
                                                 {s("TABLE_CAPTION"), caption},
                                                 {s("show_caption"), table},
                                                 {s("IMAGE_ONLY"), false},
                                                 {s("GUESTS"), table ? 4 : 0},
                                                 {s("Visible"), table},
                                                 {s("TABLE_IMAGE"), table ? QVariant(s("Round4")) : QVariant()}})
                                           .ok())
                                      return false;
                              }
                          }
                          return true;
                      }).ok);
    }
    static void addCheck(db::Database& db, const QVariant& table, bool closed)
    {
        test::CheckBuilder(db).table(table).closed(closed).guests(2).store();
    }
    static ChartCaptions captionsOf(db::Database& db, const char* chart)
    {
        const auto places = loadChart(db, s(chart));
        EXPECT_TRUE(places) << chart;
        return places ? chartCaptions(*places) : ChartCaptions{};
    }
};

TEST_P(TablesDb, RoomsAreTheFirstFiveEnabledByPositionAndTheLastDefaultIsShownFirst)
{
    auto& db = this->db();
    EXPECT_TRUE(loadRooms(db).rooms.empty());

    // Inserted out of order: POSITION decides.
    addRooms(db, {{"Patio", 2, false, true, "TABLE_CHART_B"},
                  {"Main", 1, false, false, "TABLE_CHART_A"},
                  {"Closed", 3, true, true, "TABLE_CHART_C"},
                  {"Lounge", 4, false, true, "TABLE_CHART_C"},
                  {"Deck", 5, false, false, "TABLE_CHART_D"},
                  {"Garden", 6, false, false, "TABLE_CHART_E"},
                  {"Cellar", 7, false, true, "TABLE_CHART_E"}});
    const RoomList list = loadRooms(db);
    QStringList captions;
    for (const Room& r : list.rooms) captions << r.caption;
    EXPECT_EQ(captions, (QStringList{s("Main"), s("Patio"), s("Lounge"), s("Deck"), s("Garden")}));
    EXPECT_EQ(list.rooms[2].tableName, s("TABLE_CHART_C"));
    // Patio and Lounge are defaults (the disabled room and the sixth do not count): Lounge wins.
    EXPECT_EQ(list.defaultRoom, 2);

    ASSERT_TRUE(db.exec(s("UPDATE TABLE_ROOMS SET ") + db.quote(s("default")) + s(" = FALSE")).ok());
    EXPECT_EQ(loadRooms(db).defaultRoom, 0);
}

TEST_P(TablesDb, AChartGivesEachPlaceItsCaptionSeatsPictureAndWhetherItCanBeChosen)
{
    auto& db = this->db();
    const auto add = [&](int id, const QVariant& caption, bool showCaption, bool imageOnly, const QVariant& guests,
                         bool visible, const QVariant& image) {
        ASSERT_TRUE(db.insert(s("TABLE_CHART_B"), {{s("TABLE_ID"), id},
                                                   {s("TABLE_CAPTION"), caption},
                                                   {s("show_caption"), showCaption},
                                                   {s("IMAGE_ONLY"), imageOnly},
                                                   {s("GUESTS"), guests},
                                                   {s("Visible"), visible},
                                                   {s("TABLE_IMAGE"), image}})
                        .ok());
    };
    add(9, s("12"), false, false, 6, true, s("Rect6"));  // caption not shown, still the table's text
    add(2, s("Bob's"), true, false, 2, true, s("Round2"));
    add(4, QVariant(), false, true, QVariant(), true, s("Plant"));  // a decoration
    add(5, s("X"), true, false, 4, false, QVariant());              // not in use
    add(80, s("Out"), true, false, 4, true, QVariant());            // no such place

    const auto places = loadChart(db, s("table_chart_b"));  // names compare without regard to case
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), 4u);
    const TablePlace& bob = (*places)[0];
    EXPECT_EQ(bob.id, 2);
    EXPECT_EQ(bob.shownCaption(), s("Bob's"));
    EXPECT_EQ(bob.guests, 2);
    const TablePlace& plant = (*places)[1];
    EXPECT_TRUE(plant.imageOnly);
    EXPECT_TRUE(plant.caption.isEmpty());
    EXPECT_EQ(plant.guests, 0);
    EXPECT_FALSE((*places)[2].visible);
    const TablePlace& hidden = (*places)[3];
    EXPECT_EQ(hidden.id, 9);
    EXPECT_EQ(hidden.shownCaption(), QString());
    EXPECT_EQ(hidden.caption, s("12"));
    EXPECT_EQ(hidden.image, s("Rect6"));

    const ChartCaptions captions = chartCaptions(*places);
    EXPECT_EQ(captions[8], s("12"));
    EXPECT_EQ(captions[1], s("Bob's"));
    EXPECT_TRUE(captions[0].isEmpty());  // no row for place 1

    // Only the five chart tables are read.
    for (const char* name : {"TABLE_ROOMS", "TABLE_CHART_F", "", "TABLE_CHART_A; DELETE FROM TABLE_CHART_B"})
        EXPECT_FALSE(loadChart(db, s(name))) << name;
    EXPECT_EQ(loadChart(db, s("TABLE_CHART_B"))->size(), 4u);
}

TEST_P(TablesDb, OpenChecksMarkTheirTableOnlyInTheRoomThatHasItAtItsPlace)
{
    auto& db = this->db();
    // Room A has table 12 at place 7; room B has other tables there. Charts C
    // to E have a table "P1" at place 3 and "Bar 1" at place 20.
    addCharts(db, {{'A', {{7, "12"}, {8, "14"}, {9, "Bob's"}, {30, ""}}},
                   {'B', {{7, "P7"}, {8, "P8"}, {10, "14"}}},
                   {'C', {{3, "P1"}, {20, "Bar 1"}}}});
    addCheck(db, s("12"), false);
    addCheck(db, s("12"), false);     // a second check on the same table
    addCheck(db, s("P8"), true);      // settled: no mark
    addCheck(db, s("Bob's"), false);  // quoted text
    addCheck(db, s("14"), false);     // first found at place 8 (room A), so room B's 14 is not marked
    addCheck(db, s("p1"), false);     // texts compare without regard to case
    addCheck(db, s(""), false);       // quick serve: no table, marks nothing (place 30 has an empty caption)
    addCheck(db, QVariant(), false);
    addCheck(db, s("Nowhere"), false);

    EXPECT_EQ(tablePlaceOf(db, s("12")), 7);
    EXPECT_EQ(tablePlaceOf(db, s("14")), 8);
    EXPECT_EQ(tablePlaceOf(db, s("Bar 1")), 20);
    EXPECT_EQ(tablePlaceOf(db, s("Nowhere")), 0);
    EXPECT_EQ(openCheckTables(db), (QStringList{s("12"), s("Bob's"), s("14"), s("p1"), s("Nowhere")}));

    EXPECT_EQ(busyPlaces(db, captionsOf(db, "TABLE_CHART_A")), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(busyPlaces(db, captionsOf(db, "TABLE_CHART_B")), std::vector<int>{});
    EXPECT_EQ(busyPlaces(db, captionsOf(db, "TABLE_CHART_C")), std::vector<int>{3});

    // Settling the checks on 12 clears its mark.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE WHERE TABLE_STRING = ?"), {s("12")}).ok());
    EXPECT_EQ(busyPlaces(db, captionsOf(db, "TABLE_CHART_A")), (std::vector<int>{8, 9}));
}

TEST_P(TablesDb, APlaceMissingFromOneChartIsNeverMarked)
{
    auto& db = this->db();
    addCharts(db, {{'A', {{5, "5"}, {6, "6"}}}});
    ASSERT_TRUE(db.exec(s("DELETE FROM TABLE_CHART_E WHERE TABLE_ID = 5")).ok());
    addCheck(db, s("5"), false);
    addCheck(db, s("6"), false);
    EXPECT_EQ(tablePlaceOf(db, s("5")), 0);
    EXPECT_EQ(busyPlaces(db, captionsOf(db, "TABLE_CHART_A")), std::vector<int>{6});
}

INSTANTIATE_TEST_SUITE_P(Engines, TablesDb, tamzo::test::kEngines, tamzo::test::engineName);

TEST(TablePictures, NamesAreFoundWithoutRegardToCase)
{
    QTemporaryDir images;
    ASSERT_TRUE(QDir(images.path()).mkpath(s("Rooms")));
    const QDir rooms(images.filePath(s("Rooms")));
    for (const char* file : {"booth4.BMP", "Round2.bmp", "Plant.png", "notes.txt"}) {
        QFile f(rooms.filePath(s(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(images.path()).mkpath(s("Rooms/Sub.bmp")));
    const TablePictures pictures(images.path());
    const struct {
        const char* name;
        const char* file;  // nullptr: no picture
    } cases[] = {
        {"Booth4", "booth4.BMP"},
        {"BOOTH4", "booth4.BMP"},
        {"round2", "Round2.bmp"},
        {"Round2", "Round2.bmp"},
        {"Plant", nullptr},  // only a .png
        {"Blank Image", nullptr},
        {"", nullptr},
        {"Sub", nullptr},  // a folder is no picture
        {"../Rooms/Round2", nullptr},
    };
    for (const auto& c : cases) {
        const QString path = pictures.path(s(c.name));
        if (c.file)
            EXPECT_EQ(path, rooms.filePath(s(c.file))) << c.name;
        else
            EXPECT_TRUE(path.isEmpty()) << c.name << " gave " << path.toStdString();
    }
    EXPECT_TRUE(TablePictures(QString()).path(s("Round2")).isEmpty());
    EXPECT_TRUE(TablePictures(images.filePath(s("missing"))).path(s("Round2")).isEmpty());
}

}  // namespace
