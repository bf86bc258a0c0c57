#pragma once
// The fixed-width line layout every printout shares.

#include "core/db/database.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tamzo::printing {

// The line widths of the printouts: guest checks, settlement, split and drawer
// reports and the kitchen ticket body are 34 wide (two-sided lines fill 33);
// the kitchen ticket's remote header is 35 (fills 35); time sheets, schedules
// and text reports are 40 (fill 39).
enum class LineWidth { Receipt = 34, RemoteHeader = 35, Report = 40 };

// The text centred in the width: cut to the width first, then (width − length)
// / 2 spaces in front, halves going to the even neighbour; nothing behind.
QString center_line(const QString& text, LineWidth width = LineWidth::Receipt);

// left, then spaces, then right, filling the width's two-sided length; when the
// two do not fit they are joined with no space and nothing is cut.
QString expand_line(const QString& left, const QString& right, LineWidth width = LineWidth::Receipt);

// The two-sided length of a width: 33, 35 or 39.
int expandedLength(LineWidth width);

// The head of the text reports: the restaurant's name, address, "city, state
// zip" and phone, each centred.
struct RestaurantAddress {
    QString name, address, city, state, zip, phone;
    // From the PREFERENCES row (RESTAURANT_NAME … RESTAURANT_PHONE).
    static RestaurantAddress of(const db::Row& preferences);
};
QStringList restaurantLines(const RestaurantAddress& r, LineWidth width);

}  // namespace tamzo::printing
