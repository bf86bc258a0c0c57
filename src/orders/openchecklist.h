#pragma once
// The open-check list of the order screen, "Select A Guest Check To Edit"
// (picMenuEdit): seven filter toggles, five checks a page with their details
// buttons, paging, the "Guest Check ID" keypad; over it the details of one
// check (picCheckDetails) and the "Invalid Check ID" notice (picDoesntExist).
// The list, paging, the keypad and the notice are the toolkit's check picker
// ("Cancel" signals cancelled()); the details are handled here; recalling a
// check into the guest check is the order screen's: the panel asks for it
// with recallRequested() and the order screen answers a missing check with
// showNotFound().

#include "core/context.h"
#include "orders/service/openchecks.h"
#include "ui/checkdetails.h"
#include "ui/checkpicker.h"
#include "ui/lists.h"

namespace tamzo::orders {

class OpenCheckList : public ui::CheckPicker {
    Q_OBJECT
public:
    // Placed over the whole 800 × 600 design area of its parent, hidden, with
    // btnQuery(0) pressed: filter "ALL_CHECKS", page 1, nothing listed yet.
    explicit OpenCheckList(AppContext& context, QWidget* parent = nullptr);

    // Fills the five rows with the open checks of a filter text on the
    // remembered page (the remembered filter is not changed). An unknown
    // filter lists nothing.
    void get_all_checks(const QString& filterText);
    // The filter the filter buttons last chose ("ALL_CHECKS" at first).
    QString filter() const { return filterOfButton(currentFilter()); }

    // Shows the check-number field of the keypad.
    void showKeypadField();
    // The details of a check over the list, as its details button shows them.
    void showCheckDetails(qint64 checkId);
    // Hides the details and the notice (the list itself stays as it is).
    void hideOverlays();
    // The check-number field's text.
    QString checkIdText() const { return fieldText(); }

signals:
    // Recall this check: from a row's caption button, "Accept" of the details
    // (which hides the details first) or "Go" on the keypad. The field is
    // emptied afterwards. A check that does not exist is answered with
    // showNotFound(); "Go" on an empty field shows the notice itself.
    void recallRequested(qint64 checkId);
    // A details button showed a check that exists: the order screen's guest
    // count takes `guests`, and its customer name becomes "General Customer"
    // for customers 1, 2 and 3.
    void detailsShown(qint64 checkId, int guests, qint64 customerId);

private:
    void buildDetails();
    void requestRecall(qint64 checkId);
    void acceptTouched();

    // --- picCheckDetails: the lines, their totals and the check's values;
    // btnCheckDetailsUp/Down scroll the lines, btnAcceptOrder, btnExitCheckDetails.
    ui::Panel* picCheckDetails = nullptr;
    // guestcheck_edit; lblSubtotal_Edit, lblTax_Edit, lbltotal_Edit
    ui::CheckLines lines;
    // lblCheckID_Recall, lblServerName_Recall, lblGuests_Recall,
    // lblOrderTable_Recall, lblOrderType_Recall, lblLocation_Recall,
    // lblDiscount_Recall
    ui::FactRows<7> facts;

    AppContext& context_;
    qint64 detailsCheckId_ = 0;  // the check the details panel shows
};

}  // namespace tamzo::orders
