#pragma once
// The reprint screen "Select A Guest Check To Print": every stored check, open
// or settled, listed five to a page under seven filters, a keypad to find a
// check by its number, and the check's details with the button that prints
// its guest check on the slip printer. Opened from the sign-in screen; it
// closes itself once a check is printed or the user leaves.

#include "core/context.h"
#include "printing/printers.h"
#include "receipts/service/reprint.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <array>

namespace tamzo::receipts {

class frmPrintReceipt : public ui::Screen {
    Q_OBJECT
public:
    // Shows page 1 of all checks with the first filter pressed.
    frmPrintReceipt(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // The filter (0 to 6) and page shown.
    int currentFilter() const { return filter_; }
    int currentPage() const { return page_; }

    // --- the check list ----------------------------------------------------
    ui::Label* lblHeading = nullptr;  // "Select A Guest Check To Print"
    ui::Label* lblFilter = nullptr;   // "Filter Guest Checks By:"
    std::array<ui::TouchButton*, kReprintFilterCount> btnQuery{};        // btnQuery(0) … (6)
    std::array<ui::TouchButton*, kReprintChecksAPage> btnOrderDetails{};  // rows 1 … 5 at [0] … [4]
    std::array<ui::TouchButton*, kReprintChecksAPage> btnRecallOrder{};
    ui::Label* lblOpenChecksPage = nullptr;
    ui::TouchButton* btnOpenChecksBack = nullptr;
    ui::TouchButton* btnOpenChecksForward = nullptr;

    // --- the check-number pad ----------------------------------------------
    ui::Panel* picCheckIdPad = nullptr;
    QLineEdit* txtCheckID_LOGIN = nullptr;
    ui::NumberPad* padCheckID = nullptr;  // btnNumber_0 … _9, btnBackspace, btnSearch
    ui::TouchButton* btnClearSlipNumber = nullptr;
    ui::TouchButton* btnUnload = nullptr;

    // --- "Guest Check Details" ---------------------------------------------
    ui::Panel* picCheckDetails = nullptr;
    ui::Label* lblCheckID = nullptr;
    ui::Label* lblTable = nullptr;
    ui::Label* lblGuests = nullptr;
    ui::Label* lblOrderType = nullptr;
    ui::Label* lblServerName = nullptr;
    ui::Label* lblDate = nullptr;
    ui::GuestCheckList* guestcheck = nullptr;
    ui::Label* lblSubtotal = nullptr;
    ui::Label* lblTax = nullptr;
    ui::Label* lblTotal = nullptr;
    ui::TouchButton* btnPrintSlip = nullptr;
    ui::TouchButton* btnExitCheckDetails = nullptr;

    // --- "The Check ID Does Not Exist" -------------------------------------
    ui::Panel* picDoesntExist = nullptr;
    ui::TouchButton* btnTryAgain = nullptr;

signals:
    // The screen closed (the sign-in screen takes over again).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildList();
    void buildPad();
    void buildDetails();
    void buildNotFound();

    void filterTouched(int filter);
    void listChecks();
    void rowTouched(int row);
    void search();
    void showDetails(const ReprintDetails& details);
    void printSlip();

    AppContext& context_;
    printing::Printing& printing_;
    int filter_ = 0;
    int page_ = 1;
    int pageCount_ = 1;
};

}  // namespace tamzo::receipts
