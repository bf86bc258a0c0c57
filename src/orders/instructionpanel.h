#pragma once
// The instruction panel of the order screen (pBoxOrderPreferences): over the
// whole screen, up to ten instructions for the highlighted item ("ITEM
// OPTIONS") or for the whole order ("ORDER OPTIONS"), and Cancel. The panel
// reads the instructions through the menu service and says which one was
// touched; the order screen puts it on the check.

#include "core/context.h"
#include "orders/service/menu.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>

namespace tamzo::orders {

class InstructionPanel : public ui::Panel {
    Q_OBJECT
public:
    // Built hidden over the whole order screen.
    InstructionPanel(AppContext& context, QWidget* screen);

    // Fills the buttons with the list's instructions (the disabled ones
    // hidden) and shows the panel over the others.
    void open(InstructionList list);

signals:
    // An instruction was touched (the panel then hides): its caption as
    // stored, and whether it is for the item rather than the order.
    void instructionChosen(const QString& caption, bool forItem);
    // Cancel (the panel then hides).
    void cancelled();

private:
    void instructionTouched(int index);

    // --- controls (objectName as the member, arrays with "_n"); Cancel is
    // btnOrderOptionsCancel.
    std::array<ui::TouchButton*, 10> btnOrderPreferences{};  // indexes 1 to 10
    ui::Label* lblOrderPreferences = nullptr;                // the heading

    AppContext& context_;
    std::array<QString, 10> captions_{};
};

}  // namespace tamzo::orders
