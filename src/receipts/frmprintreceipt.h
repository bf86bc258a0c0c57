#pragma once
// The reprint screen "Select A Guest Check To Print": every stored check, open
// or settled, listed five to a page under seven filters, a keypad to find a
// check by its number, and the check's details with the button that prints
// its guest check on the slip printer. Opened from the sign-in screen; it
// closes itself once a check is printed or the user leaves.

#include "core/context.h"
#include "printing/printers.h"
#include "receipts/service/reprint.h"
#include "ui/checkdetails.h"
#include "ui/checkpicker.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/widgets.h"

namespace tamzo::receipts {

class frmPrintReceipt : public ui::Screen {
    Q_OBJECT
public:
    // Shows page 1 of all checks with the first filter pressed.
    frmPrintReceipt(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // The filter (0 to 6) and page shown.
    int currentFilter() const { return picSelectCheck->currentFilter(); }
    int currentPage() const { return picSelectCheck->currentPage(); }

private:
    // --- the check list with its pad (lblHeading "Select A Guest Check To
    // Print", padCheckID: btnNumber_0 … _9, btnBackspace, btnSearch "SEARCH";
    // btnClearSlipNumber, btnUnload "EXIT") and the notice picDoesntExist ------
    ui::CheckPicker* picSelectCheck = nullptr;

    // --- "Guest Check Details", with btnPrintSlip "PRINT GUEST CHECK" and
    // btnExitCheckDetails "BACK" ----------------------------------------------
    ui::Panel* picCheckDetails = nullptr;
    // lblCheckID, lblTable, lblGuests, lblOrderType, lblServerName, lblDate
    ui::FactRows<6> facts;
    // guestcheck; lblSubtotal, lblTax, lblTotal
    ui::CheckLines lines;

    void buildList();
    void buildDetails();

    void rowTouched(qint64 checkId);
    void search(qint64 checkId);
    void showDetails(const ReprintDetails& details);
    void printSlip();

    AppContext& context_;
    printing::Printing& printing_;
};

}  // namespace tamzo::receipts
