#pragma once
// "Guest Check Details" on the order screen (picOrderInfo): over the whole
// screen, the check's number, server, start time, table, order type,
// customer and discount, and Close.

#include "orders/service/guestcheck.h"
#include "ui/checkdetails.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

namespace tamzo::orders {

class OrderInfoPanel : public ui::Panel {
    Q_OBJECT
public:
    // Built hidden over the whole order screen.
    explicit OrderInfoPanel(QWidget* screen);

    // Fills the details of the order (its table given apart) and shows the
    // panel over the others.
    void showInfo(const OrderInfo& info, const QString& table);

private:
    // --- the values: lblCheckID_Edit, lblServerName_Edit, lblStartTime_Edit,
    // lblTable_Edit, lblOrderType_Edit, lblCustomerName_Edit, lblDiscount_Edit;
    // Close is btnHideCheckDetails ---
    ui::FactRows<7> facts;
};

}  // namespace tamzo::orders
