#pragma once
// The miscellaneous item window: the server types an item that is not on the
// menu (its text on a keyboard, then its price on a cash-register keypad),
// may attach it to the item above as a modifier and may send it to one remote
// printer. It adds at most one line to the guest check, taxed at rate A, and
// closes.
//
// Use from the order screen:
//     auto* misc = new frmMisc(context, check, this);
//     connect(misc, &frmMisc::itemAdded, this, ...);  // redraw the check
//     misc->showModal();                              // deletes itself on close
//
// Two panels: the text panel picMISCITEM (in front when it opens) and the
// price panel picMISCprice laid over it by "Continue".

#include "core/context.h"
#include "orders/service/guestcheck.h"
#include "orders/service/misc.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>
#include <vector>

class QButtonGroup;

namespace tamzo::orders {

class frmMisc : public ui::Screen {
    Q_OBJECT
public:
    // Keys of the text keyboard (btnKeyboard_0 … _47): 0 to 39 carry a
    // character, 40 is the space bar, 41 the backspace, 42 to 47 carry
    // ' " , # ( ) ("Chef's Salad"). The amount keys are btnNum_0 … _9 and
    // btnNum_11 (clear); the printer choices optRemotePrint_0 ("None") to _6.
    static constexpr int kKeySpace = 40;
    static constexpr int kKeyBack = 41;
    static constexpr int kFirstPunctuationKey = 42;
    static constexpr int kKeyCount = 48;

    // Opens empty: no text, no amount, the text panel in front, "None"
    // selected; reads the tax note and the remote printers.
    frmMisc(AppContext& context, GuestCheck& check, QWidget* parent = nullptr);

    // Saves pictures of the two panels into dir (frmMisc_text.png,
    // frmMisc_price.png) and shows the text panel again.
    void saveScreenshots(const QString& dir);

signals:
    // The line was added (index in the guest check). showToGoButton: the order
    // is not a take-out order, so the order screen shows ToGoButton.
    void itemAdded(int index, bool showToGoButton);

protected:
    // Typing on a hardware keyboard works as touching the keys: text on the
    // text panel, digits on the price panel, Backspace, Enter to go on.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<ui::TouchButton*, kKeyCount> btnKeyboard{};
    std::array<ui::TouchButton*, 12> btnNum{};  // 0-9 digits, 10 nothing (not shown), 11 clear
    std::array<ui::TouchButton*, kMaxRemotePrinters + 1> optRemotePrint{};  // 0 "None"; tag PRINTER_ID
    // ---- text panel
    ui::Panel* picMISCITEM = nullptr;
    ui::Label* lblMISCtext = nullptr;
    ui::TouchButton* btnCAPS = nullptr;
    ui::TouchButton* btnCLEAR = nullptr;
    ui::TouchButton* btnModifier = nullptr;
    ui::TouchButton* btnKitchen = nullptr;  // no action; not shown
    ui::TouchButton* btnContinue = nullptr;

    // ---- price panel
    ui::Panel* picMISCprice = nullptr;
    ui::Label* lblMISCnum = nullptr;
    ui::Label* lblTaxRate = nullptr;
    ui::TouchButton* btnAddItem = nullptr;
    ui::TouchButton* btnEditText = nullptr;  // back to the text panel
    ui::TouchButton* btnCancel = nullptr;

    void buildTextPanel();
    void buildPricePanel();
    void showPanel(ui::Panel* panel);
    void typeKey(int index);
    void setCaps(bool on);
    void typeAmount(int key);
    void addItem();

    AppContext& context_;
    GuestCheck& check_;
    QButtonGroup* printerGroup_ = nullptr;
    ui::Label* lblItemText_ = nullptr;  // the text, shown above the price
};

}  // namespace tamzo::orders
