#pragma once
// The card panel of the settlement and quick-pay screens (`picCardPayment`):
// the balance is charged to a card swiped through the keyboard card reader
// or keyed in (number, expiry MMYY, optional CVV and ZIP) through the card
// service. The screen waits disabled while the service answers; the outcome
// shows on the panel ("Declined: …", the unknown-outcome notice, "The card
// service could not be reached."). A check whose card payment is of unknown
// outcome takes only the same card again, or a manager's word: "CHARGED" or
// "NOT CHARGED". Card data lives in the panel's fields for one attempt and is
// cleared after it.
//
// SwipeCatcher: a card reader types like a keyboard. Watching a field, a "%"
// or ";" starts a swipe: every key up to Enter, or until 200 ms after the
// last "?", goes into the stripe and never into the field.

#include "core/context.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardpayments.h"
#include "payment/service/settlement.h"
#include "ui/widgets.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

class QLineEdit;

namespace tamzo::payment {

class SwipeCatcher : public QObject {
    Q_OBJECT
public:
    explicit SwipeCatcher(QObject* parent = nullptr);
    // Starts watching a widget's keys.
    void watch(QObject* widget);
    bool swiping() const { return swiping_; }

    // The stripe ends this long after its last "?"; a swipe that stops
    // typing without an end is dropped after kAbandonMs.
    static constexpr int kEndMs = 200;
    static constexpr int kAbandonMs = 1000;

signals:
    void swiped(const QString& stripe);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();
    void abandon();
    bool swiping_ = false;
    QString stripe_;
    QTimer end_;
    QTimer abandon_;
};

class CardPanel : public ui::Panel {
    Q_OBJECT
public:
    using SenderFactory = std::function<std::unique_ptr<CardSender>(const CardSettings&)>;

    explicit CardPanel(AppContext& context, QWidget* parent = nullptr);
    ~CardPanel() override;

    // Tests hand their own client; by default a CardClient of the stored settings.
    void setSenderFactory(SenderFactory factory) { senders_ = std::move(factory); }

    // Cards are taken through the service on this terminal.
    static bool enabled(const AppContext& context);

    // Opens the panel over its siblings for the check's balance; shows a card
    // payment of unknown outcome, if the check has one.
    void showFor(const PaymentCheck& check);
    // The check as read again (its balance and stamp), the status left as it is.
    void updateCheck(const PaymentCheck& check);
    // A swipe to charge (from the panel's own catcher or a screen's).
    void takeSwipe(const QString& stripe);
    // "PAY": the keyed card.
    void payKeyed();
    // "CHARGED" / "NOT CHARGED" (a manager only).
    void resolve(CardResolution resolution);

    QString statusText() const;
    // How an approved card payment reads on the completion panel: "Visa ****1111".
    static QString paidWith(const CardPaymentOutcome& outcome);
    SwipeCatcher* catcher() const { return catcher_; }

signals:
    // The check was paid by card (or marked charged): the screen shows its
    // completion.
    void approved(const tamzo::payment::CardPaymentOutcome& outcome);
    // "CANCEL".
    void cancelled();
    // The check changed, was closed or voided elsewhere: the screen reads it again.
    void checkChanged(qint64 checkId);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pay(const CardEntry& entry);
    void showOutcome(const CardPaymentOutcome& outcome);
    void showOpenAttempt();
    void setStatus(const QString& text, const QColor& fill);
    void clearCard();
    void markActive();
    QLineEdit* focusedField() const;

    AppContext& context_;
    SenderFactory senders_;
    SwipeCatcher* catcher_ = nullptr;
    bool busy_ = false;
    qint64 checkId_ = 0;
    Money balance_;
    Money tax_;
    orders::CheckStamp stamp_;
    QLineEdit* activeField_ = nullptr;

    ui::Label* lblCardAmount = nullptr;
    ui::Label* lblCardStatus = nullptr;
    QLineEdit* txtCardNumber = nullptr;
    QLineEdit* txtCardExpiry = nullptr;
    QLineEdit* txtCardCVV = nullptr;
    QLineEdit* txtCardZip = nullptr;
    ui::NumberPad* padCard = nullptr;
    ui::TouchButton* btnCardPay = nullptr;
    ui::TouchButton* btnCardCharged = nullptr;
    ui::TouchButton* btnCardNotCharged = nullptr;
    ui::TouchButton* btnCardCancel = nullptr;
};

}  // namespace tamzo::payment
