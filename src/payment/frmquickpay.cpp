/*
 * Runs the quick-pay screen: a cash-out panel with the check's figures, payment buttons drawn as
 * card or bank-note pictures, a cash-register amount pad, an optional card panel and a completion
 * panel. load_check_data reads the check and stores its id, balance, stamp and a fresh token.
 * paymentTouched records the tender and opens either the card panel or the amount pad.
 * enterPayment passes the id, tender, balance, typed amount, stamp and token to takeQuickPayment
 * and, on success, fills the completion figures and emits paid; the card panel reaches the same
 * end through cardApproved.
 */
#include "payment/frmquickpay.h"

#include "orders/service/checktokens.h"
#include "payment/cashoutpanel.h"
#include "payment/service/amountentry.h"
#include "receipts/service/guestcheckprint.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tamzo::payment {

namespace frmquickpay_detail {

using ui::makePanel;

// The payment buttons show a picture of the card or of a bank note, no caption.
enum class Picture { Cash, Visa, Amex, MasterCard, Discover, Debit };

// A touch button with no caption that paints its skin and then one of six card pictures centred
// inside it.
class PaymentButton : public ui::TouchButton {
public:
    PaymentButton(Picture picture, QWidget* parent) : ui::TouchButton(QString(), parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // A disabled button is drawn at 40% opacity, over the skin and the picture alike.
        if (!isEnabled()) p.setOpacity(0.4);
        const bool pushed = isDown();
        ui::paintSkin(p, QRectF(rect()), QStringLiteral("CATEGORY_BUTTON_WHITE"), pushed);
        // The card: 1.586 : 1, as large as the button allows.
        const QRectF area = QRectF(rect()).adjusted(width() * 0.08, height() * 0.1, -width() * 0.08, -height() * 0.14);
        double w = area.width();
        double h = w / 1.586;
        if (h > area.height()) {
            h = area.height();
            w = h * 1.586;
        }
        QRectF card(0, 0, w, h);
        // Centred in the margin area, and dropped one pixel while the button is held down,
        // matching the pushed skin.
        card.moveCenter(area.center() + QPointF(0, pushed ? 1 : 0));
        paintCard(p, card);
    }

private:
    // A font in the application's sans family, sized in pixels. The fractional part is dropped and
    // the size never goes below 6 pixels, so very small buttons still get a usable font.
    static QFont face(double pixels, bool bold = true, bool italic = false)
    {
        QFont f(ui::sansFamily());
        f.setPixelSize(std::max(6, static_cast<int>(pixels)));
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }

    void paintCard(QPainter& p, const QRectF& c) const
    {
        // The corner radius is 9% of the card's height. Every size below is a fraction of the
        // card's height h or width, so the picture scales with the button.
        const double r = c.height() * 0.09;
        QPainterPath shape;
        shape.addRoundedRect(c, r, r);
        // Fills the rounded card shape with a diagonal gradient running from the top-left corner
        // to the bottom-right corner.
        auto fill = [&](const QColor& top, const QColor& bottom) {
            QLinearGradient g(c.topLeft(), c.bottomRight());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillPath(shape, g);
        };
        // The chip is a small rounded rectangle left of centre, 15% of the card's width by 22% of
        // its height.
        auto chip = [&] {
            const QRectF chipRect(c.left() + c.width() * 0.1, c.top() + c.height() * 0.32, c.width() * 0.15,
                                  c.height() * 0.22);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe8, 0xc5, 0x6a));
            p.drawRoundedRect(chipRect, 3, 3);
        };
        const double h = c.height();
        switch (picture_) {
        case Picture::Cash: {
            p.fillPath(shape, QColor(0x5f, 0xa8, 0x62));
            p.setPen(QPen(QColor(0xe4, 0xf2, 0xe0), std::max(1.5, h * 0.03)));
            // An inner border inset by 7% of h on every side, with corners a little tighter than
            // the card's.
            p.drawRoundedRect(c.adjusted(h * 0.07, h * 0.07, -h * 0.07, -h * 0.07), r * 0.6, r * 0.6);
            // The medallion is a circle 56% of h across, centred on the card; the dollar sign is
            // drawn in it at 42% of h.
            const QRectF medal(c.center().x() - h * 0.28, c.center().y() - h * 0.28, h * 0.56, h * 0.56);
            p.setBrush(QColor(0xe4, 0xf2, 0xe0));
            p.setPen(Qt::NoPen);
            p.drawEllipse(medal);
            p.setPen(QColor(0x2f, 0x6b, 0x32));
            p.setFont(face(h * 0.42));
            p.drawText(medal, Qt::AlignCenter, QStringLiteral("$"));
            p.setPen(QColor(0xf4, 0xfa, 0xf1));
            p.setFont(face(h * 0.15));
            p.drawText(QRectF(c.left() + h * 0.1, c.top() + h * 0.08, c.width() * 0.3, h * 0.2),
                       Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CASH"));
            break;
        }
        case Picture::Visa:
            fill(QColor(0x1a, 0x1f, 0x71), QColor(0x2c, 0x3d, 0xb0));
            p.fillRect(QRectF(c.left(), c.bottom() - h * 0.18, c.width(), h * 0.08), QColor(0xf7, 0xb6, 0x00));
            chip();
            p.setPen(Qt::white);
            p.setFont(face(h * 0.3, true, true));
            p.drawText(c.adjusted(0, 0, -h * 0.12, -h * 0.22), Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("VISA"));
            break;
        case Picture::Amex: {
            fill(QColor(0x2e, 0x77, 0xbb), QColor(0x6c, 0xb2, 0xe6));
            // The frame is 64% of the card's width by 44% of its height, centred, and the two-line
            // name is centred inside it.
            const QRectF box(c.center().x() - c.width() * 0.32, c.center().y() - h * 0.22, c.width() * 0.64, h * 0.44);
            p.setPen(QPen(Qt::white, std::max(1.5, h * 0.025)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            p.setPen(Qt::white);
            p.setFont(face(h * 0.13));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("AMERICAN\nEXPRESS"));
            break;
        }
        case Picture::MasterCard: {
            fill(QColor(0x22, 0x22, 0x28), QColor(0x48, 0x48, 0x52));
            const double d = h * 0.46;
            const QPointF mid(c.center().x(), c.center().y() - h * 0.06);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xeb, 0x00, 0x1b));
            // Both circles are d = 46% of h across. Their centres lie 0.3 d left and 0.3 d right
            // of mid, so they overlap in the middle, and the second fill carries an alpha value so
            // the overlap blends.
            p.drawEllipse(QRectF(mid.x() - d * 0.8, mid.y() - d / 2, d, d));
            p.setBrush(QColor(0xf7, 0x9e, 0x1b, 0xe0));
            p.drawEllipse(QRectF(mid.x() - d * 0.2, mid.y() - d / 2, d, d));
            p.setPen(Qt::white);
            p.setFont(face(h * 0.12));
            p.drawText(QRectF(c.left(), c.bottom() - h * 0.26, c.width(), h * 0.2), Qt::AlignCenter,
                       QStringLiteral("MasterCard"));
            break;
        }
        case Picture::Discover: {
            fill(QColor(0xf4, 0xf4, 0xf2), QColor(0xd9, 0xd9, 0xd5));
            p.fillRect(QRectF(c.left(), c.bottom() - h * 0.28, c.width(), h * 0.12), QColor(0xf2, 0x7c, 0x21));
            // "DISC", an orange disc for the "O", "VER".
            p.setFont(face(h * 0.2));
            // The word is laid out by hand from the font metrics. The disc is as wide as the
            // capital height, has a gap of 12% of that height on each side, and the whole run is
            // centred on the card.
            const QFontMetricsF m(p.font());
            const double cap = m.capHeight();
            const double gap = cap * 0.12;
            const double left = m.horizontalAdvance(QStringLiteral("DISC"));
            const double right = m.horizontalAdvance(QStringLiteral("VER"));
            const double total = left + gap + cap + gap + right;
            const double x = c.center().x() - total / 2;
            const double baseline = c.top() + h * 0.48;
            p.setPen(QColor(0x23, 0x1f, 0x20));
            p.drawText(QPointF(x, baseline), QStringLiteral("DISC"));
            // VER starts after DISC's advance, both gaps and the disc's width, which is the same
            // sum that centred the run above.
            p.drawText(QPointF(x + left + gap + cap + gap, baseline), QStringLiteral("VER"));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf2, 0x7c, 0x21));
            // The disc's top is one capital height above the baseline, so it stands level with the
            // capitals around it.
            p.drawEllipse(QRectF(x + left + gap, baseline - cap, cap, cap));
            break;
        }
        case Picture::Debit:
            fill(QColor(0x00, 0x79, 0x6b), QColor(0x26, 0xa6, 0x9a));
            chip();
            p.setPen(Qt::white);
            p.setFont(face(h * 0.2));
            p.drawText(c.adjusted(h * 0.1, 0, -h * 0.1, -h * 0.14), Qt::AlignRight | Qt::AlignBottom,
                       QStringLiteral("DEBIT"));
            p.setFont(face(h * 0.1, false));
            // A small, non-bold ATM label in the top-right corner, above the DEBIT label in the
            // bottom-right corner.
            p.drawText(c.adjusted(h * 0.1, h * 0.1, -h * 0.1, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("ATM"));
            break;
        }
    }

    Picture picture_;
};

}  // namespace frmquickpay_detail

namespace qd = frmquickpay_detail;

// The four build steps must run first, because the card panel and the swipe catcher below attach
// to picCashOut and to the amount field. startFresh comes last, so the first view is the button
// panel with no tender chosen.
frmQuickPay::frmQuickPay(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmQuickPay", u"Quick Pay"), context_(context), printing_(printing)
{
    // Given a parent, the screen still opens as a top-level window of its own.
    if (parent) setWindowFlags(Qt::Window);

    buildCashOut();
    buildPaymentButtons();
    buildAmountEntry();
    buildComplete();

    // The card panel takes the same rectangle as the payment buttons and the amount pad. Its
    // cancel goes through changeTouched, so the buttons come back.
    picCardPayment = new CardPanel(context_, picCashOut);
    ui::place(picCardPayment, QRect(308, 52, 484, 540));
    connect(picCardPayment, &CardPanel::cancelled, this, &frmQuickPay::changeTouched);
    connect(picCardPayment, &CardPanel::approved, this, &frmQuickPay::cardApproved);
    // When the card panel reports a changed check, the check is read again, and a check that can
    // no longer be read leaves everything as it was. Otherwise the balance and stamp are replaced,
    // so the next settlement is measured against the new stamp, and the panel gets the fresh
    // check.
    connect(picCardPayment, &CardPanel::checkChanged, this, [this](qint64 checkId) {
        const std::optional<PaymentCheck> now = readPaymentCheck(context_.database(), checkId);
        if (!now) return;
        check_ = now;
        balance_ = now->total();
        stamp_ = now->stamp;
        lblTotalDue->setText(balance_.toText());
        lblBalanceDue->setText(balance_.toText());
        picCardPayment->updateCheck(*now);
    });
    // A card swiped while the amount field waits is charged, never typed there.
    amountSwipe_ = new SwipeCatcher(this);
    // Only the amount field is watched, so a swipe arriving anywhere else is not caught here.
    amountSwipe_->watch(picEnterCashAmount->fieldEdit());
    connect(amountSwipe_, &SwipeCatcher::swiped, this, [this](const QString& stripe) {
        // The swipe is ignored when no check is loaded or the card service is not enabled.
        // Otherwise the screen switches to the card panel, as paymentTouched does for a card, and
        // passes the stripe on.
        if (!check_ || checkId_ == 0 || !CardPanel::enabled(context_)) return;
        picEnterCashAmount->hide();
        picPaymentButtons->hide();
        btnChangePaymentMethod->show();
        picCardPayment->showFor(*check_);
        picCardPayment->takeSwipe(stripe);
    });
    startFresh();
}

// ---- building --------------------------------------------------------------------------

void frmQuickPay::buildCashOut()
{
    picCashOut = qd::makePanel(this, QStringLiteral("picCashOut"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                               ui::palette::background);
    ui::makeLabel(picCashOut, QStringLiteral("lblQuickPayTitle"), QStringLiteral("Quick Pay"), QRect(16, 4, 500, 42),
                  20, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);

    ui::Panel* info =
        qd::makePanel(picCashOut, QStringLiteral("picCheckInfo"), QRect(8, 52, 292, 380), ui::palette::panel);
    // The rows step down 36 pixels, with a wider 46-pixel step before TOTAL DUE. All of them share
    // the block's width of 292.
    lblCheckID = infoRow(info, QStringLiteral("lblCheckID"), QStringLiteral("CHECK ID:"), 12, 292, false);
    lblOrderType = infoRow(info, QStringLiteral("lblOrderType"), QStringLiteral("ORDER TYPE:"), 48, 292, false);
    lblServerName = infoRow(info, QStringLiteral("lblServerName"), QStringLiteral("SERVER NAME:"), 84, 292, false);
    lblTotalDue = infoRow(info, QStringLiteral("lblTotalDue"), QStringLiteral("TOTAL DUE:"), 130, 292, true);
    lblBalanceDue = balanceDueBox(info, QRect(12, 176, 268, 120), QRect(8, 42, 248, 64));
    lblNotice = ui::makeLabel(info, QStringLiteral("lblNotice"), QString(), QRect(12, 304, 268, 68), 11, true,
                              Qt::AlignCenter, Qt::white);
    lblNotice->setWordWrap(true);
    // The notice gets a rounded background in the palette's danger colour, built from the colour's
    // name.
    lblNotice->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 4px; }").arg(ui::palette::danger.name()));

    btnChangePaymentMethod =
        ui::makeButton(picCashOut, QStringLiteral("btnChangePaymentMethod"), QStringLiteral("Change"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(8, 442, 292, 68), 16);
    btnChangePaymentMethod->setAccessibleDescriptionName(QStringLiteral("Change payment method"));
    connect(btnChangePaymentMethod, &QAbstractButton::clicked, this, &frmQuickPay::changeTouched);
    ui::TouchButton* payLater = ui::makeButton(picCashOut, QStringLiteral("btnCancelTransaction"),
                                               QStringLiteral("Pay Later"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                               QStringLiteral("CATEGORY_BUTTON_RED"), QRect(8, 518, 292, 74), 18);
    // Pay Later only closes the screen and settles nothing, so the check stays open.
    connect(payLater, &QAbstractButton::clicked, this, &QWidget::close);
}

void frmQuickPay::buildPaymentButtons()
{
    picPaymentButtons =
        qd::makePanel(picCashOut, QStringLiteral("picPaymentButtons"), QRect(308, 52, 484, 540), ui::palette::panel);
    ui::makeLabel(picPaymentButtons, QStringLiteral("lblPaymentMethodTitle"), QStringLiteral("Payment Method"),
                  QRect(14, 8, 456, 36), 16, true, Qt::AlignLeft | Qt::AlignVCenter);
    const struct {
        const char* name;
        qd::Picture picture;
        const char* accessible;
    } buttons[] = {
        {"btnPaymentMethodCash", qd::Picture::Cash, "Cash"},
        {"btnPaymentMethodVisa", qd::Picture::Visa, "Visa"},
        {"btnPaymentMethodAmex", qd::Picture::Amex, "American Express"},
        {"btnPaymentMethodMasterCard", qd::Picture::MasterCard, "MasterCard"},
        {"btnPaymentMethodDiscover", qd::Picture::Discover, "Discover"},
        {"btnPaymentMethodDebit", qd::Picture::Debit, "ATM / Debit"},
    };
    int index = 0;
    // The table's index is both the tender number passed to quickPayTender and the grid slot: two
    // columns 232 apart and rows 160 apart. For example, index 5 lands in column 1, row 2, at
    // (246, 372). The table must not have more entries than paymentButtons holds.
    for (const auto& b : buttons) {
        auto* button = new qd::PaymentButton(b.picture, picPaymentButtons);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAccessibleDescriptionName(QString::fromLatin1(b.accessible));
        button->setFocusPolicy(Qt::NoFocus);
        button->setTag(quickPayTender(index));
        ui::place(button, QRect(14 + (index % 2) * 232, 52 + (index / 2) * 160, 224, 150));
        paymentButtons[static_cast<size_t>(index)] = button;
        // index is captured by value, so each button reports its own slot.
        connect(button, &QAbstractButton::clicked, this, [this, index] { paymentTouched(index); });
        ++index;
    }
}

void frmQuickPay::buildAmountEntry()
{
    // The quick style with the quick-pay bills; keys are filtered in the Digits style, capped at
    // the configured number of whole digits. The due callback returns balance_, so Exact, Next $
    // Amount and the bills all work from the balance as last loaded.
    ui::AmountEntryConfig c;
    c.style = ui::AmountEntryConfig::Style::Quick;
    c.bills.assign(kQuickPayBills.begin(), kQuickPayBills.end());
    c.typeKey = amountTyping(AmountStyle::Digits, context_.max_amount_whole_digits);
    picEnterCashAmount = new ui::AmountEntryPanel(std::move(c), picCashOut);
    wireAmountEntry(
        picEnterCashAmount, this, [this] { return balance_; }, [this] { enterPayment(); });
}

void frmQuickPay::buildComplete()
{
    // The completion figures are 784 wide from x 8, so they end at x 792 like the cash-out panels;
    // the change figure is 60 points.
    complete_ = makeCompletionFigures(this, 784, 60);
    ui::Panel* picTransactionComplete = complete_.panel;
    // The paid-with text sits inside the change box, right-aligned beside its caption.
    lblPaidWith = ui::makeLabel(complete_.changeBox, QStringLiteral("lblPaidWith"), QString(), QRect(420, 14, 344, 40),
                                15, true, Qt::AlignRight | Qt::AlignVCenter, ui::palette::highlighted);

    ui::TouchButton* finished =
        ui::makeButton(picTransactionComplete, QStringLiteral("btnFinished"), QStringLiteral("FINISHED"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(8, 456, 384, 136), 24);
    btnPrintReceipt =
        ui::makeButton(picTransactionComplete, QStringLiteral("btnPrintReceipt"), QStringLiteral("PRINT RECEIPT"),
                       QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(400, 456, 392, 64), 17);
    ui::makeButton(picTransactionComplete, QStringLiteral("btnFrequentDiner"), QStringLiteral("FREQUENT DINER TRACK"),
                   QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(400, 528, 392, 64), 14);
    connect(finished, &QAbstractButton::clicked, this, &QWidget::close);
    // The check id comes from the button's tag, which load_check_data sets, and not from checkId_.
    connect(btnPrintReceipt, &QAbstractButton::clicked, this, [this] {
        receipts::print_guest_check(context_.database(), printing_, btnPrintReceipt->tag().toLongLong());
    });
    // Frequent diners are not tracked at quick pay: the button does nothing.
}

// ---- behaviour --------------------------------------------------------------------------

void frmQuickPay::startFresh()
{
    // Returns to the payment buttons with no tender chosen and an amount of 0.00. It leaves the
    // check's figures alone; load_check_data fills them right after calling this.
    complete_.panel->hide();
    picEnterCashAmount->hide();
    if (picCardPayment) picCardPayment->hide();
    picPaymentButtons->showOver();
    btnChangePaymentMethod->hide();
    picEnterCashAmount->setField(QStringLiteral("0.00"));
    lblNotice->hide();
    // With no tender, enterPayment does nothing until a payment button is touched.
    tender_.clear();
}

void frmQuickPay::load_check_data(qint64 checkId)
{
    startFresh();
    // The tag is set before the check is read, so the button carries checkId even when the read
    // fails.
    btnPrintReceipt->setTag(checkId);
    const std::optional<PaymentCheck> check = readPaymentCheck(context_.database(), checkId);
    // A check that cannot be read clears every figure and shows the missing-check notice. It also
    // zeroes checkId_, so enterPayment and swipes do nothing, and disables all the payment
    // buttons.
    if (!check) {
        checkId_ = 0;
        check_.reset();
        balance_ = Money();
        for (ui::Label* l : {lblCheckID, lblOrderType, lblServerName, lblTotalDue, lblBalanceDue}) l->clear();
        lblNotice->setText(kCheckMissingMessage);
        lblNotice->show();
        for (ui::TouchButton* b : paymentButtons) b->setEnabled(false);
        return;
    }
    check_ = check;
    checkId_ = check->checkId;
    balance_ = check->total();
    stamp_ = check->stamp;
    // Each load takes a new token, which goes with every payment attempt on this check.
    token_ = orders::newCheckToken();
    lblCheckID->setText(QString::number(check->checkId));
    lblOrderType->setText(check->orderType);
    lblServerName->setText(check->serverName);
    lblTotalDue->setText(balance_.toText());
    lblBalanceDue->setText(balance_.toText());
    // A check settled meanwhile (on another terminal) is not paid twice, a
    // voided one not at all.
    const bool payable = !check->closed && !check->voided;
    for (ui::TouchButton* b : paymentButtons) b->setEnabled(payable);
    // A closed check gets the settled message ahead of the voided one. The notice is shown only
    // when the check cannot be paid.
    lblNotice->setText(check->closed   ? alreadySettledMessage(*check)
                       : check->voided ? checkVoidedMessage(check->checkId)
                                       : QString());
    lblNotice->setVisible(!payable);
    picCashOut->show();
}

void frmQuickPay::paymentTouched(int button)
{
    // Tenders whose names start with CC_ are cards. A card tender without the card service, or
    // without a loaded check, falls through to the amount pad just as cash does, titled with the
    // tender's name in capitals.
    tender_ = quickPayTender(button);
    btnChangePaymentMethod->show();
    picPaymentButtons->hide();
    // With the card service set up, a card button charges the card: its type
    // is read from the card itself.
    if (tender_.startsWith(QStringLiteral("CC_")) && check_ && CardPanel::enabled(context_)) {
        picCardPayment->showFor(*check_);
        return;
    }
    picEnterCashAmount->showFor(tenderName(tender_).toUpper());
}

void frmQuickPay::changeTouched()
{
    btnChangePaymentMethod->hide();
    // The field goes back to a zero amount, so the next tender starts from nothing.
    picEnterCashAmount->setField(Money().toText());
    picEnterCashAmount->hide();
    picCardPayment->hide();
    picPaymentButtons->showOver();
}

void frmQuickPay::enterPayment()
{
    // Nothing happens with no check loaded or no tender chosen.
    if (checkId_ == 0 || tender_.isEmpty()) return;
    // The balance, stamp and token are the ones taken at the last load, and the tendered amount is
    // whatever the field holds now.
    const SettleOutcome outcome = takeQuickPayment(context_, printing_, checkId_, tender_, balance_,
                                                   fieldAmount(picEnterCashAmount->field()), stamp_, token_);
    if (!outcome.ok()) {
        // A check changed on another terminal is shown again with its new
        // balance before anything is taken.
        if (outcome.kind == SettleOutcome::Kind::Changed || outcome.kind == SettleOutcome::Kind::Voided)
            load_check_data(checkId_);
        // The warning is shown after any reload, so it appears over the refreshed figures.
        ui::showMessage(this, outcome.message, QStringLiteral("Quick Pay"), ui::MessageIcon::Warning);
        return;
    }
    // Repaints are held off while the figures are filled and the panel is raised, so the panel
    // appears in a single repaint.
    setUpdatesEnabled(false);
    // The total due is balance_; the recorded amount and the change come from the settlement's
    // outcome.
    complete_.show(balance_, outcome.recorded, outcome.change);
    lblPaidWith->setText(QStringLiteral("Paid by ") + tenderName(tender_));
    complete_.panel->showOver();
    setUpdatesEnabled(true);
    // paid is emitted only after a successful settlement, once the completion panel is already in
    // front.
    emit paid(checkId_);
}

void frmQuickPay::cardApproved(const CardPaymentOutcome& outcome)
{
    // The card path ends like enterPayment: the card panel and Change are hidden, and the card's
    // outcome supplies the recorded amount and the change.
    setUpdatesEnabled(false);
    picCardPayment->hide();
    btnChangePaymentMethod->hide();
    complete_.show(balance_, outcome.settle.recorded, outcome.settle.change);
    // The paid-with text comes from the card outcome, not from tender_.
    const QString card = CardPanel::paidWith(outcome);
    lblPaidWith->setText(QStringLiteral("Paid by ") + card);
    complete_.panel->showOver();
    setUpdatesEnabled(true);
    emit paid(checkId_);
}

}  // namespace tamzo::payment
