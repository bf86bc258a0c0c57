/*
 * Builds the guest check details card over the order screen and fills it from an order. The
 * constructor lays out seven caption and value rows and a Close button, and showInfo writes the
 * seven values and raises the panel. facts takes the values by position, so the row order here and
 * the value order in showInfo must match.
 */
#include "orders/orderinfopanel.h"

#include "orders/menulook.h"
#include "ui/skins.h"

namespace tamzo::orders {

OrderInfoPanel::OrderInfoPanel(QWidget* screen) : ui::Panel(screen)
{
    using menulook::button, menulook::label, menulook::panel;
    menulook::makeOverlay(this, QStringLiteral("picOrderInfo"));
    ui::Panel* info = panel(this, QStringLiteral("picOrderInfoCard"), QRect(170, 80, 460, 440), ui::palette::panel);
    label(info, QStringLiteral("lblOrderInfoTitle"), QStringLiteral("Guest Check Details"), QRect(16, 10, 428, 44), 18,
          true, Qt::AlignCenter);
    // One column of seven rows, 40 apart from 62. The last row starts at 62 + 6 × 40 = 302 and
    // ends at 336, just above the Close button at 356.
    facts = ui::makeFactRows(info,
                             {{"CHECK ID:", "lblCheckID_Edit"},
                              {"SERVER NAME:", "lblServerName_Edit"},
                              {"START TIME:", "lblStartTime_Edit"},
                              {"TABLE:", "lblTable_Edit"},
                              {"ORDER TYPE:", "lblOrderType_Edit"},
                              {"CUSTOMER NAME:", "lblCustomerName_Edit"},
                              {"DISCOUNT:", "lblDiscount_Edit"}},
                             {.columns = {{.left = 20, .captionWidth = 170, .valueWidth = 248, .gap = 6}},
                              .top = 62,
                              .height = 34,
                              .step = 40,
                              .captionPoints = 12,
                              .captionBold = true,
                              .captionColour = QColor(0x55, 0x55, 0x55),
                              .valuePoints = 13});
    ui::TouchButton* btnHideCheckDetails = button(info, QStringLiteral("btnHideCheckDetails"), QStringLiteral("Close"),
                                                  QRect(140, 356, 180, 66), 17, "START_BLUE_2", "START_2_DOWN");
    // Close only hides the panel. The values stay until the next showInfo writes over them.
    connect(btnHideCheckDetails, &QAbstractButton::clicked, this, &QWidget::hide);
}

void OrderInfoPanel::showInfo(const OrderInfo& info, const QString& table)
{
    // The table comes from the caller, not from info. It goes fourth, to match the TABLE row.
    facts.show(
        {info.checkId, info.serverName, info.startTime, table, info.orderType, info.customerName, info.discount});
    // Filled before it is shown, so the card never appears with the last order's values.
    showOver();
}

}  // namespace tamzo::orders
