#pragma once
// The seating chart a dine-in order starts at: up to five room buttons, the
// room's 72 table places drawn where they stand in the room, busy marks on the
// tables that carry an open check, and the buttons to reload the room, open a
// bar tab or cancel. The order screen embeds it as its panel picTables and
// acts on its signals; the chart itself only draws and asks the tables service.
//
// The guest count (picGuests) is a panel of its own: it stays on the order
// screen while the order is taken, after the chart has closed.

#include "core/context.h"
#include "orders/service/tables.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtGui/QPixmap>

#include <array>

namespace tamzo::orders {

// One table place: its picture (scaled to the place), its caption on a badge,
// its tag the table's seat count. A decoration is drawn like a table but
// cannot be touched.
class TablePlaceButton : public ui::TouchButton {
    Q_OBJECT
public:
    explicit TablePlaceButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

// The busy mark over a table place: covers the place exactly, lets every
// touch through to the table underneath (a busy table can still be chosen).
class TableInUseMark : public QWidget {
    Q_OBJECT
public:
    explicit TableInUseMark(QWidget* place);
    // With the busy picture the mark draws when shown; without it, nothing.
    void setBusyPicture(bool on);
    bool hasBusyPicture() const { return busy_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool busy_ = false;
};

class SeatingChart : public ui::Panel {
    Q_OBJECT
public:
    // Builds the chart over the whole screen (800 × 600 design pixels) and
    // loads the rooms, which shows the default room. imagesFolder holds the
    // ROOMS picture folder; empty: the program's picture folder.
    explicit SeatingChart(AppContext& context, QWidget* parent = nullptr, const QString& imagesFolder = {});

    // Reads the rooms again and presses the default room (done once when the
    // chart is built; a room added later shows after this).
    void loadRooms();
    // Touches room button r (1 to 5) as a touch would: that room's chart is
    // loaded, busy marks off.
    void showRoom(int room);
    // Reloads the room that is shown (busy marks off); nothing without one.
    void reload();
    // Marks the busy tables of the chart shown (the busy toggle stays as it is).
    void get_active_tables();
    // Presses or releases the busy toggle: marks on or off.
    void setBusyTablesShown(bool shown);
    bool busyTablesShown() const;

    // The room shown (1 to 5; 0 when none) and its chart table.
    int currentRoom() const;
    QString currentChart() const;
    // Place n (1 to 72) as loaded: the check's table text it gives (its
    // caption, shown or not) and its seat count.
    QString tableCaption(int place) const;
    int tableGuests(int place) const;
    // Touches place n (1 to 72) as a touch would; a hidden place or a
    // decoration does nothing.
    void chooseTable(int place);

    // Where place n (1 to 72) stands on the chart, in design pixels: twelve
    // places to a row, six rows; a wide picture widens its place to the right.
    static QRect placeRect(int place);

signals:
    // A table was touched: its caption becomes the check's table and its seat
    // count the guest count. The chart has hidden itself; the order screen
    // goes on to the menu (the required category).
    void tableChosen(const QString& caption, int guests);
    // "Cancel": the order screen hides; the sign-in screen is behind it.
    void cancelled();
    // "New Bar Tab": the new-bar-tab window opens.
    void newBarTab();

private:
    void buildHeader();
    void buildFloor();
    void buildFooter();
    void roomTouched(int room);
    void loadChart(const QString& chartTable);
    void clearBusyMarks();
    void busyToggled(bool pressed);
    void tableTouched(int place);

    // --- controls (objectName as the member, arrays with "_n"); besides these
    // lblSelectTable "SELECT A TABLE", lblSelectRoom "Select A Room", btnHideMe
    // "Cancel" and picFloor, the room's floor the places stand on.
    std::array<ui::TouchButton*, kRoomButtons> btnTableGroup{};  // rooms 1 to 5 at [0] to [4]
    std::array<TablePlaceButton*, kTablePlaces> imgTable{};      // places 1 to 72 at [0] to [71]
    std::array<TableInUseMark*, kTablePlaces> picTableInUse{};   // busy marks of places 1 to 72
    std::array<ui::TouchButton*, 4> btnTableOption{};            // 0 reload, 1 new bar tab, 2 unused, 3 busy toggle
    ui::TouchButton* btnTableYellow = nullptr;                   // hidden: carries the room buttons' two skins
    ui::Label* lblRoomName = nullptr;                            // the room shown

    AppContext& context_;
    QString imagesFolder_;
    ChartCaptions captions_{};  // lvTables: the captions of the chart last loaded
};

// The guest count panel picGuests: " Guests", the count lblGuests and the
// buttons that raise and lower it. The count never goes below 0 and has no
// upper limit. Design size 260 × 56.
class GuestCountPanel : public ui::Panel {
    Q_OBJECT
public:
    explicit GuestCountPanel(QWidget* parent = nullptr);
    static constexpr int kDesignWidth = 260;
    static constexpr int kDesignHeight = 56;

    int guests() const { return guests_; }
    // Shows a count (a table's seats, a recalled check's guests); below 0 reads as 0.
    void setGuests(int guests);

signals:
    // The count changed through the buttons or setGuests.
    void guestsChanged(int guests);

private:
    ui::Label* lblGuests = nullptr;  // beside lblGuestsCaption " Guests", btnGuestsDown and btnGuestsUp
    int guests_ = 0;
};

}  // namespace tamzo::orders
