#pragma once
// The pizza builder of the order screen (picPizzaExpress), over the whole
// screen: the size buttons, the "CURRENT SELECTION" with its start-again
// button, the styles of the size, the portion chooser of a pie or a sheet
// pizza, the toppings with their quantity toggles, the cooking instructions,
// and on the left the pizza slip with its totals, "Add To Order" and
// "Cancel". The slip is the guest check's pizza list; everything read and
// priced goes through the pizza service.

#include "core/context.h"
#include "orders/service/pizza.h"
#include "ui/checktotals.h"
#include "ui/lists.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>
#include <vector>

namespace tamzo::orders {

// Draws the named portion picture (PIZZA_WHOLE, PIZZA_TOP_LEFT …,
// SHEET_PIZZA_BOTTOM_RIGHT …): a pie cut in quarters or a sheet cut in four,
// the chosen part covered with toppings.
void drawPortionPicture(QPainter& painter, const QRectF& rect, const QString& name);

// imgPizzaType and imgSheetPizza: the picture of the portion in force.
class PortionPicture : public QWidget {
public:
    explicit PortionPicture(QWidget* parent = nullptr);
    void setPicture(const QString& name);
    const QString& picture() const { return name_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
};

class PizzaBuilder : public ui::Panel {
    Q_OBJECT
public:
    // Built hidden over the whole order screen; its slip is check's pizza list.
    PizzaBuilder(AppContext& context, GuestCheck& check, QWidget* screen);

    // btnPizzaMenu: the sizes read again, the builder reset and shown.
    void open();
    // Clears the slip and its totals, hides every panel but the sizes,
    // releases the size and style buttons and the quantity toggles. The
    // portions stay as they were chosen.
    void reset_pizza_builder();
    // Draws the slip and its totals.
    void refresh_pizza_totals();

signals:
    // "Add To Order" copied this many lines onto the check (the panel closed).
    void addedToOrder(int lines);
    // "Cancel": closed; the check is as it was.
    void cancelled();

private:
    void buildSizes();
    void buildStyles();
    void buildPortions();
    void buildToppings();
    void buildPreparation();
    void buildSlip();

    void fillSizes();
    void sizeTouched(int index);
    void styleTouched(int index);
    void portionTouched(PizzaImage image, Portion portion);
    void showPortion(PizzaImage image);
    void toppingPage(int first);
    void toppingTouched(int index);
    void openPreparation();
    void prepTouched(int index);
    void slipTouched(int row);
    void moveThroughSlip(bool downwards);
    void removeTouched();
    void addToOrderTouched();
    void cancelTouched();
    void addLine(const PizzaLine& made);
    void setSlipNotice(const QString& text);
    void releaseToggles();
    // The portion in force: the status of the portion panel shown; the whole
    // pizza when none is shown.
    Portion portionInForce() const;
    const PizzaSize* chosenSize() const;

    AppContext& context_;
    GuestCheck& check_;
    std::vector<PizzaSize> sizes_;         // as read when the builder opened
    std::vector<PizzaChoice> toppings_;    // of the chosen size
    std::vector<PizzaInstruction> preps_;  // as read when PREP opened
    int toppingFirst_ = 0;                 // the first topping on the page
    Portion pie_ = Portion::Whole;         // kept from pizza to pizza
    Portion sheet_ = Portion::Whole;

    // --- controls (objectName as the member, arrays with "_n") --------------
    std::array<ui::TouchButton*, kPizzaSizeButtons> btnPizzaType{};  // 1 to 9
    ui::Panel* picHidePizzaSizes = nullptr;
    ui::Label* lblPizzaSizeCaption = nullptr;
    ui::Label* lblPizzaStyleCaption = nullptr;

    ui::Panel* pBoxPizzaStyles = nullptr;
    ui::Label* lblPizzaSizeCaption2 = nullptr;
    std::array<ui::TouchButton*, kPizzaStyleButtons> btnPizzaStyle{};  // 1 to 21

    ui::Panel* picPizzaPie = nullptr;
    std::array<ui::TouchButton*, 7> btnPizzaPie{};  // 0 to 6
    PortionPicture* imgPizzaType = nullptr;
    ui::Label* lblPizzaPieStatus = nullptr;
    ui::Panel* pBoxSheetPizza = nullptr;
    std::array<ui::TouchButton*, 7> btnSheetPizza{};  // 1 to 7 at [0] to [6]
    PortionPicture* imgSheetPizza = nullptr;
    ui::Label* lblSheetPizzaStatus = nullptr;

    ui::Panel* pBoxPizzaModifiers = nullptr;
    std::array<ui::TouchButton*, kPizzaToppingButtons> btnPizzaModifier{};  // 1 to 18
    // The quantity toggles btnPizzaModifier_2x, _3x, _Light and _NO.
    std::array<ui::TouchButton*, 4> quantity_{};
    ui::TouchButton* btnPizzaModsNext = nullptr;
    ui::TouchButton* btnPizzaModsBack = nullptr;

    ui::Panel* pBoxPizzaPreparation = nullptr;
    std::array<ui::TouchButton*, kPizzaPrepButtons> btnPizzaPrep{};  // 1 to 15

    ui::Panel* picPizzaGuestSlip = nullptr;
    ui::GuestCheckList* lvPizza = nullptr;
    ui::TouchButton* btn_pizza_minus = nullptr;
    ui::Label* lbl_LVPIZZA_POSITION = nullptr;
    ui::CheckTotals totals_;  // lblPizzaSubTotal, lblPizzaTax, lblPizzaTotal
};

}  // namespace tamzo::orders
