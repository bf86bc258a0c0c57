#pragma once
// Button skins by name. The program draws them itself; any picture set with
// the same names would serve. Names: the category skins CATEGORY_BUTTON_BLACK,
// _GRAY, _GRAY_LIGHT, _GRAY_MEDIUM, _GREEN, _GREEN_LIGHT, _MAROON, _ORANGE,
// _ORANGE_LIGHT, _PINK, _PURPLE, _PURPLE_LIGHT, CATEGORY_BUTTON__PURPLE_LIGHT
// (two underscores), _RED, _WHITE, _YELLOW, _YELLOW_LIGHT; the start skins
// START_<BLUE|GREEN|MAROON|PURPLE|YELLOW>_<1..4> and the pressed START_1_DOWN …
// START_4_DOWN; and the program's own: KEY (number pads and keyboards),
// KEY_ACTION (enter), PANEL.

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

#include <functional>

class QPainter;

namespace tamzo::ui {

QStringList skinNames();
bool isSkin(const QString& name);
// The skin's main colour (invalid for an unknown name).
QColor skinColor(const QString& name);
// Draws a skin into a rectangle; an unknown name draws a plain grey button.
void paintSkin(QPainter& painter, const QRectF& rect, const QString& name);
// The same skin pushed in (a button held down, a toggle that is on): darker,
// inset. A *_DOWN skin is drawn pushed in either way, deeper when pressed.
void paintSkin(QPainter& painter, const QRectF& rect, const QString& name, bool pressed);
// Dark or white text, whichever reads better on the colour.
QColor textColorOn(const QColor& fill);

// The program's palette: colour carries meaning consistently.
namespace palette {
inline const QColor background{0x1f, 0x2a, 0x38};  // screens
inline const QColor panel{0xf4, 0xf1, 0xea};       // panels over a screen
inline const QColor text{0x1a, 0x1a, 0x1a};
inline const QColor textOnDark{0xff, 0xff, 0xff};
inline const QColor stored{0xc0, 0x00, 0x00};       // lines already sent (red)
inline const QColor highlighted{0x00, 0x3c, 0xc8};  // the highlighted line (blue)
inline const QColor accent{0xf0, 0x8a, 0x24};       // orange
inline const QColor danger{0xb3, 0x1b, 0x1b};
inline const QColor ok{0x1e, 0x7b, 0x34};         // settled, change due (green)
inline const QColor panelDark{0x12, 0x1a, 0x24};  // dark panels on a screen (pads, totals)
inline const QColor muted{0xb8, 0xc4, 0xd2};      // secondary text on dark
inline const QColor caption{0x55, 0x5b, 0x66};    // captions beside values on light panels
inline const QColor captionNeutral{0x55, 0x55, 0x55};
inline const QColor rule{0x3a, 0x4a, 0x5e};         // lines and borders on dark
inline const QColor figure{0xff, 0xd2, 0x7a};       // the big figure on a dark panel (yellow)
inline const QColor scrim{0x0b, 0x12, 0x1c, 0xb4};  // the dimmed backdrop under a notice
inline const QColor scrimDeep{0x0b, 0x12, 0x1c, 0xc8};
inline const QColor header{0x2b, 0x3a, 0x4d};    // the sign-in screen's header band
inline const QColor notice{0xff, 0xd5, 0x4f};    // a notice on dark (yellow)
inline const QColor canadian{0xfb, 0xe9, 0xe7};  // the Canadian currency panels (pale red)
// The caller-ID window's call fields: an inbound call started, an outbound
// call started, a call ended.
inline const QColor callInbound{0, 0, 255};
inline const QColor callOutbound{0, 102, 0};
inline const QColor callEnded{100, 100, 100};
inline const QColor unusedSlip{0x2a, 0x37, 0x48};     // a split slip not in use
inline const QColor dayCaption{0x55, 0x5b, 0x63};     // the time clock's date line
inline const QColor modifierGroup{0xe4, 0xdf, 0xd4};  // a modifier group's card on the order screen
inline const QColor modifierCaption{0x5a, 0x3a, 0x10};
// The pizza builder's portion pictures: the crust, the cheese of the pizza,
// the part a topping goes on, and the cuts.
inline const QColor pizzaCrust{0xc9, 0x8a, 0x3e};
inline const QColor pizzaCheese{0xf6, 0xd8, 0x7a};
inline const QColor pizzaChosen{0xc6, 0x3b, 0x22};
inline const QColor pizzaCut{0x6b, 0x3e, 0x12};
inline const QColor dangerDeep{0x7a, 0x0e, 0x0e};  // the mark on a danger panel
inline const QColor splashStatus{0xe5, 0x39, 0x35};
// The seating chart.
inline const QColor floor{0xef, 0xed, 0xe8};
inline const QColor busyTable{0xc6, 0x28, 0x28};
inline const QColor wood{0xc4, 0x89, 0x4d};
inline const QColor woodEdge{0x5e, 0x36, 0x16};
inline const QColor tableOutline{0x2a, 0x2e, 0x34};
inline const QColor tableLabel{0xff, 0xff, 0xff, 235};
}  // namespace palette

// A picture of a size drawn once per key by paint and then taken from Qt's
// pixmap cache (made roomier on first use): skins and panels repaint under
// every touch.
QPixmap cachedPicture(const QString& key, QSize size, double ratio, const std::function<void(QPainter&)>& paint);

// The one sans-serif family and the fixed-pitch face for amounts.
QString sansFamily();  // "Liberation Sans" (else "DejaVu Sans")
QString monoFamily();  // "Liberation Mono" (else "DejaVu Sans Mono")

}  // namespace tamzo::ui
