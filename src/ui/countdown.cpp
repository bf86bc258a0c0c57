/*
 * The countdown lowers remaining_ on each tick of whichever clock it holds, updating the label,
 * and stops the clock and signals finished() on reaching 0.
 */
#include "ui/countdown.h"

namespace tamzo::ui {

TimerClock::TimerClock(QObject* parent) : Clock(parent)
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &Clock::ticked);
}

void ManualClock::advance(int seconds)
{
    // active_ is checked before each tick, so a handler that stops the clock ends the loop:
    // advance(10) on a 3-second countdown emits 3 ticks.
    for (int i = 0; i < seconds && active_; ++i) emit ticked();
}

Countdown::Countdown(int seconds, Label* label, QObject* parent)
    : QObject(parent), seconds_(seconds), remaining_(seconds), label_(label)
{
    label_->setText(QString::number(seconds_));
    setClock(new TimerClock(this));
}

void Countdown::setClock(Clock* clock)
{
    // The new clock runs only if the old one was running; the old one is deleted later only when
    // the countdown owned it.
    const bool running = clock_ && clock_->isActive();
    if (clock_) {
        clock_->stop();
        disconnect(clock_, nullptr, this, nullptr);
        if (clock_->parent() == this) clock_->deleteLater();
    }
    clock_ = clock;
    clock_->setParent(this);
    connect(clock_, &Clock::ticked, this, &Countdown::tick);
    if (running) clock_->start();
}

void Countdown::start()
{
    remaining_ = seconds_;
    label_->setText(QString::number(remaining_));
    clock_->start();
}

void Countdown::stop()
{
    clock_->stop();
}

void Countdown::reset()
{
    stop();
    remaining_ = seconds_;
    label_->setText(QString::number(remaining_));
}

void Countdown::tick()
{
    if (remaining_ <= 0) return;
    remaining_ -= 1;
    label_->setText(QString::number(remaining_));
    if (remaining_ == 0) {
        clock_->stop();
        emit finished();
    }
}

}  // namespace tamzo::ui
