#include "orders/orderinfopanel.h"

#include "orders/menulook.h"
#include "ui/skins.h"

namespace tamzo::orders {

OrderInfoPanel::OrderInfoPanel(QWidget* screen) : ui::Panel(screen)
{
    using menulook::button, menulook::label, menulook::panel;
    menulook::makeOverlay(this, QStringLiteral("picOrderInfo"));
    ui::Panel* info = panel(this, QStringLiteral("picOrderInfoCard"), QRect(170, 80, 460, 440), ui::palette::panel);
    label(info, QStringLiteral("lblOrderInfoTitle"), QStringLiteral("Guest Check Details"), QRect(16, 10, 428, 44), 18, true,
          Qt::AlignCenter);
    const struct {
        const char* caption;
        ui::Label** value;
        const char* name;
    } rows[] = {{"CHECK ID:", &lblCheckID_Edit, "lblCheckID_Edit"},
                {"SERVER NAME:", &lblServerName_Edit, "lblServerName_Edit"},
                {"START TIME:", &lblStartTime_Edit, "lblStartTime_Edit"},
                {"TABLE:", &lblTable_Edit, "lblTable_Edit"},
                {"ORDER TYPE:", &lblOrderType_Edit, "lblOrderType_Edit"},
                {"CUSTOMER NAME:", &lblCustomerName_Edit, "lblCustomerName_Edit"},
                {"DISCOUNT:", &lblDiscount_Edit, "lblDiscount_Edit"}};
    int top = 62;
    for (const auto& r : rows) {
        ui::Label* caption = label(info, QStringLiteral("%1Caption").arg(QString::fromLatin1(r.name)),
                                   QString::fromLatin1(r.caption), QRect(20, top, 170, 34), 12, true);
        ui::setTextColour(caption, QColor(0x55, 0x55, 0x55));
        *r.value = label(info, QString::fromLatin1(r.name), QString(), QRect(196, top, 248, 34), 13, false);
        top += 40;
    }
    ui::TouchButton* btnHideCheckDetails = button(info, QStringLiteral("btnHideCheckDetails"), QStringLiteral("Close"),
                                                  QRect(140, 356, 180, 66), 17, "START_BLUE_2", "START_2_DOWN");
    connect(btnHideCheckDetails, &QAbstractButton::clicked, this, &QWidget::hide);
}

void OrderInfoPanel::showInfo(const OrderInfo& info, const QString& table)
{
    lblCheckID_Edit->setText(info.checkId);
    lblServerName_Edit->setText(info.serverName);
    lblStartTime_Edit->setText(info.startTime);
    lblTable_Edit->setText(table);
    lblOrderType_Edit->setText(info.orderType);
    lblCustomerName_Edit->setText(info.customerName);
    lblDiscount_Edit->setText(info.discount);
    showOver();
}

}  // namespace tamzo::orders
