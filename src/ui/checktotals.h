#pragma once
// The subtotal, tax and total of a guest check on a dark panel: captions on
// the left, amounts on the right in the fixed-pitch face, the total larger and
// bold. The order screen, the open-check details, settlement, voids and the
// reprint screen show it, each at its own size.

#include "core/money.h"
#include "ui/widgets.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>

namespace tamzo::ui {

struct CheckTotalsLook {
    QRect panel;           // the panel's design rectangle in its parent
    int captionLeft = 12;  // in the panel; the rule starts there too
    int captionWidth = 200;
    int amountLeft = 220;
    int amountWidth = 276;
    std::array<int, 3> tops{};  // subtotal, tax, total
    int rowHeight = 26;
    int totalHeight = 34;
    double points = 12;
    double totalPoints = 16;
    int ruleTop = -1;          // a thin rule across the panel above the total; none when < 0
    bool zeroAtStart = false;  // the amounts read $0.00 before a check is shown
};

// The object names: the panel, the three amounts (each caption is named after
// its amount with "Caption" after it) and the rule.
struct CheckTotalsNames {
    QString panel;
    std::array<QString, 3> amounts;  // subtotal, tax, total
    QString rule;
};

struct CheckTotals {
    Panel* panel = nullptr;
    Label* subtotal = nullptr;
    Label* tax = nullptr;
    Label* total = nullptr;

    // Shows the three amounts as money text.
    void show(Money subtotalAmount, Money taxAmount, Money totalAmount) const;
};

CheckTotals makeCheckTotals(QWidget* parent, const CheckTotalsNames& names, const CheckTotalsLook& look);

}  // namespace tamzo::ui
