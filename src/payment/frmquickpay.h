#pragma once
// Quick pay: the payment of a quick-serve order the moment it is stored. The
// cashier touches cash or a card, enters the amount tendered on a
// cash-register pad ("$5", "$10", "$20", "Exact", "Next $ Amount"), sees the
// change, and the check is closed with the tender touched; the drawer opens
// for cash. "Pay Later" leaves the check open for the settlement screen.
//
// Use from the order screen, after "FINISH ORDER" stored a quick-serve check:
//     auto* pay = new payment::frmQuickPay(context, printing, this);
//     pay->load_check_data(checkId);
//     pay->showModal();   // deletes itself when closed
//
// Panels: picCashOut (the check's figures, "Change", "Pay Later") with either
// picPaymentButtons or picEnterCashAmount on its right, and
// picTransactionComplete over it once the payment is entered.

#include "core/context.h"
#include "payment/cardpanel.h"
#include "payment/cashoutpanel.h"
#include "payment/service/quickpay.h"
#include "printing/printers.h"
#include "ui/amountentry.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <array>

namespace tamzo::payment {

class frmQuickPay : public ui::Screen {
    Q_OBJECT
public:
    // Opens fresh: no check, the payment buttons in front, the field "0.00",
    // "Change" hidden.
    frmQuickPay(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Fills the screen for check checkId. A check that cannot be read (or was
    // settled already) is said so on the screen and offers no payment.
    void load_check_data(qint64 checkId);

    // The check on the screen (0 when none was loaded) and its balance due.
    qint64 checkId() const { return checkId_; }
    Money balanceDue() const { return balance_; }
    // The tender of the payment button touched last (empty before one).
    const QString& tenderType() const { return tender_; }

signals:
    // The check was closed here.
    void paid(qint64 checkId);
    // closed(): "FINISHED" or "Pay Later"; the order screen is in front again.

private:
    // --- picCashOut ----------------------------------------------------------
    ui::Panel* picCashOut = nullptr;
    ui::Label* lblCheckID = nullptr;
    ui::Label* lblOrderType = nullptr;
    ui::Label* lblServerName = nullptr;
    ui::Label* lblTotalDue = nullptr;
    ui::Label* lblBalanceDue = nullptr;
    ui::Label* lblNotice = nullptr;                     // a check that cannot be paid here, and why
    ui::TouchButton* btnChangePaymentMethod = nullptr;  // "Change"

    // --- picPaymentButtons ---------------------------------------------------
    ui::Panel* picPaymentButtons = nullptr;
    // btnPaymentMethodCash, …Visa, …Amex, …MasterCard, …Discover, …Debit in button order
    std::array<ui::TouchButton*, kQuickPayButtons> paymentButtons{};

    // --- picEnterCashAmount --------------------------------------------------
    // The amount entry: txtAmountTendered, the pad, the bills "$5", "$10",
    // "$20", "Exact", "Next $ Amount" and Enter.
    ui::AmountEntryPanel* picEnterCashAmount = nullptr;

    // --- picTransactionComplete ----------------------------------------------
    CompletionFigures complete_;
    // Cards through the card service, when it is set up: the card buttons open it.
    CardPanel* picCardPayment = nullptr;
    SwipeCatcher* amountSwipe_ = nullptr;
    std::optional<PaymentCheck> check_;
    ui::Label* lblPaidWith = nullptr;
    ui::TouchButton* btnPrintReceipt = nullptr;  // tagged with the check

    void buildCashOut();
    void buildPaymentButtons();
    void buildAmountEntry();
    void buildComplete();
    void startFresh();
    void paymentTouched(int button);
    void changeTouched();
    void enterPayment();
    void cardApproved(const CardPaymentOutcome& outcome);

    AppContext& context_;
    printing::Printing& printing_;
    qint64 checkId_ = 0;
    Money balance_;
    orders::CheckStamp stamp_;  // the check as the panel shows it
    QString token_;             // this payment's token while the check is shown
    QString tender_;
};

}  // namespace tamzo::payment
