#pragma once
// The customer panel picCustomerInfo of take-out and delivery orders, in front
// of the order screen's menu: the phone number keyed on the phone pad (or a
// caller-ID line button touched), the customer found by its digits filling
// the name, address, charge, notes and route, each typed on the on-screen
// keyboard; the customer's history and previous orders; "Continue" stores the
// customer (new or changed) and hands the order its customer. The panel does
// the customer's side; the order screen answers its signals.

#include "core/context.h"
#include "orders/service/customers.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <array>

namespace tamzo::ui {
class CheckPicker;
}

namespace tamzo::orders {

class CustomerOrdersCard;

inline constexpr int kCustomerFields = 10;  // txtInfo_1 … _10
inline constexpr int kCallerIdLines = 8;    // btnCallerID_1 … _8

class CustomerPanel : public ui::Panel {
    Q_OBJECT
public:
    // Made hidden over the order screen's menu area; `screen` is the order
    // screen, over which the previous orders open.
    CustomerPanel(AppContext& context, QWidget* screen, QWidget* parent);

    // A take-out or delivery start: every field emptied, the charge "$0.00",
    // no customer, the phone pad shown empty.
    void startNew();
    // btnShowCustomer: the panel again, the phone pad hidden.
    void showAgain();
    // The phone pad over the panel (kbPhone), with the phone shown so far.
    void showPhonePad();

    // A caller-ID call on a line (1 to 8): its number on that line button.
    void setLineCall(int line, const QString& number);
    QString lineCaption(int line) const;

    // The customer of the order: 1 (general) until a lookup finds one or
    // "Continue" stores one.
    qint64 customerId() const { return customerId_; }
    // Field n (1 to 10) as shown.
    QString field(int n) const;
    QString phoneShown() const { return field(1); }

signals:
    // "Continue" stored the customer (or there was no phone to store): the
    // order carries customerId; the panel has hidden itself.
    void continued(qint64 customerId);
    // btnCancelInfo: nothing stored; the panel has hidden itself.
    void cancelled();
    // btnCarryOut: the order becomes a take-out order.
    void carryOutTouched();
    // btnCancelTakeOutOrder: the order is given up.
    void takeOutCancelled();

private:
    void buildFields();
    void buildHistory();
    void buildButtons();
    void buildPhonePad();
    void buildChargePad();

    void lookup();
    void showHistory();
    void saveAndContinue();
    void typePhoneDigit(int digit);
    void phoneEnter();
    void lineTouched(int line);
    void openKeyboard(int n);
    void openPreviousOrders();

    AppContext& context_;
    QWidget* screen_;
    qint64 customerId_ = 1;

    std::array<QLineEdit*, kCustomerFields> txtInfo{};  // [0] is txtInfo_1
    std::array<ui::Label*, 6> history_{};               // TOTAL SPENT … AVG ORDER
    ui::TouchButton* btnPreviousOrders = nullptr;

    ui::Panel* picPhoneNumber = nullptr;
    QLineEdit* txtPhone = nullptr;
    std::array<ui::TouchButton*, kCallerIdLines> btnCallerID{};
    std::array<QString, kCallerIdLines> lineNumbers_{};

    ui::Panel* picChargePad = nullptr;
    QLineEdit* txtCharge = nullptr;
    QString chargeTyped_;

    ui::CheckPicker* picPreviousOrders = nullptr;
    CustomerOrdersCard* picOrderLines = nullptr;
};

}  // namespace tamzo::orders
