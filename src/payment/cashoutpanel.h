#pragma once
// The check's block on the left of settlement and quick pay (picCheckInfo):
// caption and value rows, and the dark "BALANCE DUE" box with its big amount.

#include "ui/widgets.h"

#include <QtCore/QRect>
#include <QtCore/QString>

namespace tamzo::payment {

// A caption on the left of a row at `y`, its text or amount on the right, in a
// block `width` wide.
ui::Label* infoRow(QWidget* parent, const QString& name, const QString& caption, int y, int width, bool isAmount);

// The "BALANCE DUE" box (picBalanceDue) at `box`, its amount (lblBalanceDue) at
// `amount` inside it.
ui::Label* balanceDueBox(QWidget* parent, const QRect& box, const QRect& amount);

}  // namespace tamzo::payment
