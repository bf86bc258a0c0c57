#pragma once
// The new-tab window frmNewBarTab: the customer's first name typed on its
// keyboard, then a room's tables drawn as on the seating chart. Touching a
// table (or the chart's option button) starts the tab; btnHideMe closes the
// window without one. The table touched is not kept: a tab sits at the bar.

#include "core/context.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <array>

namespace tamzo::orders {

class SeatingChart;

class frmNewBarTab : public ui::Screen {
    Q_OBJECT
public:
    // imagesFolder: the chart's pictures (empty: the program's).
    explicit frmNewBarTab(AppContext& context, QWidget* parent = nullptr, const QString& imagesFolder = {});

    // The name typed so far.
    QString typedName() const { return txtTabName->text(); }
    // The name the tab is started for ("Next" copied it; empty when none was typed).
    const QString& tabName() const { return tabName_; }

signals:
    // A table was touched: the tab starts for the name (may be empty). The
    // window closes itself.
    void tabStarted(const QString& name);

private:
    void typeKey(int key);
    void next();
    void start();

    AppContext& context_;
    QString tabName_;
    ui::Panel* picTabName = nullptr;
    ui::Label* txtTabName = nullptr;
    std::array<ui::TouchButton*, 26> btnKeyboard{};  // letters at 1 … 26 (A … Z); 40 space and 41 back
    ui::TouchButton* btnSpace = nullptr;             // btnKeyboard_40
    ui::TouchButton* btnBack = nullptr;              // btnKeyboard_41
    ui::TouchButton* btnCAPS = nullptr;
    ui::TouchButton* btnCLEAR = nullptr;
    ui::TouchButton* btnContinue = nullptr;  // "Next"
    ui::TouchButton* btnHideMe = nullptr;
    ui::Label* lblTabFor = nullptr;  // the name on the table panel
    SeatingChart* picTables = nullptr;
};

}  // namespace tamzo::orders
