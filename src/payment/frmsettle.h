#pragma once
// The settlement screen "Select A Guest Check To Settle": the cashier picks an
// open check (seven filters, five checks a page, a check-number pad, a
// check's details), chooses one of seven tenders, enters the amount tendered
// on a cash-register pad (bills, exact change, next dollar), and sees the
// change while the check is closed, logged and the cash drawer opened. The
// complete panel counts down 30 seconds and closes the screen, or the
// cashier settles another check or prints the receipt.
//
// Use from the sign-in screen (the screen closes itself):
//     auto* settle = new payment::frmSettle(context, printing);
//     settle->setAttribute(Qt::WA_DeleteOnClose);
//     settle->setWindowFlag(Qt::Window);
//     settle->showScreen();
//
// Panels, one in front at a time: the check picker picSelectCheck (with the
// pad and the notice picDoesntExist), picCheckDetails,
// picCashOut (tender buttons picPaymentButtons or the amount entry
// picEnterCashAmount, the Canadian panel picCanadianCurrency),
// picTransactionComplete (picCanadianChange for the Canadian tender).

#include "core/context.h"
#include "orders/service/openchecks.h"
#include "payment/cardpanel.h"
#include "payment/cashoutpanel.h"
#include "payment/service/settlement.h"
#include "printing/printers.h"
#include "ui/amountentry.h"
#include "ui/checkdetails.h"
#include "ui/checkpicker.h"
#include "ui/countdown.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <array>

namespace tamzo::payment {

class frmSettle : public ui::Screen {
    Q_OBJECT
public:
    // Opens on the list of all open checks, page 1, tender "CASH".
    frmSettle(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // The tender the next payment records ("CASH" when the screen opens).
    const QString& tenderType() const { return tender_; }
    // The filter (0 to 6) and page of the list.
    int currentFilter() const { return picSelectCheck->currentFilter(); }
    int currentPage() const { return picSelectCheck->currentPage(); }
    // The check on the payment panel (0 before one is chosen) and its balance
    // due in local dollars.
    qint64 paymentCheckId() const { return check_.checkId; }
    Money balanceDue() const { return balance_; }

    // Goes to payment for a check, as a row's button, "Settle" of the details
    // and "Go" of the pad do: a check that does not exist shows the "Invalid
    // Check ID" notice; a check already settled is shown with a message that
    // says when and with what, and is not settled again; a voided check is
    // refused unless the user has the manager-screen right (the list does not
    // offer voided checks).
    void payForCheck(qint64 checkId);

signals:
    // A check was closed here.
    void checkSettled(qint64 checkId);

protected:
    // Stops the countdown; closed() follows.
    void closeEvent(QCloseEvent* event) override;

private:
    // The countdown in lblTimer (object name "timer"): 30 seconds, then the
    // screen closes.
    ui::Countdown* timer = nullptr;
    // --- picSelectCheck: the list with its pad (btnNumber_0 … _9, btnBackspace,
    // btnSearch "GO", btnClear, btnUnload "CANCEL" closes the screen) ---------
    ui::CheckPicker* picSelectCheck = nullptr;

    // --- picCheckDetails -----------------------------------------------------
    ui::Panel* picCheckDetails = nullptr;
    // lblDetailsCheckID, lblDetailsOrderType, lblTable, lblGuests
    ui::FactRows<4> detailsFacts;
    // guestcheck; lblSubtotal, lblTax, lblTotal
    ui::CheckLines detailsLines;

    // --- picCashOut ----------------------------------------------------------
    ui::Panel* picCashOut = nullptr;
    ui::Label* lblCheckID = nullptr;
    ui::Label* lblOrderType = nullptr;
    ui::Label* lblServerName = nullptr;
    ui::Label* lblGratuity = nullptr;
    ui::Label* lblTotalSales = nullptr;
    ui::Label* lblTotalDue = nullptr;
    ui::Label* lblTotalReceived = nullptr;
    ui::Label* lblBalanceDue = nullptr;
    ui::Label* lblSettledNotice = nullptr;  // shown for a check already settled

    ui::Panel* picPaymentButtons = nullptr;
    ui::TouchButton* btnPaymentMethodCash = nullptr;
    ui::TouchButton* btnPaymentMethodCheck = nullptr;
    ui::TouchButton* btnPaymentMethodGift = nullptr;
    ui::TouchButton* btnPaymentMethodHouse = nullptr;
    ui::TouchButton* btnPaymentMethodDebit = nullptr;
    ui::TouchButton* btnPaymentMethodComp = nullptr;
    ui::TouchButton* btnPaymentMethodCanadian = nullptr;

    ui::Panel* picFinalizeCC = nullptr;  // a check authorized by a card service
    // Cards through the card service: shown only when the service is set up.
    ui::TouchButton* btnCC = nullptr;
    ui::TouchButton* btnPaymentMethodStartOver = nullptr;
    CardPanel* picCardPayment = nullptr;
    SwipeCatcher* amountSwipe_ = nullptr;
    ui::Label* lblCheckIDCC = nullptr;
    ui::Label* lblServer = nullptr;

    // The amount entry: txtAmountTendered, the pad, the bills "$1" … "$100",
    // "EXACT CHANGE", "Next $ Amount", Enter, "CHANGE PAYMENT METHOD" and
    // "CANCEL" (closes the screen).
    ui::AmountEntryPanel* picEnterCashAmount = nullptr;

    ui::Panel* picCanadianCurrency = nullptr;
    ui::Label* lblCanadianExchangeRate = nullptr;
    ui::Label* lblBalanceDueCanadian = nullptr;

    // --- picTransactionComplete ----------------------------------------------
    CompletionFigures complete_;
    ui::TouchButton* btnPrintReceipt = nullptr;  // tagged with the check
    ui::Panel* picPaidWith = nullptr;            // the tender, for every tender but the Canadian
    ui::Label* lblPaidWith = nullptr;
    ui::Panel* picCanadianChange = nullptr;
    ui::Label* lblCanadianExchangeRate2 = nullptr;
    ui::Label* lblChangeDue_US = nullptr;
    ui::Label* lblChangeDue_Canadian = nullptr;

    void buildList();
    void buildDetails();
    void buildPayment();
    void buildTenders(ui::Panel* host);
    void buildAmountEntry(ui::Panel* host);
    void buildComplete();

    void showDetails(qint64 checkId);
    void showList();
    void tenderTouched(const QString& tender);
    // The check on the panel read again (changed on another terminal).
    void reloadCheck();
    void changePaymentMethod();
    void enterPayment();
    void layoutTenders(bool withCard);
    void cardTouched();
    void cardApproved(const CardPaymentOutcome& outcome);
    void settleAnother();

    AppContext& context_;
    printing::Printing& printing_;
    QString tender_;
    qint64 detailsCheckId_ = 0;
    PaymentCheck check_;
    Money balance_;      // local dollars
    QString token_;      // this payment's token while the check is shown
    CanadianRate rate_;  // Canadian dollars per local dollar, read when the Canadian tender is chosen
};

}  // namespace tamzo::payment
