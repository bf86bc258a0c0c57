#pragma once
// A countdown shown in a label: started at a number of seconds, it lowers the
// label once a second and signals finished() when it reaches 0. The seconds
// come from a clock: a QTimer's by default, or any other tick source (a
// ManualClock advanced by hand in tests and automation).

#include "ui/widgets.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

namespace tamzo::ui {

// A source of one-second ticks while it runs.
class Clock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void ticked();
};

// Ticks once a second on a QTimer.
class TimerClock : public Clock {
    Q_OBJECT
public:
    explicit TimerClock(QObject* parent = nullptr);
    void start() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

// Ticks when advanced, only while started.
class ManualClock : public Clock {
    Q_OBJECT
public:
    using Clock::Clock;
    void start() override { active_ = true; }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    // `seconds` ticks, stopping early once the clock is stopped.
    void advance(int seconds = 1);

private:
    bool active_ = false;
};

class Countdown : public QObject {
    Q_OBJECT
public:
    // Counts down from `seconds` in `label`, which shows `seconds` at rest.
    Countdown(int seconds, Label* label, QObject* parent = nullptr);

    // Another tick source; the countdown keeps it (as its child).
    void setClock(Clock* clock);
    Clock* clock() const { return clock_; }

    // From the full number of seconds again.
    void start();
    // Stops where it stands (the label keeps its number).
    void stop();
    // Stops and shows the full number of seconds again.
    void reset();
    bool isRunning() const { return clock_->isActive(); }
    int remaining() const { return remaining_; }

signals:
    // The count reached 0 (the countdown has stopped).
    void finished();

private:
    void tick();

    int seconds_;
    int remaining_;
    Label* label_;
    Clock* clock_ = nullptr;
};

}  // namespace tamzo::ui
