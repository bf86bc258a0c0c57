#pragma once
// "Guest Check Details" on the order screen (picOrderInfo): over the whole
// screen, the check's number, server, start time, table, order type,
// customer and discount, and Close.

#include "orders/service/guestcheck.h"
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
    // --- controls (objectName as the member); Close is btnHideCheckDetails ---
    ui::Label* lblCheckID_Edit = nullptr;
    ui::Label* lblServerName_Edit = nullptr;
    ui::Label* lblStartTime_Edit = nullptr;
    ui::Label* lblTable_Edit = nullptr;
    ui::Label* lblOrderType_Edit = nullptr;
    ui::Label* lblCustomerName_Edit = nullptr;
    ui::Label* lblDiscount_Edit = nullptr;
};

}  // namespace tamzo::orders
