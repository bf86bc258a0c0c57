#pragma once
// The void screen "Select A Guest Check To Void": a manager picks an open
// check that is not voided yet (seven filters, five checks a page, a
// check-number pad that also finds a settled or already voided check), sees
// its lines and totals, chooses a reason from the list or types one (a typed
// reason wins), and voids the whole check. The void records the reason and
// who voided it; the check keeps its lines and stays open, but from then on
// only a user with the manager override may settle or split it, as the
// confirmation says. Nothing is printed.
//
// Use from the sign-in screen (modal; the screen closes and deletes itself):
//     auto* voids = new payment::frmVoidSlip(context, printing, this);
//     connect(voids, &payment::frmVoidSlip::closed, this, ...);  // optional
//     voids->showModal();
//
// Panels: the check picker picSelectCheck with its pad and the notice
// picDoesntExist, the details picCheckDetails
// (reasons cboVoidReason, typed reason txtVoid with the keyboard panel
// picKeyboard) and the confirmation picConfirm.

#include "core/context.h"
#include "orders/service/openchecks.h"
#include "payment/service/voids.h"
#include "printing/printers.h"
#include "ui/checkdetails.h"
#include "ui/checkpicker.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <array>

namespace tamzo::payment {

class frmVoidSlip : public ui::Screen {
    Q_OBJECT
public:
    // Opens on page 1 of all open checks not yet voided, the first filter
    // pressed, the reasons read with the first one chosen.
    frmVoidSlip(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Shows the screen modal over its parent; it deletes itself when closed.
    void showModal();

    // The filter (0 to 6) and page of the list.
    int currentFilter() const { return picSelectCheck->currentFilter(); }
    int currentPage() const { return picSelectCheck->currentPage(); }
    // The check the details show (0 for none).
    qint64 shownCheckId() const { return shownCheck_; }

    // Shows a check's details, as a row's buttons and "Go" do; a check that
    // does not exist shows the "does not exist" notice.
    void showCheck(qint64 checkId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- picSelectCheck: the list with its pad (btnNumber_0 … _9, btnBackspace,
    // btnClearSlipNumber "Clear", btnSearch "Go", btnUnload "Cancel" closes the
    // screen) and the notice picDoesntExist ----------------------------------
    ui::CheckPicker* picSelectCheck = nullptr;

    // --- picCheckDetails -----------------------------------------------------
    ui::Panel* picCheckDetails = nullptr;
    ui::Label* lblCheckID = nullptr;
    ui::Label* lblCheckStatus = nullptr;  // "OPEN", "SETTLED", "VOIDED: <reason>"
    // guestcheck with btnLinesUp and btnLinesDown; lblSubtotal, lblTax, lblTotal
    ui::CheckLines lines;
    QListWidget* cboVoidReason = nullptr;            // "SELECT REASON BELOW"
    QLineEdit* txtVoid = nullptr;                    // "OR TYPE REASON BELOW" (btnTypeReason, btnClearReason)
    ui::TouchButton* btnVoidSlip = nullptr;          // "Void"
    ui::TouchButton* btnExitCheckDetails = nullptr;  // "Go Back"

    // --- picKeyboard ---------------------------------------------------------
    ui::Panel* picKeyboard = nullptr;  // the keyboard types into txtVoid; its enter key and "Done" close it

    // --- picConfirm ("FINISHED" closes the screen) ----------------------------
    ui::Panel* picConfirm = nullptr;

    void buildList();
    void buildDetails();
    void buildKeyboard();
    void buildConfirm();

    void goBack();
    void voidTouched();
    void openKeyboard();

    AppContext& context_;
    printing::Printing& printing_;
    qint64 shownCheck_ = 0;
};

}  // namespace tamzo::payment
