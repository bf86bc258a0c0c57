/*
 * Builds and drives the bar screen of order entry. The left side holds a slip of the shared
 * GuestCheck with its totals and the FINISH and CLOSE keys, and a row of directive buttons runs
 * across the top. In the right-hand kContent area, the category grid, the drink panel, the
 * open-tab list and the specials list take turns. Touches read rows through the bar helpers, add
 * lines to the check and redraw the slip through showSlip. Tab mode saves the replaced order type
 * in orderType_, and closing or finishing starts the next order with that saved type.
 */
#include "orders/barlounge.h"

#include "orders/barrecipes.h"
#include "orders/frmnewbartab.h"
#include "orders/menulook.h"
#include "orders/service/finishorder.h"
#include "ui/checktotals.h"
#include "ui/linesbutton.h"
#include "ui/skins.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>

#include <algorithm>
#include <span>

namespace tamzo::orders {

namespace barlounge_detail {

// The right-hand area every panel of the bar fills.
const QRect kContent(264, 60, 530, 536);

// Makes a menulook button in toggle mode, so isChecked and toggled report whether it is down. The
// default skins are gray when up and orange when down.
ui::TouchButton* toggle(QWidget* parent, const QString& name, const QString& caption, const QRect& rect, double points,
                        const char* skin = "CATEGORY_BUTTON_GRAY", const char* pressed = "CATEGORY_BUTTON_ORANGE")
{
    ui::TouchButton* b = menulook::button(parent, name, caption, rect, points, skin, pressed, ui::palette::text);
    b->setToggle(true);
    return b;
}

// A button keeps its face when its caption stays: a touch repaints only what
// changed.
void setCaptionOf(ui::TouchButton* b, const QString& caption)
{
    if (b->caption() != caption) b->setCaption(caption);
}

}  // namespace barlounge_detail

BarLounge::BarLounge(AppContext& context, GuestCheck& check, CheckStamp& recalledStamp, QWidget* parent)
    : ui::Panel(parent), context_(context), check_(check), recalledStamp_(recalledStamp)
{
    menulook::makeFullScreen(this, QStringLiteral("picBarLounge"));
    // openSpecials picks the specials by the time clock_ returns, which here is the current local
    // time.
    clock_ = [] { return QDateTime::currentDateTime(); };
    buildSlip();
    buildDirectives();
    buildCategories();
    buildDrinks();
    buildTabs();
    buildSpecials();
    // reset touches widgets of every panel built above, so it must come last.
    reset();
}

// ---- building ------------------------------------------------------------------------

void BarLounge::buildSlip()
{
    using menulook::button, menulook::label;
    // Shows the bar tab type in tab mode and the check's order type otherwise; setModeLabel sets
    // it.
    lblBarMode = label(this, QStringLiteral("lblBarMode"), QString(), QRect(6, 4, 252, 24), 14, true);
    ui::setTextColour(lblBarMode, ui::palette::notice);
    // Touching a row of the slip highlights that line of the check through listTouched.
    barGuestCheck =
        menulook::checkColumnList(this, QStringLiteral("barGuestCheck"), QStringLiteral("Bar slip"),
                                  QRect(6, 30, 252, 276), 12, {2450, 1080}, [this](int row) { listTouched(row); });

    // 8 and 9 move the selection, 7 removes it.
    btnBarDirective[8] = menulook::arrowKey(this, QStringLiteral("btnBarDirective_8"), true, QRect(6, 310, 60, 50), 16,
                                            QStringLiteral("Previous line of the bar slip"));
    btnBarDirective[9] = menulook::arrowKey(this, QStringLiteral("btnBarDirective_9"), false, QRect(70, 310, 60, 50),
                                            16, QStringLiteral("Next line of the bar slip"));
    btnBarDirective[7] = button(this, QStringLiteral("btnBarDirective_7"), QStringLiteral("REMOVE"),
                                QRect(134, 310, 124, 50), 12, "CATEGORY_BUTTON_RED", "CATEGORY_BUTTON_MAROON");
    // false moves to the previous line and true to the next; REMOVE then shows only if a line is
    // highlighted.
    connect(btnBarDirective[8], &QAbstractButton::clicked, this, [this] { moveThroughSlip(false); });
    connect(btnBarDirective[9], &QAbstractButton::clicked, this, [this] { moveThroughSlip(true); });
    connect(btnBarDirective[7], &QAbstractButton::clicked, this, &BarLounge::removeTouched);

    // setNotice shows this label only while it has text, such as what lvUp and lvDown report.
    lblBarPosition =
        label(this, QStringLiteral("lblBarPosition"), QString(), QRect(6, 364, 252, 22), 12, true, Qt::AlignCenter);
    lblBarPosition->setStyleSheet(QStringLiteral("QLabel { background: %1; color: #1a1a1a; border-radius: 4px; }")
                                      .arg(ui::palette::notice.name()));

    ui::CheckTotalsLook look = menulook::columnTotalsLook(390);
    look.panel.setHeight(104);
    look.tops = {4, 30, 60};
    look.ruleTop = 56;
    look.zeroAtStart = true;
    totals_ = ui::makeCheckTotals(
        this,
        {QStringLiteral("picBarTotals"),
         {QStringLiteral("lblBarSubTotal"), QStringLiteral("lblBarTax"), QStringLiteral("lblBarTotal")},
         QStringLiteral("lineBarTotals")},
        look);

    btnBarFinishOrder = button(this, QStringLiteral("btnBarFinishOrder"), QStringLiteral("FINISH"),
                               QRect(6, 500, 124, 94), 18, "START_GREEN_2", "START_2_DOWN");
    btnBarCancelOrder = button(this, QStringLiteral("btnBarCancelOrder"), QStringLiteral("CLOSE"),
                               QRect(134, 500, 124, 94), 18, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnBarFinishOrder, &QAbstractButton::clicked, this, &BarLounge::finishTouched);
    connect(btnBarCancelOrder, &QAbstractButton::clicked, this, &BarLounge::closeTouched);
}

void BarLounge::buildDirectives()
{
    using menulook::button;
    // One top-row button: its slot in btnBarDirective, its caption, and its skin. A toggle ignores
    // skin and takes the gray and orange toggle look.
    struct Directive {
        int index;
        const char* caption;
        const char* skin;
        bool toggle;
    };
    // 3 does nothing and 4 (comps are a tender of settlement) is not shown.
    const Directive row[] = {
        {1, "DINING ROOM", "START_BLUE_2", false},      {2, "NO CHECK", "CATEGORY_BUTTON_GRAY", true},
        {5, "Quick Pay", "CATEGORY_BUTTON_GRAY", true}, {6, "Open Tabs", "START_PURPLE_2", false},
        {22, "TAB MODE", "START_PURPLE_2", false},      {23, "NEW TAB", "START_PURPLE_2", false},
        {18, "SPECIALS", "START_BLUE_2", false},        {19, "RECIPES", "START_BLUE_2", false},
    };
    // Eight buttons 62 wide step 66 from x 264. The last starts at 264 + 7 × 66 = 726 and ends at
    // 788, inside kContent's right edge at 794.
    int x = 264;
    for (const Directive& d : row) {
        const QString name = QStringLiteral("btnBarDirective_%1").arg(d.index);
        const QRect r(x, 4, 62, 50);
        btnBarDirective[d.index] = d.toggle
                                       ? barlounge_detail::toggle(this, name, QLatin1String(d.caption), r, 9)
                                       : button(this, name, QLatin1String(d.caption), r, 9, d.skin, "START_2_DOWN");
        x += 66;
    }
    connect(btnBarDirective[1], &QAbstractButton::clicked, this, &BarLounge::backToDining);
    connect(btnBarDirective[6], &QAbstractButton::clicked, this, [this] { openTabs(false); });
    connect(btnBarDirective[22], &QAbstractButton::clicked, this, [this] { openTabs(true); });
    connect(btnBarDirective[23], &QAbstractButton::clicked, this, &BarLounge::openNewTab);
    connect(btnBarDirective[18], &QAbstractButton::clicked, this, &BarLounge::openSpecials);
    connect(btnBarDirective[19], &QAbstractButton::clicked, this, &BarLounge::openRecipes);
    // Index 5 shows tab mode; touching it changes nothing.
    connect(btnBarDirective[5], &QAbstractButton::clicked, this, [this] {
        // clicked has already flipped the indicator; the blocker lets it be set back to tabMode_
        // without emitting toggled.
        const QSignalBlocker block(btnBarDirective[5]);
        btnBarDirective[5]->setChecked(tabMode_);
    });
}

void BarLounge::buildCategories()
{
    using menulook::button, menulook::label;
    pBoxMenuCategories =
        menulook::panel(this, QStringLiteral("pBoxMenuCategories"), barlounge_detail::kContent, QColor(0, 0, 0, 0));
    ui::Label* title = label(pBoxMenuCategories, QStringLiteral("lblBarCategories"),
                             QStringLiteral("Select A Beverage Category To Begin"), QRect(0, 0, 530, 32), 16, true);
    ui::setTextColour(title, Qt::white);
    // Four buttons per row, 134 apart across and 96 apart down from y 40. For example, i = 5 lands
    // in column 1, row 1, at (134, 136). All start hidden until showCategoryPage fills them.
    for (int i = 0; i < kBarCategoryButtons; ++i) {
        ui::TouchButton* b = button(pBoxMenuCategories, QStringLiteral("btn_bar_category_%1").arg(i + 1), QString(),
                                    QRect((i % 4) * 134, 40 + (i / 4) * 96, 128, 90), 13,
                                    "CATEGORY_BUTTON_PURPLE_LIGHT", "CATEGORY_BUTTON_PURPLE", ui::palette::text);
        b->hide();
        btn_bar_category[static_cast<size_t>(i)] = b;
        // Only the index is captured; categoryTouched reads the category name from that button's
        // tag.
        connect(b, &QAbstractButton::clicked, this, [this, i] { categoryTouched(i); });
    }
    // The page keys take directive slots 19 + page and sit in one row at y 340, below the grid.
    for (int page = 1; page <= kBarCategoryPages; ++page) {
        const int index = 19 + page;  // 20, 21
        btnBarDirective[index] = button(pBoxMenuCategories, QStringLiteral("btnBarDirective_%1").arg(index),
                                        QStringLiteral("PAGE %1").arg(page), QRect((page - 1) * 134, 340, 128, 56), 12,
                                        "START_BLUE_2", "START_2_DOWN");
        connect(btnBarDirective[index], &QAbstractButton::clicked, this, [this, page] { showCategoryPage(page); });
    }
}

void BarLounge::buildDrinks()
{
    using menulook::button, menulook::label;
    // All four right-hand panels share kContent; the code hides and shows them so the wanted one
    // is on top.
    picBarMenuItems =
        menulook::panel(this, QStringLiteral("picBarMenuItems"), barlounge_detail::kContent, ui::palette::background);
    lblBarPrompt = label(picBarMenuItems, QStringLiteral("lblBarPrompt"), QStringLiteral("Select A Drink"),
                         QRect(0, 0, 530, 28), 15, true);
    ui::setTextColour(lblBarPrompt, Qt::white);
    menulook::makeButtonGrid(picBarMenuItems, QStringLiteral("btn_bar_item"),
                             {QRect(0, 32, 102, 42), 5, QPoint(106, 46), 10}, btn_bar_item,
                             [this](int i) { drinkTouched(i); });
    btn_bar_double = barlounge_detail::toggle(picBarMenuItems, QStringLiteral("btn_bar_double"),
                                              QStringLiteral("Regular"), QRect(0, 172, 120, 36), 12);
    // The caption follows the switch. The places that set it back up also restore "Regular"
    // through this connection when it was down.
    connect(btn_bar_double, &QAbstractButton::toggled, this, [this](bool down) {
        btn_bar_double->setCaption(down ? QStringLiteral("DOUBLE") : QStringLiteral("Regular"));
    });
    btnBarDrinksBack = menulook::arrowKey(picBarMenuItems, QStringLiteral("btnBarDrinksBack"), true,
                                          QRect(390, 172, 66, 36), 14, QStringLiteral("Previous page of drinks"));
    btnBarDrinksForward = menulook::arrowKey(picBarMenuItems, QStringLiteral("btnBarDrinksForward"), false,
                                             QRect(460, 172, 66, 36), 14, QStringLiteral("Next page of drinks"));
    connect(btnBarDrinksBack, &QAbstractButton::clicked, this, [this] { pageDrinks(false); });
    connect(btnBarDrinksForward, &QAbstractButton::clicked, this, [this] { pageDrinks(true); });

    imgAddons = label(picBarMenuItems, QStringLiteral("imgAddons"), QStringLiteral("+ GARNISHES & MIXERS"),
                      QRect(0, 212, 530, 24), 12, true);
    ui::setTextColour(imgAddons, ui::palette::figure);
    // The preparation words are toggles 106 apart in one row; loadInstructions gives them captions
    // and tags.
    for (int i = 0; i < kBarInstructionButtons; ++i)
        btn_bar_item_mod_instructions[static_cast<size_t>(i)] = barlounge_detail::toggle(
            picBarMenuItems, QStringLiteral("btn_bar_item_mod_instructions_%1").arg(i + 1), QString(),
            QRect(i * 106, 238, 100, 36), 10, "CATEGORY_BUTTON_YELLOW_LIGHT", "CATEGORY_BUTTON_ORANGE");
    menulook::makeButtonGrid(picBarMenuItems, QStringLiteral("btn_bar_item_mod"),
                             {QRect(0, 280, 84, 50), 6, QPoint(88, 54), 10, "GREEN"}, btn_bar_item_mod,
                             [this](int i) { modifierTouched(i); });
    btnBarModsBack = menulook::arrowKey(picBarMenuItems, QStringLiteral("btnBarModsBack"), true, QRect(0, 446, 66, 44),
                                        14, QStringLiteral("Previous page of garnishes"));
    btnBarModsForward = menulook::arrowKey(picBarMenuItems, QStringLiteral("btnBarModsForward"), false,
                                           QRect(70, 446, 66, 44), 14, QStringLiteral("Next page of garnishes"));
    connect(btnBarModsBack, &QAbstractButton::clicked, this, [this] { pageModifiers(false); });
    connect(btnBarModsForward, &QAbstractButton::clicked, this, [this] { pageModifiers(true); });
    btnBarAddToSlip = button(picBarMenuItems, QStringLiteral("btnBarAddToSlip"), QStringLiteral("DONE"),
                             QRect(330, 440, 200, 56), 15, "START_GREEN_2", "START_2_DOWN");
    // Back to the categories for the next round.
    connect(btnBarAddToSlip, &QAbstractButton::clicked, this, [this] {
        picBarMenuItems->hide();
        pBoxMenuCategories->show();
    });
    // The pagers work on these buttons and arrow keys, so ButtonPager::show fills, hides and pages
    // exactly these widgets.
    drinks_.buttons = btn_bar_item;
    drinks_.keys = {btnBarDrinksBack, btnBarDrinksForward};
    modifiers_.buttons = btn_bar_item_mod;
    modifiers_.keys = {btnBarModsBack, btnBarModsForward};
}

void BarLounge::buildTabs()
{
    using menulook::button, menulook::label;
    picBarTabs = menulook::panel(this, QStringLiteral("picBarTabs"), barlounge_detail::kContent, ui::palette::panel);
    label(picBarTabs, QStringLiteral("lblBarTabs"), QStringLiteral("Open Bar Tabs"), QRect(10, 2, 360, 32), 16, true);
    lblBarTabsPage = label(picBarTabs, QStringLiteral("lblBarTabsPage"), QStringLiteral("Page 1 Of 1"),
                           QRect(370, 2, 150, 32), 12, true, Qt::AlignRight | Qt::AlignVCenter);
    // Tab buttons take directive slots 13 + i, 78 apart down from y 38; showTabPage gives each a
    // caption and a check ID tag.
    for (int i = 0; i < kBarTabButtons; ++i) {
        const int index = 13 + i;
        auto* b = new ui::LinesButton(QStringLiteral("Open Bar Tab #000000"), picBarTabs);
        b->setObjectName(QStringLiteral("btnBarDirective_%1").arg(index));
        b->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
        b->setTextColors(ui::palette::text, ui::palette::text);
        ui::place(b, QRect(6, 38 + i * 78, 518, 72), 12);
        btnBarDirective[index] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { tabTouched(i); });
    }
    btnBarTabsBack = menulook::arrowKey(picBarTabs, QStringLiteral("btnBarTabsBack"), true, QRect(6, 436, 80, 56), 16,
                                        QStringLiteral("Previous page of tabs"));
    btnBarTabsForward = menulook::arrowKey(picBarTabs, QStringLiteral("btnBarTabsForward"), false,
                                           QRect(90, 436, 80, 56), 16, QStringLiteral("Next page of tabs"));
    // The page number is passed on unchecked; showTabPage keeps the page that listOpenBarTabs
    // returns.
    connect(btnBarTabsBack, &QAbstractButton::clicked, this, [this] { showTabPage(tabPage_ - 1); });
    connect(btnBarTabsForward, &QAbstractButton::clicked, this, [this] { showTabPage(tabPage_ + 1); });
    btnBarDirective[10] = button(picBarTabs, QStringLiteral("btnBarDirective_10"), QStringLiteral("CLOSE"),
                                 QRect(324, 436, 200, 56), 15, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    // CLOSE only hides the tab list; the check and tab mode stay as they are.
    connect(btnBarDirective[10], &QAbstractButton::clicked, picBarTabs, &QWidget::hide);
}

void BarLounge::buildSpecials()
{
    using menulook::button, menulook::label;
    picBarSpecials =
        menulook::panel(this, QStringLiteral("picBarSpecials"), barlounge_detail::kContent, ui::palette::panel);
    label(picBarSpecials, QStringLiteral("lblBarSpecials"), QStringLiteral("Bar Specials"), QRect(10, 2, 510, 32), 16,
          true);
    // Special buttons take directive slots 30 + i; openSpecials fills them with the specials for
    // the current time.
    for (int i = 0; i < kBarSpecialButtons; ++i) {
        const int index = 30 + i;
        ui::TouchButton* b = button(picBarSpecials, QStringLiteral("btnBarDirective_%1").arg(index),
                                    QStringLiteral("Bar Special Number 0"), QRect(6, 38 + i * 78, 518, 72), 14,
                                    "CATEGORY_BUTTON_YELLOW_LIGHT", "CATEGORY_BUTTON_ORANGE", ui::palette::text);
        btnBarDirective[index] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { specialTouched(i); });
    }
    btnBarDirective[27] = button(picBarSpecials, QStringLiteral("btnBarDirective_27"), QStringLiteral("CLOSE"),
                                 QRect(324, 436, 200, 56), 15, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnBarDirective[27], &QAbstractButton::clicked, picBarSpecials, &QWidget::hide);
}

// ---- entering, tab mode, leaving -------------------------------------------------------

void BarLounge::reset()
{
    // Returns the screen to its starting state: tab mode off, the category grid showing, REMOVE
    // hidden, FINISH enabled and no notice. It leaves the check and the slip drawing alone.
    tabMode_ = false;
    {
        // The blocker keeps setting the indicator from emitting signals.
        const QSignalBlocker block(btnBarDirective[5]);
        btnBarDirective[5]->setChecked(false);
    }
    picBarMenuItems->hide();
    picBarTabs->hide();
    picBarSpecials->hide();
    pBoxMenuCategories->show();
    btnBarDirective[7]->hide();
    btnBarFinishOrder->setEnabled(true);
    setNotice({});
    setModeLabel();
}

void BarLounge::enter()
{
    // Outside tab mode, the check's type is saved for the next order. In tab mode, the type saved
    // before the tab began is kept, because the check now holds the bar tab type.
    if (!tabMode_) orderType_ = check_.orderType;
    picBarMenuItems->hide();
    picBarTabs->hide();
    picBarSpecials->hide();
    btnBarDirective[7]->hide();
    setNotice({});
    // Category page 1 is read from the database again on every entry.
    showCategoryPage(1);
    pBoxMenuCategories->show();
    check_.highlightLast();
    setModeLabel();
    showSlip();
    showOver();
}

void BarLounge::startTab(const QString& name)
{
    // Only the first start saves the order type; a second start in tab mode would otherwise save
    // the bar tab type over it.
    if (!tabMode_) orderType_ = check_.orderType;
    tabMode_ = true;
    check_.orderType = kBarTabOrderType;
    check_.barTabName = name;
    const QSignalBlocker block(btnBarDirective[5]);
    btnBarDirective[5]->setChecked(true);
    setModeLabel();
}

void BarLounge::setModeLabel()
{
    lblBarMode->setText(tabMode_ ? kBarTabOrderType : check_.orderType);
}

void BarLounge::backToDining()
{
    // Leaving for the dining room keeps the check, tab mode and the saved type as they are.
    picBarTabs->hide();
    picBarSpecials->hide();
    hide();
    emit diningRequested();
}

void BarLounge::closeTouched()
{
    // Throws away the current order: the new order takes the saved type, the recalled stamp is
    // cleared, and the menu returns to new-check mode before the screen hides.
    const QString type = orderType_;
    reset();
    check_.startNewOrder(type);
    recalledStamp_.clear();
    context_.menu_edit_mode = MenuEditMode::NewGuestCheck;
    showSlip();
    hide();
    emit closed();
}

void BarLounge::endOrder()
{
    const QString type = orderType_;
    // Runs after a successful finish. Unlike closeTouched, it keeps the screen shown for the next
    // order.
    check_.endFinishing(false);
    check_.startNewOrder(type);
    recalledStamp_.clear();
    context_.menu_edit_mode = MenuEditMode::NewGuestCheck;
    reset();
    showSlip();
}

void BarLounge::finishTouched()
{
    // An empty check does nothing, not even a warning.
    if (check_.lines().isEmpty()) return;
    // FINISH stays disabled while runBar works and is enabled again whatever the outcome.
    btnBarFinishOrder->setEnabled(false);
    const FinishOutcome out = FinishOrder(context_).runBar(check_, recalledStamp_);
    btnBarFinishOrder->setEnabled(true);
    if (!out.ok()) {
        // NothingToFinish returns quietly; any other failure redraws the slip and shows the
        // message.
        if (out.kind == FinishOutcome::Kind::NothingToFinish) return;
        showSlip();
        ui::showWarning(this, out.message);
        return;
    }
    // A tab stays open: nothing is printed but the drinks' tickets, nothing
    // paid. Otherwise the guest check prints unless index 2 is down, and
    // quick pay follows.
    const bool tab = tabMode_;
    emit printRequested(out.checkId, !tab && !btnBarDirective[2]->isChecked());
    endOrder();
    emit orderStored(out.checkId);
    if (!tab) emit quickPayRequested(out.checkId);
}

// ---- the slip -------------------------------------------------------------------------------

void BarLounge::showSlip()
{
    // Redraws every line of the check and the totals panel.
    menulook::drawCheckLines(barGuestCheck, check_.lines(), totals_);
}

void BarLounge::setNotice(const QString& text)
{
    lblBarPosition->setText(text);
    lblBarPosition->setVisible(!text.isEmpty());
}

void BarLounge::listTouched(int row)
{
    check_.setHighlighted(row);
    // REMOVE is shown only while the check reports a highlighted line, that is, highlighted() is 0
    // or more.
    btnBarDirective[7]->setVisible(check_.highlighted() >= 0);
}

void BarLounge::moveThroughSlip(bool downwards)
{
    // lvDown and lvUp move the highlight and return the text for the notice.
    setNotice(downwards ? check_.lvDown() : check_.lvUp());
    btnBarDirective[7]->setVisible(check_.highlighted() >= 0);
    showSlip();
}

void BarLounge::removeTouched()
{
    db::Database& db = context_.database();
    // The remove privilege is read from the database for the current user on every touch.
    const RemoveOutcome outcome = check_.removeHighlighted(readRemovePrivilege(db, context_.current_user_id));
    // A refusal only emits removeRefused; REMOVE, the notice and the slip stay as they were.
    if (outcome.kind == RemoveOutcome::Kind::NotAuthorized) {
        emit removeRefused();
        return;
    }
    btnBarDirective[7]->hide();
    setNotice({});
    showSlip();
}

// ---- categories and drinks -------------------------------------------------------------------

void BarLounge::showCategoryPage(int page)
{
    categoryPage_ = page;
    // Buttons past the rows returned lose their tag and hide. A row with shown false gets its
    // caption and tag but stays hidden.
    const std::vector<BarCategoryButton> rows = barCategoryPage(context_.database(), page);
    for (int i = 0; i < kBarCategoryButtons; ++i) {
        ui::TouchButton* b = btn_bar_category[static_cast<size_t>(i)];
        if (static_cast<size_t>(i) < rows.size()) {
            const BarCategoryButton& row = rows[static_cast<size_t>(i)];
            barlounge_detail::setCaptionOf(b, menulook::captionOf(row.name));
            b->setTag(row.name);
            b->setVisible(row.shown);
        } else {
            b->setTag(QVariant());
            b->hide();
        }
    }
}

void BarLounge::categoryTouched(int index)
{
    db::Database& db = context_.database();
    category_ = btn_bar_category[static_cast<size_t>(index)]->tag().toString();
    // A new category sets the double switch back up and hides the garnishes and their heading
    // until a drink is touched.
    btn_bar_double->setChecked(false);
    for (ui::TouchButton* b : btn_bar_item_mod) b->hide();
    btnBarModsBack->hide();
    btnBarModsForward->hide();
    imgAddons->hide();
    drinks_.first(barDrinks(db, category_));
    const std::optional<BarCategory> info = readBarCategory(db, category_);
    // The double switch appears only when the category's row is found and asks for it.
    btn_bar_double->setVisible(info && info->showDouble);
    lblBarPrompt->setText(info && !info->prompt.isEmpty() ? info->prompt : QStringLiteral("Select A Drink"));
    for (ui::TouchButton* b : btn_bar_item_mod_instructions) b->hide();
    // A category with no drinks leaves the category grid in front, though the drink pager has
    // already been reloaded empty.
    if (!drinks_.rows.empty()) {
        pBoxMenuCategories->hide();
        picBarMenuItems->showOver();
    }
}

void BarLounge::ButtonPager::first(std::vector<BarButton> fresh)
{
    rows = std::move(fresh);
    // barFirstPage works out the opening page from the row count and the number of buttons.
    show(barFirstPage(static_cast<int>(rows.size()), static_cast<int>(buttons.size())));
}

void BarLounge::ButtonPager::turn(std::vector<BarButton> fresh, bool forward)
{
    rows = std::move(fresh);
    // The caller reads the rows again before turning, so the page count follows the database as it
    // is now.
    show(barPageTurned(forward, page, static_cast<int>(rows.size()), static_cast<int>(buttons.size())));
}

void BarLounge::ButtonPager::show(const BarPage& shown)
{
    for (size_t j = 0; j < buttons.size(); ++j) {
        ui::TouchButton* b = buttons[j];
        const size_t row = static_cast<size_t>(shown.first) + j;
        // Button j shows row shown.first + j only while j is below shown.shown and that row
        // exists. For example, first 10, shown 5 and 12 rows show rows 10 and 11 on buttons 0 and
        // 1 and hide the rest.
        if (static_cast<int>(j) < shown.shown && row < rows.size()) {
            barlounge_detail::setCaptionOf(b, menulook::captionOf(rows[row].caption));
            b->setTag(rows[row].id);
            b->show();
        } else {
            b->hide();
        }
    }
    // The arrow keys appear only when the page result says there is paging.
    for (ui::TouchButton* key : keys) key->setVisible(shown.paging);
    page = shown.page;
}

void BarLounge::pageDrinks(bool forward)
{
    drinks_.turn(barDrinks(context_.database(), category_), forward);
    check_.highlightLast();
    showSlip();
}

void BarLounge::drinkTouched(int index)
{
    db::Database& db = context_.database();
    const qint64 id = btn_bar_item[static_cast<size_t>(index)]->tag().toLongLong();
    // If barDrinkLine finds no line, nothing is added, but the category's garnishes still load.
    if (const std::optional<LineRequest> line = barDrinkLine(db, id, btn_bar_double->isChecked(), readTaxRates(db)))
        addLine(check_, *line);
    loadModifiers(category_);
    btnBarDirective[7]->hide();
    setNotice({});
    check_.highlightLast();
    // Each drink takes the double switch back to Regular, so a double applies to one drink only.
    btn_bar_double->setChecked(false);
    showSlip();
}

// ---- modifiers and preparation words ----------------------------------------------------------

void BarLounge::loadModifiers(const QString& category)
{
    // The category is kept apart from category_ so that garnish paging rereads the same category.
    // After a special, it can differ from the drinks shown.
    modifierCategory_ = category;
    modifiers_.first(barModifiers(context_.database(), category));
    imgAddons->setVisible(!modifiers_.rows.empty());
    // With no garnishes, the heading and the preparation words hide; the pager has already hidden
    // every garnish button.
    if (modifiers_.rows.empty()) {
        for (ui::TouchButton* b : btn_bar_item_mod_instructions) b->hide();
    } else {
        loadInstructions();
    }
}

void BarLounge::pageModifiers(bool forward)
{
    modifiers_.turn(barModifiers(context_.database(), modifierCategory_), forward);
}

void BarLounge::loadInstructions()
{
    // The words are read again each time; each one is put up with its signals blocked, and slots
    // past the list hide.
    const std::vector<BarInstruction> words = barInstructions(context_.database());
    for (int i = 0; i < kBarInstructionButtons; ++i) {
        ui::TouchButton* b = btn_bar_item_mod_instructions[static_cast<size_t>(i)];
        const QSignalBlocker block(b);
        b->setChecked(false);
        if (static_cast<size_t>(i) < words.size()) {
            barlounge_detail::setCaptionOf(b, menulook::captionOf(words[static_cast<size_t>(i)].caption));
            b->setTag(words[static_cast<size_t>(i)].caption);
            b->setVisible(words[static_cast<size_t>(i)].shown);
        } else {
            b->hide();
        }
    }
}

void BarLounge::modifierTouched(int index)
{
    // A garnish needs a line on the check to follow, so an empty check ignores the touch.
    if (check_.lines().isEmpty()) return;
    db::Database& db = context_.database();
    // The last word that is down goes before the modifier's name.
    QString word;
    for (ui::TouchButton* b : btn_bar_item_mod_instructions)
        if (b->isChecked() && !b->isHidden()) word = b->tag().toString();
    const qint64 id = btn_bar_item_mod[static_cast<size_t>(index)]->tag().toLongLong();
    if (const std::optional<GuestCheckLine> line = barModifierLine(db, id, word, readTaxRates(db)))
        check_.appendLine(*line);
    // All words go back up after every garnish touch, even when barModifierLine found no line.
    for (ui::TouchButton* b : btn_bar_item_mod_instructions) b->setChecked(false);
    btnBarDirective[7]->hide();
    setNotice({});
    check_.highlightLast();
    showSlip();
}

// ---- specials --------------------------------------------------------------------------------

void BarLounge::openSpecials()
{
    // Specials for the time clock_ gives fill the buttons in order; slots past the list hide.
    const std::vector<BarButton> specials = barSpecialsAt(context_.database(), clock_());
    for (int i = 0; i < kBarSpecialButtons; ++i) {
        ui::TouchButton* b = btnBarDirective[30 + i];
        if (static_cast<size_t>(i) < specials.size()) {
            barlounge_detail::setCaptionOf(b, menulook::captionOf(specials[static_cast<size_t>(i)].caption));
            b->setTag(specials[static_cast<size_t>(i)].id);
            b->show();
        } else {
            b->hide();
        }
    }
    picBarSpecials->showOver();
}

void BarLounge::specialTouched(int index)
{
    db::Database& db = context_.database();
    const qint64 id = btnBarDirective[30 + index]->tag().toLongLong();
    // The list closes before the lookup, so a special that is gone now just closes the list.
    picBarSpecials->hide();
    const std::optional<BarSpecialLine> special = barSpecialLine(db, id, readTaxRates(db));
    if (!special) return;
    addLine(check_, special->line);
    // The special's category's garnishes follow, on the drink panel.
    loadModifiers(special->category);
    // The drink panel opens only when the special's category has garnishes. It shows that
    // category's drinks, with the double switch hidden and the special's text as the prompt;
    // otherwise the current panel stays.
    if (!modifiers_.rows.empty()) {
        category_ = special->category;
        drinks_.first(barDrinks(db, category_));
        btn_bar_double->hide();
        lblBarPrompt->setText(menulook::captionOf(special->line.text));
        pBoxMenuCategories->hide();
        picBarMenuItems->showOver();
    }
    btn_bar_double->setChecked(false);
    btnBarDirective[7]->hide();
    setNotice({});
    check_.highlightLast();
    showSlip();
}

// ---- open tabs ---------------------------------------------------------------------------------

void BarLounge::openTabs(bool inTabMode)
{
    // TAB MODE enters tab mode under the check's current tab name before listing; Open Tabs only
    // lists.
    if (inTabMode) startTab(check_.barTabName);
    // The list reopens on the page last viewed.
    showTabPage(tabPage_);
    picBarTabs->showOver();
}

void BarLounge::showTabPage(int page)
{
    // listOpenBarTabs may move the page asked for, and the page it returns becomes tabPage_.
    const CheckListPage listed = listOpenBarTabs(context_.database(), page);
    tabPage_ = listed.page;
    lblBarTabsPage->setText(listed.pageLabel);
    for (int i = 0; i < kBarTabButtons; ++i) {
        ui::TouchButton* b = btnBarDirective[13 + i];
        if (static_cast<size_t>(i) < listed.rows.size()) {
            b->setCaption(listed.rows[static_cast<size_t>(i)].caption);
            b->setTag(listed.rows[static_cast<size_t>(i)].checkId);
            b->show();
        } else {
            b->hide();
        }
    }
    // Both arrow keys show only when there is more than one page.
    btnBarTabsBack->setVisible(listed.pageCount > 1);
    btnBarTabsForward->setVisible(listed.pageCount > 1);
}

void BarLounge::tabTouched(int index)
{
    const qint64 checkId = btnBarDirective[13 + index]->tag().toLongLong();
    const std::optional<StoredCheck> stored = readStoredCheck(context_.database(), checkId);
    // A tab with no stored check left only refreshes the list, and the list stays open.
    if (!stored) {
        // Settled or gone since the list was read.
        showTabPage(tabPage_);
        return;
    }
    // The tab's lines, all stored (red); FINISH rewrites this check.
    check_.loadStoredLines(stored->lines);
    check_.setCheckId(stored->checkId);
    // In tab mode, the check keeps the bar tab type; otherwise it takes the stored order type.
    if (!tabMode_) check_.orderType = stored->orderType;
    // A stored check without a table leaves the check's previous table in place.
    if (stored->table) check_.table = *stored->table;
    check_.guests = stored->guests;
    check_.order_customer_id = stored->customerId;
    // A closed check loads as view-only.
    check_.viewOnly = stored->closed;
    check_.orderToken.clear();
    // The stored stamp lets FINISH treat this as the recalled check, with the menu in edit mode.
    recalledStamp_ = stored->stamp;
    context_.menu_edit_mode = MenuEditMode::MenuEdit;
    picBarTabs->hide();
    btnBarDirective[7]->hide();
    setNotice({});
    check_.highlightLast();
    showSlip();
}

// ---- the windows -------------------------------------------------------------------------------

void BarLounge::openNewTab()
{
    auto* newTab = new frmNewBarTab(context_, this);
    // Starting the tab through the window enters tab mode under the typed name and closes the tab
    // list.
    connect(newTab, &frmNewBarTab::tabStarted, this, [this](const QString& name) {
        startTab(name);
        picBarTabs->hide();
    });
    newTab->showModal();
}

void BarLounge::openRecipes()
{
    // The recipes window is opened modally with this screen's printing member; nothing here waits
    // for a result.
    auto* recipes = new frmBarRecipes(context_, printing_, this);
    recipes->showModal();
}

}  // namespace tamzo::orders
