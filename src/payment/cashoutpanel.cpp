/*
 * Builds the widget pieces that the settlement and quick-pay screens both place: caption and value
 * rows and the balance-due box of the check block, a key filter for amount fields, the signal
 * wiring of an amount entry panel, and the hidden completion screen with its change and totals.
 * Each builder creates its widgets as children of the given parent and returns only the labels a
 * screen writes to later. wireAmountEntry reads the amount due through a callback at every touch,
 * so each bill or quick key works from the screen's balance as it stands at that moment.
 */
#include "payment/cashoutpanel.h"

#include "ui/design.h"
#include "ui/skins.h"

namespace tamzo::payment {

// The caption sits at x 14 and is 130 wide; the value starts at x 144 and stops 14 short of the
// right edge. With width 292 the value is 292 - 158 = 134 wide. Only the value label is returned,
// because the caption never changes after it is built.
ui::Label* infoRow(QWidget* parent, const QString& name, const QString& caption, int y, int width, bool isAmount)
{
    ui::makeLabel(parent, name + QStringLiteral("Caption"), caption, QRect(14, y, 130, 30), 11, true,
                  Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    // Amount rows get an amount label at 13 points; the other rows get a right-aligned plain label
    // that starts empty.
    if (isAmount) return ui::makeAmountLabel(parent, name, QRect(144, y, width - 158, 30), 13, ui::palette::text);
    return ui::makeLabel(parent, name, QString(), QRect(144, y, width - 158, 30), 13, true,
                         Qt::AlignRight | Qt::AlignVCenter, ui::palette::text);
}

ui::Label* balanceDueBox(QWidget* parent, const QRect& box, const QRect& amount)
{
    ui::Panel* due = ui::makePanel(parent, QStringLiteral("picBalanceDue"), box, ui::palette::panelDark);
    ui::makeLabel(due, QStringLiteral("lblBalanceDueCaption"), QStringLiteral("BALANCE DUE"), QRect(12, 8, 244, 26), 13,
                  true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    // The amount label is a child of the dark box, so `amount` is measured from the box's corner
    // and not from `parent`.
    return ui::makeAmountLabel(due, QStringLiteral("lblBalanceDue"), amount, 30, ui::palette::figure);
}

// Turns amountKey into a per-key filter. A nullopt result marks a key that amountKey lets pass
// through; any other result is the field's complete new text.
std::function<std::optional<QString>(const QString&, QChar)> amountTyping(AmountStyle style, int maxWholeDigits)
{
    return [style, maxWholeDigits](const QString& field, QChar key) -> std::optional<QString> {
        const AmountKey r = amountKey(field, key, style, maxWholeDigits);
        if (r.passThrough) return std::nullopt;
        return r.text;
    };
}

void wireAmountEntry(ui::AmountEntryPanel* entry, QObject* receiver, std::function<Money()> due,
                     std::function<void()> enter)
{
    // The amount is written into the field before enter runs, so an enter step that reads the
    // field sees exactly this amount.
    const auto enterWith = [entry, enter](Money amount) {
        entry->setField(amount.toText());
        enter();
    };
    QObject::connect(entry, &ui::AmountEntryPanel::billTouched, receiver, [entry, due, enter](int dollars) {
        // addBill combines the field's current amount with the touched bill and the amount due at
        // this moment. The panel shows the resulting field and enters the payment only when the
        // outcome asks for it.
        const BillOutcome r = addBill(fieldAmount(entry->field()), Money::fromUnits(dollars), due());
        entry->setField(r.field.toText());
        if (r.enter) enter();
    });
    QObject::connect(entry, &ui::AmountEntryPanel::exactTouched, receiver, [due, enterWith] { enterWith(due()); });
    QObject::connect(entry, &ui::AmountEntryPanel::nextDollarTouched, receiver,
                     [due, enterWith] { enterWith(nextDollar(due())); });
    // enter is moved here, last, after every lambda above has taken its own copy of it.
    QObject::connect(entry, &ui::AmountEntryPanel::enterTouched, receiver, std::move(enter));
}

void CompletionFigures::show(Money due, Money recorded, Money changeDue) const
{
    totalDue->setText(due.toText());
    tendered->setText(recorded.toText());
    change->setText(changeDue.toText());
}

// changePoints sets only the size of the big change figure. The panel covers the whole design area
// and starts hidden; a screen raises it over everything else once a payment goes through.
CompletionFigures makeCompletionFigures(QWidget* screen, int width, double changePoints)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    CompletionFigures f;
    f.panel = ui::makePanel(screen, QStringLiteral("picTransactionComplete"),
                            QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::background);
    f.panel->hide();
    ui::makeLabel(f.panel, QStringLiteral("lblCompleteTitle"), QStringLiteral("Transaction Complete"),
                  QRect(16, 4, 500, 42), 20, true, left, Qt::white);

    f.changeBox = ui::makePanel(f.panel, QStringLiteral("picChangeDue"), QRect(8, 52, width, 250), ui::palette::panel);
    ui::makeLabel(f.changeBox, QStringLiteral("lblChangeCaption"), QStringLiteral("Change Due"), QRect(20, 14, 400, 40),
                  20, true, left);
    f.change = ui::makeAmountLabel(f.changeBox, QStringLiteral("lblChange"), QRect(20, 70, width - 40, 140),
                                   changePoints, ui::palette::ok);

    ui::Panel* figures =
        ui::makePanel(f.panel, QStringLiteral("picCompleteFigures"), QRect(8, 310, width, 134), ui::palette::panelDark);
    // Amounts start 240 in and stop 20 short of the right edge: for width 520 they are 520 - 240 -
    // 20 = 260 wide.
    const int amountLeft = 240, amountWidth = width - amountLeft - 20;
    ui::makeLabel(figures, QStringLiteral("lblTotalDue_CompleteCaption"), QStringLiteral("Total Due:"),
                  QRect(20, 14, 220, 48), 17, true, left, ui::palette::muted);
    f.totalDue = ui::makeAmountLabel(figures, QStringLiteral("lblTotalDue_Complete"),
                                     QRect(amountLeft, 14, amountWidth, 48), 20, Qt::white);
    ui::makeLabel(figures, QStringLiteral("lblAmountTendered_CompleteCaption"), QStringLiteral("Amt Tendered:"),
                  QRect(20, 72, 220, 48), 17, true, left, ui::palette::muted);
    f.tendered = ui::makeAmountLabel(figures, QStringLiteral("lblAmountTendered_Complete"),
                                     QRect(amountLeft, 72, amountWidth, 48), 20, Qt::white);
    return f;
}

}  // namespace tamzo::payment
