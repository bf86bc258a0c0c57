#pragma once
// What settlement and quick pay share: the check's block on the left
// (picCheckInfo: caption and value rows, the dark "BALANCE DUE" box with its
// big amount), the amount entry's bills and quick keys, and the "Transaction
// Complete" figures.

#include "core/money.h"
#include "payment/service/amountentry.h"
#include "ui/amountentry.h"
#include "ui/widgets.h"

#include <QtCore/QRect>
#include <QtCore/QString>

#include <functional>

namespace tamzo::payment {

// A caption on the left of a row at `y`, its text or amount on the right, in a
// block `width` wide.
ui::Label* infoRow(QWidget* parent, const QString& name, const QString& caption, int y, int width, bool isAmount);

// The "BALANCE DUE" box (picBalanceDue) at `box`, its amount (lblBalanceDue) at
// `amount` inside it.
ui::Label* balanceDueBox(QWidget* parent, const QRect& box, const QRect& amount);

// The typing rule of an amount field: `style`, at most `maxWholeDigits` whole digits.
std::function<std::optional<QString>(const QString&, QChar)> amountTyping(AmountStyle style, int maxWholeDigits);

// A bill adds to the field (and enters the payment once the field covers what
// is due); "Exact" and "Next $ Amount" fill the field from what is due and
// enter; Enter enters. `due` is read at each touch, in the tender's currency.
void wireAmountEntry(ui::AmountEntryPanel* entry, QObject* receiver, std::function<Money()> due,
                     std::function<void()> enter);

// The "Transaction Complete" screen (picTransactionComplete) with its title,
// the change due (picChangeDue, lblChange) and under it the total due and the
// amount tendered (picCompleteFigures), `width` wide from the left; the screen
// adds its own buttons and panels.
struct CompletionFigures {
    ui::Panel* panel = nullptr;
    ui::Panel* changeBox = nullptr;
    ui::Label* change = nullptr;
    ui::Label* totalDue = nullptr;
    ui::Label* tendered = nullptr;

    void show(Money due, Money recorded, Money changeDue) const;
};
CompletionFigures makeCompletionFigures(QWidget* screen, int width, double changePoints);

}  // namespace tamzo::payment
