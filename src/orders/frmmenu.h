#pragma once
// The order screen: the guest check on the left with its totals and the
// buttons that move through it, the category and item buttons on the right,
// and the panels that open over them (modifiers, instructions, the drink rule,
// order details, the refusal to remove a sent line). Created once, hidden, at
// start-up and reused for every order. The screen only draws: the check is a
// GuestCheck model and every menu lookup goes through the menu service. The
// modifier, instruction and order-details panels are classes of their own
// that signal what was touched; the screen does the check's side of it.

#include "core/context.h"
#include "orders/barlounge.h"
#include "orders/instructionpanel.h"
#include "orders/modifierpanel.h"
#include "orders/openchecklist.h"
#include "orders/orderinfopanel.h"
#include "orders/pizzabuilder.h"
#include "orders/seatingchart.h"
#include "orders/service/guestcheck.h"
#include "orders/service/menu.h"
#include "orders/service/openchecks.h"
#include "ui/checktotals.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>
#include <functional>

namespace tamzo::printing {
class Printing;
}

namespace tamzo::orders {

class CustomerPanel;

class frmMenu : public ui::Screen {
    Q_OBJECT
public:
    explicit frmMenu(AppContext& context, QWidget* parent = nullptr);

    // A new order from one of the sign-in screen's order-type buttons: the
    // check is cleared, the order type is the caption in capitals and the
    // screen is shown. serverName ("First L.") fills the order details of a
    // dine-in check.
    void startOrder(StartButton startButton, const QString& caption, const QString& serverName = {});
    // The recall start button: the open-check list over the screen, to choose
    // a check to extend.
    void startRecall();
    // Recalls check checkId into the guest check: its lines as already sent
    // (red), its labels. False when there is no such check.
    bool recallCheck(qint64 checkId);

    // Where guest checks and kitchen tickets print. Without it nothing prints.
    void setPrinting(printing::Printing* printing)
    {
        printing_ = printing;
        picBarLounge->setPrinting(printing);
    }
    // Quick pay for a quick-serve check that was just stored (the screen stays
    // shown for the next order). Without it a notice says where to settle.
    void setQuickPay(std::function<void(qint64 checkId)> quickPay) { quickPay_ = std::move(quickPay); }

    // Clears the screen for a new order (the check, its totals and labels,
    // the open panels).
    void reset_all_controls();
    // Shows the start-up category (the drink category while the drink rule is
    // on) and presses its category button when there is one.
    void VERIFY_REQUIRED_CATEGORY();

    // The order on the screen and the values order entry keeps between touches.
    GuestCheck& order() { return check_; }
    const GuestCheck& order() const { return check_; }
    const QString& currentCategory() const { return current_category_; }
    int itemPage() const { return item_page_; }
    int modifierPage() const { return pBoxModifiers->page(); }
    double currentTaxRate() const { return current_tax_rate_; }

    // Start-up, while the splash screen shows: each modifier button takes the
    // skins of the fourth button of its row, the item buttons are emptied and
    // the panels over the screen stand at its top left corner.
    void prepareButtons();
    // The category buttons btnCategoryButton_1 … _15 take the rows of
    // MENU_CATEGORIES in order; rows after the fifteenth change nothing.
    void applyCategoryButtons(const std::vector<CategoryButtonStyle>& rows);

signals:
    // "CANCEL ORDER" (or Cancel on the seating chart or the open-check list):
    // the screen is hidden; the sign-in screen shows itself.
    void orderCancelled();
    // An order was stored and the screen hidden (not after quick serve, which
    // stays for the next order).
    void orderFinished(qint64 checkId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCheckColumn();
    void buildMenuArea();
    void buildPanels();
    void buildNotices();

    // Draws the model into the list and the total labels.
    void showCheck();
    void setNotice(const QString& text);
    void clearItemArea();
    void fillItemArea(const std::vector<MenuItemButton>& listing, int first, int shown, bool paging);
    void closeModifierPanel();
    void showCovers(bool on);

    void categoryTouched(int index);
    void pageItems(bool forward);
    void itemTouched(int index);
    void modifierTouched(qint64 modifierId);
    void openInstructions(InstructionList list);
    void instructionTouched(const QString& caption, bool forItem);
    void toGoTouched();
    void moveThroughCheck(bool downwards);
    void removeTouched();
    void listTouched(int row);
    void cancelOrder();
    void finishOrder();
    void leaveFinishing(bool quickServe);
    void printFinished(qint64 checkId, bool guestCheck);
    void openQuickPay(qint64 checkId);
    void tableChosen(const QString& caption, int guests);
    void showGuests(bool on);
    void changeOrderType();
    void showOrderInfo();
    void openNewBarTab();
    void carryOut();

    AppContext& context_;
    GuestCheck check_;
    std::optional<MenuPreferences> prefs_;  // the FORCE settings as last read
    QString current_category_;
    double current_tax_rate_ = 0;
    int item_page_ = 1;
    std::array<QString, 20> itemNames_{};  // the names on the item buttons, as stored
    printing::Printing* printing_ = nullptr;
    std::function<void(qint64)> quickPay_;
    CheckStamp recalledStamp_;  // the recalled check as it was read

    // --- picMain: the check column, the item area and the buttons under them.
    // Built and left to their signals: btnChangeOrderType_0 "ORDER TYPE",
    // btnOrderInfo, btnItemOptions, btnOrderOptions, btnMisc, btnPizzaMenu
    // and btnCancelOrder.
    std::array<ui::TouchButton*, 15> btnCategoryButton{};  // indexes 1 to 15 at [0] to [14]
    std::array<ui::TouchButton*, 20> btn_menu_item{};
    ui::Panel* picMain = nullptr;
    SeatingChart* picTables = nullptr;
    GuestCountPanel* picGuests = nullptr;
    ui::Label* lblTable = nullptr;
    ui::Label* lblTableCaption_ = nullptr;
    OpenCheckList* picMenuEdit = nullptr;
    ui::TouchButton* btnDontPrint = nullptr;  // toggle: down = no guest check when finishing
    BarLounge* picBarLounge = nullptr;        // the bar screen
    ui::Panel* pboxNoDrinks = nullptr;
    ui::GuestCheckList* guestcheck = nullptr;
    ui::Label* lblOrderType = nullptr;

    ui::TouchButton* lvUp = nullptr;
    ui::TouchButton* lvDown = nullptr;
    ui::TouchButton* btnRemoveFromGuestCheck = nullptr;
    ui::TouchButton* ToGoButton = nullptr;
    ui::TouchButton* btnOrderToGo = nullptr;  // toggle: "TAKE OUT" down, "REGULAR" up
    ui::Label* lblGUEST_CHECK_POSITION = nullptr;
    ui::Label* lblorderOptions = nullptr;
    ui::CheckTotals totals_;  // lblSubTotal, lblTax, lblTotal
    ui::TouchButton* btnFinishOrder = nullptr;

    // --- pBoxMenuItems: the order type, the item buttons, up and down --------
    ui::Panel* pBoxMenuItems = nullptr;
    ui::TouchButton* up = nullptr;
    ui::TouchButton* down = nullptr;

    // --- the panels over the items and the screen -----------------------------
    // "Guest Check Details".
    OrderInfoPanel* picOrderInfo = nullptr;
    // The customer panel of take-out and delivery orders.
    CustomerPanel* picCustomerInfo = nullptr;
    // The pizza builder, over the whole screen.
    PizzaBuilder* picPizzaExpress = nullptr;
    // An item's modifier groups.
    ItemModifierPanel* pBoxModifiers = nullptr;
    // The item's or the order's instructions.
    InstructionPanel* pBoxOrderPreferences = nullptr;
    // Covers over the rest of the screen while the modifier or instruction
    // panel is open.
    QWidget* picModHide = nullptr;
    QWidget* picModHide2 = nullptr;

    // --- the drink rule (its Cancel is btnHidePicInvalidID) and the refusal to
    // remove (its Continue is btnDeleteErrorContinue) --------------------------
    ui::Panel* pboxNoDrinks2 = nullptr;
    ui::Panel* pboxNoDrinks3 = nullptr;
    ui::Panel* picDeleteError = nullptr;
};

// Applies one row to a button.
void applyCategoryButton(ui::TouchButton* button, const CategoryButtonStyle& style);

}  // namespace tamzo::orders
