#pragma once
// The back-office shell's own data: the tip of the day (its list, the counter
// of the tip shown last and whether tips show when the shell opens) and the
// Quickview figures of the checks GUEST_CHECK_MASTER holds.

#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QString>

#include <optional>

namespace tamzo::backoffice {

// Whether the tips show when the shell opens (TIP_STATUS); none when the row
// cannot be read, which the shell takes as "no tips".
std::optional<bool> readTipStatus(db::Database& db);
// Writes TIP_STATUS (the row is made when there is none); false when it could
// not be written.
bool writeTipStatus(db::Database& db, bool show);

// The tip a window shows: its number and text.
struct Tip {
    int number = 0;
    QString text;
};
// The tip after the one shown last (TIP_OF_THE_DAY_COUNTER): the row whose
// TIP_NO is one higher, else the first row, whose place (1) is stored then.
// The number shown is stored as the counter (the row is made when there is
// none). None when there are no tips or they cannot be read; the counter is
// left alone then.
std::optional<Tip> nextTip(db::Database& db);

// The Quickview's figures over every row of GUEST_CHECK_MASTER: a check whose
// CLOSED is null counts as closed, a null amount adds nothing.
struct Quickview {
    qint64 activeTerminals = 0;  // distinct TERMINAL_ID values
    qint64 totalSlips = 0;
    qint64 openSlips = 0;
    Money openTotal;     // SUB_TOTAL + TAX of the open checks
    Money cashInDrawer;  // SUB_TOTAL + TAX of the others
};
// None when the table cannot be read.
std::optional<Quickview> readQuickview(db::Database& db);

// The height the shell takes before the seating chart designer opens, in
// twips, for a screen this many pixels high (15 twips a pixel): 9400 on a
// screen taller than that, else the screen's height less 100.
int designerShellHeightTwips(int screenHeightPixels);

}  // namespace tamzo::backoffice
