/*
 * Lets a check's balance be charged to a card that is either swiped through a keyboard-style
 * reader or keyed in. SwipeCatcher filters key presses on the widgets it watches. A "%" or ";"
 * starts a stripe, Enter or a timer ends it, and the finished stripe is emitted as swiped.
 * CardPanel owns the four card fields, the number pad and the buttons; keys, pad digits and
 * touches all go into activeField_. PAY or a swipe builds a CardEntry, and pay() runs payByCard
 * synchronously while the window is disabled, then clears the fields and shows the outcome.
 * Nothing is charged until showFor or updateCheck sets a non-zero checkId_.
 */
#include "payment/cardpanel.h"

#include "ui/design.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>

namespace tamzo::payment {

// ---- the swipe --------------------------------------------------------------------

SwipeCatcher::SwipeCatcher(QObject* parent) : QObject(parent)
{
    // Both timers are single-shot. end_ is restarted by every "?", so a stripe ends kEndMs after
    // its last one. abandon_ is restarted by every key, so only kAbandonMs of silence drops a
    // swipe.
    end_.setSingleShot(true);
    end_.setInterval(kEndMs);
    abandon_.setSingleShot(true);
    abandon_.setInterval(kAbandonMs);
    // finish and abandon each stop both timers, so whichever fires first settles the swipe.
    connect(&end_, &QTimer::timeout, this, &SwipeCatcher::finish);
    connect(&abandon_, &QTimer::timeout, this, &SwipeCatcher::abandon);
}

void SwipeCatcher::watch(QObject* widget)
{
    // The catcher sees key presses before the widget does, and returning true from the filter
    // keeps a key from the widget.
    widget->installEventFilter(this);
}

bool SwipeCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!swiping_) {
        const QString text = key->text();
        // Outside a swipe, any other key returns false and reaches the widget, so digits typed at
        // the panel get to keyPressEvent. The starting "%" or ";" falls through and becomes the
        // stripe's first character.
        if (text != u"%" && text != u";") return false;
        swiping_ = true;
        stripe_.clear();
    }
    // Enter ends the swipe at once and is not added to the stripe.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        finish();
        return true;
    }
    stripe_ += key->text();
    // A stripe is short; anything longer is not one.
    if (stripe_.size() > 512) {
        // Past 512 characters the swipe is dropped without emitting anything, and later keys reach
        // the widget again.
        abandon();
        return true;
    }
    // Keys after a "?" still join the stripe until end_ fires.
    if (key->text() == u"?") end_.start();
    abandon_.start();
    return true;
}

void SwipeCatcher::finish()
{
    end_.stop();
    abandon_.stop();
    // A timer firing with no swipe running emits nothing.
    if (!swiping_) return;
    swiping_ = false;
    // The local copy carries the stripe to the signal while the member is overwritten and emptied.
    const QString stripe = stripe_;
    stripe_.fill(u'0');
    stripe_.clear();
    emit swiped(stripe);
}

void SwipeCatcher::abandon()
{
    end_.stop();
    abandon_.stop();
    swiping_ = false;
    stripe_.fill(u'0');
    stripe_.clear();
}

// ---- the panel --------------------------------------------------------------------

namespace cardpanel_detail {

QLineEdit* makeCardField(QWidget* parent, const QString& name, const QString& caption, const QRect& captionRect,
                         const QRect& fieldRect)
{
    // The caption label is named after the field with "Caption" appended and sits in its own
    // rectangle above the field.
    ui::makeLabel(parent, name + QStringLiteral("Caption"), caption, captionRect, 11, true,
                  Qt::AlignLeft | Qt::AlignBottom, ui::palette::caption);
    QLineEdit* field = ui::makeTextField(parent, name, caption, fieldRect, 16);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    return field;
}

}  // namespace cardpanel_detail

namespace cpd = cardpanel_detail;

CardPanel::CardPanel(AppContext& context, QWidget* parent) : ui::Panel(parent), context_(context)
{
    setObjectName(QStringLiteral("picCardPayment"));
    setFill(ui::palette::panel);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // By default each payment gets a new CardClient built from the settings read at that moment.
    // setSenderFactory replaces this factory.
    senders_ = [](const CardSettings& s) -> std::unique_ptr<CardSender> { return std::make_unique<CardClient>(s); };

    ui::makeLabel(this, QStringLiteral("lblCardTitle"), QStringLiteral("CREDIT CARD"), QRect(14, 8, 456, 36), 16, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    lblCardAmount = ui::makeLabel(this, QStringLiteral("lblCardAmount"), QString(), QRect(14, 44, 456, 32), 15, true,
                                  Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    lblCardStatus = ui::makeLabel(this, QStringLiteral("lblCardStatus"), QString(), QRect(14, 80, 456, 76), 12, true,
                                  Qt::AlignCenter, Qt::white);
    lblCardStatus->setWordWrap(true);

    txtCardNumber = cpd::makeCardField(this, QStringLiteral("txtCardNumber"), QStringLiteral("CARD NUMBER"),
                                       QRect(14, 158, 300, 20), QRect(14, 180, 456, 44));
    // These maximum lengths also cap the pad and keyboard digit entry, which both stop appending
    // at maxLength.
    txtCardNumber->setMaxLength(19);
    txtCardExpiry = cpd::makeCardField(this, QStringLiteral("txtCardExpiry"), QStringLiteral("EXPIRES (MMYY)"),
                                       QRect(14, 228, 150, 20), QRect(14, 250, 146, 44));
    txtCardExpiry->setMaxLength(4);
    txtCardCVV = cpd::makeCardField(this, QStringLiteral("txtCardCVV"), QStringLiteral("CVV"), QRect(170, 228, 140, 20),
                                    QRect(170, 250, 140, 44));
    txtCardCVV->setMaxLength(4);
    txtCardCVV->setEchoMode(QLineEdit::Password);
    txtCardZip = cpd::makeCardField(this, QStringLiteral("txtCardZip"), QStringLiteral("ZIP"), QRect(320, 228, 150, 20),
                                    QRect(320, 250, 150, 44));
    txtCardZip->setMaxLength(10);
    // The panel filters mouse presses on the fields so that touching one makes it active.
    for (QLineEdit* f : {txtCardNumber, txtCardExpiry, txtCardCVV, txtCardZip}) f->installEventFilter(this);

    padCard = new ui::NumberPad(QStringLiteral("btnCardNumber"), QStringLiteral("btnCardBack"),
                                QStringLiteral("btnCardNext"), this);
    ui::place(padCard, QRect(14, 304, 300, 228));
    padCard->enter()->setCaption(QStringLiteral("NEXT"));
    connect(padCard, &ui::NumberPad::digitPressed, this, [this](int d) {
        QLineEdit* f = focusedField();
        if (f->text().size() < f->maxLength()) f->setText(f->text() + QString::number(d));
    });
    connect(padCard, &ui::NumberPad::backPressed, this, [this] { focusedField()->backspace(); });
    connect(padCard, &ui::NumberPad::enterPressed, this, [this] {
        // NEXT moves to the following field and wraps. From ZIP (i = 3) it goes to (3 + 1) % 4 =
        // 0, the card number.
        const QLineEdit* order[] = {txtCardNumber, txtCardExpiry, txtCardCVV, txtCardZip};
        for (size_t i = 0; i < std::size(order); ++i)
            if (order[i] == focusedField()) {
                activeField_ = const_cast<QLineEdit*>(order[(i + 1) % std::size(order)]);
                break;
            }
        markActive();
    });

    btnCardPay =
        ui::makeButton(this, QStringLiteral("btnCardPay"), QStringLiteral("PAY"), QStringLiteral("START_GREEN_2"),
                       QStringLiteral("START_2_DOWN"), QRect(324, 304, 146, 84), 18);
    btnCardCharged =
        ui::makeButton(this, QStringLiteral("btnCardCharged"), QStringLiteral("CHARGED"),
                       QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(324, 394, 146, 46), 12);
    btnCardNotCharged =
        ui::makeButton(this, QStringLiteral("btnCardNotCharged"), QStringLiteral("NOT CHARGED"),
                       QStringLiteral("START_YELLOW_2"), QStringLiteral("START_2_DOWN"), QRect(324, 444, 146, 46), 12);
    btnCardCancel = ui::makeButton(this, QStringLiteral("btnCardCancel"), QStringLiteral("CANCEL"),
                                   QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                                   QRect(324, 494, 146, 38), 13);
    // These buttons show only while the check has a card attempt of unknown outcome.
    btnCardCharged->hide();
    btnCardNotCharged->hide();
    connect(btnCardPay, &QAbstractButton::clicked, this, &CardPanel::payKeyed);
    connect(btnCardCharged, &QAbstractButton::clicked, this, [this] { resolve(CardResolution::Charged); });
    connect(btnCardNotCharged, &QAbstractButton::clicked, this, [this] { resolve(CardResolution::NotCharged); });
    connect(btnCardCancel, &QAbstractButton::clicked, this, [this] {
        // CANCEL does nothing while a payment runs. Otherwise it clears the card data before
        // hiding.
        if (busy_) return;
        clearCard();
        hide();
        emit cancelled();
    });

    catcher_ = new SwipeCatcher(this);
    // The catcher watches the panel itself, so keys typed at the focused panel pass through it
    // first.
    catcher_->watch(this);
    connect(catcher_, &SwipeCatcher::swiped, this, &CardPanel::takeSwipe);
    activeField_ = txtCardNumber;
}

CardPanel::~CardPanel()
{
    // Card data is cleared from the fields when the panel is destroyed.
    clearCard();
}

bool CardPanel::enabled(const AppContext& context)
{
    return readCardSettings(context.config()).cardTenderEnabled();
}

void CardPanel::showFor(const PaymentCheck& check)
{
    // The check's id, balance, tax and stamp are kept here and sent with every payment request.
    checkId_ = check.checkId;
    balance_ = check.total();
    tax_ = check.tax;
    stamp_ = check.stamp;
    clearCard();
    lblCardAmount->setText(QStringLiteral("AMOUNT: ") + balance_.toText());
    setStatus(QStringLiteral("Swipe the card, or key its number and touch PAY."), ui::palette::caption);
    // When an open attempt exists, this replaces the prompt set above with the unknown-outcome
    // notice.
    showOpenAttempt();
    showOver();
    setFocus(Qt::OtherFocusReason);
}

void CardPanel::updateCheck(const PaymentCheck& check)
{
    // Unlike showFor, this leaves the fields, the status and the manager buttons untouched.
    checkId_ = check.checkId;
    balance_ = check.total();
    tax_ = check.tax;
    stamp_ = check.stamp;
    lblCardAmount->setText(QStringLiteral("AMOUNT: ") + balance_.toText());
}

void CardPanel::showEvent(QShowEvent* event)
{
    ui::Panel::showEvent(event);
    // The panel takes focus so that typed keys pass the catcher and reach keyPressEvent.
    setFocus(Qt::OtherFocusReason);
}

void CardPanel::showOpenAttempt()
{
    const std::optional<CardAttempt> open = readOpenCardAttempt(context_.database(), checkId_);
    const bool unknown = open.has_value();
    btnCardCharged->setVisible(unknown);
    btnCardNotCharged->setVisible(unknown);
    if (unknown)
        setStatus(QStringLiteral("The card payment of %1 (card %2) has no known outcome. Swipe that card again, or a "
                                 "manager marks it charged or not charged.")
                      .arg(open->amount.toText(), maskedCard(open->lastFour)),
                  ui::palette::danger);
}

void CardPanel::setStatus(const QString& text, const QColor& fill)
{
    // Messages break their lines at carriage returns, as the message boxes do.
    lblCardStatus->setText(QString(text).replace(u'\r', u'\n'));
    lblCardStatus->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 4px; }").arg(fill.name()));
}

QString CardPanel::paidWith(const CardPaymentOutcome& outcome)
{
    // An outcome without an attempt reads as the generic other-card tender.
    if (!outcome.attempt) return tenderName(kTenderOtherCard);
    return tenderName(outcome.attempt->cardType) + u' ' + maskedCard(outcome.attempt->lastFour);
}

QString CardPanel::statusText() const
{
    return lblCardStatus->text();
}

QLineEdit* CardPanel::focusedField() const
{
    // With no active field set, typing goes into the card number.
    return activeField_ ? activeField_ : txtCardNumber;
}

void CardPanel::clearCard()
{
    for (QLineEdit* f : {txtCardNumber, txtCardExpiry, txtCardCVV, txtCardZip}) {
        QString text = f->text();
        text.fill(u'0');
        f->clear();
    }
    // After clearing, typing starts again at the card number.
    activeField_ = txtCardNumber;
    markActive();
}

void CardPanel::markActive()
{
    // The active field gets a thick highlighted border and the others a thin grey one.
    for (QLineEdit* f : {txtCardNumber, txtCardExpiry, txtCardCVV, txtCardZip})
        f->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: %1; "
                                        "border-radius: 4px; padding: 0 6px; }")
                             .arg(f == activeField_
                                      ? QStringLiteral("3px solid %1").arg(ui::palette::highlighted.name())
                                      : QStringLiteral("1px solid #8a96a8")));
}

void CardPanel::takeSwipe(const QString& stripe)
{
    // Swipes are ignored while a payment runs or before a check is set.
    if (busy_ || checkId_ == 0) return;
    CardEntry entry;
    entry.stripe = stripe;
    pay(entry);
}

void CardPanel::payKeyed()
{
    if (busy_ || checkId_ == 0) return;
    CardEntry entry;
    entry.account = txtCardNumber->text();
    entry.expiration = txtCardExpiry->text();
    entry.cvv = txtCardCVV->text();
    entry.zip = txtCardZip->text();
    pay(entry);
}

void CardPanel::pay(const CardEntry& entry)
{
    // pay blocks until payByCard returns. busy_ and the disabled window keep out every other
    // action in the meantime, including CANCEL, resolve and further swipes.
    busy_ = true;
    setStatus(QStringLiteral("Waiting for the card service…"), ui::palette::caption);
    // The whole screen waits: nothing else may be touched while the card is charged.
    QWidget* screen = window();
    screen->setEnabled(false);
    // Settings are read anew for each payment, so a changed configuration takes effect on the next
    // attempt.
    const CardSettings settings = readCardSettings(context_.config());
    std::unique_ptr<CardSender> sender = senders_(settings);
    CardPaymentRequest request;
    request.checkId = checkId_;
    request.balanceDue = balance_;
    request.tax = tax_;
    request.expectedStamp = stamp_;
    request.card = entry;
    const CardPaymentOutcome outcome = payByCard(context_, *sender, settings, request);
    // Card data is dropped from the request and the fields whatever the outcome, then the window
    // is enabled again.
    request.card = CardEntry();
    clearCard();
    screen->setEnabled(true);
    busy_ = false;
    // Focus returns so the next swipe or keyed entry reaches the panel.
    setFocus(Qt::OtherFocusReason);
    showOutcome(outcome);
}

void CardPanel::resolve(CardResolution resolution)
{
    if (busy_ || checkId_ == 0) return;
    // The attempt is read again because it may have been resolved elsewhere. If it is gone, the
    // buttons and status are refreshed and nothing is asked.
    const std::optional<CardAttempt> open = readOpenCardAttempt(context_.database(), checkId_);
    if (!open) {
        showOpenAttempt();
        return;
    }
    const QString question =
        resolution == CardResolution::Charged
            ? QStringLiteral("Mark the card payment of %1 (card %2) as charged? Guest check %3 is then closed.")
            : QStringLiteral("Mark the card payment of %1 (card %2) as not charged? Guest check %3 stays open.");
    // The first arg fills %1 and %2 and the second fills %3 with the check id. For example "Mark
    // the card payment of … (card …) as charged? Guest check 42 is then closed." for check 42.
    if (!ui::askYesNo(this, question.arg(open->amount.toText(), maskedCard(open->lastFour)).arg(checkId_),
                      QStringLiteral("Card Payment")))
        return;
    // A manager's resolution is shown just like a payment outcome, so "charged" can emit approved.
    showOutcome(resolveCardAttempt(context_, open->id, resolution));
}

void CardPanel::showOutcome(const CardPaymentOutcome& outcome)
{
    using Kind = CardPaymentOutcome::Kind;
    // Approval hides the manager buttons and hands the outcome to the screen through approved.
    if (outcome.kind == Kind::Approved) {
        QString text = QStringLiteral("Approved");
        if (outcome.attempt) text += QStringLiteral(": ") + paidWith(outcome);
        setStatus(text, ui::palette::ok);
        btnCardCharged->hide();
        btnCardNotCharged->hide();
        emit approved(outcome);
        return;
    }
    setStatus(outcome.message, ui::palette::danger);
    // A manager's word is asked only while an attempt's outcome is unknown.
    const bool unknown = readOpenCardAttempt(context_.database(), checkId_).has_value();
    btnCardCharged->setVisible(unknown);
    btnCardNotCharged->setVisible(unknown);
    // Only a Refused outcome tells the screen to re-read the check.
    if (outcome.kind == Kind::Refused) emit checkChanged(checkId_);
}

bool CardPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Touching a field makes it the one the keys type into.
    if (event->type() == QEvent::MouseButtonPress) {
        // Returning false lets the field handle the press as well.
        for (QLineEdit* f : {txtCardNumber, txtCardExpiry, txtCardCVV, txtCardZip})
            if (watched == f) {
                activeField_ = f;
                markActive();
                setFocus(Qt::OtherFocusReason);
                return false;
            }
    }
    return ui::Panel::eventFilter(watched, event);
}

void CardPanel::keyPressEvent(QKeyEvent* event)
{
    // Keys typed while no swipe runs go into the field being keyed.
    if (busy_) return;
    // Backspace and digits edit the active field, with digits stopping at maxLength, and Enter
    // pays with the keyed card. Any other key goes to the base panel. Keys that are part of a
    // swipe never arrive here because the catcher swallows them.
    const QString text = event->text();
    if (event->key() == Qt::Key_Backspace) {
        focusedField()->backspace();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        payKeyed();
    } else if (text.size() == 1 && text.at(0).isDigit()) {
        QLineEdit* f = focusedField();
        if (f->text().size() < f->maxLength()) f->setText(f->text() + text);
    } else {
        ui::Panel::keyPressEvent(event);
    }
}

}  // namespace tamzo::payment
