#include "payment/cashoutpanel.h"

#include "ui/skins.h"

namespace tamzo::payment {

ui::Label* infoRow(QWidget* parent, const QString& name, const QString& caption, int y, int width, bool isAmount)
{
    ui::makeLabel(parent, name + QStringLiteral("Caption"), caption, QRect(14, y, 130, 30), 11, true,
                  Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    if (isAmount) return ui::makeAmountLabel(parent, name, QRect(144, y, width - 158, 30), 13, ui::palette::text);
    return ui::makeLabel(parent, name, QString(), QRect(144, y, width - 158, 30), 13, true,
                         Qt::AlignRight | Qt::AlignVCenter, ui::palette::text);
}

ui::Label* balanceDueBox(QWidget* parent, const QRect& box, const QRect& amount)
{
    ui::Panel* due = ui::makePanel(parent, QStringLiteral("picBalanceDue"), box, ui::palette::panelDark);
    ui::makeLabel(due, QStringLiteral("lblBalanceDueCaption"), QStringLiteral("BALANCE DUE"), QRect(12, 8, 244, 26), 13,
                  true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    return ui::makeAmountLabel(due, QStringLiteral("lblBalanceDue"), amount, 30, ui::palette::figure);
}

}  // namespace tamzo::payment
