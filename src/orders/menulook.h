#pragma once
// How the order screen and its panels make their controls: bold skinned
// buttons, labels, panels, the dimmed overlays that open over the whole
// screen, and the captions of stored names.

#include "orders/service/guestcheck.h"
#include "ui/checkdetails.h"
#include "ui/checktotals.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtGui/QColor>

#include <array>
#include <functional>
#include <span>

namespace tamzo::orders::menulook {

// A bold touch button named, skinned and placed at a design rectangle.
ui::TouchButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect, double points,
                        const char* skin, const char* pressed, const QColor& text = Qt::white);
ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
ui::Panel* panel(QWidget* parent, const QString& name, const QRect& rect, const QColor& fill);
// A panel over the whole screen, hidden: a dimmed backdrop that takes every
// touch, for a card in it.
ui::Panel* overlay(QWidget* parent, const QString& name);
// Makes `target` such an overlay (named, over the whole screen, hidden).
void makeOverlay(ui::Panel* target, const QString& name);
// The subtotal / tax / total block under a check column (the guest check's,
// the pizza slip's): 252 wide at the column's left, its top at `top`.
ui::CheckTotalsLook columnTotalsLook(int top);
// Draws check lines into a guest-check list, redrawing only what changed (a
// touch adds a line or two to a check that may hold many), selects and shows
// the highlighted line, and shows the lines' totals.
void drawCheckLines(ui::GuestCheckList* list, const CheckLines& lines, const ui::CheckTotals& totals);
// A stored check's lines in a details card's list, its totals under them,
// the list at its top.
void showStoredLines(const ui::CheckLines& card, const std::vector<GuestCheckLine>& lines, const CheckTotals& totals);
// A grid of menu buttons `prefix`_1, _2 … filling `out` row by row: the first
// at `first`, `columns` a row, `step` from one to the next across (x) and down
// (y); hidden, with dark text on the light skin of `colour` ("GREEN":
// CATEGORY_BUTTON_GREEN_LIGHT, pressed CATEGORY_BUTTON_GREEN; none: white,
// pressed light grey); `touched` gets the index from 0.
struct ButtonGrid {
    QRect first;
    int columns = 1;
    QPoint step;
    double points = 12;
    const char* colour = nullptr;
};
void makeButtonGrid(QWidget* parent, const QString& prefix, const ButtonGrid& grid, std::span<ui::TouchButton*> out,
                    const std::function<void(int)>& touched);
// A check column's list of lines (the guest check, the pizza and bar slips)
// at `rect` with its name and price columns; `touched` gets the row a finger
// touched.
ui::GuestCheckList* checkColumnList(QWidget* parent, const QString& name, const QString& accessibleName,
                                    const QRect& rect, double points, std::array<double, 2> columnTwips,
                                    std::function<void(int)> touched);
// Makes `target` a panel over the whole screen on the screen's background,
// named `name` (the seating chart, the pizza builder).
void makeFullScreen(ui::Panel* target, const QString& name);
// A caption shows "&" only when doubled; names are stored with a single one.
QString captionOf(const QString& name);
// A ▲ or ▼ key (up true: ▲) with its accessible description.
ui::TouchButton* arrowKey(QWidget* parent, const QString& name, bool up, const QRect& rect, double points,
                          const QString& description);
// A big "!" in a circle.
ui::Label* bang(QWidget* parent, const QString& name, const QRect& rect, const QColor& circle);

}  // namespace tamzo::orders::menulook
