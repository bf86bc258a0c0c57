#pragma once
// The split screen: one open check is divided into two, three or four new
// checks ("slips"). The check is chosen from the list "Select A Guest Check
// To Split" (seven filters, five checks a page, a check-number pad, a check's
// details); its lines start on slip 1 of the board, and the twelve move
// buttons move the selected item, with its modifiers and other attached
// lines, from one slip to another. "PRINT SLIPS" stores every slip that holds
// lines as a new check and removes the source check, all at once, and prints
// each new check's guest check. A settled check is not split, nor a voided
// one without the manager override, nor a check another terminal changed
// while it was on the board.
//
// Use from the sign-in screen (not modal; the screen closes itself):
//     auto* split = new payment::frmSplit(context, printing);
//     split->setAttribute(Qt::WA_DeleteOnClose);
//     split->setWindowFlag(Qt::Window);
//     connect(split, &payment::frmSplit::closed, this, ...);  // optional
//     split->showScreen();
//
// The board is the screen itself; over it the check picker picSelectCheck
// (shown when the screen opens, with the notice picDoesntExist) and the
// details picCheckDetails.

#include "core/context.h"
#include "orders/service/openchecks.h"
#include "payment/service/split.h"
#include "printing/printers.h"
#include "ui/checkdetails.h"
#include "ui/checkpicker.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <array>
#include <optional>

namespace tamzo::payment {

class frmSplit : public ui::Screen {
    Q_OBJECT
public:
    // Opens on the list of all open checks that are not voided, page 1, with
    // two slips on the (empty) board.
    frmSplit(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Puts a check onto the board, all its lines on slip 1, as the list's
    // buttons and "Go" do. False when the check does not exist (the "Invalid
    // Check ID" notice shows), is settled, or is voided and the user lacks the
    // manager override (a message says so); the board then stays as it was.
    bool loadCheck(qint64 checkId);

    const SplitBoard& board() const { return board_; }
    // The check on the board (0 for none).
    qint64 sourceCheckId() const { return source_ ? source_->checkId : 0; }
    int currentFilter() const { return picSelectCheck->currentFilter(); }
    int currentPage() const { return picSelectCheck->currentPage(); }

signals:
    // The slips were stored as these new checks (in slip order) and printed.
    void slipsPrinted(const std::vector<qint64>& newChecks);

private:
    // --- the board -----------------------------------------------------------
    std::array<ui::GuestCheckList*, kMaxSlips> slipLists{};  // guestcheck, guestcheck2, guestcheck3, guestCheck4
    std::array<ui::Panel*, kMaxSlips> picSlip{};             // the slips' columns
    std::array<ui::Label*, kMaxSlips> lblSlipUnused{};
    std::array<ui::Label*, kMaxSlips> lblSubtotal{};  // lblSubtotal1 … 4 at [0] … [3]
    std::array<ui::Label*, kMaxSlips> lblTax{};
    std::array<ui::Label*, kMaxSlips> lblTotal{};
    // move1_2 … move4_3: [a-1][b-1] (the diagonal stays null)
    std::array<std::array<ui::TouchButton*, kMaxSlips>, kMaxSlips> move{};
    ui::TouchButton* btnTwoChecks = nullptr;    // "2"
    ui::TouchButton* btnThreeChecks = nullptr;  // "3"
    ui::TouchButton* btnFourChecks = nullptr;   // "4"
    ui::Label* lblOriginalCheckID = nullptr;
    ui::Label* lblCheckID = nullptr;  // not shown
    ui::Label* lblOrderType = nullptr;
    ui::Label* lblTable = nullptr;
    ui::Label* lblGuests = nullptr;
    ui::TouchButton* makeCheckButton = nullptr;  // "PRINT SLIPS"; btnCancel "CANCEL" closes the screen

    // --- picSelectCheck: the list (a row's caption loads the check onto the
    // board, "Details" loads it and shows its details) with its pad
    // (btnNumber_0 … _9, btnBackspace, btnClearSlipNumber "Clear", btnSearch
    // "Go", btnUnload "Cancel" closes the screen) and the notice picDoesntExist
    ui::CheckPicker* picSelectCheck = nullptr;

    // --- picCheckDetails ("Split" btnRecallOrderAccept, "Go Back" btnExitCheckDetails)
    ui::Panel* picCheckDetails = nullptr;
    // guestcheck_details with btnCheckDetailsUp and btnCheckDetailsDown;
    // lblDetailsSubtotal, lblDetailsTax, lblDetailsTotal
    ui::CheckLines detailsLines;
    // lblDetailsCheckID, lblDetailsOrderType, lblDetailsTable,
    // lblDetailsGuests, lblServerName, lblLocation, lblCustomerID, lblGratuity
    ui::FactRows<8> detailsFacts;

    // The list of a slip (1 to 4) and the move button from slip a to slip b.
    ui::GuestCheckList* slipList(int slip) const;
    ui::TouchButton* moveButton(int from, int to) const;

    void buildBoard();
    void buildSlip(int slip);
    void buildList();
    void buildDetails();

    void rowTouched(qint64 checkId, bool withDetails);
    void slipCountTouched(int count);
    void moveTouched(int from, int to);
    void lineTouched(int slip);
    void recolour(int slip);
    void showBoard();
    void showSlipCount();
    void recompute();
    void printSlips();

    AppContext& context_;
    printing::Printing& printing_;
    SplitBoard board_;
    std::optional<SplitSource> source_;
    QString token_;  // the split's token while the check is on the board
};

}  // namespace tamzo::payment
