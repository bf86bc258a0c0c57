/*
 * Runs the order screen: the guest-check column, the item and category area, and the panels and
 * notices opened over them. One GuestCheck, check_, holds the order, and every panel either writes
 * to it or raises signals this screen turns into check changes followed by showCheck. An order
 * starts in startOrder or startRecall, both of which reset every control first. Items, modifiers
 * and instructions then add lines. finishOrder stores the check through FinishOrder, prints, and
 * either leaves the screen or stays for the next quick-serve order. prefs_, current_category_,
 * item_page_, current_tax_rate_ and recalledStamp_ carry state between these steps.
 */
#include "orders/frmmenu.h"

#include "callerid/service/listener.h"
#include "core/logs.h"
#include "orders/customerpanel.h"
#include "orders/frmmisc.h"
#include "orders/frmnewbartab.h"
#include "orders/menulook.h"
#include "orders/service/customers.h"
#include "orders/service/finishing.h"
#include "orders/service/finishorder.h"
#include "orders/service/tickets.h"
#include "receipts/service/guestcheckprint.h"

#include <QtCore/QLocale>
#include "ui/checktotals.h"
#include "ui/skins.h"

#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTime>

#include <algorithm>

namespace tamzo::orders {

frmMenu::frmMenu(AppContext& context, QWidget* parent) : ui::Screen(parent, u"frmMenu", u"TAMZO"), context_(context)
{
    picMain = new ui::Panel(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setFill(ui::palette::background);
    ui::place(picMain, 0, 0, 800, 600);

    // Build order matters: the notices must exist before the bar's removeRefused is connected to
    // picDeleteError, and btnDontPrint must exist before the print setting is read.
    buildCheckColumn();
    buildMenuArea();
    buildPanels();
    buildNotices();

    // The seating chart and the open-check list open over the whole screen.
    picTables = new SeatingChart(context_, this);
    picTables->setObjectName(QStringLiteral("picTables"));
    picTables->hide();
    connect(picTables, &SeatingChart::tableChosen, this, &frmMenu::tableChosen);
    connect(picTables, &SeatingChart::cancelled, this, &frmMenu::cancelOrder);
    connect(picTables, &SeatingChart::newBarTab, this, &frmMenu::openNewBarTab);
    picMenuEdit = new OpenCheckList(context_, this);
    picMenuEdit->hide();
    // A found check closes the list and fills the item area; a missing one leaves the list open
    // and tells the user it was not found.
    connect(picMenuEdit, &OpenCheckList::recallRequested, this, [this](qint64 id) {
        if (recallCheck(id)) {
            VERIFY_REQUIRED_CATEGORY();
            picMenuEdit->hide();
        } else {
            picMenuEdit->showNotFound();
        }
    });
    connect(picMenuEdit, &OpenCheckList::cancelled, this, &frmMenu::cancelOrder);
    // The guest count and customer name are taken while checks are browsed, before one is
    // recalled; the first argument is not used.
    connect(picMenuEdit, &OpenCheckList::detailsShown, this, [this](qint64, int guests, qint64 customerId) {
        check_.guests = guests;
        picGuests->setGuests(guests);
        // The name is replaced only when generalCustomerName returns one; otherwise the previous
        // name stays.
        if (const std::optional<QString> name = generalCustomerName(customerId)) check_.orderInfo.customerName = *name;
    });
    picMenuEdit->chooseFilter(0);

    // The bar works on the order's own check.
    picBarLounge = new BarLounge(context_, check_, recalledStamp_, this);
    picBarLounge->hide();
    // On return from the bar, the labels are refreshed from the check, and the item area is
    // refilled only when it is empty, which shows as its first button being hidden.
    connect(picBarLounge, &BarLounge::diningRequested, this, [this] {
        lblOrderType->setText(check_.orderType);
        lblTable->setText(check_.table);
        showCheck();
        if (btn_menu_item[0]->isHidden()) VERIFY_REQUIRED_CATEGORY();
    });
    connect(picBarLounge, &BarLounge::closed, this, &frmMenu::cancelOrder);
    connect(picBarLounge, &BarLounge::removeRefused, picDeleteError, &ui::Panel::showOver);
    connect(picBarLounge, &BarLounge::printRequested, this, &frmMenu::printFinished);
    connect(picBarLounge, &BarLounge::quickPayRequested, this, &frmMenu::openQuickPay);
    // The pizza builder opens over the whole screen; its slip is the check's
    // pizza list, and "Add To Order" has put the pizza on the check.
    picPizzaExpress = new PizzaBuilder(context_, check_, this);
    // The added pizza's number is ignored; the new last line is highlighted so it is the one shown
    // and chosen.
    connect(picPizzaExpress, &PizzaBuilder::addedToOrder, this, [this](int) {
        btnRemoveFromGuestCheck->hide();
        setNotice({});
        check_.highlightLast();
        showCheck();
    });

    // The customer panel of take-out and delivery orders, over the menu.
    picCustomerInfo = new CustomerPanel(context_, this, picMain);
    // The name comes from field 3 and the phone is reduced to its key form. An empty name leaves
    // the order's customer name as it was.
    connect(picCustomerInfo, &CustomerPanel::continued, this, [this](qint64 customerId) {
        check_.order_customer_id = customerId;
        check_.takeOutName = picCustomerInfo->field(3).trimmed();
        check_.takeOutPhone = phoneKey(picCustomerInfo->phoneShown());
        if (!check_.takeOutName.isEmpty()) check_.orderInfo.customerName = check_.takeOutName;
        VERIFY_REQUIRED_CATEGORY();
    });
    // Cancelling the customer panel stores nothing, but the item area is still filled so the order
    // can go on.
    connect(picCustomerInfo, &CustomerPanel::cancelled, this, &frmMenu::VERIFY_REQUIRED_CATEGORY);
    connect(picCustomerInfo, &CustomerPanel::carryOutTouched, this, &frmMenu::carryOut);
    connect(picCustomerInfo, &CustomerPanel::takeOutCancelled, this, &frmMenu::cancelOrder);

    // The calls the caller-ID window broadcasts reach the phone pad's line
    // buttons. A port that cannot be bound leaves the buttons empty; it is
    // written to the error log.
    auto* calls = new callerid::CallListener(this);
    connect(calls, &callerid::CallListener::lineCalled, picCustomerInfo, &CustomerPanel::setLineCall);
    // A failed bind only logs; the screen still works, and the line buttons simply never get a
    // call.
    if (!calls->listen(callerid::readClientSettings(context_.config())))
        log_error(context_, QStringLiteral("FR_ME#0120"), QStringLiteral("The caller-ID port could not be bound"),
                  calls->errorString());

    // Created hidden: the item area waits for a new order.
    prefs_ = readMenuPreferences(context_.database());
    // When preferences exist, their forced category becomes the starting category; otherwise
    // current_category_ keeps its earlier value.
    if (prefs_) current_category_ = prefs_->forceCategory;
    // The guest check prints when an order is finished unless the print
    // button is released; PRINT_CHECK_BUTTON says how it starts.
    btnDontPrint->setChecked(!readPrintCheckButton(context_.database()));
    pBoxMenuItems->hide();
    showCheck();
}

// ---- building ------------------------------------------------------------------

void frmMenu::buildCheckColumn()
{
    using menulook::button, menulook::label, menulook::panel, ui::setTextColour;
    // The list sizes its two columns and reports touched rows to listTouched.
    guestcheck =
        menulook::checkColumnList(picMain, QStringLiteral("guestcheck"), QStringLiteral("Guest check"),
                                  QRect(6, 6, 252, 322), 12, {2450, 1080}, [this](int row) { listTouched(row); });
    // A dine-in order shows its guest count under the list.
    picGuests = new GuestCountPanel(picMain);
    picGuests->setObjectName(QStringLiteral("picGuests"));
    ui::place(picGuests, 1, 270, GuestCountPanel::kDesignWidth, GuestCountPanel::kDesignHeight);
    picGuests->hide();
    // Changing the guest count writes straight to the check with no redraw, because guests are not
    // drawn as lines.
    connect(picGuests, &GuestCountPanel::guestsChanged, this, [this](int guests) { check_.guests = guests; });
    // The filter lets eventFilter offer the remove and arrow buttons when the list gains focus.
    guestcheck->installEventFilter(this);

    // Moving through the check, removing a line, the take-out charge.
    lvUp = menulook::arrowKey(picMain, QStringLiteral("lvUp"), true, QRect(6, 332, 60, 50), 16,
                              QStringLiteral("Previous line of the guest check"));
    lvDown = menulook::arrowKey(picMain, QStringLiteral("lvDown"), false, QRect(70, 332, 60, 50), 16,
                                QStringLiteral("Next line of the guest check"));
    btnRemoveFromGuestCheck = button(picMain, QStringLiteral("btnRemoveFromGuestCheck"), QStringLiteral("REMOVE"),
                                     QRect(134, 332, 60, 50), 10, "CATEGORY_BUTTON_RED", "CATEGORY_BUTTON_MAROON");
    // REMOVE and TO GO start hidden; touching a row, moving through the check or adding an item
    // shows them.
    btnRemoveFromGuestCheck->hide();
    ToGoButton = button(picMain, QStringLiteral("ToGoButton"), QStringLiteral("TO GO"), QRect(198, 332, 60, 50), 11,
                        "CATEGORY_BUTTON_YELLOW", "CATEGORY_BUTTON_ORANGE", ui::palette::text);
    ToGoButton->hide();
    connect(lvUp, &QAbstractButton::clicked, this, [this] { moveThroughCheck(false); });
    connect(lvDown, &QAbstractButton::clicked, this, [this] { moveThroughCheck(true); });
    connect(btnRemoveFromGuestCheck, &QAbstractButton::clicked, this, &frmMenu::removeTouched);
    connect(ToGoButton, &QAbstractButton::clicked, this, &frmMenu::toGoTouched);

    lblGUEST_CHECK_POSITION = label(picMain, QStringLiteral("lblGUEST_CHECK_POSITION"), QString(),
                                    QRect(6, 386, 252, 24), 12, true, Qt::AlignCenter);
    lblGUEST_CHECK_POSITION->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: #1a1a1a; border-radius: 4px; }")
            .arg(ui::palette::notice.name()));
    lblGUEST_CHECK_POSITION->hide();

    // The totals: captions left, amounts right in the fixed-pitch face.
    totals_ =
        ui::makeCheckTotals(picMain,
                            {QStringLiteral("picTotals"),
                             {QStringLiteral("lblSubTotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")},
                             QStringLiteral("lineTotals")},
                            menulook::columnTotalsLook(414));

    ui::TouchButton* btnCancelOrder =
        button(picMain, QStringLiteral("btnCancelOrder"), QStringLiteral("CANCEL ORDER"), QRect(6, 530, 160, 64), 14,
               "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnCancelOrder, &QAbstractButton::clicked, this, &frmMenu::cancelOrder);
    // The customer panel of a take-out or delivery order, shown again.
    ui::TouchButton* btnShowCustomer =
        button(picMain, QStringLiteral("btnShowCustomer"), QStringLiteral("CUSTOMER INFO"), QRect(170, 530, 88, 64), 11,
               "START_BLUE_2", "START_2_DOWN");
    // This shows the customer panel again without the phone pad, keeping what was typed.
    connect(btnShowCustomer, &QAbstractButton::clicked, this, [this] { picCustomerInfo->showAgain(); });
}

void frmMenu::buildMenuArea()
{
    using menulook::button, menulook::label, menulook::panel, ui::setTextColour;
    // The order type and the order's instruction above the items.
    pBoxMenuItems = panel(picMain, QStringLiteral("pBoxMenuItems"), QRect(264, 4, 530, 370), QColor(0, 0, 0, 0));
    lblOrderType = label(pBoxMenuItems, QStringLiteral("lblOrderType"), QString(), QRect(0, 0, 196, 26), 15, true);
    setTextColour(lblOrderType, Qt::white);
    lblTableCaption_ = label(pBoxMenuItems, QStringLiteral("lblTableCaption"), QStringLiteral("TABLE"),
                             QRect(0, 26, 44, 20), 10, false);
    setTextColour(lblTableCaption_, ui::palette::muted);
    lblTable = label(pBoxMenuItems, QStringLiteral("lblTable"), QString(), QRect(44, 26, 48, 20), 11, true);
    setTextColour(lblTable, Qt::white);
    // This label is placed on picMain, not in the item panel, so it stays visible when the item
    // panel is hidden.
    lblorderOptions = label(picMain, QStringLiteral("lblorderOptions"), QString(), QRect(354, 30, 106, 20), 11, false);
    setTextColour(lblorderOptions, ui::palette::notice);
    ui::TouchButton* btnOrderInfo = button(pBoxMenuItems, QStringLiteral("btnOrderInfo"), QStringLiteral("ORDER INFO"),
                                           QRect(200, 0, 80, 46), 10, "START_BLUE_2", "START_2_DOWN");
    ui::TouchButton* btnItemOptions =
        button(pBoxMenuItems, QStringLiteral("btnItemOptions"), QStringLiteral("ITEM OPTIONS"), QRect(284, 0, 80, 46),
               10, "START_PURPLE_2", "START_2_DOWN");
    ui::TouchButton* btnOrderOptions =
        button(pBoxMenuItems, QStringLiteral("btnOrderOptions"), QStringLiteral("ORDER OPTIONS"), QRect(368, 0, 80, 46),
               10, "START_PURPLE_2", "START_2_DOWN");
    ui::TouchButton* btnChangeOrderType =
        button(pBoxMenuItems, QStringLiteral("btnChangeOrderType_0"), QStringLiteral("ORDER TYPE"),
               QRect(452, 0, 78, 46), 10, "START_BLUE_2", "START_2_DOWN");
    connect(btnChangeOrderType, &QAbstractButton::clicked, this, &frmMenu::changeOrderType);
    connect(btnOrderInfo, &QAbstractButton::clicked, this, &frmMenu::showOrderInfo);
    connect(btnItemOptions, &QAbstractButton::clicked, this, [this] { openInstructions(InstructionList::Item); });
    connect(btnOrderOptions, &QAbstractButton::clicked, this, [this] { openInstructions(InstructionList::Order); });

    // Twenty item buttons, five to a row, and the paging column beside them.
    menulook::makeButtonGrid(pBoxMenuItems, QStringLiteral("btn_menu_item"),
                             {QRect(0, 52, 90, 76), 5, QPoint(94, 80), 12}, btn_menu_item,
                             [this](int i) { itemTouched(i + 1); });
    up = menulook::arrowKey(pBoxMenuItems, QStringLiteral("up"), true, QRect(470, 52, 60, 122), 20,
                            QStringLiteral("Previous page of items"));
    down = menulook::arrowKey(pBoxMenuItems, QStringLiteral("down"), false, QRect(470, 178, 60, 122), 20,
                              QStringLiteral("Next page of items"));
    ui::TouchButton* btnBarLounge = button(pBoxMenuItems, QStringLiteral("btnBarLounge"), QStringLiteral("BAR"),
                                           QRect(470, 304, 60, 64), 12, "START_PURPLE_2", "START_2_DOWN");
    connect(btnBarLounge, &QAbstractButton::clicked, this, [this] { picBarLounge->enter(); });
    up->hide();
    down->hide();
    connect(up, &QAbstractButton::clicked, this, [this] { pageItems(false); });
    connect(down, &QAbstractButton::clicked, this, [this] { pageItems(true); });

    // Fifteen category buttons in three rows of five; start-up gives them
    // their captions, skins and fonts and shows those of the menu.
    for (int i = 0; i < kCategoryButtons; ++i) {
        auto* b = new ui::TouchButton(QString(), picMain);
        b->hide();
        b->setObjectName(QStringLiteral("btnCategoryButton_%1").arg(i + 1));
        b->setSkins(QStringLiteral("CATEGORY_BUTTON_GRAY"), QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"));
        // Positions follow column i % 5 and row i / 5: for example, i = 7 gives column 2, row 1,
        // so x = 264 + 214 = 478 and y = 430.
        ui::place(b, 264 + (i % 5) * 107, 380 + (i / 5) * 50, 102, 46, 12);
        btnCategoryButton[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { categoryTouched(i + 1); });
    }

    ui::TouchButton* btnMisc = button(picMain, QStringLiteral("btnMisc"), QStringLiteral("MISC"),
                                      QRect(264, 530, 100, 64), 15, "START_BLUE_2", "START_2_DOWN");
    btnOrderToGo = button(picMain, QStringLiteral("btnOrderToGo"), QStringLiteral("TAKE OUT"), QRect(370, 530, 100, 64),
                          13, "CATEGORY_BUTTON_YELLOW", "CATEGORY_BUTTON_ORANGE", ui::palette::text);
    btnOrderToGo->setToggle(true);
    // Down: the guest check is not printed when the order is finished.
    btnDontPrint = button(picMain, QStringLiteral("btnDontPrint"), QStringLiteral("PRINT CHECK"),
                          QRect(476, 530, 100, 64), 12, "CATEGORY_BUTTON_GRAY", "CATEGORY_BUTTON_GRAY_MEDIUM");
    btnDontPrint->setToggle(true);
    // The caption describes the state: down means no check will print.
    connect(btnDontPrint, &QAbstractButton::toggled, this, [this](bool down) {
        btnDontPrint->setCaption(down ? QStringLiteral("NO CHECK") : QStringLiteral("PRINT CHECK"));
    });
    ui::TouchButton* btnPizzaMenu =
        button(picMain, QStringLiteral("btnPizzaMenu"), QStringLiteral("PIZZA"), QRect(582, 530, 80, 64), 14,
               "CATEGORY_BUTTON_ORANGE_LIGHT", "CATEGORY_BUTTON_ORANGE", ui::palette::text);
    connect(btnPizzaMenu, &QAbstractButton::clicked, this, [this] { picPizzaExpress->open(); });
    btnFinishOrder = button(picMain, QStringLiteral("btnFinishOrder"), QStringLiteral("FINISH ORDER"),
                            QRect(668, 530, 126, 64), 16, "START_GREEN_2", "START_2_DOWN");
    connect(btnMisc, &QAbstractButton::clicked, this, [this] {
        auto* misc = new frmMisc(context_, check_, this);
        // The second argument decides whether TO GO is offered for the misc item; the item number
        // is ignored.
        connect(misc, &frmMisc::itemAdded, this, [this](int, bool showToGoButton) {
            btnRemoveFromGuestCheck->hide();
            setNotice({});
            ToGoButton->setVisible(showToGoButton);
            check_.highlightLast();
            showCheck();
        });
        misc->showModal();
    });
    // The toggle rewrites the order type every time it changes. carryOut and reset_all_controls
    // block its signals so their own type is not overwritten.
    connect(btnOrderToGo, &QAbstractButton::toggled, this, [this](bool down) {
        check_.take_out_order = down;
        check_.orderType = down ? QStringLiteral("TAKE OUT") : QStringLiteral("REGULAR");
        lblOrderType->setText(check_.orderType);
    });
    connect(btnFinishOrder, &QAbstractButton::clicked, this, &frmMenu::finishOrder);
}

void frmMenu::buildPanels()
{
    // Covers over the rest of the screen: the left column below the check is
    // dimmed; the check stays readable but cannot be touched.
    picModHide = menulook::panel(picMain, QStringLiteral("picModHide"), QRect(0, 330, 262, 270), ui::palette::scrim);
    picModHide->hide();
    picModHide2 = new QWidget(picMain);
    picModHide2->setObjectName(QStringLiteral("picModHide2"));
    ui::place(picModHide2, 0, 0, 262, 330);
    picModHide2->hide();

    pBoxModifiers = new ItemModifierPanel(context_, picMain);
    connect(pBoxModifiers, &ItemModifierPanel::modifierChosen, this, &frmMenu::modifierTouched);
    connect(pBoxModifiers, &ItemModifierPanel::doneTouched, this, &frmMenu::closeModifierPanel);

    // The instruction panel belongs to the whole screen, not picMain, so it can open over
    // everything.
    pBoxOrderPreferences = new InstructionPanel(context_, this);
    connect(pBoxOrderPreferences, &InstructionPanel::instructionChosen, this, &frmMenu::instructionTouched);
    // Cancelling clears the order instruction and its label as well as closing.
    connect(pBoxOrderPreferences, &InstructionPanel::cancelled, this, [this] {
        showCovers(false);
        check_.orderInstruction.clear();
        lblorderOptions->clear();
    });
}

void frmMenu::buildNotices()
{
    using menulook::bang, menulook::button, menulook::label, menulook::overlay, menulook::panel, ui::setTextColour;
    // The drink rule: three panels shown and hidden together.
    pboxNoDrinks = overlay(this, QStringLiteral("pboxNoDrinks"));
    pboxNoDrinks2 =
        panel(pboxNoDrinks, QStringLiteral("pboxNoDrinks2"), QRect(180, 130, 440, 150), ui::palette::danger);
    pboxNoDrinks3 = panel(pboxNoDrinks, QStringLiteral("pboxNoDrinks3"), QRect(180, 286, 440, 184), ui::palette::panel);
    bang(pboxNoDrinks2, QStringLiteral("lblNoDrinksBang"), QRect(20, 45, 60, 60), QColor(0x7a, 0x0e, 0x0e));
    ui::Label* before = label(pboxNoDrinks2, QStringLiteral("lblNoDrinks"),
                              QStringLiteral("Before Entering Food Items..."), QRect(96, 22, 330, 40), 15, false);
    setTextColour(before, Qt::white);
    ui::Label* select = label(pboxNoDrinks2, QStringLiteral("lblNoDrinks2"), QStringLiteral("SELECT A DRINK"),
                              QRect(96, 66, 330, 56), 26, true);
    setTextColour(select, Qt::white);
    label(pboxNoDrinks3, QStringLiteral("lblNoDrinks3"), QStringLiteral("FOR EACH GUEST"), QRect(20, 14, 400, 60), 24,
          true, Qt::AlignCenter);
    ui::TouchButton* btnHidePicInvalidID =
        button(pboxNoDrinks3, QStringLiteral("btnHidePicInvalidID"), QStringLiteral("Cancel"), QRect(130, 96, 180, 66),
               17, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnHidePicInvalidID, &QAbstractButton::clicked, this, [this] {
        pboxNoDrinks->hide();
        pboxNoDrinks2->hide();
        pboxNoDrinks3->hide();
    });

    // A sent line may only be removed with the remove privilege.
    picDeleteError = overlay(this, QStringLiteral("picDeleteError"));
    ui::Panel* card =
        panel(picDeleteError, QStringLiteral("picDeleteErrorCard"), QRect(170, 150, 460, 300), ui::palette::panel);
    bang(card, QStringLiteral("lblDeleteErrorBang"), QRect(20, 24, 60, 60), ui::palette::danger);
    ui::Label* text = label(card, QStringLiteral("lblDeleteError"),
                            QStringLiteral("You are not authorized to delete completed items from this guest check. "
                                           "Contact your manager for assistance."),
                            QRect(96, 16, 344, 180), 15, false);
    text->setWordWrap(true);
    ui::TouchButton* btnDeleteErrorContinue =
        button(card, QStringLiteral("btnDeleteErrorContinue"), QStringLiteral("Continue"), QRect(140, 214, 180, 66), 17,
               "START_BLUE_2", "START_2_DOWN");
    connect(btnDeleteErrorContinue, &QAbstractButton::clicked, picDeleteError, &QWidget::hide);

    // "Guest Check Details".
    picOrderInfo = new OrderInfoPanel(this);
}

// ---- drawing the check ---------------------------------------------------------------

void frmMenu::showCheck()
{
    // Every change to the check ends here; the lines and totals are redrawn from check_ as a
    // whole.
    menulook::drawCheckLines(guestcheck, check_.lines(), totals_);
}

void frmMenu::setNotice(const QString& text)
{
    lblGUEST_CHECK_POSITION->setText(text);
    // An empty notice hides the label, so clearing it costs no space.
    lblGUEST_CHECK_POSITION->setVisible(!text.isEmpty());
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The check gaining focus offers what fits its length.
    if (watched == guestcheck && event->type() == QEvent::FocusIn) {
        // With one line, REMOVE is offered as soon as the list gains focus, since there is nothing
        // to choose between. The arrows appear only from two lines up.
        const int lines = check_.lineCount();
        if (lines == 1) btnRemoveFromGuestCheck->show();
        lvUp->setVisible(lines >= 2);
        lvDown->setVisible(lines >= 2);
    }
    // The event is always passed on, so focus still reaches the list.
    return ui::Screen::eventFilter(watched, event);
}

void frmMenu::listTouched(int row)
{
    check_.setHighlighted(row);
    // With a single line, the focus handler has already offered REMOVE; from two lines up it
    // appears once a row is touched.
    if (check_.lineCount() >= 2) {
        btnRemoveFromGuestCheck->show();
        setNotice({});
    }
}

void frmMenu::moveThroughCheck(bool downwards)
{
    // Moving returns the text to show under the check; an empty text hides the notice.
    const QString notice = downwards ? check_.lvDown() : check_.lvUp();
    setNotice(notice);
    btnRemoveFromGuestCheck->show();
    ToGoButton->hide();
    showCheck();
}

void frmMenu::removeTouched()
{
    db::Database& db = context_.database();
    // The remove privilege is read on every touch, so a change of user takes effect at once.
    const bool mayRemoveStored = readRemovePrivilege(db, context_.current_user_id);
    const QString forceCategory = prefs_ ? prefs_->forceCategory : QString();
    const RemoveOutcome outcome = check_.removeHighlighted(mayRemoveStored, forcedDrinkTest(db, forceCategory));
    // A refusal leaves the check undrawn and unchanged. Any outcome other than Removed keeps the
    // REMOVE button showing.
    if (outcome.kind == RemoveOutcome::Kind::NotAuthorized) {
        picDeleteError->showOver();
        return;
    }
    if (outcome.kind == RemoveOutcome::Kind::Removed) {
        btnRemoveFromGuestCheck->hide();
        setNotice({});
    }
    showCheck();
}

// ---- the new order -------------------------------------------------------------------

void frmMenu::reset_all_controls()
{
    // The check is reset first, so the redraw below shows an empty check.
    check_.reset_all_controls();
    guestcheck->show();
    pBoxMenuItems->show();
    showCheck();
    closeModifierPanel();
    // Every overlay and full-screen panel is hidden, so a new order starts on the bare screen
    // whatever was open.
    for (QWidget* w : {static_cast<QWidget*>(picTables), static_cast<QWidget*>(picMenuEdit),
                       static_cast<QWidget*>(picOrderInfo), static_cast<QWidget*>(pBoxOrderPreferences),
                       static_cast<QWidget*>(pboxNoDrinks), static_cast<QWidget*>(picDeleteError),
                       static_cast<QWidget*>(picPizzaExpress), static_cast<QWidget*>(picCustomerInfo)})
        w->hide();
    picMenuEdit->hideOverlays();
    showGuests(false);
    lblTable->clear();
    picGuests->setGuests(0);
    recalledStamp_.clear();
    picBarLounge->reset();
    picBarLounge->hide();
    lblOrderType->clear();
    ToGoButton->hide();
    ToGoButton->setEnabled(true);
    btnFinishOrder->setEnabled(true);
    setEnabled(true);
    lblorderOptions->clear();
    setNotice({});
    btnRemoveFromGuestCheck->hide();
    // The blocker lasts to the end of the function, so unchecking the toggle does not set the type
    // to "REGULAR" after the label was cleared.
    const QSignalBlocker block(btnOrderToGo);
    btnOrderToGo->setChecked(false);
}

void frmMenu::startOrder(StartButton startButton, const QString& caption, const QString& serverName)
{
    // The edit mode is set before the reset, so everything the reset triggers sees a new guest
    // check.
    context_.menu_edit_mode = MenuEditMode::NewGuestCheck;
    reset_all_controls();
    check_.startNewOrder(caption);
    lblOrderType->setText(check_.orderType);
    // The server name is split at the first space: "A B C" gives first part "A" and rest "B C".
    // Only dine-in orders get this check info.
    if (startButton == StartButton::DineIn)
        check_.orderInfo = GuestCheck::newCheckInfo(serverName.section(u' ', 0, 0), serverName.section(u' ', 1),
                                                    QDateTime::currentDateTime());
    // Dine-in starts at the seating chart (the menu follows the table);
    // quick serve goes straight to the menu; take-out and delivery start on
    // the customer panel with its phone pad; the bar start opens the bar
    // screen.
    if (startButton == StartButton::DineIn) {
        showGuests(true);
        picTables->reload();
        picTables->showOver();
    } else if (startButton == StartButton::QuickServe) {
        VERIFY_REQUIRED_CATEGORY();
    } else if (startButton == StartButton::Delivery) {
        picCustomerInfo->startNew();
    } else if (startButton == StartButton::Bar) {
        picBarLounge->enter();
    }
    // The screen is shown and raised last, after the chosen panel is set up, so the first frame
    // already shows it.
    showScreen();
    raise();
    activateWindow();
}

void frmMenu::carryOut()
{
    // The order is taken out: the type shown, the toggle down (the tickets'
    // take-out banner), no table.
    setUpdatesEnabled(false);
    VERIFY_REQUIRED_CATEGORY();
    check_.take_out_order = true;
    check_.orderType = QStringLiteral("TAKE-OUT");
    lblOrderType->setText(check_.orderType);
    lblTable->hide();
    lblTableCaption_->hide();
    {
        // Without the blocker, the toggle's handler would replace "TAKE-OUT" with "TAKE OUT".
        const QSignalBlocker block(btnOrderToGo);
        btnOrderToGo->setChecked(true);
    }
    setUpdatesEnabled(true);
}

void frmMenu::cancelOrder()
{
    check_.cancelOrder();
    ToGoButton->hide();
    ToGoButton->setEnabled(true);
    picTables->hide();
    picMenuEdit->hide();
    // The screen hides before orderCancelled is emitted, so listeners find it already gone.
    hide();
    emit orderCancelled();
}

void frmMenu::startRecall()
{
    context_.menu_edit_mode = MenuEditMode::MenuEdit;
    reset_all_controls();
    check_.startChoosingCheck();
    // Every check is loaded before the list and its keypad open.
    picMenuEdit->get_all_checks(QStringLiteral("ALL_CHECKS"));
    lblOrderType->setText(QStringLiteral("RECALL GUEST CHECK"));
    showGuests(true);
    picMenuEdit->showKeypadField();
    picMenuEdit->showOver();
    showScreen();
    raise();
    activateWindow();
}

bool frmMenu::recallCheck(qint64 checkId)
{
    db::Database& db = context_.database();
    const std::optional<StoredCheck> stored = readStoredCheck(db, checkId);
    // When no stored check is found, nothing is changed, and the caller shows "not found".
    if (!stored) return false;
    const QString forceCategory = prefs_ ? prefs_->forceCategory : QString();
    check_.loadStoredLines(stored->lines, forcedDrinkTest(db, forceCategory));
    check_.setCheckId(stored->checkId);
    check_.orderType = stored->orderType;
    if (stored->table) check_.table = *stored->table;
    check_.guests = stored->guests;
    check_.order_customer_id = stored->customerId;
    // A closed check is loaded for viewing only, and a notice says so below.
    check_.viewOnly = stored->closed;
    // The stored stamp is kept for FinishOrder, which receives it when the recalled check is
    // finished again.
    recalledStamp_ = stored->stamp;
    OrderInfo& info = check_.orderInfo;
    info.checkId = stored->checkIdText();
    info.startTime = QLocale().toString(stored->date, QLocale::ShortFormat);
    info.orderType = stored->orderType;
    info.serverName = stored->serverName();
    info.discount = QStringLiteral("$0.00");
    if (const std::optional<QString> name = generalCustomerName(stored->customerId)) info.customerName = *name;
    lblOrderType->setText(check_.orderType);
    lblTable->setText(check_.table);
    picGuests->setGuests(check_.guests);
    picTables->hide();
    showCheck();
    // For example, a closed check 42 shows "Check 42 is closed: for viewing only".
    if (check_.viewOnly) setNotice(QStringLiteral("Check %1 is closed: for viewing only").arg(stored->checkId));
    return true;
}

void frmMenu::tableChosen(const QString& caption, int guests)
{
    check_.table = caption;
    check_.guests = guests;
    lblTable->setText(caption);
    picGuests->setGuests(guests);
    picTables->hide();
    // Choosing a table leads straight to the items of the starting category.
    VERIFY_REQUIRED_CATEGORY();
}

void frmMenu::showGuests(bool on)
{
    picGuests->setVisible(on);
    lblTable->setVisible(on);
    lblTableCaption_->setVisible(on);
    // The guest panel sits at y 270, so with guests shown the list shrinks from 322 to 260 and
    // ends at 266, above it.
    ui::place(guestcheck, 6, 6, 252, on ? 260 : 322, 12);
}

void frmMenu::changeOrderType()
{
    // When no next type is found, the order keeps its type.
    if (const std::optional<QString> next = nextOrderType(context_.database(), check_.orderType)) {
        check_.orderType = *next;
        lblOrderType->setText(*next);
    }
}

// ---- finishing -----------------------------------------------------------------------

void frmMenu::leaveFinishing(bool quickServe)
{
    setEnabled(true);
    btnFinishOrder->setEnabled(true);
    ToGoButton->hide();
    ToGoButton->setEnabled(true);
    // The check is ended before the reset, and the reset empties it again.
    check_.endFinishing(quickServe);
    reset_all_controls();
    // Quick serve stays on the screen with a fresh "QUICK SERVE" order; every other finish hides
    // the screen.
    if (quickServe) {
        context_.menu_edit_mode = MenuEditMode::NewGuestCheck;
        check_.orderType = QStringLiteral("QUICK SERVE");
        lblOrderType->setText(check_.orderType);
    } else {
        hide();
    }
    // This turns drawing back on after finishOrder turned it off.
    setUpdatesEnabled(true);
}

void frmMenu::printFinished(qint64 checkId, bool guestCheck)
{
    // Without a printer setup, neither the guest check nor the kitchen tickets print, including
    // those the bar asks for.
    if (!printing_) return;
    db::Database& db = context_.database();
    if (guestCheck) receipts::print_guest_check(db, *printing_, checkId);
    // Only lines not sent before reach the kitchen: a recalled check's stored
    // lines are skipped by the tickets.
    TicketOrder order =
        ticketOrderOf(check_, btnOrderToGo->isChecked(), context_.current_user_id, QDateTime::currentDateTime());
    order.checkIdText = QString::number(checkId);
    print_kitchen_tickets(db, *printing_, check_.lines(), order);
}

void frmMenu::finishOrder()
{
    // The screen takes no touch while the check is written.
    btnFinishOrder->setEnabled(false);
    // Touch, drawing and the button are all turned off while the check is written; every failure
    // branch turns them back on.
    setUpdatesEnabled(false);
    setEnabled(false);
    const FinishOutcome out = FinishOrder(context_).run(check_, recalledStamp_, prefs_);
    if (!out.ok()) {
        setEnabled(true);
        btnFinishOrder->setEnabled(true);
        setUpdatesEnabled(true);
        switch (out.kind) {
        // A missing drink shows the drink notice as a group; an empty order returns silently.
        case FinishOutcome::Kind::DrinksNeeded:
            pboxNoDrinks->showOver();
            pboxNoDrinks2->show();
            pboxNoDrinks3->show();
            return;
        case FinishOutcome::Kind::NothingToFinish: return;
        default:
            // A Changed outcome may have changed the guest count, so it is shown again before the
            // warning.
            if (out.kind == FinishOutcome::Kind::Changed) picGuests->setGuests(check_.guests);
            showCheck();
            ui::showWarning(this, out.message);
            return;
        }
    }
    // A recalled check's guest check always prints, a new one's as the print
    // button says; the kitchen gets only the lines not sent before.
    printFinished(out.checkId, out.recalled || !btnDontPrint->isChecked());
    // The reset comes before quick pay or orderFinished, so these start from a cleared screen.
    leaveFinishing(out.quickServe);
    if (out.quickServe) {
        // The reset emptied the item area, so quick serve fills it again for the next order.
        VERIFY_REQUIRED_CATEGORY();
        openQuickPay(out.checkId);
    } else {
        emit orderFinished(out.checkId);
    }
}

void frmMenu::openQuickPay(qint64 checkId)
{
    // When a quick-pay handler is set, it takes the check; otherwise a message says the check
    // stays open.
    if (quickPay_) {
        quickPay_(checkId);
        return;
    }
    ui::showMessage(this,
                    QStringLiteral("Check %1 is stored.\rTaking its payment here comes in a later version of TAMZO; "
                                   "the check stays open until it is settled.")
                        .arg(checkId),
                    QStringLiteral("Quick Pay"), ui::MessageIcon::Information);
}

void frmMenu::showOrderInfo()
{
    picOrderInfo->showInfo(check_.orderInfo, check_.table);
}

void frmMenu::openNewBarTab()
{
    auto* newTab = new frmNewBarTab(context_, this);
    // A started tab closes the chart, fills the item area and opens the bar on that tab.
    connect(newTab, &frmNewBarTab::tabStarted, this, [this](const QString& name) {
        picTables->hide();
        VERIFY_REQUIRED_CATEGORY();
        picBarLounge->enter();
        picBarLounge->startTab(name);
    });
    newTab->showModal();
}

// ---- categories and items ------------------------------------------------------------

void frmMenu::clearItemArea()
{
    setNotice({});
    // Every item button and both arrows are hidden; fillItemArea shows only the ones it fills.
    for (ui::TouchButton* b : btn_menu_item) b->hide();
    up->hide();
    down->hide();
}

void frmMenu::fillItemArea(const std::vector<MenuItemButton>& listing, int first, int shown, bool paging)
{
    // Three limits apply: the requested count, the 20 buttons and the end of the listing. For
    // example, first 20 and shown 5 of a 23-row listing fill buttons 1 to 3 with rows 20 to 22.
    for (int j = 0; j < shown && j < kItemButtons; ++j) {
        const size_t row = static_cast<size_t>(first + j);
        if (row >= listing.size()) break;
        ui::TouchButton* b = btn_menu_item[static_cast<size_t>(j)];
        // The full name is kept apart from the shortened caption; itemTouched reads the name here
        // and the id from the tag.
        itemNames_[static_cast<size_t>(j)] = listing[row].name;
        b->setCaption(menulook::captionOf(listing[row].name));
        b->setTag(listing[row].id);
        b->show();
    }
    up->setVisible(paging);
    down->setVisible(paging);
}

void frmMenu::categoryTouched(int index)
{
    db::Database& db = context_.database();
    clearItemArea();
    // When no category sits at that position, the current category is kept.
    if (const std::optional<QString> category = categoryAtPosition(db, index)) current_category_ = *category;
    const std::vector<MenuItemButton> listing = categoryItems(db, current_category_);
    // An empty category leaves the area cleared and the page unchanged.
    if (listing.empty()) return;
    const ItemPage page = categoryPage(item_page_, static_cast<int>(listing.size()));
    fillItemArea(listing, page.first, page.shown, page.paging);
    item_page_ = page.itemPage;
    btnRemoveFromGuestCheck->hide();
    setNotice({});
    check_.highlightLast();
    showCheck();
}

void frmMenu::pageItems(bool forward)
{
    const std::vector<MenuItemButton> listing = categoryItemsForPaging(context_.database(), current_category_);
    const int rows = static_cast<int>(listing.size());
    const std::optional<ItemPage> page = forward ? pageDown(item_page_, rows) : pageUp(item_page_, rows);
    // When there is no page in that direction, the shown items stay as they are.
    if (!page) return;
    clearItemArea();
    fillItemArea(listing, page->first, page->shown, page->paging);
    item_page_ = page->itemPage;
}

void frmMenu::VERIFY_REQUIRED_CATEGORY()
{
    db::Database& db = context_.database();
    clearItemArea();
    const std::optional<MenuPreferences> prefs = readMenuPreferences(db);
    // Preferences are read again each time; a failed read keeps the ones held.
    if (prefs) prefs_ = prefs;
    QStringList captions;
    for (const ui::TouchButton* b : btnCategoryButton) captions << b->caption();
    const StartCategory start = startCategory(prefs, current_category_, captions);
    current_category_ = start.category;
    const std::vector<MenuItemButton> listing = categoryItemsInTableOrder(db, current_category_);
    const int rows = static_cast<int>(listing.size());
    // The area always starts on the first page, and the arrows appear only when there are more
    // than 20 items: 27 items show 20 with paging.
    fillItemArea(listing, 0, std::min(rows, kItemButtons), rows > kItemButtons);
    btnRemoveFromGuestCheck->hide();
    setNotice({});
    // The starting button is numbered from 1; 0 or less presses none.
    if (start.button > 0) btnCategoryButton[static_cast<size_t>(start.button - 1)]->press();
}

void frmMenu::itemTouched(int index)
{
    db::Database& db = context_.database();
    // Item buttons are numbered from 1 by the grid callback.
    const size_t i = static_cast<size_t>(index - 1);
    const QString name = itemNames_[i];
    const qint64 id = btn_menu_item[i]->tag().toLongLong();

    pBoxModifiers->startItem(id, name);
    // On a take-out order every line is already take-out, so TO GO is not offered.
    if (!check_.take_out_order) ToGoButton->show();

    // The drink rule may refuse the item.
    DrinkRuleInput rule;
    rule.orderType = check_.orderType;
    rule.forceDrinks = prefs_ && prefs_->forceDrinks;
    rule.forceCategory = prefs_ ? prefs_->forceCategory : QString();
    rule.takeOutOrder = check_.take_out_order;
    rule.itemCategory = itemCategory(db, name);
    rule.drinkCount = check_.drink_count;
    rule.guests = check_.guests;
    // A refused item adds no line, but the modifier panel has already started on it.
    if (drinkRuleRefuses(rule)) {
        pboxNoDrinks->showOver();
        pboxNoDrinks2->show();
        pboxNoDrinks3->show();
        return;
    }

    // Its modifier groups open by themselves.
    if (pBoxModifiers->openForItem()) showCovers(true);

    const ItemLines lines =
        itemLines(db, name, QTime::currentTime(), rule.forceCategory, current_tax_rate_, check_.take_out_order);
    // Items of the forced category count toward the drink rule.
    if (lines.forcedCategory) ++check_.drink_count;
    // The tax rate returned is kept for the next item and modifier lines.
    current_tax_rate_ = lines.taxRate;
    addLine(check_, lines.item);
    btnRemoveFromGuestCheck->hide();
    setNotice({});
    // A take-out line comes right after its item when itemLines gives one.
    if (lines.takeOut) check_.appendLine(*lines.takeOut);
    check_.highlightLast();
    showCheck();
}

// ---- modifiers -----------------------------------------------------------------------

void frmMenu::closeModifierPanel()
{
    pBoxModifiers->closePanel();
    showCovers(false);
}

void frmMenu::showCovers(bool on)
{
    picModHide->setVisible(on);
    picModHide2->setVisible(on);
    if (on) {
        // The covers are raised so they sit above any widget raised after they were built.
        picModHide->raise();
        picModHide2->raise();
    }
}

void frmMenu::modifierTouched(qint64 id)
{
    ToGoButton->hide();
    btnRemoveFromGuestCheck->hide();
    setNotice({});
    // With two or more lines, the last line is highlighted before the modifier's item is looked
    // up.
    if (check_.lineCount() >= 2) check_.highlightLast();
    const std::optional<ModifierLine> line =
        modifierLine(context_.database(), id, check_.boundItemForModifier(), current_tax_rate_);
    // When no modifier line is found, nothing is added, but the check is still redrawn.
    if (line) {
        current_tax_rate_ = line->taxRate;
        addLine(check_, line->line);
        check_.highlightLast();
    }
    showCheck();
}

// ---- instructions and take-out -------------------------------------------------------

void frmMenu::openInstructions(InstructionList list)
{
    showCovers(true);
    pBoxOrderPreferences->open(list);
}

void frmMenu::instructionTouched(const QString& caption, bool forItem)
{
    showCovers(false);
    if (forItem) {
        // An item instruction needs a line to follow; on an empty check it is ignored. An order
        // instruction replaces the previous one.
        if (!check_.lines().isEmpty()) {
            check_.appendLine(instructionLine(caption));
            ToGoButton->hide();
            check_.highlightLast();
            showCheck();
        }
    } else {
        check_.orderInstruction = caption;
        lblorderOptions->setText(caption);
    }
}

void frmMenu::toGoTouched()
{
    ToGoButton->hide();
    // TO GO is hidden either way; the to-go line is looked up from the text of the last line.
    if (check_.lines().isEmpty()) return;
    const std::optional<GuestCheckLine> line = toGoLine(context_.database(), check_.line(check_.lineCount() - 1).text);
    if (!line) return;
    check_.appendLine(*line);
    check_.highlightLast();
    showCheck();
    // Returning focus to the list runs the focus handler, which refreshes REMOVE and the arrows.
    guestcheck->setFocus();
}

// ---- the category buttons of start-up ------------------------------------------------

void frmMenu::prepareButtons()
{
    pBoxModifiers->takeRowSkins();
    for (ui::TouchButton* b : btn_menu_item) {
        b->hide();
        b->setCaption(QString());
    }
    // Each full-screen panel keeps its size but moves to the origin of its parent.
    for (ui::Panel* p : {static_cast<ui::Panel*>(picTables), static_cast<ui::Panel*>(picBarLounge), pboxNoDrinks,
                         static_cast<ui::Panel*>(pBoxOrderPreferences), static_cast<ui::Panel*>(picMenuEdit)}) {
        const QRect r = ui::designRect(p);
        ui::setDesignRect(p, QRect(0, 0, r.width(), r.height()));
    }
}

void frmMenu::applyCategoryButtons(const std::vector<CategoryButtonStyle>& rows)
{
    // Rows beyond the 15 buttons are ignored; buttons with no row keep their current look.
    for (size_t i = 0; i < rows.size() && i < btnCategoryButton.size(); ++i)
        applyCategoryButton(btnCategoryButton[i], rows[i]);
}

void applyCategoryButton(ui::TouchButton* b, const CategoryButtonStyle& s)
{
    if (s.caption) b->setCaption(*s.caption);
    QFont f = b->font();
    // The size is applied first and the font read again, so bold, family and italic are added on
    // top of the new size.
    if (s.fontSize && *s.fontSize > 0) ui::setDesignFontSize(b, *s.fontSize);
    f = b->font();
    if (s.bold) f.setBold(*s.bold);
    if (s.fontName) f.setFamily(*s.fontName);
    if (s.italic) f.setItalic(*s.italic);
    b->setFont(f);
    // The pressed colour defaults to the normal colour; when only the pressed colour is given, the
    // normal colour is kept.
    if (s.fontColor)
        b->setTextColors(*s.fontColor, s.fontColorDown.value_or(*s.fontColor));
    else if (s.fontColorDown)
        b->setTextColors(b->textColor(), *s.fontColorDown);
    if (s.skin) b->setNormalSkin(*s.skin);
    if (s.skinDown) b->setPressedSkin(*s.skinDown);
    // Visibility is always applied, so every row shows or hides its button.
    b->setVisible(s.visible);
}

}  // namespace tamzo::orders
