#pragma once
// The bar screen picBarLounge, a panel of the order screen for bartenders:
// the bar slip barGuestCheck on the left (the order's own lines, drawn as the
// dining check draws them, so lines keep every column and colour moving
// between the two), its totals and FINISH / CLOSE under it; on the right the
// beverage categories, a category's drinks with the double toggle, the
// garnishes and mixers with their preparation words, the specials of the
// hour, the open tabs and the buttons of btnBarDirective. Every lookup goes
// through the bar service; storing through FinishOrder::runBar.
//
// Tab mode: on after a new tab, after index 22, or for a tab opened from the
// list while it is on; shown by the mode label "BAR TAB" and index 5 pressed;
// it ends with the order (FINISH, CLOSE, a new order on the screen). A check
// FINISHed in tab mode stays open and is neither printed nor paid.

#include "core/context.h"
#include "orders/service/bar.h"
#include "orders/service/guestcheck.h"
#include "orders/service/openchecks.h"
#include "ui/checktotals.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QDateTime>

#include <array>
#include <functional>
#include <map>
#include <span>

namespace tamzo::printing {
class Printing;
}

namespace tamzo::orders {

class BarLounge : public ui::Panel {
    Q_OBJECT
public:
    // The order's check and the stamp a recalled check was read with belong
    // to the order screen; the bar works on them.
    BarLounge(AppContext& context, GuestCheck& check, CheckStamp& recalledStamp, QWidget* parent = nullptr);

    // Entering the bar: the categories read again (page 1), the category
    // panel shown, the order's lines on the slip.
    void enter();
    // A new tab for `name` (may be empty): tab mode on, the order type and
    // the mode label "BAR TAB".
    void startTab(const QString& name);
    // Tab mode off and the panels closed (a new order on the order screen).
    void reset();
    bool tabMode() const { return tabMode_; }

    // Where the guest check and the recipes print; without it nothing prints.
    void setPrinting(printing::Printing* printing) { printing_ = printing; }
    // The clock the specials are chosen by (tests set a fixed one).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Draws the slip and the totals from the check.
    void showSlip();

signals:
    // Index 1: back to the dining screen.
    void diningRequested();
    // CLOSE: nothing stored; the order screen hides.
    void closed();
    // A stored line without the remove privilege.
    void removeRefused();
    // A check was stored (FINISH): print its guest check when guestCheck,
    // and its unsent lines on their printers. Emitted before the slip is
    // emptied.
    void printRequested(qint64 checkId, bool guestCheck);
    // Outside tab mode, after printing: quick pay for the check.
    void quickPayRequested(qint64 checkId);
    // The stored order ended (the order screen clears what it keeps of it).
    void orderStored(qint64 checkId);

private:
    void buildSlip();
    void buildDirectives();
    void buildCategories();
    void buildDrinks();
    void buildTabs();
    void buildSpecials();

    void showCategoryPage(int page);
    void categoryTouched(int index);
    void pageDrinks(bool forward);
    void drinkTouched(int index);
    void loadModifiers(const QString& category);
    void pageModifiers(bool forward);
    void loadInstructions();
    void modifierTouched(int index);
    void openSpecials();
    void specialTouched(int index);
    void openTabs(bool inTabMode);
    void showTabPage(int page);
    void tabTouched(int index);
    void listTouched(int row);
    void moveThroughSlip(bool downwards);
    void removeTouched();
    void finishTouched();
    void closeTouched();
    void backToDining();
    void openNewTab();
    void openRecipes();
    void setNotice(const QString& text);
    void setModeLabel();
    void endOrder();

    AppContext& context_;
    GuestCheck& check_;
    CheckStamp& recalledStamp_;
    printing::Printing* printing_ = nullptr;
    std::function<QDateTime()> clock_;

    bool tabMode_ = false;
    QString orderType_;  // the order type before tab mode
    int categoryPage_ = 1;
    QString category_;  // the category of the drinks shown
    QString modifierCategory_;
    int tabPage_ = 1;

    // Rows of the bar menu on a page of buttons with the two paging keys.
    struct ButtonPager {
        std::span<ui::TouchButton* const> buttons;
        std::array<ui::TouchButton*, 2> keys{};
        std::vector<BarButton> rows;
        int page = 1;

        // Rows read afresh: their first page, or the page a key turns to.
        void first(std::vector<BarButton> fresh);
        void turn(std::vector<BarButton> fresh, bool forward);
        void show(const BarPage& shown);
    };
    ButtonPager drinks_;
    ButtonPager modifiers_;

    // --- the slip ---------------------------------------------------------
    ui::GuestCheckList* barGuestCheck = nullptr;
    ui::Label* lblBarPosition = nullptr;
    ui::CheckTotals totals_;  // lblBarSubTotal, lblBarTax, lblBarTotal
    ui::TouchButton* btnBarFinishOrder = nullptr;
    ui::TouchButton* btnBarCancelOrder = nullptr;
    ui::Label* lblBarMode = nullptr;  // the order type, or "BAR TAB"

    // --- btnBarDirective by index (1, 2, 5 … 10, 13 … 23, 27, 30 … 34) -------
    std::map<int, ui::TouchButton*> btnBarDirective;

    // --- categories --------------------------------------------------------
    ui::Panel* pBoxMenuCategories = nullptr;
    std::array<ui::TouchButton*, kBarCategoryButtons> btn_bar_category{};

    // --- drinks, modifiers, preparation words -------------------------------
    ui::Panel* picBarMenuItems = nullptr;
    ui::Label* lblBarPrompt = nullptr;
    std::array<ui::TouchButton*, kBarDrinkButtons> btn_bar_item{};
    std::array<ui::TouchButton*, kBarModifierButtons> btn_bar_item_mod{};
    std::array<ui::TouchButton*, kBarInstructionButtons> btn_bar_item_mod_instructions{};
    ui::TouchButton* btn_bar_double = nullptr;
    ui::TouchButton* btnBarDrinksBack = nullptr;
    ui::TouchButton* btnBarDrinksForward = nullptr;
    ui::TouchButton* btnBarModsBack = nullptr;
    ui::TouchButton* btnBarModsForward = nullptr;
    ui::TouchButton* btnBarAddToSlip = nullptr;
    ui::Label* imgAddons = nullptr;

    // --- open tabs and specials ---------------------------------------------
    ui::Panel* picBarTabs = nullptr;
    ui::Label* lblBarTabsPage = nullptr;
    ui::TouchButton* btnBarTabsBack = nullptr;
    ui::TouchButton* btnBarTabsForward = nullptr;
    ui::Panel* picBarSpecials = nullptr;
};

}  // namespace tamzo::orders
