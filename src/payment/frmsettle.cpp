/*
 * Runs the settlement screen: a check picker over unvoided open checks, a details panel over it,
 * the cash-out panel with tenders and an amount pad, an optional card panel, and a completion
 * panel with a 30-second countdown. Choosing or typing a check leads to payForCheck, which reads
 * it, refuses checks the user may not handle, stores the check, balance and a new token, and shows
 * the tenders. tenderTouched sets tender_ (and, for Canadian currency, the rate) and opens the
 * pad. enterPayment settles with the stored stamp and token and shows the completion figures. From
 * there settleAnother returns to the list, while FINISHED, the countdown or closing ends the
 * screen.
 */
#include "payment/frmsettle.h"

#include "orders/service/checktokens.h"
#include "payment/cashoutpanel.h"
#include "payment/checklists.h"

#include "payment/service/amountentry.h"
#include "payment/service/voids.h"
#include "receipts/service/guestcheckprint.h"
#include "receipts/service/reprint.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tamzo::payment {

namespace frmsettle_detail {

using ui::makePanel;

}  // namespace frmsettle_detail

namespace sd = frmsettle_detail;

frmSettle::frmSettle(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmSettle", u"Select A Guest Check To Settle"),
      context_(context),
      printing_(printing),
      tender_(kTenderCash)
{
    // Given a parent, the screen still opens as a top-level window of its own.
    if (parent) setWindowFlags(Qt::Window);

    buildList();
    buildDetails();
    buildPayment();
    buildComplete();

    // Opening: tender "CASH", page 1, all open checks.
    picSelectCheck->chooseFilter(0);
}

// ---- building --------------------------------------------------------------------------

void frmSettle::buildList()
{
    // Starts from the shared unvoided-check picker and adds this screen's number pad, texts, sizes
    // and object names.
    ui::CheckPickerConfig c = unvoidedChecksPicker(context_);
    c.style = ui::CheckPickerConfig::Style::NumberPad;
    c.title = QStringLiteral("Select A Guest Check To Settle");
    c.titleName = QStringLiteral("lblSelectCheckTitle");
    c.rowPoints = 12;
    c.second = {.caption = QStringLiteral("DETAILS"), .points = 11};
    c.noChecksText = QStringLiteral("No open guest checks to settle");
    c.fieldAccessibleName = QStringLiteral("Check number");
    c.fieldPoints = 24;
    c.clearName = QStringLiteral("btnClear");
    c.searchCaption = QStringLiteral("GO");
    c.cancelCaption = QStringLiteral("CANCEL");
    c.noticeTitle = QStringLiteral("Invalid Check ID");
    picSelectCheck = new ui::CheckPicker(std::move(c), this);
    // A touched check and a typed check number both lead to payForCheck; DETAILS opens the details
    // panel first.
    connect(picSelectCheck, &ui::CheckPicker::checkChosen, this, &frmSettle::payForCheck);
    connect(picSelectCheck, &ui::CheckPicker::detailsRequested, this, &frmSettle::showDetails);
    connect(picSelectCheck, &ui::CheckPicker::checkEntered, this, &frmSettle::payForCheck);
    connect(picSelectCheck, &ui::CheckPicker::cancelled, this, &QWidget::close);
}

void frmSettle::buildDetails()
{
    // The details panel is a child of the picker, so it hides along with the list when payForCheck
    // hides the picker.
    picCheckDetails =
        sd::makePanel(picSelectCheck, QStringLiteral("picCheckDetails"), QRect(8, 8, 540, 584), ui::palette::panel);
    picCheckDetails->hide();
    ui::makeLabel(picCheckDetails, QStringLiteral("lblCheckDetailsHeading"), QStringLiteral("Guest Check Details"),
                  QRect(16, 8, 508, 34), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    detailsFacts = ui::makeFactRows(picCheckDetails,
                                    {{"Check ID:", "lblDetailsCheckID"},
                                     {"Order Type:", "lblDetailsOrderType"},
                                     {"Table:", "lblTable"},
                                     {"Guests:", "lblGuests"}},
                                    {.columns = {{16, 96, 150}, {270, 96, 150}},
                                     .top = 48,
                                     .height = 26,
                                     .step = 28,
                                     .captionColour = ui::palette::caption,
                                     .valueBold = true,
                                     .valueColour = ui::palette::text});
    // The check's lines go in a list, with the subtotal, tax and total in a totals panel
    // underneath.
    detailsLines = ui::makeCheckLines(
        picCheckDetails,
        {.list = QStringLiteral("guestcheck"),
         .accessibleName = QStringLiteral("Guest check"),
         .totals = {QStringLiteral("picDetailsTotals"),
                    {QStringLiteral("lblSubtotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")},
                    {}}},
        {.list = QRect(16, 110, 508, 290),
         .nameTwips = 5600,
         .priceTwips = 1900,
         .totals = {.panel = QRect(16, 406, 508, 96), .tops = {4, 30, 58}}});

    ui::TouchButton* exit =
        ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("CANCEL"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 508, 180, 68), 15);
    ui::TouchButton* settle =
        ui::makeButton(picCheckDetails, QStringLiteral("btnRecallOrderAccept"), QStringLiteral("SETTLE"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(208, 508, 316, 68), 17);
    connect(exit, &QAbstractButton::clicked, picCheckDetails, &QWidget::hide);
    // SETTLE pays for the check last shown in the details, which showDetails stores in
    // detailsCheckId_.
    connect(settle, &QAbstractButton::clicked, this, [this] { payForCheck(detailsCheckId_); });
}

void frmSettle::buildPayment()
{
    // The cash-out panel stays hidden until payForCheck shows it over the list.
    picCashOut = sd::makePanel(this, QStringLiteral("picCashOut"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                               ui::palette::background);
    picCashOut->hide();
    ui::makeLabel(picCashOut, QStringLiteral("lblCashOutTitle"), QStringLiteral("Guest Check Payment"),
                  QRect(16, 4, 500, 42), 19, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);

    ui::Panel* info =
        sd::makePanel(picCashOut, QStringLiteral("picCheckInfo"), QRect(8, 52, 292, 392), ui::palette::panel);
    lblCheckID = infoRow(info, QStringLiteral("lblCheckID"), QStringLiteral("CHECK ID:"), 10, 292, false);
    lblOrderType = infoRow(info, QStringLiteral("lblOrderType"), QStringLiteral("ORDER TYPE:"), 44, 292, false);
    lblServerName = infoRow(info, QStringLiteral("lblServerName"), QStringLiteral("SERVER NAME:"), 78, 292, false);
    lblGratuity = infoRow(info, QStringLiteral("lblGratuity"), QStringLiteral("GRATUITY:"), 122, 292, true);
    lblTotalSales = infoRow(info, QStringLiteral("lblTotalSales"), QStringLiteral("TOTAL SALES:"), 156, 292, true);
    lblTotalDue = infoRow(info, QStringLiteral("lblTotalDue"), QStringLiteral("TOTAL DUE:"), 190, 292, true);
    lblTotalReceived =
        infoRow(info, QStringLiteral("lblTotalReceived"), QStringLiteral("TOTAL RECEIVED:"), 224, 292, true);
    lblBalanceDue = balanceDueBox(info, QRect(12, 266, 268, 114), QRect(8, 40, 248, 62));

    // The settled notice and the Canadian panel occupy the same rectangle under the check block.
    lblSettledNotice = ui::makeLabel(picCashOut, QStringLiteral("lblSettledNotice"), QString(), QRect(8, 452, 292, 140),
                                     12, true, Qt::AlignCenter, Qt::white);
    lblSettledNotice->setWordWrap(true);
    lblSettledNotice->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 8px; }").arg(ui::palette::danger.name()));
    lblSettledNotice->hide();

    picCanadianCurrency = sd::makePanel(picCashOut, QStringLiteral("picCanadianCurrency"), QRect(8, 452, 292, 140),
                                        ui::palette::canadian);
    picCanadianCurrency->hide();
    ui::makeLabel(picCanadianCurrency, QStringLiteral("lblCanadianCurrencyTitle"), QStringLiteral("CANADIAN CURRENCY"),
                  QRect(12, 6, 268, 30), 14, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::danger);
    lblCanadianExchangeRate =
        ui::makeLabel(picCanadianCurrency, QStringLiteral("lblCanadianExchangeRate"), QString(), QRect(12, 36, 268, 24),
                      11, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    ui::makeLabel(picCanadianCurrency, QStringLiteral("lblBalanceDueCanadianCaption"), QStringLiteral("BALANCE DUE"),
                  QRect(12, 64, 268, 24), 11, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    lblBalanceDueCanadian = ui::makeAmountLabel(picCanadianCurrency, QStringLiteral("lblBalanceDueCanadian"),
                                                QRect(12, 88, 268, 44), 24, ui::palette::danger);

    buildTenders(picCashOut);
    buildAmountEntry(picCashOut);

    picCardPayment = new CardPanel(context_, picCashOut);
    ui::place(picCardPayment, QRect(308, 52, 484, 540));
    // A cancelled card payment only brings the tender buttons back.
    connect(picCardPayment, &CardPanel::cancelled, this, [this] { picPaymentButtons->show(); });
    connect(picCardPayment, &CardPanel::approved, this, &frmSettle::cardApproved);
    // A check changed while the card panel is open is read again and handed back to the panel.
    connect(picCardPayment, &CardPanel::checkChanged, this, [this] {
        reloadCheck();
        picCardPayment->updateCheck(check_);
    });
    // A card swiped while the amount field waits is charged, never typed there.
    amountSwipe_ = new SwipeCatcher(this);
    amountSwipe_->watch(picEnterCashAmount->fieldEdit());
    connect(amountSwipe_, &SwipeCatcher::swiped, this, [this](const QString& stripe) {
        // A swipe is used only when the card button is both shown and enabled. payForCheck makes
        // that depend on the card service and on the check being open. The swipe then takes the
        // same path as touching Change and then the card button.
        if (btnCC->isHidden() || !btnCC->isEnabled()) return;
        changePaymentMethod();
        cardTouched();
        picCardPayment->takeSwipe(stripe);
    });
}

// The tender buttons two to a row; with the card button a fifth, lower row.
void frmSettle::layoutTenders(bool withCard)
{
    // Seven tenders, the card button second when it is shown, and START OVER last, which makes 8
    // or 9 buttons.
    std::vector<ui::TouchButton*> order = {btnPaymentMethodCash,    btnPaymentMethodCheck, btnPaymentMethodGift,
                                           btnPaymentMethodHouse,   btnPaymentMethodDebit, btnPaymentMethodComp,
                                           btnPaymentMethodCanadian};
    if (withCard) order.insert(order.begin() + 1, btnCC);
    order.push_back(btnPaymentMethodStartOver);
    // The row count is half the button count, rounded up, and the rows share 480 pixels. 8 buttons
    // give 4 rows of 120, and 9 give 5 rows of 96; each button is 10 pixels shorter than its row.
    const int rows = (static_cast<int>(order.size()) + 1) / 2;
    const int pitch = 480 / rows;
    for (size_t slot = 0; slot < order.size(); ++slot) {
        const int s = static_cast<int>(slot);
        ui::place(order[slot], QRect(14 + (s % 2) * 232, 52 + (s / 2) * pitch, 224, pitch - 10));
    }
    // The last button keeps the right column.
    if (order.size() % 2 == 1)
        ui::place(btnPaymentMethodStartOver, QRect(14 + 232, 52 + (rows - 1) * pitch, 224, pitch - 10));
    btnCC->setVisible(withCard);
}

void frmSettle::buildTenders(ui::Panel* host)
{
    picPaymentButtons =
        sd::makePanel(host, QStringLiteral("picPaymentButtons"), QRect(308, 52, 484, 540), ui::palette::panel);
    ui::makeLabel(picPaymentButtons, QStringLiteral("lblPaymentMethodTitle"),
                  QStringLiteral("Select The Payment Method"), QRect(14, 8, 456, 36), 16, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    const struct {
        ui::TouchButton** target;
        const char* name;
        const char* caption;
        const char* skin;
        QString tender;
    } tenders[] = {
        {&btnPaymentMethodCash, "btnPaymentMethodCash", "CASH", "START_GREEN_2", kTenderCash},
        {&btnPaymentMethodCheck, "btnPaymentMethodCheck", "BANK CHECK", "START_BLUE_2", kTenderBankCheck},
        {&btnPaymentMethodGift, "btnPaymentMethodGift", "GIFT\nCERTIFICATE", "START_PURPLE_2", kTenderGiftCertificate},
        {&btnPaymentMethodHouse, "btnPaymentMethodHouse", "HOUSE\nACCOUNT", "START_YELLOW_2", kTenderHouseAccount},
        {&btnPaymentMethodDebit, "btnPaymentMethodDebit", "ATM / DEBIT", "START_BLUE_2", kTenderDebit},
        {&btnPaymentMethodComp, "btnPaymentMethodComp", "COMP", "CATEGORY_BUTTON_ORANGE", kTenderComp},
        {&btnPaymentMethodCanadian, "btnPaymentMethodCanadian", "CANADIAN\nCURRENCY", "START_MAROON_2",
         kTenderCanadian},
    };
    // Each tender button's tag and its click both carry the tender string, and the lambda keeps
    // its own copy. The buttons are placed with an empty rectangle until layoutTenders gives them
    // a place.
    for (const auto& t : tenders) {
        ui::TouchButton* b =
            ui::makeButton(picPaymentButtons, QString::fromLatin1(t.name), QString::fromLatin1(t.caption),
                           QString::fromLatin1(t.skin), QStringLiteral("START_2_DOWN"), QRect(), 17);
        b->setTag(t.tender);
        *t.target = b;
        const QString tender = t.tender;
        connect(b, &QAbstractButton::clicked, this, [this, tender] { tenderTouched(tender); });
    }
    btnCC = ui::makeButton(picPaymentButtons, QStringLiteral("btnCC"), QStringLiteral("CREDIT\nCARD"),
                           QStringLiteral("START_BLUE_3"), QStringLiteral("START_2_DOWN"), QRect(), 17);
    connect(btnCC, &QAbstractButton::clicked, this, &frmSettle::cardTouched);
    btnPaymentMethodStartOver =
        ui::makeButton(picPaymentButtons, QStringLiteral("btnPaymentMethodStartOver"), QStringLiteral("START OVER"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(), 16);
    // The first layout leaves the card button out; payForCheck lays the buttons out again once it
    // knows whether the card service is on.
    layoutTenders(false);
    connect(btnPaymentMethodStartOver, &QAbstractButton::clicked, this, [this] {
        picCashOut->hide();
        showList();
    });

    // A check a card service authorized already: settled there, not here.
    picFinalizeCC =
        sd::makePanel(picPaymentButtons, QStringLiteral("picFinalizeCC"), QRect(0, 0, 484, 540), ui::palette::panel);
    picFinalizeCC->hide();
    ui::makeLabel(picFinalizeCC, QStringLiteral("lblFinalizeCCTitle"), QStringLiteral("Finalize CC Transaction"),
                  QRect(14, 8, 456, 40), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    ui::Label* text =
        ui::makeLabel(picFinalizeCC, QStringLiteral("lblFinalizeCCText"),
                      QStringLiteral("This guest check has already been authorized. Click the button to finalize the "
                                     "transaction."),
                      QRect(14, 56, 456, 80), 13, false, Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    ui::makeLabel(picFinalizeCC, QStringLiteral("lblCheckIDCCCaption"), QStringLiteral("CHECK ID:"),
                  QRect(14, 150, 140, 30), 12, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    lblCheckIDCC = ui::makeLabel(picFinalizeCC, QStringLiteral("lblCheckIDCC"), QString(), QRect(154, 150, 300, 30), 13,
                                 true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    ui::makeLabel(picFinalizeCC, QStringLiteral("lblServerCaption"), QStringLiteral("SERVER:"), QRect(14, 184, 140, 30),
                  12, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    lblServer = ui::makeLabel(picFinalizeCC, QStringLiteral("lblServer"), QString(), QRect(154, 184, 300, 30), 13, true,
                              Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    ui::TouchButton* cancel = ui::makeButton(picFinalizeCC, QStringLiteral("btnFinalizeCancel"),
                                             QStringLiteral("CANCEL"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                             QStringLiteral("CATEGORY_BUTTON_RED"), QRect(14, 452, 456, 76), 17);
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        picCashOut->hide();
        showList();
    });
}

void frmSettle::buildAmountEntry(ui::Panel* host)
{
    ui::AmountEntryConfig c;
    c.bills.assign(kSettlementBills.begin(), kSettlementBills.end());
    // Keys are filtered in the Register style here, where quick pay uses the Digits style.
    c.typeKey = amountTyping(AmountStyle::Register, context_.max_amount_whole_digits);
    picEnterCashAmount = new ui::AmountEntryPanel(std::move(c), host);
    picEnterCashAmount->setField(QStringLiteral("0.00"));
    // The due callback converts balance_ into the current tender's currency at rate_, so for
    // Canadian currency Exact, Next $ Amount and the bills use the converted amount.
    wireAmountEntry(
        picEnterCashAmount, this, [this] { return balanceInTender(tender_, balance_, rate_); },
        [this] { enterPayment(); });
    connect(picEnterCashAmount, &ui::AmountEntryPanel::changeMethodTouched, this, &frmSettle::changePaymentMethod);
    connect(picEnterCashAmount, &ui::AmountEntryPanel::cancelTouched, this, &QWidget::close);
}

void frmSettle::buildComplete()
{
    // The completion figures are 520 wide, which leaves the column from x 536 for the countdown
    // and paid-by panels; the change figure is 56 points.
    complete_ = makeCompletionFigures(this, 520, 56);
    ui::Panel* picTransactionComplete = complete_.panel;

    ui::Panel* countdown = sd::makePanel(picTransactionComplete, QStringLiteral("picCountdown"),
                                         QRect(536, 52, 256, 150), ui::palette::panelDark);
    ui::Label* seconds = ui::makeLabel(countdown, QStringLiteral("lblTimer"), QStringLiteral("30"),
                                       QRect(8, 8, 240, 92), 48, true, Qt::AlignCenter, ui::palette::figure);
    // Nobody touching the screen for 30 seconds closes it.
    timer = new ui::Countdown(30, seconds, this);
    // The countdown writes its remaining seconds into the lblTimer label.
    timer->setObjectName(QStringLiteral("timer"));
    connect(timer, &ui::Countdown::finished, this, &QWidget::close);
    ui::makeLabel(countdown, QStringLiteral("lblTimerCaption"), QStringLiteral("Seconds To Exit"),
                  QRect(8, 100, 240, 38), 14, false, Qt::AlignCenter, ui::palette::muted);

    // The paid-by panel and the Canadian change panel take the same rectangle; enterPayment and
    // cardApproved each show exactly one of them.
    picPaidWith = sd::makePanel(picTransactionComplete, QStringLiteral("picPaidWith"), QRect(536, 210, 256, 234),
                                ui::palette::panelDark);
    ui::makeLabel(picPaidWith, QStringLiteral("lblPaidWithCaption"), QStringLiteral("PAID BY"), QRect(12, 12, 232, 28),
                  13, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    lblPaidWith = ui::makeLabel(picPaidWith, QStringLiteral("lblPaidWith"), QString(), QRect(12, 44, 232, 120), 22,
                                true, Qt::AlignLeft | Qt::AlignTop, Qt::white);
    lblPaidWith->setWordWrap(true);

    picCanadianChange = sd::makePanel(picTransactionComplete, QStringLiteral("picCanadianChange"),
                                      QRect(536, 210, 256, 234), ui::palette::canadian);
    picCanadianChange->hide();
    ui::Label* title = ui::makeLabel(picCanadianChange, QStringLiteral("lblCanadianChangeTitle"),
                                     QStringLiteral("CANADIAN CURRENCY TRANSACTION"), QRect(10, 6, 236, 44), 12, true,
                                     Qt::AlignLeft | Qt::AlignVCenter, ui::palette::danger);
    title->setWordWrap(true);
    lblCanadianExchangeRate2 =
        ui::makeLabel(picCanadianChange, QStringLiteral("lblCanadianExchangeRate2"), QString(), QRect(10, 50, 236, 22),
                      11, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    ui::makeLabel(picCanadianChange, QStringLiteral("lblCanadianChangeDueCaption"), QStringLiteral("CHANGE DUE"),
                  QRect(10, 74, 236, 22), 11, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    ui::makeLabel(picCanadianChange, QStringLiteral("lblChangeDue_USCaption"), QStringLiteral("U.S. Currency"),
                  QRect(10, 98, 236, 18), 10, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    lblChangeDue_US = ui::makeAmountLabel(picCanadianChange, QStringLiteral("lblChangeDue_US"), QRect(10, 114, 236, 28),
                                          16, ui::palette::text);
    ui::makeLabel(picCanadianChange, QStringLiteral("lblChangeDue_CanadianCaption"),
                  QStringLiteral("Canadian Currency"), QRect(10, 144, 236, 18), 10, false,
                  Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    lblChangeDue_Canadian = ui::makeAmountLabel(picCanadianChange, QStringLiteral("lblChangeDue_Canadian"),
                                                QRect(10, 160, 236, 28), 16, ui::palette::danger);
    ui::Label* note =
        ui::makeLabel(picCanadianChange, QStringLiteral("lblCanadianChangeNote"),
                      QStringLiteral("THIS IS THE CHANGE DUE ONLY WHEN GIVING CHANGE IN CANADIAN CURRENCY"),
                      QRect(10, 190, 236, 40), 8, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    note->setWordWrap(true);

    ui::TouchButton* finished =
        ui::makeButton(picTransactionComplete, QStringLiteral("btnFinished"), QStringLiteral("FINISHED"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(8, 456, 250, 136), 22);
    ui::TouchButton* next =
        ui::makeButton(picTransactionComplete, QStringLiteral("btnNext"), QStringLiteral("SETTLE ANOTHER\nGUEST CHECK"),
                       QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(266, 456, 262, 136), 17);
    btnPrintReceipt =
        ui::makeButton(picTransactionComplete, QStringLiteral("btnPrintReceipt"), QStringLiteral("PRINT RECEIPT"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(536, 456, 256, 64), 15);
    ui::TouchButton* frequentDiner = ui::makeButton(picTransactionComplete, QStringLiteral("btnFrequentDiner"),
                                                    QStringLiteral("FREQUENT DINER TRACK"), QStringLiteral("KEY"),
                                                    QStringLiteral("KEY"), QRect(536, 528, 256, 64), 13);
    // FINISHED stops the countdown and sets the display to 1 before closing.
    connect(finished, &QAbstractButton::clicked, this, [this, seconds] {
        timer->stop();
        seconds->setText(QStringLiteral("1"));
        close();
    });
    connect(next, &QAbstractButton::clicked, this, &frmSettle::settleAnother);
    connect(btnPrintReceipt, &QAbstractButton::clicked, this, [this] {
        receipts::print_guest_check(context_.database(), printing_, btnPrintReceipt->tag().toLongLong());
    });
    // FREQUENT DINER TRACK only restarts the countdown.
    connect(frequentDiner, &QAbstractButton::clicked, timer, &ui::Countdown::reset);
}

// Hides any open details, shows the picker and refreshes its listing.
void frmSettle::showList()
{
    picCheckDetails->hide();
    picSelectCheck->show();
    picSelectCheck->refresh();
}

void frmSettle::showDetails(qint64 checkId)
{
    // A check whose details cannot be read gets a warning, and the details panel is not opened.
    const std::optional<receipts::ReprintDetails> details = receipts::readReprintDetails(context_.database(), checkId);
    if (!details) {
        ui::showWarning(this, kCheckMissingMessage);
        return;
    }
    detailsCheckId_ = checkId;
    setUpdatesEnabled(false);
    detailsFacts.show({QString::number(details->checkId), details->orderType, details->table, details->guests});
    detailsLines.totals.show(details->subtotal, details->tax, details->total());
    detailsLines.list->clear();
    for (const auto& [name, price] : details->lines)
        detailsLines.list->addLine({name, price > Money() ? price.toText() : QString()});
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

// ---- payment ----------------------------------------------------------------------------

void frmSettle::payForCheck(qint64 checkId)
{
    // The tag is set before the check is read, so the receipt button carries checkId even when the
    // read fails.
    btnPrintReceipt->setTag(checkId);
    const std::optional<PaymentCheck> check = readPaymentCheck(context_.database(), checkId);
    if (!check) {
        picSelectCheck->showNotFound();
        return;
    }
    // A check the user may not handle is refused with a warning. The field is cleared and the
    // screen stays on the list.
    if (!mayHandleCheck(context_.database(), checkId, context_.current_user_id)) {
        picSelectCheck->clearField();
        ui::showWarning(this, kVoidedCheckRefused);
        return;
    }
    setUpdatesEnabled(false);
    check_ = *check;
    balance_ = check->total();
    // Each check shown takes a new token, which goes with its payment request.
    token_ = orders::newCheckToken();
    lblCheckID->setText(QString::number(check->checkId));
    lblOrderType->setText(check->orderType);
    lblServerName->setText(check->serverName);
    // The gratuity and the amount received always start at zero here; total sales, total due and
    // balance due all show the check's total.
    lblGratuity->setText(Money().toText());
    lblTotalSales->setText(balance_.toText());
    lblTotalDue->setText(balance_.toText());
    lblBalanceDue->setText(balance_.toText());
    lblTotalReceived->setText(Money().toText());

    picEnterCashAmount->hide();
    picCanadianCurrency->hide();
    picCardPayment->hide();
    // The tenders are laid out again for each check, so turning the card service on or off takes
    // effect at the next check.
    layoutTenders(CardPanel::enabled(context_));
    picPaymentButtons->show();
    // A check marked for pre-authorization shows the finalize panel over the tenders instead of
    // the tender buttons.
    picFinalizeCC->setVisible(check->preAuthorize);
    lblCheckIDCC->setText(QString::number(check->checkId));
    lblServer->setText(check->serverName);

    // A settled check is shown as it is; its tenders stay shut.
    for (ui::TouchButton* b : {btnPaymentMethodCash, btnPaymentMethodCheck, btnPaymentMethodGift, btnPaymentMethodHouse,
                               btnPaymentMethodDebit, btnPaymentMethodComp, btnPaymentMethodCanadian, btnCC})
        b->setEnabled(!check->closed);
    lblSettledNotice->setText(check->closed ? alreadySettledMessage(*check) : QString());
    lblSettledNotice->setVisible(check->closed);

    picCheckDetails->hide();
    picSelectCheck->hide();
    picCashOut->showOver();
    // The typed check number is cleared, so returning to the list starts with an empty field.
    picSelectCheck->clearField();
    setUpdatesEnabled(true);
    // The message is shown after repaints resume, so it appears over the check already on screen.
    if (check->closed)
        ui::showMessage(this, alreadySettledMessage(*check), QStringLiteral("Guest Check Payment"),
                        ui::MessageIcon::Information);
}

void frmSettle::reloadCheck()
{
    // Reads the current check again by id; if it cannot be read, the old figures stay. Otherwise
    // the check, its stamp for the next payment and the balance are replaced, and the amount field
    // goes back to zero. The token is kept.
    const std::optional<PaymentCheck> check = readPaymentCheck(context_.database(), check_.checkId);
    if (!check) return;
    check_ = *check;
    balance_ = check->total();
    lblTotalSales->setText(balance_.toText());
    lblTotalDue->setText(balance_.toText());
    lblBalanceDue->setText(balance_.toText());
    // The Canadian balance is redrawn only while that tender is chosen, at the rate read when it
    // was touched.
    if (tender_ == kTenderCanadian) lblBalanceDueCanadian->setText(toCanadian(balance_, rate_).toText());
    picEnterCashAmount->setField(Money().toText());
}

void frmSettle::tenderTouched(const QString& tender)
{
    tender_ = tender;
    picPaymentButtons->hide();
    // Canadian currency reads the exchange rate each time its button is touched and shows the
    // balance converted at that rate.
    if (tender == kTenderCanadian) {
        rate_ = readExchangeRate(context_.database());
        lblCanadianExchangeRate->setText(exchangeRateText(rate_));
        lblBalanceDueCanadian->setText(toCanadian(balance_, rate_).toText());
        picCanadianCurrency->showOver();
    } else {
        picCanadianCurrency->hide();
    }
    picEnterCashAmount->showFor(tenderName(tender).toUpper());
}

void frmSettle::changePaymentMethod()
{
    // Returns from the pad to the tender buttons, clearing the field and any Canadian balance.
    picEnterCashAmount->hide();
    picEnterCashAmount->setField(Money().toText());
    picPaymentButtons->show();
    picCanadianCurrency->hide();
}

void frmSettle::enterPayment()
{
    const bool canadian = tender_ == kTenderCanadian;
    // The amount due is converted into the tender's currency first, and the request and the
    // completion figures both use that converted amount.
    const Money due = balanceInTender(tender_, balance_, rate_);
    // The expected stamp is the one read when the check was shown or last reloaded, so a check
    // changed elsewhere since then can come back as Changed.
    const PaymentRequest request{.checkId = check_.checkId,
                                 .transactionType = tender_,
                                 .balanceDue = due,
                                 .tendered = fieldAmount(picEnterCashAmount->field()),
                                 .expectedStamp = check_.stamp,
                                 .token = token_};
    const SettleOutcome outcome = settleAndOpenDrawer(context_, printing_, request, true);
    if (!outcome.ok()) {
        ui::showMessage(this, outcome.message, QStringLiteral("Guest Check Payment"), ui::MessageIcon::Warning);
        // A check changed on another terminal is shown again with its new
        // balance; nothing was taken.
        if (outcome.kind == SettleOutcome::Kind::Changed) reloadCheck();
        return;
    }

    setUpdatesEnabled(false);
    // The figures are in the tender's currency; the Canadian panel gives the
    // change in both.
    complete_.show(due, outcome.recorded, outcome.change);
    if (canadian) {
        // The Canadian change is worked out from the recorded amount and the converted amount due
        // at the same rate, and shown in both currencies.
        const CanadianChange change = canadianChange(outcome.recorded, due, rate_);
        lblCanadianExchangeRate2->setText(exchangeRateText(rate_));
        lblChangeDue_Canadian->setText(change.canadian.toText());
        lblChangeDue_US->setText(change.local.toText());
    }
    picCanadianChange->setVisible(canadian);
    lblPaidWith->setText(tenderName(tender_));
    picPaidWith->setVisible(!canadian);

    picCashOut->hide();
    complete_.panel->showOver();
    // The field is reset here so the next check starts at 0.00.
    picEnterCashAmount->setField(QStringLiteral("0.00"));
    // The countdown starts only once the completion panel is in front.
    timer->start();
    setUpdatesEnabled(true);
    // checkSettled is emitted only after a successful settlement.
    emit checkSettled(check_.checkId);
}

void frmSettle::cardTouched()
{
    picPaymentButtons->hide();
    picCanadianCurrency->hide();
    picCardPayment->showFor(check_);
}

void frmSettle::cardApproved(const CardPaymentOutcome& outcome)
{
    setUpdatesEnabled(false);
    // Card payments show balance_ in local currency as the amount due, and always use the paid-by
    // panel, never the Canadian one.
    complete_.show(balance_, outcome.settle.recorded, outcome.settle.change);
    picCanadianChange->hide();
    const QString card = CardPanel::paidWith(outcome);
    lblPaidWith->setText(card);
    picPaidWith->show();
    picCardPayment->hide();
    // The tender buttons are shown again beneath the completion panel, ready for the next check.
    picPaymentButtons->show();
    picCashOut->hide();
    complete_.panel->showOver();
    timer->start();
    setUpdatesEnabled(true);
    emit checkSettled(check_.checkId);
}

void frmSettle::settleAnother()
{
    // Resets the countdown, clears the completion and Canadian panels, and goes back to the list
    // at page 1.
    timer->reset();
    complete_.panel->hide();
    picEnterCashAmount->hide();
    picPaymentButtons->show();
    picCanadianCurrency->hide();
    picCanadianChange->hide();
    picSelectCheck->setCurrentPage(1);
    showList();
}

void frmSettle::closeEvent(QCloseEvent* event)
{
    // The countdown is stopped on every close, so it cannot fire after the screen has gone.
    timer->stop();
    ui::Screen::closeEvent(event);
}

}  // namespace tamzo::payment
