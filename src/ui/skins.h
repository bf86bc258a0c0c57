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
inline const QColor background{0x1f, 0x2a, 0x38};   // screens
inline const QColor panel{0xf4, 0xf1, 0xea};        // panels over a screen
inline const QColor text{0x1a, 0x1a, 0x1a};
inline const QColor textOnDark{0xff, 0xff, 0xff};
inline const QColor stored{0xc0, 0x00, 0x00};       // lines already sent (red)
inline const QColor highlighted{0x00, 0x3c, 0xc8};  // the highlighted line (blue)
inline const QColor accent{0xf0, 0x8a, 0x24};       // orange
inline const QColor danger{0xb3, 0x1b, 0x1b};
inline const QColor ok{0x1e, 0x7b, 0x34};
}  // namespace palette

// The one sans-serif family and the fixed-pitch face for amounts.
QString sansFamily();   // "Liberation Sans" (else "DejaVu Sans")
QString monoFamily();   // "Liberation Mono" (else "DejaVu Sans Mono")

}  // namespace tamzo::ui
