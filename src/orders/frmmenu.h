#pragma once
// The order screen. Created once, hidden, at start-up and reused for every
// order. For now it holds the controls start-up prepares (category, item and
// modifier buttons, the table places and their busy overlays, the guest-check
// and pizza lists and the panels that are moved into place); order entry fills
// it in.

#include "core/context.h"
#include "ui/design.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>

namespace tamzo::orders {

class frmMenu : public ui::Screen {
    Q_OBJECT
public:
    explicit frmMenu(AppContext& context, QWidget* parent = nullptr);

    std::array<ui::TouchButton*, 15> btnCategoryButton{};  // indexes 1 to 15 at [0] to [14]
    std::array<ui::TouchButton*, 20> btn_menu_item{};
    std::array<ui::TouchButton*, 25> btn_item_modifier{};
    std::array<ui::TouchButton*, 72> imgTable{};
    std::array<QWidget*, 72> picTableInUse{};
    ui::Panel* picMain = nullptr;
    ui::Panel* picTables = nullptr;
    ui::Panel* picBarLounge = nullptr;
    ui::Panel* pboxNoDrinks = nullptr;
    ui::Panel* pBoxOrderPreferences = nullptr;
    ui::Panel* picMenuEdit = nullptr;
    ui::GuestCheckList* guestcheck = nullptr;
    ui::GuestCheckList* lvPizza = nullptr;
    ui::Label* lblOrderType = nullptr;

private:
    AppContext& context_;
};

// One MENU_CATEGORIES row as the category buttons take it: a value that is
// null in the row is absent, so the button keeps its designed value.
struct CategoryButtonStyle {
    int position = 0;
    std::optional<QString> caption;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<QString> fontName;
    std::optional<QColor> fontColor;
    std::optional<QColor> fontColorDown;
    std::optional<QString> skin;
    std::optional<QString> skinDown;
    std::optional<bool> italic;
    bool visible = false;  // only a true Visible shows the button
};

// The rows of "SELECT * FROM MENU_CATEGORIES ORDER BY POSITION ASC", in order.
std::vector<CategoryButtonStyle> readCategoryButtons(db::Database& db);
// Applies one row to a button.
void applyCategoryButton(ui::TouchButton* button, const CategoryButtonStyle& style);
// A colour stored as a 32-bit number: red in the low byte (0x00BBGGRR).
QColor storedColor(qint64 value);

}  // namespace tamzo::orders
