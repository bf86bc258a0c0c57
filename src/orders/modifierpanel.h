#pragma once
// The modifier panel of the order screen (pBoxModifiers): an item's modifier
// groups, five to a page, each with up to five modifier buttons, paged with
// BACK and MORE and closed with DONE. It opens by itself when an item with
// modifier groups is touched. The panel reads the groups through the menu
// service and says which modifier was touched; the order screen puts the
// line on the check.

#include "core/context.h"
#include "orders/service/menu.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>
#include <vector>

namespace tamzo::orders {

class ItemModifierPanel : public ui::Panel {
    Q_OBJECT
public:
    // Built hidden on the order screen's main panel, over the item area.
    ItemModifierPanel(AppContext& context, QWidget* parent);

    // An item was touched: its title, the first page, no BACK.
    void startItem(qint64 itemId, const QString& itemName);
    // Reads the item's modifier groups and opens the panel when it has any;
    // true when it opened.
    bool openForItem();
    // Hides the panel and clears its buttons.
    void closePanel();
    // The page shown (1 for the first).
    int page() const { return page_; }
    // Start-up: each modifier button takes the skins of the fourth button of
    // its row.
    void takeRowSkins();

signals:
    // A modifier button was touched: that modifier's id.
    void modifierChosen(qint64 modifierId);
    // DONE.
    void doneTouched();

private:
    void clearModifierButtons();
    void renderModifierPage();
    void modifierPageStep(int step);

    // --- controls (objectName as the member, arrays with "_n"); DONE is
    // btnModsClose.
    ui::Label* lblModifiersInfo = nullptr;
    std::array<ui::Panel*, 5> pic_mod{};  // indexes 1 to 5 at [0] to [4]
    std::array<ui::Label*, 5> lblMods{};
    std::array<ui::TouchButton*, 25> btn_item_modifier{};
    ui::TouchButton* btnModsForward = nullptr;
    ui::TouchButton* btnModsBack = nullptr;

    AppContext& context_;
    int page_ = 1;
    qint64 itemId_ = 0;                  // lblModifiersInfo's tag
    std::vector<ModifierPanel> groups_;  // the item's groups as read when it was touched
};

}  // namespace tamzo::orders
