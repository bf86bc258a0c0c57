/*
 * Builds and drives the void screen. A check picker chooses a check, and showCheck reads it and
 * shows its status, lines and totals on a full-screen details panel. There the user picks a listed
 * reason or types one with an on-screen keyboard. voidTouched combines both into one reason and
 * voids the shown check for the current user. Success shows a confirmation whose FINISHED button
 * closes the screen, a missing check returns to a refreshed picker, and a failure is logged and
 * leaves the details up. shownCheck_ links these steps: showCheck sets it and goBack resets it to
 * 0.
 */
#include "payment/frmvoidslip.h"

#include "core/logs.h"
#include "payment/checklists.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tamzo::payment {

namespace frmvoidslip_detail {

using ui::setTextColour;

}  // namespace frmvoidslip_detail

// The panels are built before the reasons are read, since cboVoidReason only exists once
// buildDetails has run.
frmVoidSlip::frmVoidSlip(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmVoidSlip", u"Select A Guest Check To Void"), context_(context), printing_(printing)
{
    buildList();
    buildDetails();
    buildKeyboard();
    buildConfirm();

    const QStringList reasons = readVoidReasons(context_.database());
    for (const QString& reason : reasons) cboVoidReason->addItem(reason);
    // The first listed reason is selected from the start, but only when the database returned at
    // least one.
    if (cboVoidReason->count() > 0) cboVoidReason->setCurrentRow(0);

    picSelectCheck->chooseFilter(0);
}

void frmVoidSlip::showModal()
{
    // The voids window has no frame of its own, kiosk or not.
    setWindowFlag(Qt::FramelessWindowHint);
    // The frameless flag is set before the base class shows the window; changing window flags on a
    // window already shown would hide it again.
    ui::Screen::showModal();
}

// ---- building --------------------------------------------------------------------

void frmVoidSlip::buildList()
{
    // Starts from the shared settings for a picker of unvoided checks. The second row button
    // becomes "Select", with its description filled per row.
    ui::CheckPickerConfig c = unvoidedChecksPicker(context_);
    c.title = QStringLiteral("Select A Guest Check To Void");
    c.second = {.caption = QStringLiteral("Select"),
                .description = QStringLiteral("Select the guest check in row %1"),
                .points = 14};
    c.noChecksText = QStringLiteral("No open guest checks to void");
    c.rule = {6, QString(), false};
    c.scrim = ui::palette::scrimDeep;
    picSelectCheck = new ui::CheckPicker(std::move(c), this);
    // All three ways of picking a check go straight to showCheck, so choosing, selecting or typing
    // a check opens its details when it exists.
    connect(picSelectCheck, &ui::CheckPicker::checkChosen, this, &frmVoidSlip::showCheck);
    connect(picSelectCheck, &ui::CheckPicker::detailsRequested, this, &frmVoidSlip::showCheck);
    connect(picSelectCheck, &ui::CheckPicker::checkEntered, this, &frmVoidSlip::showCheck);
    connect(picSelectCheck, &ui::CheckPicker::cancelled, this, &QWidget::close);
}

void frmVoidSlip::buildDetails()
{
    namespace d = frmvoidslip_detail;
    // A full-screen panel, hidden until showCheck fills it and shows it over the picker; goBack
    // hides it again.
    picCheckDetails = ui::makePanel(this, QStringLiteral("picCheckDetails"),
                                    QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::background);
    picCheckDetails->hide();

    // The check on the left.
    ui::Panel* card =
        ui::makePanel(picCheckDetails, QStringLiteral("picCheckCard"), QRect(8, 8, 388, 584), ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblCheckDetailsTitle"), QStringLiteral("Guest Check Details"),
                  QRect(14, 6, 360, 36), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    ui::makeLabel(card, QStringLiteral("lblCheckIDCaption"), QStringLiteral("CHECK ID:"), QRect(14, 44, 90, 30), 12,
                  true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::caption);
    lblCheckID = ui::makeLabel(card, QStringLiteral("lblCheckID"), QString(), QRect(104, 44, 110, 30), 16, true,
                               Qt::AlignLeft | Qt::AlignVCenter);
    lblCheckStatus = ui::makeLabel(card, QStringLiteral("lblCheckStatus"), QString(), QRect(214, 44, 160, 30), 11, true,
                                   Qt::AlignRight | Qt::AlignVCenter);
    lblCheckStatus->setWordWrap(true);

    lines = ui::makeCheckLines(
        card,
        {.list = QStringLiteral("guestcheck"),
         .accessibleName = QStringLiteral("Lines of the guest check"),
         .upKey = QStringLiteral("btnLinesUp"),
         .downKey = QStringLiteral("btnLinesDown"),
         .totals = {QStringLiteral("picTotals"),
                    {QStringLiteral("lblSubtotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")},
                    QStringLiteral("lineTotals")}},
        ui::cardLinesLook(QRect(14, 80, 360, 300), 3900, 1450, 140));

    // The reason on the right.
    ui::makeLabel(picCheckDetails, QStringLiteral("lblSelectReason"), QStringLiteral("SELECT REASON BELOW"),
                  QRect(408, 8, 384, 28), 13, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    // A list widget serves as the reason chooser, with single selection, no focus and no scroll
    // bars. It is paged by the up and down keys made below.
    cboVoidReason = new QListWidget(picCheckDetails);
    cboVoidReason->setObjectName(QStringLiteral("cboVoidReason"));
    cboVoidReason->setAccessibleName(QStringLiteral("Void reasons"));
    cboVoidReason->setSelectionMode(QAbstractItemView::SingleSelection);
    cboVoidReason->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cboVoidReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cboVoidReason->setFocusPolicy(Qt::NoFocus);
    cboVoidReason->setUniformItemSizes(true);
    cboVoidReason->setStyleSheet(
        QStringLiteral("QListWidget { background: #f4f1ea; color: #1a1a1a; border: 2px solid #3a4a5e; border-radius: "
                       "6px; outline: 0; }"
                       "QListWidget::item { padding: 8px 10px; border-bottom: 1px solid #d8d2c4; }"
                       "QListWidget::item:selected { background: #f08a24; color: white; }"));
    ui::place(cboVoidReason, QRect(408, 38, 318, 208), 14);
    ui::makePageKeys(picCheckDetails, cboVoidReason, QStringLiteral("btnReasonsUp"), QStringLiteral("btnReasonsDown"),
                     QStringLiteral("void reasons"), QRect(732, 38, 60, 100), QRect(732, 146, 60, 100));

    ui::makeLabel(picCheckDetails, QStringLiteral("lblTypeReason"), QStringLiteral("OR TYPE REASON BELOW"),
                  QRect(408, 256, 384, 28), 13, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    txtVoid = new QLineEdit(picCheckDetails);
    txtVoid->setObjectName(QStringLiteral("txtVoid"));
    txtVoid->setAccessibleName(QStringLiteral("Typed void reason"));
    txtVoid->setMaxLength(255);
    txtVoid->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: 2px solid #f08a24; border-radius: 4px; "
                       "padding: 0 8px; }"));
    ui::place(txtVoid, QRect(408, 286, 300, 56), 15);
    // Lets a touch on the field open the keyboard through eventFilter.
    txtVoid->installEventFilter(this);
    ui::TouchButton* clear = ui::makeButton(picCheckDetails, QStringLiteral("btnClearReason"), QStringLiteral("Clear"),
                                            QStringLiteral("CATEGORY_BUTTON_YELLOW"),
                                            QStringLiteral("CATEGORY_BUTTON_ORANGE"), QRect(714, 286, 78, 56), 13);
    // Clear empties only the typed reason; the chosen reason in the list stays as it is.
    connect(clear, &QAbstractButton::clicked, txtVoid, &QLineEdit::clear);
    ui::TouchButton* type =
        ui::makeButton(picCheckDetails, QStringLiteral("btnTypeReason"), QStringLiteral("\u2328  TYPE A REASON"),
                       QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(408, 350, 384, 60), 15);
    type->setAccessibleDescriptionName(QStringLiteral("Type a reason"));
    connect(type, &QAbstractButton::clicked, this, &frmVoidSlip::openKeyboard);

    ui::Label* note =
        ui::makeLabel(picCheckDetails, QStringLiteral("lblVoidNote"),
                      QStringLiteral("The whole check is voided. It keeps its items; only a manager can settle or "
                                     "split it afterwards."),
                      QRect(408, 418, 384, 70), 11, false, Qt::AlignLeft | Qt::AlignTop, ui::palette::muted);
    note->setWordWrap(true);

    // Go Back and Void are kept as members because voidTouched hides them after a void and
    // showCheck shows them again.
    btnExitCheckDetails =
        ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("Go Back"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(408, 500, 150, 92), 18);
    connect(btnExitCheckDetails, &QAbstractButton::clicked, this, &frmVoidSlip::goBack);
    btnVoidSlip = ui::makeButton(picCheckDetails, QStringLiteral("btnVoidSlip"), QStringLiteral("Void"),
                                 QStringLiteral("CATEGORY_BUTTON_RED"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                 QRect(566, 500, 226, 92), 24);
    connect(btnVoidSlip, &QAbstractButton::clicked, this, &frmVoidSlip::voidTouched);
}

void frmVoidSlip::buildKeyboard()
{
    namespace d = frmvoidslip_detail;
    // Over the lower part of the details, below the typed reason.
    picKeyboard = ui::makePanel(picCheckDetails, QStringLiteral("picKeyboard"), QRect(0, 350, ui::kDesignWidth, 250),
                                ui::palette::panelDark);
    picKeyboard->hide();
    // The keyboard types into txtVoid. Done and the keyboard's Enter only hide the panel, so the
    // typed text stays for voidTouched. As a child of picCheckDetails, the panel also hides
    // whenever the details hide.
    auto* keyboard = new ui::OnScreenKeyboard(picKeyboard);
    keyboard->setObjectName(QStringLiteral("keyboard"));
    keyboard->attach(txtVoid);
    keyboard->setCaps(false);
    ui::place(keyboard, QRect(8, 8, 680, 234));
    ui::TouchButton* done =
        ui::makeButton(picKeyboard, QStringLiteral("btnKeyboardDone"), QStringLiteral("Done"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(696, 8, 96, 234), 18);
    connect(done, &QAbstractButton::clicked, picKeyboard, &QWidget::hide);
    connect(keyboard, &ui::OnScreenKeyboard::enterPressed, picKeyboard, &QWidget::hide);
}

void frmVoidSlip::buildConfirm()
{
    namespace d = frmvoidslip_detail;
    // A full-screen scrim shown by voidTouched only after a successful void. FINISHED closes the
    // whole screen instead of returning to the picker.
    picConfirm = ui::makePanel(this, QStringLiteral("picConfirm"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                               ui::palette::scrimDeep);
    picConfirm->hide();
    ui::Panel* card =
        ui::makePanel(picConfirm, QStringLiteral("picConfirmCard"), QRect(120, 110, 560, 380), ui::palette::panel);
    ui::Label* bang =
        ui::makeLabel(card, QStringLiteral("lblConfirmMark"), QStringLiteral("!"), QRect(240, 22, 80, 80), 34, true);
    // A radius of 40 on the 80 by 80 label draws the mark as a circle.
    bang->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 40px; }")
                            .arg(ui::palette::danger.name()));
    ui::Label* text =
        ui::makeLabel(card, QStringLiteral("lblConfirm"),
                      QStringLiteral("The guest check has been voided. Further actions on this guest check are not "
                                     "permissable without a manager override."),
                      QRect(36, 116, 488, 130), 17, true);
    text->setWordWrap(true);
    ui::TouchButton* finished =
        ui::makeButton(card, QStringLiteral("btnLogoutScreen"), QStringLiteral("FINISHED"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(150, 272, 260, 84), 22);
    connect(finished, &QAbstractButton::clicked, this, &QWidget::close);
}

// ---- the details -----------------------------------------------------------------

void frmVoidSlip::showCheck(qint64 checkId)
{
    // The previous check's lines are cleared before reading, so a check that is not found leaves
    // no old lines behind the picker's notice.
    lines.list->clear();
    const std::optional<VoidCheckDetails> details = readVoidCheck(context_.database(), checkId);
    if (!details) {
        picSelectCheck->showNotFound();
        return;
    }
    setUpdatesEnabled(false);
    shownCheck_ = checkId;
    lblCheckID->setText(QString::number(checkId));
    // A voided check shows its void reason; otherwise the status is SETTLED or OPEN. Voided and
    // settled checks read in the danger colour, and open ones in the ok colour.
    if (details->voided)
        lblCheckStatus->setText(QStringLiteral("VOIDED: ") + details->voidReason);
    else
        lblCheckStatus->setText(details->closed ? QStringLiteral("SETTLED") : QStringLiteral("OPEN"));
    frmvoidslip_detail::setTextColour(lblCheckStatus,
                                      details->voided || details->closed ? ui::palette::danger : ui::palette::ok);
    lines.totals.show(details->subtotal, details->tax, details->total());
    for (const VoidCheckLine& line : details->lines) lines.list->addLine({line.text, line.priceText});
    lines.list->scrollToTop();
    // Resets the panel for the new check. The keyboard is hidden, and Void and Go Back are shown
    // again in case an earlier void hid them.
    picKeyboard->hide();
    btnVoidSlip->show();
    btnExitCheckDetails->show();
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

void frmVoidSlip::goBack()
{
    // shownCheck_ goes back to 0 while the picker is up. The typed and chosen reasons are not
    // cleared, so they carry over to the next check shown.
    lines.list->clear();
    picKeyboard->hide();
    picCheckDetails->hide();
    shownCheck_ = 0;
    picSelectCheck->showOver();
}

void frmVoidSlip::voidTouched()
{
    const QListWidgetItem* chosen = cboVoidReason->currentItem();
    // Both the typed text and the chosen reason go to voidReasonOf, with an empty string when no
    // reason is chosen; it returns the one reason used.
    const QString reason = voidReasonOf(txtVoid->text(), chosen ? chosen->text() : QString());
    const VoidOutcome outcome = voidCheck(context_.database(), shownCheck_, reason, context_.current_user_id);
    switch (outcome.kind) {
    // The details stay behind the confirmation, but with Void and Go Back hidden, so the voided
    // check cannot be acted on again here.
    case VoidOutcome::Kind::Voided:
        picKeyboard->hide();
        btnVoidSlip->hide();
        btnExitCheckDetails->hide();
        picConfirm->showOver();
        return;
    // Returns to the picker and refreshes it, so its list reads the checks again after this one
    // was found missing.
    case VoidOutcome::Kind::Missing:
        ui::showWarning(this, QStringLiteral("This guest check does not appear in the database!"));
        goBack();
        picSelectCheck->refresh();
        return;
    // The error is logged and the details and reasons are left as they are, so Void can be touched
    // again.
    case VoidOutcome::Kind::Failed:
        log_error(context_, QStringLiteral("FR_VS#0101"), QStringLiteral("The guest check could not be voided"),
                  outcome.message);
        ui::showWarning(this, QStringLiteral("Check %1 could not be voided; nothing was changed.\r\r%2")
                                  .arg(shownCheck_)
                                  .arg(outcome.message));
        return;
    }
}

void frmVoidSlip::openKeyboard()
{
    // Focus goes to the field the keyboard types into while the panel shows over the lower part of
    // the details.
    picKeyboard->showOver();
    txtVoid->setFocus();
}

bool frmVoidSlip::eventFilter(QObject* watched, QEvent* event)
{
    // A press on txtVoid opens the keyboard. The event then goes to the base filter, whose answer
    // is returned, so the press is not consumed here.
    if (watched == txtVoid && event->type() == QEvent::MouseButtonPress) openKeyboard();
    return ui::Screen::eventFilter(watched, event);
}

}  // namespace tamzo::payment
