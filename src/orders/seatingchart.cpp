/*
 * Builds and runs the full-screen seating chart. It has a header with reload, new-bar-tab and
 * busy-toggle buttons, a floor of table place buttons each carrying a busy-mark child, and a
 * footer of room buttons plus Cancel. The constructor builds the three bands, then loads the
 * rooms, which presses the default room. roomTouched resets the busy toggle and marks, restyles
 * the room buttons, and has loadChart fill the places from the chart table named in the room
 * button's tag. The current room is recorded only by which room button wears the template's
 * pressed skin, so currentRoom, reload and currentChart depend on roomTouched having run. Touching
 * a place hides the chart and emits its caption and seat count.
 */
#include "orders/seatingchart.h"

#include "orders/menulook.h"
#include "resources/pictures.h"
#include "ui/skins.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace tamzo::orders {

namespace seatingchart_detail {

// The floor: twelve places to a row, six rows, 64 design pixels each (the
// table pictures are drawn for that size), inside a margin.
constexpr int kColumns = 12;
constexpr int kCell = 64;
constexpr int kFloorMargin = 8;
// buildFloor gives the floor panel this size, and placeWidthFor uses it to keep a widened place
// inside the right margin.
constexpr int kFloorWidth = kColumns * kCell + 2 * kFloorMargin;  // 784
constexpr int kFloorHeight = 6 * kCell + 2 * kFloorMargin;        // 400

// The floor colour the table pictures are drawn on, so they blend into it.

constexpr QStringView kRoomSkin = u"START_YELLOW_2";
// roomTouched puts this skin on the chosen room button as its normal skin, and currentRoom finds
// the room by comparing against it, so it must differ from kRoomSkin.
constexpr QStringView kRoomHighlightSkin = u"START_2_DOWN";

using ui::setTextColour;

// The width a place takes for its picture: as wide as the picture is in
// proportion to the place's height (a long table spans two places), never
// narrower than one place nor past the floor's right edge.
int placeWidthFor(const QPixmap& picture, int left)
{
    // A null or zero-height picture keeps one place width, so the division below never sees a zero
    // height.
    int width = kCell;
    if (!picture.isNull() && picture.height() > 0)
        width = std::max(kCell, static_cast<int>(std::lround(double(kCell) * picture.width() / picture.height())));
    // In the last column left is 8 + 11 × 64 = 712, and 784 − 8 − 712 = 64, so a place there
    // cannot widen past one cell.
    return std::min(width, kFloorWidth - kFloorMargin - left);
}

}  // namespace seatingchart_detail

// ---- a table place ---------------------------------------------------------------

TablePlaceButton::TablePlaceButton(QWidget* parent) : ui::TouchButton(QString(), parent)
{
    setTextColors(ui::palette::text, ui::palette::text, ui::palette::text);
}

void TablePlaceButton::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void TablePlaceButton::paintEvent(QPaintEvent*)
{
    namespace d = seatingchart_detail;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF area = rect();
    const double s = ui::scaleOf(this);

    if (!picture_.isNull()) {
        QSizeF size = picture_.size();
        // Keeping the aspect ratio fits the picture inside the place without stretching; a 128 ×
        // 64 picture in a 64 × 64 place is drawn 64 × 32, centred.
        size.scale(area.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(area.center());
        painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
    } else if (isEnabled()) {
        // A table without a picture: a plain table top, so it can be seen and touched.
        const QRectF top = area.adjusted(8 * s, 8 * s, -8 * s, -8 * s);
        painter.setPen(QPen(ui::palette::woodEdge, std::max(1.0, 1.4 * s)));
        painter.setBrush(ui::palette::wood);
        painter.drawRoundedRect(top, 6 * s, 6 * s);
    }

    const QString shown = shownCaption();
    if (!shown.isEmpty()) {
        QFont f = font();
        painter.setFont(f);
        const QFontMetricsF metrics(f);
        const double padX = 6 * s;
        const double padY = 2 * s;
        // The badge hugs the caption plus padding but is no wider than the place less 4 × s; a
        // longer caption is elided below.
        const double w = std::min(area.width() - 4 * s, metrics.horizontalAdvance(shown) + 2 * padX);
        const double h = metrics.height() + 2 * padY;
        QRectF badge(0, 0, w, h);
        badge.moveCenter(area.center());
        painter.setPen(QPen(ui::palette::tableOutline, std::max(1.0, s)));
        painter.setBrush(ui::palette::tableLabel);
        // Corner radius h / 2 turns the badge's ends into half-circles.
        painter.drawRoundedRect(badge, h / 2, h / 2);
        painter.setPen(ui::palette::text);
        painter.drawText(badge, Qt::AlignCenter, metrics.elidedText(shown, Qt::ElideRight, badge.width() - padX));
    }
    // The pressed shade is drawn last, so it darkens both the picture and the badge.
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 6 * s, 6 * s);
    }
}

// ---- the busy mark -------------------------------------------------------------------

TableInUseMark::TableInUseMark(QWidget* place) : QWidget(place)
{
    // Touches reach the table underneath: a busy table can still be chosen.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The mark is disabled and starts hidden; get_active_tables shows it with the busy picture on.
    setEnabled(false);
    setGeometry(place->rect());
    // The place is the mark's parent, so the mark moves with it, and the filter below keeps its
    // size in step when loadChart widens the place.
    place->installEventFilter(this);
    hide();
}

void TableInUseMark::setBusyPicture(bool on)
{
    busy_ = on;
    update();
}

bool TableInUseMark::eventFilter(QObject* watched, QEvent* event)
{
    // Only the parent's resizes are acted on; the base result is returned, so no event is
    // consumed.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TableInUseMark::paintEvent(QPaintEvent*)
{
    namespace d = seatingchart_detail;
    // A shown mark paints nothing until setBusyPicture(true), so hiding and clearing go together
    // in clearBusyMarks.
    if (!busy_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double s = ui::scaleOf(this);
    const QRectF area = QRectF(rect()).adjusted(1.5 * s, 1.5 * s, -1.5 * s, -1.5 * s);
    QColor wash = ui::palette::busyTable;
    // An alpha of 60 out of 255 tints the table while leaving its picture visible.
    wash.setAlpha(60);
    painter.setBrush(wash);
    painter.setPen(QPen(ui::palette::busyTable, std::max(2.0, 3 * s)));
    painter.drawRoundedRect(area, 8 * s, 8 * s);

    // "IN USE" on a red tab along the bottom edge.
    QFont f(ui::sansFamily());
    f.setBold(true);
    // At scale 1, 9.5 rounds to 10 px; at scale 0.5, 4.75 rounds to 5 and is raised to the 8 px
    // floor.
    f.setPixelSize(std::max(8, static_cast<int>(std::lround(9.5 * s))));
    painter.setFont(f);
    const QString text = QStringLiteral("IN USE");
    const QFontMetricsF metrics(f);
    const double w = metrics.horizontalAdvance(text) + 10 * s;
    const double h = metrics.height() + 2 * s;
    QRectF tab(0, 0, w, h);
    // The tab is centred across the place with its bottom on the inset area's bottom edge.
    tab.moveCenter(QPointF(area.center().x(), area.bottom() - h / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::palette::busyTable);
    painter.drawRoundedRect(tab, 3 * s, 3 * s);
    painter.setPen(Qt::white);
    painter.drawText(tab, Qt::AlignCenter, text);
}

// ---- the chart -------------------------------------------------------------------------

SeatingChart::SeatingChart(AppContext& context, QWidget* parent, const QString& imagesFolder)
    : ui::Panel(parent),
      context_(context),
      imagesFolder_(imagesFolder.isEmpty() ? resources::imagesFolder() : imagesFolder)
{
    menulook::makeFullScreen(this, QStringLiteral("picTables"));

    buildHeader();
    buildFloor();
    buildFooter();
    // loadRooms runs last because roomTouched uses the room buttons, places, marks, lblRoomName
    // and btnTableOption[3] built above.
    loadRooms();
}

QRect SeatingChart::placeRect(int place)
{
    namespace d = seatingchart_detail;
    // Out-of-range numbers clamp to the first or last place. Example: place 13 is index 12, column
    // 0, row 1, giving (8, 72, 64, 64).
    const int index = std::clamp(place, 1, kTablePlaces) - 1;
    return {d::kFloorMargin + (index % d::kColumns) * d::kCell, d::kFloorMargin + (index / d::kColumns) * d::kCell,
            d::kCell, d::kCell};
}

void SeatingChart::buildHeader()
{
    namespace d = seatingchart_detail;
    ui::Label* lblSelectTable = ui::makeLabel(this, QStringLiteral("lblSelectTable"), QStringLiteral("SELECT A TABLE"),
                                              QRect(16, 4, 380, 36), 21, true, Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(lblSelectTable, Qt::white);
    lblRoomName = ui::makeLabel(this, QStringLiteral("lblRoomName"), QString(), QRect(16, 38, 380, 24), 13, false,
                                Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(lblRoomName, ui::palette::muted);

    struct Option {
        const char* caption;
        const char* skin;
        const char* pressed;
        QRect rect;
    };
    // Each row gives a caption, normal skin, pressed skin and design rectangle; the array index
    // becomes the _n suffix of the objectName.
    const Option options[4] = {
        {"RELOAD ROOM", "KEY", "KEY", QRect(412, 8, 120, 52)},
        {"NEW BAR TAB", "START_PURPLE_2", "START_2_DOWN", QRect(538, 8, 120, 52)},
        {"", "KEY", "KEY", QRect(0, 0, 60, 44)},
        {"SHOW BUSY TABLES", "START_MAROON_2", "CATEGORY_BUTTON_RED", QRect(664, 8, 120, 52)},
    };
    for (int i = 0; i < 4; ++i) {
        const Option& o = options[i];
        btnTableOption[static_cast<size_t>(i)] =
            ui::makeButton(this, QStringLiteral("btnTableOption_%1").arg(i), QString::fromLatin1(o.caption),
                           QString::fromLatin1(o.skin), QString::fromLatin1(o.pressed), o.rect, 11);
    }
    // Option 2 has no use on this screen.
    btnTableOption[2]->hide();
    // As a toggle, option 3's clicked(bool) carries its checked state straight into busyToggled.
    btnTableOption[3]->setToggle(true);
    btnTableOption[0]->setAccessibleDescriptionName(QStringLiteral("Reload the room"));
    connect(btnTableOption[0], &QAbstractButton::clicked, this, &SeatingChart::reload);
    connect(btnTableOption[1], &QAbstractButton::clicked, this, &SeatingChart::newBarTab);
    connect(btnTableOption[3], &QAbstractButton::clicked, this, &SeatingChart::busyToggled);
}

void SeatingChart::buildFloor()
{
    namespace d = seatingchart_detail;
    auto* picFloor = new ui::Panel(this);
    picFloor->setObjectName(QStringLiteral("picFloor"));
    picFloor->setFill(ui::palette::floor);
    ui::place(picFloor, 8, 66, d::kFloorWidth, d::kFloorHeight);
    // Places are numbered from 1 and stored at n − 1; each stays hidden until a loaded chart shows
    // it.
    for (int n = 1; n <= kTablePlaces; ++n) {
        auto* place = new TablePlaceButton(picFloor);
        place->setObjectName(QStringLiteral("imgTable_%1").arg(n));
        ui::place(place, placeRect(n), 11);
        place->hide();
        auto* mark = new TableInUseMark(place);
        mark->setObjectName(QStringLiteral("picTableInUse_%1").arg(n));
        imgTable[static_cast<size_t>(n - 1)] = place;
        picTableInUse[static_cast<size_t>(n - 1)] = mark;
        // n is captured by value, so each place reports its own 1-based number to tableTouched.
        connect(place, &QAbstractButton::clicked, this, [this, n] { tableTouched(n); });
    }
}

void SeatingChart::buildFooter()
{
    namespace d = seatingchart_detail;
    ui::Label* lblSelectRoom = ui::makeLabel(this, QStringLiteral("lblSelectRoom"), QStringLiteral("Select A Room"),
                                             QRect(16, 472, 300, 24), 13, true, Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(lblSelectRoom, ui::palette::muted);

    // The room buttons take their two skins from this template.
    btnTableYellow = ui::makeButton(this, QStringLiteral("btnTableYellow"), QString(), d::kRoomSkin.toString(),
                                    d::kRoomHighlightSkin.toString(), QRect(0, 0, 60, 44), 12);
    btnTableYellow->hide();
    for (int r = 1; r <= kRoomButtons; ++r) {
        ui::TouchButton* b =
            ui::makeButton(this, QStringLiteral("btnTableGroup_%1").arg(r), QString(), btnTableYellow->normalSkin(),
                           btnTableYellow->pressedSkin(), QRect(16 + (r - 1) * 128, 500, 120, 84), 14);
        b->setTextColors(Qt::black, Qt::white);
        b->hide();
        btnTableGroup[static_cast<size_t>(r - 1)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, r] { roomTouched(r); });
    }

    ui::TouchButton* btnHideMe = ui::makeButton(this, QStringLiteral("btnHideMe"), QStringLiteral("Cancel"),
                                                QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                                QStringLiteral("CATEGORY_BUTTON_RED"), QRect(664, 500, 120, 84), 16);
    // The chart hides before emitting, so the receiver finds it already closed.
    connect(btnHideMe, &QAbstractButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
}

// ---- rooms -----------------------------------------------------------------------------

void SeatingChart::loadRooms()
{
    // Buttons beyond the list are hidden with their caption and tag cleared and their normal skin
    // reset, so currentRoom cannot pick a stale room.
    const RoomList list = orders::loadRooms(context_.database());
    for (int r = 1; r <= kRoomButtons; ++r) {
        ui::TouchButton* b = btnTableGroup[static_cast<size_t>(r - 1)];
        const size_t i = static_cast<size_t>(r - 1);
        if (i < list.rooms.size()) {
            b->setCaption(list.rooms[i].caption);
            b->setTag(list.rooms[i].tableName);
            b->show();
        } else {
            b->setCaption(QString());
            b->setTag(QVariant());
            b->setNormalSkin(btnTableYellow->normalSkin());
            b->hide();
        }
    }
    // With no rooms, the floor, captions and room name are emptied, and currentRoom then returns 0
    // because every button has the plain skin.
    if (list.rooms.empty()) {
        clearBusyMarks();
        for (TablePlaceButton* place : imgTable) place->hide();
        captions_ = {};
        lblRoomName->clear();
        return;
    }
    // defaultRoom counts from 0 while room buttons count from 1.
    roomTouched(list.defaultRoom + 1);
}

void SeatingChart::showRoom(int room)
{
    // Room numbers outside 1 to kRoomButtons are ignored.
    if (room >= 1 && room <= kRoomButtons) btnTableGroup[static_cast<size_t>(room - 1)]->press();
}

void SeatingChart::roomTouched(int room)
{
    // Updates stay off until the whole room is rebuilt, so the places are not repainted one by
    // one.
    setUpdatesEnabled(false);
    {
        // The signal blocker keeps unchecking the toggle from calling busyToggled; the marks are
        // cleared explicitly below instead.
        const QSignalBlocker block(btnTableOption[3]);
        btnTableOption[3]->setChecked(false);
    }
    clearBusyMarks();
    for (int r = 1; r <= kRoomButtons; ++r) {
        ui::TouchButton* b = btnTableGroup[static_cast<size_t>(r - 1)];
        const bool chosen = r == room;
        // This skin swap is the only record of the chosen room, which currentRoom and currentChart
        // read back.
        b->setNormalSkin(chosen ? btnTableYellow->pressedSkin() : btnTableYellow->normalSkin());
        b->setTextColors(chosen ? Qt::white : Qt::black, Qt::white);
    }
    ui::TouchButton* chosen = btnTableGroup[static_cast<size_t>(room - 1)];
    lblRoomName->setText(chosen->shownCaption());
    // The tag set by loadRooms holds the name of the room's chart table.
    loadChart(chosen->tag().toString());
    setUpdatesEnabled(true);
}

void SeatingChart::loadChart(const QString& chartTable)
{
    namespace d = seatingchart_detail;
    // Places and captions are cleared first, so a failed chart load leaves an empty floor.
    for (TablePlaceButton* place : imgTable) place->hide();
    captions_ = {};
    const auto places = orders::loadChart(context_.database(), chartTable);
    if (!places) return;
    // captions_ keeps the unescaped captions that tableCaption returns and busyPlaces checks.
    captions_ = chartCaptions(*places);
    const TablePictures pictures(imagesFolder_);
    for (const TablePlace& p : *places) {
        TablePlaceButton* b = imgTable[static_cast<size_t>(p.id - 1)];
        // Image-only places are disabled, so touches and chooseTable pass them by.
        b->setEnabled(!p.imageOnly);
        const QString shown = p.shownCaption();
        // Each '&' is doubled in the button text only; captions_ keeps the original.
        b->setCaption(QString(shown).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The accessible name stays empty when a caption shows, and otherwise falls back to the
        // image name for a decoration or to "Table" plus the caption or id, e.g. "Table 7".
        b->setAccessibleDescriptionName(
            !shown.isEmpty() ? QString()
            : p.imageOnly    ? p.image
                             : QStringLiteral("Table %1").arg(p.caption.isEmpty() ? QString::number(p.id) : p.caption));
        // tableGuests reads this seat count back with toInt.
        b->setTag(p.guests);
        const QString file = pictures.path(p.image);
        // A missing picture file gives a null pixmap, so the place stays one cell wide.
        const QPixmap picture = file.isEmpty() ? QPixmap() : QPixmap(file);
        b->setPicture(picture);
        QRect rect = placeRect(p.id);
        rect.setWidth(d::placeWidthFor(picture, rect.left()));
        ui::setDesignRect(b, rect);
        b->setVisible(p.visible);
    }
    // A wide table lies over the place to its right: later places stay on top
    // only where they are shown.
    for (TablePlaceButton* b : imgTable)
        if (!b->isHidden() && b->width() > placeRect(1).width()) b->lower();
}

void SeatingChart::reload()
{
    const int room = currentRoom();
    // With no chosen room there is nothing to reload.
    if (room != 0) roomTouched(room);
}

int SeatingChart::currentRoom() const
{
    for (int r = 1; r <= kRoomButtons; ++r) {
        const ui::TouchButton* b = btnTableGroup[static_cast<size_t>(r - 1)];
        if (b->normalSkin() == btnTableYellow->pressedSkin()) return r;
    }
    return 0;
}

QString SeatingChart::currentChart() const
{
    const int room = currentRoom();
    // An empty string means no room is chosen.
    return room == 0 ? QString() : btnTableGroup[static_cast<size_t>(room - 1)]->tag().toString();
}

// ---- busy tables -------------------------------------------------------------------------

void SeatingChart::clearBusyMarks()
{
    for (int n = 1; n <= kTablePlaces; ++n) {
        TableInUseMark* mark = picTableInUse[static_cast<size_t>(n - 1)];
        mark->setBusyPicture(false);
        mark->hide();
        // The accessible description is cleared along with the mark, so screen readers stop saying
        // "In use".
        imgTable[static_cast<size_t>(n - 1)]->setAccessibleDescription(QString());
    }
}

void SeatingChart::get_active_tables()
{
    // busyPlaces gives 1-based place numbers for the captions of the chart last loaded.
    for (const int place : busyPlaces(context_.database(), captions_)) {
        TableInUseMark* mark = picTableInUse[static_cast<size_t>(place - 1)];
        mark->setBusyPicture(true);
        mark->show();
        // raise keeps the mark above the place's other children.
        mark->raise();
        imgTable[static_cast<size_t>(place - 1)]->setAccessibleDescription(QStringLiteral("In use"));
    }
}

void SeatingChart::busyToggled(bool pressed)
{
    setUpdatesEnabled(false);
    clearBusyMarks();
    // The marks are rebuilt from the database each time the toggle is pressed, not kept from the
    // last time.
    if (pressed) get_active_tables();
    setUpdatesEnabled(true);
}

void SeatingChart::setBusyTablesShown(bool shown)
{
    {
        const QSignalBlocker block(btnTableOption[3]);
        // The signal is blocked so that busyToggled runs only once, through the direct call below.
        btnTableOption[3]->setChecked(shown);
    }
    busyToggled(shown);
}

bool SeatingChart::busyTablesShown() const
{
    return btnTableOption[3]->isChecked();
}

// ---- choosing a table ----------------------------------------------------------------------

QString SeatingChart::tableCaption(int place) const
{
    // Numbers outside 1 to kTablePlaces give an empty string.
    return place >= 1 && place <= kTablePlaces ? captions_[static_cast<size_t>(place - 1)] : QString();
}

int SeatingChart::tableGuests(int place) const
{
    // Numbers outside the range give 0, as does a place whose tag holds no number.
    return place >= 1 && place <= kTablePlaces ? imgTable[static_cast<size_t>(place - 1)]->tag().toInt() : 0;
}

void SeatingChart::chooseTable(int place)
{
    if (place < 1 || place > kTablePlaces) return;
    TablePlaceButton* b = imgTable[static_cast<size_t>(place - 1)];
    // Hidden places and decorations ignore the call, as they would a touch.
    if (b->isHidden() || !b->isEnabled()) return;
    b->press();
}

void SeatingChart::tableTouched(int place)
{
    // The caption and seat count are read before hiding, then emitted together.
    const QString caption = tableCaption(place);
    const int guests = tableGuests(place);
    hide();
    emit tableChosen(caption, guests);
}

// ---- the guest count ---------------------------------------------------------------------------

GuestCountPanel::GuestCountPanel(QWidget* parent) : ui::Panel(parent)
{
    namespace d = seatingchart_detail;
    setObjectName(QStringLiteral("picGuests"));
    setFill(ui::palette::panelDark);
    ui::TouchButton* btnGuestsDown =
        ui::makeButton(this, QStringLiteral("btnGuestsDown"), QStringLiteral("\u2212"), QStringLiteral("KEY"),
                       QStringLiteral("KEY"), QRect(6, 6, 60, 44), 20);
    btnGuestsDown->setAccessibleDescriptionName(QStringLiteral("One guest less"));
    lblGuests = ui::makeLabel(this, QStringLiteral("lblGuests"), QStringLiteral("0"), QRect(70, 6, 52, 44), 20, true,
                              Qt::AlignRight | Qt::AlignVCenter);
    QFont f = lblGuests->font();
    // The count is set in the monospaced family.
    f.setFamily(ui::monoFamily());
    lblGuests->setFont(f);
    d::setTextColour(lblGuests, Qt::white);
    ui::Label* lblGuestsCaption = ui::makeLabel(this, QStringLiteral("lblGuestsCaption"), QStringLiteral(" Guests"),
                                                QRect(124, 6, 66, 44), 13, false, Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(lblGuestsCaption, ui::palette::muted);
    ui::TouchButton* btnGuestsUp =
        ui::makeButton(this, QStringLiteral("btnGuestsUp"), QStringLiteral("+"), QStringLiteral("KEY"),
                       QStringLiteral("KEY"), QRect(194, 6, 60, 44), 20);
    btnGuestsUp->setAccessibleDescriptionName(QStringLiteral("One guest more"));
    // Up has no upper limit; down does nothing at 0, so the count never drops below zero through
    // the buttons.
    connect(btnGuestsUp, &QAbstractButton::clicked, this, [this] { setGuests(guests_ + 1); });
    connect(btnGuestsDown, &QAbstractButton::clicked, this, [this] {
        if (guests_ > 0) setGuests(guests_ - 1);
    });
}

void GuestCountPanel::setGuests(int guests)
{
    // Example: setGuests(-3) shows 0. The signal is emitted even when the count is unchanged.
    guests_ = std::max(0, guests);
    lblGuests->setText(QString::number(guests_));
    emit guestsChanged(guests_);
}

}  // namespace tamzo::orders
