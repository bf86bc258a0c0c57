// The seating chart on the demo restaurant: the rooms and the default room,
// the places of a room with their captions and pictures, choosing a table,
// decorations, busy marks from open checks, reload, cancel and the bar tab
// button; and the guest count.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "core/context.h"
#include "orders/seatingchart.h"
#include "resources/pictures.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// A control by its name, or by its name and number (name_n).
template <class T = ui::TouchButton>
T* control(const QWidget& root, const char* name)
{
    return test::control<T>(root, name);
}
template <class T = ui::TouchButton>
T* numbered(const QWidget& root, const char* name, int n)
{
    return test::control<T>(root, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(n).toLatin1().constData());
}

class SeatingChartTest : public tamzo::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        writePictures();
    }
    QTemporaryDir images;

    // The room pictures as another system may have spelled them: the folder
    // and some files in other cases; Round4 is missing.
    void writePictures()
    {
        ASSERT_TRUE(QDir(images.path()).mkpath(s("rooms")));
        const QDir rooms(images.filePath(s("rooms")));
        for (const char* name : {"Booth4", "Booth6", "Round2", "Square4", "Rect6", "Rect8", "Plant", "Pillar"}) {
            const QString file = QString::fromLatin1(name) == s("Booth4") ? s("booth4.BMP") : s(name) + s(".bmp");
            ASSERT_TRUE(resources::drawTablePicture(s(name)).save(rooms.filePath(file), "BMP")) << name;
        }
    }

    static TablePlaceButton* place(SeatingChart& chart, int n)
    {
        return numbered<TablePlaceButton>(chart, "imgTable", n);
    }
    static TableInUseMark* mark(SeatingChart& chart, int n)
    {
        return numbered<TableInUseMark>(chart, "picTableInUse", n);
    }
    static std::vector<int> marked(SeatingChart& chart)
    {
        std::vector<int> out;
        for (int n = 1; n <= kTablePlaces; ++n)
            if (mark(chart, n)->isVisibleTo(&chart) && mark(chart, n)->hasBusyPicture()) out.push_back(n);
        return out;
    }
    static QStringList roomCaptions(SeatingChart& chart)
    {
        QStringList out;
        for (int r = 1; r <= kRoomButtons; ++r)
            if (const ui::TouchButton* b = numbered(chart, "btnTableGroup", r); !b->isHidden())
                out << b->shownCaption();
        return out;
    }
    static void addCheck(db::Database& db, const QString& table, bool closed)
    {
        test::CheckBuilder(db).table(table).closed(closed).guests(2).store();
    }
};

TEST_P(SeatingChartTest, TheDefaultRoomIsShownWithItsTablesDecorationsAndPictures)
{
    auto& db = this->db();
    auto& context = this->context();
    SeatingChart chart(context, nullptr, images.path());
    chart.show();

    // The disabled lounge is not offered; Main Dining is the default.
    EXPECT_EQ(roomCaptions(chart), (QStringList{s("Main Dining"), s("Patio")}));
    EXPECT_EQ(chart.currentRoom(), 1);
    EXPECT_EQ(chart.currentChart(), s("TABLE_CHART_A"));
    EXPECT_EQ(numbered(chart, "btnTableGroup", 1)->normalSkin(), control(chart, "btnTableYellow")->pressedSkin());
    EXPECT_EQ(numbered(chart, "btnTableGroup", 2)->normalSkin(), control(chart, "btnTableYellow")->normalSkin());
    EXPECT_EQ(control<ui::Label>(chart, "lblRoomName")->text(), s("Main Dining"));

    int shown = 0;
    for (int n = 1; n <= kTablePlaces; ++n) shown += place(chart, n)->isVisibleTo(&chart) ? 1 : 0;
    EXPECT_EQ(shown, 26);

    const struct {
        int place;
        const char* caption;  // as shown
        bool enabled;
        bool picture;
        int designWidth;
    } cases[] = {
        {1, "1", true, true, 64},     // Booth4: the file is booth4.BMP in "rooms"
        {5, "3", true, true, 96},     // Booth6 spans one and a half places
        {57, "17", true, true, 128},  // Rect8 spans two
        {27, "8", true, false, 64},   // Round4: no such file, a plain table top
        {12, "", false, true, 64},    // a plant: drawn, not choosable
    };
    for (const auto& c : cases) {
        TablePlaceButton* b = place(chart, c.place);
        EXPECT_TRUE(b->isVisibleTo(&chart)) << c.place;
        EXPECT_EQ(b->shownCaption(), s(c.caption)) << c.place;
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.place;
        EXPECT_EQ(b->hasPicture(), c.picture) << c.place;
        EXPECT_EQ(ui::designRect(b).width(), c.designWidth) << c.place;
        EXPECT_EQ(ui::designRect(b).topLeft(), SeatingChart::placeRect(c.place).topLeft()) << c.place;
    }
    EXPECT_FALSE(place(chart, 2)->isVisibleTo(&chart));  // an unused place

    // The later of two default rooms is the one shown first.
    ASSERT_TRUE(db.exec(s("UPDATE TABLE_ROOMS SET ") + db.quote(s("default")) + s(" = TRUE")).ok());
    chart.loadRooms();
    EXPECT_EQ(chart.currentRoom(), 2);
    EXPECT_EQ(place(chart, 2)->shownCaption(), s("P1"));
}

TEST_P(SeatingChartTest, ChoosingATableGivesItsCaptionAndSeatsAndClosesTheChart)
{
    auto& db = this->db();
    auto& context = this->context();
    // Table 12 (place 35) keeps its caption off the button.
    ASSERT_TRUE(db.exec(s("UPDATE TABLE_CHART_A SET show_caption = FALSE, GUESTS = 3 WHERE TABLE_ID = 35")).ok());
    SeatingChart chart(context, nullptr, images.path());
    chart.show();
    QSignalSpy chosen(&chart, &SeatingChart::tableChosen);

    EXPECT_EQ(place(chart, 35)->shownCaption(), QString());
    QTest::mouseClick(place(chart, 35), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), s("12"));
    EXPECT_EQ(chosen.at(0).at(1).toInt(), 3);
    EXPECT_FALSE(chart.isVisible());

    // A decoration and an unused place cannot be chosen.
    chart.show();
    QTest::mouseClick(place(chart, 12), Qt::LeftButton);
    chart.chooseTable(12);
    chart.chooseTable(2);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_TRUE(chart.isVisible());

    // Another room: its tables.
    QTest::mouseClick(numbered(chart, "btnTableGroup", 2), Qt::LeftButton);
    EXPECT_EQ(chart.currentRoom(), 2);
    chart.chooseTable(56);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), s("P10"));
    EXPECT_EQ(chosen.at(1).at(1).toInt(), 8);
}

TEST_P(SeatingChartTest, BusyMarksShowOpenChecksOfTheRoomShownAndLetTouchesThrough)
{
    auto& db = this->db();
    auto& context = this->context();
    addCheck(db, s("12"), false);  // Main Dining, place 35
    addCheck(db, s("3"), false);   // Main Dining, place 5
    addCheck(db, s("7"), true);    // settled
    addCheck(db, s("P4"), false);  // Patio, place 8
    SeatingChart chart(context, nullptr, images.path());
    chart.show();
    EXPECT_TRUE(marked(chart).empty());  // marks only on demand

    QTest::mouseClick(numbered(chart, "btnTableOption", 3), Qt::LeftButton);
    EXPECT_TRUE(chart.busyTablesShown());
    EXPECT_EQ(marked(chart), (std::vector<int>{5, 35}));
    EXPECT_EQ(mark(chart, 5)->geometry(), place(chart, 5)->rect());
    EXPECT_EQ(place(chart, 35)->accessibleDescription(), s("In use"));

    // A marked table is still chosen by touching it where the mark lies.
    const QPoint centre = place(chart, 35)->geometry().center();
    EXPECT_EQ(control<ui::Panel>(chart, "picFloor")->childAt(centre), place(chart, 35));
    QSignalSpy chosen(&chart, &SeatingChart::tableChosen);
    QTest::mouseClick(place(chart, 35), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), s("12"));
    chart.show();

    // Touching the toggle again takes the marks off.
    QTest::mouseClick(numbered(chart, "btnTableOption", 3), Qt::LeftButton);
    EXPECT_TRUE(marked(chart).empty());
    EXPECT_TRUE(place(chart, 35)->accessibleDescription().isEmpty());

    // Another room releases the toggle; its own marks come with the toggle.
    chart.setBusyTablesShown(true);
    QTest::mouseClick(numbered(chart, "btnTableGroup", 2), Qt::LeftButton);
    EXPECT_FALSE(chart.busyTablesShown());
    EXPECT_TRUE(marked(chart).empty());
    QTest::mouseClick(numbered(chart, "btnTableOption", 3), Qt::LeftButton);
    EXPECT_EQ(marked(chart), std::vector<int>{8});

    // Reload: the same room, marks off, and a check opened meanwhile counts next time.
    addCheck(db, s("P1"), false);
    QTest::mouseClick(numbered(chart, "btnTableOption", 0), Qt::LeftButton);
    EXPECT_EQ(chart.currentRoom(), 2);
    EXPECT_FALSE(chart.busyTablesShown());
    EXPECT_TRUE(marked(chart).empty());
    chart.setBusyTablesShown(true);
    EXPECT_EQ(marked(chart), (std::vector<int>{2, 8}));
}

TEST_P(SeatingChartTest, CancelBarTabAndARoomWithoutAChart)
{
    auto& db = this->db();
    auto& context = this->context();
    ASSERT_TRUE(db.exec(s("UPDATE TABLE_ROOMS SET TABLE_NAME = 'NO_SUCH_TABLE' WHERE Caption = 'Patio'")).ok());
    SeatingChart chart(context, nullptr, images.path());
    chart.show();
    QSignalSpy cancelled(&chart, &SeatingChart::cancelled);
    QSignalSpy barTab(&chart, &SeatingChart::newBarTab);

    QTest::mouseClick(numbered(chart, "btnTableOption", 1), Qt::LeftButton);
    EXPECT_EQ(barTab.count(), 1);

    QTest::mouseClick(numbered(chart, "btnTableGroup", 2), Qt::LeftButton);
    for (int n = 1; n <= kTablePlaces; ++n) EXPECT_FALSE(place(chart, n)->isVisibleTo(&chart)) << n;
    EXPECT_TRUE(chart.tableCaption(1).isEmpty());

    QTest::mouseClick(control(chart, "btnHideMe"), Qt::LeftButton);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(chart.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, SeatingChartTest, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

TEST(GuestCount, NeverBelowZeroAndNoUpperLimit)
{
    GuestCountPanel panel;
    panel.show();
    QSignalSpy changed(&panel, &GuestCountPanel::guestsChanged);
    EXPECT_EQ(control<ui::Label>(panel, "lblGuests")->text(), s("0"));
    QTest::mouseClick(control(panel, "btnGuestsDown"), Qt::LeftButton);
    EXPECT_EQ(panel.guests(), 0);
    EXPECT_EQ(changed.count(), 0);

    panel.setGuests(12);
    QTest::mouseClick(control(panel, "btnGuestsUp"), Qt::LeftButton);
    EXPECT_EQ(panel.guests(), 13);
    EXPECT_EQ(control<ui::Label>(panel, "lblGuests")->text(), s("13"));
    QTest::mouseClick(control(panel, "btnGuestsDown"), Qt::LeftButton);
    EXPECT_EQ(control<ui::Label>(panel, "lblGuests")->text(), s("12"));
    EXPECT_EQ(changed.count(), 3);

    panel.setGuests(1);
    QTest::mouseClick(control(panel, "btnGuestsDown"), Qt::LeftButton);
    QTest::mouseClick(control(panel, "btnGuestsDown"), Qt::LeftButton);
    EXPECT_EQ(panel.guests(), 0);
    panel.setGuests(-3);
    EXPECT_EQ(control<ui::Label>(panel, "lblGuests")->text(), s("0"));
}

}  // namespace
