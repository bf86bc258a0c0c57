/*
 * Builds the totals panel and fills it: makeCheckTotals creates the dark panel, a caption and an
 * amount label for each row, and an optional rule; show() later writes the three amounts into the
 * labels it returned.
 */
#include "ui/checktotals.h"

#include "ui/design.h"
#include "ui/skins.h"

#include <QtWidgets/QFrame>

namespace tamzo::ui {

void CheckTotals::show(Money subtotalAmount, Money taxAmount, Money totalAmount) const
{
    subtotal->setText(subtotalAmount.toText());
    tax->setText(taxAmount.toText());
    total->setText(totalAmount.toText());
}

CheckTotals makeCheckTotals(QWidget* parent, const CheckTotalsNames& names, const CheckTotalsLook& look)
{
    CheckTotals out;
    out.panel = makePanel(parent, names.panel, look.panel, palette::panelDark);
    static const char* const kCaptions[] = {"SUBTOTAL", "TAX", "TOTAL"};
    // Pointers to the result's members, so the loop fills subtotal, tax and total in the order of
    // names.amounts and look.tops.
    Label** const targets[] = {&out.subtotal, &out.tax, &out.total};
    for (size_t i = 0; i < 3; ++i) {
        // Only the third row takes totalHeight, totalPoints and a white caption.
        const bool total = i == 2;
        const int height = total ? look.totalHeight : look.rowHeight;
        const double points = total ? look.totalPoints : look.points;
        makeLabel(out.panel, names.amounts[i] + QStringLiteral("Caption"), QString::fromLatin1(kCaptions[i]),
                  QRect(look.captionLeft, look.tops[i], look.captionWidth, height), points, total,
                  Qt::AlignLeft | Qt::AlignVCenter, total ? QColor(Qt::white) : palette::muted);
        Label* amount =
            makeAmountLabel(out.panel, names.amounts[i], QRect(look.amountLeft, look.tops[i], look.amountWidth, height),
                            points, Qt::white, total);
        if (look.zeroAtStart) amount->setText(Money().toText());
        *targets[i] = amount;
    }
    if (look.ruleTop >= 0) {
        auto* rule = new QFrame(out.panel);
        rule->setObjectName(names.rule);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(palette::rule.name()));
        // The rule is one unit high and inset by captionLeft on both sides: a panel 520 wide with
        // captionLeft 12 gives a rule 496 wide starting at 12.
        place(rule, look.captionLeft, look.ruleTop, look.panel.width() - 2 * look.captionLeft, 1);
    }
    return out;
}

}  // namespace tamzo::ui
